/*
 * Builds the editor window, routes its mouse and key events to the handlers, and does the work
 * done on each show and resize. The constructor scales every design size by the screen's density,
 * loads the side picture, builds and connects the controls, and then sizes the window. eventFilter
 * takes presses on the arrow buttons and the flag, releases on the find button, and search keys in
 * the search field; keyPressEvent takes the keys no control used. The file dialogs are made on
 * first use and kept, and a filter set before then is stored until a dialog exists.
 */
#include "LanguageManager.h"

#include <wordmill/controls/MessageBox.h>
#include <wordmill/editor/ColumnSplitter_p.h>
#include <wordmill/editor/EditorGrid_p.h>
#include <wordmill/editor/EditorIcons_p.h>
#include <wordmill/editor/LanguageManagerDesign_p.h>
#include <wordmill/editor/SideImage_p.h>
#include <wordmill/engine/EditorSession_p.h>
#include <wordmill/engine/FormLexiconItem.h>
#include <wordmill/engine/FormLexiconTables.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/text/ISO639.h>

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The library is linked statically: its pictures must be registered by name.
static void InitEditorResources()
{
    Q_INIT_RESOURCE(wordmill_editor);
}

namespace wordmill {

using namespace manager_design;

TLanguageManager::TLanguageManager(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"LanguageManager"_s);
    // The design assumes 96 dpi; a denser screen that Qt does not scale by
    // itself gets the design scaled here.
    fScale100 = qMax(100, qRound(logicalDpiX() * 100.0 / 96.0));
    setWindowTitle(u"Built-in Language Manager"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setSizeGripEnabled(false);
    QFont font(u"Tahoma"_s);
    // S maps design pixels to screen pixels: at 144 dpi fScale100 is 150, so S(11) = (11 * 150 +
    // 50) / 100 = 17.
    font.setPixelSize(S(11));
    setFont(font);
    // The resource must be registered before the next line loads the picture by its ":/" path.
    InitEditorResources();
    fSidePicture = QPixmap(u":/wordmill/editor/side-picture.png"_s);
    CreateControls();
    ConnectControls();
    setMinimumSize(S(DesignMinClientWidth), S(DesignMinClientHeight));
    resize(S(DesignClientWidth), S(DesignClientHeight));
}

TLanguageManager::~TLanguageManager() = default;

QFileDialog *TLanguageManager::SaveDialog()
{
    // The dialog is made once and parented to the window, so it is reused on later calls and
    // destroyed with the window.
    if (fSaveDialog)
        return fSaveDialog;
    // Qt's own, so that they look alike everywhere.
    fSaveDialog = new QFileDialog(this, Lex(FormLexiconItem::NewLanguageFileName));
    fSaveDialog->setObjectName(u"SaveDialog"_s);
    fSaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    fSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    fSaveDialog->setFileMode(QFileDialog::AnyFile);
    // Adding QDir::Hidden makes hidden files and folders show up in the listing too.
    fSaveDialog->setFilter(fSaveDialog->filter() | QDir::Hidden);
    // With no stored filters, Qt's default stays; SetLanguageFileFilters applies filters given
    // later to a dialog that already exists.
    if (!fLanguageFileFilters.isEmpty())
        fSaveDialog->setNameFilters(fLanguageFileFilters);
    return fSaveDialog;
}

void TLanguageManager::SetLanguageFileFilters(const QStringList &Filters)
{
    fLanguageFileFilters = Filters;
    if (fSaveDialog)
        fSaveDialog->setNameFilters(Filters);
}

QFileDialog *TLanguageManager::OpenPictureDialog()
{
    if (fOpenPictureDialog)
        return fOpenPictureDialog;
    fOpenPictureDialog = new QFileDialog(this, Lex(FormLexiconItem::ImportFlagTitle));
    fOpenPictureDialog->setObjectName(u"OpenPictureDialog"_s);
    fOpenPictureDialog->setOption(QFileDialog::DontUseNativeDialog);
    fOpenPictureDialog->setAcceptMode(QFileDialog::AcceptOpen);
    fOpenPictureDialog->setFileMode(QFileDialog::ExistingFile);
    // In Qt, application/octet-stream in a MIME filter list offers every file, as "All files (*)".
    fOpenPictureDialog->setMimeTypeFilters({u"image/bmp"_s, u"image/png"_s, u"image/jpeg"_s,
                                            u"image/gif"_s, u"image/x-icon"_s,
                                            u"application/octet-stream"_s});
    return fOpenPictureDialog;
}

bool TLanguageManager::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The row counter sits at the right end of the header, so it is placed again whenever the
        // header is resized.
        if (watched == LangListEditor->horizontalHeader())
            PlaceRowCounter();
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool shift = mouse->modifiers() & Qt::ShiftModifier;
        if (watched == ILeft || watched == IRight) {
            // A press on an arrow is always consumed, even a press that is ignored, so the button
            // never acts on its own; with no Session nothing moves.
            if (mouse->button() != Qt::LeftButton || !Session)
                return true;
            if (watched == ILeft)
                ILeftMouseDown(shift);
            else
                IRightMouseDown(shift);
            return true;
        }
        // Flag presses are handled only once LData is set; before that they go on to the default
        // handling.
        if (watched == FlagImage && LData) {
            FlagImageMouseDown(mouse->button());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == FindBtn) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The release counts only inside the button, so pressing and then dragging off the
            // button does nothing, as with a click.
            if (FindBtn->rect().contains(mouse->position().toPoint()))
                FindBtnMouseUp(mouse->button(), mouse->modifiers());
        }
        break;
    case QEvent::KeyPress:
        if (watched == FindEdit || watched == FindBtn) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Consumed here so that the key never reaches the dialog, where Return or Enter would
            // press its default button.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                key->key() == Qt::Key_F3) {
                Search(key->modifiers());
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TLanguageManager::keyPressEvent(QKeyEvent *event)
{
    // Keys no control took: F3 searches, Ctrl+F goes to the search field.
    if (event->key() == Qt::Key_F3) {
        Search(event->modifiers());
        return;
    }
    // Only Control exactly: Ctrl+Shift+F and other combinations go on to QDialog.
    if (event->key() == Qt::Key_F && event->modifiers() == Qt::ControlModifier) {
        FindEdit->setFocus();
        FindEdit->selectAll();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLanguageManager::SetAboutLine(const QString &Text, bool Visible)
{
    CopyPanel->setText(Text);
    fAboutVisible = Visible;
    ArrangeControls();
}

void TLanguageManager::ShowFlag(const QImage &Flag)
{
    fFlag = Flag;
    // fFlag keeps the null image, so HasOwnFlag stays false while the default flag is shown.
    const QImage shown = Flag.isNull() ? DefaultFlagImage() : Flag;
    // The image is scaled in device pixels and then tagged with the ratio: at scale 150 on a 2x
    // screen, S(16) = 24, so the image is 48 by 48 device pixels, shown sharp at 24 logical ones.
    QPixmap pixmap = QPixmap::fromImage(shown.scaled(QSize(S(16), S(16)) * devicePixelRatioF(),
                                                     Qt::KeepAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    FlagImage->setPixmap(pixmap);
}

void TLanguageManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is centred on its first show only; later shows keep the place the user moved it
    // to.
    if (!fShownOnce) {
        fShownOnce = true;
        CentreOnMainWindow();
    }
    FormShow();
}

void TLanguageManager::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ArrangeControls();
    FormResize();
}

void TLanguageManager::CentreOnMainWindow()
{
    QRect area;
    if (fMainWindow && fMainWindow->isVisible())
        area = fMainWindow->frameGeometry();
    else if (QScreen *screen = this->screen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void TLanguageManager::FormShow()
{
    // Each show starts with no unsaved changes and with edit events off, so filling the grid is
    // not taken for user edits.
    LastNameFromISO.clear();
    LangModify = false;
    EnableEditEvent = false;
    SameLocStr.Clear();
    ArrangeControls();
    // The splitter's handle sits on the grid's column edge.
    Split->SetSplitPanelWidth(LangListEditor->columnWidth(0) - PanelCenterOffset());
    // The picture as large as it was designed and centred, or as wide as the
    // panel when it is narrower.
    const QRect picture =
        SideImageRect(QSize(S(fSidePicture.width()), S(fSidePicture.height())), ImgPan->width());
    Image->setGeometry(picture);
    PlaceSideImage();
    // A single language is opened at once, once the window is up.
    if (LangCombo->count() == 1 && LangCombo->isEnabled() && LangCombo->isVisibleTo(this))
        QTimer::singleShot(0, this, [this] {
            // Checked again when the deferred call runs, since a language may have been chosen in
            // the meantime.
            if (LangCombo->count() == 1 && LangCombo->currentIndex() < 0) {
                LangCombo->setCurrentIndex(0);
                // setCurrentIndex does not emit activated, the user-choice signal, so it is
                // emitted here to run the same handler a click would.
                emit LangCombo->activated(0);
            }
        });
}

void TLanguageManager::FormResize()
{
    PlaceSideImage();
}

int TLanguageManager::PanelCenterOffset() const
{
    // The metrics are device pixels; the panel is laid out in logical ones.
    return qRound(Split->Arrow().PanelCenterOffset / devicePixelRatioF());
}

void TLanguageManager::SplitterMoved()
{
    // This is the reverse of FormShow's splitter placement: column width = panel width + centre
    // offset, so the column edge follows the handle.
    LangListEditor->setColumnWidth(0, Split->SplitPanelWidth() + PanelCenterOffset());
}

bool TLanguageManager::FormCloseQuery()
{
    // With no unsaved changes the window closes without asking.
    if (!LangModify)
        return true;
    return AskQuestion(this, Lex(FormLexiconItem::CloseWithoutSaving), windowTitle(), false);
}

QString TLanguageManager::Lex(int Item) const
{
    // An item past the end of the given lexicon falls back to the English defaults at Item +
    // FirstInternalItemAt; a negative item, or one past those defaults, gives an empty text.
    if (Item >= 0 && Item < fLex.size())
        return fLex.at(Item);
    const TInternalLangDefs &english = EnglishDefs();
    const int at = Item + FirstInternalItemAt;
    return Item >= 0 && at < int(english.size()) ? english.at(at) : QString();
}

void TLanguageManager::reject()
{
    // Closing the window, Escape: unsaved changes are asked about first.
    if (FormCloseQuery())
        QDialog::reject();
}

void TLanguageManager::FinishBtnClick()
{
    // Cleared so that any later close query lets the window go without asking.
    LangModify = false;
    accept();
}

void TLanguageManager::ISOComboSelect(int Index)
{
    // While an existing language is being edited, choosing an ISO code does not change its name.
    if (EditMode)
        return;
    // A name the user typed stays.
    if (!LangEdit->text().isEmpty() && LangEdit->text() != LastNameFromISO)
        return;
    // A disabled combo, no selection, or an entry with empty text leaves the name as it is.
    if (!ISOCombo->isEnabled() || Index < 0 || ISOCombo->currentText().isEmpty())
        return;
    // Remembered so that the next ISO choice may replace the name it filled in, but never a name
    // the user typed.
    LastNameFromISO = NameOfEntry(ISOCombo->itemText(Index));
    LangEdit->setText(LastNameFromISO);
    LangEditChange();
}

void TLanguageManager::LangEditChange()
{
    // The add button shows only while the name field is visible within the left panel and the name
    // has at least 3 characters.
    AddLangButton->setVisible(LangEdit->isVisibleTo(ImgPan) && LangEdit->text().size() > 2);
}

} // namespace wordmill

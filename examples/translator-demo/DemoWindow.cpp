/*
 * Builds the demo window from a stored JSON definition, then binds each named component to a typed
 * field, aborting if any is missing or of another class. The button box is added in code
 * afterwards. All visible texts are set in Retranslate, which runs at the end of construction, on
 * each QEvent::LanguageChange and from the engine's language-change handler. The question box is
 * created on demand, tracked by a QPointer, and reused while it stays open; Retranslate updates
 * its texts as well.
 */
#include "DemoWindow.h"

#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/widgets/LangCombo.h>
#include <wordmill/widgets/WidgetFormReader.h>
#include <wordmill/widgets/WordmillEngine.h>

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Qt's own texts this window shows: the standard buttons of the message box
// and the button box, and the line edit's context menu. Listing them here
// makes lupdate record them with the application's texts, so that the
// resource-string translator knows them too.
[[maybe_unused]] const char *const QtTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),  QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Save"),  QT_TRANSLATE_NOOP("QPlatformTheme", "Discard"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"), QT_TRANSLATE_NOOP("QPlatformTheme", "Apply"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Undo"),      QT_TRANSLATE_NOOP("QLineEdit", "&Redo"),
    QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"),       QT_TRANSLATE_NOOP("QLineEdit", "&Copy"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Paste"),     QT_TRANSLATE_NOOP("QLineEdit", "Delete"),
    QT_TRANSLATE_NOOP("QLineEdit", "Select All"), QT_TRANSLATE_NOOP("QShortcut", "Ctrl"),
    QT_TRANSLATE_NOOP("QShortcut", "Shift"),
};

// Scans every component the form owns without stopping early, so the last one with the given name
// decides. If that one is not a T, qobject_cast yields null and the program aborts just as if the
// name were absent.
template <typename T> void bind(QObject *form, T *&field, const QString &name)
{
    // Starting from null lets the check below catch both a missing name and a wrong class.
    field = nullptr;
    for (QObject *component : wordmill::OwnedComponents(form))
        if (component->objectName() == name)
            field = qobject_cast<T *>(component);
    if (!field)
        qFatal("DemoWindow: the definition has no component %s of the expected class",
               qPrintable(name));
}

} // namespace

DemoWindow::DemoWindow(QWidget *parent) : wordmill::TForm(parent)
{
    wordmill::TWidgetFormReader reader(this);
    QString error;
    // Components exist only once the definition has been read, so every bind call must come after
    // this; a failed read aborts with the reader's message.
    if (!reader.ReadResource(u":/demo/DemoWindow.json"_s, &error))
        qFatal("DemoWindow: %s", qPrintable(error));
    bind(this, WordmillEngine1, u"WordmillEngine1"_s);
    bind(this, ResourcesTranslator1, u"ResourcesTranslator1"_s);
    bind(this, LangCombo1, u"LangCombo1"_s);
    bind(this, LanguageLabel, u"LanguageLabel"_s);
    bind(this, PromptLabel, u"PromptLabel"_s);
    bind(this, LineEdit1, u"LineEdit1"_s);
    bind(this, ShowMessageButton, u"ShowMessageButton"_s);
    bind(this, StatusLabel, u"StatusLabel"_s);

    // Standard buttons take Qt's own texts.
    ButtonBox = new QDialogButtonBox(
        QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Close, this);
    ButtonBox->setObjectName(u"ButtonBox"_s);
    ButtonBox->setGeometry(12, 150, 536, 32);
    // Only Close, a reject-role button, is wired to close the window; Save and Discard emit
    // signals nothing here listens to.
    connect(ButtonBox, &QDialogButtonBox::rejected, this, &QWidget::close);
    // Needs every field bound, since it dereferences the labels, the button and the engine.
    Retranslate();
}

DemoWindow::~DemoWindow() = default;

QMessageBox *DemoWindow::ShowMessage()
{
    // The QPointer becomes null once a closed box deletes itself (WA_DeleteOnClose), so the next
    // call builds a fresh box.
    if (!m_message) {
        m_message = new QMessageBox(QMessageBox::Question, tr("Question"),
                                    tr("Do you want to keep your changes?"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        m_message->setAttribute(Qt::WA_DeleteOnClose);
    }
    // open() returns at once instead of running a local event loop as exec() would.
    m_message->open();
    // Beside the window rather than over it, so that both can be seen.
    m_message->adjustSize();
    const QRect frame = frameGeometry();
    m_message->move(frame.left(), frame.bottom() + 24);
    return m_message;
}

QMenu *DemoWindow::ShowContextMenu()
{
    QMenu *menu = LineEdit1->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // right of the window, so that it hides nothing
    const QPoint field = LineEdit1->mapToGlobal(QPoint(0, 0));
    // The menu goes 24 pixels right of the frame, at the height of the line edit's top.
    menu->popup(QPoint(frameGeometry().right() + 24, field.y()));
    return menu;
}

void DemoWindow::ShowMessageButtonClick(QObject *)
{
    ShowMessage();
}

void DemoWindow::WordmillEngine1ChangeLanguage(QObject *)
{
    Retranslate();
}

void DemoWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    wordmill::TForm::changeEvent(event);
}

void DemoWindow::Retranslate()
{
    // A language change can arrive while the definition is still being read; StatusLabel is bound
    // last, so if it is set, every other field is set too.
    if (!StatusLabel)
        return; // still being read
    setWindowTitle(tr("Wordmill translator demo"));
    LanguageLabel->setText(tr("Language:"));
    PromptLabel->setText(tr("Type something and right-click the field for Qt's own menu:"));
    ShowMessageButton->setText(tr("Show a message"));
    StatusLabel->setText(tr("Current language: %1").arg(WordmillEngine1->CurrentLanguage()));
    // Texts given at creation are not tr() calls again later, so an open box gets them set here.
    if (m_message) {
        m_message->setWindowTitle(tr("Question"));
        m_message->setText(tr("Do you want to keep your changes?"));
    }
}

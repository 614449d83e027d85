/*
 * Drives the language editor dialog from the library's language data. EditorExecute makes a fresh
 * TEditorSession, builds and texts the window in PrepareWindow, runs it modally and, on
 * acceptance, stores the edits and saves the language file. The window calls back in a fixed
 * order: choosing a language runs LanguageSelected, which either loads that language for editing
 * or loads it as the source of a new one and waits for CreateLanguage; both paths then fill the
 * groups through ListGroups, and each group choice runs GroupChanged. The grid's rows pass through
 * AddEditorRow and GetEditorRow. fEditor and fSession exist only while EditorExecute runs, and the
 * methods that dereference them rely on that.
 */
#include "VCLLangData.h"

#include <wordmill/components/Component.h>
#include <wordmill/controls/MessageBox.h>
#include <wordmill/diagnostics/Logging.h>
#include <wordmill/editor/ColorWidgets_p.h>
#include <wordmill/editor/EditorGrid_p.h>
#include <wordmill/editor/ElidedLabel_p.h>
#include <wordmill/editor/FileFilters_p.h>
#include <wordmill/editor/LanguageManager.h>
#include <wordmill/engine/EditorSession_p.h>
#include <wordmill/engine/FormLexiconItem.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/TextHelpers.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <exception>

using namespace Qt::StringLiterals;

namespace wordmill {

// The window and session are not made here; EditorExecute makes them for each run.
TVCLLangData::TVCLLangData(TWordmillCore *OwnedEngine) : TLangCoreData(OwnedEngine) {}

TVCLLangData::~TVCLLangData() = default;

// Walks the owner chain upward from the engine and returns the top-level window of the first owner
// that is a widget; failing that, the active window, which may be null.
QWidget *TVCLLangData::MainWindow() const
{
    // The form that holds the engine, else the window the user works in.
    for (QObject *owner = Engine ? ComponentOwner(Engine) : nullptr; owner;
         owner = ComponentOwner(owner))
        if (auto *widget = qobject_cast<QWidget *>(owner))
            return widget->window();
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return nullptr;
}

// Needs fEditor and fSession set, as EditorExecute does first. EMode 0 offers every language as
// the source of a new one; any other value offers the editable languages, and only 1 sets
// EditMode.
void TVCLLangData::PrepareWindow(int EMode, const QString &AboutLine)
{
    TLanguageManager &w = *fEditor;
    w.LData = this;
    w.Session = fSession.get();
    // Each group choice in the window reaches GroupChanged through this callback.
    w.SetOnGroupChanged([this] { GroupChanged(); });
    w.EditMode = EMode == 1;
    w.SetMainWindow(MainWindow());
    w.SetLexicon(fSession->EditorLex);
    w.SetAboutLine(AboutLine, !Engine->HideCopyright());
    // The ISO controls stay hidden until LanguageSelected shows them.
    w.ISOCombo->hide();
    w.ISOTitle->hide();

    w.LangCombo->clear();
    if (EMode == 0) {
        // Every language can be the source of a new one.
        w.LangCombo->addItems(Languages());
        w.ISOCombo->setCurrentIndex(-1);
        w.ISOCombo->setEditText(QString());
        w.ISOCombo->setEnabled(true);
    } else {
        w.LangCombo->addItems(EditableLangs());
    }
    // With no language preselected, the user's first choice fires activated and so
    // LanguageSelected.
    w.LangCombo->setCurrentIndex(-1);
    w.LangCombo->setEnabled(true);
    w.LangCombo->show();
    w.LangEdit->setEnabled(true);
    w.LangEdit->hide();
    w.LangEdit->clear();

    // The texts, in the library's interface language.
    w.setWindowTitle(w.Lex(FormLexiconItem::EditorTitle));
    w.LLanguage->setText(
        w.Lex(EMode == 0 ? FormLexiconItem::ChooseSourceLanguage : FormLexiconItem::LanguageLabel) +
        u':');
    w.LLanguage->adjustSize();
    w.LRefLangLabel->setText(w.Lex(FormLexiconItem::SourceLanguageLabel) + u" :"_s);
    w.LRefLangLabel->adjustSize();
    w.LRefTextLabel->setText(w.Lex(FormLexiconItem::SourceStringLabel) + u" :"_s);
    w.LRefTextLabel->adjustSize();
    // How the status is switched, on the label column's title.
    w.LangListEditor->SetTitles(
        {w.Lex(FormLexiconItem::PropertyColumn), w.Lex(FormLexiconItem::TranslationColumn)},
        w.Lex(FormLexiconItem::ToggleStatusHint));
    w.LGroup->setText(w.Lex(FormLexiconItem::GroupLabel) + u':');
    w.LGroup->adjustSize();
    w.LObject->setText(w.Lex(FormLexiconItem::ObjectLabel) + u':');
    w.LObject->adjustSize();
    w.AddLangButton->setToolTip(w.Lex(FormLexiconItem::CreateLanguageHint));
    w.GroupCombo->setToolTip(w.Lex(FormLexiconItem::GroupHint));
    w.ILeft->setToolTip(w.Lex(FormLexiconItem::PreviousObjectHint));
    w.IRight->setToolTip(w.Lex(FormLexiconItem::NextObjectHint));
    w.FlagImage->setToolTip(w.Lex(FormLexiconItem::FlagHint));
    w.ImportBtn->setToolTip(w.Lex(FormLexiconItem::ImportButton));
    w.ExportBtn->setToolTip(w.Lex(FormLexiconItem::ExportTitle));
    w.FinishBtn->setText(w.Lex(FormLexiconItem::SaveButton));
    w.SetLanguageFileFilters(FileDialogFilters(LanguageFilesFilter(
        w.Lex(FormLexiconItem::LanguageFilesFilter), Engine->LangFileExtension())));

    // The top panel: the source language and the selected row's source text
    // with its colour dot between label and text.
    const int gap = w.S(6);
    w.LRefLang->move(w.LRefLangLabel->geometry().right() + 1 + gap, w.LRefLang->y());
    w.LRefText->setFixedHeight(w.LRefTextLabel->height());
    // The dot is 2 pixels lower than the source text and starts 2 pixels below the label's top, so
    // it sits inside the text's line.
    w.SourceIcon->resize(2 * w.SourceIcon->PenWidth() + w.S(5), w.LRefText->height() - 2);
    w.SourceIcon->move(w.LRefTextLabel->geometry().right() + 1 + gap, w.LRefTextLabel->y() + 2);
    w.SourceIcon->hide();
    // The source text is placed after the dot's geometry, so the dot has to be moved first.
    w.LRefText->move(w.SourceIcon->geometry().right() + 1 + w.S(4), w.LRefTextLabel->y());
    w.LRefLang->clear();
    w.LRefText->SetFullText(QString());

    // Until a language is loaded, the files panel and the grid stay disabled and the action
    // buttons hidden.
    w.LangFilesPanel->setEnabled(false);
    w.LangListEditor->setEnabled(false);
    w.AddLangButton->hide();
    w.FinishBtn->hide();
    w.ImportBtn->hide();
    w.ExportBtn->hide();
    w.ConGlobalIcon->hide();
    w.FlagImage->hide();
    // The object counter's empty form; GroupChanged puts it back for lexicon groups.
    w.LItem->setText(u"-/-"_s);
    QObject::connect(w.ImportBtn, &QToolButton::clicked, &w, &TLanguageManager::ImportLanguageData);
    QObject::connect(w.ExportBtn, &QToolButton::clicked, &w, &TLanguageManager::ExportLanguageData);
    // LanguageSelected disconnects this again once a language is loaded for editing, so the
    // language cannot be switched.
    QObject::connect(w.LangCombo, &QComboBox::activated, &w, [this] { LanguageSelected(); });
}

// Returns the language name when the dialog is accepted, otherwise an empty string; a failed save
// is logged and shown, but the name is still returned. StoreChanges runs before the globals are
// stored and the file saved, so the saved file holds the grid's last edits. The ISO code is read
// from the combo after exec, where the user may have typed it.
QString TVCLLangData::EditorExecute(int EMode)
{
    fSession = std::make_unique<TEditorSession>(*this);
    const QString about = fSession->PrepareForEditor();
    if (!fEditor)
        fEditor = std::make_unique<TLanguageManager>();
    PrepareWindow(EMode, about);
    QString result;
    if (fEditor->exec() == QDialog::Accepted) {
        StoreChanges();
        fSession->StoreNewGlobals();
        fSession->EditorISO = fEditor->ISOCombo->currentText();
        result = fSession->EditorLang;
        try {
            fSession->EditorAction(eaSaveLang, TargetFileName());
        } catch (const std::exception &error) {
            // The previous file stays as it was (files are replaced whole).
            qCWarning(lcWordmillEditor) << "saving the edited language failed:" << error.what();
            ShowMessage(MainWindow(), fEditor->Lex(FormLexiconItem::SaveFailed),
                        fEditor->windowTitle(), QMessageBox::Critical);
        }
    }
    // The work data is cleared while the session still exists, then the window and session are
    // dropped, so later calls find no editor.
    fSession->ClearWorkData();
    fEditor.reset();
    fSession.reset();
    return result;
}

// Editing writes back to the edited language's own file; creating writes NewLangFile inside
// LangsDir.
QString TVCLLangData::TargetFileName() const
{
    if (fEditor && fEditor->EditMode)
        return GetFile(IndexOfLanguage(fSession ? fSession->EditorLang : QString()));
    return LangsDir() + (fEditor ? fEditor->NewLangFile : QString());
}

// A row without a form gets an empty one.
void TVCLLangData::AddEditorRow(const QString &PropertyName, const QString &Value)
{
    AddEditorRow(PropertyName, Value, QString());
}

void TVCLLangData::AddEditorRow(const QString &PropertyName, const QString &Value,
                                const QString &Form)
{
    // Rows added while no window exists are dropped.
    if (fEditor)
        fEditor->LangListEditor->AddRow(PropertyName, Value, Form);
}

// Null string without a window; the text passes through TrimControlChars with true, where the
// marker colour uses false.
QString TVCLLangData::GetEditorRow(int Row)
{
    if (!fEditor)
        return QString();
    return TrimControlChars(fEditor->LangListEditor->RowText(Row), true);
}

// True only while the window exists and is shown.
bool TVCLLangData::EditorOpened()
{
    return fEditor && fEditor->isVisible();
}

// Row is 0-based, but LangListEditorSelectCell takes 1-based lines. Start and Len select part of
// the text only for an item-column search and only while the row's editor is open, which
// LangListEditorSelectCell closes for rows locked in client mode.
void TVCLLangData::EditorSelect(int Row, int Start, int Len, TEditorSearch Column)
{
    if (!fEditor)
        return;
    TLanguageManager &w = *fEditor;
    w.LangListEditor->setFocus();
    w.LangListEditorSelectCell(Row + 1);
    if (Column == seItem && w.LangListEditor->IsEditorOpen())
        if (auto *editor = qobject_cast<QLineEdit *>(w.LangListEditor->Editor()))
            editor->setSelection(Start, Len);
}

// EnableEditEvent is switched off and not restored here, so later grid changes no longer reach
// LangListEditorStringsChange.
void TVCLLangData::StoreChanges()
{
    if (fEditor)
        fEditor->EnableEditEvent = false;
    if (fSession)
        fSession->StoreChanges();
}

void TVCLLangData::LanguageSelected()
{
    TLanguageManager &w = *fEditor;
    w.ISOTitle->show();
    w.ISOCombo->show();
    const QString chosen = w.LangCombo->currentText();
    if (w.EditMode) {
        // When the edited language cannot be loaded, the whole dialog is rejected and
        // EditorExecute returns an empty string.
        if (!fSession->EditorAction(eaLoadLangForEdit, chosen)) {
            ShowMessage(&w, w.Lex(FormLexiconItem::ReadError), w.windowTitle(),
                        QMessageBox::Critical);
            w.LangCombo->setCurrentIndex(-1);
            w.QDialog::reject();
            return;
        }
        w.ISOCombo->setEditText(Engine->CurrentLanguageISO());
        // The language cannot change during the run.
        QObject::disconnect(w.LangCombo, &QComboBox::activated, &w, nullptr);
        w.LangCombo->setEnabled(false);
        fSession->EditorLang = chosen;
        fSession->EditorISO = w.ISOCombo->currentText();
        // When the groups cannot be loaded, editing does not start and the language combo stays
        // disabled.
        if (ListGroups()) {
            // The globals are assigned before StartEditing, so the first page sees them.
            fSession->WorkGlobalLexicon.AssignGlobals(SmartLexicon);
            w.StartEditing();
        }
        return;
    }
    // When the creation source cannot be loaded, the combo is reset and the dialog stays open for
    // another choice.
    if (!fSession->EditorAction(eaLoadLangForCreate, chosen)) {
        ShowMessage(&w, w.Lex(FormLexiconItem::ReadError), w.windowTitle(), QMessageBox::Critical);
        w.LangCombo->setCurrentIndex(-1);
        return;
    }
    w.LLanguage->setText(w.Lex(FormLexiconItem::NewLanguageName) + u':');
    w.LLanguage->adjustSize();
    NewLanguage();
    fSession->CompleteSourceData();
    w.LangCombo->hide();
    w.LangEdit->show();
    w.LangEdit->setFocus();
    // The old handler is removed first, so a click runs CreateLanguage only once.
    QObject::disconnect(w.AddLangButton, &QToolButton::clicked, &w, nullptr);
    QObject::connect(w.AddLangButton, &QToolButton::clicked, &w, [this] { CreateLanguage(); });
}

// An empty name is ignored and a name that already exists only warns; in both cases the dialog
// stays open for another try.
void TVCLLangData::CreateLanguage()
{
    TLanguageManager &w = *fEditor;
    const QString name = w.LangEdit->text();
    if (name.isEmpty())
        return;
    if (IndexOfLanguage(name) >= 0) {
        ShowMessage(&w, name + u' ' + w.Lex(FormLexiconItem::NameAlreadyExists), w.windowTitle(),
                    QMessageBox::Warning);
        return;
    }
    const QString extension = AsciiLowerCase(Engine->LangFileExtension());
    w.SaveDialog()->setDirectory(LangsDir());
    // A name typed without extension gets the language files' one, so that
    // the dialog asks before it replaces a file of the language folder.
    w.SaveDialog()->setDefaultSuffix(extension.mid(1));
    w.SaveDialog()->selectFile(QString());
    // Cancelling the save dialog closes the whole editor without saving.
    if (w.SaveDialog()->exec() != QDialog::Accepted || w.SaveDialog()->selectedFiles().isEmpty()) {
        w.QDialog::reject();
        return;
    }
    // Whatever folder was chosen, the file goes into the language folder
    // with the configured extension.
    const QFileInfo chosen(w.SaveDialog()->selectedFiles().constFirst());
    const QString base = chosen.completeBaseName();
    // For example, with the extension .lng, a chosen file my.lang.txt gives my.lang.lng.
    w.NewLangFile = base.isEmpty() ? QString() : base + extension;
    // A chosen name with no base, such as .lng alone, changes nothing and waits for another try.
    if (w.NewLangFile.isEmpty())
        return;
    // Another language's file is never replaced unless the dialog asked
    // about that very file: the new one gets a free name beside it.
    const QFileInfo target(LangsDir() + w.NewLangFile);
    if (target.exists() && target.absoluteFilePath() != chosen.absoluteFilePath())
        w.NewLangFile = QFileInfo(Engine->UniqueLanguageFileName(w.NewLangFile)).fileName();
    w.LLanguage->setText(w.Lex(FormLexiconItem::LanguageLabel) + u':');
    w.LLanguage->adjustSize();
    w.LangEdit->setEnabled(false);
    fSession->EditorLang = name;
    fSession->EditorISO = w.ISOCombo->currentText();
    // The groups are listed before eaCreateLang, and a failure skips both the creation and
    // StartEditing.
    if (ListGroups()) {
        fSession->EditorAction(eaCreateLang);
        w.StartEditing();
    }
    // The language counts as modified even when the groups could not be listed.
    w.LangModify = true;
}

// Fills the group combo with no group selected. Returns false, leaving the combo untouched, when
// the session cannot load the groups.
bool TVCLLangData::ListGroups()
{
    QStringList groups;
    if (!fSession->LoadGroups(groups))
        return false;
    TLanguageManager &w = *fEditor;
    w.GroupCombo->clear();
    w.GroupCombo->addItems(groups);
    w.GroupCombo->setCurrentIndex(-1);
    return true;
}

// Lexicon groups have no objects, so their object controls are cleared and disabled, and status
// clicks are allowed only with globals. Other groups list their objects with the first one
// selected, and only resource groups without globals disable status clicks.
void TVCLLangData::GroupChanged()
{
    TLanguageManager &w = *fEditor;
    const TEditorModes mode = fSession->ChangeEditorClient(w.GroupCombo->currentIndex());
    // The window updates for the new group right after the session switches, before the object
    // controls are set.
    w.GroupLoaded();
    if (mode == emIndexedLexicon || mode == emSmartLexicon) {
        w.ObjectCombo->setCurrentIndex(-1);
        w.LItem->setText(u"-/-"_s);
        w.LObject->setEnabled(false);
        w.LItem->setEnabled(false);
        w.ObjectCombo->setEnabled(false);
        if (fSession->AllowedGlobals())
            w.EnableStatusColumnClick();
        else
            w.DisableStatusColumnClick();
    } else {
        QStringList objects;
        // In the order of the form: its components as it created them.
        fSession->LoadObjects(objects);
        w.ObjectCombo->clear();
        w.ObjectCombo->addItems(objects);
        w.ObjectCombo->setCurrentIndex(objects.isEmpty() ? -1 : 0);
        w.UpdateObjectCounter();
        w.LObject->setEnabled(true);
        w.LItem->setEnabled(true);
        w.ObjectCombo->setEnabled(true);
        if (mode == emResources && !fSession->AllowedGlobals())
            w.DisableStatusColumnClick();
        else
            w.EnableStatusColumnClick();
    }
    w.ConGlobalIcon->setVisible(fSession->AllowedGlobals());
    // The page is built last, after the object selection and the status-click setting it depends
    // on.
    w.BuildPage();
}

} // namespace wordmill

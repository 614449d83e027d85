// The editor window's pages: starting to edit, building a page, moving
// between objects and groups, and the text search.

#include "LanguageManager.h"

#include <wordmill/controls/FlagImage_p.h>
#include <wordmill/editor/ColorWidgets_p.h>
#include <wordmill/editor/EditorGrid_p.h>
#include <wordmill/editor/EditorRowsModel_p.h>
#include <wordmill/editor/ElidedLabel_p.h>
#include <wordmill/engine/EditorSession_p.h>
#include <wordmill/engine/FormLexiconItem.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/WordmillCPC.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/FlagBuffer.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace wordmill {

// Run once a language is open, this enables the right panel and the grid, shows the Save, import
// and export buttons and hides the add button. It then opens the first group, if there is one,
// through GroupChanged.
void TLanguageManager::StartEditing()
{
    AddLangButton->hide();
    LangFilesPanel->setEnabled(true);
    // An ISO code, once known, cannot be changed.
    ISOCombo->setEnabled(ISOCombo->currentText().isEmpty());
    FinishBtn->show();
    LangListEditor->setEnabled(true);
    const TLangIDs &source = LData->CurrentSuperiorLang;
    LRefLang->setText(source.Code.isEmpty() ? source.Name
                                            : source.Name + u" ("_s + source.Code + u')');
    LRefLang->adjustSize();
    // Any earlier connection is dropped first, so a second call does not leave GroupChanged
    // running twice for each choice in the group box.
    disconnect(GroupCombo, &QComboBox::activated, this, nullptr);
    connect(GroupCombo, &QComboBox::activated, this, [this] { GroupChanged(); });
    if (GroupCombo->count() > 0) {
        GroupCombo->setCurrentIndex(0);
        GroupChanged();
    }
    // The language's flag, or the default one when it has none or it
    // cannot be read.
    ShowFlag(FlagBufferHasData() ? DecodeFlagImage(GetFlagBuffer().data()) : QImage());
    FlagImage->show();
    ImportBtn->show();
    ExportBtn->show();
}

// Refills the grid with the rows of the current object. The untranslated counts are carried over
// from the page that was shown, and the first row is selected at the end.
void TLanguageManager::BuildPage()
{
    // The rows of the page left went into the group's work data.
    fGroupUntranslated += fPageUntranslated - fPageUntranslatedAtBuild;
    // Edit events stay off while the rows are filled, and come back on only at the last step.
    EnableEditEvent = false;
    AllowNoTrans = false;
    SameLocStr.Clear();
    LRefText->SetFullText(QString());
    SourceIcon->hide();
    // SelectedRow counts from 1, so 0 means no row, and LangListEditorSelectCell(1) picks the
    // first row.
    SelectedRow = 0;
    // The view takes the page once it is whole.
    LangListEditor->BeginPage();
    Session->NewEditorPage(CurrentObject(), {u"Unknown"_s});
    MarkCutOffRows();
    LangListEditor->EndPage();
    CountUntranslatedRows();
    LangListEditor->setFocus();
    LangListEditorSelectCell(1);
    UpdateRowCounter();
    EnableEditEvent = true;
}

// Only in client mode, and only when the selected client is a TWordmillCPC. Rows whose line ID is
// in that client's cut-off list get the too-wide hint. Any other case leaves the rows unmarked.
void TLanguageManager::MarkCutOffRows()
{
    if (Session->EditorMode != emClient)
        return;
    auto *client =
        qobject_cast<TWordmillCPC *>(Session->ClientGroups.value(Session->SelectedClient));
    if (!client)
        return;
    const QStringList cut = client->CutOffLineIDs();
    if (cut.isEmpty())
        return;
    // A set turns each row's check into a lookup instead of a scan of the list.
    const QSet<QString> keys(cut.cbegin(), cut.cend());
    const QString hint = Lex(FormLexiconItem::TranslationTooWide);
    TEditorRowsModel *rows = LangListEditor->Rows();
    // The loop stops at whichever is shorter, the model's rows or the work indexes, so GetWord is
    // never asked past its end.
    for (int row = 0; row < rows->RowCount() && row < Session->WorkIndexes.Count(); ++row)
        if (keys.contains(Session->WorkStruct.LineID(Session->WorkIndexes.GetWord(row))))
            rows->MarkRow(row, hint);
}

QString TLanguageManager::CurrentObject() const
{
    // The box's field may hold a filter being typed: the page is the entry's.
    return ObjectAt(ObjectCombo->currentIndex());
}

// Gives an empty string for a negative index, and also whenever the box is disabled.
QString TLanguageManager::ObjectAt(int Index) const
{
    // A group of one page (a lexicon) has no object.
    return Index >= 0 && ObjectCombo->isEnabled() ? ObjectCombo->itemText(Index) : QString();
}

// The page shown is stored before the new one is built, so its edits are not lost. With an empty
// box nothing is stored or rebuilt, and only the counter changes.
void TLanguageManager::ObjectComboChange()
{
    UpdateObjectCounter();
    if (ObjectCombo->count() > 0) {
        Session->StoreEditorPage();
        BuildPage();
    }
}

void TLanguageManager::ObjectTyped()
{
    // Enter on a name picks its entry; a filter left half-typed gives the
    // field back to the entry shown.
    const int index = ObjectCombo->findText(ObjectCombo->currentText(), Qt::MatchFixedString);
    if (index >= 0 && index != ObjectCombo->currentIndex()) {
        ObjectCombo->setCurrentIndex(index);
        ObjectComboChange();
    } else if (ObjectCombo->currentText() != CurrentObject()) {
        ObjectCombo->setEditText(CurrentObject());
    }
}

void TLanguageManager::UpdateObjectCounter()
{
    const int index = ObjectCombo->currentIndex();
    // Example: index 2 in a box of 7 entries shows "3 / 7". An empty box or no choice shows "-/-".
    if (ObjectCombo->count() == 0 || index < 0)
        LItem->setText(u"-/-"_s);
    else
        LItem->setText(QString::number(index + 1) + u" / "_s +
                       QString::number(ObjectCombo->count()));
    ObjectCombo->setToolTip(CurrentObject());
}

// A freshly loaded group takes its untranslated total from the session, or 0 without one. The page
// counts start again from zero.
void TLanguageManager::GroupLoaded()
{
    fGroupUntranslated = Session ? Session->UntranslatedInGroup() : 0;
    fPageUntranslated = 0;
    fPageUntranslatedAtBuild = 0;
    fRowUntranslated.clear();
    ShowGroupCount();
}

// Marks each row that still needs a translation and counts them. That count is also kept as the
// page's snapshot at build time, against which later edits are measured.
void TLanguageManager::CountUntranslatedRows()
{
    const int rows = LangListEditor->RowCount();
    fRowUntranslated.assign(size_t(rows), false);
    fPageUntranslated = 0;
    for (int r = 0; r < rows; ++r)
        if (Session->RowNeedsTranslation(r, LData->GetEditorRow(r))) {
            fRowUntranslated[size_t(r)] = true;
            ++fPageUntranslated;
        }
    fPageUntranslatedAtBuild = fPageUntranslated;
    ShowGroupCount();
}

// Rows outside the page's marks are ignored. The counters change only when a row's state flips, so
// editing a row that stays untranslated does not count it twice.
void TLanguageManager::RecountRow(int Row)
{
    if (!Session || Row < 0 || size_t(Row) >= fRowUntranslated.size())
        return;
    const bool untranslated = Session->RowNeedsTranslation(Row, LData->GetEditorRow(Row));
    if (untranslated == fRowUntranslated[size_t(Row)])
        return;
    fRowUntranslated[size_t(Row)] = untranslated;
    fPageUntranslated += untranslated ? 1 : -1;
    UpdateRowCounter();
    ShowGroupCount();
}

void TLanguageManager::UpdateRowCounter()
{
    const QLocale locale;
    LRows->setText(Lex(FormLexiconItem::RowCounter)
                       .arg(locale.toString(qMax(SelectedRow, 0)),
                            locale.toString(LangListEditor->RowCount()),
                            locale.toString(fPageUntranslated)));
    PlaceRowCounter();
}

// Example: a group total of 40, a page built with 5 untranslated rows and 3 left now gives 40 + 3
// - 5 = 38. The count goes into the item's count role and its tooltip.
void TLanguageManager::ShowGroupCount()
{
    const int group = GroupCombo->currentIndex();
    if (group < 0)
        return;
    const int count = fGroupUntranslated + fPageUntranslated - fPageUntranslatedAtBuild;
    const QString text = Lex(FormLexiconItem::GroupUntranslated).arg(QLocale().toString(count));
    GroupCombo->setItemData(group, text, GroupCountRole);
    GroupCombo->setItemData(group, GroupCombo->itemText(group) + u" · "_s + text, Qt::ToolTipRole);
}

// Step is +1 to go forward and -1 to go back. The search starts beside the current row and does
// not wrap. Example: SelectedRow 4 with Step +1 checks indexes 4, 5, … and selects row r + 1. It
// returns false when no marked row lies that way.
bool TLanguageManager::GoToUntranslatedRow(int Step)
{
    const int rows = int(fRowUntranslated.size());
    for (int r = SelectedRow - 1 + Step; r >= 0 && r < rows; r += Step)
        if (fRowUntranslated[size_t(r)]) {
            LangListEditorSelectCell(r + 1);
            return true;
        }
    return false;
}

void TLanguageManager::ShowPage(int Group, const QString &Object)
{
    // The group is reloaded when the box, the session's selected client or the page's client
    // differs from Group. If all three already match, the loaded page stays.
    if (GroupCombo->currentIndex() != Group || Session->SelectedClient != Group ||
        Session->PageFromClient != Group) {
        GroupCombo->setCurrentIndex(Group);
        GroupChanged();
    }
    if (!Object.isEmpty() && ObjectCombo->isEnabled() && CurrentObject() != Object) {
        const int index = ObjectCombo->findText(Object, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            ObjectCombo->setCurrentIndex(index);
            ObjectComboChange();
        }
    }
}

// With Shift the walk looks at the objects without choosing each in the
// object box (choosing one refilters the box's list as typing would): only
// the object found is chosen.
void TLanguageManager::ILeftMouseDown(bool Shift)
{
    bool atStart = false;
    int object = ObjectCombo->currentIndex();
    for (;;) {
        if (ObjectCombo->isEnabled() && object > 0) {
            --object;
            if (!Shift) {
                ObjectCombo->setCurrentIndex(object);
                ObjectComboChange();
            }
        } else if (GroupCombo->currentIndex() < 1) {
            atStart = true;
        } else {
            GroupCombo->setCurrentIndex(GroupCombo->currentIndex() - 1);
            GroupChanged();
            object = ObjectCombo->currentIndex();
            if (ObjectCombo->isEnabled()) {
                object = ObjectCombo->count() - 1;
                ObjectCombo->setCurrentIndex(object);
                if (!Shift)
                    ObjectComboChange();
            }
        }
        if (!Shift || atStart ||
            Session->IsUntranslated(GroupCombo->currentText(), ObjectAt(object)))
            break;
    }
    if (Shift) {
        if (ObjectCombo->isEnabled() && object != ObjectCombo->currentIndex())
            ObjectCombo->setCurrentIndex(object);
        if (atStart)
            ShowMessage(QMessageBox::Information, Lex(FormLexiconItem::NoUntranslatedObject));
        if (ObjectCombo->isEnabled())
            ObjectComboChange();
        // The untranslated row itself, not the page's first.
        if (!atStart)
            GoToUntranslatedRow(1);
    }
}

// Mirrors ILeftMouseDown, going forward. After a group step the object is whichever one
// GroupChanged left chosen, not the last one.
void TLanguageManager::IRightMouseDown(bool Shift)
{
    bool atEnd = false;
    int object = ObjectCombo->currentIndex();
    for (;;) {
        if (ObjectCombo->count() > 0 && ObjectCombo->isEnabled() &&
            object < ObjectCombo->count() - 1) {
            ++object;
            if (!Shift) {
                ObjectCombo->setCurrentIndex(object);
                ObjectComboChange();
            }
        } else if (GroupCombo->count() == 0 ||
                   GroupCombo->currentIndex() == GroupCombo->count() - 1) {
            atEnd = true;
        } else {
            GroupCombo->setCurrentIndex(GroupCombo->currentIndex() + 1);
            GroupChanged();
            object = ObjectCombo->currentIndex();
        }
        if (!Shift || atEnd || Session->IsUntranslated(GroupCombo->currentText(), ObjectAt(object)))
            break;
    }
    if (Shift) {
        if (ObjectCombo->isEnabled() && object != ObjectCombo->currentIndex())
            ObjectCombo->setCurrentIndex(object);
        if (atEnd)
            ShowMessage(QMessageBox::Information, Lex(FormLexiconItem::NoUntranslatedObject));
        // With Shift the found page is built only in the client and resources modes, and only when
        // the object box is enabled and has entries.
        if (ObjectCombo->count() > 0 && ObjectCombo->isEnabled() &&
            (Session->EditorMode == emClient || Session->EditorMode == emResources))
            ObjectComboChange();
        // The untranslated row itself, not the page's first.
        if (!atEnd)
            GoToUntranslatedRow(1);
    }
}

// Ctrl and Shift widen the search as set below. If nothing is found, the result label shows the
// not-found text and the window beeps. An empty search field only takes the focus.
void TLanguageManager::Search(Qt::KeyboardModifiers Modifiers)
{
    LSearchResult->hide();
    const QString searched = FindEdit->text();
    if (searched.isEmpty()) {
        FindEdit->setFocus();
        return;
    }
    // Ctrl adds the source texts, Shift the designed texts.
    TEditorSearchMode mode = seItem;
    if (Modifiers & Qt::ControlModifier)
        mode |= seSource;
    if (Modifiers & Qt::ShiftModifier)
        mode |= seOriginal;
    if (Session && Session->SelectedClient >= 0 && Search(searched, mode))
        return;
    LSearchResult->setText(Lex(FormLexiconItem::NotFound));
    LSearchResult->adjustSize();
    // ArrangeControls places the label just left of the button panel, using its newly adjusted
    // width.
    ArrangeControls();
    LSearchResult->show();
    QApplication::beep();
}

// Searches in three stages: the shown page from the current row on, then the other pages through
// the session, then the shown page's rows before the current one.
bool TLanguageManager::Search(const QString &Searched, TEditorSearchMode Mode)
{
    // The page shown, from the current row on.
    const int rows = Session->GetEditorRowsCount();
    const int first = Session->SearchStart(Searched, SelectedRow - 1, false);
    if (Session->PageFromClient == Session->SelectedClient && first < rows &&
        Session->SearchWord(Searched, SelectedRow - 1, Mode, rows - first))
        return true;
    // The pages after it, round the whole language.
    const int group = GroupCombo->currentIndex();
    const QString object = CurrentObject();
    const int line = SelectedRow;
    TEditorSearchHit hit;
    if (Session->SearchOtherPages(Searched, object, Mode, hit)) {
        ShowPage(hit.Group, hit.Object);
        LData->EditorSelect(hit.Row, hit.Start, hit.Len, hit.Column);
        // F3 again goes on after this hit.
        Session->RememberSearch(Searched);
        return true;
    }
    // Back to the page shown, and its rows before the current one.
    if (Session->PageFromClient != Session->SelectedClient) {
        ShowPage(group, object);
        if (line > 0)
            LangListEditorSelectCell(line);
    }
    Session->RememberSearch(QString());
    // This stage runs only when there are earlier rows. The search is limited to the first
    // min(first, rows) rows.
    const bool found = first > 0 && Session->SearchWord(Searched, 0, Mode, qMin(first, rows));
    Session->RememberSearch(Searched);
    return found;
}

void TLanguageManager::FindBtnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    // Only the left button searches, passing on the modifiers held at release.
    if (Button == Qt::LeftButton)
        Search(Modifiers);
}

void TLanguageManager::FindBtnClick()
{
    // The default button: Enter in the search field.
    if (FindEdit->hasFocus())
        Search(Qt::NoModifier);
}

} // namespace wordmill

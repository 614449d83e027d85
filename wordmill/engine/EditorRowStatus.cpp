// The translation editor's row status: colours and their hints, the
// selection of a row, the status switch, the test for untranslated rows and
// the text search over the rows of a page.

#include "EditorSession_p.h"

#include <QScopeGuard>
#include <QSet>
#include <wordmill/engine/EditorColors.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/text/TextHelpers.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Only global strings of the edited language (descent below 2) count, as in the loaders.
constexpr quint16 EditedGlobalLimit = 2;

constexpr quint16 LowByte(quint16 descent)
{
    return descent & 0xFF;
}

// Whether a working global string gives Designed a non-empty translation.
bool hasGlobalTranslation(const TNamedItems &Globals, const QString &Designed)
{
    // A global string found with an empty text counts as no translation.
    const int global = Globals.Find(Designed, EditedGlobalLimit);
    return global >= 0 && !Globals.Get(global).isEmpty();
}

} // namespace

// Colour for the source column. DescentNone gives the internal-language colour; a descent above
// DescentNone gives the global-source colour; otherwise the colour depends on whether the line is
// locked to the source.
quint32 TEditorSession::GetItemColor(quint16 ItemDescent, bool NoTrans)
{
    if (ItemDescent == DescentNone)
        return EditorColor::InternalLanguage;
    if (ItemDescent > DescentNone)
        return EditorColor::GlobalSourceTranslation;
    return NoTrans ? EditorColor::KeepSourceTranslation : EditorColor::SourceTranslation;
}

// Colour of an edited cell from its descent, its content and its reference text. "global" here is
// any descent above DescentNone, while IsGlobalDescent decides only the removed-global case.
quint32 TEditorSession::GetItemColor(quint16 ItemDescent, const QString &ItemContent,
                                     const QString &Original)
{
    const bool global = ItemDescent > DescentNone;
    const bool inherited = LowByte(ItemDescent) != DescentOwn;
    // An empty cell is invalid when inherited, and a removed translation when own.
    if (ItemContent.isEmpty()) {
        if (inherited)
            return global ? EditorColor::InvalidGlobalTranslation : EditorColor::InvalidTranslation;
        return IsGlobalDescent(ItemDescent) ? EditorColor::GlobalTranslationRemoved
                                            : EditorColor::CancelTranslation;
    }
    // Only an inherited text is compared with its reference: an own text
    // equal to the source is still the language's own translation.
    if (inherited && ItemContent == Original) {
        if (ItemDescent == DescentNone)
            return EditorColor::InternalLanguage;
        return global ? EditorColor::GlobalSourceTranslation : EditorColor::SourceTranslation;
    }
    if (global)
        return EditorColor::GlobalTranslation;
    // A translated row with no reference text has its own colour.
    return Original.isEmpty() ? EditorColor::TranslatedWithoutSource : EditorColor::Translated;
}

// Row colour for the editor. Rows of a page from another group, and rows without a key, are not
// evaluated.
quint32 TEditorSession::GetItemColor(int EditorIndex, const QString &ObjectName,
                                     const QString &CurrentString)
{
    const int key = WorkKey(EditorIndex);
    if (PageFromClient != SelectedClient || key < 0)
        return EditorColor::NotEvaluated;
    switch (EditorMode) {
    case emClient: {
        if (WorkStruct.Count() == 0 || SourceIndexes.Count() == 0)
            return EditorColor::NotEvaluated;
        const int source = SourceLine(EditorIndex);
        const quint16 changeable = WorkStruct.Changeable(key);
        // A restored line keeps its colour while unchanged. The first change clears ChangeableOld
        // in WorkStruct, so the row is coloured as translated from then on.
        if (changeable & ChangeableOld) {
            if (CurrentString == WorkStruct.Translation(key))
                return EditorColor::RestoredTranslation;
            // Changed: the row is no longer a restored one.
            WorkStruct.SetChangeable(key, changeable & quint16(~ChangeableOld));
            return EditorColor::Translated;
        }
        if (!(changeable & ChangeableTranslatable))
            return EditorColor::KeepSourceTranslation;
        const quint16 descent = WorkStruct.Descent(key);
        QString reference = SourceStruct.Translation(source);
        // A global line whose source line is not global is compared with the source's global text
        // for the same design text.
        if (IsGlobalDescent(descent) && !SourceStruct.IsGlobal(source))
            reference = GetGlobalSource(DesignedList.Get(key));
        return GetItemColor(descent, CurrentString, reference);
    }
    case emIndexedLexicon: {
        const quint16 descent = WorkLexicon.LangDescent(key);
        quint16 sourceDescent = DescentNone;
        QString reference = SourceLexicon.ReadItem(ObjectName, key, sourceDescent);
        if (IsGlobalDescent(descent) && !IsGlobalDescent(sourceDescent))
            reference = GetGlobalSource(DesignedList.Get(key));
        // The reference is cut to the row's plural form, as CurrentString holds only that form.
        return GetItemColor(descent, CurrentString, FormOfRow(EditorIndex, reference));
    }
    case emResources: {
        const quint16 descent = WorkSmartLexicon.LangDescent(key);
        const QString designed = WorkSmartLexicon.GetLocStr(key);
        quint16 sourceDescent = DescentNone;
        QString reference = SourceSmartLexicon.ReadItem(ObjectName, designed, sourceDescent);
        if (IsGlobalDescent(descent) && !IsGlobalDescent(sourceDescent))
            reference = GetGlobalSource(WorkDesign(key));
        return GetItemColor(descent, CurrentString, FormOfRow(EditorIndex, reference));
    }
    case emSmartLexicon:
        break;
    }
    return EditorColor::NotEvaluated;
}

// EditorColorHintItem maps a colour to an index into EditorLex. A negative index gives an empty
// hint.
QString TEditorSession::GetColorHint(quint32 Color) const
{
    const int item = EditorColorHintItem(Color);
    return item >= 0 ? EditorLex.value(item) : QString();
}

// Lists the other rows of the page with the same design text. The list is left empty when global
// strings are off, and a null list is ignored. Rows of one item's plural forms share a key, so
// they are listed too.
void TEditorSession::CollectSameOriginal(int EditorItem, TWordList *SameLocStr) const
{
    if (!SameLocStr)
        return;
    SameLocStr->Clear();
    if (!AllowedGlobals())
        return;
    const QString designed = DesignedList.Get(WorkKey(EditorItem));
    for (int r = 0; r < WorkIndexes.Count(); ++r)
        if (r != EditorItem && DesignedList.Get(WorkKey(r)) == designed)
            SameLocStr->AddWord(quint16(r));
}

// Clears LastSearch, fills SameLocStr, sets SourceColor and returns the source text in the row's
// form. Rows without a key, or with no group selected, return an empty string with a cleared list.
QString TEditorSession::SelectEditorItem(int EditorItem, TWordList *SameLocStr,
                                         quint32 &SourceColor)
{
    LastSearch.clear();
    QString result;
    quint16 sourceDescent = DescentOwn;
    bool noTrans = true;
    const int key = WorkKey(EditorItem);
    if (SelectedClient >= 0 && key >= 0) {
        switch (EditorMode) {
        case emClient: {
            const int source = SourceLine(EditorItem);
            result = SourceStruct.Translation(source);
            sourceDescent = SourceStruct.Descent(source);
            noTrans = !(SourceStruct.Changeable(source) & ChangeableTranslatable);
            CollectSameOriginal(EditorItem, SameLocStr);
            break;
        }
        case emIndexedLexicon:
            result = SourceLexicon.ReadItem(ClientName(-1), key, sourceDescent);
            noTrans = false;
            CollectSameOriginal(EditorItem, SameLocStr);
            break;
        case emResources: {
            const QString name = ClientName(-1);
            const QString designed = WorkSmartLexicon.GetLocStr(key);
            result = SourceSmartLexicon.ReadItem(name, designed, sourceDescent);
            noTrans = false;
            // Rows are matched by the design text after the marker, so entries with different
            // smart keys but the same design text are listed.
            if (SameLocStr) {
                SameLocStr->Clear();
                if (AllowedGlobals())
                    for (int r = 0; r < WorkIndexes.Count(); ++r)
                        if (r != EditorItem && WorkDesign(WorkKey(r)) == WorkDesign(key))
                            SameLocStr->AddWord(quint16(r));
            }
            break;
        }
        case emSmartLexicon:
            break;
        }
    } else if (SameLocStr) {
        SameLocStr->Clear();
    }
    // With no key the defaults DescentOwn and noTrans true choose the colour.
    SourceColor = GetItemColor(sourceDescent, noTrans);
    return FormOfRow(EditorItem, result);
}

// Moves the row to its next status and sets NewText to what the cell shows afterwards. It returns
// false when the page is not the selected group's, the row has no key, or the mode has nothing to
// switch.
bool TEditorSession::SwitchEditorItem(int EditorItem, const QString &Content, bool &AllowNoTrans,
                                      QString &NewText)
{
    NewText.clear();
    const int key = WorkKey(EditorItem);
    if (SelectedClient < 0 || SelectedClient != PageFromClient || key < 0)
        return false;
    const bool globals = AllowedGlobals();

    // Structure lines cycle. A locked line becomes translatable. A translatable line with globals
    // and AllowNoTrans false swaps own and global and sets AllowNoTrans; otherwise it is locked to
    // the source with NewText set to the source text.
    if (EditorMode == emClient) {
        quint16 changeable = WorkStruct.Changeable(key);
        quint16 descent = WorkStruct.Descent(key);
        const QString source = SourceStruct.Translation(SourceLine(EditorItem));
        if (!(changeable & ChangeableTranslatable)) {
            // Keeping the source translation goes back to an own translation.
            changeable = ChangeableTranslatable;
            AllowNoTrans = false;
        } else {
            // The cell's content is saved under the old descent before anything switches, with no
            // new global strings saved.
            RememberCell(Content, key, descent, false);
            if (!AllowNoTrans && globals) {
                AllowNoTrans = true; // own and global swap first
            } else {
                changeable = 0;
                NewText = source;
            }
            // The global bit, inverted at each step, tells the keep-source
            // state where to return.
            if (globals) {
                // Toggled at every translatable step, including the step into the locked state.
                // Trace: own becomes global, the next step locks the line and toggles back to own,
                // and unlocking then returns to own.
                descent ^= DescentGlobal;
                WorkStruct.SetDescent(key, descent);
            }
        }
        WorkStruct.SetChangeable(key, changeable);
        // For a translatable line, NewText is the global text (or the content when the global is
        // empty and differs from the source), or else the own translation falling back to the
        // source.
        if (changeable != 0) {
            if (IsGlobalDescent(descent)) {
                NewText = GetGlobalTranslate(DesignedList.Get(key));
                if (NewText.isEmpty() && Content != source)
                    NewText = Content;
            } else {
                NewText = WorkStruct.Translation(key);
                if (NewText.isEmpty())
                    NewText = source;
            }
        }
        return true;
    }

    // In lexicon modes only the own/global toggle exists, and only with global strings allowed.
    if (!globals || (EditorMode != emIndexedLexicon && EditorMode != emResources))
        return false;
    const bool resources = EditorMode == emResources;
    const QString designed = resources ? WorkSmartLexicon.GetLocStr(key) : DesignedList.Get(key);
    const QString source = resources ? SourceSmartLexicon.ReadItem(ClientName(-1), designed)
                                     : SourceLexicon.ReadItem(ClientName(-1), key);
    const quint16 descent =
        resources ? WorkSmartLexicon.LangDescent(key) : WorkLexicon.LangDescent(key);
    // A row of one plural form changes that form of the item's text.
    const QString whole = resources ? WorkSmartLexicon.Get(key) : WorkLexicon.Get(key);
    // The row holds one plural form, so it is merged into the whole text before saving.
    RememberCell(WithRowForm(EditorItem, whole, Content), key, descent, false);
    const quint16 switched = descent ^ DescentGlobal;
    if (resources)
        WorkSmartLexicon.SetLangDescent(key, switched);
    else
        WorkLexicon.SetLangDescent(key, switched);
    // The old descent decides the direction. Leaving global shows the item's own text, or the
    // source's when that is empty.
    if (IsGlobalDescent(descent)) {
        // Leaving the global translation: the row's own text, else the
        // source's.
        NewText = resources ? WorkSmartLexicon.Get(key) : WorkLexicon.Get(key);
        if (NewText.isEmpty())
            NewText = source;
    } else {
        // Entering global shows the global text. When that is empty and the row was edited away
        // from the source, the whole work text is shown instead.
        NewText = GetGlobalTranslate(resources ? WorkDesign(key) : designed);
        if (NewText.isEmpty() && Content != FormOfRow(EditorItem, source))
            NewText = whole;
    }
    // Reduced to the row's plural form, as the cell shows one form.
    NewText = FormOfRow(EditorItem, NewText);
    return true;
}

// An item needs translation when it is global without a non-empty global text, or inherited with
// an empty text or one equal to the source. Own items and locked lines never need one; restored
// lines always do.
bool TEditorSession::ItemNeedsTranslation(int Key, int SourceLine, const QString &Text,
                                          int Row) const
{
    quint16 descent = DescentNone;
    QString designed;
    switch (EditorMode) {
    case emClient: {
        const quint16 changeable = WorkStruct.Changeable(Key);
        // Keeping the source translation is a decision, not a gap.
        if (!(changeable & ChangeableTranslatable))
            return false;
        if (changeable & ChangeableOld)
            return true;
        descent = WorkStruct.Descent(Key);
        if (IsGlobalDescent(descent))
            return !hasGlobalTranslation(WorkGlobalLexicon, DesignedList.Get(Key));
        if (LowByte(descent) == DescentOwn)
            return false;
        // Without a row's source line, the source string is looked up by the work line's key.
        const QString source = SourceLine >= 0 ? SourceStruct.Translation(SourceLine)
                                               : SourceStruct.GetString(Key, WorkStruct);
        return Text.isEmpty() || Text == source;
    }
    case emIndexedLexicon:
        descent = WorkLexicon.LangDescent(Key);
        designed = DesignedList.Get(Key);
        break;
    case emResources:
        descent = WorkSmartLexicon.LangDescent(Key);
        designed = WorkDesign(Key); // the global strings know the design text
        break;
    case emSmartLexicon:
        return false;
    }
    if (IsGlobalDescent(descent))
        return !hasGlobalTranslation(WorkGlobalLexicon, designed);
    if (LowByte(descent) == DescentOwn)
        return false;
    // The source is cut to the row's form so that a single plural row compares like with like.
    return Text.isEmpty() || Text == FormOfRow(Row, SourceText(Key, -1));
}

// Rows of a page from another group, and rows without a key, never need translation.
bool TEditorSession::RowNeedsTranslation(int Row, const QString &Text) const
{
    const int key = WorkKey(Row);
    if (key < 0 || SelectedClient < 0 || SelectedClient != PageFromClient)
        return false;
    return ItemNeedsTranslation(key, SourceLine(Row), Text, Row);
}

// True at the first item of the page that needs translation. Items are tested with their whole
// text, not split into plural rows.
bool TEditorSession::IsUntranslated(const QString &ClientName, const QString &ObjectName)
{
    Q_UNUSED(ClientName) // the selected group's; its name is kept with its work data
    switch (EditorMode) {
    case emClient: {
        // Only the object's own lines: they follow each other.
        TLineRun run{0, WorkStruct.Count()};
        if (!ObjectName.isEmpty())
            run = fObjectLines.value(ObjectName);
        for (int l = run.First; l < run.First + run.Count; ++l)
            if (ItemNeedsTranslation(l, -1, WorkStruct.Translation(l)))
                return true;
        return false;
    }
    case emIndexedLexicon:
        for (int i = 0; i <= WorkLexicon.MaxIndex(); ++i)
            if (WorkLexicon.IsIncluded(i) && ItemNeedsTranslation(i, -1, WorkLexicon.Get(i)))
                return true;
        return false;
    case emResources: {
        const int unit = ResourceUnit(ObjectName);
        if (!SelectedTranslator() || unit < 0)
            return false;
        for (const TUnitString &string : fUnitItems.value(unit))
            if (ItemNeedsTranslation(string.Work, -1, WorkSmartLexicon.Get(string.Work)))
                return true;
        return false;
    }
    case emSmartLexicon:
        break;
    }
    return false;
}

// Counts the items of the whole selected group that need translation. Items shared by several
// units are counted once per unit.
int TEditorSession::UntranslatedInGroup() const
{
    int count = 0;
    switch (EditorMode) {
    case emClient:
        for (int l = 0; l < WorkStruct.Count(); ++l)
            count += ItemNeedsTranslation(l, -1, WorkStruct.Translation(l));
        break;
    case emIndexedLexicon:
        for (int i = 0; i <= WorkLexicon.MaxIndex(); ++i)
            count += WorkLexicon.IsIncluded(i) && ItemNeedsTranslation(i, -1, WorkLexicon.Get(i));
        break;
    case emResources:
        for (const QList<TUnitString> &unit : fUnitItems)
            for (const TUnitString &string : unit)
                count += ItemNeedsTranslation(string.Work, -1, WorkSmartLexicon.Get(string.Work));
        break;
    case emSmartLexicon:
        break;
    }
    return count;
}

namespace {

// The first occurrence of Searched in Text: the exact spelling first, then
// the one lowered in A to Z only (Lower), which keeps every other letter as
// it is.
bool matchIn(const QString &Searched, const QString &Lower, const QString &Text, int &Start)
{
    // Tries the exact text first, then the lowered text in the lowered Text. For example, "Open"
    // in "open file" fails exactly and then matches at 0 in lower case.
    for (const QString *sub : {&Searched, &Lower}) {
        // An empty or longer pattern cannot match and is skipped.
        if (sub->isEmpty() || sub->size() > Text.size())
            continue;
        const qsizetype at = (sub == &Searched ? Text : AsciiLowerCase(Text)).indexOf(*sub);
        if (at >= 0) {
            Start = int(at);
            return true;
        }
    }
    return false;
}

} // namespace

// The same search text as last time starts one row after StartRow. Past the last row, it wraps to
// 0 or returns rows (no row). For example, with 10 rows and StartRow 9 searched again, it gives
// 10, which wraps to 0.
int TEditorSession::SearchStart(const QString &Searched, int StartRow, bool Wrap) const
{
    const int rows = GetEditorRowsCount();
    int first = qMax(StartRow, 0);
    if (LastSearch == Searched)
        ++first; // the same text again: go on after the row found last
    if (first < rows)
        return first;
    return Wrap ? 0 : rows;
}

bool TEditorSession::SearchWord(const QString &Searched, int StartRow, TEditorSearchMode Mode,
                                int Rows)
{
    const int rows = GetEditorRowsCount();
    const int first = SearchStart(Searched, StartRow);
    // Set last: selecting the row found starts a new search otherwise.
    const auto remember = qScopeGuard([&] { LastSearch = Searched; });
    if (rows <= 0 || Searched.isEmpty())
        return false;

    const QString lower = AsciiLowerCase(Searched);
    const auto matchRow = [&](int row, const QString &text, TEditorSearch column) {
        int start = 0;
        if (!matchIn(Searched, lower, text, start))
            return false;
        // A hit selects the text found.
        d.EditorSelect(row, start, int(Searched.size()), column);
        return true;
    };

    // When the source language is the design language its texts are the
    // designed texts: they are not searched twice.
    const bool original =
        Mode.testFlag(seOriginal) && (!Mode.testFlag(seSource) || !d.Engine ||
                                      d.CurrentSuperiorLang.Name != d.Engine->DesignLanguageName());
    // A negative Rows means every row. The loop wraps with the modulo, so each row is examined
    // once.
    const int examined = Rows < 0 ? rows : qMin(Rows, rows);
    for (int n = 0; n < examined; ++n) {
        const int row = (first + n) % rows;
        // Columns are tried in order: item, source, original. The first hit selects its text and
        // ends the search.
        if (Mode.testFlag(seItem) && matchRow(row, d.GetEditorRow(row), seItem))
            return true;
        if (Mode.testFlag(seSource) && matchRow(row, GetSourceForEditorItem(row), seSource))
            return true;
        if (original && matchRow(row, GetOriginalForEditorItem(row), seOriginal))
            return true;
    }
    return false;
}

// An indexed lexicon has one page, named by the empty string.
QStringList TEditorSession::PagesOfGroup()
{
    if (EditorMode == emIndexedLexicon)
        return {QString()};
    QStringList objects;
    LoadObjects(objects);
    return objects;
}

// Searches pages not shown: the rest of the shown group after ObjectShown, then every other group
// in turn, then the shown group's pages before ObjectShown. Switching groups leaves the selected
// group at the group of the hit, or at the shown group when there is no hit.
bool TEditorSession::SearchOtherPages(const QString &Searched, const QString &ObjectShown,
                                      TEditorSearchMode Mode, TEditorSearchHit &Hit)
{
    const int groups = int(ClientGroups.size());
    const int shownGroup = SelectedClient;
    if (Searched.isEmpty() || shownGroup < 0 || groups == 0)
        return false;
    const QString lower = AsciiLowerCase(Searched);
    const bool original =
        Mode.testFlag(seOriginal) && (!Mode.testFlag(seSource) || !d.Engine ||
                                      d.CurrentSuperiorLang.Name != d.Engine->DesignLanguageName());
    // Only row texts are searched, so the label names passed here are never matched.
    const QStringList names{u"Unknown"_s};

    // The rows of one page as it would be built, searched without showing it.
    const auto searchPage = [&](const QString &object) {
        TWordList work;
        TWordList source;
        QStringList texts;
        // Forms is null, so texts holds one entry per row exactly as MakePageRows emits it.
        MakePageRows(object, names, work, source, nullptr,
                     [&](const QString &, const QString &Text, const QString &) {
                         texts.append(Text);
                     });
        for (int r = 0; r < texts.size(); ++r) {
            const int key = work.GetWord(r);
            // 0xFFFF is the "no line" marker, so such rows search the source by key alone.
            const int line =
                r < source.Count() && source.GetWord(r) != 0xFFFF ? int(source.GetWord(r)) : -1;
            const auto hit = [&](const QString &text, TEditorSearch column) {
                int start = 0;
                if (!matchIn(Searched, lower, text, start))
                    return false;
                Hit = {SelectedClient, object, r, start, int(Searched.size()), column};
                return true;
            };
            if ((Mode.testFlag(seItem) && hit(texts.at(r), seItem)) ||
                (Mode.testFlag(seSource) && hit(SourceText(key, line), seSource)) ||
                (original && hit(OriginalText(key), seOriginal)))
                return true;
        }
        return false;
    };
    const auto searchObjects = [&](const QStringList &objects, qsizetype from, qsizetype to) {
        for (qsizetype o = from; o < to; ++o)
            if (searchPage(objects.at(o)))
                return true;
        return false;
    };

    // The rest of the shown group.
    QStringList objects = PagesOfGroup();
    // An ObjectShown not in the list gives -1, so the whole group is searched from its first page.
    const qsizetype shownAt = objects.indexOf(ObjectShown);
    if (searchObjects(objects, shownAt + 1, objects.size()))
        return true;
    // Every other group, in order and round from the first.
    for (int n = 1; n < groups; ++n) {
        // The first switch stores the shown page into its group, since PageFromClient still
        // matches.
        ChangeEditorClient((shownGroup + n) % groups);
        // The page in the editor is no longer the selected group's.
        PageFromClient = -1;
        const QStringList pages = PagesOfGroup();
        if (searchObjects(pages, 0, pages.size()))
            return true;
    }
    // Back in the shown group: its objects before the shown one, when it
    // has any (the caller shows its page again in any case).
    if (shownAt <= 0)
        return false;
    // The shown group is reloaded only when another group was selected during the loop, i.e. there
    // is more than one group.
    if (SelectedClient != shownGroup) {
        ChangeEditorClient(shownGroup);
        objects = PagesOfGroup();
    }
    return searchObjects(objects, 0, shownAt);
}

} // namespace wordmill

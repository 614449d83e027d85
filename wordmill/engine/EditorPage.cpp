// The translation editor's pages: the work data of the selected group, the
// rows of a page, and storing the edited rows back.

#include "EditorSession_p.h"

#include <wordmill/components/Component.h>
#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/WordmillCPC.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralRules.h>

#include <QScopeGuard>
#include <QSet>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Global strings of the edited language: descent 0 or 1, not 2 (added
// while editing without being saved).
constexpr quint16 EditedGlobalLimit = 2;

// Rows and work keys are 16-bit numbers; this one stands for "no line".
constexpr quint16 NoLine = 0xFFFF;

// Any descent, the global bit included.
constexpr quint16 AnyDescent = 512;

// Returns a copy with control characters encoded by EncodeControlChars. The parameter is taken by
// value, so the caller's string stays as it was.
QString encoded(QString text)
{
    EncodeControlChars(text);
    return text;
}

// Only the low byte is compared with DescentOwn, so bits above it do not count. For example,
// 0x0101 & 0xFF gives 1.
constexpr quint16 LowByte(quint16 descent)
{
    return descent & 0xFF;
}

} // namespace

// Maps an editor row to its work key: a line number, lexicon index or work smart-lexicon index,
// depending on the mode. Any row outside WorkIndexes gives -1, so callers test for a negative key
// before indexing.
int TEditorSession::WorkKey(int Row) const
{
    return Row >= 0 && Row < WorkIndexes.Count() ? WorkIndexes.GetWord(Row) : -1;
}

// Gives -1 both for a row outside SourceIndexes and for a row stored as NoLine, i.e. a line with
// no match in the source structure.
int TEditorSession::SourceLine(int Row) const
{
    if (Row < 0 || Row >= SourceIndexes.Count())
        return -1;
    const quint16 line = SourceIndexes.GetWord(Row);
    return line == NoLine ? -1 : line;
}

// Switches the editor to another group. It first stores the current page and group, then empties
// all work data and loads the new group's texts with the priority: the language's own text, then a
// global string, then the source language's text.
TEditorModes TEditorSession::ChangeEditorClient(int ClientIndex)
{
    TEditorModes mode = emIndexedLexicon;
    // The mode is the group's even when loading it fails half-way.
    const auto setMode = qScopeGuard([&] { EditorMode = mode; });

    // This must run before the clears below. StoreChanges reads the old group's work data and
    // compares SelectedClient with PageFromClient, so clearing or reselecting first would lose the
    // edits.
    StoreChanges();
    WorkLexicon.Clear();
    WorkStruct.Clear();
    DesignedList.Clear();
    WorkSmartLexicon.Clear();
    fObjectLines.clear();
    fObjectOrder.clear();
    fUnitItems.clear();
    // An index outside ClientGroups selects no group (-1).
    SelectedClient = ClientIndex >= 0 && ClientIndex < ClientGroups.size() ? ClientIndex : -1;
    fGroupName = ClientName(SelectedClient);
    QObject *group = Group(SelectedClient);
    // With no group the mode stays emIndexedLexicon and all work data stays empty.
    if (!group)
        return mode;

    // A component's structure: each line keeps its design text from Assign unless its own data
    // line, a global string or a source line replaces it, in that order.
    if (auto *cpc = qobject_cast<TWordmillCPC *>(group)) {
        mode = emClient;
        WorkStruct.Assign(cpc->DesignStruct);
        const bool globals = AllowedGlobals();
        for (int l = 0; l < WorkStruct.Count(); ++l) {
            const QString designed = WorkStruct.Translation(l);
            // DesignedList keeps the design text under the line number. Global strings are looked
            // up by it later, and it is the original column.
            DesignedList.Add(l, designed, DescentOwn);
            const int data = d.DataStruct.Find(l, WorkStruct);
            if (data >= 0) {
                // The line exists in the language's own data, so it is set up from there with
                // ChangeableOwnTranslation. StoreGroup writes back only lines carrying that bit.
                WorkStruct.SetupLineBy(l, data, d.DataStruct, ChangeableOwnTranslation);
                continue;
            }
            // Only global strings of the edited language are found (descent below
            // EditedGlobalLimit), and only when AllowedGlobals is true.
            const int global = globals ? WorkGlobalLexicon.Find(designed, EditedGlobalLimit) : -1;
            if (global >= 0) {
                WorkStruct.SetTranslation(l, WorkGlobalLexicon.Get(global));
                // DescentGlobal makes the rows read this line's text through GetGlobalTranslate
                // instead of the line's own translation.
                WorkStruct.SetDescent(l, DescentGlobal);
                continue;
            }
            // Source lines are set up with flag 0, so they do not get ChangeableOwnTranslation and
            // are not stored as the language's own.
            const int source = SourceStruct.Find(l, WorkStruct);
            if (source >= 0)
                WorkStruct.SetupLineBy(l, source, SourceStruct, 0);
        }
        // Builds the per-component line runs and the page order that LoadObjects and MakePageRows
        // use.
        IndexObjects(cpc);
        return mode;
    }

    // A resource translator: its strings go into WorkSmartLexicon, and its pages are units.
    if (auto *translator = qobject_cast<TCustomResourcesTranslator *>(group)) {
        mode = emResources;
        LoadTranslator(translator);
        IndexUnits(translator);
        return mode;
    }

    // Otherwise the group must be a list. Any other kind leaves the mode at emIndexedLexicon with
    // no items.
    auto *list = qobject_cast<TWordmillList *>(group);
    if (!list)
        return mode;
    const QString name = QualifiedName(list);
    const bool globals = AllowedGlobals();
    for (int i = 0; i <= list->MaxIndex(); ++i) {
        if (!list->IsDefined(i))
            continue;
        const QString designed = list->GetLocStr(i);
        DesignedList.Add(i, designed, DescentOwn);
        // Default: the design text with DescentNone, used when no own, global or source text
        // exists.
        QString text = designed;
        quint16 descent = DescentNone;
        // The global string is looked up before the own test but is only used when the data
        // lexicon has no own text for this item.
        const int global = globals ? WorkGlobalLexicon.Find(designed, EditedGlobalLimit) : -1;
        if (d.DataLexicon.IsIncluded(name, i)) {
            text = d.DataLexicon.ReadItem(name, i, descent);
        } else if (global >= 0) {
            text = WorkGlobalLexicon.Get(global);
            descent = DescentGlobal;
        } else if (SourceLexicon.IsIncluded(name, i)) {
            text = SourceLexicon.ReadItem(name, i, descent);
        }
        // Every defined item gets a WorkLexicon entry under its list index, so rows and
        // DesignedList share the same index.
        WorkLexicon.Add(i, text, descent);
    }
    return mode;
}

// Fills WorkSmartLexicon for a resource translator with the same priority as for lists. It adds
// one more step before the source: the program's own texts, when they are in the edited language.
void TEditorSession::LoadTranslator(const TCustomResourcesTranslator *Translator)
{
    const QString name = QualifiedName(Translator);
    const bool globals = AllowedGlobals();
    // When the program's own texts are in the edited language they are its
    // current translation.
    const QString original = Translator->OriginalLanguage();
    QString originalCode = original;
    // The original language matches either by a case-insensitive name compare with EditorLang, or
    // by its normalized ISO code equalling the engine's current language. NormalizeISOCode works
    // on the copy originalCode, and a failed normalization counts as no match.
    const bool currentTexts =
        !original.isEmpty() && (original.compare(EditorLang, Qt::CaseInsensitive) == 0 ||
                                (NormalizeISOCode(originalCode) && d.Engine &&
                                 originalCode == d.Engine->CurrentLanguageISO()));
    for (int i = 0; i <= Translator->MaxIndex(); ++i) {
        // A text of a context is translated under its context's key.
        const QString designed = Translator->GetLocStr(i);
        // Lookups try the smart key first and fall back to the plain design text only when the two
        // differ.
        const QString smartKey = Translator->SmartKey(i);
        QString text = designed;
        quint16 descent = DescentNone;
        bool found = true;
        // The own translation is searched with DescentNone.
        int own = d.SmartLexicon.FindTranslate(name, smartKey, DescentNone);
        if (own < 0 && smartKey != designed)
            own = d.SmartLexicon.FindTranslate(name, designed, DescentNone);
        const int global = globals ? WorkGlobalLexicon.Find(designed, EditedGlobalLimit) : -1;
        if (own >= 0) {
            text = d.SmartLexicon.ReadItem(name, own, descent);
        } else if (global >= 0) {
            text = WorkGlobalLexicon.Get(global);
            descent = DescentGlobal;
        } else if (currentTexts) {
            // The program's current text, control characters encoded, taken with descent 1.
            text = encoded(Translator->List.Text(i));
            descent = 1;
            // With global strings the program's text becomes the global
            // translation of its design form.
            if (globals && text != designed) {
                // Added with descent 1, which is below EditedGlobalLimit. Later Find calls with
                // that limit therefore see it as a global string of the edited language.
                WorkGlobalLexicon.Add(designed, text, 1);
                descent = DescentGlobal;
            }
        } else {
            // Only this branch leaves the item without a text, so only it falls through to the
            // source lexicon below.
            found = false;
        }
        // The source is searched with AnyDescent, so its global strings count as well. When
        // nothing is found, the text stays the design text with DescentNone.
        if (!found) {
            int source = SourceSmartLexicon.FindTranslate(name, smartKey, AnyDescent);
            if (source < 0 && smartKey != designed)
                source = SourceSmartLexicon.FindTranslate(name, designed, AnyDescent);
            if (source >= 0)
                text = SourceSmartLexicon.ReadItem(name, source, descent);
        }
        // Each entry is stored under the smart key, which is the key that IndexUnits and the pages
        // use to find it again.
        WorkSmartLexicon.Add(smartKey, text, descent);
    }
}

// Splits WorkStruct into runs of lines per component (fObjectLines) and orders the component names
// for the page list (fObjectOrder).
void TEditorSession::IndexObjects(const QObject *Client)
{
    // A key starts with its component's name, up to the first "@", and the
    // lines are sorted by key: the lines of one component follow each other.
    const auto componentOf = [](const QString &key) {
        // For example, "Button1@Caption" gives "Button1", and a key with no "@" is its own
        // component name.
        const qsizetype at = key.indexOf(u'@');
        return at < 0 ? QStringView(key) : QStringView(key).left(at);
    };
    QStringList keyOrder;
    // l jumps to the end of each run, so each line is visited once by the outer loop.
    for (int l = 0; l < WorkStruct.Count();) {
        const QString key = WorkStruct.LineID(l);
        const QStringView component = componentOf(key);
        int end = l + 1;
        // Extends the run while the following keys have the same component prefix.
        while (end < WorkStruct.Count() && componentOf(WorkStruct.LineID(end)) == component)
            ++end;
        const QString name = component.toString();
        // A component whose lines are not together (never in a sorted
        // structure) keeps its first run.
        if (!fObjectLines.contains(name)) {
            fObjectLines.insert(name, {l, end - l});
            keyOrder.append(name);
        }
        l = end;
    }
    // Form order: the form, then its components as it created them; lines
    // of any other name (frames' components, renamed ones) follow in key
    // order.
    QSet<QString> placed;
    // The form is the client's component owner. Without a client there is no form order, and only
    // key order applies.
    const QObject *form = Client ? ComponentOwner(Client) : nullptr;
    const auto place = [&](const QString &name) {
        if (fObjectLines.contains(name) && !placed.contains(name)) {
            placed.insert(name);
            fObjectOrder.append(name);
        }
    };
    // place skips names with no lines and names already placed, so each component appears once.
    if (form) {
        place(form->objectName());
        for (const QObject *component : OwnedComponents(form))
            place(component->objectName());
    }
    // Components not reached through the form follow in the order their first run appeared.
    for (const QString &name : std::as_const(keyOrder))
        place(name);
}

// Groups the translator's strings by unit: for each unit, a list of (work index, resource index).
// Each work entry appears at most once per unit.
void TEditorSession::IndexUnits(const TCustomResourcesTranslator *Translator)
{
    QHash<int, QSet<int>> shown;
    const TResourcesList &list = Translator->List;
    for (int r = 0; r < list.Count(); ++r) {
        const TResourceInfo *info = list.Info(r);
        if (!info)
            continue;
        // The work entry is found by the resource's smart key, i.e. the same key LoadTranslator
        // stored it under.
        const int work = WorkSmartLexicon.Find(Translator->SmartKey(r), AnyDescent);
        // Rows store keys as 16-bit numbers with NoLine reserved, so entries at NoLine or above
        // cannot be shown and are skipped.
        if (work < 0 || work >= NoLine)
            continue;
        // operator[] creates the unit's set on first use.
        QSet<int> &unitShown = shown[info->UnitId()];
        // Two resources of one unit sharing a smart key give one row. The first resource is the
        // one kept.
        if (unitShown.contains(work))
            continue;
        unitShown.insert(work);
        fUnitItems[info->UnitId()].append({work, r});
    }
}

// Fills List with the page names of the selected group: unit names for resources, component names
// in form order for components. For other modes the list is left empty.
void TEditorSession::LoadObjects(QStringList &List)
{
    List.clear();
    if (EditorMode == emResources) {
        if (const TCustomResourcesTranslator *translator = SelectedTranslator()) {
            // Unit 0 holds the strings of no known unit.
            if (translator->List.UnsortedItemsExists())
                List.append(translator->UnitList.GetNameEx(0));
            // Starts at 1 because unit 0 is added above only when unsorted items exist.
            for (int u = 1; u < translator->UnitList.Count(); ++u)
                List.append(translator->UnitList.GetNameEx(u));
        }
        return;
    }
    if (EditorMode == emClient)
        List = fObjectOrder;
}

// Clears LastSearch so the next search starts from the given row. It builds the page's rows into
// the session's index lists and adds them to the editor. PageFromClient records the group the page
// came from, which the store and status methods compare with SelectedClient.
void TEditorSession::NewEditorPage(const QString &ObjectName,
                                   const QStringList &WordmillAdditionNames)
{
    LastSearch.clear();
    MakePageRows(ObjectName, WordmillAdditionNames, WorkIndexes, SourceIndexes, &FormIndexes,
                 [this](const QString &Label, const QString &Text, const QString &Form) {
                     d.AddEditorRow(Label, Text, Form);
                 });
    PageFromClient = SelectedClient;
}

// Builds one page's rows. For each row it calls Row once and adds one word to Work, and to Forms
// when given. Source gets a word only in emClient. Work, Forms and the Row calls therefore stay
// parallel by row number.
void TEditorSession::MakePageRows(
    const QString &ObjectName, const QStringList &WordmillAdditionNames, TWordList &Work,
    TWordList &Source, TWordList *Forms,
    const std::function<void(const QString &Label, const QString &Text, const QString &Form)> &Row)
{
    Work.Clear();
    Source.Clear();
    if (Forms)
        Forms->Clear();
    // An item whose text or design text has plural forms takes one row per
    // plural category of the edited language, labelled with the category
    // and its counts; the text shown is that form.
    const TPluralRules &rules = TPluralRules::For(EditorISO);
    const auto itemRows = [&](int key, const QString &label, const QString &text,
                              const QString &designed) {
        // The text is decoded only to detect and split plural forms. Row texts stay encoded.
        QString shown = text;
        DecodeControlChars(shown);
        // No plural forms in either text: one row with NoForm.
        if (!HasPluralForms(shown) && !HasPluralFormsEncoded(designed)) {
            Work.AddWord(quint16(key));
            if (Forms)
                Forms->AddWord(NoForm);
            Row(label, text, QString());
            return;
        }
        // One row per plural category, all with the same key. For example, a language with three
        // categories gives three rows of one item, with forms 0, 1 and 2.
        for (int f = 0; f < rules.FormCount(); ++f) {
            Work.AddWord(quint16(key));
            if (Forms)
                Forms->AddWord(quint16(f));
            Row(label, encoded(PluralForm(shown, f)),
                rules.Categories().at(f) + u": "_s + rules.Examples(f));
        }
    };
    switch (EditorMode) {
    // Structure lines are never split into plural rows: their Forms entries are always NoForm.
    case emClient: {
        // One object's lines, or all of them, labelled with their component.
        TLineRun run{0, WorkStruct.Count()};
        if (!ObjectName.isEmpty())
            run = fObjectLines.value(ObjectName);
        // Rows address their lines by 16-bit numbers.
        const int end = qMin(run.First + run.Count, int(NoLine));
        for (int l = run.First; l < end; ++l) {
            const int source = SourceStruct.Find(l, WorkStruct);
            Work.AddWord(quint16(l));
            // A source line that is missing or does not fit 16 bits is stored as NoLine, so
            // SourceLine gives -1 for it.
            Source.AddWord(source >= 0 && source < NoLine ? quint16(source) : NoLine);
            QString label = WorkStruct.GetPropertyName(l, WordmillAdditionNames);
            // The all-objects page prefixes the component, e.g. "Button1.Caption".
            if (ObjectName.isEmpty())
                label = WorkStruct.ComponentName(l) + u'.' + label;
            QString text;
            // A line locked to the source shows the source's translation. A global line shows the
            // current global text of its design text.
            if (!(WorkStruct.Changeable(l) & ChangeableTranslatable))
                text = SourceStruct.Translation(source);
            else if (WorkStruct.IsGlobal(l))
                text = GetGlobalTranslate(DesignedList.Get(l));
            else
                text = WorkStruct.Translation(l);
            if (Forms)
                Forms->AddWord(NoForm);
            Row(label, text, QString());
        }
        break;
    }
    case emIndexedLexicon:
        // Items at NoLine or beyond are left out, as their keys would not fit a row.
        for (int i = 0; i <= WorkLexicon.MaxIndex() && i < NoLine; ++i) {
            if (!WorkLexicon.IsIncluded(i))
                continue;
            const QString text = WorkLexicon.IsGlobal(i) ? GetGlobalTranslate(DesignedList.Get(i))
                                                         : WorkLexicon.Get(i);
            // The label is the item index, e.g. "Item[5]".
            itemRows(i, u"Item["_s + QString::number(i) + u']', text, DesignedList.Get(i));
        }
        break;
    case emResources: {
        const TCustomResourcesTranslator *translator = SelectedTranslator();
        // ResourceUnit maps the page name to a unit id. With no translator or no such unit, the
        // page has no rows.
        const int unit = ResourceUnit(ObjectName);
        if (!translator || unit < 0)
            break;
        for (const TUnitString &string : fUnitItems.value(unit)) {
            // A label is the grid's name column: it must not hold "=". A
            // text of a context shows its context (and disambiguation).
            QString label = translator->List.Text(string.Resource);
            const QString context = translator->List.Context(string.Resource);
            const QString disambiguation = translator->List.Disambiguation(string.Resource);
            if (!context.isEmpty() || !disambiguation.isEmpty())
                label += u" ["_s + context +
                         (disambiguation.isEmpty() ? QString() : u": "_s + disambiguation) +
                         u']';
            // The label is the grid's name column, so "=" becomes "~". For example, "a=b" shows as
            // "a~b".
            label.replace(u'=', u'~');
            // Global entries are read through the design text after the marker (WorkDesign), which
            // is how the global strings are keyed.
            const QString text = WorkSmartLexicon.IsGlobal(string.Work)
                                     ? GetGlobalTranslate(WorkDesign(string.Work))
                                     : WorkSmartLexicon.Get(string.Work);
            itemRows(string.Work, encoded(label), text, WorkSmartLexicon.GetLocStr(string.Work));
        }
        break;
    }
    case emSmartLexicon:
        break;
    }
}

// For resources only the page's rows count. In other modes the larger of the page rows and the
// WorkSmartLexicon entries counts.
int TEditorSession::GetEditorRowsCount() const
{
    if (EditorMode == emResources)
        return WorkIndexes.Count();
    return qMax(WorkIndexes.Count(), int(WorkSmartLexicon.Count()));
}

// Rows whose key is no line of WorkStruct count as changeable. Only structure lines can be locked,
// by lacking ChangeableTranslatable.
bool TEditorSession::ChangeableEditorItem(int Row) const
{
    const int line = WorkKey(Row);
    if (line < 0 || line >= WorkStruct.Count())
        return true;
    return WorkStruct.Changeable(line) & ChangeableTranslatable;
}

// The design text for the row, cut to the row's plural form. Rows without a key give an empty
// string.
QString TEditorSession::GetOriginalForEditorItem(int EditorItem) const
{
    const int key = WorkKey(EditorItem);
    return key < 0 ? QString() : FormOfRow(EditorItem, OriginalText(key));
}

// The source language's text for the row, cut to the row's plural form.
QString TEditorSession::GetSourceForEditorItem(int EditorItem) const
{
    const int key = WorkKey(EditorItem);
    return key < 0 ? QString() : FormOfRow(EditorItem, SourceText(key, SourceLine(EditorItem)));
}

// The design text of a work smart-lexicon entry: the part after the last "'#4'" marker, skipping
// its four characters, or the whole key when there is no marker. For example, "ctx'#4'Open" gives
// "Open".
QString TEditorSession::WorkDesign(int Key) const
{
    const QString key = WorkSmartLexicon.GetLocStr(Key);
    const qsizetype at = key.lastIndexOf(u"'#4'"_s);
    return at < 0 ? key : key.mid(at + 4);
}

// Rows outside FormIndexes or marked NoForm get Text as given. Otherwise Text is decoded, the
// row's form is taken, and the result is encoded again.
QString TEditorSession::FormOfRow(int Row, const QString &Text) const
{
    if (Row < 0 || Row >= FormIndexes.Count() || FormIndexes.GetWord(Row) == NoForm)
        return Text;
    QString text = Text;
    DecodeControlChars(text);
    return encoded(PluralForm(text, FormIndexes.GetWord(Row)));
}

// Puts Content in the row's form slot of Whole and returns the joined text. The list is first
// grown to at least the language's form count so the slot exists, then cut to exactly that count.
// For example, count 3 with 2 forms and row form 2 grows the list to 3 and sets slot 2, while 4
// forms lose the last one.
QString TEditorSession::WithRowForm(int Row, const QString &Whole, const QString &Content) const
{
    if (Row < 0 || Row >= FormIndexes.Count() || FormIndexes.GetWord(Row) == NoForm)
        return Content;
    const int count = TPluralRules::For(EditorISO).FormCount();
    QString whole = Whole;
    DecodeControlChars(whole);
    QStringList forms = SplitPluralForms(whole);
    forms.resize(qMax(count, int(forms.size())));
    QString content = Content;
    DecodeControlChars(content);
    forms[FormIndexes.GetWord(Row)] = content;
    forms.resize(count);
    return encoded(JoinPluralForms(forms));
}

// Reads the text of the item starting at Row and moves Row past all of its rows. For example,
// forms of key 9 on rows 4, 5 and 6 are joined, and Row ends at 7.
QString TEditorSession::ItemText(int &Row) const
{
    const int first = Row++;
    // A row with no form, or past FormIndexes, is returned as it stands. Row has already moved on
    // by one.
    if (first >= FormIndexes.Count() || FormIndexes.GetWord(first) == NoForm)
        return d.GetEditorRow(first);
    // The rows of one item's forms follow each other.
    QStringList forms{d.GetEditorRow(first)};
    // Collection stops at a row of another key or a NoForm row, so two adjacent plural items are
    // not merged.
    while (Row < WorkIndexes.Count() && Row < FormIndexes.Count() &&
           FormIndexes.GetWord(Row) != NoForm && WorkKey(Row) == WorkKey(first)) {
        forms << d.GetEditorRow(Row);
        ++Row;
    }
    // When all forms are empty the item has no text. This keeps the stores below from saving a
    // joined string that holds only empty forms.
    if (std::all_of(forms.cbegin(), forms.cend(), [](const QString &f) { return f.isEmpty(); }))
        return QString();
    for (QString &form : forms)
        DecodeControlChars(form);
    return encoded(JoinPluralForms(forms));
}

// For resources the original is the design text after the marker; otherwise it is the DesignedList
// entry.
QString TEditorSession::OriginalText(int Key) const
{
    if (EditorMode == emResources)
        return WorkDesign(Key);
    return DesignedList.Get(Key);
}

// SourceLine is used only for structure lines. Lexicons are read by key under fGroupName.
QString TEditorSession::SourceText(int Key, int SourceLine) const
{
    switch (EditorMode) {
    case emClient:
        return SourceStruct.Translation(SourceLine);
    case emIndexedLexicon:
        return SourceLexicon.ReadItem(fGroupName, Key);
    case emResources:
        return SourceSmartLexicon.ReadItem(fGroupName, WorkSmartLexicon.GetLocStr(Key));
    case emSmartLexicon:
        break;
    }
    return QString();
}

// A row with a global descent writes its text to the global string of its design text, not to the
// item, passing SaveNewGlobals on. Otherwise the text goes to the mode's own work data.
void TEditorSession::RememberCell(const QString &Content, int WorkIndex, quint16 Descent,
                                  bool SaveNewGlobals)
{
    if (IsGlobalDescent(Descent)) {
        const QString designed = EditorMode == emResources ? WorkDesign(WorkIndex)
                                                           : DesignedList.Get(WorkIndex);
        WorkGlobalLexicon.SaveChangedGlobalItem(designed, Content, SaveNewGlobals);
        return;
    }
    switch (EditorMode) {
    case emClient:
        WorkStruct.SetTranslation(WorkIndex, Content);
        break;
    case emIndexedLexicon:
        WorkLexicon.Write(WorkIndex, Content, Descent);
        break;
    case emResources:
        WorkSmartLexicon.Write(WorkIndex, Content, Descent);
        break;
    case emSmartLexicon:
        break;
    }
}

// Copies the editor's rows into the work data. This only happens when the page shown belongs to
// the selected group; otherwise the rows are another group's and would be written under the wrong
// keys.
void TEditorSession::StoreEditorPage()
{
    if (SelectedClient < 0 || SelectedClient != PageFromClient)
        return;
    const int rows = WorkIndexes.Count();
    switch (EditorMode) {
    case emClient:
        // Structure pages have one row per line, so r moves by one.
        for (int r = 0; r < rows; ++r) {
            const QString text = d.GetEditorRow(r);
            const int line = WorkKey(r);
            const int source = SourceLine(r);
            const quint16 descent = WorkStruct.Descent(line);
            quint16 changeable = WorkStruct.Changeable(line);
            const QString sourceText = SourceStruct.Translation(source);
            const bool differs = text != sourceText;
            const bool sourceGlobal = SourceStruct.IsGlobal(source);
            // Bit 2 decides whether the line goes into the edited language.
            bool keep = false;
            // A non-global, non-empty line is kept as the language's own when it already is own,
            // its translatable state differs from the source's, its text differs from the source
            // or from the work line, or the source line is global. For example, an inherited line
            // equal to both the source and the work text, with a non-global source, loses the bit.
            if (!text.isEmpty() && !IsGlobalDescent(descent))
                keep = LowByte(descent) == DescentOwn ||
                       (changeable & ChangeableTranslatable) !=
                           (SourceStruct.Changeable(source) & ChangeableTranslatable) ||
                       differs || text != WorkStruct.Translation(line) || sourceGlobal;
            if (keep)
                changeable |= ChangeableOwnTranslation;
            else
                changeable &= quint16(~ChangeableOwnTranslation);
            WorkStruct.SetChangeable(line, changeable);
            // New global strings are saved only when the text differs from the source or the
            // source line is not global.
            RememberCell(text, line, descent, differs || !sourceGlobal);
        }
        break;
    case emIndexedLexicon: {
        const QString name = ClientName(-1);
        // ItemText moves r past all rows of the item's plural forms.
        for (int r = 0; r < rows;) {
            const int item = WorkKey(r);
            QString text = ItemText(r); // all rows of the item's forms
            const quint16 descent = WorkLexicon.LangDescent(item);
            quint16 sourceDescent = DescentNone;
            const QString sourceText = SourceLexicon.ReadItem(name, item, sourceDescent);
            const bool differs = text != sourceText;
            // For a global item, the text itself still reaches the global strings through
            // RememberCell below.
            if (IsGlobalDescent(descent)) {
                // The text belongs to the global string; the item keeps no
                // text of its own but stays global.
                WorkLexicon.Write(item, QString(), descent);
            } else if (LowByte(descent) != DescentOwn && !differs &&
                       !IsGlobalDescent(sourceDescent) && text == WorkLexicon.Get(item)) {
                text.clear(); // an unchanged inherited text is not made the language's own
            }
            // RememberCell uses the item's current descent, so a global item's text goes to the
            // global strings.
            RememberCell(text, item, descent, differs || !IsGlobalDescent(sourceDescent));
        }
        break;
    }
    case emResources: {
        const QString name = ClientName(-1);
        // As above but without clearing unchanged inherited texts. StoreGroup decides later what
        // is own.
        for (int r = 0; r < rows;) {
            const int item = WorkKey(r);
            const QString text = ItemText(r); // all rows of the item's forms
            quint16 sourceDescent = DescentNone;
            const QString sourceText =
                SourceSmartLexicon.ReadItem(name, WorkSmartLexicon.GetLocStr(item), sourceDescent);
            RememberCell(text, item, WorkSmartLexicon.LangDescent(item),
                         text != sourceText || !IsGlobalDescent(sourceDescent));
        }
        break;
    }
    case emSmartLexicon:
        break;
    }
}

// Writes the work data of the selected group into the language's data, under the same
// page-ownership guard as StoreEditorPage.
void TEditorSession::StoreGroup()
{
    if (SelectedClient < 0 || SelectedClient != PageFromClient)
        return;
    switch (EditorMode) {
    case emClient:
        for (int l = 0; l < WorkStruct.Count(); ++l) {
            const int data = d.DataStruct.Find(l, WorkStruct);
            // Lines with ChangeableOwnTranslation are copied or updated. Data lines of all other
            // lines are deleted, so the line goes back to inheriting.
            if (WorkStruct.Changeable(l) & ChangeableOwnTranslation) {
                if (data < 0)
                    d.DataStruct.Copy(l, WorkStruct);
                else
                    d.DataStruct.SetupLineBy(data, l, WorkStruct, 0);
            } else if (data >= 0) {
                d.DataStruct.DeleteLine(data);
            }
        }
        break;
    case emIndexedLexicon: {
        // An empty work lexicon writes nothing and leaves the group's data lexicon as it was.
        if (WorkLexicon.Count() == 0)
            break;
        const QString name = ClientName(-1);
        d.DataLexicon.NewLexicon(name);
        for (int i = 0; i <= WorkLexicon.MaxIndex(); ++i) {
            if (!WorkLexicon.IsIncluded(i))
                continue;
            const QString text = WorkLexicon.Get(i);
            // An item whose text is now empty is removed from the language's data.
            if (text.isEmpty())
                d.DataLexicon.RemoveItem(name, i);
            else
                d.DataLexicon.WriteItem(name, i, text, DescentOwn);
        }
        break;
    }
    case emResources: {
        // As with the list: an empty work lexicon leaves the stored one untouched.
        if (WorkSmartLexicon.Count() == 0)
            break;
        const QString name = ClientName(-1);
        d.SmartLexicon.NewLexicon(name);
        for (int i = 0; i <= WorkSmartLexicon.MaxIndex(); ++i) {
            const QString designed = WorkSmartLexicon.GetLocStr(i);
            const QString text = WorkSmartLexicon.Get(i);
            const quint16 descent = WorkSmartLexicon.LangDescent(i);
            bool own = false;
            // Global entries and empty texts are never stored as own. A text is own when it
            // already is, when it differs from the source, or when the source entry is global.
            if (!IsGlobalDescent(descent) && !text.isEmpty()) {
                quint16 sourceDescent = DescentNone;
                const QString sourceText =
                    SourceSmartLexicon.ReadItem(name, designed, sourceDescent);
                own = LowByte(descent) == DescentOwn || text != sourceText ||
                      IsGlobalDescent(sourceDescent);
            }
            if (own)
                d.SmartLexicon.WriteItem(name, designed, text, DescentOwn);
            else
                d.SmartLexicon.RemoveItem(name, designed);
        }
        break;
    }
    case emSmartLexicon:
        break;
    }
}

// The page must be stored first, so that the rows reach the work data before StoreGroup writes it
// to the language.
void TEditorSession::StoreChanges()
{
    StoreEditorPage();
    StoreGroup();
}

} // namespace wordmill

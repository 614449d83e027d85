#pragma once

#include <wordmill/engine/EditorTypes.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/stores/ComponentStructure.h>
#include <wordmill/stores/IndexedItems.h>
#include <wordmill/stores/LexiconData.h>
#include <wordmill/stores/NamedItems.h>
#include <wordmill/stores/SmartLexiconData.h>
#include <wordmill/text/WordList.h>

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace wordmill {

class TCustomResourcesTranslator;

// Where a text search found its text: the group, the object (page) and the
// row, and the part of the row's column that matched.
struct TEditorSearchHit
{
    int Group = -1;
    QString Object;
    int Row = -1;
    int Start = 0;
    int Len = 0;
    TEditorSearch Column = seItem;
};

// One run of the translation editor: the work data it builds from the
// engine's data object and the editor's operations on it. A session lives
// only while the editor runs; the one who runs the editor (the editor's
// binding, or a test) makes it and frees it.
//
// The session knows no window: it reaches the editor's page through the
// data object's abstract operations (AddEditorRow, GetEditorRow,
// EditorOpened, EditorSelect). While it runs, the data object's
// DataStruct, DataLexicon and SmartLexicon hold the edited (target)
// language and CurrentSuperiorLang is the language it is translated from.
// The editor calls, in this order: PrepareForEditor; EditorAction with
// eaLoadLangForEdit, or with eaLoadLangForCreate followed by the data
// object's NewLanguage and CompleteSourceData; LoadGroups; per group chosen
// ChangeEditorClient and LoadObjects, per object StoreEditorPage and
// NewEditorPage; on saving StoreChanges, StoreNewGlobals and
// EditorAction(eaSaveLang); at the end ClearWorkData.
class TEditorSession : public TEditorSourceSink
{
public:
    explicit TEditorSession(TLangCoreData &Data);
    ~TEditorSession();
    TEditorSession(const TEditorSession &) = delete;
    TEditorSession &operator=(const TEditorSession &) = delete;

    TLangCoreData &Data() const { return d; }

    // Code and name of the language being edited.
    QString EditorISO;
    QString EditorLang;
    // Kind of the selected group.
    TEditorModes EditorMode = emClient;
    // Index in ClientGroups of the selected group, -1 for none.
    int SelectedClient = -1;
    // Index of the group whose page is built, -1 for none. Store operations
    // and row queries do nothing while it differs from SelectedClient.
    int PageFromClient = -1;
    // The library's own texts 0 to 49 as they were when the editor opened.
    QStringList EditorLex;
    // The groups, in the order LoadGroups listed their names; not owned.
    QList<QPointer<QObject>> ClientGroups;
    // Designed text of each work item: by work line index or item number.
    TIndexedItems DesignedList;
    // Per row of the page: its work key (work line index, item number or
    // position in WorkSmartLexicon).
    TWordList WorkIndexes;
    // Per row of a component page: its line in SourceStruct.
    TWordList SourceIndexes;
    // Per row of a lexicon or strings page: the plural form it shows of its
    // item (one row per plural category of the edited language), or NoForm
    // for a row that shows the whole text.
    TWordList FormIndexes;
    static constexpr quint16 NoForm = 0xFFFF;
    // The selected client's lines with their working translations.
    TComponentStructure WorkStruct;
    // Source language: the lines of every client.
    TComponentStructure SourceStruct;
    // The selected lexicon's items with their working translations.
    TIndexedItems WorkLexicon;
    // Source language: the items of every lexicon.
    TLexiconData SourceLexicon;
    // Working copy of the global strings. Descent 0 or 1: the edited
    // language's own (saved when still used); 2: added without saving.
    TNamedItems WorkGlobalLexicon;
    // The selected translator's strings with their working translations.
    TNamedItems WorkSmartLexicon;
    // Source language: smart strings of every translator, and the global
    // strings.
    TSmartLexiconData SourceSmartLexicon;

    // ---- editor: work data
    // Loads a language for editing or as the source of a new one, names the
    // new language as current, or saves the edited language (Param is the
    // file name). Loads report failure by false; saving throws
    // EWordmillFileError when the file cannot be written.
    bool EditorAction(TEditorActions act, const QString &Param = QString());
    // Resets the work data and snapshots the library's texts; returns the
    // library's about line.
    QString PrepareForEditor();
    void ClearWorkData();
    // Builds the source data from the translation data (the source
    // language, inherited one level), then empties the translation data.
    void CompleteSourceData() override;
    // Fills ClientGroups and List with the groups and their names.
    bool LoadGroups(QStringList &List);
    // Stores the shown page and group, then loads the work data of group
    // ClientIndex (none when outside the list); returns its kind.
    TEditorModes ChangeEditorClient(int ClientIndex);
    // The objects (pages) of the selected group.
    void LoadObjects(QStringList &List);
    // Builds the rows of a page through AddEditorRow. For a client an empty
    // ObjectName lists every line, labelled "Component.Property".
    void NewEditorPage(const QString &ObjectName, const QStringList &WordmillAdditionNames);
    int GetEditorRowsCount() const;
    // Whether a client row has a translation of its own; true outside.
    bool ChangeableEditorItem(int Row) const;
    // Name of group ClientIndex (-1: the selected one); empty outside.
    QString ClientName(int ClientIndex) const;
    // Whether the selected group uses global strings.
    bool AllowedGlobals() const;
    QString GetOriginalForEditorItem(int EditorItem) const;
    QString GetSourceForEditorItem(int EditorItem) const;
    // Puts a row's text into the work data; a global row's text goes to
    // the working global strings.
    void RememberCell(const QString &Content, int WorkIndex, quint16 Descent, bool SaveNewGlobals);
    // Takes the texts of the page's rows into the work data.
    void StoreEditorPage();
    // Writes the selected group's work data into the translation data.
    void StoreGroup();
    void StoreChanges();

    // ---- editor: global strings
    // Adds the edited language's own global strings to the working copy.
    void LoadNewWorkGlobals();
    // Writes the working global strings back into the translation data.
    void StoreNewGlobals();
    // The source language's global translation of LocStr, or empty.
    QString GetGlobalSource(const QString &LocStr) const;
    // The working global translation of LocStr when there is one, else
    // the source language's.
    QString GetGlobalTranslate(const QString &LocStr) const;
    // Whether the row shows a global translation; WorkIndex is its work key.
    bool EditorItemIsGlobal(int Row, int &WorkIndex);

    // ---- editor: row status and search
    // Colour of a source text.
    static quint32 GetItemColor(quint16 ItemDescent, bool NoTrans);
    // Colour of a text against its reference (source) text.
    static quint32 GetItemColor(quint16 ItemDescent, const QString &ItemContent,
                                const QString &Original);
    // Colour of a row showing CurrentString; ObjectName is the group's name.
    // Changing the text of a restored row drops its old mark.
    quint32 GetItemColor(int EditorIndex, const QString &ObjectName, const QString &CurrentString);
    // Name of the state a colour shows; empty when it has none.
    QString GetColorHint(quint32 Color) const;
    // The source text of a row and its colour; SameLocStr (when given) gets
    // the other rows of the same designed text when the group uses global
    // strings. Starts the next search at this row.
    QString SelectEditorItem(int EditorItem, TWordList *SameLocStr, quint32 &SourceColor);
    // Moves a row on to its next status (own, global, keep source);
    // NewText is the text to show. False when nothing changed.
    bool SwitchEditorItem(int EditorItem, const QString &Content, bool &AllowNoTrans,
                          QString &NewText);
    // Whether an object (all of the group for an empty ObjectName) still has
    // a row that needs translating.
    bool IsUntranslated(const QString &ClientName, const QString &ObjectName);
    // Finds Searched from row StartRow on (after the last hit when the same
    // text is searched again), wrapping once; a hit is shown by EditorSelect.
    // Rows, when not negative, is how many rows are examined.
    bool SearchWord(const QString &Searched, int StartRow, TEditorSearchMode Mode, int Rows = -1);
    // The first row SearchWord examines for Searched and StartRow; past the
    // last row it is row 0, or without Wrap the number of rows.
    int SearchStart(const QString &Searched, int StartRow, bool Wrap = true) const;
    // Finds Searched on the pages after the shown one, ObjectShown of the
    // selected group: its following objects, then every following group
    // and, round from the first group, those before it, ending with the
    // objects of the shown group before ObjectShown. Groups are loaded on
    // the way (the shown page is stored first), so the one of the hit, or
    // the last one searched, is selected afterwards; nothing is selected in
    // the editor (the caller shows the hit).
    bool SearchOtherPages(const QString &Searched, const QString &ObjectShown,
                          TEditorSearchMode Mode, TEditorSearchHit &Hit);
    // The same text searched again goes on after the hit shown.
    void RememberSearch(const QString &Searched) { LastSearch = Searched; }

    // Whether row Row of the page, showing Text, still needs translating:
    // the rules of IsUntranslated for one row, with the text as shown.
    bool RowNeedsTranslation(int Row, const QString &Text) const;
    // How many texts of the selected group need translating, counted over
    // its work data (the shown page as last stored).
    int UntranslatedInGroup() const;

private:
    QObject *Group(int Index) const;
    TCustomResourcesTranslator *SelectedTranslator() const;
    // The unit of the selected translator whose strings page ObjectName
    // shows, or -1.
    int ResourceUnit(const QString &ObjectName) const;
    void LoadTranslator(const TCustomResourcesTranslator *Translator);
    // Work key of a row, or -1 outside the page.
    int WorkKey(int Row) const;
    // Line of SourceStruct of a client row, or -1.
    int SourceLine(int Row) const;
    void CollectSameOriginal(int EditorItem, TWordList *SameLocStr) const;
    // Makes the rows of the page of ObjectName: their work keys and source
    // lines go to Work and Source, label and text to Row.
    // Forms go to Forms, when given; Row gets the label of a plural form
    // ("few: 2-4") as its third argument, empty for a whole text.
    void MakePageRows(const QString &ObjectName, const QStringList &WordmillAdditionNames,
                      TWordList &Work, TWordList &Source, TWordList *Forms,
                      const std::function<void(const QString &Label, const QString &Text,
                                               const QString &Form)> &Row);
    // Of a text (one-line form), the form row Row shows; the text itself for
    // a row of a whole text.
    QString FormOfRow(int Row, const QString &Text) const;
    // The item's text Whole (one-line form) with the form of row Row
    // replaced by Content.
    QString WithRowForm(int Row, const QString &Whole, const QString &Content) const;
    // The text of the item whose rows start at Row, its forms joined; Row
    // moves past them.
    QString ItemText(int &Row) const;
    QString SourceText(int Key, int SourceLine) const;
    // The design text of a strings page's work item: its smart-string key
    // without the context and disambiguation a text of a context has.
    QString WorkDesign(int Key) const;
    QString OriginalText(int Key) const;
    // Whether a work item (line, item number or smart item) with the text
    // Text needs translating; Source is its source line for a client.
    bool ItemNeedsTranslation(int Key, int SourceLine, const QString &Text,
                              int Row = -1) const;
    // Splits the selected client's lines into its objects (one pass).
    void IndexObjects(const QObject *Client);
    // Groups the selected translator's strings by unit (one pass).
    void IndexUnits(const TCustomResourcesTranslator *Translator);
    // The objects of the selected group in form order; one empty name for a
    // lexicon (its one page).
    QStringList PagesOfGroup();

    // The selected client's objects: the run of WorkStruct lines of each
    // (lines are sorted by key, and a key starts with the component name)
    // and the names in the order the form created its components.
    struct TLineRun
    {
        int First = 0;
        int Count = 0;
    };
    QHash<QString, TLineRun> fObjectLines;
    QStringList fObjectOrder;
    // The selected translator's strings of each unit, WorkSmartLexicon
    // indexes in the translator's order without repeats.
    struct TUnitString
    {
        int Work = 0;     // index in WorkSmartLexicon
        int Resource = 0; // index in the translator's list
    };
    QHash<int, QList<TUnitString>> fUnitItems;
    // Name of the selected group, as ClientName(-1) gives it.
    QString fGroupName;

    // The text of the last search: the same text searched again continues
    // after the row found.
    QString LastSearch;

    TLangCoreData &d;
};

} // namespace wordmill

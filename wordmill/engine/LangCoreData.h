#pragma once

#include <wordmill/engine/EditorTypes.h>
#include <wordmill/engine/FlagsList.h>
#include <wordmill/engine/LanguageEntry.h>
#include <wordmill/engine/Spans.h>
#include <wordmill/stores/ComponentStructure.h>
#include <wordmill/stores/IndexedItems.h>
#include <wordmill/stores/LangIDs.h>
#include <wordmill/stores/LexiconData.h>
#include <wordmill/stores/NamedItems.h>
#include <wordmill/stores/SmartLexiconData.h>
#include <wordmill/text/WordList.h>

#include <QPointer>
#include <QStringList>

namespace wordmill {

class TCustomResourcesTranslator;
class TLanguageListHost;
class TWordmillCore;
class TLangFormLexicon;

// What the engine's data object tells the editor's session while the
// editor runs: an editor's load has put the source language into the
// translation data.
class TEditorSourceSink
{
public:
    virtual void CompleteSourceData() = 0;

protected:
    ~TEditorSourceSink() = default;
};

// The engine's data object: the language list, the translation data of the
// current language merged with its superior chain and the client registry.
// While the editor runs, an editor session (TEditorSession) works on it; the
// editor's page, the rows of its window, is reached through five abstract
// operations (EditorExecute, AddEditorRow, GetEditorRow, EditorOpened,
// EditorSelect) that a subclass implements.
class TLangCoreData
{
public:
    explicit TLangCoreData(TWordmillCore *OwnedEngine = nullptr);
    virtual ~TLangCoreData();
    TLangCoreData(const TLangCoreData &) = delete;
    TLangCoreData &operator=(const TLangCoreData &) = delete;

    // The engine that lists the languages and knows their folder; set by the
    // engine that owns this object.
    void SetListHost(TLanguageListHost *Host) { fHost = Host; }

    // The language list: entry 0 is always the design language. The engine
    // lists the languages again when a setting that shapes the list changed;
    // the accessors below do that first, so they never show a stale list.
    QList<TLanguageEntry> LanguageList;
    const QList<TLanguageEntry> &LanguageEntries() const;
    QStringList Languages() const;
    QStringList LangCodes() const;
    QStringList FileNames() const;
    QStringList EditableLangs() const;
    // What selectors and the language menu show, made from the language list
    // by TWordmillCore::RebuildLanguageMenu: the languages followed by the
    // editor entries, and one flag per entry.
    QStringList LangMenu;
    TFlagsList Flags;
    TSpans SpanClients;
    TWordmillCore *Engine = nullptr;
    TLangIDs CurrentSuperiorLang;
    QString DesignLangISO;
    // Imports take the source language a file names for the design
    // language, whatever it is: the engine stands for no application of its
    // own, as in a conversion between files.
    bool AnySourceLanguage = false;
    // Translation data of the current language.
    TComponentStructure DataStruct;
    TLexiconData DataLexicon;
    TSmartLexiconData SmartLexicon;
    TLangFormLexicon *LangFormLexicon = nullptr;
    // Position of a language name in the list (letter case ignored), or -1.
    int IndexOfLanguage(const QString &Name) const;
    // Position of a language found by code first, then by name, or -1.
    int IndexOfLanguageOrCode(const QString &ISOorLangName) const;

    QString GetFile(const QString &ISOorLangName) const;
    QString GetFile(int LanguageIndex) const;
    QString GetCode(const QString &LanguageName) const;
    QString GetCode(int LanguageIndex) const;
    bool Exists(const QString &ISOorLangName) const;
    QBuffer *Flag(const QString &ISOorLangName);
    QBuffer *Flag(int LanguageIndex);
    QString LangsDir() const;

    // The session of the running editor, which an editor's load tells when
    // the source language is in; none outside a run. Set by the session.
    void SetEditorSession(TEditorSourceSink *Session) { fEditorSession = Session; }
    // An editor's load has put the source language into the translation
    // data: the running session takes it as its source data, and the
    // translation data is emptied for the edited language's own lines.
    void SourceLanguageLoaded();

    // Marks everything loaded so far as inherited one level further.
    void NewLanguage();
    // Empties the translation data and the current superior language.
    void Clear();

    // ---- import and export
    // Exports the current translation data under that name and code, with
    // the flag buffer as it stands.
    void ExportLanguage(const QString &FileName, const QString &LangName, const QString &LangISO);
    // Writes a lexicon file, or a text list for a name ending in ".txt" (any
    // letter case); nothing when FileName or LangName is empty.
    void WriteExportFile(const QString &FileName, const QString &LangName, const QString &Code);
    // Gives Translated to every place bound to the engine whose design text
    // is Designed and that the language does not translate itself (or any,
    // with OverwritingAllowed); returns the number of places. An Old
    // translation (a guess a catalog marks fuzzy) goes only to the
    // properties of clients, marked as made for an older design text, the
    // row status the editor shows for review; other places keep theirs.
    int AddTranslate(const QString &Designed, const QString &Translated, bool OverwritingAllowed,
                     bool Old = false);
    // A text an imported file leaves untranslated: the translators that
    // register imported texts learn it all the same, so that they know every
    // text of the file.
    void RegisterImportedText(const QString &Context, const QString &Disambiguation,
                              const QString &Source);
    // One translation of a text of a translation context (with its
    // disambiguation) for the resource-string translators bound to the
    // engine: each that knows the text takes it, or registers the text first
    // when it registers imported texts; the language's own translations stay
    // unless OverwritingAllowed. Translated is in one-line form and may hold
    // plural forms. A text registered here takes Design as its design form
    // (decoded; the source when empty: a catalog's singular and plural
    // joined as forms). How many translators took it; 0 when none knows the
    // text.
    int AddResourceTranslation(const QString &Context, const QString &Disambiguation,
                               const QString &Source, const QString &Translated,
                               bool OverwritingAllowed, const QString &Design = {});

    // ---- editor: the page, implemented by the editor's binding
    // Runs the editor in creator (0) or editor (1) mode and returns the
    // language to switch to; empty when nothing was saved.
    virtual QString EditorExecute(int EMode) = 0;
    // Appends a row with a label and a text to the page.
    virtual void AddEditorRow(const QString &PropertyName, const QString &Value) = 0;
    // A row showing one plural form of an item: Form names its category
    // and example counts ("few: 2-4"), shown after the label.
    virtual void AddEditorRow(const QString &PropertyName, const QString &Value,
                              const QString &Form)
    {
        AddEditorRow(Form.isEmpty() ? PropertyName : PropertyName + u' ' + Form, Value);
    }
    // The text of a row as the user left it: cut at control characters at
    // both ends, the remaining ones escaped.
    virtual QString GetEditorRow(int Row) = 0;
    virtual bool EditorOpened() = 0;
    // Moves the editor to a row; for a hit in the row's own text it selects
    // Len characters from the 0-based position Start.
    virtual void EditorSelect(int Row, int Start, int Len, TEditorSearch Column) = 0;

private:
    TLanguageListHost *fHost = nullptr;
    TEditorSourceSink *fEditorSession = nullptr;
};

} // namespace wordmill

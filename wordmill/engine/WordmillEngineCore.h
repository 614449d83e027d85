#pragma once

#include <wordmill/diagnostics/Errors.h>

#include <wordmill/components/Component.h>
#include <wordmill/engine/FormLexiconItem.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageListHost.h>
#include <wordmill/engine/LanguageLoader.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QBuffer;
class QIODevice;

namespace wordmill {

class TPluralRules;

class TFileBytes;
struct TLangFileHeaderInfo;
class TFormTexts;
class TLangFormLexicon;
class TLanguageFileWatcher;
class TSpans;
class TWordmillList;

// Asked before every language switch; setting Continue to false cancels it.
using TContinueQuery = std::function<void(QObject *Sender, bool &Continue)>;

// The language engine: its settings, the list of available languages, the
// switch of the current language and the translation of strings. Reading and
// writing language files is its loader's (TLanguageLoader); the data it
// works on is its data object's (TLangCoreData). The component placed on
// forms derives from it and supplies what needs the host: the language
// folder, the built-in images and showing the list in selector controls.
class TWordmillCore : public TComponent, public TLanguageListHost, protected TLanguageLoaderHost
{
    Q_OBJECT
    Q_PROPERTY(QString DesignLangISOCode READ DesignLangISOCode WRITE SetDesignLangISOCode)
    Q_PROPERTY(QString DesignLanguageName READ DesignLanguageName WRITE SetDesignLanguageName)
    Q_PROPERTY(QString DefaultLanguage READ DefaultLanguage WRITE SetDefaultLanguage)
    Q_PROPERTY(QString LangSubdirectory READ LangSubdirectory WRITE SetLangSubdirectory)
    Q_PROPERTY(QString LangFileExtension READ LangFileExtension WRITE SetLangFileExtension)
    Q_PROPERTY(QString LangFileSignature READ LangFileSignature WRITE SetLangFileSignature)
    Q_PROPERTY(TLFEncoding LangFileEncoding READ LangFileEncoding WRITE SetLangFileEncoding)
    Q_PROPERTY(bool HideCopyright READ HideCopyright WRITE SetHideCopyright)
    Q_PROPERTY(bool LangCreatorVisible READ LangCreatorVisible WRITE SetLangCreatorVisible)
    Q_PROPERTY(bool LangEditorVisible READ LangEditorVisible WRITE SetLangEditorVisible)
    Q_PROPERTY(bool TranslateWordmill READ TranslateWordmill WRITE SetTranslateWordmill)
    Q_PROPERTY(QStringList LangResources READ LangResources WRITE SetLangResources)
    Q_PROPERTY(
        bool LangResourcesAllowEdit READ LangResourcesAllowEdit WRITE SetLangResourcesAllowEdit)
    Q_PROPERTY(bool WatchLanguageFiles READ WatchLanguageFiles WRITE SetWatchLanguageFiles)
    Q_PROPERTY(bool PseudoLanguage READ PseudoLanguage WRITE SetPseudoLanguage)

public:
    // Encodings a language file can be written in.
    enum class TLFEncoding { Unicode, BigEndianUnicode, UTF8, ANSI };
    Q_ENUM(TLFEncoding)

    // The data object is created by the caller (the engine component) so
    // that a subclass with the editor can be given; nullptr makes one
    // without editor.
    explicit TWordmillCore(QObject *owner = nullptr, std::unique_ptr<TLangCoreData> data = {});
    ~TWordmillCore() override;

    // ---- settings
    QString DesignLangISOCode() const { return fDesignLangISOCode; }
    void SetDesignLangISOCode(const QString &Value);
    QString DesignLanguageName() const { return fDesignLanguage; }
    void SetDesignLanguageName(const QString &Value);
    QString DefaultLanguage() const { return fDefaultLanguage; }
    void SetDefaultLanguage(const QString &Value);
    QString LangSubdirectory() const { return fLangSubdir; }
    void SetLangSubdirectory(const QString &Value);
    QString LangFileExtension() const { return fLangFileExt; }
    void SetLangFileExtension(const QString &Value);
    QString LangFileSignature() const { return fLangFileSign; }
    void SetLangFileSignature(const QString &Value);
    TLFEncoding LangFileEncoding() const { return fLangFileEncoding; }
    void SetLangFileEncoding(TLFEncoding Value) { fLangFileEncoding = Value; }
    bool HideCopyright() const { return fHideCopyright; }
    void SetHideCopyright(bool Value) { fHideCopyright = Value; }
    bool LangCreatorVisible() const;
    void SetLangCreatorVisible(bool Value);
    bool LangEditorVisible() const;
    void SetLangEditorVisible(bool Value);
    bool TranslateWordmill() const { return fIncludeWordmill; }
    void SetTranslateWordmill(bool Value) { fIncludeWordmill = Value; }
    QStringList LangResources() const { return fLangResources; }
    void SetLangResources(const QStringList &Value);
    bool LangResourcesAllowEdit() const { return fAllowEditInternalLangs; }
    void SetLangResourcesAllowEdit(bool Value);
    bool LangMenuFlags() const { return fLangMenuFlags; }
    virtual void SetLangMenuFlags(bool Value) { fLangMenuFlags = Value; }
    // Where compiled forms of loaded languages are kept (see
    // LanguageCaching.cpp): by default
    // "<cache>/<organization>/<application>/wordmill" in the user's cache
    // folder (DefaultLanguageCacheFolder), never the language folder, which
    // may be read-only. An empty folder turns the cache off. Deleting the
    // cache changes nothing but the speed of the next loads.
    QString LanguageCacheFolder() const;
    void SetLanguageCacheFolder(const QString &Folder) { fCacheFolder = Folder; }
    // The folder of the application's caches: the organization's and the
    // application's names under the user's cache folder, or
    // DefaultApplicationFolder when the application has no name; empty when
    // the system has no cache folder.
    static QString DefaultLanguageCacheFolder();
    static constexpr QStringView DefaultApplicationFolder = u"wordmill-application";
    // The total size the cache folder is kept within (bytes): at the first
    // switch of a process, caches beyond it are removed, the least recently
    // used first, as are caches not used for 30 days.
    qint64 LanguageCacheLimit() const { return fCacheLimit; }
    void SetLanguageCacheLimit(qint64 Bytes) { fCacheLimit = Bytes; }

    // Off by default. On: a change on disk to a file of the current
    // language's chain (its own file or a superior's, written in place or
    // replaced by a rename) reloads the language and brings every bound
    // form to it, about TLanguageFileWatcher::QuietMs after the last write.
    bool WatchLanguageFiles() const { return fFileWatcher != nullptr; }
    void SetWatchLanguageFiles(bool Value);
    // Off by default (on as well when the environment variable
    // WORDMILL_PSEUDO is 1): the language list ends with the built-in
    // pseudo-language PseudoLanguageName, which shows every text the clients
    // collected and every lexicon item as its pseudo-translation
    // (PseudoText: "[Ŝàvé ōōō]"), made from the design texts at the switch.
    // It has no file, is never cached, edited or saved.
    bool PseudoLanguage() const;
    void SetPseudoLanguage(bool Value);
    static constexpr QStringView PseudoLanguageName = u"Pseudo-language";
    bool IsPseudoLanguageCurrent() const;

    // Reads the current language's files again and brings everything bound
    // to the engine to them, keeping the current language. When a file of
    // its chain no longer reads as the language it was, the texts shown stay
    // as they are and the reason is logged; returns false then.
    bool ReloadCurrentLanguage();

    // ---- events
    const TContinueQuery &OnChangeLangQuery() const { return fOnChangeLangQuery; }
    void SetOnChangeLangQuery(const TContinueQuery &handler) { fOnChangeLangQuery = handler; }
    const TNotifyEvent &OnChangeLanguage() const { return fOnChangeLanguage; }
    void SetOnChangeLanguage(const TNotifyEvent &handler) { fOnChangeLanguage = handler; }
    const TNotifyEvent &OnBeforeEdit() const { return fOnBeforeEdit; }
    void SetOnBeforeEdit(const TNotifyEvent &handler) { fOnBeforeEdit = handler; }
    const TNotifyEvent &OnAfterEdit() const { return fOnAfterEdit; }
    void SetOnAfterEdit(const TNotifyEvent &handler) { fOnAfterEdit = handler; }
    bool SetEventHandler(const QString &event, const TNotifyEvent &handler) override;

    // ---- state
    TLangCoreData *LData() const { return fData.get(); }
    // The components bound to this engine; nullptr once the data is gone.
    TSpans *SpanClients() const;
    TLangFormLexicon *FormLexicon() const;
    bool IsInitialized() const { return fIsInitialized; }
    bool IsMultiEngine() const { return fIsMultiEngine; }
    // Not being read from a stored definition.
    bool IsReady() const;

    QString CurrentLanguage() const { return fCurrentLanguage; }
    void SetCurrentLanguage(const QString &Value);
    QString CurrentLanguageISO() const { return fCurrentLangISO; }
    void SetCurrentLanguageISO(const QString &Value) { SetCurrentLanguage(Value); }
    // Names a language current without switching to it: a new language that
    // an import or the editor creates, which has no file to load yet.
    void NameCurrentLanguage(const QString &Name, const QString &Code) override;

    // ---- virtual operations
    virtual QString DefaultCookieName() const;
    virtual void SetCookieName(const QString &Name);
    virtual void CookieChanged() {}
    virtual void LanguageSwitched(const QString &Language) {}
    virtual QString StartLanguage() const { return fDefaultLanguage; }
    virtual bool IsSecondaryEngine() const { return fIsMultiEngine; }
    // Makes the menu list and its flags from the language list. False when
    // a subclass has nothing more to do: the engine is not ready, or the
    // list was out of date and listing it rebuilt the menu already.
    virtual bool RebuildLanguageMenu();
    // Shows the language list in a selector control and selects Index.
    virtual void RefreshControl(QObject *Control, int Index) = 0;
    virtual void RefreshAllControls();
    // Full path of the language folder, ending in a separator; empty for none.
    QString GetLangsDir() const override = 0;
    // Kind: one of SpecialFlag (FormLexiconItem.h).
    virtual void FillSpecialFlag(QIODevice &Stream, int Kind) = 0;
    virtual bool Initialize(bool SwitchToStart);
    virtual bool ForceSecondary() const { return false; }
    virtual void RegisterClient(QObject *Client);
    virtual void UnregisterClient(QObject *Client);
    QBuffer *FlagImage(int LanguageIndex);
    QBuffer *FlagImage(const QString &ISOorLangName);

    // ---- public operations
    // Switches the language and returns the current language's name.
    QString Translate(const QString &ISOorLangName);
    // Text of a lexicon item (ItemNr 0 or more) or of a smart string (ItemNr
    // below 0) in the current language, decoded.
    virtual QString TranslateString(const QString &Str, TWordmillList *Lexicon, int ItemNr);
    // The same for Count things: of a text with plural forms the form Count
    // takes in the language the text is in, with "%n" and "%Ln" filled as
    // Qt's tr() fills them.
    QString TranslateStringN(const QString &Str, TWordmillList *Lexicon, int ItemNr, int Count);
    // The form of Text for Count (Text as TranslateString gave it for the
    // design text Design, decoded), "%n" and "%Ln" filled.
    QString CountedForm(const QString &Text, const QString &Design, int Count) const;
    // The plural rules of the current language and of the design language
    // (English where the engine names no design language, as with no
    // engine).
    const TPluralRules &CurrentPluralRules() const;
    static const TPluralRules &DesignPluralRules(const TWordmillCore *Engine);
    void AssignLanguagesList(QStringList *TargetList) const;
    QString GetLanguageFile(const QString &ISOorLangName) const;
    QString GetLanguageFile(int LanguageIndex) const;
    QString GetISOCode(const QString &LanguageName) const;
    QString GetISOCode(int LanguageIndex) const;
    bool LangExists(const QString &ISOorLangName) const;
    bool EditorCanBeShown() const;
    void ShowLangEditor();
    void ShowLangCreator();
    QString GlobalToOriginal(const QString &GlobalStr) const;
    QString GlobalToLink(const QString &GlobalStr) const;
    void RefreshLangControl(QObject *WordmillGUIControl);

    // ---- import and export (both throw EImportExport)
    // Merges the translations of a lexicon file, a language file, a text
    // list or (into the current language while the editor is open) a packed
    // multi-language file into the translation data, without overwriting
    // what the language translates itself; returns how many were taken.
    int ImportFromFile(const QString &FileName, bool ToCurrentLanguage);
    // Exports the current language as a lexicon file, or as a text list for
    // a name ending in ".txt"; the design language cannot be exported.
    void ExportToFile(const QString &FileName);

    // ---- language list
    void RefreshLanguages();
    // Creates the language folder when missing (nothing to do without one);
    // throws EWordmillFileError("Wrong path to language files!") when it
    // cannot. There is no failure result: callers that can go on without the
    // folder catch the exception.
    void EnsureLangsDir() override;
    bool ExtractResourceLanguage(int LanguageIndex);
    QString UniqueLanguageFileName(const QString &Base) const;
    // Opens an embedded language by its resource name; nullptr when missing.
    static std::unique_ptr<QIODevice> OpenResourceLanguage(const QString &Name);
    // Where embedded languages live among the program's resources.
    static QString ResourceLanguagePath(const QString &Name);

    // ---- language files (the loader's; see TLanguageLoader)
    bool LoadLanguage(const QString &Name, int Flags, const QString &Chain)
    {
        return fLoader->LoadLanguage(Name, Flags, Chain);
    }
    void SaveLanguageFile(const QString &Name, const QString &SuperiorName, const QString &Code,
                          const QString &FileName)
    {
        fLoader->SaveLanguageFile(Name, SuperiorName, Code, FileName);
    }
    TLanguageLoader &Loader() const { return *fLoader; }

    // Lists the languages anew once the form has been read.
    void Loaded() override;

protected:
    // Lists the languages when a setting changed since the last listing.
    // Every read of the language list calls it: the list is made at its
    // first use, never from a constructor (it needs the subclass's folder
    // and images).
    void ListLanguagesIfStale() override;
    // Lists the language whose header was read from Source; the first source
    // of a name wins, except that a file may replace an embedded language
    // while LangResourcesAllowEdit is on.
    void AddDiscoveredLanguage(const QString &Source, const TLangFileHeaderInfo &Header,
                               bool Editable);

    // The bytes of a language-list source: the file of that path when it
    // exists (mapped, not read), otherwise the embedded language of that
    // resource name. False when there is neither or it cannot be read.
    bool ReadLanguageSource(const QString &Source, TFileBytes &Bytes) override;
    TLoadSettings LoadSettings() const override;
    TFormTexts &OwnTexts() const override;

    // A setting that shapes the language list changed: the list is made
    // again at its next read, or at the next turn of the event loop.
    void LanguageListChanged();

    bool fIsMultiEngine = true;
    QString LastAutoLangName;
    QString fCurrentLanguage;
    QString fCurrentLangISO;
    QString fDesignLanguage;
    QString fDefaultLanguage;
    QString fDesignLangISOCode;
    QString fLangSubdir;
    QString fLangFileExt;
    QString fLangFileSign;
    TLFEncoding fLangFileEncoding = TLFEncoding::Unicode;
    QString fCookieName;
    bool fAllowEditInternalLangs = false;
    bool fLangEditorVisible = true;
    bool fLangCreatorVisible = true;
    bool fIncludeWordmill = false;
    bool fLangMenuFlags = true;
    bool fHideCopyright = false;
    QStringList fLangResources;
    TContinueQuery fOnChangeLangQuery;
    TNotifyEvent fOnChangeLanguage;
    TNotifyEvent fOnBeforeEdit;
    TNotifyEvent fOnAfterEdit;
    bool fIsInitialized = false;

private:
    void NameChanged();
    // Chooses the built-in table of the library's own texts for a language.
    void SyncFormLexicon(const QString &Name, const QString &Code, bool Force);
    // The language a switch request names: a code or a name, or the editor
    // entries, which run the editor and give the language it saved.
    QString ResolveLanguageRequest(const QString &Request);

    std::unique_ptr<TLangCoreData> fData;
    std::unique_ptr<TLanguageLoader> fLoader;
    // The form lexicon (fData->LangFormLexicon) as the engine's own texts;
    // owns it.
    std::unique_ptr<TFormTexts> fFormTexts;
    // Brings every bound component to the language just loaded.
    void LanguageLoaded();

    std::unique_ptr<TLanguageFileWatcher> fFileWatcher;
    bool fPseudoLanguage = false;
    std::optional<QString> fCacheFolder;
    qint64 fCacheLimit = DefaultLanguageCacheLimit;
    bool fLanguagesStale = true;
    bool fListingPosted = false;
    bool fListing = false;
};

using TLFEncoding = TWordmillCore::TLFEncoding;

} // namespace wordmill

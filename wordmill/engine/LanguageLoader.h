#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringConverter>

class QByteArrayView;

namespace wordmill {

class TFileBytes;
class TFormTexts;
class TLangCoreData;
struct TLanguageCacheInfo;
struct TLanguageCacheSource;
struct TLanguageFileData;

// Bits of LoadLanguage's Flags.
enum TLoadLanguageFlags : int {
    llAddLines = 1,   // add every component line as it is
    llMarkOld = 2,    // mark lines no registered client knows as old
    llReadFlag = 4,   // read the flag section into the flag buffer
    llAsSuperior = 8, // record the language as the current superior
};

// The default of the size the cache folder is kept within.
inline constexpr qint64 DefaultLanguageCacheLimit = qint64(256) << 20;

// Waits until the compiled caches of earlier switches are written (and the
// cache folders tidied): what a new process can take from them.
void WaitForLanguageCacheWrites();

// The engine's settings that shape a load or a save, read afresh for each.
struct TLoadSettings
{
    QString DesignLanguage;
    // Text between the brackets of a language file's first line.
    QString Signature;
    // The library's own texts are translated through language files too.
    bool IncludeWordmill = false;
    QStringConverter::Encoding Encoding = QStringConverter::Utf16LE;
    // Where compiled forms of loaded languages are kept; empty for none.
    QString CacheFolder;
    // The total size the cache folder is kept within, in bytes.
    qint64 CacheLimit = DefaultLanguageCacheLimit;
    // The name the engine's own lexicon has in files (owner.component).
    QString FormLexiconName;
};

// What a loader asks of the engine it loads for.
class TLanguageLoaderHost
{
public:
    virtual TLoadSettings LoadSettings() const = 0;
    // The library's own texts, whose built-in tables a load may choose.
    virtual TFormTexts &OwnTexts() const = 0;
    // Names the language a load made current.
    virtual void NameCurrentLanguage(const QString &Name, const QString &Code) = 0;
    // The bytes of a language-list source; false when it cannot be read.
    virtual bool ReadLanguageSource(const QString &Source, TFileBytes &Bytes) = 0;
    // Creates the language folder when missing; throws EWordmillFileError
    // when it cannot.
    virtual void EnsureLangsDir() = 0;

protected:
    ~TLanguageLoaderHost() = default;
};

// Reads languages into an engine's translation data and writes them back:
// the superior chain, the merge of a file's lines onto what the chain left,
// the compiled cache of plain switches (LanguageCaching.cpp) and the
// language file written from the data.
class TLanguageLoader
{
public:
    TLanguageLoader(TLanguageLoaderHost &Host, TLangCoreData &Data);
    TLanguageLoader(const TLanguageLoader &) = delete;
    TLanguageLoader &operator=(const TLanguageLoader &) = delete;

    // Reads the language Name (an entry of the language list) into the
    // translation data, its superior chain first. Never throws: a language
    // that cannot be read leaves the design language and returns false (the
    // reason goes to the "wordmill.file" log).
    bool LoadLanguage(const QString &Name, int Flags, const QString &Chain);
    // Whether the last load took the language from its compiled cache.
    bool LoadedFromCache() const { return fLoadedFromCache; }
    // Writes the current translation data under the given header values.
    // Throws EWordmillFileError when the language folder cannot be created,
    // when there is no name or no file name, or when the file cannot be
    // written; the previous file is then left intact.
    void SaveLanguageFile(const QString &Name, const QString &SuperiorName, const QString &Code,
                          const QString &FileName);
    // The next plain load of the language Name writes its compiled cache
    // once the event loop is idle instead of at once: after the editor
    // saved the language, the user waits for the switch to it, not for its
    // cache. A load of any language before then drops the deferred write
    // (the stores hold that language then).
    void DeferCacheOfNextLoad(const QString &Name) { fDeferredCacheName = Name; }
    // The language files (name and path) the last load of a language, not
    // as a superior, read or made its cached form from: the language's own
    // file and those of its superiors. Embedded languages are not listed.
    const QList<QPair<QString, QString>> &ChainFiles() const { return fChainFiles; }
    // Why the files of ChainFiles no longer read as the languages they were
    // (read as the load would, nothing changed); empty when they all do.
    QString ChainProblem();
    // What SaveLanguageFile writes: the current translation data under the
    // given header values (lexicons and items without text are left out).
    TLanguageFileData LanguageFileData(const QString &Name, const QString &SuperiorName,
                                       const QString &Code) const;

private:
    void ResetToDesignLanguage(int Flags, const TLoadSettings &Settings);
    // Reads and merges the language file of Source (LoadLanguage without
    // the cache).
    bool LoadLanguageFile(const QString &Name, int Flags, const QString &Chain,
                          const QString &Source, const TLoadSettings &Settings);
    void LoadSuperiorLanguage(const QString &Superior, const QString &Name, int Flags,
                              const QString &Chain, const TLoadSettings &Settings);
    // Merges the language file Bytes, read from Source, as the language Name
    // onto the reset data; false when it is no such language file.
    bool ApplyLanguageFile(const QString &Name, int Flags, const QString &Chain,
                           const QString &Source, QByteArrayView Bytes,
                           const TLoadSettings &Settings);

    // ---- the compiled cache of loaded languages (LanguageCaching.cpp)
    // The settings that shape what a load leaves in the stores, as one text.
    QString CacheSettings(const TLoadSettings &Settings) const;
    // The name of the cache file of the language Name of Source.
    static QString CacheFileName(const QString &Name, const QString &Source);
    // Why a cache made as Info says is not the one for the language Name of
    // Source under CacheSettings; empty when it still agrees with every file.
    QString CacheMismatch(const TLanguageCacheInfo &Info, const QString &Name,
                          const QString &Source, const QString &CacheSettings);
    // Loads the language from a cache that still agrees with its files and
    // the settings; false (nothing changed) otherwise.
    bool LoadCachedLanguage(const QString &Name, const QString &Source,
                            const TLoadSettings &Settings);
    // Hands the cache of the language just loaded from Chain to the cache
    // writer's thread.
    void StoreLanguageCache(const QString &Name, const QString &Source,
                            const QList<TLanguageCacheSource> &Chain,
                            const TLoadSettings &Settings);

    TLanguageLoaderHost &fHost;
    TLangCoreData &fData;
    QList<QPair<QString, QString>> fChainFiles;
    // The code of the language the last load made current.
    QString fLoadedCode;
    bool fLoadedFromCache = false;
    // While a load that may be cached runs: the files it read, and whether
    // all of them were files that could be read.
    QList<TLanguageCacheSource> *fChainRecord = nullptr;
    bool fChainCacheable = true;
    // The language whose next load defers its cache, and the count of loads
    // that tells a deferred write whether the stores still hold its language.
    QString fDeferredCacheName;
    quint64 fLoads = 0;
    // Owns the deferred writes' timers: none fires once the loader is gone.
    QObject fDeferredWrites;
};

} // namespace wordmill

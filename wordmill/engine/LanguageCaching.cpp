// The compiled cache of loaded languages.
//
// A plain language switch reads the language's file and its superiors and
// merges them into the stores. Afterwards the engine hands what the stores
// hold (their texts, shared, not copied) to the cache writer's thread, which
// writes a cache file into the application's cache folder, with the size,
// content hash and stamp of every file the load read and the settings that
// shaped it. The next switch to that language checks all of that and, when
// nothing changed, takes the stores from the cache instead of parsing. A
// file whose settled stamp is unchanged is not read again for the check,
// nor is a cache whose content this process already checked.
//
// The cache is read whole into one block of memory that the stores' texts
// share: a text handed out (a label keeps its text) keeps the block alive,
// and the block goes when the last text made from it does. Nothing refers to
// the file itself, so a cache file that is cut short, replaced or removed
// later cannot reach a text. Only a regular file of this user's with one
// link is read, never through a link; the folder is this user's alone.
//
// A language has one cache file, named after its name and source: a changed
// file replaces it. At the first switch of a process the writer's thread
// removes the caches not used for a month and, beyond the size limit, the
// least recently used.
//
// The language files stay the only source of truth: a cache that is stale,
// foreign, damaged or unreadable is ignored (and replaced), and a cache that
// cannot be written only costs speed.

#include "LanguageLoader.h"

#include "LanguageCacheWriter_p.h"

#include <wordmill/format/LanguageCacheBytes_p.h>
#include <wordmill/format/LanguageCacheFolder_p.h>
#include <wordmill/format/LanguageCache_p.h>
#include <wordmill/format/LanguageFile.h>

#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/FormTexts.h>
#include <wordmill/engine/LangCoreData.h>

#include <QCryptographicHash>
#include <QIODevice>
#include <QMutex>
#include <QSet>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Caches not used for this long are removed.
constexpr std::chrono::days UnusedCacheAge{30};

// Sweeps each cache folder once per process, in the background.
void sweepOnce(const QString &folder, qint64 limit)
{
    static QMutex lock;
    static QSet<QString> swept;
    {
        QMutexLocker locker(&lock);
        if (swept.contains(folder))
            return;
        swept.insert(folder);
    }
    TLanguageCacheWriter::Instance().Post([folder, limit](std::stop_token) {
        const int removed = TLanguageCacheFolder(folder).Sweep(limit, UnusedCacheAge);
        if (removed)
            qCInfo(lcWordmillCache) << "removed" << removed << "language caches from" << folder;
    });
}

// The cache files whose content this process wrote or checked, by path, with
// the stamp they had: while a file keeps that stamp (the system changes it
// with any change of the file) its content need not be hashed again.
struct KnownCaches
{
    QMutex Lock;
    QHash<QString, TFileStamp> ByPath;
};

// Never destroyed: the cache writer's thread may still record a file while
// the program's statics are being destroyed at exit.
KnownCaches &knownCaches()
{
    static KnownCaches *const known = new KnownCaches;
    return *known;
}

bool isKnown(const QString &path, const TFileStamp &stamp)
{
    KnownCaches &known = knownCaches();
    QMutexLocker lock(&known.Lock);
    const auto it = known.ByPath.constFind(path);
    return it != known.ByPath.constEnd() && stamp.SameFileAs(*it);
}

void remember(const QString &path, const TFileStamp &stamp)
{
    if (stamp.Size < 0)
        return;
    KnownCaches &known = knownCaches();
    QMutexLocker lock(&known.Lock);
    known.ByPath.insert(path, stamp);
}

} // namespace

void WaitForLanguageCacheWrites()
{
    TLanguageCacheWriter::Instance().Wait();
}

QString TLanguageLoader::CacheSettings(const TLoadSettings &Settings) const
{
    // Which file a superior name leads to depends on the whole language
    // list, so the list is part of the settings.
    QCryptographicHash list(QCryptographicHash::Sha256);
    for (const TLanguageEntry &entry : fData.LanguageList) {
        list.addData(QStringView(entry.Name).toUtf8());
        list.addData("\n");
        list.addData(QStringView(entry.Source).toUtf8());
        list.addData("\n");
    }
    return QStringList{u"signature="_s + Settings.Signature,
                       u"design="_s + Settings.DesignLanguage,
                       u"design-code="_s + fData.DesignLangISO,
                       u"own-texts="_s + (Settings.IncludeWordmill ? u"1"_s : u"0"_s),
                       u"form-lexicon="_s + Settings.FormLexiconName,
                       u"list="_s + QString::fromLatin1(list.result().toHex())}
        .join(u'\n');
}

QString TLanguageLoader::CacheFileName(const QString &Name, const QString &Source)
{
    // Not the settings: a language keeps one cache, which a load under other
    // settings replaces.
    const QByteArray key = (Name + u'\n' + Source).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(32)) + TLanguageCacheFolder::CacheSuffix.toString();
}

QString TLanguageLoader::CacheMismatch(const TLanguageCacheInfo &Info, const QString &Name,
                                       const QString &Source, const QString &CacheSettings)
{
    if (Info.Settings != CacheSettings)
        return u"made with other settings"_s;
    if (Info.Chain.isEmpty() || Info.Chain.first().Name != Name ||
        Info.Chain.first().Path != Source)
        return u"made for another language"_s;
    // A file whose stamp is the settled one taken before the load read it
    // holds the same bytes; any other is hashed as it is read.
    for (const TLanguageCacheSource &source : Info.Chain) {
        if (source.Stamp.IsSettled() && LanguageFileStamp(source.Path).SameFileAs(source.Stamp))
            continue;
        qint64 size = 0;
        quint64 hash = 0;
        if (!LanguageCacheFileHash(source.Path, size, hash) || size != source.Size ||
            hash != source.Hash)
            return source.Path + u" changed"_s;
    }
    return QString();
}

bool TLanguageLoader::LoadCachedLanguage(const QString &Name, const QString &Source,
                                         const TLoadSettings &Settings)
{
    sweepOnce(Settings.CacheFolder, Settings.CacheLimit);
    const QString settings = CacheSettings(Settings);
    const QString path = Settings.CacheFolder + u'/' + CacheFileName(Name, Source);
    const auto ignore = [&](const QString &reason) {
        qCInfo(lcWordmillCache).noquote()
            << "language cache" << path << "of" << Name << "not used:" << reason;
        return false;
    };
    TLanguageCacheBytes bytes;
    QString problem;
    if (!bytes.Open(path, Settings.CacheLimit, &problem))
        return problem.isEmpty() ? false : ignore(problem); // none yet: nothing to say
    // Read beside what follows; the content is hashed as it comes in unless
    // this process has checked the file already.
    const bool known = isKnown(path, bytes.Stamp());
    bytes.StartReading(known ? -1 : LanguageCacheHeaderSize);
    // A read that failed is the reason, whatever the reader made of it.
    const auto reason = [&] { return bytes.Failure().isEmpty() ? problem : bytes.Failure(); };

    TLanguageCacheInfo info;
    if (ReadLanguageCacheInfo(bytes, info, &problem))
        problem = CacheMismatch(info, Name, Source, settings);
    if (!problem.isEmpty())
        return ignore(reason());

    // From here on the stores share the cache's block. They are filled
    // before the block's hash is known, and emptied again when it is wrong.
    ResetToDesignLanguage(0, Settings);
    TLangCoreData &d = fData;
    if (!ReadLanguageCacheStores(bytes, d.DataStruct, d.DataLexicon, d.SmartLexicon, &problem) ||
        !bytes.FinishReading(&problem)) {
        ResetToDesignLanguage(0, Settings);
        return ignore(reason());
    }
    if (!known) {
        quint64 size = 0, hash = 0;
        if (!ReadLanguageCacheHeader(bytes.Bytes(), size, hash) || hash != bytes.ContentHash()) {
            ResetToDesignLanguage(0, Settings);
            return ignore(u"damaged content"_s);
        }
        remember(path, bytes.Stamp());
    }
    // The library's own texts follow the built-in languages of the chain,
    // the deepest superior first, as the load of the files left them.
    for (qsizetype i = info.Chain.size() - 1; i >= 0; --i)
        fHost.OwnTexts().InternalLanguages(info.Chain.at(i).Name, info.Chain.at(i).Code,
                                           Settings.IncludeWordmill);
    for (const TLanguageCacheSource &file : std::as_const(info.Chain))
        fChainFiles.append({file.Name, file.Path});
    fLoadedCode = info.Code;
    fHost.NameCurrentLanguage(Name, info.Code);
    d.CurrentSuperiorLang = info.Superior;
    return true;
}

void TLanguageLoader::StoreLanguageCache(const QString &Name, const QString &Source,
                                         const QList<TLanguageCacheSource> &Chain,
                                         const TLoadSettings &Settings)
{
    TLanguageCacheInfo info;
    info.Settings = CacheSettings(Settings);
    info.Chain = Chain;
    info.Code = fLoadedCode;
    info.Superior = fData.CurrentSuperiorLang;
    const TLangCoreData &d = fData;
    // The texts are shared with the stores, whose later changes detach
    // from them; the writer's thread only reads them.
    auto stores = std::make_shared<const TLanguageCacheSnapshot>(
        LanguageCacheSnapshot(d.DataStruct, d.DataLexicon, d.SmartLexicon));
    const QString folder = Settings.CacheFolder;
    const QString fileName = CacheFileName(Name, Source);
    TLanguageCacheWriter::Instance().Post(
        [folder, fileName, info = std::move(info), stores, Name](std::stop_token stop) mutable {
            for (TLanguageCacheSource &source : info.Chain) {
                if (source.Content.isNull())
                    continue;
                source.Hash = LanguageCacheHash(source.Content);
                source.Content = QByteArray();
            }
            const TLanguageCacheFolder cache(folder);
            QString problem;
            const bool written =
                cache.Make(&problem) &&
                cache.Write(
                    fileName,
                    [&](QIODevice &out) { return WriteLanguageCache(out, info, *stores, stop); },
                    &problem);
            if (written)
                remember(folder + u'/' + fileName, LanguageFileStamp(folder + u'/' + fileName));
            else if (!stop.stop_requested())
                qCWarning(lcWordmillCache).noquote()
                    << "cannot write the language cache" << folder + u'/' + fileName << "of"
                    << Name << ':' << problem;
        });
}

} // namespace wordmill

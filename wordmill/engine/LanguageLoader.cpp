#include "LanguageLoader.h"

#include <wordmill/format/LanguageCache_p.h>

#include <wordmill/WordmillSys.h>
#include <wordmill/diagnostics/Errors.h>
#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/FormTexts.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/format/FileBytes_p.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/format/SaveFile.h>
#include <wordmill/text/TextArena.h>
#include <wordmill/text/TextLines.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace wordmill {

TLanguageLoader::TLanguageLoader(TLanguageLoaderHost &Host, TLangCoreData &Data)
    : fHost(Host), fData(Data)
{
}

void TLanguageLoader::ResetToDesignLanguage(int Flags, const TLoadSettings &Settings)
{
    TLangCoreData &d = fData;
    d.Clear();
    ClearFlagBuffer();
    if (Flags & llAsSuperior) {
        d.CurrentSuperiorLang.Name = Settings.DesignLanguage;
        d.CurrentSuperiorLang.Code = d.DesignLangISO;
    } else {
        fLoadedCode = d.DesignLangISO;
        fHost.NameCurrentLanguage(Settings.DesignLanguage, d.DesignLangISO);
    }
    if (Settings.IncludeWordmill &&
        !fHost.OwnTexts().InternalLanguages(Settings.DesignLanguage, d.DesignLangISO, true))
        fHost.OwnTexts().LoadLang(EnglishDefs());
}

bool TLanguageLoader::LoadLanguage(const QString &Name, int Flags, const QString &Chain)
{
    const TLoadSettings settings = fHost.LoadSettings();
    ++fLoads;
    const bool deferCache = fDeferredCacheName == Name && Flags == 0;
    if (Flags == 0)
        fDeferredCacheName.clear();
    ResetToDesignLanguage(Flags, settings);
    if (!(Flags & llAsSuperior))
        fChainFiles.clear();
    TLangCoreData &d = fData;
    const int index = d.IndexOfLanguage(Name);
    if (index == 0)
        return true; // the design language has no data
    if (index < 0)
        return false;

    const QString source = d.LanguageEntries().at(index).Source;
    // A plain switch (no editor, not a superior) may come from the compiled
    // cache, and otherwise records the files it reads to write one.
    QList<TLanguageCacheSource> chain;
    const bool cacheable =
        Flags == 0 && Chain.isEmpty() && !fChainRecord && !settings.CacheFolder.isEmpty();
    fLoadedFromCache = false;
    if (cacheable) {
        if (LoadCachedLanguage(Name, source, settings)) {
            fLoadedFromCache = true;
            return true;
        }
        fChainRecord = &chain;
        fChainCacheable = true;
    }
    const bool loaded = LoadLanguageFile(Name, Flags, Chain, source, settings);
    if (cacheable) {
        fChainRecord = nullptr;
        if (loaded && fChainCacheable && !deferCache)
            StoreLanguageCache(Name, source, chain, settings);
        else if (loaded && fChainCacheable)
            QTimer::singleShot(0, &fDeferredWrites, [=, this, after = fLoads] {
                if (fLoads == after)
                    StoreLanguageCache(Name, source, chain, settings);
            });
    }
    return loaded;
}

bool TLanguageLoader::LoadLanguageFile(const QString &Name, int Flags, const QString &Chain,
                                       const QString &Source, const TLoadSettings &Settings)
{
    // Stamped before it is read: a change during the read shows later.
    const TFileStamp stamp = fChainRecord ? LanguageFileStamp(Source) : TFileStamp();
    TFileBytes bytes;
    if (!fHost.ReadLanguageSource(Source, bytes)) {
        // Said here, once: the reader only tells that it failed.
        const QString reason = QFileInfo(Source).isFile() ? bytes.ErrorString()
                                                          : u"no such file or embedded language"_s;
        qCWarning(lcWordmillFile) << "cannot load language" << Name << "from" << Source << ':'
                                  << reason;
        fChainCacheable = false;
        return false;
    }
    if (QFileInfo(Source).isFile())
        fChainFiles.append({Name, Source});
    qsizetype recorded = -1;
    if (fChainRecord) {
        // Embedded languages are not cached: only files can be checked.
        if (QFileInfo(Source).isFile()) {
            recorded = fChainRecord->size();
            // Hashed on the cache writer's thread, not while the user waits.
            fChainRecord->append(
                {Name, Source, QString(), bytes.Bytes().size(), 0, stamp, bytes.Shared()});
        } else {
            fChainCacheable = false;
        }
    }
    if (!ApplyLanguageFile(Name, Flags, Chain, Source, bytes.Bytes(), Settings)) {
        fChainCacheable = false;
        ResetToDesignLanguage(Flags, Settings);
        return false;
    }
    if (recorded >= 0)
        (*fChainRecord)[recorded].Code =
            (Flags & llAsSuperior) ? fData.CurrentSuperiorLang.Code : fLoadedCode;
    return true;
}

QString TLanguageLoader::ChainProblem()
{
    const QString signature = u'[' + fHost.LoadSettings().Signature + u']';
    for (const auto &[name, source] : std::as_const(fChainFiles)) {
        TFileBytes bytes;
        if (!fHost.ReadLanguageSource(source, bytes))
            return source + u": "_s +
                   (QFileInfo(source).isFile() ? bytes.ErrorString() : u"no such file"_s);
        QString decoded;
        TLangFileSink check;
        const TLangFileReadResult read =
            ReadLanguageText(TextView(bytes.Bytes(), decoded), signature, name, check);
        if (!read)
            return source + u": "_s + read.Message();
    }
    return QString();
}

void TLanguageLoader::LoadSuperiorLanguage(const QString &Superior, const QString &Name, int Flags,
                                           const QString &Chain, const TLoadSettings &Settings)
{
    TLangCoreData &d = fData;
    QString superior = Superior;
    if (superior.isEmpty() || d.IndexOfLanguage(superior) < 0 ||
        Chain.contains(u'-' + superior + u'-'))
        superior = Settings.DesignLanguage;
    const QString chain = Chain.isEmpty() ? u'-' + Name + u'-' : Chain + Name + u'-';
    LoadLanguage(superior, llAsSuperior, chain);
    d.NewLanguage();
    // The editor's load: what is loaded so far is the source language.
    if (Chain.isEmpty() && (Flags & llAddLines))
        d.SourceLanguageLoaded();
}

namespace {

// Merges the lines of a language file into the engine's stores while the
// file is read: every text is made once, straight from the file.
class StoreMerge : public TLangFileSink
{
public:
    StoreMerge(TLangCoreData &data, int flags, QString formLexiconName,
               std::function<void(const TLangFileHeaderView &)> loadSuperior)
        : d(data), Flags(flags), FormLexiconName(std::move(formLexiconName)),
          LoadSuperior(std::move(loadSuperior))
    {
    }

    bool Sections(const TLangFileHeaderView *header) override
    {
        // The header that names the language (else the file's last one)
        // gives the code and the superior.
        if (!header)
            return true;
        Code = header->Code.toString();
        NormalizeISOCode(Code);
        LoadSuperior(*header);
        return true;
    }

    bool Component(const TLangFileComponentView &line) override
    {
        quint16 changeable = line.Changeable;
        const QStringView key = ComposeLineID(line.CompName, line.OwnerName, line.PropertyID,
                                              line.ItemAddr, KeyBuffer);
        if ((Flags & llMarkOld) && !d.SpanClients.IsRegistered(Registered(line)))
            changeable |= ChangeableOld;
        bool added = false;
        TStructItem &item = d.DataStruct.FindOrAddLine(key, added, Arena);
        // "%NOTRANS" keeps the inherited translation as this language's own;
        // the editor's load takes every line as it is.
        if (added || (Flags & llAddLines) || (changeable & ChangeableTranslatable))
            item.Translation = Stored(line.Translation);
        item.Descent = DescentOwn;
        item.Changeable = changeable;
        return true;
    }

    bool Lexicon(QStringView name, bool isFormLexicon) override
    {
        LexiconName = isFormLexicon ? FormLexiconName : name.toString();
        if (LexiconName.isEmpty()) {
            Problem = u"the engine's own lexicon has no name"_s;
            return false;
        }
        d.DataLexicon.NewLexicon(LexiconName);
        // Null when the lexicon could not be made: its items are dropped.
        LexiconItems = d.DataLexicon.Items(LexiconName);
        return true;
    }

    bool Item(int number, QStringView text) override
    {
        if (LexiconItems)
            LexiconItems->Write(number, Stored(text), DescentOwn);
        return true;
    }

    bool SmartLexicon(QStringView name) override
    {
        const QString lexicon = name.toString();
        d.SmartLexicon.NewLexicon(lexicon);
        // Null when the lexicon could not be made: its pairs are dropped.
        SmartItems = d.SmartLexicon.Collection(lexicon);
        return true;
    }

    bool Pair(QStringView original, QStringView translation) override
    {
        if (!SmartItems)
            return true;
        // Design texts are looked up, seldom handed out: they are kept in
        // one byte per character where they can be.
        TCompactText kept;
        if (Arena.AddCompactWithoutControlChars(original, kept)) {
            SmartItems->Add(original, kept, Stored(translation), DescentOwn);
        } else {
            const QString designed = OneLineText(original);
            SmartItems->Add(designed, Stored(translation), DescentOwn);
        }
        return true;
    }

    void Flag(const QByteArray &picture) override { Picture = picture; }

    QString Code;
    QByteArray Picture;
    QString Problem;

private:
    // A text in one-line form as the stores keep it: the file's texts share
    // blocks rather than taking an allocation each.
    QString Stored(QStringView quoted) { return OneLineText(quoted, Arena); }

    static TFullStructLine Registered(const TLangFileComponentView &line)
    {
        TFullStructLine item;
        item.CompName = line.CompName.toString();
        item.OwnerName = line.OwnerName.toString();
        item.ItemAddr = line.ItemAddr.toString();
        item.PropertyID = line.PropertyID;
        return item;
    }

    TLangCoreData &d;
    const int Flags;
    const QString FormLexiconName;
    const std::function<void(const TLangFileHeaderView &)> LoadSuperior;
    TTextArena Arena;
    TLineIDBuffer KeyBuffer;
    QString LexiconName;
    TIndexedItems *LexiconItems = nullptr;
    // The smart lexicon the pairs go to; the global strings before any.
    TNamedItems *SmartItems = &d.SmartLexicon.GlobalLexicon();
};

} // namespace

bool TLanguageLoader::ApplyLanguageFile(const QString &Name, int Flags, const QString &Chain,
                                        const QString &Source, QByteArrayView Bytes,
                                        const TLoadSettings &Settings)
{
    TLangCoreData &d = fData;
    QString decoded;
    const QStringView text = TextView(Bytes, decoded);
    const QString signature = u'[' + Settings.Signature + u']';
    const auto refuse = [&](const QString &reason) {
        qCWarning(lcWordmillFile).noquote()
            << "language" << Name << "in" << Source << "not loaded:" << reason;
        return false;
    };

    // The editor's load completes its source data as soon as the superiors
    // are in: a file that fails later must not get that far.
    if ((Flags & llAddLines) && Chain.isEmpty()) {
        TLangFileSink check;
        if (const TLangFileReadResult read = ReadLanguageText(text, signature, Name, check); !read)
            return refuse(read.Message());
    }

    // Only the superior of the header that names the language is loaded:
    // every superior load starts from empty stores, so loading the superior
    // of an earlier header line as well would only be thrown away again, at
    // a cost that doubles with every level of a chain.
    const QString formLexiconName = Settings.FormLexiconName;
    StoreMerge merge(d, Flags, formLexiconName, [&](const TLangFileHeaderView &header) {
        LoadSuperiorLanguage(header.Superior.toString(), Name, Flags, Chain, Settings);
    });
    if (const TLangFileReadResult read = ReadLanguageText(text, signature, Name, merge); !read)
        return refuse(merge.Problem.isEmpty() ? read.Message() : merge.Problem);
    QString code = merge.Code;

    // The library's own texts of a built-in language come from its table.
    TFormTexts &formLexicon = fHost.OwnTexts();
    if (formLexicon.InternalLanguages(Name, code, Settings.IncludeWordmill)) {
        d.DataLexicon.DeleteLexicon(formLexiconName);
        if (code.isEmpty() && Settings.IncludeWordmill)
            code = formLexicon.InternalLanguage().Code;
    }

    if (Flags & llReadFlag) {
        QBuffer &flag = FlagIconBuffer();
        flag.close();
        flag.setData(merge.Picture);
        flag.open(QIODevice::ReadWrite);
    }

    if (Flags & llAsSuperior) {
        d.CurrentSuperiorLang.Name = Name;
        d.CurrentSuperiorLang.Code = code;
    } else {
        fLoadedCode = code;
        fHost.NameCurrentLanguage(Name, code);
        if (d.CurrentSuperiorLang.Name.isEmpty()) {
            d.CurrentSuperiorLang.Name = Settings.DesignLanguage;
            d.CurrentSuperiorLang.Code = d.DesignLangISO;
        }
    }
    return true;
}

TLanguageFileData TLanguageLoader::LanguageFileData(const QString &Name,
                                                    const QString &SuperiorName,
                                                    const QString &Code) const
{
    const TLangCoreData &d = fData;
    TLanguageFileData file;
    file.Headers.append({Name, Code, SuperiorName, LangFileVersion});

    file.Components.reserve(d.DataStruct.Count());
    for (int i = 0; i < d.DataStruct.Count(); ++i)
        file.Components.append(d.DataStruct.GetFull(i));

    // Only lexicons with a text are written, and only items with one.
    const QString formLexiconName = fHost.LoadSettings().FormLexiconName;
    for (int l = 0; l < d.DataLexicon.LexiconCount(); ++l) {
        TLangFileLexicon lexicon;
        lexicon.Name = d.DataLexicon.LexiconName(l);
        lexicon.IsFormLexicon = lexicon.Name == formLexiconName;
        const int max = d.DataLexicon.MaxItemNr(lexicon.Name);
        for (int n = 0; n <= max; ++n) {
            if (!d.DataLexicon.IsIncluded(lexicon.Name, n))
                continue;
            QString text = d.DataLexicon.ReadItem(lexicon.Name, n);
            if (!text.isEmpty())
                lexicon.Items.append({n, std::move(text)});
        }
        if (!lexicon.Items.isEmpty())
            file.Lexicons.append(std::move(lexicon));
    }

    const TSmartLexiconData &smart = d.SmartLexicon;
    for (int n = 0; n <= smart.MaxItemNr(); ++n)
        if (smart.IsIncluded(n))
            file.GlobalPairs.append({smart.GetLocStr(n), smart.ReadItem(n)});
    for (int l = 0; l < smart.LexiconCount(); ++l) {
        TLangFileSmartLexicon lexicon;
        lexicon.Name = smart.LexiconName(l);
        if (smart.ItemsCount(lexicon.Name) == 0)
            continue;
        for (int n = 0; n <= smart.MaxItemNr(lexicon.Name); ++n)
            if (smart.IsIncluded(lexicon.Name, n))
                lexicon.Pairs.append(
                    {smart.GetLocStr(lexicon.Name, n), smart.ReadItem(lexicon.Name, n)});
        file.SmartLexicons.append(std::move(lexicon));
    }

    if (FlagBufferHasData())
        file.Flag = FlagIconBuffer().data();

    return file;
}

void TLanguageLoader::SaveLanguageFile(const QString &Name, const QString &SuperiorName,
                                       const QString &Code, const QString &FileName)
{
    fHost.EnsureLangsDir();
    // A language without a name, or without a file, cannot be written: the
    // caller must not believe it was.
    if (Name.isEmpty())
        throw EWordmillFileError(u"The language has no name; nothing was saved."_s);
    if (FileName.isEmpty())
        throw EWordmillFileError(u"The language "_s + Name +
                                 u" has no file name; nothing was saved."_s);
    const TLoadSettings settings = fHost.LoadSettings();
    const QByteArray bytes = WriteLanguageFile(LanguageFileData(Name, SuperiorName, Code),
                                               u'[' + settings.Signature + u']', settings.Encoding);
    // Written beside the target and renamed over it: a failed save leaves
    // the previous file intact.
    const QString failure = SaveFileContents(FileName, bytes);
    // Thrown, not logged: the caller that handles the failure logs it.
    if (!failure.isEmpty())
        throw EWordmillFileError(FileName + u": "_s + failure);
}

} // namespace wordmill

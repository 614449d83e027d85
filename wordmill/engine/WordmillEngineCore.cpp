/*
 * Keeps an engine's language settings and its list of languages. The list is built from the design
 * language, embedded resource languages, language files in the language folder and an optional
 * pseudo language; each entry is then mirrored into menu names and flag images in the same order.
 * Setters that affect the list call LanguageListChanged, which marks the list stale and posts one
 * rebuild to the event loop; RefreshLanguages does the rebuild and ends in RebuildLanguageMenu.
 * The list, menu, flags and client registry live in the data object, which must outlive the form
 * lexicon and the loader, so the destructor frees them in that order.
 */
#include "WordmillEngineCore.h"

#include <wordmill/format/LanguageCache_p.h>

#include <wordmill/WordmillSys.h>
#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/EngineRegistry_p.h>
#include <wordmill/engine/FormTexts.h>
#include <wordmill/engine/HeadlessLangData.h>
#include <wordmill/engine/LanguageFileWatcher_p.h>
#include <wordmill/format/FileBytes_p.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/format/SaveFile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// SetDesignLanguageName stores this name whenever it is given an empty one.
const QString DefaultDesignLanguage = u"Design language"_s;

// ANSI and any value not listed fall through to the system encoding.
QStringConverter::Encoding FileEncoding(TLFEncoding encoding)
{
    switch (encoding) {
    case TLFEncoding::Unicode:
        return QStringConverter::Utf16LE;
    case TLFEncoding::BigEndianUnicode:
        return QStringConverter::Utf16BE;
    case TLFEncoding::UTF8:
        return QStringConverter::Utf8;
    case TLFEncoding::ANSI:
        break;
    }
    return QStringConverter::System;
}

} // namespace

TWordmillCore::TWordmillCore(QObject *owner, std::unique_ptr<TLangCoreData> data)
    : TComponent(owner), fData(data ? std::move(data) : std::make_unique<THeadlessLangData>()),
      fLoader(std::make_unique<TLanguageLoader>(static_cast<TLanguageLoaderHost &>(*this), *fData))
{
    fData->Engine = this;
    fData->SetListHost(this);
    LastAutoLangName = DefaultDesignLanguage;
    // The lexicon is created before the setters below, because they reach it through
    // SyncFormLexicon.
    fFormTexts.reset(CreateFormLexicon(this, fData->LangFormLexicon));
    // The other settings start as their declarations say.
    SetDesignLanguageName(QString());
    SetLangFileExtension(u"lng"_s);
    // Assigned directly: the list change already posted by the extension setter covers the
    // signature too.
    fLangFileSign = u"LANGUAGE_FILE"_s;
    // Renames go to NameChanged, which may register the engine under its owner-qualified identity.
    connect(this, &QObject::objectNameChanged, this, &TWordmillCore::NameChanged);
}

TWordmillCore::~TWordmillCore()
{
    MarkComponentDestroying(this);
    fFileWatcher.reset();
    // The form lexicon is a component of the engine; free it while the data
    // still exists so it can leave the registry.
    fFormTexts.reset();
    // The data must not keep a pointer to the lexicon that was just freed.
    fData->LangFormLexicon = nullptr;
    // The loader holds a reference to the data, so it goes first.
    fLoader.reset();
    fData.reset();
}

TLoadSettings TWordmillCore::LoadSettings() const
{
    // The encoding passes through FileEncoding and the cache folder through LanguageCacheFolder
    // before reaching the loader.
    return {fDesignLanguage,       fLangFileSign,
            fIncludeWordmill,      FileEncoding(fLangFileEncoding),
            LanguageCacheFolder(), fCacheLimit,
            fFormTexts->StoredName()};
}

TFormTexts &TWordmillCore::OwnTexts() const
{
    return *fFormTexts;
}

QString TWordmillCore::LanguageCacheFolder() const
{
    // A folder that has been set replaces the computed default.
    return fCacheFolder ? *fCacheFolder : DefaultLanguageCacheFolder();
}

QString TWordmillCore::DefaultLanguageCacheFolder()
{
    // Never the bare cache root: every program using the library would
    // share it. A name is one folder level, whatever it holds.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // Without a writable cache location there is no cache folder, and an empty string is returned.
    if (base.isEmpty())
        return QString();
    // Slashes become underscores, so a name cannot add levels ("a/b" gives "a_b"). "." and ".."
    // become empty and are then left out.
    const auto level = [](QString name) {
        name.replace(u'/', u'_').replace(u'\\', u'_');
        return name == u"."_s || name == u".."_s ? QString() : name;
    };
    QString folder = base;
    if (const QString organization = level(QCoreApplication::organizationName());
        !organization.isEmpty())
        folder += u'/' + organization;
    const QString application = level(QCoreApplication::applicationName());
    // Example: no organization and application "notes" give "<cache>/notes/wordmill". An empty
    // application name falls back to DefaultApplicationFolder.
    folder += u'/' + (application.isEmpty() ? DefaultApplicationFolder.toString() : application);
    return folder + u"/wordmill"_s;
}

bool TWordmillCore::ReadLanguageSource(const QString &Source, TFileBytes &Bytes)
{
    // Not logged: the load that gives up says why.
    if (QFileInfo(Source).isFile())
        return Bytes.Open(Source);
    if (!fLangResources.contains(Source))
        return false;
    std::unique_ptr<QIODevice> resource = OpenResourceLanguage(Source);
    if (!resource)
        return false;
    // The whole resource is read into memory.
    Bytes.SetBytes(resource->readAll());
    return true;
}

TSpans *TWordmillCore::SpanClients() const
{
    // Null once the destructor has freed the data.
    return fData ? &fData->SpanClients : nullptr;
}

TLangFormLexicon *TWordmillCore::FormLexicon() const
{
    return fData ? fData->LangFormLexicon : nullptr;
}

bool TWordmillCore::IsReady() const
{
    return !IsLoading();
}

void TWordmillCore::Loaded()
{
    // After loading, the lexicon is synced without force and the list is built at once, not
    // deferred.
    SyncFormLexicon(fCurrentLanguage, fCurrentLangISO, false);
    RefreshLanguages();
}

void TWordmillCore::NameChanged()
{
    // Only an engine still marked multi, with an owner, and with both names set, takes part.
    if (!fIsMultiEngine || !Owner() || objectName().isEmpty() || Owner()->objectName().isEmpty())
        return;
    const QString identity = DefaultCookieName();
    // The first engine to claim the identity "name&owner" registers it and stops being a multi
    // engine, unless ForceSecondary holds. The list is then rebuilt.
    if (!EngineRegistry::Contains(identity) && !ForceSecondary()) {
        EngineRegistry::Add(identity);
        fIsMultiEngine = false;
        LanguageListChanged();
    }
}

bool TWordmillCore::SetEventHandler(const QString &event, const TNotifyEvent &handler)
{
    // Unknown event names return false and leave every handler untouched.
    if (event == u"OnChangeLanguage"_s)
        fOnChangeLanguage = handler;
    else if (event == u"OnBeforeEdit"_s)
        fOnBeforeEdit = handler;
    else if (event == u"OnAfterEdit"_s)
        fOnAfterEdit = handler;
    else
        return false;
    return true;
}

// ---- settings

QString TWordmillCore::DefaultCookieName() const
{
    // Example: engine "Engine1" owned by "MainForm" gives "Engine1&MainForm"; without an owner it
    // is just "Engine1".
    return Owner() ? objectName() + u'&' + Owner()->objectName() : objectName();
}

void TWordmillCore::SetCookieName(const QString &Name)
{
    // A name equal to the default is stored as empty, so the cookie keeps following later renames.
    const QString value = Name == DefaultCookieName() ? QString() : Name;
    if (value == fCookieName)
        return;
    fCookieName = value;
    CookieChanged();
}

void TWordmillCore::SetDesignLanguageName(const QString &Value)
{
    const QString name = Value.isEmpty() ? DefaultDesignLanguage : Value;
    const QString old = fDesignLanguage;
    fDesignLanguage = name;
    // Current and default languages that pointed at the old design name are moved to the new one.
    // The current language also takes the design ISO code.
    if (fCurrentLanguage == old) {
        fCurrentLanguage = name;
        fCurrentLangISO = fData->DesignLangISO;
    }
    if (fDefaultLanguage == old)
        fDefaultLanguage = name;
    if (name != old) {
        SyncFormLexicon(fCurrentLanguage, fCurrentLangISO, true);
        LanguageListChanged();
    }
}

void TWordmillCore::SetDesignLangISOCode(const QString &Value)
{
    QString code = Value;
    // The change test and stored values use the normalized code.
    NormalizeISOCode(code);
    const bool changed = code != fDesignLangISOCode;
    const bool currentIsDesign = fCurrentLanguage == fDesignLanguage;
    fDesignLangISOCode = code;
    fData->DesignLangISO = code;
    // Index 0 of the list is always the design entry, so its code is updated in place.
    if (!fData->LanguageList.isEmpty())
        fData->LanguageList[0].Code = code;
    if (currentIsDesign)
        fCurrentLangISO = code;
    // A table entry such as "cs - Czech" names the design language, unless
    // the application has named it itself.
    if (Value.size() > 3 && fDesignLanguage == LastAutoLangName) {
        // Example: "cs - Czech" has the dash at 3, giving the name "Czech". A bare code such as
        // "cs" is at most three characters and is skipped. An entry is only taken while the design
        // name is still the one last set automatically.
        const qsizetype dash = Value.indexOf(u'-');
        const QString name = dash >= 0 ? Value.mid(dash + 1).trimmed() : QString();
        if (!name.isEmpty()) {
            LastAutoLangName = name;
            SetDesignLanguageName(name);
        }
    }
    if (changed) {
        SyncFormLexicon(fCurrentLanguage, fCurrentLangISO, true);
        if (fIsInitialized && (fLangCreatorVisible || fLangEditorVisible))
            RebuildLanguageMenu();
    }
}

void TWordmillCore::SetDefaultLanguage(const QString &Value)
{
    if (Value == fDefaultLanguage)
        return;
    // Before initialization the value is only stored. Afterwards a switch happens only when the
    // current language, by name or by ISO code, was the old default.
    if (!fIsInitialized) {
        fDefaultLanguage = Value;
        return;
    }
    const QString old = fDefaultLanguage;
    fDefaultLanguage = Value;
    if (!old.isEmpty() && (fCurrentLanguage == old || fCurrentLangISO == old))
        Translate(Value);
}

void TWordmillCore::SetLangSubdirectory(const QString &Value)
{
    const QString value = Value.trimmed();
    if (value == fLangSubdir)
        return;
    fLangSubdir = value;
    LanguageListChanged();
}

void TWordmillCore::SetLangFileExtension(const QString &Value)
{
    QString value = Value;
    // Example: "lng" becomes ".lng". An empty extension stays empty.
    if (!value.isEmpty() && !value.startsWith(u'.'))
        value.prepend(u'.');
    if (value == fLangFileExt)
        return;
    fLangFileExt = value;
    LanguageListChanged();
}

void TWordmillCore::SetLangFileSignature(const QString &Value)
{
    if (Value == fLangFileSign)
        return;
    fLangFileSign = Value;
    LanguageListChanged();
}

bool TWordmillCore::LangCreatorVisible() const
{
    // A secondary engine never offers the creator or editor, whatever the setting says.
    return fLangCreatorVisible && !IsSecondaryEngine();
}

void TWordmillCore::SetLangCreatorVisible(bool Value)
{
    if (Value == fLangCreatorVisible)
        return;
    fLangCreatorVisible = Value;
    if (!IsSecondaryEngine())
        RebuildLanguageMenu();
}

bool TWordmillCore::LangEditorVisible() const
{
    return fLangEditorVisible && !IsSecondaryEngine();
}

void TWordmillCore::SetLangEditorVisible(bool Value)
{
    if (Value == fLangEditorVisible)
        return;
    fLangEditorVisible = Value;
    if (!IsSecondaryEngine())
        RebuildLanguageMenu();
}

void TWordmillCore::SetLangResources(const QStringList &Value)
{
    if (Value == fLangResources)
        return;
    fLangResources = Value;
    LanguageListChanged();
}

void TWordmillCore::SetLangResourcesAllowEdit(bool Value)
{
    if (Value == fAllowEditInternalLangs)
        return;
    fAllowEditInternalLangs = Value;
    if (!IsReady())
        return;
    // The current language's source is noted before the list is remade, so a move between an
    // embedded language and a file can be detected.
    const QString before = fData->GetFile(fCurrentLanguage);
    RefreshLanguages(); // the current language may now come from elsewhere: list at once
    // A file took the place of the embedded language, or the reverse: read
    // the current language from its new source.
    if (fIsInitialized && fData->GetFile(fCurrentLanguage) != before)
        Translate(fCurrentLanguage);
}

void TWordmillCore::SetCurrentLanguage(const QString &Value)
{
    // Either the current name or the current ISO code counts as no change.
    if (Value != fCurrentLangISO && Value != fCurrentLanguage)
        Translate(Value);
}

// ---- language list

void TWordmillCore::LanguageListChanged()
{
    fLanguagesStale = true;
    // Settings usually change together (a form's stored definition, an
    // application setting several): the list is made once, at the next turn
    // of the event loop, or earlier by the first read of it.
    if (fListingPosted || !QCoreApplication::instance())
        return;
    fListingPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before the rebuild, so a setting changed during the rebuild
            // posts another one.
            fListingPosted = false;
            ListLanguagesIfStale();
        },
        Qt::QueuedConnection);
}

void TWordmillCore::ListLanguagesIfStale()
{
    // fListing stops a rebuild from starting inside one that is already running.
    if (fLanguagesStale && !fListing)
        RefreshLanguages();
}

void TWordmillCore::RefreshLanguages()
{
    // While loading, nothing is built and the list stays stale until Loaded.
    if (!IsReady())
        return;
    // Reads of the list while it is being made see it as it grows.
    const QScopedValueRollback listing(fListing, true);
    fLanguagesStale = false;
    TLangCoreData &d = *fData;
    d.LanguageList.clear();

    // The design entry is always first and carries a special flag image instead of one read from a
    // file.
    TLanguageEntry design;
    design.Name = fDesignLanguage;
    design.Code = d.DesignLangISO;
    design.Source = fDesignLanguage;
    QBuffer designFlag(&design.Flag);
    designFlag.open(QIODevice::WriteOnly);
    FillSpecialFlag(designFlag, SpecialFlag::DesignLanguage);
    designFlag.close();
    d.LanguageList.append(design);

    const QString signature = u'[' + fLangFileSign + u']';
    // i advances only when a resource is kept, because removeAt shifts the next name into position
    // i. A resource that cannot be opened is removed from the setting itself.
    for (qsizetype i = 0; i < fLangResources.size();) {
        const QString name = fLangResources.at(i);
        std::unique_ptr<QIODevice> resource = OpenResourceLanguage(name);
        if (!resource) {
            qCWarning(lcWordmill) << "no embedded language" << name << "- dropped from the list";
            fLangResources.removeAt(i);
            continue;
        }
        // Embedded languages are editable only when fAllowEditInternalLangs is set.
        AddDiscoveredLanguage(name, ReadLanguageHeader(resource->readAll(), signature, true),
                              fAllowEditInternalLangs);
        ++i;
    }

    const QString dir = GetLangsDir();
    if (!dir.isEmpty()) {
        const QFileInfoList entries =
            QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString fileName = entry.fileName();
            // The extension runs from the last dot and is compared without case, so "de.LNG"
            // matches ".lng". A name without a dot matches only an empty extension setting.
            const qsizetype dot = fileName.lastIndexOf(u'.');
            const QString extension = dot >= 0 ? fileName.mid(dot) : QString();
            if (extension.compare(fLangFileExt, Qt::CaseInsensitive) != 0)
                continue;
            const QString path = dir + fileName;
            // Only the header and the trailing flag are looked at.
            TFileBytes file;
            // 256 << 10 is 262144 bytes, the limit handed to OpenEnds.
            if (!file.OpenEnds(path, qsizetype(256) << 10)) {
                qCWarning(lcWordmill) << "cannot read" << path << ':' << file.ErrorString();
                continue;
            }
            const TLangFileHeaderInfo header = ReadLanguageHeader(file.Bytes(), signature, true);
            if (header.IDs.Name.isEmpty())
                qCWarning(lcWordmill) << path << "is not a language file: no signature" << signature
                                      << "or no language name";
            // A header without a name is still passed on; AddDiscoveredLanguage drops it.
            AddDiscoveredLanguage(path, header, true);
        }
    }
    // The pseudo language comes after all files and is never editable.
    if (PseudoLanguage()) {
        TLangFileHeaderInfo pseudo;
        pseudo.IDs.Name = PseudoLanguageName.toString();
        AddDiscoveredLanguage(pseudo.IDs.Name, pseudo, false);
    }
    RebuildLanguageMenu();
}

bool TWordmillCore::PseudoLanguage() const
{
    // The environment variable WORDMILL_PSEUDO=1 turns it on whatever the property says.
    return fPseudoLanguage || qEnvironmentVariableIntValue("WORDMILL_PSEUDO") == 1;
}

void TWordmillCore::SetPseudoLanguage(bool Value)
{
    if (Value == fPseudoLanguage)
        return;
    fPseudoLanguage = Value;
    LanguageListChanged();
}

bool TWordmillCore::IsPseudoLanguageCurrent() const
{
    // The pseudo language counts as current only while it is still enabled.
    return fCurrentLanguage == PseudoLanguageName && PseudoLanguage();
}

void TWordmillCore::AddDiscoveredLanguage(const QString &Source, const TLangFileHeaderInfo &Header,
                                          bool Editable)
{
    const QString &Name = Header.IDs.Name;
    const QString &Code = Header.IDs.Code;
    if (Name.isEmpty())
        return;
    QList<TLanguageEntry> &list = fData->LanguageList;
    // The design language's own entry never blocks a file of its name.
    int later = -1;
    // The search starts at 1, skipping the design entry, and the first match without case wins.
    for (qsizetype i = 1; i < list.size(); ++i)
        if (list.at(i).Name.compare(Name, Qt::CaseInsensitive) == 0) {
            later = int(i);
            break;
        }
    if (later < 0) {
        list.append(TLanguageEntry{Name, Code, Source, Editable, Header.Flag});
        return;
    }
    TLanguageEntry &entry = list[later];
    // A duplicate replaces an earlier entry only when that entry is embedded (not an existing
    // file) and editing of embedded languages is allowed. Because files are listed after
    // resources, a file then takes over the embedded language's place. Its code and flag are kept
    // unless the new header has them. In every other case the later duplicate is dropped.
    if (!QFileInfo::exists(entry.Source) && fAllowEditInternalLangs &&
        fLangResources.contains(entry.Source)) {
        entry.Source = Source;
        if (!Code.isEmpty())
            entry.Code = Code;
        if (!Header.Flag.isEmpty())
            entry.Flag = Header.Flag;
        entry.Editable = entry.Editable || Editable;
    }
}

bool TWordmillCore::RebuildLanguageMenu()
{
    if (!IsReady())
        return false;
    // A stale list is refreshed instead, which ends in a rebuild of its own. The false result
    // means this call built nothing.
    if (fLanguagesStale && !fListing) {
        RefreshLanguages(); // rebuilds the menu, through the most derived class
        return false;
    }
    TLangCoreData &d = *fData;
    const QList<TLanguageEntry> &languages = d.LanguageList;
    d.LangMenu.clear();
    d.Flags.ClearFlags();
    // One flag per language, in list order, so a menu index and a flag index name the same
    // language.
    for (const TLanguageEntry &entry : languages) {
        d.LangMenu.append(entry.Name);
        d.Flags.NewFlag()->buffer() = entry.Flag;
    }
    // The creator and editor entries come after every language, so language positions never shift.
    // They appear only once the engine is initialized.
    if (fIsInitialized) {
        TFormTexts *lexicon = fFormTexts.get();
        if (LangCreatorVisible()) {
            d.LangMenu.append(lexicon->GetItem(FormLexiconItem::CreateLanguageEntry));
            FillSpecialFlag(*d.Flags.NewFlag(), SpecialFlag::CreateEntry);
        }
        // The editor entry also needs at least one editable language.
        if (LangEditorVisible() && EditorCanBeShown()) {
            d.LangMenu.append(lexicon->GetItem(FormLexiconItem::EditLanguageEntry));
            FillSpecialFlag(*d.Flags.NewFlag(), SpecialFlag::EditEntry);
        }
    }
    return true;
}

void TWordmillCore::RefreshAllControls()
{
    // Each control gets the list position of the current language. Clients that are still loading
    // are skipped.
    const int position = fData->IndexOfLanguage(fCurrentLanguage);
    for (QObject *client : fData->SpanClients.Components())
        if (!IsComponentLoading(client))
            RefreshControl(client, position);
}

void TWordmillCore::SyncFormLexicon(const QString &Name, const QString &Code, bool Force)
{
    // Without Force, nothing is done while fIncludeWordmill is set. An empty Name means the
    // current language.
    if (!IsReady() || (!Force && fIncludeWordmill))
        return;
    TFormTexts *lexicon = fFormTexts.get();
    const QString name = Name.isEmpty() ? fCurrentLanguage : Name;
    // A true result means the lexicon found a built-in table for the language, and nothing more is
    // loaded.
    if (lexicon->InternalLanguages(name, Code, true))
        return;
    // A language without a built-in table of its own (German, say) gets the
    // library's texts in English, which its users more likely read than
    // the design language's (Czech, say).
    lexicon->LoadLang(EnglishDefs());
}

void TWordmillCore::EnsureLangsDir()
{
    const QString dir = GetLangsDir();
    // With no folder setting, or a folder that already exists, nothing is done.
    if (dir.isEmpty() || QFileInfo(dir).isDir())
        return;
    // Thrown, not logged: the caller that handles the failure logs it.
    if (!QDir().mkpath(dir))
        throw EWordmillFileError(fFormTexts->GetItem(FormLexiconItem::WrongLanguagePath));
}

bool TWordmillCore::ExtractResourceLanguage(int LanguageIndex)
{
    // Returns false when there are no embedded languages, when the entry's source is not one of
    // them, or when the copy fails. On success the entry's source is the new file.
    if (fLangResources.isEmpty())
        return false;
    const QString resourceName = fData->GetFile(LanguageIndex);
    if (!fLangResources.contains(resourceName))
        return false;
    try {
        EnsureLangsDir();
        std::unique_ptr<QIODevice> resource = OpenResourceLanguage(resourceName);
        if (!resource) {
            qCWarning(lcWordmill) << "no embedded language" << resourceName;
            return false;
        }
        const QByteArray bytes = resource->readAll();
        // A free name is chosen, so an existing file is never overwritten.
        const QString target = UniqueLanguageFileName(resourceName);
        // A copy cut short by a full disk must not stay behind as a language.
        const QString failure = SaveFileContents(target, bytes);
        if (!failure.isEmpty()) {
            qCWarning(lcWordmill) << "cannot copy the embedded language" << resourceName << "to"
                                  << target << ':' << failure;
            return false;
        }
        fData->LanguageList[LanguageIndex].Source = target;
        return true;
    } catch (const EWordmillFileError &error) {
        qCWarning(lcWordmill) << "cannot copy the embedded language" << resourceName
                              << "into the language folder" << GetLangsDir() << ':' << error.what();
        return false;
    }
}

QString TWordmillCore::UniqueLanguageFileName(const QString &Base) const
{
    const QString dir = GetLangsDir();
    // The extension a base already carries keeps its spelling; numbers go
    // before it.
    QString stem = Base;
    QString ext = fLangFileExt;
    // Example: base "de.LNG" with extension ".lng" gives stem "de" and keeps ".LNG". Then
    // "de.LNG", "de2.LNG", "de3.LNG" and so on are tried until a name is free. A base without the
    // extension gets it appended.
    if (!ext.isEmpty() && stem.endsWith(ext, Qt::CaseInsensitive)) {
        ext = stem.right(ext.size());
        stem.chop(ext.size());
    }
    QString candidate = dir + stem + ext;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir + stem + QString::number(n) + ext;
    return candidate;
}

QString TWordmillCore::ResourceLanguagePath(const QString &Name)
{
    // Embedded languages live under the Qt resource prefix ":/languages/".
    return u":/languages/"_s + Name;
}

std::unique_ptr<QIODevice> TWordmillCore::OpenResourceLanguage(const QString &Name)
{
    // An empty name returns null without touching the resource system.
    if (Name.isEmpty())
        return nullptr;
    auto file = std::make_unique<QFile>(ResourceLanguagePath(Name));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

// ---- registry and public operations

void TWordmillCore::RegisterClient(QObject *Client)
{
    fData->SpanClients.RegisterClient(Client);
}

void TWordmillCore::UnregisterClient(QObject *Client)
{
    fData->SpanClients.UnregisterClient(Client);
}

QBuffer *TWordmillCore::FlagImage(int LanguageIndex)
{
    return fData->Flag(LanguageIndex);
}

QBuffer *TWordmillCore::FlagImage(const QString &ISOorLangName)
{
    return fData->Flag(ISOorLangName);
}

void TWordmillCore::AssignLanguagesList(QStringList *TargetList) const
{
    // A null target is ignored.
    if (TargetList)
        *TargetList = fData->Languages();
}

QString TWordmillCore::GetLanguageFile(const QString &ISOorLangName) const
{
    return fData->GetFile(ISOorLangName);
}

QString TWordmillCore::GetLanguageFile(int LanguageIndex) const
{
    return fData->GetFile(LanguageIndex);
}

QString TWordmillCore::GetISOCode(const QString &LanguageName) const
{
    return fData->GetCode(LanguageName);
}

QString TWordmillCore::GetISOCode(int LanguageIndex) const
{
    return fData->GetCode(LanguageIndex);
}

bool TWordmillCore::LangExists(const QString &ISOorLangName) const
{
    return fData->Exists(ISOorLangName);
}

bool TWordmillCore::EditorCanBeShown() const
{
    const QList<TLanguageEntry> &languages = fData->LanguageEntries();
    // True when at least one listed language is editable; this is the test that
    // RebuildLanguageMenu uses for the editor entry.
    return std::any_of(languages.cbegin(), languages.cend(),
                       [](const TLanguageEntry &entry) { return entry.Editable; });
}

void TWordmillCore::ShowLangEditor()
{
    // Passes the text the menu shows for the editor entry to Translate.
    Translate(fFormTexts->GetItem(FormLexiconItem::EditLanguageEntry));
}

void TWordmillCore::ShowLangCreator()
{
    Translate(fFormTexts->GetItem(FormLexiconItem::CreateLanguageEntry));
}

void TWordmillCore::RefreshLangControl(QObject *WordmillGUIControl)
{
    // A null control is ignored.
    if (WordmillGUIControl)
        RefreshControl(WordmillGUIControl, fData->IndexOfLanguage(fCurrentLanguage));
}

} // namespace wordmill

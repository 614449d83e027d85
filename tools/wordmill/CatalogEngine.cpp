#include "CatalogEngine.h"

#include <wordmill/components/Component.h>
#include <wordmill/components/ComponentNames.h>
#include <wordmill/diagnostics/Errors.h>
#include <wordmill/engine/DesignedLexicon.h>
#include <wordmill/engine/ExchangeFormat_p.h>
#include <wordmill/engine/HeadlessLangData.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/WordmillCPC.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/LanguageCatalog_p.h>
#include <wordmill/text/OneLineForm.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

QString decoded(QString text)
{
    DecodeControlChars(text);
    return text;
}

// A client whose design texts are given, not collected from widgets.
class CatalogClient final : public TWordmillCPC
{
public:
    using TWordmillCPC::TWordmillCPC;
    void ProcessAll(bool) override {}
};

} // namespace

// The engine core completed without a program: its language folder is the
// conversion's temporary folder, and it has no selectors or flags to show.
class TCatalogEngine::TToolCore final : public TWordmillCore
{
public:
    TToolCore(QObject *owner, const QString &folder)
        : TWordmillCore(owner, std::make_unique<THeadlessLangData>()), fFolder(folder)
    {
    }
    QString GetLangsDir() const override { return fFolder; }
    void FillSpecialFlag(QIODevice &, int) override {}
    void RefreshControl(QObject *, int) override {}

private:
    const QString fFolder;
};

TCatalogEngine::TCatalogEngine(const TLanguageCatalog *Source)
{
    fRoot.setObjectName(u"Application"_s);
    SetComponentLoading(&fRoot, true);
    fEngine = new TToolCore(&fRoot, fDir.path() + u'/');
    fEngine->setObjectName(u"Engine"_s);
    // Nothing of a conversion is kept: no compiled cache in the user's
    // folders, and the library's own texts stay out of the files.
    fEngine->SetLanguageCacheFolder(QString());
    fEngine->SetTranslateWordmill(false);
    // Without a source the engine takes the source language any file names
    // as its own design language.
    fHasSource = Source != nullptr;
    if (Source) {
        fEngine->SetDesignLanguageName(Source->Header().Name);
        fEngine->SetDesignLangISOCode(Source->Header().Code);
    } else {
        fEngine->LData()->AnySourceLanguage = true;
    }

    // The application the source describes: one client for every
    // component text, a lexicon per lexicon and a translator per smart
    // lexicon, each under its owner, so that the qualified names match.
    QMap<QString, TDataModule *> owners;
    const auto ownerNamed = [&](const QString &name) -> QObject * {
        if (name.isEmpty())
            return &fRoot;
        TDataModule *&owner = owners[name];
        if (!owner) {
            owner = new TDataModule(&fRoot);
            owner->setObjectName(name);
            SetComponentLoading(owner, true);
        }
        return owner;
    };
    // A qualified name "owner.component" split at its last dot.
    const auto place = [&](const QString &qualified) {
        const qsizetype dot = qualified.lastIndexOf(u'.');
        return std::pair{ownerNamed(dot < 0 ? QString() : qualified.first(dot)),
                         dot < 0 ? qualified : qualified.sliced(dot + 1)};
    };
    QList<TWordmillComponent *> bound;
    auto *client = new CatalogClient(&fRoot);
    client->setObjectName(u"Client"_s);
    bound << client;
    QMap<QString, QStringList> lexicons;
    QMap<QString, QStringList> smartStrings;
    auto *globals = fGlobals = fImporter = new TCustomResourcesTranslator(&fRoot);
    globals->setObjectName(u"Translator"_s);
    globals->SetGlobalLexicon(true);
    if (Source) {
        for (const TLanguageCatalog::TEntry &entry : Source->Entries()) {
            switch (entry.Kind) {
            case TLanguageCatalog::kComponent:
                if (entry.Translatable)
                    client->DesignStruct.AddTextProperty(entry.Name, entry.Group, entry.Number,
                                                         decoded(entry.Text), entry.Item);
                break;
            case TLanguageCatalog::kLexiconItem:
                if (!entry.FormLexicon) {
                    QStringList &items = lexicons[entry.Group];
                    while (items.size() <= entry.Number)
                        items << QString();
                    items[entry.Number] = entry.Text; // kept in one-line form
                }
                break;
            case TLanguageCatalog::kGlobalString:
                globals->RegisterResourceString(decoded(entry.Original));
                break;
            case TLanguageCatalog::kSmartString:
                smartStrings[entry.Group] << decoded(entry.Original);
                break;
            }
        }
    } else {
        // No design texts: every text an import offers is a global string.
        globals->SetRegisterImportedTexts(true);
    }
    for (auto it = lexicons.cbegin(); it != lexicons.cend(); ++it) {
        const auto [owner, name] = place(it.key());
        auto *lexicon = new TDesignedLexicon(owner);
        lexicon->setObjectName(name);
        lexicon->SetItems(it.value());
        bound << lexicon;
    }
    for (auto it = smartStrings.cbegin(); it != smartStrings.cend(); ++it) {
        const auto [owner, name] = place(it.key());
        auto *translator = new TCustomResourcesTranslator(owner);
        translator->setObjectName(name);
        for (const QString &original : it.value())
            translator->RegisterResourceString(original);
        bound << translator;
    }
    bound << globals;
    for (TWordmillComponent *component : std::as_const(bound))
        component->SetWordmillEngine(fEngine);
    for (TDataModule *owner : std::as_const(owners))
        SetComponentLoading(owner, false);
    SetComponentLoading(&fRoot, false);
    fEngine->Loaded();
    for (TWordmillComponent *component : std::as_const(bound))
        component->Loaded();
}

TCatalogEngine::~TCatalogEngine() = default;

TWordmillCore &TCatalogEngine::Engine() const
{
    return *fEngine;
}

QStringList TCatalogEngine::ImportedTexts() const
{
    QStringList texts;
    if (fHasSource)
        return texts;
    for (int i = 0; i < fImporter->List.Count(); ++i)
        texts << fImporter->SmartKey(i);
    return texts;
}

QString TCatalogEngine::ImportedTextsLexicon() const
{
    return QualifiedName(fImporter);
}

QString TCatalogEngine::LanguageName() const
{
    return fEngine->CurrentLanguage();
}

QString TCatalogEngine::LanguageCode() const
{
    return fEngine->CurrentLanguageISO();
}

bool TCatalogEngine::LoadLanguageFile(const QString &FileName, QString &Error)
{
    TLanguageCatalog header;
    if (!header.Read(FileName, &Error))
        return false;
    const QString name = header.Header().Name;
    if (name.isEmpty()) {
        Error = u"no header line names a language"_s;
        return false;
    }
    // The engine reads its languages from its folder.
    const QString copy =
        fDir.filePath(u"language"_s + QString::number(++fSerial) + fEngine->LangFileExtension());
    QFile::remove(copy);
    if (!QFile::copy(FileName, copy)) {
        Error = u"cannot copy the file into "_s + fDir.path();
        return false;
    }
    fEngine->RefreshLanguages();
    if (fEngine->Translate(name) != name) {
        Error = u"the engine could not load the language \""_s + name + u"\" (see the log)"_s;
        return false;
    }
    return true;
}

int TCatalogEngine::Import(const QString &FileName, QString &Error)
{
    try {
        return fEngine->ImportFromFile(FileName, false);
    } catch (const EImportExport &error) {
        Error = error.Message + u" (failure %1)"_s.arg(error.Number);
    } catch (const EWordmillError &error) {
        Error = error.Message;
    }
    return -1;
}

bool TCatalogEngine::Write(const QString &FileName, const QString &Name, const QString &Code,
                           QString &Error)
{
    const QString name = Name.isEmpty() ? fEngine->CurrentLanguage() : Name;
    const QString code = Code.isEmpty() ? fEngine->CurrentLanguageISO() : Code;
    if (name.isEmpty()) {
        Error = u"the language has no name: give one with --language"_s;
        return false;
    }
    // With a source, the global strings are the engine's own; the
    // translator that knows them is no translator of the application's,
    // whose texts a format would list once more. Without one it holds what
    // the import took under the file's contexts, and stays.
    if (fGlobals && fHasSource) {
        fGlobals->SetWordmillEngine(nullptr);
        fGlobals = nullptr;
    }
    // The folder of a new language may not exist yet.
    const QString folder = QFileInfo(FileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        Error = u"cannot create the folder "_s + folder;
        return false;
    }
    try {
        const QString extension = fEngine->LangFileExtension();
        if (FileName.endsWith(extension, Qt::CaseInsensitive))
            fEngine->SaveLanguageFile(name, fHasSource ? fEngine->DesignLanguageName() : QString(),
                                      code, FileName);
        else
            fEngine->LData()->ExportLanguage(FileName, name, code);
    } catch (const EWordmillError &error) {
        Error = error.Message;
        return false;
    }
    if (!QFileInfo(FileName).isFile()) {
        Error = u"nothing was written"_s;
        return false;
    }
    return true;
}

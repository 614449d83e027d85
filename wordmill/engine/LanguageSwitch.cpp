// The start of the engine and the switch of the current language.

#include <wordmill/engine/WordmillEngineCore.h>

#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageFileWatcher_p.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/TranslatorRegistry.h>

namespace wordmill {

namespace {

// Collects only the paths of the loader's ChainFiles, that is, the language's own file and its
// superiors' files; embedded languages are not listed there, so they are never watched.
QStringList WatchedFiles(const TLanguageLoader &Loader)
{
    QStringList files;
    for (const auto &file : Loader.ChainFiles())
        files << file.second;
    return files;
}

} // namespace

// The first call brings the clients up and may switch to the start language; later calls only
// bring the clients up again. Both paths end by setting the clients to the current language.
// Returns whether a switch happened.
bool TWordmillCore::Initialize(bool SwitchToStart)
{
    TLangCoreData &d = *fData;
    bool switched = false;
    if (fIsInitialized) {
        d.SpanClients.InitClients();
    } else {
        // This is set before Translate runs. Translate calls Initialize(false), which then takes
        // the first branch instead of recursing.
        fIsInitialized = true;
        d.SpanClients.InitClients();
        if (SwitchToStart) {
            const QString start = StartLanguage();
            if (start != fDesignLanguage && start != d.DesignLangISO) {
                Translate(start);
                switched = true;
            }
        }
        // When a switch happened, Translate has already rebuilt the menu through LanguageLoaded.
        if (!switched && (LangCreatorVisible() || LangEditorVisible()))
            RebuildLanguageMenu();
    }
    d.SpanClients.InitToLanguage(fCurrentLanguage, fCurrentLanguage == fDesignLanguage);
    return switched;
}

// A handler may veto the change. A request that resolves to no listed language also leaves the
// current language. Either way the menu is rebuilt so selectors show the language that stays.
// Returns the current language's name afterwards.
QString TWordmillCore::Translate(const QString &ISOorLangName)
{
    TLangCoreData &d = *fData;
    bool proceed = true;
    if (fOnChangeLangQuery)
        fOnChangeLangQuery(this, proceed);
    if (!proceed) {
        RebuildLanguageMenu(); // selectors show the unchanged language again
        return fCurrentLanguage;
    }
    Initialize(false);
    const QString name = ResolveLanguageRequest(ISOorLangName);
    if (d.IndexOfLanguage(name) < 0) {
        RebuildLanguageMenu();
        return fCurrentLanguage;
    }
    if (name == PseudoLanguageName && PseudoLanguage()) {
        // Made from the design texts as they are looked up: the stores
        // hold the design language.
        LoadLanguage(fDesignLanguage, 0, QString());
        NameCurrentLanguage(name, QString());
    } else {
        LoadLanguage(name, 0, QString());
    }
    LanguageLoaded();
    return fCurrentLanguage;
}

// Runs after every load, whether it succeeded or fell back to the design language. The loader's
// ChainFiles are re-watched because each load replaces them.
void TWordmillCore::LanguageLoaded()
{
    TLangCoreData &d = *fData;
    if (fFileWatcher)
        fFileWatcher->Watch(WatchedFiles(*fLoader));
    SyncFormLexicon(fCurrentLanguage, fCurrentLangISO, false);
    // Qt's own texts (dialog buttons, context menus) follow, behind the
    // language's texts.
    TranslatorRegistry().UseQtTranslations(fCurrentLangISO);
    d.SpanClients.CallClientProcs();
    LanguageSwitched(fCurrentLanguage);
    if (fOnChangeLanguage)
        fOnChangeLanguage(this);
    RebuildLanguageMenu();
}

void TWordmillCore::SetWatchLanguageFiles(bool Value)
{
    if (Value == WatchLanguageFiles())
        return;
    if (!Value) {
        fFileWatcher.reset();
        return;
    }
    // Each change of a watched file reloads the current language through ReloadCurrentLanguage.
    fFileWatcher = std::make_unique<TLanguageFileWatcher>([this] { ReloadCurrentLanguage(); });
    fFileWatcher->Watch(WatchedFiles(*fLoader));
}

bool TWordmillCore::ReloadCurrentLanguage()
{
    if (!fIsInitialized || fCurrentLanguage == fDesignLanguage)
        return false;
    // The chain is checked first because a failed LoadLanguage falls back to the design language.
    // A broken file would otherwise wipe the texts the user sees.
    if (const QString problem = fLoader->ChainProblem(); !problem.isEmpty()) {
        qCWarning(lcWordmillFile).noquote()
            << "language" << fCurrentLanguage << "not reloaded, its texts stay:" << problem;
        if (fFileWatcher) // a file put right later is noticed again
            fFileWatcher->Watch(WatchedFiles(*fLoader));
        return false;
    }
    const QString language = fCurrentLanguage;
    if (!LoadLanguage(language, 0, QString()))
        qCWarning(lcWordmillFile) << "language" << language << "could not be reloaded";
    LanguageLoaded();
    // True only when the reload kept the same language current.
    return fCurrentLanguage == language;
}

QString TWordmillCore::ResolveLanguageRequest(const QString &Request)
{
    TLangCoreData &d = *fData;
    int mode = -1;
    // Only a primary engine treats its menu's create and edit entries as requests to run the
    // editor. Mode 0 runs the creator and mode 1 runs the editor.
    if (!IsSecondaryEngine()) {
        TLangFormLexicon *lexicon = d.LangFormLexicon;
        if (Request == lexicon->GetItem(FormLexiconItem::CreateLanguageEntry)) {
            EnsureLangsDir(); // the creator saves into it; throws when it cannot be made
            mode = 0;
        } else if (Request == lexicon->GetItem(FormLexiconItem::EditLanguageEntry) &&
                   EditorCanBeShown())
            mode = 1;
    }
    if (mode < 0) {
        // An ISO code, for example "de" matching "DE", resolves to its entry's name. Any other
        // text is passed on as a name for Translate to check.
        for (const TLanguageEntry &entry : d.LanguageEntries())
            if (entry.Code.compare(Request, Qt::CaseInsensitive) == 0)
                return entry.Name;
        return Request;
    }
    const QString remembered = fCurrentLanguage;
    if (fOnBeforeEdit)
        fOnBeforeEdit(this);
    QString language = d.EditorExecute(mode);
    RefreshLanguages();
    // When the editor closed on a language that is not in the refreshed list, the request falls
    // back to the language that was current before.
    if (d.IndexOfLanguage(language) < 0)
        language = remembered;
    if (fOnAfterEdit)
        fOnAfterEdit(this);
    return language;
}

} // namespace wordmill

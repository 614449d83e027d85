/*
 * Tests the translation engine through TestEngine on a data module named Form1 that also holds a
 * designed lexicon, with language files written into a temporary folder. The fixture sets the
 * design language, the default language and the embedded ENGLISH resource while the form still
 * counts as loading. finishLoading ends loading and calls Loaded, and tests then read the language
 * list and menu, switch languages by name or ISO code, and check the lexicon's texts, which
 * handlers run, and how files, embedded resources and global strings are chosen.
 */
#include "LanguageFiles.h"
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/WordmillSys.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/StringTranslation_p.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// ASSERT_TRUE inside a void helper ends only this helper on a failed write, not the calling test.
void writeLanguage(const QString &path, const QStringList &lines)
{
    ASSERT_TRUE(WriteLanguageFile(path, lines));
}

// fields are extra header entries, passed as the tests do, for example "\t%CODE=de;".
QString header(const QString &name, const QString &fields = {})
{
    return LanguageHeader(name, fields);
}

// The main window's engine settings, on a data module with a lexicon.
class Engine : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.setObjectName(u"Form1"_s);
        // Engine and lexicon are configured while the form counts as loading; finishLoading ends
        // that and calls Loaded, so tests write their language files before calling it.
        SetComponentLoading(&form, true);
        engine = new TestEngine(&form);
        // Engine identities stay registered for the whole process: every test
        // gets a fresh one so that its engine is the primary one.
        static int serial = 0;
        engine->setObjectName(u"WordmillEngine"_s + QString::number(++serial));
        engine->langsDir = dir.path() + u'/';
        // The ISO table entry "cs - Czech" gives code cs; the name set next overrides the table's
        // name, as the EngineSettings test shows.
        engine->SetDesignLangISOCode(u"cs - Czech"_s);
        engine->SetDesignLanguageName(u"čeština"_s);
        engine->SetDefaultLanguage(u"čeština"_s);
        // ENGLISH is the embedded language; resource editing stays allowed, which the
        // file-replacement test relies on.
        engine->SetLangResources({u"ENGLISH"_s});
        engine->SetLangResourcesAllowEdit(true);
        lexicon = new TDesignedLexicon(&form);
        lexicon->setObjectName(u"Lexicon1"_s);
        // The items are the Czech design texts; the switching tests expect item 1 in English to
        // read as the sample sentence.
        lexicon->SetItems({u"Instalační program"_s, u"Pro instalaci je třeba"_s});
        lexicon->SetWordmillEngine(engine);
    }

    void finishLoading()
    {
        SetComponentLoading(&form, false);
        engine->Loaded();
    }

    QTemporaryDir dir;
    TDataModule form;
    TestEngine *engine = nullptr;
    TDesignedLexicon *lexicon = nullptr;
};

} // namespace

TEST(EngineSettings, DesignLanguageFollowsTheIsoTableEntryUntilNamed)
{
    TestEngine engine;
    // Without an ISO code the design language has a fixed name, and the file extension is .lng.
    EXPECT_EQ(engine.DesignLanguageName(), u"Design language"_s);
    EXPECT_EQ(engine.LangFileExtension(), u".lng"_s);
    engine.SetDesignLangISOCode(u"cs - Czech"_s);
    EXPECT_EQ(engine.DesignLangISOCode(), u"cs"_s);
    EXPECT_EQ(engine.DesignLanguageName(), u"Czech"_s);
    EXPECT_EQ(engine.CurrentLanguage(), u"Czech"_s);
    // Once a name is set, a later ISO code changes only the code, not the name.
    engine.SetDesignLanguageName(u"čeština"_s);
    engine.SetDesignLangISOCode(u"de - German"_s);
    EXPECT_EQ(engine.DesignLanguageName(), u"čeština"_s);
    EXPECT_EQ(engine.CurrentLanguageISO(), u"de"_s);
    // An extension given without a dot gets one.
    engine.SetLangFileExtension(u"txt"_s);
    EXPECT_EQ(engine.LangFileExtension(), u".txt"_s);
}

TEST_F(Engine, DiscoveryListsDesignEmbeddedAndFiles)
{
    // de2.lng's name differs from de.lng's only in case and is left out of the list; cz.lng gives
    // no %CODE, so its code is empty.
    writeLanguage(dir.filePath(u"de.lng"_s),
                  {u"[LANGUAGE_FILE]"_s, header(u"Deutsch"_s, u"\t%CODE=de;"_s), u"x"_s});
    writeLanguage(dir.filePath(u"de2.lng"_s), {u"[LANGUAGE_FILE]"_s, header(u"deutsch"_s), u"x"_s});
    writeLanguage(dir.filePath(u"cz.lng"_s), {u"[LANGUAGE_FILE]"_s, header(u"čeština"_s), u"x"_s});
    // MISSING names no resource and is dropped from both the language list and LangResources.
    engine->SetLangResources({u"ENGLISH"_s, u"MISSING"_s});
    finishLoading();
    TLangCoreData &d = *engine->LData();
    // The design language comes first, then the embedded one, then files; čeština appears twice,
    // as design language and from cz.lng.
    EXPECT_EQ(d.Languages(), (QStringList{u"čeština"_s, u"english"_s, u"čeština"_s, u"Deutsch"_s}));
    EXPECT_EQ(d.LangCodes(), (QStringList{u"cs"_s, u"en"_s, QString(), u"de"_s}));
    EXPECT_EQ(d.FileNames().at(1), u"ENGLISH"_s);
    EXPECT_EQ(d.FileNames().at(3), dir.filePath(u"de.lng"_s)); // first source of a name wins
    EXPECT_EQ(engine->LangResources(), QStringList{u"ENGLISH"_s});
    // The editor entries join the menu once the engine is initialized.
    EXPECT_EQ(d.LangMenu, d.Languages());
    engine->Initialize(true);
    EXPECT_EQ(d.LangMenu.mid(4), (QStringList{u"> Přidat jazyk <"_s, u"> Upravit jazyk <"_s}));
    // Six flags match the six menu entries; entry 4, the first editor entry, carries the data
    // checked here.
    EXPECT_EQ(d.Flags.GetFlagStream(4)->data(), QByteArray("special flag 0"));
    EXPECT_EQ(d.Flags.Count(), 6);
}

TEST(EngineList, SettingsChangedTogetherAreListedOnceAtTheFirstRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_s));
    writeLanguage(dir.filePath(u"sub/de.txt"_s), {u"[MY_SIGN]"_s, header(u"Deutsch"_s), u"x"_s});
    writeLanguage(dir.filePath(u"sub/fr.lng"_s),
                  {u"[LANGUAGE_FILE]"_s, header(u"Français"_s), u"x"_s});
    // langsDirReads counts readings of the language folder, so the test sees exactly when listing
    // happens.
    TestEngine engine;
    EXPECT_EQ(engine.langsDirReads, 0); // constructing reads no folder
    engine.langsDir = dir.path() + u"/sub/"_s;
    engine.SetLangFileExtension(u"txt"_s);
    engine.SetLangFileSignature(u"MY_SIGN"_s);
    engine.SetLangSubdirectory(u"sub"_s);
    engine.SetDesignLanguageName(u"čeština"_s);
    // Five settings changed in a row still read nothing; listing waits for the first read of the
    // language data.
    EXPECT_EQ(engine.langsDirReads, 0);

    EXPECT_EQ(engine.LData()->Languages(), (QStringList{u"čeština"_s, u"Deutsch"_s}));
    EXPECT_EQ(engine.langsDirReads, 1);
    EXPECT_EQ(engine.GetLanguageFile(u"Deutsch"_s), dir.filePath(u"sub/de.txt"_s));
    QCoreApplication::processEvents(); // the posted listing finds nothing to do
    EXPECT_EQ(engine.langsDirReads, 1);

    // Changing extension and signature lists the folder again once the posted event runs;
    // afterwards fr.lng matches and de.txt does not.
    engine.SetLangFileExtension(u"lng"_s);
    engine.SetLangFileSignature(u"LANGUAGE_FILE"_s);
    QCoreApplication::processEvents(); // listed once, without a read
    EXPECT_EQ(engine.langsDirReads, 2);
    EXPECT_EQ(engine.LData()->Languages(), (QStringList{u"čeština"_s, u"Français"_s}));
    EXPECT_EQ(engine.langsDirReads, 2);
}

TEST_F(Engine, FileReplacesAnEditableEmbeddedLanguage)
{
    // en.lng carries the same name, english, as the embedded resource.
    writeLanguage(dir.filePath(u"en.lng"_s),
                  {u"[LANGUAGE_FILE]"_s, header(u"english"_s, u"\t%CODE=en;"_s),
                   u"0\t%LEXICON_STRINGS"_s, u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
                   u"0\t\"From the file\""_s, u"0\t%SMART_STRINGS"_s});
    finishLoading();
    // While resource editing is allowed the file wins over the resource; with editing off the
    // resource name comes back.
    EXPECT_EQ(engine->GetLanguageFile(u"english"_s), dir.filePath(u"en.lng"_s));
    engine->SetLangResourcesAllowEdit(false);
    EXPECT_EQ(engine->GetLanguageFile(u"english"_s), u"ENGLISH"_s);
}

TEST_F(Engine, SecondaryEngineOffersNoEditorEntries)
{
    finishLoading();
    TDataModule second;
    second.setObjectName(u"Form1"_s);
    TestEngine other(&second);
    // The same object name and language folder as the primary engine make this engine the
    // secondary one.
    other.setObjectName(engine->objectName());
    other.langsDir = engine->langsDir;
    other.SetLangResources({u"ENGLISH"_s});
    other.Initialize(true);
    EXPECT_FALSE(engine->IsSecondaryEngine());
    EXPECT_TRUE(other.IsSecondaryEngine());
    // A secondary engine's menu stays equal to its language list: Initialize(true) adds no editor
    // entries.
    EXPECT_EQ(other.LData()->LangMenu, other.LData()->Languages());
}

TEST_F(Engine, SwitchingByCodeOrNameNotifiesEveryone)
{
    finishLoading();
    QStringList events;
    engine->SetOnChangeLanguage([&](QObject *) { events << engine->CurrentLanguage(); });
    lexicon->SetOnChangeLanguage([&](QObject *) { events << u"lexicon"_s; });
    // "EN" matches the ISO code en regardless of case.
    engine->SetCurrentLanguage(u"EN"_s);
    EXPECT_EQ(engine->CurrentLanguage(), u"english"_s);
    EXPECT_EQ(engine->CurrentLanguageISO(), u"en"_s);
    EXPECT_EQ(lexicon->Item(1), u"The sample program needs administrator rights."_s);
    // The lexicon is notified before the engine's own change handler.
    EXPECT_EQ(events, (QStringList{u"lexicon"_s, u"english"_s}));
    // The library's own texts follow the built-in English table.
    EXPECT_EQ(engine->LData()->LangMenu.value(2), u"> Add <"_s);

    events.clear();
    engine->SetCurrentLanguage(u"english"_s); // already current
    EXPECT_TRUE(events.isEmpty());
    engine->SetCurrentLanguage(u"čeština"_s);
    EXPECT_EQ(lexicon->Item(1), u"Pro instalaci je třeba"_s);
}

TEST_F(Engine, UnknownOrRefusedRequestsChangeNothing)
{
    finishLoading();
    int queries = 0, changes = 0;
    bool allow = true;
    // The query handler refuses a change by setting go to false.
    engine->SetOnChangeLangQuery([&](QObject *, bool &go) {
        ++queries;
        go = allow;
    });
    engine->SetOnChangeLanguage([&](QObject *) { ++changes; });
    // No language de is listed, so the current language stays: the query is still asked once, the
    // change handler does not run, and the engine counts as initialized afterwards.
    EXPECT_EQ(engine->Translate(u"de"_s), u"čeština"_s);
    EXPECT_EQ(queries, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(engine->IsInitialized());
    allow = false;
    // With the query refusing, even a listed language is not switched to.
    EXPECT_EQ(engine->Translate(u"en"_s), u"čeština"_s);
    EXPECT_EQ(changes, 0);
}

TEST_F(Engine, FailedLoadFallsBackToTheDesignLanguageAndStillNotifies)
{
    writeLanguage(dir.filePath(u"de.lng"_s), {u"[LANGUAGE_FILE]"_s, header(u"Deutsch"_s), u"x"_s});
    finishLoading();
    int changes = 0;
    engine->SetOnChangeLanguage([&](QObject *) { ++changes; });
    // The file is removed after the listing found it, so loading it fails.
    QFile::remove(dir.filePath(u"de.lng"_s));
    // Translate falls back to the design language, and the change handler still runs once.
    EXPECT_EQ(engine->Translate(u"Deutsch"_s), u"čeština"_s);
    EXPECT_EQ(changes, 1);
}

TEST_F(Engine, StartLanguageAndDefaultLanguageRules)
{
    // The default is given as an ISO code, before the engine has started.
    engine->SetDefaultLanguage(u"en"_s);
    finishLoading();
    // The first item fetched starts the engine, with the switch to the default.
    EXPECT_EQ(lexicon->Item(1), u"The sample program needs administrator rights."_s);
    EXPECT_EQ(engine->CurrentLanguage(), u"english"_s);
    // The current language was the old default: a new default switches.
    engine->SetDefaultLanguage(u"čeština"_s);
    EXPECT_EQ(engine->CurrentLanguage(), u"čeština"_s);
    engine->SetCurrentLanguage(u"en"_s);
    engine->SetDefaultLanguage(u"cs"_s); // current is not the old default
    EXPECT_EQ(engine->CurrentLanguage(), u"english"_s);
}

TEST_F(Engine, EditorRequestWithoutEditorReturnsToTheCurrentLanguage)
{
    finishLoading();
    engine->Initialize(true);
    int before = 0, after = 0;
    engine->SetOnBeforeEdit([&](QObject *) { ++before; });
    engine->SetOnAfterEdit([&](QObject *) { ++after; });
    engine->SetCurrentLanguage(u"en"_s);
    // With no editor available, both edit handlers still run once and the language stays english.
    engine->ShowLangEditor();
    EXPECT_EQ(engine->CurrentLanguage(), u"english"_s);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST_F(Engine, GlobalStringsStandInForMissingOrDistantTranslations)
{
    // B holds a translation of lexicon item 0 only.
    writeLanguage(dir.filePath(u"b.lng"_s),
                  {u"[LANGUAGE_FILE]"_s, header(u"B"_s), u"0\t%LEXICON_STRINGS"_s,
                   u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"B zero\""_s,
                   u"0\t%SMART_STRINGS"_s});
    // A names B as its superior language and has its own item 1; its smart strings pair original
    // texts with global strings, and one stored text holds the escaped line break '#13''#10'.
    writeLanguage(dir.filePath(u"a.lng"_s),
                  {u"[LANGUAGE_FILE]"_s, header(u"A"_s, u"\t%SUPERIOR_LANGUAGE=B;"_s),
                   u"0\t%LEXICON_STRINGS"_s, u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
                   u"1\t\"A one\""_s, u"0\t%SMART_STRINGS"_s, u"0\t\"Instalační program\""_s,
                   u"0\t\"Global zero\""_s, u"1\t\"Pro instalaci je třeba\""_s,
                   u"1\t\"Global one\""_s, u"2\t\"Konec\""_s, u"2\t\"End'#13''#10'here\""_s});
    finishLoading();
    // A has no lexicon item 0 of its own, so item 0 depends on inheritance and global lookup.
    engine->Translate(u"A"_s);
    EXPECT_EQ(lexicon->Item(0), u"B zero"_s); // inherited, no global lookup
    lexicon->SetGlobalLexicon(true);
    EXPECT_EQ(lexicon->Item(0), u"Global zero"_s); // the global string is closer
    EXPECT_EQ(lexicon->Item(1), u"A one"_s);       // own translation wins
    // The stored '#13''#10' escape comes back as CR LF.
    EXPECT_EQ(engine->TranslateString(u"Konec"_s, nullptr, -1), u"End\r\nhere"_s);
    EXPECT_EQ(engine->GlobalToOriginal(u"Global one"_s), u"Pro instalaci je třeba"_s);
    // A text that is no global string comes back unchanged.
    EXPECT_EQ(engine->GlobalToOriginal(u"none"_s), u"none"_s);
    // The link is the quoted original text between « and »; an empty text links to an empty
    // string.
    EXPECT_EQ(engine->GlobalToLink(u"Global one"_s), u"«\"Pro instalaci je třeba\"»"_s);
    EXPECT_EQ(engine->GlobalToLink(QString()), QString());
}

TEST_F(Engine, UniqueFileNamesAndExtractedResources)
{
    finishLoading();
    // The file name is built in the language folder from the resource name plus the extension.
    EXPECT_EQ(engine->UniqueLanguageFileName(u"ENGLISH"_s), dir.filePath(u"ENGLISH.lng"_s));
    ASSERT_TRUE(engine->ExtractResourceLanguage(1));
    EXPECT_EQ(engine->GetLanguageFile(1), dir.filePath(u"ENGLISH.lng"_s));
    // Extracting resource 1 created ENGLISH.lng, so the next free name gets the suffix 2.
    EXPECT_EQ(engine->UniqueLanguageFileName(u"ENGLISH"_s), dir.filePath(u"ENGLISH2.lng"_s));
    // A name already ending in the extension, in any case, is kept as given.
    EXPECT_EQ(engine->UniqueLanguageFileName(u"german.LNG"_s), dir.filePath(u"german.LNG"_s));
    // Index 0 is the design language in the list, and extracting it fails.
    EXPECT_FALSE(engine->ExtractResourceLanguage(0));
}

/*
 * Exercises the engine's import and export of translations, using a fixture form whose client,
 * lexicon and resource-string translator are partly translated by a German language file. Imports
 * go through ImportFromFile, which returns the number of texts taken or throws EImportExport
 * carrying a failure number. Exports go through ExportToFile, which picks the format from the
 * file's suffix. Round trips cover every registered format that can both write and read, and
 * packed multi-language streams are checked through ReadPackedImport before an engine ever reads
 * them.
 */
#include "LanguageFiles.h"
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/WordmillCore.h>
#include <wordmill/WordmillSys.h>
#include <wordmill/engine/ExchangeFormat_p.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/StringTranslation_p.h>
#include <wordmill/format/PackedImport_p.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// The data object of an engine whose editor window is open, or not.
// A per-form client whose design texts are given directly.
class TextClient : public TWordmillCPC
{
public:
    using TWordmillCPC::TWordmillCPC;
    // Nothing happens here; the tests read this client's texts back through FindTranslation.
    void ProcessAll(bool) override {}
};

// The file's lines as LoadTextFile reads them, so an export can be compared as a whole.
QStringList readLines(const QString &path)
{
    QStringList lines;
    LoadTextFile(path, lines);
    return lines;
}

// A form with a client (two buttons, a label whose text holds "="), a
// lexicon, a resource-string translator, the design language English and a
// German language that translates some of it.
class ImportExport : public testing::Test
{
public:
    // Components are created between the two SetComponentLoading calls, and Loaded runs after the
    // second call, so the engine, client, lexicon and translator find each other and the German
    // file only once loading ends. German translates Cancel, Open and &Paste but not Close, Name
    // or a=b, and the import counts in the tests below depend on that.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.setObjectName(u"Form1"_s);
        SetComponentLoading(&form, true);
        auto data = std::make_unique<TestLangData>();
        // The engine takes ownership of the data, and this raw pointer stays so tests can flip the
        // editor's open flag.
        editor = data.get();
        engine = new TestEngine(&form, std::move(data));
        // The counter runs across fixtures, so each engine gets its own name: Engine1, Engine2 and
        // so on.
        static int serial = 0;
        engine->setObjectName(u"Engine"_s + QString::number(++serial));
        engine->langsDir = dir.path() + u'/';
        engine->SetDesignLangISOCode(u"en"_s);
        engine->SetDesignLanguageName(u"English"_s);
        engine->SetDefaultLanguage(u"English"_s);
        client = new TextClient(&form);
        client->setObjectName(u"Client1"_s);
        client->DesignStruct.AddTextProperty(u"Button1"_s, u"Form1"_s, 0, u"Cancel"_s, {});
        client->DesignStruct.AddTextProperty(u"Label1"_s, u"Form1"_s, 0, u"Name"_s, {});
        // A text that holds '=' is there to test how text lists escape it.
        client->DesignStruct.AddTextProperty(u"Label2"_s, u"Form1"_s, 0, u"a=b"_s, {});
        client->SetWordmillEngine(engine);
        lexicon = new TDesignedLexicon(&form);
        lexicon->setObjectName(u"Lexicon1"_s);
        lexicon->SetItems({u"Open"_s, u"Close"_s});
        lexicon->SetWordmillEngine(engine);
        translator = new TCustomResourcesTranslator(&form);
        translator->setObjectName(u"Translator1"_s);
        translator->RegisterResourceString(u"&Paste"_s);
        translator->SetWordmillEngine(engine);
        writeUtf16(
            u"de.lng"_s,
            {u"[LANGUAGE_FILE]"_s, LanguageHeader(u"Deutsch"_s, u"\t%CODE=de;"_s),
             u"0\t\"Abbrechen\"\t%COMPONENT=Button1;\t%OWNER=Form1;"_s, u"0\t%LEXICON_STRINGS"_s,
             u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"Öffnen\""_s, u"0\t%SMART_STRINGS"_s,
             u"0\t%LEXICON_NAME=Form1.Translator1;"_s, u"0\t\"&Paste\""_s, u"0\t\"Einf&ügen\""_s});
        SetComponentLoading(&form, false);
        engine->Loaded();
        translator->Loaded();
    }

    QString writeUtf16(const QString &name, const QStringList &lines)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteLanguageFile(path, lines));
        return path;
    }

    QString writeBytes(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The import's failure number; 0 when it succeeded.
    int failure(const QString &path, bool toCurrent)
    {
        // Every refusal carries the same message, so only Number tells the cases apart. Any other
        // exception leaves this function and fails the test.
        try {
            engine->ImportFromFile(path, toCurrent);
        } catch (const EImportExport &error) {
            EXPECT_EQ(error.Message, u"This file can not be imported"_s);
            return error.Number;
        }
        return 0;
    }

    // Button1's translation in the current language, as the client holds it.
    QString buttonText() { return FindTranslation(client, u"Button1"_s, u"Form1"_s, QString(), 0); }

    // The languages folder. The engine's langsDir points here, so de.lng and every file a test
    // writes end up in it.
    QTemporaryDir dir;
    // Owner of every component the fixture creates.
    TDataModule form;
    TestLangData *editor = nullptr;
    TestEngine *engine = nullptr;
    TextClient *client = nullptr;
    TDesignedLexicon *lexicon = nullptr;
    TCustomResourcesTranslator *translator = nullptr;
};

// ---- the thirteen failures

struct FailureCase
{
    const char *name;
    QStringList lines; // the import file; none: the file is missing
    bool toCurrent;
    bool german; // German is the current language
    int number;
    // Runs after the switch to German and before the import file is written.
    std::function<void(ImportExport &)> prepare = {};
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

// The opening lines of a lexicon file: the marker, the reference language English, and German at
// file version WMLF1.
const QString LexiconHead = u"[Wordmill LeXicon File]"_s;
const QString RefEnglish = u"0\t%REF_LANG=\"English\"\t%CODE=en;"_s;
const QString GermanHeader = u"0\t%LANGUAGE_NAME=\"Deutsch\"\t%CODE=de;\t%FILEVER=WMLF1;"_s;

class ImportFailures : public ImportExport, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(ImportFailures, RaiseTheirNumber)
{
    const FailureCase &c = GetParam();
    // German comes first, then prepare, then the file. An empty line list leaves the path pointing
    // at a file that is never written.
    if (c.german)
        engine->Translate(u"de"_s);
    if (c.prepare)
        c.prepare(*this);
    const QString path =
        c.lines.isEmpty() ? dir.filePath(u"missing.lng"_s) : writeUtf16(u"import.lng"_s, c.lines);
    EXPECT_EQ(failure(path, c.toCurrent), c.number);
}

// Each case names the check that stops it. They are a missing file, an import into the design
// language, too few lines, or a text list whose source code or name is not the design language's.
// Others are a version other than WMLF1, a target other than the current language, a removed
// target file, or no language name. The last ones are an unnamed form, plain or smart lexicon, and
// a text list lacking either language line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportFailures,
    testing::Values(
        FailureCase{"FileMissing", {}, false, false, ifFileMissing},
        FailureCase{
            "IntoTheDesignLanguage", {u"Cancel=Storno"_s}, true, false, ifIntoDesignLanguage},
        FailureCase{"TabFileOfThreeLines",
                    {LexiconHead, RefEnglish, GermanHeader},
                    false,
                    false,
                    ifTooFewLines},
        FailureCase{"SourceCodeIsNotTheDesignCode",
                    {u"$translation=de"_s, u"$original=fr - Français"_s, u"Cancel=Storno"_s},
                    false,
                    false,
                    ifSourceCode},
        FailureCase{"SourceNameIsNotTheDesignName",
                    {u"$translation=de"_s, u"$original=Englisch"_s, u"Cancel=Storno"_s},
                    false,
                    false,
                    ifSourceName},
        FailureCase{"WrongFileVersion",
                    {LexiconHead, RefEnglish,
                     u"0\t%LANGUAGE_NAME=\"Deutsch\"\t%CODE=de;\t%FILEVER=WMLF9;"_s,
                     u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s},
                    false,
                    false,
                    ifFileVersion},
        FailureCase{"TargetIsAnotherLanguage",
                    {u"$translation=fr - Français"_s, u"Cancel=Annuler"_s},
                    true,
                    true,
                    ifNotCurrentLanguage},
        FailureCase{"TargetCannotBeLoaded",
                    {LexiconHead, RefEnglish, GermanHeader, u"0\t%LEXICON_STRINGS"_s,
                     u"0\t%SMART_STRINGS"_s},
                    false,
                    false,
                    ifTargetNotLoaded,
                    [](ImportExport &t) { QFile::remove(t.dir.filePath(u"de.lng"_s)); }},
        FailureCase{"NoLanguageName",
                    {LexiconHead, RefEnglish, u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s},
                    false,
                    false,
                    ifNoLanguageName},
        FailureCase{"FormLexiconWithoutName",
                    {LexiconHead, RefEnglish, GermanHeader, u"0\t%LEXICON_STRINGS"_s,
                     u"0\t%WORDMILL"_s, u"0\t\"Editor\""_s, u"0\t%SMART_STRINGS"_s},
                    false,
                    false,
                    ifFormLexiconUnnamed,
                    [](ImportExport &t) {
                        // The form lexicon section only matters when Wordmill's own texts are
                        // translated, and clearing the engine's name leaves that section without a
                        // name to match.
                        t.engine->SetTranslateWordmill(true);
                        t.engine->setObjectName(QString());
                    }},
        FailureCase{"LexiconWithoutName",
                    {LexiconHead, RefEnglish, GermanHeader, u"0\t%LEXICON_STRINGS"_s,
                     u"0\t%LEXICON_NAME=;"_s, u"0\t%SMART_STRINGS"_s},
                    false,
                    false,
                    ifLexiconUnnamed},
        FailureCase{"SmartLexiconWithoutName",
                    {LexiconHead, RefEnglish, GermanHeader, u"0\t%LEXICON_STRINGS"_s,
                     u"0\t%SMART_STRINGS"_s, u"0\t%LEXICON_NAME=;"_s},
                    false,
                    false,
                    ifSmartLexiconUnnamed},
        FailureCase{"TextListWithoutTarget",
                    {u"$original=en - English"_s, u"Cancel=Storno"_s},
                    false,
                    false,
                    ifTextListLanguages},
        FailureCase{"TextListWithoutSource",
                    {u"$translation=de"_s, u"Cancel=Storno"_s},
                    false,
                    false,
                    ifTextListLanguages}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

// ---- text lists: target and overwrite settings

struct TextListCase
{
    const char *name;
    QString setting; // the first line
    // How many of the list's texts go in.
    int taken;       // -1: refused with failure 7
};

void PrintTo(const TextListCase &c, std::ostream *os)
{
    *os << c.name;
}

class TextListIntoCurrent : public ImportExport, public testing::WithParamInterface<TextListCase>
{
};

// Of Cancel, Close and Unknown, only Close lacks a German text, so one text is taken. With
// overwriting, Cancel also replaces Abbrechen and two are taken. Unknown matches nothing either
// way.
TEST_P(TextListIntoCurrent, FollowsItsSettings)
{
    const TextListCase &c = GetParam();
    engine->Translate(u"de"_s);
    const QString path = writeUtf16(
        u"list.txt"_s, {c.setting, u"Cancel=Storno"_s, u"Close=Schließen"_s, u"Unknown=Nichts"_s});
    if (c.taken < 0) {
        EXPECT_EQ(failure(path, true), ifNotCurrentLanguage);
        return;
    }
    EXPECT_EQ(engine->ImportFromFile(path, true), c.taken);
    // the button's own translation goes only when overwriting is allowed
    EXPECT_EQ(buttonText(), c.taken == 1 ? u"Abbrechen"_s : u"Storno"_s);
    // Close is taken in every case that is accepted.
    EXPECT_EQ(lexicon->Item(1), u"Schließen"_s);
}

// The target matches the current language by code in any letter case, by code and name, or by name
// alone. An overwrite value of yes or permit counts even with surrounding spaces or a trailing //
// comment, but yes followed by another word does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextListIntoCurrent,
    testing::Values(
        TextListCase{"CurrentLanguageByCode", u"$translation=de"_s, 1},
        TextListCase{"CurrentLanguageByCodeAndName", u"$translation=DE - Deutsch"_s, 1},
        TextListCase{"CurrentLanguageByName", u"$translation=Deutsch"_s, 1},
        TextListCase{"AnotherLanguage", u"$translation=fr - Français"_s, -1},
        TextListCase{"OverwriteWithComment", u"$overwrite_existing=yes // ask first"_s, 2},
        TextListCase{"OverwriteSpelledPermit", u" $Overwrite_Existing = PERMIT"_s, 2},
        TextListCase{"NoOverwrite", u"$overwrite_existing=no"_s, 1},
        TextListCase{"OverwriteValueWithMoreWords", u"$overwrite_existing=yes please"_s, 1}),
    [](const testing::TestParamInfo<TextListCase> &info) { return std::string(info.param.name); });

// ---- export

TEST_F(ImportExport, TextListForAnyLetterCaseOfTxtWithEqualsSignsEscaped)
{
    // An upper-case .TXT still means a text list. Untranslated texts end with '=', and the '='
    // inside a=b is written as '#61' so the line still splits at the right place.
    engine->Translate(u"de"_s);
    const QString path = dir.filePath(u"deutsch.TXT"_s);
    engine->ExportToFile(path);
    EXPECT_EQ(readLines(path),
              (QStringList{u"$translation=de - Deutsch"_s, u"$original=en - English"_s,
                           u"$overwrite_existing=false"_s, QString(50, u'-'), u"&Paste=Einf&ügen"_s,
                           u"Cancel=Abbrechen"_s, u"Close="_s, u"Name="_s, u"Open=Öffnen"_s,
                           u"a'#61'b="_s}));
}

TEST_F(ImportExport, LexiconFileCarriesTheDifferingTexts)
{
    engine->Translate(u"de"_s);
    // Only translated texts go in, each original followed by its translation under one number:
    // here 0 for the translator's text, 1 for the client's and 2 for the lexicon's. Close, Name
    // and a=b are left out.
    const QString path = dir.filePath(u"deutsch.lex"_s);
    engine->ExportToFile(path);
    EXPECT_EQ(readLines(path),
              (QStringList{LexiconHead, RefEnglish, GermanHeader, u"0\t%LEXICON_STRINGS"_s,
                           u"0\t%SMART_STRINGS"_s, u"0\t\"&Paste\""_s, u"0\t\"Einf&ügen\""_s,
                           u"1\t\"Cancel\""_s, u"1\t\"Abbrechen\""_s, u"2\t\"Open\""_s,
                           u"2\t\"Öffnen\""_s}));
}

TEST_F(ImportExport, DesignLanguageIsNotExported)
{
    // English is the design language, so the export is refused and no file is written.
    try {
        engine->ExportToFile(dir.filePath(u"english.txt"_s));
        FAIL() << "exported";
    } catch (const EImportExport &error) {
        EXPECT_EQ(error.Message, u"The design language of the application can not be exported"_s);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(u"english.txt"_s)));
}

TEST_F(ImportExport, EqualsSignInADesignTextRoundTripsThroughATextList)
{
    // '#61' turns back into '=' in the key, and only the first unescaped '=' splits the line, so
    // the translation keeps its own '='.
    const QString path = writeUtf16(
        u"fr.txt"_s, {u"$translation=fr - Français"_s, u"$original=en"_s, u"a'#61'b=c=d"_s});
    EXPECT_EQ(engine->ImportFromFile(path, false), 1);
    // a text list changes the data in memory only: no file, no switch
    EXPECT_EQ(engine->CurrentLanguage(), u"Français"_s);
    EXPECT_EQ(FindTranslation(client, u"Label2"_s, u"Form1"_s, QString(), 0), u"c=d"_s);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"fr.lng"_s)));
}

TEST_F(ImportExport, ExportedLexiconFileImportsIntoANewLanguageOnce)
{
    engine->Translate(u"de"_s);
    const QString path = dir.filePath(u"german.lex"_s);
    engine->ExportToFile(path);
    engine->Translate(u"English"_s);
    // German is removed from disk and from the list, so the import has to create a new language.
    QFile::remove(dir.filePath(u"de.lng"_s));
    engine->RefreshLanguages();
    ASSERT_FALSE(engine->LangExists(u"Deutsch"_s));

    // &Paste (translator), Cancel (client), Open (lexicon)
    EXPECT_EQ(engine->ImportFromFile(path, false), 3);
    EXPECT_EQ(engine->CurrentLanguage(), u"Deutsch"_s);
    // The new language's file takes its name from the imported file, german.lng, not from the
    // code.
    EXPECT_EQ(engine->GetLanguageFile(u"de"_s), dir.filePath(u"german.lng"_s));
    EXPECT_EQ(buttonText(), u"Abbrechen"_s);
    EXPECT_EQ(lexicon->Item(0), u"Öffnen"_s);
    EXPECT_EQ(QCoreApplication::translate("Any", "&Paste"), u"Einf&ügen"_s);

    // A second import finds every text already translated and takes none.
    EXPECT_EQ(engine->ImportFromFile(path, false), 0);
    EXPECT_EQ(buttonText(), u"Abbrechen"_s);
}

// ---- every registered format that export writes, read back by import

struct FormatCase
{
    std::string name;
    const TExchangeFormat *format;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << c.name;
}

// Format names become test names, with each character that is not a letter or digit turned into
// '_'.
std::vector<FormatCase> exportedFormats()
{
    std::vector<FormatCase> cases;
    for (const TExchangeFormat *format : ExchangeFormats()) {
        if (!format->Write || !format->Read) // a template has no translations
            continue;
        std::string name = format->Name;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(uchar(c)); },
                        '_');
        cases.push_back({name, format});
    }
    return cases;
}

class ExportedFormats : public ImportExport, public testing::WithParamInterface<FormatCase>
{
};

TEST_P(ExportedFormats, ReadBackIntoANewLanguage)
{
    const TExchangeFormat &format = *GetParam().format;
    engine->Translate(u"de"_s);
    const QString path = dir.filePath(u"german."_s + QString::fromUtf16(format.Suffix));
    // The suffix has to lead back to this very format; otherwise the export would be testing a
    // different one.
    ASSERT_EQ(&ExportFormatFor(path), &format);
    engine->ExportToFile(path);
    engine->Translate(u"English"_s);
    QFile::remove(dir.filePath(u"de.lng"_s));
    engine->RefreshLanguages();
    ASSERT_FALSE(engine->LangExists(u"Deutsch"_s));

    // &Paste (translator), Cancel (client), Open (lexicon)
    EXPECT_EQ(engine->ImportFromFile(path, false), 3);
    // The formats of translators' tools name their language by code only.
    const bool byCode = &format != &LexiconFileFormat && &format != &TextListFormat;
    // Those formats give the language the name German, while the lexicon file and the text list
    // keep the file's own name, Deutsch.
    EXPECT_EQ(engine->CurrentLanguage(), byCode ? u"German"_s : u"Deutsch"_s);
    EXPECT_EQ(buttonText(), u"Abbrechen"_s);
    EXPECT_EQ(lexicon->Item(0), u"Öffnen"_s);
    // Close had no German text, so nothing comes back for it.
    EXPECT_EQ(lexicon->Item(1), u"Close"_s);
    EXPECT_EQ(QCoreApplication::translate("Any", "&Paste"), u"Einf&ügen"_s);
}

INSTANTIATE_TEST_SUITE_P(Registry, ExportedFormats, testing::ValuesIn(exportedFormats()),
                         [](const testing::TestParamInfo<FormatCase> &info) {
                             return info.param.name;
                         });

TEST(ExchangeFormatRegistry, NameWithoutAClaimedSuffixIsALexiconFile)
{
    // The last suffix decides, in any letter case. A name with no suffix, or ending in an
    // unclaimed one, gets a lexicon file.
    EXPECT_EQ(&ExportFormatFor(u"german.lex"_s), &LexiconFileFormat);
    EXPECT_EQ(&ExportFormatFor(u"german"_s), &LexiconFileFormat);
    EXPECT_EQ(&ExportFormatFor(u"german.txt.bak"_s), &LexiconFileFormat);
    EXPECT_EQ(&ExportFormatFor(u"GERMAN.TXT"_s), &TextListFormat);
}

TEST_F(ImportExport, ImportIntoTheCurrentLanguageWithoutEditorIsSaved)
{
    engine->Translate(u"de"_s);
    const QString path = writeUtf16(
        u"more.lex"_s, {LexiconHead, RefEnglish, GermanHeader, u"0\t%LEXICON_STRINGS"_s,
                        u"0\t%SMART_STRINGS"_s, u"0\t\"Close\""_s, u"0\t\"Schließen\""_s});
    // With no editor open, an import into the current language is saved to that language's file;
    // only Close is new here.
    EXPECT_EQ(engine->ImportFromFile(path, true), 1);
    EXPECT_EQ(lexicon->Item(1), u"Schließen"_s); // read back from the saved file
    // Translations that already existed stay in place.
    EXPECT_EQ(buttonText(), u"Abbrechen"_s);
}

struct BuiltInCase
{
    const char *name;
    QString header;
    int taken;
};

void PrintTo(const BuiltInCase &c, std::ostream *os)
{
    *os << c.name;
}

class ImportFormLexicon : public ImportExport, public testing::WithParamInterface<BuiltInCase>
{
};

TEST_P(ImportFormLexicon, CountsItsItemsOnlyOutsideTheBuiltInLanguages)
{
    // The %WORDMILL section holds two form lexicon items, and the smart string Open is the third
    // text. For Czech, which has a built-in table, only the smart string counts; for Polish all
    // three do.
    engine->SetTranslateWordmill(true);
    const QString path = writeUtf16(
        u"lexicon.lex"_s, {LexiconHead, RefEnglish, GetParam().header, u"0\t%LEXICON_STRINGS"_s,
                           u"0\t%WORDMILL"_s, u"0\t\"Editor\""_s, u"1\t\"> Plus <\""_s,
                           u"0\t%SMART_STRINGS"_s, u"0\t\"Open\""_s, u"0\t\"Otevřít\""_s});
    EXPECT_EQ(engine->ImportFromFile(path, false), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportFormLexicon,
    testing::Values(BuiltInCase{"BuiltInCzech",
                                u"0\t%LANGUAGE_NAME=\"Čeština\"\t%CODE=cs;\t%FILEVER=WMLF1;"_s, 1},
                    BuiltInCase{"OtherLanguage",
                                u"0\t%LANGUAGE_NAME=\"Polski\"\t%CODE=pl;\t%FILEVER=WMLF1;"_s, 3}),
    [](const testing::TestParamInfo<BuiltInCase> &info) { return std::string(info.param.name); });

// ---- packed multi-language files

QByteArray le32(qint32 value)
{
    // Four bytes, least significant first.
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray packedString(const QString &text)
{
    // The length in UTF-16 units, then each unit low byte first, so "de" gives 02 00 00 00 64 00
    // 65 00.
    QByteArray bytes = le32(qint32(text.size()));
    for (QChar c : text)
        bytes += QByteArray(1, char(c.unicode() & 0xFF)) + char(c.unicode() >> 8);
    return bytes;
}

struct PackedCase
{
    const char *name;
    QByteArray bytes;
    TPackedImport::Shape shape;
    QString text;
};

void PrintTo(const PackedCase &c, std::ostream *os)
{
    *os << c.name;
}

class PackedStreams : public testing::TestWithParam<PackedCase>
{
};

TEST_P(PackedStreams, AreCheckedBeforeAnythingIsRead)
{
    // The predicate names de as the code of the current language.
    const TPackedImport packed =
        ReadPackedImport(GetParam().bytes, [](const QString &code) { return code == u"de"_s; });
    EXPECT_EQ(packed.Result, GetParam().shape);
    EXPECT_EQ(packed.Text, GetParam().text);
}

// The leading string a stream starts with; the pair count follows it.
const QByteArray Lead = packedString(u"Wordmill"_s);

// A stream is Found when it holds a pair for de, even one written as DE - Deutsch, and a zero
// count with nothing after it is Empty. It is NotPacked for a length or count that cannot fit, a
// negative value, a language not starting with a code, bytes left after the pairs, or no pair for
// de. A count larger than the pairs present still finds de when the bytes end cleanly after that
// pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackedStreams,
    testing::Values(
        PackedCase{
            "CurrentLanguagePair",
            WritePackedImport(u"lead"_s, {{u"fr"_s, u"x"_s}, {u"DE - Deutsch"_s, u"text"_s}}),
            TPackedImport::Found, u"text"_s},
        PackedCase{"NoPairs", Lead + le32(0), TPackedImport::Empty, QString()},
        PackedCase{"NoPairsButMoreBytes", Lead + le32(0) + "x", TPackedImport::NotPacked,
                   QString()},
        PackedCase{"OtherLanguagesOnly", WritePackedImport(u""_s, {{u"fr"_s, u"x"_s}}),
                   TPackedImport::NotPacked, QString()},
        PackedCase{"LanguageWithoutCode", WritePackedImport(u""_s, {{u"1de"_s, u"x"_s}}),
                   TPackedImport::NotPacked, QString()},
        PackedCase{"StringLongerThanTheFile", le32(0x7FFFFFFF) + "abc", TPackedImport::NotPacked,
                   QString()},
        PackedCase{"NegativeStringLength", Lead + le32(1) + le32(-2), TPackedImport::NotPacked,
                   QString()},
        PackedCase{"NegativePairCount", Lead + le32(-1), TPackedImport::NotPacked, QString()},
        PackedCase{"HugePairCount", Lead + le32(0x40000000) + packedString(u"de"_s),
                   TPackedImport::NotPacked, QString()},
        PackedCase{"CountLargerThanThePairsThere",
                   Lead + le32(5) + packedString(u"de"_s) + packedString(u"text"_s),
                   TPackedImport::Found, u"text"_s},
        PackedCase{"HalfAStringAfterThePair",
                   WritePackedImport(u""_s, {{u"de"_s, u"text"_s}}) + le32(3) + "a",
                   TPackedImport::NotPacked, QString()}),
    [](const testing::TestParamInfo<PackedCase> &info) { return std::string(info.param.name); });

TEST_F(ImportExport, PackedFileWhileTheEditorIsOpenOrItsLiesReadAsText)
{
    engine->Translate(u"de"_s);
    // With the editor open the packed import still goes in, as the new Close text shows.
    editor->open = true;
    const QString good = writeBytes(
        u"packed.dat"_s,
        WritePackedImport(u"x"_s, {{u"cs"_s, u"Close=Zavřít"_s}, {u"de"_s, u"Close=Schließen"_s}}));
    EXPECT_EQ(engine->ImportFromFile(good, true), 1);
    EXPECT_EQ(lexicon->Item(1), u"Schließen"_s);
    // An empty packed stream takes nothing.
    EXPECT_EQ(engine->ImportFromFile(writeBytes(u"empty.dat"_s, Lead + le32(0)), true), 0);
    // Streams whose lengths or counts lie are not taken as packed. Read as text instead, they
    // match nothing and take none.
    for (const QByteArray &lie : {le32(0x7FFFFFFF) + "Close=x", Lead + le32(-5) + "Open=y",
                                  Lead + le32(0x40000000) + packedString(u"de"_s)}) {
        const QString path = writeBytes(u"lie.dat"_s, lie);
        EXPECT_EQ(engine->ImportFromFile(path, true), 0);
    }
}

} // namespace

// The wordmill command-line tool, run as a user runs it: real files in a
// temporary folder, the built program started for each command.

#include "LanguageFiles.h"
#include "TestPrinters.h"
#include <wordmill/format/LanguageCatalog_p.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// The path of the built program comes from the WORDMILL_TOOL macro defined at build time; every
// test starts this one program.
const QString Tool = QStringLiteral(WORDMILL_TOOL);

// One finished run. exit stays -1 when the program timed out or did not end normally. json()
// parses standard output and gives an empty object when that output is not a JSON object, so
// lookups in it then yield empty values.
struct ToolRun
{
    int exit = -1;
    QString out;
    QString err;
    QJsonObject json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// An empty folder leaves the working directory as the test's own. When a folder is given, relative
// file names in the arguments and in the tool's messages are relative to it, which the lint cases'
// "de.lng:4" relies on.
ToolRun runTool(const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The tool keeps nothing, but would it, not in the user's folders.
    environment.insert(u"XDG_CACHE_HOME"_s, QDir::tempPath() + u"/wordmill-tool-test-cache"_s);
    process.setProcessEnvironment(environment);
    process.start(Tool, arguments);
    ToolRun run;
    // After a minute the run counts as a failure. The process is killed and waited for so it does
    // not outlive the test, and the returned run keeps exit -1 and empty output.
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "wordmill did not end: " << arguments.join(u' ').toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash gives -1 rather than the code the system reports, so it never matches the 0, 1 or 2
    // the tests expect.
    run.exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The design texts of a small application in Czech, and its German
// language; every line number below is a line of these files.
const QStringList Czech = {
    u"[LANGUAGE_FILE]"_s,
    LanguageHeader(u"čeština"_s, u"\t%CODE=cs;\t%FILEVER=WMLF2;"_s),
    u"0\t\"&Otevřít\"\t%COMPONENT=OpenButton;\t%OWNER=Form1;"_s,
    u"0\t\"Uloženo %1 z %2\"\t%COMPONENT=Status;\t%OWNER=Form1;"_s,
    u"0\t\"Název: \"\t%COMPONENT=NameLabel;\t%OWNER=Form1;"_s,
    u"0\t%LEXICON_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
    u"0\t\"Kopíruji %s do %d souborů\""_s,
    u"1\t\"%n soubor'#30'%n soubory'#30'%n souborů\""_s,
    u"2\t\"Zavřít\""_s,
    u"0\t%SMART_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Translator1;"_s,
    u"0\t\"Hledat\""_s,
    u"0\t\"Hledat\""_s,
};

const QStringList German = {
    u"[LANGUAGE_FILE]"_s,
    LanguageHeader(u"Deutsch"_s, u"\t%CODE=de;\t%SUPERIOR_LANGUAGE=čeština;\t%FILEVER=WMLF2;"_s),
    u"0\t\"Ö&ffnen\"\t%COMPONENT=OpenButton;\t%OWNER=Form1;"_s, // line 3
    u"0\t\"%1 von %2 gespeichert\"\t%COMPONENT=Status;\t%OWNER=Form1;"_s,
    u"0\t\"Name: \"\t%COMPONENT=NameLabel;\t%OWNER=Form1;"_s, // line 5
    u"0\t%LEXICON_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
    u"0\t\"Kopiere %s nach %d Dateien\""_s, // line 8
    u"1\t\"%n Datei'#30'%n Dateien\""_s,
    u"2\t\"Schließen\""_s, // line 10
    u"0\t%SMART_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Translator1;"_s,
    u"0\t\"Hledat\""_s,
    u"0\t\"Suchen\""_s, // line 14: a resource string's translation
};

// Each test gets a fresh temporary folder holding cs.lng, the Czech design texts that every
// command takes with --source; the folder goes away with the fixture.
class WordmillTool : public testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(WriteLanguageFile(path(u"cs.lng"_s), Czech));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Writes a language file into the folder and returns its full path; a failed write is recorded
    // as a non-fatal failure.
    QString write(const QString &name, const QStringList &lines)
    {
        EXPECT_TRUE(WriteLanguageFile(path(name), lines));
        return path(name);
    }
    QTemporaryDir dir;
};

// ---- lint: each seeded fault is found, at its line, and nothing else

struct LintCase
{
    const char *name;
    std::function<void(QStringList &)> seed;    // changes the German file
    QStringList findings;                       // "file:line: kind", the German file is de.lng
    std::map<QString, QStringList> others = {}; // more languages to check
};

// Lets googletest print a case by its name instead of the struct's bytes.
void PrintTo(const LintCase &c, std::ostream *os)
{
    *os << c.name;
}

class LintFaults : public WordmillTool, public testing::WithParamInterface<LintCase>
{
};

// Seeds one fault into a copy of German, runs lint in the folder and compares the findings as a
// set, ignoring each finding's message.
TEST_P(LintFaults, AreFoundAtTheirLineAndAlone)
{
    const LintCase &c = GetParam();
    QStringList german = German;
    if (c.seed)
        c.seed(german);
    // de.lng is always the first language checked; further languages follow in the map's key
    // order.
    QStringList arguments{u"lint"_s, u"--source"_s, u"cs.lng"_s, u"de.lng"_s};
    write(u"de.lng"_s, german);
    for (const auto &[name, lines] : c.others) {
        write(name, lines);
        arguments << name;
    }
    const ToolRun run = runTool(arguments, dir.path());
    QStringList found;
    // Keeps "file:line: kind" and drops the message after it, e.g. "de.lng:4: placeholder: ..."
    // becomes "de.lng:4: placeholder". A line that does not match is kept whole, so unexpected
    // output shows up in the comparison.
    static const QRegularExpression where(u"^([^:]+:\\d+: [a-z]+): "_s);
    for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = where.match(line);
        found << (match.hasMatch() ? match.captured(1) : line);
    }
    // Both lists are sorted, so the order in which lint reports does not matter.
    found.sort();
    QStringList expected = c.findings;
    expected.sort();
    EXPECT_EQ(found, expected) << run.out.toStdString() << run.err.toStdString();
    // Lint exits 0 with no findings and 1 with any.
    EXPECT_EQ(run.exit, c.findings.isEmpty() ? 0 : 1) << run.err.toStdString();
}

// A header-only language whose superior is given; with Deutsch as its superior it closes a loop
// with a German that names it back.
QString gswFile(const QString &superior)
{
    return LanguageHeader(u"Schwyzerdütsch"_s, u"\t%SUPERIOR_LANGUAGE="_s + superior + u';');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LintFaults,
    testing::Values(
        LintCase{"CleanLanguage", {}, {}},
        LintCase{"QtPlaceholderLost",
                 [](QStringList &l) {
                     l[3] = u"0\t\"%1 gespeichert\"\t%COMPONENT=Status;\t%OWNER=Form1;"_s;
                 },
                 {u"de.lng:4: placeholder"_s}},
        LintCase{"PrintfConversionsSwapped",
                 [](QStringList &l) { l[7] = u"0\t\"Kopiere nach %d Dateien: %s\""_s; },
                 {u"de.lng:8: placeholder"_s}},
        LintCase{"AcceleratorLost",
                 [](QStringList &l) {
                     l[2] = u"0\t\"Öffnen\"\t%COMPONENT=OpenButton;\t%OWNER=Form1;"_s;
                 },
                 {u"de.lng:3: accelerator"_s}},
        LintCase{"AcceleratorDoubled",
                 [](QStringList &l) {
                     // Two & where the source has one are reported in the same way as none.
                     l[2] = u"0\t\"Ö&ff&nen\"\t%COMPONENT=OpenButton;\t%OWNER=Form1;"_s;
                 },
                 {u"de.lng:3: accelerator"_s}},
        LintCase{
            "TrailingSpaceLost",
            [](QStringList &l) { l[4] = u"0\t\"Name:\"\t%COMPONENT=NameLabel;\t%OWNER=Form1;"_s; },
            {u"de.lng:5: whitespace"_s}},
        LintCase{"LineBreakAdded",
                 [](QStringList &l) { l[9] = u"2\t\"Schließen'#13''#10'\""_s; },
                 {u"de.lng:10: whitespace"_s}},
        LintCase{"PluralFormMissing",
                 [](QStringList &l) { l[8] = u"1\t\"%n Datei\""_s; },
                 {u"de.lng:9: plural"_s}},
        LintCase{"SourceTextUnchanged",
                 [](QStringList &l) { l[9] = u"2\t\"Zavřít\""_s; },
                 {u"de.lng:10: identical"_s}},
        LintCase{"ResourceStringUnchanged",
                 [](QStringList &l) { l[13] = u"0\t\"Hledat\""_s; },
                 {u"de.lng:14: identical"_s}},
        LintCase{"TextGivenTwice",
                 [](QStringList &l) {
                     // A second text for NameLabel right after the first; the duplicate is the
                     // later line.
                     l.insert(5, u"0\t\"Name: \"\t%COMPONENT=NameLabel;\t%OWNER=Form1;"_s);
                 },
                 {u"de.lng:6: duplicate"_s}},
        LintCase{"LineWithoutTab",
                 [](QStringList &l) { l.insert(5, u"0 \"Name: \" %COMPONENT=NameLabel;"_s); },
                 {u"de.lng:6: malformed"_s}},
        LintCase{"IdThatIsNoNumber",
                 [](QStringList &l) { l[9] = u"x\t\"Schließen\""_s; },
                 {u"de.lng:10: malformed"_s}},
        LintCase{"ItemBeforeItsLexicon",
                 [](QStringList &l) { l.removeAt(6); },
                 {u"de.lng:7: malformed"_s, u"de.lng:8: malformed"_s, u"de.lng:9: malformed"_s}},
        LintCase{"OriginalWithoutTranslation",
                 [](QStringList &l) { l.removeLast(); },
                 {u"de.lng:13: malformed"_s}},
        LintCase{"SuperiorUnknown",
                 [](QStringList &l) {
                     // A superior that no given file names.
                     l[1] = LanguageHeader(u"Deutsch"_s,
                                           u"\t%CODE=de;\t%SUPERIOR_LANGUAGE=Klingonisch;"_s);
                 },
                 {u"de.lng:2: superior"_s}},
        LintCase{"SuperiorChainLoops",
                 [](QStringList &l) {
                     // German's superior becomes Schwyzerdütsch, whose superior is Deutsch, so the
                     // loop is reported at the header line of both files.
                     l[1] = LanguageHeader(u"Deutsch"_s,
                                           u"\t%CODE=de;\t%SUPERIOR_LANGUAGE=Schwyzerdütsch;"_s);
                 },
                 {u"de.lng:2: superior"_s, u"gsw.lng:2: superior"_s},
                 {{u"gsw.lng"_s, {u"[LANGUAGE_FILE]"_s, gswFile(u"Deutsch"_s)}}}}),
    [](const testing::TestParamInfo<LintCase> &info) { return std::string(info.param.name); });

TEST_F(WordmillTool, LintWritesItsFindingsAsJson)
{
    QStringList german = German;
    german[2] = u"0\t\"Öffnen\"\t%COMPONENT=OpenButton;\t%OWNER=Form1;"_s;
    write(u"de.lng"_s, german);
    const ToolRun run =
        runTool({u"lint"_s, u"--json"_s, u"--source"_s, path(u"cs.lng"_s), path(u"de.lng"_s)});
    EXPECT_EQ(run.exit, 1);
    const QJsonArray findings = run.json().value(u"findings"_s).toArray();
    ASSERT_EQ(findings.size(), 1) << run.out.toStdString();
    const QJsonObject finding = findings.at(0).toObject();
    EXPECT_EQ(finding.value(u"line"_s).toInt(), 3);
    EXPECT_EQ(finding.value(u"kind"_s).toString(), u"accelerator"_s);
    EXPECT_EQ(finding.value(u"file"_s).toString(), path(u"de.lng"_s));
}

// The languages the project ships and tests with have no fault.
TEST(WordmillToolOnTheProject, LanguagesLintClean)
{
    QStringList files;
    // Folders are taken relative to the source tree named by WORDMILL_SOURCE_DIR and are searched
    // with their subfolders.
    for (const char *folder : {"setup", "tests/data", "examples"}) {
        QDirIterator it(QStringLiteral(WORDMILL_SOURCE_DIR "/") + QLatin1StringView(folder),
                        {u"*.lng"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.contains(u"/language_corpus/"_s)) // broken on purpose
                files << file;
        }
    }
    // At least four files are required, so a wrong source folder or an empty search cannot pass as
    // clean.
    ASSERT_GE(files.size(), 4);
    // Without --source each file is linted alone; clean means exit 0 and nothing on standard
    // output.
    const ToolRun run = runTool(QStringList{u"lint"_s} + files);
    EXPECT_EQ(run.exit, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

// ---- convert: through every format and back, the texts stay

struct RoundTripCase
{
    // The extension without its dot, appended to "de." for the exchange file and used as the
    // test's name.
    const char *extension;
    // A .ts message has one source text: a design text with plural forms
    // is written joined and not found again on the way back.
    bool keepsPluralDesignTexts;
};

void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.extension;
}

class ConvertRoundTrip : public WordmillTool, public testing::WithParamInterface<RoundTripCase>
{
};

// The German texts by key, as a catalog reads them.
QMap<QString, QString> textsOf(const QString &file)
{
    // A failed read is recorded as a failure. For a key given twice the later entry's text wins,
    // since QMap::insert replaces.
    TLanguageCatalog catalog;
    EXPECT_TRUE(catalog.Read(file));
    QMap<QString, QString> texts;
    for (const TLanguageCatalog::TEntry &entry : catalog.Entries())
        texts.insert(entry.Key, entry.Text);
    return texts;
}

TEST_P(ConvertRoundTrip, KeepsEveryText)
{
    // For example de.ts, de.wlx or de.txt in the test folder.
    const QString exchange = u"de."_s + QLatin1StringView(GetParam().extension);
    write(u"de.lng"_s, German);
    // First leg: de.lng, with the Czech source, into the exchange format.
    ToolRun run =
        runTool({u"convert"_s, u"--source"_s, u"cs.lng"_s, u"de.lng"_s, exchange}, dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    // Second leg: the exchange file back into back.lng, with --language naming the language; the
    // header checks below expect name, code and superior all to come back.
    run = runTool({u"convert"_s, u"--source"_s, u"cs.lng"_s, u"--language"_s, u"Deutsch"_s,
                   exchange, u"back.lng"_s},
                  dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    QMap<QString, QString> expected = textsOf(path(u"de.lng"_s));
    // Lexicon1 item 1 is the plural design text; only formats that keep it expect it back.
    if (!GetParam().keepsPluralDesignTexts)
        expected.remove(TLanguageCatalog::ItemKey(u"Form1.Lexicon1"_s, 1));
    EXPECT_EQ(textsOf(path(u"back.lng"_s)), expected);
    TLanguageCatalog back;
    ASSERT_TRUE(back.Read(path(u"back.lng"_s)));
    EXPECT_EQ(back.Header().Name, u"Deutsch"_s);
    EXPECT_EQ(back.Header().Code, u"de"_s);
    EXPECT_EQ(back.Header().Superior, u"čeština"_s);
}

// Only .ts drops the plural design text.
INSTANTIATE_TEST_SUITE_P(Formats, ConvertRoundTrip,
                         testing::Values(RoundTripCase{"ts", false}, RoundTripCase{"wlx", true},
                                         RoundTripCase{"txt", true}),
                         [](const testing::TestParamInfo<RoundTripCase> &info) {
                             return std::string(info.param.extension);
                         });

TEST_F(WordmillTool, ConvertWithoutSourceKeepsThePairs)
{
    write(u"de.lng"_s, German);
    ASSERT_EQ(
        runTool({u"convert"_s, u"--source"_s, u"cs.lng"_s, u"de.lng"_s, u"de.ts"_s}, dir.path())
            .exit,
        0);
    // A .ts carries its source texts: it converts alone, into pairs.
    const ToolRun run = runTool({u"convert"_s, u"de.ts"_s, u"de.wlx"_s}, dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    TLanguageCatalog pairs;
    ASSERT_TRUE(pairs.Read(path(u"de.wlx"_s)));
    EXPECT_TRUE(pairs.IsLexiconFile());
    // Pairs are keyed by context and source text; an empty context and the Czech "Zavřít" find
    // German's "Schließen", which was lexicon item 2.
    const TLanguageCatalog::TEntry *close =
        pairs.Find(TLanguageCatalog::PairKey(QString(), u"Zavřít"_s));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->Text, u"Schließen"_s);
}

// ---- stats: translated, inherited, untranslated and fuzzy, per kind

// German translates some texts, one of them marked old; Austrian German
// translates one more and inherits the rest from German.
const QStringList SomeGerman = {
    u"[LANGUAGE_FILE]"_s,
    LanguageHeader(u"Deutsch"_s, u"\t%CODE=de;\t%SUPERIOR_LANGUAGE=čeština;"_s),
    u"0\t\"Ö&ffnen\"\t%COMPONENT=OpenButton;\t%OWNER=Form1;"_s,
    u"0\t\"%1 von %2 gespeichert\"\t%COMPONENT=Status;\t%OWNER=Form1;\t%OLD"_s,
    u"0\t%LEXICON_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
    u"0\t\"Kopiere %s nach %d Dateien\""_s,
    u"1\t\"%n Datei'#30'%n Dateien\""_s,
    u"0\t%SMART_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Translator1;"_s,
    u"0\t\"Hledat\""_s,
    u"0\t\"Suchen\""_s,
};

// Austrian has no %CODE and names Deutsch as its superior; its only translation is Lexicon1 item
// 2, so everything else German gives is inherited.
const QStringList Austrian = {
    u"[LANGUAGE_FILE]"_s,
    LanguageHeader(u"Österreichisch"_s, u"\t%SUPERIOR_LANGUAGE=Deutsch;"_s),
    u"0\t%LEXICON_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
    u"2\t\"Zumachen\""_s,
    u"0\t%SMART_STRINGS"_s,
};

struct StatsCase
{
    const char *name;
    int file;         // 0 German, 1 Austrian
    const char *kind; // a row, or "all"
    // The four counts are read from the JSON object of that kind.
    int translated, inherited, untranslated, fuzzy;
};

void PrintTo(const StatsCase &c, std::ostream *os)
{
    *os << c.name;
}

class Stats : public WordmillTool, public testing::WithParamInterface<StatsCase>
{
};

TEST_P(Stats, CountEachKind)
{
    const StatsCase &c = GetParam();
    write(u"de.lng"_s, SomeGerman);
    write(u"at.lng"_s, Austrian);
    const ToolRun run =
        runTool({u"stats"_s, u"--json"_s, u"--source"_s, u"cs.lng"_s, u"de.lng"_s, u"at.lng"_s},
                dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    // The languages array follows the order of the files on the command line: de.lng at 0, at.lng
    // at 1.
    const QJsonObject language = run.json().value(u"languages"_s).toArray().at(c.file).toObject();
    const QString kind = QString::fromUtf8(c.kind);
    // "all" is a member of the language itself; every other kind sits under "kinds".
    const QJsonObject counts = kind == u"all"_s
                                   ? language.value(u"all"_s).toObject()
                                   : language.value(u"kinds"_s).toObject().value(kind).toObject();
    EXPECT_EQ(counts.value(u"translated"_s).toInt(), c.translated);
    EXPECT_EQ(counts.value(u"inherited"_s).toInt(), c.inherited);
    EXPECT_EQ(counts.value(u"untranslated"_s).toInt(), c.untranslated);
    EXPECT_EQ(counts.value(u"fuzzy"_s).toInt(), c.fuzzy);
}

// Against cs.lng's three component texts, three lexicon items and one resource string, German
// translates OpenButton, marks Status old (fuzzy) and lacks NameLabel; it has items 0 and 1, item
// 1 being the plural. "all" sums components, items and resource strings: 1+2+1 = 4 translated and
// 1+1 = 2 untranslated, without counting the plural again. Austrian translates item 2 and inherits
// 2+2+1 = 5, and German's old Status does not count as fuzzy for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Stats,
    testing::Values(StatsCase{"GermanComponents", 0, "component texts", 1, 0, 1, 1},
                    StatsCase{"GermanLexiconItems", 0, "lexicon items", 2, 0, 1, 0},
                    StatsCase{"GermanResourceStrings", 0, "resource strings", 1, 0, 0, 0},
                    StatsCase{"GermanPluralForms", 0, "plural forms", 1, 0, 0, 0},
                    StatsCase{"GermanAll", 0, "all", 4, 0, 2, 1},
                    StatsCase{"AustrianComponents", 1, "component texts", 0, 2, 1, 0},
                    StatsCase{"AustrianLexiconItems", 1, "lexicon items", 1, 2, 0, 0},
                    StatsCase{"AustrianAll", 1, "all", 1, 5, 1, 0}),
    [](const testing::TestParamInfo<StatsCase> &info) { return std::string(info.param.name); });

// The plain report is one line per file, "file: name (code): " followed by counts worded as msgfmt
// words them, with the same numbers as GermanAll.
TEST_F(WordmillTool, StatsSaysItAsMsgfmtDoes)
{
    write(u"de.lng"_s, SomeGerman);
    const ToolRun run = runTool({u"stats"_s, u"--source"_s, u"cs.lng"_s, u"de.lng"_s}, dir.path());
    EXPECT_EQ(run.exit, 0);
    EXPECT_TRUE(run.out.startsWith(
        u"de.lng: Deutsch (de): 4 translated messages, 1 fuzzy translation, 2 untranslated "
        "messages.\n"_s))
        << run.out.toStdString();
}

// gettext's own count of a catalog and the tool's count of the same catalog
// as Qt's lconvert writes it agree: the translated texts alike, and the
// untranslated with the fuzzy ones, which a .ts leaves unfinished.
TEST_F(WordmillTool, StatsAgreeWithMsgfmtOnTheSameCatalog)
{
    const QString msgfmt = QStandardPaths::findExecutable(u"msgfmt"_s);
    // Only Qt's own binary folders are searched for lconvert, so the lconvert used belongs to the
    // Qt this test runs with.
    const QString lconvert = QStandardPaths::findExecutable(
        u"lconvert"_s, {QLibraryInfo::path(QLibraryInfo::BinariesPath),
                        QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)});
    // Both external tools are optional; without them the test is skipped, not failed.
    if (msgfmt.isEmpty() || lconvert.isEmpty())
        GTEST_SKIP() << "msgfmt or lconvert is not installed";
    QFile po(path(u"de.po"_s));
    ASSERT_TRUE(po.open(QIODevice::WriteOnly));
    // The catalog holds Open, Close and the plural entry translated, Save translated but fuzzy,
    // and Quit and Print untranslated: 3, 1 and 2.
    po.write("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
             "\"Language: de\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
             "msgid \"Open\"\nmsgstr \"Öffnen\"\n\n"
             "msgid \"Close\"\nmsgstr \"Schließen\"\n\n"
             "#, fuzzy\nmsgid \"Save\"\nmsgstr \"Sichern\"\n\n"
             "msgid \"Quit\"\nmsgstr \"\"\n\n"
             "msgid \"Print\"\nmsgstr \"\"\n\n"
             "msgid \"%n file\"\nmsgid_plural \"%n files\"\nmsgstr[0] \"%n Datei\"\n"
             "msgstr[1] \"%n Dateien\"\n");
    po.close();
    QProcess gettext;
    // msgfmt writes its statistics to standard error; the compiled catalog is discarded.
    gettext.start(msgfmt, {u"--statistics"_s, u"-o"_s, u"/dev/null"_s, path(u"de.po"_s)});
    ASSERT_TRUE(gettext.waitForFinished(30000));
    const QString counted = QString::fromUtf8(gettext.readAllStandardError()).trimmed();
    EXPECT_EQ(counted, u"3 translated messages, 1 fuzzy translation, 2 untranslated messages."_s);
    QProcess qt;
    qt.start(lconvert, {u"-target-language"_s, u"de"_s, u"-source-language"_s, u"en"_s, u"-i"_s,
                        path(u"de.po"_s), u"-o"_s, path(u"de.ts"_s)});
    ASSERT_TRUE(qt.waitForFinished(30000));
    ASSERT_EQ(qt.exitCode(), 0) << qt.readAllStandardError().toStdString();

    // After lconvert the fuzzy Save is among the unfinished messages, so the tool's 3 untranslated
    // are msgfmt's 2 untranslated plus its 1 fuzzy.
    const ToolRun run = runTool({u"stats"_s, u"de.ts"_s}, dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(
        u"de.ts: German (de): 3 translated messages, 3 untranslated messages.\n"_s))
        << run.out.toStdString();
}

// ---- diff and merge: new design texts against a language

// The next version of the design texts: a label's text changed, the status
// dropped, a button added, a lexicon item changed.
const QStringList NewCzech = {
    u"[LANGUAGE_FILE]"_s,
    LanguageHeader(u"čeština"_s, u"\t%CODE=cs;"_s),
    u"0\t\"&Otevřít\"\t%COMPONENT=OpenButton;\t%OWNER=Form1;"_s,
    u"0\t\"Jméno: \"\t%COMPONENT=NameLabel;\t%OWNER=Form1;"_s,
    u"0\t\"Nápověda\"\t%COMPONENT=HelpButton;\t%OWNER=Form1;"_s,
    u"0\t%LEXICON_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
    u"0\t\"Kopíruji %s do %d souborů\""_s,
    u"1\t\"%n soubor'#30'%n soubory'#30'%n souborů\""_s,
    u"2\t\"Zavřít okno\""_s,
    u"0\t%SMART_STRINGS"_s,
    u"0\t%LEXICON_NAME=Form1.Translator1;"_s,
    u"0\t\"Hledat\""_s,
    u"0\t\"Hledat\""_s,
};

// Compares the old and new design texts and reports what each change means for de.lng; exit 1
// means there are changes, and comparing cs.lng with itself gives 0.
TEST_F(WordmillTool, DiffTellsWhatNewDesignTextsDoToALanguage)
{
    write(u"cs-new.lng"_s, NewCzech);
    write(u"de.lng"_s, German);
    const ToolRun run = runTool(
        {u"diff"_s, u"--json"_s, u"--language"_s, u"de.lng"_s, u"cs.lng"_s, u"cs-new.lng"_s},
        dir.path());
    EXPECT_EQ(run.exit, 1) << run.err.toStdString();
    QStringList changes;
    for (const QJsonValue &value : run.json().value(u"changes"_s).toArray()) {
        const QJsonObject change = value.toObject();
        // Each change becomes "change place: effect" so the whole list compares in one assertion;
        // the expected order follows the new file, with the dropped Status last.
        changes << change.value(u"change"_s).toString() + u' ' +
                       change.value(u"place"_s).toString() + u": "_s +
                       change.value(u"language"_s).toString();
    }
    EXPECT_EQ(changes, (QStringList{
                           u"changed Form1.NameLabel, property 0: needs review"_s,
                           u"added Form1.HelpButton, property 0: untranslated"_s,
                           u"changed Form1.Lexicon1 item 2: needs review"_s,
                           u"dropped Form1.Status, property 0: kept as old"_s,
                       }));
    EXPECT_EQ(runTool({u"diff"_s, u"cs.lng"_s, u"cs.lng"_s}, dir.path()).exit, 0);
}

TEST_F(WordmillTool, MergeMarksChangedAndDroppedTranslationsOld)
{
    write(u"cs-new.lng"_s, NewCzech);
    write(u"de.lng"_s, German);
    // merge takes the old source, the new source and the language, and writes the result to
    // merged.lng.
    const ToolRun run = runTool({u"merge"_s, u"--json"_s, u"-o"_s, u"merged.lng"_s, u"cs.lng"_s,
                                 u"cs-new.lng"_s, u"de.lng"_s},
                                dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    // The one added text is HelpButton; the changed lexicon item 2 is listed as unmarked rather
    // than marked old.
    EXPECT_EQ(run.json().value(u"added"_s).toInt(), 1);
    EXPECT_EQ(run.json().value(u"unmarked"_s).toArray(), QJsonArray{u"Form1.Lexicon1 item 2"_s});
    TLanguageCatalog merged;
    ASSERT_TRUE(merged.Read(path(u"merged.lng"_s)));
    QStringList old;
    for (const TLanguageCatalog::TEntry &entry : merged.Entries())
        if (entry.Old)
            old << entry.Place();
    // Only the dropped Status and the changed NameLabel end up old, in German's file order.
    EXPECT_EQ(old, (QStringList{u"Form1.Status, property 0"_s, u"Form1.NameLabel, property 0"_s}));
    // Everything else as it was.
    EXPECT_EQ(textsOf(path(u"merged.lng"_s)), textsOf(path(u"de.lng"_s)));
}

// ---- pseudo: a language of pseudo-translations that keeps what it must

TEST_F(WordmillTool, PseudoLanguageKeepsPlaceholdersAndAccelerators)
{
    // Builds the pseudo-language from cs.lng alone.
    ToolRun run = runTool({u"pseudo"_s, u"cs.lng"_s, u"pseudo.lng"_s}, dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    TLanguageCatalog pseudo;
    ASSERT_TRUE(pseudo.Read(path(u"pseudo.lng"_s)));
    EXPECT_EQ(pseudo.Header().Name, u"Pseudo"_s);
    EXPECT_EQ(pseudo.Header().Superior, u"čeština"_s);
    TLanguageCatalog source;
    ASSERT_TRUE(source.Read(path(u"cs.lng"_s)));
    // There is one pseudo entry per source entry, each bracketed and each different from its
    // source text.
    ASSERT_EQ(pseudo.Entries().size(), source.Entries().size());
    for (const TLanguageCatalog::TEntry &entry : pseudo.Entries()) {
        EXPECT_TRUE(entry.Text.startsWith(u'[')) << entry.Text.toStdString();
        EXPECT_NE(entry.Text, source.Find(entry.Key)->Text);
    }
    // Nothing the program needs is lost: the pseudo-language lints clean
    // but for the identical texts it cannot have.
    run = runTool({u"lint"_s, u"--source"_s, u"cs.lng"_s, u"pseudo.lng"_s}, dir.path());
    EXPECT_EQ(run.exit, 0) << run.out.toStdString();
    // And it is written in the exchange formats too.
    run = runTool({u"pseudo"_s, u"cs.lng"_s, u"pseudo.ts"_s}, dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    // Only that the .ts file exists with some content is checked.
    EXPECT_TRUE(QFile(path(u"pseudo.ts"_s)).size() > 0);
}

// ---- the translator's round trip of the README, on the setup's English

TEST_F(WordmillTool, TranslatorRoundTripOfTheReadme)
{
    // English serves as both source and language; the exported .po is expected to hold the two
    // texts below with an empty msgstr.
    const QString english = QStringLiteral(WORDMILL_SOURCE_DIR "/setup/lang/ENGLISH.lng");
    ToolRun run = runTool({u"convert"_s, u"--source"_s, english, u"--language"_s, u"Deutsch"_s,
                           u"--code"_s, u"de"_s, english, u"de.po"_s},
                          dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    // The translator fills in two texts.
    QFile po(path(u"de.po"_s));
    ASSERT_TRUE(po.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(po.readAll());
    po.close();
    // Acts as the translator: each msgid with its empty msgstr is replaced by one carrying the
    // German text, and a msgid not found in exactly that form stops the test.
    for (const auto &[source, translation] : {std::pair{u"close"_s, u"schließen"_s},
                                              std::pair{u"with message:"_s, u"mit Meldung:"_s}}) {
        const QString from = u"msgid \""_s + source + u"\"\nmsgstr \"\""_s;
        ASSERT_TRUE(text.contains(from)) << source.toStdString();
        text.replace(from, u"msgid \""_s + source + u"\"\nmsgstr \""_s + translation + u'"');
    }
    ASSERT_TRUE(po.open(QIODevice::WriteOnly | QIODevice::Truncate));
    po.write(text.toUtf8());
    po.close();

    // The .po is linted alone, without --source.
    run = runTool({u"lint"_s, u"de.po"_s}, dir.path());
    EXPECT_EQ(run.exit, 0) << run.out.toStdString() << run.err.toStdString();
    // The target folder build/setup/lang does not exist yet; the read below expects convert to
    // create it.
    run = runTool({u"convert"_s, u"--source"_s, english, u"--language"_s, u"Deutsch"_s, u"de.po"_s,
                   u"build/setup/lang/Deutsch.lng"_s},
                  dir.path());
    ASSERT_EQ(run.exit, 0) << run.err.toStdString();
    TLanguageCatalog german;
    ASSERT_TRUE(german.Read(path(u"build/setup/lang/Deutsch.lng"_s)));
    EXPECT_EQ(german.Header().Name, u"Deutsch"_s);
    EXPECT_EQ(german.Header().Code, u"de"_s);
    EXPECT_EQ(german.Header().Superior, u"english"_s);
    QStringList texts;
    for (const TLanguageCatalog::TEntry &entry : german.Entries())
        texts << entry.Place() + u" = "_s + entry.Text;
    // Only the two filled texts appear, in file order, so texts left untranslated in the .po are
    // not written to the language.
    EXPECT_EQ(texts, (QStringList{u"Form1.konecb, property 0 = schließen"_s,
                                  u"Form1.Lexicon1 item 6 = mit Meldung:"_s}));
}

// ---- usage and errors: exit codes and messages

struct UsageCase
{
    const char *name;
    QStringList arguments;
    int exit;
    const char *stderrHas; // part of the message on standard error
    // Empty by default, and every output contains the empty string, so cases without it check
    // standard error only.
    const char *stdoutHas = "";
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class Usage : public WordmillTool, public testing::WithParamInterface<UsageCase>
{
};

TEST_P(Usage, EndsWithItsCodeAndMessage)
{
    const UsageCase &c = GetParam();
    // Runs in the test folder, where cs.lng exists and missing.lng and nothing.ts do not.
    const ToolRun run = runTool(c.arguments, dir.path());
    EXPECT_EQ(run.exit, c.exit);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.stderrHas))) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.stdoutHas))) << run.out.toStdString();
}

// Usage errors and missing files end with 2, help with 0; help text goes to standard output and
// errors to standard error.
INSTANTIATE_TEST_SUITE_P(
    Cases, Usage,
    testing::Values(
        UsageCase{"NoCommand", {}, 2, "Usage: wordmill COMMAND"},
        UsageCase{"UnknownCommand", {u"translate"_s}, 2, "unknown command \"translate\""},
        UsageCase{"Help", {u"--help"_s}, 0, "", "convert"},
        UsageCase{"CommandHelp", {u"lint"_s, u"--help"_s}, 0, "", "Usage: wordmill lint"},
        UsageCase{"UnknownOption",
                  {u"stats"_s, u"--frobnicate"_s, u"cs.lng"_s},
                  2,
                  "wordmill stats: Unknown option 'frobnicate'"},
        UsageCase{"MissingArgument",
                  {u"convert"_s, u"cs.lng"_s},
                  2,
                  "wordmill convert: wrong number of arguments"},
        UsageCase{"MissingFile",
                  {u"lint"_s, u"missing.lng"_s},
                  2,
                  "wordmill lint: missing.lng: no such file"},
        UsageCase{"LanguageFileWithoutSource",
                  {u"convert"_s, u"cs.lng"_s, u"cs.ts"_s},
                  2,
                  "holds translations only; give its source texts with --source"},
        UsageCase{"UnreadableImport",
                  {u"convert"_s, u"cs.lng"_s, u"x.wlx"_s, u"--source"_s, u"nothing.ts"_s},
                  2,
                  "nothing.ts: no such file"}),
    [](const testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.name); });

} // namespace

// What loading a language leaves in the stores, for a corpus of language
// files, compared with saved expectations. The corpus is the fixture files
// of tests/data/language_corpus, the fuzz seeds, and a few hundred files
// made from a fixed random seed out of the format's pieces (sections,
// keywords, odd IDs, encodings, line ends, damaged bytes). The reader and
// the stores may change how they work; what they hold afterwards may not.
//
// To record the expectations again after a deliberate change of behaviour:
//   WORDMILL_RECORD_EXPECTATIONS=1 build/tests/core_loaded_stores_test

#include "TestEngine.h"
#include "TestPrinters.h"

#include <wordmill/WordmillSys.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/format/FlagBuffer.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <random>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// Expectations file shared by every case. It is read once before any test runs and, when
// recording, rewritten at the end of the suite.
const QString ExpectationsPath = QStringLiteral(WORDMILL_TEST_DATA "/language_corpus.expected");

// One corpus entry. Corpus turns every character of the name that is not a letter or digit into an
// underscore, because the name is both the gtest parameter name and the key in the expectations
// file.
struct Case
{
    // A failure names the file, not its bytes.
    friend void PrintTo(const Case &C, std::ostream *Os) { *Os << C.name; }

    std::string name;
    QByteArray bytes;
};

// ---- the generated part of the corpus

// A deterministic source of choices (std::mt19937 gives the same numbers
// everywhere; its distributions are not used because they differ between
// standard libraries).
class Dice
{
public:
    // Each seed gives one generated file, so generated_N is rebuilt byte for byte from N.
    explicit Dice(unsigned seed) : m_random(seed) {}
    // Reduces a raw engine value modulo n, giving [0, n). For example, a raw 123 with n = 10 gives
    // 3. An n of zero or below gives 0 and avoids a division by zero.
    int Below(int n) { return n <= 0 ? 0 : int(m_random() % unsigned(n)); }
    // Compares against the 100 values 0..99, so Chance(85) holds for 85 of them, Chance(0) never
    // holds and Chance(100) always does.
    bool Chance(int percent) { return Below(100) < percent; }
    // Works on C arrays and std::array alike through std::size.
    template <typename List> const auto &Pick(const List &list)
    {
        return list[std::size_t(Below(int(std::size(list))))];
    }

private:
    // Every Below call advances this state. Adding, removing or reordering calls in the generators
    // therefore changes every later choice, and with it the generated files and their recorded
    // expectations.
    std::mt19937 m_random;
};

// Line IDs: a few small valid numbers next to signed, padded, oversized, non-decimal, non-ASCII
// and empty ones.
const QString Ids[] = {u"0"_s,     u"1"_s,     u"2"_s,           u"5"_s,  u"33"_s,
                       u"-1"_s,    u"+3"_s,    u" 4"_s,          u"4 "_s, u"07"_s,
                       u"65535"_s, u"65536"_s, u"99999999999"_s, u"x"_s,  u""_s,
                       u"1e3"_s,   u"0x10"_s,  u"\uFF15"_s,      u"-0"_s, u"\t"_s};
// Translations, including an empty one, embedded double quotes, text already in the '#n' escape
// form, a control character and section keywords used as plain text.
const QString Texts[] = {u"Hallo"_s,     u"Ano"_s,        u"Ja"_s,        u""_s,
                         u"Zrušit"_s,    u"a\"b\"c"_s,    u"Says %OLD"_s, u"%NOTRANS"_s,
                         u"tab\there"_s, u"'#13''#10'"_s, u"\u0001ctl"_s, u"%LEXICON_STRINGS"_s,
                         u"x"_s,         u"Ne"_s};
const QString Names[] = {u"Label1"_s, u"Edit1"_s, u"Form1"_s, u""_s, u"Button1"_s};
// Two entries differ only in case, one is empty, and X.Y is also the name of a smart lexicon in
// base.lng.
const QString Lexicons[] = {u"Form1.Lexicon1"_s, u"form1.lexicon1"_s, u"Form1.Other"_s, u""_s,
                            u"X.Y"_s};

// In 1 of 10 draws the text has only an opening quote, in 1 it is bare, and in the other 8 it is
// fully quoted.
QString Quoted(Dice &dice)
{
    switch (dice.Below(10)) {
    case 0:
        return u"\""_s + dice.Pick(Texts); // a single double quote
    case 1:
        return dice.Pick(Texts);
    default:
        return u'"' + dice.Pick(Texts) + u'"';
    }
}

// Builds a tab-separated component line. The ID is 0 in 85 of 100 draws, and the text is replaced
// by %NOTRANS in 15.
QString ComponentLine(Dice &dice)
{
    QStringList parts{dice.Chance(85) ? u"0"_s : dice.Pick(Ids)};
    parts << (dice.Chance(15) ? u"%NOTRANS"_s : Quoted(dice));
    if (dice.Chance(90))
        parts << u"%COMPONENT="_s + dice.Pick(Names) + (dice.Chance(95) ? u";"_s : QString());
    if (dice.Chance(90))
        parts << u"%OWNER="_s + dice.Pick(Names) + u';';
    if (dice.Chance(30))
        parts << u"%ITEM="_s + dice.Pick(Ids) + u';';
    if (dice.Chance(10))
        parts << u"%OLD"_s;
    if (dice.Chance(10))
        std::swap(parts[1], parts[std::size_t(1 + dice.Below(int(parts.size()) - 1))]);
    return parts.join(u'\t');
}

// In 12 of 100 draws this is a lexicon name line, which may lack its semicolon or carry a trailing
// %WORDMILL. Otherwise it is an item line.
QString LexiconLine(Dice &dice)
{
    if (dice.Chance(12))
        return u"0\t%LEXICON_NAME="_s + dice.Pick(Lexicons) +
               (dice.Chance(90) ? u";"_s : QString()) +
               (dice.Chance(20) ? u"\t%WORDMILL"_s : QString());
    return dice.Pick(Ids) + u'\t' + Quoted(dice);
}

// Usually gives two lines with the same ID, in the layout of base.lng's smart section. The second
// line's ID differs in 15 of 100 draws, and in 10 of 100 draws there is only a lexicon name line.
QStringList SmartLines(Dice &dice)
{
    if (dice.Chance(10))
        return {u"0\t%LEXICON_NAME="_s + dice.Pick(Lexicons) + u';'};
    // The ID is 0 to 3 in 80 of 100 draws.
    const QString id = dice.Chance(80) ? QString::number(dice.Below(4)) : dice.Pick(Ids);
    QStringList pair{id + u'\t' + Quoted(dice)};
    if (dice.Chance(85))
        pair << (dice.Chance(85) ? id : dice.Pick(Ids)) + u'\t' + Quoted(dice);
    return pair;
}

// The superior candidates are Base (listed by World), Fuzz (the file itself, and also Base's own
// superior), Nowhere (not listed) and an empty name.
QString Header(Dice &dice, const QString &name)
{
    QString header = u"0\t%LANGUAGE_NAME=\""_s + name + u'"';
    if (dice.Chance(60))
        header +=
            u"\t%CODE="_s + dice.Pick(std::array{u"de;"_s, u"EN;"_s, u"xx;"_s, u"e;"_s, u"fr"_s});
    if (dice.Chance(40))
        header += u"\t%SUPERIOR_LANGUAGE="_s +
                  dice.Pick(std::array{u"Base;"_s, u"Fuzz;"_s, u"Nowhere;"_s, u";"_s});
    return header;
}

QByteArray Encode(Dice &dice, const QString &text)
{
    // Below(6) gives cases 0, 1 and 2 one sixth each, and the default (UTF-16 little endian with a
    // byte order mark) half of all files.
    switch (dice.Below(6)) {
    case 0:
        return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom)(text);
    case 1:
        return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)(text);
    case 2:
        return QStringEncoder(QStringConverter::Latin1)(
            text); // no mark: the system's 8-bit encoding
    default:
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text);
    }
}

// Lays out one file in section order: the marker, zero to two extra headers, then a final header
// named Fuzz, component lines, the lexicon section, the smart section and an optional flag icon. A
// few lines are then moved out of place, and the whole is joined, encoded and possibly damaged.
QByteArray GeneratedFile(unsigned seed)
{
    Dice dice(seed);
    QStringList lines;
    // Three of the five entries are the plain marker, so it is chosen in 3 of 5 files.
    lines << dice.Pick(std::array{u"[LANGUAGE_FILE]"_s, u"[LANGUAGE_FILE]"_s,
                                  u"  [LANGUAGE_FILE]\t"_s, u"[language_file]"_s,
                                  u"[LANGUAGE_FILE]"_s});
    for (int i = dice.Below(3); i > 0; --i)
        lines << Header(dice, dice.Pick(std::array{u"Fuzz"_s, u"fuzz"_s, u"Other"_s}));
    lines << Header(dice, u"Fuzz"_s);
    for (int i = dice.Below(12); i > 0; --i)
        lines << ComponentLine(dice);
    if (dice.Chance(90))
        lines << dice.Pick(std::array{u"0\t%LEXICON_STRINGS"_s, u"5\t%LEXICON_STRINGS"_s,
                                      u"x\t%LEXICON_STRINGS"_s, u"0\t\"%LEXICON_STRINGS\""_s});
    for (int i = dice.Below(12); i > 0; --i)
        lines << LexiconLine(dice);
    if (dice.Chance(90))
        lines << dice.Pick(std::array{u"0\t%SMART_STRINGS"_s, u"0\tx%SMART_STRINGS"_s});
    for (int i = dice.Below(10); i > 0; --i)
        lines << SmartLines(dice);
    if (dice.Chance(30)) {
        lines << u"0\t%FLAG_ICON"_s;
        for (int i = dice.Below(4); i > 0; --i)
            lines << QString::number(i) + u'\t' +
                         dice.Pick(
                             std::array{u"424D0A"_s, u"ff00Zz12"_s, u"0"_s, u""_s, u"\"00\""_s});
    }
    // The insert position is 1 to size, so the marker line stays first and size itself appends.
    for (int i = dice.Below(3); i > 0; --i) // lines of another section out of place
        lines.insert(1 + dice.Below(int(lines.size())),
                     dice.Chance(50) ? ComponentLine(dice) : LexiconLine(dice));
    // CRLF is used in half of the files, LF and CR in a quarter each.
    const QString end = dice.Pick(std::array{u"\r\n"_s, u"\r\n"_s, u"\n"_s, u"\r"_s});
    QString text = lines.join(end);
    if (dice.Chance(70))
        text += end;
    QByteArray bytes = Encode(dice, text);
    // One file in four gets 1 to 4 bytes overwritten with random values, after encoding, so byte
    // order marks and multi-byte sequences can break.
    for (int i = dice.Chance(25) ? dice.Below(4) + 1 : 0; i > 0 && !bytes.isEmpty(); --i)
        bytes[dice.Below(int(bytes.size()))] = char(dice.Below(256)); // damaged bytes
    return bytes;
}

// Folder files come in name order, then 400 generated files. A missing folder adds nothing, and a
// file that cannot be opened is left out.
std::vector<Case> Corpus()
{
    std::vector<Case> cases;
    auto addFolder = [&cases](const QString &folder, const std::string &prefix) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &info : files) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                cases.push_back({prefix + info.fileName().toStdString(), file.readAll()});
        }
    };
    addFolder(QStringLiteral(WORDMILL_TEST_DATA "/language_corpus"), "fixture_");
    addFolder(QStringLiteral(WORDMILL_TEST_DATA "/../../fuzz/seeds/load_language_fuzz"), "seed_");
    addFolder(QStringLiteral(WORDMILL_TEST_DATA "/../../setup/lang"), "program_");
    for (unsigned seed = 1; seed <= 400; ++seed)
        cases.push_back({"generated_" + std::to_string(seed), GeneratedFile(seed)});
    for (Case &c : cases)
        for (char &ch : c.name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
    return cases;
}

// ---- the dump of the stores

// Every code unit outside printable ASCII as \uXXXX, so that the dump is
// exact (lone surrogates included) and readable.
QString Escaped(const QString &text)
{
    QString out;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 32 && u < 127 && u != u'\\')
            out += ch;
        else
            out += u"\\u%1"_s.arg(int(u), 4, 16, QChar(u'0'));
    }
    return out;
}

// Writes the stores as text: current language, code and superior, every structure line, every
// lexicon's included items with their descent, every smart lexicon, and the flag buffer in hex.
// loaded is the result of LoadLanguage.
QString Dump(TestEngine &engine, bool loaded)
{
    TLangCoreData &d = *engine.LData();
    QString out;
    out += u"loaded %1 language [%2] code [%3] superior [%4] [%5]\n"_s.arg(
        loaded ? u"yes"_s : u"no"_s, Escaped(engine.CurrentLanguage()),
        Escaped(engine.CurrentLanguageISO()), Escaped(d.CurrentSuperiorLang.Name),
        Escaped(d.CurrentSuperiorLang.Code));
    out += u"lines %1\n"_s.arg(d.DataStruct.Count());
    for (int i = 0; i < d.DataStruct.Count(); ++i) {
        const TSimpleStructLine line = d.DataStruct.GetSimple(i);
        out += u"  [%1] [%2] %3 %4\n"_s.arg(Escaped(line.LineID), Escaped(line.Translation))
                   .arg(int(line.Descent))
                   .arg(int(line.Changeable));
    }
    out += u"lexicons %1\n"_s.arg(int(d.DataLexicon.LexiconCount()));
    for (int l = 0; l < d.DataLexicon.LexiconCount(); ++l) {
        const QString name = d.DataLexicon.LexiconName(l);
        out += u"  [%1] count %2 max %3\n"_s.arg(Escaped(name))
                   .arg(int(d.DataLexicon.ItemsCount(name)))
                   .arg(d.DataLexicon.MaxItemNr(name));
        // Numbers up to MaxItemNr that are not included are skipped, so a gap shows only as a
        // count below max + 1.
        for (int n = 0; n <= d.DataLexicon.MaxItemNr(name); ++n) {
            if (!d.DataLexicon.IsIncluded(name, n))
                continue;
            quint16 descent = 0;
            const QString text = d.DataLexicon.ReadItem(name, n, descent);
            out += u"    %1 [%2] %3\n"_s.arg(n).arg(Escaped(text)).arg(int(descent));
        }
    }
    // Smart items are printed for every number up to the maximum without an inclusion check, each
    // with its GetLocStr string.
    auto smart = [&out, &d](const QString &name) {
        out += u"  smart [%1] count %2\n"_s.arg(Escaped(name))
                   .arg(int(d.SmartLexicon.ItemsCount(name)));
        for (int n = 0; n <= d.SmartLexicon.MaxItemNr(name); ++n) {
            quint16 descent = 0;
            const QString text = d.SmartLexicon.ReadItem(name, n, descent);
            out += u"    [%1] [%2] %3\n"_s
                       .arg(Escaped(d.SmartLexicon.GetLocStr(name, n)), Escaped(text))
                       .arg(int(descent));
        }
    };
    out += u"smart lexicons %1\n"_s.arg(int(d.SmartLexicon.LexiconCount()));
    // The unnamed smart lexicon is printed first, whatever LexiconCount says, and then each named
    // one.
    smart(QString());
    for (int l = 0; l < d.SmartLexicon.LexiconCount(); ++l)
        smart(d.SmartLexicon.LexiconName(l));
    out += u"flag [%1]\n"_s.arg(QString::fromLatin1(GetFlagBuffer().data().toHex()));
    return out;
}

// A form with an engine whose language "Fuzz" is the file under test, and a
// language "Base" for the superior chains.
class World
{
public:
    // Names the form Form1 and the lexicon Lexicon1, so that Form1.Lexicon1 in a file names this
    // lexicon. base.lng is written before RefreshLanguages so that the refresh finds it.
    World()
    {
        form.setObjectName(u"Form1"_s);
        engine = new TestEngine(&form);
        engine->langsDir = temp.path() + u'/';
        engine->setObjectName(u"WordmillEngine1"_s);
        engine->SetDesignLanguageName(u"design"_s);
        // The compiled cache lives inside the temporary directory and goes with it.
        engine->SetLanguageCacheFolder(temp.filePath(u"cache"_s));
        lexicon = new TDesignedLexicon(&form);
        lexicon->setObjectName(u"Lexicon1"_s);
        // Design items that the lexicon sections of base.lng and of the file under test translate.
        lexicon->SetItems({u"a"_s, u"b"_s, u"c"_s});
        lexicon->SetWordmillEngine(engine);
        QFile base(temp.filePath(u"base.lng"_s));
        base.open(QIODevice::WriteOnly);
        base.write(
            "[LANGUAGE_FILE]\r\n0\t%LANGUAGE_NAME=\"Base\"\t%CODE=bs;\t%SUPERIOR_LANGUAGE=Fuzz;\r\n"
            "0\t\"t\"\t%COMPONENT=Label1;\t%OWNER=Form1;\r\n"
            "0\t\"u\"\t%COMPONENT=Edit1;\t%OWNER=Form1;\r\n0\t%LEXICON_STRINGS\r\n"
            "0\t%LEXICON_NAME=Form1.Lexicon1;\r\n1\t\"B\"\r\n2\t\"C\"\r\n0\t%SMART_STRINGS\r\n"
            "0\t\"Ano\"\r\n0\t\"Yes\"\r\n0\t%LEXICON_NAME=X.Y;\r\n0\t\"x\"\r\n0\t\"y\"\r\n");
        base.close();
        engine->RefreshLanguages();
        // The file under test is listed under a fixed name whatever its
        // header says.
        TLangCoreData &d = *engine->LData();
        // Appended after the refresh, at a time when fuzz.lng does not exist yet. Load rewrites
        // that path for every case.
        d.LanguageList.append({u"Fuzz"_s, QString(), temp.filePath(u"fuzz.lng"_s), true, {}});
    }

    // The dump of every kind of load; Cached receives what a plain load
    // taken from the compiled cache leaves (the library's own texts
    // included), Uncached the same for the plain load that made it.
    QString Load(const QByteArray &bytes, QString &Uncached, QString &Cached)
    {
        // Nothing here resets the engine between the three loads or between cases. Each dump is
        // taken after whatever earlier loads left in place unless a load replaces the stores, so
        // changing the flag list or the corpus order can change the recorded dumps.
        QFile file(temp.filePath(u"fuzz.lng"_s));
        // On a write failure the dump is just this text, which then differs from any recorded
        // dump.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return u"cannot write"_s;
        file.write(bytes);
        file.close();
        QString out;
        for (const int flags : {0, int(llAddLines | llMarkOld | llReadFlag), int(llAsSuperior)}) {
            const bool loaded = engine->LoadLanguage(u"Fuzz"_s, flags, QString());
            const QString dump = Dump(*engine, loaded);
            out += u"-- flags %1\n"_s.arg(flags) + dump;
            // Only the plain load is replayed from the cache and compared.
            if (flags == 0) {
                Uncached = dump + OwnTexts();
                // Lets the first load's cache writes finish, so the second plain load of the same
                // file can be taken from that cache.
                WaitForLanguageCacheWrites();
                const bool again = engine->LoadLanguage(u"Fuzz"_s, 0, QString());
                Cached = Dump(*engine, again) + OwnTexts();
            }
        }
        return out;
    }

    // Which built-in table the library's own texts come from.
    QString OwnTexts() const
    {
        return u"own texts [%1]\n"_s.arg(engine->FormLexicon()->InternalLanguage().Code);
    }

    // Declared before form, so the directory outlives the form and the engine and lexicon created
    // with it as parent.
    QTemporaryDir temp;
    TDataModule form;
    TestEngine *engine = nullptr;
    TDesignedLexicon *lexicon = nullptr;
};

// Splits the file at each "== ". Each section's first line is the case name and the rest is its
// dump. A missing file gives an empty map, so every case fails on the missing expectation unless
// recording.
std::map<std::string, QString> ReadExpectations()
{
    std::map<std::string, QString> expected;
    QFile file(ExpectationsPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return expected;
    const QStringList sections =
        QString::fromUtf8(file.readAll()).split(u"== "_s, Qt::SkipEmptyParts);
    for (const QString &section : sections) {
        const qsizetype newline = section.indexOf(u'\n');
        expected[section.left(newline).toStdString()] = section.mid(newline + 1);
    }
    return expected;
}

bool Recording()
{
    // Recording needs the variable set to a non-empty value.
    return !qEnvironmentVariableIsEmpty("WORDMILL_RECORD_EXPECTATIONS");
}

class LoadedStores : public testing::TestWithParam<Case>
{
protected:
    // A function-local static, so one World with its directory, engine and stores is built on
    // first use and serves every case of the run.
    static World &world()
    {
        static World w;
        return w;
    }
    static inline std::map<std::string, QString> expected = ReadExpectations();
    // An ordered map, so the file is written in case-name order whatever order the cases ran in.
    static inline std::map<std::string, QString> recorded;

    static void TearDownTestSuite()
    {
        // The file is truncated and holds only the cases run this time. Recording with a test
        // filter therefore drops every other case.
        if (!Recording())
            return;
        QFile file(ExpectationsPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;
        for (const auto &[name, dump] : recorded)
            file.write(("== " + name + "\n").c_str() + dump.toUtf8());
    }
};

} // namespace

// The cache comparison is made even while recording, so a run that records still reports a cache
// that differs from its file.
TEST_P(LoadedStores, HoldWhatTheyHeldWhenRecorded)
{
    const Case &c = GetParam();
    QString uncached, cached;
    const QString dump = world().Load(c.bytes, uncached, cached);
    // The compiled cache holds exactly what the file gave.
    EXPECT_EQ(cached, uncached);
    if (Recording()) {
        recorded[c.name] = dump;
        return;
    }
    const auto it = expected.find(c.name);
    ASSERT_NE(it, expected.end()) << "no expectation recorded for " << c.name;
    EXPECT_EQ(dump, it->second);
}

// Corpus() runs when the suite is registered. Each case is named by its adjusted name, which must
// be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Corpus, LoadedStores, testing::ValuesIn(Corpus()),
                         [](const testing::TestParamInfo<Case> &info) { return info.param.name; });

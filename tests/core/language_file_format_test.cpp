/*
 * Checks the language file writer and reader against each other and against fixed texts.
 * `fullLanguage` builds data using every part of the format. Writer tests compare its output line
 * by line, or read it back with `ReadLanguageFile`/`ReadLanguageText` and compare with `==`.
 * Table-driven suites feed single sections to the reader and check the kept data, the reported
 * error and its line, and the ambiguities the writer warns about. The last suites read only the
 * header (name, code, flag) straight from encoded bytes, including large files whose header or
 * flag sits far from the start.
 */
#include "LogCapture.h"
#include "TestPrinters.h"

#include <wordmill/format/LanguageFile.h>
#include <wordmill/text/TextLines.h>

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace wordmill {
// A language's data prints as the file the writer makes of it.
void PrintTo(const TLanguageFileData &data, std::ostream *os)
{
    *os << '\n' << WriteLanguageText(data, u"[LANGUAGE_FILE]").toStdString();
}
} // namespace wordmill

namespace {

const QString Signature = u"[LANGUAGE_FILE]"_s;

// Lines are joined with CR LF and the last one is closed too, the same layout the writer produces,
// so reader cases see writer-shaped text.
QString fileText(const QStringList &lines)
{
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

// Every line built here is `DescentOwn`. By default it is translatable and has no item address;
// only `Changeable` and `ItemAddr` vary between cases.
TFullStructLine component(const QString &name, const QString &owner, int id,
                          const QString &translation, quint16 changeable = ChangeableTranslatable,
                          const QString &item = {})
{
    TFullStructLine line;
    line.CompName = name;
    line.OwnerName = owner;
    // Callers pass only IDs that fit 16 bits. The reader drops lines whose ID does not fit, such
    // as -1 or 65536 in the reader cases.
    line.PropertyID = quint16(id);
    line.Translation = translation;
    line.ItemAddr = item;
    line.Descent = DescentOwn;
    line.Changeable = changeable;
    return line;
}

// A language with every part of the format.
TLanguageFileData fullLanguage()
{
    TLanguageFileData data;
    // Name, code, superior language and file version, in the order the header line lists them as
    // `%LANGUAGE_NAME`, `%CODE`, `%SUPERIOR_LANGUAGE` and `%FILEVER`.
    data.Headers = {{u"Deutsch"_s, u"de"_s, u"čeština"_s, LangFileVersion}};
    // The three lines exercise quoting and flags. Form1's translation holds bare quotes, which
    // stay unescaped between the outer quotes. List1 has no translation and is `ChangeableOld`, so
    // it is written as `%NOTRANS` with `%OLD`. Memo1's `'#13''#10'` sequences are plain text and
    // pass through unchanged.
    data.Components = {
        component(u"Form1"_s, QString(), 0, u"Titel mit \"Zitat\""_s),
        component(u"List1"_s, u"Form1"_s, 33, QString(), ChangeableOld, u"2"_s),
        component(u"Memo1"_s, u"Form1"_s, 32, u"Zeile'#13''#10'zwei"_s, ChangeableTranslatable,
                  u"0"_s),
    };
    // Each lexicon is name, Wordmill flag and (ID, text) items. The flagged one gets a `%WORDMILL`
    // tag after its name.
    data.Lexicons = {{u"Form1.Lexicon1"_s, false, {{0, u"Hallo"_s}, {7, u"Ende"_s}}},
                     {u"WordmillEngine1"_s, true, {{2, u"> Bearbeiten <"_s}}}};
    // Pairs without a lexicon are written first after `%SMART_STRINGS`, before any `%LEXICON_NAME`
    // line.
    data.GlobalPairs = {{u"Ano"_s, u"Ja"_s}};
    data.SmartLexicons = {{u"Form1.Lexicon1"_s, {{u"Yes"_s, u"Jawohl"_s}, {u"No"_s, u"Nein"_s}}}};
    // The 51 bytes give two hex flag lines. Line ID 0 carries the first 50 bytes, and line ID 1
    // carries the last one.
    data.Flag = QByteArray(51, '\x42');
    return data;
}

} // namespace

TEST(LanguageFileWriter, WritesEveryPartInItsPlace)
{
    // Splitting on CR LF leaves an empty last element, because the final line is also terminated.
    const QStringList lines =
        WriteLanguageText(fullLanguage(), u"[LANGUAGE_FILE]").split(u"\r\n"_s);
    // Inside a smart lexicon, both texts of a pair carry the pair's index as their ID: Yes/Jawohl
    // are 0 and No/Nein are 1.
    EXPECT_EQ(
        lines,
        (QStringList{
            u"[LANGUAGE_FILE]"_s,
            u"0\t%LANGUAGE_NAME=\"Deutsch\"\t%CODE=de;\t%SUPERIOR_LANGUAGE=čeština;\t%FILEVER=WMLF1;"_s,
            u"0\t\"Titel mit \"Zitat\"\"\t%COMPONENT=Form1;\t%OWNER=;"_s,
            u"33\t%NOTRANS\t%COMPONENT=List1;\t%OWNER=Form1;\t%ITEM=2;\t%OLD"_s,
            u"32\t\"Zeile'#13''#10'zwei\"\t%COMPONENT=Memo1;\t%OWNER=Form1;\t%ITEM=0;"_s,
            u"0\t%LEXICON_STRINGS"_s,
            u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
            u"0\t\"Hallo\""_s,
            u"7\t\"Ende\""_s,
            u"0\t%LEXICON_NAME=WordmillEngine1;\t%WORDMILL"_s,
            u"2\t\"> Bearbeiten <\""_s,
            u"0\t%SMART_STRINGS"_s,
            u"0\t\"Ano\""_s,
            u"0\t\"Ja\""_s,
            u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
            u"0\t\"Yes\""_s,
            u"0\t\"Jawohl\""_s,
            u"1\t\"No\""_s,
            u"1\t\"Nein\""_s,
            u"0\t%FLAG_ICON"_s,
            u"0\t"_s + QString(50, u'x').replace(u"x"_s, u"42"_s),
            u"1\t42"_s,
            QString(), // the last line ends with CR LF as well
        }));
}

// `mark` is what the encoded bytes must start with. That is a byte order mark for the Unicode
// encodings, and the signature's own first characters when no mark is written.
struct EncodingCase
{
    const char *name;
    QStringConverter::Encoding encoding;
    QByteArray mark;
    friend void PrintTo(const EncodingCase &c, std::ostream *os) { *os << c.name; }
};

class LanguageFileRoundTrip : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(LanguageFileRoundTrip, ReadsBackWhatWasWritten)
{
    const TLanguageFileData written = fullLanguage();
    // An empty ambiguity report is the precondition for expecting the data to come back equal.
    ASSERT_EQ(LanguageFileAmbiguity(written), QString());
    const QByteArray bytes = WriteLanguageFile(written, Signature, GetParam().encoding);
    EXPECT_TRUE(bytes.startsWith(GetParam().mark));
    TLanguageFileData read;
    // No encoding is passed to the reader, so for every case it must work out how the bytes are
    // encoded by itself.
    ASSERT_TRUE(ReadLanguageFile(bytes, Signature, u"Deutsch"_s, read));
    EXPECT_EQ(read, written);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, LanguageFileRoundTrip,
    testing::Values(EncodingCase{"Utf16LE", QStringConverter::Utf16LE, "\xFF\xFE"},
                    EncodingCase{"Utf16BE", QStringConverter::Utf16BE, "\xFE\xFF"},
                    EncodingCase{"Utf8", QStringConverter::Utf8, "\xEF\xBB\xBF"},
                    EncodingCase{"SystemWithoutMark", QStringConverter::System, "[LANG"}),
    [](const auto &info) { return std::string(info.param.name); });

// A text with plural forms makes the file say so in its version, and reads
// back as it was written.
TEST(LanguageFileWriter, PluralFormsMarkTheVersionAndReadBack)
{
    TLanguageFileData written = fullLanguage();
    // Marking the version as plural is done by the caller here; the test then checks that the
    // writer emits `WMLF2` as given.
    written.Headers.first().FileVersion = LangFileVersionPlural;
    // The appended pair is the third in Form1.Lexicon1, after Yes (0) and No (1). Its lines are
    // therefore expected with ID 2.
    written.SmartLexicons.first().Pairs.append({u"%n file(s)"_s, u"%n Datei'#30'%n Dateien"_s});
    const QString text = WriteLanguageText(written, Signature);
    EXPECT_TRUE(text.contains(u"\t%FILEVER=WMLF2;\r\n"_s));
    EXPECT_TRUE(text.contains(u"2\t\"%n Datei'#30'%n Dateien\"\r\n"_s));
    TLanguageFileData read;
    ASSERT_TRUE(ReadLanguageText(text, Signature, u"Deutsch"_s, read));
    EXPECT_EQ(read, written);
    EXPECT_TRUE(IsKnownLangFileVersion(read.Headers.first().FileVersion));
}

// What the reader makes of a file: each row a file and the data expected
// (built from an empty one).
struct ReadCase
{
    const char *name;
    // The test prepends the signature itself, padded with spaces and a tab.
    QStringList lines; // after the signature line
    QString language;
    // Applied to a default-constructed `TLanguageFileData`; anything it leaves untouched must stay
    // empty in what is read.
    std::function<void(TLanguageFileData &)> expected;
    friend void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }
};

const ReadCase readCases[] = {
    {"HeadersUntilTheNamedOneAreKeptAndSectionsFollowIt",
     {u"0\t\"before\"\t%COMPONENT=A;\t%OWNER=;"_s,
      u"0\t%LANGUAGE_NAME=\"Other\"\t%CODE=EN-us;\t%SUPERIOR_LANGUAGE=X;"_s,
      u"%LANGUAGE_NAME=\"Deutsch\" %FILEVER=WMLF0;"_s, // a header line needs no ID
      u"0\t\"after\"\t%COMPONENT=B;\t%OWNER=;"_s, u"0\t%LANGUAGE_NAME=\"Deutsch\"\t%CODE=fr;"_s},
     u"Deutsch"_s,
     [](TLanguageFileData &d) {
         // Only headers up to the one naming the requested language are kept, and "EN-us" is
         // expected back as "en". The component line before that header is not kept; only the one
         // after it is.
         d.Headers = {{u"Other"_s, u"en"_s, u"X"_s, QString()},
                      {u"Deutsch"_s, QString(), QString(), u"WMLF0"_s}};
         d.Components = {component(u"B"_s, QString(), 0, u"after"_s)};
         // The later header line is an ordinary line of the section:
         // it has no component and is skipped.
     }},
    {"HeadersNamingTheLanguageOtherwiseGiveNoSections",
     {u"0\t%LANGUAGE_NAME=\"deutsch\""_s, u"0\t\"x\"\t%COMPONENT=B;\t%OWNER=;"_s},
     u"Deutsch"_s,
     [](TLanguageFileData &d) {
         // Names compare case-sensitively here. "deutsch" is recorded as a header but opens no
         // section, so component B is not read.
         d.Headers = {{u"deutsch"_s, {}, {}, {}}};
     }},
    {"ComponentLinesKeepTheirFieldsAndSkipWhatIsNoLine",
     {u"0\t%LANGUAGE_NAME=\"L\""_s, u"5\t\"a\tb\"\t%COMPONENT=Edit1;\t%OWNER=Form1;\t%ITEM=1,2;"_s,
      u"0\t\"says %OLD\"\t%OWNER=Form1;\t%COMPONENT=Label1;"_s,
      u"7\tx %NOTRANS \"kept\"\t%COMPONENT=C;"_s, u"0\t\"no component\"\t%OWNER=Form1;"_s,
      u"-1\t\"negative\"\t%COMPONENT=N;"_s, u"65536\t\"too big\"\t%COMPONENT=N;"_s,
      u"x\t\"no ID\"\t%COMPONENT=N;"_s, u"0\t\"\""_s, u"no tab %COMPONENT=N;"_s},
     u"L"_s,
     [](TLanguageFileData &d) {
         // Several reading rules meet in these lines. A tab inside the quotes comes back as
         // `'#9'`. `%OLD` inside the quoted text stays in the translation and still sets
         // `ChangeableOld`. Fields may come in any order. A `%NOTRANS` line gets `Changeable` 0
         // and takes its text from the quotes. Lines without a component, a usable ID or a tab are
         // dropped.
         d.Headers = {{u"L"_s, {}, {}, {}}};
         d.Components = {
             component(u"Edit1"_s, u"Form1"_s, 5, u"a'#9'b"_s, ChangeableTranslatable, u"1,2"_s),
             component(u"Label1"_s, u"Form1"_s, 0, u"says %OLD"_s,
                       ChangeableTranslatable | ChangeableOld),
             component(u"C"_s, QString(), 7, u"kept"_s, 0)};
     }},
    {"LexiconItemsFollowTheirLexiconLine",
     {u"0\t%LANGUAGE_NAME=\"L\""_s, u"0\t%LEXICON_STRINGS"_s, u"0\t\"before any lexicon\""_s,
      u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"3\t\"three\""_s, u"1\t\"\""_s,
      u"70000\t\"out of range\""_s, u"0\t%WORDMILL"_s, u"1\t\"one\""_s, u"0\t\"\"\"\""_s},
     u"L"_s,
     [](TLanguageFileData &d) {
         // Items before the first lexicon line are dropped, as are items with an empty text or an
         // ID of 70000. A line with only `%WORDMILL` opens a nameless flagged lexicon. Its last
         // item keeps the inner quotes, so the text is two quote characters.
         d.Headers = {{u"L"_s, {}, {}, {}}};
         d.Lexicons = {{u"Form1.Lexicon1"_s, false, {{3, u"three"_s}}},
                       {QString(), true, {{1, u"one"_s}, {0, u"\"\""_s}}}};
     }},
    {"SmartPairsShareAnIdAndHaveBothTexts",
     {u"0\t%LANGUAGE_NAME=\"L\""_s, u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s,
      u"0\t\"Ano\""_s, u"not a line"_s, u"0\t\"Ja\""_s, u"1\t\"Ne\""_s, u"1\t\"\""_s,
      u"2\t\"Zrušit\""_s, u"3\t\"Storno\""_s, u"3\t\"Abbrechen\""_s,
      u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"Yes\""_s, u"0\t\"Jawohl\""_s,
      u"0\t\"dangling\""_s},
     u"L"_s,
     [](TLanguageFileData &d) {
         // A pair needs two consecutive lines with the same ID and a non-empty second text. Ne/""
         // falls out on the empty translation, and Zrušit falls out because the next line has ID
         // 3. "dangling" has no partner line and is dropped.
         d.Headers = {{u"L"_s, {}, {}, {}}};
         d.GlobalPairs = {{u"Ano"_s, u"Ja"_s}, {u"Storno"_s, u"Abbrechen"_s}};
         d.SmartLexicons = {{u"Form1.Lexicon1"_s, {{u"Yes"_s, u"Jawohl"_s}}}};
     }},
    {"FlagLinesAreDecodedToTheEndWhateverTheirId",
     {u"0\t%LANGUAGE_NAME=\"L\""_s, u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s,
      u"0\t%FLAG_ICON"_s, u"0\t424d"_s, u"no tab 4142"_s, u"x\t43zz44"_s, u"9\t"_s},
     u"L"_s,
     [](TLanguageFileData &d) {
         // The line IDs play no part here. The line without a tab adds nothing, and the third line
         // contributes only the hex before its non-hex characters.
         d.Headers = {{u"L"_s, {}, {}, {}}};
         d.Flag = "BMC";
     }},
    {"WithoutLexiconMarkerEverythingIsComponentLines",
     {u"0\t%LANGUAGE_NAME=\"L\""_s, u"0\t\"t\"\t%COMPONENT=Form1;\t%OWNER=;"_s,
      u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t%SMART_STRINGS"_s, u"0\t\"Ano\""_s,
      u"0\t\"Ja\""_s},
     u"L"_s,
     [](TLanguageFileData &d) {
         // Without `%LEXICON_STRINGS`, the lexicon and smart lines are read as component lines.
         // They name no component, so they are dropped.
         d.Headers = {{u"L"_s, {}, {}, {}}};
         d.Components = {component(u"Form1"_s, QString(), 0, u"t"_s)};
     }},
};

class LanguageFileReader : public testing::TestWithParam<ReadCase>
{
};

TEST_P(LanguageFileReader, Reads)
{
    const ReadCase &c = GetParam();
    TLanguageFileData expected;
    c.expected(expected);
    TLanguageFileData read;
    // A non-empty flag before the read must not survive, showing that the reader clears its output
    // first.
    read.Flag = "stale"; // the reader starts afresh
    // The padded signature line is still accepted, so spaces and a tab around the signature are
    // allowed.
    ASSERT_TRUE(ReadLanguageText(fileText(QStringList{u"  [LANGUAGE_FILE]\t"_s} + c.lines),
                                 Signature, c.language, read));
    EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(Sections, LanguageFileReader, testing::ValuesIn(readCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct ErrorCase
{
    const char *name;
    QStringList lines;
    TLangFileError error;
    int line;
    friend void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }
};

const ErrorCase errorCases[] = {
    {"EmptyFile", {}, TLangFileError::NoSignature, 1},
    {"SignatureInOtherCase",
     {u"[language_file]"_s, u"0\t%LANGUAGE_NAME=\"L\""_s},
     TLangFileError::NoSignature,
     1},
    {"LexiconLineWithoutName",
     {Signature, u"0\t%LANGUAGE_NAME=\"L\""_s, u"0\t%LEXICON_STRINGS"_s, u"0\tgarbage"_s},
     TLangFileError::LexiconWithoutName,
     4},
    {"EmptyLexiconName",
     {Signature, u"0\t%LANGUAGE_NAME=\"L\""_s, u"0\t%LEXICON_STRINGS"_s, u"0\t%LEXICON_NAME=;"_s},
     TLangFileError::LexiconWithoutName,
     4},
    {"EmptySmartLexiconName",
     {Signature, u"0\t%LANGUAGE_NAME=\"L\""_s, u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s,
      u"x"_s, u"0\t%LEXICON_NAME=;"_s},
     TLangFileError::SmartLexiconWithoutName,
     6},
};

class LanguageFileErrors : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(LanguageFileErrors, TellWhatAndWhere)
{
    const ErrorCase &c = GetParam();
    TLanguageFileData read;
    const TLangFileReadResult result = ReadLanguageText(
        c.lines.isEmpty() ? QString() : fileText(c.lines), Signature, u"L"_s, read);
    // The result converts to `false` on failure; `Error` and `Line` say what went wrong and where.
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Error, c.error);
    EXPECT_EQ(result.Line, c.line);
    EXPECT_FALSE(result.Message().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Files, LanguageFileErrors, testing::ValuesIn(errorCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Data the format cannot carry unchanged: the writer says so (and logs it).
struct AmbiguityCase
{
    const char *name;
    std::function<void(TLanguageFileData &)> change;
    // Only a substring of `LanguageFileAmbiguity`'s text is checked, not the whole message.
    const char16_t *reason;
    friend void PrintTo(const AmbiguityCase &c, std::ostream *os) { *os << c.name; }
};

// Each case breaks one thing the reader relies on. Quotes and semicolons end fields, keys inside
// texts would be read as fields, and control characters and line breaks split lines. An empty
// smart translation drops its pair (see the reader cases). Without a header no section can be
// found.
const AmbiguityCase ambiguityCases[] = {
    {"QuoteInAName", [](TLanguageFileData &d) { d.Components[0].OwnerName = u"a\"b"_s; },
     u"double quote"},
    {"SemicolonInAName", [](TLanguageFileData &d) { d.Lexicons[0].Name = u"a;b"_s; }, u"\";\""},
    {"KeyInATranslation",
     [](TLanguageFileData &d) { d.Components[0].Translation = u"see %OWNER=x;"_s; }, u"%OWNER="},
    {"KeyInAName", [](TLanguageFileData &d) { d.SmartLexicons[0].Name = u"a%FLAG_ICON"_s; },
     u"%FLAG_ICON"},
    {"ControlCharacterInAText", [](TLanguageFileData &d) { d.GlobalPairs[0].second = u"a\tb"_s; },
     u"control character"},
    {"EmptySmartTranslation", [](TLanguageFileData &d) { d.GlobalPairs[0].second.clear(); },
     u"empty"},
    {"LineBreakInTheLanguageName", [](TLanguageFileData &d) { d.Headers[0].Name = u"a\nb"_s; },
     u"line break"},
    {"SectionsWithoutHeader", [](TLanguageFileData &d) { d.Headers.clear(); }, u"no header"},
};

class LanguageFileAmbiguities : public testing::TestWithParam<AmbiguityCase>
{
};

TEST_P(LanguageFileAmbiguities, AreReported)
{
    TLanguageFileData data = fullLanguage();
    GetParam().change(data);
    EXPECT_TRUE(LanguageFileAmbiguity(data).contains(QStringView(GetParam().reason)))
        << LanguageFileAmbiguity(data).toStdString();
    LogCapture log;
    // The file is still written; the problem is only logged.
    WriteLanguageFile(data, Signature, QStringConverter::Utf8);
    EXPECT_TRUE(log.Contains(u"will not read back"_s));
}

INSTANTIATE_TEST_SUITE_P(Data, LanguageFileAmbiguities, testing::ValuesIn(ambiguityCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LanguageFileHeader, ReadsNameCodeAndFlagFromBytes)
{
    const QByteArray bytes =
        WriteLanguageFile(fullLanguage(), Signature, QStringConverter::Utf16BE);
    // The third argument asks for the flag, and `false` leaves it empty. A different signature
    // yields empty IDs.
    const TLangFileHeaderInfo header = ReadLanguageHeader(bytes, Signature, true);
    EXPECT_EQ(header.IDs, (TLangIDs{u"Deutsch"_s, u"de"_s}));
    EXPECT_EQ(header.Flag, fullLanguage().Flag);
    EXPECT_TRUE(ReadLanguageHeader(bytes, Signature, false).Flag.isEmpty());
    EXPECT_EQ(ReadLanguageHeader(bytes, u"[OTHER]", true).IDs, TLangIDs());
    // Two lines are no language file.
    EXPECT_EQ(ReadLanguageHeader("[LANGUAGE_FILE]\n0\t%LANGUAGE_NAME=\"L\"", Signature, false).IDs,
              TLangIDs());
}

// A large file in an encoding other than the machine's UTF-16 is decoded only
// at its two ends for its header: whatever the encoding, where the header
// line sits and how long the flag is, the header reads as it does from the
// whole text.
struct LargeHeaderCase
{
    const char *name;
    QStringConverter::Encoding encoding;
    // These lines contain no tab, so the header search has to pass over them.
    int linesBeforeHeader; // lines without a tab between signature and header
    int flagBytes;
    const char *lineEnd;
    bool nameless; // the only header line names no language
};

// Declared beside the type so gtest finds it by argument-dependent lookup.
void PrintTo(const LargeHeaderCase &c, std::ostream *os)
{
    *os << c.name;
}

class LargeLanguageHeader : public testing::TestWithParam<LargeHeaderCase>
{
};

TEST_P(LargeLanguageHeader, ReadsAsFromTheWholeText)
{
    const LargeHeaderCase &c = GetParam();
    QStringList lines{Signature};
    for (int i = 0; i < c.linesBeforeHeader; ++i)
        lines.append(u"Zeile ohne Tabulator %1 č"_s.arg(i));
    lines.append(c.nameless ? u"0\t%LANGUAGE_NAME=\t%CODE=DE;"_s
                            : u"0\t%LANGUAGE_NAME=\"Deutsch\"\t%CODE=DE;\t%FILEVER=WMLF1;"_s);
    // 3000 component lines make the file large enough to take the reading path described above.
    for (int i = 0; i < 3000; ++i)
        lines.append(u"0\t\"Übersetzung %1\"\t%COMPONENT=C%1;\t%OWNER=Form1;"_s.arg(i));
    QByteArray picture;
    for (int i = 0; i < c.flagBytes; ++i)
        picture.append(char(i * 7));
    TLanguageFileData flag;
    flag.Flag = picture;
    // Skipping empty parts drops the trailing empty line, and `mid(1)` drops the signature,
    // leaving the writer's flag section to append.
    const QStringList flagLines =
        WriteLanguageText(flag, Signature).split(u"\r\n"_s, Qt::SkipEmptyParts).mid(1);
    lines += flagLines;
    const QString lineEnd = QString::fromLatin1(c.lineEnd);
    const QString text = lines.join(lineEnd) + lineEnd;
    const QByteArray bytes = EncodeText(text, c.encoding);

    const TLangFileHeaderInfo header = ReadLanguageHeader(bytes, Signature, true);
    // The reference result comes from decoding the whole file and re-encoding it as native UTF-16,
    // then reading the header from that.
    const TLangFileHeaderInfo whole =
        ReadLanguageHeader(EncodeText(DecodeText(bytes), QStringConverter::Utf16), Signature, true);
    EXPECT_EQ(header.IDs, whole.IDs);
    EXPECT_EQ(header.Flag, whole.Flag);
    // A header with no name still keeps its code, with "DE" read as "de", but yields no flag.
    EXPECT_EQ(header.IDs,
              c.nameless ? (TLangIDs{QString(), u"de"_s}) : (TLangIDs{u"Deutsch"_s, u"de"_s}));
    EXPECT_EQ(header.Flag, c.nameless ? QByteArray() : picture);
}

// The cases vary the encoding, how far down the header sits, the flag length, and CR, LF or CR LF
// line ends. One case uses native UTF-16 for comparison.
const LargeHeaderCase largeHeaderCases[] = {
    {"Utf8HeaderAtTheStart", QStringConverter::Utf8, 0, 100, "\r\n", false},
    {"Utf8HeaderFarDown", QStringConverter::Utf8, 2000, 100, "\n", false},
    {"Utf8LongFlag", QStringConverter::Utf8, 0, 20000, "\r\n", false},
    {"Utf16BigEndianLongFlag", QStringConverter::Utf16BE, 500, 20000, "\r\n", false},
    {"Utf16BigEndianCarriageReturns", QStringConverter::Utf16BE, 10, 3000, "\r", false},
    {"SystemEncodingNoFlag", QStringConverter::System, 0, 0, "\r\n", false},
    {"Utf8NamelessHeaderKeepsItsCode", QStringConverter::Utf8, 100, 100, "\r\n", true},
    {"Utf16NativeFlagEndingOnAFullLine", QStringConverter::Utf16, 0, 5000, "\r\n", false},
};

INSTANTIATE_TEST_SUITE_P(Encodings, LargeLanguageHeader, testing::ValuesIn(largeHeaderCases),
                         [](const auto &info) { return std::string(info.param.name); });

/*
 * Tests of reading language files. DecodeText picks an encoding from a byte order mark, and
 * SplitTextLines breaks text on any kind of line break. LoadTextLines and LoadTextFile read
 * devices and files, and the header readers take a language name and code from the header lines.
 * With the load flag set, the header readers also fill the flag icon buffer, which every test here
 * shares, so tests that look at it clear or fill it first. IDs start with stale values so each
 * test shows that reading overwrites or resets them.
 */
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/text/TextLines.h>

#include "TestPrinters.h"

#include <QBuffer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wordmill;

namespace {

const QString Signature = u"[LANGUAGE_FILE]"_s;

// A minimal language file: the signature line, a header line with name, code, superior language
// and version, one component text and the two section markers.
const QStringList EnglishFile = {
    u"[LANGUAGE_FILE]"_s,
    u"0\t%LANGUAGE_NAME=\"english\"\t%CODE=en;\t%SUPERIOR_LANGUAGE=čeština;\t%FILEVER=WMLF1;"_s,
    u"0\t\"close\"\t%COMPONENT=konecb;\t%OWNER=Form1;"_s,
    u"0\t%LEXICON_STRINGS"_s,
    u"0\t%SMART_STRINGS"_s,
};

// Text lines.

struct SplitCase
{
    // PrintTo lets gtest show the case name instead of the raw fields.
    friend void PrintTo(const SplitCase &C, std::ostream *Os) { *Os << C.Name; }

    const char *Name;
    QString Text;
    QStringList Expected;
};

class SplitTextLinesTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTextLinesTest, Splits)
{
    EXPECT_EQ(SplitTextLines(GetParam().Text), GetParam().Expected);
}

// CR LF, a lone LF and a lone CR each end one line, but LF followed by CR is two breaks with an
// empty line between them. A final break adds no empty line, so "\r\n" alone gives one empty line
// and empty text gives none.
INSTANTIATE_TEST_SUITE_P(
    TextLines, SplitTextLinesTest,
    testing::Values(SplitCase{"CrLf", u"a\r\nb\r\n"_s, {u"a"_s, u"b"_s}},
                    SplitCase{"LoneLf", u"a\nb"_s, {u"a"_s, u"b"_s}},
                    SplitCase{"LoneCr", u"a\rb\r"_s, {u"a"_s, u"b"_s}},
                    SplitCase{"LfCrIsTwoBreaks", u"a\n\rb"_s, {u"a"_s, QString(), u"b"_s}},
                    SplitCase{"EmptyLinesKept", u"\r\n\r\nx"_s, {QString(), QString(), u"x"_s}},
                    SplitCase{"OnlyBreak", u"\r\n"_s, {QString()}},
                    SplitCase{"TabsStay", u"0\ta\tb"_s, {u"0\ta\tb"_s}},
                    SplitCase{"Empty", QString(), {}}),
    [](const auto &Info) { return std::string(Info.param.Name); });

struct EncodingCase
{
    friend void PrintTo(const EncodingCase &C, std::ostream *Os) { *Os << C.Name; }

    const char *Name;
    QByteArray Bom;
    QStringConverter::Encoding Encoding;
};

class TextEncodingTest : public testing::TestWithParam<EncodingCase>
{
};

// The mark is put raw in front of the encoded text; the system case has an empty mark, so its
// bytes carry none.
QByteArray encodedFile(const EncodingCase &C, const QString &Text)
{
    QStringEncoder Encoder(C.Encoding);
    return C.Bom + QByteArray(Encoder.encode(Text));
}

TEST_P(TextEncodingTest, DecodesByByteOrderMark)
{
    // The text holds characters outside ASCII, so a wrong choice of encoding would show.
    const QString Text = u"[LANGUAGE_FILE]\r\n0\t\"Čeština ÿ €\"\r\n"_s;
    EXPECT_EQ(DecodeText(encodedFile(GetParam(), Text)), Text);
}

TEST_P(TextEncodingTest, FileHeaderReadsEveryEncoding)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString FileName = Dir.filePath(u"czech.lng"_s);
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    const QString Text =
        u"[LANGUAGE_FILE]\r\n0\t%LANGUAGE_NAME=\"čeština\"\t%CODE=cs;\r\n0\t%LEXICON_STRINGS\r\n"_s;
    File.write(encodedFile(GetParam(), Text));
    File.close();

    // The preset IDs show that the file header reader replaces both fields.
    TLangIDs IDs{u"stale"_s, u"xx"_s};
    ReadLangFileHeader(FileName, Signature, false, IDs);
    EXPECT_EQ(IDs.Name, u"čeština"_s);
    EXPECT_EQ(IDs.Code, u"cs"_s);
}

// Three cases carry a byte order mark, for UTF-16 in each byte order and for UTF-8; the last has
// none and relies on the system encoding.
INSTANTIATE_TEST_SUITE_P(
    TextLines, TextEncodingTest,
    testing::Values(EncodingCase{"Utf16LittleEndian", "\xFF\xFE", QStringConverter::Utf16LE},
                    EncodingCase{"Utf16BigEndian", "\xFE\xFF", QStringConverter::Utf16BE},
                    EncodingCase{"Utf8", "\xEF\xBB\xBF", QStringConverter::Utf8},
                    EncodingCase{"SystemWithoutMark", QByteArray(), QStringConverter::System}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(TextLines, SecondMarkBelongsToText)
{
    // Only the first UTF-8 mark is consumed; the second one decodes as the character U+FEFF.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBF\xEF\xBB\xBFx"), u"\ufeffx"_s);
}

TEST(TextLines, LoadTextLinesReadsFromCurrentPositionAndOpensClosedDevices)
{
    QBuffer Buffer;
    Buffer.setData("skip\r\na\r\nb");
    QStringList Lines{u"stale"_s};
    // A closed buffer is opened, read from the start and closed again, and the stale line is
    // replaced rather than kept.
    EXPECT_TRUE(LoadTextLines(Buffer, Lines));
    EXPECT_EQ(Lines, QStringList({u"skip"_s, u"a"_s, u"b"_s}));
    EXPECT_FALSE(Buffer.isOpen());

    Buffer.open(QIODevice::ReadOnly);
    // An open device is read from its current position and stays open; position 6 is just past
    // "skip\r\n".
    Buffer.seek(6);
    EXPECT_TRUE(LoadTextLines(Buffer, Lines));
    EXPECT_EQ(Lines, QStringList({u"a"_s, u"b"_s}));
    EXPECT_TRUE(Buffer.isOpen());
}

TEST(TextLines, UnreadableDeviceFails)
{
    QBuffer WriteOnly;
    WriteOnly.open(QIODevice::WriteOnly);
    QStringList Lines{u"stale"_s};
    EXPECT_FALSE(LoadTextLines(WriteOnly, Lines));
    // A failed load still clears the list, both for a device that can't be read and for a file
    // that can't be opened.
    EXPECT_TRUE(Lines.isEmpty());
    EXPECT_FALSE(LoadTextFile(u"/nonexistent/dir/file.lng"_s, Lines));
}

// Header reader.

struct HeaderCase
{
    friend void PrintTo(const HeaderCase &C, std::ostream *Os) { *Os << C.Name; }

    const char *Name;
    QStringList Lines;
    TLangIDs Expected;
};

class ReadLangHeaderTest : public testing::TestWithParam<HeaderCase>
{
};

TEST_P(ReadLangHeaderTest, Reads)
{
    TLangIDs IDs{u"stale"_s, u"zz"_s};
    ReadLangHeader(GetParam().Lines, Signature, false, IDs);
    EXPECT_EQ(IDs.Name, GetParam().Expected.Name);
    EXPECT_EQ(IDs.Code, GetParam().Expected.Code);
}

// Builds a three-line file: the signature, a header line after the "0\t" field, and the lexicon
// section marker.
QStringList withHeader(const QString &HeaderValue, const QString &First = u"[LANGUAGE_FILE]"_s)
{
    return {First, u"0\t"_s + HeaderValue, u"0\t%LEXICON_STRINGS"_s};
}

// Fewer than three lines give no language, and the signature is compared with its case but trimmed
// of blanks. The code is lowered, "xx" means none, and a one-letter code or one without a
// semicolon is dropped. Only the outer quotes of the name are removed. A header with an empty name
// is passed over for a later one, though its code stays if no later header names the language. A
// header line without a leading field and tab is not read.
INSTANTIATE_TEST_SUITE_P(
    LangHeader, ReadLangHeaderTest,
    testing::Values(
        HeaderCase{"EnglishResource", EnglishFile, {u"english"_s, u"en"_s}},
        HeaderCase{"TwoLinesAreNoLanguage",
                   {u"[LANGUAGE_FILE]"_s, u"0\t%LANGUAGE_NAME=\"x\"\t%CODE=en;"_s},
                   {}},
        HeaderCase{"SignatureCaseMatters",
                   withHeader(u"%LANGUAGE_NAME=\"x\";"_s, u"[language_file]"_s),
                   {}},
        HeaderCase{"SignatureTrimmed",
                   withHeader(u"%LANGUAGE_NAME=\"x\""_s, u" \t[LANGUAGE_FILE] \r"_s),
                   {u"x"_s, QString()}},
        HeaderCase{
            "OtherSignature", withHeader(u"%LANGUAGE_NAME=\"x\""_s, u"[LEXICON_FILE]"_s), {}},
        HeaderCase{
            "CodeLowered", withHeader(u"%LANGUAGE_NAME=\"x\"\t%CODE=EN;"_s), {u"x"_s, u"en"_s}},
        HeaderCase{
            "CodeXxIsNone", withHeader(u"%LANGUAGE_NAME=\"x\"\t%CODE=xx;"_s), {u"x"_s, QString()}},
        HeaderCase{
            "CodeTooShort", withHeader(u"%LANGUAGE_NAME=\"x\"\t%CODE=e;"_s), {u"x"_s, QString()}},
        HeaderCase{"CodeWithoutSemicolon",
                   withHeader(u"%LANGUAGE_NAME=\"x\"\t%CODE=en"_s),
                   {u"x"_s, QString()}},
        HeaderCase{"InnerQuotesKept",
                   withHeader(u"%LANGUAGE_NAME=\"a \"b\" c\""_s),
                   {u"a \"b\" c"_s, QString()}},
        HeaderCase{"UnnamedHeaderSkipped",
                   {u"[LANGUAGE_FILE]"_s, u"0\t%LANGUAGE_NAME=\t%CODE=de;"_s,
                    u"0\t%LANGUAGE_NAME=\"Deutsch\"\t%CODE=de;"_s},
                   {u"Deutsch"_s, u"de"_s}},
        HeaderCase{"CodeOfLastHeaderWithoutName",
                   {u"[LANGUAGE_FILE]"_s, u"0\t%LANGUAGE_NAME=\t%CODE=de;"_s, u"0\t\"x\""_s},
                   {QString(), u"de"_s}},
        HeaderCase{"HeaderNeedsTab",
                   {u"[LANGUAGE_FILE]"_s, u"%LANGUAGE_NAME=\"x\"\t%CODE=en;"_s, u"0\t"_s},
                   {QString(), QString()}}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(LangHeader, LoadFlagReadsFlagSectionAfterHeader)
{
    QStringList Lines = EnglishFile;
    Lines << u"0\t%FLAG_ICON"_s << u"0\t424D"_s << u"1\t0102"_s;
    ClearFlagBuffer();
    TLangIDs IDs;
    ReadLangHeader(Lines, Signature, true, IDs);
    EXPECT_EQ(IDs.Name, u"english"_s);
    // The hex pairs under the flag marker become raw bytes, "424D" and "0102" giving the four
    // bytes expected, and the buffer is rewound to position 0.
    EXPECT_EQ(FlagIconBuffer().data(), QByteArray("BM\x01\x02"));
    EXPECT_EQ(FlagIconBuffer().pos(), 0);
}

TEST(LangHeader, FlagMarkerInsideQuotedTextIsNoSection)
{
    QStringList Lines = EnglishFile;
    Lines << u"0\t\"%FLAG_ICON\""_s << u"0\t4142"_s;
    // The "old" data written first shows that reading with the load flag empties the buffer even
    // when no flag section is found.
    FlagIconBuffer().write("old");
    TLangIDs IDs;
    ReadLangHeader(Lines, Signature, true, IDs);
    EXPECT_FALSE(FlagBufferHasData());
}

TEST(LangHeader, WithoutLoadFlagBufferIsLeftAlone)
{
    QStringList Lines = EnglishFile;
    Lines << u"0\t%FLAG_ICON"_s << u"0\t4142"_s;
    // Without the load flag the buffer keeps "old", even though the lines hold a flag section.
    ClearFlagBuffer();
    FlagIconBuffer().write("old");
    TLangIDs IDs;
    ReadLangHeader(Lines, Signature, false, IDs);
    EXPECT_EQ(FlagIconBuffer().data(), "old");
}

TEST(LangHeader, MissingOrUnreadableFileGivesEmptyIDs)
{
    QTemporaryDir Dir;
    TLangIDs IDs{u"stale"_s, u"en"_s};
    // A missing file, a directory and an empty path each leave default IDs, not the stale ones.
    ReadLangFileHeader(Dir.filePath(u"missing.lng"_s), Signature, true, IDs);
    EXPECT_EQ(IDs, TLangIDs());
    IDs = {u"stale"_s, u"en"_s};
    ReadLangFileHeader(Dir.path(), Signature, true, IDs);
    EXPECT_EQ(IDs, TLangIDs());
    IDs = {u"stale"_s, u"en"_s};
    ReadLangFileHeader(QString(), Signature, true, IDs);
    EXPECT_EQ(IDs, TLangIDs());
}

TEST(LangHeader, StreamHeader)
{
    QStringEncoder Encoder(QStringConverter::Utf16LE);
    QBuffer Stream;
    // The stream gets the same UTF-16 little-endian mark and CR LF lines that a file would.
    Stream.setData("\xFF\xFE" + QByteArray(Encoder.encode(EnglishFile.join(u"\r\n"_s))));
    TLangIDs IDs;
    ReadLangStreamHeader(Stream, Signature, false, IDs);
    EXPECT_EQ(IDs, (TLangIDs{u"english"_s, u"en"_s}));

    QBuffer Empty;
    IDs = {u"stale"_s, u"en"_s};
    // An empty stream resets the IDs just as a missing file does.
    ReadLangStreamHeader(Empty, Signature, false, IDs);
    EXPECT_EQ(IDs, TLangIDs());
}

} // namespace

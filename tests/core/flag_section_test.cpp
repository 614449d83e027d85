/*
 * Checks the flag icon's storage: one shared buffer that is cleared and refilled, the hex decoder
 * HexToBin, and the pair WriteFlagIcon and ReadFlagIcon. WriteFlagIcon turns the buffer into a
 * %FLAG_ICON header and numbered lines of 50 bytes each in upper-case hex, and ReadFlagIcon turns
 * such lines back into bytes. Most tests fill the buffer first through fillFlagBuffer, because
 * every test works on the same object that FlagIconBuffer() returns.
 */
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>

#include "TestPrinters.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wordmill;

namespace {

// Bytes that differ from their neighbours, I*7+3 cut to a char (3, 10, 17, ...), so a line split
// or a byte order that is off by one shows up in the comparison.
QByteArray pattern(int Size)
{
    QByteArray Bytes;
    for (int I = 0; I < Size; ++I)
        Bytes.append(char(I * 7 + 3));
    return Bytes;
}

void fillFlagBuffer(const QByteArray &Bytes)
{
    // Clearing first makes the buffer hold exactly Bytes, whatever an earlier test left in it.
    ClearFlagBuffer();
    FlagIconBuffer().write(Bytes);
}

struct HexCase
{
    friend void PrintTo(const HexCase &C, std::ostream *Os) { *Os << C.Name; }

    const char *Name;
    QString Hex;
    int Max;
    QByteArray Expected;
};

class HexToBinTest : public testing::TestWithParam<HexCase>
{
};

TEST_P(HexToBinTest, Decodes)
{
    const HexCase &C = GetParam();
    // Preset so the test shows that HexToBin replaces the buffer rather than appending to it.
    QByteArray Buf = "stale";
    EXPECT_EQ(HexToBin(C.Hex, Buf, C.Max), C.Expected.size());
    EXPECT_EQ(Buf, C.Expected);
}

// Decoding takes pairs of hex digits in either case. It stops at the first pair that is not two
// ASCII hex digits, at Max bytes, or at a lone last digit, and a Max of zero or below yields
// nothing.
INSTANTIATE_TEST_SUITE_P(
    FlagSection, HexToBinTest,
    testing::Values(HexCase{"UpperAndLowerCase", u"00fFa9Bc"_s, 10,
                            QByteArray("\x00\xff\xa9\xbc", 4)},
                    HexCase{"StopsAtMax", u"010203"_s, 2, QByteArray("\x01\x02", 2)},
                    HexCase{"StopsAtNonHexPair", u"01zz02"_s, 10, QByteArray("\x01", 1)},
                    HexCase{"StopsAtHalfHexPair", u"014G02"_s, 10, QByteArray("\x01", 1)},
                    HexCase{"OddLastCharacterIgnored", u"0102F"_s, 10, QByteArray("\x01\x02", 2)},
                    HexCase{"NonAsciiIsNoDigit", u"01\uff10\uff10"_s, 10, QByteArray("\x01", 1)},
                    HexCase{"ZeroMax", u"0102"_s, 0, QByteArray()},
                    HexCase{"NegativeMax", u"0102"_s, -5, QByteArray()},
                    HexCase{"Empty", QString(), 10, QByteArray()}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(FlagBuffer, ClearAndHasData)
{
    fillFlagBuffer("abc");
    EXPECT_TRUE(FlagBufferHasData());
    QBuffer &Buffer = GetFlagBuffer();
    // The write left the position at 3, yet GetFlagBuffer hands the buffer back at the start,
    // ready to read.
    EXPECT_EQ(Buffer.pos(), 0);
    EXPECT_EQ(Buffer.readAll(), "abc");
    ClearFlagBuffer();
    EXPECT_FALSE(FlagBufferHasData());
    // Clearing empties the buffer but keeps it open, and both accessors return one object.
    EXPECT_TRUE(FlagIconBuffer().isOpen());
    EXPECT_EQ(&FlagIconBuffer(), &GetFlagBuffer());
}

TEST(FlagSection, WriterSplitsAtFiftyBytes)
{
    const QByteArray Picture = pattern(120);
    fillFlagBuffer(Picture);
    QStringList List = {u"existing"_s};
    WriteFlagIcon(List);
    ASSERT_EQ(List.size(), 5);
    EXPECT_EQ(List.at(0), u"existing"_s);
    EXPECT_EQ(List.at(1), u"0\t%FLAG_ICON"_s);
    EXPECT_EQ(List.at(2), u"0\t"_s + QString::fromLatin1(Picture.left(50).toHex().toUpper()));
    EXPECT_EQ(List.at(3), u"1\t"_s + QString::fromLatin1(Picture.mid(50, 50).toHex().toUpper()));
    EXPECT_EQ(List.at(4), u"2\t"_s + QString::fromLatin1(Picture.mid(100).toHex().toUpper()));
    // The last line is two characters of prefix plus 20 bytes written as 40 hex digits.
    EXPECT_EQ(List.at(4).size(), 2 + 40);
}

struct SizeCase
{
    friend void PrintTo(const SizeCase &C, std::ostream *Os) { *Os << C.Name; }

    const char *Name;
    int Size;
    int DataLines;
};

class FlagRoundTripTest : public testing::TestWithParam<SizeCase>
{
};

TEST_P(FlagRoundTripTest, WritesAndReadsBack)
{
    const QByteArray Picture = pattern(GetParam().Size);
    fillFlagBuffer(Picture);
    QStringList List;
    WriteFlagIcon(List);
    // The count is the header plus the data lines. A size that is a multiple of 50, zero included,
    // gets one more line with nothing after the tab.
    EXPECT_EQ(List.size(), 1 + GetParam().DataLines);
    EXPECT_TRUE(List.last().endsWith(u'\t') || Picture.size() % 50 != 0)
        << "a multiple of 50 bytes ends with a line without digits";

    fillFlagBuffer("something else");
    // Reading from index 1 skips the header, replaces the stale contents and leaves the position
    // at 0.
    ReadFlagIcon(List, 1);
    EXPECT_EQ(FlagIconBuffer().pos(), 0);
    EXPECT_EQ(FlagIconBuffer().data(), Picture);
}

// 822 bytes make 16 full lines of 50 and one line of 22, hence 17.
INSTANTIATE_TEST_SUITE_P(FlagSection, FlagRoundTripTest,
                         testing::Values(SizeCase{"Empty", 0, 1}, SizeCase{"Short", 7, 1},
                                         SizeCase{"ExactlyOneLine", 50, 2},
                                         SizeCase{"ExactlyHundred", 100, 3},
                                         SizeCase{"Bitmap", 822, 17}),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST(FlagSection, ReaderIgnoresFirstColumnAndStopsEachLineAtNonHex)
{
    // Only the text after the first tab counts, and the x, 7 and 1 in front are never checked.
    // 43zz44 yields only C, a line without a tab or with nothing after it yields nothing, and 46
    // 47 stops at the space.
    const QStringList List = {u"0\t%FLAG_ICON"_s, u"x\t4142"_s, u"7\t43zz44"_s,
                              u"no tab 45"_s,     u"9\t"_s,     u"1\t46 47"_s};
    fillFlagBuffer("old");
    ReadFlagIcon(List, 1);
    EXPECT_EQ(FlagIconBuffer().data(), "ABCF");
}

TEST(FlagSection, ReaderTakesAtMost256BytesPerLine)
{
    // 600 hex digits would give 300 bytes of 0xAA. The reader keeps 256 of them and then goes on
    // with the next line.
    const QStringList List = {u"0\t"_s + QString(600, u'A'), u"1\t0102"_s};
    ReadFlagIcon(List, 0);
    const QByteArray Data = FlagIconBuffer().data();
    ASSERT_EQ(Data.size(), 258);
    EXPECT_EQ(Data.left(256), QByteArray(256, char(0xAA)));
    EXPECT_EQ(Data.mid(256), QByteArray("\x01\x02", 2));
}

TEST(FlagSection, ReaderPastTheEndEmptiesBuffer)
{
    fillFlagBuffer("old");
    // A start index past the end leaves the buffer empty, while a negative start reads from the
    // first line.
    ReadFlagIcon({u"0\t41"_s}, 5);
    EXPECT_FALSE(FlagBufferHasData());
    fillFlagBuffer("old");
    ReadFlagIcon({u"0\t41"_s}, -3);
    EXPECT_EQ(FlagIconBuffer().data(), "A");
}

} // namespace

// The compiled language cache format: what it keeps, and that it refuses
// every file that is not a whole cache of this format.

#include "TestPrinters.h"

#include <wordmill/WordmillSys.h>
#include <wordmill/format/LanguageCacheBytes_p.h>
#include <wordmill/format/LanguageCache_p.h>
#include <wordmill/text/TextArena.h>

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// The three stores a cache holds, filled by Fill and compared through Dump.
struct Stores
{
    TComponentStructure lines;
    TLexiconData lexicons;
    TSmartLexiconData smart;
};

// Fills the stores with texts outside ASCII, a changed descent, a lexicon with a gap up to number
// 7 that holds an empty text with descent 2, and an empty lexicon. It also adds a smart item
// outside any lexicon and two named smart lexicons.
void Fill(Stores &s)
{
    s.lines.AddTextProperty(u"Label1"_s, u"Form1"_s, 0, u"Jméno"_s, QString());
    s.lines.AddTextProperty(u"List1"_s, u"Form1"_s, 33, u"první"_s, u"0"_s);
    s.lines.SetDescent(1, 3);
    s.lexicons.NewLexicon(u"Form1.Lexicon1"_s);
    s.lexicons.WriteItem(u"Form1.Lexicon1"_s, 0, u"Ano"_s, 0);
    s.lexicons.WriteItem(u"Form1.Lexicon1"_s, 7, QString(), 2);
    s.lexicons.NewLexicon(u"Form1.Empty"_s);
    s.smart.AddItem(u"Otevřít"_s, u"Open"_s, 0);
    s.smart.NewLexicon(u"Form1.Smart1"_s);
    s.smart.AddItem(u"Form1.Smart1"_s, u"Zavřít"_s, u"Close"_s, 2);
    s.smart.NewLexicon(u"Form1.Smart2"_s);
    // Design texts kept in one byte per character, of even and odd lengths.
    TTextArena arena;
    TNamedItems *kept = s.smart.Collection(u"Form1.Smart2"_s);
    // Lengths 4, 5, 9 and 1, with ß and ÿ outside ASCII but within Latin-1, so each one is kept in
    // one byte per character.
    for (const QString &design : {u"Save"_s, u"Quit!"_s, u"Schlie\u00DFen"_s, u"\u00FF"_s}) {
        TCompactText compact;
        EXPECT_TRUE(arena.AddCompactWithoutControlChars(design, compact));
        EXPECT_TRUE(compact.IsLatin1());
        kept->Add(design, compact, design.toUpper(), 0);
    }
}

// A chain of two languages and a superior; the info read back must equal these values field by
// field.
TLanguageCacheInfo Info()
{
    TLanguageCacheInfo info;
    info.Settings = u"signature=LANGUAGE_FILE"_s;
    info.Chain = {{u"Testish"_s, u"/l/testish.lng"_s, u"tt"_s, 120, 42, {}, {}},
                  {u"Base"_s, u"/l/base.lng"_s, u"bs"_s, 80, 7, {}, {}}};
    info.Code = u"tt"_s;
    info.Superior = {u"Base"_s, u"bs"_s};
    return info;
}

// Writes the cache of Fill's stores into memory; the EXPECT reports a failed write without
// stopping the caller.
QByteArray Cache()
{
    Stores s;
    Fill(s);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteLanguageCache(buffer, Info(), s.lines, s.lexicons, s.smart));
    return buffer.data();
}

// Everything the stores hold, as text.
QString Dump(Stores &s)
{
    QString out;
    for (int i = 0; i < s.lines.Count(); ++i)
        out += u"%1=%2/%3/%4\n"_s.arg(s.lines.LineID(i), s.lines.Translation(i))
                   .arg(s.lines.Descent(i))
                   .arg(s.lines.Changeable(i));
    for (int l = 0; l < s.lexicons.LexiconCount(); ++l) {
        const QString name = s.lexicons.LexiconName(l);
        out += name + u'\n';
        // Numbers run up to MaxItemNr inclusive and only included items are printed, so an item
        // lost or added by the cache changes the text.
        for (int n = 0; n <= s.lexicons.MaxItemNr(name); ++n) {
            quint16 descent = 0;
            if (s.lexicons.IsIncluded(name, n))
                out +=
                    u" %1=%2/%3\n"_s.arg(n).arg(s.lexicons.ReadItem(name, n, descent)).arg(descent);
        }
    }
    // Prints each smart item as its design text and translation with its descent; an empty name
    // stands for the smart items outside any lexicon.
    const auto pairs = [&](const QString &name) {
        out += u"smart "_s + name + u'\n';
        for (int n = 0; n <= s.smart.MaxItemNr(name); ++n) {
            quint16 descent = 0;
            const QString text = s.smart.ReadItem(name, n, descent);
            out += u" %1=%2/%3\n"_s.arg(s.smart.GetLocStr(name, n), text).arg(descent);
        }
    };
    pairs(QString());
    for (int l = 0; l < s.smart.LexiconCount(); ++l)
        pairs(s.smart.LexiconName(l));
    return out;
}

TEST(LanguageCacheFormat, KeepsTheStoresAndWhatTheyWereMadeFrom)
{
    const QByteArray bytes = Cache();
    TLanguageCacheInfo info;
    QString problem;
    // The info is read from the raw bytes alone; the stores are read afterwards from a block
    // holding the same bytes.
    ASSERT_TRUE(ReadLanguageCacheInfo(bytes, info, &problem)) << qPrintable(problem);
    EXPECT_EQ(info.Settings, Info().Settings);
    EXPECT_EQ(info.Chain, Info().Chain);
    EXPECT_EQ(info.Code, u"tt"_s);
    EXPECT_EQ(info.Superior, Info().Superior);

    Stores original, read;
    Fill(original);
    TLanguageCacheBytes block;
    block.SetBytes(bytes);
    ASSERT_TRUE(ReadLanguageCacheStores(block, read.lines, read.lexicons, read.smart, &problem))
        << qPrintable(problem);
    // Comparing the dump of a freshly filled set with the dump of the read set shows the cache
    // kept every text, descent and lexicon.
    EXPECT_EQ(Dump(read), Dump(original));
}

QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed byte pattern, so the known hashes can be compared across builds.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 131 + i / 7);
    return bytes;
}

// The content hash is part of the format: every build and every process,
// with or without vector instructions, gives these values.
TEST(LanguageCacheFormat, ContentHashIsFixed)
{
    // The sizes cover empty input, short input, exactly 64 bytes, a size with a tail, and inputs
    // over a million bytes.
    const struct
    {
        qsizetype size;
        quint64 hash;
    } known[] = {
        {0, 0x57d1a3c0ffee5eedull},        {7, 0x43e7792d5dc75ca1ull},
        {64, 0x310f58571d884e4cull},       {100, 0x3a2e81ec87f715afull},
        {1000003, 0x17b2225df4d81c61ull},  {2 * (1 << 20) + 77, 0xef4a6ae8d35cbe82ull},
    };
    for (const auto &[size, hash] : known)
        EXPECT_EQ(LanguageCacheHash(Pattern(size)), hash) << size << " bytes";
}

// One changed bit anywhere (every lane of a stripe, the tail, both halves
// of a word) changes the hash.
TEST(LanguageCacheFormat, ContentHashSeesEveryChangedBit)
{
    // 205 bytes, which is three blocks of 64 and a 13-byte tail.
    const QByteArray bytes = Pattern(3 * 64 + 13);
    const quint64 hash = LanguageCacheHash(bytes);
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        // Bits 0 and 5 of each byte are flipped one at a time, each against the same base hash.
        for (const int bit : {0, 5}) {
            QByteArray changed = bytes;
            changed[at] = char(changed[at] ^ (1 << bit));
            EXPECT_NE(LanguageCacheHash(changed), hash) << "byte " << at << " bit " << bit;
        }
    }
}

// Overwrites the size and content hash so that a change behind the header
// reaches the reader of the stores.
void FitHeader(QByteArray &b)
{
    // As this helper writes them, the header keeps the total size at offset 8 and, at offset 16,
    // the hash of everything from offset 32 on, both in native byte order.
    const quint64 size = quint64(b.size());
    const quint64 hash = LanguageCacheHash(QByteArrayView(b).sliced(32));
    std::memcpy(b.data() + 8, &size, sizeof size);
    std::memcpy(b.data() + 16, &hash, sizeof hash);
}

// refusedByInfo set to false marks damage that passes the header checks, so only the reading of
// the stores must refuse it.
struct Damage
{
    const char *name;
    std::function<void(QByteArray &)> damage;
    // Refused already by what the cache says about itself.
    bool refusedByInfo = true;

    friend void PrintTo(const Damage &d, std::ostream *os) { *os << d.name; }
};

class DamagedCache : public testing::TestWithParam<Damage>
{
};

const Damage damages[] = {
    {"empty", [](QByteArray &b) { b.clear(); }},
    {"other_magic", [](QByteArray &b) { b[0] = 'X'; }},
    {"other_byte_order", [](QByteArray &b) { std::swap(b[4], b[5]); }},
    {"other_version", [](QByteArray &b) { b[6] = char(b[6] + 1); }},
    {"cut_short", [](QByteArray &b) { b.chop(3); }},
    {"byte_flipped", [](QByteArray &b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x40); }},
    {"bytes_added", [](QByteArray &b) { b.append("xy"); }},
    {"stores_offset_out_of_range",
     [](QByteArray &b) {
         // Offset 24 holds where the stores start; this points two bytes past the end of the file.
         const quint64 far = quint64(b.size()) + 2;
         std::memcpy(b.data() + 24, &far, sizeof far);
     }},
    {"chain_count_too_large",
     [](QByteArray &b) {
         // The count follows the settings text and its closing zero.
         quint32 settings = 0;
         // The settings length at offset 32 counts UTF-16 characters, so for the 23-character
         // settings of Info the count sits at 36 + 46 + 2 = 84. FitHeader keeps size and hash
         // right, so only the count check can refuse the cache.
         std::memcpy(&settings, b.constData() + 32, sizeof settings);
         const quint32 huge = 0x7fffffff;
         std::memcpy(b.data() + 36 + settings * 2 + 2, &huge, sizeof huge);
         FitHeader(b);
     }},
    {"stores_cut_short_behind_a_fitting_header",
     [](QByteArray &b) {
         // The header is refit after the cut, so the info still reads and the store reader must
         // notice the missing four bytes.
         b.chop(4);
         FitHeader(b);
     },
     false},
    {"stores_with_bytes_behind_a_fitting_header",
     [](QByteArray &b) {
         // Six zero bytes after the stores, under a fitting header, must be refused by the store
         // reader.
         b.append(QByteArray(6, '\0'));
         FitHeader(b);
     },
     false},
};

TEST_P(DamagedCache, IsRefusedWithAReason)
{
    QByteArray bytes = Cache();
    GetParam().damage(bytes);
    TLanguageCacheInfo info;
    QString problem;
    const bool infoRead = ReadLanguageCacheInfo(bytes, info, &problem);
    if (GetParam().refusedByInfo) {
        EXPECT_FALSE(infoRead);
        // Every refusal must come with a reason in problem.
        EXPECT_FALSE(problem.isEmpty());
        return;
    }
    ASSERT_TRUE(infoRead) << qPrintable(problem);
    Stores s;
    TLanguageCacheBytes block;
    block.SetBytes(bytes);
    EXPECT_FALSE(ReadLanguageCacheStores(block, s.lines, s.lexicons, s.smart, &problem));
    EXPECT_FALSE(problem.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedCache, testing::ValuesIn(damages),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

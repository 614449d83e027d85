#include <wordmill/text/NamedObjectList.h>
#include <wordmill/text/TextArena.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

TEST(TextArena, TextsOutliveTheArenaAndStayApartWhenChanged)
{
    auto arena = std::make_unique<TTextArena>();
    QString first = arena->Add(u"first");
    QString second = arena->Add(u"second");
    const QString empty = arena->Add(u"");
    const QString large = arena->Add(QString(TTextArena::BlockSize, u'x'));
    arena.reset();

    EXPECT_EQ(first, u"first"_s);
    EXPECT_EQ(second, u"second"_s);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(large.size(), TTextArena::BlockSize);
    // Null-terminated, as interfaces taking utf16() expect.
    EXPECT_EQ(first.utf16()[first.size()], 0);

    // A change to one text never shows in its neighbour in the block, with
    // the neighbour alive or gone.
    first.append(u"!!!!!!!!"_s);
    EXPECT_EQ(second, u"second"_s);
    second.clear();
    first.append(u"??"_s);
    EXPECT_EQ(first, u"first!!!!!!!!??"_s);
}

TEST(TextArena, ManyTextsSpanBlocks)
{
    TTextArena arena;
    QStringList texts;
    for (int i = 0; i < 20000; ++i)
        texts.append(arena.Add(u"text number %1"_s.arg(i)));
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(texts.at(i), u"text number %1"_s.arg(i));
}

// A text kept compact answers as the string it stands for: the same
// characters, the same order against every other text and the same hash,
// whether it is kept in one byte per character or in UTF-16.
TEST(TextArena, CompactTextsAnswerAsTheirStrings)
{
    const QString beyondLatin1 = u"Omega \u03A9"_s;
    const QStringList texts = {
        u"a"_s,          u"abcdefg"_s,      u"abcdefgh"_s,     u"abcdefghi"_s,
        u"abcdefgh\u00FF"_s, u"Design text number 17 of the application"_s,
        u"caf\u00E9"_s,  u"caf\u00E9s and more and more"_s, beyondLatin1,
        u"\u00FF\u0100"_s, u"ABCDEFGHIJKLMNOPQ"_s, u" "_s,
    };
    auto arena = std::make_unique<TTextArena>();
    std::vector<TCompactText> kept;
    for (const QString &text : texts) {
        TCompactText compact;
        ASSERT_TRUE(arena->AddCompactWithoutControlChars(text, compact)) << qPrintable(text);
        const bool latin1 = std::all_of(text.begin(), text.end(),
                                        [](QChar c) { return c.unicode() <= 0xFF; });
        EXPECT_EQ(compact.IsLatin1(), latin1) << qPrintable(text);
        kept.push_back(compact);
    }
    arena.reset(); // the texts keep their blocks
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const QString &text = texts.at(qsizetype(i));
        const TCompactText copy = kept[i];
        EXPECT_EQ(copy.ToString(), text);
        EXPECT_TRUE(copy.Equals(text));
        EXPECT_FALSE(copy.Equals(text + u'x'));
        QString changed = text;
        changed.back() = QChar(changed.back().unicode() + 1);
        EXPECT_FALSE(copy.Equals(changed)) << qPrintable(text);
        EXPECT_EQ(detail::HashSlots::Hash(copy), detail::HashSlots::Hash(QStringView(text)));
        for (const QString &other : texts) {
            const int expected = QString::compare(text, other, Qt::CaseSensitive);
            const int got = copy.Compare(other);
            EXPECT_EQ(got < 0, expected < 0) << qPrintable(text) << " / " << qPrintable(other);
            EXPECT_EQ(got == 0, expected == 0) << qPrintable(text) << " / " << qPrintable(other);
        }
    }

    // A control character anywhere keeps the text out; an empty text is
    // empty.
    TTextArena more;
    for (const int at : {0, 3, 7, 8, 12}) {
        QString text = u"0123456789abc"_s;
        text[at] = u'\t';
        TCompactText compact;
        EXPECT_FALSE(more.AddCompactWithoutControlChars(text, compact)) << "at " << at;
        text[at] = QChar(0x3A9);
        EXPECT_TRUE(more.AddCompactWithoutControlChars(text, compact));
        EXPECT_FALSE(compact.IsLatin1());
        EXPECT_EQ(compact.ToString(), text);
    }
    TCompactText empty;
    EXPECT_TRUE(more.AddCompactWithoutControlChars(QString(), empty));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.Equals(u""));
    EXPECT_TRUE(empty.Equals(QStringView()));
    EXPECT_TRUE(TCompactText(QString()).Equals(QStringView()));
}

} // namespace

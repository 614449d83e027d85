#include <wordmill/text/TextArena.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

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

} // namespace

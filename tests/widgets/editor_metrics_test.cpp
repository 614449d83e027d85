// The editor window's geometry rules: the column-sizing sign of the splitter,
// the side picture's place and the fitting of flag pictures.

#include "TestPrinters.h"

#include <wordmill/controls/FlagImage_p.h>
#include <wordmill/editor/SideImage_p.h>
#include <wordmill/editor/SizingArrow_p.h>

#include <QImage>

#include <gtest/gtest.h>

using namespace wordmill;

namespace {

// Tests the editor's geometry helpers. ComputeSizingArrow derives a splitter sign's metrics from
// width, height and dpi, and SizingArrowPixels turns those metrics into points that Picture draws
// as rows of text. PlaceSideImage gives the top of a 600-high side picture for a panel height, and
// SideImageRect fits a picture to a 200-wide panel. FitFlagImage fits any picture into a 16 x 16
// flag, which PaintedRect measures by its non-white pixels. Each parameterised case carries a name
// that the generator lambda makes the test's name.
struct ArrowCase
{
    const char *name;
    int width, height, dpi;
    TColSizingArrow expected;
    friend void PrintTo(const ArrowCase &c, std::ostream *os) { *os << c.name; }
};

class SizingArrowMetrics : public testing::TestWithParam<ArrowCase>
{
};

TEST_P(SizingArrowMetrics, FollowTheSplitterSize)
{
    const ArrowCase &c = GetParam();
    const TColSizingArrow a = ComputeSizingArrow(c.width, c.height, c.dpi);
    EXPECT_EQ(a.Dpi, c.expected.Dpi);
    EXPECT_EQ(a.Space, c.expected.Space);
    EXPECT_EQ(a.LeftStart, c.expected.LeftStart);
    EXPECT_EQ(a.LeftArrowStart, c.expected.LeftArrowStart);
    EXPECT_EQ(a.LineWidth, c.expected.LineWidth);
    EXPECT_EQ(a.ArrowWidth, c.expected.ArrowWidth);
    EXPECT_EQ(a.PanelCenterOffset, c.expected.PanelCenterOffset);
}

// Fields: Dpi, Space, LeftStart, LeftArrowStart, LineWidth, ArrowWidth,
// PanelCenterOffset.
INSTANTIATE_TEST_SUITE_P(
    Editor, SizingArrowMetrics,
    testing::Values(ArrowCase{"Design96", 14, 6, 96, {96, 2, 5, 3, 2, 2, 4}},
                    // 120 dpi: odd width after the gap; the offset's 3.75 rounds to 4.
                    ArrowCase{"Scaled120", 18, 8, 120, {120, 3, 7, 5, 2, 3, 5}},
                    // 144 dpi: the offset's 4.5 and the line's 2.25 round to even.
                    ArrowCase{"Scaled144TiesToEven", 21, 9, 144, {144, 3, 8, 4, 2, 3, 7}},
                    ArrowCase{"Scaled192", 28, 12, 192, {192, 4, 11, 6, 3, 4, 8}},
                    // A line width of 2.5 rounds to 2, not 3; the heads meet the bars.
                    ArrowCase{"TallSplitterNoShaft", 14, 10, 96, {96, 2, 5, 5, 2, 4, 4}}),
    [](const testing::TestParamInfo<ArrowCase> &info) { return info.param.name; });

// The sign as rows of '#' (painted) and '.'.
QStringList Picture(const TColSizingArrow &Arrow, int Width, int Height)
{
    // Every row starts as Width dots; each pixel of the sign then overwrites one character with
    // '#'.
    QStringList rows(Height, QString(Width, u'.'));
    for (const QPoint &p : SizingArrowPixels(Arrow)) {
        // A pixel outside the splitter fails the test. The bounds check below then skips it, so
        // rows is never indexed out of range.
        EXPECT_TRUE(p.x() >= 0 && p.x() < Width && p.y() >= 0 && p.y() < Height)
            << "pixel outside the splitter: " << p.x() << "," << p.y();
        if (p.x() >= 0 && p.x() < Width && p.y() >= 0 && p.y() < Height)
            rows[p.y()][p.x()] = u'#';
    }
    return rows;
}

TEST(SizingArrowSign, DesignSizeFillsTheSplitter)
{
    // At design size the head tips sit in columns 0 and 13 and widen to full height in columns 2
    // and 11. The shafts in rows 2 and 3 join the heads to the full-height bars in columns 5 and
    // 8, leaving the 2-pixel Space between them.
    const QStringList expected = {
        QStringLiteral("..#..#..#..#.."), QStringLiteral(".##..#..#..##."),
        QStringLiteral("######..######"), QStringLiteral("######..######"),
        QStringLiteral(".##..#..#..##."), QStringLiteral("..#..#..#..#.."),
    };
    EXPECT_EQ(Picture(ComputeSizingArrow(14, 6, 96), 14, 6), expected);
}

TEST(SizingArrowSign, ScaledSignStaysInsideAndSymmetric)
{
    // These are the three scaled sizes of the table above.
    for (const auto &[w, h, dpi] : {std::tuple{18, 8, 120}, {21, 9, 144}, {28, 12, 192}}) {
        const TColSizingArrow a = ComputeSizingArrow(w, h, dpi);
        const QStringList rows = Picture(a, w, h);
        // Column x mirrors to mirror - x. At design size 2 * 5 + 2 + 1 = 13, so the left bar at
        // LeftStart 5 maps to column 8, which is LeftStart + Space + 1, and the tip at 0 maps to
        // 13.
        const int mirror = 2 * a.LeftStart + a.Space + 1;
        for (const QPoint &p : SizingArrowPixels(a))
            EXPECT_EQ(rows[p.y()][mirror - p.x()], u'#') << w << "x" << h;
        // The middle row runs from the tip of the head to the bar without a
        // gap, and the sign sits in the middle of the splitter.
        const QString middle = rows[(2 * a.ArrowWidth + a.LineWidth) / 2];
        // This is the first painted column of the middle row, the left head's tip. At 14 x 6 the
        // middle row is (2 * 2 + 2) / 2 = 3.
        const qsizetype tip = middle.indexOf(u'#');
        // Tip through LeftStart inclusive: at design size columns 0 to 5 give six '#'.
        EXPECT_FALSE(middle.mid(tip, a.LeftStart - tip + 1).contains(u'.')) << w << "x" << h;
        // The margin before the left tip and the one after the right tip may differ by one pixel
        // at most, which allows odd widths such as 21.
        EXPECT_LE(std::abs(int(tip) - int(w - 1 - middle.lastIndexOf(u'#'))), 1) << w << "x" << h;
    }
}

// One PlaceSideImage case: a panel height and the top the 600-high picture should get.
struct SideCase
{
    const char *name;
    int panelHeight;
    int expectedTop;
    friend void PrintTo(const SideCase &c, std::ostream *os) { *os << c.name; }
};

class SideImagePlace : public testing::TestWithParam<SideCase>
{
};

TEST_P(SideImagePlace, SitsOnTheBottomEdge)
{
    EXPECT_EQ(PlaceSideImage(GetParam().panelHeight, 600), GetParam().expectedTop);
}

// The cases show a top of panelHeight - 600 plus an overhang below the panel. The overhang is 40
// up to a height of 300 and shrinks in proportion to 0 at 600: at 450 it is 40 * 150 / 300 = 20,
// giving -130. At 329 it is 36.1, truncated to 36, giving -235. At 599 it is 0.13, giving -1.
INSTANTIATE_TEST_SUITE_P(
    Editor, SideImagePlace,
    testing::Values(SideCase{"LowPanelHangsOver40", 200, -360}, SideCase{"JustBelow300", 299, -261},
                    SideCase{"At300", 300, -260}, SideCase{"DesignHeight", 329, -235},
                    SideCase{"HalfWayHangsOver20", 450, -130},
                    SideCase{"JustBelow600RoundsToNone", 599, -1}, SideCase{"At600", 600, 0},
                    SideCase{"TallPanelLeavesRoomAbove", 800, 200}),
    [](const testing::TestParamInfo<SideCase> &info) { return info.param.name; });

struct RectCase
{
    const char *name;
    QSize picture;
    QRect expected;
    friend void PrintTo(const RectCase &c, std::ostream *os) { *os << c.name; }
};

class SideImageSize : public testing::TestWithParam<RectCase>
{
};

TEST_P(SideImageSize, CentredOrPanelWide)
{
    EXPECT_EQ(SideImageRect(GetParam().picture, 200), GetParam().expected);
}

// A wider picture keeps its size and is centred by a negative left: (200 - 350) / 2 = -75, and
// -151 / 2 truncates to -75 too. A narrower one scales to 200 wide, so 150 x 100 becomes 200 x
// 133.3, giving 133. An empty size gives an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Editor, SideImageSize,
    testing::Values(RectCase{"WiderIsCentred", {350, 600}, {-75, 0, 350, 600}},
                    RectCase{"OddOverhangTruncates", {351, 600}, {-75, 0, 351, 600}},
                    RectCase{"AsWideStays", {200, 300}, {0, 0, 200, 300}},
                    RectCase{"NarrowerScalesUp", {100, 200}, {0, 0, 200, 400}},
                    RectCase{"NarrowerRoundsHeight", {150, 100}, {0, 0, 200, 133}},
                    RectCase{"EmptyPicture", {0, 0}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<RectCase> &info) { return info.param.name; });

struct FlagCase
{
    const char *name;
    QSize picture;
    QRect expected; // where the picture lands on the 16 x 16 flag
    friend void PrintTo(const FlagCase &c, std::ostream *os) { *os << c.name; }
};

class FlagFitting : public testing::TestWithParam<FlagCase>
{
};

// The rectangle of the flag's pixels that are not white.
QRect PaintedRect(const QImage &Flag)
{
    // A default QRect starts null, and uniting 1 x 1 rectangles grows it. A flag with no painted
    // pixel therefore returns the null rectangle that NoPictureIsWhite expects.
    QRect painted;
    for (int y = 0; y < Flag.height(); ++y)
        for (int x = 0; x < Flag.width(); ++x)
            if ((Flag.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                painted |= QRect(x, y, 1, 1);
    return painted;
}

TEST_P(FlagFitting, KeepsProportionsInSixteenPixels)
{
    const FlagCase &c = GetParam();
    QImage picture;
    // An empty size leaves picture a null QImage, which is what FitFlagImage gets for the
    // no-picture case.
    if (!c.picture.isEmpty()) {
        picture = QImage(c.picture, QImage::Format_RGB32);
        // A solid non-white fill makes PaintedRect report exactly where the picture landed.
        picture.fill(QColor(200, 20, 20));
    }
    const QImage flag = FitFlagImage(picture);
    EXPECT_EQ(flag.size(), QSize(16, 16));
    EXPECT_EQ(PaintedRect(flag), c.expected);
}

// Pictures larger than 16 shrink by the scale that fits both sides: 32 x 16 becomes 16 x 8 and 17
// x 16 becomes 16 x 15. Left is (16 - width) / 2. A picture shorter than 16 sits one row below
// centre, so 10 x 6 lands at top (16 - 6) / 2 + 1 = 6 and 16 x 15 at top 1.
INSTANTIATE_TEST_SUITE_P(Editor, FlagFitting,
                         testing::Values(FlagCase{"ExactSizeFills", {16, 16}, {0, 0, 16, 16}},
                                         FlagCase{"SmallStaysOneLower", {10, 6}, {3, 6, 10, 6}},
                                         FlagCase{"FullWidthLowerHalf", {16, 10}, {0, 4, 16, 10}},
                                         FlagCase{"WideShrinks", {32, 16}, {0, 5, 16, 8}},
                                         FlagCase{"TallShrinks", {16, 32}, {4, 0, 8, 16}},
                                         FlagCase{"LargeSquare", {20, 20}, {0, 0, 16, 16}},
                                         FlagCase{"JustTooWide", {17, 16}, {0, 1, 16, 15}},
                                         // 16 x 5 / 32 = 2.5 rounds to even.
                                         FlagCase{"HeightTieRoundsToEven", {32, 5}, {0, 8, 16, 2}},
                                         FlagCase{"NoPictureIsWhite", {0, 0}, {}}),
                         [](const testing::TestParamInfo<FlagCase> &info) {
                             return info.param.name;
                         });

} // namespace

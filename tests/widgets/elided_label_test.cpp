// The editor's one-line label of source texts.

#include <wordmill/editor/ElidedLabel_p.h>

#include "TestPrinters.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ElidedLabel, ShowsTheTextInOneLineAndElidesItWhereItIsTooLong)
{
    wordmill::TElidedLabel label;
    label.resize(400, 20);
    label.show();
    // CR LF and LF line breaks each become one space.
    label.SetFullText(u"First line\r\nsecond\nthird"_s);
    EXPECT_EQ(label.text(), u"First line second third"_s);
    EXPECT_EQ(label.toolTip(), QString()) << "no hint while the whole text shows";

    // About two hundred characters, wider than 400 pixels in common fonts.
    const QString longText = QString(u"word "_s).repeated(40).trimmed();
    label.SetFullText(longText);
    // U+2026 is the horizontal ellipsis marking the cut.
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
    // The tooltip carries the full text only while it is elided.
    EXPECT_EQ(label.toolTip(), longText);

    // Made wide enough, the label shows it whole again.
    label.resize(label.fontMetrics().horizontalAdvance(longText) + 10, 20);
    EXPECT_EQ(label.text(), longText);
    EXPECT_EQ(label.toolTip(), QString());
}

} // namespace

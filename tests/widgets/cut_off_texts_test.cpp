// After a switch the client lists the texts that no longer fit the room
// their window gives them, measured with each widget's font and style, and
// logs one warning per widget.

#include "BindingFixture.h"
#include "LogCapture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace binding_test;
using namespace wordmill;

namespace {

const QString Long = u"Ein ziemlich langer deutscher Text"_s;
const QString Short = u"Kurz"_s;

// One widget of fixed width whose caption the language changes.
struct Fixture
{
    const char *name;
    std::function<QWidget *(QWidget *)> make;
    int width;
};

class CutOffTexts : public BindingFixture
{
};

TEST_F(CutOffTexts, ListsTheWidgetsTooNarrowForTheirNewTexts)
{
    const Fixture fixtures[] = {
        {"Label", [](QWidget *p) { return new QLabel(u"Name"_s, p); }, 60},
        {"Button", [](QWidget *p) { return new QPushButton(u"OK"_s, p); }, 90},
        {"Check", [](QWidget *p) { return new QCheckBox(u"Gift"_s, p); }, 80},
        {"Radio", [](QWidget *p) { return new QRadioButton(u"Fast"_s, p); }, 80},
        {"Group", [](QWidget *p) { return new QGroupBox(u"Mail"_s, p); }, 90},
    };
    QStringList lines;
    QStringList expected;
    for (const Fixture &f : fixtures) {
        // Each kind twice: too narrow for the long text, wide enough for the
        // short one.
        for (const auto &[suffix, text] : {std::pair{u"Narrow"_s, Long}, {u"Wide"_s, Short}}) {
            const QString name = QString::fromLatin1(f.name) + suffix;
            QWidget *widget = f.make(form.get());
            widget->setObjectName(name);
            SetComponentOwner(widget, form.get());
            widget->setGeometry(0, 0, f.width, 24);
            lines << CaptionLine(name, text);
            if (text == Long)
                expected << name + u"/0:"_s;
        }
    }
    // Tabs: the first fits the bar, the second runs off it.
    auto *tabs = OwnedComponent<QTabWidget>(form.get(), u"Tabs1"_s);
    tabs->addTab(new QWidget, u"A"_s);
    tabs->addTab(new QWidget, u"B"_s);
    tabs->setUsesScrollButtons(true);
    tabs->setGeometry(0, 0, 160, 100);
    lines << ComponentLine(35, Short, u"Tabs1"_s, u"Form1"_s, u"0"_s)
          << ComponentLine(35, Long + Long, u"Tabs1"_s, u"Form1"_s, u"1"_s);
    expected << u"Tabs1/35:1"_s;
    // A hidden widget shows nothing.
    auto *hidden = OwnedComponent<QLabel>(form.get(), u"Hidden"_s);
    hidden->setGeometry(0, 0, 20, 20);
    hidden->hide();
    lines << CaptionLine(u"Hidden"_s, Long);

    auto *client = NewClient();
    client->SetWordmillEngine(engine);
    WriteTestish(lines);
    engine->Initialize(false);
    EXPECT_TRUE(client->CutOffTexts().isEmpty()); // the design texts fit

    ASSERT_EQ(engine->Translate(u"Testish"_s), u"Testish"_s);
    LogCapture log;
    const QList<TCutOffText> cut = client->CutOffTexts();
    QStringList found;
    for (const TCutOffText &text : cut) {
        found << text.Component->objectName() + u'/' + QString::number(text.Property) + u':' +
                     text.Address;
        EXPECT_GT(text.Needed, text.Given) << text.LineID.toStdString();
    }
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
    QStringList warnings;
    for (const QString &warning : log.Warnings())
        if (warning.startsWith(u"wordmill.layout"_s))
            warnings << warning;
    EXPECT_EQ(warnings.size(), expected.size()) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(log.Contains(u"Form1.LabelNarrow QLabel shows \"%1\" in 60 px"_s.arg(Long)))
        << warnings.join(u'\n').toStdString();
    EXPECT_EQ(client->CutOffLineIDs().size(), expected.size());
}

} // namespace

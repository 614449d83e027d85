/*
 * Clicks the form's pokracovatb button on a fake machine, then checks the three step flags, the
 * lines listed in Memo2 and any message boxes. Each CheckCase sets the Windows version, the WOW64
 * answer and which of three registry keys exist, and presets the steps before the click. A second
 * test clicks twice and expects the same result. Two fixed tests cover a failing WOW64 probe and a
 * hidden third step button.
 */
#include "Unit1.h"

#include "Form1Fixture.h"
#include "TestPrinters.h"
#include "fce_import_so.h"

using namespace Qt::StringLiterals;

namespace {

using StepFlags = std::array<bool, 3>;

// What "continue" finds on a machine and what it makes of it. Lines that
// name a lexicon item carry its number instead of a text.
struct CheckCase
{
    const char *name;
    quint32 platformId, major, minor;
    bool wow64;
    bool netFramework, nativeClient, localDb;
    // Step flags preset through SetSteps, in the same order Steps reports them after the click.
    StepFlags before;
    StepFlags after;
    QList<QVariant> lines; // QString: a fixed line; int: the item; "system": the refusal line
    bool refused;          // the unsupported-version box
    friend void PrintTo(const CheckCase &c, std::ostream *os) { *os << c.name; }
};

class RequirementsCheckTest : public Form1Fixture, public testing::WithParamInterface<CheckCase>
{
protected:
    // Adds a registry key only when its flag is true, so a false flag leaves the key missing on
    // the machine.
    void Prepare(const CheckCase &c)
    {
        machine->SetWindowsVersion(c.platformId, c.major, c.minor);
        machine->SetWow64(c.wow64);
        if (c.netFramework)
            machine->AddRegistryKey(corvane::NetFramework4Key.toString());
        if (c.nativeClient)
            machine->AddRegistryKey(corvane::NativeClientKey.toString());
        if (c.localDb)
            machine->AddRegistryKey(corvane::LocalDbKey.toString());
        SetSteps(c.before);
    }

    // Turns each int into the lexicon item's text. "system" becomes "System: ", the WindowsName of
    // the case's version, " - " and lexicon item 19. Any other text is kept as it stands.
    QStringList Expected(const CheckCase &c)
    {
        QStringList lines;
        for (const QVariant &line : c.lines) {
            if (line.typeId() == QMetaType::Int)
                lines.append(Item(line.toInt()));
            else if (line.toString() == u"system"_s)
                lines.append(u"System: "_s +
                             corvane::WindowsName({c.platformId, c.major, c.minor}) + u" - "_s +
                             Item(19));
            else
                lines.append(line.toString());
        }
        return lines;
    }
};

TEST_P(RequirementsCheckTest, OffersTheStepsTheMachineNeeds)
{
    const CheckCase &c = GetParam();
    Prepare(c);
    // Seeds the memo. When LocalDb is present the click leaves this text untouched; otherwise the
    // expected lines replace it, which proves the memo is cleared.
    Memo(u"Memo2"_s)->setPlainText(u"earlier list"_s);

    Click(u"pokracovatb"_s);

    EXPECT_EQ(Steps(), c.after);
    if (c.localDb)
        EXPECT_EQ(Lines(u"Memo2"_s), QStringList{u"earlier list"_s});
    else
        EXPECT_EQ(Lines(u"Memo2"_s), Expected(c));
    if (c.refused) {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes.first(), ItemBox(18, 2));
    } else {
        EXPECT_TRUE(boxes.isEmpty());
    }
    // Every row, refused ones included, leaves the button enabled for another click.
    EXPECT_TRUE(Button(u"pokracovatb"_s)->isEnabled());
}

// A second click must rebuild the memo rather than append to it, and must leave the steps as they
// were.
TEST_P(RequirementsCheckTest, ClickingAgainGivesTheSameResult)
{
    const CheckCase &c = GetParam();
    Prepare(c);
    Click(u"pokracovatb"_s);
    const QStringList first = Lines(u"Memo2"_s);
    const StepFlags steps = Steps();
    Click(u"pokracovatb"_s);
    EXPECT_EQ(Lines(u"Memo2"_s), first);
    EXPECT_EQ(Steps(), steps);
}

// Field order is platform id, major, minor, wow64, the three keys, steps before, steps after,
// lines, refused. A present LocalDb enables only step three, even on the XP row. The wow64 flag
// picks the 64bit or 32bit Native Client line. Version 6.3 is refused even when both prerequisites
// are present.
const CheckCase checkCases[] = {
    {"LocalDbPresentOffersOnlyTheApplication",
     2,
     6,
     1,
     true,
     false,
     false,
     true,
     {true, true, false},
     {false, false, true},
     {},
     false},
    {"LocalDbPresentOnXpStillOffersTheApplication",
     2,
     5,
     1,
     false,
     false,
     false,
     true,
     {false, false, false},
     {false, false, true},
     {},
     false},
    {"Windows7x64NothingInstalled",
     2,
     6,
     1,
     true,
     false,
     false,
     false,
     {false, false, false},
     {true, false, false},
     {u"Net Framework 4.0.2"_s, u"SQL Native Client 11 64bit"_s},
     false},
    {"VistaNativeClientMissing32bit",
     2,
     6,
     0,
     false,
     true,
     false,
     false,
     {false, true, true},
     {true, true, true},
     {u"SQL Native Client 11 32bit"_s},
     false},
    {"Windows8NetFrameworkMissing",
     2,
     6,
     2,
     true,
     false,
     true,
     false,
     {false, false, false},
     {true, false, false},
     {u"Net Framework 4.0.2"_s},
     false},
    {"BothPrerequisitesPresentOffersTheDatabase",
     2,
     6,
     1,
     true,
     true,
     true,
     false,
     {true, false, true},
     {true, true, true},
     {20},
     false},
    {"WindowsXpIsRefused",
     2,
     5,
     1,
     false,
     false,
     false,
     false,
     {false, false, false},
     {false, false, false},
     {u"system"_s},
     true},
    {"Windows81ReportedAs63IsRefused",
     2,
     6,
     3,
     true,
     true,
     true,
     false,
     {true, false, false},
     {true, false, false},
     {u"system"_s},
     true},
    {"Windows2000IsRefused",
     2,
     5,
     0,
     false,
     false,
     false,
     false,
     {false, false, false},
     {false, false, false},
     {u"system"_s},
     true},
};

INSTANTIATE_TEST_SUITE_P(Machines, RequirementsCheckTest, testing::ValuesIn(checkCases),
                         [](const auto &info) { return std::string(info.param.name); });

class RequirementsCheckErrorTest : public Form1Fixture
{
};

TEST_F(RequirementsCheckErrorTest, ProbeErrorIsShownAndKeepsTheLinesSoFar)
{
    // The Wow64 probe fails after the Net Framework line was listed. The error appears as a
    // critical box, the earlier line stays, and step one is enabled.
    machine->SetWow64Error(u"Access is denied"_s);
    Click(u"pokracovatb"_s);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().text, u"Access is denied"_s);
    EXPECT_EQ(boxes.first().icon, QMessageBox::Critical);
    EXPECT_EQ(Lines(u"Memo2"_s), QStringList{u"Net Framework 4.0.2"_s});
    EXPECT_TRUE(Button(u"instalovat1b"_s)->isEnabled());
}

// Enabling and showing are separate: the click enables step three without making it visible.
TEST_F(RequirementsCheckErrorTest, HiddenStepThreeIsEnabledButStaysHidden)
{
    machine->AddRegistryKey(corvane::LocalDbKey.toString());
    Button(u"instalovat3b"_s)->setVisible(false);
    Click(u"pokracovatb"_s);
    EXPECT_TRUE(Button(u"instalovat3b"_s)->isEnabled());
    EXPECT_FALSE(Button(u"instalovat3b"_s)->isVisible());
}

} // namespace

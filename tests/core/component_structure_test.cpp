/*
 * Tests TComponentStructure and the free functions that split and compose its keys. The structure
 * is a list of translation lines kept sorted by a string key of the form
 * component@owner#property[address. Lines arrive as simple lines (a ready key plus data) or full
 * lines (key parts plus data). A successful Find sets a found index, and later inserts and deletes
 * keep it on the same line. The tests also cover reads outside the list, the descent changes of a
 * new language, renaming owners and matching or copying lines between two structures.
 */
#include <wordmill/stores/ComponentStructure.h>
#include <wordmill/stores/LineID.h>

#include "TestPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::StringLiterals;
using namespace wordmill;

namespace {

// Builds a simple line from a ready key; the tests use descent 0 and changeable 1 unless a case
// needs other values.
TSimpleStructLine Simple(const QString &key, const QString &text, quint16 descent = 0,
                         quint16 changeable = 1)
{
    return TSimpleStructLine{key, text, descent, changeable};
}

} // namespace

TEST(ComponentStructure, KeysAreSortedAndLookupIsCaseSensitive)
{
    TComponentStructure s;
    // Added out of order so that the expected indexes below show the list is sorted by key, not by
    // order of insertion.
    s.AddLine(Simple(u"b@F#0["_s, u"B"_s));
    s.AddLine(Simple(u"a@F#0["_s, u"A"_s));
    ASSERT_EQ(s.Count(), 2);
    EXPECT_EQ(s.LineID(0), u"a@F#0["_s);
    EXPECT_EQ(s.LineID(1), u"b@F#0["_s);
    // Only the case of the component name differs, so nothing matches; a failed Find also clears
    // the found index and the found item.
    EXPECT_EQ(s.Find(u"A@F#0["_s), -1);
    EXPECT_EQ(s.LastFoundIndex(), -1);
    EXPECT_EQ(s.FoundItem(), QString());
    EXPECT_EQ(s.Find(u"b@F#0["_s), 1);
    EXPECT_EQ(s.FoundItem(), u"B"_s);
    // SetFoundItem writes into the line the last successful Find reached, here index 1.
    s.SetFoundItem(u"B2"_s);
    EXPECT_EQ(s.Translation(1), u"B2"_s);
    // Index 2 equals Count, one past the end, and reads an empty key.
    EXPECT_EQ(s.LineID(2), QString());
}

TEST(ComponentStructure, AddLineReplacesTheDataOfAPresentKey)
{
    TComponentStructure s;
    // These full-line parts compose the same key as the simple line below, so the second AddLine
    // replaces translation, descent and changeable instead of adding a line.
    s.AddLine(TFullStructLine{u"konecb"_s, u"Form1"_s, u"close"_s, {}, 0, 0, 1});
    s.AddLine(Simple(u"konecb@Form1#0["_s, u"zavřít"_s, 3, 6));
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Translation(0), u"zavřít"_s);
    EXPECT_EQ(s.Descent(0), 3);
    EXPECT_EQ(s.Changeable(0), 6);
}

TEST(ComponentStructure, FullLinesRoundTripThroughTheKey)
{
    TComponentStructure s;
    // A non-empty item address and property 69 check that every part survives composing the key
    // and splitting it again in GetFull.
    const TFullStructLine line{u"ListView1"_s, u"Form1"_s, u"text"_s, u"2,3.1"_s, 69, 1, 5};
    s.AddLine(line);
    EXPECT_EQ(s.LineID(0), u"ListView1@Form1#69[2,3.1"_s);
    const TFullStructLine back = s.GetFull(0);
    EXPECT_EQ(back.CompName, line.CompName);
    EXPECT_EQ(back.OwnerName, line.OwnerName);
    EXPECT_EQ(back.ItemAddr, line.ItemAddr);
    EXPECT_EQ(back.PropertyID, 69);
    EXPECT_EQ(back.Translation, line.Translation);
    EXPECT_EQ(back.Descent, 1);
    EXPECT_EQ(back.Changeable, 5);
    EXPECT_EQ(s.PropertyID(0), 69);
    EXPECT_EQ(s.ComponentName(0), u"ListView1"_s);
    EXPECT_EQ(s.Find(line), 0);
    EXPECT_EQ(s.Find(u"ListView1"_s, u"Form1"_s, 69, u"2,3.1"_s), 0);
    EXPECT_EQ(s.GetString(u"ListView1"_s, u"Form1"_s, 69, u"2,3.1"_s), u"text"_s);
    // The address lacks only the trailing ".1", so no line matches and GetString gives an empty
    // string.
    EXPECT_EQ(s.GetString(u"ListView1"_s, u"Form1"_s, 69, u"2,3"_s), QString());
}

TEST(ComponentStructure, ReadsOutsideTheListGiveEmptyValues)
{
    TComponentStructure s;
    s.AddLine(Simple(u"a@F#0["_s, u"A"_s));
    // -1 and 1 (equal to Count) lie on either side of the only line.
    for (const int index : {-1, 1}) {
        const TSimpleStructLine simple = s.GetSimple(index);
        EXPECT_EQ(simple.LineID, QString());
        EXPECT_EQ(simple.Translation, QString());
        // Out-of-range reads give descent 255 and changeable 0 in both line forms, and property
        // number 521 in the full form, rather than zeros.
        EXPECT_EQ(simple.Descent, 255);
        EXPECT_EQ(simple.Changeable, 0);
        const TFullStructLine full = s.GetFull(index);
        EXPECT_EQ(full.CompName, QString());
        EXPECT_EQ(full.PropertyID, 521);
        EXPECT_EQ(full.Descent, 255);
        EXPECT_EQ(full.Changeable, 0);
        EXPECT_EQ(s.Translation(index), QString());
        EXPECT_FALSE(s.ValidItem(index));
    }
}

TEST(ComponentStructure, UnreadablePropertyNumberReads521)
{
    TComponentStructure s;
    // Three property texts that give no usable number: not a number, 70000 which does not fit in
    // quint16, and a negative number; each reads as 521.
    s.AddLine(Simple(u"x@F#abc[1"_s, u"t"_s));
    s.AddLine(Simple(u"y@F#70000["_s, u"t"_s));
    s.AddLine(Simple(u"z@F#-1["_s, u"t"_s));
    for (int i = 0; i < s.Count(); ++i) {
        EXPECT_EQ(s.GetFull(i).PropertyID, 521) << s.LineID(i).toStdString();
        EXPECT_EQ(s.PropertyID(i), 521) << s.LineID(i).toStdString();
    }
    // The property name of such a line falls back to a text beginning with "Unknown".
    EXPECT_TRUE(s.GetPropertyName(0, {}).startsWith(u"Unknown"_s));
}

// One AddTextProperty row: the input text, whether a line is added, and the one-line form it is
// stored in.
struct TextCase
{
    friend void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

    const char *name;
    QString input;
    bool added;
    QString stored;
};

class AddTextProperty : public testing::TestWithParam<TextCase>
{
};

TEST_P(AddTextProperty, StoresOnlyTextsWithALetterInOneLineForm)
{
    const TextCase &c = GetParam();
    TComponentStructure s;
    // Component Label1 on owner Form1, property 0, no item address, so the key checked below is
    // Label1@Form1#0[.
    s.AddTextProperty(u"Label1"_s, u"Form1"_s, 0, c.input, {});
    ASSERT_EQ(s.Count(), c.added ? 1 : 0);
    if (!c.added)
        return;
    EXPECT_EQ(s.LineID(0), u"Label1@Form1#0["_s);
    EXPECT_EQ(s.Translation(0), c.stored);
    // A line added from a text property starts with descent 255 and changeable 1 whatever the
    // input.
    EXPECT_EQ(s.Descent(0), 255);
    EXPECT_EQ(s.Changeable(0), 1);
}

// Texts without a letter (digits, punctuation, a line break alone, empty) add no line. Control
// characters are stored as their decimal code in '#n' quotes, so CR LF becomes '#13''#10' and a
// tab '#9'. "@" lies just below "A" and does not count; "_" lies above it and does; non-ASCII
// letters count.
INSTANTIATE_TEST_SUITE_P(
    ComponentStructure, AddTextProperty,
    testing::Values(TextCase{"Time", u"12:30"_s, false, {}},
                    TextCase{"Numbering", u"1."_s, false, {}}, TextCase{"Dash", u"-"_s, false, {}},
                    TextCase{"Empty", QString(), false, {}},
                    TextCase{"LineBreakOnly", u"\r\n"_s, false, {}},
                    TextCase{"Word", u"Save"_s, true, u"Save"_s},
                    TextCase{"LineBreakEscaped", u"one\r\ntwo"_s, true, u"one'#13''#10'two"_s},
                    TextCase{"TabEscaped", u"a\tb"_s, true, u"a'#9'b"_s},
                    TextCase{"AtSignIsBelowA", u"@ 1"_s, false, {}},
                    TextCase{"UnderscoreIsAboveA", u"_"_s, true, u"_"_s},
                    TextCase{"NonAsciiLetter", u"Uložit"_s, true, u"Uložit"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ComponentStructure, AddTextPropertyResetsAPresentLine)
{
    TComponentStructure s;
    // The present line has descent 0 and changeable 6; AddTextProperty overwrites both with its
    // starting values, not only the text.
    s.AddLine(Simple(u"b@F#0["_s, u"old"_s, 0, 6));
    s.AddTextProperty(u"b"_s, u"F"_s, 0, u"new"_s, {});
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Translation(0), u"new"_s);
    EXPECT_EQ(s.Descent(0), 255);
    EXPECT_EQ(s.Changeable(0), 1);
}

TEST(ComponentStructure, NewLanguageRaisesDescentsBelow254AndLeavesGlobals)
{
    // Descents below 254 rise by one, so 253 reaches 254 and stops there; 254 and every value
    // above it stay as they are.
    const quint16 before[] = {0, 5, 253, 254, 255, 256, 257};
    const quint16 after[] = {1, 6, 254, 254, 255, 256, 257};
    TComponentStructure s;
    for (int i = 0; i < 7; ++i)
        s.AddLine(Simple(u"c%1@F#0["_s.arg(i), u"t"_s, before[i]));
    s.NewLanguage();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s.Descent(i), after[i]) << before[i];
    EXPECT_FALSE(s.IsGlobal(4));
    EXPECT_TRUE(s.IsGlobal(5));
}

// One ValidItem row: changeable before the call, the expected result and changeable after the
// call.
struct ValidCase
{
    friend void PrintTo(const ValidCase &c, std::ostream *os) { *os << c.name; }

    const char *name;
    quint16 changeable;
    bool valid;
    quint16 after;
};

class ValidItem : public testing::TestWithParam<ValidCase>
{
};

TEST_P(ValidItem, ClearsTheOldFlagAndTellsTranslatable)
{
    const ValidCase &c = GetParam();
    TComponentStructure s;
    s.AddLine(Simple(u"a@F#0["_s, u"t"_s, 0, c.changeable));
    EXPECT_EQ(s.ValidItem(0), c.valid);
    EXPECT_EQ(s.Changeable(0), c.after);
}

// In every row the value after the call is the value before with its bit of value 2 cleared, and
// the result follows its bit of value 1: 3 gives 1 and true, 7 gives 5 and true, 2 gives 0 and
// false.
INSTANTIATE_TEST_SUITE_P(ComponentStructure, ValidItem,
                         testing::Values(ValidCase{"OldTranslatable", 3, true, 1},
                                         ValidCase{"OldOnly", 2, false, 0},
                                         ValidCase{"NotTranslatable", 0, false, 0},
                                         ValidCase{"OwnTranslationKept", 7, true, 5}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ComponentStructure, SwitchLanguageOwnerRenamesExactOwnersOnly)
{
    TComponentStructure s;
    s.AddLine(Simple(u"konecb@Form1#0["_s, u"close"_s, 0, 1));
    // Form1 as a component with an empty owner, and the owner Form10 that merely starts with
    // Form1, must both keep their keys.
    s.AddLine(Simple(u"Form1@#0["_s, u"title"_s, 0, 1));
    s.AddLine(Simple(u"x@Form10#0["_s, u"other"_s, 0, 1));
    // Only the key whose owner is exactly Form1 is renamed; the call returns true because a line
    // changed.
    EXPECT_TRUE(s.SwitchLanguageOwner(u"Form1"_s, u"Form2"_s));
    ASSERT_EQ(s.Count(), 3);
    EXPECT_GE(s.Find(u"konecb@Form2#0["_s), 0);
    EXPECT_EQ(s.FoundItem(), u"close"_s);
    EXPECT_GE(s.Find(u"Form1@#0["_s), 0);
    EXPECT_GE(s.Find(u"x@Form10#0["_s), 0);
    EXPECT_EQ(s.Find(u"konecb@Form1#0["_s), -1);
    for (int i = 1; i < s.Count(); ++i)
        EXPECT_LT(s.LineID(i - 1), s.LineID(i)) << "keys must be sorted again";
    // With nothing left to rename, and when renaming an owner to itself, the call returns false.
    EXPECT_FALSE(s.SwitchLanguageOwner(u"Form1"_s, u"Form2"_s));
    EXPECT_FALSE(s.SwitchLanguageOwner(u"Form2"_s, u"Form2"_s));
}

TEST(ComponentStructure, SwitchLanguageOwnerKeepsKeysUniqueOnCollision)
{
    TComponentStructure s;
    // After the rename both lines would share the key b@Form2#0[; the moved line wins, the stale
    // one is dropped and one line remains.
    s.AddLine(Simple(u"b@Form1#0["_s, u"moved"_s));
    s.AddLine(Simple(u"b@Form2#0["_s, u"stale"_s));
    EXPECT_TRUE(s.SwitchLanguageOwner(u"Form1"_s, u"Form2"_s));
    ASSERT_EQ(s.Count(), 1);
    EXPECT_EQ(s.LineID(0), u"b@Form2#0["_s);
    EXPECT_EQ(s.Translation(0), u"moved"_s);
}

TEST(ComponentStructure, LinesAreMatchedAcrossStructuresByKey)
{
    TComponentStructure design;
    // design holds keys a and c, data holds keys b and c, all with owner F and property 0.
    design.AddTextProperty(u"a"_s, u"F"_s, 0, u"Alpha"_s, {});
    design.AddTextProperty(u"c"_s, u"F"_s, 0, u"Gamma"_s, {});
    TComponentStructure data;
    data.AddLine(Simple(u"b@F#0["_s, u"beta"_s, 0, 1));
    data.AddLine(Simple(u"c@F#0["_s, u"gama"_s, 1, 2));

    EXPECT_EQ(data.Find(1, design), 1);
    EXPECT_EQ(data.GetString(1, design), u"gama"_s);
    EXPECT_EQ(data.Find(0, design), -1);
    EXPECT_EQ(data.Find(2, design), -1);
    EXPECT_EQ(data.Find(-1, design), -1);
    EXPECT_EQ(data.GetString(5, design), QString());

    design.SetupLineBy(1, 1, data, 4);
    EXPECT_EQ(design.Translation(1), u"gama"_s);
    EXPECT_EQ(design.Descent(1), 1);
    EXPECT_EQ(design.Changeable(1), 6);
    // An out-of-range index on either side changes nothing.
    design.SetupLineBy(1, 7, data, 4);
    design.SetupLineBy(9, 0, data, 4);
    EXPECT_EQ(design.Translation(1), u"gama"_s);

    TComponentStructure copy;
    // Copy appends the data line at the given index; index 5 is out of range and adds nothing.
    copy.Copy(0, data);
    copy.Copy(5, data);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.GetSimple(0).LineID, u"b@F#0["_s);
    // Assign replaces copy's single line with design's two lines.
    copy.Assign(design);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.LineID(1), u"c@F#0["_s);
    EXPECT_EQ(copy.Changeable(1), 6);
    copy.SetTranslation(1, u"changed"_s);
    EXPECT_EQ(design.Translation(1), u"gama"_s) << "Assign must copy lines, not share them";
}

TEST(ComponentStructure, LastFoundIndexFollowsItsLine)
{
    TComponentStructure s;
    s.AddLine(Simple(u"m@F#0["_s, u"M"_s));
    ASSERT_EQ(s.Find(u"m@F#0["_s), 0);
    // "a" sorts before "m", so the insert moves the found line from index 0 to 1 and
    // LastFoundIndex moves with it.
    s.AddLine(Simple(u"a@F#0["_s, u"A"_s));
    EXPECT_EQ(s.LastFoundIndex(), 1);
    EXPECT_EQ(s.FoundItem(), u"M"_s);
    // Deleting the line before the found one shifts its index back to 0; deleting the found line
    // itself clears the index.
    s.DeleteLine(0);
    EXPECT_EQ(s.LastFoundIndex(), 0);
    EXPECT_EQ(s.FoundItem(), u"M"_s);
    s.DeleteLine(0);
    EXPECT_EQ(s.LastFoundIndex(), -1);
    // With no found line, SetFoundItem adds nothing.
    s.SetFoundItem(u"nowhere"_s);
    EXPECT_EQ(s.Count(), 0);
}

// One SplitLineID row: the key and the parts expected from it.
struct SplitCase
{
    friend void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

    const char *name;
    QString key;
    QString comp;
    QString owner;
    QString number;
    QString addr;
    bool hasAddr;
};

class LineIDSplit : public testing::TestWithParam<SplitCase>
{
};

TEST_P(LineIDSplit, TakesTheKeyApartFromTheLeft)
{
    const SplitCase &c = GetParam();
    const TLineIDParts parts = SplitLineID(c.key);
    EXPECT_EQ(parts.CompName, c.comp);
    EXPECT_EQ(parts.OwnerName, c.owner);
    EXPECT_EQ(parts.PropertyText, c.number);
    EXPECT_EQ(parts.ItemAddr, c.addr);
    EXPECT_EQ(parts.HasItemAddr, c.hasAddr);
}

// Splitting takes the first '@', then the first '#', then the first '['; everything after that '['
// stays in the address, separators included. A missing separator leaves its part and all later
// parts empty, and HasItemAddr is true only when '[' is present.
INSTANTIATE_TEST_SUITE_P(
    ComponentStructure, LineIDSplit,
    testing::Values(
        SplitCase{"FormItself", u"Form1@#0["_s, u"Form1"_s, {}, u"0"_s, {}, true},
        SplitCase{"OwnedButton", u"konecb@Form1#0["_s, u"konecb"_s, u"Form1"_s, u"0"_s, {}, true},
        SplitCase{"AddressKeepsLaterSeparators", u"m@F#33[1.@#[x"_s, u"m"_s, u"F"_s, u"33"_s,
                  u"1.@#[x"_s, true},
        SplitCase{"NoAddress", u"m@F#33"_s, u"m"_s, u"F"_s, u"33"_s, {}, false},
        SplitCase{"NoNumber", u"m@F"_s, u"m"_s, u"F"_s, {}, {}, false},
        SplitCase{"NoOwner", u"m"_s, u"m"_s, {}, {}, {}, false},
        SplitCase{"Empty", QString(), {}, {}, {}, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A key composed in a buffer equals the one composed as a string, for short
// keys, negative numbers and keys longer than the buffer holds in place.
TEST(LineIDCompose, BufferAndStringAgree)
{
    struct Case
    {
        QString comp, owner, addr;
        int property;
        QString key;
    };
    // The fourth case puts 300 characters into both component name and address, with 65535, the
    // largest quint16, as property.
    const QString longName(300, u'n');
    const Case cases[] = {
        {u"Label1"_s, u"Form1"_s, {}, 0, u"Label1@Form1#0["_s},
        {u"List"_s, u"F"_s, u"2,3.1"_s, 69, u"List@F#69[2,3.1"_s},
        {{}, {}, {}, -12, u"@#-12["_s},
        {longName, u"Form1"_s, longName, 65535, longName + u"@Form1#65535["_s + longName},
    };
    // One buffer is reused across all cases, so each composed key must depend only on its own
    // parts.
    TLineIDBuffer buffer;
    for (const Case &c : cases) {
        EXPECT_EQ(ComposeLineID(c.comp, c.owner, c.property, c.addr), c.key);
        EXPECT_EQ(ComposeLineID(c.comp, c.owner, c.property, c.addr, buffer), c.key);
    }
}

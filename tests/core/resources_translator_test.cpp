/*
 * Tests the resource-string side of the engine: TResourcesList's stored form and bookkeeping,
 * TUnitList's unit names, TCustomResourcesTranslator answering Qt's translate() through the
 * translator registry, stored lists written against an ancestor, form reading, and ReadTsFile. The
 * engine tests share a fixture that writes German and Czech language files into a temporary
 * directory. Each test registers its texts first and then calls finishLoading, so loading has
 * ended before any language switch. Switches go through engine->Translate with a language code,
 * and answers are checked through QCoreApplication::translate, as an application sees them.
 */
#include "LanguageFiles.h"
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/components/Form.h>
#include <wordmill/components/FormReader.h>
#include <wordmill/engine/ComponentClasses_p.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/format/TsReader.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// Asks Qt's whole translator chain, with no disambiguation and no count.
QString qtText(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// ---- the stored "Resources" list

struct ReadCase
{
    const char *name;
    // The stored list: a header such as 1;cs, then four values per entry: name, text, design form
    // and integer flags.
    QVariantList values;
    QStringList keys;    // expected entry texts, in list order
    QStringList designs; // expected design forms, parallel to keys
    // Expected LibraryLangCode, the part of the header after its semicolon.
    QString code;
    // When set, ReadList must throw EResourcesListError with the fixed message and leave the list
    // empty.
    bool fails = false;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ResourcesListRead : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ResourcesListRead, ReadsTheStoredForm)
{
    const ReadCase &c = GetParam();
    TResourcesList list;
    if (c.fails) {
        try {
            list.ReadList(c.values);
            FAIL() << "no error";
        } catch (const EResourcesListError &error) {
            EXPECT_EQ(error.Message, u"Wordmill can not retrieve a list of resource strings!"_s);
        }
        EXPECT_EQ(list.Count(), 0);
        return;
    }
    list.ReadList(c.values);
    QStringList keys, designs;
    // Reads back in list order, which is not the stored order: CurrentHeaderWithCode stores OK
    // before Cancel but expects Cancel first.
    for (int i = 0; i < list.Count(); ++i) {
        keys << list.Strings(i);
        designs << list.DesignStrings(i);
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(designs, c.designs);
    EXPECT_EQ(list.LibraryLangCode, c.code);
}

// U+00E9, the character that the ANSI escape ~233 denotes in the cases below.
const QChar eAcute(0xE9);

// Under an ANSI header, ~ and a decimal code make one character: caf~233 followed by a space reads
// café, and the space after the code vanishes. ~300 keeps its low eight bits (300 − 256 = 44, a
// comma), and control codes come out as '#13' style escapes. A code above the character range
// (70000) leaves the text as written. Header 1 keeps tildes. A cut last entry is dropped, a
// repeated text takes the later design form, and header 3, a non-string header or non-integer
// flags fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourcesListRead,
    testing::Values(
        ReadCase{"CurrentHeaderWithCode",
                 {u"1;cs"_s, u"SOk"_s, u"OK"_s, u"Dobře"_s, 0x200001, u"SCancel"_s, u"Cancel"_s,
                  u"Zrušit"_s, 0x200002},
                 {u"Cancel"_s, u"OK"_s},
                 {u"Zrušit"_s, u"Dobře"_s},
                 u"cs"_s},
        ReadCase{"HeaderWithoutSemicolonHasNoCode",
                 {u"1"_s, u"a"_s, u"Text"_s, u"Text"_s, 0},
                 {u"Text"_s},
                 {u"Text"_s},
                 QString()},
        ReadCase{"AnsiEscapeWithSpaceIsOneCharacter",
                 {u"ANSI;fr"_s, u"a"_s, u"caf~233 "_s, u"caf~233 !"_s, 0},
                 {u"caf"_s + eAcute},
                 {u"caf"_s + eAcute + u'!'},
                 u"fr"_s},
        ReadCase{"AnsiEscapeKeepsLowEightBitsAndEscapesControls",
                 {u"ANSI"_s, u"a"_s, u"x~300y"_s, u"a~13~10b"_s, 0},
                 {u"x,y"_s},
                 {u"a'#13''#10'b"_s},
                 QString()},
        ReadCase{"AnsiCodeAboveCharacterRangeStaysAsWritten",
                 {u"ANSI"_s, u"a"_s, u"~70000 x~"_s, u"~x"_s, 0},
                 {u"~70000 x~"_s},
                 {u"~x"_s},
                 QString()},
        ReadCase{"CurrentHeaderKeepsTildes",
                 {u"1;en"_s, u"a"_s, u"~233 "_s, u"~233 "_s, 0},
                 {u"~233 "_s},
                 {u"~233 "_s},
                 u"en"_s},
        ReadCase{"ListCutInsideAnEntryStopsQuietly",
                 {u"1;en"_s, u"a"_s, u"One"_s, u"One"_s, 0, u"b"_s, u"Two"_s},
                 {u"One"_s},
                 {u"One"_s},
                 u"en"_s},
        ReadCase{"LaterEntryOfOneTextWins",
                 {u"1;en"_s, u"a"_s, u"One"_s, u"First"_s, 0, u"b"_s, u"One"_s, u"Second"_s, 0},
                 {u"One"_s},
                 {u"Second"_s},
                 u"en"_s},
        ReadCase{
            "UnknownHeaderFails", {u"3;en"_s, u"a"_s, u"One"_s, u"One"_s, 0}, {}, {}, {}, true},
        // a list whose keys hold contexts; an entry without its text is dropped
        ReadCase{"ContextsListKeepsItsKeys",
                 {u"2;en"_s, u"a"_s, u"Ctx\x04\x04One"_s, u"One"_s, 0, u"b"_s, u"Ctx\x04\x04"_s,
                  u"Two"_s, 0},
                 {u"Ctx\x04\x04One"_s},
                 {u"One"_s},
                 u"en"_s},
        ReadCase{"HeaderThatIsNoStringFails", {1, u"a"_s, u"One"_s, u"One"_s, 0}, {}, {}, {}, true},
        ReadCase{"FlagsThatAreNoIntegerFail",
                 {u"1;en"_s, u"a"_s, u"One"_s, u"One"_s, u"zero"_s},
                 {},
                 {},
                 {},
                 true}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST(ResourcesList, RoundTripsAndPacksTheUnitBits)
{
    TResourcesList list;
    list.LibraryLangCode = u"en"_s;
    // The second call finds Open again. Afterwards the entry still has design form Open, unit 3
    // and the name SOpen, and Repetity reads 1.
    EXPECT_EQ(list.RegisterKnown(u"Open"_s, u"Open"_s, u"SOpen"_s, 3), 0);
    EXPECT_EQ(list.RegisterKnown(u"Open"_s, u"Ignored"_s, u"SOpen2"_s, 5), 0); // found again
    EXPECT_EQ(list.RegisterCustom(u"Close"_s, u"Zavřít"_s, QString(), 0), 0);
    // A registration with an empty text, or with an empty design form, is refused with -1.
    EXPECT_EQ(list.RegisterCustom(QString(), u"x"_s, QString(), 0), -1);
    EXPECT_EQ(list.RegisterKnown(u"x"_s, QString(), QString(), 1), -1);

    const TResourceInfo &open = *list.Info(list.IndexOf(u"Open"_s));
    EXPECT_EQ(open.DesignForm, u"Open"_s);
    EXPECT_EQ(open.UnitId(), 3);
    EXPECT_EQ(open.Repetity(), 1);
    EXPECT_TRUE(open.Linked());
    EXPECT_FALSE(open.Blind());
    // Unit 3 plus bits 10 and 21: 3 + 1024 + 2097152 = 2098179.
    EXPECT_EQ(open.GetFlags(), 3u | (1u << 10) | (1u << 21));
    const TResourceInfo &close = *list.Info(list.IndexOf(u"Close"_s));
    EXPECT_TRUE(close.Blind());
    // The copy read back below must keep this unsorted state too.
    EXPECT_TRUE(list.UnsortedItemsExists());
    EXPECT_EQ(list.IndexByName(u"SOpen"_s), list.IndexOf(u"Open"_s));

    TResourcesList copy;
    // The list survives WriteList and ReadList as an Equal list. Changing one design form
    // afterwards breaks equality, so Equal compares design forms as well.
    copy.ReadList(list.WriteList());
    EXPECT_TRUE(copy.Equal(list));
    EXPECT_TRUE(copy.UnsortedItemsExists());
    copy.SetDesignStrings(0, u"Other"_s);
    EXPECT_FALSE(copy.Equal(list));

    TResourceInfo info;
    // The first unit given stays the unit id, and later links only add to the count.
    info.LinkFound(7);
    info.LinkFound(9);
    EXPECT_EQ(info.UnitId(), 7);
    // LinkRemove gives false while a link remains and true when the last one goes; after that,
    // Linked is false.
    EXPECT_FALSE(info.LinkRemove());
    EXPECT_TRUE(info.LinkRemove());
    EXPECT_FALSE(info.Linked());
}

// A unit entry may carry =value after its name. GetNameEx gives the part before it, or an empty
// text for an index past the end. Name lookups ignore case, and OtherIndexOfName finds a match at
// an index other than the one given.
TEST(UnitList, NamesComeBeforeTheSeparatorAndMatchInAnyCase)
{
    TUnitList units;
    units.Strings = {u"Unsorted"_s, u"QLineEdit=12"_s, u"MainWindow"_s, u"qlineedit"_s};
    EXPECT_EQ(units.GetNameEx(1), u"QLineEdit"_s);
    EXPECT_EQ(units.GetNameEx(9), QString());
    EXPECT_EQ(units.IndexOfName(u"QLINEEDIT"_s), 1);
    EXPECT_EQ(units.OtherIndexOfName(u"QLineEdit"_s, 1), 3);
    EXPECT_EQ(units.IndexOfName(u"None"_s), -1);
}

// ---- the translator in Qt's translation chain

// A form with an engine and a translator, and German and Czech languages
// that translate the translator's texts.
class ResourcesTranslatorEngine : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test gets its own form name, and the lexicon lines name the translator by form and
        // object name.
        static int serial = 0;
        form.setObjectName(u"Form"_s + QString::number(++serial));
        // Loading stays on while each test registers its texts, until finishLoading turns it off.
        SetComponentLoading(&form, true);
        engine = new TestEngine(&form);
        engine->setObjectName(u"Engine"_s);
        engine->langsDir = dir.path() + u'/';
        engine->SetDesignLangISOCode(u"en"_s);
        engine->SetDesignLanguageName(u"English"_s);
        engine->SetDefaultLanguage(u"English"_s);
        translator = new TCustomResourcesTranslator(&form);
        translator->setObjectName(u"Translator1"_s);
        translator->SetWordmillEngine(engine);
        // The %LEXICON_NAME line ties the strings that follow to Form<n>.Translator1. Each pair of
        // lines shares an entry number: the text first, then its translation. '#13''#10' stands
        // for the CR LF of the registered Two\r\nlines, and the Czech file has no entry 1.
        const QString lexicon = u"0\t%LEXICON_NAME="_s + form.objectName() + u".Translator1;"_s;
        ASSERT_TRUE(
            WriteLanguageFile(dir.filePath(u"de.lng"_s),
                              {u"[LANGUAGE_FILE]"_s, LanguageHeader(u"Deutsch"_s, u"\t%CODE=de;"_s),
                               u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s, lexicon,
                               u"0\t\"Cancel\""_s, u"0\t\"Abbrechen\""_s,
                               u"1\t\"Two'#13''#10'lines\""_s, u"1\t\"Zwei'#13''#10'Zeilen\""_s}));
        ASSERT_TRUE(
            WriteLanguageFile(dir.filePath(u"cs.lng"_s),
                              {u"[LANGUAGE_FILE]"_s, LanguageHeader(u"Čeština"_s, u"\t%CODE=cs;"_s),
                               u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s, lexicon,
                               u"0\t\"Cancel\""_s, u"0\t\"Zrušit\""_s}));
    }

    // Loading is turned off first, then the engine and the translator are each told they are
    // loaded.
    void finishLoading()
    {
        SetComponentLoading(&form, false);
        engine->Loaded();
        translator->Loaded();
    }

    QTemporaryDir dir;
    TDataModule form;
    TestEngine *engine = nullptr;
    TCustomResourcesTranslator *translator = nullptr;
};

TEST_F(ResourcesTranslatorEngine, KnownTextsFollowTheLanguageAndOthersPassUntouched)
{
    translator->RegisterResourceString(u"Cancel"_s);
    translator->RegisterResourceString(u"Two\r\nlines"_s);
    finishLoading();
    EXPECT_TRUE(TranslatorRegistry().IsInstalled());
    // Before any switch, the design language answers with the text itself.
    EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), u"Cancel"_s);

    engine->Translate(u"de"_s);
    EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), u"Abbrechen"_s);
    EXPECT_EQ(qtText("Any", "Two\r\nlines"), u"Zwei\r\nZeilen"_s);
    EXPECT_EQ(qtText("QPlatformTheme", "Unknown text"), u"Unknown text"_s);
    // The registry reports a text that is not its own with a null string rather than an empty one.
    EXPECT_TRUE(TranslatorRegistry().Lookup("Unknown text").isNull()); // "not mine"
    EXPECT_EQ(translator->GetItem(translator->List.IndexOf(u"Cancel"_s)), u"Abbrechen"_s);

    engine->Translate(u"cs"_s);
    EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), u"Zrušit"_s);
    EXPECT_EQ(qtText("Any", "Two\r\nlines"), u"Two\r\nlines"_s); // not translated in Czech

    // Without its engine the translator shows design forms again.
    delete engine;
    EXPECT_EQ(qtText("QPlatformTheme", "Cancel"), u"Cancel"_s);
}

// Texts told apart by context and disambiguation, and texts with plural
// forms, answer through Qt's own translate() as Qt's translators answer them.
TEST_F(ResourcesTranslatorEngine, ContextsDisambiguationsAndPluralFormsAnswerAsInQt)
{
    const QString lexicon = u"0\t%LEXICON_NAME="_s + form.objectName() + u".Translator1;"_s;
    // In the file, context, disambiguation and text are joined by '#4' with empty parts left
    // empty, and plural forms are joined by '#30'.
    ASSERT_TRUE(WriteLanguageFile(
        dir.filePath(u"pl.lng"_s),
        {u"[LANGUAGE_FILE]"_s, LanguageHeader(u"Polski"_s, u"\t%CODE=pl;"_s),
         u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s, lexicon,
         // the text alone, in one context, and with a disambiguation there
         u"0\t\"Home\""_s, u"0\t\"Dom\""_s,
         u"1\t\"QFileDialog'#4''#4'Home\""_s, u"1\t\"Katalog domowy\""_s,
         u"2\t\"QShortcut'#4'key'#4'Home\""_s, u"2\t\"Klawisz Home\""_s,
         u"3\t\"QDialog'#4''#4'%n file(s)\""_s,
         u"3\t\"%n plik'#30'%n pliki'#30'%n plików\""_s}));
    translator->RegisterResourceString(u"Home"_s);
    translator->RegisterResourceString(u"QFileDialog"_s, {}, u"Home"_s, {});
    translator->RegisterResourceString(u"QShortcut"_s, u"key"_s, u"Home"_s, {});
    // QShortcut without a disambiguation has no entry in the Polish file, so its lookup falls back
    // to the text alone (Dom).
    translator->RegisterResourceString(u"QShortcut"_s, {}, u"Home"_s, {});
    translator->RegisterResourceString(u"QDialog"_s, {}, u"%n file(s)"_s, {});
    finishLoading();
    // The languages are reread so that pl.lng, written after SetUp, can be switched to.
    engine->RefreshLanguages();
    engine->Translate(u"pl"_s);

    // The Polish forms follow Qt's rule for that language: 1 takes the first form; 3 and 22 take
    // the second (ending in 2 to 4, but not 12 to 14); 5 and 112 take the third.
    const struct
    {
        const char *Context, *Source, *Disambiguation;
        // -1 asks without a count.
        int Count;
        QString Shown;
    } rows[] = {
        {"QFileDialog", "Home", nullptr, -1, u"Katalog domowy"_s},
        {"QShortcut", "Home", "key", -1, u"Klawisz Home"_s},
        // registered without a translation of its own: the text alone's
        {"QShortcut", "Home", nullptr, -1, u"Dom"_s},
        // an unknown disambiguation falls back to the context
        {"QFileDialog", "Home", "unknown", -1, u"Katalog domowy"_s},
        // an unknown context to the text alone
        {"QWidget", "Home", nullptr, -1, u"Dom"_s},
        {"QDialog", "%n file(s)", nullptr, 1, u"1 plik"_s},
        {"QDialog", "%n file(s)", nullptr, 3, u"3 pliki"_s},
        {"QDialog", "%n file(s)", nullptr, 5, u"5 plików"_s},
        {"QDialog", "%n file(s)", nullptr, 22, u"22 pliki"_s},
        {"QDialog", "%n file(s)", nullptr, 112, u"112 plików"_s},
        // unknown in this context, and not registered alone
        {"QWidget", "%n file(s)", nullptr, 2, u"2 file(s)"_s},
    };
    for (const auto &row : rows)
        EXPECT_EQ(QCoreApplication::translate(row.Context, row.Source, row.Disambiguation,
                                              row.Count),
                  row.Shown)
            << row.Context << " " << row.Source << " " << row.Count;

    // The translator's own items and the list's stored form keep the contexts.
    const int fileItem = translator->List.IndexOf(
        TResourcesList::ComposeKey(u"QDialog"_s, {}, u"%n file(s)"_s));
    ASSERT_GE(fileItem, 0);
    // ItemN fills the form chosen for count 4 (pliki). Item gives the first form with %n left
    // unfilled.
    EXPECT_EQ(translator->ItemN(fileItem, 4), u"4 pliki"_s);
    EXPECT_EQ(translator->Item(fileItem), u"%n plik"_s);
    EXPECT_EQ(translator->List.Context(fileItem), u"QDialog"_s);
    EXPECT_EQ(translator->List.Text(fileItem), u"%n file(s)"_s);
    const QVariantList stored = translator->List.WriteList();
    // A list whose keys hold contexts is stored under header 2, here with nothing after the
    // semicolon, and reading it back gives an equal list.
    EXPECT_EQ(stored.first().toString(), u"2;"_s);
    TResourcesList read;
    read.ReadList(stored);
    EXPECT_TRUE(read.Equal(translator->List));
}

TEST_F(ResourcesTranslatorEngine, SwitchAnnouncesALanguageChange)
{
    translator->RegisterResourceString(u"Cancel"_s);
    finishLoading();
    // Counts LanguageChange events arriving at any object, and never filters them out.
    struct Counter : QObject
    {
        int changes = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            changes += event->type() == QEvent::LanguageChange;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    // Events posted during setup are delivered before the count is reset, so only events from the
    // switch are counted.
    QCoreApplication::sendPostedEvents();
    counter.changes = 0;
    engine->Translate(u"de"_s);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::instance()->removeEventFilter(&counter);
    // At least one, because the filter sees the event for every receiver.
    EXPECT_GE(counter.changes, 1);
}

TEST_F(ResourcesTranslatorEngine, LookupsFromAnotherThreadSeeWholeLanguages)
{
    translator->RegisterResourceString(u"Cancel"_s);
    translator->RegisterResourceString(u"Two\r\nlines"_s);
    finishLoading();
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0, lookups = 0;
    // The reader thread asks for a known and an unknown text until stopped. Any answer that is not
    // a whole word of one language, or a changed unknown text, counts as wrong.
    std::thread reader([&] {
        const QStringList allowed{u"Cancel"_s, u"Abbrechen"_s, u"Zrušit"_s};
        while (!stop) {
            if (!allowed.contains(qtText("QPlatformTheme", "Cancel")))
                ++wrong;
            if (qtText("Other", "Not known") != u"Not known"_s)
                ++wrong;
            ++lookups;
        }
    });
    // Sixty switches alternate German and Czech while new texts are registered, so the reader's
    // lookups run into changes of language and of list.
    for (int i = 0; i < 60; ++i) {
        engine->Translate(i % 2 ? u"cs"_s : u"de"_s);
        translator->RegisterResourceString(u"Text "_s + QString::number(i));
    }
    // Waits for at least 100 reader rounds, so the check covers real lookups even if the switching
    // finished first.
    while (lookups < 100)
        std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
}

TEST(ResourcesTranslator, FirstCreatedTranslatorWinsAndDesignFormsStandWithoutEngine)
{
    TDataModule form;
    form.setObjectName(u"TwoTranslators"_s);
    // The registry answers from first, created earlier, even though second registered the text
    // before it; deleting first hands the answer to second.
    auto *first = new TCustomResourcesTranslator(&form);
    auto *second = new TCustomResourcesTranslator(&form);
    second->RegisterResourceString(u"&Save"_s, u"&Uložit"_s);
    first->RegisterResourceString(u"&Save"_s, u"&Speichern"_s);
    EXPECT_EQ(qtText("Ctx", "&Save"), u"&Speichern"_s);
    delete first;
    EXPECT_EQ(qtText("Ctx", "&Save"), u"&Uložit"_s);

    // Registration counts entries; the same text again keeps one entry with
    // the later design form.
    second->RegisterResourceString(u"Line\tbreak\n"_s);
    EXPECT_EQ(second->RegisteredStrings(), 2);
    // Qt's answer keeps tab and newline as registered. IsDefined takes the stored '#9' escape form
    // and matches case.
    EXPECT_EQ(qtText("Ctx", "Line\tbreak\n"), u"Line\tbreak\n"_s); // exactly as loaded
    second->RegisterResourceString(u"&Save"_s, u"Save"_s);
    EXPECT_EQ(second->RegisteredStrings(), 2);
    EXPECT_EQ(qtText("Ctx", "&Save"), u"Save"_s);
    EXPECT_TRUE(second->IsDefined(u"Line'#9'break'#10'"_s));
    EXPECT_FALSE(second->IsDefined(u"line'#9'break'#10'"_s));
    // MaxIndex is the last valid index, so GetItem(2) is past it and gives an empty text.
    EXPECT_EQ(second->MaxIndex(), 1);
    EXPECT_EQ(second->GetItem(2), QString());
}

// ---- stored definitions

struct StoredCase
{
    const char *name;
    // Both flags false means WriteStoredLists gets no ancestor at all.
    bool ancestor;       // compare with an ancestor translator
    bool sameAsAncestor; // the ancestor has the same entries and units
    bool otherClass;     // the ancestor is some other component
    bool entries;        // the translator has entries
    bool written;
};

void PrintTo(const StoredCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoredTranslatorLists : public testing::TestWithParam<StoredCase>
{
};

TEST_P(StoredTranslatorLists, AreWrittenOnlyWhenTheyDiffer)
{
    const StoredCase &c = GetParam();
    TDataModule form;
    TCustomResourcesTranslator translator(&form), ancestor(&form);
    TDataModule other;
    if (c.entries)
        translator.RegisterResourceString(u"Open"_s);
    // One unit is set so that the copied ancestor has units to compare as well.
    translator.UnitList.Strings = {u"Unsorted"_s};
    if (c.sameAsAncestor) {
        ancestor.List.Assign(translator.List);
        ancestor.UnitList = translator.UnitList;
    } else {
        ancestor.RegisterResourceString(u"Close"_s);
    }
    const QObject *against = c.otherClass ? static_cast<QObject *>(&other)
                             : c.ancestor ? &ancestor
                                          : nullptr;
    const QList<TStoredList> lists = translator.WriteStoredLists(against);
    // No ancestor with no entries writes nothing, and neither does an equal ancestor. An ancestor
    // of another class counts as differing even when there are no entries.
    EXPECT_EQ(!lists.isEmpty(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTranslatorLists,
    testing::Values(StoredCase{"NoAncestorWithEntries", false, false, false, true, true},
                    StoredCase{"NoAncestorEmpty", false, false, false, false, false},
                    StoredCase{"SameAsAncestor", true, true, false, true, false},
                    StoredCase{"DiffersFromAncestor", true, false, false, true, true},
                    StoredCase{"AncestorOfAnotherClass", true, false, true, false, true}),
    [](const testing::TestParamInfo<StoredCase> &info) { return std::string(info.param.name); });

TEST(StoredTranslatorLists, FormDefinitionFillsTheTranslatorOrReportsTheListError)
{
    RegisterCoreComponentClasses();
    // Flags 2097153 are bit 21 plus unit 1, so the entry's unit is the second name in Units,
    // QPlatformTheme.
    const QByteArray good = R"({"components": [{"class": "TCustomResourcesTranslator",
        "name": "Translator1", "properties": {"OriginalLanguage": "en",
        "Units": ["Unsorted", "QPlatformTheme"],
        "Resources": ["1;en", "qt.1", "Cancel", "Cancel", 2097153]}}]})";
    TDataModule form;
    TFormReader reader(&form);
    QString error;
    ASSERT_TRUE(reader.Read(good, &error)) << error.toStdString();
    auto *translator = form.findChild<TCustomResourcesTranslator *>(u"Translator1"_s);
    ASSERT_TRUE(translator);
    EXPECT_EQ(translator->RegisteredStrings(), 1);
    EXPECT_EQ(translator->UnitList.GetNameEx(translator->List.Info(0)->UnitId()),
              u"QPlatformTheme"_s);
    EXPECT_EQ(translator->OriginalLanguage(), u"en"_s);

    QByteArray bad = good;
    // Header 7 is unknown, so the reader fails and reports the list's own error message.
    bad.replace("\"1;en\"", "\"7;en\"");
    TDataModule badForm;
    TFormReader badReader(&badForm);
    EXPECT_FALSE(badReader.Read(bad, &error));
    EXPECT_EQ(error, u"Wordmill can not retrieve a list of resource strings!"_s);
}

// ---- translation sources written by lupdate

TEST(TsReader, ContextsBecomeUnitsAndSourcesTheTexts)
{
    QByteArray ts = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en_GB">
<context>
    <name>MainWindow</name>
    <message>
        <location filename="main.cpp" line="3"/>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="tab.text">
        <source>Tab<byte value="x9"/>stop</source>
        <comment>with a tab</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Open</source>
        <translation></translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation type="unfinished"><numerusform></numerusform></translation>
    </message>
</context>
</TS>
)";
    QBuffer buffer(&ts);
    TResourcesList list;
    TUnitList units;
    QString error;
    // Contexts become units after Unsorted, in the order they are met, and the sourcelanguage
    // en_GB gives the code en.
    ASSERT_TRUE(ReadTsFile(buffer, list, units, &error)) << error.toStdString();
    EXPECT_EQ(units.Strings, (QStringList{u"Unsorted"_s, u"MainWindow"_s, u"QLineEdit"_s}));
    EXPECT_EQ(list.LibraryLangCode, u"en"_s);
    // each message is known in its context, with its disambiguation
    ASSERT_EQ(list.Count(), 4);
    const TResourceInfo &open =
        *list.Info(list.IndexOf(TResourcesList::ComposeKey(u"MainWindow"_s, {}, u"&Open"_s)));
    // A message without an id gets its context's name plus #0 here; a message with an id is named
    // by that id.
    EXPECT_EQ(open.Name, u"MainWindow#0"_s);
    EXPECT_EQ(open.UnitId(), 1);
    EXPECT_EQ(list.Info(list.IndexOf(TResourcesList::ComposeKey(u"QLineEdit"_s, {}, u"&Open"_s)))
                  ->UnitId(),
              2);
    const int tab =
        list.IndexOf(TResourcesList::ComposeKey(u"MainWindow"_s, u"with a tab"_s, u"Tab\tstop"_s));
    ASSERT_GE(tab, 0);
    EXPECT_EQ(list.Info(tab)->Name, u"tab.text"_s);
    // The byte element x9 becomes a tab in the key, while the design form stores it as '#9'.
    EXPECT_EQ(list.DesignStrings(tab), u"Tab'#9'stop"_s);
    EXPECT_EQ(list.Disambiguation(tab), u"with a tab"_s);

    // A document that is not a TS, and a TS cut off inside a context, must both fail with a
    // non-empty error text.
    for (const QByteArray &bad :
         {QByteArray("<html><body/></html>"), QByteArray("<TS><context><name>X</name>")}) {
        QByteArray copy = bad;
        QBuffer broken(&copy);
        TResourcesList none;
        TUnitList noUnits;
        EXPECT_FALSE(ReadTsFile(broken, none, noUnits, &error)) << bad.constData();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace

/*
 * Tests the lexicons that hold numbered texts: TCustomProgrammableLexicon, filled through
 * DefineItem or an initialization handler, and the engine's TLangFormLexicon with its built-in
 * language tables. Texts are read raw through Item, escaped through GetLocStr, or with the plural
 * form of a count through ItemN. Each form-lexicon test builds its own TestEngine, so a language
 * loaded in one leaves the others on the English table.
 */
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/engine/FormLexiconItem.h>
#include <wordmill/engine/ProgrammableLexicon.h>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

TEST(ProgrammableLexicon, DefinedItemsAreEscapedAndEmptyTextsIgnored)
{
    TCustomProgrammableLexicon lexicon;
    EXPECT_EQ(lexicon.MaxIndex(), 0);
    lexicon.DefineItem(3, u"a\tb"_s);
    lexicon.DefineItem(3, QString()); // keeps the text
    lexicon.DefineItem(40, u"forty"_s);
    // GetLocStr gives the escaped form, a tab as '#9' between quotes, while Item returns the text
    // as defined.
    EXPECT_EQ(lexicon.GetLocStr(3), u"a'#9'b"_s);
    EXPECT_EQ(lexicon.Item(3), u"a\tb"_s);
    // MaxIndex follows the highest defined index, with undefined gaps below it such as item 4.
    EXPECT_EQ(lexicon.MaxIndex(), 40);
    EXPECT_FALSE(lexicon.IsDefined(4));
    EXPECT_FALSE(lexicon.IsDefined(-1));
    EXPECT_FALSE(lexicon.IsDefined(70000)); // never folded onto item 4464
    // Looked up by text, an item matches regardless of case.
    EXPECT_TRUE(lexicon.IsDefined(u"FORTY"_s));
}

TEST(ProgrammableLexicon, InitializationHandlerRunsWhenAssigned)
{
    TCustomProgrammableLexicon lexicon;
    int runs = 0;
    lexicon.SetOnInitialization([&](QObject *sender) {
        ++runs;
        static_cast<TCustomProgrammableLexicon *>(sender)->DefineItem(0, u"zero"_s);
    });
    // Assigning a handler runs it at once, with the lexicon as sender, so its DefineItem has
    // filled item 0 before SetOnInitialization returns.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(lexicon.Item(0), u"zero"_s);
    // Assigning an empty function clears the handler without running anything.
    lexicon.SetOnInitialization({});
    EXPECT_EQ(runs, 1);
}

struct InternalCase
{
    const char *name;
    QString lang;
    QString code;
    bool load;
    bool known;
    QString loadedName; // empty: the English table stays
    friend void PrintTo(const InternalCase &c, std::ostream *os) { *os << c.name; }
};

class FormLexiconTables : public testing::TestWithParam<InternalCase>
{
};

TEST_P(FormLexiconTables, BuiltInLanguagesByNameOrCode)
{
    TestEngine engine;
    TLangFormLexicon &lexicon = *engine.FormLexicon();
    const InternalCase &c = GetParam();
    // InternalLanguages returns whether a built-in table matches the name or code; only when asked
    // to load does it replace the current table.
    EXPECT_EQ(lexicon.InternalLanguages(c.lang, c.code, c.load), c.known);
    EXPECT_EQ(lexicon.InternalLanguage().Name,
              c.loadedName.isEmpty() ? u"English"_s : c.loadedName);
}

// Rows show that an unknown language keeps English, a code is matched ignoring case and region
// without loading, xx falls back to the name, a known code wins over any name, and a name is
// matched ignoring case.
INSTANTIATE_TEST_SUITE_P(
    FormLexicon, FormLexiconTables,
    testing::Values(
        InternalCase{"slovak_by_name", u"Slovenčina"_s, QString(), true, true, u"Slovenčina"_s},
        InternalCase{"german_unknown", u"Deutsch"_s, u"de"_s, true, false, QString()},
        InternalCase{"italian_code_without_loading", QString(), u"IT-it"_s, false, true, QString()},
        InternalCase{"xx_counts_as_no_code", u"English"_s, u"xx"_s, true, true, u"English"_s},
        InternalCase{"czech_by_code", u"whatever"_s, u"cs"_s, true, true, u"Čeština"_s},
        InternalCase{"czech_capital_name", u"ČEŠTINA"_s, QString(), true, true, u"Čeština"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormLexicon, TablesLeaveItemsNineAndThirteenUndefined)
{
    TestEngine engine;
    TLangFormLexicon &lexicon = *engine.FormLexicon();
    EXPECT_EQ(lexicon.Item(1), u"> Add <"_s);
    // A plural item read with Item gives its first form only.
    EXPECT_EQ(lexicon.Item(49), u"%s item has been imported"_s); // the first form
    lexicon.InternalLanguages(QString(), u"it"_s, true);
    EXPECT_EQ(lexicon.Item(2), u"> Modificare lingua <"_s);
    // Both the English and Italian tables leave these two items undefined, and Item answers an
    // empty text for them.
    for (int item : {9, 13}) {
        EXPECT_FALSE(lexicon.IsDefined(item));
        EXPECT_EQ(lexicon.Item(item), QString());
    }
    // The form lexicon is named after its engine and bound to it.
    EXPECT_EQ(lexicon.WordmillEngine(), &engine);
}

// The import message in the forms of each built-in language.
TEST(FormLexicon, ImportMessageTakesThePluralFormOfTheCount)
{
    const struct
    {
        QString Code;
        QStringList Shown; // for 1, 2, 5 and 21 items
    } rows[] = {
        {u"en"_s,
         {u"1 item has been imported"_s, u"2 items have been imported"_s,
          u"5 items have been imported"_s, u"21 items have been imported"_s}},
        {u"cs"_s,
         {u"Importována 1 položka"_s, u"Importovány 2 položky"_s, u"Importováno 5 položek"_s,
          u"Importováno 21 položek"_s}},
        {u"sk"_s,
         {u"Importovaná 1 položka"_s, u"Importované 2 položky"_s, u"Importovaných 5 položiek"_s,
          u"Importovaných 21 položiek"_s}},
        {u"it"_s,
         {u"1 voce è stata importata"_s, u"2 voci sono state importate"_s,
          u"5 voci sono state importate"_s, u"21 voci sono state importate"_s}},
    };
    for (const auto &row : rows) {
        // A fresh engine for each row keeps the language loaded for one row from leaking into the
        // next.
        TestEngine engine;
        TLangFormLexicon &lexicon = *engine.FormLexicon();
        ASSERT_TRUE(lexicon.InternalLanguages(QString(), row.Code, true));
        const int counts[] = {1, 2, 5, 21};
        // ItemN chooses the form by the language's own rules, so 21 takes the same form as 5 in
        // Czech and Slovak but stays plural in English and Italian.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lexicon.ItemN(FormLexiconItem::ItemsImported, counts[i]), row.Shown.at(i))
                << qPrintable(row.Code) << " " << counts[i];
    }
}

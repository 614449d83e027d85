/*
 * Tests the plural machinery. TPluralRules gives a language's plural categories and maps a whole
 * count to a form index. TPluralFormula parses a gettext Plural-Forms expression, evaluates it,
 * and can write one from a language's rules. The PluralForms helpers join, split and fill Qt-style
 * numerus texts. The tests tie these together: a catalog's formula is mapped onto the rules
 * through FormsFor and compared count by count, and a formula written by PluralFormsOf is parsed
 * back and checked against the rules it came from.
 */
#include <wordmill/text/ISO639.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralFormula.h>
#include <wordmill/text/PluralRules.h>

#include <gtest/gtest.h>

#include <QLocale>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// One row per language: the categories whole counts can fall in, listed in the order that gives
// each category its form index, and sample counts paired with the index FormIndex must return, so
// Arabic's 100 gives 5, the index of other.
struct LanguageRules
{
    const char *Code;
    QStringList Categories;
    // count -> form
    QList<std::pair<qint64, int>> Forms;
};

class PluralRulesByLanguage : public testing::TestWithParam<LanguageRules>
{};

TEST_P(PluralRulesByLanguage, CategoriesOfWholeNumbersAndTheirForms)
{
    const LanguageRules &row = GetParam();
    const TPluralRules &rules = TPluralRules::For(QString::fromLatin1(row.Code));
    EXPECT_EQ(rules.Categories(), row.Categories);
    for (const auto &[count, form] : row.Forms)
        EXPECT_EQ(rules.FormIndex(count), form) << "count " << count;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PluralRulesByLanguage,
    testing::Values(
        LanguageRules{"de", {u"one"_s, u"other"_s}, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
        // "many" of Czech is for fractions only: no form
        LanguageRules{"cs",
                      {u"one"_s, u"few"_s, u"other"_s},
                      {{0, 2}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {21, 2}, {22, 2}}},
        // "other" of Russian is for fractions only
        LanguageRules{"ru",
                      {u"one"_s, u"few"_s, u"many"_s},
                      {{0, 2}, {1, 0}, {2, 1}, {5, 2}, {11, 2}, {21, 0}, {22, 1}, {112, 2},
                       {1001, 0}}},
        LanguageRules{"pl", {u"one"_s, u"few"_s, u"many"_s}, {{1, 0}, {21, 2}, {22, 1}}},
        LanguageRules{"ar",
                      {u"zero"_s, u"one"_s, u"two"_s, u"few"_s, u"many"_s, u"other"_s},
                      {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5},
                       {102, 5}, {103, 3}}},
        LanguageRules{"fr", {u"one"_s, u"many"_s, u"other"_s},
                      {{0, 0}, {1, 0}, {2, 2}, {1000000, 1}}},
        LanguageRules{"ja", {u"other"_s}, {{0, 0}, {1, 0}, {5, 0}}},
        LanguageRules{"pt-BR", {u"one"_s, u"many"_s, u"other"_s}, {{0, 0}, {1, 0}, {2, 2}}},
        // no code: the one category "other"
        LanguageRules{"", {u"other"_s}, {{1, 0}}}),
    [](const auto &info) {
        // gtest test names take only letters, digits and underscores, so the dash of pt-BR becomes
        // an underscore and the empty code is named none.
        const QString code = QString::fromLatin1(info.param.Code).replace(u'-', u'_');
        return code.isEmpty() ? std::string("none") : code.toStdString();
    });

TEST(PluralRules, ExamplesNameTheCountsOfEachForm)
{
    const TPluralRules &czech = TPluralRules::For(u"cs"_s);
    // Examples gives sample counts of one form as text, joining runs of counts into ranges such as
    // 2-4 and ending with ... where the form goes on past the samples.
    EXPECT_EQ(czech.Examples(0), u"1"_s);
    EXPECT_EQ(czech.Examples(1), u"2-4"_s);
    EXPECT_EQ(czech.Examples(2), u"0, 5-19, 100, ..."_s);
    EXPECT_EQ(TPluralRules::For(u"ru"_s).Examples(1), u"2-4, 22-24, 32-34, ..."_s);
    EXPECT_EQ(TPluralRules::For(u"ar"_s).Examples(5), u"100-102, 200-202, 300-302, ..."_s);
}

TEST(PluralRules, FileFormsMapOntoTheLanguagesForms)
{
    // FileFormsToForms takes how many forms a file holds and returns, in file order, the language
    // form each stands for; here French's two file forms land on one and other, skipping many at
    // index 1.
    QString note;
    // French in Qt's numerus forms: one and other, "many" left out
    EXPECT_EQ(TPluralRules::For(u"fr"_s).FileFormsToForms(2, &note), (QList<int>{0, 2}));
    EXPECT_TRUE(note.contains(u"one, other"_s)) << qPrintable(note);
    note.clear();
    // When the file's forms match the language's, as Czech's three do, the mapping is the identity
    // and no note is written.
    EXPECT_EQ(TPluralRules::For(u"cs"_s).FileFormsToForms(3, &note), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(note.isEmpty());
    // German has two forms, so a file with three yields only two indexes and a note is set to tell
    // of the mismatch.
    EXPECT_EQ(TPluralRules::For(u"de"_s).FileFormsToForms(3, &note), (QList<int>{0, 1}));
    EXPECT_FALSE(note.isEmpty());
}

// Name names the generated test, Code picks the language's rules, and PluralForms is the header
// value as a catalog carries it.
struct FormulaCase
{
    const char *Name;
    const char *Code;
    const char *PluralForms;
};

class GettextFormula : public testing::TestWithParam<FormulaCase>
{};

// The formulas catalogs carry answer like the language's own rules once
// mapped, for every count a program shows.
TEST_P(GettextFormula, AnswersLikeTheLanguagesRules)
{
    const FormulaCase &row = GetParam();
    TPluralFormula formula;
    QString error;
    ASSERT_TRUE(formula.Parse(QString::fromLatin1(row.PluralForms), &error)) << qPrintable(error);
    const TPluralRules &rules = TPluralRules::For(QString::fromLatin1(row.Code));
    QString note;
    // FormsFor gives, for each form of the language, the formula's form covering the same counts;
    // the test requires no note for these catalog formulas.
    const QList<int> forms = formula.FormsFor(rules, &note);
    EXPECT_TRUE(note.isEmpty()) << qPrintable(note);
    // Counts up to 1200 pass through 11 to 14, 111 to 114 and the thousands, where the modulo-100
    // tests of Russian, Polish and Arabic change their answer.
    for (qint64 n = 0; n <= 1200; ++n)
        ASSERT_EQ(forms.at(rules.FormIndex(n)), formula.FormIndex(quint64(n))) << "n = " << n;
}

// The Polish formula lacks its final semicolon and the Czech one its outer parentheses, and both
// must still parse.
INSTANTIATE_TEST_SUITE_P(
    Catalogs, GettextFormula,
    testing::Values(
        FormulaCase{"German", "de", "nplurals=2; plural=(n != 1);"},
        FormulaCase{"Czech", "cs", "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;"},
        FormulaCase{"Russian", "ru",
                    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                    "(n%100<10 || n%100>=20) ? 1 : 2);"},
        FormulaCase{"Polish", "pl",
                    "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                    "n%100>=20) ? 1 : 2)"},
        FormulaCase{"Arabic", "ar",
                    "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && "
                    "n%100<=10 ? 3 : n%100>=11 ? 4 : 5;"},
        FormulaCase{"Japanese", "ja", "nplurals=1; plural=0;"}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(GettextFormula, RefusesWhatItCannotRead)
{
    // Two hundred nested parentheses must be refused, so parsing has to stop at some depth below
    // that instead of reading the whole nest.
    const QString deep = u"nplurals=2; plural="_s + QString(200, u'(') + u'n' + QString(200, u')');
    // In order: an empty text, no plural, zero forms, a ? without :, an unclosed parenthesis, an
    // unknown operator, a number too large for 64 bits, and the deep nesting.
    for (const QString &text :
         {u""_s, u"nplurals=2;"_s, u"nplurals=0; plural=0;"_s, u"nplurals=2; plural=n ? 1;"_s,
          u"nplurals=2; plural=(n != 1;"_s, u"nplurals=2; plural=n x 1;"_s,
          u"nplurals=2; plural=99999999999999999999999;"_s, deep}) {
        TPluralFormula formula;
        QString error;
        EXPECT_FALSE(formula.Parse(text, &error)) << qPrintable(text);
        EXPECT_FALSE(error.isEmpty());
        // A failed Parse leaves the formula answering form 0, so a caller that ignores the failure
        // still gets a valid index.
        EXPECT_EQ(formula.FormIndex(5), 0);
    }
    // evaluation never fails: division by zero and forms out of range
    TPluralFormula formula;
    // Whatever the divisions by zero yield, the sum is at least 7, beyond nplurals=2, yet
    // FormIndex(3) answers 1, the last of the two forms.
    ASSERT_TRUE(formula.Parse(u"nplurals=2; plural=n/0 + n%0 + 7;"_s));
    EXPECT_EQ(formula.FormIndex(3), 1);
}

// The formula written for a language, from the locale data's rules, gives
// every count the form the language's rules give it: for each language of
// the ISO 639-1 table and a few with a region, over the counts programs show
// and large ones where rules of millions differ.
TEST(GettextFormula, WrittenForEveryLanguageAnswersLikeItsRules)
{
    // Codes with a region or script, and one no language has, added to the first two letters of
    // each ISO 639-1 entry.
    QStringList codes{u"pt_PT"_s, u"pt_BR"_s, u"sr_Latn"_s, u"zh_TW"_s, u"xx"_s};
    for (const QString &entry : ISO639Entries())
        codes << entry.left(2);
    for (const QString &code : std::as_const(codes)) {
        const TPluralRules &rules = TPluralRules::For(code);
        const QString written = TPluralFormula::PluralFormsOf(rules);
        TPluralFormula formula;
        QString error;
        ASSERT_TRUE(formula.Parse(written, &error)) << qPrintable(code) << ": "
                                                    << qPrintable(written) << ": "
                                                    << qPrintable(error);
        // With equal form counts the formula's indexes are compared with the rules' directly,
        // without a FormsFor mapping.
        ASSERT_EQ(formula.FormCount(), rules.FormCount()) << qPrintable(code);
        const auto check = [&](qint64 n) {
            ASSERT_EQ(formula.FormIndex(quint64(n)), rules.FormIndex(n))
                << qPrintable(code) << " n = " << n << ": " << qPrintable(written);
        };
        for (qint64 n = 0; n <= 2000; ++n)
            check(n);
        // Powers of ten from 1000 to 100 million, times a few factors and plus 0, 1 and 2, reach
        // counts such as 1000000, where French changes to many; the largest, 2100000002, stays
        // well inside qint64.
        for (qint64 n = 1000; n <= 100000000; n *= 10)
            for (qint64 k : {1LL, 2LL, 3LL, 5LL, 11LL, 21LL})
                check(n * k), check(n * k + 1), check(n * k + 2);
    }
    // the formulas of the languages catalogs name read like gettext's own
    EXPECT_EQ(TPluralFormula::PluralFormsOf(TPluralRules::For(u"de"_s)),
              u"nplurals=2; plural=(n == 1 ? 0 : 1);"_s);
    EXPECT_EQ(TPluralFormula::PluralFormsOf(TPluralRules::For(u"ja"_s)),
              u"nplurals=1; plural=0;"_s);
    EXPECT_EQ(TPluralFormula::PluralFormsOf(TPluralRules::For(u"cs"_s)),
              u"nplurals=3; plural=(n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2);"_s);
}

TEST(PluralForms, SplitJoinAndFillTheCountAsQtDoes)
{
    const QString text = JoinPluralForms({u"%n Datei"_s, u"%n Dateien"_s});
    EXPECT_TRUE(HasPluralForms(text));
    // The second argument is a form index, not a count, since 0 gives the first form; 5, past the
    // two forms, falls back to the last, and a text without forms comes back whole.
    EXPECT_EQ(PluralForm(text, 0), u"%n Datei"_s);
    EXPECT_EQ(PluralForm(text, 5), u"%n Dateien"_s);
    EXPECT_EQ(PluralForm(u"plain"_s, 1), u"plain"_s);
    // In escaped text the '#30' code shows in its quoted form, alone or run together with other
    // codes as in #13#30; a bare #30 outside quotes is plain text.
    EXPECT_TRUE(HasPluralFormsEncoded(u"a'#30'b"_s));
    EXPECT_TRUE(HasPluralFormsEncoded(u"a'#13#30'b"_s));
    EXPECT_FALSE(HasPluralFormsEncoded(u"item #30"_s));

    // The German default locale makes %Ln group thousands with a dot; the C locale is restored at
    // the end so later tests format numbers as before.
    QLocale::setDefault(QLocale(QLocale::German));
    // Only %n and %Ln are replaced: %1, a lone %, a bare %L and every placeholder for a negative
    // count stay as written.
    const struct
    {
        QString Text;
        int Count;
        QString Filled;
    } rows[] = {
        {u"%n files"_s, 3, u"3 files"_s},
        {u"%Ln files"_s, 12345, u"12.345 files"_s},
        {u"%n of %1, 100%"_s, 2, u"2 of %1, 100%"_s},
        {u"%n%"_s, 7, u"7%"_s},
        {u"%L"_s, 7, u"%L"_s},
        {u"%n"_s, -1, u"%n"_s},
    };
    for (const auto &row : rows) {
        QString text = row.Text;
        FillCount(text, row.Count);
        EXPECT_EQ(text, row.Filled);
    }
    QLocale::setDefault(QLocale::c());
}

} // namespace

/*
 * Runs CheckTranslation over a table of source and translation pairs, each with a language code,
 * and compares the kinds of findings it returns in the order of its checks. The cases cover Qt,
 * printf and numbered printf placeholders, & accelerators, whitespace and line breaks at the ends,
 * plural forms counted against the language, and text left unchanged. A last test checks the order
 * in which TextPlaceholders lists placeholders.
 */
#include "TestPrinters.h"
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/TranslationCheck_p.h>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

struct CheckCase
{
    const char *name;
    QString source;
    QString translation;
    QString code;
    QStringList kinds; // the kinds found, in the order of the checks
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the forms into one text, so a plural case passes them as a single source or translation.
QString forms(const QStringList &list)
{
    return JoinPluralForms(list);
}

class TranslationChecks : public testing::TestWithParam<CheckCase>
{
};

TEST_P(TranslationChecks, FindTheirFault)
{
    const CheckCase &c = GetParam();
    QStringList kinds;
    // Only each finding's Kind is compared.
    for (const TTextFinding &finding : CheckTranslation(c.source, c.translation, c.code))
        kinds << finding.Kind;
    EXPECT_EQ(kinds, c.kinds);
}

const QString P = TextFindingKind::Placeholder;
const QString A = TextFindingKind::Accelerator;
const QString W = TextFindingKind::Whitespace;
const QString N = TextFindingKind::Plural;
const QString I = TextFindingKind::Identical;

// Qt arguments and numbered printf arguments may change order, but plain printf ones may not. %L1
// counts as another placeholder than %1, and a percent sign before a blank is plain text. A de
// translation takes two plural forms and a cs one three, with none empty, though one form may
// leave %n out. Unchanged text is flagged, except an unchanged 12:30, and an empty translation
// isn't checked at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationChecks,
    testing::Values(
        CheckCase{"CleanPair", u"Uloženo %1 z %2"_s, u"%1 von %2 gespeichert"_s, u"de"_s, {}},
        CheckCase{"QtArgumentsMayMove", u"%1 z %2"_s, u"%2: %1"_s, u"de"_s, {}},
        CheckCase{"QtArgumentLost", u"Uloženo %1 z %2"_s, u"%1 gespeichert"_s, u"de"_s, {P}},
        CheckCase{"LocaleArgumentIsAnother", u"%L1 bajtů"_s, u"%1 Bytes"_s, u"de"_s, {P}},
        CheckCase{"PrintfKeepsItsOrder", u"%s do %d"_s, u"%d nach %s"_s, u"de"_s, {P}},
        CheckCase{"NumberedPrintfMayMove", u"%1$s do %2$d"_s, u"%2$d nach %1$s"_s, u"de"_s, {}},
        CheckCase{"NumberedTakeTheUnnumberedArguments",
                  u"%s%s argument '%s'"_s,
                  u"Argument '%3$s' für %1$s%2$s"_s,
                  u"de"_s,
                  {}},
        CheckCase{"NumberedTakeAnotherArgument", u"%s: %d"_s, u"%2$s: %1$d"_s, u"de"_s, {P}},
        CheckCase{"PercentBeforeBlankIsText", u"93% of width"_s, u"93% der Breite"_s, u"de"_s, {}},
        CheckCase{"PrintfPrecisionCounts", u"%5.2f %%"_s, u"%f %%"_s, u"de"_s, {P}},
        CheckCase{"PercentSignLost", u"100 %%"_s, u"100 %"_s, u"de"_s, {P}},
        CheckCase{"AcceleratorKept", u"&Otevřít"_s, u"Ö&ffnen"_s, u"de"_s, {}},
        CheckCase{"AcceleratorLost", u"&Otevřít"_s, u"Öffnen"_s, u"de"_s, {A}},
        CheckCase{"AcceleratorDoubled", u"&Otevřít"_s, u"&Öf&fnen"_s, u"de"_s, {A}},
        CheckCase{"LiteralAmpersandAndEntityAreNoMarkers",
                  u"A && B &amp; C"_s,
                  u"X && Y &amp; Z"_s,
                  u"de"_s,
                  {}},
        CheckCase{"TrailingSpaceLost", u"Název: "_s, u"Name:"_s, u"de"_s, {W}},
        CheckCase{"LeadingLineBreakAdded", u"Konec"_s, u"\nEnde"_s, u"de"_s, {W}},
        CheckCase{"TrailingLineBreaksDiffer", u"Řádek\r\n"_s, u"Zeile\n"_s, u"de"_s, {W}},
        CheckCase{"CzechPluralComplete",
                  forms({u"%n soubor"_s, u"%n soubory"_s, u"%n souborů"_s}),
                  forms({u"%n soubor"_s, u"%n soubory"_s, u"%n souborů"_s}),
                  u"cs"_s,
                  {I}},
        CheckCase{"GermanFormMissing",
                  forms({u"%n soubor"_s, u"%n soubory"_s, u"%n souborů"_s}),
                  u"%n Datei"_s,
                  u"de"_s,
                  {N}},
        CheckCase{"CzechFewFormEmpty",
                  forms({u"%n file"_s, u"%n files"_s}),
                  forms({u"%n soubor"_s, QString(), u"%n souborů"_s}),
                  u"cs"_s,
                  {N}},
        CheckCase{"TooManyForms",
                  forms({u"%n file"_s, u"%n files"_s}),
                  forms({u"%n Datei"_s, u"%n Dateien"_s, u"%n Dateien"_s}),
                  u"de"_s,
                  {N}},
        CheckCase{"OneFormMayLeaveTheCountOut",
                  forms({u"%n file"_s, u"%n files"_s}),
                  forms({u"Eine Datei"_s, u"%n Dateien"_s}),
                  u"de"_s,
                  {}},
        CheckCase{"UnchangedText", u"Zavřít"_s, u"Zavřít"_s, u"de"_s, {I}},
        CheckCase{"UnchangedNumberIsNoFault", u"12:30"_s, u"12:30"_s, u"de"_s, {}},
        CheckCase{"EmptyTranslationIsNotChecked", u"Zavřít %1"_s, QString(), u"de"_s, {}}),
    [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

TEST(TextPlaceholders, AreListedInTheOrderWritten)
{
    // Each placeholder keeps its flags, width, precision and length, as in %-5.2lf. %% is listed,
    // and the final percent sign with nothing after it is not.
    EXPECT_EQ(TextPlaceholders(u"%n z %L2, %s a %-5.2lf, %1$s, %% a 5%"_s),
              (QStringList{u"%n"_s, u"%L2"_s, u"%s"_s, u"%-5.2lf"_s, u"%1$s"_s, u"%%"_s}));
}

} // namespace

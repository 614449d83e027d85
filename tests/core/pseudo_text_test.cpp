#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PseudoText.h>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

struct PseudoCase
{
    const char16_t *Design;
    const char16_t *Pseudo;
};

class PseudoTexts : public testing::TestWithParam<PseudoCase>
{};

TEST_P(PseudoTexts, AccentsLettersAndKeepsWhatProgramsNeed)
{
    EXPECT_EQ(PseudoText(QString::fromUtf16(GetParam().Design)),
              QString::fromUtf16(GetParam().Pseudo));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PseudoTexts,
    testing::Values(
        PseudoCase{u"Save", u"[Ŝàvé ōōō]"},
        PseudoCase{u"", u""},
        // placeholders of arg(), translate() and printf stay fillable
        PseudoCase{u"%1 of %2", u"[%1 öƒ %2 ōō]"},
        PseudoCase{u"%n files", u"[%n ƒîļéš ōōōō]"},
        PseudoCase{u"%Ln at %L1", u"[%Ln àţ %L1 ōō]"},
        PseudoCase{u"%s: %5.2f%%", u"[%s: %5.2f%%]"},
        // the accelerator keeps its key; a doubled marker is an ampersand
        PseudoCase{u"&Open", u"[&Oþéñ ōōō]"},
        PseudoCase{u"A && B", u"[Å && Ɓ ōōō]"},
        // markup stays markup, and a rich text stays rich
        PseudoCase{u"<b>Bold</b> &amp; more",
                   u"<b>[Ɓöļđ</b> &amp; ɱöŕé ōōōōō]"},
        PseudoCase{u"<html><body>Hi</body></html>", u"<html><body>[Ĥî ōō]</body></html>"},
        // what is not a Latin letter passes
        PseudoCase{u"Čas 12:30", u"[Čàš 12:30 ōōōō]"},
        PseudoCase{u"...", u"[...]"}));

TEST(PseudoText, TranslatesEachPluralFormOnItsOwn)
{
    const QString pseudo = PseudoText(JoinPluralForms({u"%n file"_s, u"%n files"_s}));
    EXPECT_EQ(SplitPluralForms(pseudo), (QStringList{u"[%n ƒîļé ōōō]"_s, u"[%n ƒîļéš ōōōō]"_s}));
}

} // namespace

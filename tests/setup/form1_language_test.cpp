/*
 * Checks that the setup window takes its language from the system locale and that the language
 * combo switches the captions. StartIn makes the fake machine an administrator with the given
 * locale, then builds the window. ExpectEnglish compares the title, every step button caption,
 * Label1, Label2, the description memo and the combo's shown text against one column of the
 * captions table. Pick drives the combo as a user does. The last tests feed an oversized
 * description and switch on the translator's aids through the environment.
 */
#include "Unit1.h"

#include "Form1Fixture.h"
#include "LogCapture.h"
#include "TestPrinters.h"
#include "fce_import_so.h"
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/stores/Descent.h>
#include <wordmill/text/DisplayText.h>
#include <wordmill/widgets/LangCombo.h>
#include <wordmill/widgets/WordmillEngine.h>

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The window's captions in both languages (control, Czech, English).
struct Caption
{
    // Object name passed to Button; czech and english are the captions expected in each language.
    const char *control;
    QString czech;
    QString english;
};

// ExpectEnglish checks every row, so a caption change in either language must be made here too.
const Caption captions[] = {
    {"pokracovatb", u"pokračovat"_s, u"continue"_s},
    {"konecb", u"konec"_s, u"close"_s},
    {"instalovat1b", u"stáhnout a nainstalovat chybějící součásti"_s,
     u"Download and install the missing component."_s},
    {"instalovat2b", u"stáhnout a instalovat databázi MS SQL 2012 LocalDB"_s,
     u"Download and install the database MS SQL 2012 LocalDB"_s},
    {"instalovat3b", u"stáhnout a instalovat program Corvane"_s,
     u"Download and install the program Corvane"_s},
    {"zrusitb", u"zrušit stahování"_s, u"cancel downloading"_s},
};

class Form1Language : public Form1Fixture
{
protected:
    void StartIn(const QByteArray &code)
    {
        // As an administrator, no message box interrupts building the window in Form().
        machine->SetAdministrator(true);
        machine->SetLocaleInfo(corvane::LocaleIso639LangName, code);
        Form();
    }

    wordmill::TLangCombo *Combo() { return Control<wordmill::TLangCombo>(u"LangCombo1"_s); }

    void Pick(const QString &language)
    {
        wordmill::TLangCombo *combo = Combo();
        // findText with MatchExactly gives -1 for a language not listed, and the assertion then
        // stops the helper, printing that language.
        const int index = combo->findText(language, Qt::MatchExactly);
        ASSERT_GE(index, 0) << qPrintable(language);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for user interaction, so
        // the test emits it to reach the language switch.
        emit combo->activated(index);
    }

    void ExpectEnglish(bool english)
    {
        EXPECT_EQ(Form().windowTitle(), english ? u"Local installation of program Corvane"_s
                                                : u"Lokální instalace programu Corvane"_s);
        for (const Caption &c : captions)
            EXPECT_EQ(Button(QString::fromLatin1(c.control))->text(), english ? c.english : c.czech)
                << c.control;
        EXPECT_EQ(
            Control<QLabel>(u"Label1"_s)->text(),
            english ? u"The missing components for the operation of database MS SQL 2012 LocalDB:"_s
                    : u"Chybějící součásti pro provoz  lokální databáze MS SQL LocalDB:"_s);
        // Label2 holds only the step number, the same in both languages.
        EXPECT_EQ(Control<QLabel>(u"Label2"_s)->text(), u"1."_s);
        EXPECT_EQ(Memo(u"Memo1"_s)->toPlainText(), Item(0));
        // Each language name is shown in its own language.
        EXPECT_EQ(Combo()->currentText(), english ? u"english"_s : u"čeština"_s);
    }
};

TEST_F(Form1Language, StartsInTheSystemLocalesLanguage)
{
    StartIn("en");
    ExpectEnglish(true);
    EXPECT_TRUE(Item(0).startsWith(u"This is installation program"_s));
    // The languages followed by the two editor entries.
    EXPECT_EQ(Combo()->count(), 4);
    // Czech comes first and English second.
    EXPECT_EQ(Combo()->itemText(0), u"čeština"_s);
    EXPECT_EQ(Combo()->itemText(1), u"english"_s);
}

TEST_F(Form1Language, StartsInTheDesignLanguageWithoutAMatchingLanguage)
{
    // The combo has no German, so the Czech design texts stay.
    StartIn("de");
    ExpectEnglish(false);
    EXPECT_TRUE(Item(0).startsWith(u"Instalační program"_s));
}

TEST_F(Form1Language, TheComboBoxSwitchesCaptionsAndDescriptionButNotTheList)
{
    StartIn("cs");
    ExpectEnglish(false);
    // Memo2's list must survive both switches unchanged.
    Memo(u"Memo2"_s)->setPlainText(u"Net Framework 4.0.2\nSQL Native Client 11 64bit"_s);

    Pick(u"english"_s);
    ExpectEnglish(true);
    EXPECT_EQ(Memo(u"Memo2"_s)->toPlainText(),
              u"Net Framework 4.0.2\nSQL Native Client 11 64bit"_s);

    Pick(u"čeština"_s);
    ExpectEnglish(false);
    EXPECT_EQ(Memo(u"Memo2"_s)->toPlainText(),
              u"Net Framework 4.0.2\nSQL Native Client 11 64bit"_s);
}

TEST_F(Form1Language, AHugeDescriptionIsCutForTheWindow)
{
    StartIn("en");
    // A language whose description is one unbroken word of a million characters.
    Control<wordmill::TWordmillEngine>(u"WordmillEngine1"_s)
        ->LData()
        ->DataLexicon.WriteItem(u"Form1.Lexicon1"_s, 0, QString(1024 * 1024, u'x'),
                                wordmill::DescentOwn);
    // Collects warnings from the call below; exactly one is expected, for the cut.
    LogCapture log;
    // A null sender is passed; the handler refills Memo1 from the lexicon item just written.
    Form().WordmillEngine1ChangeLanguage(nullptr);
    // The million characters are cut to wordmill::MaxDisplayTextLength.
    EXPECT_EQ(Memo(u"Memo1"_s)->toPlainText(), QString(wordmill::MaxDisplayTextLength, u'x'));
    EXPECT_EQ(log.Warnings().size(), 1);
}

} // namespace

namespace {

// A translator's aids are off unless asked for: watching the language files
// (CORVANE_WATCH_LANGUAGES) and framing the widgets too narrow for their
// texts (CORVANE_MARK_CUT_OFF).
TEST_F(Form1Language, TranslatorsAidsFollowTheEnvironment)
{
    qputenv("CORVANE_WATCH_LANGUAGES", "1");
    qputenv("CORVANE_MARK_CUT_OFF", "1");
    // The guard unsets both variables when the test ends, even after a failed assertion, so later
    // tests in this process start with the aids off.
    const auto unset = qScopeGuard([] {
        qunsetenv("CORVANE_WATCH_LANGUAGES");
        qunsetenv("CORVANE_MARK_CUT_OFF");
    });
    StartIn("cs");
    EXPECT_TRUE(Control<wordmill::TWordmillEngine>(u"WordmillEngine1"_s)->WatchLanguageFiles());
    QPushButton *narrow = Button(u"zrusitb"_s);
    // At 20 pixels wide the caption no longer fits, so the next language pass must mark this
    // button.
    narrow->resize(20, narrow->height());
    Form().WordmillEngine1ChangeLanguage(nullptr);
    // Marked means a style sheet and a Czech tooltip, while konecb, which still fits, stays
    // unstyled.
    EXPECT_FALSE(narrow->styleSheet().isEmpty());
    EXPECT_TRUE(narrow->toolTip().startsWith(u"Překlad je širší než jeho místo v okně"_s))
        << narrow->toolTip().toStdString();
    EXPECT_TRUE(Button(u"konecb"_s)->styleSheet().isEmpty());
}

TEST_F(Form1Language, TranslatorsAidsAreOffByDefault)
{
    StartIn("cs");
    // Without the variables, the engine does not watch the language files.
    EXPECT_FALSE(Control<wordmill::TWordmillEngine>(u"WordmillEngine1"_s)->WatchLanguageFiles());
}

} // namespace

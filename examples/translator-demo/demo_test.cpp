/*
 * Builds a DemoWindow, switches its engine's language and flushes the posted change events. It
 * then checks the window title, the message box's Cancel button, the button box's Discard button
 * and the line edit's Paste menu entry against the expected translations. One test covers three
 * languages by parameter; the other checks that switching back to English restores the design
 * texts.
 */
#include "DemoWindow.h"
#include "TestPrinters.h"

#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/widgets/LangCombo.h>
#include <wordmill/widgets/WordmillEngine.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Two passes are needed: the first delivers the change to the application, which posts one to each
// window, and the second delivers those.
void deliverLanguageChange()
{
    // posted to the application, then by it to every window
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents();
}

// One language to request and the texts expected afterwards; name only labels the test case.
struct LanguageCase
{
    const char *name;
    QString request;
    QString title;
    QString cancel;  // message box button
    QString discard; // button box button
    QString paste;   // line edit context menu
};

void PrintTo(const LanguageCase &c, std::ostream *os)
{
    *os << c.name;
}

class DemoLanguages : public testing::TestWithParam<LanguageCase>
{
};

TEST_P(DemoLanguages, WindowMessageBoxAndContextMenuFollowTheLanguage)
{
    const LanguageCase &c = GetParam();
    DemoWindow window;
    // every text the window and Qt show was found in the .ts file
    EXPECT_GE(window.Translator()->RegisteredStrings(), 20);
    // The request is a language name in the English case and an ISO code in the others.
    window.Engine()->SetCurrentLanguage(c.request);
    deliverLanguageChange();
    // Opened after the switch, so the box is created with the new language's texts.
    QMessageBox *box = window.ShowMessage();
    EXPECT_EQ(window.windowTitle(), c.title);
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), c.cancel);
    EXPECT_EQ(window.Buttons()->button(QDialogButtonBox::Discard)->text(), c.discard);
    // The caller owns the menu createStandardContextMenu returns; unique_ptr deletes it at the end
    // of the test.
    std::unique_ptr<QMenu> menu(window.Edit()->createStandardContextMenu());
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text().section(u'\t', 0, 0);
    EXPECT_TRUE(texts.contains(c.paste)) << texts.join(u", "_s).toStdString();
    // The box deletes itself on close, since ShowMessage sets WA_DeleteOnClose.
    box->close();
}

// The lambda names each instance after its case, giving Cases/DemoLanguages.…/German and the like.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoLanguages,
    testing::Values(LanguageCase{"English", u"English"_s, u"Wordmill translator demo"_s,
                                 u"Cancel"_s, u"Discard"_s, u"&Paste"_s},
                    LanguageCase{"German", u"de"_s, u"Wordmill-Übersetzer-Demo"_s, u"Abbrechen"_s,
                                 u"Verwerfen"_s, u"Einf&ügen"_s},
                    LanguageCase{"Czech", u"cs"_s, u"Ukázka překladače Wordmill"_s, u"Zrušit"_s,
                                 u"Zahodit"_s, u"V&ložit"_s}),
    [](const testing::TestParamInfo<LanguageCase> &info) { return std::string(info.param.name); });

TEST(Demo, SwitchingBackShowsTheDesignTextsAgain)
{
    DemoWindow window;
    window.Engine()->SetCurrentLanguage(u"de"_s);
    deliverLanguageChange();
    window.Engine()->SetCurrentLanguage(u"English"_s);
    deliverLanguageChange();
    // Save was last shown in German, so this proves the button box's standard texts return as
    // well.
    EXPECT_EQ(window.Buttons()->button(QDialogButtonBox::Save)->text(), u"Save"_s);
    EXPECT_EQ(window.windowTitle(), u"Wordmill translator demo"_s);
}

} // namespace

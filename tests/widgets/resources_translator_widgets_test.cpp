/*
 * Checks that a resources translator bound to an engine answers the texts Qt widgets fetch through
 * QCoreApplication::translate. The fixture builds a form owning an engine and a translator,
 * registers five texts, writes a German language file into a temporary folder, and then ends
 * loading. The test reads dialog button, label and context-menu texts in English, switches the
 * engine to German, and pumps posted events so the language change reaches the widgets. It checks
 * the texts again, then switches back.
 */
#include "LanguageFiles.h"
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/components/Form.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/format/LanguageFile.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// A label that shows an application text and retranslates it on a
// language change, the way a window built with tr() does.
class GreetingLabel : public QLabel
{
public:
    GreetingLabel() { Retranslate(); }
    // The constructor calls this so the label starts with a text; the source text comes back as is
    // while no installed translator knows it.
    void Retranslate() { setText(QCoreApplication::translate("Greeting", "Good morning")); }

protected:
    void changeEvent(QEvent *event) override
    {
        // Only a language change retranslates; every event still goes on to QLabel.
        if (event->type() == QEvent::LanguageChange)
            Retranslate();
        QLabel::changeEvent(event);
    }
};

QStringList menuTexts(QLineEdit &edit)
{
    // The menu is new on each call and owned by the caller, so it shows the current language and
    // is deleted on return.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // Separators carry no text and are skipped; cutting at the first tab drops a shortcut hint, so
    // an entry written as "&Undo", a tab and its key compares as "&Undo".
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    return texts;
}

class QtTextsTranslated : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.setObjectName(u"QtTexts"_s);
        // Between the two SetComponentLoading calls the engine and translator are wired as during
        // loading; the Loaded calls come last, once the language file exists.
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
        // "OK" is registered but gets no German line below, which lets the test check that a known
        // text without a translation keeps its source.
        for (const QString &text :
             {u"OK"_s, u"Cancel"_s, u"&Undo"_s, u"Select All"_s, u"Good morning"_s})
            translator->RegisterResourceString(text);
        // The lexicon name joins the form and translator object names set above; each source line
        // is followed by its German text under the same index.
        ASSERT_TRUE(WriteLanguageFile(
            dir.filePath(u"de.lng"_s),
            {u"[LANGUAGE_FILE]"_s, LanguageHeader(u"Deutsch"_s, u"\t%CODE=de;"_s),
             u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s,
             u"0\t%LEXICON_NAME=QtTexts.Translator1;"_s, u"0\t\"Cancel\""_s, u"0\t\"Abbrechen\""_s,
             u"1\t\"&Undo\""_s, u"1\t\"&Rückgängig\""_s, u"2\t\"Select All\""_s,
             u"2\t\"Alles auswählen\""_s, u"3\t\"Good morning\""_s, u"3\t\"Guten Morgen\""_s}));
        SetComponentLoading(&form, false);
        engine->Loaded();
        translator->Loaded();
    }

    // Declared before form, so the folder outlives it; engine and translator are children of form
    // and are deleted with it.
    QTemporaryDir dir;
    TDataModule form;
    TestEngine *engine = nullptr;
    TCustomResourcesTranslator *translator = nullptr;
};

TEST_F(QtTextsTranslated, DialogButtonsContextMenuAndApplicationTextsFollowTheSwitch)
{
    QMessageBox box(QMessageBox::Question, u"Title"_s, u"Text"_s,
                    QMessageBox::Ok | QMessageBox::Cancel);
    GreetingLabel label;
    QLineEdit edit(u"text"_s);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Cancel"_s);
    EXPECT_EQ(label.text(), u"Good morning"_s);

    // Switched by ISO code here; the way back uses the language name.
    engine->Translate(u"de"_s);
    QApplication::sendPostedEvents(); // the language change reaches the widgets
    QApplication::sendPostedEvents();
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Abbrechen"_s);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), u"OK"_s); // known, not translated
    EXPECT_EQ(label.text(), u"Guten Morgen"_s);
    const QStringList menu = menuTexts(edit);
    EXPECT_TRUE(menu.contains(u"&Rückgängig"_s)) << menu.join(u", "_s).toStdString();
    EXPECT_TRUE(menu.contains(u"Alles auswählen"_s));
    // Unknown to the translator: Qt's own German catalog answers.
    EXPECT_TRUE(menu.contains(u"&Ausschneiden"_s)) << menu.join(u", "_s).toStdString();

    engine->Translate(u"English"_s);
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents();
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), u"Cancel"_s);
    EXPECT_EQ(label.text(), u"Good morning"_s);
}

} // namespace

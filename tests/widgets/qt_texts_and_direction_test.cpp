// What a switch does beyond the application's own texts: Qt's own texts
// (dialog buttons) follow from Qt's catalog of the language, behind the
// language's texts, and a language written right to left turns the
// application's layout direction.

#include "LanguageFiles.h"
#include "ModalScript.h"
#include "TestPrinters.h"

#include <wordmill/WordmillComp.h>
#include <wordmill/WordmillCore.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/TranslatorRegistry.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wordmill;

namespace {

// Goes through Qt's translate, so it reflects whatever translators the last switch installed.
QString Shown(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

class SwitchBeyondTheForm : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Qt's German catalog is read from Qt's translations path; without it the Qt text checks
        // cannot hold.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_de.qm"_s))
            GTEST_SKIP() << "Qt's German catalog is not installed (qt6-translations-l10n)";
        form.setObjectName(u"Window"_s);
        // The engine and translator are built while the form is marked as loading, and Loaded is
        // called only once their properties and files are in place, as when a form is read.
        SetComponentLoading(&form, true);
        engine = new TWordmillEngine(&form);
        engine->setObjectName(u"Engine"_s);
        engine->SetDesignLanguageName(u"English"_s);
        engine->SetDesignLangISOCode(u"en"_s);
        engine->SetLangSubdirectory(dir.path());
        engine->SetLanguageCacheFolder(QString());
        translator = new TCustomResourcesTranslator(&form);
        translator->setObjectName(u"Translator1"_s);
        translator->SetWordmillEngine(engine);
        // Registering "Close" gives de.lng's "Zumachen" line under Window.Translator1 a string to
        // match.
        translator->RegisterResourceString(u"Close"_s);
        // The language's own word for one of Qt's texts.
        ASSERT_TRUE(WriteLanguageFile(
            dir.filePath(u"de.lng"_s),
            {u"[LANGUAGE_FILE]"_s, LanguageHeader(u"Deutsch"_s, u"\t%CODE=de;"_s),
             u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s,
             u"0\t%LEXICON_NAME=Window.Translator1;"_s, u"0\t\"Close\""_s, u"0\t\"Zumachen\""_s}));
        // The Arabic file holds no strings; only its code matters for the layout direction.
        ASSERT_TRUE(
            WriteLanguageFile(dir.filePath(u"ar.lng"_s),
                              {u"[LANGUAGE_FILE]"_s, LanguageHeader(u"العربية"_s, u"\t%CODE=ar;"_s),
                               u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s}));
        SetComponentLoading(&form, false);
        engine->Loaded();
        translator->Loaded();
    }

    void TearDown() override
    {
        // Switching back to English resets the application-wide translators and layout direction,
        // so later tests start from them.
        if (engine)
            engine->Translate(u"English"_s);
    }

    QTemporaryDir dir;
    TDataModule form;
    TWordmillEngine *engine = nullptr;
    TCustomResourcesTranslator *translator = nullptr;
};

TEST_F(SwitchBeyondTheForm, QtsOwnTextsFollowBehindTheLanguage)
{
    // Translate accepts a code and returns the language's name.
    ASSERT_EQ(engine->Translate(u"de"_s), u"Deutsch"_s);
    // The registry reports which Qt catalog it loaded for the switch.
    EXPECT_EQ(TranslatorRegistry().QtTranslationsCode(), u"de"_s);
    EXPECT_EQ(Shown("QPlatformTheme", "Cancel"), u"Abbrechen"_s);
    EXPECT_EQ(Shown("QPlatformTheme", "Close"), u"Zumachen"_s); // the language's word wins

    QStringList buttons;
    ModalScript script;
    // The script answers the modal box that QMessageBox::question opens, recording its button
    // texts without mnemonics and then pressing No.
    script.OnModal<QMessageBox>(u"the question"_s, [&buttons](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text().remove(u'&'));
        box->button(QMessageBox::No)->click();
    });
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    ASSERT_TRUE(script.Run([&answer] {
        answer = QMessageBox::question(nullptr, u"Title"_s, u"Question?"_s);
    })) << script.Failure().toStdString();
    EXPECT_EQ(answer, QMessageBox::No);
    // Sorted because the order of the buttons depends on the platform.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{u"Ja"_s, u"Nein"_s}));

    ASSERT_EQ(engine->Translate(u"English"_s), u"English"_s);
    // Back in the design language, Qt's texts are no longer translated.
    EXPECT_EQ(Shown("QPlatformTheme", "Cancel"), u"Cancel"_s);
    EXPECT_EQ(Shown("QPlatformTheme", "Close"), u"Close"_s);
}

TEST_F(SwitchBeyondTheForm, RightToLeftLanguageTurnsTheLayoutAndBack)
{
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    ASSERT_EQ(engine->Translate(u"ar"_s), u"العربية"_s);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QWidget window; // a window opened now, the editor's among them, is mirrored
    EXPECT_TRUE(window.isRightToLeft());
    EXPECT_EQ(engine->Translate(u"de"_s), u"Deutsch"_s); // left to right again
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // A window that already exists follows the change back too.
    EXPECT_FALSE(window.isRightToLeft());
    engine->Translate(u"ar"_s);
    // Returning from right to left straight to English also restores left to right.
    ASSERT_EQ(engine->Translate(u"English"_s), u"English"_s);
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

} // namespace

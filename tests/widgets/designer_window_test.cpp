// A window laid out in Qt Designer (setupUi from a .ui file), with an engine
// and a client made in code: every text the window shows follows the
// language, widgets made later are taken in when they are shown, and objects
// without a name are reported.

#include "LogCapture.h"
#include "TestPrinters.h"
#include "ui_DesignerWindow.h"

#include <wordmill/WordmillComp.h>
#include <wordmill/WordmillCore.h>
#include <wordmill/text/PseudoText.h>

#include <QDir>

#include <QDialog>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace wordmill;

namespace {

class DesignerWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ui.setupUi(&window);
        engine = new TWordmillEngine(&window);
        engine->setObjectName(u"engine"_s);
        engine->SetDesignLanguageName(u"English"_s);
        engine->SetDesignLangISOCode(u"en"_s);
        engine->SetLangSubdirectory(dir.path());
        engine->SetLanguageCacheFolder(QString());
        engine->SetLangCreatorVisible(false);
        engine->SetLangEditorVisible(false);
        client = new TWordmillClient(&window);
        client->setObjectName(u"client"_s);
        client->SetWordmillEngine(engine);
    }

    // A German language made by the engine itself: every collected design
    // text with "DE " before it, saved as a language file and listed.
    void MakeGerman()
    {
        TComponentStructure &data = engine->LData()->DataStruct;
        for (int l = 0; l < client->DesignStruct.Count(); ++l)
            data.AddLine(TSimpleStructLine{client->DesignStruct.LineID(l),
                                           u"DE "_s + client->DesignStruct.Translation(l),
                                           DescentOwn, ChangeableTranslatable});
        engine->SaveLanguageFile(u"Deutsch"_s, QString(), u"de"_s, dir.filePath(u"de.lng"_s));
        engine->RefreshLanguages();
    }

    QTemporaryDir dir;
    QMainWindow window;
    Ui::DesignerWindow ui;
    TWordmillEngine *engine = nullptr;
    TWordmillClient *client = nullptr;
};

struct ShownText
{
    const char *what;
    std::function<QString(Ui::DesignerWindow &, QMainWindow &)> read;
    QString design;
};

TEST_F(DesignerWindow, EveryTextFollowsTheLanguageAndBack)
{
    engine->Initialize(true);
    MakeGerman();
    using U = Ui::DesignerWindow;
    using W = QMainWindow;
    const ShownText texts[] = {
        {"title", [](U &, W &w) { return w.windowTitle(); }, u"Order entry"_s},
        {"label", [](U &u, W &) { return u.nameLabel->text(); }, u"Customer name"_s},
        {"tool tip", [](U &u, W &) { return u.nameLabel->toolTip(); },
         u"The name printed on the invoice"_s},
        {"placeholder", [](U &u, W &) { return u.nameEdit->placeholderText(); },
         u"First and last name"_s},
        {"group", [](U &u, W &) { return u.deliveryGroup->title(); }, u"Delivery"_s},
        {"radio", [](U &u, W &) { return u.expressRadio->text(); }, u"Express"_s},
        {"check", [](U &u, W &) { return u.giftCheck->text(); }, u"Gift wrapping"_s},
        {"combo item 0", [](U &u, W &) { return u.carrierCombo->itemText(0); }, u"Post office"_s},
        {"combo item 1", [](U &u, W &) { return u.carrierCombo->itemText(1); }, u"Courier"_s},
        {"tab 0", [](U &u, W &) { return u.pages->tabText(0); }, u"Items"_s},
        {"tab 1", [](U &u, W &) { return u.pages->tabText(1); }, u"Notes"_s},
        {"button", [](U &u, W &) { return u.addButton->text(); }, u"Add item"_s},
        {"menu", [](U &u, W &) { return u.menuOrder->title(); }, u"Order"_s},
        {"action", [](U &u, W &) { return u.actionSend->text(); }, u"Send order"_s},
        {"action tip", [](U &u, W &) { return u.actionSend->toolTip(); },
         u"Send the order to the shop"_s},
        {"second action", [](U &u, W &) { return u.actionClose->text(); }, u"Close"_s},
    };
    ASSERT_EQ(engine->Translate(u"de"_s), u"Deutsch"_s);
    for (const ShownText &text : texts)
        EXPECT_EQ(text.read(ui, window), u"DE "_s + text.design) << text.what;
    ASSERT_EQ(engine->Translate(u"en"_s), u"English"_s);
    for (const ShownText &text : texts)
        EXPECT_EQ(text.read(ui, window), text.design) << text.what;
}

// A tab and a dialog made after the client collected are taken in when they
// are shown: in the design language they join the texts a language is made
// from; in another language they show it before they are painted.
TEST_F(DesignerWindow, WidgetsMadeLaterAreTakenInWhenShown)
{
    engine->Initialize(true);
    window.show();
    auto *page = new QWidget;
    page->setObjectName(u"historyPage"_s);
    auto *reorder = new QPushButton(u"Order again"_s, page);
    reorder->setObjectName(u"reorderButton"_s);
    ui.pages->addTab(page, u"History"_s);
    ui.pages->setCurrentWidget(page); // shows the page

    auto makeDialog = [this] {
        auto *dialog = new QDialog(&window);
        dialog->setObjectName(u"confirmDialog"_s);
        dialog->setWindowTitle(u"Confirm"_s);
        // Named like a widget of the window: the dialog owns its own names.
        auto *label = new QLabel(u"Really send?"_s, dialog);
        label->setObjectName(u"nameLabel"_s);
        return dialog;
    };
    QDialog *first = makeDialog();
    first->show();

    MakeGerman();
    ASSERT_EQ(engine->Translate(u"de"_s), u"Deutsch"_s);
    EXPECT_EQ(ui.pages->tabText(2), u"DE History"_s);
    EXPECT_EQ(reorder->text(), u"DE Order again"_s);
    EXPECT_EQ(first->windowTitle(), u"DE Confirm"_s);
    EXPECT_EQ(first->findChild<QLabel *>()->text(), u"DE Really send?"_s);
    EXPECT_EQ(ui.nameLabel->text(), u"DE Customer name"_s);

    // A dialog made while German is current shows German once shown.
    delete first;
    QDialog *second = makeDialog();
    EXPECT_EQ(second->windowTitle(), u"Confirm"_s);
    second->show();
    EXPECT_EQ(second->windowTitle(), u"DE Confirm"_s);
    EXPECT_EQ(second->findChild<QLabel *>()->text(), u"DE Really send?"_s);

    // One call takes in what code fills without showing it.
    auto *hidden = new QLabel(u"Paid"_s, ui.notesPage);
    hidden->setObjectName(u"paidLabel"_s);
    hidden->hide();
    EXPECT_EQ(client->AdoptDescendants(ui.notesPage), 1);
    EXPECT_EQ(client->AdoptDescendants(ui.notesPage), 0);
    EXPECT_EQ(hidden->text(), u"Paid"_s); // German has no text for it yet
    ASSERT_EQ(engine->Translate(u"en"_s), u"English"_s);
    EXPECT_EQ(second->windowTitle(), u"Confirm"_s);
    EXPECT_EQ(ui.pages->tabText(2), u"History"_s);
}

TEST_F(DesignerWindow, ObjectsWithoutANameAreSkippedWithOneLogLine)
{
    auto *unnamed = new QLabel(u"No name"_s, ui.centralwidget);
    LogCapture log;
    engine->Initialize(true);
    window.show();
    unnamed->hide();
    unnamed->show(); // shown again: not reported again
    QStringList lines;
    for (const QString &warning : log.Warnings())
        if (warning.contains(u"without a name"_s))
            lines.append(warning);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.first().contains(u"QLabel"_s));
    EXPECT_TRUE(lines.first().contains(u"QWidget centralwidget"_s)) << lines.first().toStdString();
    EXPECT_EQ(ComponentOwner(unnamed), nullptr);
    // Named widgets are components of the window; Qt's own parts are not.
    EXPECT_EQ(ComponentOwner(ui.nameLabel), &window);
    EXPECT_EQ(ComponentOwner(ui.pages->findChild<QTabBar *>()), nullptr);
}

// The pseudo-language is listed only while asked for, shows every text of
// the window and every lexicon item as its pseudo-translation, and leaves no
// file behind.
TEST_F(DesignerWindow, PseudoLanguageShowsEveryTextPseudoTranslated)
{
    auto *lexicon = new TDesignedLexicon(&window);
    lexicon->setObjectName(u"messages"_s);
    lexicon->SetItems({u"Order %1 sent"_s});
    lexicon->SetWordmillEngine(engine);
    engine->Initialize(true);
    const QString pseudo = TWordmillCore::PseudoLanguageName.toString();
    QStringList languages;
    engine->AssignLanguagesList(&languages);
    EXPECT_FALSE(languages.contains(pseudo));
    EXPECT_EQ(engine->Translate(pseudo), u"English"_s); // not offered: nothing happens

    qputenv("WORDMILL_PSEUDO", "1");
    engine->RefreshLanguages();
    engine->AssignLanguagesList(&languages);
    qunsetenv("WORDMILL_PSEUDO");
    EXPECT_EQ(languages.value(languages.size() - 1), pseudo)
        << languages.join(u", "_s).toStdString();
    engine->SetPseudoLanguage(true);

    ASSERT_EQ(engine->Translate(pseudo), pseudo);
    EXPECT_TRUE(engine->IsPseudoLanguageCurrent());
    EXPECT_EQ(ui.nameLabel->text(), PseudoText(u"Customer name"_s));
    EXPECT_TRUE(ui.nameLabel->text().startsWith(u'[')) << ui.nameLabel->text().toStdString();
    EXPECT_EQ(ui.carrierCombo->itemText(1), PseudoText(u"Courier"_s));
    EXPECT_EQ(ui.actionSend->toolTip(), PseudoText(u"Send the order to the shop"_s));
    EXPECT_EQ(window.windowTitle(), PseudoText(u"Order entry"_s));
    EXPECT_EQ(lexicon->Item(0), PseudoText(u"Order %1 sent"_s));
    EXPECT_TRUE(lexicon->Item(0).contains(u"%1"_s));

    ASSERT_EQ(engine->Translate(u"en"_s), u"English"_s);
    EXPECT_EQ(ui.nameLabel->text(), u"Customer name"_s);
    EXPECT_EQ(lexicon->Item(0), u"Order %1 sent"_s);
    EXPECT_TRUE(QDir(dir.path()).isEmpty()); // never saved
}

} // namespace

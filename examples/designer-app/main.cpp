// A window made in Qt Designer whose texts Wordmill translates. The engine
// and the client are made in code and placed on the window; the client
// takes in every named widget, action and menu setupUi made, with no call
// per widget. The language selector in the window switches them all.
//
//   wordmill-designer-app            opens the window
//   wordmill-designer-app --print    prints the texts in German and in English

#include "ui_MainWindow.h"

#include <wordmill/WordmillComp.h>
#include <wordmill/WordmillCore.h>

#include <QApplication>
#include <QMainWindow>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);

    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);

    auto *engine = new wordmill::TWordmillEngine(&window);
    engine->SetDesignLanguageName(u"English"_s);
    engine->SetDesignLangISOCode(u"en"_s);
    engine->SetLangResources({u"GERMAN"_s}); // lang/GERMAN.lng, carried inside
    engine->SetLangCreatorVisible(false);
    engine->SetLangEditorVisible(false);
    auto *client = new wordmill::TWordmillClient(&window);
    client->SetWordmillEngine(engine);
    ui.languageCombo->SetWordmillEngine(engine);

    if (application.arguments().contains(u"--print"_s)) {
        QTextStream out(stdout);
        for (const QString &code : {u"de"_s, u"en"_s}) {
            const QString language = engine->Translate(code);
            out << language << u": "_s << window.windowTitle() << u" | "_s << ui.titleLabel->text()
                << u" | "_s << ui.titleEdit->placeholderText() << u" | "_s
                << ui.priorityCombo->itemText(1) << u" | "_s << ui.menuNote->title() << u" | "_s
                << ui.actionQuit->text() << Qt::endl;
        }
        return 0;
    }

    // The engine starts when the application is first activated.
    window.show();
    return application.exec();
}

// Start-up of the setup program beside a plain Qt program with the same
// widgets: the time from the process's start to the window's first paint.
// Run once per measurement in a fresh process (bench/run_table.py does so,
// taking the process's start as the moment it starts it).
//
//   startup_probe setup      the setup window as the program builds it: its
//                            form, engine and languages (the folder "lang"
//                            beside this program; the language of the
//                            system's locale is switched to at start-up)
//   startup_probe qt [QM]    the same widgets built by plain Qt from the
//                            window's form description, their texts through
//                            Qt's translator (the .qm file QM installed
//                            first, when given)
//
// prints one JSON object at the first paint: the wall clock then
// (paint_epoch_us) and the time from main's start to building the window
// (before_ms), building it (build_ms) and on to its first paint (paint_ms).

#include "Unit1.h"

#include <wordmill/controls/ActivationWatcher.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QElapsedTimer g_clock;

long long EpochMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
double g_before = 0;
double g_build = 0;

// Prints the figures at the first paint of the window and ends the run.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !fSeen) {
            fSeen = true;
            const double paint = double(g_clock.nsecsElapsed()) / 1e6;
            std::printf("{\"paint_epoch_us\": %lld, \"before_ms\": %.3f, \"build_ms\": %.3f, "
                        "\"paint_ms\": %.3f}\n",
                        EpochMicroseconds(),
                        g_before, g_build, paint - g_before - g_build);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool fSeen = false;
};

QFont FontOf(const QJsonObject &font)
{
    QFont result(font.value(u"family"_s).toString());
    if (font.contains(u"pixelSize"_s))
        result.setPixelSize(font.value(u"pixelSize"_s).toInt());
    result.setBold(font.value(u"bold"_s).toBool());
    return result;
}

QString Translated(const QJsonValue &text)
{
    return QCoreApplication::translate("Form1", text.toString().toUtf8().constData());
}

// The widget classes of the form and the plain Qt widget each becomes.
using Factory = std::function<QWidget *(QWidget *parent, const QJsonObject &properties)>;
const QHash<QString, Factory> &Factories()
{
    static const QHash<QString, Factory> factories{
        {u"QLabel"_s,
         [](QWidget *parent, const QJsonObject &p) {
             return new QLabel(Translated(p.value(u"text"_s)), parent);
         }},
        {u"QPushButton"_s,
         [](QWidget *parent, const QJsonObject &p) {
             return new QPushButton(Translated(p.value(u"text"_s)), parent);
         }},
        {u"QPlainTextEdit"_s,
         [](QWidget *parent, const QJsonObject &p) {
             auto *edit = new QPlainTextEdit(parent);
             edit->setReadOnly(p.value(u"readOnly"_s).toBool());
             return edit;
         }},
        {u"QStatusBar"_s,
         [](QWidget *parent, const QJsonObject &p) {
             auto *bar = new QStatusBar(parent);
             bar->setSizeGripEnabled(p.value(u"sizeGripEnabled"_s).toBool(true));
             return bar;
         }},
        {u"QProgressBar"_s,
         [](QWidget *parent, const QJsonObject &p) {
             auto *bar = new QProgressBar(parent);
             bar->setTextVisible(p.value(u"textVisible"_s).toBool(true));
             return bar;
         }},
        {u"TLangCombo"_s, [](QWidget *parent, const QJsonObject &) {
             return new QComboBox(parent);
         }}};
    return factories;
}

// The window of the form description, built by plain Qt.
std::unique_ptr<QWidget> PlainWindow()
{
    QFile file(QStringLiteral(SETUP_FORM_JSON));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QJsonObject form = QJsonDocument::fromJson(file.readAll()).object();
    auto window = std::make_unique<QWidget>();
    const QJsonObject properties = form.value(u"properties"_s).toObject();
    window->setWindowTitle(Translated(properties.value(u"windowTitle"_s)));
    window->setFont(FontOf(properties.value(u"font"_s).toObject()));
    const QJsonArray size = properties.value(u"clientSize"_s).toArray();
    window->resize(size.at(0).toInt(), size.at(1).toInt());
    for (const QJsonValue &value : form.value(u"components"_s).toArray()) {
        const QJsonObject component = value.toObject();
        const auto factory = Factories().constFind(component.value(u"class"_s).toString());
        if (factory == Factories().constEnd())
            continue; // not a widget
        const QJsonObject p = component.value(u"properties"_s).toObject();
        QWidget *widget = (*factory)(window.get(), p);
        widget->setObjectName(component.value(u"name"_s).toString());
        const QJsonArray g = p.value(u"geometry"_s).toArray();
        widget->setGeometry(g.at(0).toInt(), g.at(1).toInt(), g.at(2).toInt(), g.at(3).toInt());
        if (p.contains(u"font"_s))
            widget->setFont(FontOf(p.value(u"font"_s).toObject()));
        if (p.contains(u"enabled"_s))
            widget->setEnabled(p.value(u"enabled"_s).toBool());
        if (p.contains(u"styleSheet"_s))
            widget->setStyleSheet(p.value(u"styleSheet"_s).toString());
    }
    return window;
}

} // namespace

int main(int argc, char **argv)
{
    g_clock.start();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool setup = args.value(1) == u"setup"_s;
    if (!setup && args.value(1) != u"qt"_s) {
        std::fprintf(stderr, "usage: startup_probe setup | startup_probe qt [QM]\n");
        return 2;
    }
    QFont::insertSubstitutions(u"Tahoma"_s, {u"Liberation Sans"_s, u"DejaVu Sans"_s});
    g_before = double(g_clock.nsecsElapsed()) / 1e6;

    QTranslator translator;
    std::unique_ptr<QWidget> window;
    if (setup) {
        wordmill::InstallApplicationActivationWatcher();
        window = std::make_unique<TForm1>();
    } else {
        if (args.size() > 2 && translator.load(args.at(2)))
            QCoreApplication::installTranslator(&translator);
        window = PlainWindow();
        if (!window) {
            std::fprintf(stderr, "startup_probe: cannot read %s\n", SETUP_FORM_JSON);
            return 1;
        }
    }
    g_build = double(g_clock.nsecsElapsed()) / 1e6 - g_before;
    FirstPaint first;
    window->installEventFilter(&first);
    window->show();
    return app.exec();
}

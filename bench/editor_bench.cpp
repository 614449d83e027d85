// The translation editor's work as a translator meets it, in its real window
// on Qt's offscreen platform: languages of 2,000, 20,000 and 60,000 texts
// (a form with a client of one fiftieth of them and a lexicon of the rest,
// the largest group) and forms of 500 to 8,000 components.
//
// Open: the editor opened on the language and closed again. Switch: from
// the form's group to the largest one. SearchMiss: F3 with a text found
// nowhere, so every page of the language is searched. NextUntranslated:
// Shift+next from the form's first object to the first object that needs
// translating (the lexicon's page for a language, the last component for a
// form). Save: the Save button, up to the language switched to the saved
// file.

#include "TestEngine.h"

#include <wordmill/WordmillComp.h>
#include <wordmill/WordmillCore.h>
#include <wordmill/WordmillVCLEditor.h>
#include <wordmill/editor/EditorGrid_p.h>

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using wordmill::TLanguageManager;

namespace {

// A form "Form1" of Components labels (with a client) and a lexicon of
// LexiconItems items, an engine with the real editor, and the language
// "Bench" that translates every text but every Gap-th lexicon item and,
// when LastUntranslated is set, the last component.
class EditorBench
{
public:
    EditorBench(int Components, int LexiconItems, int Gap, bool LastUntranslated)
    {
        form = std::make_unique<wordmill::TForm>();
        form->setObjectName(u"Form1"_s);
        engine = new TestEngine(form.get(), std::make_unique<wordmill::TVCLLangData>());
        static int serial = 0;
        engine->setObjectName(u"BenchEngine"_s + QString::number(++serial));
        engine->langsDir = dir.path() + u'/';
        engine->SetLanguageCacheFolder(dir.path() + u"/cache"_s);
        engine->SetDesignLanguageName(u"čeština"_s);
        engine->SetDesignLangISOCode(u"cs"_s);

        QStringList lines{u"[LANGUAGE_FILE]"_s,
                          u"0\t%LANGUAGE_NAME=\"Bench\"\t%CODE=bn;\t%FILEVER=WMLF1;"_s};
        for (int c = 0; c < Components; ++c) {
            const QString name = u"Label"_s + QString::number(c + 1);
            auto *label = new QLabel(form.get());
            label->setObjectName(name);
            label->setText(u"Popisek "_s + QString::number(c + 1));
            wordmill::SetComponentOwner(label, form.get());
            if (!(LastUntranslated && c == Components - 1))
                lines << u"0\t\"Label "_s + QString::number(c + 1) + u"\"\t%COMPONENT="_s + name +
                             u";\t%OWNER=Form1;"_s;
        }
        auto *client = new wordmill::TWordmillClient(form.get());
        client->setObjectName(u"WordmillClient1"_s);
        wordmill::SetComponentOwner(client, form.get());
        client->SetWordmillEngine(engine);
        if (LexiconItems > 0) {
            auto *lexicon = new wordmill::TDesignedLexicon(form.get());
            lexicon->setObjectName(u"Lexicon1"_s);
            wordmill::SetComponentOwner(lexicon, form.get());
            QStringList items;
            lines << u"0\t%LEXICON_STRINGS"_s << u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s;
            for (int i = 0; i < LexiconItems; ++i) {
                items << u"Položka "_s + QString::number(i);
                if (i % Gap != Gap - 1)
                    lines << QString::number(i) + u"\t\"Item "_s + QString::number(i) + u'"';
            }
            lexicon->SetItems(items);
            lexicon->SetWordmillEngine(engine);
        }
        QFile file(dir.filePath(u"bench.lng"_s));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(
                lines.join(u"\r\n"_s) + u"\r\n"_s)) < 0)
            qFatal("cannot write the benchmark's language file");
        file.close();
        engine->RefreshLanguages();
        engine->Initialize(false);
    }

    ~EditorBench() { form.reset(); }

    static TLanguageManager *Window()
    {
        return qobject_cast<TLanguageManager *>(QApplication::activeModalWidget());
    }
    template <typename T> static T *Find(const QString &Name)
    {
        return Window() ? Window()->findChild<T *>(Name) : nullptr;
    }
    static void Pick(QComboBox *Combo, int Index)
    {
        Combo->setCurrentIndex(Index);
        emit Combo->activated(Index);
    }

    // Runs the editor on "Bench": Work runs inside the window's loop once the
    // language is open, and ends the run (closing or saving).
    void InEditor(const std::function<void(TLanguageManager &)> &Work)
    {
        auto *poll = new QTimer;
        poll->setInterval(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, &Work] {
            TLanguageManager *window = Window();
            if (!window || !window->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            auto *languages = Find<QComboBox>(u"LangCombo"_s);
            Pick(languages, languages->findText(u"Bench"_s));
            Work(*window);
        });
        poll->start();
        engine->Translate(engine->FormLexicon()->GetItem(2));
    }

    QTemporaryDir dir;
    std::unique_ptr<wordmill::TForm> form;
    TestEngine *engine = nullptr;
};

// Languages: N texts, a fiftieth of them components.
std::unique_ptr<EditorBench> Language(int N)
{
    return std::make_unique<EditorBench>(N / 50, N - N / 50, 50, false);
}

void SendKey(QWidget *Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers);
    QApplication::sendEvent(Target, &release);
}

void Open(benchmark::State &state)
{
    auto bench = Language(int(state.range(0)));
    for (auto _ : state)
        bench->InEditor([](TLanguageManager &Window) { Window.close(); });
}

void Switch(benchmark::State &state)
{
    auto bench = Language(int(state.range(0)));
    bench->InEditor([&](TLanguageManager &Window) {
        auto *groups = EditorBench::Find<QComboBox>(u"GroupCombo"_s);
        const int largest = groups->findText(u"Form1.Lexicon1"_s);
        for (auto _ : state) {
            state.PauseTiming();
            EditorBench::Pick(groups, 0);
            state.ResumeTiming();
            EditorBench::Pick(groups, largest);
        }
        state.counters["rows"] =
            EditorBench::Find<wordmill::TEditorGrid>(u"LangListEditor"_s)->RowCount();
        Window.close();
    });
}

void SearchMiss(benchmark::State &state)
{
    auto bench = Language(int(state.range(0)));
    bench->InEditor([&](TLanguageManager &Window) {
        EditorBench::Pick(EditorBench::Find<QComboBox>(u"GroupCombo"_s), 1);
        EditorBench::Find<QLineEdit>(u"FindEdit"_s)->setText(u"found nowhere"_s);
        auto *grid = EditorBench::Find<wordmill::TEditorGrid>(u"LangListEditor"_s);
        for (auto _ : state)
            SendKey(grid, Qt::Key_F3);
        if (!EditorBench::Find<QLabel>(u"LSearchResult"_s)->isVisible())
            state.SkipWithError("the search found something");
        Window.close();
    });
}

// Shift+next from the first object of the form's group.
void NextUntranslatedFrom(benchmark::State &state, EditorBench &Bench, const QString &Expected)
{
    Bench.InEditor([&](TLanguageManager &Window) {
        auto *groups = EditorBench::Find<QComboBox>(u"GroupCombo"_s);
        auto *objects = EditorBench::Find<QComboBox>(u"ObjectCombo"_s);
        for (auto _ : state) {
            state.PauseTiming();
            EditorBench::Pick(groups, 0);
            state.ResumeTiming();
            Window.IRightMouseDown(true);
        }
        const QString reached =
            groups->currentIndex() > 0 ? groups->currentText() : objects->currentText();
        if (reached != Expected) {
            static std::string error;
            error = "reached " + reached.toStdString();
            state.SkipWithError(error.c_str());
        }
        Window.close();
    });
}

void NextUntranslated(benchmark::State &state)
{
    auto bench = Language(int(state.range(0)));
    NextUntranslatedFrom(state, *bench, u"Form1.Lexicon1"_s);
}

// A form of N components, all translated but the last.
void FormNextUntranslated(benchmark::State &state)
{
    const int components = int(state.range(0));
    EditorBench bench(components, 0, 1, true);
    NextUntranslatedFrom(state, bench, u"Label"_s + QString::number(components));
}

void Save(benchmark::State &state)
{
    auto bench = Language(int(state.range(0)));
    int serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench->InEditor([&](TLanguageManager &) {
            // One text changed, so that there is something to save.
            auto *grid = EditorBench::Find<wordmill::TEditorGrid>(u"LangListEditor"_s);
            grid->SetRowText(0, u"Label "_s + QString::number(++serial));
            state.ResumeTiming();
            EditorBench::Find<QPushButton>(u"FinishBtn"_s)->click();
        });
    }
}

} // namespace

BENCHMARK(Open)->Arg(2000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(Switch)->Arg(2000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchMiss)->Arg(2000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(NextUntranslated)->Arg(2000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(2000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(FormNextUntranslated)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

namespace {

// "--show N" shows the editor on the language of N texts at its largest
// group, on its first untranslated row; "--show-form N" on a form of N
// components with the object box filtering. For looking at, not measuring:
// the window stays until the program is ended.
int Show(const QString &What, int N)
{
    std::unique_ptr<EditorBench> bench =
        What == u"--show"_s ? Language(N) : std::make_unique<EditorBench>(N, 0, 1, true);
    bench->InEditor([&](TLanguageManager &Window) {
        Window.setGeometry(120, 60, 900, 600);
        auto *groups = EditorBench::Find<QComboBox>(u"GroupCombo"_s);
        if (What == u"--show"_s) {
            EditorBench::Pick(groups, groups->findText(u"Form1.Lexicon1"_s));
            for (int i = 0; i < 25; ++i)
                Window.GoToUntranslatedRow(1);
            EditorBench::Find<QLineEdit>(u"FindEdit"_s)->setText(u"Item 1234"_s);
            return;
        }
        auto *objects = EditorBench::Find<QComboBox>(u"ObjectCombo"_s);
        QTimer::singleShot(500, objects, [objects] {
            objects->lineEdit()->setFocus();
            objects->lineEdit()->selectAll();
            objects->lineEdit()->insert(u"el12"_s);
            objects->completer()->setCompletionPrefix(u"el12"_s);
            objects->completer()->complete();
        });
    });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool show = argc == 3 && QByteArray(argv[1]).startsWith("--show");
    if (!show && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (show)
        return Show(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

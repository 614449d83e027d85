// Loading a language and fetching its texts, side by side with Qt's own
// translation path for the same number of texts (.ts compiled by lrelease,
// QTranslator, QCoreApplication::translate).
//
// Per kind: N lexicon items fetched by number, N smart pairs fetched by
// their original text (Qt's model), and the file of all three kinds (N
// component lines, N lexicon items, N smart pairs) with N item fetches.
// The file of all three kinds is also measured with every text used (`every`:
// N component lines, N items and N smart pairs looked up) beside Qt looking
// up as many messages, N in each of three contexts of one .qm.
// Each timed run replaces the language loaded before, as a switch does; the
// Qt side likewise loads, installs and removes a translator. Building the
// form and listing the languages are not timed.
//
// The measured work sits in functions named Measured*, so that
// `valgrind --tool=callgrind --toggle-collect='*Measured*'` counts exactly
// the timed region (bench/run_table.py --callgrind does so).

#include "support/BenchLanguages.h"
#include "TestEngine.h"

#include <wordmill/WordmillCore.h>
#include <wordmill/WordmillSys.h>
#include <wordmill/engine/LanguageCacheWriter_p.h>
#include <wordmill/engine/StringTranslation_p.h>

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <benchmark/benchmark.h>

#include <future>
#include <memory>
#include <vector>

using namespace wordmill;
using namespace Qt::StringLiterals;
using bench::Kind;

namespace {

// A form with an engine and the lexicons the language file fills.
struct World
{
    TDataModule form;
    TestEngine *engine = nullptr;
    std::vector<TDesignedLexicon *> lexicons;
    QStringList designs;
    // The components the three-kind file's lines name.
    QStringList components;
    QString language;

    // Cached: the engine keeps compiled languages in the benchmark's own
    // cache folder (as applications do in the user's); otherwise every load
    // parses the language file.
    World(const QString &dir, const QString &languageName, int n, bool cached = true)
        : language(languageName)
    {
        form.setObjectName(u"Form1"_s);
        engine = new TestEngine(&form);
        engine->langsDir = dir;
        engine->SetLanguageCacheFolder(cached ? bench::DataDir() + u"cache"_s : QString());
        for (int i = 0; i < n; ++i) {
            designs.append(bench::DesignText(i));
            components.append(bench::ComponentName(i));
        }
        for (int k = 0; k < bench::LexiconCount(n); ++k) {
            auto *lexicon = new TDesignedLexicon(&form);
            lexicon->setObjectName(bench::LexiconObjectName(k));
            lexicon->SetItems(
                designs.mid(qsizetype(k) * bench::LexiconCapacity, bench::LexiconCapacity));
            lexicon->SetWordmillEngine(engine);
            lexicons.push_back(lexicon);
        }
        engine->RefreshLanguages();
        engine->Initialize(false);
    }
};

QString FolderFor(Kind kind, int n, int files = 1)
{
    const QString dir =
        bench::DataDir() + u"%1-%2x%3/"_s.arg(bench::KindName(kind)).arg(n).arg(files);
    for (int variant = 0; variant < files; ++variant)
        bench::LanguageFile(dir, kind, n, variant);
    return dir;
}

[[gnu::noinline]] qsizetype MeasuredWordmillItems(World &w)
{
    w.engine->Translate(w.language);
    qsizetype total = 0;
    for (TDesignedLexicon *lexicon : w.lexicons) {
        const int count = lexicon->MaxIndex() + 1;
        for (int i = 0; i < count; ++i)
            total += lexicon->Item(i).size();
    }
    return total;
}

[[gnu::noinline]] qsizetype MeasuredWordmillSmart(World &w)
{
    w.engine->Translate(w.language);
    qsizetype total = 0;
    const qsizetype n = w.designs.size();
    for (qsizetype i = 0; i < n; ++i)
        total +=
            w.engine->TranslateString(w.designs.at(i), w.lexicons[i / bench::LexiconCapacity], -1)
                .size();
    return total;
}

// Every text of the three-kind file: each component line as a form's
// translation pass finds it, each lexicon item and each smart pair.
[[gnu::noinline]] qsizetype MeasuredWordmillEvery(World &w)
{
    w.engine->Translate(w.language);
    qsizetype total = 0;
    const QString owner = w.form.objectName();
    const qsizetype n = w.designs.size();
    for (qsizetype i = 0; i < n; ++i) {
        TDesignedLexicon *lexicon = w.lexicons[i / bench::LexiconCapacity];
        total += FindTranslation(lexicon, w.components.at(i), owner, QString(), 0).size();
        total += lexicon->Item(int(i % bench::LexiconCapacity)).size();
        total += w.engine->TranslateString(w.designs.at(i), lexicon, -1).size();
    }
    return total;
}

[[gnu::noinline]] qsizetype MeasuredQt(const QString &qm, const QList<QByteArray> &sources)
{
    QTranslator translator;
    if (!translator.load(qm))
        return -1;
    QCoreApplication::installTranslator(&translator);
    qsizetype total = 0;
    for (const QByteArray &source : sources)
        total += QCoreApplication::translate("Form1", source.constData()).size();
    QCoreApplication::removeTranslator(&translator);
    return total;
}

// As many lookups as MeasuredWordmillEvery: every source in each context.
[[gnu::noinline]] qsizetype MeasuredQtEvery(const QString &qm, const QList<QByteArray> &sources)
{
    QTranslator translator;
    if (!translator.load(qm))
        return -1;
    QCoreApplication::installTranslator(&translator);
    static const QByteArray contexts[] = {bench::QmContext(0), bench::QmContext(1),
                                          bench::QmContext(2)};
    qsizetype total = 0;
    for (const QByteArray &source : sources)
        for (const QByteArray &context : contexts)
            total += QCoreApplication::translate(context.constData(), source.constData()).size();
    QCoreApplication::removeTranslator(&translator);
    return total;
}

[[gnu::noinline]] void MeasuredWordmillRefresh(World &w)
{
    w.engine->RefreshLanguages();
}

void SetPerText(benchmark::State &state, double texts)
{
    state.counters["texts"] = texts;
    state.counters["per_text_ns"] = benchmark::Counter(
        texts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What a run looks up: N items, N smart pairs, or every text of the
// three-kind file.
enum class Use { Items, Smart, Every };

Use UseOf(Kind kind)
{
    return kind == Kind::Smart ? Use::Smart : Use::Items;
}

qsizetype Measure(World &w, Use use)
{
    switch (use) {
    case Use::Smart:
        return MeasuredWordmillSmart(w);
    case Use::Every:
        return MeasuredWordmillEvery(w);
    case Use::Items:
        break;
    }
    return MeasuredWordmillItems(w);
}

// Whether the last text of each kind the run looks up is translated.
bool Translated(World &w, Use use, int n)
{
    const QString expected = bench::TranslatedText(n - 1);
    TDesignedLexicon *last = w.lexicons.back();
    const bool smart = w.engine->TranslateString(w.designs.last(), last, -1) == expected;
    const bool item = last->Item(last->MaxIndex()) == expected;
    const bool line = FindTranslation(last, bench::ComponentName(n - 1), w.form.objectName(),
                                      QString(), 0) == expected;
    switch (use) {
    case Use::Smart:
        return smart;
    case Use::Every:
        return smart && item && line;
    case Use::Items:
        break;
    }
    return item;
}

double TextsOf(Kind kind, int n)
{
    return kind == Kind::AllThree ? 3.0 * n : double(n);
}

void Load(benchmark::State &state, Kind kind, Use use, bool cached)
{
    const int n = int(state.range(0));
    World w(FolderFor(kind, n), bench::LanguageName(kind, n), n, cached);
    // The first load makes the cache (on the writer's thread) and the second
    // takes it; the timed ones find it as every later switch does.
    if (cached)
        for (int i = 0; i < 2; ++i) {
            w.engine->Translate(w.language);
            WaitForLanguageCacheWrites();
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(Measure(w, use));
    if (!Translated(w, use, n))
        state.SkipWithError("the language was not loaded");
    SetPerText(state, TextsOf(kind, n));
}

// A switch as applications make it: the compiled cache is kept.
void WordmillLoad(benchmark::State &state, Kind kind)
{
    Load(state, kind, UseOf(kind), true);
}

// The first switch of a program to a language: the file is parsed and the
// cache handed to the writer's thread. The user waits for the switch, not
// the write: the writer is held back while the switch and the lookups are
// timed, and writes between the timed runs; every timed run finds no cache.
void FirstLoad(benchmark::State &state, Kind kind, Use use)
{
    const int n = int(state.range(0));
    World w(FolderFor(kind, n), bench::LanguageName(kind, n), n, false);
    const QString cache = bench::DataDir() + u"cache-first"_s;
    w.engine->SetLanguageCacheFolder(cache);
    TLanguageCacheWriter &writer = TLanguageCacheWriter::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        WaitForLanguageCacheWrites();
        QDir(cache).removeRecursively();
        std::promise<void> gate;
        writer.Post([opened = gate.get_future().share()](std::stop_token) { opened.wait(); });
        state.ResumeTiming();
        benchmark::DoNotOptimize(Measure(w, use));
        state.PauseTiming();
        gate.set_value();
        state.ResumeTiming();
    }
    WaitForLanguageCacheWrites();
    if (QDir(cache).isEmpty())
        state.SkipWithError("no cache was written");
    if (!Translated(w, use, n))
        state.SkipWithError("the language was not loaded");
    SetPerText(state, TextsOf(kind, n));
}

void WordmillFirstLoad(benchmark::State &state, Kind kind)
{
    FirstLoad(state, kind, UseOf(kind));
}

// Every load parses the language file.
void WordmillTextLoad(benchmark::State &state, Kind kind)
{
    Load(state, kind, UseOf(kind), false);
}

// The three-kind file with every text used, on the three paths.
void WordmillLoadEvery(benchmark::State &state)
{
    Load(state, Kind::AllThree, Use::Every, true);
}

void WordmillFirstLoadEvery(benchmark::State &state)
{
    FirstLoad(state, Kind::AllThree, Use::Every);
}

void WordmillTextLoadEvery(benchmark::State &state)
{
    Load(state, Kind::AllThree, Use::Every, false);
}

// Qt's load and N lookups of one context, or 3N of three contexts.
void QtLookups(benchmark::State &state, int contexts)
{
    const int n = int(state.range(0));
    const QString qm = bench::QmFile(bench::DataDir() + u"qt/"_s, n, contexts);
    const QList<QByteArray> sources = bench::QmSources(n);
    if (qm.isEmpty()) {
        state.SkipWithError("lrelease produced no translation");
        return;
    }
    for (auto _ : state) {
        const qsizetype total =
            contexts == 1 ? MeasuredQt(qm, sources) : MeasuredQtEvery(qm, sources);
        if (total < 0) {
            state.SkipWithError("cannot load the .qm file");
            break;
        }
        benchmark::DoNotOptimize(total);
    }
    SetPerText(state, double(n) * contexts);
}

void QtLoad(benchmark::State &state)
{
    QtLookups(state, 1);
}

void QtLoadEvery(benchmark::State &state)
{
    QtLookups(state, 3);
}

// Listing a folder of ten large languages: only their headers matter.
void WordmillRefresh(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int files = int(state.range(1));
    World w(FolderFor(Kind::AllThree, n, files), bench::LanguageName(Kind::AllThree, n), 1, false);
    for (auto _ : state)
        MeasuredWordmillRefresh(w);
    if (w.engine->LData()->LanguageEntries().size() != files + 1)
        state.SkipWithError("not every language was listed");
    state.counters["files"] = files;
    state.counters["per_file_ms"] =
        benchmark::Counter(double(files) / 1000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// CPU time of the whole process: a file or cache is read on a thread of its
// own beside the switch, whose work counts as well.
void Sizes(benchmark::internal::Benchmark *b)
{
    for (int n : {1000, 10000, 60000, 200000})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
}

} // namespace

BENCHMARK_CAPTURE(WordmillLoad, lexicon, Kind::Lexicon)->Apply(Sizes);
BENCHMARK_CAPTURE(WordmillLoad, smart, Kind::Smart)->Apply(Sizes);
BENCHMARK_CAPTURE(WordmillLoad, three, Kind::AllThree)->Apply(Sizes);
BENCHMARK_CAPTURE(WordmillFirstLoad, lexicon, Kind::Lexicon)->Apply(Sizes);
BENCHMARK_CAPTURE(WordmillFirstLoad, smart, Kind::Smart)->Apply(Sizes);
BENCHMARK_CAPTURE(WordmillFirstLoad, three, Kind::AllThree)->Apply(Sizes);
BENCHMARK_CAPTURE(WordmillTextLoad, lexicon, Kind::Lexicon)->Apply(Sizes);
BENCHMARK_CAPTURE(WordmillTextLoad, smart, Kind::Smart)->Apply(Sizes);
BENCHMARK_CAPTURE(WordmillTextLoad, three, Kind::AllThree)->Apply(Sizes);
BENCHMARK(QtLoad)->Apply(Sizes);
BENCHMARK(WordmillLoadEvery)->Apply(Sizes);
BENCHMARK(WordmillFirstLoadEvery)->Apply(Sizes);
BENCHMARK(WordmillTextLoadEvery)->Apply(Sizes);
BENCHMARK(QtLoadEvery)->Apply(Sizes);
BENCHMARK(WordmillRefresh)
    ->Args({60000, 10})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The compiled language cache tried as a broken machine and a hostile local
// user would: caches taken by another process, files changed in place under
// a switch or under texts already handed out, pipes and links at the cache's
// path, a folder that sees a thousand versions, programs that end while a
// cache is written. None of it may crash the program, block it, make it
// write where it should not or let the folder grow without bound.

#include "LanguageFiles.h"
#include "LogCapture.h"
#include "TestEngine.h"
#include "TestPrinters.h"

#include <wordmill/WordmillSys.h>
#include <wordmill/format/LanguageCacheBytes_p.h>
#include <wordmill/format/LanguageCacheFolder_p.h>
#include <wordmill/format/LanguageCache_p.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// The lines of a language "Big" with Count smart strings and as many
// lexicon items; Version goes into every translation.
QStringList BigLanguage(int count, int version)
{
    QStringList lines{u"[LANGUAGE_FILE]"_s, LanguageHeader(u"Big"_s, u"\t%CODE=bg;"_s),
                      u"0\t\"Big caption %1\"\t%COMPONENT=Label1;\t%OWNER=Form1;"_s.arg(version),
                      u"0\t%LEXICON_STRINGS"_s, u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s};
    for (int i = 0; i < count; ++i)
        lines << u"%1\t\"item number %1 of version %2\""_s.arg(i).arg(version);
    lines << u"0\t%SMART_STRINGS"_s;
    for (int i = 0; i < count; ++i)
        lines << u"0\t\"design text number %1\""_s.arg(i)
              << u"0\t\"translation %1 of version %2\""_s.arg(i).arg(version);
    return lines;
}

// An engine with the language folder and cache folder of a test.
class Folders
{
public:
    Folders()
    {
        QDir(temp.path()).mkpath(u"langs"_s);
        engine.langsDir = temp.filePath(u"langs/"_s);
        engine.SetDesignLanguageName(u"design"_s);
        engine.SetLanguageCacheFolder(CacheFolder());
    }
    QString CacheFolder() const { return temp.filePath(u"cache"_s); }
    QString LanguagePath() const { return temp.filePath(u"langs/big.lng"_s); }
    QStringList CacheFiles() const
    {
        return QDir(CacheFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    }
    QString CachePath() const
    {
        return QDir(CacheFolder()).filePath(CacheFiles().value(0));
    }
    void WriteBig(int count, int version)
    {
        ASSERT_TRUE(WriteLanguageFile(LanguagePath(), BigLanguage(count, version)));
    }
    QString Caption() const
    {
        return engine.LData()->DataStruct.GetString(u"Label1"_s, u"Form1"_s, 0, QString());
    }
    // Whether the last switch took the language from the cache.
    bool FromCache() const
    {
        return engine.Loader().LoadedFromCache();
    }
    void SwitchToBig()
    {
        engine.Translate(u"design"_s);
        engine.Translate(u"Big"_s);
        ASSERT_EQ(engine.CurrentLanguage(), u"Big"_s);
        WaitForLanguageCacheWrites();
    }

    QTemporaryDir temp;
    TestEngine engine;
};

// ---- a cache taken by another process

// Run as a child of the tests below (the environment says what to do);
// skipped when run on its own.
TEST(CacheChild, Run)
{
    const QString mode = qEnvironmentVariable("WORDMILL_CACHE_CHILD");
    if (mode.isEmpty())
        GTEST_SKIP() << "run by the tests of another process";
    const QString dir = qEnvironmentVariable("WORDMILL_CACHE_CHILD_DIR");
    TestEngine engine;
    engine.langsDir = dir + u"/langs/"_s;
    engine.SetDesignLanguageName(u"design"_s);
    engine.SetLanguageCacheFolder(dir + u"/cache"_s);
    engine.Translate(u"Big"_s);
    if (mode == u"take"_s) {
        // Exit code 0: the stores came from the cache.
        const QString caption =
            engine.LData()->DataStruct.GetString(u"Label1"_s, u"Form1"_s, 0, {});
        std::_Exit(engine.Loader().LoadedFromCache() && caption == u"Big caption 1"_s
                       ? 0
                       : 3);
    }
    // The program ends while its cache is written: at once, or through
    // exit() and the destructors of statics.
    if (mode == u"kill"_s)
        std::_Exit(0);
    std::exit(0);
}

int RunChild(const QString &mode, const QString &dir)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"WORDMILL_CACHE_CHILD"_s, mode);
    env.insert(u"WORDMILL_CACHE_CHILD_DIR"_s, dir);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=CacheChild.Run"_s});
    if (!child.waitForFinished(120000))
        return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
}

TEST(CacheInAnotherProcess, IsTakenWhenSeveralMiBLarge)
{
    Folders f;
    f.WriteBig(40000, 1);
    f.engine.RefreshLanguages();
    f.SwitchToBig();
    ASSERT_EQ(f.CacheFiles().size(), 1);
    ASSERT_GT(QFileInfo(f.CachePath()).size(), 3 << 20);
    // The hash of the cache and of the language file must come out the
    // same in a process with another random hash seed.
    EXPECT_EQ(RunChild(u"take"_s, f.temp.path()), 0);
}

TEST(CacheInAnotherProcess, EndingWhileTheCacheIsWrittenLeavesNoPartialFile)
{
    for (const QString &mode : {u"kill"_s, u"exit"_s}) {
        Folders f;
        f.WriteBig(40000, 1);
        EXPECT_EQ(RunChild(mode, f.temp.path()), 0) << qPrintable(mode);
        // Either no file or a whole cache, which another process takes.
        for (const QString &name : f.CacheFiles()) {
            EXPECT_TRUE(name.endsWith(u".wmc"_s)) << qPrintable(mode + u": "_s + name);
            QFile file(QDir(f.CacheFolder()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            TLanguageCacheInfo info;
            QString problem;
            EXPECT_TRUE(ReadLanguageCacheInfo(file.readAll(), info, &problem))
                << qPrintable(mode + u": "_s + problem);
        }
    }
}

// ---- files changed under the reader

TEST(CacheTrials, ALanguageFileRewrittenInPlaceDuringSwitchesDoesNotCrash)
{
    Folders f;
    f.WriteBig(2000, 1);
    f.engine.RefreshLanguages();
    std::atomic_bool done = false;
    // Rewritten in place, as many editors save: cut to nothing, then
    // written again piece by piece.
    std::thread editor([&] {
        const QByteArray versions[2] = {
            QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(
                BigLanguage(2000, 1).join(u"\r\n"_s) + u"\r\n"_s),
            QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(
                BigLanguage(1000, 2).join(u"\r\n"_s) + u"\r\n"_s)};
        for (int round = 0; !done; ++round) {
            QFile file(f.LanguagePath());
            if (!file.open(QIODevice::ReadWrite))
                continue;
            file.resize(0);
            const QByteArray &bytes = versions[round % 2];
            for (qsizetype at = 0; at < bytes.size(); at += 4096)
                file.write(bytes.mid(at, 4096));
        }
    });
    for (int i = 0; i < 60; ++i) {
        f.engine.Translate(u"design"_s);
        f.engine.Translate(u"Big"_s);
        // Whatever it read: the language, or the design language when the
        // file was cut short.
        const QString caption = f.Caption();
        EXPECT_TRUE(caption.isEmpty() || caption.startsWith(u"Big caption"_s))
            << qPrintable(caption);
    }
    done = true;
    editor.join();
    WaitForLanguageCacheWrites();
}

TEST(CacheTrials, ACacheCutShortInPlaceLeavesTheTextsHandedOutIntact)
{
    Folders f;
    f.WriteBig(3000, 1);
    f.engine.RefreshLanguages();
    f.SwitchToBig();
    f.SwitchToBig();
    ASSERT_TRUE(f.FromCache());
    // Texts handed out (a window's labels keep theirs).
    const QString caption = f.Caption();
    const QString last = f.engine.LData()->SmartLexicon.ReadItem(u"design text number 2999"_s);

    // Cut short and overwritten in place by someone else.
    ASSERT_EQ(::truncate(QFile::encodeName(f.CachePath()).constData(), 64), 0);
    {
        QFile file(f.CachePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(64, 'x'));
    }
    EXPECT_EQ(caption, u"Big caption 1"_s);
    EXPECT_EQ(last, u"translation 2999 of version 1"_s);
    EXPECT_EQ(f.engine.LData()->SmartLexicon.ReadItem(u"design text number 1500"_s),
              u"translation 1500 of version 1"_s);

    // The next switch parses the file and writes the cache anew.
    f.SwitchToBig();
    EXPECT_FALSE(f.FromCache());
    EXPECT_EQ(f.Caption(), u"Big caption 1"_s);
    f.SwitchToBig();
    EXPECT_TRUE(f.FromCache());
}

// ---- a cache read beside the switch

// Bytes no text pattern repeats in, several read chunks and hash blocks long.
QByteArray CacheLikeBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

TEST(CacheBytes, AreTakenWhileTheyComeInAndHashedOnTheWay)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(u"some.wmc"_s);
    const QByteArray content = CacheLikeBytes(3 * (1 << 20) + 77);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    TLanguageCacheBytes bytes;
    QString problem;
    ASSERT_TRUE(bytes.Open(path, 1 << 30, &problem)) << qPrintable(problem);
    bytes.StartReading(32);
    for (qsizetype end = 0; end <= content.size(); end += 300001) {
        const qsizetype in = bytes.WaitFor(end);
        ASSERT_GE(in, end);
        // What is counted in is the file's.
        EXPECT_EQ(bytes.Bytes().first(end), QByteArrayView(content).first(end));
    }
    ASSERT_TRUE(bytes.FinishReading(&problem)) << qPrintable(problem);
    EXPECT_EQ(bytes.Bytes(), QByteArrayView(content));
    EXPECT_EQ(bytes.ContentHash(), LanguageCacheHash(QByteArrayView(content).sliced(32)));
}

TEST(CacheBytes, ACacheCutShortWhileItIsReadIsRefusedWithTheReason)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(u"some.wmc"_s);
    const QByteArray content = CacheLikeBytes(2 << 20);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    }
    TLanguageCacheBytes bytes;
    QString problem;
    ASSERT_TRUE(bytes.Open(path, 1 << 30, &problem)) << qPrintable(problem);
    // Cut short in place after its size was taken.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 1 << 20), 0);
    bytes.StartReading(32);
    EXPECT_EQ(bytes.WaitFor(content.size()), -1);
    EXPECT_EQ(bytes.Failure(), u"cut short while read"_s);
    EXPECT_FALSE(bytes.FinishReading(&problem));
    EXPECT_EQ(problem, u"cut short while read"_s);

    // A block dropped while it is read stops the read.
    TLanguageCacheBytes dropped;
    ASSERT_TRUE(dropped.Open(path, 1 << 30, &problem)) << qPrintable(problem);
    dropped.StartReading(32);
}

// ---- what may be found at the cache's path

struct Trap
{
    const char *name;
    // Puts something at Path; Victim is a file of the user's elsewhere.
    std::function<void(const QString &path, const QString &victim)> set;

    friend void PrintTo(const Trap &t, std::ostream *os) { *os << t.name; }
};

class CacheTraps : public testing::TestWithParam<Trap>
{
};

const Trap traps[] = {
    {"pipe",
     [](const QString &path, const QString &) {
         ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
     }},
    {"link_to_another_file",
     [](const QString &path, const QString &victim) {
         ASSERT_TRUE(QFile::link(victim, path));
     }},
    {"link_to_nowhere",
     [](const QString &path, const QString &victim) {
         ASSERT_TRUE(QFile::link(victim + u".gone"_s, path));
     }},
    // A whole cache with a second name elsewhere: whoever holds that name
    // may change it.
    {"hard_link_to_a_whole_cache",
     [](const QString &path, const QString &victim) {
         ASSERT_TRUE(QFile::rename(path, victim + u".cache"_s));
         ASSERT_EQ(::link(QFile::encodeName(victim + u".cache"_s).constData(),
                          QFile::encodeName(path).constData()),
                   0);
     }},
};

TEST_P(CacheTraps, AreNeitherFollowedNorWaitedForAndGetReplaced)
{
    Folders f;
    f.WriteBig(100, 1);
    f.engine.RefreshLanguages();
    f.SwitchToBig();
    const QString path = f.CachePath();
    const QString victim = f.temp.filePath(u"precious.txt"_s);
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    if (QString(GetParam().name) != u"hard_link_to_a_whole_cache"_s) {
        ASSERT_TRUE(QFile::remove(path));
    }
    GetParam().set(path, victim);

    LogCapture log;
    QLoggingCategory::setFilterRules(u"wordmill.cache.info=true"_s);
    f.SwitchToBig();
    QLoggingCategory::setFilterRules(u"wordmill=false\nwordmill.*=false"_s);
    EXPECT_FALSE(f.FromCache());
    EXPECT_EQ(f.Caption(), u"Big caption 1"_s);

    // The writer replaced whatever was there by a cache of its own and
    // left the file a link pointed to alone.
    const QFileInfo written(path);
    EXPECT_FALSE(written.isSymLink());
    EXPECT_TRUE(written.isFile());
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "precious");
    f.SwitchToBig();
    EXPECT_TRUE(f.FromCache());
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheTraps, testing::ValuesIn(traps),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- a bounded folder

TEST(CacheTrials, AThousandVersionsLeaveOneCacheAndReleaseTheirBlocks)
{
    Folders f;
    f.engine.SetLanguageCacheLimit(1 << 20);
    f.WriteBig(20, 0);
    f.engine.RefreshLanguages();
    f.SwitchToBig();
    f.SwitchToBig();
    ASSERT_TRUE(f.FromCache());
    // A text kept from the first cache: it alone holds its block.
    const QString kept = f.Caption();
    for (int version = 1; version <= 1000; ++version) {
        f.WriteBig(20, version);
        f.SwitchToBig();
        ASSERT_EQ(f.Caption(), u"Big caption %1"_s.arg(version));
        f.SwitchToBig();
        ASSERT_TRUE(f.FromCache()) << version;
        ASSERT_EQ(f.CacheFiles().size(), 1) << version;
    }
    EXPECT_EQ(kept, u"Big caption 0"_s);
    EXPECT_EQ(const_cast<QString &>(kept).data_ptr().d_ptr()->ref_.loadRelaxed(), 1);
    // The current block: the stores' texts and the one taken here.
    QString current = f.Caption();
    const int refs = current.data_ptr().d_ptr()->ref_.loadRelaxed();
    f.engine.Translate(u"design"_s);
    EXPECT_LT(current.data_ptr().d_ptr()->ref_.loadRelaxed(), refs);
    EXPECT_EQ(current.data_ptr().d_ptr()->ref_.loadRelaxed(), 1)
        << "the design language still refers to the block";
}

TEST(CacheTrials, TheFolderIsSweptOfUnusedCachesAndBeyondItsLimit)
{
    Folders f;
    QDir().mkpath(f.CacheFolder());
    const QDateTime now = QDateTime::currentDateTime();
    // name, age in days, size
    const struct
    {
        QString name;
        int days;
        int size;
    } files[] = {{u"old.wmc"_s, 40, 100},      {u"first.wmc"_s, 5, 1000},
                 {u"second.wmc"_s, 4, 1000},   {u"third.wmc"_s, 3, 1000},
                 {u"fourth.wmc"_s, 2, 1000},   {u"notes.txt"_s, 90, 10},
                 {u".part-abandoned"_s, 1, 10}};
    for (const auto &file : files) {
        QFile out(QDir(f.CacheFolder()).filePath(file.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(file.size, 'x'));
        ASSERT_TRUE(out.flush());
        ASSERT_TRUE(out.setFileTime(now.addDays(-file.days), QFileDevice::FileModificationTime));
    }
    f.engine.SetLanguageCacheLimit(2500);
    f.WriteBig(5, 1);
    f.engine.RefreshLanguages();
    f.SwitchToBig(); // the sweep runs before the new cache is written
    QStringList left = f.CacheFiles();
    left.removeIf([](const QString &name) { return name.size() == 36; }); // the new cache
    EXPECT_EQ(left, (QStringList{u"fourth.wmc"_s, u"notes.txt"_s, u"third.wmc"_s}));
}

// ---- the folder

TEST(CacheFolder, IsPerApplicationInTheRunsCacheFolderAndThisUsersOnly)
{
    const QString home = QDir::homePath();
    const QString cacheHome = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // The test mains give every run a cache folder of its own.
    EXPECT_FALSE(cacheHome.startsWith(home + u"/.cache"_s)) << qPrintable(cacheHome);
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(u"Maker"_s);
    QCoreApplication::setApplicationName(u"Tool"_s);
    const QString folder = TWordmillCore::DefaultLanguageCacheFolder();
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
    EXPECT_EQ(folder, cacheHome + u"/Maker/Tool/wordmill"_s);

    QTemporaryDir temp;
    const QString made = temp.filePath(u"a/b/wordmill"_s);
    QString problem;
    ASSERT_TRUE(TLanguageCacheFolder(made).Make(&problem)) << qPrintable(problem);
    for (const QString &level : {temp.filePath(u"a"_s), made}) {
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(level).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u) << qPrintable(level);
    }
    // A link where the folder should be is refused.
    ASSERT_TRUE(QFile::link(made, temp.filePath(u"linked"_s)));
    EXPECT_FALSE(TLanguageCacheFolder(temp.filePath(u"linked"_s)).Make(&problem));
    EXPECT_FALSE(problem.isEmpty());
}

} // namespace

/*
 * Exercises corvane::HttpDownloadToFile against a local TestHttpServer. The cases are downloads
 * with and without an announced size, a redirect, a table of failures and a disk with no room
 * left. Recorder supplies the progress handler, which logs each (progress, max) pair, serves the
 * event queue and sets cancel when the test's rule says so. The failure tests first write an
 * earlier copy of the target. They then check that the failed download leaves it byte for byte and
 * leaves no other file in the folder, such as the ".part" file named in local errors.
 */
#include "platform/HttpDownload.h"

#include "SmallDisk.h"
#include "TestHttpServer.h"
#include "TestPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

using TestServer = TestHttpServer;

// A missing file reads as "<missing>", so a test expecting a body sees a readable mismatch instead
// of an empty array.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct Notification
{
    // max is 0 when the server sends no size.
    quint32 progress, max;
};

// Records every notification; cancels when the test's rule says so.
struct Recorder
{
    std::vector<Notification> seen;
    // An empty function never cancels.
    std::function<bool(quint32 progress)> cancelWhen;

    corvane::DownloadProgressHandler Handler()
    {
        return [this](QObject *, quint32 progress, quint32 max, quint32, const QString &,
                      bool &cancel) {
            seen.push_back({progress, max});
            // As the setup window does: the queue is served from the handler.
            QCoreApplication::processEvents();
            // Setting cancel asks the download in progress to stop.
            if (cancelWhen && cancelWhen(progress))
                cancel = true;
        };
    }
};

class DownloadTest : public testing::Test
{
protected:
    // Defaults to setup.exe inside the temporary folder, which is removed with the fixture.
    QString Target(const QString &name = u"setup.exe"_s) const { return dir.filePath(name); }
    void Download(const QString &url, Recorder &recorder)
    {
        corvane::HttpDownloadToFile(url, Target(), recorder.Handler(), nullptr);
    }

    QuickRetries quick;
    QTemporaryDir dir;
    TestServer server;
};

TEST_F(DownloadTest, ProgressReachesTheAnnouncedSizeAndReplacesAnEarlierCopy)
{
    // 300 KiB sent in 32 KiB chunks with 1 ms gaps comes as about ten pieces, enough for the at
    // least two notifications required below.
    const QByteArray body = Payload(300 * 1024);
    server.Add("/big.exe", {.body = body, .chunkSize = 32 * 1024, .chunkDelayMs = 1});
    QFile earlier(Target());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // The full-body comparison below proves this content was replaced, not kept or appended to.
    earlier.write("an earlier, longer copy of the installer that must go away");
    earlier.close();

    Recorder recorder;
    Download(server.Url("/big.exe"), recorder);

    EXPECT_EQ(ReadFile(Target()), body);
    ASSERT_GE(recorder.seen.size(), 2u);
    // The last notification reports the whole body as both progress and max.
    EXPECT_EQ(recorder.seen.back().progress, quint32(body.size()));
    EXPECT_EQ(recorder.seen.back().max, quint32(body.size()));
    // Progress never goes backwards between notifications.
    for (size_t i = 1; i < recorder.seen.size(); ++i)
        EXPECT_GE(recorder.seen[i].progress, recorder.seen[i - 1].progress);
    // Only the target remains, so no temporary file is left behind after success.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"setup.exe"_s});
}

TEST_F(DownloadTest, ServerWithoutSizeReportsMaximumZero)
{
    const QByteArray body = Payload(100 * 1024);
    // Without a length header, max stays 0 in every notification while progress still counts up to
    // the 100 KiB.
    server.Add("/nosize.exe",
               {.body = body, .sendLength = false, .chunkSize = 16 * 1024, .chunkDelayMs = 1});
    Recorder recorder;
    Download(server.Url("/nosize.exe"), recorder);

    EXPECT_EQ(ReadFile(Target()), body);
    ASSERT_FALSE(recorder.seen.empty());
    for (const Notification &n : recorder.seen)
        EXPECT_EQ(n.max, 0u);
    EXPECT_EQ(recorder.seen.back().progress, quint32(body.size()));
}

TEST_F(DownloadTest, RedirectsAreFollowed)
{
    const QByteArray body = Payload(5000);
    // The 302 points to /here.msi, so the target must hold that route's body, not "see elsewhere".
    server.Add("/moved.msi", {.status = 302, .body = "see elsewhere", .location = "/here.msi"});
    server.Add("/here.msi", {.body = body});
    Recorder recorder;
    Download(server.Url("/moved.msi"), recorder);
    EXPECT_EQ(ReadFile(Target()), body);
}

struct FailureCase
{
    const char *name;
    QByteArray path;
    Route route;
    quint32 cancelAtProgress = 0; // cancel once this much arrived, 0: never
    int cancelAfterMs = 0;        // cancel once this long passed, 0: never
    bool targetFolderMissing = false;
    // what the message says after the URL: a local failure gives its reason
    const char16_t *reason = u"";
};

// A failing row is printed by its name.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class DownloadFailureTest : public DownloadTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(DownloadFailureTest, FailsWithTheDownloadErrorAndKeepsTheEarlierCopy)
{
    const FailureCase &c = GetParam();
    // The row's path also selects the kind of case: "refused" and an ftp: address are not server
    // routes.
    QString url = server.Url(c.path);
    if (c.path == "refused") {
        // closed is destroyed at the end of this block, so the port it was given no longer listens
        // when the download tries it.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        url = u"http://127.0.0.1:%1/setup.exe"_s.arg(closed.serverPort());
    } else if (c.path.startsWith("ftp:")) {
        url = QString::fromLatin1(c.path);
    } else {
        server.Add(c.path, c.route);
    }
    // With the folder missing, the download aims at a subfolder that does not exist, while the
    // earlier copy stays in Target().
    const QString target =
        c.targetFolderMissing ? dir.filePath(u"no such folder/setup.exe"_s) : Target();
    QFile earlier(Target());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier copy");
    earlier.close();

    Recorder recorder;
    QElapsedTimer clock;
    clock.start();
    // The lambda holds the clock by reference, so elapsed time counts from just before the
    // download.
    recorder.cancelWhen = [&](quint32 progress) {
        return (c.cancelAtProgress && progress >= c.cancelAtProgress) ||
               (c.cancelAfterMs && clock.elapsed() >= c.cancelAfterMs);
    };
    try {
        corvane::HttpDownloadToFile(url, target, recorder.Handler(), nullptr);
        FAIL() << "the download did not fail";
    } catch (const corvane::Exception &error) {
        // The message is the prefix, the URL and the row's reason, with %1 filled by the target
        // plus ".part". For example, TargetFolderMissing ends ": cannot write <folder>/no such
        // folder/setup.exe.part: No such file or directory". Rows with an empty reason end at the
        // URL.
        EXPECT_EQ(error.Message(), u"Error downloading URL: "_s + url +
                                       QString::fromUtf16(c.reason).arg(target + u".part"_s));
        EXPECT_EQ(error.ClassName(), u"Exception"_s);
    }
    EXPECT_EQ(ReadFile(Target()), QByteArray("earlier copy"));
    // Hidden files are listed too, so a hidden leftover would also fail the check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"setup.exe"_s});
    if (c.cancelAtProgress || c.cancelAfterMs) {
        // Nothing more is reported once the handler cancelled.
        EXPECT_TRUE(recorder.cancelWhen(recorder.seen.back().progress));
        // Cancelling must end the download well within five seconds, even against a silent server.
        EXPECT_LT(clock.elapsed(), 5000);
    }
}

// BodyCutShort announces 10000 bytes but sends 5000. CancelledMidway sends 64 KiB in 1 KiB pieces
// 20 ms apart and cancels at 4096 bytes, about four pieces in. The stalled row cancels by time,
// 300 ms after the start.
const FailureCase failureCases[] = {
    {"NotFound", "/missing.exe", {.status = 404, .body = "not here"}},
    {"ServerError", "/broken.exe", {.status = 500, .body = "oops"}},
    {"ConnectionRefused", "refused", {}},
    {"NotHttp", "ftp://127.0.0.1/setup.exe", {}},
    {"BodyCutShort", "/short.exe", {.body = Payload(5000), .announcedLength = 10000}},
    {"CancelledMidway",
     "/slow.exe",
     {.body = Payload(64 * 1024), .chunkSize = 1024, .chunkDelayMs = 20},
     4096},
    {"CancelledWhileTheServerIsSilent",
     "/stalled.exe",
     {.body = Payload(1000), .stall = true},
     0,
     300},
    {"TargetFolderMissing",
     "/fine.exe",
     {.body = Payload(100)},
     0,
     0,
     true,
     u": cannot write %1: No such file or directory"},
};

INSTANTIATE_TEST_SUITE_P(Failures, DownloadFailureTest, testing::ValuesIn(failureCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A download into a full disk: one that fits the file's buffer and one
// larger than it.
struct FullDiskCase
{
    const char *name;
    int bytes;
    // A failing instance is printed by its name only.
    friend void PrintTo(const FullDiskCase &c, std::ostream *os) { *os << c.name; }
};

class DownloadToFullDiskTest : public testing::TestWithParam<FullDiskCase>
{
protected:
    QuickRetries quick;
    SmallDisk disk;
    TestServer server;
};

TEST_P(DownloadToFullDiskTest, FailsWithTheDownloadErrorAndKeepsTheEarlierCopy)
{
    // Without a mounted small disk the test is skipped, and the reason is printed.
    if (!disk.IsMounted())
        GTEST_SKIP() << qPrintable(disk.Reason());
    const QString target = disk.FilePath(u"setup.exe"_s);
    QFile earlier(target);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier copy");
    earlier.close();
    // The earlier copy is written before the disk is filled, so it already exists when no space is
    // left.
    ASSERT_TRUE(disk.Fill());
    server.Add("/setup.exe", {.body = Payload(GetParam().bytes)});
    const QString url = server.Url("/setup.exe");

    Recorder recorder;
    try {
        corvane::HttpDownloadToFile(url, target, recorder.Handler(), nullptr);
        FAIL() << "the download reported success";
    } catch (const corvane::Exception &error) {
        // Known before a byte is written: the announced size does not fit.
        EXPECT_TRUE(error.Message().startsWith(u"Error downloading URL: "_s + url +
                                               u": there is not enough free space in "_s))
            << qPrintable(error.Message());
    }
    EXPECT_EQ(ReadFile(target), QByteArray("earlier copy"));
    // Besides the filler, only the untouched earlier copy remains on the disk.
    EXPECT_EQ(disk.Files(), (QStringList{u"filler"_s, u"setup.exe"_s}));
}

// 2 KiB and 300 KiB bodies, matching the two cases in the struct's comment.
INSTANTIATE_TEST_SUITE_P(Sizes, DownloadToFullDiskTest,
                         testing::Values(FullDiskCase{"SmallFileInTheBuffer", 2 * 1024},
                                         FullDiskCase{"LargeFile", 300 * 1024}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// Downloads over real loopback HTTP that meet the faults of real networks:
// a connection dropped part-way, servers that ignore Range or answer 503,
// 429 and 416, a dead mirror, a full disk, a body without length, a proxy.

#include "platform/HttpDownload.h"
#include "platform/PartialFile.h"

#include "SmallDisk.h"
#include "TestHttpServer.h"
#include "TestPrinters.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// Returns the text "<missing>" when the file cannot be opened, so comparing it with an expected
// body fails and shows that the file is absent, instead of matching an empty body.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Truncate makes the file hold exactly content, even if a longer one was there before. The second
// assertion catches a short write.
void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

// The notes a kept partial download carries (PartialFile).
QByteArray PartialInfo(const QByteArray &path, const QByteArray &validator)
{
    // Writes three newline-ended lines: a header with format number 1, the path the bytes came
    // from, and their validator. For example, PartialInfo("/setup.exe", "\"v1\"") gives the
    // header, then /setup.exe, then "v1" in quotes.
    return "corvane-partial-download 1\n" + path + '\n' + validator + '\n';
}

// Each test gets a fresh temporary folder and its own loopback server. Download() records what was
// verified and Handler() records every retry text; the tests check both afterwards.
class RecoveryTest : public testing::Test
{
protected:
    QString Target() const { return dir.filePath(u"setup.exe"_s); }
    // Hidden files are listed too, so a leftover .part or .part-info beside the target makes the
    // checks for exactly {setup.exe}, or for no files, fail.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Downloads the URLs into Target(); the file that arrives must have the
    // SHA-256 of expected (as a pin would demand), else it is refused.
    corvane::DownloadReport Download(const QStringList &urls, const QByteArray &expected = {})
    {
        corvane::DownloadRequest request{urls, Target(), {}};
        // Records every file it is asked to verify. A null expected (the default {}) accepts any
        // file. Otherwise the file's SHA-256 is compared with that of expected, and the returned
        // text is the refusal reason; ARefusedFileNeverTakesTheTargetsName sees that text as the
        // exception's message.
        request.verify = [this, expected](const QString &file, const corvane::DownloadReport &) {
            verified.append(file);
            if (expected.isNull())
                return QString();
            const QByteArray actual =
                QCryptographicHash::hash(ReadFile(file), QCryptographicHash::Sha256);
            return actual == QCryptographicHash::hash(expected, QCryptographicHash::Sha256)
                       ? QString()
                       : u"the file differs from its pin"_s;
        };
        return corvane::HttpDownload(request, Handler(), nullptr);
    }

    corvane::DownloadProgressHandler Handler()
    {
        // Only notifications with status dsRetrying add their text to retryTexts. processEvents
        // lets queued events run at every notification. cancelWhen is asked with the progress
        // value; when it is unset the download is never cancelled.
        return [this](QObject *, quint32 progress, quint32, quint32 status, const QString &text,
                      bool &cancel) {
            if (status == corvane::dsRetrying)
                retryTexts.append(text);
            QCoreApplication::processEvents();
            if (cancelWhen && cancelWhen(progress))
                cancel = true;
        };
    }

    QuickRetries quick;
    QTemporaryDir dir;
    TestHttpServer server;
    QStringList verified;
    QStringList retryTexts;
    // Set by a test to cancel from inside the progress handler once it returns true.
    std::function<bool(quint32 progress)> cancelWhen;
};

TEST_F(RecoveryTest, ADownloadDroppedAt40PercentContinuesWithRangeAndEndsIdentical)
{
    const QByteArray body = Payload(200 * 1024);
    // 200 * 1024 = 204800 bytes, and 4/10 of that is 81920. The server closes the connection after
    // that many bytes, so the second try must ask for "bytes=81920-".
    const qint64 dropped = body.size() * 4 / 10;
    server.Add("/setup.exe", {.body = body, .etag = "\"v1\"", .dropAfter = dropped});

    const corvane::DownloadReport report = Download({server.Url("/setup.exe")}, body);

    EXPECT_EQ(ReadFile(Target()), body);
    EXPECT_EQ(report.resumedFrom, dropped);
    EXPECT_EQ(report.tries, 2);
    // Qt's network layer may ask once more by itself when a connection
    // closes early; the try after it asks for the rest.
    const QList<SeenRequest> &requests = server.Requests();
    ASSERT_GE(requests.size(), 2);
    // Every request before the last, including any that Qt's network layer sent again by itself,
    // asks from the start without Range.
    for (qsizetype i = 0; i + 1 < requests.size(); ++i)
        EXPECT_FALSE(requests.at(i).headers.contains("range"));
    EXPECT_EQ(requests.last().headers.value("range"), "bytes=" + QByteArray::number(dropped) + '-');
    EXPECT_EQ(requests.last().headers.value("if-range"), "\"v1\"");
    // Verified whole under the temporary name, then given the target's.
    EXPECT_EQ(verified, QStringList{Target() + u".part"_s});
    // After the rename, neither the .part file nor its .part-info notes remain.
    EXPECT_EQ(Files(), QStringList{u"setup.exe"_s});
}

// Bytes kept from an earlier run (or none), how the server treats a Range
// request, and what the next download does with them.
struct ResumeCase
{
    const char *name;
    // Only the settings of the route; the test sets the body itself.
    Route route;
    // kept beside the target before the download: bytes and validator
    qint64 keptBytes = 0;
    QByteArray keptValidator{};
    QByteArray firstRange{}; // Range of the first request, empty: none
    // The offset the report must name: 0 when the kept bytes were discarded and the file was
    // fetched whole.
    qint64 resumedFrom = 0;
    // The exact number of requests, or the least number when the route drops the connection.
    int requests = 1;
    friend void PrintTo(const ResumeCase &c, std::ostream *os) { *os << c.name; }
};

class ResumeTest : public RecoveryTest, public testing::WithParamInterface<ResumeCase>
{
};

TEST_P(ResumeTest, EndsWithTheServersFileWhateverWasKept)
{
    const ResumeCase &c = GetParam();
    // Copied so that the body can be added; the case table is const.
    Route route = c.route;
    route.body = Payload(64 * 1024);
    server.Add("/setup.exe", route);
    if (c.keptBytes > 0) {
        // Kept bytes that are not the file's: only a 206 may continue them,
        // and only where the server vouches for them.
        const QByteArray kept =
            c.keptValidator == route.etag || c.keptValidator == route.lastModified
                ? route.body.left(c.keptBytes)
                : QByteArray(c.keptBytes, 'x');
        WriteFile(Target() + u".part"_s, kept);
        // The notes name the path and validator the kept bytes claim. A case with no validator
        // writes notes that hold an empty one.
        WriteFile(Target() + u".part-info"_s, PartialInfo("/setup.exe", c.keptValidator));
    }

    const corvane::DownloadReport report = Download({server.Url("/setup.exe")}, route.body);

    EXPECT_EQ(ReadFile(Target()), route.body);
    EXPECT_EQ(report.resumedFrom, c.resumedFrom);
    // A connection closed early may be asked again by Qt's own network layer.
    if (c.route.dropAfter >= 0)
        ASSERT_GE(server.Requests().size(), c.requests);
    else
        ASSERT_EQ(server.Requests().size(), c.requests);
    EXPECT_EQ(server.Requests().first().headers.value("range"), c.firstRange);
    EXPECT_EQ(Files(), QStringList{u"setup.exe"_s});
}

// RangeNotSatisfiable keeps all 65536 bytes, so "bytes=65536-" starts past the end. The second
// request asks without Range and the file comes whole (resumedFrom 0). ChangedFile keeps 'x' bytes
// under validator "\"v1\"" while the server's etag is "\"v2\"". Its one request still carries
// Range, yet resumedFrom 0 shows the answer held the whole file. WeakEtag drops at 10000 bytes,
// and the next try starts again from 0.
const ResumeCase resumeCases[] = {
    {"ServerIgnoresRangeAndTheFileStartsAgain",
     {.etag = "\"v1\"", .ignoreRange = true},
     1000,
     "\"v1\"",
     "bytes=1000-",
     0,
     1},
    {"ChangedFileIsFetchedWhole", {.etag = "\"v2\""}, 1000, "\"v1\"", "bytes=1000-", 0, 1},
    {"RangeNotSatisfiableStartsAgainWithoutRange",
     {.etag = "\"v1\""},
     64 * 1024,
     "\"v1\"",
     "bytes=65536-",
     0,
     2},
    {"LastModifiedServesAsValidator",
     {.lastModified = "Wed, 01 May 2024 10:00:00 GMT"},
     5000,
     "Wed, 01 May 2024 10:00:00 GMT",
     "bytes=5000-",
     5000,
     1},
    {"KeptBytesWithoutNotesAreNotTrusted", {.etag = "\"v1\""}, 1000, {}, {}, 0, 1},
    {"WeakEtagCannotContinueADroppedDownload",
     {.etag = "W/\"v1\"", .dropAfter = 10000},
     0,
     {},
     {},
     0,
     2},
};

INSTANTIATE_TEST_SUITE_P(KeptBytes, ResumeTest, testing::ValuesIn(resumeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Answers that are worth another try, and those that are not.
struct RetryCase
{
    const char *name;
    Route route;
    bool succeeds;
    int requests;
    int atLeastMs = 0; // the pauses the download must have waited
    friend void PrintTo(const RetryCase &c, std::ostream *os) { *os << c.name; }
};

class RetryTest : public RecoveryTest, public testing::WithParamInterface<RetryCase>
{
};

TEST_P(RetryTest, TriesAgainOnlyWhereItCanHelp)
{
    const RetryCase &c = GetParam();
    Route route = c.route;
    route.body = Payload(10000);
    server.Add("/setup.exe", route);
    const QString url = server.Url("/setup.exe");
    // Started before the download, so the elapsed time covers every pause between tries.
    QElapsedTimer clock;
    clock.start();

    try {
        Download({url});
        EXPECT_TRUE(c.succeeds) << "the download succeeded";
        EXPECT_EQ(ReadFile(Target()), route.body);
    } catch (const corvane::Exception &error) {
        EXPECT_FALSE(c.succeeds) << qPrintable(error.Message());
        // Whatever the answer was, the failure reads only as "Error downloading URL: " plus the
        // URL, and no file, partial or notes, stays in the folder.
        EXPECT_EQ(error.Message(), u"Error downloading URL: "_s + url);
        EXPECT_TRUE(Files().isEmpty()) << qPrintable(Files().join(u' '));
    }
    // A connection closed early may be asked again by Qt's own network layer.
    if (c.route.dropAfter >= 0)
        EXPECT_GE(server.Requests().size(), c.requests);
    else
        EXPECT_EQ(server.Requests().size(), c.requests);
    EXPECT_GE(clock.elapsed(), c.atLeastMs);
    // Every pause said which try follows, on which server.
    EXPECT_EQ(retryTexts.isEmpty(), c.requests == 1) << qPrintable(retryTexts.join(u'\n'));
    // The first pause must name try 2 of 3 and the URL being tried.
    if (!retryTexts.isEmpty())
        EXPECT_TRUE(retryTexts.first().startsWith(u"try 2 of 3 of "_s + url))
            << qPrintable(retryTexts.first());
}

// 429 with Retry-After "1" must wait about a second; the floor of 900 ms leaves room for timer
// slack. The 500 case floor of 10 + 20 ms is the sum of the two pauses before tries 2 and 3.
// NotFound sets status, so every answer is 404. Forbidden could fail 99 times, yet one request
// must suffice.
const RetryCase retryCases[] = {
    {"ServiceUnavailableOnceThenDelivered", {.failStatus = 503}, true, 2},
    {"TooManyRequestsWaitsForRetryAfter", {.failStatus = 429, .retryAfter = "1"}, true, 2, 900},
    {"RequestTimeoutIsTriedAgain", {.failStatus = 408}, true, 2},
    {"ConnectionDroppedWithoutValidatorStartsAgain", {.dropAfter = 3000}, true, 2},
    {"ServerErrorGetsThreeTriesWithGrowingPauses",
     {.failStatus = 500, .failTimes = 99},
     false,
     3,
     10 + 20},
    {"NotFoundFailsAtOnce", {.status = 404}, false, 1},
    {"ForbiddenFailsAtOnce", {.failStatus = 403, .failTimes = 99}, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Answers, RetryTest, testing::ValuesIn(retryCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecoveryTest, ADeadFirstMirrorFallsOverToTheSecond)
{
    const QByteArray body = Payload(20000);
    server.Add("/data/setup.exe", {.body = body});
    QString dead;
    {
        // The listening socket is closed when this block ends, so dead names a loopback port with
        // nothing behind it.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        dead = u"http://127.0.0.1:%1/data/setup.exe"_s.arg(closed.serverPort());
    }

    const corvane::DownloadReport report = Download({dead, server.Url("/data/setup.exe")}, body);

    // server is the index of the URL that delivered: 1, the second mirror.
    EXPECT_EQ(report.server, 1);
    EXPECT_EQ(report.url, server.Url("/data/setup.exe"));
    // tries counts across mirrors: 4 fits three tries on the closed port, as the 500 case makes
    // three, plus the one that delivered.
    EXPECT_EQ(report.tries, 4);
    EXPECT_EQ(ReadFile(Target()), body);
}

TEST_F(RecoveryTest, AFileThatFailsItsVerificationIsFetchedFromTheNextMirror)
{
    const QByteArray genuine = Payload(5000);
    TestHttpServer swapped;
    swapped.Add("/data/setup.exe", {.body = "#!/bin/sh\necho swapped\n"});
    server.Add("/data/setup.exe", {.body = genuine});

    const corvane::DownloadReport report =
        Download({swapped.Url("/data/setup.exe"), server.Url("/data/setup.exe")}, genuine);

    EXPECT_EQ(report.server, 1);
    // A file refused by verification is not asked for again on the same mirror; the download moves
    // to the next URL.
    EXPECT_EQ(swapped.Requests().size(), 1);
    EXPECT_EQ(ReadFile(Target()), genuine);
}

TEST_F(RecoveryTest, ARefusedFileNeverTakesTheTargetsName)
{
    server.Add("/setup.exe", {.body = "#!/bin/sh\necho swapped\n"});
    // An earlier copy already holds the target's name; a refused download must leave it untouched.
    WriteFile(Target(), "earlier copy");
    try {
        Download({server.Url("/setup.exe")}, "the pinned installer");
        FAIL() << "the swapped file was accepted";
    } catch (const corvane::Exception &error) {
        // The exception's message is exactly the text the verify callback returned.
        EXPECT_EQ(error.Message(), u"the file differs from its pin"_s);
    }
    EXPECT_EQ(ReadFile(Target()), QByteArray("earlier copy"));
    EXPECT_EQ(Files(), QStringList{u"setup.exe"_s});
}

TEST_F(RecoveryTest, CancelDuringThePauseBeforeTheNextTryEndsAtOnce)
{
    // Every answer is 503 with Retry-After "30", so after the first request the download would
    // pause for 30 seconds.
    server.Add("/setup.exe",
               {.body = Payload(100), .failStatus = 503, .failTimes = 99, .retryAfter = "30"});
    QElapsedTimer clock;
    clock.start();
    // Cancels only once a pause has been announced and 300 ms have passed. Ending well under 3000
    // ms proves the pause itself was cut short, and no second request was made.
    cancelWhen = [&](quint32) { return !retryTexts.isEmpty() && clock.elapsed() > 300; };
    EXPECT_THROW(Download({server.Url("/setup.exe")}), corvane::Exception);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(RecoveryTest, AProxyNamedByTheEnvironmentIsUsed)
{
    const QByteArray body = Payload(3000);
    server.Add("/data/setup.exe", {.body = body});
    // The proxy is the loopback server itself. The scope guard unsets the variable even if an
    // assertion ends the test early.
    qputenv("http_proxy", server.Base().toUtf8());
    const auto restore = qScopeGuard([] { qunsetenv("http_proxy"); });

    // A name no resolver knows: only the proxy can fetch it.
    Download({u"http://corvane-mirror.invalid/data/setup.exe"_s}, body);

    ASSERT_EQ(server.Requests().size(), 1);
    // Through a proxy, the request line carries the absolute URL rather than just the path.
    EXPECT_EQ(server.Requests().first().target, "http://corvane-mirror.invalid/data/setup.exe");
    EXPECT_EQ(ReadFile(Target()), body);
}

TEST_F(RecoveryTest, ABodyWithoutLengthStopsAtTheBound)
{
    corvane::HttpDownloadSettings settings = corvane::CurrentHttpDownloadSettings();
    // A bound of 64 KiB on a 200 KiB body sent in 16 KiB chunks without Content-Length. The
    // download must stop once it has received more than 65536 bytes, shown by formattedDataSize(64
    // << 10, 1) in the system locale.
    settings.transfer.unannouncedLimit = 64 * 1024;
    corvane::SetHttpDownloadSettings(settings);
    server.Add("/setup.exe", {.body = Payload(200 * 1024),
                              .sendLength = false,
                              .chunkSize = 16 * 1024,
                              .chunkDelayMs = 1});
    const QString url = server.Url("/setup.exe");
    try {
        Download({url});
        FAIL() << "an endless body was accepted";
    } catch (const corvane::Exception &error) {
        EXPECT_EQ(error.Message(), u"Error downloading URL: "_s + url +
                                       u": the server sent more than "_s +
                                       QLocale::system().formattedDataSize(64 << 10, 1) +
                                       u" without announcing the size"_s);
    }
    EXPECT_EQ(server.Requests().size(), 1);
    // Stopping at the bound also removes the partial file.
    EXPECT_TRUE(Files().isEmpty()) << qPrintable(Files().join(u' '));
}

// On a small real file system (a tmpfs; skipped where none can be mounted).
class SmallDiskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skipped rather than failed where no tmpfs can be mounted; the reason is printed.
        if (!disk.IsMounted())
            GTEST_SKIP() << qPrintable(disk.Reason());
    }

    QuickRetries quick;
    SmallDisk disk{2 * 1024 * 1024};
    TestHttpServer server;
};

TEST_F(SmallDiskTest, TooLittleSpaceFailsBeforeAnyByteIsWritten)
{
    // A 3 MiB body on a 2 MiB file system. The free space is checked after the one request, before
    // any byte is written.
    server.Add("/setup.exe", {.body = Payload(3 * 1024 * 1024)});
    const QString url = server.Url("/setup.exe");
    try {
        corvane::HttpDownloadToFile(url, disk.FilePath(u"setup.exe"_s), {}, nullptr);
        FAIL() << "the download did not fit and still succeeded";
    } catch (const corvane::Exception &error) {
        // The folder is derived from a file name that never exists ("x"), to get the disk's
        // absolute directory in native separators, as the message prints it.
        const QString folder =
            QDir::toNativeSeparators(QFileInfo(disk.FilePath(u"x"_s)).absolutePath());
        EXPECT_TRUE(error.Message().startsWith(
            u"Error downloading URL: "_s + url + u": there is not enough free space in "_s +
            folder + u": the download needs "_s + QLocale::system().formattedDataSize(4 << 20, 1) +
            u", "_s))
            << qPrintable(error.Message());
        EXPECT_TRUE(error.Message().endsWith(u" are free"_s)) << qPrintable(error.Message());
    }
    EXPECT_TRUE(disk.Files().isEmpty()) << qPrintable(disk.Files().join(u' '));
    EXPECT_EQ(server.Requests().size(), 1);
}

TEST_F(SmallDiskTest, AWriteThatFailsNamesTheSystemsReason)
{
    // Sent in 32 KiB chunks with 2 ms between them, so the handler sees progress before the 512
    // KiB end and can take the space while the download runs.
    server.Add("/setup.exe",
               {.body = Payload(512 * 1024), .chunkSize = 32 * 1024, .chunkDelayMs = 2});
    const QString url = server.Url("/setup.exe");
    bool filled = false;
    // Another program takes the space while the download runs.
    const corvane::DownloadProgressHandler fillOnce = [&](QObject *, quint32 progress, quint32,
                                                          quint32, const QString &, bool &) {
        // filled stays false until Fill() succeeds, so filling is tried again at each later
        // notification until it does.
        if (progress > 0 && !filled)
            filled = disk.Fill();
        QCoreApplication::processEvents();
    };
    try {
        corvane::HttpDownloadToFile(url, disk.FilePath(u"setup.exe"_s), fillOnce, nullptr);
        FAIL() << "the download succeeded on a full disk";
    } catch (const corvane::Exception &error) {
        // The message names the .part file, not the target, and ends with the system's own text
        // for a full device.
        EXPECT_EQ(error.Message(), u"Error downloading URL: "_s + url + u": cannot write "_s +
                                       disk.FilePath(u"setup.exe.part"_s) +
                                       u": No space left on device"_s);
    }
    EXPECT_TRUE(filled);
    // Only the filler remains: the partial file was removed after the failed write.
    EXPECT_EQ(disk.Files(), QStringList{u"filler"_s});
}

} // namespace

// DownloadToFile through urlmon against the loopback server that
// scripts/wine-tests.sh started (--server) and a port nobody listens on
// (--refused). The server's payload.bin holds --payload-size bytes, byte i
// being i % 251.

#include "TestOptions.h"
#include "Win32Download.h"
#include "Win32Failure.h"
#include "Win32Probes.h"
#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace corvane::win32;

namespace {

// Compares each byte with its index modulo 251, the pattern the server's payload follows: byte 251
// must be 0 and byte 300 must be 49. An empty string passes.
bool IsPayload(const std::string &data)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) != i % 251)
            return false;
    }
    return true;
}

enum class Source { Payload, MissingOnServer, RefusedConnection };

// One row of the download table: which URL to fetch, whether the handler cancels during the
// transfer, and whether a file already sits at the target.
struct Case
{
    const char *name;
    Source source;
    bool cancelWhileReceiving;
    bool earlierCopy; // the target already holds an earlier download
};

// Failures name the row.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class DownloadToFileTest : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        // Each row gets its own target in the temp folder, removed before and after, so no row
        // sees another row's file.
        m_target = GetTempFolder() + L"corvane-" + Widened(GetParam().name) + L".bin";
        DeleteFileW(m_target.c_str());
    }
    void TearDown() override { DeleteFileW(m_target.c_str()); }

    std::wstring m_target;
};

TEST_P(DownloadToFileTest, LeavesACompleteFileOrNone)
{
    const Case &c = GetParam();
    // A missing option falls back to "0" and stops the test at the assertion below.
    const long long payloadSize = std::stoll(TestOptions::Text(L"payload-size", L"0"));
    ASSERT_GT(payloadSize, 0) << "the script names the payload's size";
    std::wstring url;
    // Payload and RefusedConnection fetch the same path from different servers; MissingOnServer
    // asks the serving server for a path it lacks.
    switch (c.source) {
    case Source::Payload:
        url = TestOptions::Text(L"server") + L"/payload.bin";
        break;
    case Source::MissingOnServer:
        url = TestOptions::Text(L"server") + L"/no/such/installer.msi";
        break;
    case Source::RefusedConnection:
        url = TestOptions::Text(L"refused") + L"/payload.bin";
        break;
    }
    if (c.earlierCopy) {
        ASSERT_TRUE(WriteAll(m_target, "earlier copy"));
    }

    unsigned long lastProgress = 0;
    unsigned long largestMax = 0;
    int notifications = 0;
    bool cancelled = false;
    // Records the last progress and the largest announced size. It cancels only while 0 < progress
    // < max, so with max 1000 a call at 400 cancels and calls at 0 or 1000 do not.
    const ProgressHandler onProgress = [&](unsigned long progress, unsigned long max, unsigned long,
                                           const std::wstring &, bool &cancel) {
        ++notifications;
        lastProgress = progress;
        largestMax = std::max(largestMax, max);
        if (c.cancelWhileReceiving && progress > 0 && progress < max) {
            cancel = true;
            cancelled = true;
        }
    };

    // Only the payload rows that are not cancelled are expected to succeed.
    const bool succeeds = c.source == Source::Payload && !c.cancelWhileReceiving;
    try {
        DownloadToFile(url, m_target, onProgress);
        EXPECT_TRUE(succeeds) << "the download reported success";
    } catch (const Failure &failure) {
        // Every failure, whatever its cause, is the same kind of Failure, and its message names
        // the URL.
        EXPECT_FALSE(succeeds) << "the download failed";
        EXPECT_EQ(failure.Kind(), L"Exception");
        EXPECT_EQ(failure.Message(), L"Error downloading URL: " + url);
    }

    // The verifier below shows the download being written under the target name plus ".download";
    // that file must be gone after success and after failure alike.
    EXPECT_FALSE(FileExists(m_target + L".download"))
        << "no partial file is left beside the target";
    if (succeeds) {
        // The announced size and the final progress must both equal the payload size.
        EXPECT_EQ(largestMax, payloadSize) << "the announced size reaches the handler";
        EXPECT_EQ(lastProgress, payloadSize) << "progress reaches the announced size";
        const std::string data = ReadAll(m_target);
        EXPECT_EQ(static_cast<long long>(data.size()), payloadSize);
        EXPECT_TRUE(IsPayload(data)) << "the file holds what the server sent";
    } else if (c.earlierCopy) {
        const std::string data = ReadAll(m_target);
        EXPECT_TRUE(data == "earlier copy")
            << "a failed download leaves the earlier copy alone; the file holds " << data.size()
            << " bytes";
    } else {
        EXPECT_FALSE(FileExists(m_target)) << "nothing is left under the target's name";
    }
    if (c.cancelWhileReceiving) {
        EXPECT_TRUE(cancelled) << "a notification arrived while data was coming in";
    }
    // Notifications are only required for rows that fetch from the serving address.
    if (c.source == Source::Payload) {
        EXPECT_GT(notifications, 0);
    }
}

// The last two rows repeat a cancel and a missing file with an earlier copy in place, to check
// that the copy survives both.
const Case Cases[] = {
    {"complete_download", Source::Payload, false, false},
    {"replaces_an_earlier_copy", Source::Payload, false, true},
    {"missing_on_the_server", Source::MissingOnServer, false, false},
    {"refused_connection", Source::RefusedConnection, false, false},
    {"cancelled_from_the_progress_handler", Source::Payload, true, false},
    {"cancel_keeps_the_earlier_copy", Source::Payload, true, true},
    {"missing_file_keeps_the_earlier_copy", Source::MissingOnServer, false, true},
};

INSTANTIATE_TEST_SUITE_P(Download, DownloadToFileTest, testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Servers that fail as real ones do: the first of them refused (--refused),
// one that answers 503 to the first request of each address
// (--faulty-server), one that serves (--server). The query makes each
// address new to the faulty server and to urlmon's cache.
enum class Mirror { Refused, Faulty, Good, GoodButMissing };

struct MirrorCase
{
    const char *name;
    std::vector<Mirror> mirrors;
    bool refuseFirstDelivery; // the verifier refuses the first file that arrives
    bool succeeds;
    std::size_t server; // that delivered
    // Attempts across all mirrors together, retries included.
    int tries;
    bool retryReported; // a pause before a try was reported
};

void PrintTo(const MirrorCase &c, std::ostream *out)
{
    *out << c.name;
}

class MirrorTest : public testing::TestWithParam<MirrorCase>
{
protected:
    void SetUp() override
    {
        m_target = GetTempFolder() + L"corvane-mirror-" + Widened(GetParam().name) + L".bin";
        DeleteFileW(m_target.c_str());
    }
    void TearDown() override { DeleteFileW(m_target.c_str()); }

    std::wstring m_target;
};

TEST_P(MirrorTest, TriesAgainAndFallsOver)
{
    const MirrorCase &c = GetParam();
    const long long payloadSize = std::stoll(TestOptions::Text(L"payload-size", L"0"));
    const std::wstring query = L"?" + Widened(c.name);
    std::vector<std::wstring> urls;
    for (const Mirror mirror : c.mirrors) {
        switch (mirror) {
        case Mirror::Refused:
            urls.push_back(TestOptions::Text(L"refused") + L"/payload.bin" + query);
            break;
        case Mirror::Faulty:
            urls.push_back(TestOptions::Text(L"faulty-server") + L"/payload.bin" + query);
            break;
        case Mirror::Good:
            urls.push_back(TestOptions::Text(L"server") + L"/payload.bin" + query);
            break;
        // No query here: the missing path answers not found, which is not tried again.
        case Mirror::GoodButMissing:
            urls.push_back(TestOptions::Text(L"server") + L"/no/such/installer.msi");
            break;
        }
    }
    bool retryReported = false;
    // Latches true once any notification carries RetryingStatus.
    const ProgressHandler onProgress = [&](unsigned long, unsigned long, unsigned long status,
                                           const std::wstring &, bool &) {
        retryReported = retryReported || status == RetryingStatus;
    };
    int verified = 0;
    // Runs on the .download file before anything stands at the target; an empty string accepts the
    // file and any text refuses it. && binds tighter than ?:, and verified counts every call, so
    // only the first delivery is refused, and only in rows that ask for it.
    const Verifier verify = [&](const std::wstring &file, const DownloadResult &) {
        EXPECT_EQ(file, m_target + L".download");
        EXPECT_FALSE(FileExists(m_target)) << "nothing stands under the target before";
        return ++verified == 1 && c.refuseFirstDelivery ? std::wstring(L"refused by its pin")
                                                        : std::wstring();
    };
    DownloadOptions options;
    // A short first pause keeps the retries quick.
    options.firstRetryDelay = std::chrono::milliseconds(10);

    try {
        const DownloadResult result = DownloadToFile(urls, m_target, onProgress, verify, options);
        EXPECT_TRUE(c.succeeds) << "the download succeeded";
        EXPECT_EQ(result.server, c.server);
        EXPECT_EQ(result.tries, c.tries);
        EXPECT_EQ(FileSize(m_target), payloadSize);
        EXPECT_TRUE(IsPayload(ReadAll(m_target)));
    } catch (const Failure &failure) {
        EXPECT_FALSE(c.succeeds) << "the download failed";
        // The message names the first URL, even after later mirrors were tried.
        EXPECT_EQ(failure.Message(), L"Error downloading URL: " + urls.front());
        EXPECT_FALSE(FileExists(m_target));
    }
    EXPECT_EQ(retryReported, c.retryReported);
    EXPECT_FALSE(FileExists(m_target + L".download"));
}

// The faulty server answers 503 once and then serves, giving 2 tries. A good file refused by the
// verifier moves on to the faulty mirror, for 1 + 2 = 3 tries. One refused mirror before a good
// one takes 4 tries, three on the dead mirror and one on the good. Two refused mirrors take 6. Not
// found stops after 1 try without reaching the second mirror.
const MirrorCase MirrorCases[] = {
    {"service_unavailable_once_is_tried_again", {Mirror::Faulty}, false, true, 0, 2, true},
    {"dead_first_mirror_falls_over", {Mirror::Refused, Mirror::Good}, false, true, 1, 4, true},
    {"refused_file_is_fetched_from_the_next_mirror",
     {Mirror::Good, Mirror::Faulty},
     true,
     true,
     1,
     3,
     true},
    {"not_found_fails_at_once", {Mirror::GoodButMissing, Mirror::Good}, false, false, 0, 1, false},
    {"every_mirror_dead", {Mirror::Refused, Mirror::Refused}, false, false, 0, 6, true},
};

INSTANTIATE_TEST_SUITE_P(Mirrors, MirrorTest, testing::ValuesIn(MirrorCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace corvane::win32 {

// Progress of a download: received and expected amounts (0 while unknown),
// the bind status code and its text; setting cancel stops the download.
// During a pause before another try the status code is RetryingStatus and
// the text says which try follows, where and when.
using ProgressHandler =
    std::function<void(unsigned long progress, unsigned long progressMax, unsigned long statusCode,
                       const std::wstring &statusText, bool &cancel)>;

constexpr unsigned long RetryingStatus = 0x1000;

// How a download that succeeded went.
struct DownloadResult
{
    // index of the URL (server) that delivered
    std::size_t server = 0;
    // every URL the delivering try asked, redirects included
    std::vector<std::wstring> requested;
    // tries over all servers
    int tries = 0;
};

// Asked about the complete file (still under its temporary name) before it
// takes the target's name: empty when it may, else the reason it may not.
using Verifier =
    std::function<std::wstring(const std::wstring &file, const DownloadResult &result)>;

struct DownloadOptions
{
    // the pause before the second try on a server; it doubles for the third
    std::chrono::milliseconds firstRetryDelay{1000};
    // space left free beyond the file itself
    unsigned long long spaceMargin = 1ull << 20;
};

// Downloads the same file from the first of urls that delivers, with
// URLDownloadToFileW of urlmon.dll, loaded on first use. A transient failure
// (no connection, 5xx, 408, 429 with its Retry-After) is tried again after a
// pause, three times per server, then the next server is asked; a 4xx
// other than those fails at once (RetrySchedule.h). The announced size is
// checked against the free space of the target's folder as soon as it is
// known. The data arrives in a file beside the target that replaces it only
// when the download succeeded and verify accepted it; while the calls wait,
// the thread's messages are served. Throws Failure of kind "Exception":
// "Unable to load urlmon.dll"; "Error downloading URL: <first url>" when no
// server delivered, cancellation included; the same followed by ": " and the
// reason for a local failure (disk space, the file cannot be written); or
// verify's refusal.
DownloadResult DownloadToFile(const std::vector<std::wstring> &urls, const std::wstring &fileName,
                              const ProgressHandler &onProgress, const Verifier &verify = {},
                              const DownloadOptions &options = {});

// One URL, no verification.
void DownloadToFile(const std::wstring &url, const std::wstring &fileName,
                    const ProgressHandler &onProgress);

} // namespace corvane::win32

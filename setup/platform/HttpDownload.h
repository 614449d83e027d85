#pragma once

#include "platform/HttpTransfer.h"
#include "platform/Platform.h"

#include <chrono>

namespace corvane {

// How downloads over Qt's network stack behave; tests shorten the waits.
struct HttpDownloadSettings
{
    HttpTransfer::Settings transfer;
    // the pause before the second try on a server; it doubles for the third
    std::chrono::milliseconds firstRetryDelay{1000};
};

// The settings in use: the defaults, with CORVANE_RETRY_DELAY_MS (the
// first pause in milliseconds) applied, unless SetHttpDownloadSettings
// replaced them.
HttpDownloadSettings CurrentHttpDownloadSettings();
void SetHttpDownloadSettings(const HttpDownloadSettings &settings);
// Back to the defaults.
void ResetHttpDownloadSettings();

// Downloads over http or https (the system's proxy settings apply, on
// Linux the variables http_proxy, https_proxy and no_proxy) on the calling
// thread, serving the event queue meanwhile. The servers of the request are
// tried in order, each up to three times for transient failures
// (RetrySchedule.h); an interrupted download is continued where it stopped
// when the server can (HttpTransfer.h, PartialFile.h). The progress handler
// hears received and expected bytes (0 while the server gives no size) and
// may cancel, also during a pause between tries. Throws as
// Platform::Download says; what failed, and why, goes to the log.
DownloadReport HttpDownload(const DownloadRequest &request,
                            const DownloadProgressHandler &onProgress, QObject *sender);

// One URL, no verification.
void HttpDownloadToFile(const QString &url, const QString &fileName,
                        const DownloadProgressHandler &onProgress, QObject *sender);

} // namespace corvane

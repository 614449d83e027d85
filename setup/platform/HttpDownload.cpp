/*
 * Downloads one file from a list of URLs on the calling thread, one try after another. A
 * RetrySchedule picks the server and the pause for each try, an HttpTransfer runs the try into a
 * PartialFile shared by all tries, and ProgressRelay stands between the transfer and the caller's
 * handler, keeping a cancel once given. A good body is finished, checked by the request's verify
 * callback if any, committed to the target name and reported. A refused file is discarded and
 * counts against its server. Settings come from one process-wide optional that
 * SetHttpDownloadSettings fills and ResetHttpDownloadSettings empties.
 */
#include "platform/HttpDownload.h"

#include "platform/PartialFile.h"
#include "platform/SetupLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QTimer>
#include <QUrl>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("corvane::HttpDownload", text);
}

std::optional<HttpDownloadSettings> &ConfiguredSettings()
{
    // One value for the whole process; empty means nothing replaced the defaults.
    static std::optional<HttpDownloadSettings> settings;
    return settings;
}

// The handler takes 32-bit counts: zero or negative gives 0, and 5,000,000,000 gives 4294967295.
quint32 ClampToUInt32(qint64 value)
{
    return value <= 0 ? 0 : quint32(qMin<qint64>(value, std::numeric_limits<quint32>::max()));
}

// Passes progress on to the caller's handler. The handler serves the event
// queue, so more progress may come while it runs; that is folded into the
// next notification. A cancel is final.
class ProgressRelay
{
public:
    ProgressRelay(const DownloadProgressHandler &handler, QObject *sender, int idleNotifyMs)
        : m_handler(handler), m_sender(sender), m_idleNotifyMs(idleNotifyMs)
    {
    }

    bool Cancelled() const { return m_cancelled; }

    // While the handler runs, nested reports from the event queue return the current cancel state
    // without storing their counts; the next report outside the handler carries the latest values.
    // After a cancel the handler is never called again and every call returns true.
    bool Report(qint64 received, qint64 total, quint32 status, const QString &text)
    {
        if (!m_handler || m_inHandler || m_cancelled)
            return m_cancelled;
        m_received = received;
        m_total = total;
        bool cancel = false;
        m_inHandler = true;
        m_handler(m_sender, ClampToUInt32(received), ClampToUInt32(total), status, text, cancel);
        m_inHandler = false;
        m_cancelled = cancel;
        m_reported = true;
        return m_cancelled;
    }

    // The last word of a finished download: all of it arrived.
    void Finished(qint64 size, const QString &text)
    {
        // Reports only when the handler has not yet seen the final count: nothing was reported, or
        // the last count differs, or a known total differs. Example: last report 900 of 1000, size
        // 1000, so 1000 of 1000 is reported; a total that stayed 0 stays 0.
        if (!m_reported || m_received != size || (m_total != size && m_total != 0))
            Report(size, m_total == 0 ? 0 : size, dsDownloadingData, text);
    }

    // Waits before the next try, still telling the handler (which may
    // cancel); false when it cancelled.
    bool Wait(std::chrono::milliseconds wait, const QString &text)
    {
        // The end timer closes the pause and the tick timer repeats the last counts with
        // dsRetrying every idleNotifyMs, so the handler can cancel mid-pause.
        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (Report(m_received, m_total, dsRetrying, text))
                loop.quit();
        });
        end.start(int(wait.count()));
        tick.start(m_idleNotifyMs);
        // The first report goes out before the loop; the loop runs only if it did not cancel.
        if (!Report(m_received, m_total, dsRetrying, text) && end.isActive())
            loop.exec();
        return !m_cancelled;
    }

private:
    // A reference: the relay must not outlive the caller's handler.
    const DownloadProgressHandler &m_handler;
    QObject *m_sender;
    int m_idleNotifyMs;
    qint64 m_received = 0;
    qint64 m_total = 0;
    bool m_inHandler = false;
    bool m_cancelled = false;
    bool m_reported = false;
};

QString DownloadError(const QString &url)
{
    return u"Error downloading URL: "_s + url;
}

} // namespace

HttpDownloadSettings CurrentHttpDownloadSettings()
{
    // Replaced settings win entirely; CORVANE_RETRY_DELAY_MS is then ignored.
    if (ConfiguredSettings())
        return *ConfiguredSettings();
    HttpDownloadSettings settings;
    bool ok = false;
    // A value that is not a number or is negative is ignored; CORVANE_RETRY_DELAY_MS=250 makes the
    // first pause 250 ms.
    const int delay = qEnvironmentVariableIntValue("CORVANE_RETRY_DELAY_MS", &ok);
    if (ok && delay >= 0)
        settings.firstRetryDelay = std::chrono::milliseconds(delay);
    return settings;
}

void SetHttpDownloadSettings(const HttpDownloadSettings &settings)
{
    ConfiguredSettings() = settings;
}

void ResetHttpDownloadSettings()
{
    ConfiguredSettings().reset();
}

DownloadReport HttpDownload(const DownloadRequest &request,
                            const DownloadProgressHandler &onProgress, QObject *sender)
{
    // No URL to try: the error names an empty URL.
    if (request.urls.isEmpty())
        throw Exception(DownloadError(QString()));
    const HttpDownloadSettings settings = CurrentHttpDownloadSettings();
    // The proxy of the system: on Linux the variables http_proxy,
    // https_proxy and no_proxy.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkAccessManager manager;
    // Created once for all tries and servers, so bytes kept by one try are there for the transfer
    // of the next to resume.
    PartialFile file(request.fileName);
    ProgressRelay progress(onProgress, sender, settings.transfer.idleNotifyMs);
    RetrySchedule schedule(std::size_t(request.urls.size()), settings.firstRetryDelay);
    QElapsedTimer clock;
    clock.start();

    QString shownFailure;
    int tries = 0;
    // Each pass is one try; it ends by returning on success, breaking on cancel or give-up, or
    // throwing when the commit fails.
    for (;;) {
        const int server = int(schedule.Server());
        const QString url = request.urls.at(server);
        ++tries;
        qCInfo(lcSetup, "Downloading %ls into %ls (server %d of %d, try %d of %d)",
               qUtf16Printable(url), qUtf16Printable(request.fileName), server + 1,
               int(request.urls.size()), schedule.TryNumber(), RetrySchedule::TriesPerServer);
        HttpTransfer transfer(manager, file, settings.transfer,
                              [&progress, &url](qint64 received, qint64 total, quint32 status) {
                                  return progress.Report(received, total, status, url);
                              });
        HttpTransfer::Result result = transfer.Run(QUrl(url));
        if (result.ok) {
            QString error;
            // Built before Finish, so bytes is the file size as received; tries counts tries over
            // all servers.
            DownloadReport report{url,
                                  server,
                                  transfer.Requested(),
                                  file.Size(),
                                  transfer.ResumedFrom(),
                                  clock.elapsed(),
                                  tries};
            // A file that cannot be finished ends all trying: the failure is Final.
            if (!file.Finish(error)) {
                result.ok = false;
                result.failure = TryOutcome::Final;
                result.reason = result.message = Tr("cannot write %1: %2").arg(file.Path(), error);
            } else {
                const QString refusal =
                    request.verify ? request.verify(file.Path(), report) : QString();
                if (refusal.isEmpty()) {
                    // A failed commit is not retried: the bytes are discarded and the error is
                    // thrown at once.
                    if (!file.CommitTo(error)) {
                        const QString message =
                            DownloadError(url) + u": "_s +
                            Tr("cannot write %1: %2").arg(request.fileName, error);
                        qCWarning(lcSetup, "%ls", qUtf16Printable(message));
                        file.Discard();
                        throw Exception(message);
                    }
                    progress.Finished(report.bytes, url);
                    qCInfo(lcSetup,
                           "Downloaded %ls into %ls: %lld bytes in %lld ms, %ls, %d tries, "
                           "asked for %ls",
                           qUtf16Printable(url), qUtf16Printable(request.fileName), report.bytes,
                           report.elapsedMs,
                           report.resumedFrom > 0
                               ? qUtf16Printable(u"resumed from byte %1"_s.arg(report.resumedFrom))
                               : qUtf16Printable(u"whole"_s),
                           tries, qUtf16Printable(report.requested.join(u" -> "_s)));
                    return report;
                }
                // Another server may hold the right file.
                file.Discard();
                result.ok = false;
                result.failure = TryOutcome::ServerUnusable;
                result.reason = refusal;
                shownFailure = refusal;
            }
        }
        // A try with a user-facing message replaces the shown failure; the reason goes only to the
        // log.
        if (!result.message.isEmpty())
            shownFailure = DownloadError(url) + u": "_s + result.message;
        qCWarning(lcSetup, "Download of %ls failed: %ls", qUtf16Printable(url),
                  qUtf16Printable(result.reason));
        const RetrySchedule::Next next = schedule.AfterFailure(result.failure, result.retryAfter);
        if (result.cancelled || next.giveUp)
            break;
        if (next.wait.count() > 0) {
            const QString nextUrl = request.urls.at(int(next.server));
            const QString text = Tr("try %1 of %2 of %3 in %4 s")
                                     .arg(next.tryNumber)
                                     .arg(RetrySchedule::TriesPerServer)
                                     .arg(nextUrl)
                                     .arg((next.wait.count() + 999) / 1000);
            qCInfo(lcSetup, "Waiting %lld ms before try %d of %ls", qint64(next.wait.count()),
                   next.tryNumber, qUtf16Printable(nextUrl));
            if (!progress.Wait(next.wait, text))
                break;
        }
    }
    // Reached only by cancel or give-up; the partial file gets Keep here, unlike the Discard paths
    // above.
    file.Keep();
    if (progress.Cancelled())
        qCWarning(lcSetup, "Download of %ls cancelled", qUtf16Printable(request.urls.first()));
    // A cancel, or no try with a user-facing message, gives the plain error for the first URL;
    // otherwise the last shown failure is thrown.
    throw Exception(progress.Cancelled() || shownFailure.isEmpty()
                        ? DownloadError(request.urls.first())
                        : shownFailure);
}

void HttpDownloadToFile(const QString &url, const QString &fileName,
                        const DownloadProgressHandler &onProgress, QObject *sender)
{
    // No verify callback, so the refusal branch never runs.
    HttpDownload(DownloadRequest{{url}, fileName, {}}, onProgress, sender);
}

} // namespace corvane

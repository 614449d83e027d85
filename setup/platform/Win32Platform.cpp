/*
 * Implements the Platform interface on top of the win32 backend. Each method converts between
 * QString and std::wstring and turns backend results into the interface's types. Where it catches
 * a win32::Failure, it rethrows it as Exception. The Windows version is read once, in the
 * constructor. Download has logic of its own: it drops addresses whose paths are ambiguous and
 * normalises the rest, and it wraps the progress and verify callbacks. It reports the delivering
 * server by its original address and its index in the request.
 */
#include "platform/Win32Platform.h"

#ifdef Q_OS_WIN

#include "platform/DownloadBase.h"
#include "platform/SetupLog.h"
#include "platform/UrlPath.h"
#include "platform/win32/Win32Download.h"
#include "platform/win32/Win32Failure.h"
#include "platform/win32/Win32Probes.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32Trust.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include <vector>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

Exception ToException(const win32::Failure &failure)
{
    // The failure's message becomes the Exception's text, and its kind becomes the second
    // argument.
    return Exception(QString::fromStdWString(failure.Message()),
                     QString::fromStdWString(failure.Kind()));
}

} // namespace

Win32Platform::Win32Platform()
{
    const win32::Version version = win32::GetWindowsVersion();
    // Read once here; GetWindowsVersion returns this copy from then on.
    m_version = {quint32(version.platformId), quint32(version.major), quint32(version.minor)};
}

bool Win32Platform::IsAdministrator()
{
    return win32::IsAdministrator();
}

bool Win32Platform::IsWow64()
{
    try {
        return win32::IsWow64();
    } catch (const win32::Failure &failure) {
        // Callers of IsWow64 see an Exception, not the backend's Failure.
        throw ToException(failure);
    }
}

bool Win32Platform::IsInternetConnected()
{
    return win32::IsInternetConnected();
}

bool Win32Platform::RegistryKeyExists(const QString &path)
{
    return win32::RegistryKeyExists(path.toStdWString());
}

QString Win32Platform::GetTempFolder()
{
    return QString::fromStdWString(win32::GetTempFolder());
}

QByteArray Win32Platform::GetSystemLocaleInfo(int type)
{
    return QByteArray::fromStdString(win32::GetSystemLocaleInfo(type));
}

DownloadReport Win32Platform::Download(const DownloadRequest &request,
                                       const DownloadProgressHandler &onProgress, QObject *sender)
{
    win32::ProgressHandler progress;
    if (onProgress) {
        // The lambda holds onProgress by reference. That is enough because the backend calls it
        // only while DownloadToFile runs within this call. The counts are narrowed to quint32.
        progress = [&onProgress, sender](unsigned long received, unsigned long max,
                                         unsigned long status, const std::wstring &text,
                                         bool &cancel) {
            onProgress(sender, quint32(received), quint32(max), quint32(status),
                       QString::fromStdWString(text), cancel);
        };
    }
    // urlmon is handed each address as the pins will read it; an address
    // whose path servers read in different ways is not asked at all.
    std::vector<std::wstring> urls;
    // Holds the caller's original text of each address kept, at the same index as in urls. This
    // lets a server index from the backend be mapped back to what the caller wrote.
    QStringList asked;
    for (const QString &url : request.urls) {
        QString reason;
        const QUrl normalized = NormalizedRequestUrl(QUrl(url), &reason);
        // A refused address is logged and skipped; the remaining ones are still asked.
        if (!normalized.isValid()) {
            qCWarning(lcSetup, "%ls is not asked: %ls", qUtf16Printable(url),
                      qUtf16Printable(reason));
            continue;
        }
        urls.push_back(normalized.toString(QUrl::FullyEncoded).toStdWString());
        asked.append(url);
    }
    // Reached only when every address was refused. value(0) yields an empty string when the
    // request lists no address at all.
    if (urls.empty())
        throw Exception(u"Error downloading URL: "_s + request.urls.value(0));

    QElapsedTimer clock;
    clock.start();
    DownloadReport report;
    win32::Verifier verify;
    if (request.verify) {
        // Fills url, server and requested before calling the caller's verify, so the verifier can
        // see which server delivered and through which redirects. bytes, elapsedMs and tries are
        // set only after the download succeeds.
        verify = [&request, &report, &asked](const std::wstring &file,
                                             const win32::DownloadResult &result) {
            report.url = asked.value(int(result.server));
            // The index refers to request.urls, not to the filtered list. For example, with A
            // refused, B and C kept and C delivering, result.server is 1, asked[1] is C, and
            // report.server is 2. With duplicate addresses, indexOf yields the first.
            report.server = request.urls.indexOf(report.url);
            report.requested.clear();
            for (const std::wstring &url : result.requested)
                report.requested.append(QString::fromStdWString(url));
            return request.verify(QString::fromStdWString(file), report).toStdWString();
        };
    }
    try {
        const win32::DownloadResult result = win32::DownloadToFile(
            urls, QDir::toNativeSeparators(request.fileName).toStdWString(), progress, verify);
        // Repeated here because verify may be absent, and then these fields would otherwise stay
        // unset.
        report.url = asked.value(int(result.server));
        report.server = request.urls.indexOf(report.url);
        report.requested.clear();
        for (const std::wstring &url : result.requested)
            report.requested.append(QString::fromStdWString(url));
        // Measured on the target name, which the file has taken by now.
        report.bytes = QFileInfo(request.fileName).size();
        report.elapsedMs = clock.elapsed();
        report.tries = result.tries;
        qCInfo(lcSetup, "Downloaded %ls into %ls: %lld bytes in %lld ms, %d tries, asked for %ls",
               qUtf16Printable(report.url), qUtf16Printable(request.fileName), report.bytes,
               report.elapsedMs, report.tries, qUtf16Printable(report.requested.join(u" -> "_s)));
        return report;
    } catch (const win32::Failure &failure) {
        // Logged before the rethrow, so the run log records the failure even if the caller handles
        // the exception.
        qCWarning(lcSetup, "Download into %ls failed: %ls", qUtf16Printable(request.fileName),
                  qUtf16Printable(QString::fromStdWString(failure.Message())));
        throw ToException(failure);
    }
}

RunResult Win32Platform::RunAndWait(const QString &fileName, const QString &parameters,
                                    const QString &verb, int showCommand, const QString &directory)
{
    const win32::RunOutcome outcome =
        win32::RunAndWait(fileName.toStdWString(), parameters.toStdWString(), verb.toStdWString(),
                          showCommand, directory.toStdWString());
    // Three results: the program never started; it started but there is no exit code to report; or
    // it exited with the code given.
    if (!outcome.started)
        return RunResult::NotStarted();
    if (!outcome.hasExitCode)
        return RunResult::WithoutProcess();
    return RunResult::Exited(quint32(outcome.exitCode));
}

QStringList Win32Platform::DownloadBases()
{
    return ConfiguredDownloadBases();
}

QString Win32Platform::VerifyInstaller(const QString &path)
{
    // The path is handed over with native separators. The backend's text is passed back unchanged.
    return QString::fromStdWString(
        win32::AuthenticodeProblem(QDir::toNativeSeparators(path).toStdWString()));
}

} // namespace corvane

#endif // Q_OS_WIN

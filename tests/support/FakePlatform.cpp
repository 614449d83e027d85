/*
 * Gives the test platform its behaviour: settable answers kept in fields, registry keys stored
 * case-folded, and every download and program run appended to a call list before its scripted
 * behaviour runs. Download walks the request's URLs in order as mirrors, replaying each URL's
 * progress notifications, moving past failing URLs and staging content in a ".part" file that the
 * request's verify sees before it takes the target's name. ClearCalls empties only the call lists,
 * leaving scripts and answers set.
 */
#include "FakePlatform.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString RegistryKeyId(const QString &path)
{
    // Paths that differ only in letter case get one key, e.g. "HKLM\Soft" and "hklm\SOFT".
    return path.toCaseFolded();
}

} // namespace

FakePlatform::FakePlatform()
    : m_tempFolder(u"C:\\Users\\tester\\AppData\\Local\\Temp\\"_s),
      m_downloadBases{u"http://downloads.invalid"_s}
{
    m_localeInfo.insert(89, "en");
}

void FakePlatform::SetWow64Error(const QString &message, const QString &kind)
{
    // The error stays set, so every later IsWow64 call throws instead of answering.
    m_wow64Error.emplace(message, kind);
}

void FakePlatform::AddRegistryKey(const QString &path)
{
    m_registryKeys.insert(RegistryKeyId(path));
}

void FakePlatform::RemoveRegistryKey(const QString &path)
{
    m_registryKeys.remove(RegistryKeyId(path));
}

void FakePlatform::SetDownloadScript(const QString &url, const DownloadScript &script)
{
    m_downloadScripts.insert(url, script);
}

void FakePlatform::SetRunEffect(const QString &fileName, const RunEffect &effect)
{
    m_runEffects.insert(fileName, effect);
}

void FakePlatform::ClearCalls()
{
    m_downloads.clear();
    m_runs.clear();
}

bool FakePlatform::IsWow64()
{
    // A set error takes precedence over the m_wow64 answer.
    if (m_wow64Error)
        throw *m_wow64Error;
    return m_wow64;
}

bool FakePlatform::RegistryKeyExists(const QString &path)
{
    return m_registryKeys.contains(RegistryKeyId(path));
}

DownloadReport FakePlatform::Download(const DownloadRequest &request,
                                      const DownloadProgressHandler &onProgress, QObject *sender)
{
    // A request without URLs is still recorded, skips the loop and throws the generic error.
    const QString firstUrl = request.urls.value(0);
    m_downloads.append({firstUrl, request.fileName, request.urls});
    // This names the first URL even when a later mirror is the one cancelled.
    const QString downloadError = u"Error downloading URL: "_s + firstUrl;
    QString firstFailure;

    for (int server = 0; server < request.urls.size(); ++server) {
        const QString url = request.urls.at(server);
        DownloadScript script;
        if (const auto it = m_downloadScripts.constFind(url); it != m_downloadScripts.cend())
            script = *it;
        else
            script.notifications = {{0, 0}};

        for (int i = 0; i < script.notifications.size(); ++i) {
            if (script.beforeNotification)
                script.beforeNotification(i);
            // Without a handler nothing can cancel, but beforeNotification still runs for each
            // step.
            if (!onProgress)
                continue;
            bool cancel = false;
            const Progress step = script.notifications.at(i);
            onProgress(sender, step.progress, step.progressMax, step.status,
                       step.text.isEmpty() ? url : step.text, cancel);
            if (cancel)
                throw Exception(downloadError);
        }
        if (script.fails) {
            // Only the first failure's message is kept: mirrors failing with "a" and then "b" end
            // in "a".
            if (firstFailure.isEmpty())
                firstFailure = script.errorMessage.isEmpty() ? downloadError : script.errorMessage;
            continue;
        }
        const QString staging = request.fileName + u".part"_s;
        if (script.content) {
            QFile file(staging);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(*script.content) != script.content->size())
                throw Exception(downloadError);
        }
        const DownloadReport report{
            url, server, {url}, script.content ? script.content->size() : 0, 0, 0, server + 1};
        // A non-empty answer refuses the file: the staged copy is deleted before the target is
        // touched.
        const QString refusal = request.verify ? request.verify(staging, report) : QString();
        if (!refusal.isEmpty()) {
            QFile::remove(staging);
            throw Exception(refusal);
        }
        if (script.content) {
            // QFile::rename does not replace an existing file, so the old target is removed first.
            QFile::remove(request.fileName);
            if (!QFile::rename(staging, request.fileName))
                throw Exception(downloadError);
        }
        return report;
    }
    throw Exception(firstFailure.isEmpty() ? downloadError : firstFailure);
}

FakePlatform::RunEffect FakePlatform::ExitsWith(quint32 exitCode)
{
    return [exitCode](const RunCall &) { return RunResult::Exited(exitCode); };
}

RunResult FakePlatform::RunAndWait(const QString &fileName, const QString &parameters,
                                   const QString &verb, int showCommand, const QString &directory)
{
    const RunCall call{fileName, parameters, verb, showCommand, directory};
    // The call is recorded before the effect runs, so a throwing effect still shows in Runs().
    m_runs.append(call);
    // An effect set to an empty function counts as unscripted.
    if (const auto it = m_runEffects.constFind(fileName); it != m_runEffects.cend() && *it)
        return (*it)(call);
    return RunResult::Exited(0);
}

} // namespace corvane

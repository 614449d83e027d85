/*
 * Holds the process's one backend in a function-local static slot, which CurrentPlatform fills
 * with the native backend on first use. SetPlatform swaps the slot and hands back the previous
 * backend. The default VerifyInstaller here trusts every file. DownloadToFile is Download with a
 * single URL and no verify.
 */
#include "platform/Platform.h"

#include <QtGlobal>

#include <utility>

#ifdef Q_OS_WIN
#include "platform/Win32Platform.h"
#else
#include "platform/EmulatedPlatform.h"
#endif

namespace corvane {

namespace {

std::unique_ptr<Platform> &Installed()
{
    static std::unique_ptr<Platform> platform;
    return platform;
}

std::unique_ptr<Platform> CreateNativePlatform()
{
#ifdef Q_OS_WIN
    return std::make_unique<Win32Platform>();
#else
    return std::make_unique<EmulatedPlatform>();
#endif
}

} // namespace

QString Platform::VerifyInstaller(const QString &path)
{
    Q_UNUSED(path);
    return QString();
}

void Platform::DownloadToFile(const QString &url, const QString &fileName,
                              const DownloadProgressHandler &onProgress, QObject *sender)
{
    // The empty verify lets every file pass, and the returned report is dropped.
    Download(DownloadRequest{{url}, fileName, {}}, onProgress, sender);
}

Platform &CurrentPlatform()
{
    auto &platform = Installed();
    // An empty slot, at start or after SetPlatform(nullptr), gets a fresh native backend.
    if (!platform)
        platform = CreateNativePlatform();
    return *platform;
}

std::unique_ptr<Platform> SetPlatform(std::unique_ptr<Platform> platform)
{
    // An empty slot means "the native backend", created again on next use.
    return std::exchange(Installed(), std::move(platform));
}

} // namespace corvane

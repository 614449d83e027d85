/*
 * Builds a request from the object's URLs and file name, and has the platform verify the fetched
 * file with CheckInstaller against the pin path first, then every requested URL.
 */
#include "Download.h"

#include "platform/InstallerPins.h"

namespace corvane {

TDownload::TDownload(QObject *owner) : QObject(owner) {}

DownloadReport TDownload::Execute()
{
    Platform &platform = CurrentPlatform();
    DownloadRequest request{m_urls, m_fileName, {}};
    request.verify = [this, &platform](const QString &file, const DownloadReport &report) {
        QStringList sources = report.requested;
        if (!m_pinPath.isEmpty())
            sources.prepend(m_pinPath);
        return CheckInstaller(platform, sources, file, m_fileName);
    };
    return platform.Download(request, m_onProgress, this);
}

} // namespace corvane

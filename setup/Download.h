#pragma once

#include "platform/Platform.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace corvane {

// One download of a URL into a file through the platform's downloader. The
// object is the sender its progress handler sees.
class TDownload : public QObject
{
    Q_OBJECT
public:
    explicit TDownload(QObject *owner = nullptr);

    // The first URL; setting it leaves only this one.
    QString Url() const { return m_urls.value(0); }
    void SetUrl(const QString &url) { m_urls = QStringList{url}; }
    // The same file on every mirror, in the order to try them.
    const QStringList &Urls() const { return m_urls; }
    void SetUrls(const QStringList &urls) { m_urls = urls; }
    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    // The installer's path on every server: the pins (InstallerPins.h) are
    // asked for it as well as for every URL the download requested.
    const QString &PinPath() const { return m_pinPath; }
    void SetPinPath(const QString &path) { m_pinPath = path; }
    const DownloadProgressHandler &OnProgress() const { return m_onProgress; }
    void SetOnProgress(const DownloadProgressHandler &handler) { m_onProgress = handler; }

    // Downloads synchronously, replacing an earlier copy of the file once the
    // new one is complete and trusted (CheckInstaller); throws
    // corvane::Exception when the download fails, is cancelled or refused.
    DownloadReport Execute();

private:
    QStringList m_urls;
    QString m_fileName;
    QString m_pinPath;
    DownloadProgressHandler m_onProgress;
};

} // namespace corvane

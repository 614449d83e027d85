#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QObject;

namespace corvane {

// An error as the user sees it: the name of its kind and its message. The
// download machinery raises kind "Exception"; the Windows probes raise the
// platform's own error kind.
class Exception : public std::exception
{
public:
    explicit Exception(QString message, QString kind = QStringLiteral("Exception"))
        : m_message(std::move(message)), m_kind(std::move(kind)), m_utf8(m_message.toUtf8())
    {
    }
    const QString &Message() const { return m_message; }
    const QString &ClassName() const { return m_kind; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_kind;
    QByteArray m_utf8;
};

// The version triple a Windows process sees.
struct WindowsVersion
{
    quint32 platformId = 0;
    quint32 major = 0;
    quint32 minor = 0;
};

// How a program started by RunAndWait ended.
struct RunResult
{
    // false when nothing could be started
    bool started = false;
    // the exit code of the process waited for; none when the start gave no
    // process to wait for (a document handed to a program already running)
    std::optional<quint32> exitCode;

    static RunResult NotStarted() { return {}; }
    static RunResult WithoutProcess() { return {true, std::nullopt}; }
    static RunResult Exited(quint32 code) { return {true, code}; }
    explicit operator bool() const { return started; }
};

// Progress of a download: amount received, expected total (0 while unknown),
// status code and text; the handler sets cancel to stop the download.
using DownloadProgressHandler =
    std::function<void(QObject *sender, quint32 progress, quint32 progressMax, quint32 statusCode,
                       const QString &statusText, bool &cancel)>;

struct DownloadReport;

// A download: the same file on one or more servers, tried in this order.
struct DownloadRequest
{
    QStringList urls;
    // where the file goes; nothing stands under this name until the whole
    // file has arrived and passed verify
    QString fileName;
    // Asked about the complete file, still under a temporary name, before it
    // takes fileName: empty when it may, else the reason it may not. The
    // report says where the file came from. Unset: every file passes.
    std::function<QString(const QString &file, const DownloadReport &report)> verify;
};

// How a download that succeeded went, for the log and for the mirror list.
struct DownloadReport
{
    // the URL of the server that delivered, as requested, and its index
    QString url;
    int server = 0;
    // every URL the delivering try asked, redirects included, as sent
    QStringList requested;
    qint64 bytes = 0;
    // bytes kept from an earlier, interrupted try that the server's answer
    // continued (0 when the file came whole)
    qint64 resumedFrom = 0;
    qint64 elapsedMs = 0;
    // tries over all servers
    int tries = 0;
};

// Status codes a download passes with its progress; the Windows download
// passes its bind-status codes, of which these are two.
enum DownloadStatus : quint32 {
    dsConnecting = 2,
    dsDownloadingData = 5,
    // a try failed and another follows; the status text says when and where
    dsRetrying = 0x1000,
};

// Everything the setup program asks of the operating system. Three backends
// implement it: the real Win32 calls, an emulated Windows machine kept in a
// profile folder (every other OS), and an in-memory fake for tests.
class Platform
{
public:
    virtual ~Platform() = default;

    virtual bool IsAdministrator() = 0;
    virtual WindowsVersion GetWindowsVersion() = 0;
    virtual bool IsWow64() = 0; // may throw corvane::Exception
    virtual bool IsInternetConnected() = 0;
    // path below HKEY_LOCAL_MACHINE, with backslashes
    virtual bool RegistryKeyExists(const QString &path) = 0;
    // ends with a path delimiter
    virtual QString GetTempFolder() = 0;
    // ANSI text of the system default locale's information of the given type
    virtual QByteArray GetSystemLocaleInfo(int type) = 0;

    // Downloads synchronously on the calling thread, serving the event queue:
    // each server of the request in turn, transient failures tried again
    // after a pause (RetrySchedule.h). Throws corvane::Exception: "Error
    // downloading URL: <first url>" when no server delivered, "Unable to load
    // urlmon.dll", a local failure (too little disk space, a write error)
    // with its reason, or verify's refusal.
    virtual DownloadReport Download(const DownloadRequest &request,
                                    const DownloadProgressHandler &onProgress, QObject *sender) = 0;
    // One URL, no verification.
    void DownloadToFile(const QString &url, const QString &fileName,
                        const DownloadProgressHandler &onProgress, QObject *sender);
    // Starts a program or document and waits for its process while the
    // caller's event queue keeps being served.
    virtual RunResult RunAndWait(const QString &fileName, const QString &parameters,
                                 const QString &verb, int showCommand,
                                 const QString &directory) = 0;

    // Whether a downloaded installer may be run: empty when this backend
    // trusts the file, else the reason it does not, worded for the user. The
    // steps ask after every download and before running the file, once the
    // common pin-file check (InstallerPins.h) has passed. The Windows backend
    // asks for a valid Authenticode signature; a backend without a check of
    // its own trusts every file.
    virtual QString VerifyInstaller(const QString &path);

    // Base addresses of the download servers (mirrors), in the order to try
    // them, without trailing slashes; never empty.
    virtual QStringList DownloadBases() = 0;
    // The first of them.
    QString DownloadBase() { return DownloadBases().value(0); }
};

// The backend the probes use. Defaults to the native one (Win32 on Windows,
// the emulated machine elsewhere); tests install a fake.
Platform &CurrentPlatform();
// Installs a backend; returns the previous one. Pass nullptr for the native one.
std::unique_ptr<Platform> SetPlatform(std::unique_ptr<Platform> platform);

} // namespace corvane

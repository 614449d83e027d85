#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace corvane {

class Platform;

// The pin file of the downloaded installers: "installers.sha256" beside the
// program, in the format sha256sum writes, one installer a line:
//   <64 hex digits>  /data/crv/crvsetup.exe
// The name is the path of the installer's URL (a leading "/" or "./" may be
// left out; "*" before it, as sha256sum writes it for binary mode, is
// allowed). Blank lines and lines that start with "#" are ignored. An
// installer that the file names is run only when its SHA-256 matches; one it
// does not name, or any installer when there is no pin file, is run as
// before.
//
// The file is read strictly: a line that is not exactly a checksum line (a
// name with trailing blanks, a control character or a dot segment, a name
// listed twice with two checksums, text that is not UTF-8) makes the whole
// file unusable, and then no installer is trusted. Only a regular file of at
// most MaxFileSize bytes is read.
class InstallerPins
{
public:
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    // Reads a pin file. A missing file gives no pins; a file that cannot be
    // read or holds a line that is not a checksum line gives the reason in
    // Error(), and then no installer is trusted.
    static InstallerPins Load(const QString &path);

    const QString &Error() const { return m_error; }
    // The pinned SHA-256 of the URL path as 64 lower-case hex digits, or
    // empty when the file does not name it.
    QByteArray Pin(const QString &urlPath) const;

private:
    QHash<QString, QByteArray> m_pins;
    QString m_error;
};

// "installers.sha256" in the program's folder, unless SetInstallerPinFile
// named another file.
QString InstallerPinFile();
// Names the pin file to use; an empty path means the one beside the program.
void SetInstallerPinFile(const QString &path);

// Whether the file at path may be run: empty when it may, else the reason it
// may not, worded for the user. sources are the addresses (or bare paths)
// the file was fetched by: the installer's own path and every URL the
// download asked, redirects included; the file must match every pin that
// names one of them (PinKeys). The pin file is asked first, then the
// platform's own check (Platform::VerifyInstaller). The file's SHA-256 and
// the verdict go to the log. The reason names the file as shownPath (the
// name it will have) when one is given.
QString CheckInstaller(Platform &platform, const QStringList &sources, const QString &path,
                       const QString &shownPath = QString());

} // namespace corvane

/*
 * Reads at most maxSize bytes of a regular file into content and reports Read, Missing, or Refused
 * with a reason in error. On Unix the file is opened first and then fstat'd, so the checks apply
 * to what was actually opened rather than to a name that could change; on other systems QFileInfo
 * and QFile are used. Both paths read one byte past the bound to catch a file that is larger than
 * allowed, and content is left empty on every refusal.
 */
#include "platform/BoundedFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Messages are translated in the context "corvane::BoundedFile".
QString Tr(const char *text)
{
    return QCoreApplication::translate("corvane::BoundedFile", text);
}

} // namespace

BoundedFile::Status BoundedFile::ReadRegularFile(const QString &path, qint64 maxSize,
                                                 QByteArray &content, QString &error)
{
    // Cleared first, so that Missing and the early Refused returns leave content empty.
    content.clear();
#ifdef Q_OS_UNIX
    // Non-blocking, so that opening a FIFO without a writer returns at once;
    // what it is is then asked of the open file, not of the name.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file counts as Missing; any other open failure is Refused with the
        // system's error text.
        if (errno == ENOENT)
            return Missing;
        error = QString::fromLocal8Bit(std::strerror(errno));
        return Refused;
    }
    // Closes the descriptor on every return from here on.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return Refused;
    }
    if (!S_ISREG(status.st_mode)) {
        error = Tr("it is not a regular file");
        return Refused;
    }
    // Rejects a file that is already too big before anything is read. Example: with maxSize 4096
    // and st_size 5000, it is refused at once.
    if (status.st_size > maxSize) {
        error = Tr("it is larger than %1 bytes").arg(maxSize);
        return Refused;
    }
    // The file may grow meanwhile: never more than the bound is read.
    content.resize(qsizetype(maxSize) + 1);
    qsizetype total = 0;
    // Fills up to maxSize + 1 bytes: short reads loop again, EINTR retries and 0 means end of
    // file. Example: with maxSize 4096 the buffer holds 4097 bytes, so a file that grew to 4097
    // bytes is caught below.
    while (total < content.size()) {
        const ssize_t got = ::read(fd, content.data() + total, size_t(content.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            content.clear();
            return Refused;
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxSize) {
        error = Tr("it is larger than %1 bytes").arg(maxSize);
        content.clear();
        return Refused;
    }
    // Drops the unused tail of the oversized buffer.
    content.truncate(total);
    return Read;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return Missing;
    if (!info.isFile()) {
        error = Tr("it is not a regular file");
        return Refused;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return Refused;
    }
    // Asking for one byte more than the bound lets a size above maxSize show up in content.size().
    content = file.read(maxSize + 1);
    if (content.size() > maxSize) {
        error = Tr("it is larger than %1 bytes").arg(maxSize);
        content.clear();
        return Refused;
    }
    // A read error after a partial read is refused rather than handing back incomplete content.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        content.clear();
        return Refused;
    }
    return Read;
#endif
}

} // namespace corvane

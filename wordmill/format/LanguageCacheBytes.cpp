#include "LanguageCacheBytes_p.h"

#include <QFile>

#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace wordmill {

bool TLanguageCacheBytes::Allocate(qsizetype Size)
{
    fBlock = QString::DataPointer(QTypedArrayData<char16_t>::allocate((Size + 1) / 2));
    fSize = fBlock.d_ptr() ? Size : 0;
    return fBlock.d_ptr() != nullptr;
}

QByteArrayView TLanguageCacheBytes::Bytes() const
{
    return QByteArrayView(reinterpret_cast<const char *>(fBlock.data()), fSize);
}

TCompactText TLanguageCacheBytes::Latin1Text(qsizetype Offset, qsizetype Count) const
{
    if (Count == 0)
        return TCompactText();
    QTypedArrayData<char16_t> *block = const_cast<QString::DataPointer &>(fBlock).d_ptr();
    return TCompactText::Latin1(block, reinterpret_cast<const char *>(fBlock.data()) + Offset,
                                Count);
}

QString TLanguageCacheBytes::Text(qsizetype Offset, qsizetype Count) const
{
    if (Count == 0)
        return QString();
    // A view of the block that counts as one more reference to it. A text
    // that later becomes the only reference may grow into the block; no one
    // else sees it then.
    QTypedArrayData<char16_t> *block = const_cast<QString::DataPointer &>(fBlock).d_ptr();
    block->ref();
    auto *units = const_cast<char16_t *>(fBlock.data()) + Offset / 2;
    return QString(QString::DataPointer(block, units, Count));
}

void TLanguageCacheBytes::SetBytes(QByteArrayView Bytes)
{
    if (Allocate(Bytes.size()) && Bytes.size())
        std::memcpy(fBlock.data(), Bytes.data(), size_t(Bytes.size()));
}

#ifdef Q_OS_UNIX

namespace {

QString systemError()
{
    return qt_error_string(errno);
}

} // namespace

bool TLanguageCacheBytes::ReadFile(const QString &Path, qint64 MaxSize, QString *Problem)
{
    fBlock = {};
    fSize = 0;
    fStamp = {};
    const auto fail = [Problem](const QString &reason) {
        if (Problem)
            *Problem = reason;
        return false;
    };
    // Not through a link, and a pipe or a device put at the path does not
    // block the open; what it is is checked on the open file.
    int handle;
    do {
        handle = ::open(QFile::encodeName(Path).constData(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return errno == ENOENT ? false : fail(systemError());
    struct Closer
    {
        int Handle;
        ~Closer() { ::close(Handle); }
    } closer{handle};
    struct stat status;
    if (::fstat(handle, &status) != 0)
        return fail(systemError());
    if (!S_ISREG(status.st_mode))
        return fail(u"not a regular file"_s);
    // Another user's file, or one with a second name somewhere else, may be
    // changed by whoever put it there: only files this user wrote count.
    if (status.st_uid != ::geteuid())
        return fail(u"owned by another user"_s);
    if (status.st_nlink != 1)
        return fail(u"has %1 links"_s.arg(status.st_nlink));
    if (status.st_size > MaxSize)
        return fail(u"larger than %1 bytes"_s.arg(MaxSize));
    fStamp = LanguageFileStamp(handle);
    const qsizetype size = qsizetype(status.st_size);
    if (!Allocate(size))
        return fail(u"out of memory"_s);
    auto *at = reinterpret_cast<char *>(fBlock.data());
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = ::read(handle, at + done, size_t(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            const QString reason = got < 0 ? systemError() : u"cut short while read"_s;
            fBlock = {};
            fSize = 0;
            return fail(reason);
        }
        done += got;
    }
    // Whatever the file gained after the size was taken is no part of it:
    // the header's size and hash decide whether the bytes are a whole cache.
    fSize = size;
    // Its modification time tells the folder's sweep when it was last used;
    // within the hour is recent enough.
    if (::time(nullptr) - status.st_mtim.tv_sec > 3600) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        (void)::futimens(handle, times);
    }
    return true;
}

#else

bool TLanguageCacheBytes::ReadFile(const QString &Path, qint64 MaxSize, QString *Problem)
{
    fBlock = {};
    fSize = 0;
    QFile file(Path);
    if (file.isSymLink() || !file.open(QIODevice::ReadOnly)) {
        if (Problem)
            *Problem = file.isSymLink() ? u"a link"_s : file.errorString();
        return false;
    }
    const qint64 size = file.size();
    if (size > MaxSize || !Allocate(qsizetype(size)) ||
        file.read(reinterpret_cast<char *>(fBlock.data()), size) != size) {
        if (Problem)
            *Problem = size > MaxSize ? u"too large"_s : file.errorString();
        fBlock = {};
        fSize = 0;
        return false;
    }
    return true;
}

#endif

} // namespace wordmill

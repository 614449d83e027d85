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

#ifdef Q_OS_UNIX
namespace {

QString systemError()
{
    return qt_error_string(errno);
}

} // namespace
#endif

void TLanguageCacheBytes::Close()
{
    fReader.Stop();
#ifdef Q_OS_UNIX
    if (fHandle >= 0)
        ::close(fHandle);
#else
    fFile.close();
#endif
    fHandle = -1;
}

void TLanguageCacheBytes::Release()
{
    Close();
    fBlock = {};
    fSize = 0;
    fStamp = {};
    fReader.SetIn(0);
}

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
    Release();
    if (Allocate(Bytes.size()) && Bytes.size())
        std::memcpy(fBlock.data(), Bytes.data(), size_t(Bytes.size()));
    fReader.SetIn(fSize);
}

void TLanguageCacheBytes::StartReading(qsizetype HashFrom)
{
    if (fHandle < 0)
        return;
#ifdef Q_OS_UNIX
    fReader.Start(fHandle, reinterpret_cast<char *>(fBlock.data()), fSize, HashFrom);
#else
    fReader.Start(&fFile, reinterpret_cast<char *>(fBlock.data()), fSize, HashFrom);
#endif
}

bool TLanguageCacheBytes::FinishReading(QString *Problem)
{
    const bool read = fReader.Finish(Problem);
#ifdef Q_OS_UNIX
    // Its modification time tells the folder's sweep when it was last used;
    // within the hour is recent enough.
    if (read && fHandle >= 0 && ::time(nullptr) - fModifiedSeconds > 3600) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        (void)::futimens(fHandle, times);
    }
#endif
    Close();
    return read;
}

#ifdef Q_OS_UNIX

bool TLanguageCacheBytes::Open(const QString &Path, qint64 MaxSize, QString *Problem)
{
    Release();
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
    fHandle = handle;
    struct stat status;
    const auto refuse = [&](const QString &reason) {
        Release();
        return fail(reason);
    };
    if (::fstat(handle, &status) != 0)
        return refuse(systemError());
    if (!S_ISREG(status.st_mode))
        return refuse(u"not a regular file"_s);
    // Another user's file, or one with a second name somewhere else, may be
    // changed by whoever put it there: only files this user wrote count.
    if (status.st_uid != ::geteuid())
        return refuse(u"owned by another user"_s);
    if (status.st_nlink != 1)
        return refuse(u"has %1 links"_s.arg(status.st_nlink));
    if (status.st_size > MaxSize)
        return refuse(u"larger than %1 bytes"_s.arg(MaxSize));
    fStamp = LanguageFileStamp(handle);
    fModifiedSeconds = status.st_mtim.tv_sec;
    if (!Allocate(qsizetype(status.st_size)))
        return refuse(u"out of memory"_s);
    return true;
}

#else

bool TLanguageCacheBytes::Open(const QString &Path, qint64 MaxSize, QString *Problem)
{
    Release();
    fFile.setFileName(Path);
    if (!QFile::exists(Path))
        return false;
    if (fFile.isSymLink() || !fFile.open(QIODevice::ReadOnly)) {
        if (Problem)
            *Problem = fFile.isSymLink() ? u"a link"_s : fFile.errorString();
        return false;
    }
    const qint64 size = fFile.size();
    if (size > MaxSize || !Allocate(qsizetype(size))) {
        if (Problem)
            *Problem = size > MaxSize ? u"too large"_s : u"out of memory"_s;
        fFile.close();
        return false;
    }
    fHandle = 0;
    return true;
}

#endif

} // namespace wordmill

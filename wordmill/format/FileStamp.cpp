#include "FileStamp_p.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <time.h>
#endif

namespace wordmill {

namespace {

// How long before a stamp a change must lie to show in it for certain: far
// more than the grain of any file system's times.
constexpr qint64 SettleNs = qint64(2) * 1000 * 1000 * 1000;

} // namespace

bool TFileStamp::IsSettled() const
{
    return Size >= 0 && ChangedNs + SettleNs < TakenNs;
}

#ifdef Q_OS_UNIX

namespace {

TFileStamp stampOf(const struct stat &status, const struct timespec &now)
{
    TFileStamp stamp;
    if (!S_ISREG(status.st_mode))
        return stamp;
    stamp.Device = quint64(status.st_dev);
    stamp.Inode = quint64(status.st_ino);
    stamp.Size = qint64(status.st_size);
    stamp.ChangedNs = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    stamp.TakenNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    return stamp;
}

// The time before the status is asked for: a change in between counts as
// after the stamp.
struct timespec now()
{
    struct timespec time;
    ::clock_gettime(CLOCK_REALTIME, &time);
    return time;
}

} // namespace

TFileStamp LanguageFileStamp(const QString &Path)
{
    const struct timespec taken = now();
    struct stat status;
    if (::stat(QFile::encodeName(Path).constData(), &status) != 0)
        return TFileStamp();
    return stampOf(status, taken);
}

TFileStamp LanguageFileStamp(int Handle)
{
    const struct timespec taken = now();
    struct stat status;
    if (::fstat(Handle, &status) != 0)
        return TFileStamp();
    return stampOf(status, taken);
}

#else

TFileStamp LanguageFileStamp(const QString &)
{
    return TFileStamp();
}

TFileStamp LanguageFileStamp(int)
{
    return TFileStamp();
}

#endif

} // namespace wordmill

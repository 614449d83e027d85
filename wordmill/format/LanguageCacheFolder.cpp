/*
 * Keeps a folder of cache files private to this user and replaces files in it only whole. On Unix,
 * Make creates and checks the folder with POSIX calls, and Write fills an unnamed or hidden
 * ".part-" file before renaming it over the target; elsewhere QDir and QSaveFile do both jobs.
 * Write does not create the folder, so Make comes first. Sweep runs on its own: it removes part
 * files older than PartMaxAge, then caches past their age, then the oldest caches until the rest
 * fit the size limit.
 */
#include "LanguageCacheFolder_p.h"

#include <wordmill/diagnostics/Logging.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Names of files still being written start with this; a reader never opens
// them, and the sweep removes those a process left behind.
constexpr QStringView PartPrefix = u".part-";
// Part files younger than this may belong to a write still running in some process, so Sweep
// leaves them alone.
constexpr std::chrono::hours PartMaxAge{1};

// Stores the reason where the caller asked for one and returns false, so each failure path is a
// single return fail(...).
bool fail(QString *problem, const QString &reason)
{
    if (problem)
        *problem = reason;
    return false;
}

} // namespace

#ifdef Q_OS_UNIX

bool TLanguageCacheFolder::Make(QString *Problem) const
{
    if (fPath.isEmpty())
        return fail(Problem, u"no folder"_s);
    // The missing levels, made from the outermost in.
    const QString path = QDir::cleanPath(QDir(fPath).absolutePath());
    // Walks up from the path while the level is missing, innermost first: for /a/b/c with only /a
    // present, missing becomes /a/b/c, then /a/b.
    QStringList missing;
    for (QString at = path; !at.isEmpty() && !QFileInfo::exists(at);
         at = QFileInfo(at).path()) {
        // When a level's parent path is the level itself, the walk ends instead of looping.
        if (!missing.isEmpty() && missing.constLast() == at)
            break;
        missing.append(at);
    }
    for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
        // Levels are made outermost first, so each mkdir finds its parent; EEXIST is accepted
        // because another process may make the same level in between.
        if (::mkdir(QFile::encodeName(*it).constData(), 0700) != 0 && errno != EEXIST)
            return fail(Problem, *it + u": "_s + qt_error_string(errno));
    }
    struct stat status;
    const QByteArray local = QFile::encodeName(path);
    // lstat does not follow a final symbolic link, so a link to a folder fails the S_ISDIR test
    // below.
    if (::lstat(local.constData(), &status) != 0)
        return fail(Problem, qt_error_string(errno));
    if (!S_ISDIR(status.st_mode))
        return fail(Problem, u"not a folder"_s);
    if (status.st_uid != ::geteuid())
        return fail(Problem, u"owned by another user"_s);
    // Only the group and other bits are tested; chmod runs just when one of them is set.
    if ((status.st_mode & 077) != 0 && ::chmod(local.constData(), 0700) != 0)
        return fail(Problem, qt_error_string(errno));
    return true;
}

bool TLanguageCacheFolder::Write(const QString &FileName,
                                 const std::function<bool(QIODevice &)> &Fill,
                                 QString *Problem) const
{
    const QByteArray folder = QFile::encodeName(fPath);
    const QByteArray target = QFile::encodeName(fPath + u'/' + FileName);
    // An unnamed file gets a name only once it is whole; where the file
    // system has no unnamed files, a name that readers never open.
    int handle = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool unnamed = handle >= 0;
    // 64 random bits in base 36 keep the names of writers working at once apart; the unnamed path
    // needs this name too, as the link it gets before the rename.
    const QByteArray part =
        folder + '/' + PartPrefix.toLatin1() +
        QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    if (!unnamed) {
        // O_EXCL fails rather than reuse a name that exists, and O_NOFOLLOW refuses a link under
        // that name.
        handle = ::open(part.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW,
                        0600);
        if (handle < 0)
            return fail(Problem, qt_error_string(errno));
    }
    // Closes the handle on every return below, after the QFile has let go of it.
    struct Closer
    {
        int Handle;
        ~Closer() { ::close(Handle); }
    } closer{handle};

    QString reason;
    {
        QFile out;
        // DontCloseHandle leaves the descriptor to Closer; the inner scope ends the QFile before
        // the file is linked and renamed.
        if (!out.open(handle, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            reason = out.errorString();
        else if (!Fill(out) || !out.flush() || out.error() != QFileDevice::NoError)
            reason = out.errorString().isEmpty() ? u"not written"_s : out.errorString();
    }
    if (reason.isEmpty() && unnamed) {
        // The unnamed file has no name to link from, so its descriptor's entry under /proc is
        // linked with AT_SYMLINK_FOLLOW to give it the part name; rename then puts it in place of
        // the target in one step.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, part.constData(), AT_SYMLINK_FOLLOW) !=
            0)
            reason = qt_error_string(errno);
        else if (::rename(part.constData(), target.constData()) != 0)
            reason = qt_error_string(errno);
    } else if (reason.isEmpty() && ::rename(part.constData(), target.constData()) != 0) {
        reason = qt_error_string(errno);
    }
    if (reason.isEmpty())
        return true;
    // An unnamed file that never got its part name goes away with its handle; a named part, or an
    // unnamed one linked before the rename failed, is unlinked.
    if (!unnamed || QFileInfo::exists(QFile::decodeName(part)))
        ::unlink(part.constData());
    return fail(Problem, reason);
}

#else

bool TLanguageCacheFolder::Make(QString *Problem) const
{
    if (!QDir().mkpath(fPath))
        return fail(Problem, u"cannot make the folder"_s);
    return true;
}

bool TLanguageCacheFolder::Write(const QString &FileName,
                                 const std::function<bool(QIODevice &)> &Fill,
                                 QString *Problem) const
{
    QSaveFile out(fPath + u'/' + FileName);
    if (!out.open(QIODevice::WriteOnly))
        return fail(Problem, out.errorString());
    if (!Fill(out) || !out.flush()) {
        const QString reason = out.errorString();
        // After cancelWriting, commit discards the temporary file and leaves the target as it was.
        out.cancelWriting();
        (void)out.commit();
        return fail(Problem, reason);
    }
    if (!out.commit())
        return fail(Problem, out.errorString());
    return true;
}

#endif

int TLanguageCacheFolder::Sweep(qint64 MaxSize, std::chrono::seconds MaxAge) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDir dir(fPath);
    int removed = 0;
    // Counts only removals that succeed; a failure is logged.
    const auto remove = [&](const QFileInfo &file, const char *why) {
        if (QFile::remove(file.filePath())) {
            ++removed;
            qCDebug(lcWordmillCache) << "removed" << file.filePath() << why;
        } else {
            qCWarning(lcWordmillCache) << "cannot remove" << file.filePath();
        }
    };
    // Files left by writes that never finished.
    for (const QFileInfo &part : dir.entryInfoList({PartPrefix.toString() + u'*'}, QDir::Files | QDir::Hidden))
        if (part.lastModified().secsTo(now) > std::chrono::seconds(PartMaxAge).count())
            remove(part, "(a write that never finished)");

    // A cache's modification time is when it was last used.
    QFileInfoList caches = dir.entryInfoList({u'*' + CacheSuffix.toString()}, QDir::Files | QDir::Hidden,
                                             QDir::Time | QDir::Reversed);
    // QDir::Time with Reversed lists the oldest first, so kept ends up in least recently used
    // order.
    qint64 total = 0;
    QFileInfoList kept;
    for (const QFileInfo &cache : std::as_const(caches)) {
        // Links are neither removed nor counted toward the total.
        if (cache.isSymLink())
            continue;
        if (cache.lastModified().secsTo(now) > MaxAge.count()) {
            remove(cache, "(not used for too long)");
            continue;
        }
        total += cache.size();
        kept.append(cache);
    }
    // Oldest first, as the list is sorted.
    for (const QFileInfo &cache : std::as_const(kept)) {
        // Example: kept sizes 30, 20 and 50, oldest first, with MaxSize 60 start at 100; removing
        // 30 leaves 70, removing 20 leaves 50, and the loop stops.
        if (total <= MaxSize)
            break;
        total -= cache.size();
        remove(cache, "(the cache is over its size)");
    }
    return removed;
}

} // namespace wordmill

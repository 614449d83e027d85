#pragma once

#include <QString>

#include <chrono>
#include <functional>

class QIODevice;

namespace wordmill {

// The folder of the compiled language caches: this user's only, its files
// written whole or not at all, and kept within an age and a total size.
class TLanguageCacheFolder
{
public:
    // The suffix of cache files; other files in the folder are left alone.
    static constexpr QStringView CacheSuffix = u".wmc";

    explicit TLanguageCacheFolder(QString Path) : fPath(std::move(Path)) {}

    const QString &Path() const { return fPath; }

    // Creates the folder and its missing parents for this user alone (mode
    // 0700) and takes group and others' access away from the folder itself.
    // False, with the reason in Problem, when it cannot, or when the path is
    // a link or another user's folder.
    bool Make(QString *Problem) const;

    // Writes the file FileName of the folder: Fill writes the content, and
    // only when it and every write succeeded does the file replace the one
    // there (a link of that name included, never the file it points to).
    // No part of an unfinished file ever appears under a name a reader
    // opens, even when the process ends during the write.
    bool Write(const QString &FileName, const std::function<bool(QIODevice &)> &Fill,
               QString *Problem) const;

    // Removes cache files not used for MaxAge and then, while they take
    // more than MaxSize together, the least recently used. Returns how many
    // it removed.
    int Sweep(qint64 MaxSize, std::chrono::seconds MaxAge) const;

private:
    QString fPath;
};

} // namespace wordmill

#pragma once

#include <wordmill/format/FileStamp_p.h>

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace wordmill {

// Watches the files of the current language's chain for changes on disk
// and reports them, once things have been quiet for a moment. It watches
// each file and its folder: an editor that saves by writing a new file and
// renaming it over the old one replaces the file (a new inode), which a
// watch on the file alone stops seeing. Whether a file changed is told by
// its stamp (device, inode, size, status change time), so that the folder's
// other files changing report nothing.
class TLanguageFileWatcher : public QObject
{
    Q_OBJECT
public:
    // How long the files must be quiet before a change is reported: a save
    // is often several writes.
    static constexpr int QuietMs = 100;

    explicit TLanguageFileWatcher(std::function<void()> Changed);

    // Watches Files from now on, taking their stamps as they are now; the
    // files watched before are dropped.
    void Watch(const QStringList &Files);
    QStringList Files() const { return fStamps.keys(); }

private:
    void Noticed();
    void Quiet();

    QFileSystemWatcher fWatcher;
    QTimer fQuiet;
    QHash<QString, TFileStamp> fStamps;
    std::function<void()> fChanged;
};

} // namespace wordmill

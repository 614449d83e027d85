/*
 * Watches language files and their folders, and calls the Changed callback when a watched file's
 * stamp differs from the one taken by Watch. Watch replaces every watched path and stamp; each
 * file or folder signal restarts the single-shot quiet timer, and only its timeout, in Quiet,
 * compares the stamps, so a burst of writes gives at most one report.
 */
#include "LanguageFileWatcher_p.h"

#include <wordmill/diagnostics/Logging.h>

#include <QFileInfo>

namespace wordmill {

TLanguageFileWatcher::TLanguageFileWatcher(std::function<void()> Changed)
    : fChanged(std::move(Changed))
{
    fQuiet.setSingleShot(true);
    fQuiet.setInterval(QuietMs);
    connect(&fQuiet, &QTimer::timeout, this, &TLanguageFileWatcher::Quiet);
    connect(&fWatcher, &QFileSystemWatcher::fileChanged, this, &TLanguageFileWatcher::Noticed);
    connect(&fWatcher, &QFileSystemWatcher::directoryChanged, this, &TLanguageFileWatcher::Noticed);
}

// Each folder is added once, even when several files share it; an empty list leaves nothing
// watched. Paths addPaths cannot watch are only logged.
void TLanguageFileWatcher::Watch(const QStringList &Files)
{
    const QStringList watched = fWatcher.files() + fWatcher.directories();
    if (!watched.isEmpty())
        fWatcher.removePaths(watched);
    fStamps.clear();
    QStringList paths;
    for (const QString &file : Files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        fStamps.insert(path, LanguageFileStamp(path));
        paths << path;
        const QString folder = QFileInfo(path).absolutePath();
        if (!paths.contains(folder))
            paths << folder;
    }
    if (paths.isEmpty())
        return;
    const QStringList failed = fWatcher.addPaths(paths);
    for (const QString &path : failed)
        qCWarning(lcWordmill) << "cannot watch" << path << "for changes of the language";
}

void TLanguageFileWatcher::Noticed()
{
    fQuiet.start(); // again from the start: the save may not be over
}

// Several changed files still report once; a folder signal for some other file leaves every stamp
// equal and reports nothing.
void TLanguageFileWatcher::Quiet()
{
    bool changed = false;
    for (auto it = fStamps.cbegin(); it != fStamps.cend(); ++it) {
        // A file replaced by a rename is watched anew.
        if (!fWatcher.files().contains(it.key()) && QFileInfo::exists(it.key()))
            fWatcher.addPath(it.key());
        if (!LanguageFileStamp(it.key()).SameFileAs(it.value()))
            changed = true;
    }
    if (changed)
        fChanged();
}

} // namespace wordmill

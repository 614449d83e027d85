#pragma once

#include <QString>

namespace wordmill {

// What the file system says of a file without reading it: which file it is
// and when it last changed in any way (its status change time, which only
// the system sets). Equal stamps mean the same bytes, as long as the change
// lies far enough before the moment the stamp was taken (IsSettled): the
// time has a coarse grain, and a change in the same grain after the stamp
// was taken would not show.
struct TFileStamp
{
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = -1;
    qint64 ChangedNs = 0; // status change time
    qint64 TakenNs = 0;   // when the stamp was taken

    // Whether the file has not changed since it was stamped as Earlier.
    bool SameFileAs(const TFileStamp &Earlier) const
    {
        return Size >= 0 && Device == Earlier.Device && Inode == Earlier.Inode &&
               Size == Earlier.Size && ChangedNs == Earlier.ChangedNs;
    }
    // Whether the last change lay well before the stamp was taken.
    bool IsSettled() const;
    bool operator==(const TFileStamp &) const = default;
};

// The stamp of the file Path (a link is followed); Size -1 when there is
// none or the system keeps no such stamps.
TFileStamp LanguageFileStamp(const QString &Path);
// The stamp of the open file Handle.
TFileStamp LanguageFileStamp(int Handle);

} // namespace wordmill

#pragma once

#include <wordmill/format/FileStamp_p.h>
#include <wordmill/text/CompactText.h>

#include <QByteArrayView>
#include <QString>

namespace wordmill {

// The bytes of one compiled language cache, read whole into memory that the
// texts taken from it share: every text made by Text() holds a reference to
// the block, so the block lives exactly as long as some text refers to it,
// and a file changed, cut short or removed after the read cannot reach a
// text already handed out.
class TLanguageCacheBytes
{
public:
    // Reads the cache file Path. Only a regular file of this user's with a
    // single link is read, never through a symbolic link and never waiting
    // on a pipe or a device: false, with the reason in Problem, for anything
    // else, or when it cannot be read; false with Problem untouched when
    // there is no file. MaxSize bounds what is read. A file read counts as
    // used now (its modification time).
    bool ReadFile(const QString &Path, qint64 MaxSize, QString *Problem);
    // Holds a copy of Bytes instead.
    void SetBytes(QByteArrayView Bytes);

    QByteArrayView Bytes() const;
    // The stamp of the file ReadFile read, taken before it read it.
    const TFileStamp &Stamp() const { return fStamp; }
    // Count UTF-16 code units at the even byte Offset of Bytes(), sharing
    // the block. The caller checks that they lie inside.
    QString Text(qsizetype Offset, qsizetype Count) const;
    // Count Latin-1 characters at Offset, sharing the block.
    TCompactText Latin1Text(qsizetype Offset, qsizetype Count) const;

private:
    // Makes a block for Size bytes; false when there is no memory.
    bool Allocate(qsizetype Size);

    QString::DataPointer fBlock;
    qsizetype fSize = 0;
    TFileStamp fStamp;
};

} // namespace wordmill

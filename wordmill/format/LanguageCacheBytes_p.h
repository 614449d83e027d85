#pragma once

#include <wordmill/format/FileReader_p.h>
#include <wordmill/format/FileStamp_p.h>
#include <wordmill/text/CompactText.h>

#include <QByteArrayView>
#include <QString>
#ifndef Q_OS_UNIX
#include <QFile>
#endif

namespace wordmill {

// The bytes of one compiled language cache, read whole into memory that the
// texts taken from it share: every text made by Text() holds a reference to
// the block, so the block lives exactly as long as some text refers to it,
// and a file changed, cut short or removed after the read cannot reach a
// text already handed out.
//
// A large cache is read beside the caller, who takes what has come in (Open,
// StartReading, WaitFor, FinishReading; see TFileReader).
class TLanguageCacheBytes
{
public:
    TLanguageCacheBytes() = default;
    TLanguageCacheBytes(const TLanguageCacheBytes &) = delete;
    TLanguageCacheBytes &operator=(const TLanguageCacheBytes &) = delete;
    // Stops and waits for a read still running.
    ~TLanguageCacheBytes() { Close(); }

    // Opens the cache file Path and makes its block. Only a regular file of
    // this user's with a single link is read, never through a symbolic link
    // and never waiting on a pipe or a device: false, with the reason in
    // Problem, for anything else, or when it cannot be opened; false with
    // Problem untouched when there is no file. MaxSize bounds what is read.
    bool Open(const QString &Path, qint64 MaxSize, QString *Problem);
    // Reads the opened file into the block, on another thread where it can;
    // from HashFrom on (none when negative) the content is hashed as it
    // comes in (LanguageCacheHash).
    void StartReading(qsizetype HashFrom = -1);
    // Waits until the first End bytes are in (TFileReader::WaitFor).
    qsizetype WaitFor(qsizetype End) const { return fReader.WaitFor(End); }
    // Waits for the whole read: false, with the reason in Problem, when it
    // failed. A file read counts as used now (its modification time).
    bool FinishReading(QString *Problem);
    // Why the read failed, once WaitFor or FinishReading told that it did;
    // empty before.
    QString Failure() const { return fReader.Failure(); }
    // The hash StartReading was asked for, once FinishReading succeeded.
    quint64 ContentHash() const { return fReader.ContentHash(); }

    // Holds a copy of Bytes instead.
    void SetBytes(QByteArrayView Bytes);

    // The whole block; only the bytes WaitFor counted are in while a read
    // runs.
    QByteArrayView Bytes() const;
    // The stamp of the file Open opened, taken before it was read.
    const TFileStamp &Stamp() const { return fStamp; }
    // Count UTF-16 code units at the even byte Offset of Bytes(), sharing
    // the block. The caller checks that they lie inside and are in.
    QString Text(qsizetype Offset, qsizetype Count) const;
    // Count Latin-1 characters at Offset, sharing the block.
    TCompactText Latin1Text(qsizetype Offset, qsizetype Count) const;

private:
    // Makes a block for Size bytes; false when there is no memory.
    bool Allocate(qsizetype Size);
    // Stops a read and closes the file.
    void Close();
    void Release();

    QString::DataPointer fBlock;
    qsizetype fSize = 0;
    TFileStamp fStamp;

    // The open file: a handle, or 0 with fFile where there is none.
    int fHandle = -1;
#ifndef Q_OS_UNIX
    QFile fFile;
#endif
    qint64 fModifiedSeconds = 0;
    TFileReader fReader;
};

} // namespace wordmill

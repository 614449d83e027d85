#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdlib>
#include <memory>

namespace wordmill {

// The bytes of a file for reading, read whole into memory. A language file
// is never mapped: an editor that saves it in place while a switch reads it
// would pull the pages from under the reader (a mapped file that shrinks
// ends the process). The bytes stay valid while the object lives.
class TFileBytes
{
public:
    TFileBytes() = default;
    TFileBytes(const TFileBytes &) = delete;
    TFileBytes &operator=(const TFileBytes &) = delete;

    // Reads the file; false, with the reason in ErrorString, when it cannot
    // be read.
    bool Open(const QString &FileName);
    // Reads only the first and the last Part bytes of a larger file (what a
    // reader of a language file's header and trailing flag looks at); the
    // bytes between read as zeros and cost neither reading nor memory.
    bool OpenEnds(const QString &FileName, qsizetype Part);
    // Holds bytes read elsewhere (an embedded resource) instead.
    void SetBytes(QByteArray Bytes);

    QByteArrayView Bytes() const { return fBytes; }
    // The bytes as an array of their own that outlives this object: shared
    // with it when the whole file was read, a copy otherwise.
    QByteArray Shared() const
    {
        return fSparse ? QByteArray(fBytes.constData(), fBytes.size()) : fBytes;
    }
    QString ErrorString() const { return fError; }

private:
    struct Free
    {
        void operator()(char *Block) const { std::free(Block); }
    };

    QByteArray fBytes;
    // The zeroed block OpenEnds reads into (fBytes refers to it).
    std::unique_ptr<char, Free> fSparse;
    QString fError;
};

} // namespace wordmill

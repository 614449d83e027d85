#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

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
    // Holds bytes read elsewhere (an embedded resource) instead.
    void SetBytes(QByteArray Bytes);

    QByteArrayView Bytes() const { return fBytes; }
    QString ErrorString() const { return fError; }

private:
    QByteArray fBytes;
    QString fError;
};

} // namespace wordmill

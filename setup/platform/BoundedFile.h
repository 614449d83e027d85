#pragma once

#include <QByteArray>
#include <QString>

namespace corvane {

// Reads a small file of untrusted origin (a pin file, the notes kept with a
// partial download) without hanging or running out of memory: only a
// regular file (a link is followed to one) of at most maxSize bytes is
// read. A FIFO, a device or a folder is refused without being opened for
// reading in a way that could block.
class BoundedFile
{
public:
    enum Status { Read, Missing, Refused };

    static Status ReadRegularFile(const QString &path, qint64 maxSize, QByteArray &content,
                                  QString &error);
};

} // namespace corvane

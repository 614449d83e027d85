/*
 * Keeps one process-wide memory stream, opened on first use and reopened after each emptying, so
 * every caller gets it open for reading and writing.
 */
#include "FlagBuffer.h"

#include <QBuffer>

namespace wordmill {

QBuffer &FlagIconBuffer()
{
    static QBuffer Buffer;
    if (!Buffer.isOpen())
        Buffer.open(QIODevice::ReadWrite);
    return Buffer;
}

void ClearFlagBuffer()
{
    QBuffer &Buffer = FlagIconBuffer();
    // Closed first, since a QBuffer ignores new data while it is open.
    Buffer.close();
    Buffer.setData(QByteArray());
    Buffer.open(QIODevice::ReadWrite);
}

bool FlagBufferHasData()
{
    return FlagIconBuffer().size() > 0;
}

QBuffer &GetFlagBuffer()
{
    QBuffer &Buffer = FlagIconBuffer();
    Buffer.seek(0);
    return Buffer;
}

} // namespace wordmill

#include "FileBytes_p.h"

#include <QFile>

namespace wordmill {

bool TFileBytes::Open(const QString &FileName)
{
    fBytes.clear();
    fSparse.reset();
    fError.clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fError = file.errorString();
        return false;
    }
    // Read in one go: a file that changes meanwhile gives other bytes, never
    // a fault; its content hash then tells the cache it changed.
    fBytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fError = file.errorString();
        fBytes.clear();
        return false;
    }
    return true;
}

bool TFileBytes::OpenEnds(const QString &FileName, qsizetype Part)
{
    fBytes.clear();
    fSparse.reset();
    fError.clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fError = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    if (size <= 2 * Part) {
        file.close();
        return Open(FileName);
    }
    // Fresh zeroed memory is only given pages where it is written.
    fSparse.reset(static_cast<char *>(std::calloc(size_t(size), 1)));
    if (!fSparse) {
        fError = QStringLiteral("out of memory");
        return false;
    }
    const auto readAt = [&](qint64 at) {
        qint64 done = 0;
        if (!file.seek(at))
            return false;
        while (done < Part) {
            const qint64 got = file.read(fSparse.get() + at + done, Part - done);
            if (got <= 0)
                return false; // an error, or the file shrank
            done += got;
        }
        return true;
    };
    if (!readAt(0) || !readAt(size - Part)) {
        fError = file.errorString();
        fSparse.reset();
        return false;
    }
    fBytes = QByteArray::fromRawData(fSparse.get(), qsizetype(size));
    return true;
}

void TFileBytes::SetBytes(QByteArray Bytes)
{
    fSparse.reset();
    fBytes = std::move(Bytes);
    fError.clear();
}

} // namespace wordmill

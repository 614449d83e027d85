#include "FileBytes_p.h"

#include <QFile>

#include <limits>

namespace wordmill {

bool TFileBytes::Open(const QString &FileName)
{
    return Start(FileName) && Finish();
}

bool TFileBytes::Start(const QString &FileName)
{
    fReader.Stop();
    fFile.close();
    fBytes.clear();
    fSparse.reset();
    fError.clear();
    fReader.SetIn(0);
    fFile.setFileName(FileName);
    // Unbuffered: the reader takes the bytes straight from the file.
    if (!fFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        fError = fFile.errorString();
        return false;
    }
    // A file that changes meanwhile gives other bytes, or too few, never a
    // fault; its content hash then tells the cache it changed.
    const qint64 size = fFile.size();
    if (size < 0 || size > std::numeric_limits<qsizetype>::max() / 2) {
        fError = QStringLiteral("too large");
        fFile.close();
        return false;
    }
    fBytes = QByteArray(qsizetype(size), Qt::Uninitialized);
    if (fBytes.size() != size) {
        fError = QStringLiteral("out of memory");
        fFile.close();
        return false;
    }
#ifdef Q_OS_UNIX
    fReader.Start(fFile.handle(), fBytes.data(), fBytes.size());
#else
    fReader.Start(&fFile, fBytes.data(), fBytes.size());
#endif
    return true;
}

bool TFileBytes::Finish()
{
    QString problem;
    const bool read = fReader.Finish(&problem);
    fFile.close();
    if (!read) {
        fError = problem;
        return false;
    }
    return true;
}

bool TFileBytes::OpenEnds(const QString &FileName, qsizetype Part)
{
    fReader.Stop();
    fFile.close();
    fReader.SetIn(0);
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
    fReader.SetIn(fBytes.size());
    return true;
}

void TFileBytes::SetBytes(QByteArray Bytes)
{
    fReader.Stop();
    fFile.close();
    fSparse.reset();
    fBytes = std::move(Bytes);
    fError.clear();
    fReader.SetIn(fBytes.size());
}

} // namespace wordmill

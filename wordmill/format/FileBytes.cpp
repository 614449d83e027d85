#include "FileBytes_p.h"

#include <QFile>

namespace wordmill {

bool TFileBytes::Open(const QString &FileName)
{
    fBytes.clear();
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

void TFileBytes::SetBytes(QByteArray Bytes)
{
    fBytes = std::move(Bytes);
    fError.clear();
}

} // namespace wordmill

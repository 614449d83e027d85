#include "FileBytes_p.h"

namespace wordmill {

TFileBytes::~TFileBytes()
{
    if (fMap)
        fFile.unmap(fMap);
}

bool TFileBytes::Open(const QString &FileName)
{
    if (fMap)
        fFile.unmap(fMap);
    fMap = nullptr;
    fRead.clear();
    fView = {};
    fFile.close();
    fFile.setFileName(FileName);
    if (!fFile.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = fFile.size();
    if (size > 0 && (fMap = fFile.map(0, size)) != nullptr) {
        fView = QByteArrayView(fMap, qsizetype(size));
        return true;
    }
    // Not mappable (an empty file, a pipe, a file system without mappings):
    // read it instead.
    fRead = fFile.readAll();
    if (fRead.isEmpty() && fFile.error() != QFileDevice::NoError)
        return false;
    fView = fRead;
    return true;
}

void TFileBytes::SetBytes(QByteArray Bytes)
{
    if (fMap)
        fFile.unmap(fMap);
    fMap = nullptr;
    fFile.close();
    fRead = std::move(Bytes);
    fView = fRead;
}

} // namespace wordmill

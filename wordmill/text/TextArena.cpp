#include "TextArena.h"

#include "CharScan_p.h"

#include <cstring>

namespace wordmill {

char16_t *TTextArena::NewBlock(qsizetype size)
{
    if (size > BlockSize / 4)
        return nullptr;
    fBlock = QString::DataPointer(QTypedArrayData<char16_t>::allocate(BlockSize));
    fUsed = 0;
    return fBlock.d_ptr() ? fBlock.data() : nullptr; // no block: let the plain copy say so
}

QString TTextArena::Add(QStringView Text)
{
    const qsizetype size = Text.size();
    if (size == 0)
        return QString();
    char16_t *at = Room(size);
    if (!at)
        return Text.toString();
    std::memcpy(at, Text.utf16(), size_t(size) * sizeof(char16_t));
    return Commit(at, size);
}

bool TTextArena::AddWithoutControlChars(QStringView Text, QString &Out)
{
    const qsizetype size = Text.size();
    char16_t *at = size ? Room(size) : nullptr;
    if (!at) {
        if (scan::FindControlChar(Text.utf16(), Text.utf16() + size) != Text.utf16() + size)
            return false;
        Out = Text.toString();
        return true;
    }
    if (!scan::CopyWithoutControlChars(at, Text.utf16(), std::size_t(size)))
        return false;
    Out = Commit(at, size);
    return true;
}

} // namespace wordmill

#include "TextArena.h"

#include <cstring>

namespace wordmill {

QString TTextArena::Add(QStringView Text)
{
    const qsizetype size = Text.size();
    if (size == 0)
        return QString();
    if (size > BlockSize / 4)
        return Text.toString();
    // Each text ends in a null character, as every QString's data does, for
    // callers that hand utf16() to an interface that expects one.
    if (!fBlock.d_ptr() || fUsed + size + 1 > BlockSize) {
        fBlock = QString::DataPointer(QTypedArrayData<char16_t>::allocate(BlockSize));
        fUsed = 0;
        if (!fBlock.d_ptr())
            return Text.toString(); // no block: let the plain copy say so
    }
    char16_t *at = fBlock.data() + fUsed;
    std::memcpy(at, Text.utf16(), size_t(size) * sizeof(char16_t));
    at[size] = u'\0';
    fUsed += size + 1;
    // One more reference to the block. A text that later holds the only
    // reference may grow into the block; no one else sees it then.
    fBlock.d_ptr()->ref();
    return QString(QString::DataPointer(fBlock.d_ptr(), at, size));
}

} // namespace wordmill

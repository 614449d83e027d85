#include "TextArena.h"

#include "CharScan_p.h"

#include <cstring>

namespace wordmill {

char16_t *TTextArena::Room(qsizetype size)
{
    if (size > BlockSize / 4)
        return nullptr;
    if (!fBlock.d_ptr() || fUsed + size + 1 > BlockSize) {
        fBlock = QString::DataPointer(QTypedArrayData<char16_t>::allocate(BlockSize));
        fUsed = 0;
        if (!fBlock.d_ptr())
            return nullptr; // no block: let the plain copy say so
    }
    return fBlock.data() + fUsed;
}

QString TTextArena::Commit(char16_t *at, qsizetype size)
{
    // Each text ends in a null character, as every QString's data does, for
    // callers that hand utf16() to an interface that expects one.
    at[size] = u'\0';
    fUsed += size + 1;
    // One more reference to the block. A text that later holds the only
    // reference may grow into the block; no one else sees it then.
    fBlock.d_ptr()->ref();
    return QString(QString::DataPointer(fBlock.d_ptr(), at, size));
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

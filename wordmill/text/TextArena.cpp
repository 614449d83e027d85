/*
 * Copies texts into shared blocks of 64K characters, and each text handed out holds a reference to
 * its block, so many small strings share one allocation. Room and NewBlock choose where a text
 * goes, and the Add methods write it there. Only Commit advances fUsed, so a copy abandoned before
 * Commit is overwritten by the next text. Latin-1 texts go into a separate byte block.
 */
#include "TextArena.h"

#include "CharScan_p.h"

#include <cstring>

namespace wordmill {

char16_t *TTextArena::NewBlock(qsizetype size)
{
    // Texts over a quarter block (16384 characters) get storage of their own, and the current
    // block stays in use for small ones.
    if (size > BlockSize / 4)
        return nullptr;
    // Replacing fBlock drops only the arena's reference; the old block lives on in its texts. A
    // failed allocation leaves no block, and the caller then makes a plain copy.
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
    // An empty or long text has no block to write into, so it is scanned first and then copied; an
    // empty text gives an empty Out and true.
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

bool TTextArena::AddCompactWithoutControlChars(QStringView Text, TCompactText &Out)
{
    const qsizetype size = Text.size();
    if (size == 0) {
        Out = TCompactText();
        return true;
    }
    if (size <= BlockSize / 4) {
        // Latin-1 blocks hold as many bytes as the others hold characters.
        if (!fLatinBlock.d_ptr() || fLatinUsed + size > BlockSize) {
            fLatinBlock = QByteArray::DataPointer(QTypedArrayData<char>::allocate(BlockSize));
            fLatinUsed = 0;
        }
        if (fLatinBlock.d_ptr()) {
            char *at = fLatinBlock.data() + fLatinUsed;
            switch (scan::PackLatin1(at, Text.utf16(), std::size_t(size))) {
            case scan::Packed::Done:
                fLatinUsed += size;
                Out = TCompactText::Latin1(fLatinBlock.d_ptr(), at, size);
                return true;
            case scan::Packed::ControlChar:
                return false;
            // The bytes already written are not counted, and the text takes the UTF-16 path below.
            case scan::Packed::NotLatin1:
                break;
            }
        }
    }
    QString text;
    if (!AddWithoutControlChars(Text, text))
        return false;
    Out = TCompactText(text);
    return true;
}

} // namespace wordmill

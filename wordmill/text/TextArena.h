#pragma once

#include <wordmill/text/CompactText.h>

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace wordmill {

// Texts copied one after another into shared blocks, for stores that take
// many texts at once (a language being loaded): a text costs its characters
// and no allocation of its own. Each text holds a reference to its block,
// so a block lives as long as any of its texts does, and the arena itself
// may go away once it has handed them out.
class TTextArena
{
public:
    // Characters per block; a longer text gets storage of its own.
    static constexpr qsizetype BlockSize = 64 * 1024;

    /// A copy of Text sharing the arena's current block.
    QString Add(QStringView Text);
    /// Add, unless Text holds a character below 32: then Out is left alone
    /// and the result is false. One pass over the text does both.
    bool AddWithoutControlChars(QStringView Text, QString &Out);
    /// AddWithoutControlChars for a text kept compact: one byte per
    /// character in a Latin-1 block when every character allows it.
    bool AddCompactWithoutControlChars(QStringView Text, TCompactText &Out);

private:
    // Room for size characters and a null in the current block, or null
    // when the text goes to storage of its own.
    char16_t *Room(qsizetype size)
    {
        if (fBlock.d_ptr() && size <= BlockSize / 4 && fUsed + size + 1 <= BlockSize)
            return fBlock.data() + fUsed;
        return NewBlock(size);
    }
    char16_t *NewBlock(qsizetype size);
    // The text of size characters just written at `at`.
    QString Commit(char16_t *at, qsizetype size)
    {
        // Each text ends in a null character, as every QString's data does,
        // for callers that hand utf16() to an interface that expects one.
        at[size] = u'\0';
        fUsed += size + 1;
        // One more reference to the block. A text that later holds the only
        // reference may grow into the block; no one else sees it then.
        fBlock.d_ptr()->ref();
        return QString(QString::DataPointer(fBlock.d_ptr(), at, size));
    }

    QString::DataPointer fBlock;
    qsizetype fUsed = 0;
    QByteArray::DataPointer fLatinBlock;
    qsizetype fLatinUsed = 0;
};

} // namespace wordmill

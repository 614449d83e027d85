#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <utility>

namespace wordmill {

// A text kept as compactly as its characters allow: one byte per character
// when every one is below 256 (Latin-1), else UTF-16. The characters live in
// a shared block (a QString's or a text arena's) that the text holds a
// reference to, so copies cost no characters. Lists of many texts that are
// mostly compared and seldom handed out, such as the design texts of a
// language's smart strings, keep them this way.
class TCompactText
{
public:
    TCompactText() = default;
    // Shares the string's characters (UTF-16).
    TCompactText(const QString &Text); // NOLINT: a string is such a text
    TCompactText(const TCompactText &Other)
        : fBlock(Other.fBlock), fData(Other.fData), fSize(Other.fSize), fLatin1(Other.fLatin1)
    {
        if (fBlock)
            fBlock->ref();
    }
    TCompactText(TCompactText &&Other) noexcept
        : fBlock(Other.fBlock), fData(Other.fData), fSize(Other.fSize), fLatin1(Other.fLatin1)
    {
        Other.fBlock = nullptr;
    }
    TCompactText &operator=(const TCompactText &Other)
    {
        TCompactText copy(Other);
        return *this = std::move(copy);
    }
    TCompactText &operator=(TCompactText &&Other) noexcept
    {
        if (this != &Other) {
            if (fBlock)
                Release();
            fBlock = std::exchange(Other.fBlock, nullptr);
            fData = Other.fData;
            fSize = Other.fSize;
            fLatin1 = Other.fLatin1;
        }
        return *this;
    }
    ~TCompactText()
    {
        if (fBlock)
            Release();
    }

    // Latin-1 characters in a block of a text arena; takes one reference to
    // the block.
    static TCompactText Latin1(QArrayData *Block, const char *Data, qsizetype Size)
    {
        TCompactText text;
        text.fData = Data;
        text.fSize = CheckedSize(Size);
        text.fLatin1 = true;
        text.fBlock = Block;
        if (Block)
            Block->ref();
        return text;
    }

    bool IsLatin1() const { return fLatin1; }
    qsizetype size() const { return qsizetype(fSize); }
    bool isEmpty() const { return fSize == 0; }
    // The characters of a UTF-16 text, or of a Latin-1 one.
    QStringView Utf16() const { return {static_cast<const char16_t *>(fData), size()}; }
    QLatin1StringView Latin1() const { return {static_cast<const char *>(fData), size()}; }
    // The text's UTF-16 form without making a string: a UTF-16 text's own
    // characters, a Latin-1 one's widened into `buffer`.
    using TWideBuffer = QVarLengthArray<char16_t, 256>;
    QStringView Utf16In(TWideBuffer &buffer) const;

    // The text as a string: a UTF-16 text shares its characters, a Latin-1
    // one is converted.
    QString ToString() const;

    // Order of the texts' UTF-16 forms, as QString::compare with letter case
    // significant: below, equal to or above 0.
    int Compare(QStringView Other) const;
    bool Equals(QStringView Other) const;

    // The view of text as these texts are kept in a sorted list: its data
    // and its size with the Latin-1 mark in the top bit.
    struct Ref
    {
        const void *Data;
        quint32 SizeAndForm;
    };
    Ref Reference() const { return {fData, quint32(fSize) | (fLatin1 ? LatinMark : 0u)}; }
    static int Compare(Ref Text, QStringView Other);
    static constexpr quint32 LatinMark = 0x80000000u;

private:
    // The size as kept: below 2^31, as it shares 32 bits with the Latin-1
    // mark of a list's reference.
    static quint32 CheckedSize(qsizetype Size)
    {
        if (Size < 0 || Size >= qsizetype(LatinMark))
            TooLong();
        return quint32(Size);
    }
    [[noreturn]] static void TooLong();
    // Drops the reference to the block, freeing it with the last one.
    void Release();

    QArrayData *fBlock = nullptr;
    const void *fData = u"";
    quint32 fSize = 0;
    bool fLatin1 = false;
};

} // namespace wordmill

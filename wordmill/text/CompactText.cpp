#include "CompactText.h"

#include "CharScan_p.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace wordmill {

void TCompactText::TooLong()
{
    throw std::length_error("a text of 2^31 characters or more cannot be kept compact");
}

TCompactText::TCompactText(const QString &Text)
    : fBlock(const_cast<QString &>(Text).data_ptr().d_ptr()),
      fData(reinterpret_cast<const char16_t *>(Text.constData())),
      fSize(CheckedSize(Text.size()))
{
    if (fBlock)
        fBlock->ref();
}

void TCompactText::Release()
{
    // The block may hold bytes (a text arena's Latin-1 block) or UTF-16 (a
    // string's, or a cache file's that Latin-1 texts share too): both kinds
    // are allocated by QArrayData with the same alignment and freed alike.
    if (!fBlock->deref())
        QTypedArrayData<char16_t>::deallocate(fBlock);
    fBlock = nullptr;
}

QString TCompactText::ToString() const
{
    if (fLatin1)
        return QString::fromLatin1(Latin1());
    if (!fBlock)
        return Utf16().toString();
    // Share the block, as a copy of the string it came from would.
    fBlock->ref();
    return QString(QString::DataPointer(static_cast<QTypedArrayData<char16_t> *>(fBlock),
                                        const_cast<char16_t *>(Utf16().utf16()), size()));
}

QStringView TCompactText::Utf16In(TWideBuffer &buffer) const
{
    if (!fLatin1)
        return Utf16();
    buffer.resize(size());
    scan::WidenLatin1(buffer.data(), static_cast<const char *>(fData), std::size_t(fSize));
    return QStringView(buffer.constData(), buffer.size());
}

int TCompactText::Compare(QStringView Other) const
{
    return Compare(Reference(), Other);
}

bool TCompactText::Equals(QStringView Other) const
{
    if (Other.size() != size())
        return false;
    if (fSize == 0)
        return true; // an empty view may have no characters to point at
    if (!fLatin1)
        return std::memcmp(fData, Other.utf16(), std::size_t(fSize) * sizeof(char16_t)) == 0;
    return scan::EqualsLatin1(Other.utf16(), static_cast<const char *>(fData), std::size_t(fSize));
}

int TCompactText::Compare(Ref Text, QStringView Other)
{
    const qsizetype size = qsizetype(Text.SizeAndForm & ~LatinMark);
    if (Text.SizeAndForm & LatinMark)
        return scan::CompareLatin1(static_cast<const char *>(Text.Data), std::size_t(size),
                                   Other.utf16(), std::size_t(Other.size()));
    return scan::Compare(static_cast<const char16_t *>(Text.Data), std::size_t(size),
                         Other.utf16(), std::size_t(Other.size()));
}

} // namespace wordmill

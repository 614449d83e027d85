#pragma once

#include <QByteArrayView>
#include <QString>

namespace wordmill {

// The content hash of language files and of the language cache's own body:
// the same in every process and every run on a machine. It goes over blocks
// of LanguageCacheHashBlock bytes, one after the other, so that a writer can
// hash and write a block at a time and a reader can hash a block at a time
// as it reads.
inline constexpr qsizetype LanguageCacheHashBlock = qsizetype(1) << 20;

// Takes the content a block at a time: every block but the last one whole.
class TLanguageCacheHasher
{
public:
    static constexpr quint64 Start = 0x57d1a3c0ffee5eedull;

    void AddBlock(QByteArrayView Block);
    quint64 Value() const { return fHash; }

private:
    quint64 fHash = Start;
};

quint64 LanguageCacheHash(QByteArrayView Bytes);
// The size and LanguageCacheHash of the file Path, read a block at a time;
// false when it cannot be read.
bool LanguageCacheFileHash(const QString &Path, qint64 &Size, quint64 &Hash);

} // namespace wordmill

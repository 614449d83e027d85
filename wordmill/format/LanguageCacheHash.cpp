#include "LanguageCacheHash_p.h"

#include <QFile>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace wordmill {

namespace {

constexpr quint64 HashStart = TLanguageCacheHasher::Start;

// The hash of one block: eight 64-bit lanes take a 64-byte stripe at a
// time, each adding its word to the next lane and the product of the word's
// two halves, mixed with a key, to its own; the lanes, the tail and the
// length are then folded together. It has no seed of the process (Qt's
// qHashBits has, for any seed but 0, and what it does for 0 is not
// promised), so it is the same in every process; it runs at the speed of
// memory, which matters as every switch from the cache hashes the cache and
// the language files it was made from. It finds damage, not attacks: only
// caches of this user's are read.
constexpr quint64 Prime1 = 0x9e3779b185ebca87ull;
constexpr quint64 Prime2 = 0xc2b2ae3d27d4eb4full;
constexpr quint64 Prime3 = 0x165667b19e3779f9ull;
constexpr qsizetype Stripe = 64;
constexpr quint64 LaneKeys[8] = {Prime1,          Prime2,          Prime3,          Prime1 ^ Prime2,
                                 Prime2 ^ Prime3, Prime3 ^ Prime1, Prime1 + Prime3, Prime2 + Prime1};

quint64 rotate(quint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

quint64 word(const char *at)
{
    quint64 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

quint64 mix(quint64 lane, quint64 value)
{
    return rotate(lane + value * Prime2, 31) * Prime1;
}

// The lanes over every whole stripe of [At, At + Stripes * Stripe).
void hashStripes(const char *at, qsizetype stripes, quint64 (&lanes)[8])
{
#ifdef __SSE2__
    __m128i acc[4], keys[4];
    for (int i = 0; i < 4; ++i) {
        acc[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + 2 * i));
        keys[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(LaneKeys + 2 * i));
    }
    for (; stripes > 0; --stripes, at += Stripe) {
        for (int i = 0; i < 4; ++i) {
            const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 16 * i));
            const __m128i keyed = _mm_xor_si128(data, keys[i]);
            const __m128i product = _mm_mul_epu32(keyed, _mm_srli_epi64(keyed, 32));
            const __m128i swapped = _mm_shuffle_epi32(data, _MM_SHUFFLE(1, 0, 3, 2));
            acc[i] = _mm_add_epi64(acc[i], _mm_add_epi64(product, swapped));
        }
    }
    for (int i = 0; i < 4; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes + 2 * i), acc[i]);
#else
    for (; stripes > 0; --stripes, at += Stripe) {
        for (int i = 0; i < 8; ++i) {
            const quint64 data = word(at + 8 * i);
            const quint64 keyed = data ^ LaneKeys[i];
            lanes[i ^ 1] += data;
            lanes[i] += (keyed & 0xffffffffu) * (keyed >> 32);
        }
    }
#endif
}

quint64 hashOfBlock(QByteArrayView block)
{
    const char *at = block.data();
    const char *const end = at + block.size();
    quint64 lanes[8];
    for (int i = 0; i < 8; ++i)
        lanes[i] = HashStart + LaneKeys[i];
    const qsizetype stripes = block.size() / Stripe;
    hashStripes(at, stripes, lanes);
    at += stripes * Stripe;
    quint64 hash = HashStart + quint64(block.size());
    for (const quint64 lane : lanes)
        hash = (hash ^ mix(0, lane)) * Prime1 + Prime3;
    for (; end - at >= 8; at += 8)
        hash = rotate(hash ^ mix(0, word(at)), 27) * Prime1 + Prime3;
    for (; at < end; ++at)
        hash = rotate(hash ^ (quint64(quint8(*at)) * Prime3), 11) * Prime1;
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime3;
    return hash ^ (hash >> 32);
}

} // namespace

void TLanguageCacheHasher::AddBlock(QByteArrayView Block)
{
    fHash = (fHash ^ hashOfBlock(Block)) * Prime1 + quint64(Block.size());
}

quint64 LanguageCacheHash(QByteArrayView Bytes)
{
    TLanguageCacheHasher hasher;
    for (qsizetype at = 0; at < Bytes.size(); at += LanguageCacheHashBlock)
        hasher.AddBlock(Bytes.sliced(at, std::min(LanguageCacheHashBlock, Bytes.size() - at)));
    return hasher.Value();
}

bool LanguageCacheFileHash(const QString &Path, qint64 &Size, quint64 &Hash)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A block at a time through one buffer: a large file costs no memory.
    QByteArray block(LanguageCacheHashBlock, Qt::Uninitialized);
    TLanguageCacheHasher hasher;
    qint64 size = 0;
    for (;;) {
        qint64 got = 0;
        while (got < LanguageCacheHashBlock) {
            const qint64 read = file.read(block.data() + got, LanguageCacheHashBlock - got);
            if (read < 0)
                return false;
            if (read == 0)
                break;
            got += read;
        }
        if (got == 0)
            break;
        hasher.AddBlock(QByteArrayView(block).first(got));
        size += got;
        if (got < LanguageCacheHashBlock)
            break;
    }
    Size = size;
    Hash = hasher.Value();
    return true;
}

} // namespace wordmill

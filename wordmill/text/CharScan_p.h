#pragma once

// Searches over UTF-16 text eight characters at a time where the processor
// allows it: reading a language file and handing out its texts are mostly
// such searches.

#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wordmill::scan {

#if defined(__SSE2__)
// A bit pair per character of the chunk: set where the character is below
// 32 (a character minus 31, saturated at 0, is 0 exactly for 0 to 31).
inline int controlMask(__m128i chunk)
{
    return _mm_movemask_epi8(
        _mm_cmpeq_epi16(_mm_subs_epu16(chunk, _mm_set1_epi16(31)), _mm_setzero_si128()));
}

inline __m128i load(const char16_t *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}
#endif

// The first character below 32 in [p, end), or end.
inline const char16_t *FindControlChar(const char16_t *p, const char16_t *end)
{
#if defined(__SSE2__)
    for (; end - p >= 8; p += 8) {
        if (const int mask = controlMask(load(p)))
            return p + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; p < end; ++p)
        if (*p < 32)
            return p;
    return end;
}

// The first c in [p, end), or end.
inline const char16_t *FindChar(const char16_t *p, const char16_t *end, char16_t c)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; end - p >= 8; p += 8) {
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(load(p), wanted)))
            return p + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; p < end; ++p)
        if (*p == c)
            return p;
    return end;
}

// The first CR or LF in [p, end), or end.
inline const char16_t *FindLineBreak(const char16_t *p, const char16_t *end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; end - p >= 8; p += 8) {
        const __m128i chunk = load(p);
        if (const int mask = _mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf))))
            return p + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; p < end; ++p)
        if (*p == u'\r' || *p == u'\n')
            return p;
    return end;
}

// Copies size characters from `from` to `to` unless one of them is below 32;
// returns whether the copy is complete. On false, `to` holds an unspecified
// part of the text.
inline bool CopyWithoutControlChars(char16_t *to, const char16_t *from, std::size_t size)
{
#if defined(__SSE2__)
    if (size >= 8) {
        std::size_t i = 0;
        for (; size - i >= 8; i += 8) {
            const __m128i chunk = load(from + i);
            if (controlMask(chunk))
                return false;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), chunk);
        }
        if (i < size) {
            // The last eight characters, overlapping what is copied already.
            const __m128i chunk = load(from + size - 8);
            if (controlMask(chunk))
                return false;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + size - 8), chunk);
        }
        return true;
    }
#endif
    for (std::size_t i = 0; i < size; ++i) {
        if (from[i] < 32)
            return false;
        to[i] = from[i];
    }
    return true;
}

#if defined(__SSE2__)
// Bit pairs set where eight Latin-1 characters equal eight UTF-16 ones.
inline int latin1EqualMask(const char *latin1, const char16_t *text)
{
    const __m128i wide = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i *>(latin1)), _mm_setzero_si128());
    return _mm_movemask_epi8(_mm_cmpeq_epi16(wide, load(text)));
}
#endif

// Position of the first of size characters in which a Latin-1 text and a
// UTF-16 one differ, or size.
inline std::size_t MismatchLatin1(const char *latin1, const char16_t *text, std::size_t size)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; size - i >= 8; i += 8) {
        if (const int mask = latin1EqualMask(latin1 + i, text + i); mask != 0xFFFF)
            return i + std::countr_one(unsigned(mask)) / 2;
    }
#endif
    for (; i < size; ++i)
        if (text[i] != char16_t(static_cast<unsigned char>(latin1[i])))
            return i;
    return size;
}

// Whether size UTF-16 characters equal as many Latin-1 ones.
inline bool EqualsLatin1(const char16_t *text, const char *latin1, std::size_t size)
{
#if defined(__SSE2__)
    if (size >= 8) {
        std::size_t i = 0;
        for (; size - i >= 8; i += 8) {
            if (latin1EqualMask(latin1 + i, text + i) != 0xFFFF)
                return false;
        }
        // The last eight, overlapping those compared already.
        return i == size || latin1EqualMask(latin1 + size - 8, text + size - 8) == 0xFFFF;
    }
#endif
    return MismatchLatin1(latin1, text, size) == size;
}

// Order of a Latin-1 text against a UTF-16 one, by code unit, as QString
// compares: below, equal to or above 0.
inline int CompareLatin1(const char *latin1, std::size_t latin1Size, const char16_t *text,
                         std::size_t textSize)
{
    const std::size_t common = latin1Size < textSize ? latin1Size : textSize;
    const std::size_t at = MismatchLatin1(latin1, text, common);
    if (at < common)
        return int(static_cast<unsigned char>(latin1[at])) - int(text[at]);
    return latin1Size == textSize ? 0 : (latin1Size < textSize ? -1 : 1);
}

// Index of the first position where two UTF-16 texts of size characters
// differ, or size.
inline std::size_t Mismatch(const char16_t *a, const char16_t *b, std::size_t size)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; size - i >= 8; i += 8) {
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(load(a + i), load(b + i)));
        if (mask != 0xFFFF)
            return i + std::countr_one(unsigned(mask)) / 2;
    }
#endif
    for (; i < size; ++i)
        if (a[i] != b[i])
            return i;
    return size;
}

// Order of two UTF-16 texts by code unit, as QString compares: below, equal
// to or above 0.
inline int Compare(const char16_t *a, std::size_t aSize, const char16_t *b, std::size_t bSize)
{
    const std::size_t common = aSize < bSize ? aSize : bSize;
    const std::size_t at = Mismatch(a, b, common);
    if (at < common)
        return int(a[at]) - int(b[at]);
    return aSize == bSize ? 0 : (aSize < bSize ? -1 : 1);
}

// What PackLatin1 found.
enum class Packed {
    Done,        // every character copied
    NotLatin1,   // a character above 255 stops the copy
    ControlChar, // a character below 32 stops the copy
};

// Copies size characters from `from` to `to` one byte each, unless one is
// above 255 or below 32. When one stops the copy, `to` holds an unspecified
// part of the text.
inline Packed PackLatin1(char *to, const char16_t *from, std::size_t size)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const auto packChunk = [to, from](std::size_t at) {
        const __m128i chunk = load(from + at);
        // One signed comparison tells whether every character is in 32 to
        // 255: shifted down by 32 and biased by 0x8000, exactly those fall
        // below -32768 + 224.
        const __m128i biased =
            _mm_xor_si128(_mm_sub_epi16(chunk, _mm_set1_epi16(32)), _mm_set1_epi16(short(0x8000)));
        if (_mm_movemask_epi8(_mm_cmplt_epi16(biased, _mm_set1_epi16(short(0x8000 + 224)))) !=
            0xFFFF)
            return controlMask(chunk) ? Packed::ControlChar : Packed::NotLatin1;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(to + at), _mm_packus_epi16(chunk, chunk));
        return Packed::Done;
    };
    if (size >= 8) {
        for (; size - i >= 8; i += 8) {
            if (const Packed packed = packChunk(i); packed != Packed::Done)
                return packed;
        }
        // The last eight characters, overlapping what is copied already.
        return i < size ? packChunk(size - 8) : Packed::Done;
    }
#endif
    for (; i < size; ++i) {
        if (from[i] < 32)
            return Packed::ControlChar;
        if (from[i] > 255)
            return Packed::NotLatin1;
        to[i] = char(from[i]);
    }
    return Packed::Done;
}

// Widens size Latin-1 characters to UTF-16.
inline void WidenLatin1(char16_t *to, const char *from, std::size_t size)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; size - i >= 8; i += 8) {
        const __m128i wide = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i *>(from + i)), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), wide);
    }
#endif
    for (; i < size; ++i)
        to[i] = char16_t(static_cast<unsigned char>(from[i]));
}

} // namespace wordmill::scan

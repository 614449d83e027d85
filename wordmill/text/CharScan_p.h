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

} // namespace wordmill::scan

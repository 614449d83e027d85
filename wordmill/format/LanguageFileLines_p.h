#pragma once

// The lines and fields of a language file as its readers see them: shared by
// the reader of the whole file and the reader of its header.

#include <wordmill/text/CharScan_p.h>

#include <QList>
#include <QStringView>

#include <algorithm>

namespace wordmill::langfile {

// Item numbers and property numbers are 16-bit.
constexpr int MaxItemNumber = 0xFFFF;
// The writer puts this many flag bytes on a line; the reader takes up to
// MaxFlagBytesPerLine from each.
constexpr int FlagBytesPerLine = 50;
constexpr int MaxFlagBytesPerLine = 256;

using Lines = QList<QStringView>;

// A line with an integer ID: the ID and the value after the first tab.
struct IdLine
{
    int id = 0;
    QStringView value;
};

// Position of the first c in text from `from` on, or -1.
inline qsizetype findCharFrom(QStringView text, char16_t c, qsizetype from)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    const char16_t *const found = scan::FindChar(begin + from, end, c);
    return found == end ? -1 : found - begin;
}

// Position of the first tab of line, or -1; the ID before it is short, so a
// plain loop finds it sooner than a search made for long texts.
inline qsizetype tabIndex(QStringView line)
{
    const qsizetype near = std::min<qsizetype>(line.size(), 16);
    for (qsizetype i = 0; i < near; ++i)
        if (line[i] == u'\t')
            return i;
    return near == line.size() ? -1 : line.indexOf(u'\t', near);
}

Q_ALWAYS_INLINE bool parseIdLine(QStringView line, IdLine &out)
{
    // The usual ID, digits with an optional minus, too short to overflow
    // and followed by the tab, is read in the same pass that finds the tab.
    const char16_t *const begin = line.utf16();
    const char16_t *const end = begin + line.size();
    const char16_t *p = begin;
    const bool negative = p != end && *p == u'-';
    if (negative)
        ++p;
    const char16_t *const digits = p;
    const char16_t *const digitsEnd = digits + std::min<qsizetype>(end - digits, 9);
    int number = 0;
    for (; p != digitsEnd && char16_t(*p - u'0') <= 9; ++p)
        number = number * 10 + (*p - u'0');
    if (p != end && *p == u'\t' && p != digits) {
        out.id = negative ? -number : number;
        out.value = line.sliced(p - begin + 1);
        return true;
    }
    // Anything else (signs, spaces, long numbers) the way Qt reads an
    // integer.
    const qsizetype tab = tabIndex(line);
    if (tab <= 0)
        return false;
    bool ok = false;
    const int id = line.left(tab).toInt(&ok, 10);
    if (!ok)
        return false;
    out.id = id;
    out.value = line.sliced(tab + 1);
    return true;
}

inline QStringView valueOf(QStringView line)
{
    const qsizetype tab = line.indexOf(u'\t');
    return tab < 0 ? QStringView() : line.sliced(tab + 1);
}

// The line cut of spaces and control characters at both ends.
inline QStringView trimLine(QStringView line)
{
    qsizetype begin = 0, end = line.size();
    while (begin < end && line.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && line.at(end - 1).unicode() <= 32)
        --end;
    return line.sliced(begin, end - begin);
}

inline QStringView fieldView(QStringView line, QStringView key)
{
    if (key.isEmpty())
        return {};
    const qsizetype keyPos = line.indexOf(key);
    if (keyPos < 0)
        return {};
    const qsizetype start = keyPos + key.size();
    const qsizetype end = line.indexOf(u';', start);
    if (end < 0)
        return {};
    return line.sliced(start, end - start);
}

inline QStringView quotedView(QStringView line)
{
    // The usual line: the text's quotes are its first and last character.
    if (line.size() >= 2 && line.front() == u'"' && line.back() == u'"')
        return line.sliced(1, line.size() - 2);
    const qsizetype first = findCharFrom(line, u'"', 0);
    if (first < 0)
        return {};
    // A component line: the fields after the text are short, so a plain
    // loop from the end finds the closing quote soonest.
    qsizetype last = line.size() - 1;
    while (last > first && line[last] != u'"')
        --last;
    if (last <= first)
        return {};
    return line.sliced(first + 1, last - first - 1);
}

// A marker line ends a section: its value is no quoted text and holds the
// marker keyword.
inline bool isMarker(QStringView value, QStringView marker)
{
    return !value.startsWith(u'"') && value.contains(marker);
}

inline int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// ---- scanning the text

// The lines of a text, one after the other: CR LF, a lone LF or a lone CR
// ends a line, and a break at the very end starts no further line.
class LineCursor
{
public:
    explicit LineCursor(QStringView text)
        : fBegin(text.utf16()), fPos(fBegin), fEnd(fBegin + text.size())
    {
    }

    bool AtEnd() const { return fPos == fEnd; }
    QStringView Next()
    {
        const char16_t *begin = fPos;
        const char16_t *lineEnd = scan::FindLineBreak(begin, fEnd);
        fPos = lineEnd;
        if (fPos != fEnd) {
            ++fPos;
            if (*lineEnd == u'\r' && fPos != fEnd && *fPos == u'\n')
                ++fPos;
        }
        ++fIndex;
        return QStringView(begin, lineEnd - begin);
    }
    // 0-based number of the line Next returned last.
    qsizetype Index() const { return fIndex; }
    // The text from the line Next returns next to the end.
    QStringView Rest() const { return QStringView(fPos, fEnd - fPos); }

private:
    const char16_t *fBegin;
    const char16_t *fPos;
    const char16_t *fEnd;
    qsizetype fIndex = -1;
};

} // namespace wordmill::langfile

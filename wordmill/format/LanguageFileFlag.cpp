#include "LanguageFileFlag_p.h"

#include <wordmill/format/FlagBuffer.h>

#include <QBuffer>

namespace wordmill::langfile {

namespace {

// Appends the bytes of one line of a flag section to picture: the value
// after its tab, whatever its ID; a line without a tab adds nothing. bytes
// is scratch space kept across lines.
void appendFlagLine(QByteArray &picture, QByteArray &bytes, QStringView line)
{
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0)
        return;
    hexToBin(line.sliced(tab + 1), bytes, MaxFlagBytesPerLine);
    picture.append(bytes);
}

} // namespace

QByteArray decodeFlagLines(const Lines &lines, qsizetype from)
{
    QByteArray picture;
    QByteArray bytes;
    for (qsizetype i = qMax<qsizetype>(from, 0); i < lines.size(); ++i)
        appendFlagLine(picture, bytes, lines.at(i));
    return picture;
}

QByteArray decodeFlagText(QStringView text)
{
    QByteArray picture;
    QByteArray bytes;
    for (LineCursor lines(text); !lines.AtEnd();)
        appendFlagLine(picture, bytes, lines.Next());
    return picture;
}

void setFlagBuffer(const QByteArray &picture)
{
    QBuffer &buffer = FlagIconBuffer();
    buffer.close();
    buffer.setData(picture);
    buffer.open(QIODevice::ReadWrite);
}

int hexToBin(QStringView Hex, QByteArray &Buf, int Max)
{
    const qsizetype pairs = Hex.size() / 2;
    const int limit = Max <= 0 ? 0 : int(qMin<qsizetype>(pairs, Max));
    Buf.resize(limit);
    int count = 0;
    for (; count < limit; ++count) {
        const int high = hexDigit(Hex.at(2 * count));
        const int low = hexDigit(Hex.at(2 * count + 1));
        if (high < 0 || low < 0)
            break;
        Buf[count] = char(high * 16 + low);
    }
    Buf.resize(count);
    return count;
}

} // namespace wordmill::langfile

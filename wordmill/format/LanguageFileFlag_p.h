#pragma once

// The flag section of a language file: its last part, the flag picture in
// hexadecimal.

#include <wordmill/format/LanguageFileLines_p.h>

#include <QByteArray>
#include <QString>

namespace wordmill::langfile {

// The picture of a flag section whose data lines start at `from`: the value
// of every later line that has a tab, whatever its ID.
QByteArray decodeFlagLines(const Lines &lines, qsizetype from);
// The flag picture of the lines of `text`: the value of every line that has
// a tab, whatever its ID.
QByteArray decodeFlagText(QStringView text);
// Makes the picture the content of the flag buffer.
void setFlagBuffer(const QByteArray &picture);

// The bytes of the hexadecimal digit pairs at the start of Hex, at most Max
// of them, into Buf; returns how many.
int hexToBin(QStringView Hex, QByteArray &Buf, int Max);

} // namespace wordmill::langfile

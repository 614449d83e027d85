#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace wordmill {

class TLanguageExport;
class TLanguageImport;

// A file format in which languages are exchanged with translators and other
// tools: how an import recognises and reads it, and how an export writes
// it. Each format is defined in a file of its own and registered once, in
// the list of ExchangeFormat.cpp.
struct TExchangeFormat
{
    const char *Name = nullptr;
    // Import: whether the opened file (its lines and leading settings) is
    // in this format, and the reader that merges its translations and
    // returns how many were taken. None: the format is not imported.
    bool (*Detects)(const TLanguageImport &Import) = nullptr;
    int (*Read)(TLanguageImport &Import) = nullptr;
    // Export: the file-name suffix that asks for this format (compared
    // without regard to letter case), and the writer that gives the file's
    // lines. None: the format is not exported.
    const char16_t *Suffix = nullptr;
    QStringList (*Write)(const TLanguageExport &Export) = nullptr;
    // The file is UTF-8 without a byte-order mark, its lines ending in LF,
    // whatever the engine's language-file encoding (XML formats).
    bool PlainUtf8 = false;
};

// The registered formats, in the order an import tries them.
std::span<const TExchangeFormat *const> ExchangeFormats();
// The first format that recognises an opened import's file, or null.
const TExchangeFormat *ImportFormatOf(const TLanguageImport &Import);
// The format an export to FileName writes: the one whose suffix the name
// has, else the lexicon file.
const TExchangeFormat &ExportFormatFor(const QString &FileName);

// The formats, each defined in the file of its name.
extern const TExchangeFormat LexiconFileFormat;
extern const TExchangeFormat LanguageFileFormat;
extern const TExchangeFormat TextListFormat;
extern const TExchangeFormat TsFormat;
extern const TExchangeFormat PoFormat;
extern const TExchangeFormat PotFormat;
extern const TExchangeFormat Xliff12Format;
extern const TExchangeFormat Xliff20Format;

} // namespace wordmill

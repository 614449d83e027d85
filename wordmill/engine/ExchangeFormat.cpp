#include "ExchangeFormat_p.h"

namespace wordmill {

namespace {

// The registry: a new format is its file and one line here. The order
// counts where two formats recognise the same file.
constexpr const TExchangeFormat *Formats[] = {
    &TsFormat,
    &PoFormat,
    &PotFormat,
    &Xliff12Format,
    &Xliff20Format,
    &LexiconFileFormat,
    &LanguageFileFormat,
    &TextListFormat,
};

} // namespace

std::span<const TExchangeFormat *const> ExchangeFormats()
{
    return Formats;
}

const TExchangeFormat *ImportFormatOf(const TLanguageImport &Import)
{
    for (const TExchangeFormat *format : Formats)
        if (format->Detects && format->Read && format->Detects(Import))
            return format;
    return nullptr;
}

const TExchangeFormat &ExportFormatFor(const QString &FileName)
{
    for (const TExchangeFormat *format : Formats)
        if (format->Suffix && format->Write &&
            FileName.endsWith(u'.' + QString::fromUtf16(format->Suffix), Qt::CaseInsensitive))
            return *format;
    return LexiconFileFormat;
}

} // namespace wordmill

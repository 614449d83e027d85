// Import of a language: the file is opened and the exchange format that
// recognises it merges its translations into the engine's data.

#include <wordmill/engine/WordmillEngineCore.h>

#include <wordmill/engine/ExchangeFormat_p.h>
#include <wordmill/engine/LanguageImport_p.h>
#include <wordmill/engine/TranslatorRegistry.h>

namespace wordmill {

int TWordmillCore::ImportFromFile(const QString &FileName, bool ToCurrentLanguage)
{
    // Qt's lookups see the import's translations all at once, at its end.
    TTranslatorRegistry::TBatch batch;
    TLanguageImport import(*this, FileName, ToCurrentLanguage);
    if (!import.Open())
        return 0;
    const TExchangeFormat *format = ImportFormatOf(import);
    return format ? format->Read(import) : 0;
}

void TWordmillCore::NameCurrentLanguage(const QString &Name, const QString &Code)
{
    fCurrentLanguage = Name;
    fCurrentLangISO = Code;
}

} // namespace wordmill

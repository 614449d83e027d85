// Import of a language: a lexicon file or language file, a text list, or a
// packed multi-language file, merged into the engine's translation data
// without overwriting what the language translates itself. The run itself
// and its formats are TLanguageImport's.

#include <wordmill/engine/WordmillEngineCore.h>

#include <wordmill/engine/LanguageImport.h>
#include <wordmill/engine/TranslatorRegistry.h>

namespace wordmill {

int TWordmillCore::ImportFromFile(const QString &FileName, bool ToCurrentLanguage)
{
    // Qt's lookups see the import's translations all at once, at its end.
    TTranslatorRegistry::TBatch batch;
    return TLanguageImport(*this, FileName, ToCurrentLanguage).Run();
}

void TWordmillCore::NameCurrentLanguage(const QString &Name, const QString &Code)
{
    fCurrentLanguage = Name;
    fCurrentLangISO = Code;
}

} // namespace wordmill

#pragma once

#include <wordmill/engine/FormLexiconTables.h>
#include <wordmill/stores/LangIDs.h>

#include <QString>

namespace wordmill {

class TLangFormLexicon;
class TWordmillCore;

// What an engine asks of its form lexicon, the library's own texts
// (TLangFormLexicon): an item, the built-in table of a language, and which
// built-in language is loaded. The engine holds its form lexicon through
// this interface, so it needs no header of the lexicons that in turn refer
// to the engine.
class TFormTexts
{
public:
    virtual ~TFormTexts() = default;

    // Text of item Index in the current language; empty when not defined.
    virtual QString GetItem(int Index) = 0;
    virtual void LoadLang(const TInternalLangDefs &StringArray) = 0;
    // Whether Lang or Code names a built-in language; loads its table when
    // LoadDefs is true.
    virtual bool InternalLanguages(const QString &Lang, const QString &Code, bool LoadDefs) = 0;
    virtual const TLangIDs &InternalLanguage() const = 0;
    // The name the lexicon is kept under in stores and files
    // (owner.component).
    virtual QString StoredName() const = 0;
};

// Creates the form lexicon of Engine, bound to it, and returns it as the
// engine's texts; Lexicon receives the same object as the lexicon. Freeing
// the texts frees the lexicon.
TFormTexts *CreateFormLexicon(TWordmillCore *Engine, TLangFormLexicon *&Lexicon);

} // namespace wordmill

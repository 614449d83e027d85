#pragma once

#include <QString>

namespace wordmill {

class TLanguageImport;

// Lexicon files name the language their texts are translated from.
inline const QString ReferenceLanguageKey = QStringLiteral("%REF_LANG=");

// Reads a file in the language-file layout (a language file or a lexicon
// file) into the import's target language: component lines some client
// knows, lexicon items, smart strings and the flag, each only where the
// language has no translation of its own. Saves the language and switches
// to it unless the editor is open. Returns how many translations were taken.
int ReadLanguageFileLayout(TLanguageImport &Import);

} // namespace wordmill

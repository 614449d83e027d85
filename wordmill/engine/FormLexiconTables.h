#pragma once

#include <QString>

#include <array>

namespace wordmill {

// One built-in table of the library's own texts: element 0 the language's
// name, element 1 its ISO 639-1 code, the rest the items from 0 on.
using TInternalLangDefs = std::array<QString, 56>;
// Positions in a table: the name, the code, and where item 0 starts.
inline constexpr int InternalLangNameAt = 0;
inline constexpr int InternalLangCodeAt = 1;
inline constexpr int FirstInternalItemAt = 2;

const TInternalLangDefs &EnglishDefs();
const TInternalLangDefs &CzechDefs();
const TInternalLangDefs &SlovakDefs();
const TInternalLangDefs &ItalianDefs();

} // namespace wordmill

#pragma once

#include <QString>

namespace wordmill {

/// The pseudo-translation of a design text, for checking that a program
/// collects every text and leaves room for longer translations: letters
/// accented, about 40 % added as a tail of 'ō', the whole in brackets
/// ("Save" -> "[Ŝàvé ōōō]"). What a program or a markup needs stays as it
/// is: placeholders (%1..%99, %n, %Ln, %L1, printf conversions, %%), the
/// letter after an accelerator marker '&' (so the key stays the same),
/// entities ("&amp;"), tags ("<b>"), and leading and trailing tags stay
/// outside the brackets, so a rich text stays rich. Each plural form is
/// pseudo-translated on its own; an empty text stays empty.
QString PseudoText(const QString &Text);

} // namespace wordmill

/*
 * Cuts overlong widget texts to the display cap and logs each cut.
 */
#include "DisplayText.h"

#include <wordmill/diagnostics/Logging.h>

namespace wordmill {

QString CapDisplayText(const QString &text, const QString &target)
{
    if (text.size() <= MaxDisplayTextLength)
        return text;
    qsizetype length = MaxDisplayTextLength;
    // A high surrogate at index 65535 would lose its partner, so the cut moves back to 65535
    // characters.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    qCWarning(lcWordmill, "The text for %ls has %lld characters; only the first %lld are shown",
              qUtf16Printable(target), qlonglong(text.size()), qlonglong(length));
    return text.left(length);
}

} // namespace wordmill

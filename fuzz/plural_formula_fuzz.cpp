// Feeds arbitrary text to the reader of gettext's "Plural-Forms" and
// evaluates what it accepts for some counts and against a language's rules.

#include <wordmill/text/PluralFormula.h>
#include <wordmill/text/PluralRules.h>

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace wordmill;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    TPluralFormula formula;
    QString error;
    if (!formula.Parse(text, &error))
        return 0;
    for (quint64 n : {0ull, 1ull, 2ull, 5ull, 11ull, 101ull, 18446744073709551615ull})
        if (formula.FormIndex(n) < 0 || formula.FormIndex(n) >= formula.FormCount())
            __builtin_trap();
    (void)formula.FormsFor(TPluralRules::For(u"ru"_s));
    return 0;
}

// Reads arbitrary bytes as the catalog of a language file, as the command-line
// tool does before it checks, counts or compares a language: every text and
// every problem must name a line of the file, every key must be found again,
// and the checks of a translation against its original must hold on any text.

#include <wordmill/format/LanguageCatalog_p.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/TextLines.h>
#include <wordmill/text/TranslationCheck_p.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace wordmill;
using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray Bytes(reinterpret_cast<const char *>(Data), qsizetype(Size));
    const QString Text = DecodeText(Bytes);
    const qsizetype Lines = SplitTextLines(Text).size();

    TLanguageCatalog Catalog;
    if (!Catalog.ReadText(Text))
        return 0;
    if (Catalog.HeaderLine() < 0 || Catalog.HeaderLine() > Lines)
        __builtin_trap();
    for (const TLanguageCatalog::TEntry &Entry : Catalog.Entries()) {
        if (Entry.Line < 1 || Entry.Line > Lines || !Catalog.Find(Entry.Key))
            __builtin_trap();
        QString Original = Entry.Original.isEmpty() ? Entry.Text : Entry.Original;
        QString Translation = Entry.Text;
        DecodeControlChars(Original);
        DecodeControlChars(Translation);
        CheckTranslation(Original, Translation, Catalog.Header().Code);
    }
    for (const TLanguageCatalog::TProblem &Problem : Catalog.Problems())
        if (Problem.Line < 0 || Problem.Line > Lines || Problem.Kind.isEmpty())
            __builtin_trap();
    return 0;
}

// Feeds arbitrary bytes to ImportFromFile as a gettext catalog (.po), into
// a new language and into the current one, with a translator that
// registers the texts it does not know. What the catalog reader takes, it
// writes back in a form it reads again to the same entries.

#include "ImportFuzzWorld.h"

#include <wordmill/format/PoCatalog_p.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

bool sameEntries(const wordmill::TPoEntry &a, const wordmill::TPoEntry &b)
{
    return a.HasContext == b.HasContext && a.Context == b.Context && a.Id == b.Id &&
           a.HasPlural == b.HasPlural && a.IdPlural == b.IdPlural && a.Strings == b.Strings &&
           a.Obsolete == b.Obsolete && a.Flags == b.Flags;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    wordmill::TPoCatalog catalog;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (catalog.Read(text)) {
        wordmill::TPoCatalog again;
        if (!again.Read(catalog.Write()) || again.Entries.size() != catalog.Entries.size())
            std::abort();
        for (qsizetype i = 0; i < catalog.Entries.size(); ++i)
            if (!sameEntries(catalog.Entries.at(i), again.Entries.at(i)))
                std::abort();
    }

    import_fuzz::World world(false);
    world.translator->SetRegisterImportedTexts(true);
    world.Import(data, size, false, u"import.po"_s);
    world.engine->Translate(u"de"_s);
    world.Import(data, size, true, u"import.po"_s);
    (void)QCoreApplication::translate("QDialog", "%n file(s)", "verb", 3);
    return 0;
}

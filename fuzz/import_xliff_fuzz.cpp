// Feeds arbitrary bytes to ImportFromFile as XLIFF, version 1.2 (.xlf) and
// 2.0 (.xliff) alike, into a new language and into the current one, with a
// translator that registers the texts it does not know.

#include "ImportFuzzWorld.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    import_fuzz::World world(false);
    world.translator->SetRegisterImportedTexts(true);
    world.Import(data, size, false, u"import.xlf"_s);
    world.engine->Translate(u"de"_s);
    world.Import(data, size, true, u"import.xliff"_s);
    (void)QCoreApplication::translate("QDialog", "%n file(s)", "verb", 3);
    return 0;
}

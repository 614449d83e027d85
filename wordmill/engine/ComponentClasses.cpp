/*
 * Registers the factories that let stored form definitions create the two non-visual component
 * classes by class name, each made with the owner it is given.
 */
#include "ComponentClasses_p.h"

#include <wordmill/components/FormReader.h>
#include <wordmill/engine/DesignedLexicon.h>
#include <wordmill/engine/ResourcesTranslator.h>

using namespace Qt::StringLiterals;

namespace wordmill {

void RegisterCoreComponentClasses()
{
    // The static flag makes every call after the first return at once, so each class name is
    // registered only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    TFormReader::RegisterClass(u"TDesignedLexicon"_s, [](QObject *owner, QObject *) -> QObject * {
        return new TDesignedLexicon(owner);
    });
    TFormReader::RegisterClass(u"TCustomResourcesTranslator"_s,
                               [](QObject *owner, QObject *) -> QObject * {
                                   return new TCustomResourcesTranslator(owner);
                               });
}

} // namespace wordmill

#include "ComponentNames.h"

#include <wordmill/components/Component.h>

namespace wordmill {

QString QualifiedName(const QObject *Component)
{
    // Lookups by lexicon ask for the same component's name over and over:
    // the last answer is kept while no component's owner or name changed.
    struct Last
    {
        const QObject *component = nullptr;
        quint64 generation = 0;
        QString qualified;
    };
    thread_local Last last;
    const quint64 generation = ComponentNamesGeneration();
    if (Component && last.component == Component && last.generation == generation)
        return last.qualified;
    const QObject *owner = Component ? ComponentOwner(Component) : nullptr;
    if (!owner)
        return QString();
    const QString ownerName = owner->objectName();
    const QString name = Component->objectName();
    last = Last{Component, generation, name.isEmpty() ? ownerName : ownerName + u'.' + name};
    return last.qualified;
}

} // namespace wordmill

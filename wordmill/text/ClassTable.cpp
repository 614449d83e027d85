/*
 * Matches an object against key-and-class rows through Qt's meta-object inheritance test.
 */
#include "ClassTable.h"

#include <QMetaObject>
#include <QObject>

namespace wordmill {

bool MatchesClassEntry(const QObject *Obj, int Key, std::span<const TClassEntry> Table)
{
    if (!Obj)
        return false;
    const QMetaObject *Meta = Obj->metaObject();
    for (const TClassEntry &Entry : Table) {
        // A row whose Class is null is skipped, whatever its key.
        if (Entry.Key == Key && Entry.Class && Meta->inherits(Entry.Class))
            return true;
    }
    return false;
}

} // namespace wordmill

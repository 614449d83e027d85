#include "DesignChanges.h"

#include <wordmill/format/LanguageCatalog_p.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

QList<TDesignChange> DesignChanges(const TLanguageCatalog &Old, const TLanguageCatalog &New)
{
    QList<TDesignChange> changes;
    // A pair's key holds its design text, so a changed pair shows as
    // dropped and added; a text the language leaves untranslatable has none.
    const auto text = [](const TLanguageCatalog::TEntry &entry) {
        return entry.Translatable ? entry.Text : QString();
    };
    for (const TLanguageCatalog::TEntry &entry : New.Entries()) {
        if (New.Find(entry.Key) != &entry)
            continue; // a key given twice counts once, by its last line
        const TLanguageCatalog::TEntry *before = Old.Find(entry.Key);
        if (!before)
            changes << TDesignChange{
                TDesignChange::dcAdded, entry.Key, entry.Place(), {}, text(entry)};
        else if (text(*before) != text(entry))
            changes << TDesignChange{TDesignChange::dcChanged, entry.Key, entry.Place(),
                                     text(*before), text(entry)};
    }
    for (const TLanguageCatalog::TEntry &entry : Old.Entries())
        if (Old.Find(entry.Key) == &entry && !New.Find(entry.Key))
            changes << TDesignChange{
                TDesignChange::dcDropped, entry.Key, entry.Place(), text(entry), {}};
    return changes;
}

QString DesignChangeName(TDesignChange::TKind Kind)
{
    switch (Kind) {
    case TDesignChange::dcAdded:
        return u"added"_s;
    case TDesignChange::dcChanged:
        return u"changed"_s;
    case TDesignChange::dcDropped:
        return u"dropped"_s;
    }
    return {};
}

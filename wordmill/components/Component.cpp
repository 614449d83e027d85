/*
 * Keeps a process-wide table, beside the objects themselves, of each component's owner, the
 * components it owns and its loading and destroying flags. SetComponentOwner links both sides. The
 * first record made for an object connects its destroyed signal to forget, which erases the record
 * and takes it out of its owner's list. The loading and destroying flags pass down the owned tree.
 * A generation counter goes up on any change of owner, object name or destruction, so a caller
 * comparing ComponentNamesGeneration values can tell that names may have changed.
 */
#include "Component.h"

#include <QHash>
#include <QPointer>

#include <atomic>

namespace wordmill {

namespace {

struct ComponentRecord
{
    // QPointer fields turn null when their object is destroyed, so a dead owner or owned entry
    // reads as null and is never a dangling pointer.
    QPointer<QObject> owner;
    QList<QPointer<QObject>> owned;
    bool loading = false;
    bool destroying = false;
    bool watched = false;
};

std::atomic<quint64> namesGeneration{0};

void namesChanged()
{
    namesGeneration.fetch_add(1, std::memory_order_relaxed);
}

QHash<const QObject *, ComponentRecord> &records()
{
    static QHash<const QObject *, ComponentRecord> table;
    return table;
}

void forget(const QObject *object)
{
    // The address may come back as another object.
    namesChanged();
    auto &table = records();
    auto it = table.find(object);
    if (it == table.end())
        return;
    if (QObject *owner = it->owner) {
        auto ownerIt = table.find(owner);
        if (ownerIt != table.end())
            ownerIt->owned.removeIf([object](const QPointer<QObject> &p) {
                return p.isNull() || p.data() == object;
            });
    }
    table.erase(it);
}

ComponentRecord &recordOf(QObject *object)
{
    ComponentRecord &record = records()[object];
    // The watched flag makes the signal connections once per record; after forget erases a record,
    // a new record for the same address connects again.
    if (!record.watched) {
        record.watched = true;
        // The captured raw pointer is only used as a table key here, never dereferenced.
        QObject::connect(object, &QObject::destroyed, [object] { forget(object); });
        QObject::connect(object, &QObject::objectNameChanged, [] { namesChanged(); });
    }
    return record;
}

const ComponentRecord *findRecord(const QObject *object)
{
    auto &table = records();
    auto it = table.constFind(object);
    return it == table.constEnd() ? nullptr : &*it;
}

} // namespace

void SetComponentOwner(QObject *component, QObject *owner)
{
    if (!component)
        return;
    ComponentRecord &record = recordOf(component);
    if (record.owner == owner)
        return;
    namesChanged();
    if (QObject *old = record.owner) {
        // The component is taken out of its previous owner's list before joining the new one, so
        // it is never listed under two owners.
        recordOf(old).owned.removeIf([component](const QPointer<QObject> &p) {
            return p.isNull() || p.data() == component;
        });
    }
    record.owner = owner;
    if (owner) {
        ComponentRecord &ownerRecord = recordOf(owner);
        ownerRecord.owned.append(component);
        // A component that joins an owner which is loading becomes loading too, and so matches its
        // siblings.
        if (ownerRecord.loading)
            recordOf(component).loading = true;
    }
}

QObject *ComponentOwner(const QObject *component)
{
    const ComponentRecord *record = findRecord(component);
    return record ? record->owner.data() : nullptr;
}

quint64 ComponentNamesGeneration()
{
    return namesGeneration.load(std::memory_order_relaxed);
}

QList<QObject *> OwnedComponents(const QObject *owner)
{
    QList<QObject *> result;
    if (const ComponentRecord *record = findRecord(owner)) {
        result.reserve(record->owned.size());
        for (const QPointer<QObject> &p : record->owned)
            if (p)
                result.append(p.data());
    }
    return result;
}

bool IsComponentLoading(const QObject *component)
{
    const ComponentRecord *record = findRecord(component);
    return record && record->loading;
}

void SetComponentLoading(QObject *component, bool loading)
{
    if (!component)
        return;
    recordOf(component).loading = loading;
    // Recurses down the owned tree, so setting the flag on a form also sets it on everything it
    // owns.
    for (QObject *owned : OwnedComponents(component))
        SetComponentLoading(owned, loading);
}

bool IsComponentDestroying(const QObject *component)
{
    const ComponentRecord *record = findRecord(component);
    return record && record->destroying;
}

void MarkComponentDestroying(QObject *component)
{
    if (!component)
        return;
    ComponentRecord &record = recordOf(component);
    // A component already marked ends the recursion, so repeated calls add nothing and an
    // ownership cycle cannot recurse forever.
    if (record.destroying)
        return;
    record.destroying = true;
    for (QObject *owned : OwnedComponents(component))
        MarkComponentDestroying(owned);
}

TComponent::TComponent(QObject *owner) : QObject(owner)
{
    SetComponentOwner(this, owner);
}

TComponent::~TComponent()
{
    // Runs before the QObject base destructor deletes the children, so owned components already
    // report IsComponentDestroying while they are torn down.
    MarkComponentDestroying(this);
}

} // namespace wordmill

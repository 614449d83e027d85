/*
 * Keeps the binding table one client builds in a full pass and replays on later language switches.
 * Begin or Clear bumps a generation number. A replay takes the entries out and returns them with
 * the generation it saw, so entries taken before a rebuild are dropped. Matches compares the live
 * components with the entries before a replay may start.
 */
#include "BindingTable.h"

namespace wordmill {

void TBindingTable::Begin()
{
    // Begin keeps the vector's capacity for the rebuild, whereas Clear also releases it.
    ++fGeneration;
    fEntries.clear();
    fValid = false;
}

void TBindingTable::Clear()
{
    ++fGeneration;
    fEntries.clear();
    fEntries.shrink_to_fit();
    fValid = false;
}

TBindingTable::TEntry &TBindingTable::AddEntry(QObject *Component)
{
    TEntry &entry = fEntries.emplace_back();
    entry.Component = Component;
    entry.Name = Component ? Component->objectName() : QString();
    return entry;
}

void TBindingTable::ReturnEntries(std::vector<TEntry> &&Entries, quint64 Generation)
{
    // A mismatch means Begin or Clear ran during the replay, so the newer table is kept and
    // Entries is dropped.
    if (Generation == fGeneration)
        fEntries = std::move(Entries);
}

bool TBindingTable::Matches(const QList<QObject *> &Components) const
{
    // An unfinished table, or a different number of components, never matches.
    if (!fValid || qsizetype(fEntries.size()) != Components.size())
        return false;
    for (qsizetype i = 0; i < Components.size(); ++i) {
        const TEntry &entry = fEntries[size_t(i)];
        QObject *component = Components.at(i);
        // A destroyed component leaves a null pointer behind, so a new object
        // at the same address never passes for it.
        if (entry.Component.data() != component || component->objectName() != entry.Name)
            return false;
        // A changed number of list items, counted again through the item list the entry recorded,
        // invalidates the table.
        if (entry.Shape && entry.Shape->Count(component) != entry.BuiltShape)
            return false;
    }
    return true;
}

} // namespace wordmill

/*
 * Stores the texts of one lexicon in append-only positions. ItemPointer maps an item number to a
 * position, and Items, Descent and PositionOwner are parallel arrays indexed by that position.
 * Position 0 is a sentinel with an empty text and descent 255, so a pointer of 0 means "not
 * included". Add always appends a new position, while Write, Change and Remove work in place. Only
 * Clear rebuilds the arrays and gives positions back.
 */
#include "IndexedItems.h"

#include <wordmill/stores/Descent.h>

#include <algorithm>

namespace wordmill {

namespace {

// The pointer table starts with 32 entries and grows to the item number plus 64 entries.
constexpr int InitialPointerCapacity = 32;
constexpr int PointerGrowth = 64;
// Clear shrinks the table back to 32 entries only above 1024 entries. A smaller table is kept at
// its size and zeroed.
constexpr int PointerShrinkThreshold = 1024;

} // namespace

TIndexedItems::TIndexedItems(const QString &name) : fListName(name)
{
    SetPointerCapacity(InitialPointerCapacity);
    // The sentinel is pushed onto all three parallel arrays, so position n means the same entry in
    // each of them.
    Items.append(QString());
    Descent.AddWord(DescentNone);
    PositionOwner.push_back(-1);
}

void TIndexedItems::SetPointerCapacity(int capacity)
{
    // The table's length follows the capacity rule; the storage behind it
    // grows geometrically so that ascending additions stay linear.
    const auto wanted = static_cast<std::size_t>(capacity);
    if (wanted > ItemPointer.capacity())
        ItemPointer.reserve(std::max(wanted, ItemPointer.capacity() * 2));
    // The new entries are 0, which means "not included".
    ItemPointer.resize(wanted, 0);
}

int TIndexedItems::PositionOf(int itemNr) const
{
    // Add raises the capacity before it raises MaxAddress, so any number up to MaxAddress indexes
    // inside ItemPointer.
    if (itemNr < 0 || itemNr > MaxAddress)
        return 0;
    return ItemPointer[itemNr];
}

QString TIndexedItems::Get(int itemNr) const
{
    const int position = PositionOf(itemNr);
    return position ? Items.at(position) : QString();
}

QString TIndexedItems::Get(int itemNr, quint16 &langDescent) const
{
    const int position = PositionOf(itemNr);
    langDescent = position ? Descent.GetWord(position) : DescentNone;
    return position ? Items.at(position) : QString();
}

bool TIndexedItems::IsIncluded(int itemNr) const
{
    return PositionOf(itemNr) != 0;
}

bool TIndexedItems::IsGlobal(int itemNr) const
{
    return IsGlobalDescent(LangDescent(itemNr));
}

int TIndexedItems::IndexOf(const QString &text) const
{
    if (text.isEmpty())
        return -1;
    // The scan starts at 1 to skip the sentinel. Example: item 5 is added as "Open" and later as
    // "OPEN". The first position is abandoned, so the second one answers 5.
    for (qsizetype position = 1; position < Items.size(); ++position) {
        const int owner = PositionOwner[position];
        if (owner >= 0 && Items.at(position).compare(text, Qt::CaseInsensitive) == 0)
            return owner;
    }
    return -1;
}

void TIndexedItems::Add(int itemNr, const QString &text, quint16 langDescent)
{
    // Items.size() counts the sentinel too, so a size of 65536 means 65535 positions are already
    // used, and the next position would not fit in 16 bits.
    if (itemNr < 0 || itemNr > MaxItemNumber || Items.size() > MaxPositions)
        return;
    if (itemNr >= PointerCapacity())
        SetPointerCapacity(itemNr + PointerGrowth);
    if (itemNr > MaxAddress)
        MaxAddress = quint16(itemNr);
    // The item's old position loses its owner, so IndexOf no longer reports it. Its text stays
    // stored.
    if (const int abandoned = ItemPointer[itemNr])
        PositionOwner[abandoned] = -1;

    // The current size is the index the text, the descent word and the owner are about to get.
    const auto position = quint16(Items.size());
    Items.append(text);
    Descent.AddWord(langDescent);
    PositionOwner.push_back(itemNr);
    ItemPointer[itemNr] = position;
}

void TIndexedItems::Reserve(int count)
{
    // The limit includes the sentinel's slot, and a negative count reserves nothing more.
    const qsizetype wanted =
        std::min<qsizetype>(Items.size() + std::max(count, 0), MaxPositions + 1);
    Items.reserve(wanted);
    PositionOwner.reserve(std::size_t(wanted));
}

void TIndexedItems::Write(int itemNr, const QString &text, quint16 langDescent)
{
    // An included item keeps its position, so no slot is used up.
    if (const int position = PositionOf(itemNr)) {
        Items[position] = text;
        Descent.RewriteWord(position, langDescent);
    } else {
        Add(itemNr, text, langDescent);
    }
}

void TIndexedItems::Change(int itemNr, const QString &text)
{
    if (const int position = PositionOf(itemNr))
        Items[position] = text;
}

void TIndexedItems::Remove(int itemNr)
{
    const int position = PositionOf(itemNr);
    if (!position)
        return;
    // The slot stays handed out, so Count still includes it and Add cannot reuse it.
    Items[position].clear();
    Descent.RewriteWord(position, DescentNone);
    PositionOwner[position] = -1;
    ItemPointer[itemNr] = 0;
}

void TIndexedItems::Clear()
{
    MaxAddress = 0;
    // Example: after item 2000 was added, the table holds 2064 entries and drops back to 32.
    if (PointerCapacity() > PointerShrinkThreshold) {
        ItemPointer.assign(InitialPointerCapacity, 0);
        ItemPointer.shrink_to_fit();
    } else {
        std::fill(ItemPointer.begin(), ItemPointer.end(), 0);
    }
    Items.clear();
    // The sentinel is rebuilt so that position 0 again holds an empty text and descent 255.
    Items.append(QString());
    Descent.Clear();
    Descent.AddWord(DescentNone);
    PositionOwner.assign(1, -1);
}

void TIndexedItems::NewLanguage()
{
    Descent.InheritAll();
}

quint16 TIndexedItems::LangDescent(int itemNr) const
{
    const int position = PositionOf(itemNr);
    return position ? Descent.GetWord(position) : DescentNone;
}

void TIndexedItems::SetLangDescent(int itemNr, quint16 langDescent)
{
    if (const int position = PositionOf(itemNr))
        Descent.RewriteWord(position, langDescent);
}

} // namespace wordmill

#include "NamedObjectList.h"

#include <QHashFunctions>

namespace wordmill::detail {

void ChunkCounts::Rebuild(const std::vector<int> &sizes)
{
    const auto n = static_cast<int>(sizes.size());
    fTree.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        fTree[i] += sizes[i - 1];
        const int parent = i + (i & -i);
        if (parent <= n)
            fTree[parent] += fTree[i];
    }
    fTopBit = 0;
    if (n > 0) {
        fTopBit = 1;
        while (fTopBit <= n / 2)
            fTopBit *= 2;
    }
}

void ChunkCounts::Append(int size)
{
    if (fTree.empty())
        fTree.push_back(0);
    // Node i holds the chunks after i - lowbit(i) up to i: those before the
    // new one are summed from the tree as it stands.
    const int i = static_cast<int>(fTree.size());
    fTree.push_back(size + Before(i - 1) - Before(i - (i & -i)));
    if (fTopBit == 0)
        fTopBit = 1;
    else if (fTopBit * 2 <= i)
        fTopBit *= 2;
}

void ChunkCounts::Adjust(int chunk, int delta)
{
    const auto size = static_cast<int>(fTree.size());
    for (int i = chunk + 1; i < size; i += i & -i)
        fTree[i] += delta;
}

int ChunkCounts::Before(int chunk) const
{
    int sum = 0;
    for (int i = chunk; i > 0; i -= i & -i)
        sum += fTree[i];
    return sum;
}

std::pair<int, int> ChunkCounts::Locate(int index) const
{
    // Descend the tree: `position` ends as the number of whole chunks whose
    // entries all come before `index`, which is the 0-based chunk holding it.
    const auto size = static_cast<int>(fTree.size());
    int position = 0;
    int remaining = index;
    for (int step = fTopBit; step > 0; step /= 2) {
        const int next = position + step;
        if (next < size && fTree[next] <= remaining) {
            position = next;
            remaining -= fTree[next];
        }
    }
    return {position, remaining};
}

quint32 HashSlots::Hash(QStringView s)
{
    // Seeded per process: a crafted language file cannot line its texts up
    // on one chain of slots.
    static const size_t seed = QHashSeed::globalSeed();
    return quint32(qHashBits(s.data(), size_t(s.size()) * sizeof(QChar), seed));
}

quint32 HashSlots::Hash(const TCompactText &s)
{
    // Lookups hash UTF-16.
    TCompactText::TWideBuffer buffer;
    return Hash(s.Utf16In(buffer));
}

void HashSlots::Reset()
{
    fSlots.clear();
    fSlots.shrink_to_fit();
    fUsed = 0;
    fPending.clear();
    fPending.shrink_to_fit();
}

void HashSlots::PlacePending()
{
    Reserve(fUsed + qsizetype(fPending.size()));
    for (const Slot slot : fPending)
        Place(slot);
    fUsed += qsizetype(fPending.size());
    fPending.clear();
    fPending.shrink_to_fit();
}

void HashSlots::Reserve(qsizetype count)
{
    // At most half the slots are used, so that probes stay short.
    std::size_t wanted = 16;
    while (wanted < std::size_t(count) * 2)
        wanted *= 2;
    if (wanted <= fSlots.size())
        return;
    std::vector<Slot> old = std::move(fSlots);
    fSlots.assign(wanted, Slot{0, 0});
    for (const Slot slot : old) {
        if (slot.id)
            Place(slot);
    }
}

void HashSlots::Place(Slot slot)
{
    const std::size_t mask = fSlots.size() - 1;
    std::size_t i = slot.hash & mask;
    while (fSlots[i].id)
        i = (i + 1) & mask;
    fSlots[i] = slot;
}

void HashSlots::Insert(quint32 id, quint32 hash)
{
    if (std::size_t(fUsed + 1) * 2 > fSlots.size())
        Reserve(fUsed + 1);
    Place(Slot{id + 1, hash});
    ++fUsed;
}

void HashSlots::Remove(quint32 id, quint32 hash)
{
    if (fSlots.empty())
        return;
    const std::size_t mask = fSlots.size() - 1;
    std::size_t i = hash & mask;
    while (fSlots[i].id && fSlots[i].id != id + 1)
        i = (i + 1) & mask;
    if (!fSlots[i].id)
        return;
    // Backward shift: move later entries of the run into the hole so that
    // every entry stays reachable from its home slot.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & mask; fSlots[j].id; j = (j + 1) & mask) {
        const std::size_t home = fSlots[j].hash & mask;
        const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (movable) {
            fSlots[hole] = fSlots[j];
            hole = j;
        }
    }
    fSlots[hole] = Slot{0, 0};
    --fUsed;
}

} // namespace wordmill::detail

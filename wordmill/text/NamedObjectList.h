#pragma once

#include <wordmill/text/CompactText.h>

#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace wordmill {

namespace detail {

// Running totals over the sizes of consecutive chunks (a Fenwick tree), so
// that the chunk holding the n-th entry and the number of entries before a
// chunk are both found in logarithmic time.
class ChunkCounts
{
public:
    void Rebuild(const std::vector<int> &sizes);
    // Adds a chunk of `size` entries after the last one.
    void Append(int size);
    void Adjust(int chunk, int delta);
    // Number of entries in the chunks before `chunk`.
    int Before(int chunk) const;
    // The chunk holding entry `index` and the entry's offset inside it;
    // `index` must be below the total.
    std::pair<int, int> Locate(int index) const;

private:
    std::vector<int> fTree; // 1-based; fTree[0] is unused
    int fTopBit = 0;
};

// An open-addressing table of entry numbers, found by the hash of their
// strings. It keeps no strings itself, only each entry's hash beside its
// number: a probe compares hashes without visiting the entry, and the table
// grows without asking for any string again. The owner tells whether an
// entry holds a given string.
class HashSlots
{
public:
    static quint32 Hash(QStringView s);
    // The hash of the text's UTF-16 form.
    static quint32 Hash(const TCompactText &s);

    bool IsBuilt() const { return !fSlots.empty(); }
    // Hashes kept for a table not made yet: a list that grows by appends
    // hashes each string while it is at hand, and the table is made in one
    // go, at its final size, when it is first needed.
    bool HasPending() const { return !fPending.empty(); }
    void Defer(quint32 id, quint32 hash) { fPending.push_back(Slot{id + 1, hash}); }
    // Makes room for `count` kept hashes.
    void ReservePending(qsizetype count) { fPending.reserve(std::size_t(count)); }
    // Makes the table from the kept hashes (and any entries already placed).
    void PlacePending();
    void Reset();
    // Makes room for `count` entries.
    void Reserve(qsizetype count);
    // The entry holding the string, or -1. `matches(id)` compares; it is
    // asked only of entries whose hash equals `hash`.
    template <typename Matches> qint64 Find(quint32 hash, Matches matches) const;
    // Adds an entry whose string is not present yet.
    void Insert(quint32 id, quint32 hash);
    // Removes an entry.
    void Remove(quint32 id, quint32 hash);

private:
    struct Slot
    {
        quint32 id; // entry number + 1; 0 is a free slot
        quint32 hash;
    };
    void Place(Slot slot);

    std::vector<Slot> fSlots;
    qsizetype fUsed = 0;
    std::vector<Slot> fPending;
};

template <typename Matches> qint64 HashSlots::Find(quint32 hash, Matches matches) const
{
    if (fSlots.empty())
        return -1;
    const std::size_t mask = fSlots.size() - 1;
    for (std::size_t i = hash & mask; fSlots[i].id; i = (i + 1) & mask) {
        if (fSlots[i].hash == hash && matches(fSlots[i].id - 1))
            return fSlots[i].id - 1;
    }
    return -1;
}

} // namespace detail

// A sorted list of strings with one owned object per string.
//
// Strings compare with letter case significant (UTF-16 code-unit order) and
// are unique: adding a string that is present returns the index of the
// present one and adds nothing. Entries are addressed by their position in
// sort order, 0-based. Deleting an entry or clearing the list frees the
// objects.
//
// Each entry (string and object) is stored in place in a pool that never
// moves it; the sort order is kept as chunks of entry numbers with running
// totals of the chunk sizes. Adding, finding and deleting by string and
// reaching an entry by position take logarithmic time (plus a short move
// inside one chunk), and a string that sorts after every present one is
// appended without a search, so lists read from files written in key order
// build in linear time. Lookups of an object by its string go through a hash
// table. From the time the list reaches some size each new string is hashed
// as it is added; the table itself is made, at its full size, on the first
// lookup (or the first removal) and then kept up to date.
template <typename T> class TNamedObjectList
{
public:
    TNamedObjectList() = default;
    TNamedObjectList(const TNamedObjectList &) = delete;
    TNamedObjectList &operator=(const TNamedObjectList &) = delete;
    TNamedObjectList(TNamedObjectList &&) noexcept = default;
    TNamedObjectList &operator=(TNamedObjectList &&) noexcept = default;
    ~TNamedObjectList() = default;

    int Count() const { return fCount; }
    // Makes room in the hash table for `count` more strings, so that a list
    // built in one go (from a cache that knows its size) is not rehashed as
    // it grows.
    void Reserve(qsizetype count);

    // The string at `index`; an empty string outside the list.
    QString Strings(int index) const;
    // The object at `index`; null outside the list or when none is held.
    T *Objects(int index) const;

    // Position of `s`, or -1.
    int IndexOf(QStringView s) const;
    // True when `s` is present; `index` receives its position, or the
    // position it would take when absent.
    bool Find(QStringView s, int &index) const;
    // The object stored with `s`; null when `s` is absent or holds none.
    T *ObjectOf(QStringView s) const;

    // Inserts `s` with `object` at its sorted position and returns the
    // position. When `s` is present nothing is added, `object` is freed and
    // the present position is returned.
    int AddObject(const QString &s, std::unique_ptr<T> object);
    int Add(const QString &s) { return AddObject(s, nullptr); }

    // The object held with `s`, after one search: when `s` is absent it is
    // added with the object make() returns (`key`, when given, is `s` as a
    // QString to share). When `s` is present without an object, make()
    // gives it one. `inserted` tells whether `s` was added and `index`
    // receives its position.
    template <typename Make>
    T &FindOrAdd(QStringView s, Make make, bool *inserted = nullptr, int *index = nullptr,
                 const QString *key = nullptr);
    // FindOrAdd for a string made only when it is added: makeKey() returns
    // `s` as the QString or TCompactText to keep.
    template <typename MakeKey, typename Make>
    T &FindOrAddKeyed(QStringView s, MakeKey makeKey, Make make, bool *inserted = nullptr,
                      int *index = nullptr);

    // Removes the entry at `index` and frees its object; ignored outside.
    void Delete(int index);
    void Clear();
    // Frees the object held at `index`, if any, and stores `object` there.
    void ReplaceObject(int index, std::unique_ptr<T> object);

    // Calls fn(string, object) for every entry in sort order.
    template <typename Fn> void ForEach(Fn fn) const;
    // ForEach with the strings as they are kept (const TCompactText &).
    template <typename Fn> void ForEachKept(Fn fn) const;

    // Replaces the content by copies of `source`'s entries; `clone` turns a
    // const T& into a std::unique_ptr<T>. Null objects stay null.
    template <typename Clone> void AssignFrom(const TNamedObjectList &source, Clone clone);

    // Offers every string to rename(QString &) which may change it and
    // returns whether it did; then restores the sort order. When a changed
    // string meets a string already present, the changed entry wins and the
    // other one is freed, so strings stay unique. Returns whether any string
    // changed.
    template <typename Rename> bool RenameAll(Rename rename);

    // Entries per chunk of the sort order: a chunk is split in two once it
    // holds more, and bulk builds fill chunks to half of it.
    static constexpr std::size_t MaxChunk = 256;

private:
    struct Entry
    {
        TCompactText key;
        std::optional<T> object;
    };
    // A chunk of the sort order: entry numbers. A search compares strings
    // in the pool, which keeps the order small.
    using Chunk = std::vector<quint32>;

    struct Slot
    {
        int chunk = 0;
        int offset = 0;
        bool found = false;
    };

    // Lists shorter than this find strings by binary search alone.
    static constexpr int HashFrom = 32;
    static constexpr std::size_t BulkChunk = MaxChunk / 2;
    // The pool's first block holds 16 entries, block b > 0 holds 2^(b+3),
    // so the pool doubles without moving an entry.
    static constexpr int FirstBlockBits = 4;

    static std::pair<std::size_t, std::size_t> BlockOf(quint32 id);
    Q_ALWAYS_INLINE Entry &At(quint32 id) const;
    quint32 NewEntry();
    void FreeEntry(quint32 id);
    const TCompactText &KeyOf(quint32 id) const { return At(id).key; }

    Slot LowerBound(QStringView s) const;
    // LowerBound, with no search for a string that sorts after every
    // present one.
    Slot PlaceOf(QStringView s) const;
    int PositionOf(const Slot &slot) const;
    quint32 IdAt(int index) const;
    // Inserts a new entry for `s` at `slot` and returns its number.
    quint32 InsertAt(const Slot &slot, QStringView s, TCompactText key);
    void EnsureHash() const;
    void RebuildCounts();
    void ReleaseAll();
    void BuildFrom(std::vector<std::pair<TCompactText, std::optional<T>>> &&sorted);

    // Pool blocks; entries from fPoolSize on are unused, fFree lists the
    // freed ones below it.
    std::vector<std::unique_ptr<Entry[]>> fBlocks;
    quint32 fPoolSize = 0;
    std::vector<quint32> fFree;

    std::vector<Chunk> fChunks;
    detail::ChunkCounts fCounts;
    int fCount = 0;
    mutable detail::HashSlots fHash;
};

template <typename T> std::pair<std::size_t, std::size_t> TNamedObjectList<T>::BlockOf(quint32 id)
{
    if (id < (1u << FirstBlockBits))
        return {0, id};
    const int block = std::bit_width(id) - FirstBlockBits;
    return {std::size_t(block), id - (1u << (block + FirstBlockBits - 1))};
}

template <typename T>
Q_ALWAYS_INLINE typename TNamedObjectList<T>::Entry &TNamedObjectList<T>::At(quint32 id) const
{
    const auto [block, offset] = BlockOf(id);
    return fBlocks[block][offset];
}

template <typename T> quint32 TNamedObjectList<T>::NewEntry()
{
    if (!fFree.empty()) {
        const quint32 id = fFree.back();
        fFree.pop_back();
        return id;
    }
    const quint32 id = fPoolSize++;
    const auto [block, offset] = BlockOf(id);
    if (block == fBlocks.size()) {
        const std::size_t size =
            block == 0 ? (1u << FirstBlockBits) : (std::size_t(1) << (block + FirstBlockBits - 1));
        fBlocks.push_back(std::make_unique<Entry[]>(size));
    }
    return id;
}

template <typename T> void TNamedObjectList<T>::FreeEntry(quint32 id)
{
    Entry &entry = At(id);
    entry.key = TCompactText();
    entry.object.reset();
    fFree.push_back(id);
}

template <typename T> void TNamedObjectList<T>::Reserve(qsizetype count)
{
    if (count <= 0 || fCount + count < HashFrom)
        return;
    // A table not made yet stays so: the hashes wait for the first lookup,
    // as those of strings added one by one do.
    if (fHash.IsBuilt())
        fHash.Reserve(fCount + count);
    else
        fHash.ReservePending(fCount + count);
}

template <typename T> QString TNamedObjectList<T>::Strings(int index) const
{
    if (index < 0 || index >= fCount)
        return QString();
    return KeyOf(IdAt(index)).ToString();
}

template <typename T> T *TNamedObjectList<T>::Objects(int index) const
{
    if (index < 0 || index >= fCount)
        return nullptr;
    std::optional<T> &object = At(IdAt(index)).object;
    return object ? &*object : nullptr;
}

template <typename T> int TNamedObjectList<T>::IndexOf(QStringView s) const
{
    int index = -1;
    return Find(s, index) ? index : -1;
}

template <typename T> bool TNamedObjectList<T>::Find(QStringView s, int &index) const
{
    const Slot slot = LowerBound(s);
    index = PositionOf(slot);
    return slot.found;
}

template <typename T> T *TNamedObjectList<T>::ObjectOf(QStringView s) const
{
    if (fCount < HashFrom) {
        const Slot slot = LowerBound(s);
        if (!slot.found)
            return nullptr;
        std::optional<T> &object = At(fChunks[slot.chunk][slot.offset]).object;
        return object ? &*object : nullptr;
    }
    EnsureHash();
    // Equal hashes nearly always mean equal strings: the comparison is a
    // plain one of the code units.
    const qint64 id = fHash.Find(detail::HashSlots::Hash(s), [this, s](quint32 candidate) {
        return At(candidate).key.Equals(s);
    });
    if (id < 0)
        return nullptr;
    std::optional<T> &object = At(quint32(id)).object;
    return object ? &*object : nullptr;
}

template <typename T>
int TNamedObjectList<T>::AddObject(const QString &s, std::unique_ptr<T> object)
{
    const Slot slot = PlaceOf(s);
    const int position = PositionOf(slot);
    if (slot.found)
        return position;
    const quint32 id = InsertAt(slot, s, s);
    if (object)
        At(id).object.emplace(std::move(*object));
    return position;
}

template <typename T>
template <typename Make>
T &TNamedObjectList<T>::FindOrAdd(QStringView s, Make make, bool *inserted, int *index,
                                  const QString *key)
{
    return FindOrAddKeyed(
        s, [s, key] { return key ? TCompactText(*key) : TCompactText(s.toString()); }, make,
        inserted, index);
}

template <typename T>
template <typename MakeKey, typename Make>
T &TNamedObjectList<T>::FindOrAddKeyed(QStringView s, MakeKey makeKey, Make make, bool *inserted,
                                       int *index)
{
    const Slot slot = PlaceOf(s);
    if (slot.found) {
        if (inserted)
            *inserted = false;
        if (index)
            *index = PositionOf(slot);
        std::optional<T> &object = At(fChunks[slot.chunk][slot.offset]).object;
        if (!object)
            object.emplace(make());
        return *object;
    }
    const int position = PositionOf(slot);
    const quint32 id = InsertAt(slot, s, makeKey());
    if (inserted)
        *inserted = true;
    if (index)
        *index = position;
    return At(id).object.emplace(make());
}

template <typename T> void TNamedObjectList<T>::Delete(int index)
{
    if (index < 0 || index >= fCount)
        return;
    // Kept hashes would name a freed entry: the table is made first.
    if (fHash.HasPending())
        EnsureHash();
    const auto [chunkIndex, offset] = fCounts.Locate(index);
    Chunk &chunk = fChunks[chunkIndex];
    const quint32 id = chunk[offset];
    chunk.erase(chunk.begin() + offset);
    --fCount;
    if (fHash.IsBuilt())
        fHash.Remove(id, detail::HashSlots::Hash(At(id).key));
    FreeEntry(id);
    if (chunk.empty()) {
        fChunks.erase(fChunks.begin() + chunkIndex);
        RebuildCounts();
    } else {
        fCounts.Adjust(chunkIndex, -1);
    }
}

template <typename T> void TNamedObjectList<T>::ReleaseAll()
{
    fBlocks.clear();
    fPoolSize = 0;
    fFree.clear();
    fFree.shrink_to_fit();
    fChunks.clear();
    fCount = 0;
    fHash.Reset();
}

template <typename T> void TNamedObjectList<T>::Clear()
{
    ReleaseAll();
    RebuildCounts();
}

template <typename T> void TNamedObjectList<T>::ReplaceObject(int index, std::unique_ptr<T> object)
{
    if (index < 0 || index >= fCount)
        return;
    std::optional<T> &held = At(IdAt(index)).object;
    if (object)
        held.emplace(std::move(*object));
    else
        held.reset();
}

template <typename T> template <typename Fn> void TNamedObjectList<T>::ForEach(Fn fn) const
{
    for (const Chunk &chunk : fChunks) {
        for (const quint32 id : chunk) {
            Entry &entry = At(id);
            fn(std::as_const(entry.key).ToString(), entry.object ? &*entry.object : nullptr);
        }
    }
}

template <typename T> template <typename Fn> void TNamedObjectList<T>::ForEachKept(Fn fn) const
{
    for (const Chunk &chunk : fChunks) {
        for (const quint32 id : chunk) {
            Entry &entry = At(id);
            fn(std::as_const(entry.key), entry.object ? &*entry.object : nullptr);
        }
    }
}

template <typename T>
template <typename Clone>
void TNamedObjectList<T>::AssignFrom(const TNamedObjectList &source, Clone clone)
{
    if (&source == this)
        return;
    std::vector<std::pair<TCompactText, std::optional<T>>> copies;
    copies.reserve(static_cast<std::size_t>(source.fCount));
    source.ForEachKept([&](const TCompactText &key, const T *object) {
        std::optional<T> copy;
        if (object)
            copy.emplace(std::move(*clone(*object)));
        copies.emplace_back(key, std::move(copy));
    });
    BuildFrom(std::move(copies));
}

template <typename T> template <typename Rename> bool TNamedObjectList<T>::RenameAll(Rename rename)
{
    struct Renamed
    {
        QString key;
        std::optional<T> object;
        bool changed = false;
    };
    std::vector<Renamed> all;
    all.reserve(static_cast<std::size_t>(fCount));
    bool anyChanged = false;
    for (const Chunk &chunk : fChunks) {
        for (const quint32 id : chunk) {
            QString key = At(id).key.ToString();
            const bool changed = rename(key);
            anyChanged = anyChanged || changed;
            all.push_back(Renamed{std::move(key), std::nullopt, changed});
        }
    }
    if (!anyChanged)
        return false;

    std::size_t position = 0;
    for (const Chunk &chunk : fChunks) {
        for (const quint32 id : chunk)
            all[position++].object = std::move(At(id).object);
    }
    // Equal strings: the changed entry sorts first and is the one kept.
    std::stable_sort(all.begin(), all.end(), [](const Renamed &a, const Renamed &b) {
        if (const int order = QString::compare(a.key, b.key, Qt::CaseSensitive))
            return order < 0;
        return a.changed && !b.changed;
    });
    std::vector<std::pair<TCompactText, std::optional<T>>> sorted;
    sorted.reserve(all.size());
    const QString *previous = nullptr;
    for (Renamed &item : all) {
        if (previous && *previous == item.key)
            continue;
        sorted.emplace_back(TCompactText(item.key), std::move(item.object));
        previous = &item.key;
    }
    BuildFrom(std::move(sorted));
    return true;
}

template <typename T>
typename TNamedObjectList<T>::Slot TNamedObjectList<T>::LowerBound(QStringView s) const
{
    if (fChunks.empty())
        return {};
    // The first chunk whose last string is not below s holds s or the place
    // where it belongs; past every chunk, s belongs at the very end.
    const auto chunk = std::partition_point(fChunks.begin(), fChunks.end(),
                                            [this, s](const Chunk &c) {
                                                return KeyOf(c.back()).Compare(s) < 0;
                                            });
    if (chunk == fChunks.end()) {
        const auto last = static_cast<int>(fChunks.size()) - 1;
        return {last, static_cast<int>(fChunks.back().size()), false};
    }
    const auto entry = std::partition_point(chunk->begin(), chunk->end(),
                                            [this, s](quint32 id) {
                                                return KeyOf(id).Compare(s) < 0;
                                            });
    return {static_cast<int>(chunk - fChunks.begin()), static_cast<int>(entry - chunk->begin()),
            KeyOf(*entry).Equals(s)};
}

template <typename T>
typename TNamedObjectList<T>::Slot TNamedObjectList<T>::PlaceOf(QStringView s) const
{
    if (!fChunks.empty() && KeyOf(fChunks.back().back()).Compare(s) < 0)
        return {int(fChunks.size()) - 1, int(fChunks.back().size()), false};
    return LowerBound(s);
}

template <typename T> int TNamedObjectList<T>::PositionOf(const Slot &slot) const
{
    if (fChunks.empty())
        return 0;
    if (slot.chunk == int(fChunks.size()) - 1)
        return fCount - int(fChunks.back().size()) + slot.offset;
    return fCounts.Before(slot.chunk) + slot.offset;
}

template <typename T> quint32 TNamedObjectList<T>::IdAt(int index) const
{
    const auto [chunk, offset] = fCounts.Locate(index);
    return fChunks[chunk][offset];
}

template <typename T>
quint32 TNamedObjectList<T>::InsertAt(const Slot &slot, QStringView s, TCompactText key)
{
    const quint32 id = NewEntry();
    Entry &entry = At(id);
    entry.key = std::move(key);
    // Once the list reaches some size every string is hashed while it is
    // still at hand: into the table once there is one, else kept for it.
    if (fHash.IsBuilt()) {
        fHash.Insert(id, detail::HashSlots::Hash(s));
    } else if (fCount + 1 >= HashFrom) {
        if (!fHash.HasPending()) {
            for (const Chunk &chunk : fChunks) {
                for (const quint32 present : chunk)
                    fHash.Defer(present, detail::HashSlots::Hash(KeyOf(present)));
            }
        }
        fHash.Defer(id, detail::HashSlots::Hash(s));
    }
    ++fCount;
    if (fChunks.empty()) {
        fChunks.emplace_back().push_back(id);
        RebuildCounts();
        return id;
    }
    Chunk &chunk = fChunks[slot.chunk];
    if (slot.chunk == int(fChunks.size()) - 1 && std::size_t(slot.offset) == chunk.size() &&
        chunk.size() >= MaxChunk) {
        // Appending to a full last chunk starts a new one.
        Chunk &next = fChunks.emplace_back();
        next.reserve(MaxChunk);
        next.push_back(id);
        fCounts.Append(1);
        return id;
    }
    chunk.insert(chunk.begin() + slot.offset, id);
    if (chunk.size() > MaxChunk) {
        Chunk upper(chunk.begin() + static_cast<std::ptrdiff_t>(chunk.size() / 2), chunk.end());
        chunk.resize(chunk.size() / 2);
        fChunks.insert(fChunks.begin() + slot.chunk + 1, std::move(upper));
        RebuildCounts();
    } else {
        fCounts.Adjust(slot.chunk, 1);
    }
    return id;
}

template <typename T> void TNamedObjectList<T>::EnsureHash() const
{
    if (fHash.IsBuilt() || fCount == 0)
        return;
    if (fHash.HasPending()) {
        fHash.PlacePending();
        return;
    }
    fHash.Reserve(fCount);
    for (const Chunk &chunk : fChunks) {
        for (const quint32 id : chunk)
            fHash.Insert(id, detail::HashSlots::Hash(KeyOf(id)));
    }
}

template <typename T> void TNamedObjectList<T>::RebuildCounts()
{
    std::vector<int> sizes;
    sizes.reserve(fChunks.size());
    for (const Chunk &chunk : fChunks)
        sizes.push_back(static_cast<int>(chunk.size()));
    fCounts.Rebuild(sizes);
}

template <typename T>
void TNamedObjectList<T>::BuildFrom(
    std::vector<std::pair<TCompactText, std::optional<T>>> &&sorted)
{
    ReleaseAll();
    for (std::size_t first = 0; first < sorted.size(); first += BulkChunk) {
        const std::size_t last = std::min(sorted.size(), first + BulkChunk);
        Chunk &chunk = fChunks.emplace_back();
        chunk.reserve(BulkChunk);
        for (std::size_t i = first; i < last; ++i) {
            const quint32 id = NewEntry();
            Entry &entry = At(id);
            entry.key = std::move(sorted[i].first);
            entry.object = std::move(sorted[i].second);
            chunk.push_back(id);
        }
    }
    fCount = static_cast<int>(sorted.size());
    RebuildCounts();
}

} // namespace wordmill

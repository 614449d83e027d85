#include "LanguageCache_p.h"

#include <wordmill/stores/ComponentStructure.h>
#include <wordmill/stores/IndexedItems.h>
#include <wordmill/stores/LexiconData.h>
#include <wordmill/stores/SmartLexiconData.h>

#include <wordmill/format/LanguageCacheBytes_p.h>

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The layout, all numbers in the machine's byte order:
//
//   0  "WMLC", u16 0xFEFF (tells the byte order), u16 format version
//   8  u64 size of the whole file
//  16  u64 hash of everything after the first 32 bytes
//  24  u64 offset of the stores
//  32  the info: settings, chain (name, path, code, size, hash each), code,
//      superior name and code
//      the stores: sections, each a u32 kind, u32 zero and u64 byte size
//      before its content, in the order of their kinds:
//      1 lines (key, translation, descent, changeable)
//      2 lexicons (name, items of number, text, descent)
//      3 smart strings: the global strings, then every smart lexicon (name,
//        pairs of design text, translation, descent); a design text whose
//        characters all fit in one byte is kept in Latin-1 (see below)
//      A reader refuses a kind it does not know: what it would leave out
//      would be missing from the stores. A new kind comes with a new
//      version.
//
// A text is a u32 count of UTF-16 code units, the units and a zero unit, so
// that a text shared with the block ends in a zero as every QString does.
// A design text of a smart string may instead be Latin-1: its count has the
// top bit set and is followed by the bytes, a zero byte and, after an odd
// number of bytes, one more. Every field has an even size, so every text
// starts at an even offset.
constexpr char Magic[4] = {'W', 'M', 'L', 'C'};
constexpr quint16 ByteOrderMark = 0xFEFF;
constexpr quint16 FormatVersion = 4;
constexpr qsizetype HeaderSize = LanguageCacheHeaderSize;

enum SectionKind : quint32 { LinesSection = 1, LexiconsSection = 2, SmartSection = 3 };
constexpr qsizetype TextMinSize = 4 + 2;

qsizetype textSize(const QString &text)
{
    return TextMinSize + text.size() * 2;
}

qsizetype textSize(const TCompactText &text)
{
    if (!text.IsLatin1())
        return TextMinSize + text.size() * 2;
    const qsizetype bytes = text.size() + 1;
    return 4 + bytes + (bytes & 1);
}

// Writes the body block by block behind a header that is filled in last;
// the first failing write, or a stop, ends everything.
class Writer
{
public:
    Writer(QIODevice &out, std::stop_token stop) : fOut(out), fStop(std::move(stop))
    {
        fPending.reserve(LanguageCacheHashBlock + 4096);
        fOk = out.write(QByteArray(HeaderSize, '\0')) == HeaderSize;
    }

    template <typename T> void Number(T value)
    {
        Append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void Text(const QString &text) { Text(QStringView(text)); }
    void Text(QStringView text)
    {
        Number(quint32(text.size()));
        Append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        Number(quint16(0));
    }
    // A design text, in Latin-1 when it is kept so.
    void Text(const TCompactText &text)
    {
        if (!text.IsLatin1()) {
            Text(text.Utf16());
            return;
        }
        Number(quint32(text.size()) | TCompactText::LatinMark);
        Append(text.Latin1().data(), text.size());
        const char zeros[2] = {0, 0};
        Append(zeros, text.size() % 2 ? 1 : 2);
    }
    // Starts a section of Size bytes; EndSection checks that it had them.
    void BeginSection(SectionKind kind, qsizetype size)
    {
        Number(quint32(kind));
        Number(quint32(0));
        Number(quint64(size));
        fSectionEnd = Offset() + size;
    }
    void EndSection()
    {
        if (Offset() != fSectionEnd)
            fOk = false;
    }
    // Body bytes written so far, counted from the start of the file.
    qsizetype Offset() const { return HeaderSize + fWritten + fPending.size(); }

    // Writes the rest and the header; false when any write failed.
    bool Finish(quint64 stores)
    {
        Flush(true);
        if (!fOk)
            return false;
        QByteArray header;
        header.append(Magic, sizeof Magic);
        const auto put = [&header](auto value) {
            header.append(reinterpret_cast<const char *>(&value), sizeof value);
        };
        put(ByteOrderMark);
        put(FormatVersion);
        put(quint64(HeaderSize + fWritten));
        put(fHash.Value());
        put(stores);
        return fOut.seek(0) && fOut.write(header) == HeaderSize;
    }

private:
    void Append(const char *data, qsizetype size)
    {
        fPending.append(data, size);
        if (fPending.size() >= LanguageCacheHashBlock)
            Flush(false);
    }
    void Flush(bool all)
    {
        qsizetype at = 0;
        while (fOk && (fPending.size() - at >= LanguageCacheHashBlock ||
                       (all && at < fPending.size()))) {
            if (fStop.stop_requested()) {
                fOk = false;
                break;
            }
            const QByteArrayView block =
                QByteArrayView(fPending).sliced(
                    at, std::min(LanguageCacheHashBlock, fPending.size() - at));
            fHash.AddBlock(block);
            fOk = fOut.write(block.data(), block.size()) == block.size();
            fWritten += block.size();
            at += block.size();
        }
        fPending.remove(0, at);
    }

    QIODevice &fOut;
    std::stop_token fStop;
    QByteArray fPending;
    qsizetype fWritten = 0;
    qsizetype fSectionEnd = 0;
    TLanguageCacheHasher fHash;
    bool fOk = true;
};

// Reads fields in order; every read checks that the field lies inside.
class Reader
{
public:
    Reader(QByteArrayView bytes, qsizetype at, const TLanguageCacheBytes *block = nullptr)
        : fBytes(bytes), fAt(at), fBlock(block), fIn(block ? 0 : bytes.size())
    {
    }

    template <typename T> bool Number(T &value)
    {
        if (fBytes.size() - fAt < qsizetype(sizeof value) || !In(fAt + qsizetype(sizeof value)))
            return false;
        std::memcpy(&value, fBytes.data() + fAt, sizeof value);
        fAt += sizeof value;
        return true;
    }
    // A text that shares the block of the bytes, or a copy when there is
    // no block.
    bool Text(QString &text)
    {
        quint32 count = 0;
        if (!Number(count) || (fBytes.size() - fAt) / 2 < qsizetype(count) + 1 ||
            !In(fAt + (qsizetype(count) + 1) * 2))
            return false;
        const auto *units = reinterpret_cast<const QChar *>(fBytes.data() + fAt);
        if (units[count] != QChar(0))
            return false;
        if (!count)
            text = QString();
        else
            text = fBlock ? fBlock->Text(fAt, qsizetype(count)) : QString(units, qsizetype(count));
        fAt += (qsizetype(count) + 1) * 2;
        return true;
    }
    // A design text of a smart string: Latin-1 or UTF-16 (see Text).
    bool CompactText(TCompactText &text)
    {
        quint32 count = 0;
        if (fBytes.size() - fAt < 4 || !In(fAt + 4))
            return false;
        std::memcpy(&count, fBytes.data() + fAt, sizeof count);
        if (!(count & TCompactText::LatinMark)) {
            QString utf16;
            if (!Text(utf16))
                return false;
            text = TCompactText(utf16);
            return true;
        }
        fAt += 4;
        const qsizetype size = qsizetype(count & ~TCompactText::LatinMark);
        const qsizetype bytes = size + 1 + ((size + 1) & 1);
        if (fBytes.size() - fAt < bytes || !In(fAt + bytes))
            return false;
        const char *data = fBytes.data() + fAt;
        if (data[size] != 0 || data[bytes - 1] != 0)
            return false;
        if (!size)
            text = TCompactText();
        else
            text = fBlock ? fBlock->Latin1Text(fAt, size)
                          : TCompactText(QString::fromLatin1(data, size));
        fAt += bytes;
        return true;
    }
    // A count of records of at least MinSize bytes each that can all be
    // there.
    bool Count(quint32 &count, qsizetype minSize)
    {
        return Number(count) && qsizetype(count) <= (fBytes.size() - fAt) / minSize;
    }
    // The next section, which must be of Kind; its end is checked by
    // EndSection.
    bool Section(SectionKind kind)
    {
        quint32 found = 0, zero = 0;
        quint64 size = 0;
        if (!Number(found) || !Number(zero) || !Number(size) || found != kind || zero != 0 ||
            size > quint64(fBytes.size() - fAt))
            return false;
        fSectionEnd = fAt + qsizetype(size);
        return true;
    }
    bool EndSection() const { return fAt == fSectionEnd; }
    bool AtEnd() const { return fAt == fBytes.size(); }

private:
    // Whether the bytes up to End are in: a block may still be read while
    // the reader takes what has come.
    bool In(qsizetype end)
    {
        if (end <= fIn)
            return true;
        fIn = fBlock ? fBlock->WaitFor(end) : -1;
        return fIn >= end;
    }

    QByteArrayView fBytes;
    qsizetype fAt;
    const TLanguageCacheBytes *fBlock;
    // The bytes known to be in.
    qsizetype fIn;
    qsizetype fSectionEnd = -1;
};

bool fail(QString *problem, const QString &reason)
{
    if (problem)
        *problem = reason;
    return false;
}

} // namespace

bool ReadLanguageCacheHeader(QByteArrayView Header, quint64 &Size, quint64 &Hash)
{
    if (Header.size() < HeaderSize || std::memcmp(Header.data(), Magic, sizeof Magic) != 0)
        return false;
    std::memcpy(&Size, Header.data() + 8, sizeof Size);
    std::memcpy(&Hash, Header.data() + 16, sizeof Hash);
    return true;
}

TLanguageCacheSnapshot LanguageCacheSnapshot(const TComponentStructure &Lines,
                                             const TLexiconData &Lexicons,
                                             const TSmartLexiconData &Smart)
{
    TLanguageCacheSnapshot snapshot;
    snapshot.Lines.reserve(Lines.Count());
    Lines.ForEachLine([&](const QString &lineID, const TStructItem *item) {
        if (item)
            snapshot.Lines.emplace_back(lineID, item->Translation, item->Descent, item->Changeable);
        else
            snapshot.Lines.emplace_back(lineID, QString(), DescentNone, quint16(0));
    });

    snapshot.Lexicons.reserve(Lexicons.LexiconCount());
    for (int l = 0; l < Lexicons.LexiconCount(); ++l) {
        TLanguageCacheSnapshot::Lexicon lexicon;
        lexicon.Name = Lexicons.LexiconName(l);
        if (const TIndexedItems *items = Lexicons.LexiconAt(l)) {
            const int max = items->MaxIndex();
            lexicon.Items.reserve(items->Count());
            for (int n = 0; n <= max; ++n) {
                if (items->IsIncluded(n))
                    lexicon.Items.emplace_back(quint32(n), items->Get(n), items->LangDescent(n));
            }
        }
        snapshot.Lexicons.push_back(std::move(lexicon));
    }

    // In one pass over each list's sort order: reaching the pairs by
    // position would look each one up.
    const auto pairs = [](const QString &name, const TNamedItems *items) {
        TLanguageCacheSnapshot::SmartLexicon lexicon;
        lexicon.Name = name;
        if (!items)
            return lexicon;
        lexicon.Pairs.reserve(items->Count());
        items->Items().ForEachKept([&](const TCompactText &designed,
                                       const TLangTranslation *pair) {
            // Two branches: a conditional expression would copy the
            // translation twice.
            if (pair)
                lexicon.Pairs.emplace_back(designed, pair->Translation, pair->Descent);
            else
                lexicon.Pairs.emplace_back(designed, QString(), DescentNone);
        });
        return lexicon;
    };
    snapshot.SmartLexicons.push_back(pairs(QString(), &Smart.GlobalLexicon()));
    for (int l = 0; l < Smart.LexiconCount(); ++l)
        snapshot.SmartLexicons.push_back(pairs(Smart.LexiconName(l), Smart.LexiconAt(l)));
    return snapshot;
}

bool WriteLanguageCache(QIODevice &Out, const TLanguageCacheInfo &Info,
                        const TComponentStructure &Lines, const TLexiconData &Lexicons,
                        const TSmartLexiconData &Smart)
{
    return WriteLanguageCache(Out, Info, LanguageCacheSnapshot(Lines, Lexicons, Smart));
}

bool WriteLanguageCache(QIODevice &Out, const TLanguageCacheInfo &Info,
                        const TLanguageCacheSnapshot &Stores, std::stop_token Stop)
{
    Writer w(Out, std::move(Stop));
    w.Text(Info.Settings);
    w.Number(quint32(Info.Chain.size()));
    for (const TLanguageCacheSource &source : Info.Chain) {
        w.Text(source.Name);
        w.Text(source.Path);
        w.Text(source.Code);
        w.Number(qint64(source.Size));
        w.Number(quint64(source.Hash));
        w.Number(quint64(source.Stamp.Device));
        w.Number(quint64(source.Stamp.Inode));
        w.Number(qint64(source.Stamp.Size));
        w.Number(qint64(source.Stamp.ChangedNs));
        w.Number(qint64(source.Stamp.TakenNs));
    }
    w.Text(Info.Code);
    w.Text(Info.Superior.Name);
    w.Text(Info.Superior.Code);
    const qsizetype stores = w.Offset();

    qsizetype size = 4;
    for (const auto &line : Stores.Lines)
        size += textSize(line.Key) + textSize(line.Translation) + 4;
    w.BeginSection(LinesSection, size);
    w.Number(quint32(Stores.Lines.size()));
    for (const auto &line : Stores.Lines) {
        w.Text(line.Key);
        w.Text(line.Translation);
        w.Number(line.Descent);
        w.Number(line.Changeable);
    }
    w.EndSection();

    size = 4;
    for (const auto &lexicon : Stores.Lexicons) {
        size += textSize(lexicon.Name) + 4;
        for (const auto &item : lexicon.Items)
            size += 4 + textSize(item.Text) + 2;
    }
    w.BeginSection(LexiconsSection, size);
    w.Number(quint32(Stores.Lexicons.size()));
    for (const auto &lexicon : Stores.Lexicons) {
        w.Text(lexicon.Name);
        w.Number(quint32(lexicon.Items.size()));
        for (const auto &item : lexicon.Items) {
            w.Number(item.Number);
            w.Text(item.Text);
            w.Number(item.Descent);
        }
    }
    w.EndSection();

    // The global strings are always there, under an empty name.
    size = 4;
    for (const auto &lexicon : Stores.SmartLexicons) {
        size += textSize(lexicon.Name) + 4;
        for (const auto &pair : lexicon.Pairs)
            size += textSize(pair.Designed) + textSize(pair.Translated) + 2;
    }
    w.BeginSection(SmartSection, size);
    w.Number(quint32(Stores.SmartLexicons.size()));
    for (const auto &lexicon : Stores.SmartLexicons) {
        w.Text(lexicon.Name);
        w.Number(quint32(lexicon.Pairs.size()));
        for (const auto &pair : lexicon.Pairs) {
            w.Text(pair.Designed);
            w.Text(pair.Translated);
            w.Number(pair.Descent);
        }
    }
    w.EndSection();

    return w.Finish(quint64(stores));
}

bool ReadLanguageCacheInfo(QByteArrayView Bytes, TLanguageCacheInfo &Info, QString *Problem,
                           bool CheckContent)
{
    if (Bytes.size() < HeaderSize || std::memcmp(Bytes.data(), Magic, sizeof Magic) != 0)
        return fail(Problem, u"not a language cache"_s);
    Reader header(Bytes, sizeof Magic);
    quint16 mark = 0, version = 0;
    quint64 size = 0, hash = 0;
    quint64 stores = 0;
    header.Number(mark);
    header.Number(version);
    header.Number(size);
    header.Number(hash);
    header.Number(stores);
    if (mark != ByteOrderMark)
        return fail(Problem, u"made on a machine of another byte order"_s);
    if (version != FormatVersion)
        return fail(Problem, u"format version %1"_s.arg(version));
    if (size != quint64(Bytes.size()))
        return fail(Problem, u"%1 bytes instead of %2"_s.arg(Bytes.size()).arg(size));
    if (stores < HeaderSize || stores > size || stores % 2 != 0)
        return fail(Problem, u"no stores"_s);
    if (CheckContent && LanguageCacheHash(Bytes.sliced(HeaderSize)) != hash)
        return fail(Problem, u"damaged content"_s);

    Reader r(Bytes.first(qsizetype(stores)), HeaderSize);
    quint32 chain = 0;
    // A chain entry holds three texts and seven numbers.
    if (!r.Text(Info.Settings) || !r.Count(chain, 3 * TextMinSize + 7 * 8))
        return fail(Problem, u"damaged info"_s);
    Info.Chain.clear();
    Info.Chain.reserve(chain);
    for (quint32 i = 0; i < chain; ++i) {
        TLanguageCacheSource source;
        if (!r.Text(source.Name) || !r.Text(source.Path) ||
            !r.Text(source.Code) || !r.Number(source.Size) || !r.Number(source.Hash) ||
            !r.Number(source.Stamp.Device) || !r.Number(source.Stamp.Inode) ||
            !r.Number(source.Stamp.Size) || !r.Number(source.Stamp.ChangedNs) ||
            !r.Number(source.Stamp.TakenNs))
            return fail(Problem, u"damaged chain"_s);
        Info.Chain.append(source);
    }
    if (!r.Text(Info.Code) || !r.Text(Info.Superior.Name) || !r.Text(Info.Superior.Code) ||
        !r.AtEnd())
        return fail(Problem, u"damaged info"_s);
    return true;
}

bool ReadLanguageCacheInfo(const TLanguageCacheBytes &Block, TLanguageCacheInfo &Info,
                           QString *Problem)
{
    const QByteArrayView bytes = Block.Bytes();
    if (Block.WaitFor(std::min(HeaderSize, bytes.size())) < 0)
        return fail(Problem, u"not read"_s);
    // The info lies ahead of the stores, and that is all it reads; an
    // offset beyond the end is refused from the header alone.
    quint64 stores = 0;
    if (bytes.size() >= HeaderSize)
        std::memcpy(&stores, bytes.data() + 24, sizeof stores);
    if (stores <= quint64(bytes.size()) && Block.WaitFor(qsizetype(stores)) < 0)
        return fail(Problem, u"not read"_s);
    return ReadLanguageCacheInfo(bytes, Info, Problem, false);
}

bool ReadLanguageCacheStores(const TLanguageCacheBytes &Block, TComponentStructure &Lines,
                             TLexiconData &Lexicons, TSmartLexiconData &Smart, QString *Problem)
{
    const QByteArrayView bytes = Block.Bytes();
    quint64 stores = 0;
    // Texts are shared with the block as UTF-16 code units.
    if (bytes.size() < HeaderSize ||
        reinterpret_cast<quintptr>(bytes.data()) % alignof(char16_t) != 0)
        return fail(Problem, u"not a language cache"_s);
    std::memcpy(&stores, bytes.data() + 24, sizeof stores);
    if (stores < HeaderSize || stores > quint64(bytes.size()) || stores % 2 != 0)
        return fail(Problem, u"no stores"_s);
    Reader r(bytes, qsizetype(stores), &Block);
    const auto damaged = [Problem](const QString &part) {
        return fail(Problem, u"damaged "_s + part);
    };

    quint32 count = 0;
    if (!r.Section(LinesSection) || !r.Count(count, 2 * TextMinSize + 4))
        return damaged(u"lines"_s);
    // Counts were checked against the bytes left, so room for them is not
    // more than the block could fill.
    Lines.Reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        QString key, translation;
        quint16 descent = 0, changeable = 0;
        if (!r.Text(key) || !r.Text(translation) || !r.Number(descent) || !r.Number(changeable))
            return damaged(u"lines"_s);
        bool added = false;
        TStructItem &item = Lines.FindOrAddLine(key, added);
        item.Translation = translation;
        item.Descent = descent;
        item.Changeable = changeable;
    }
    if (!r.EndSection())
        return damaged(u"lines"_s);

    quint32 lexicons = 0;
    if (!r.Section(LexiconsSection) || !r.Count(lexicons, TextMinSize + 4))
        return damaged(u"lexicons"_s);
    for (quint32 l = 0; l < lexicons; ++l) {
        QString name;
        if (!r.Text(name) || !r.Count(count, 4 + TextMinSize + 2))
            return damaged(u"lexicons"_s);
        Lexicons.NewLexicon(name);
        TIndexedItems *items = Lexicons.Items(name);
        if (items)
            items->Reserve(int(std::min<quint32>(count, TIndexedItems::MaxPositions)));
        for (quint32 i = 0; i < count; ++i) {
            quint32 number = 0;
            QString text;
            quint16 descent = 0;
            if (!r.Number(number) || !r.Text(text) || !r.Number(descent) || number > 0xFFFF)
                return damaged(u"lexicon items"_s);
            if (items)
                items->Write(int(number), text, descent);
        }
    }
    if (!r.EndSection())
        return damaged(u"lexicons"_s);

    quint32 smartLexicons = 0;
    if (!r.Section(SmartSection) || !r.Count(smartLexicons, TextMinSize + 4) ||
        smartLexicons == 0)
        return damaged(u"smart strings"_s);
    for (quint32 l = 0; l < smartLexicons; ++l) {
        QString name;
        // The global strings come first, under an empty name; a smart
        // lexicon has a name, or it would add to the global strings.
        if (!r.Text(name) || name.isEmpty() != (l == 0) || !r.Count(count, 2 * TextMinSize + 2))
            return damaged(u"smart strings"_s);
        if (l > 0)
            Smart.NewLexicon(name);
        TNamedItems *items = Smart.Collection(name);
        if (items)
            items->Reserve(count);
        TCompactText::TWideBuffer wide;
        for (quint32 i = 0; i < count; ++i) {
            TCompactText designed;
            QString translated;
            quint16 descent = 0;
            if (!r.CompactText(designed) || !r.Text(translated) || !r.Number(descent))
                return damaged(u"smart strings"_s);
            if (!items)
                continue;
            // The lists find and hash design texts as UTF-16.
            items->Add(designed.Utf16In(wide), designed, translated, descent);
        }
    }
    if (!r.EndSection() || !r.AtEnd())
        return damaged(u"end"_s);
    return true;
}

} // namespace wordmill

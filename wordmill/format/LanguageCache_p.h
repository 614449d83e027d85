#pragma once

#include <wordmill/format/FileStamp_p.h>
#include <wordmill/format/LanguageCacheHash_p.h>
#include <wordmill/stores/LangIDs.h>
#include <wordmill/text/CompactText.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <stop_token>
#include <vector>

class QIODevice;

namespace wordmill {

class TComponentStructure;
class TLanguageCacheBytes;
class TLexiconData;
class TSmartLexiconData;

// The compiled form of a loaded language: what loading its file (with its
// whole superior chain) left in the stores, in a binary file that is read
// back without parsing. Texts are stored as UTF-16 in the machine's byte
// order, so that the stores can share them with the block the file is read
// into (TLanguageCacheBytes).
//
// A cache file says what it was made from (every file of the chain with its
// size and content hash, and the settings that shaped the load) and carries
// a hash of its own content. Whoever uses it checks both; the reader only
// checks that the file is one of ours and whole, and refuses anything else.

// One file of a superior chain, the language itself first.
struct TLanguageCacheSource
{
    QString Name;
    QString Path;
    QString Code; // the code its header gives, as the load normalised it
    qint64 Size = 0;
    quint64 Hash = 0;
    // Taken before the file was read: a file whose stamp is still this one
    // (and was settled then) need not be read again to be known unchanged.
    TFileStamp Stamp;
    // The bytes the load read, while Hash is still to be taken from them:
    // the first switch leaves that to the cache writer's thread. Not part
    // of the cache.
    QByteArray Content;

    bool operator==(const TLanguageCacheSource &Other) const
    {
        return Name == Other.Name && Path == Other.Path && Code == Other.Code &&
               Size == Other.Size && Hash == Other.Hash && Stamp == Other.Stamp;
    }
};

struct TLanguageCacheInfo
{
    // The engine settings that shape a load, as one text.
    QString Settings;
    QList<TLanguageCacheSource> Chain;
    // The language's code and its superior after the load.
    QString Code;
    TLangIDs Superior;
};

// What the stores hold, as texts shared with them: taken at once on the
// thread that owns the stores, written to a file on another.
struct TLanguageCacheSnapshot
{
    // Made in place in their lists (emplace_back), so with constructors.
    struct Line
    {
        Line(const QString &key, const QString &translation, quint16 descent,
             quint16 changeable)
            : Key(key), Translation(translation), Descent(descent), Changeable(changeable)
        {
        }
        QString Key;
        QString Translation;
        quint16 Descent = 0;
        quint16 Changeable = 0;
    };
    struct Item
    {
        Item(quint32 number, const QString &text, quint16 descent)
            : Number(number), Text(text), Descent(descent)
        {
        }
        quint32 Number = 0;
        QString Text;
        quint16 Descent = 0;
    };
    struct Lexicon
    {
        QString Name;
        std::vector<Item> Items;
    };
    struct Pair
    {
        Pair(const TCompactText &designed, const QString &translated, quint16 descent)
            : Designed(designed), Translated(translated), Descent(descent)
        {
        }
        TCompactText Designed;
        QString Translated;
        quint16 Descent = 0;
    };
    struct SmartLexicon
    {
        QString Name; // empty for the global strings
        std::vector<Pair> Pairs;
    };
    std::vector<Line> Lines;
    std::vector<Lexicon> Lexicons;
    // The global strings first, then every smart lexicon.
    std::vector<SmartLexicon> SmartLexicons;
};

TLanguageCacheSnapshot LanguageCacheSnapshot(const TComponentStructure &Lines,
                                             const TLexiconData &Lexicons,
                                             const TSmartLexiconData &Smart);

// The fixed header at the start of every cache file.
inline constexpr qsizetype LanguageCacheHeaderSize = 32;

// The file size and content hash a header claims; false when Header is not
// a whole header of this format.
bool ReadLanguageCacheHeader(QByteArrayView Header, quint64 &Size, quint64 &Hash);

// Writes the cache of Stores to Out; false when a write fails or Stop is
// requested before the end.
bool WriteLanguageCache(QIODevice &Out, const TLanguageCacheInfo &Info,
                        const TLanguageCacheSnapshot &Stores, std::stop_token Stop = {});
// Writes the cache of the stores as they are.
bool WriteLanguageCache(QIODevice &Out, const TLanguageCacheInfo &Info,
                        const TComponentStructure &Lines, const TLexiconData &Lexicons,
                        const TSmartLexiconData &Smart);

// Reads what a cache says about itself. False, with the reason in Problem,
// for anything but a whole cache file of this format and machine. Without
// CheckContent the hash of the body is not checked again (for bytes that
// passed the check before and cannot have changed since).
bool ReadLanguageCacheInfo(QByteArrayView Bytes, TLanguageCacheInfo &Info, QString *Problem,
                           bool CheckContent = true);

// The same for a block that may still be read (TLanguageCacheBytes), which
// it waits for as far as it needs; the content hash is the reader's to
// check.
bool ReadLanguageCacheInfo(const TLanguageCacheBytes &Block, TLanguageCacheInfo &Info,
                           QString *Problem);

// Fills the empty stores from a cache that ReadLanguageCacheInfo accepted,
// waiting for the block's bytes as it goes.
// The stores' texts share the block of Bytes, which lives on as long as any
// of them does. False (stores in an undefined but valid state) when the
// content does not hold together.
bool ReadLanguageCacheStores(const TLanguageCacheBytes &Bytes, TComponentStructure &Lines,
                             TLexiconData &Lexicons, TSmartLexiconData &Smart, QString *Problem);

} // namespace wordmill

/*
 * Keeps the resource strings a translator knows, each under a key that is the text alone or the
 * context, disambiguation and text joined by KeySeparator, with a TResourceInfo whose UnitNr packs
 * a unit number, a repetition count and the blind and linked flags. Entries come in through
 * RegisterKnown and RegisterCustom, which both go through Register, or through ReadList, which
 * rebuilds the whole list from the flat value list that WriteList produces. A set of design forms
 * is built lazily for HasDesignForm and is dropped by DesignFormsChanged after each change the
 * class makes. TUnitList is a separate list of unit names compared without regard to letter case.
 */
#include "ResourcesList.h"

#include <wordmill/text/OneLineForm.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The header of a list of texts alone, and of one whose keys hold contexts.
const QString CurrentHeader = u"1;"_s;
const QString ContextsHeader = u"2;"_s;

// A stored list is its header, then one record of four values per text.
enum TRecordField : int { rfName, rfKey, rfDesign, rfUnit, RecordFields };

// The older stored lists keep every character as "~" and its decimal code,
// with an optional space after the digits. Only the low eight bits of a
// code count; a code above 65535 stays as written.
QString decodeAnsiEscapes(const QString &text)
{
    // A text with no tilde cannot hold an escape and is returned unchanged.
    if (!text.contains(u'~'))
        return text;
    QString result;
    result.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        qsizetype j = i + 1;
        quint32 code = 0;
        // At most six digits are collected after a tilde: j starts at i + 1 and the test j - i <=
        // 6 stops it after index i + 6.
        while (c == u'~' && j < n && j - i <= 6 && text.at(j) >= u'0' && text.at(j) <= u'9') {
            code = code * 10 + (text.at(j).unicode() - u'0');
            ++j;
        }
        const bool digits = j > i + 1;
        // A seventh digit makes the run no escape, so "~1234567" is copied as "~123456" and the
        // "7" then passes through as an ordinary character.
        const bool endOfDigits = j >= n || text.at(j) < u'0' || text.at(j) > u'9';
        // A code above 65535, such as "~70000", is also copied as written, tilde included.
        if (c != u'~' || !digits || !endOfDigits || code > 0xFFFF) {
            // not an escape: copy up to the end of what was examined
            result.append(text.mid(i, digits ? j - i : 1));
            i = digits ? j : i + 1;
            continue;
        }
        // Only the low byte is kept: "~300" gives the character with code 300 & 0xFF = 44.
        result.append(QChar(char16_t(code & 0xFF)));
        // One space right after the digits belongs to the escape and is dropped; a second space
        // stays as text.
        i = j < n && text.at(j) == u' ' ? j + 1 : j;
    }
    return result;
}

QString stringValue(const QVariant &value)
{
    // Only a value whose type is exactly QString is accepted; other types are a read error rather
    // than being converted.
    if (value.metaType().id() != QMetaType::QString)
        throw EResourcesListError(TResourcesList::ReadErrorText());
    return value.toString();
}

quint32 integerValue(const QVariant &value)
{
    bool ok = false;
    qint64 number = 0;
    // Accepted are the integer types listed and a double holding a whole number below 1e12 in
    // magnitude; any other type, strings included, fails.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
        number = value.toLongLong(&ok);
        break;
    case QMetaType::Double: {
        const double d = value.toDouble();
        ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e12;
        number = ok ? qint64(d) : 0;
        break;
    }
    default:
        break;
    }
    // Negative values down to the qint32 minimum pass, and the conversion to quint32 wraps them,
    // so -1 becomes 0xFFFFFFFF.
    if (!ok || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<quint32>::max())
        throw EResourcesListError(TResourcesList::ReadErrorText());
    return quint32(number);
}

} // namespace

// ---- TResourceInfo

void TResourceInfo::SetUnitId(quint16 Value)
{
    // Only bits 0 to 9 are replaced; Value is cut to its low ten bits, so 1025 is stored as 1.
    UnitNr = (UnitNr & ~UnitMask) | (Value & UnitMask);
}

void TResourceInfo::SetRepetity(quint16 Value)
{
    // Bits 10 to 19 hold the count, cut the same way to ten bits.
    UnitNr = (UnitNr & ~(UnitMask << RepetityShift)) | (quint32(Value & UnitMask) << RepetityShift);
}

void TResourceInfo::SetBlind(bool Value)
{
    UnitNr = Value ? UnitNr | BlindBit : UnitNr & ~BlindBit;
}

void TResourceInfo::SetLinked(bool Value)
{
    UnitNr = Value ? UnitNr | LinkedBit : UnitNr & ~LinkedBit;
}

void TResourceInfo::LinkFound(quint16 InUnitId)
{
    // The first find sets the linked bit and the unit; later finds keep that first unit and only
    // count up, stopping at 1023.
    if (!Linked()) {
        SetLinked(true);
        SetUnitId(InUnitId);
        return;
    }
    if (Repetity() < UnitMask)
        SetRepetity(Repetity() + 1);
}

bool TResourceInfo::LinkRemove()
{
    // While repetitions remain one is taken away and the entry stays linked; clearing the linked
    // bit leaves the unit number in place.
    if (Repetity() > 0) {
        SetRepetity(Repetity() - 1);
        return false;
    }
    SetLinked(false);
    return true;
}

// ---- TResourcesList

const QString &TResourcesList::ReadErrorText()
{
    static const QString text = u"Wordmill can not retrieve a list of resource strings!"_s;
    return text;
}

QString TResourcesList::ComposeKey(const QString &Context, const QString &Disambiguation,
                                   const QString &Text)
{
    // ComposeKey("Dlg", "", "OK") gives "Dlg", U+0004, U+0004, "OK"; an empty context and
    // disambiguation give just "OK".
    if (Context.isEmpty() && Disambiguation.isEmpty())
        return Text;
    return Context + KeySeparator + Disambiguation + KeySeparator + Text;
}

void TResourcesList::SplitKey(const QString &Key, QString *Context, QString *Disambiguation,
                              QString *Text)
{
    // Only a key with two separators has parts: a key with one separator is wholly text, and
    // separators after the second stay inside the text.
    const qsizetype first = Key.indexOf(KeySeparator);
    const qsizetype second = first < 0 ? -1 : Key.indexOf(KeySeparator, first + 1);
    if (second < 0) {
        if (Context)
            Context->clear();
        if (Disambiguation)
            Disambiguation->clear();
        if (Text)
            *Text = Key;
        return;
    }
    if (Context)
        *Context = Key.left(first);
    if (Disambiguation)
        *Disambiguation = Key.mid(first + 1, second - first - 1);
    if (Text)
        *Text = Key.mid(second + 1);
}

QString TResourcesList::Text(int Index) const
{
    QString text;
    // Each part getter splits the key anew; an index outside the list gives an empty key and so
    // empty parts.
    SplitKey(Strings(Index), nullptr, nullptr, &text);
    return text;
}

QString TResourcesList::Context(int Index) const
{
    QString context;
    SplitKey(Strings(Index), &context, nullptr, nullptr);
    return context;
}

QString TResourcesList::Disambiguation(int Index) const
{
    QString disambiguation;
    SplitKey(Strings(Index), nullptr, &disambiguation, nullptr);
    return disambiguation;
}

bool TResourcesList::HasContexts() const
{
    // A single separator is enough here, although SplitKey treats such a key as a text alone.
    for (int i = 0; i < Count(); ++i)
        if (Strings(i).contains(KeySeparator))
            return true;
    return false;
}

int TResourcesList::IndexByName(const QString &Name) const
{
    // A linear scan; when several entries share a name, the first in list order wins.
    for (int i = 0; i < Count(); ++i)
        if (Info(i)->Name == Name)
            return i;
    return -1;
}

bool TResourcesList::HasDesignForm(const QString &LocStr) const
{
    // The set is rebuilt on first use after any DesignFormsChanged; only its keys matter, the
    // values are unused.
    if (!fDesignFormsValid) {
        fDesignForms.clear();
        fDesignForms.reserve(Count());
        fItems.ForEach([this](const QString &, const TResourceInfo *info) {
            fDesignForms.insert(info->DesignForm, 0);
        });
        fDesignFormsValid = true;
    }
    return fDesignForms.contains(LocStr);
}

QString TResourcesList::DesignStrings(int Index) const
{
    const TResourceInfo *info = Info(Index);
    return info ? info->DesignForm : QString();
}

void TResourcesList::SetDesignStrings(int Index, const QString &Value)
{
    if (TResourceInfo *info = Info(Index)) {
        info->DesignForm = Value;
        DesignFormsChanged();
    }
}

int TResourcesList::Register(const QString &ResourceStr, const QString &DesignStr,
                             const QString &ResourceName, quint16 UnitId, bool Known)
{
    // An empty text or design form registers nothing and gives -1.
    if (ResourceStr.isEmpty() || DesignStr.isEmpty())
        return -1;
    int index = fItems.IndexOf(ResourceStr);
    if (index < 0)
        index = fItems.AddObject(ResourceStr, std::make_unique<TResourceInfo>());
    TResourceInfo &info = *fItems.Objects(index);
    // Only a known find of an entry that is already linked keeps its data and raises the count;
    // every other case, including a custom registration over a linked entry, replaces the name,
    // the design form and all UnitNr bits.
    if (Known && info.Linked()) {
        info.LinkFound(UnitId);
    } else {
        info = TResourceInfo();
        info.DesignForm = DesignStr;
        info.Name = ResourceName;
        if (Known) {
            // A known string is linked to the unit with repetition zero; a custom one gets the
            // unit and the blind bit but is not linked.
            info.LinkFound(UnitId);
        } else {
            info.SetUnitId(UnitId);
            info.SetBlind(true);
        }
        DesignFormsChanged();
    }
    // Unit 0 means no unit and marks the list as having unsorted entries; only Clear (and Assign
    // from a list without the flag) resets it.
    if (UnitId == 0)
        fUnsortedItemsExists = true;
    return index;
}

int TResourcesList::RegisterKnown(const QString &ResourceStr, const QString &DesignStr,
                                  const QString &ResourceName, quint16 UnitId)
{
    return Register(ResourceStr, DesignStr, ResourceName, UnitId, true);
}

int TResourcesList::RegisterCustom(const QString &ResourceStr, const QString &DesignStr,
                                   const QString &ResourceName, quint16 UnitId)
{
    return Register(ResourceStr, DesignStr, ResourceName, UnitId, false);
}

bool TResourcesList::Equal(const TResourcesList &List) const
{
    // Equal lists have the same language code and the same keys and entry data at every position.
    if (Count() != List.Count() || LibraryLangCode != List.LibraryLangCode)
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Strings(i) != List.Strings(i) || !(*Info(i) == *List.Info(i)))
            return false;
    return true;
}

bool TResourcesList::DifferDesignForm(const QString &ResourceStr) const
{
    // An unknown string gives index -1, for which Info returns nullptr and the answer is false.
    return DifferDesignForm(IndexOf(ResourceStr));
}

bool TResourcesList::DifferDesignForm(int ResourceIndex) const
{
    const TResourceInfo *info = Info(ResourceIndex);
    if (!info)
        return false;
    QString escaped = Text(ResourceIndex);
    // The text is first brought to the one-line form, the form in which design forms are kept.
    EncodeControlChars(escaped);
    return escaped != info->DesignForm;
}

QString TResourcesList::ReadResource(int Row, QString &ResourceStr, QString &DesignStr,
                                     int &UnitId) const
{
    const TResourceInfo *info = Info(Row);
    if (!info) {
        ResourceStr.clear();
        DesignStr.clear();
        UnitId = -1;
        return QString();
    }
    ResourceStr = Text(Row);
    DesignStr = info->DesignForm;
    UnitId = info->UnitId();
    return info->Name;
}

void TResourcesList::ReadList(const QVariantList &Values)
{
    // Emptying first means an empty value list leaves an empty list without any error.
    Clear();
    if (Values.isEmpty())
        return;
    try {
        const QString header = stringValue(Values.first());
        // An "ANSI" list is never taken as having contexts; a header starting with anything but
        // "ANSI", "1" or "2" is refused.
        const bool ansi = header.startsWith(u"ANSI"_s);
        const bool contexts = header.startsWith(u'2');
        if (!ansi && !contexts && !header.startsWith(u'1'))
            throw EResourcesListError(ReadErrorText());
        const qsizetype semicolon = header.indexOf(u';');
        // The code is the two characters after the first semicolon: "2;de" gives "de", and a
        // header without a semicolon gives an empty code.
        LibraryLangCode = semicolon >= 0 ? header.mid(semicolon + 1, 2) : QString();
        const qsizetype count = Values.size();
        // Records start at value 1 in steps of four; a trailing partial record is not read.
        for (qsizetype i = 1; i + RecordFields <= count; i += RecordFields) {
            const QString name = stringValue(Values.at(i + rfName));
            QString key = stringValue(Values.at(i + rfKey));
            QString design = stringValue(Values.at(i + rfDesign));
            const quint32 unitNr = integerValue(Values.at(i + rfUnit));
            if (ansi) {
                key = decodeAnsiEscapes(key);
                design = decodeAnsiEscapes(design);
                // The decoded design form goes back to the one-line form; the key stays decoded.
                EncodeControlChars(design);
            }
            // Every separator is removed from keys of a list without contexts, so they always read
            // as texts alone.
            if (!contexts)
                key.remove(KeySeparator); // a text alone has no context
            QString text;
            SplitKey(key, nullptr, nullptr, &text);
            if (text.isEmpty())
                continue;
            // A repeated key lands in the same entry, and the later record's name, design form and
            // UnitNr replace the earlier ones.
            int index = fItems.IndexOf(key);
            if (index < 0)
                index = fItems.AddObject(key, std::make_unique<TResourceInfo>());
            TResourceInfo &info = *fItems.Objects(index);
            info.Name = name;
            info.DesignForm = design;
            info.UnitNr = unitNr;
            if (info.UnitId() == 0)
                fUnsortedItemsExists = true;
        }
    } catch (const EResourcesListError &) {
        // The partly filled list is emptied before the exception goes on to the caller.
        Clear();
        throw;
    }
    DesignFormsChanged();
}

QVariantList TResourcesList::WriteList() const
{
    QVariantList values;
    values.reserve(1 + RecordFields * Count());
    // The "2;" header is written whenever some key holds a separator, so ReadList keeps such keys
    // whole; UnitNr goes out as qint64, a type integerValue accepts, so the list reads back as
    // written.
    values.append((HasContexts() ? ContextsHeader : CurrentHeader) + LibraryLangCode);
    fItems.ForEach([&values](const QString &key, const TResourceInfo *info) {
        values << info->Name << key << info->DesignForm << qint64(info->UnitNr);
    });
    return values;
}

void TResourcesList::Assign(const TResourcesList &Source)
{
    // Assigning a list to itself changes nothing.
    if (&Source == this)
        return;
    // Each entry's data is copied, so the two lists share no TResourceInfo.
    fItems.AssignFrom(Source.fItems, [](const TResourceInfo &info) {
        return std::make_unique<TResourceInfo>(info);
    });
    LibraryLangCode = Source.LibraryLangCode;
    fUnsortedItemsExists = Source.fUnsortedItemsExists;
    DesignFormsChanged();
}

void TResourcesList::Clear()
{
    fItems.Clear();
    LibraryLangCode.clear();
    fUnsortedItemsExists = false;
    DesignFormsChanged();
}

// ---- TUnitList

QString TUnitList::GetNameEx(int Index) const
{
    if (Index < 0 || Index >= Count())
        return QString();
    const QString &entry = Strings.at(Index);
    // The name is the part before the first "=": "Main=extra" gives "Main".
    const qsizetype separator = entry.indexOf(u'=');
    return separator >= 0 ? entry.left(separator) : entry;
}

int TUnitList::IndexOfName(const QString &Name) const
{
    return OtherIndexOfName(Name, -1);
}

int TUnitList::OtherIndexOfName(const QString &Name, int BannedIndex) const
{
    // Letter case is ignored, so "main" finds "Main".
    for (int i = 0; i < Count(); ++i)
        if (i != BannedIndex && GetNameEx(i).compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TUnitList::AddUnit(const QString &Name)
{
    // A name already present in any letter case is not added again; its position is returned.
    const int index = IndexOfName(Name);
    if (index >= 0)
        return index;
    Strings.append(Name);
    return Count() - 1;
}

} // namespace wordmill

/*
 * Keeps one TIndexedItems store per lexicon in a vector whose positions match those of the
 * TLexiconNames list, so every addition or removal must change both lists at the same position.
 * Each item operation resolves its lexicon through OpenLexicon. OpenLexicon asks the name list for
 * the position, matching without regard to case and remembering the last opened name, and then
 * indexes the vector. An unknown name yields null, and the operation falls back to its empty
 * result or writes nothing.
 */
#include "LexiconData.h"

#include <wordmill/stores/Descent.h>
#include <wordmill/stores/IndexedItems.h>

namespace wordmill {

TLexiconData::TLexiconData() = default;
TLexiconData::~TLexiconData() = default;

TIndexedItems *TLexiconData::OpenLexicon(const QString &name) const
{
    const int index = Names.Open(name);
    // The position from Names is valid in LexiconsDatas only because both lists are appended and
    // erased together.
    return index >= 0 ? LexiconsDatas[size_t(index)].get() : nullptr;
}

const TIndexedItems *TLexiconData::LexiconAt(int index) const
{
    return index >= 0 && std::size_t(index) < LexiconsDatas.size() ? LexiconsDatas[index].get()
                                                                    : nullptr;
}

void TLexiconData::NewLexicon(const QString &name)
{
    // Returning early keeps names unique regardless of letter case. The limit keeps LexiconCount,
    // a quint16, from wrapping.
    if (OpenLexicon(name) || name.isEmpty() || Names.Count() >= MaxLexicons)
        return;
    // The store is pushed before the name is appended, so the two lists grow in step; Append also
    // makes the new name the remembered open one.
    LexiconsDatas.push_back(std::make_unique<TIndexedItems>(name));
    Names.Append(name);
}

void TLexiconData::DeleteLexicon(const QString &lexName)
{
    // IndexOf is used rather than Open, since RemoveAt forgets the remembered position anyway.
    const int index = lexName.isEmpty() ? -1 : Names.IndexOf(lexName);
    if (index < 0)
        return;
    LexiconsDatas.erase(LexiconsDatas.begin() + index);
    Names.RemoveAt(index);
}

void TLexiconData::WriteItem(const QString &lexName, int itemNumber, const QString &text,
                             quint16 langDescent)
{
    if (TIndexedItems *items = OpenLexicon(lexName))
        items->Write(itemNumber, text, langDescent);
}

void TLexiconData::ChangeItem(const QString &lexName, int itemNumber, const QString &text)
{
    if (TIndexedItems *items = OpenLexicon(lexName))
        items->Change(itemNumber, text);
}

void TLexiconData::RemoveItem(const QString &lexName, int itemNumber)
{
    if (TIndexedItems *items = OpenLexicon(lexName))
        items->Remove(itemNumber);
}

QString TLexiconData::ReadItem(const QString &lexName, int itemNumber) const
{
    const TIndexedItems *items = OpenLexicon(lexName);
    return items ? items->Get(itemNumber) : QString();
}

QString TLexiconData::ReadItem(const QString &lexName, int itemNumber, quint16 &langDescent) const
{
    const TIndexedItems *items = OpenLexicon(lexName);
    if (!items) {
        langDescent = DescentNone;
        return {};
    }
    return items->Get(itemNumber, langDescent);
}

QString TLexiconData::LexiconName(int index) const
{
    return Names.Name(index);
}

quint16 TLexiconData::ItemsCount(const QString &lexName) const
{
    const TIndexedItems *items = OpenLexicon(lexName);
    return items ? items->Count() : 0;
}

int TLexiconData::MaxItemNr(const QString &lexName) const
{
    const TIndexedItems *items = OpenLexicon(lexName);
    return items ? items->MaxIndex() : -1;
}

bool TLexiconData::IsIncluded(const QString &lexName, int itemNumber) const
{
    const TIndexedItems *items = OpenLexicon(lexName);
    return items && items->IsIncluded(itemNumber);
}

bool TLexiconData::LexiconExists(const QString &lexName) const
{
    return !lexName.isEmpty() && Names.IndexOf(lexName) >= 0;
}

void TLexiconData::Clear()
{
    Names.Clear();
    LexiconsDatas.clear();
}

void TLexiconData::NewLanguage()
{
    for (const auto &items : LexiconsDatas)
        items->NewLanguage();
}

} // namespace wordmill

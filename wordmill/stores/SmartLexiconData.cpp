/*
 * Holds one global lexicon and up to MaxLexicons named ones, and passes each item operation on to
 * one of them. Calls without a lexicon name, and calls with an empty one, go to the global
 * lexicon; any other name is resolved through OpenLexicon to an index into LexiconsData, which
 * NewLexicon keeps in step with Names by appending to both. When a name resolves to no lexicon,
 * changes do nothing and reads give an empty string, -1, 0, false or DescentNone.
 */
#include "SmartLexiconData.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace wordmill {

// The global lexicon is a member of its own and is never one of the entries of Names.
TSmartLexiconData::TSmartLexiconData() : fGlobalLexicon(u"GlobalLexicon"_s) {}

TSmartLexiconData::~TSmartLexiconData() = default;

const TNamedItems *TSmartLexiconData::Collection(const QString &lexName) const
{
    // An empty name selects the global lexicon, so the name-taking calls can reach it too.
    if (lexName.isEmpty())
        return &fGlobalLexicon;
    const int index = OpenLexicon(lexName);
    // A negative index from OpenLexicon means there is no such lexicon, which gives nullptr.
    return index >= 0 ? LexiconsData[index].get() : nullptr;
}

TNamedItems *TSmartLexiconData::Collection(const QString &lexName)
{
    // The mutable overload reuses the const lookup; casting the constness away is valid because
    // the object itself is not const.
    return const_cast<TNamedItems *>(std::as_const(*this).Collection(lexName));
}

void TSmartLexiconData::NewLexicon(const QString &name)
{
    if (name.isEmpty())
        return;
    // An existing name is not added a second time; it is only opened.
    if (Names.IndexOf(name) >= 0) {
        OpenLexicon(name);
        return;
    }
    // A name beyond MaxLexicons is dropped with no signal to the caller.
    if (Names.Count() >= MaxLexicons)
        return;
    // Data and name are appended together so that position i in Names and in LexiconsData is the
    // same lexicon, which Collection and LexiconAt rely on.
    LexiconsData.push_back(std::make_unique<TNamedItems>(name));
    Names.Append(name);
}

void TSmartLexiconData::AddItem(const QString &designed, const QString &translated,
                                quint16 langDescent)
{
    fGlobalLexicon.Add(designed, translated, langDescent);
}

void TSmartLexiconData::AddItem(const QString &lexName, const QString &designed,
                                const QString &translated, quint16 langDescent)
{
    if (TNamedItems *items = Collection(lexName))
        items->Add(designed, translated, langDescent);
}

void TSmartLexiconData::WriteItem(const QString &designed, const QString &translated,
                                  quint16 langDescent)
{
    fGlobalLexicon.Write(designed, translated, langDescent);
}

void TSmartLexiconData::WriteItem(const QString &lexName, const QString &designed,
                                  const QString &translated, quint16 langDescent)
{
    if (TNamedItems *items = Collection(lexName))
        items->Write(designed, translated, langDescent);
}

void TSmartLexiconData::ChangeItem(const QString &designed, const QString &translated)
{
    fGlobalLexicon.Change(designed, translated);
}

void TSmartLexiconData::ChangeItem(const QString &lexName, const QString &designed,
                                   const QString &translated)
{
    if (TNamedItems *items = Collection(lexName))
        items->Change(designed, translated);
}

void TSmartLexiconData::RemoveItem(int itemNumber)
{
    fGlobalLexicon.Remove(itemNumber);
}

void TSmartLexiconData::RemoveItem(const QString &locStr)
{
    fGlobalLexicon.Remove(locStr);
}

void TSmartLexiconData::RemoveItem(const QString &lexName, int itemNumber)
{
    if (TNamedItems *items = Collection(lexName))
        items->Remove(itemNumber);
}

void TSmartLexiconData::RemoveItem(const QString &lexName, const QString &locStr)
{
    if (TNamedItems *items = Collection(lexName))
        items->Remove(locStr);
}

QString TSmartLexiconData::GetLocStr(int itemNumber) const
{
    return fGlobalLexicon.GetLocStr(itemNumber);
}

QString TSmartLexiconData::GetLocStr(const QString &lexName, int itemNumber) const
{
    const TNamedItems *items = Collection(lexName);
    return items ? items->GetLocStr(itemNumber) : QString();
}

QString TSmartLexiconData::ReadItem(int itemNumber) const
{
    return fGlobalLexicon.Get(itemNumber);
}

QString TSmartLexiconData::ReadItem(const QString &locStr) const
{
    return fGlobalLexicon.Get(locStr);
}

QString TSmartLexiconData::ReadItem(const QString &lexName, int itemNumber) const
{
    const TNamedItems *items = Collection(lexName);
    return items ? items->Get(itemNumber) : QString();
}

QString TSmartLexiconData::ReadItem(const QString &lexName, const QString &locStr) const
{
    const TNamedItems *items = Collection(lexName);
    return items ? items->Get(locStr) : QString();
}

QString TSmartLexiconData::ReadItem(int itemNumber, quint16 &langDescent) const
{
    // The empty lexicon name sends this to the global lexicon through Collection.
    return ReadItem(QString(), itemNumber, langDescent);
}

QString TSmartLexiconData::ReadItem(const QString &locStr, quint16 &langDescent) const
{
    return fGlobalLexicon.Get(locStr, langDescent);
}

QString TSmartLexiconData::ReadItem(const QString &lexName, int itemNumber,
                                    quint16 &langDescent) const
{
    const TNamedItems *items = Collection(lexName);
    // A missing lexicon gives DescentNone and an empty text.
    langDescent = items ? items->LangDescent(itemNumber) : DescentNone;
    return items ? items->Get(itemNumber) : QString();
}

QString TSmartLexiconData::ReadItem(const QString &lexName, const QString &locStr,
                                    quint16 &langDescent) const
{
    if (const TNamedItems *items = Collection(lexName))
        return items->Get(locStr, langDescent);
    // langDescent is set here only when no lexicon is found; otherwise it is left to Get.
    langDescent = DescentNone;
    return {};
}

int TSmartLexiconData::FindTranslate(const QString &locStr, quint16 langDescent) const
{
    return fGlobalLexicon.Find(locStr, langDescent);
}

int TSmartLexiconData::FindTranslate(const QString &lexName, const QString &locStr,
                                     quint16 langDescent) const
{
    const TNamedItems *items = Collection(lexName);
    // -1 stands for a missing lexicon as well as for a text not found in it.
    return items ? items->Find(locStr, langDescent) : -1;
}

quint16 TSmartLexiconData::ItemsCount() const
{
    return fGlobalLexicon.Count();
}

quint16 TSmartLexiconData::ItemsCount(const QString &lexName) const
{
    const TNamedItems *items = Collection(lexName);
    return items ? items->Count() : 0;
}

int TSmartLexiconData::MaxItemNr() const
{
    return fGlobalLexicon.MaxIndex();
}

int TSmartLexiconData::MaxItemNr(const QString &lexName) const
{
    const TNamedItems *items = Collection(lexName);
    // A missing lexicon gives -1.
    return items ? items->MaxIndex() : -1;
}

bool TSmartLexiconData::IsIncluded(int itemNumber) const
{
    return fGlobalLexicon.IsIncluded(itemNumber);
}

bool TSmartLexiconData::IsIncluded(const QString &locStr) const
{
    return fGlobalLexicon.IsIncluded(locStr);
}

bool TSmartLexiconData::IsIncluded(const QString &lexName, int itemNumber) const
{
    const TNamedItems *items = Collection(lexName);
    return items && items->IsIncluded(itemNumber);
}

bool TSmartLexiconData::IsIncluded(const QString &lexName, const QString &locStr) const
{
    const TNamedItems *items = Collection(lexName);
    return items && items->IsIncluded(locStr);
}

bool TSmartLexiconData::LexiconExists(const QString &lexName) const
{
    // Unlike Collection, this counts an empty name as no lexicon, since the global lexicon is not
    // in Names.
    return !lexName.isEmpty() && Names.IndexOf(lexName) >= 0;
}

QString TSmartLexiconData::LexiconName(int index) const
{
    return Names.Name(index);
}

const TNamedItems *TSmartLexiconData::LexiconAt(int index) const
{
    // Any index outside LexiconsData gives nullptr.
    return index >= 0 && std::size_t(index) < LexiconsData.size() ? LexiconsData[index].get()
                                                                   : nullptr;
}

void TSmartLexiconData::ClearGlobals()
{
    // The named lexicons and their names stay as they are.
    fGlobalLexicon.Clear();
}

void TSmartLexiconData::Clear()
{
    // Names and data are cleared together so their positions stay matched.
    Names.Clear();
    LexiconsData.clear();
    fGlobalLexicon.Clear();
}

void TSmartLexiconData::NewLanguage()
{
    // Every lexicon, global and named, is told of the new language.
    fGlobalLexicon.NewLanguage();
    for (const auto &items : LexiconsData)
        items->NewLanguage();
}

// Lives here, beside the store whose global strings it copies, so that the
// named items need not know the smart-string store.
void TNamedItems::AssignGlobals(const TSmartLexiconData &source)
{
    const TNamedItemsList &globals = source.GlobalLexicon().Items();
    // When this collection is the source's own global lexicon, copying it onto itself is skipped.
    if (&globals == &fItems)
        return;
    // Each translation is copied, so the two collections share no items.
    fItems.AssignFrom(globals, [](const TLangTranslation &item) {
        return std::make_unique<TLangTranslation>(item);
    });
}

} // namespace wordmill

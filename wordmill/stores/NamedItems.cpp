/*
 * Wraps a TNamedItemsList, the sorted design-text list, and adds lookups by design text or by
 * position, the descent rules and edits of global strings. Reads return empty text and DescentNone
 * when a position or text is missing. Writes by position go through Objects, which returns null
 * outside the list, so they change nothing there. The private Set is the common path for writing
 * by design text and respects the MaxTexts limit.
 */
#include "NamedItems.h"

#include <memory>

namespace wordmill {

namespace {

// Descents given to edited global strings: 1 marks a pair the translator
// saved as a global string, 2 a pair first met while editing.
constexpr quint16 SavedGlobalDescent = 1;
constexpr quint16 NewGlobalDescent = 2;

} // namespace

TNamedItems::TNamedItems(const QString &name) : fListName(name) {}

QString TNamedItems::Get(int itemNr) const
{
    return fItems.Translation(itemNr);
}

QString TNamedItems::Get(const QString &locStr) const
{
    if (locStr.isEmpty())
        return {};
    const TLangTranslation *item = fItems.ObjectOf(locStr);
    return item ? item->Translation : QString();
}

QString TNamedItems::Get(const QString &locStr, quint16 &langDescent) const
{
    const TLangTranslation *item = locStr.isEmpty() ? nullptr : fItems.ObjectOf(locStr);
    langDescent = item ? item->Descent : DescentNone;
    return item ? item->Translation : QString();
}

QString TNamedItems::GetLocStr(int itemNr) const
{
    return fItems.Strings(itemNr);
}

quint16 TNamedItems::LangDescent(int itemNr) const
{
    return fItems.Descent(itemNr);
}

void TNamedItems::SetLangDescent(int itemNr, quint16 langDescent)
{
    fItems.SetDescent(itemNr, langDescent);
}

quint16 TNamedItems::GetLangDescent(const QString &locStr) const
{
    quint16 descent = DescentNone;
    // The returned text is dropped; only the descent written by Get matters, and it stays
    // DescentNone for an empty or absent text.
    Get(locStr, descent);
    return descent;
}

bool TNamedItems::IsIncluded(int itemNr) const
{
    return itemNr >= 0 && itemNr < fItems.Count();
}

bool TNamedItems::IsIncluded(const QString &locStr) const
{
    return !locStr.isEmpty() && fItems.IndexOf(locStr) >= 0;
}

bool TNamedItems::IsGlobal(int itemNr) const
{
    return IsIncluded(itemNr) && IsGlobalDescent(fItems.Descent(itemNr));
}

bool TNamedItems::IsGlobal(const QString &locStr) const
{
    return IsIncluded(locStr) && IsGlobalDescent(GetLangDescent(locStr));
}

int TNamedItems::Find(const QString &locStr, quint16 langDescent) const
{
    // No stored descent is below 0, so this case is answered without a search.
    if (langDescent == 0 || locStr.isEmpty())
        return -1;
    int index = -1;
    if (!fItems.Find(locStr, index))
        return -1;
    // Example: a stored descent of 1 against a caller's 3 returns the position, while a stored 3
    // against 3 returns -1. The full 16-bit values are compared, not their levels.
    return fItems.Descent(index) < langDescent ? index : -1;
}

void TNamedItems::Add(const QString &designed, const QString &translated, quint16 langDescent)
{
    fItems.AddLine(designed, translated, langDescent);
}

void TNamedItems::Add(QStringView designed, const TCompactText &kept, const QString &translated,
                      quint16 langDescent)
{
    fItems.AddLine(designed, kept, translated, langDescent);
}

void TNamedItems::Write(int itemNr, const QString &text, quint16 langDescent)
{
    if (TLangTranslation *item = fItems.Objects(itemNr))
        *item = TLangTranslation{text, langDescent};
}

void TNamedItems::Set(const QString &designed, const QString &translated, quint16 langDescent)
{
    // At MaxTexts a new design text is dropped without any report.
    if (fItems.Count() >= TNamedItemsList::MaxTexts) {
        // Full: only present texts take the new values.
        if (TLangTranslation *present = fItems.ObjectOf(designed))
            *present = TLangTranslation{translated, langDescent};
        return;
    }
    // FindOrAdd inserts a default TLangTranslation when the text is absent, and the assignment
    // then overwrites found and new entries alike, so any earlier descent is replaced.
    fItems.FindOrAdd(
        designed, [] { return TLangTranslation(); }, nullptr, nullptr, &designed) =
        TLangTranslation{translated, langDescent};
}

void TNamedItems::Write(const QString &designed, const QString &translated, quint16 langDescent)
{
    if (!designed.isEmpty())
        Set(designed, translated, langDescent);
}

void TNamedItems::SaveChangedGlobalItem(const QString &designed, const QString &translated,
                                        bool saveNewGlobals)
{
    if (designed.isEmpty())
        return;
    if (saveNewGlobals) {
        Set(designed, translated, SavedGlobalDescent);
        return;
    }
    // Editing in place avoids Set, which would overwrite the descent as well.
    if (TLangTranslation *item = fItems.ObjectOf(designed))
        item->Translation = translated;
    else
        Set(designed, translated, NewGlobalDescent);
}

void TNamedItems::Change(int itemNr, const QString &text)
{
    fItems.SetTranslation(itemNr, text);
}

void TNamedItems::Change(const QString &designed, const QString &translated)
{
    if (designed.isEmpty())
        return;
    if (TLangTranslation *item = fItems.ObjectOf(designed))
        item->Translation = translated;
}

void TNamedItems::Remove(int itemNr)
{
    fItems.Delete(itemNr);
}

void TNamedItems::Remove(const QString &locStr)
{
    if (!locStr.isEmpty())
        fItems.Delete(fItems.IndexOf(locStr));
}

void TNamedItems::Clear()
{
    fItems.Clear();
}

void TNamedItems::NewLanguage()
{
    // InheritAll moves each descent one level of superior language further, so the translations
    // held now rank as coming from a more distant language.
    fItems.InheritAll();
}

} // namespace wordmill

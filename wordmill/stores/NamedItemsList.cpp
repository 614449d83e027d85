/*
 * Implements the position-based accessors of TNamedItemsList on top of Objects, which yields null
 * for a position outside the list. Also implements the descent-ranked insertion that merges
 * translations from several languages.
 */
#include "NamedItemsList.h"

#include <wordmill/stores/Descent.h>

namespace wordmill {

QString TNamedItemsList::Translation(int itemNr) const
{
    const TLangTranslation *item = Objects(itemNr);
    return item ? item->Translation : QString();
}

void TNamedItemsList::SetTranslation(int itemNr, const QString &translation)
{
    if (TLangTranslation *item = Objects(itemNr))
        item->Translation = translation;
}

quint16 TNamedItemsList::Descent(int itemNr) const
{
    const TLangTranslation *item = Objects(itemNr);
    return item ? item->Descent : DescentNone;
}

void TNamedItemsList::SetDescent(int itemNr, quint16 descent)
{
    if (TLangTranslation *item = Objects(itemNr))
        item->Descent = descent;
}

QString TNamedItemsList::GetBoth(int itemNr, quint16 &langDescent) const
{
    const TLangTranslation *item = Objects(itemNr);
    langDescent = item ? item->Descent : DescentNone;
    return item ? item->Translation : QString();
}

void TNamedItemsList::AddLine(const QString &designed, const QString &translated, quint16 descent)
{
    AddLine(designed, TCompactText(designed), translated, descent);
}

void TNamedItemsList::AddLine(QStringView designed, const TCompactText &kept,
                              const QString &translated, quint16 descent)
{
    if (designed.isEmpty())
        return;
    // At MaxTexts only present texts are looked up, since FindOrAddKeyed would insert a new one.
    if (Count() >= MaxTexts) {
        // Full: present texts may still take a closer translation.
        TLangTranslation *present = ObjectOf(designed);
        if (present && DescentLevel(present->Descent) >= DescentLevel(descent))
            *present = TLangTranslation{translated, descent};
        return;
    }
    bool inserted = false;
    // The key lambda supplies kept and the value lambda builds the entry, each only when the text
    // is new; inserted reports whether that happened.
    TLangTranslation &item = FindOrAddKeyed(
        designed, [&] { return kept; },
        [&] {
            return TLangTranslation{translated, descent};
        },
        &inserted, nullptr);
    // Example: a present level of 2 and a new level of 1 replace the entry, while a present 1
    // against a new 2 keeps it.
    if (!inserted && DescentLevel(item.Descent) >= DescentLevel(descent))
        item = TLangTranslation{translated, descent};
}

void TNamedItemsList::InheritAll()
{
    ForEach([](const QString &, TLangTranslation *item) {
        // A null object handed over by ForEach is skipped.
        if (item)
            item->Descent = InheritedDescent(item->Descent);
    });
}

} // namespace wordmill

/*
 * Gathers what an export writes from the clients bound to the engine: pairs of design text and
 * current text, and the places where each design text occurs. Both walks go through SpanClients. A
 * client with a design structure gives one entry per structure line. Any other TWordmillList gives
 * one entry per defined item, and the form lexicon is always left out. ExportedFormLexicon decides
 * separately whether that lexicon belongs to the export.
 */
#include "LanguageExport_p.h"

#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/StringTranslation_p.h>
#include <wordmill/engine/WordmillComponent.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/components/ComponentNames.h>
#include <wordmill/stores/PropertyNames.h>
#include <wordmill/text/OneLineForm.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Works on its own copy, so the caller's text stays decoded; the one-line form is what the pair
// keys and values hold.
QString escaped(QString text)
{
    EncodeControlChars(text);
    return text;
}

// Collects the pairs of one export.
class PairCollector
{
public:
    explicit PairCollector(bool untranslated) : fUntranslated(untranslated) {}

    // The current text of a place against its design text (both decoded).
    void Offer(const QString &design, const QString &current)
    {
        // An untranslated place adds an empty translation only when no pair exists yet for its
        // design text, so it never replaces a translation already collected.
        if (current != design)
            fPairs.insert(escaped(design), escaped(current));
        else if (fUntranslated && !fPairs.contains(escaped(design)))
            fPairs.insert(escaped(design), QString()); // to be translated
    }
    // A pair already in one-line form.
    void Set(const QString &design, const QString &translation)
    {
        // Taken unescaped, since the caller hands over texts that are already in one-line form.
        fPairs.insert(design, translation);
    }
    TExchangePairs Take() { return std::move(fPairs); }

private:
    bool fUntranslated;
    TExchangePairs fPairs;
};

} // namespace

// Data and Engine are kept by reference and must outlive the export object.
TLanguageExport::TLanguageExport(TLangCoreData &Data, const TWordmillCore &Engine,
                                 const QString &LangName, const QString &Code,
                                 const QString &FileName)
    : fData(Data), fEngine(Engine), fLangName(LangName), fCode(Code), fFileName(FileName)
{
}

bool TLanguageExport::HasLanguageList() const
{
    // Goes through LanguageEntries, so a stale list is relisted before it is judged empty.
    return !fData.LanguageEntries().isEmpty();
}

TLangFormLexicon *TLanguageExport::ExportedFormLexicon() const
{
    TLangFormLexicon *formLexicon = fData.LangFormLexicon;
    // Null when the engine does not translate its own texts, when there is no form lexicon, or
    // when InternalLanguages returns true for this name and code.
    if (!fEngine.TranslateWordmill() || !formLexicon ||
        formLexicon->InternalLanguages(fLangName, fCode, false))
        return nullptr;
    return formLexicon;
}

TExchangePairs TLanguageExport::ExchangePairs(const TPairOptions &Options) const
{
    PairCollector pairs(Options.Untranslated);
    if (Options.GlobalStrings) {
        const TSmartLexiconData &smart = fData.SmartLexicon;
        // The bound is inclusive, and items that are not included are skipped; these pairs are set
        // before any client offers its texts.
        for (int n = 0; n <= smart.MaxItemNr(); ++n)
            if (smart.IsIncluded(n))
                pairs.Set(smart.GetLocStr(n), smart.ReadItem(n));
    }
    for (QObject *component : fData.SpanClients.Components()) {
        auto *client = qobject_cast<TWordmillComponent *>(component);
        if (!client)
            continue;
        if (TComponentStructure *design = client->DesignStructure()) {
            for (int i = 0; i < design->Count(); ++i) {
                const TFullStructLine line = design->GetFull(i);
                // With OnlyTranslatable, lines lacking the ChangeableTranslatable bit are dropped.
                if (Options.OnlyTranslatable && !(line.Changeable & ChangeableTranslatable))
                    continue;
                pairs.Offer(DecodedControlChars(line.Translation),
                            FindTranslation(client, line.CompName, line.OwnerName, line.ItemAddr,
                                            line.PropertyID));
            }
            // A client with a design structure is never also walked as a list.
            continue;
        }
        auto *list = qobject_cast<TWordmillList *>(component);
        if (!list || list == fData.LangFormLexicon)
            continue;
        for (int n = 0; n <= list->MaxIndex(); ++n)
            if (list->IsDefined(n))
                pairs.Offer(DecodedControlChars(list->GetLocStr(n)), list->GetItem(n));
    }
    return pairs.Take();
}

QMap<QString, TLanguageExport::TPlaces> TLanguageExport::Places() const
{
    QMap<QString, TPlaces> places;
    for (QObject *component : fData.SpanClients.Components()) {
        auto *client = qobject_cast<TWordmillComponent *>(component);
        if (!client)
            continue;
        if (TComponentStructure *design = client->DesignStructure()) {
            for (int i = 0; i < design->Count(); ++i) {
                const TFullStructLine line = design->GetFull(i);
                // The map entry is created on first use, so every design text seen gets a place
                // record, even one never translated.
                TPlaces &place = places[DecodedControlChars(line.Translation)];
                const QString key = design->LineID(i);
                // Owner "MainForm" and component "Button1" give "MainForm.Button1." followed by
                // the property path taken from the line's key.
                place.Where << line.OwnerName + u'.' + line.CompName + u'.' +
                                   PropertyPathOf(key);
                // Old is set when the language's own line for that key carries ChangeableOld; it
                // is never cleared for that design text, so one old place marks them all.
                const int own = fData.DataStruct.Find(key);
                if (own >= 0 && (fData.DataStruct.Changeable(own) & ChangeableOld))
                    place.Old = true;
            }
            continue;
        }
        auto *list = qobject_cast<TWordmillList *>(component);
        // Unlike ExchangePairs, the place listing also skips resource-string translators.
        if (!list || list == fData.LangFormLexicon ||
            qobject_cast<TCustomResourcesTranslator *>(component))
            continue;
        const QString name = QualifiedName(list);
        for (int n = 0; n <= list->MaxIndex(); ++n)
            if (list->IsDefined(n))
                places[DecodedControlChars(list->GetLocStr(n))].Where
                    << name + u" #"_s + QString::number(n);
    }
    return places;
}

} // namespace wordmill

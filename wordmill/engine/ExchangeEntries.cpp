/*
 * Builds the entries of a translation exchange (source text, plural forms, translation and places)
 * from a language's data, and takes exchanged translations back into it. CollectExchangeEntries
 * runs an EntryCollector over every resource translator's strings first, then over the export's
 * design texts. Texts with the same key are merged into one entry that lists all their places. The
 * resource pass must come first because it records the design texts that the second pass skips.
 * TakeExchangeTranslation sends an incoming translation to a translator's strings by context, or
 * else to the design texts.
 */
#include "ExchangeEntries_p.h"

#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageExport_p.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/stores/ResourcesList.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralRules.h>

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

QString encoded(QString text)
{
    EncodeControlChars(text);
    return text;
}

class EntryCollector
{
public:
    EntryCollector(const TPluralRules &Rules, bool Template) : fRules(Rules), fTemplate(Template)
    {
    }

    // An entry of a text with its design forms; Translation decoded, empty
    // when untranslated.
    TExchangeEntry Entry(const QString &Source, const QStringList &DesignForms, bool Counted,
                         const QString &Translation) const
    {
        TExchangeEntry entry;
        entry.Source = Source;
        // A text is plural when its design has several forms, or when the resource text holds "%n"
        // (Counted).
        entry.Plural = DesignForms.size() > 1 || Counted;
        entry.Translated = !fTemplate && !Translation.isEmpty();
        if (entry.Plural) {
            entry.SourcePlural = DesignForms.size() > 1 ? DesignForms.constLast() : Source;
            const QStringList forms = SplitPluralForms(Translation);
            // Each plural category of the rules gets one form, and a translation with fewer forms
            // repeats its last one. For example, two forms under three categories give forms 0, 1,
            // 1. A template or untranslated entry gets empty forms.
            for (int i = 0; i < fRules.FormCount(); ++i)
                entry.Forms << (entry.Translated ? forms.value(i, forms.constLast()) : QString());
        } else {
            entry.Forms << (entry.Translated ? Translation : QString());
        }
        return entry;
    }

    // A text used in several places is one entry.
    void Add(TExchangeEntry Entry, const QStringList &Places)
    {
        const QString key = Entry.Key();
        // The first entry of a key keeps its fields and its place in the order; a later one only
        // adds its places.
        if (const auto found = fIndex.constFind(key); found != fIndex.cend()) {
            fEntries[*found].Places << Places;
            return;
        }
        Entry.Places << Places;
        fIndex.insert(key, int(fEntries.size()));
        fEntries << std::move(Entry);
    }

    void ResourceStrings(TLangCoreData &Data)
    {
        for (QObject *component : Data.SpanClients.Components()) {
            auto *translator = qobject_cast<TCustomResourcesTranslator *>(component);
            if (!translator)
                continue;
            const QString name = QualifiedName(translator);
            const TResourcesList &list = translator->List;
            for (int i = 0; i < list.Count(); ++i) {
                const QString design = DecodedControlChars(list.DesignStrings(i));
                fResourceDesigns.insert(design);
                const QString shown = translator->GetItem(i);
                const QString text = list.Text(i);
                // The entry counts as translated only when the translator shows something other
                // than its design text.
                TExchangeEntry entry = Entry(text, SplitPluralForms(design), text.contains(u"%n"_s),
                                             shown != design ? shown : QString());
                entry.Resource = true;
                entry.Context = list.Context(i);
                entry.Disambiguation = list.Disambiguation(i);
                QString resource, designForm;
                int unit = 0;
                // Only the resource name is used from ReadResource; its other outputs are dropped.
                entry.Name = list.ReadResource(i, resource, designForm, unit);
                Add(std::move(entry), {name});
            }
        }
    }

    void DesignTexts(const TLanguageExport &Export)
    {
        const TExchangePairs pairs = Export.ExchangePairs(
            {.GlobalStrings = true, .OnlyTranslatable = true, .Untranslated = true});
        const QMap<QString, TLanguageExport::TPlaces> places = Export.Places();
        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
            const QString design = DecodedControlChars(it.key());
            const TLanguageExport::TPlaces place = places.value(design);
            // a translator's text is there with its context
            if (place.Where.isEmpty() && fResourceDesigns.contains(design))
                continue;
            const QStringList forms = SplitPluralForms(design);
            TExchangeEntry entry =
                Entry(forms.constFirst(), forms, false, DecodedControlChars(it.value()));
            // Fuzzy marks a translation taken from a place marked old; an untranslated entry is
            // never fuzzy.
            entry.Fuzzy = place.Old && entry.Translated;
            Add(std::move(entry), place.Where);
        }
    }

    // Moves the entries out, so a later call returns an empty list.
    QList<TExchangeEntry> Take() { return std::move(fEntries); }

private:
    const TPluralRules &fRules;
    const bool fTemplate;
    QList<TExchangeEntry> fEntries;
    QHash<QString, int> fIndex; // key -> position
    QSet<QString> fResourceDesigns;
};

} // namespace

QString TExchangeEntry::Key() const
{
    return TResourcesList::ComposeKey(Context, Disambiguation, Source);
}

QList<TExchangeEntry> CollectExchangeEntries(const TLanguageExport &Export,
                                             const TPluralRules &Rules, bool Template)
{
    EntryCollector collector(Rules, Template);
    // This order is required: ResourceStrings fills fResourceDesigns, which DesignTexts checks
    // before adding a text.
    collector.ResourceStrings(Export.Data());
    collector.DesignTexts(Export);
    return collector.Take();
}

bool KnownResourceText(TLangCoreData &Data, const QString &Context,
                       const QString &Disambiguation, const QString &Source)
{
    const QString key = TResourcesList::ComposeKey(Context, Disambiguation, Source);
    // True when any resource translator's list holds the composed key.
    for (QObject *component : Data.SpanClients.Components())
        if (auto *translator = qobject_cast<TCustomResourcesTranslator *>(component))
            if (translator->List.IndexOf(key) >= 0)
                return true;
    return false;
}

int TakeExchangeTranslation(TLangCoreData &Data, const QString &Context,
                            const QString &Disambiguation, const QString &Source,
                            const QString &Design, const QString &Translated, bool Overwrite,
                            bool Fuzzy)
{
    // A text no translator knows in its context is a design text; one whose
    // translation the language keeps stays as it is.
    if (!Fuzzy) {
        const int byContext = Data.AddResourceTranslation(Context, Disambiguation, Source,
                                                          Translated, Overwrite, Design);
        // A positive count or a text some translator knows ends here. A known resource text
        // therefore never falls back to the design texts, even when nothing was taken.
        if (byContext > 0 || KnownResourceText(Data, Context, Disambiguation, Source))
            return byContext;
    } else if (KnownResourceText(Data, Context, Disambiguation, Source)) {
        // A fuzzy translation is never applied to a known resource text; 0 reports that nothing
        // was taken.
        return 0;
    }
    // The design is passed encoded, the form the export's keys hold before DesignTexts decodes
    // them.
    return Data.AddTranslate(encoded(Design), Translated, Overwrite, Fuzzy);
}

} // namespace wordmill

// Texts in the current language: lexicon items, smart strings and global
// strings.

#include <wordmill/engine/WordmillEngineCore.h>

#include "StringTranslation_p.h"
#include <wordmill/WordmillSys.h>
#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/text/PluralRules.h>
#include <wordmill/text/PseudoText.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The global translation of a design text whose level is below Bound;
// empty when there is none.
QString globalBelow(const TSmartLexiconData &smart, const QString &design, int bound)
{
    // A bound of 0 accepts no level, and an empty design text is never looked up.
    if (bound == 0 || design.isEmpty())
        return QString();
    quint16 descent = DescentNone;
    QString translation = smart.ReadItem(design, descent);
    // Only a global item whose reported level is strictly below bound wins. With the bound
    // DescentNone + 1 used in ResolveTranslation, every level up to DescentNone is accepted.
    return descent < bound ? translation : QString();
}

} // namespace

QString TWordmillCore::TranslateString(const QString &Str, TWordmillList *Lexicon, int ItemNr)
{
    // The engine initializes lazily on its first lookup.
    if (!fIsInitialized)
        Initialize(true);
    // The pseudo language transforms the decoded input and does no lookup at all.
    if (IsPseudoLanguageCurrent())
        return PseudoText(DecodedControlChars(Str));
    TLangCoreData &d = *fData;
    QString result;
    if (!Lexicon) {
        result = d.SmartLexicon.ReadItem(Str);
    } else {
        quint16 descent = DescentNone;
        const QString name = QualifiedName(Lexicon);
        // A negative ItemNr looks up a smart string by text under the lexicon's qualified name; 0
        // to 0xFFFF looks up a data-lexicon item by number. Above 0xFFFF there is no lookup, so
        // the input comes back unchanged.
        if (ItemNr < 0)
            result = d.SmartLexicon.ReadItem(name, Str, descent);
        else if (ItemNr <= 0xFFFF)
            result = d.DataLexicon.ReadItem(name, ItemNr, descent);
        // An own translation, DescentOwn, is final. Otherwise a global string on a level below the
        // found item's level replaces it.
        if (descent != DescentOwn && Lexicon->GlobalLexicon()) {
            const QString global = globalBelow(d.SmartLexicon, Str, DescentLevel(descent));
            if (!global.isEmpty())
                return DecodedControlChars(global);
        }
    }
    // A miss returns the decoded input, which lets callers such as GetItem detect it by
    // comparison.
    if (result.isEmpty())
        result = Str;
    return DecodedControlChars(std::move(result));
}

QString TWordmillCore::TranslateStringN(const QString &Str, TWordmillList *Lexicon, int ItemNr,
                                        int Count)
{
    QString design = Str;
    // The design form is decoded so it can be compared with the decoded translation in
    // CountedForm.
    DecodeControlChars(design);
    return CountedForm(TranslateString(Str, Lexicon, ItemNr), design, Count);
}

QString TWordmillCore::CountedForm(const QString &Text, const QString &Design, int Count) const
{
    // An untranslated text has the design language's forms.
    const TPluralRules &rules =
        Text == Design ? DesignPluralRules(this) : CurrentPluralRules();
    return rules.CountedForm(Text, Count);
}

const TPluralRules &TWordmillCore::CurrentPluralRules() const
{
    // With no current language code, the design language's rules apply.
    return fCurrentLangISO.isEmpty() ? DesignPluralRules(this)
                                     : TPluralRules::For(fCurrentLangISO);
}

const TPluralRules &TWordmillCore::DesignPluralRules(const TWordmillCore *Engine)
{
    const QString code = Engine ? Engine->fDesignLangISOCode : QString();
    // If there is no engine, or it has no design code, the rules for "en" are used.
    return TPluralRules::For(code.isEmpty() ? u"en"_s : code);
}

QString FindTranslation(TWordmillComponent *Client, const QString &CompName,
                        const QString &OwnerName, const QString &ItemAddr, int PropertyID)
{
    // Both structures are searched by the same key: build it once.
    const QString key = ComposeLineID(CompName, OwnerName, PropertyID, ItemAddr);
    const TComponentStructure *design = Client ? Client->DesignStructure() : nullptr;
    const TStructItem *designLine = design ? design->FindItem(key) : nullptr;
    // The design line's Translation field holds the design text the client collected; without such
    // a line the design text is empty.
    return ResolveTranslation(Client, key, designLine ? designLine->Translation : QString());
}

QString ResolveTranslation(TWordmillComponent *Client, QStringView LineID,
                           const QString &DesignText)
{
    TWordmillCore *engine = Client ? Client->WordmillEngine() : nullptr;
    // With no engine, or no language data, the decoded design text is shown.
    if (!engine || !engine->LData())
        return DecodedControlChars(DesignText);
    if (engine->IsPseudoLanguageCurrent())
        return PseudoText(DecodedControlChars(DesignText));
    TLangCoreData &d = *engine->LData();
    const TStructItem *found = d.DataStruct.FindItem(LineID);
    QString result;
    if (!found) {
        result = DesignText;
        if (Client->GlobalLexicon()) {
            const QString global = globalBelow(d.SmartLexicon, DesignText, DescentNone + 1);
            if (!global.isEmpty())
                result = global;
        }
    } else {
        result = found->Translation;
        if (result.isEmpty())
            result = DesignText;
        // The low byte of Descent is the line's level. Level 0 skips the global lookup, which
        // globalBelow would refuse anyway.
        const int level = found->Descent & 0xFF;
        if (Client->GlobalLexicon() && level != 0) {
            const QString global = globalBelow(d.SmartLexicon, DesignText, level);
            if (!global.isEmpty())
                result = global;
        }
    }
    return DecodedControlChars(result);
}

QString TWordmillCore::GlobalToOriginal(const QString &GlobalStr) const
{
    const TSmartLexiconData &smart = fData->SmartLexicon;
    // This is a linear scan of every included global item. The first item whose text matches gives
    // its design form, and no match returns the input unchanged.
    for (int i = 0; i <= smart.MaxItemNr(); ++i)
        if (smart.IsIncluded(i) && smart.ReadItem(i) == GlobalStr)
            return smart.GetLocStr(i);
    return GlobalStr;
}

QString TWordmillCore::GlobalToLink(const QString &GlobalStr) const
{
    if (GlobalStr.isEmpty())
        return QString();
    // The original is wrapped as «"…"»; an empty input gives an empty link.
    return u"«\""_s + GlobalToOriginal(GlobalStr) + u"\"»"_s;
}

} // namespace wordmill

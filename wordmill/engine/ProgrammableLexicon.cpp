/*
 * Stores lexicon items in a TIndexedItems keyed by item number, escaped on the way in. Reads go
 * through the engine's translation with the item number, or are decoded when there is no engine.
 * TLangFormLexicon fills the same store from built-in tables and maps a language name or code onto
 * one of four tables. Its ItemN picks plural rules according to whether the text is still the
 * built-in one.
 */
#include "ProgrammableLexicon.h"

#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralRules.h>

#include <wordmill/WordmillSys.h>
#include <wordmill/components/ComponentNames.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Item numbers are 16-bit: anything outside 0..65535 is no item.
bool isItemNumber(int Index)
{
    // Every store lookup below is guarded by this range check.
    return Index >= 0 && Index <= TIndexedItems::MaxItemNumber;
}

} // namespace

TCustomProgrammableLexicon::TCustomProgrammableLexicon(QObject *owner)
    : TLexicon(owner), fIndexedItems(objectName())
{
}

void TCustomProgrammableLexicon::DefineItem(quint16 ItemNr, const QString &Text)
{
    // An empty text cannot clear an item. Empty stored texts also count as undefined in IsDefined.
    if (Text.isEmpty())
        return;
    QString escaped = Text;
    EncodeControlChars(escaped);
    fIndexedItems.Write(ItemNr, escaped, DescentOwn);
}

void TCustomProgrammableLexicon::SetOnInitialization(const TNotifyEvent &handler)
{
    fOnInitialization = handler;
    // The handler runs as soon as it is set, so the items it defines exist right after assignment.
    if (fOnInitialization)
        fOnInitialization(this);
}

bool TCustomProgrammableLexicon::SetEventHandler(const QString &event, const TNotifyEvent &handler)
{
    // Only "OnInitialization" is handled here; every other event goes to the base class.
    if (event == u"OnInitialization"_s) {
        SetOnInitialization(handler);
        return true;
    }
    return TLexicon::SetEventHandler(event, handler);
}

QString TCustomProgrammableLexicon::GetItem(int Index)
{
    if (!IsDefined(Index))
        return QString();
    const QString stored = fIndexedItems.Get(Index);
    // The engine receives the escaped stored text and the item number. Without an engine, the
    // design text is only decoded.
    if (fWordmillEngine)
        return fWordmillEngine->TranslateString(stored, this, Index);
    QString text = stored;
    DecodeControlChars(text);
    return text;
}

int TCustomProgrammableLexicon::MaxIndex() const
{
    return fIndexedItems.MaxIndex();
}

bool TCustomProgrammableLexicon::IsDefined(int Index) const
{
    // An item is defined only when it is in range, included, and non-empty.
    return isItemNumber(Index) && fIndexedItems.IsIncluded(Index) &&
           !fIndexedItems.Get(Index).isEmpty();
}

bool TCustomProgrammableLexicon::IsDefined(const QString &LocStr) const
{
    return fIndexedItems.IndexOf(LocStr) >= 0;
}

QString TCustomProgrammableLexicon::GetLocStr(int Index) const
{
    // Returns the stored text as it is: escaped and untranslated.
    return isItemNumber(Index) && fIndexedItems.IsIncluded(Index) ? fIndexedItems.Get(Index)
                                                                  : QString();
}

TLangFormLexicon::TLangFormLexicon(TWordmillCore *owner) : TCustomProgrammableLexicon(owner)
{
    fConnectedGlobal = false;
    // English is loaded first, so every item of the English table has a text before any other
    // table replaces it.
    LoadLang(EnglishDefs());
    SetWordmillEngine(owner);
}

QString TLangFormLexicon::StoredName() const
{
    return QualifiedName(this);
}

TFormTexts *CreateFormLexicon(TWordmillCore *Engine, TLangFormLexicon *&Lexicon)
{
    Lexicon = new TLangFormLexicon(Engine);
    return Lexicon;
}

void TLangFormLexicon::LoadLang(const TInternalLangDefs &StringArray)
{
    // Name and code sit at fixed positions; item i is element i + FirstInternalItemAt.
    fIntLang.Name = StringArray[InternalLangNameAt];
    fIntLang.Code = StringArray[InternalLangCodeAt];
    // Nothing is cleared first, so items a later table lacks or leaves empty keep the earlier
    // table's text.
    for (int i = 0; i + FirstInternalItemAt < int(StringArray.size()); ++i)
        DefineItem(quint16(i), StringArray[size_t(i + FirstInternalItemAt)]);
}

bool TLangFormLexicon::InternalLanguages(const QString &Lang, const QString &Code, bool LoadDefs)
{
    QString code = Code;
    // When Code is not a valid ISO code, the name decides. Later checks win, so English overrides
    // Czech and Czech overrides Slovak.
    if (!NormalizeISOCode(code)) {
        if (IsSlovakName(Lang))
            code = u"sk"_s;
        if (IsCzechName(Lang))
            code = u"cs"_s;
        if (IsEnglishName(Lang))
            code = u"en"_s;
        if (!NormalizeISOCode(code))
            return false;
    }
    const TInternalLangDefs *table = nullptr;
    // Only en, cs, sk and it have tables; any other valid code returns false without loading
    // anything.
    if (code == u"en"_s)
        table = &EnglishDefs();
    else if (code == u"cs"_s)
        table = &CzechDefs();
    else if (code == u"sk"_s)
        table = &SlovakDefs();
    else if (code == u"it"_s)
        table = &ItalianDefs();
    else
        return false;
    if (LoadDefs)
        LoadLang(*table);
    return true;
}

QString TLangFormLexicon::GetItem(int Index)
{
    if (!IsDefined(Index))
        return QString();
    const QString stored = fIndexedItems.Get(Index);
    // Translates only while the engine's TranslateWordmill is on; otherwise the built-in text is
    // decoded.
    if (fWordmillEngine && fWordmillEngine->TranslateWordmill())
        return fWordmillEngine->TranslateString(stored, this, Index);
    QString text = stored;
    DecodeControlChars(text);
    return text;
}

QString TLangFormLexicon::ItemN(int Index, int Count)
{
    const QString text = GetItem(Index);
    // If the result equals the decoded built-in text, it is untranslated and takes the table
    // language's rules. A translation takes the current language's rules.
    QString builtIn = fIndexedItems.Get(Index);
    DecodeControlChars(builtIn);
    const TPluralRules &rules = text == builtIn || !fWordmillEngine
                                    ? TPluralRules::For(fIntLang.Code)
                                    : fWordmillEngine->CurrentPluralRules();
    // After the form is chosen, "%s" becomes the count: for Count 3, "%s files" gives "3 files".
    return rules.CountedForm(text, Count).replace(u"%s"_s, QString::number(Count));
}

} // namespace wordmill

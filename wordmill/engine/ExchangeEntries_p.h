#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wordmill {

class TLangCoreData;
class TLanguageExport;
class TPluralRules;

// One text of a language as the catalog formats of translators' tools
// (gettext, XLIFF) carry it: a translator's resource string in its context,
// or a design text of forms and lexicons, with its translation's forms and
// where it is used.
struct TExchangeEntry
{
    // A translator's text, known by context, disambiguation and text.
    bool Resource = false;
    QString Context;
    QString Disambiguation;
    // The text and, for a text with plural forms, its plural (the design
    // form's last form, or the text itself for a counted text without).
    QString Source;
    bool Plural = false;
    QString SourcePlural;
    // The translation's forms in the order of the language's categories
    // (one without plural forms); empty strings when untranslated.
    QStringList Forms;
    bool Translated = false;
    // The translation was made for an older design text.
    bool Fuzzy = false;
    // "Form1.Button1.Caption", "Form1.Lexicon1 #3", "Form1.Translator1".
    QStringList Places;
    // The resource name a program gave the text (a .ts message's id).
    QString Name;

    // The key a text is known by in the catalog, as the resource strings'.
    QString Key() const;
};

// The texts of an export: every resource string of every translator, then
// the texts of forms and lexicons by design text (translated or not), each
// once. Forms are as many as Rules has; a template's are empty.
QList<TExchangeEntry> CollectExchangeEntries(const TLanguageExport &Export,
                                             const TPluralRules &Rules, bool Template);

// Takes one translation of a catalog into the language: a translator that
// knows the text in its context (or registers imported texts) takes it,
// else every place whose design text it is. Design is the text's design
// form (its singular and plural joined as forms), Translated in one-line
// form. A Fuzzy translation (a guess to be checked) goes only where the
// language keeps a status, to the properties of clients, marked for review
// (TLangCoreData::AddTranslate). The number of places that took it.
int TakeExchangeTranslation(TLangCoreData &Data, const QString &Context,
                            const QString &Disambiguation, const QString &Source,
                            const QString &Design, const QString &Translated, bool Overwrite,
                            bool Fuzzy);

// Whether a translator knows the text in that context and disambiguation.
bool KnownResourceText(TLangCoreData &Data, const QString &Context,
                       const QString &Disambiguation, const QString &Source);

} // namespace wordmill

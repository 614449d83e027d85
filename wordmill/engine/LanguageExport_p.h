#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace wordmill {

class TLangCoreData;
class TLangFormLexicon;
class TWordmillCore;

// Design texts and their translations, one pair per design text, sorted by
// design text; both in one-line form.
using TExchangePairs = QMap<QString, QString>;

// What an export writes from: the engine's translation data in the current
// language, under the name and code the language is exported as. An
// exchange format's writer (ExchangeFormat.h) makes the file's lines of it.
class TLanguageExport
{
public:
    TLanguageExport(TLangCoreData &Data, const TWordmillCore &Engine, const QString &LangName,
                    const QString &Code, const QString &FileName = {});
    TLanguageExport(const TLanguageExport &) = delete;
    TLanguageExport &operator=(const TLanguageExport &) = delete;

    TLangCoreData &Data() const { return fData; }
    const TWordmillCore &Engine() const { return fEngine; }
    const QString &LangName() const { return fLangName; }
    const QString &Code() const { return fCode; }
    // The file written; a format that keeps what a previous file held
    // (comments, entries no longer used) reads it first.
    const QString &FileName() const { return fFileName; }
    // The engine lists languages (the design language is then named with
    // its code).
    bool HasLanguageList() const;
    // The form lexicon when its texts go into the export: the library's own
    // texts are translated and the language is none of the lexicon's
    // built-in ones. Null otherwise.
    TLangFormLexicon *ExportedFormLexicon() const;

    // Which texts the exchange pairs hold.
    struct TPairOptions
    {
        // The language's global strings, before everything else.
        bool GlobalStrings = true;
        // Only the clients' lines marked translatable.
        bool OnlyTranslatable = false;
        // Design texts the language leaves untranslated too, with an empty
        // translation.
        bool Untranslated = false;
    };
    // The pairs of the language: its global strings (when asked for), the
    // property lines of every bound client and the items of every bound
    // list but the form lexicon, each where its current text differs from
    // its design text. A later pair of a design text replaces an earlier one.
    TExchangePairs ExchangePairs(const TPairOptions &Options) const;

    // Where a design text of the pairs is used, for the translator: each
    // client's property ("Form1.Button1.Caption") and lexicon item
    // ("Form1.Lexicon1 #3"; resource strings are known by their context
    // instead), and whether the language marks a property's
    // translation as made for an older design text.
    struct TPlaces
    {
        QStringList Where;
        bool Old = false;
    };
    // By decoded design text.
    QMap<QString, TPlaces> Places() const;

private:
    TLangCoreData &fData;
    const TWordmillCore &fEngine;
    const QString fLangName;
    const QString fCode;
    const QString fFileName;
};

} // namespace wordmill

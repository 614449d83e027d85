#pragma once

#include <wordmill/components/Form.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace wordmill {
class TCustomResourcesTranslator;
class TLanguageCatalog;
class TWordmillCore;
} // namespace wordmill

// An engine without a program around it, standing for the application whose
// texts a source catalog holds: its components' design texts are the
// source's texts, its lexicons the source's lexicons, its translators know
// the source's smart strings. A language is loaded into it from a language
// file or imported from any exchange file the library reads, and written in
// any format it writes, so that every conversion goes through the library's
// own readers and writers. Without a source, the engine knows no design text
// and takes every pair an import offers as a global string.
//
// The engine's language folder is a temporary one; the engine never writes
// elsewhere unless Write is called.
class TCatalogEngine
{
public:
    // Source may be null. Its language is the engine's design language.
    explicit TCatalogEngine(const wordmill::TLanguageCatalog *Source);
    ~TCatalogEngine();
    TCatalogEngine(const TCatalogEngine &) = delete;
    TCatalogEngine &operator=(const TCatalogEngine &) = delete;

    // Makes the language of a language file the current one. False with the
    // reason in Error.
    bool LoadLanguageFile(const QString &FileName, QString &Error);
    // Imports an exchange file as a new language and makes it current;
    // returns how many translations were taken, -1 with the reason in Error.
    int Import(const QString &FileName, QString &Error);
    // Writes the current language to FileName in the format its extension
    // asks for: a language file for the engine's extension (".lng"), else
    // the exchange format of the extension. Name and Code, when given,
    // rename the language. False with the reason in Error.
    bool Write(const QString &FileName, const QString &Name, const QString &Code, QString &Error);

    wordmill::TWordmillCore &Engine() const;
    // Without a source: the texts of the imported file (one-line form, with
    // their context and disambiguation when they have them), translated or
    // not, and the smart lexicon their translations are written under.
    QStringList ImportedTexts() const;
    QString ImportedTextsLexicon() const;
    // The name and code of the current language.
    QString LanguageName() const;
    QString LanguageCode() const;

private:
    class TToolCore;
    QTemporaryDir fDir;
    wordmill::TDataModule fRoot;
    TToolCore *fEngine = nullptr;
    // Knows the global strings of the source, or takes every pair of an
    // import when there is no source.
    wordmill::TCustomResourcesTranslator *fGlobals = nullptr;
    // The same translator, kept after it was unbound for writing.
    wordmill::TCustomResourcesTranslator *fImporter = nullptr;
    bool fHasSource = false;
    // The names given to the language file copied into the folder.
    int fSerial = 0;
};

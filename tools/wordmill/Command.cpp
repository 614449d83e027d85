/*
 * Gives every sub-command the same command line and output, and reads any file one language lives
 * in. TCommandLine wraps a QCommandLineParser that already knows --help and --json. A command adds
 * its own options and positional arguments through Parser() before it calls Parse, or the parser
 * rejects them. Errors and notes go to standard error with the command's name, results to standard
 * output. LoadCatalog reads a bracketed language or lexicon file directly. Any other format goes
 * through an engine with no source: it is imported, written to a temporary language file and read
 * back, and texts left untranslated are added as entries.
 */
#include "Command.h"

#include "CatalogEngine.h"

#include <wordmill/format/FileBytes_p.h>
#include <wordmill/format/LanguageCatalog_p.h>
#include <wordmill/text/TextLines.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdio>

using namespace wordmill;
using namespace Qt::StringLiterals;

TCommandLine::TCommandLine(const QString &Command, const QString &Description)
    : fCommand(Command), fJson(u"json"_s, u"Write the result as JSON, for programs."_s)
{
    fParser.setApplicationDescription(Description);
    fParser.addHelpOption();
    fParser.addOption(fJson);
}

// parse() reports unknown options as an error instead of ending the process, so a bad command line
// comes back here as ecError with a pointer to --help.
bool TCommandLine::Parse(const QStringList &Arguments, int Min, int Max, int &Exit)
{
    if (!fParser.parse(Arguments)) {
        Exit = Fail(fParser.errorText() + u" (see wordmill "_s + fCommand + u" --help)"_s);
        return false;
    }
    if (fParser.isSet(u"help"_s)) {
        // The parser names the program; the command belongs after it.
        QString help = fParser.helpText();
        // The help text's usage line names the program by its first argument; this swaps in the
        // command. For example, "Usage: /usr/bin/wordmill [options]" becomes "Usage: wordmill
        // convert [options]".
        help.replace(u"Usage: "_s + QCoreApplication::arguments().value(0),
                     u"Usage: wordmill "_s + fCommand);
        std::fputs(help.toLocal8Bit().constData(), stdout);
        Exit = ecSuccess;
        return false;
    }
    const qsizetype count = fParser.positionalArguments().size();
    // Max below zero lifts the upper bound: LoadCatalogs passes 1 and -1, so one file or more;
    // convert and diff pass 2 and 2, so exactly two.
    if (count < Min || (Max >= 0 && count > Max)) {
        Exit = Fail(u"wrong number of arguments (see wordmill "_s + fCommand + u" --help)"_s);
        return false;
    }
    return true;
}

int TCommandLine::Fail(const QString &Message) const
{
    // Fail returns ecError so that a caller can end with "return line.Fail(...)"; Note writes the
    // same line and returns nothing.
    std::fprintf(stderr, "wordmill %s: %s\n", qPrintable(fCommand), qPrintable(Message));
    return ecError;
}

void TCommandLine::Note(const QString &Message) const
{
    std::fprintf(stderr, "wordmill %s: %s\n", qPrintable(fCommand), qPrintable(Message));
}

void PrintJson(const QJsonObject &Object)
{
    std::fputs(QJsonDocument(Object).toJson(QJsonDocument::Indented).constData(), stdout);
}

void PrintLine(const QString &Line)
{
    // Encoded as UTF-8 whatever the locale, unlike the help text, which goes out in the local
    // 8-bit encoding.
    std::fputs((Line + u'\n').toUtf8().constData(), stdout);
}

bool IsLanguageFileLayout(const QString &FileName)
{
    TFileBytes file;
    if (!file.Open(FileName))
        return false;
    QString storage;
    const QStringView text = TextView(file.Bytes(), storage);
    // Only the first line within the first 256 characters is looked at. A file that cannot be
    // opened counts as not being of this layout.
    const QStringView first = text.first(std::min<qsizetype>(text.size(), 256));
    const qsizetype end = first.indexOf(u'\n');
    const QStringView line = (end < 0 ? first : first.first(end)).trimmed();
    return line.startsWith(u'[') && line.endsWith(u']');
}

TLoadedCatalogs::TLoadedCatalogs() = default;
TLoadedCatalogs::~TLoadedCatalogs() = default;

bool LoadCatalogs(TCommandLine &Line, const QStringList &Arguments, const QString &FilesHelp,
                  TLoadedCatalogs &Loaded, int &Exit)
{
    QCommandLineParser &parser = Line.Parser();
    // Declared before Parse, which must see them to accept the files and the --source value.
    parser.addPositionalArgument(u"files"_s, FilesHelp, u"file..."_s);
    parser.addOption({u"source"_s, u"The source texts of the languages."_s, u"file"_s});
    if (!Line.Parse(Arguments, 1, -1, Exit))
        return false;
    QString error;
    if (Line.Parser().isSet(u"source"_s)) {
        Loaded.Source = std::make_unique<TLanguageCatalog>();
        // An unreadable --source ends the command, since every file would be read against it.
        if (!LoadCatalog(Line.Value(u"source"_s), *Loaded.Source, error)) {
            Exit = Line.Fail(error);
            return false;
        }
    }
    for (const QString &file : Line.Positional()) {
        auto catalog = std::make_unique<TLanguageCatalog>();
        // An unreadable file is told and skipped, and Failed records it; the function still
        // returns true so the command can go on with the rest.
        if (!LoadCatalog(file, *catalog, error)) {
            Line.Fail(error);
            Loaded.Failed = true;
            continue;
        }
        Loaded.Files.push_back(std::move(catalog));
    }
    return true;
}

bool LoadCatalog(const QString &FileName, TLanguageCatalog &Catalog, QString &Error)
{
    if (!QFileInfo(FileName).isFile()) {
        Error = FileName + u": no such file"_s;
        return false;
    }
    if (IsLanguageFileLayout(FileName)) {
        if (!Catalog.Read(FileName, &Error)) {
            Error = FileName + u": "_s + Error;
            return false;
        }
        return true;
    }
    // Any other format: imported into an engine that knows no design text,
    // so that every text becomes a pair, and read back as a language file.
    TCatalogEngine engine(nullptr);
    if (engine.Import(FileName, Error) < 0) {
        Error = FileName + u": "_s + Error;
        return false;
    }
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"catalog.lng"_s);
    // Empty name and code keep the language the import made current. The temporary folder outlives
    // the Read that takes the copy back, and is removed on return.
    if (!engine.Write(copy, QString(), QString(), Error) || !Catalog.Read(copy, &Error)) {
        Error = FileName + u": "_s + Error;
        return false;
    }
    // The texts the file leaves untranslated are texts of the language too.
    QList<TLanguageCatalog::TEntry> entries = Catalog.Entries();
    const QString lexicon = engine.ImportedTextsLexicon();
    // ImportedTexts lists every text of the file, translated or not. A text found under the
    // importer's lexicon or with no group is already in the catalog. Any other is added as a smart
    // string of that lexicon with no translation, so it still counts as a text of the language.
    for (const QString &text : engine.ImportedTexts()) {
        if (Catalog.Find(TLanguageCatalog::PairKey(lexicon, text)) ||
            Catalog.Find(TLanguageCatalog::PairKey(QString(), text)))
            continue;
        TLanguageCatalog::TEntry entry;
        entry.Kind = TLanguageCatalog::kSmartString;
        entry.Group = lexicon;
        entry.Original = text;
        entry.Key = TLanguageCatalog::PairKey(lexicon, text);
        entries << entry;
    }
    Catalog.SetEntries(std::move(entries));
    // The texts are the file's, their lines those of no file the user has.
    Catalog.SetOrigin(FileName);
    return true;
}

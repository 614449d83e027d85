// wordmill convert: a language from one file format into another, through
// the library's own readers and writers (the exchange formats it imports and
// exports, chosen by the file's extension, and the language file).

#include "CatalogEngine.h"
#include "Command.h"

#include <wordmill/format/LanguageCatalog_p.h>

#include <QFileInfo>

using namespace wordmill;
using namespace Qt::StringLiterals;

int RunConvert(const QStringList &Arguments)
{
    TCommandLine line(
        u"convert"_s,
        u"Converts a language between the formats the library reads and writes, chosen by "
        "extension: the language file (.lng), the lexicon file (.wlx), the text list (.txt), "
        "Qt's translation source (.ts) and every further exchange format of the library.\n\n"
        "A language file stores translations only, by component and lexicon: give its source "
        "texts with --source (the file of its superior language, or the design texts as a "
        "language file). Converting back into a language file, --source gives the keys the "
        "texts go under."_s);
    QCommandLineParser &parser = line.Parser();
    parser.addPositionalArgument(u"in"_s, u"The file to read."_s);
    parser.addPositionalArgument(u"out"_s, u"The file to write; its extension picks the format."_s);
    parser.addOption({u"source"_s, u"The source texts of the language."_s, u"file"_s});
    parser.addOption({u"language"_s, u"The name of the language written."_s, u"name"_s});
    parser.addOption({u"code"_s, u"The ISO 639-1 code of the language written."_s, u"xx"_s});
    int exit = ecSuccess;
    if (!line.Parse(Arguments, 2, 2, exit))
        return exit;
    const QString in = line.Positional().at(0);
    const QString out = line.Positional().at(1);
    if (!QFileInfo(in).isFile())
        return line.Fail(in + u": no such file"_s);

    QString error;
    TLanguageCatalog source;
    const bool hasSource = line.Parser().isSet(u"source"_s);
    if (hasSource && !LoadCatalog(line.Value(u"source"_s), source, error))
        return line.Fail(error);
    // With --source the engine has the source's design texts to pair translations with. Without
    // it, an import registers every text it meets.
    TCatalogEngine engine(hasSource ? &source : nullptr);

    TLanguageCatalog input;
    // Only a bracketed file that reads and is no lexicon file is loaded as a language file. A
    // lexicon file, or a bracketed file that fails to read, goes to Import instead.
    const bool languageFile =
        IsLanguageFileLayout(in) && input.Read(in, &error) && !input.IsLexiconFile();
    // Stays -1 on the language-file path, so the JSON result then has no "taken" and no note is
    // printed.
    int taken = -1;
    if (languageFile) {
        // A language file holds translations by key only. Without source texts it can only be
        // copied into another language file; any other format needs the texts the translations
        // belong to.
        if (!hasSource && !out.endsWith(u".lng"_s, Qt::CaseInsensitive))
            return line.Fail(in + u": a language file holds translations only; give its source "
                                  "texts with --source"_s);
        if (!engine.LoadLanguageFile(in, error))
            return line.Fail(in + u": "_s + error);
    } else {
        taken = engine.Import(in, error);
        if (taken < 0)
            return line.Fail(in + u": "_s + error);
    }
    // Empty --language or --code values leave the engine's current name and code in the written
    // file.
    if (!engine.Write(out, line.Value(u"language"_s), line.Value(u"code"_s), error))
        return line.Fail(out + u": "_s + error);

    // Reported the same way Write chose them: the option when given, else the language now current
    // in the engine.
    const QString name =
        line.Value(u"language"_s).isEmpty() ? engine.LanguageName() : line.Value(u"language"_s);
    const QString code =
        line.Value(u"code"_s).isEmpty() ? engine.LanguageCode() : line.Value(u"code"_s);
    if (line.Json()) {
        QJsonObject result{
            {u"input"_s, in}, {u"output"_s, out}, {u"language"_s, name}, {u"code"_s, code}};
        if (taken >= 0)
            result.insert(u"taken"_s, taken);
        PrintJson(result);
    } else if (taken >= 0) {
        // Told only after an import, where a count of taken translations exists.
        line.Note(u"%1 -> %2: %3 translations of %4"_s.arg(in, out).arg(taken).arg(name));
    }
    return ecSuccess;
}

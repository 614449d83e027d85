// wordmill pseudo: a pseudo-language, every text of a source language
// accented, lengthened and bracketed, for checking that a program shows
// every text from its languages and leaves room for longer translations.

#include "CatalogEngine.h"
#include "Command.h"

#include <wordmill/format/LanguageCatalog_p.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PseudoText.h>

#include <QTemporaryDir>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// The leading and trailing blanks of a text stay outside the brackets, as
// the program joins the text to others with them.
QString pseudoForm(const QString &form)
{
    qsizetype start = 0;
    qsizetype end = form.size();
    while (start < end && form.at(start).isSpace())
        ++start;
    while (end > start && form.at(end - 1).isSpace())
        --end;
    if (start == end)
        return form;
    return form.first(start) + PseudoText(form.sliced(start, end - start)) + form.sliced(end);
}

QString pseudo(QString text)
{
    DecodeControlChars(text);
    QStringList forms = SplitPluralForms(text);
    for (QString &form : forms)
        form = pseudoForm(form);
    text = JoinPluralForms(forms);
    EncodeControlChars(text);
    return text;
}

} // namespace

int RunPseudo(const QStringList &Arguments)
{
    TCommandLine line(
        u"pseudo"_s,
        u"Makes a pseudo-language of a source language: every text accented, about two fifths "
        "longer and in brackets, with placeholders, accelerators and markup kept. The "
        "pseudo-language inherits from the source; OUT's extension picks its format (a "
        "language file for .lng)."_s);
    QCommandLineParser &parser = line.Parser();
    parser.addPositionalArgument(u"source"_s, u"The source language (its texts)."_s);
    parser.addPositionalArgument(u"out"_s, u"The pseudo-language to write."_s);
    parser.addOption({u"language"_s, u"Its name (default: Pseudo)."_s, u"name"_s});
    parser.addOption({u"code"_s, u"Its ISO 639-1 code (default: none)."_s, u"xx"_s});
    int exit = ecSuccess;
    if (!line.Parse(Arguments, 2, 2, exit))
        return exit;
    const QString out = line.Positional().at(1);
    QString error;
    TLanguageCatalog source;
    if (!LoadCatalog(line.Positional().at(0), source, error))
        return line.Fail(error);

    TLanguageCatalog language;
    TLangFileHeader header;
    header.Name = parser.isSet(u"language"_s) ? line.Value(u"language"_s) : u"Pseudo"_s;
    header.Code = line.Value(u"code"_s);
    header.Superior = source.Header().Name;
    language.SetHeader(header);
    if (!source.IsLexiconFile())
        language.SetSignature(source.Signature());
    QList<TLanguageCatalog::TEntry> entries;
    for (TLanguageCatalog::TEntry entry : source.Entries()) {
        if (!entry.Translatable || entry.Text.isEmpty())
            continue;
        entry.Text = pseudo(entry.Text);
        entry.Old = false;
        entries << std::move(entry);
    }
    const int count = int(entries.size());
    language.SetEntries(std::move(entries));

    if (out.endsWith(u".lng"_s, Qt::CaseInsensitive)) {
        if (!language.Write(out, &error))
            return line.Fail(out + u": "_s + error);
    } else {
        // Any other format through the library's export, with the source's
        // texts as the design texts.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"pseudo.lng"_s);
        TCatalogEngine engine(&source);
        if (!language.Write(file, &error) || !engine.LoadLanguageFile(file, error) ||
            !engine.Write(out, QString(), QString(), error))
            return line.Fail(out + u": "_s + error);
    }
    if (line.Json())
        PrintJson({{u"output"_s, out}, {u"language"_s, header.Name}, {u"texts"_s, count}});
    return ecSuccess;
}

// wordmill lint: the faults of languages, each as FILE:LINE: kind: message.
// The text checks of a translation against its source are the library's
// (text/TranslationCheck_p.h); the file's layout problems come from its
// reader (format/LanguageCatalog_p.h); the superior chain is checked here,
// across the files given.

#include "Command.h"

#include <wordmill/format/LanguageCatalog_p.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/TranslationCheck_p.h>

#include <QJsonArray>
#include <QMap>

#include <memory>
#include <vector>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

struct Finding
{
    int FileIndex = 0; // the file's place among those checked
    QString File;
    int Line = 0;
    QString Kind;
    QString Message;
};

QString decoded(QString text)
{
    DecodeControlChars(text);
    return text;
}

// The source text of an entry: a pair's original, else the source
// language's text of the same key; empty when unknown.
QString sourceOf(const TLanguageCatalog::TEntry &entry, const TLanguageCatalog *source)
{
    if (entry.Kind == TLanguageCatalog::kGlobalString ||
        entry.Kind == TLanguageCatalog::kSmartString)
        return decoded(entry.Original);
    if (!source)
        return {};
    const TLanguageCatalog::TEntry *found = source->Find(entry.Key);
    return found && found->Translatable ? decoded(found->Text) : QString();
}

} // namespace

int RunLint(const QStringList &Arguments)
{
    TCommandLine line(
        u"lint"_s,
        u"Checks languages and reports each fault as FILE:LINE: kind: message. Kinds: "
        "placeholder (%1..%99, %n, %Ln, printf conversions differ from the source), accelerator "
        "(the '&' marker lost or doubled), whitespace (leading or trailing blanks and line breaks "
        "differ), plural (a plural form missing for a category of the language), identical (the "
        "source text unchanged), superior (the superior chain loops or names an unknown "
        "language), duplicate (a text given twice), malformed (a line the library skips).\n\n"
        "A language file holds translations only: --source gives the texts they translate (the "
        "superior language's file or the design texts as a language file). Exit code 1 when "
        "anything is found."_s);
    int exit = ecSuccess;
    TLoadedCatalogs loaded;
    if (!LoadCatalogs(line, Arguments, u"The languages to check."_s, loaded, exit))
        return exit;
    const std::unique_ptr<TLanguageCatalog> &source = loaded.Source;
    const auto &catalogs = loaded.Files;
    const bool failed = loaded.Failed;

    // The languages the chains may name: the files', the source's and, as
    // the design language, the source's own superior. Without a source the
    // first name no file has stands for the design language.
    QMap<QString, const TLanguageCatalog *> byName;
    for (const auto &catalog : std::as_const(catalogs))
        byName.insert(catalog->Header().Name, catalog.get());
    QString design;
    if (source) {
        byName.insert(source->Header().Name, source.get());
        design = source->Header().Superior;
    }

    QList<Finding> findings;
    int fileIndex = 0;
    for (const auto &catalog : std::as_const(catalogs)) {
        const QString &file = catalog->FileName();
        const int index = fileIndex++;
        const qsizetype firstFinding = findings.size();
        for (const TLanguageCatalog::TProblem &problem : catalog->Problems())
            findings << Finding{index, file, problem.Line, problem.Kind, problem.Message};

        // The superior chain up to the design language.
        QStringList chain{catalog->Header().Name};
        for (QString superior = catalog->Header().Superior; !superior.isEmpty();) {
            if (chain.contains(superior)) {
                findings << Finding{index, file, catalog->HeaderLine(), u"superior"_s,
                                    u"the superior chain loops: "_s + chain.join(u" -> "_s) +
                                        u" -> "_s + superior};
                break;
            }
            chain << superior;
            const TLanguageCatalog *next = byName.value(superior);
            if (!next) {
                if (design.isEmpty() && !source)
                    design = superior;
                if (superior != design)
                    findings << Finding{index, file, catalog->HeaderLine(), u"superior"_s,
                                        u"the superior language \""_s + superior +
                                            u"\" is unknown (the languages here inherit from \""_s +
                                            design + u"\")"_s};
                break;
            }
            superior = next->Header().Superior;
        }

        const QString &code = catalog->Header().Code;
        for (const TLanguageCatalog::TEntry &entry : catalog->Entries()) {
            if (!entry.Translatable || entry.Text.isEmpty())
                continue;
            const QString text = decoded(entry.Text);
            const QString original = sourceOf(entry, source.get());
            const QList<TTextFinding> found = original.isEmpty()
                                                  ? CheckPluralForms(text, code)
                                                  : CheckTranslation(original, text, code);
            for (const TTextFinding &finding : found)
                findings << Finding{index, file, entry.Line, finding.Kind,
                                    entry.Place() + u": "_s + finding.Message};
        }
        // A file's findings in the order of its lines.
        std::stable_sort(findings.begin() + firstFinding, findings.end(),
                         [](const Finding &a, const Finding &b) { return a.Line < b.Line; });
    }

    if (line.Json()) {
        QJsonArray list;
        for (const Finding &finding : std::as_const(findings))
            list << QJsonObject{{u"file"_s, finding.File},
                                {u"line"_s, finding.Line},
                                {u"kind"_s, finding.Kind},
                                {u"message"_s, finding.Message}};
        PrintJson({{u"findings"_s, list}, {u"files"_s, int(catalogs.size())}});
    } else {
        for (const Finding &finding : std::as_const(findings))
            PrintLine((finding.Line > 0 ? u"%1:%2: "_s.arg(finding.File).arg(finding.Line)
                                        : finding.File + u": "_s) +
                      finding.Kind + u": "_s + finding.Message);
    }
    if (failed)
        return ecError;
    return findings.isEmpty() ? ecSuccess : ecFindings;
}

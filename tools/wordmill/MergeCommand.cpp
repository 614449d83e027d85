// wordmill merge: a language brought up to a new version of the
// application's design texts.

#include "Command.h"
#include "DesignChanges.h"

#include <wordmill/format/LanguageCatalog_p.h>

#include <QJsonArray>
#include <QSet>

using namespace wordmill;
using namespace Qt::StringLiterals;

int RunMerge(const QStringList &Arguments)
{
    TCommandLine line(
        u"merge"_s,
        u"Updates a language file to a new version of the application's design texts (OLD and "
        "NEW as for wordmill diff): new texts stay untranslated, a translation whose design "
        "text changed is marked old (%OLD) for review, and one whose text was dropped is kept "
        "and marked old. Lexicon items have no such mark in the file: a changed or dropped "
        "one is kept and listed. Writes the language in place, or to --output."_s);
    QCommandLineParser &parser = line.Parser();
    parser.addPositionalArgument(u"old"_s, u"The design texts the language was made for."_s);
    parser.addPositionalArgument(u"new"_s, u"The design texts now."_s);
    parser.addPositionalArgument(u"language"_s, u"The language file to update."_s);
    parser.addOption(
        {{u"o"_s, u"output"_s}, u"Where to write it (default: in place)."_s, u"file"_s});
    int exit = ecSuccess;
    // Exactly three positional arguments are required; on failure exit holds the code to return.
    if (!line.Parse(Arguments, 3, 3, exit))
        return exit;
    const QString languageFile = line.Positional().at(2);
    QString error;
    TLanguageCatalog before, after, language;
    if (!LoadCatalog(line.Positional().at(0), before, error) ||
        !LoadCatalog(line.Positional().at(1), after, error))
        return line.Fail(error);
    if (!IsLanguageFileLayout(languageFile))
        return line.Fail(languageFile + u": not a language file"_s);
    if (!language.Read(languageFile, &error))
        return line.Fail(languageFile + u": "_s + error);

    QSet<QString> review;
    QStringList marked, unmarkable;
    int added = 0;
    // Every change other than an addition, whether changed or dropped, puts its key up for review.
    // Added texts are only counted: the language has no entry for them, so they stay untranslated.
    for (const TDesignChange &change : DesignChanges(before, after)) {
        if (change.Kind == TDesignChange::dcAdded)
            ++added;
        else
            review.insert(change.Key);
    }
    // The entries are edited as a copy and put back with SetEntries; changing the copy alone would
    // leave the catalog unchanged.
    QList<TLanguageCatalog::TEntry> entries = language.Entries();
    for (TLanguageCatalog::TEntry &entry : entries) {
        // Entries already marked old are skipped, so running merge again lists none of them a
        // second time.
        if (!review.contains(entry.Key) || entry.Old)
            continue;
        // Only component entries carry the Old mark in the file; all other kinds are kept
        // unchanged and reported for review instead.
        if (entry.Kind == TLanguageCatalog::kComponent) {
            entry.Old = true;
            marked << entry.Place();
        } else {
            unmarkable << entry.Place();
        }
    }
    language.SetEntries(std::move(entries));
    const QString output = parser.isSet(u"output"_s) ? line.Value(u"output"_s) : languageFile;
    // The file is written even when nothing was marked.
    if (!language.Write(output, &error))
        return line.Fail(output + u": "_s + error);

    if (line.Json()) {
        PrintJson({{u"output"_s, output},
                   {u"added"_s, added},
                   {u"marked"_s, QJsonArray::fromStringList(marked)},
                   {u"unmarked"_s, QJsonArray::fromStringList(unmarkable)}});
    } else {
        line.Note(u"%1: %2 new texts untranslated, %3 translations marked old"_s.arg(output)
                      .arg(added)
                      .arg(marked.size()));
        for (const QString &place : std::as_const(unmarkable))
            line.Note(u"to review (the file keeps no mark for it): "_s + place);
    }
    // Unmarkable entries do not change the exit code; merge succeeds whenever the file was
    // written.
    return ecSuccess;
}

// wordmill stats: how much of each language is translated, per kind of
// text, in the words of msgfmt --statistics and in per cent.

#include "Command.h"

#include <wordmill/format/LanguageCatalog_p.h>
#include <wordmill/text/PluralForms.h>

#include <QJsonArray>
#include <QMap>

#include <array>
#include <memory>
#include <vector>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// Status values index both Counts and StatusNames; StatusCount is their size, not a status.
enum Status { Translated, Inherited, Untranslated, Fuzzy, StatusCount };
constexpr const char16_t *StatusNames[StatusCount] = {u"translated", u"inherited", u"untranslated",
                                                      u"fuzzy"};

// The rows: the kinds of text, then the texts with plural forms of every kind.
constexpr const char16_t *RowNames[] = {u"component texts", u"lexicon items", u"smart strings",
                                        u"resource strings", u"plural forms"};
// text->Kind indexes Rows directly, so the first four row names must follow the order of the
// catalog's kind values; the plural row comes after them.
constexpr int PluralRow = 4;
constexpr int RowCount = 5;

using Counts = std::array<int, StatusCount>;

int total(const Counts &counts)
{
    return counts[Translated] + counts[Inherited] + counts[Untranslated] + counts[Fuzzy];
}

QString percent(int part, int whole)
{
    // Example: part 1 of whole 3 gives "33.3 %"; a whole of 0 gives "-" instead of dividing by
    // zero.
    return whole == 0 ? u"-"_s : QString::number(100.0 * part / whole, 'f', 1) + u" %"_s;
}

// msgfmt's sentence: "3 translated messages, 1 fuzzy translation, 2
// untranslated messages.", with the inherited ones after the translated.
QString summary(const Counts &counts)
{
    const auto counted = [](int n, const QString &one, const QString &many) {
        return QString::number(n) + u' ' + (n == 1 ? one : many);
    };
    // The translated count always appears, even as "0 translated messages"; the other parts appear
    // only when non-zero. Counts {3, 0, 2, 1} give "3 translated messages, 1 fuzzy translation, 2
    // untranslated messages.".
    QString text = counted(counts[Translated], u"translated message"_s, u"translated messages"_s);
    if (counts[Inherited])
        text +=
            u", "_s + counted(counts[Inherited], u"inherited message"_s, u"inherited messages"_s);
    if (counts[Fuzzy])
        text += u", "_s + counted(counts[Fuzzy], u"fuzzy translation"_s, u"fuzzy translations"_s);
    if (counts[Untranslated])
        text += u", "_s + counted(counts[Untranslated], u"untranslated message"_s,
                                  u"untranslated messages"_s);
    return text + u'.';
}

struct LanguageCounts
{
    const TLanguageCatalog *Catalog = nullptr;
    std::array<Counts, RowCount> Rows{};
    Counts All{};
};

LanguageCounts count(const TLanguageCatalog &catalog, const TLanguageCatalog *source,
                     const QMap<QString, const TLanguageCatalog *> &byName)
{
    LanguageCounts result;
    result.Catalog = &catalog;
    // The superior languages among the files, nearest first.
    QList<const TLanguageCatalog *> superiors;
    QStringList seen{catalog.Header().Name};
    // The chain stops at a loop, at a name no file has, or at the source. The source is never
    // treated as a superior, so texts it holds are not counted as inherited.
    for (QString name = catalog.Header().Superior; !name.isEmpty() && !seen.contains(name);) {
        seen << name;
        const TLanguageCatalog *next = byName.value(name);
        if (!next || next == source)
            break;
        superiors << next;
        name = next->Header().Superior;
    }
    // Every text of the source, the language and its superiors, once.
    QList<const TLanguageCatalog::TEntry *> texts;
    QSet<QString> keys;
    // The first entry seen for a key wins. The source goes first, so its entry decides the kind
    // and plural test; a key found only in the language or a superior still counts. From the
    // source only translatable entries are taken.
    const auto collect = [&](const TLanguageCatalog *from) {
        if (!from)
            return;
        for (const TLanguageCatalog::TEntry &entry : from->Entries())
            if (!keys.contains(entry.Key) && (from != source || entry.Translatable)) {
                keys.insert(entry.Key);
                texts << &entry;
            }
    };
    collect(source);
    collect(&catalog);
    for (const TLanguageCatalog *superior : std::as_const(superiors))
        collect(superior);

    const auto has = [](const TLanguageCatalog::TEntry *entry) {
        // A non-translatable entry counts as present even when its text is empty; a translatable
        // one needs text.
        return entry && (!entry->Translatable || !entry->Text.isEmpty());
    };
    for (const TLanguageCatalog::TEntry *text : std::as_const(texts)) {
        const TLanguageCatalog::TEntry *own = catalog.Find(text->Key);
        Status status = Untranslated;
        if (has(own)) {
            // A translation marked old counts as fuzzy rather than translated.
            status = own->Old ? Fuzzy : Translated;
        } else {
            for (const TLanguageCatalog *superior : std::as_const(superiors))
                if (has(superior->Find(text->Key))) {
                    status = Inherited;
                    break;
                }
        }
        ++result.Rows[text->Kind][status];
        ++result.All[status];
        // Plural forms in the source text, its original or the language's own text count the entry
        // in the plural row as well as in its kind row; All is not counted twice.
        const bool plural = HasPluralFormsEncoded(text->Text) ||
                            HasPluralFormsEncoded(text->Original) ||
                            (own && HasPluralFormsEncoded(own->Text));
        if (plural)
            ++result.Rows[PluralRow][status];
    }
    return result;
}

QJsonObject countsJson(const Counts &counts)
{
    QJsonObject object;
    for (int s = 0; s < StatusCount; ++s)
        object.insert(QString::fromUtf16(StatusNames[s]), counts[s]);
    object.insert(u"total"_s, total(counts));
    return object;
}

} // namespace

int RunStats(const QStringList &Arguments)
{
    TCommandLine line(
        u"stats"_s,
        u"Counts per language and per kind of text (component texts, lexicon items, smart "
        "strings, resource strings, and the texts with plural forms among them) how many are "
        "translated, inherited from a superior language among the files given, untranslated "
        "and fuzzy (marked old), as numbers and per cent. The first line of each language reads "
        "like msgfmt --statistics.\n\nThe texts to translate are those of --source (a language "
        "file with the design texts, or the superior language's file) together with those the "
        "files hold."_s);
    int exit = ecSuccess;
    TLoadedCatalogs loaded;
    if (!LoadCatalogs(line, Arguments, u"The languages to count."_s, loaded, exit))
        return exit;
    const std::unique_ptr<TLanguageCatalog> &source = loaded.Source;
    const auto &catalogs = loaded.Files;
    const bool failed = loaded.Failed;
    // Only the files are named here, not the source, so a chain that reaches the source stops
    // rather than inheriting from it. Two files with the same name leave the later one in the map.
    QMap<QString, const TLanguageCatalog *> byName;
    for (const auto &catalog : catalogs)
        byName.insert(catalog->Header().Name, catalog.get());

    QJsonArray languages;
    for (const auto &catalog : std::as_const(catalogs)) {
        const LanguageCounts counts = count(*catalog, source.get(), byName);
        const TLangFileHeader &header = catalog->Header();
        if (line.Json()) {
            QJsonObject kinds;
            for (int row = 0; row < RowCount; ++row)
                kinds.insert(QString::fromUtf16(RowNames[row]), countsJson(counts.Rows[row]));
            languages << QJsonObject{{u"file"_s, catalog->FileName()},
                                     {u"language"_s, header.Name},
                                     {u"code"_s, header.Code},
                                     {u"kinds"_s, kinds},
                                     {u"all"_s, countsJson(counts.All)}};
            // In JSON mode nothing is printed per language; one object for all of them is printed
            // after the loop.
            continue;
        }
        const QString name =
            header.Code.isEmpty() ? header.Name : header.Name + u" ("_s + header.Code + u')';
        PrintLine(catalog->FileName() + u": "_s + name + u": "_s + summary(counts.All));
        for (int row = 0; row < RowCount; ++row) {
            const Counts &c = counts.Rows[row];
            const int whole = total(c);
            // Kinds with no texts get no line in the text output.
            if (whole == 0)
                continue;
            QString text = u"  "_s + QString::fromUtf16(RowNames[row]).leftJustified(18);
            // Each count is right-aligned in five places and every column but the last is padded
            // to 30 characters, so the rows of a language line up.
            for (int s = 0; s < StatusCount; ++s)
                text += u"%1 %2 (%3)"_s.arg(c[s], 5)
                            .arg(QString::fromUtf16(StatusNames[s]), percent(c[s], whole))
                            .leftJustified(s + 1 < StatusCount ? 30 : 0);
            // trimmed drops the trailing padding and the leading blanks together, so the two-space
            // indent is added back afterwards.
            PrintLine(text.trimmed().prepend(u"  "_s));
        }
    }
    if (line.Json())
        PrintJson({{u"languages"_s, languages}});
    // Stats never returns the findings code: failing to load any file is an error, anything else
    // is success.
    return failed ? ecError : ecSuccess;
}

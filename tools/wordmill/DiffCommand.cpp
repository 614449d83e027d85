// wordmill diff: what a new version of the application's design texts adds,
// changes and drops, and what that means for a language.

#include "Command.h"
#include "DesignChanges.h"

#include <wordmill/format/LanguageCatalog_p.h>

#include <QJsonArray>

using namespace wordmill;
using namespace Qt::StringLiterals;

int RunDiff(const QStringList &Arguments)
{
    TCommandLine line(
        u"diff"_s,
        u"Compares two versions of an application's design texts (each a language file of the "
        "design language, or of the language the others translate from) and lists the texts "
        "added, changed and dropped. With --language, each says what it means for that "
        "language: an added text is untranslated, a translated text whose design text changed "
        "needs review, a dropped one stays as old (wordmill merge does it). Exit code 1 when "
        "the versions differ."_s);
    QCommandLineParser &parser = line.Parser();
    parser.addPositionalArgument(u"old"_s, u"The design texts before."_s);
    parser.addPositionalArgument(u"new"_s, u"The design texts now."_s);
    parser.addOption({u"language"_s, u"A language of the application."_s, u"file"_s});
    int exit = ecSuccess;
    if (!line.Parse(Arguments, 2, 2, exit))
        return exit;
    QString error;
    TLanguageCatalog before, after, language;
    // Both versions go through LoadCatalog, so any format it reads serves as design texts. The
    // first one that fails ends the command with its error.
    if (!LoadCatalog(line.Positional().at(0), before, error) ||
        !LoadCatalog(line.Positional().at(1), after, error))
        return line.Fail(error);
    const bool withLanguage = parser.isSet(u"language"_s);
    if (withLanguage && !LoadCatalog(line.Value(u"language"_s), language, error))
        return line.Fail(error);

    // New's texts come first in New's order, and the dropped ones follow in Old's order.
    const QList<TDesignChange> changes = DesignChanges(before, after);
    // What a change means for the language.
    const auto effect = [&](const TDesignChange &change) -> QString {
        if (!withLanguage)
            return {};
        const TLanguageCatalog::TEntry *own = language.Find(change.Key);
        const bool translated = own && (!own->Translatable || !own->Text.isEmpty());
        switch (change.Kind) {
        case TDesignChange::dcAdded:
            return translated ? u"translated already"_s : u"untranslated"_s;
        case TDesignChange::dcChanged:
            return translated ? u"needs review"_s : u"untranslated"_s;
        case TDesignChange::dcDropped:
            return translated ? u"kept as old"_s : QString();
        }
        return {};
    };
    if (line.Json()) {
        QJsonArray list;
        for (const TDesignChange &change : changes) {
            QJsonObject object{{u"change"_s, DesignChangeName(change.Kind)},
                               {u"place"_s, change.Place}};
            // An added text has no old text and a dropped one no new text, so those fields are
            // left out instead of written empty.
            if (change.Kind != TDesignChange::dcAdded)
                object.insert(u"old"_s, change.OldText);
            if (change.Kind != TDesignChange::dcDropped)
                object.insert(u"new"_s, change.NewText);
            if (const QString what = effect(change); !what.isEmpty())
                object.insert(u"language"_s, what);
            list << object;
        }
        QJsonObject result{{u"changes"_s, list}};
        if (withLanguage)
            result.insert(u"language"_s, language.Header().Name);
        PrintJson(result);
    } else {
        for (const TDesignChange &change : changes) {
            // The kind is padded to eight columns so the places line up: "added" gets three spaces
            // and "dropped" one.
            QString text = DesignChangeName(change.Kind).leftJustified(8) + change.Place + u": "_s;
            switch (change.Kind) {
            case TDesignChange::dcAdded:
                text += u'"' + change.NewText + u'"';
                break;
            case TDesignChange::dcChanged:
                text += u'"' + change.OldText + u"\" -> \""_s + change.NewText + u'"';
                break;
            case TDesignChange::dcDropped:
                text += u'"' + change.OldText + u'"';
                break;
            }
            if (const QString what = effect(change); !what.isEmpty())
                text += u" ("_s + language.Header().Name + u": "_s + what + u')';
            PrintLine(text);
        }
    }
    // Any change gives ecFindings, with or without --language; only identical versions give
    // ecSuccess.
    return changes.isEmpty() ? ecSuccess : ecFindings;
}

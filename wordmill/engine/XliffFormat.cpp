// XLIFF, the exchange format of translation tools, in both versions in
// use. Version 1.2 (.xlf) as Qt's lconvert and the translate toolkit
// write it: a translation context is a group of restype
// "x-trolltech-linguist-context" named by its resname, a disambiguation
// the unit's "x-gettext-msgctxt" context, plural forms a group of restype
// "x-gettext-plurals" with a unit per form ("id[0]", "id[1]"...), a
// translation is done when the unit is approved or its target's state is
// translated, signed-off or final. Version 2.0 (.xliff): units with one
// segment whose state is initial, translated, reviewed or final, notes,
// contexts as groups of type "qt:context" named by the context, plural
// forms as groups of type "gettext:plurals". Both versions are read,
// whatever the suffix.
//
// A unit's id is its resource name where the program gave one, else made
// from its text; an export over an existing file keeps the ids the file
// gave its units, so ids survive a round trip through a translator's tool.

#include <wordmill/engine/ExchangeFormat_p.h>

#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/ExchangeEntries_p.h>
#include <wordmill/engine/ExchangeXml_p.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageExport_p.h>
#include <wordmill/engine/LanguageImport_p.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/PoCatalog_p.h>
#include <wordmill/stores/ResourcesList.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralRules.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The namespace URIs are written only as the root's default namespace; the Reader matches elements
// by local name alone, so a file in either namespace, or in none, reads the same.
const QString Namespace12 = u"urn:oasis:names:tc:xliff:document:1.2"_s;
const QString Namespace20 = u"urn:oasis:names:tc:xliff:document:2.0"_s;
// The Reader tests group kinds against these names and the Writer writes the same names, so a
// change here changes both directions at once.
const QString ContextRestype = u"x-trolltech-linguist-context"_s;
const QString PluralRestype = u"x-gettext-plurals"_s;
const QString DisambiguationType = u"x-gettext-msgctxt"_s;
const QString ContextType20 = u"qt:context"_s;
const QString PluralType20 = u"gettext:plurals"_s;
const QString DisambiguationCategory = u"disambiguation"_s;
// Container recurses once per file, body or group level; past this depth it raises an XML error,
// so recursion stays bounded whatever the input.
constexpr int MaxGroupDepth = 32;

// One unit as the file has it; a plural group is one unit of several
// targets.
struct Unit
{
    // The file's id attribute; for a plural group it is the group's id, or failing that the first
    // form's id cut at '[' (for example "hello[0]" gives "hello").
    QString Id;
    // The resname attribute in version 1.2, the name attribute in version 2.0.
    QString Name;
    // Taken from the nearest enclosing context group; it is empty outside any context group.
    QString Context;
    QString Disambiguation;
    QString Source;
    // Set only for plural groups; PluralGroup makes it equal to Source when no form gave a
    // different one.
    QString SourcePlural;
    bool Plural = false;
    // One entry per plural form in file order; a plain unit always has exactly one, which may be
    // an empty string.
    QStringList Targets;
    bool Done = false;
    QStringList Notes;

    // previousIds indexes kept ids by this key and IdOf looks them up by the export entry's key,
    // so an id is only kept when both keys are composed from the same context, disambiguation and
    // source.
    QString Key() const { return TResourcesList::ComposeKey(Context, Disambiguation, Source); }
};

struct Document
{
    // Decided by Read from the root's version attribute: any value starting with '2' gives 20, and
    // any other value, or none, gives 12.
    int Version = 0; // 12 or 20
    QString SourceLanguage;
    QString TargetLanguage;
    QList<Unit> Units;
};

// Keeps the first two characters only when they are the whole value or are followed by a
// non-letter, and only if NormalizeISOCode accepts them. For example "de" and "de-AT" give "de",
// while "deu" and "d" give an empty string.
QString languageCode(QStringView value)
{
    QString code = value.left(2).toString();
    return value.size() >= 2 && (value.size() == 2 || !value.at(2).isLetter()) &&
                   NormalizeISOCode(code)
               ? code
               : QString();
}

class Reader
{
public:
    explicit Reader(const QString &Text) : fXml(Text) { BoundExchangeXml(fXml); }

    // Scans to the first start element, which must be xliff or the read fails. fDoc is set only
    // once that root is accepted, so the error text at the end can tell a wrong or missing root
    // apart from a parse error. Doc keeps any units read before an error.
    bool Read(Document &Doc, QString &Error)
    {
        while (!fXml.atEnd() && !fXml.hasError()) {
            if (fXml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (fXml.name() != u"xliff"_s) {
                fXml.raiseError(u"not an XLIFF document"_s);
                break;
            }
            const QXmlStreamAttributes attributes = fXml.attributes();
            fDoc = &Doc;
            // srcLang and trgLang exist only in version 2.0; for 1.2 they are empty here and
            // Container fills them from the file element.
            Doc.Version = attributes.value(u"version"_s).startsWith(u'2') ? 20 : 12;
            Doc.SourceLanguage = attributes.value(u"srcLang"_s).toString();
            Doc.TargetLanguage = attributes.value(u"trgLang"_s).toString();
            // Container reads the root's children until the root ends; the loop then breaks, so
            // nothing after the root element is looked at.
            Container(QString(), 0);
            break;
        }
        if (fXml.hasError() || !fDoc) {
            Error = u"line %1: %2"_s.arg(fXml.lineNumber())
                        .arg(fDoc ? fXml.errorString() : u"not an XLIFF document"_s);
            return false;
        }
        return true;
    }

private:
    // The children of a file, body or group, in the context Context.
    void Container(const QString &Context, int Depth)
    {
        if (Depth > MaxGroupDepth) {
            fXml.raiseError(u"groups nested too deeply"_s);
            return;
        }
        while (!fXml.hasError() && fXml.readNextStartElement()) {
            const auto name = fXml.name();
            const QXmlStreamAttributes attributes = fXml.attributes();
            if (name == u"file"_s) {
                // Only empty languages are filled, so the first file element's languages win, and
                // version 2.0's root attributes win over any file attributes.
                if (fDoc->SourceLanguage.isEmpty())
                    fDoc->SourceLanguage = attributes.value(u"source-language"_s).toString();
                if (fDoc->TargetLanguage.isEmpty())
                    fDoc->TargetLanguage = attributes.value(u"target-language"_s).toString();
                Container(Context, Depth + 1);
            } else if (name == u"body"_s) {
                Container(Context, Depth + 1);
            } else if (name == u"group"_s) {
                // Version 1.2 marks a group's kind with restype and version 2.0 with type; either
                // way the kind is compared with the same names below.
                const auto kind = fDoc->Version == 20 ? attributes.value(u"type"_s)
                                                      : attributes.value(u"restype"_s);
                // Any kind ending in ":plurals" counts as a plural group, not only the two exact
                // names.
                if (kind == PluralRestype || kind == PluralType20 ||
                    kind.endsWith(u":plurals"_s)) {
                    // No Depth is passed: PluralGroup reads the units inside directly and skips
                    // any nested group, so recursion ends here.
                    PluralGroup(Context, attributes.value(u"id"_s).toString());
                } else if (kind == ContextRestype) {
                    // A context group replaces the inherited context rather than joining it, so in
                    // nested context groups the inner name wins; other groups pass the context on
                    // unchanged.
                    Container(attributes.value(u"resname"_s).toString(), Depth + 1);
                } else if (kind == ContextType20) {
                    Container(attributes.value(u"name"_s).toString(), Depth + 1);
                } else {
                    Container(Context, Depth + 1);
                }
            } else if (name == u"trans-unit"_s || name == u"unit"_s) {
                Unit unit = OneUnit(Context);
                // A unit is dropped when the XML broke inside it or when MaxEntries units are
                // already held; units past the cap are still parsed, then thrown away.
                if (!fXml.hasError() && fDoc->Units.size() < TPoCatalog::MaxEntries)
                    fDoc->Units << std::move(unit);
            } else {
                // Unknown elements such as a header are skipped with all their children.
                fXml.skipCurrentElement();
            }
        }
    }

    // The state of a version 1.2 target, or of a version 2.0 segment.
    static bool done(QStringView State)
    {
        // The same set of states serves both versions; 1.2's "needs-review-translation" and 2.0's
        // "initial" therefore read as not done.
        return State == u"translated"_s || State == u"signed-off"_s || State == u"final"_s ||
               State == u"reviewed"_s;
    }

    // A version 1.2 context group, its disambiguation.
    void ContextGroup(Unit &Into)
    {
        // Only a context of the gettext msgctxt type is read; if there are several, the last one
        // wins.
        while (!fXml.hasError() && fXml.readNextStartElement()) {
            if (fXml.name() == u"context"_s &&
                fXml.attributes().value(u"context-type"_s) == DisambiguationType)
                Into.Disambiguation = ExchangeElementText(fXml);
            else
                fXml.skipCurrentElement();
        }
    }

    // A note of a unit: a version 2.0 unit's disambiguation, or a note.
    void Note(Unit &Into)
    {
        // Called for each child of a notes element, so a child that isn't a note must be skipped
        // here.
        if (fXml.name() != u"note"_s) {
            fXml.skipCurrentElement();
            return;
        }
        const bool disambiguation =
            fXml.attributes().value(u"category"_s) == DisambiguationCategory;
        const QString text = ExchangeElementText(fXml);
        if (disambiguation)
            Into.Disambiguation = text;
        else
            Into.Notes << text;
    }

    // A trans-unit (1.2) or unit (2.0).
    Unit OneUnit(const QString &Context)
    {
        // Reads one unit's children until its end element; the caller has already checked the
        // element's name.
        Unit unit;
        unit.Context = Context;
        const QXmlStreamAttributes attributes = fXml.attributes();
        unit.Id = attributes.value(u"id"_s).toString();
        unit.Name = attributes.value(fDoc->Version == 20 ? u"name"_s : u"resname"_s).toString();
        // In version 1.2 either approved="yes" or a target in a done state makes the unit done;
        // for version 2.0 both are replaced by the segment state below.
        unit.Done = attributes.value(u"approved"_s) == u"yes"_s;
        QString target;
        bool segmentDone = false;
        while (!fXml.hasError() && fXml.readNextStartElement()) {
            const auto name = fXml.name();
            if (name == u"source"_s) {
                // Sources and targets are appended, so a version 2.0 unit with several segments
                // yields their concatenated text.
                unit.Source += ExchangeElementText(fXml);
            } else if (name == u"target"_s) {
                if (done(fXml.attributes().value(u"state"_s)))
                    unit.Done = true;
                target += ExchangeElementText(fXml);
            } else if (name == u"segment"_s) {
                // Each segment overwrites this flag, so with several segments only the last
                // segment's state counts.
                segmentDone = done(fXml.attributes().value(u"state"_s));
                while (!fXml.hasError() && fXml.readNextStartElement()) {
                    if (fXml.name() == u"source"_s)
                        unit.Source += ExchangeElementText(fXml);
                    else if (fXml.name() == u"target"_s)
                        target += ExchangeElementText(fXml);
                    else
                        fXml.skipCurrentElement();
                }
            } else if (name == u"notes"_s) {
                while (!fXml.hasError() && fXml.readNextStartElement())
                    Note(unit);
            } else if (name == u"note"_s) {
                Note(unit);
            } else if (name == u"context-group"_s) {
                ContextGroup(unit);
            } else {
                fXml.skipCurrentElement();
            }
        }
        // Version 2.0 has no approved attribute, so only the segment state decides there.
        if (fDoc->Version == 20)
            unit.Done = segmentDone;
        // A unit always gets one target, empty when the file had none; read() skips units whose
        // targets are all empty.
        unit.Targets << target;
        return unit;
    }

    // A group of the forms of one text.
    void PluralGroup(const QString &Context, const QString &Id)
    {
        Unit plural;
        plural.Context = Context;
        plural.Plural = true;
        plural.Id = Id;
        // Starts true and is ANDed with each form, so the group is done only when every form is.
        plural.Done = true;
        while (!fXml.hasError() && fXml.readNextStartElement()) {
            const auto name = fXml.name();
            if (name == u"trans-unit"_s || name == u"unit"_s) {
                Unit form = OneUnit(Context);
                // The check runs before the form is appended, so the error is raised once MaxForms
                // forms are already held and one more arrives. The return also skips appending the
                // group.
                if (plural.Targets.size() >= TPoCatalog::MaxForms) {
                    fXml.raiseError(u"more than %1 plural forms"_s.arg(TPoCatalog::MaxForms));
                    return;
                }
                // The first form gives the singular source and the name, and the group's id when
                // the group had none.
                if (plural.Targets.isEmpty()) {
                    plural.Source = form.Source;
                    plural.Name = form.Name;
                    if (plural.Id.isEmpty())
                        plural.Id = form.Id.section(u'[', 0, 0);
                } else if (plural.SourcePlural.isEmpty() || form.Source != plural.Source) {
                    plural.SourcePlural = form.Source;
                }
                if (!form.Disambiguation.isEmpty())
                    plural.Disambiguation = form.Disambiguation;
                // OneUnit always gives exactly one target, so each form adds exactly one entry
                // here.
                plural.Targets << form.Targets.value(0);
                plural.Done = plural.Done && form.Done;
                // Notes repeated on several forms are kept once.
                for (const QString &note : std::as_const(form.Notes))
                    if (!plural.Notes.contains(note))
                        plural.Notes << note;
            } else if (name == u"context-group"_s) {
                ContextGroup(plural);
            } else if (name == u"note"_s) {
                Note(plural);
            } else if (name == u"notes"_s) {
                while (!fXml.hasError() && fXml.readNextStartElement())
                    Note(plural);
            } else {
                fXml.skipCurrentElement();
            }
        }
        // When every form has the singular's source, SourcePlural equals Source, and read() then
        // leaves the source text unjoined.
        if (plural.SourcePlural.isEmpty())
            plural.SourcePlural = plural.Source;
        // A group with no units inside adds nothing.
        if (!plural.Targets.isEmpty() && fDoc->Units.size() < TPoCatalog::MaxEntries)
            fDoc->Units << std::move(plural);
    }

    QXmlStreamReader fXml;
    // Stays null until Read accepts the root element.
    Document *fDoc = nullptr;
};

// The suffix decides first. Otherwise the first line that isn't blank, an XML declaration or the
// start of a comment must begin with "<xliff".
bool detects(const TLanguageImport &Import)
{
    const QString &name = Import.FileName();
    if (name.endsWith(u".xlf"_s, Qt::CaseInsensitive) ||
        name.endsWith(u".xliff"_s, Qt::CaseInsensitive))
        return true;
    for (const QString &line : Import.Lines()) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u"<?xml"_s) || trimmed.startsWith(u"<!--"_s))
            continue;
        return trimmed.startsWith(u"<xliff"_s);
    }
    return false;
}

// Returns how many translations TakeExchangeTranslation reported as taken; a malformed file is
// reported through Import.Fail.
int read(TLanguageImport &Import)
{
    Document doc;
    QString error;
    if (!Reader(Import.Lines().join(u'\n')).Read(doc, error)) {
        qCWarning(lcWordmillFile, "%s: %s", qUtf8Printable(Import.FileName()),
                  qUtf8Printable(error));
        Import.Fail(ifMalformedFile);
    }
    // The source language is checked only when the file gives a code that languageCode accepts.
    const QString source = languageCode(doc.SourceLanguage);
    if (!source.isEmpty())
        Import.CheckSource({QString(), source});
    // When importing into the current language, the file's target language is not needed;
    // otherwise a missing or unreadable code fails with ifNoLanguageName.
    if (!Import.ToCurrentLanguage()) {
        const TLanguageImport::TLanguageRef ref{QString(), languageCode(doc.TargetLanguage)};
        if (!ref.Given())
            Import.Fail(ifNoLanguageName);
        Import.PrepareTarget(ref, Import.FindTarget(ref));
    }
    // The plural rules are those of the language the translations go into, not those named by the
    // file.
    const TPluralRules &rules = TPluralRules::For(
        Import.ToCurrentLanguage() ? Import.Engine().CurrentLanguageISO() : Import.TargetCode());
    TLangCoreData &data = Import.Data();
    int taken = 0;
    QString formsNote;
    for (const Unit &unit : std::as_const(doc.Units)) {
        // A unit with an empty source, or with no non-empty target, brings nothing.
        if (unit.Source.isEmpty() ||
            std::all_of(unit.Targets.cbegin(), unit.Targets.cend(),
                        [](const QString &t) { return t.isEmpty(); }))
            continue;
        QString translated = unit.Targets.constFirst();
        QString design = unit.Source;
        if (unit.Plural) {
            // the file's forms in the order of the language's categories
            QString note;
            // mapped gives, for each of the file's forms, the index of the language's form it
            // fills. note describes a mismatch between the two counts and is logged only once per
            // import.
            const QList<int> mapped = rules.FileFormsToForms(int(unit.Targets.size()), &note);
            if (!note.isEmpty() && formsNote.isEmpty()) {
                formsNote = note;
                qCWarning(lcWordmillFile, "%s: %s", qUtf8Printable(Import.FileName()),
                          qUtf8Printable(note));
            }
            // Forms the mapping leaves unfilled take the file's last form. For example, with 3
            // language forms and a mapping that fills only 0 and 1, form 2 gets the last target.
            QStringList forms(rules.FormCount(), unit.Targets.constLast());
            for (int i = 0; i < mapped.size(); ++i)
                forms[mapped.at(i)] = unit.Targets.at(i);
            translated = JoinPluralForms(forms);
            // The source is joined into singular and plural only when they differ.
            if (unit.SourcePlural != unit.Source)
                design = JoinPluralForms({unit.Source, unit.SourcePlural});
        }
        EncodeControlChars(translated);
        // a translation not done is a guess to be reviewed (see PoFormat)
        taken += TakeExchangeTranslation(data, unit.Context, unit.Disambiguation, unit.Source,
                                         design, translated, Import.Overwrite(), !unit.Done);
    }
    return taken;
}

// ---- export

// An id made from a text's key: the same in every export.
QString madeId(const QString &Key)
{
    // Gives "wm" plus the first 16 hex digits of the SHA-1 of the UTF-8 key. Letters and digits
    // alone make it a name token for version 2.0, and the same key gives the same id in every
    // export.
    return u"wm"_s +
           QString::fromLatin1(
               QCryptographicHash::hash(Key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// The ids a file written before gave its units, by key.
QHash<QString, QString> previousIds(const QString &FileName)
{
    // A missing, unopenable or unparsable file gives an empty map, so every id is made fresh; only
    // a parse failure is logged.
    QHash<QString, QString> ids;
    QFile file(FileName);
    if (FileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return ids;
    Document doc;
    QString error;
    if (!Reader(QString::fromUtf8(file.readAll())).Read(doc, error)) {
        qCWarning(lcWordmillFile, "%s: the ids of the file written before are not kept (%s)",
                  qUtf8Printable(FileName), qUtf8Printable(error));
        return ids;
    }
    for (const Unit &unit : std::as_const(doc.Units))
        if (!unit.Id.isEmpty())
            ids.insert(unit.Key(), unit.Id);
    return ids;
}

class Writer
{
public:
    // previousIds reads the file at Export.FileName() while the Writer is built, before any output
    // exists, so the kept ids are those of the file being replaced.
    Writer(const TLanguageExport &Export, int Version)
        : fExport(Export), fVersion(Version), fRules(TPluralRules::For(Export.Code())),
          fIds(previousIds(Export.FileName())), fXml(&fText)
    {
        fXml.setAutoFormatting(true);
        fXml.setAutoFormattingIndent(2);
    }

    QStringList Write()
    {
        const QList<TExchangeEntry> entries = CollectExchangeEntries(fExport, fRules, false);
        // resource strings grouped by context, in the order met; the texts
        // of no context after them
        QStringList contexts;
        QHash<QString, QList<int>> byContext;
        for (int i = 0; i < entries.size(); ++i) {
            const QString &context = entries.at(i).Context;
            if (!byContext.contains(context))
                contexts << context;
            byContext[context] << i;
        }
        // removeOne returns true only if entries without a context exist; they are then moved to
        // the end so they follow every context group.
        if (contexts.removeOne(QString()))
            contexts << QString();

        const QString designCode = fExport.Data().DesignLangISO;
        fXml.writeStartDocument();
        fXml.writeStartElement(u"xliff"_s);
        if (fVersion == 20) {
            fXml.writeDefaultNamespace(Namespace20);
            fXml.writeAttribute(u"version"_s, u"2.0"_s);
            // Version 2.0 requires srcLang, so "en" is written when the design language is
            // unknown, whereas version 1.2 simply omits source-language.
            fXml.writeAttribute(u"srcLang"_s, designCode.isEmpty() ? u"en"_s : designCode);
            fXml.writeAttribute(u"trgLang"_s, fExport.Code());
            fXml.writeStartElement(u"file"_s);
            fXml.writeAttribute(u"id"_s, u"f1"_s);
        } else {
            fXml.writeDefaultNamespace(Namespace12);
            fXml.writeAttribute(u"version"_s, u"1.2"_s);
            fXml.writeStartElement(u"file"_s);
            fXml.writeAttribute(u"original"_s, QCoreApplication::applicationName());
            // "po": the translate toolkit reads the plural groups as gettext's
            fXml.writeAttribute(u"datatype"_s, u"po"_s);
            if (!designCode.isEmpty())
                fXml.writeAttribute(u"source-language"_s, designCode);
            fXml.writeAttribute(u"target-language"_s, fExport.Code());
            fXml.writeStartElement(u"body"_s);
        }
        // Numbers version 2.0 context groups c1, c2 and so on, in output order.
        int group = 0;
        for (const QString &context : std::as_const(contexts)) {
            // Entries without a context go straight under body (1.2) or file (2.0), with no group
            // around them.
            if (!context.isEmpty()) {
                fXml.writeStartElement(u"group"_s);
                if (fVersion == 20) {
                    fXml.writeAttribute(u"id"_s, u"c"_s + QString::number(++group));
                    fXml.writeAttribute(u"name"_s, context);
                    fXml.writeAttribute(u"type"_s, ContextType20);
                } else {
                    fXml.writeAttribute(u"restype"_s, ContextRestype);
                    fXml.writeAttribute(u"resname"_s, context);
                }
            }
            for (int i : byContext.value(context))
                Entry(entries.at(i));
            if (!context.isEmpty())
                fXml.writeEndElement();
        }
        // The body element was only opened for version 1.2.
        if (fVersion != 20)
            fXml.writeEndElement(); // body
        fXml.writeEndElement();     // file
        fXml.writeEndElement();     // xliff
        fXml.writeEndDocument();
        // The text is handed back as lines, with trailing empty lines removed.
        QStringList lines = fText.split(u'\n');
        while (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    QString IdOf(const TExchangeEntry &Entry) const
    {
        // A kept id wins even over the entry's own name, which lets ids survive the round trip.
        const QString kept = fIds.value(Entry.Key());
        if (!kept.isEmpty())
            return kept;
        // version 2.0 wants a name token (letters, digits, ".-_:")
        const bool token = std::all_of(Entry.Name.cbegin(), Entry.Name.cend(), [](QChar c) {
            return c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u':';
        });
        // For example, a name such as "menu/open" is kept in version 1.2 but replaced by a made id
        // in version 2.0; an entry without a name always gets a made id.
        return Entry.Name.isEmpty() || (fVersion == 20 && !token) ? madeId(Entry.Key())
                                                                  : Entry.Name;
    }

    void Entry(const TExchangeEntry &Entry)
    {
        const QString id = IdOf(Entry);
        // A plain entry becomes one unit that carries its own notes.
        if (!Entry.Plural) {
            Unit(Entry, id, Entry.Source, Entry.Forms.value(0), true);
            return;
        }
        // A plural becomes a group holding one unit per form. Form 0 takes the singular source and
        // the other forms take the plural source. Form ids are "id[0]" in version 1.2, matching
        // the Reader's cut at '[', and "id_0" in version 2.0.
        fXml.writeStartElement(u"group"_s);
        fXml.writeAttribute(u"id"_s, id);
        fXml.writeAttribute(fVersion == 20 ? u"type"_s : u"restype"_s,
                            fVersion == 20 ? PluralType20 : PluralRestype);
        // the translate toolkit takes a plural's state from its group
        if (fVersion != 20 && Entry.Translated && !Entry.Fuzzy)
            fXml.writeAttribute(u"approved"_s, u"yes"_s);
        // In version 1.2 the disambiguation and places go on the group once, and the forms are
        // written without notes; in version 2.0 each form unit carries them.
        if (fVersion != 20) {
            Disambiguation12(Entry);
            for (const QString &place : Entry.Places)
                Note12(place);
        }
        // version 2.0 ids are name tokens: no brackets
        for (int i = 0; i < Entry.Forms.size(); ++i)
            Unit(Entry,
                 fVersion == 20 ? id + u'_' + QString::number(i)
                                : id + u'[' + QString::number(i) + u']',
                 i == 0 ? Entry.Source : Entry.SourcePlural, Entry.Forms.at(i), fVersion == 20);
        fXml.writeEndElement();
    }

    // Writes nothing when there is no disambiguation; the Reader's ContextGroup reads it back from
    // the msgctxt context.
    void Disambiguation12(const TExchangeEntry &Entry)
    {
        if (Entry.Disambiguation.isEmpty())
            return;
        fXml.writeStartElement(u"context-group"_s);
        fXml.writeStartElement(u"context"_s);
        fXml.writeAttribute(u"context-type"_s, DisambiguationType);
        fXml.writeCharacters(Entry.Disambiguation);
        fXml.writeEndElement();
        fXml.writeEndElement();
    }

    // Each place becomes a developer note on the source.
    void Note12(const QString &Text)
    {
        fXml.writeStartElement(u"note"_s);
        fXml.writeAttribute(u"annotates"_s, u"source"_s);
        fXml.writeAttribute(u"from"_s, u"developer"_s);
        fXml.writeCharacters(Text);
        fXml.writeEndElement();
    }

    // A unit of one text or one form; Notes: the unit carries the entry's
    // notes itself (not its plural group).
    void Unit(const TExchangeEntry &Entry, const QString &Id, const QString &Source,
              const QString &Target, bool Notes)
    {
        // An entry marked translated still counts as untranslated for a form whose text is empty,
        // so that form gets no target text.
        const bool translated = Entry.Translated && !Target.isEmpty();
        if (fVersion == 20) {
            fXml.writeStartElement(u"unit"_s);
            fXml.writeAttribute(u"id"_s, Id);
            if (!Entry.Name.isEmpty())
                fXml.writeAttribute(u"name"_s, Entry.Name);
            if (Notes && (!Entry.Places.isEmpty() || !Entry.Disambiguation.isEmpty())) {
                fXml.writeStartElement(u"notes"_s);
                if (!Entry.Disambiguation.isEmpty()) {
                    fXml.writeStartElement(u"note"_s);
                    fXml.writeAttribute(u"category"_s, DisambiguationCategory);
                    fXml.writeCharacters(Entry.Disambiguation);
                    fXml.writeEndElement();
                }
                for (const QString &place : Entry.Places) {
                    fXml.writeStartElement(u"note"_s);
                    fXml.writeAttribute(u"category"_s, u"location"_s);
                    fXml.writeCharacters(place);
                    fXml.writeEndElement();
                }
                fXml.writeEndElement();
            }
            fXml.writeStartElement(u"segment"_s);
            fXml.writeAttribute(u"state"_s,
                                translated && !Entry.Fuzzy ? u"translated"_s : u"initial"_s);
            fXml.writeTextElement(u"source"_s, Source);
            if (translated)
                fXml.writeTextElement(u"target"_s, Target);
            fXml.writeEndElement();
            fXml.writeEndElement();
            return;
        }
        // From here on, the version 1.2 output.
        fXml.writeStartElement(u"trans-unit"_s);
        fXml.writeAttribute(u"id"_s, Id);
        if (!Entry.Name.isEmpty())
            fXml.writeAttribute(u"resname"_s, Entry.Name);
        if (translated && !Entry.Fuzzy)
            fXml.writeAttribute(u"approved"_s, u"yes"_s);
        fXml.writeStartElement(u"source"_s);
        fXml.writeAttribute(u"xml:space"_s, u"preserve"_s);
        fXml.writeCharacters(Source);
        fXml.writeEndElement();
        // Version 1.2 always gets a target element, empty when untranslated; its state
        // distinguishes untranslated, fuzzy and done.
        fXml.writeStartElement(u"target"_s);
        fXml.writeAttribute(u"xml:space"_s, u"preserve"_s);
        fXml.writeAttribute(u"state"_s, !translated     ? u"needs-translation"_s
                                         : Entry.Fuzzy ? u"needs-review-translation"_s
                                                       : u"translated"_s);
        if (translated)
            fXml.writeCharacters(Target);
        fXml.writeEndElement();
        // Notes follow the target, and are written only when this unit carries the entry's notes
        // itself.
        if (Notes) {
            Disambiguation12(Entry);
            for (const QString &place : Entry.Places)
                Note12(place);
        }
        fXml.writeEndElement();
    }

    // Held by reference, so the Writer must not outlive the export it writes.
    const TLanguageExport &fExport;
    const int fVersion;
    const TPluralRules &fRules;
    const QHash<QString, QString> fIds;
    // fXml writes into this text; Write splits it into lines at the end.
    QString fText;
    QXmlStreamWriter fXml;
};

// Each call builds a fresh Writer, so each export rereads the ids of the file it replaces.
QStringList write12(const TLanguageExport &Export)
{
    return Writer(Export, 12).Write();
}

QStringList write20(const TLanguageExport &Export)
{
    return Writer(Export, 20).Write();
}

} // namespace

// Both formats share detects and read, so either one reads both versions; they differ only in
// name, suffix and writer.
constinit const TExchangeFormat Xliff12Format = {
    .Name = "XLIFF 1.2",
    .Detects = detects,
    .Read = read,
    .Suffix = u"xlf",
    .Write = write12,
    .PlainUtf8 = true,
};

constinit const TExchangeFormat Xliff20Format = {
    .Name = "XLIFF 2.0",
    .Detects = detects,
    .Read = read,
    .Suffix = u"xliff",
    .Write = write20,
    .PlainUtf8 = true,
};

} // namespace wordmill

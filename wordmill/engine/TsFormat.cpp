// Qt's translation source (.ts, version 2.1), as Qt Linguist, lupdate and
// lconvert read and write it: messages grouped by context, each with its
// source text, a disambiguating comment, comments for the translator and its
// translation or numerus forms. The resource strings of the translators go
// in their contexts; the texts of forms and lexicons, which the language
// translates by design text, in the context "Wordmill".

#include <wordmill/engine/ExchangeFormat_p.h>

#include <wordmill/engine/ExchangeXml_p.h>

#include <wordmill/components/ComponentNames.h>
#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageExport_p.h>
#include <wordmill/engine/LanguageImport_p.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralRules.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The context of the texts translated by design text.
const QString DesignTextsContext = u"Wordmill"_s;

// A language code of a .ts ("de_DE", "pt-BR") as the library keeps it.
QString languageCode(QStringView value)
{
    // Only the first two characters count, so "de_DE" gives "de" and "pt-BR" gives "pt"; when
    // NormalizeISOCode rejects them the result is an empty string.
    QString code = value.left(2).toString();
    return NormalizeISOCode(code) ? code : QString();
}

// The ".ts" suffix decides on its own, in any case. Otherwise the first non-blank line that is not
// an XML declaration must open the TS doctype or the TS element. An empty file is not detected.
bool detects(const TLanguageImport &Import)
{
    if (Import.FileName().endsWith(u".ts"_s, Qt::CaseInsensitive))
        return true;
    for (const QString &line : Import.Lines()) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u"<?xml"_s))
            continue;
        return trimmed.startsWith(u"<!DOCTYPE TS"_s) || trimmed.startsWith(u"<TS"_s);
    }
    return false;
}

// One message as the file has it.
struct Message
{
    QString Context;
    QString Source;
    QString Disambiguation;
    // a design text's plural, as lconvert keeps a gettext catalog's
    QString SourcePlural;
    QStringList Forms; // one for a message without numerus forms
    bool Numerus = false;
    bool Finished = true;
};

// Parses the joined lines in one pass. The TS element chooses the target language and its plural
// rules, each name element sets the context of the messages after it, and each complete message
// goes to take. Returns how many translations the data accepted.
int read(TLanguageImport &Import)
{
    QXmlStreamReader xml(Import.Lines().join(u'\n'));
    BoundExchangeXml(xml);
    TLangCoreData &data = Import.Data();
    const TPluralRules *rules = nullptr;
    QString context;
    QString formsNote;
    // Sums what AddResourceTranslation and AddTranslate report as taken.
    int taken = 0;
    // Outside an import into the current language, the file's language attribute must name one, or
    // the import fails with ifNoLanguageName. The plural rules come from whichever language the
    // translations go to.
    const auto target = [&](const QXmlStreamAttributes &attributes) {
        const QString code = languageCode(attributes.value(u"language"_s));
        const QString source = languageCode(attributes.value(u"sourcelanguage"_s));
        if (!source.isEmpty())
            Import.CheckSource({QString(), source});
        if (!Import.ToCurrentLanguage()) {
            const TLanguageImport::TLanguageRef ref{QString(), code};
            if (!ref.Given())
                Import.Fail(ifNoLanguageName);
            Import.PrepareTarget(ref, Import.FindTarget(ref));
        }
        rules = &TPluralRules::For(Import.ToCurrentLanguage() ? Import.Engine().CurrentLanguageISO()
                                                              : Import.TargetCode());
    };
    // A message left unfinished or empty is known, not translated.
    const auto known = [&](const Message &message) {
        if (message.Context == DesignTextsContext)
            data.RegisterImportedText(QString(), QString(), message.Source);
        else
            data.RegisterImportedText(message.Context, message.Disambiguation, message.Source);
    };
    // The order matters. A message without source is dropped, and an unfinished one is only
    // registered as known. Numerus forms are reordered before the all-empty test, so a numerus
    // message with only empty forms is also merely known.
    const auto take = [&](Message &message) {
        if (message.Source.isEmpty())
            return;
        if (!message.Finished) {
            known(message);
            return;
        }
        QStringList forms = message.Forms;
        if (message.Numerus && rules) {
            // The file's forms in the order of the language's categories.
            QString note;
            // Maps each of the file's form positions to the language's form index. Only the first
            // note of a file is logged, so a file full of such messages warns once.
            const QList<int> mapped = rules->FileFormsToForms(int(forms.size()), &note);
            if (!note.isEmpty() && formsNote.isEmpty()) {
                formsNote = note;
                qCWarning(lcWordmillFile, "%s: %s", qUtf8Printable(Import.FileName()),
                          qUtf8Printable(note));
            }
            // Categories the file has no form for keep its last form. For example, with three
            // language forms and two file forms, all three start as the second form, then the two
            // mapped positions take the file's forms.
            QStringList ordered(rules->FormCount(), forms.isEmpty() ? QString() : forms.last());
            for (int i = 0; i < mapped.size(); ++i)
                ordered[mapped.at(i)] = forms.at(i);
            forms = ordered;
        }
        if (std::all_of(forms.cbegin(), forms.cend(),
                        [](const QString &f) { return f.isEmpty(); })) {
            known(message);
            return;
        }
        // Several forms become one plural-forms text; a single form is kept as it is.
        QString translated = forms.size() > 1 ? JoinPluralForms(forms) : forms.value(0);
        EncodeControlChars(translated);
        const bool overwrite = Import.Overwrite();
        // A resource string outside the design-text context is tried first. When no resource
        // matches, the message falls through to the design texts below.
        if (message.Context != DesignTextsContext) {
            const int byContext = data.AddResourceTranslation(
                message.Context, message.Disambiguation, message.Source, translated, overwrite);
            if (byContext > 0) {
                taken += byContext;
                return;
            }
        }
        // The design key rejoins the singular and the extra plural that writeMessage splits apart,
        // so an exported design text with plural forms finds itself again.
        QString design = message.SourcePlural.isEmpty()
                             ? message.Source
                             : JoinPluralForms({message.Source, message.SourcePlural});
        EncodeControlChars(design);
        taken += data.AddTranslate(design, translated, overwrite);
    };

    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == u"TS"_s) {
            target(xml.attributes());
        } else if (name == u"name"_s) {
            // The context holds for every message until the next name element.
            context = ExchangeElementText(xml);
        } else if (name == u"message"_s) {
            Message message;
            message.Context = context;
            message.Numerus = xml.attributes().value(u"numerus"_s) == u"yes"_s;
            // Reads the message's children up to its own end element, since each child is read or
            // skipped to its end.
            while (!xml.hasError() && xml.readNext() != QXmlStreamReader::EndElement) {
                if (!xml.isStartElement())
                    continue;
                const auto part = xml.name();
                if (part == u"source"_s) {
                    message.Source = ExchangeElementText(xml);
                } else if (part == u"comment"_s) {
                    message.Disambiguation = ExchangeElementText(xml);
                } else if (part == u"translation"_s) {
                    const auto type = xml.attributes().value(u"type"_s);
                    // Any type attribute, not only "unfinished", marks the message as not
                    // finished.
                    message.Finished = type.isEmpty();
                    if (!message.Numerus) {
                        message.Forms = {ExchangeElementText(xml)};
                        continue;
                    }
                    // The numerusform children, in file order, up to the translation's end.
                    while (!xml.hasError() && xml.readNext() != QXmlStreamReader::EndElement)
                        if (xml.isStartElement())
                            message.Forms << ExchangeElementText(xml);
                } else if (part == u"extra-po-msgid_plural"_s) {
                    message.SourcePlural = ExchangeElementText(xml);
                } else {
                    xml.skipCurrentElement(); // locations, comments, extras
                }
            }
            // A message cut short by a parse error is not taken.
            if (!xml.hasError())
                take(message);
        }
    }
    if (xml.hasError()) {
        qCWarning(lcWordmillFile, "%s:%lld: %s", qUtf8Printable(Import.FileName()),
                  xml.lineNumber(), qUtf8Printable(xml.errorString()));
        Import.Fail(ifMalformedFile);
    }
    // Without a TS element there are no plural rules, which counts as a file with no language.
    if (!rules)
        Import.Fail(ifNoLanguageName);
    return taken;
}

// A design text with plural forms is written as its singular with its
// plural as an extra, as lconvert writes a gettext catalog's.
void writeMessage(QXmlStreamWriter &xml, const QString &source, const QString &disambiguation,
                  const QString &comment, const QStringList &forms, bool finished)
{
    // The numerus attribute is written only for more than one form.
    xml.writeStartElement(u"message"_s);
    if (forms.size() > 1)
        xml.writeAttribute(u"numerus"_s, u"yes"_s);
    // A design text with plural forms puts its first form in source and its last in
    // extra-po-msgid_plural.
    const QStringList sources = SplitPluralForms(source);
    xml.writeTextElement(u"source"_s, sources.constFirst());
    if (!disambiguation.isEmpty())
        xml.writeTextElement(u"comment"_s, disambiguation);
    if (!comment.isEmpty())
        xml.writeTextElement(u"extracomment"_s, comment);
    xml.writeStartElement(u"translation"_s);
    // An unfinished message keeps its count of empty numerus forms, so the translator sees how
    // many the language needs. A single-form unfinished message writes no translation text at all.
    if (!finished)
        xml.writeAttribute(u"type"_s, u"unfinished"_s);
    if (forms.size() > 1) {
        for (const QString &form : forms)
            xml.writeTextElement(u"numerusform"_s, finished ? form : QString());
    } else if (finished) {
        xml.writeCharacters(forms.value(0));
    }
    xml.writeEndElement();
    if (sources.size() > 1)
        xml.writeTextElement(u"extra-po-msgid_plural"_s, sources.constLast());
    xml.writeEndElement();
}

// Every resource string of every translator in its context, then the texts
// of forms and lexicons; untranslated ones as unfinished.
QStringList write(const TLanguageExport &Export)
{
    // The plural rules of the export's language give the form count of untranslated counted texts.
    TLangCoreData &data = Export.Data();
    const TPluralRules &rules = TPluralRules::For(Export.Code());
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeDTD(u"<!DOCTYPE TS>"_s);
    xml.writeStartElement(u"TS"_s);
    xml.writeAttribute(u"version"_s, u"2.1"_s);
    if (!Export.Code().isEmpty())
        xml.writeAttribute(u"language"_s, Export.Code());
    if (!data.DesignLangISO.isEmpty())
        xml.writeAttribute(u"sourcelanguage"_s, data.DesignLangISO);

    // An untranslated text that takes a count shows as many empty forms as
    // the language has.
    const auto formsOf = [&](const QString &shown, bool translated, bool counted) {
        // A translated text is split into its forms. An untranslated one gets empty forms: the
        // language's count when the text takes a count, otherwise one.
        if (translated)
            return SplitPluralForms(shown);
        return QStringList(counted ? rules.FormCount() : 1, QString());
    };

    // Only resource translators among the span's components contribute contexts.
    for (QObject *component : data.SpanClients.Components()) {
        auto *translator = qobject_cast<TCustomResourcesTranslator *>(component);
        if (!translator)
            continue;
        // Messages grouped by context, contexts in the order met.
        QMap<QString, QList<int>> byContext;
        QStringList order;
        for (int i = 0; i < translator->List.Count(); ++i) {
            QString context = translator->List.Context(i);
            // An item without a context goes under the name of its unit.
            if (context.isEmpty())
                context = translator->UnitList.GetNameEx(translator->List.Info(i)->UnitId());
            if (!byContext.contains(context))
                order << context;
            byContext[context] << i;
        }
        for (const QString &context : std::as_const(order)) {
            xml.writeStartElement(u"context"_s);
            xml.writeTextElement(u"name"_s, context);
            for (int i : byContext.value(context)) {
                const QString design = DecodedControlChars(translator->List.DesignStrings(i));
                const QString shown = translator->GetItem(i);
                // A shown text equal to its design text counts as untranslated and is written as
                // unfinished.
                const bool translated = shown != design;
                // A text takes a count when its design text has plural forms or its text contains
                // "%n".
                const bool counted =
                    HasPluralForms(design) || translator->List.Text(i).contains(u"%n"_s);
                writeMessage(xml, translator->List.Text(i), translator->List.Disambiguation(i),
                             QString(), formsOf(shown, translated, counted), translated);
            }
            xml.writeEndElement();
        }
    }

    // Untranslated pairs are included; their empty value marks them unfinished below.
    const TExchangePairs pairs = Export.ExchangePairs(
        {.GlobalStrings = true, .OnlyTranslatable = true, .Untranslated = true});
    if (!pairs.isEmpty()) {
        xml.writeStartElement(u"context"_s);
        xml.writeTextElement(u"name"_s, DesignTextsContext);
        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
            const QString shown = DecodedControlChars(it.value());
            const bool translated = !shown.isEmpty();
            writeMessage(xml, DecodedControlChars(it.key()), QString(), QString(),
                         translated ? SplitPluralForms(shown) : QStringList{QString()},
                         translated);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The document is returned as lines, with trailing empty lines dropped.
    QStringList lines = text.split(u'\n');
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Registers the .ts reader, writer and detector under one format entry, written as plain UTF-8.
constinit const TExchangeFormat TsFormat = {
    .Name = "Qt translation source",
    .Detects = detects,
    .Read = read,
    .Suffix = u"ts",
    .Write = write,
    .PlainUtf8 = true,
};

} // namespace wordmill

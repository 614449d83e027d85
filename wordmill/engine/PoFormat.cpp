// gettext's catalogs (.po, and .pot for templates), as msgfmt, msgmerge
// and the translators' editors read and write them. An entry with a context
// (msgctxt) is a resource string of that context, one without is a text
// of no context, as Qt's translate() asks for it, or, when no translator
// knows it, a design text of forms and lexicons. Plural forms follow the
// catalog's "Plural-Forms" formula, mapped onto the language's categories,
// and are written with the language's own formula.
//
// A fuzzy translation is taken only where the language keeps a status (a
// client's property, marked as made for an older design text, which an
// export writes fuzzy again); elsewhere it stays in the catalog.
//
// An export to an existing catalog keeps what the language does not hold:
// the translator's comments, references and flags of the entries, fuzzy
// translations the language does not have, and entries no longer used,
// which become obsolete ("#~"), as msgmerge keeps them.

#include <wordmill/engine/ExchangeFormat_p.h>

#include <wordmill/engine/ExchangeEntries_p.h>

#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageExport_p.h>
#include <wordmill/engine/LanguageImport_p.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/PoCatalog_p.h>
#include <wordmill/text/ISO639.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralFormula.h>
#include <wordmill/text/PluralRules.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// A context and a disambiguation share msgctxt, "context|disambiguation",
// as Qt's tools write them.
constexpr QChar DisambiguationMark = u'|';
// The catalog's own field for the design language.
const QString SourceLanguageField = u"X-Source-Language"_s;

QString encoded(QString text)
{
    EncodeControlChars(text);
    return text;
}

// A catalog's language ("de", "pt_BR", "sr@latin") as the library keeps it.
QString languageCode(const QString &value)
{
    QString code = value.left(2);
    return value.size() >= 2 && (value.size() == 2 || !value.at(2).isLetter()) &&
                   NormalizeISOCode(code)
               ? code
               : QString();
}

bool detects(const TLanguageImport &Import)
{
    const QString &name = Import.FileName();
    if (name.endsWith(u".po"_s, Qt::CaseInsensitive) ||
        name.endsWith(u".pot"_s, Qt::CaseInsensitive))
        return true;
    // a catalog starts with comments and its header entry
    for (const QString &line : Import.Lines()) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        return trimmed.startsWith(u"msgid \"\""_s) || trimmed.startsWith(u"msgctxt "_s);
    }
    return false;
}

// The catalog's text: its bytes in the charset its header names, or the
// import's lines where the file tells no charset of its own (a byte-order
// mark, a packed import).
QString catalogText(const TLanguageImport &Import)
{
    QFile file(Import.FileName());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    const QByteArray charset = TPoCatalog::Charset(bytes);
    if (charset.isEmpty() || bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
        bytes.startsWith("\xFE\xFF"))
        return Import.Lines().join(u'\n');
    // "CHARSET" is the template's placeholder; ASCII is a subset of UTF-8
    if (charset.compare("CHARSET", Qt::CaseInsensitive) == 0 ||
        charset.compare("ASCII", Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid()) {
        qCWarning(lcWordmillFile, "%s: the catalog's charset %s is not known",
                  qUtf8Printable(Import.FileName()), charset.constData());
        Import.Fail(ifMalformedFile);
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        qCWarning(lcWordmillFile, "%s: the catalog is not in its charset %s",
                  qUtf8Printable(Import.FileName()), charset.constData());
        Import.Fail(ifMalformedFile);
    }
    return text;
}

int read(TLanguageImport &Import)
{
    TPoCatalog catalog;
    QString error;
    if (!catalog.Read(catalogText(Import), &error)) {
        qCWarning(lcWordmillFile, "%s: %s", qUtf8Printable(Import.FileName()),
                  qUtf8Printable(error));
        Import.Fail(ifMalformedFile);
    }
    TLangCoreData &data = Import.Data();
    const QString source = languageCode(catalog.HeaderField(SourceLanguageField));
    if (!source.isEmpty())
        Import.CheckSource({QString(), source});
    if (!Import.ToCurrentLanguage()) {
        const TLanguageImport::TLanguageRef ref{QString(),
                                                languageCode(catalog.HeaderField(u"Language"_s))};
        if (!ref.Given())
            Import.Fail(ifNoLanguageName);
        Import.PrepareTarget(ref, Import.FindTarget(ref));
    }
    const TPluralRules &rules = TPluralRules::For(
        Import.ToCurrentLanguage() ? Import.Engine().CurrentLanguageISO() : Import.TargetCode());

    // The catalog's forms of each of the language's forms.
    QList<int> formsMap;
    const bool plurals = std::any_of(catalog.Entries.cbegin(), catalog.Entries.cend(),
                                     [](const TPoEntry &e) { return e.HasPlural; });
    if (plurals) {
        TPluralFormula formula;
        QString note;
        const QString pluralForms = catalog.HeaderField(u"Plural-Forms"_s);
        if (formula.Parse(pluralForms, &note)) {
            note.clear();
            formsMap = formula.FormsFor(rules, &note);
        } else {
            formsMap = rules.FileFormsToForms(rules.FormCount());
            note = u"the catalog's Plural-Forms \"%1\" cannot be read (%2): its forms are taken "
                   u"in the order of the language's categories"_s
                       .arg(pluralForms, note);
        }
        if (!note.isEmpty())
            qCWarning(lcWordmillFile, "%s: %s", qUtf8Printable(Import.FileName()),
                      qUtf8Printable(note));
    }

    int taken = 0;
    int fuzzy = 0;
    const bool overwrite = Import.Overwrite();
    for (const TPoEntry &entry : std::as_const(catalog.Entries)) {
        if (entry.IsHeader() || entry.Obsolete || entry.Id.isEmpty())
            continue;
        // An entry left untranslated is known, not translated.
        if (!entry.Translated()) {
            data.RegisterImportedText(entry.Context, QString(), entry.Id);
            continue;
        }
        QString translated;
        QString design = entry.Id;
        if (entry.HasPlural) {
            QStringList forms;
            for (int form : std::as_const(formsMap))
                forms << entry.Strings.value(form, entry.Strings.constLast());
            translated = JoinPluralForms(forms);
            design = JoinPluralForms({entry.Id, entry.IdPlural});
        } else {
            translated = entry.Strings.constFirst();
        }
        translated = encoded(translated);
        QString context = entry.Context;
        QString disambiguation;
        if (const qsizetype mark = context.indexOf(DisambiguationMark);
            mark >= 0 &&
            KnownResourceText(data, context.left(mark), context.mid(mark + 1), entry.Id)) {
            disambiguation = context.mid(mark + 1);
            context.truncate(mark);
        }
        // A fuzzy translation is a guess to be checked: only a client's
        // property takes it, marked for review; elsewhere it stays in the
        // catalog, as msgfmt leaves it out of a program's texts.
        const int places = TakeExchangeTranslation(data, context, disambiguation, entry.Id,
                                                   design, translated, overwrite, entry.Fuzzy());
        taken += places;
        if (entry.Fuzzy() && places == 0) {
            ++fuzzy;
            data.RegisterImportedText(context, disambiguation, entry.Id);
        }
    }
    if (fuzzy > 0)
        qCInfo(lcWordmillFile, "%s: %d fuzzy translations are left in the catalog",
               qUtf8Printable(Import.FileName()), fuzzy);
    return taken;
}

// ---- export

QString entryKey(const TPoEntry &Entry)
{
    return (Entry.HasContext ? Entry.Context + QChar(0x04) : QString()) + Entry.Id;
}

// The catalog an export replaces, when there is one that reads.
TPoCatalog previousCatalog(const QString &FileName)
{
    TPoCatalog previous;
    QFile file(FileName);
    if (FileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return previous;
    QString error;
    if (!previous.Read(QString::fromUtf8(file.readAll()), &error))
        qCWarning(lcWordmillFile, "%s: the catalog written before is not kept (%s)",
                  qUtf8Printable(FileName), qUtf8Printable(error));
    return previous;
}

class CatalogWriter
{
public:
    CatalogWriter(const TLanguageExport &Export, bool Template)
        : fExport(Export), fTemplate(Template),
          fRules(TPluralRules::For(Template ? Export.Data().DesignLangISO : Export.Code()))
    {
    }

    QStringList Write()
    {
        TPoCatalog previous = fTemplate ? TPoCatalog() : previousCatalog(fExport.FileName());
        fCatalog.Entries << Header(previous);
        Entries();
        Keep(previous);
        QStringList lines = fCatalog.Write().split(u'\n');
        while (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }

private:
    TPoEntry Header(const TPoCatalog &Previous) const
    {
        const QString designCode = fExport.Data().DesignLangISO;
        QList<std::pair<QString, QString>> fields;
        if (const TPoEntry *header = Previous.Header())
            fields = PoHeaderFields(header->Strings.value(0));
        const auto set = [&](const QString &name, const QString &value, bool keep = false) {
            for (auto &field : fields)
                if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
                    if (!keep)
                        field.second = value;
                    return;
                }
            fields.append({name, value});
        };
        QString project = QCoreApplication::applicationName();
        if (project.isEmpty())
            project = fExport.Engine().DesignLanguageName();
        set(u"Project-Id-Version"_s, project, true);
        set(u"PO-Revision-Date"_s, revisionDate());
        if (!fTemplate) {
            set(u"Last-Translator"_s, QString(), true);
            set(u"Language-Team"_s, fExport.LangName(), true);
            set(u"Language"_s, fExport.Code());
        }
        set(u"MIME-Version"_s, u"1.0"_s);
        set(u"Content-Type"_s, u"text/plain; charset=UTF-8"_s);
        set(u"Content-Transfer-Encoding"_s, u"8bit"_s);
        set(u"Plural-Forms"_s, TPluralFormula::PluralFormsOf(fRules));
        if (!designCode.isEmpty())
            set(SourceLanguageField, designCode);
        TPoEntry header;
        header.Strings << PoHeaderText(fields);
        return header;
    }

    // Now, as msgfmt wants it: "YYYY-MM-DD HH:MM+ZZZZ".
    static QString revisionDate()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const int offset = now.offsetFromUtc() / 60;
        return now.toString(u"yyyy-MM-dd HH:mm"_s) + (offset < 0 ? u'-' : u'+') +
               u"%1%2"_s.arg(qAbs(offset) / 60, 2, 10, QChar(u'0'))
                   .arg(qAbs(offset) % 60, 2, 10, QChar(u'0'));
    }

    // The language's texts as entries of the catalog.
    void Entries()
    {
        for (const TExchangeEntry &text : CollectExchangeEntries(fExport, fRules, fTemplate)) {
            TPoEntry entry;
            entry.HasContext = !text.Context.isEmpty() || !text.Disambiguation.isEmpty();
            entry.Context = text.Disambiguation.isEmpty()
                                ? text.Context
                                : text.Context + DisambiguationMark + text.Disambiguation;
            entry.Id = text.Source;
            entry.HasPlural = text.Plural;
            entry.IdPlural = text.SourcePlural;
            entry.Strings = text.Forms;
            entry.ExtractedComments = text.Places;
            entry.SetFuzzy(text.Fuzzy);
            fIndex.insert(entryKey(entry), int(fCatalog.Entries.size()));
            fCatalog.Entries << std::move(entry);
        }
    }

    // What the previous catalog held that the language does not: the
    // translator's notes of each entry, fuzzy translations of texts the
    // language leaves untranslated, and entries no longer used, obsolete.
    void Keep(TPoCatalog &Previous)
    {
        for (TPoEntry &old : Previous.Entries) {
            if (old.IsHeader())
                continue;
            const auto found = fIndex.constFind(entryKey(old));
            if (found == fIndex.cend() || old.Obsolete) {
                if (found != fIndex.cend() || !old.Translated())
                    continue;
                old.Obsolete = true;
                old.ExtractedComments.clear();
                fCatalog.Entries << std::move(old);
                continue;
            }
            TPoEntry &entry = fCatalog.Entries[*found];
            entry.TranslatorComments = old.TranslatorComments;
            entry.References = old.References;
            entry.Previous = old.Previous;
            const bool fuzzy = entry.Fuzzy();
            entry.Flags = old.Flags;
            entry.SetFuzzy(fuzzy);
            if (old.Fuzzy() && old.Translated() &&
                (!entry.Translated() || entry.Strings == old.Strings) &&
                old.Strings.size() == entry.Strings.size()) {
                entry.Strings = old.Strings;
                entry.SetFuzzy(true);
            }
        }
    }

    const TLanguageExport &fExport;
    const bool fTemplate;
    const TPluralRules &fRules;
    TPoCatalog fCatalog;
    QHash<QString, int> fIndex; // entry key -> position
};

QStringList writeCatalog(const TLanguageExport &Export)
{
    return CatalogWriter(Export, false).Write();
}

QStringList writeTemplate(const TLanguageExport &Export)
{
    return CatalogWriter(Export, true).Write();
}

} // namespace

constinit const TExchangeFormat PoFormat = {
    .Name = "gettext catalog",
    .Detects = detects,
    .Read = read,
    .Suffix = u"po",
    .Write = writeCatalog,
    .PlainUtf8 = true,
};

// A template is read as a catalog (its translations are empty).
constinit const TExchangeFormat PotFormat = {
    .Name = "gettext template",
    .Suffix = u"pot",
    .Write = writeTemplate,
    .PlainUtf8 = true,
};

} // namespace wordmill

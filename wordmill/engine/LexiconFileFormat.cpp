// The lexicon file: the language-file layout with every translation
// flattened into pairs of design text and translation, so that it does not
// depend on component names. Import reads it as a language file.

#include <wordmill/engine/ExchangeFormat_p.h>

#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageExport_p.h>
#include <wordmill/engine/LanguageFileFormat_p.h>
#include <wordmill/engine/LanguageImport_p.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/text/LanguageNames.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

const QString LexiconFileSignature = u"[Wordmill LeXicon File]"_s;

QString inQuotes(const QString &text)
{
    return u'"' + text + u'"';
}

QString codeField(const QString &code)
{
    return u'\t' + LangFileKey::Code + code + u';';
}

// A lexicon file starts with its signature and has the language file's tabs.
bool detects(const TLanguageImport &Import)
{
    return Import.TabFound() && !Import.Lines().isEmpty() &&
           Import.Lines().constFirst() == LexiconFileSignature;
}

// The signature, the design language the texts are translated from, the
// header of the exported language, the form lexicon's items when the
// language has them, the pairs as smart strings and the flag.
QStringList write(const TLanguageExport &Export)
{
    TLangCoreData &data = Export.Data();
    QStringList lines{LexiconFileSignature};
    QString reference =
        u"0\t"_s + ReferenceLanguageKey + inQuotes(Export.Engine().DesignLanguageName());
    if (Export.HasLanguageList() && !data.DesignLangISO.isEmpty())
        reference += codeField(data.DesignLangISO);
    lines << reference;
    QString header = u"0\t"_s + LangFileKey::LanguageName + inQuotes(Export.LangName());
    QString code = Export.Code();
    if (NormalizeISOCode(code))
        header += codeField(code);
    const int headerLine = int(lines.size());
    lines << header;
    lines << u"0\t"_s + LangFileKey::LexiconStrings;
    TLangFormLexicon *formLexicon = Export.ExportedFormLexicon();
    const QString formName = QualifiedName(formLexicon);
    if (formLexicon && data.DataLexicon.ItemsCount(formName) > 0) {
        lines << u"0\t"_s + LangFileKey::FormLexicon;
        for (int n = 0; n <= data.DataLexicon.MaxItemNr(formName); ++n) {
            const QString text = data.DataLexicon.ReadItem(formName, n);
            if (data.DataLexicon.IsIncluded(formName, n) && !text.isEmpty())
                lines << QString::number(n) + u'\t' + inQuotes(text);
        }
    }
    lines << u"0\t"_s + LangFileKey::SmartStrings;
    const TExchangePairs pairs = Export.ExchangePairs(
        {.GlobalStrings = true, .OnlyTranslatable = false, .Untranslated = false});
    int pair = 0;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        const QString id = QString::number(pair++) + u'\t';
        lines << id + inQuotes(it.key()) << id + inQuotes(it.value());
    }
    // The version says whether the texts hold plural forms.
    lines[headerLine] += u'\t' + LangFileKey::FileVersion + LangFileVersionOf(lines) + u';';
    if (FlagBufferHasData())
        WriteFlagIcon(lines);
    return lines;
}

} // namespace

constinit const TExchangeFormat LexiconFileFormat = {
    .Name = "lexicon file",
    .Detects = detects,
    .Read = ReadLanguageFileLayout,
    .Suffix = u"wlx",
    .Write = write,
};

} // namespace wordmill

// The text list: a plain list of "design=translation" lines that a
// translator fills in with any editor, after settings lines that name the
// languages and whether translations may replace the language's own.

#include <wordmill/engine/ExchangeFormat_p.h>

#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageExport_p.h>
#include <wordmill/engine/LanguageImport_p.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/text/LanguageNames.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// A design text of a text list: "=" separates it from its translation, so
// it is written as its escape.
QString listKey(const QString &design)
{
    QString key = design;
    return key.replace(u'=', u"'#61'"_s);
}

// A language as a setting: "code - name" when the code is valid, else the
// name alone.
QString languageSetting(const QString &name, QString code)
{
    return NormalizeISOCode(code) ? code + u" - "_s + name : name;
}

// A list has no tab in its settings lines.
bool detects(const TLanguageImport &Import)
{
    return !Import.TabFound();
}

// Every line with a key before its "=" is a pair. Only the engine's data in
// memory changes: nothing is saved and the language is not switched.
int read(TLanguageImport &Import)
{
    if (!Import.ToCurrentLanguage()) {
        if (!Import.Target().Given() || !Import.Source().Given())
            Import.Fail(ifTextListLanguages);
        Import.PrepareTarget(Import.Target(), Import.TargetPosition());
    }
    const QStringList &lines = Import.Lines();
    TLangCoreData &data = Import.Data();
    int taken = 0;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QString &line = lines.at(i);
        const qsizetype separator = line.indexOf(u'=');
        if (separator > 0 && !Import.IsSettingLine(i))
            taken += data.AddTranslate(line.left(separator), line.mid(separator + 1),
                                       Import.Overwrite());
    }
    return taken;
}

// The settings, the form lexicon's items when the list can carry them
// (their built-in texts are in the design language), then every pair,
// untranslated ones with an empty translation.
QStringList write(const TLanguageExport &Export)
{
    TLangCoreData &data = Export.Data();
    const TWordmillCore &engine = Export.Engine();
    const QString designCode = data.DesignLangISO;
    QStringList lines;
    lines << u"$translation="_s + languageSetting(Export.LangName(), Export.Code());
    lines << u"$original="_s + (Export.HasLanguageList()
                                    ? languageSetting(engine.DesignLanguageName(), designCode)
                                    : engine.DesignLanguageName());
    lines << u"$overwrite_existing=false"_s << QString(50, u'-');
    TLangFormLexicon *formLexicon = Export.ExportedFormLexicon();
    if (formLexicon && !designCode.isEmpty() &&
        formLexicon->InternalLanguage().Code == designCode) {
        const QString formName = QualifiedName(formLexicon);
        for (int n = 0; n <= formLexicon->MaxIndex(); ++n)
            lines << listKey(formLexicon->GetLocStr(n)) + u'=' +
                         data.DataLexicon.ReadItem(formName, n);
        lines << QString(10, u'-');
    }
    const TExchangePairs pairs = Export.ExchangePairs(
        {.GlobalStrings = false, .OnlyTranslatable = true, .Untranslated = true});
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        lines << listKey(it.key()) + u'=' + it.value();
    return lines;
}

} // namespace

constinit const TExchangeFormat TextListFormat = {
    .Name = "text list",
    .Detects = detects,
    .Read = read,
    .Suffix = u"txt",
    .Write = write,
};

} // namespace wordmill

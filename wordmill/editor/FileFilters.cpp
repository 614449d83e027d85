#include "FileFilters_p.h"

#include <wordmill/text/TextHelpers.h>

#include <QFileInfo>

#include <span>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The files of translators' tools, after the library's own: each named
// after the tool or format translators know it by, with its patterns.
struct ToolFiles
{
    const char16_t *Title;
    const char16_t *Patterns; // separated by ";"
};

constexpr ToolFiles ImportedTools[] = {
    {u"Qt Linguist", u"*.ts"},
    {u"gettext", u"*.po;*.pot"},
    {u"XLIFF", u"*.xlf;*.xliff"},
};

// One kind a filter, so that the filter tells the extension (ExportFileName).
constexpr ToolFiles ExportedTools[] = {
    {u"Qt Linguist", u"*.ts"},
    {u"gettext catalog", u"*.po"},
    {u"gettext template", u"*.pot"},
    {u"XLIFF 1.2", u"*.xlf"},
    {u"XLIFF 2.0", u"*.xliff"},
};

QString toolFilters(std::span<const ToolFiles> Tools)
{
    QString filters;
    for (const ToolFiles &tool : Tools) {
        const QString patterns = QString::fromUtf16(tool.Patterns);
        filters += u'|' + QString::fromUtf16(tool.Title) + u" ("_s + patterns + u")|"_s + patterns;
    }
    return filters;
}

QString toolPatterns()
{
    QString patterns;
    for (const ToolFiles &tool : ImportedTools)
        patterns += u';' + QString::fromUtf16(tool.Patterns);
    return patterns;
}

// A title may not contain the pair separator.
QString Title(QString Text)
{
    ReplaceChar(Text, u'|', u';');
    return Text;
}

} // namespace

QString LanguageFilesFilter(const QString &LanguageFiles, const QString &Extension)
{
    const QString x = AsciiLowerCase(Extension);
    return Title(LanguageFiles) + u" (*"_s + x + u")|*"_s + x;
}

QString BuildImportFilter(const QString &LanguageFiles, const QString &LexiconFiles,
                          const QString &OlderFiles, const QString &TextFiles,
                          const QString &Extension)
{
    const QString a = Title(LanguageFiles);
    const QString b = Title(LexiconFiles);
    const QString x = AsciiLowerCase(Extension);
    QString all = u"*.wlx;*"_s + x;
    if (x != u".lng"_s)
        all += u";*.lng"_s;
    if (x != u".txt"_s)
        all += u";*.txt"_s;
    all += toolPatterns();
    return a + u" ("_s + all + u")|"_s + all + u'|' + b + u" (*.wlx)|*.wlx|"_s + a + u" (*"_s + x +
           u")|*"_s + x + u'|' + Title(OlderFiles) + u" (*.lng)|*.lng|"_s + Title(TextFiles) +
           u" (*.txt)|*.txt"_s + toolFilters(ImportedTools);
}

QString ExportFilter(const QString &LexiconFiles, const QString &TextFiles)
{
    return Title(LexiconFiles) + u" (*.wlx)|*.wlx|"_s + Title(TextFiles) + u" (*.txt)|*.txt"_s +
           toolFilters(ExportedTools);
}

QStringList FileDialogFilters(const QString &Filter)
{
    QStringList filters;
    const QStringList parts = Filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString patterns = QString(parts.at(i + 1)).replace(u';', u' ').trimmed();
        // "Text files (*.txt)" already names its patterns: Qt reads them
        // from the last parentheses, so they are given once, Qt's way.
        const qsizetype open = description.lastIndexOf(u'(');
        if (open >= 0 && description.endsWith(u')'))
            description = description.left(open).trimmed();
        filters.append(description + u" ("_s + patterns + u')');
    }
    return filters;
}

QString ExportFileName(const QString &FileName, int FilterIndex)
{
    // the extension of each export filter, from 1
    QStringList byFilter{u".wlx"_s, u".txt"_s};
    for (const ToolFiles &tool : ExportedTools)
        byFilter << QString::fromUtf16(tool.Patterns).mid(1);
    const QString suffix = QFileInfo(FileName).suffix();
    if (suffix.size() + 1 == 4 ||
        byFilter.contains(u'.' + suffix, Qt::CaseInsensitive))
        return FileName;
    return FileName + (FilterIndex >= 1 && FilterIndex <= byFilter.size()
                           ? byFilter.at(FilterIndex - 1)
                           : byFilter.constFirst());
}

} // namespace wordmill

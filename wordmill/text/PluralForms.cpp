/*
 * Tests, splits, joins and picks the plural forms of a text, and fills in its count placeholders.
 * HasPluralFormsEncoded decodes a one-line text only when the escape '#30' occurs in it.
 * PluralForm returns a text without the separator unchanged, so single-form texts are never split.
 */
#include "PluralForms.h"

#include "CharScan_p.h"

#include <wordmill/text/OneLineForm.h>

using namespace Qt::StringLiterals;

namespace wordmill {

bool HasPluralFormsEncoded(QStringView OneLine)
{
    if (!OneLine.contains(u"#30"))
        return false;
    QString text = OneLine.toString();
    DecodeControlChars(text);
    return HasPluralForms(text);
}

QStringList SplitPluralForms(const QString &Text)
{
    return Text.split(PluralSeparator);
}

QString JoinPluralForms(const QStringList &Forms)
{
    return Forms.join(PluralSeparator);
}

QString PluralForm(const QString &Text, int Index)
{
    // Asked for every lexicon item handed out: most hold a single form.
    const char16_t *const begin = QStringView(Text).utf16();
    const char16_t *const end = begin + Text.size();
    if (scan::FindChar(begin, end, PluralSeparator.unicode()) == end)
        return Text;
    const QStringList forms = SplitPluralForms(Text);
    return forms.at(qBound(0, Index, int(forms.size()) - 1));
}

void FillCount(QString &Text, int Count)
{
    if (Count < 0)
        return;
    qsizetype length = 0;
    // length holds the size of the last replacement, so the search resumes after the inserted
    // digits: "%n items" with Count 3 becomes "3 items" and the next search starts at index 1.
    for (qsizetype at = 0; (at = Text.indexOf(u'%', at + length)) != -1;) {
        length = 1;
        if (at + length == Text.size())
            break;
        QString format;
        if (Text.at(at + length) == u'L') {
            ++length;
            if (at + length == Text.size())
                break;
            format = u"%L1"_s;
        } else {
            format = u"%1"_s;
        }
        if (Text.at(at + length) == u'n') {
            format = format.arg(Count);
            ++length;
            Text.replace(at, length, format);
            length = format.size();
        }
    }
}

} // namespace wordmill

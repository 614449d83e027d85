/*
 * Compares a translation with its source text and returns findings, each a kind and a message.
 * CheckTranslation first checks the placeholders over the whole texts. It then checks accelerators
 * and edge blanks for each plural form against the matching source form, checks the form count for
 * the language, and finally flags a text with letters left unchanged. TextPlaceholders finds the
 * placeholders, trying the printf pattern before Qt's pattern at each '%'. CheckPluralForms runs
 * only the plural check.
 */
#include "TranslationCheck_p.h"

#include <wordmill/text/PluralForms.h>
#include <wordmill/text/PluralRules.h>

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// A printf conversion: an optional argument number, flags, width,
// precision, a length and the conversion letter. "%n" is left to Qt. A '%'
// before a blank is text ("93% of"), though C would read a flag there.
const QRegularExpression &printfConversion()
{
    // The \G anchor makes match(text, at) succeed only at offset at. For "%1$5.2f" the groups are
    // "1$", width 5, precision ".2" and the letter f.
    static const QRegularExpression expression(
        u"\\G%(\\d+\\$)?[-+#0']*(\\d+|\\*)?(\\.(\\d+|\\*))?(hh|h|ll|l|L|q|j|z|t)?[diouxXeEfFgGaAcsp]"_s);
    return expression;
}

// Qt's arguments: %1 to %99, in the locale's notation with L, and the count.
const QRegularExpression &qtArgument()
{
    // The digits are greedy and capped at two, so "%100" matches as "%10" and the final "0" stays
    // text.
    static const QRegularExpression expression(u"\\G%L?(\\d{1,2}|n)"_s);
    return expression;
}

bool isPrintf(QStringView placeholder)
{
    const QRegularExpressionMatch match = printfConversion().match(placeholder);
    // The whole placeholder must be one conversion. "%%", "%1" and "%L1" fail because no
    // conversion letter follows.
    return match.hasMatch() && match.capturedLength(0) == placeholder.size();
}

// The placeholders of a text as arguments, sorted: a printf conversion as
// the argument it takes ("2:s" for the second "%s" of the text or for
// "%2$s") and its kind, every other placeholder as written. Two texts take
// the same arguments the same way when the lists are equal.
QStringList arguments(QStringView text, bool withPosition)
{
    QStringList list;
    int position = 0;
    for (const QString &placeholder : TextPlaceholders(text)) {
        if (!isPrintf(placeholder)) {
            list << placeholder;
            continue;
        }
        const qsizetype dollar = placeholder.indexOf(u'$');
        // "%2$s" has its '$' at 2, so the number is the slice "2". Unnumbered conversions count up
        // by themselves, so "%s %d" gives 1 and 2.
        const int argument = dollar > 0 ? placeholder.sliced(1, dollar - 1).toInt() : ++position;
        // The "N$" part is dropped, so "%2$s" and a plain "%s" have the same kind.
        const QString conversion = u'%' + placeholder.sliced(dollar > 0 ? dollar + 1 : 1);
        list << (withPosition ? QString::number(argument) + u':' + conversion : conversion);
    }
    // Sorting makes the comparison ignore where a placeholder stands. Source "%s %d" gives
    // ["1:%s","2:%d"] and translation "%d %s" gives ["1:%d","2:%s"]. The lists differ with
    // positions but are equal without them.
    std::sort(list.begin(), list.end());
    return list;
}

QStringList distinctPlaceholders(QStringView text)
{
    QStringList all = TextPlaceholders(text);
    std::sort(all.begin(), all.end());
    // Removing duplicates lets a plural form use a placeholder more or fewer times than the
    // source.
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

bool isBlank(QChar c)
{
    // A no-break space counts as a blank too.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar::Nbsp;
}

QStringView leadingBlanks(QStringView text)
{
    qsizetype n = 0;
    while (n < text.size() && isBlank(text[n]))
        ++n;
    return text.first(n);
}

QStringView trailingBlanks(QStringView text)
{
    qsizetype n = 0;
    // Counts from the end; a text of blanks only is wholly leading and wholly trailing.
    while (n < text.size() && isBlank(text[text.size() - 1 - n]))
        ++n;
    return text.last(n);
}

// Blanks as a reader of the message sees them: "\n" for line breaks.
QString shown(QStringView blanks)
{
    if (blanks.isEmpty())
        return u"none"_s;
    QString text = u"\""_s;
    for (const QChar c : blanks) {
        // Escaping makes line breaks and tabs visible in the message; a no-break space is shown as
        // it is.
        if (c == u'\n')
            text += u"\\n"_s;
        else if (c == u'\r')
            text += u"\\r"_s;
        else if (c == u'\t')
            text += u"\\t"_s;
        else
            text += c;
    }
    return text + u'"';
}

void checkPlaceholders(const QString &source, const QString &translation, bool plural,
                       QList<TTextFinding> &findings)
{
    const auto add = [&](const QString &message) {
        findings << TTextFinding{TextFindingKind::Placeholder, message};
    };
    if (plural) {
        // Forms may leave the count out (a "one" form saying "a file"); the
        // other placeholders and the count somewhere must be there.
        QStringList wanted = distinctPlaceholders(source);
        QStringList given = distinctPlaceholders(translation);
        // Compares the sets over the whole joined texts, so each placeholder must appear in some
        // form, not in every one.
        if (wanted != given)
            add(u"the placeholders %1 differ from the source's %2"_s.arg(given.join(u' '),
                                                                         wanted.join(u' ')));
        // Plural texts skip the argument-order check below.
        return;
    }
    // Same conversions taking the same arguments means nothing to report.
    if (arguments(source, true) == arguments(translation, true))
        return;
    const QStringList sourceAll = TextPlaceholders(source);
    const QStringList translationAll = TextPlaceholders(translation);
    // The same kinds with other arguments means only the order differs. Any other difference gets
    // the general message, with "(none)" for an empty side.
    if (arguments(source, false) == arguments(translation, false))
        add(u"the printf conversions %1 do not take the source's arguments %2 in order"_s.arg(
            translationAll.join(u' '), sourceAll.join(u' ')));
    else
        add(u"the placeholders %1 differ from the source's %2"_s.arg(
            translationAll.isEmpty() ? u"(none)"_s : translationAll.join(u' '),
            sourceAll.isEmpty() ? u"(none)"_s : sourceAll.join(u' ')));
}

void checkAccelerator(QStringView source, QStringView translation, QList<TTextFinding> &findings)
{
    const int wanted = AcceleratorCount(source);
    const int given = AcceleratorCount(translation);
    if (wanted == given)
        return;
    QString message;
    // Fewer markers means one was lost; markers added to a source without any are extra; more than
    // a non-zero source count is doubled. Source 1 and translation 2 gives "doubled (2 markers)".
    if (given < wanted)
        message = u"the accelerator marker '&' of the source is lost"_s;
    else if (wanted == 0)
        message = u"an accelerator marker '&' the source does not have"_s;
    else
        message = u"the accelerator marker '&' is doubled (%1 markers)"_s.arg(given);
    findings << TTextFinding{TextFindingKind::Accelerator, message};
}

void checkBlanks(QStringView source, QStringView translation, QList<TTextFinding> &findings)
{
    // The blanks are compared character by character, so a leading "\n" against a leading space is
    // a finding.
    if (leadingBlanks(source) != leadingBlanks(translation))
        findings << TTextFinding{
            TextFindingKind::Whitespace,
            u"the leading blanks %1 differ from the source's %2"_s.arg(
                shown(leadingBlanks(translation)), shown(leadingBlanks(source)))};
    if (trailingBlanks(source) != trailingBlanks(translation))
        findings << TTextFinding{
            TextFindingKind::Whitespace,
            u"the trailing blanks %1 differ from the source's %2"_s.arg(
                shown(trailingBlanks(translation)), shown(trailingBlanks(source)))};
}

void checkPluralForms(const QString &translation, const QString &languageCode,
                      QList<TTextFinding> &findings)
{
    const TPluralRules &rules = TPluralRules::For(languageCode);
    const QStringList forms = SplitPluralForms(translation);
    const QStringList &categories = rules.Categories();
    // Too many forms gives one finding and ends the check; missing forms are not looked for then.
    if (forms.size() > categories.size()) {
        findings << TTextFinding{
            TextFindingKind::Plural,
            u"%1 plural forms, but the language has %2 (%3)"_s.arg(forms.size())
                .arg(categories.size())
                .arg(categories.join(u", "_s))};
        return;
    }
    QStringList missing;
    // A category is missing when no form stands at its position or its form is empty. With
    // categories one and other, a single form leaves "other" missing.
    for (qsizetype i = 0; i < categories.size(); ++i)
        if (i >= forms.size() || forms.at(i).isEmpty())
            missing << categories.at(i);
    if (!missing.isEmpty())
        findings << TTextFinding{TextFindingKind::Plural,
                                 u"the plural form for %1 is missing"_s.arg(missing.join(u", "_s))};
}

bool hasLetter(QStringView text)
{
    // A text without letters, such as "%1" or "...", may stay unchanged without a finding.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

} // namespace

QStringList TextPlaceholders(QStringView Text)
{
    QStringList placeholders;
    // indexOf gives -1 once no '%' is left, which ends the loop.
    for (qsizetype at = Text.indexOf(u'%'); at >= 0 && at < Text.size();
         at = Text.indexOf(u'%', at)) {
        // Taking "%%" as one placeholder keeps its second '%' from starting another one. "%%d"
        // yields "%%" and leaves "d" as text.
        if (Text.sliced(at).startsWith(u"%%")) {
            placeholders << u"%%"_s;
            at += 2;
            continue;
        }
        // printf goes first so that "%1$s" is not read by Qt's pattern as "%1".
        QRegularExpressionMatch match = printfConversion().match(Text, at);
        if (!match.hasMatch())
            match = qtArgument().match(Text, at);
        if (match.hasMatch()) {
            placeholders << match.captured(0);
            at = match.capturedEnd(0);
        } else {
            // A '%' that starts no placeholder is text; the search goes on after it.
            ++at;
        }
    }
    return placeholders;
}

int AcceleratorCount(QStringView Text)
{
    // Entities such as "&amp;", "&#38;" or "&#x26;" are not markers.
    static const QRegularExpression entity(u"\\G&(#\\d+|#x[0-9A-Fa-f]+|[A-Za-z]+);"_s);
    int count = 0;
    // The loop stops before the last character, so a final '&' marks nothing and is not counted.
    for (qsizetype at = 0; at + 1 < Text.size(); ++at) {
        if (Text[at] != u'&')
            continue;
        const QChar next = Text[at + 1];
        if (next == u'&') {
            // Skipping the second '&' keeps it from being read as a marker of the next character.
            ++at; // a literal ampersand
            continue;
        }
        if (isBlank(next) || entity.match(Text, at).hasMatch())
            continue;
        ++count;
    }
    return count;
}

QList<TTextFinding> CheckTranslation(const QString &Source, const QString &Translation,
                                     const QString &LanguageCode)
{
    QList<TTextFinding> findings;
    // An empty source or translation gives no findings.
    if (Translation.isEmpty() || Source.isEmpty())
        return findings;
    // A text counts as plural when either side has plural forms, so a translation split into forms
    // against a single-form source is checked as plural.
    const bool plural = HasPluralForms(Source) || HasPluralForms(Translation);
    checkPlaceholders(Source, Translation, plural, findings);
    const QStringList sourceForms = SplitPluralForms(Source);
    const QStringList forms = SplitPluralForms(Translation);
    // Each form against the source's form for the same place, or its last.
    QList<TTextFinding> perForm;
    for (qsizetype i = 0; i < forms.size(); ++i) {
        if (forms.at(i).isEmpty())
            continue;
        // Extra translation forms are compared with the source's last form. With source
        // "file|files" and three forms, the third is checked against "files".
        const QString &source = i < sourceForms.size() ? sourceForms.at(i) : sourceForms.last();
        checkAccelerator(source, forms.at(i), perForm);
        checkBlanks(source, forms.at(i), perForm);
    }
    // The same fault found in several forms is reported once.
    for (const TTextFinding &finding : std::as_const(perForm))
        if (!findings.contains(finding))
            findings << finding;
    // Without a language code the categories are unknown, so the form count is not checked.
    if (plural && !LanguageCode.isEmpty())
        checkPluralForms(Translation, LanguageCode, findings);
    if (Translation == Source && hasLetter(Source))
        findings << TTextFinding{TextFindingKind::Identical,
                                 u"the translation is the source text unchanged"_s};
    return findings;
}

QList<TTextFinding> CheckPluralForms(const QString &Translation, const QString &LanguageCode)
{
    QList<TTextFinding> findings;
    // A text without plural forms gives no findings.
    if (HasPluralForms(Translation) && !LanguageCode.isEmpty())
        checkPluralForms(Translation, LanguageCode, findings);
    return findings;
}

} // namespace wordmill

#include "PseudoText.h"

#include <wordmill/text/PluralForms.h>

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The accented letter of each ASCII letter, A..Z and a..z.
constexpr char16_t AccentedUpper[] = u"ÅƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŜŢÛṼŴẊÝŽ";
constexpr char16_t AccentedLower[] = u"àƀçđéƒĝĥîĵķļɱñöþǫŕšţûvŵẋýž";
static_assert(std::size(AccentedUpper) == 27 && std::size(AccentedLower) == 27);

constexpr QChar TailLetter = QChar(0x014D); // ō

// What passes unchanged: placeholders Qt's arg() and translate() fill,
// printf conversions, entities, tags, and an accelerator marker with its
// letter (or a doubled marker).
const QRegularExpression &KeptPattern()
{
    static const QRegularExpression pattern(
        uR"(%[-+ #0']*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|q|j|z|t)?[diouxXeEfFgGaAcsp%])" // printf
        uR"(|%L?(?:[1-9][0-9]?|n))"                                   // %1..%99, %n, %Ln, %L1
        uR"(|&(?:#[0-9]{1,7}|#x[0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});)" // entities
        uR"(|<[^<>]{0,512}>)"                                         // tags
        uR"(|&.)"_s,                                                  // accelerator (or "&&")
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

QChar Accented(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return QChar(AccentedUpper[u - u'A']);
    if (u >= u'a' && u <= u'z')
        return QChar(AccentedLower[u - u'a']);
    return c;
}

// The length of the run of tags (and the blanks between them) at the start
// or, Backwards, at the end of Text.
qsizetype TagRun(QStringView Text, bool Backwards)
{
    qsizetype run = 0;
    const qsizetype n = Text.size();
    while (run < n) {
        const qsizetype i = Backwards ? n - 1 - run : run;
        const QChar c = Text.at(i);
        if (c.isSpace()) {
            ++run;
            continue;
        }
        if (c != (Backwards ? u'>' : u'<'))
            break;
        const qsizetype end = Backwards ? Text.lastIndexOf(u'<', i) : Text.indexOf(u'>', i);
        if (end < 0)
            break;
        run += (Backwards ? i - end : end - i) + 1;
    }
    // Blanks alone are text, not markup.
    return Text.sliced(Backwards ? n - run : 0, run).trimmed().isEmpty() ? 0 : run;
}

QString PseudoForm(const QString &Form)
{
    if (Form.isEmpty())
        return Form;
    const qsizetype head = TagRun(Form, false);
    const qsizetype tail = head == Form.size() ? 0 : TagRun(QStringView(Form).sliced(head), true);
    const QString body = Form.sliced(head, Form.size() - head - tail);

    QString out;
    out.reserve(Form.size() * 2 + 4);
    out += Form.first(head);
    out += u'[';
    qsizetype letters = 0;
    qsizetype at = 0;
    QRegularExpressionMatchIterator kept = KeptPattern().globalMatch(body);
    auto accent = [&](QStringView run) {
        for (const QChar c : run) {
            out += Accented(c);
            letters += c.isLetterOrNumber() ? 1 : 0;
        }
    };
    while (kept.hasNext()) {
        const QRegularExpressionMatch match = kept.next();
        accent(QStringView(body).sliced(at, match.capturedStart() - at));
        out += match.capturedView();
        letters += match.capturedView().startsWith(u'&') && match.capturedLength() == 2 ? 1 : 0;
        at = match.capturedEnd();
    }
    accent(QStringView(body).sliced(at));
    if (letters > 0) {
        out += u' ';
        out += QString(letters * 2 / 5 + 2, TailLetter);
    }
    out += u']';
    out += Form.last(tail);
    return out;
}

} // namespace

QString PseudoText(const QString &Text)
{
    if (!HasPluralForms(Text))
        return PseudoForm(Text);
    QStringList forms = SplitPluralForms(Text);
    for (QString &form : forms)
        form = PseudoForm(form);
    return JoinPluralForms(forms);
}

} // namespace wordmill

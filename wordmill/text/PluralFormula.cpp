/*
 * Reads a gettext Plural-Forms header into an expression tree and evaluates it for counts. It also
 * matches the header's forms to a language's plural categories by sampling counts, and writes such
 * a header from ICU's plural rules. Parse checks the header's shape, Parser builds TNode trees by
 * recursive descent, and FormIndex evaluates the tree. PluralFormsOf goes the other way:
 * localeRules fetches each category's rule text, ruleCondition and relation turn it into a C
 * condition, and the conditions are chained with "?:".
 */
#include "PluralFormula.h"

#include <wordmill/text/PluralRules.h>

#include <wordmill/diagnostics/Logging.h>

#include <QMap>
#include <QRegularExpression>

#include <unicode/ures.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Bounds on the header's length, on the nesting counted by Parser::fDepth and on nplurals.
constexpr qsizetype MaxLength = 1000;
constexpr int MaxDepth = 64;
constexpr int MaxForms = 100;

// Number holds Value, Count stands for n, Not uses child A, Choice reads A ? B : C, and every
// other kind applies its operator to A and B.
enum class Op : quint8 {
    Number, Count, Not, Mul, Div, Mod, Add, Sub, Less, Greater, LessEq, GreaterEq, Eq, NotEq,
    And, Or, Choice
};

} // namespace

struct TPluralFormula::TNode
{
    Op Kind = Op::Number;
    quint64 Value = 0;
    std::unique_ptr<TNode> A, B, C;

    // Works in unsigned 64-bit arithmetic: Not, And, Or and Choice evaluate only the children they
    // need, division and modulo by zero give 0, subtraction wraps so 1 - 2 is 2^64 - 1, and
    // comparisons and logic give 0 or 1.
    quint64 Eval(quint64 n) const
    {
        switch (Kind) {
        case Op::Number: return Value;
        case Op::Count: return n;
        case Op::Not: return !A->Eval(n);
        case Op::And: return A->Eval(n) && B->Eval(n);
        case Op::Or: return A->Eval(n) || B->Eval(n);
        case Op::Choice: return A->Eval(n) ? B->Eval(n) : C->Eval(n);
        default: break;
        }
        const quint64 a = A->Eval(n), b = B->Eval(n);
        switch (Kind) {
        case Op::Mul: return a * b;
        case Op::Div: return b ? a / b : 0;
        case Op::Mod: return b ? a % b : 0;
        case Op::Add: return a + b;
        case Op::Sub: return a - b;
        case Op::Less: return a < b;
        case Op::Greater: return a > b;
        case Op::LessEq: return a <= b;
        case Op::GreaterEq: return a >= b;
        case Op::Eq: return a == b;
        case Op::NotEq: return a != b;
        default: return 0;
        }
    }
};

namespace {

using Node = std::unique_ptr<TPluralFormula::TNode>;

// A recursive-descent reader of the expression, one function per level of
// C's precedence.
class Parser
{
public:
    explicit Parser(QStringView text) : fText(text) {}

    // After trailing spaces the text must be used up: "n != 1 )" parses "n != 1" and then fails on
    // ")".
    Node Parse()
    {
        Node node = Choice();
        Skip();
        if (node && fAt != fText.size())
            return Fail(u"unexpected \"%1\""_s.arg(fText.mid(fAt, 10)));
        return node;
    }
    // Holds only the first failure's message, since a failed inner call makes each enclosing call
    // fail as well.
    QString Error;

private:
    // The binary operators of each level, longest first.
    struct Binary
    {
        const char16_t *Text;
        Op Kind;
    };

    Node Fail(const QString &why)
    {
        if (Error.isEmpty())
            Error = why;
        return nullptr;
    }
    void Skip()
    {
        while (fAt < fText.size() && fText.at(fAt).isSpace())
            ++fAt;
    }
    bool Take(QStringView token)
    {
        Skip();
        if (!fText.mid(fAt).startsWith(token))
            return false;
        fAt += token.size();
        return true;
    }
    static Node Make(Op kind, Node a = nullptr, Node b = nullptr, Node c = nullptr)
    {
        auto node = std::make_unique<TPluralFormula::TNode>();
        node->Kind = kind;
        node->A = std::move(a);
        node->B = std::move(b);
        node->C = std::move(c);
        return node;
    }

    // The false branch recurses into Choice, so "a ? b : c ? d : e" reads as a ? b : (c ? d : e).
    // The top Choice and Unary take depths 1 and 2, and each "(" adds two more, so 31 nested
    // parentheses reach 64 and 32 exceed MaxDepth.
    Node Choice()
    {
        if (++fDepth > MaxDepth)
            return Fail(u"the expression nests too deeply"_s);
        Node condition = Level(0);
        if (condition && Take(u"?")) {
            Node yes = Choice();
            if (!yes || !Take(u":"))
                return Fail(u"\"?\" without \":\""_s);
            Node no = Choice();
            if (!no)
                return nullptr;
            condition = Make(Op::Choice, std::move(condition), std::move(yes), std::move(no));
        }
        --fDepth;
        return condition;
    }

    // Level 0 holds "||" and level 5 holds "*", "/", "%". Each level reads operands one level
    // tighter and folds them left to right, so "n - 1 - 1" is (n - 1) - 1. Longer tokens are tried
    // first, so "<=" is never read as "<".
    Node Level(int level)
    {
        static const QList<QList<Binary>> levels = {
            {{u"||", Op::Or}},
            {{u"&&", Op::And}},
            {{u"==", Op::Eq}, {u"!=", Op::NotEq}},
            {{u"<=", Op::LessEq}, {u">=", Op::GreaterEq}, {u"<", Op::Less}, {u">", Op::Greater}},
            {{u"+", Op::Add}, {u"-", Op::Sub}},
            {{u"*", Op::Mul}, {u"/", Op::Div}, {u"%", Op::Mod}},
        };
        if (level == levels.size())
            return Unary();
        Node left = Level(level + 1);
        while (left) {
            const Binary *found = nullptr;
            for (const Binary &op : levels.at(level))
                if (Take(op.Text)) {
                    found = &op;
                    break;
                }
            if (!found)
                break;
            Node right = Level(level + 1);
            if (!right)
                return nullptr;
            left = Make(found->Kind, std::move(left), std::move(right));
        }
        return left;
    }

    // Reads "!" before an operand, a parenthesized Choice, the count n or a decimal number; a
    // number beyond 64 bits fails.
    Node Unary()
    {
        if (++fDepth > MaxDepth)
            return Fail(u"the expression nests too deeply"_s);
        Node node;
        Skip();
        if (Take(u"!")) {
            Node operand = Unary();
            node = operand ? Make(Op::Not, std::move(operand)) : nullptr;
        } else if (Take(u"(")) {
            node = Choice();
            if (node && !Take(u")"))
                return Fail(u"\"(\" without \")\""_s);
        } else if (Take(u"n")) {
            node = Make(Op::Count);
        } else if (fAt < fText.size() && fText.at(fAt).isDigit()) {
            qsizetype end = fAt;
            while (end < fText.size() && fText.at(end).isDigit())
                ++end;
            bool ok = false;
            const quint64 value = fText.mid(fAt, end - fAt).toULongLong(&ok);
            if (!ok)
                return Fail(u"a number out of range"_s);
            fAt = end;
            node = Make(Op::Number);
            node->Value = value;
        } else {
            return Fail(fAt < fText.size() ? u"unexpected \"%1\""_s.arg(fText.mid(fAt, 10))
                                           : u"the expression ends too early"_s);
        }
        --fDepth;
        return node;
    }

    QStringView fText;
    qsizetype fAt = 0;
    int fDepth = 0;
};

} // namespace

TPluralFormula::TPluralFormula() = default;
TPluralFormula::~TPluralFormula() = default;
TPluralFormula::TPluralFormula(TPluralFormula &&) noexcept = default;
TPluralFormula &TPluralFormula::operator=(TPluralFormula &&) noexcept = default;

// On any failure fForms and fRoot keep their earlier values, and Error, when given, receives the
// reason after "Plural-Forms: ".
bool TPluralFormula::Parse(const QString &PluralForms, QString *Error)
{
    const auto fail = [&](const QString &why) {
        if (Error)
            *Error = u"Plural-Forms: "_s + why;
        return false;
    };
    if (PluralForms.size() > MaxLength)
        return fail(u"longer than %1 characters"_s.arg(MaxLength));
    // The lazy capture before \s*;?\s*$ keeps trailing spaces and an optional final ";" out of the
    // expression, so "nplurals=2; plural=n != 1;" yields "n != 1".
    static const QRegularExpression shape(
        uR"(^\s*nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*(.*?)\s*;?\s*$)"_s);
    const QRegularExpressionMatch match = shape.match(PluralForms);
    if (!match.hasMatch())
        return fail(u"not \"nplurals=N; plural=EXPRESSION;\""_s);
    bool ok = false;
    const int forms = match.captured(1).toInt(&ok);
    if (!ok || forms < 1 || forms > MaxForms)
        return fail(u"nplurals must be 1 to %1"_s.arg(MaxForms));
    Parser parser(match.capturedView(2));
    Node root = parser.Parse();
    if (!root)
        return fail(parser.Error);
    fForms = forms;
    fRoot = std::move(root);
    return true;
}

// Without a parsed expression every count takes form 0. A result at or past nplurals is clamped,
// so with nplurals=2 a result of 5 gives form 1.
int TPluralFormula::FormIndex(quint64 Count) const
{
    if (!fRoot)
        return 0;
    const quint64 form = fRoot->Eval(Count);
    return form < quint64(fForms) ? int(form) : fForms - 1;
}

// For each category of Rules, picks the form of this formula that most sampled counts of that
// category receive. For example, when Rules puts only 1 in its first category and this formula is
// "n != 1", that category's votes are {0: 1}, so it maps to form 0.
QList<int> TPluralFormula::FormsFor(const TPluralRules &Rules, QString *Note) const
{
    QList<QMap<int, int>> votes(Rules.FormCount()); // our form -> catalog form -> counts
    const auto sample = [&](qint64 n) { ++votes[Rules.FormIndex(n)][FormIndex(quint64(n))]; };
    for (qint64 n = 0; n < 1100; ++n)
        sample(n);
    for (qint64 n : {10000LL, 100000LL, 1000000LL, 2000000LL})
        sample(n);
    QList<int> forms;
    QStringList mixed;
    for (int form = 0; form < votes.size(); ++form) {
        // A category no count fell into keeps its own index, clamped to this formula's last form.
        // On a tie the lowest form wins, since the map iterates in ascending key order and only a
        // strictly larger tally replaces the best.
        int best = form < fForms ? form : fForms - 1, most = -1;
        for (auto it = votes.at(form).cbegin(); it != votes.at(form).cend(); ++it)
            if (it.value() > most) {
                best = it.key();
                most = it.value();
            }
        // Categories whose counts spread over more than one form are named in Note.
        if (votes.at(form).size() > 1)
            mixed << Rules.Categories().at(form);
        forms << best;
    }
    if (Note && !mixed.isEmpty())
        *Note = u"the catalog's plural rule splits the counts of %1 of the language %2 "
                u"across several forms: the most frequent is taken"_s
                    .arg(mixed.join(u", "_s), Rules.Code());
    return forms;
}

namespace {

// A condition of the locale data's plural rules for whole numbers, as C: a
// constant where it does not depend on the count.
struct TCondition
{
    // True and False are constant outcomes; Text is only set for Expression, and a default
    // condition is True.
    enum Kind : quint8 { False, True, Expression } Kind = True;
    QString Text;
    // The text is a chain of "||" that needs parentheses inside "&&".
    bool Alternatives = false;
};

// The rule's tokens: words, numbers, "%", "=", "!=", "..", ",".
QStringList ruleTokens(QStringView Rule)
{
    QStringList tokens;
    // Letters and digits form one token, "!=" and ".." form two-character tokens, and any other
    // character stands alone, so "2..4" gives "2", "..", "4".
    for (qsizetype i = 0; i < Rule.size();) {
        const QChar c = Rule.at(i);
        qsizetype end = i + 1;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c.isLetterOrNumber()) {
            while (end < Rule.size() && Rule.at(end).isLetterOrNumber())
                ++end;
        } else if ((c == u'!' || c == u'.') && end < Rule.size() &&
                   Rule.at(end) == (c == u'!' ? u'=' : u'.')) {
            ++end;
        }
        tokens << Rule.mid(i, end - i).toString();
        i = end;
    }
    return tokens;
}

// One relation, "i % 10 = 2..4, 7" or "v != 0": the whole-number operands
// n and i are the count, every operand of fractions and exponents is 0.
std::optional<TCondition> relation(const QStringList &Tokens, qsizetype &At)
{
    // Past the last token, next yields an empty string, which every later check rejects.
    const auto next = [&] { return At < Tokens.size() ? Tokens.at(At++) : QString(); };
    const QString operand = next();
    if (operand.size() != 1 || !u"nivwftce"_s.contains(operand))
        return std::nullopt;
    // Only n and i vary with a whole count; the other operands are 0 for it, so their relation is
    // settled here.
    const bool counted = operand == u"n"_s || operand == u"i"_s;
    QString op = next();
    quint64 modulus = 0;
    if (op == u"%"_s) {
        bool ok = false;
        modulus = next().toULongLong(&ok);
        if (!ok || modulus == 0)
            return std::nullopt;
        op = next();
    }
    if (op != u"="_s && op != u"!="_s)
        return std::nullopt;
    const bool equal = op == u"="_s;
    const QString x = modulus ? u"n % "_s + QString::number(modulus) : u"n"_s;
    QStringList parts;
    bool constant = false; // whether the constant operand 0 lies in the list
    // Each list item becomes a C test: "i % 10 = 2..4, 7" gives "(n % 10 >= 2 && n % 10 <= 4) || n
    // % 10 == 7", while "!=" negates each item and joins them with &&.
    do {
        bool ok = false;
        const quint64 low = next().toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        quint64 high = low;
        if (At < Tokens.size() && Tokens.at(At) == u".."_s) {
            ++At;
            high = next().toULongLong(&ok);
            if (!ok || high < low)
                return std::nullopt;
        }
        constant = constant || low == 0;
        if (low == high)
            parts << u"%1 %2 %3"_s.arg(x, equal ? u"=="_s : u"!="_s).arg(low);
        else if (equal)
            parts << u"(%1 >= %2 && %1 <= %3)"_s.arg(x).arg(low).arg(high);
        else
            parts << u"(%1 < %2 || %1 > %3)"_s.arg(x).arg(low).arg(high);
    } while (At < Tokens.size() && Tokens.at(At) == u","_s && ++At);
    // For the zero-valued operands the relation holds when "=" lists an item starting at 0 or "!="
    // lists none, so "v = 0" is True and "v != 0" is False.
    if (!counted)
        return TCondition{constant == equal ? TCondition::True : TCondition::False, {}, false};
    // A lone "=" range drops its parentheses since it is a plain && pair; "!=" ranges keep theirs
    // because they hold "||" and are joined by &&.
    if (equal && parts.size() == 1 && parts.first().startsWith(u'('))
        parts.first() = parts.first().mid(1, parts.first().size() - 2);
    return TCondition{TCondition::Expression, parts.join(equal ? u" || "_s : u" && "_s),
                      equal && parts.size() > 1};
}

// A category's rule, "v = 0 and i % 10 = 1 or ..." before its samples.
std::optional<TCondition> ruleCondition(QStringView Rule)
{
    // Text from "@" on lists samples and is ignored; an empty rule holds for every count.
    const qsizetype samples = Rule.indexOf(u'@');
    const QStringList tokens = ruleTokens(samples >= 0 ? Rule.left(samples) : Rule);
    if (tokens.isEmpty())
        return TCondition{};
    qsizetype at = 0;
    QStringList alternatives;
    bool always = false;
    // Relations joined by "and" form an alternative. A False relation drops its alternative, an
    // alternative of only True relations makes the rule True, and Expression parts join with &&,
    // so "v = 0 and i = 1" gives "n == 1".
    while (at < tokens.size()) {
        QStringList all;
        bool never = false;
        while (true) {
            const std::optional<TCondition> one = relation(tokens, at);
            if (!one)
                return std::nullopt;
            if (one->Kind == TCondition::False)
                never = true;
            else if (one->Kind == TCondition::Expression)
                all << (one->Alternatives ? u'(' + one->Text + u')' : one->Text);
            if (at >= tokens.size() || tokens.at(at) != u"and"_s)
                break;
            ++at;
        }
        if (!never && all.isEmpty())
            always = true;
        else if (!never)
            alternatives << all.join(u" && "_s);
        // Any token other than "or" after an alternative makes the rule unreadable.
        if (at < tokens.size() && tokens.at(at++) != u"or"_s)
            return std::nullopt;
    }
    if (always)
        return TCondition{};
    if (alternatives.isEmpty())
        return TCondition{TCondition::False, {}, false};
    return TCondition{TCondition::Expression, alternatives.join(u" || "_s), alternatives.size() > 1};
}

// The locale data's rule text of each category of a language ("one" ->
// "i = 1 and v = 0 @integer 1"), by its code or, failing that, its
// language alone.
QMap<QString, QString> localeRules(const QString &Code)
{
    // Looks the code up under "locales" to get a rule set name, then that name under "rules" to
    // get the category texts. "de_AT" tries "de_AT" and then "de". A failure at any step leaves
    // the map empty or partial.
    QMap<QString, QString> rules;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UResourceBundle, decltype(&ures_close)> plurals(
        ures_openDirect(nullptr, "plurals", &status), ures_close);
    if (U_FAILURE(status))
        return rules;
    std::unique_ptr<UResourceBundle, decltype(&ures_close)> locales(
        ures_getByKey(plurals.get(), "locales", nullptr, &status), ures_close);
    QString set;
    for (const QString &code : {Code, Code.section(u'_', 0, 0)}) {
        status = U_ZERO_ERROR;
        int32_t length = 0;
        const UChar *name =
            ures_getStringByKey(locales.get(), code.toLatin1().constData(), &length, &status);
        if (U_SUCCESS(status)) {
            set = QString::fromUtf16(name, length);
            break;
        }
    }
    if (set.isEmpty())
        return rules;
    status = U_ZERO_ERROR;
    std::unique_ptr<UResourceBundle, decltype(&ures_close)> sets(
        ures_getByKey(plurals.get(), "rules", nullptr, &status), ures_close);
    std::unique_ptr<UResourceBundle, decltype(&ures_close)> own(
        ures_getByKey(sets.get(), set.toLatin1().constData(), nullptr, &status), ures_close);
    while (U_SUCCESS(status) && ures_hasNext(own.get())) {
        int32_t length = 0;
        const char *key = nullptr;
        const UChar *text = ures_getNextString(own.get(), &length, &key, &status);
        if (U_SUCCESS(status) && key)
            rules.insert(QString::fromLatin1(key), QString::fromUtf16(text, length));
    }
    return rules;
}

} // namespace

// With categories one and other, where one's rule is "i = 1 and v = 0", the result is "nplurals=2;
// plural=(n == 1 ? 0 : 1);".
QString TPluralFormula::PluralFormsOf(const TPluralRules &Rules)
{
    const int forms = Rules.FormCount();
    // A single-form language needs no locale data: the loop does not run and the expression is
    // "0".
    const QMap<QString, QString> rules = forms > 1 ? localeRules(Rules.Code()) : QMap<QString, QString>();
    // Each form but the last is chosen by its category's condition, the
    // last takes every count the others leave.
    QString plural = QString::number(forms - 1);
    QStringList choices;
    for (int form = 0; form + 1 < forms; ++form) {
        const QString category = Rules.Categories().at(form);
        const std::optional<TCondition> condition = ruleCondition(rules.value(category));
        // A missing or unreadable rule is skipped with a warning, so its counts fall to a later
        // form.
        if (!condition || !rules.contains(category)) {
            qCWarning(lcWordmill, "the plural rule of %s for %s cannot be written for gettext: %s",
                      qUtf8Printable(category), qUtf8Printable(Rules.Code()),
                      qUtf8Printable(rules.value(category)));
            continue;
        }
        if (condition->Kind == TCondition::False)
            continue;
        // An always-true condition takes every count the earlier forms leave, so it becomes the
        // final else and later categories are not written.
        if (condition->Kind == TCondition::True) {
            plural = QString::number(form);
            break;
        }
        choices << condition->Text + u" ? "_s + QString::number(form);
    }
    if (!choices.isEmpty())
        plural = u'(' + choices.join(u" : "_s) + u" : "_s + plural + u')';
    return u"nplurals=%1; plural=%2;"_s.arg(forms).arg(plural);
}

} // namespace wordmill

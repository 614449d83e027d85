#include "PluralFormula.h"

#include <wordmill/text/PluralRules.h>

#include <QMap>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

constexpr qsizetype MaxLength = 1000;
constexpr int MaxDepth = 64;
constexpr int MaxForms = 100;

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

    Node Parse()
    {
        Node node = Choice();
        Skip();
        if (node && fAt != fText.size())
            return Fail(u"unexpected \"%1\""_s.arg(fText.mid(fAt, 10)));
        return node;
    }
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

bool TPluralFormula::Parse(const QString &PluralForms, QString *Error)
{
    const auto fail = [&](const QString &why) {
        if (Error)
            *Error = u"Plural-Forms: "_s + why;
        return false;
    };
    if (PluralForms.size() > MaxLength)
        return fail(u"longer than %1 characters"_s.arg(MaxLength));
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

int TPluralFormula::FormIndex(quint64 Count) const
{
    if (!fRoot)
        return 0;
    const quint64 form = fRoot->Eval(Count);
    return form < quint64(fForms) ? int(form) : fForms - 1;
}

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
        int best = form < fForms ? form : fForms - 1, most = -1;
        for (auto it = votes.at(form).cbegin(); it != votes.at(form).cend(); ++it)
            if (it.value() > most) {
                best = it.key();
                most = it.value();
            }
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

} // namespace wordmill

#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace wordmill {

class TPluralRules;

// A gettext catalog's plural rule, as its header's "Plural-Forms" gives it:
// "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 ||
// n%100>=20) ? 1 : 2);". The expression is C's, on unsigned whole numbers:
// n, numbers, ( ), ?:, ||, &&, == != < > <= >=, + -, * / %, unary !.
//
// The text comes from files: Parse refuses what it cannot read (with the
// reason), limits the expression's length and depth, and evaluation never
// fails (a division by zero gives 0, a form out of range the last form).
class TPluralFormula
{
public:
    TPluralFormula();
    ~TPluralFormula();
    TPluralFormula(TPluralFormula &&) noexcept;
    TPluralFormula &operator=(TPluralFormula &&) noexcept;

    // Reads a "Plural-Forms" value; false, with the reason in Error, when it
    // is no rule. An empty formula answers form 0 for every count.
    bool Parse(const QString &PluralForms, QString *Error = nullptr);

    int FormCount() const { return fForms; }
    // The catalog's form of Count, 0 to FormCount() - 1.
    int FormIndex(quint64 Count) const;

    // For each form of a language's rules, the catalog form that answers
    // the same counts, found by sampling the counts 0 to 1099 and a few
    // large ones. Where counts of one category take different catalog forms
    // the most frequent one is chosen, and Note says so.
    QList<int> FormsFor(const TPluralRules &Rules, QString *Note = nullptr) const;

    // The "Plural-Forms" value that gives a language's forms in the order
    // of its rules (form i is Rules.Categories()[i]), written from the
    // Unicode locale data's rule of each category: "nplurals=2; plural=(n
    // != 1);" for German. For whole numbers it answers every count as the
    // rules do; a language the data do not know has one form.
    static QString PluralFormsOf(const TPluralRules &Rules);

    // A node of the parsed expression.
    struct TNode;

private:
    int fForms = 1;
    std::unique_ptr<TNode> fRoot;
};

} // namespace wordmill

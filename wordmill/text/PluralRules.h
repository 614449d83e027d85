#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace wordmill {

// The plural rules of a language, as the Unicode locale data define them:
// the categories a count can fall into ("zero", "one", "two", "few", "many",
// "other") and the category of a count.
//
// A text with plural forms holds one form per category that whole numbers
// reach, in the order above (Czech: one, few, other; Russian: one, few,
// many; Arabic: all six), so that form i of a text is the form of
// Categories()[i]. Categories only fractions reach (the Czech "many") have
// no form. A language without rules (an unknown or empty code) has the one
// category "other".
//
// Rules are made once per code and live as long as the process; For() may be
// called from any thread and the rules it returns are read-only.
class TPluralRules
{
public:
    // The rules of an ISO 639 code ("cs", "pt_BR" and "pt-BR" work too).
    static const TPluralRules &For(const QString &Code);

    const QString &Code() const { return fCode; }
    // The categories of whole numbers, in the order of a text's forms.
    const QStringList &Categories() const { return fCategories; }
    int FormCount() const { return int(fCategories.size()); }

    // The form a count takes: the position of its category; 0 for a
    // negative count (no count given), as Qt's translators answer it.
    int FormIndex(qint64 Count) const;
    QString Category(qint64 Count) const;
    // Counts of a form's category, for people: "1", "2-4",
    // "0, 5-19, 100, ..."; worked out once.
    QString Examples(int FormIndex) const { return fExamples.value(FormIndex); }
    // Of a text with plural forms (PluralForms.h) the form Count takes,
    // "%n" and "%Ln" filled as Qt's tr() fills them.
    QString CountedForm(const QString &Text, int Count) const;
    // Some whole numbers of each form, in ascending order: the numbers a
    // mapping from another tool's forms is found with.
    QList<qint64> Samples(int FormIndex) const;

    // The positions in Categories() that a file with FileForms forms covers,
    // in the file's order, when the file orders its forms by the same rules
    // (as Qt's numerus forms and most catalogs do): all of them when the
    // counts agree; otherwise the categories whole numbers reach most often,
    // kept in their order, so that a file that leaves out a rare category
    // (the French "many" of millions) still maps; a category left out takes
    // the file's last form. Why it differs is put into Note when given.
    QList<int> FileFormsToForms(int FileForms, QString *Note = nullptr) const;

    ~TPluralRules();
    TPluralRules(const TPluralRules &) = delete;
    TPluralRules &operator=(const TPluralRules &) = delete;

private:
    explicit TPluralRules(const QString &Code);
    QString MakeExamples(int FormIndex) const;
    struct TIcu;

    QString fCode;
    QStringList fCategories;
    // The form of each count below SmallCounts, worked out once.
    static constexpr int SmallCounts = 1000;
    QList<qint8> fSmall;
    QStringList fExamples;
    std::unique_ptr<TIcu> fIcu;
};

} // namespace wordmill

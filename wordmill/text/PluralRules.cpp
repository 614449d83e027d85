/*
 * Builds, once per language code, the plural categories of whole numbers from ICU's cardinal
 * rules, and answers which form a count takes. The constructor picks the categories in
 * CategoryOrder. It then fills a table of the form of each count below SmallCounts, and the
 * examples text of each form. After that, FormIndex, Samples and FileFormsToForms only read, and
 * counts at or above SmallCounts ask ICU each time. Instances live in For()'s map, are never
 * removed from it and are not changed after construction.
 */
#include "PluralRules.h"

#include <wordmill/diagnostics/Logging.h>
#include <wordmill/text/PluralForms.h>

#include <map>
#include <QMutex>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The order of a text's forms.
constexpr std::array<const char16_t *, 6> CategoryOrder = {u"zero", u"one",  u"two",
                                                           u"few",  u"many", u"other"};

// Copies the UTF-16 units of an ICU string into a QString; both use 16-bit code units, so nothing
// is converted.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace

// Rules is null when the code is empty or ICU has no rules for it; the methods then answer form 0
// for every count.
struct TPluralRules::TIcu
{
    std::unique_ptr<icu::PluralRules> Rules;
};

// Defined here, where TIcu is complete, so the unique_ptr can delete it.
TPluralRules::~TPluralRules() = default;

const TPluralRules &TPluralRules::For(const QString &Code)
{
    static QMutex lock;
    // Made once per code, freed at the end of the process.
    static std::map<QString, std::unique_ptr<TPluralRules>> made;
    // Normalised before the lookup, so "pt-BR" and " pt_BR" share one entry and one set of rules.
    QString code = Code.trimmed();
    code.replace(u'-', u'_');
    QMutexLocker locker(&lock);
    auto found = made.find(code);
    // Entries are never erased, so the returned reference stays valid after the lock is released.
    if (found == made.end())
        found = made.emplace(code, std::unique_ptr<TPluralRules>(new TPluralRules(code))).first;
    return *found->second;
}

TPluralRules::TPluralRules(const QString &Code) : fCode(Code), fIcu(std::make_unique<TIcu>())
{
    UErrorCode status = U_ZERO_ERROR;
    if (!Code.isEmpty()) {
        fIcu->Rules.reset(icu::PluralRules::forLocale(icu::Locale(Code.toLatin1().constData()),
                                                      UPLURAL_TYPE_CARDINAL, status));
        if (U_FAILURE(status)) {
            qCWarning(lcWordmill, "no plural rules for the language code %s: %s",
                      qUtf8Printable(Code), u_errorName(status));
            fIcu->Rules.reset();
        }
    }
    if (fIcu->Rules) {
        for (const char16_t *category : CategoryOrder) {
            const icu::UnicodeString keyword(category);
            status = U_ZERO_ERROR;
            std::array<double, 40> samples{};
            // Up to 40 of ICU's samples for the category; the max with 0 below keeps a negative
            // count from forming the range.
            const int32_t count = fIcu->Rules->getSamples(keyword, samples.data(),
                                                          int32_t(samples.size()), status);
            // A category only fractions reach takes no form.
            const bool whole = U_SUCCESS(status) &&
                               std::any_of(samples.begin(), samples.begin() + std::max(count, 0),
                                           [](double n) { return n == double(qint64(n)); });
            if (whole || QStringView(category) == u"other")
                fCategories << QString::fromUtf16(category);
        }
        // "other" stays the last form, though in some languages (Russian)
        // only fractions reach it: a catalog that writes one more form than
        // whole numbers need puts it there.
        bool otherReached = false;
        // Looks for a count from 0 to 999 that selects "other". If none does, "other" is removed;
        // it is always appended last, and it is kept when it is the only category.
        for (int n = 0; n < SmallCounts && !otherReached; ++n)
            otherReached = fromIcu(fIcu->Rules->select(int32_t(n))) == u"other"_s;
        if (!otherReached && fCategories.size() > 1)
            fCategories.removeLast();
    } else {
        fCategories << u"other"_s;
    }
    fSmall.resize(SmallCounts);
    for (int n = 0; n < SmallCounts; ++n) {
        // A category missing from fCategories gives indexOf -1, clamped to form 0; without rules
        // every small count is form 0.
        const int index = fIcu->Rules ? int(fCategories.indexOf(fromIcu(fIcu->Rules->select(
                                            int32_t(n)))))
                                      : 0;
        fSmall[n] = qint8(std::max(index, 0));
    }
    for (int form = 0; form < FormCount(); ++form)
        fExamples << MakeExamples(form);
}

QString TPluralRules::CountedForm(const QString &Text, int Count) const
{
    QString form = PluralForm(Text, FormIndex(Count));
    FillCount(form, Count);
    return form;
}

int TPluralRules::FormIndex(qint64 Count) const
{
    if (Count < 0)
        return 0;
    if (Count < SmallCounts)
        return fSmall.at(Count);
    if (!fIcu->Rules)
        return 0;
    // From SmallCounts up, ICU is asked directly; a category with no form (index -1) falls to the
    // last form.
    const int index =
        int(fCategories.indexOf(fromIcu(fIcu->Rules->select(double(Count)))));
    return index < 0 ? FormCount() - 1 : index;
}

QString TPluralRules::Category(qint64 Count) const
{
    return fCategories.at(FormIndex(Count));
}

QList<qint64> TPluralRules::Samples(int FormIndex) const
{
    QList<qint64> samples;
    for (int n = 0; n < SmallCounts; ++n)
        if (fSmall.at(n) == FormIndex)
            samples << n;
    // Six fixed large counts follow the table, so the list stays ascending and also holds
    // categories that only large numbers reach.
    for (qint64 n : {1000LL, 10000LL, 100000LL, 1000000LL, 2000000LL, 10000000LL})
        if (this->FormIndex(n) == FormIndex)
            samples << n;
    return samples;
}

QString TPluralRules::MakeExamples(int FormIndex) const
{
    // The locale data's own samples of the category, in runs of
    // consecutive counts, the first three of them.
    QList<qint64> samples;
    if (fIcu->Rules && FormIndex >= 0 && FormIndex < FormCount()) {
        const QString category = fCategories.at(FormIndex);
        UErrorCode status = U_ZERO_ERROR;
        std::array<double, 40> found{};
        const int32_t count = fIcu->Rules->getSamples(
            icu::UnicodeString(reinterpret_cast<const UChar *>(category.utf16()),
                               int32_t(category.size())),
            found.data(), int32_t(found.size()), status);
        // Only whole samples are kept, once each, in ICU's order.
        for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i)
            if (found[i] == double(qint64(found[i])) && !samples.contains(qint64(found[i])))
                samples << qint64(found[i]);
    }
    // Without rules or whole samples the counts come from Samples(): with no rules, form 0 gives
    // 0..999 and then 1000, 10000 and so on, which group as "0-1000, 10000, 100000, ...".
    if (samples.isEmpty())
        samples = Samples(FormIndex);
    QStringList runs;
    // The loop stops after a fourth run so the check below can tell there were more than three:
    // the samples 0, 5..19, 100, 1000 give "0, 5-19, 100, ...".
    for (qsizetype i = 0; i < samples.size() && runs.size() <= 3;) {
        qsizetype last = i;
        while (last + 1 < samples.size() && samples.at(last + 1) == samples.at(last) + 1)
            ++last;
        runs << (last == i ? QString::number(samples.at(i))
                           : QString::number(samples.at(i)) + u'-' +
                                 QString::number(samples.at(last)));
        i = last + 1;
    }
    if (runs.size() > 3) {
        runs.resize(3);
        runs << u"..."_s;
    }
    return runs.join(u", "_s);
}

QList<int> TPluralRules::FileFormsToForms(int FileForms, QString *Note) const
{
    QList<int> forms;
    const int own = FormCount();
    // A file with no forms maps to nothing.
    if (FileForms <= 0)
        return forms;
    // A file with as many or more forms maps form i to category i; its extra forms are reported in
    // Note and left unmapped.
    if (FileForms >= own) {
        for (int i = 0; i < own; ++i)
            forms << i;
        if (FileForms > own && Note)
            *Note = u"the file has %1 plural forms, the language %2 (%3): the last %4 are not used"_s
                        .arg(FileForms)
                        .arg(own)
                        .arg(fCategories.join(u", "_s))
                        .arg(FileForms - own);
        return forms;
    }
    // Keep the categories reached most often below SmallCounts.
    QList<std::pair<int, int>> reach; // (count, form)
    // Each form is ranked by how many counts below SmallCounts take it, and stable_sort keeps ties
    // in category order. If forms 0, 1 and 2 take 2, 0 and 998 counts, a two-form file keeps forms
    // 2 and 0, sorted back to [0, 2].
    for (int i = 0; i < own; ++i)
        reach << std::pair{int(fSmall.count(qint8(i))), i};
    std::stable_sort(reach.begin(), reach.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int i = 0; i < FileForms; ++i)
        forms << reach.at(i).second;
    std::sort(forms.begin(), forms.end());
    if (Note) {
        QStringList kept;
        for (int form : forms)
            kept << fCategories.at(form);
        *Note = u"the file has %1 plural forms, the language %2 (%3): the file's forms are "
                u"taken as %4, the others take the file's last form"_s
                    .arg(FileForms)
                    .arg(own)
                    .arg(fCategories.join(u", "_s), kept.join(u", "_s));
    }
    return forms;
}

} // namespace wordmill

#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace wordmill {

// A text with plural forms: its forms, one per plural category of its
// language (see PluralRules.h), joined by the record separator U+001E. In
// one-line form (OneLineForm.h) the separator is the escape '#30', so the
// stores, the language file and the cache carry such a text like any other;
// a text without the separator is a text of one form.

inline constexpr QChar PluralSeparator = QChar(0x1E);

/// Whether a decoded text holds more than one form.
inline bool HasPluralForms(QStringView Text)
{
    return Text.contains(PluralSeparator);
}
/// Whether a text in one-line form holds more than one form.
bool HasPluralFormsEncoded(QStringView OneLine);

/// The forms of a decoded text; one form for a text without the separator.
QStringList SplitPluralForms(const QString &Text);
/// The forms joined into one decoded text.
QString JoinPluralForms(const QStringList &Forms);
/// Form Index of a decoded text; the last form where the text has fewer.
QString PluralForm(const QString &Text, int Index);

/// Fills "%n" with Count and "%Ln" with Count in the default locale's
/// notation, as Qt's translate does after it found a text; a negative Count
/// leaves the text as it is.
void FillCount(QString &Text, int Count);

} // namespace wordmill

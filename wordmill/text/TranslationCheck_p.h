#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wordmill {

// What a check found wrong with one translation: the kind of the fault (a
// short word a script can filter on) and what is wrong, in words.
struct TTextFinding
{
    QString Kind;
    QString Message;
    bool operator==(const TTextFinding &) const = default;
};

// The kinds of the text checks.
namespace TextFindingKind {
inline const QString Placeholder = QStringLiteral("placeholder");
inline const QString Accelerator = QStringLiteral("accelerator");
inline const QString Whitespace = QStringLiteral("whitespace");
inline const QString Plural = QStringLiteral("plural");
inline const QString Identical = QStringLiteral("identical");
} // namespace TextFindingKind

/// The placeholders of a text in the order written: Qt's arguments (%1 to
/// %99, %L1, %n, %Ln) and printf conversions ("%s", "%5.2f", "%1$s", "%%").
QStringList TextPlaceholders(QStringView Text);

/// The number of accelerator markers of a text: an '&' before a character
/// that is neither a space nor another '&' ("&&" is a literal ampersand),
/// and not the start of an entity such as "&amp;".
int AcceleratorCount(QStringView Text);

/// Checks a translation against its source text, both as shown (control
/// characters decoded, plural forms joined by the separator): the
/// placeholders must be the same (printf conversions in the same order
/// unless numbered), an accelerator kept once, the leading and trailing
/// blanks and line breaks the same, one plural form for each category of
/// the language LanguageCode (not checked for a language without code,
/// whose categories are unknown), and a text with letters changed at all.
/// An empty translation is not checked.
QList<TTextFinding> CheckTranslation(const QString &Source, const QString &Translation,
                                     const QString &LanguageCode);

/// Only the plural forms of a translation whose source is not known: one
/// form for each category of the language, none empty.
QList<TTextFinding> CheckPluralForms(const QString &Translation, const QString &LanguageCode);

} // namespace wordmill

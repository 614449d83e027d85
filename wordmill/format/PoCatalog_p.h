#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wordmill {

// One entry of a gettext catalog (.po, .pot) with everything a translator's
// tools keep around it.
struct TPoEntry
{
    bool HasContext = false;
    QString Context;
    QString Id;
    bool HasPlural = false;
    QString IdPlural;
    // msgstr, or msgstr[0], msgstr[1]... of an entry with a plural
    QStringList Strings;
    QStringList TranslatorComments; // "# "
    QStringList ExtractedComments;  // "#."
    QStringList References;         // "#:", as written
    QStringList Flags;              // "#,": fuzzy, c-format...
    QStringList Previous;           // "#|" lines, as written after the mark
    bool Obsolete = false;          // "#~"
    int Line = 0;                   // where its keyword starts, from 1

    bool Fuzzy() const { return Flags.contains(QStringLiteral("fuzzy")); }
    void SetFuzzy(bool Fuzzy);
    // The header entry: empty msgid without context.
    bool IsHeader() const { return !HasContext && Id.isEmpty() && !Obsolete; }
    // Whether a translation is there: any non-empty string.
    bool Translated() const;
};

// A gettext catalog: its entries in file order, the header among them. Read
// from text (decoded as its header's charset says, which the caller does),
// written as msgfmt and msgmerge expect it: UTF-8, C escapes, long and
// multi-line strings split after line breaks and spaces.
//
// The text comes from files: a string is read only in one piece per line
// with its escapes checked, plural indexes must follow each other from 0
// and stay below MaxForms, and the entries below MaxEntries; Read refuses
// anything else with the line and the reason.
class TPoCatalog
{
public:
    static constexpr int MaxForms = 64;
    static constexpr int MaxEntries = 1 << 20;

    QList<TPoEntry> Entries;

    bool Read(QStringView Text, QString *Error = nullptr);
    QString Write() const;

    // The header entry, or null.
    const TPoEntry *Header() const;
    // A field of the header's msgstr ("Language", "Plural-Forms"); empty
    // when missing.
    QString HeaderField(const QString &Name) const;
    // The charset of a catalog's Content-Type, from its raw bytes, before
    // they are decoded; empty when there is none.
    static QByteArray Charset(const QByteArray &Bytes);
};

// The fields of a header text "Name: value\n...", in order.
QList<std::pair<QString, QString>> PoHeaderFields(const QString &Header);
QString PoHeaderText(const QList<std::pair<QString, QString>> &Fields);

} // namespace wordmill

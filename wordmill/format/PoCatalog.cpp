/*
 * Reads and writes gettext catalogs. Read walks the text line by line as a small state machine: it
 * fills one TPoEntry at a time and moves it into Entries once the next entry's comments or
 * keywords begin. readQuoted decodes each quoted piece and appends it to whichever string the last
 * keyword opened. Write turns the entries back into lines, using quoted to escape each string and
 * writeString to wrap it. HeaderField splits the header's first msgstr with PoHeaderFields, and
 * PoHeaderText joins such fields back; Charset works on raw bytes, so the encoding is known before
 * the text is decoded for Read.
 */
#include "PoCatalog_p.h"

#include <QByteArrayView>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Where a string's line goes.
enum class Part : quint8 { None, Context, Id, IdPlural, String };

// A quoted string of a line, its C escapes decoded. Octal and hexadecimal
// escapes give bytes of the catalog's encoding, UTF-8 once it is decoded.
// Anything but white space after the closing quote, an unknown escape or a
// missing quote is refused.
bool readQuoted(QStringView Line, QString &Text, QString &Error)
{
    Line = Line.trimmed();
    // After trimming, the first and last characters must be the quotes, so anything but white
    // space around the string is refused here.
    if (Line.size() < 2 || Line.front() != u'"' || Line.back() != u'"') {
        Error = u"a string in double quotes is expected"_s;
        return false;
    }
    const QStringView body = Line.mid(1, Line.size() - 2);
    // Consecutive octal or hex escapes collect here, so a multi-byte UTF-8 sequence such as
    // \303\251 decodes as one character instead of two broken ones.
    QByteArray bytes; // escaped bytes not yet decoded
    const auto flush = [&] {
        if (!bytes.isEmpty())
            Text += QString::fromUtf8(bytes);
        bytes.clear();
    };
    // Value of the digit at position at in the given base, or -1 past the end or for a digit the
    // base does not allow; for example, '8' with base 8 gives -1.
    const auto digit = [&](qsizetype at, int base) {
        if (at >= body.size())
            return -1;
        const char c = body.at(at).toLatin1();
        const int value = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        return value < base ? value : -1;
    };
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // Reaching a bare quote before the body's end means the string closed early, so the rest
        // of the line is not part of it.
        if (c == u'"') {
            Error = u"a double quote inside a string must be escaped"_s;
            return false;
        }
        if (c != u'\\') {
            flush();
            Text += c;
            continue;
        }
        if (++i >= body.size()) {
            Error = u"a string ends in a backslash"_s;
            return false;
        }
        const QChar e = body.at(i);
        static const QString simple = u"ntrabfv\\\"'?"_s;
        static const QString meaning = u"\n\t\r\a\b\f\v\\\"'?"_s;
        int base = 0;
        // Simple escapes map by position: the nth character of simple decodes to the nth of
        // meaning, so \t at position 1 gives a tab.
        if (const qsizetype at = simple.indexOf(e); at >= 0) {
            flush();
            Text += meaning.at(at);
            continue;
        }
        // For an octal escape, e is already the first digit; stepping i back to the backslash lets
        // the digit loop read it again. For a hex escape, i stays on the x.
        if (digit(i, 8) >= 0) {
            base = 8;
            --i;
        } else if (e == u'x' && digit(i + 1, 16) >= 0) {
            base = 16;
        } else {
            Error = u"unknown escape \\%1"_s.arg(e);
            return false;
        }
        uint code = 0;
        // The loop takes at most three octal or two hex digits and stops at the first non-digit.
        // For example, \101 gives 1*64+0*8+1 = 65 and \x41 gives 0x41 = 65.
        for (int digits = 0; digits < (base == 8 ? 3 : 2) && digit(i + 1, base) >= 0; ++digits)
            code = code * base + uint(digit(++i, base));
        bytes += char(code);
    }
    flush();
    return true;
}

QString quoted(QStringView Text)
{
    QString out;
    out.reserve(Text.size() + 2);
    out += u'"';
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"_s; break;
        case u'"': out += u"\\\""_s; break;
        case u'\n': out += u"\\n"_s; break;
        case u'\t': out += u"\\t"_s; break;
        case u'\r': out += u"\\r"_s; break;
        case u'\a': out += u"\\a"_s; break;
        case u'\b': out += u"\\b"_s; break;
        case u'\f': out += u"\\f"_s; break;
        case u'\v': out += u"\\v"_s; break;
        default:
            // Other control characters and DEL become three-digit octal escapes, so U+001B is
            // written as \033; other characters, non-ASCII included, pass through unchanged.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                out += u"\\%1"_s.arg(uint(c.unicode()), 3, 8, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

// A string after its keyword: on the keyword's line when it is short and
// has no inner line break, else in pieces ending after each line break and
// at a space within 79 columns, below an empty first string.
void writeString(QStringList &Lines, const QString &Prefix, const QString &Keyword,
                 const QString &Text)
{
    constexpr qsizetype Width = 79; // a quoted line, quotes included
    const qsizetype inner = Text.indexOf(u'\n');
    // A single trailing line break still allows the one-line form, but "a\nb" does not: it becomes
    // msgid "" followed by "a\n" and "b".
    if ((inner < 0 || inner == Text.size() - 1) &&
        Keyword.size() + 1 + quoted(Text).size() + Prefix.size() <= Width) {
        Lines << Prefix + Keyword + u' ' + quoted(Text);
        return;
    }
    // The empty first string keeps every piece at the start of its own line, as msgfmt and
    // msgmerge write long strings.
    Lines << Prefix + Keyword + u" \"\""_s;
    qsizetype start = 0;
    while (start < Text.size()) {
        qsizetype end = Text.indexOf(u'\n', start);
        // Each piece runs up to and including its line break, or to the end of the text.
        end = end < 0 ? Text.size() : end + 1;
        // a long line breaks after its last space that fits
        if (quoted(QStringView(Text).mid(start, end - start)).size() > Width) {
            qsizetype cut = -1;
            // The width starts at 1 for the opening quote. Each character adds its escaped width,
            // so a tab adds 2, and the +1 in the test below leaves room for the closing quote.
            qsizetype width = 1;
            for (qsizetype i = start; i < end; ++i) {
                width += quoted(QStringView(Text).mid(i, 1)).size() - 2;
                if (width + 1 > Width)
                    break;
                if (Text.at(i) == u' ')
                    cut = i + 1;
            }
            // A piece with no space that fits stays whole, even when it is longer than Width.
            if (cut > start)
                end = cut;
        }
        Lines << Prefix + quoted(QStringView(Text).mid(start, end - start));
        start = end;
    }
}

} // namespace

void TPoEntry::SetFuzzy(bool Fuzzy)
{
    // Removing every copy first keeps a single fuzzy flag, and prepending puts it first on the
    // "#," line.
    Flags.removeAll(u"fuzzy"_s);
    if (Fuzzy)
        Flags.prepend(u"fuzzy"_s);
}

bool TPoEntry::Translated() const
{
    return std::any_of(Strings.cbegin(), Strings.cend(),
                       [](const QString &s) { return !s.isEmpty(); });
}

bool TPoCatalog::Read(QStringView Text, QString *Error)
{
    Entries.clear();
    TPoEntry entry;
    Part part = Part::None;
    // hasId and hasString record whether msgid and msgstr were seen. started marks an entry that
    // has taken any line, a comment included.
    bool hasId = false, hasString = false, started = false;
    int lineNumber = 0;
    QString reason;
    // On failure Entries is emptied, so a caller never sees a half-read catalog.
    const auto fail = [&](const QString &why) {
        if (Error)
            *Error = u"line %1: %2"_s.arg(lineNumber).arg(why);
        Entries.clear();
        return false;
    };
    // An entry ends where the next one's comments or keywords begin.
    const auto finish = [&]() -> bool {
        if (!started)
            return true;
        // comments after the last entry belong to none
        if (!hasId && !hasString && !entry.HasContext) {
            entry = TPoEntry();
            started = false;
            return true;
        }
        if (!hasId || !hasString) {
            reason = hasId ? u"an entry without msgstr"_s : u"an entry without msgid"_s;
            return false;
        }
        if (Entries.size() >= MaxEntries) {
            reason = u"more than %1 entries"_s.arg(MaxEntries);
            return false;
        }
        Entries << std::move(entry);
        entry = TPoEntry();
        hasId = hasString = started = false;
        part = Part::None;
        return true;
    };

    qsizetype pos = 0;
    // The <= reads a last line that has no line break. A final line break yields an empty line,
    // which is then skipped.
    while (pos <= Text.size()) {
        qsizetype end = Text.indexOf(u'\n', pos);
        if (end < 0)
            end = Text.size();
        QStringView line = Text.mid(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty())
            continue;

        bool obsolete = false;
        // A "#~" line is the obsolete form of a keyword or string line. After its mark is
        // stripped, it goes through the same keyword parsing below; only "#~|" is taken as a
        // previous line here.
        if (line.startsWith(u"#~"_s)) {
            obsolete = true;
            line = line.mid(2).trimmed();
            if (line.startsWith(u'|')) {
                // A comment ends the current entry only once that entry has a msgstr; comments
                // between msgid and msgstr stay with the open entry.
                if (hasString && !finish())
                    return fail(reason);
                started = true;
                entry.Previous << line.mid(1).trimmed().toString();
                continue;
            }
        } else if (line.startsWith(u'#')) {
            if (hasString && !finish())
                return fail(reason);
            started = true;
            const QStringView rest = line.mid(1);
            // A lone "#" has an empty rest and counts as an empty translator comment, which Write
            // writes back as "#".
            const QChar kind = rest.isEmpty() ? u' ' : rest.front();
            if (kind == u'.')
                entry.ExtractedComments << rest.mid(1).trimmed().toString();
            else if (kind == u':')
                entry.References << rest.mid(1).trimmed().toString();
            else if (kind == u',') {
                for (const QStringView flag : rest.mid(1).split(u','))
                    if (!flag.trimmed().isEmpty())
                        entry.Flags << flag.trimmed().toString();
            } else if (kind == u'|')
                entry.Previous << rest.mid(1).trimmed().toString();
            else
                entry.TranslatorComments << (rest.startsWith(u' ') ? rest.mid(1) : rest).toString();
            continue;
        }

        // A continuation line appends to the string the last keyword opened, for example the
        // current plural form under Part::String.
        if (line.startsWith(u'"')) {
            QString *target = nullptr;
            switch (part) {
            case Part::Context: target = &entry.Context; break;
            case Part::Id: target = &entry.Id; break;
            case Part::IdPlural: target = &entry.IdPlural; break;
            case Part::String: target = &entry.Strings.last(); break;
            case Part::None: return fail(u"a string without a keyword"_s);
            }
            if (!readQuoted(line, *target, reason))
                return fail(reason);
            continue;
        }

        // The keyword is everything before the first quote, so "msgstr[1] \"x\"" yields the
        // keyword msgstr[1] and the value "\"x\"".
        const qsizetype space = line.indexOf(u'"');
        if (space < 0)
            return fail(u"a keyword without its string"_s);
        const QStringView keyword = line.left(space).trimmed();
        const QStringView value = line.mid(space);
        if (keyword == u"msgctxt"_s || keyword == u"msgid"_s) {
            if (hasString && !finish())
                return fail(reason);
            // A second msgid, or a second msgctxt, inside one entry is refused, because an entry
            // ends only after its msgstr.
            if (hasId || (keyword == u"msgctxt"_s && entry.HasContext))
                return fail(u"%1 after the entry's msgid"_s.arg(keyword));
            started = true;
            // An entry is obsolete if any of its keyword lines carries "#~".
            entry.Obsolete = entry.Obsolete || obsolete;
            if (entry.Line == 0)
                entry.Line = lineNumber;
            if (keyword == u"msgctxt"_s) {
                entry.HasContext = true;
                part = Part::Context;
                if (!readQuoted(value, entry.Context, reason))
                    return fail(reason);
            } else {
                hasId = true;
                part = Part::Id;
                if (!readQuoted(value, entry.Id, reason))
                    return fail(reason);
            }
        } else if (keyword == u"msgid_plural"_s) {
            // msgid_plural must follow msgid, come before any msgstr, and appear only once.
            if (!hasId || hasString || entry.HasPlural)
                return fail(u"msgid_plural out of place"_s);
            entry.HasPlural = true;
            part = Part::IdPlural;
            if (!readQuoted(value, entry.IdPlural, reason))
                return fail(reason);
        } else if (keyword.startsWith(u"msgstr"_s)) {
            if (!hasId)
                return fail(u"msgstr without msgid"_s);
            const QStringView index = keyword.mid(6).trimmed();
            if (entry.HasPlural) {
                bool ok = false;
                // Plural forms must be numbered in order from 0. If msgstr[1] comes first, Strings
                // is still empty, so the error asks for msgstr[0]. Anything but a bracketed
                // number, such as "[]", gives -1.
                const int n = index.size() > 2 && index.front() == u'[' && index.back() == u']'
                                  ? index.mid(1, index.size() - 2).trimmed().toInt(&ok)
                                  : -1;
                if (!ok || n != entry.Strings.size())
                    return fail(u"msgstr[%1] expected"_s.arg(entry.Strings.size()));
                if (n >= MaxForms)
                    return fail(u"more than %1 plural forms"_s.arg(MaxForms));
            } else if (!index.isEmpty() || hasString) {
                // Without msgid_plural, only one bare msgstr is allowed.
                return fail(u"msgstr of an entry without msgid_plural takes no index"_s);
            }
            hasString = true;
            part = Part::String;
            entry.Strings << QString();
            if (!readQuoted(value, entry.Strings.last(), reason))
                return fail(reason);
        } else {
            return fail(u"unknown keyword %1"_s.arg(keyword));
        }
    }
    // The last entry has no following keyword to end it, so it is finished here.
    if (!finish())
        return fail(reason);
    return true;
}

QString TPoCatalog::Write() const
{
    QStringList lines;
    for (const TPoEntry &entry : Entries) {
        // Entries are separated by one empty line.
        if (!lines.isEmpty())
            lines << QString();
        for (const QString &comment : entry.TranslatorComments)
            lines << (comment.isEmpty() ? u"#"_s : u"# "_s + comment);
        for (const QString &comment : entry.ExtractedComments)
            lines << u"#. "_s + comment;
        for (const QString &reference : entry.References)
            lines << u"#: "_s + reference;
        if (!entry.Flags.isEmpty())
            lines << u"#, "_s + entry.Flags.join(u", "_s);
        // An obsolete entry's keyword and string lines all carry "#~ ", so Read marks it obsolete
        // again.
        const QString prefix = entry.Obsolete ? u"#~ "_s : QString();
        for (const QString &previous : entry.Previous)
            lines << (entry.Obsolete ? u"#~| "_s : u"#| "_s) + previous;
        if (entry.HasContext)
            writeString(lines, prefix, u"msgctxt"_s, entry.Context);
        writeString(lines, prefix, u"msgid"_s, entry.Id);
        if (entry.HasPlural) {
            writeString(lines, prefix, u"msgid_plural"_s, entry.IdPlural);
            // A plural entry always gets at least msgstr[0]; value() gives an empty string for
            // forms that are missing.
            for (qsizetype i = 0; i < qMax<qsizetype>(entry.Strings.size(), 1); ++i)
                writeString(lines, prefix, u"msgstr[%1]"_s.arg(i), entry.Strings.value(i));
        } else {
            writeString(lines, prefix, u"msgstr"_s, entry.Strings.value(0));
        }
    }
    // The text ends with a line break after the last string.
    return lines.join(u'\n') + u'\n';
}

const TPoEntry *TPoCatalog::Header() const
{
    // The first entry with an empty msgid and no context is the header; obsolete entries are
    // skipped.
    for (const TPoEntry &entry : Entries)
        if (entry.IsHeader())
            return &entry;
    return nullptr;
}

QString TPoCatalog::HeaderField(const QString &Name) const
{
    const TPoEntry *header = Header();
    if (!header)
        return {};
    // The first field whose name matches, ignoring case, wins. A header without a msgstr gives an
    // empty text, and so no fields.
    for (const auto &[name, value] : PoHeaderFields(header->Strings.value(0)))
        if (name.compare(Name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray TPoCatalog::Charset(const QByteArray &Bytes)
{
    // The header is the first entry: its Content-Type is near the start.
    const QByteArrayView head = QByteArrayView(Bytes).first(qMin<qsizetype>(Bytes.size(), 64 * 1024));
    // Only the first 64 KiB are searched, and the first "charset=" found there is used.
    const qsizetype at = head.indexOf("charset=");
    if (at < 0)
        return {};
    qsizetype end = at + 8;
    // The name runs over letters, digits, '-' and '_', and stops at 40 characters, so
    // "charset=UTF-8\n" gives "UTF-8".
    while (end < head.size() && end - at < 48 &&
           (isalnum(uchar(head.at(end))) || head.at(end) == '-' || head.at(end) == '_'))
        ++end;
    return head.sliced(at + 8, end - at - 8).toByteArray();
}

QList<std::pair<QString, QString>> PoHeaderFields(const QString &Header)
{
    QList<std::pair<QString, QString>> fields;
    for (const QStringView line : QStringView(Header).split(u'\n', Qt::SkipEmptyParts)) {
        // A line is split at its first colon, so values may contain colons. A line with no colon,
        // or one starting with a colon, is dropped. For example, "Plural-Forms: nplurals=2;
        // plural=(n != 1);" gives the name Plural-Forms and the value after the colon.
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            fields.append({line.left(colon).trimmed().toString(),
                           line.mid(colon + 1).trimmed().toString()});
    }
    return fields;
}

// The inverse of PoHeaderFields: each field becomes "Name: value" followed by a line break, in the
// given order.
QString PoHeaderText(const QList<std::pair<QString, QString>> &Fields)
{
    QString text;
    for (const auto &[name, value] : Fields)
        text += name + u": "_s + value + u'\n';
    return text;
}

} // namespace wordmill

/*
 * Reads and writes the line-based language file: a signature line, header lines naming languages,
 * a component section, a lexicon section, a smart-string section and an optional flag picture
 * written in hex. readLanguage walks the text once with a line cursor and hands views of each
 * header, component, lexicon, item, pair and flag to a TLangFileSink, which can stop the reading
 * by returning false. DataSink copies those views into a TLanguageFileData. WriteLanguageText lays
 * such data out again, and LanguageFileAmbiguity reports the first value that would not read back
 * as written; WriteLanguageFile logs that report as a warning and then encodes the text. Small
 * helpers expose the line parsing and the flag section to other callers.
 */
#include "LanguageFile.h"

#include <wordmill/diagnostics/Logging.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFileFlag_p.h>
#include <wordmill/format/LanguageFileLines_p.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/CharScan_p.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/PluralForms.h>
#include <wordmill/text/TextArena.h>
#include <wordmill/text/TextLines.h>

#include <QBuffer>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace wordmill {

using namespace langfile;

namespace {

// Calls put(line) for each line of the flag section of `picture`: the
// marker, then the running number, a tab and 50 bytes in upper-case hex per
// line, ending with the first line of fewer than 50 bytes.
template <typename Put> void formatFlagLines(const QByteArray &picture, Put put)
{
    // The marker line always comes first, so an empty picture still gives the marker and one line
    // "0" with a tab; the reader passes everything after the marker to the flag decoder.
    put(u"0\t"_s + LangFileKey::FlagIcon);
    qsizetype offset = 0;
    for (int line = 0;; ++line) {
        const QByteArray chunk = picture.mid(offset, FlagBytesPerLine);
        put(QString::number(line) + u'\t' + QString::fromLatin1(chunk.toHex().toUpper()));
        offset += chunk.size();
        if (chunk.size() < FlagBytesPerLine)
            break;
    }
}

// The views point into List's strings, so List must stay unchanged while they are in use;
// ReadFlagIcon uses them within a single call.
Lines viewsOf(const QStringList &list)
{
    Lines lines;
    lines.reserve(list.size());
    for (const QString &line : list)
        lines.append(line);
    return lines;
}

// Turns the 0-based line index into the 1-based number that messages show, capped at INT_MAX so a
// huge index cannot wrap to a negative int.
TLangFileReadResult failure(TLangFileError error, qsizetype index)
{
    return {error, int(qMin<qsizetype>(index + 1, std::numeric_limits<int>::max()))};
}

// parseIdLine for the lines of a cursor: the line's number comes along, for
// the messages.
struct NumberedLine
{
    IdLine line;
    qsizetype index = 0;
};

// Passes over the lines parseIdLine rejects and records the index of the line it accepts; returns
// false only when the cursor runs out.
bool nextIdLine(LineCursor &lines, NumberedLine &out)
{
    while (!lines.AtEnd()) {
        if (parseIdLine(lines.Next(), out.line)) {
            out.index = lines.Index();
            return true;
        }
    }
    return false;
}

// Whether a quoted text's one-line form is empty: the one-line form drops
// only the character 0.
bool oneLineEmpty(QStringView quoted)
{
    // An empty view also counts as empty, so a line holding "" is treated like one holding only
    // zero characters.
    for (const QChar c : quoted) {
        if (c.unicode() != 0)
            return false;
    }
    return true;
}

// The field whose value starts at `start` (just after its key), up to the
// next ";"; empty without one.
QStringView fieldFrom(QStringView value, qsizetype start)
{
    // start is -1 when scanComponentKeys did not find the key; a field without its closing ";" is
    // treated as absent too, so a truncated component line loses that field.
    if (start < 0)
        return {};
    const qsizetype end = findCharFrom(value, u';', start);
    return end < 0 ? QStringView() : value.sliced(start, end - start);
}

// The fields and keywords of a component line, found in one pass over its
// "%" signs: every key starts with one, so the first occurrence of a key is
// at the first "%" where it matches.
struct ComponentKeys
{
    qsizetype component = -1; // where the field values start
    qsizetype owner = -1;
    qsizetype item = -1;
    bool noTrans = false;
    bool old = false;
};

// Whether Text starts with Key, compared inline: every component line asks
// it for each of its keys.
bool startsWithKey(QStringView text, QStringView key)
{
    // The size check comes first, so the comparison never reads past the end of text.
    return text.size() >= key.size() &&
           scan::Mismatch(text.utf16(), key.utf16(), std::size_t(key.size())) ==
               std::size_t(key.size());
}

ComponentKeys scanComponentKeys(QStringView value)
{
    using namespace LangFileKey;
    ComponentKeys keys;
    // A "%" in the last position is not examined, because no letter follows it. Only the first
    // match of each key is kept. Component lines are written with the quoted translation before
    // the fields, so a key inside the translation would be found first; this is why
    // LanguageFileAmbiguity rejects translations that hold a key.
    for (qsizetype p = findCharFrom(value, u'%', 0); p >= 0 && p + 1 < value.size();
         p = findCharFrom(value, u'%', p + 1)) {
        const QStringView rest = value.sliced(p);
        switch (rest[1].unicode()) {
        case u'C':
            if (keys.component < 0 && startsWithKey(rest, Component))
                keys.component = p + Component.size();
            break;
        case u'O':
            // Owner and Old both start with O, so a "%O" that is not the owner key, or that
            // follows an owner already found, is tried as Old.
            if (keys.owner < 0 && startsWithKey(rest, Owner))
                keys.owner = p + Owner.size();
            else if (!keys.old && startsWithKey(rest, Old))
                keys.old = true;
            break;
        case u'I':
            if (keys.item < 0 && startsWithKey(rest, Item))
                keys.item = p + Item.size();
            break;
        case u'N':
            if (!keys.noTrans && startsWithKey(rest, NoTrans))
                keys.noTrans = true;
            break;
        default:
            break;
        }
    }
    return keys;
}


TLangFileReadResult readLanguage(QStringView text, QStringView signature, QStringView name,
                                 TLangFileSink &sink)
{
    using namespace LangFileKey;
    LineCursor lines(text);
    if (lines.AtEnd() || trimLine(lines.Next()) != signature)
        return failure(TLangFileError::NoSignature, 0);

    // Header: every line naming a language counts until one names this
    // language exactly; the sections follow it.
    TLangFileHeaderView header;
    bool anyHeader = false;
    bool named = false;
    while (!lines.AtEnd()) {
        const QStringView line = lines.Next();
        // Lines without the language-name key are passed over, wherever they are, until a header
        // names this language.
        if (!line.contains(LanguageName))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // The value is whatever follows the first tab; a line without a tab is used whole.
        const QStringView value = tab >= 0 ? line.sliced(tab + 1) : line;
        header = {quotedView(value), fieldView(value, Code), fieldView(value, Superior),
                  fieldView(value, FileVersion)};
        anyHeader = true;
        // Every header that is read is reported, including headers of other languages. Example:
        // with headers for English and then German, reading for "German" reaches Sections with
        // German; reading for "French" reports both headers, gives Sections German's view, and
        // reads no sections.
        sink.Header(header);
        if (header.Name == name) {
            named = true;
            break;
        }
    }
    // Sections runs once whether or not the language was found, and gets null only when the text
    // has no header at all; returning false ends the reading as Refused.
    if (!sink.Sections(anyHeader ? &header : nullptr))
        return failure(TLangFileError::Refused, lines.Index());
    // Not finding the language is no error: the result is a success with no sections read.
    if (!named)
        return {};

    // Component section.
    NumberedLine numbered;
    // line refers into numbered, so every call that refills numbered, and the assignment numbered
    // = next below, changes what line shows.
    const IdLine &line = numbered.line;
    while (nextIdLine(lines, numbered)) {
        const bool quoted = line.value.startsWith(u'"');
        // Only an unquoted line can end the section, so a translation that contains the
        // lexicon-section key does not end it.
        if (!quoted && line.value.contains(LexiconStrings))
            break;
        // Lines too short to hold a value, and property numbers outside 0..MaxItemNumber, are
        // dropped without any report.
        if (line.value.size() < 3 || line.id < 0 || line.id > MaxItemNumber)
            continue;
        const ComponentKeys keys = scanComponentKeys(line.value);
        TLangFileComponentView component;
        component.CompName = fieldFrom(line.value, keys.component);
        // A line with no component field, or whose field lacks its ";", names no component and is
        // skipped.
        if (component.CompName.isEmpty())
            continue;
        component.PropertyID = quint16(line.id);
        component.OwnerName = fieldFrom(line.value, keys.owner);
        component.ItemAddr = fieldFrom(line.value, keys.item);
        component.Translation = quotedView(line.value);
        // NoTrans clears the translatable bit and Old adds ChangeableOld on top of that, so one
        // line can be both untranslatable and old.
        component.Changeable = keys.noTrans ? 0 : ChangeableTranslatable;
        if (keys.old)
            component.Changeable |= ChangeableOld;
        if (!sink.Component(component))
            return failure(TLangFileError::Refused, numbered.index);
    }

    // Lexicon section: a lexicon line opens a lexicon, item lines follow.
    bool lexiconOpen = false;
    while (nextIdLine(lines, numbered)) {
        const bool quoted = line.value.startsWith(u'"');
        if (!quoted && line.value.contains(SmartStrings))
            break;
        if (line.value.size() < 3)
            continue;
        if (!quoted) {
            const bool isFormLexicon = line.value.contains(FormLexicon);
            const QStringView lexicon = fieldView(line.value, LexiconName);
            // A form lexicon may have no name. Any other lexicon line without a name stops the
            // whole reading with an error instead of being skipped.
            if (!isFormLexicon && lexicon.isEmpty())
                return failure(TLangFileError::LexiconWithoutName, numbered.index);
            if (!sink.Lexicon(lexicon, isFormLexicon))
                return failure(TLangFileError::Refused, numbered.index);
            lexiconOpen = true;
            continue;
        }
        const QStringView itemText = quotedView(line.value);
        // Items that come before the first lexicon line are dropped, which lets DataSink::Item
        // append to the last lexicon. Items with an out-of-range number or an empty text are
        // dropped as well.
        if (line.id >= 0 && line.id <= MaxItemNumber && lexiconOpen && !oneLineEmpty(itemText) &&
            !sink.Item(line.id, itemText))
            return failure(TLangFileError::Refused, numbered.index);
    }

    // Smart-string section: global pairs, then smart lexicons with theirs. A
    // pair is an original and the next line with an integer ID, when that
    // has the same ID and a text; otherwise that line starts the next pair.
    NumberedLine next;
    bool pending = false;
    while (pending || nextIdLine(lines, numbered)) {
        if (pending) {
            numbered = next;
            pending = false;
        }
        const bool quoted = line.value.startsWith(u'"');
        if (!quoted && line.value.contains(FlagIcon)) {
            // The flag marker ends both the section and the reading, because all remaining lines
            // go to the flag decoder.
            sink.Flag(decodeFlagText(lines.Rest()));
            break;
        }
        if (line.value.size() < 3)
            continue;
        // An unquoted line with a lexicon name opens a smart lexicon, and the pairs after it
        // belong to that lexicon.
        if (!quoted && line.value.contains(LexiconName)) {
            const QStringView lexicon = fieldView(line.value, LexiconName);
            if (lexicon.isEmpty())
                return failure(TLangFileError::SmartLexiconWithoutName, numbered.index);
            if (!sink.SmartLexicon(lexicon))
                return failure(TLangFileError::Refused, numbered.index);
            continue;
        }
        const QStringView original = quotedView(line.value);
        if (oneLineEmpty(original))
            continue;
        // An original on the last ID line has no translation and is dropped.
        if (!nextIdLine(lines, next))
            break;
        const QStringView translation = quotedView(next.line.value);
        // A matching ID with an empty translation also leaves the original unpaired. That
        // translation line is then read again as an original, and its empty text is skipped.
        if (next.line.id == line.id && !oneLineEmpty(translation)) {
            if (!sink.Pair(original, translation))
                return failure(TLangFileError::Refused, next.index);
        } else {
            pending = true;
        }
    }
    // Reaching the end of the text in any section is a success; sections end early only at their
    // marker lines.
    return {};
}


// Fills a TLanguageFileData with copies of what the reader finds.
class DataSink : public TLangFileSink
{
public:
    // Holds a reference, so Data must outlive the sink; ReadLanguageText clears Data before
    // reading into it.
    explicit DataSink(TLanguageFileData &data) : fData(data) {}

    void Header(const TLangFileHeaderView &view) override
    {
        TLangFileHeader header;
        header.Name = view.Name.toString();
        header.Code = view.Code.toString();
        // The return value of NormalizeISOCode is ignored here, whereas WriteLanguageText writes
        // the code only when that call returns true.
        NormalizeISOCode(header.Code);
        header.Superior = view.Superior.toString();
        header.FileVersion = view.FileVersion.toString();
        fData.Headers.append(std::move(header));
    }
    bool Component(const TLangFileComponentView &line) override
    {
        TFullStructLine item;
        item.CompName = line.CompName.toString();
        item.OwnerName = line.OwnerName.toString();
        item.ItemAddr = line.ItemAddr.toString();
        // Texts are stored in one-line form with control characters encoded, and they are copied
        // out of the views, so nothing refers to the source text after reading.
        item.Translation = OneLineText(line.Translation);
        item.PropertyID = line.PropertyID;
        // Every component read from a file is marked DescentOwn.
        item.Descent = DescentOwn;
        item.Changeable = line.Changeable;
        fData.Components.append(std::move(item));
        return true;
    }
    bool Lexicon(QStringView name, bool isFormLexicon) override
    {
        TLangFileLexicon lexicon;
        lexicon.Name = name.toString();
        lexicon.IsFormLexicon = isFormLexicon;
        fData.Lexicons.append(std::move(lexicon));
        return true;
    }
    bool Item(int number, QStringView text) override
    {
        // readLanguage calls Item only after a Lexicon call, so last() always has a lexicon to
        // append to.
        fData.Lexicons.last().Items.append({number, OneLineText(text)});
        return true;
    }
    bool SmartLexicon(QStringView name) override
    {
        fData.SmartLexicons.append({name.toString(), {}});
        return true;
    }
    bool Pair(QStringView original, QStringView translation) override
    {
        // Pairs read before the first smart lexicon are global strings; after it, each pair joins
        // the latest smart lexicon. WriteLanguageText keeps this order by writing the global pairs
        // first.
        auto &pairs =
            fData.SmartLexicons.isEmpty() ? fData.GlobalPairs : fData.SmartLexicons.last().Pairs;
        pairs.append({OneLineText(original), OneLineText(translation)});
        return true;
    }
    void Flag(const QByteArray &picture) override { fData.Flag = picture; }

private:
    TLanguageFileData &fData;
};

// ---- what does not read back

bool hasControlChar(QStringView text)
{
    // Below 32 covers CR, LF and tab: a line break would split the written line, and any control
    // character comes back encoded when read.
    for (const QChar c : text)
        if (c.unicode() < 32)
            return true;
    return false;
}

// The first key of the format that text holds; empty for none.
QString keyIn(QStringView text)
{
    using namespace LangFileKey;
    // Keys are tried in this order and the first one found is returned; each test is a plain
    // substring search anywhere in text.
    for (const QString *key :
         {&LanguageName, &Code, &Superior, &FileVersion, &Component, &Owner, &Item, &LexiconName,
          &NoTrans, &Old, &FormLexicon, &LexiconStrings, &SmartStrings, &FlagIcon})
        if (text.contains(*key))
            return *key;
    return {};
}

// Why a quoted text would read back differently; empty when it would not.
// Keys matter only where the text shares its line with fields.
QString quotedTextProblem(QStringView text, bool sharesLine)
{
    // The reader skips items and pairs whose text is empty, so an empty text would vanish on
    // reading.
    if (text.isEmpty())
        return u"is empty"_s;
    if (hasControlChar(text))
        return u"holds a control character"_s;
    // Item and pair lines start with their quoted text, and the reader looks for keys only on
    // lines that do not start with a quote, so the callers here pass false.
    if (sharesLine && !keyIn(text).isEmpty())
        return u"holds the key "_s + keyIn(text);
    return {};
}

// Why a field value (written bare, up to the next ";") would read back
// differently; empty when it would not. `quoteEnds` is set where a double
// quote in the value would move the end of the line's quoted text.
QString fieldProblem(QStringView value, bool quoteEnds)
{
    // A field ends at the next ";", so a ";" inside the value would cut the value short on
    // reading.
    if (value.contains(u';'))
        return u"holds a \";\""_s;
    if (value.contains(u'\r') || value.contains(u'\n'))
        return u"holds a line break"_s;
    if (quoteEnds && value.contains(u'"'))
        return u"holds a double quote"_s;
    // Fields are found by their keys, so a key inside a value could be taken for another field or
    // for a section marker.
    if (!keyIn(value).isEmpty())
        return u"holds the key "_s + keyIn(value);
    return {};
}

} // namespace

// ---- line fields

QString LineValue(QStringView Line)
{
    return valueOf(Line).toString();
}

QString ExtractField(QStringView Line, QStringView Key)
{
    return fieldView(Line, Key).toString();
}

QString ExtractQuoted(QStringView Line)
{
    return quotedView(Line).toString();
}

QString ExtractQuotedText(QStringView Line)
{
    // Unlike ExtractQuoted, this encodes control characters, giving the same form that OneLineText
    // gives.
    QString text = quotedView(Line).toString();
    EncodeControlChars(text);
    return text;
}

bool TryLineID(const QStringList &List, int Index, int &ID)
{
    // ID is left unchanged when Index is out of range or the line is not an ID line.
    if (Index < 0 || Index >= List.size())
        return false;
    IdLine line;
    if (!parseIdLine(List.at(Index), line))
        return false;
    ID = line.id;
    return true;
}

// ---- reading

QString TLangFileReadResult::Message() const
{
    switch (Error) {
    case TLangFileError::None:
        return {};
    case TLangFileError::NoSignature:
        return u"line 1 is not the language file signature"_s;
    case TLangFileError::LexiconWithoutName:
        return u"line %1: a lexicon line without a lexicon name"_s.arg(Line);
    case TLangFileError::SmartLexiconWithoutName:
        return u"line %1: a smart lexicon line without a lexicon name"_s.arg(Line);
    case TLangFileError::Refused:
        return u"line %1: the reading was stopped there"_s.arg(Line);
    }
    return {};
}

TLangFileSink::~TLangFileSink() = default;
void TLangFileSink::Header(const TLangFileHeaderView &) {}
// The default sink accepts everything, so a subclass overrides only the calls it needs; returning
// true from Sections lets the reading go on past the header.
bool TLangFileSink::Sections(const TLangFileHeaderView *)
{
    return true;
}
bool TLangFileSink::Component(const TLangFileComponentView &)
{
    return true;
}
bool TLangFileSink::Lexicon(QStringView, bool)
{
    return true;
}
bool TLangFileSink::Item(int, QStringView)
{
    return true;
}
bool TLangFileSink::SmartLexicon(QStringView)
{
    return true;
}
bool TLangFileSink::Pair(QStringView, QStringView)
{
    return true;
}
void TLangFileSink::Flag(const QByteArray &) {}

TLangFileReadResult ReadLanguageText(QStringView Text, QStringView Signature, QStringView Name,
                                     TLangFileSink &Sink)
{
    return readLanguage(Text, Signature, Name, Sink);
}

namespace {

// Whether text holds a character below 32.
bool holdsControlChar(QStringView text)
{
    const char16_t *end = text.utf16() + text.size();
    return scan::FindControlChar(text.utf16(), end) != end;
}

} // namespace

QString OneLineText(QStringView Quoted)
{
    // Fast path: a text without control characters is copied as it is, and only texts that hold
    // one pay for EncodeControlChars.
    if (!holdsControlChar(Quoted))
        return Quoted.toString();
    QString text = Quoted.toString();
    EncodeControlChars(text);
    return text;
}

QString OneLineText(QStringView Quoted, TTextArena &Arena)
{
    QString text;
    // Falls back to the conversion without the arena whenever the arena's call returns false.
    return Arena.AddWithoutControlChars(Quoted, text) ? text : OneLineText(Quoted);
}

TLangFileReadResult ReadLanguageText(QStringView Text, QStringView Signature, QStringView Name,
                                     TLanguageFileData &Data)
{
    // Data is reset first, so nothing from an earlier read remains. A read that fails partway
    // leaves in Data what was read before the failure.
    Data = TLanguageFileData();
    DataSink sink(Data);
    return readLanguage(Text, Signature, Name, sink);
}

TLangFileReadResult ReadLanguageFile(QByteArrayView Bytes, QStringView Signature, QStringView Name,
                                     TLanguageFileData &Data)
{
    QString decoded;
    // decoded is kept in this frame because the view from TextView may refer to it; DataSink
    // copies every view, so Data holds no reference to it afterwards.
    return ReadLanguageText(TextView(Bytes, decoded), Signature, Name, Data);
}


// ---- writing

QString LanguageFileAmbiguity(const TLanguageFileData &Data)
{
    // Without a header the reader finds no language and reads no sections, so sections without a
    // header are a problem; data with neither is fine.
    const bool hasSections = !Data.Components.isEmpty() || !Data.Lexicons.isEmpty() ||
                             !Data.GlobalPairs.isEmpty() || !Data.SmartLexicons.isEmpty() ||
                             !Data.Flag.isEmpty();
    if (Data.Headers.isEmpty())
        return hasSections ? u"no header names the language"_s : QString();
    // The last header is taken as the language to read back. The reader stops at the first header
    // with that name, so an earlier header with the same name would end the header part early and
    // lose the headers after it.
    const QString &language = Data.Headers.constLast().Name;
    for (qsizetype h = 0; h < Data.Headers.size(); ++h) {
        const TLangFileHeader &header = Data.Headers.at(h);
        const QString where = u"header of \""_s + header.Name + u"\": "_s;
        if (h + 1 < Data.Headers.size() && header.Name == language)
            return where + u"an earlier header names the same language"_s;
        if (header.Name.contains(u'\r') || header.Name.contains(u'\n'))
            return where + u"the name holds a line break"_s;
        if (!keyIn(header.Name).isEmpty())
            return where + u"the name holds the key "_s + keyIn(header.Name);
        // The code is not checked because the writer normalizes it and leaves it out when that
        // fails. The superior field shares its line with the quoted name, so a double quote in it
        // matters.
        if (const QString problem = fieldProblem(header.Superior, true); !problem.isEmpty())
            return where + u"the superior language "_s + problem;
    }
    for (const TFullStructLine &line : Data.Components) {
        const QString where = u"component "_s + line.CompName + u": "_s;
        if (line.CompName.isEmpty())
            return u"a component line without component name"_s;
        for (const QString *field : {&line.CompName, &line.OwnerName, &line.ItemAddr})
            if (const QString problem = fieldProblem(*field, true); !problem.isEmpty())
                return where + u"a name "_s + problem;
        // An untranslatable line is written as the keyword without its text, so its translation
        // cannot cause a problem.
        if (!(line.Changeable & ChangeableTranslatable))
            continue; // written as "%NOTRANS", without text
        if (hasControlChar(line.Translation))
            return where + u"the translation holds a control character"_s;
        if (!keyIn(line.Translation).isEmpty())
            return where + u"the translation holds the key "_s + keyIn(line.Translation);
    }
    for (const TLangFileLexicon &lexicon : Data.Lexicons) {
        const QString where = u"lexicon "_s + lexicon.Name + u": "_s;
        // A form lexicon may be nameless, because the reader accepts a form lexicon line without a
        // name.
        if (lexicon.Name.isEmpty() && !lexicon.IsFormLexicon)
            return u"a lexicon without name"_s;
        if (const QString problem = fieldProblem(lexicon.Name, false); !problem.isEmpty())
            return where + u"the name "_s + problem;
        for (const auto &[number, text] : lexicon.Items) {
            // The reader drops item numbers outside 0..MaxItemNumber, so such items would vanish.
            if (number < 0 || number > MaxItemNumber)
                return where + u"item number %1 is out of range"_s.arg(number);
            if (const QString problem = quotedTextProblem(text, false); !problem.isEmpty())
                return where + u"item %1 "_s.arg(number) + problem;
        }
    }
    // Both texts of a pair must be non-empty, because the reader skips an empty original and does
    // not pair an empty translation.
    const auto pairProblem = [](const QList<std::pair<QString, QString>> &pairs) -> QString {
        for (const auto &[original, translation] : pairs) {
            if (QString problem = quotedTextProblem(original, false); !problem.isEmpty())
                return u"the original \""_s + original + u"\" "_s + problem;
            if (QString problem = quotedTextProblem(translation, false); !problem.isEmpty())
                return u"the translation of \""_s + original + u"\" "_s + problem;
        }
        return {};
    };
    if (const QString problem = pairProblem(Data.GlobalPairs); !problem.isEmpty())
        return u"global strings: "_s + problem;
    for (const TLangFileSmartLexicon &lexicon : Data.SmartLexicons) {
        const QString where = u"smart lexicon "_s + lexicon.Name + u": "_s;
        // A nameless smart lexicon line stops the reader with SmartLexiconWithoutName.
        if (lexicon.Name.isEmpty())
            return u"a smart lexicon without name"_s;
        if (const QString problem = fieldProblem(lexicon.Name, false); !problem.isEmpty())
            return where + u"the name "_s + problem;
        if (const QString problem = pairProblem(lexicon.Pairs); !problem.isEmpty())
            return where + problem;
    }
    return {};
}

bool IsKnownLangFileVersion(QStringView Version)
{
    // Accepts exactly the two versions that this file writes.
    return Version == LangFileVersion || Version == LangFileVersionPlural;
}

QString LangFileVersionOf(const QStringList &Texts)
{
    // Any text holding encoded plural forms requires the plural version; otherwise the plain
    // version is enough.
    for (const QString &text : Texts)
        if (HasPluralFormsEncoded(text))
            return LangFileVersionPlural;
    return LangFileVersion;
}

namespace {

// Pair originals are checked as well, since they are written just like translations.
bool holdsPluralForms(const TLanguageFileData &Data)
{
    for (const TFullStructLine &item : Data.Components)
        if (HasPluralFormsEncoded(item.Translation))
            return true;
    for (const TLangFileLexicon &lexicon : Data.Lexicons)
        for (const auto &item : lexicon.Items)
            if (HasPluralFormsEncoded(item.second))
                return true;
    const auto pairsHold = [](const QList<std::pair<QString, QString>> &pairs) {
        return std::any_of(pairs.cbegin(), pairs.cend(), [](const auto &pair) {
            return HasPluralFormsEncoded(pair.first) || HasPluralFormsEncoded(pair.second);
        });
    };
    if (pairsHold(Data.GlobalPairs))
        return true;
    for (const TLangFileSmartLexicon &lexicon : Data.SmartLexicons)
        if (pairsHold(lexicon.Pairs))
            return true;
    return false;
}

} // namespace

QString WriteLanguageText(const TLanguageFileData &Data, QStringView Signature)
{
    // The version is computed from the texts and written into every header, whatever FileVersion
    // the headers hold.
    const QString version = holdsPluralForms(Data) ? LangFileVersionPlural : LangFileVersion;
    QString text;
    const auto put = [&text](QStringView line) {
        text += line;
        // Every line, the last one included, ends with CR LF.
        text += u"\r\n";
    };
    const auto quoted = [](const QString &value) { return u'"' + value + u'"'; };
    const auto field = [](const QString &key, const QString &value) {
        return u'\t' + key + value + u';';
    };

    put(Signature);
    for (const TLangFileHeader &header : Data.Headers) {
        QString line = u"0\t"_s + LangFileKey::LanguageName + quoted(header.Name);
        QString code = header.Code;
        // NormalizeISOCode changes code in place, and a code it does not accept is left out of the
        // line.
        if (NormalizeISOCode(code))
            line += field(LangFileKey::Code, code);
        if (!header.Superior.isEmpty())
            line += field(LangFileKey::Superior, header.Superior);
        line += field(LangFileKey::FileVersion, version);
        put(line);
    }

    for (const TFullStructLine &item : Data.Components) {
        // The property number becomes the line's ID, and an untranslatable line carries the
        // NoTrans keyword in place of its quoted text. The owner field is always written, even
        // when empty, while the item address is written only when it is set.
        QString line = QString::number(item.PropertyID) + u'\t' +
                       ((item.Changeable & ChangeableTranslatable) ? quoted(item.Translation)
                                                                   : LangFileKey::NoTrans) +
                       field(LangFileKey::Component, item.CompName) +
                       field(LangFileKey::Owner, item.OwnerName);
        if (!item.ItemAddr.isEmpty())
            line += field(LangFileKey::Item, item.ItemAddr);
        if (item.Changeable & ChangeableOld)
            line += u'\t' + LangFileKey::Old;
        put(line);
    }

    // Both section markers are written even when their sections are empty, because the reader ends
    // the component and lexicon sections only at these lines.
    put(u"0\t"_s + LangFileKey::LexiconStrings);
    for (const TLangFileLexicon &lexicon : Data.Lexicons) {
        // A lexicon line has ID 0 and no quoted text, which is how the reader tells it apart from
        // item lines.
        QString line = u"0"_s + field(LangFileKey::LexiconName, lexicon.Name);
        if (lexicon.IsFormLexicon)
            line += u'\t' + LangFileKey::FormLexicon;
        put(line);
        for (const auto &[number, itemText] : lexicon.Items)
            put(QString::number(number) + u'\t' + quoted(itemText));
    }

    put(u"0\t"_s + LangFileKey::SmartStrings);
    const auto putPairs = [&](const QList<std::pair<QString, QString>> &pairs) {
        int number = 0;
        for (const auto &[original, translation] : pairs) {
            // Each pair gets its own ID, counted from 0 in each list, and the reader pairs an
            // original only with a following line of the same ID. So pairs (a,b) and (c,d) are
            // written as 0 "a", 0 "b", 1 "c", 1 "d", and an original is never paired with the next
            // pair's original.
            const QString id = QString::number(number++) + u'\t';
            put(id + quoted(original));
            put(id + quoted(translation));
        }
    };
    putPairs(Data.GlobalPairs);
    for (const TLangFileSmartLexicon &lexicon : Data.SmartLexicons) {
        put(u"0"_s + field(LangFileKey::LexiconName, lexicon.Name));
        putPairs(lexicon.Pairs);
    }

    // The flag section comes last because the reader passes everything after its marker to the
    // flag decoder; it is omitted when there is no picture.
    if (!Data.Flag.isEmpty())
        formatFlagLines(Data.Flag, put);
    return text;
}

QByteArray WriteLanguageFile(const TLanguageFileData &Data, QStringView Signature,
                             QStringConverter::Encoding Encoding)
{
    // An ambiguity only produces a warning; the text is written and encoded in any case.
    if (const QString problem = LanguageFileAmbiguity(Data); !problem.isEmpty())
        qCWarning(lcWordmillFile) << "language file will not read back as written:" << problem;
    return EncodeText(WriteLanguageText(Data, Signature), Encoding);
}

// ---- the flag section

int HexToBin(QStringView Hex, QByteArray &Buf, int Max)
{
    return hexToBin(Hex, Buf, Max);
}

void WriteFlagIcon(QStringList &List)
{
    // Formats the whole contents of the shared flag buffer, then seeks the buffer back to its
    // start.
    formatFlagLines(FlagIconBuffer().data(), [&List](const QString &line) { List.append(line); });
    FlagIconBuffer().seek(0);
}

void ReadFlagIcon(const QStringList &List, int Index)
{
    // Decodes the flag lines from Index onward and passes the resulting picture to setFlagBuffer.
    setFlagBuffer(decodeFlagLines(viewsOf(List), Index));
}

} // namespace wordmill

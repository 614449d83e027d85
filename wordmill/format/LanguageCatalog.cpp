/*
 * Reads a language or lexicon file into a flat list of entries keyed by kind and place, reports
 * the lines that are wrong, and writes the list back. Read decodes the file and hands the text to
 * ReadText. ReadText checks the bracketed signature and finds the language name and reference,
 * then lets ReadLanguageText feed a CatalogSink whose callbacks turn each component line, lexicon
 * item and string pair into an entry passed to Add. Add indexes entries by key and reports
 * duplicates; CheckLines then flags lines that no callback used. ToFileData regroups the entries
 * for WriteLanguageFile, and Write saves them with the signature and encoding the read found.
 */
#include "LanguageCatalog_p.h"

#include <wordmill/format/FileBytes_p.h>
#include <wordmill/format/SaveFile.h>
#include <wordmill/stores/Descent.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/TextLines.h>

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

const QString LexiconFileSignature = u"[Wordmill LeXicon File]"_s;
const QString ReferenceKey = u"%REF_LANG="_s;
// The largest property or item number CheckLines accepts, the range of a 16-bit unsigned number.
constexpr int MaxNumber = 65535;

// The 1-based number of the line a view into the text points into.
class LineNumbers
{
public:
    explicit LineNumbers(const QList<QStringView> &lines) : fLines(lines) {}

    int Of(QStringView view) const
    {
        // A null view and an empty line list give 0, meaning no line.
        if (view.isNull() || fLines.isEmpty())
            return 0;
        const QChar *at = view.data();
        const auto after = std::upper_bound(fLines.cbegin(), fLines.cend(), at,
                                            [](const QChar *p, QStringView line) {
                                                return std::less<const QChar *>()(p, line.data());
                                            });
        return int(after - fLines.cbegin());
    }

private:
    // Held by reference: the list must outlive this object, as the local list in ReadText does.
    const QList<QStringView> &fLines;
};

// Collects the texts the reader finds, with their lines.
class CatalogSink : public TLangFileSink
{
public:
    CatalogSink(const LineNumbers &lines, const std::function<void(TLanguageCatalog::TEntry)> &add)
        : fLines(lines), fAdd(add)
    {
    }

    void Header(const TLangFileHeaderView &Header) override
    {
        header = {Header.Name.toString(), Header.Code.toString(), Header.Superior.toString(),
                  Header.FileVersion.toString()};
        // The line of the name when the header has one, else the line of the file version.
        headerLine = fLines.Of(Header.Name.isNull() ? Header.FileVersion : Header.Name);
    }
    bool Component(const TLangFileComponentView &Line) override
    {
        TLanguageCatalog::TEntry entry;
        entry.Kind = TLanguageCatalog::kComponent;
        entry.Group = Line.OwnerName.toString();
        entry.Name = Line.CompName.toString();
        entry.Number = Line.PropertyID;
        entry.Item = Line.ItemAddr.toString();
        entry.Key =
            TLanguageCatalog::ComponentKey(entry.Group, entry.Name, entry.Number, entry.Item);
        // Text is taken only for translatable lines; other lines still get an entry, with an empty
        // text.
        entry.Translatable = Line.Changeable & ChangeableTranslatable;
        entry.Old = Line.Changeable & ChangeableOld;
        if (entry.Translatable)
            entry.Text = OneLineText(Line.Translation);
        entry.Line = fLines.Of(Line.CompName);
        // used lets CheckLines skip the lines that gave an entry.
        used << entry.Line;
        fAdd(std::move(entry));
        return true;
    }
    bool Lexicon(QStringView Name, bool IsFormLexicon) override
    {
        lexicon = Name.toString();
        formLexicon = IsFormLexicon;
        return true;
    }
    bool Item(int Number, QStringView Text) override
    {
        TLanguageCatalog::TEntry entry;
        entry.Kind = TLanguageCatalog::kLexiconItem;
        entry.Group = lexicon;
        entry.FormLexicon = formLexicon;
        entry.Number = Number;
        // Every form lexicon item is keyed under the fixed form lexicon key rather than the name
        // the file gives, while Group keeps that name for the entry itself.
        entry.Key =
            TLanguageCatalog::ItemKey(formLexicon ? LangFileKey::FormLexicon : lexicon, Number);
        entry.Text = OneLineText(Text);
        entry.Line = fLines.Of(Text);
        used << entry.Line;
        fAdd(std::move(entry));
        return true;
    }
    bool SmartLexicon(QStringView Name) override
    {
        smartLexicon = Name.toString();
        return true;
    }
    bool Pair(QStringView Original, QStringView Translation) override
    {
        TLanguageCatalog::TEntry entry;
        // Pairs met before any smart lexicon name are global strings.
        entry.Kind = smartLexicon.isEmpty() ? TLanguageCatalog::kGlobalString
                                            : TLanguageCatalog::kSmartString;
        entry.Group = smartLexicon;
        entry.Original = OneLineText(Original);
        entry.Key = TLanguageCatalog::PairKey(smartLexicon, entry.Original);
        entry.Text = OneLineText(Translation);
        entry.Line = fLines.Of(Translation);
        // Both the original's line and the translation's line count as used.
        used << fLines.Of(Original) << entry.Line;
        fAdd(std::move(entry));
        return true;
    }
    // The flag picture is kept as read and handed back unchanged by ToFileData.
    void Flag(const QByteArray &Picture) override { flag = Picture; }

    TLangFileHeader header;
    int headerLine = 0;
    QByteArray flag;
    // The lines that gave a text.
    QSet<int> used;

private:
    const LineNumbers &fLines;
    std::function<void(TLanguageCatalog::TEntry)> fAdd;
    QString lexicon;
    bool formLexicon = false;
    QString smartLexicon;
};

// The part after the first tab, or the whole line when it has none.
QStringView valueOf(QStringView line)
{
    const qsizetype tab = line.indexOf(u'\t');
    return tab >= 0 ? line.sliced(tab + 1) : line;
}

} // namespace

// A readable place for problem messages, such as Form1.Button1, property 3, item 2.
QString TLanguageCatalog::TEntry::Place() const
{
    switch (Kind) {
    case kComponent: {
        QString place = (Group.isEmpty() ? Name : Group + u'.' + Name) + u", property "_s +
                        QString::number(Number);
        if (!Item.isEmpty())
            place += u", item "_s + Item;
        return place;
    }
    case kLexiconItem:
        return (FormLexicon ? LangFileKey::FormLexicon : Group) + u" item "_s +
               QString::number(Number);
    case kGlobalString:
        return u"global string \""_s + Original + u'"';
    case kSmartString:
        return Group + u" string \""_s + Original + u'"';
    }
    return {};
}

QString TLanguageCatalog::ComponentKey(const QString &Owner, const QString &Component, int Property,
                                       const QString &Item)
{
    // The leading letter keeps keys of different kinds apart and the tabs keep the fields apart:
    // ComponentKey("Form1", "Button1", 3, "") gives "c\tForm1\tButton1\t3\t".
    return u"c\t"_s + Owner + u'\t' + Component + u'\t' + QString::number(Property) + u'\t' + Item;
}

QString TLanguageCatalog::ItemKey(const QString &Lexicon, int Number)
{
    return u"l\t"_s + Lexicon + u'\t' + QString::number(Number);
}

QString TLanguageCatalog::PairKey(const QString &Lexicon, const QString &Original)
{
    return u"s\t"_s + Lexicon + u'\t' + Original;
}

void TLanguageCatalog::Clear()
{
    // Resets everything the text yields; fFileName, fSignature and fEncoding stay, as Read and
    // ReadText set them themselves.
    fHeader = {};
    fHeaderLine = 0;
    fReference.clear();
    fLexiconFile = false;
    fEntries.clear();
    fIndex.clear();
    fProblems.clear();
    fFlag.clear();
}

bool TLanguageCatalog::Read(const QString &FileName, QString *Error)
{
    Clear();
    fFileName = FileName;
    TFileBytes file;
    // When the file cannot be opened, only the file name is set and the catalog stays empty.
    if (!file.Open(FileName)) {
        if (Error)
            *Error = file.ErrorString();
        return false;
    }
    QString storage;
    const bool read = ReadText(TextView(file.Bytes(), storage), Error);
    // The encoding is taken from the raw bytes, so that Write can save in the same one.
    fEncoding = DetectTextEncoding(file.Bytes()).Encoding;
    return read;
}

void TLanguageCatalog::Add(TEntry Entry)
{
    // A repeated key is reported at the later line, naming the earlier one; both entries stay, and
    // the index moves to the later one, so Find returns the last.
    const auto known = fIndex.constFind(Entry.Key);
    if (known != fIndex.constEnd()) {
        const TEntry &first = fEntries.at(*known);
        fProblems << TProblem{Entry.Line, u"duplicate"_s,
                              Entry.Place() + u" again, line %1 has it too"_s.arg(first.Line)};
    }
    fIndex.insert(Entry.Key, fEntries.size());
    fEntries << std::move(Entry);
}

bool TLanguageCatalog::ReadText(QStringView Text, QString *Error)
{
    const QString fileName = fFileName;
    Clear();
    fFileName = fileName;
    const QList<QStringView> lines = SplitLineViews(Text);
    // An empty text has no first line and fails the bracket test below.
    const QString signature = lines.isEmpty() ? QString() : lines.first().trimmed().toString();
    if (!signature.startsWith(u'[') || !signature.endsWith(u']')) {
        if (Error)
            *Error = u"no language file: the first line is no signature in brackets"_s;
        return false;
    }
    // Only a lexicon file takes a reference language, and only from a %REF_LANG= line met before
    // the language name.
    fLexiconFile = signature == LexiconFileSignature;
    fSignature = signature;
    // The language is the one the first header line names.
    QString name;
    for (const QStringView line : lines) {
        if (fLexiconFile && fReference.isEmpty() && line.contains(ReferenceKey))
            fReference = ExtractQuoted(valueOf(line));
        // The scan stops at the first line naming a language, so headers further down are not
        // taken.
        if (line.contains(LangFileKey::LanguageName)) {
            name = ExtractQuoted(valueOf(line));
            break;
        }
    }
    // numbers and sink hold references to lines, which lives until this function returns.
    const LineNumbers numbers(lines);
    CatalogSink sink(numbers, [this](TEntry entry) { Add(std::move(entry)); });
    const TLangFileReadResult result = ReadLanguageText(Text, signature, name, sink);
    fHeader = sink.header;
    // A code that does not normalise is dropped rather than kept as written.
    if (!NormalizeISOCode(fHeader.Code))
        fHeader.Code.clear();
    fHeaderLine = sink.headerLine;
    fFlag = sink.flag;
    // A failed read adds one problem at the line where it stopped; the entries found before it
    // stay.
    if (!result)
        fProblems << TProblem{result.Line, u"malformed"_s, result.Message()};
    CheckLines(lines, sink.used);
    // Problems in the order of their lines.
    std::stable_sort(fProblems.begin(), fProblems.end(),
                     [](const TProblem &a, const TProblem &b) { return a.Line < b.Line; });
    // True whenever the signature was accepted; everything wrong with the rest is in fProblems.
    return true;
}

void TLanguageCatalog::CheckLines(const QList<QStringView> &Lines, const QSet<int> &Used)
{
    using namespace LangFileKey;
    enum { sComponents, sLexicons, sSmartStrings, sFlag } section = sComponents;
    bool lexiconOpen = false;
    const auto problem = [this](int line, const QString &message) {
        fProblems << TProblem{line, u"malformed"_s, message};
    };
    // Starts on the line after the header line (fHeaderLine is 1-based, i is 0-based), or at the
    // top when there is none; nothing after the flag marker is checked.
    for (qsizetype i = fHeaderLine; i < Lines.size() && section != sFlag; ++i) {
        const int line = int(i) + 1;
        const QStringView text = Lines.at(i);
        if (text.trimmed().isEmpty())
            continue;
        const qsizetype tab = text.indexOf(u'\t');
        if (tab < 0) {
            problem(line, u"no tab: a line is an ID, a tab and a value"_s);
            continue;
        }
        bool isNumber = false;
        const int id = text.first(tab).trimmed().toInt(&isNumber);
        if (!isNumber) {
            problem(line, u"the ID \"%1\" is no number"_s.arg(text.first(tab)));
            continue;
        }
        const QStringView value = text.sliced(tab + 1);
        const bool quoted = value.startsWith(u'"');
        // Exactly one quote means a text left open; none, or two and more, pass this test.
        if (value.count(u'"') == 1) {
            problem(line, u"a text without its closing quote"_s);
            continue;
        }
        // Section markers are unquoted and move only forward: components, lexicons, smart strings,
        // flag. A marker out of that order falls through and is checked as an ordinary line.
        if (!quoted) {
            if (value.contains(LexiconStrings) && section == sComponents) {
                section = sLexicons;
                continue;
            }
            if (value.contains(SmartStrings) && section == sLexicons) {
                section = sSmartStrings;
                continue;
            }
            if (value.contains(FlagIcon) && section == sSmartStrings) {
                section = sFlag;
                continue;
            }
        }
        // Lines that gave an entry pass; what remains are the lines the reader passed over.
        if (Used.contains(line))
            continue;
        if (!quoted && value.contains(LanguageName))
            continue; // a header line of another language
        switch (section) {
        case sComponents:
            // An unquoted component line passes only with the NoTrans key; a quoted one needs the
            // component key and a property number from 0 to 65535.
            if (!quoted && !value.contains(NoTrans))
                problem(line, u"neither a quoted text nor a key of the component section"_s);
            else if (!value.contains(Component))
                problem(line, u"a component text without %COMPONENT="_s);
            else if (id < 0 || id > MaxNumber)
                problem(line, u"the property number %1 is out of range"_s.arg(id));
            break;
        case sLexicons:
            if (!quoted) {
                // A lexicon name or form lexicon line lets quoted items follow, and stays in
                // effect for the rest of the section.
                if (value.contains(LexiconName) || value.contains(FormLexicon))
                    lexiconOpen = true;
                else
                    problem(line, u"neither a quoted item nor a lexicon line"_s);
            } else if (!lexiconOpen) {
                problem(line, u"an item before any %LEXICON_NAME= line"_s);
            } else if (id < 0 || id > MaxNumber) {
                problem(line,
                        u"the item number %1 is out of range 0 to %2"_s.arg(id).arg(MaxNumber));
            }
            break;
        case sSmartStrings:
            if (!quoted) {
                if (!value.contains(LexiconName))
                    problem(line, u"neither a quoted text nor a lexicon line"_s);
            } else if (!ExtractQuoted(value).isEmpty()) {
                problem(
                    line,
                    u"a smart string without its pair (an original and a translation with one ID)"_s);
            }
            break;
        case sFlag:
            break;
        }
    }
}

const TLanguageCatalog::TEntry *TLanguageCatalog::Find(const QString &Key) const
{
    const auto found = fIndex.constFind(Key);
    // The pointer points into fEntries and holds only until the entries change.
    return found == fIndex.constEnd() ? nullptr : &fEntries.at(*found);
}

TLanguageFileData TLanguageCatalog::ToFileData() const
{
    TLanguageFileData data;
    // One header: the one the read found, or the defaults after Clear.
    data.Headers << fHeader;
    for (const TEntry &entry : fEntries) {
        switch (entry.Kind) {
        case kComponent: {
            TFullStructLine line;
            line.CompName = entry.Name;
            line.OwnerName = entry.Group;
            line.ItemAddr = entry.Item;
            line.PropertyID = quint16(entry.Number);
            line.Translation = entry.Text;
            line.Changeable =
                (entry.Translatable ? ChangeableTranslatable : 0) | (entry.Old ? ChangeableOld : 0);
            data.Components << line;
            break;
        }
        case kLexiconItem:
            // Only consecutive items of one lexicon share a group; the same lexicon met again
            // after another starts a new one, so items of A, B, A give three lexicons.
            if (data.Lexicons.isEmpty() || data.Lexicons.constLast().Name != entry.Group ||
                data.Lexicons.constLast().IsFormLexicon != entry.FormLexicon)
                data.Lexicons << TLangFileLexicon{entry.Group, entry.FormLexicon, {}};
            data.Lexicons.last().Items << std::pair{entry.Number, entry.Text};
            break;
        case kGlobalString:
            data.GlobalPairs << std::pair{entry.Original, entry.Text};
            break;
        case kSmartString:
            // Smart strings are grouped the same way, by consecutive runs of one lexicon name.
            if (data.SmartLexicons.isEmpty() || data.SmartLexicons.constLast().Name != entry.Group)
                data.SmartLexicons << TLangFileSmartLexicon{entry.Group, {}};
            data.SmartLexicons.last().Pairs << std::pair{entry.Original, entry.Text};
            break;
        }
    }
    data.Flag = fFlag;
    return data;
}

void TLanguageCatalog::SetEntries(QList<TEntry> Entries)
{
    fEntries = std::move(Entries);
    // The index is rebuilt from the new list; with duplicate keys the later entry wins, as in Add,
    // but no duplicate problem is recorded.
    fIndex.clear();
    for (qsizetype i = 0; i < fEntries.size(); ++i)
        fIndex.insert(fEntries.at(i).Key, i);
}

void TLanguageCatalog::SetOrigin(const QString &FileName)
{
    fFileName = FileName;
    // The line numbers belonged to the file that was read; zero marks an entry or problem that has
    // no line in the new origin.
    fHeaderLine = 0;
    for (TEntry &entry : fEntries)
        entry.Line = 0;
    for (TProblem &problem : fProblems)
        problem.Line = 0;
}

bool TLanguageCatalog::Write(const QString &FileName, QString *Error) const
{
    // Written with the signature and encoding found on reading; SaveFileContents gives an empty
    // text when it succeeds.
    const QString failure =
        SaveFileContents(FileName, WriteLanguageFile(ToFileData(), fSignature, fEncoding));
    if (failure.isEmpty())
        return true;
    if (Error)
        *Error = failure;
    return false;
}

} // namespace wordmill

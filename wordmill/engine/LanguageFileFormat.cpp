// A language file as an import source: the same layout the engine loads
// its languages from, merged into the target language.

#include "LanguageFileFormat_p.h"

#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/ExchangeFormat_p.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageImport_p.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/Spans.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/TextHelpers.h>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Fewer lines cannot hold a header and the section markers.
constexpr int MinimumLines = 4;
// Ids above this are skipped, so the quint16 casts of a line's id below never lose bits.
constexpr int MaxItemNumber = 0xFFFF;

using LanguageRef = TLanguageImport::TLanguageRef;

struct FileLine
{
    int id = 0;
    QString value;
};

// False when the line carries no id; the value is then left as it was, so callers must skip the
// line rather than use it.
bool readLine(const QStringList &lines, int index, FileLine &line)
{
    if (!TryLineID(lines, index, line.id))
        return false;
    line.value = LineValue(lines.at(index));
    return true;
}

// A quoted value is a text, so a marker word inside a translation never ends a section.
bool isMarker(const QString &value, const QString &marker)
{
    return !value.startsWith(u'"') && value.contains(marker);
}

bool isOwn(quint16 descent)
{
    return descent == DescentOwn;
}

// One read of a file in the language-file layout. Each part starts after
// the line the one before stopped at and returns the line it stopped at.
class LayoutReader
{
public:
    explicit LayoutReader(TLanguageImport &import)
        : fImport(import), fData(import.Data()), fEngine(import.Engine()),
          fLines(import.Lines()), fFormLexicon(import.FormLexicon())
    {
    }

    int Read();

private:
    // The header names the target; a reference line of a lexicon file the
    // language it was translated from. Returns the header's line.
    int ReadHeader();
    // Component lines that some client knows and the language does not
    // translate itself.
    int ReadComponentLines(int start);
    // Lexicon items the language does not translate itself.
    int ReadLexiconItems(int start);
    // Smart strings: global pairs go everywhere, the pairs of a bound
    // resource-string translator to it. flagMarker gets the line of the
    // flag section's marker, if any.
    int ReadSmartStrings(int start, int &flagMarker);

    TLanguageImport &fImport;
    TLangCoreData &fData;
    TWordmillCore &fEngine;
    const QStringList &fLines;
    TLangFormLexicon *fFormLexicon;
    // Translations taken, summed over all parts of the read; Read returns it.
    int fTaken = 0;
};

// The parts run in file order (header, component lines, lexicon items, smart strings), each
// starting on the line after the one the part before stopped at. flagMarker stays -1 when the file
// has no flag section.
int LayoutReader::Read()
{
    const int header = ReadHeader();
    int flagMarker = -1;
    const int lexicons = ReadComponentLines(header + 1);
    const int smart = ReadLexiconItems(lexicons + 1);
    ReadSmartStrings(smart + 1, flagMarker);

    // The library's own texts of a built-in language come from its table.
    const QString &targetName = fImport.TargetName();
    if (fFormLexicon && fFormLexicon->InternalLanguages(targetName, fImport.TargetCode(),
                                                          fEngine.TranslateWordmill())) {
        const QString formName = QualifiedName(fFormLexicon);
        // Items taken for the form lexicon no longer count once it is deleted; qMax keeps the
        // count at zero when the lexicon held more items than this read took.
        fTaken = qMax(0, fTaken - fData.DataLexicon.ItemsCount(formName));
        fData.DataLexicon.DeleteLexicon(formName);
    }

    // The flag is read from the file only when the flag buffer holds none yet, and it counts as
    // one translation only when that read fills the buffer.
    if (!FlagBufferHasData() && flagMarker >= 0) {
        ReadFlagIcon(fLines, flagMarker + 1);
        if (FlagBufferHasData())
            ++fTaken;
    }

    // While the editor is open nothing is saved and no switch is made: the changes stay in the
    // data the editor shows.
    if (!fData.EditorOpened()) {
        fEngine.SaveLanguageFile(targetName, fData.CurrentSuperiorLang.Name,
                                  fImport.TargetCode(), fImport.TargetFile());
        fEngine.RefreshLanguages();
        fEngine.Translate(targetName);
    }
    return fTaken;
}

// Fail is [[noreturn]], so every path either returns the header's index or throws. A reference
// line is only checked when it comes before the header line or is the header line itself, since
// the scan stops at the first line holding the language-name key.
int LayoutReader::ReadHeader()
{
    const int count = int(fLines.size());
    if (count < MinimumLines)
        fImport.Fail(ifTooFewLines);
    for (int i = 0; i < count; ++i) {
        const QString &line = fLines.at(i);
        if (line.contains(ReferenceLanguageKey)) {
            LanguageRef reference{ExtractQuoted(line), ExtractField(line, LangFileKey::Code)};
            NormalizeISOCode(reference.Code);
            fImport.CheckSource(reference);
        }
        if (line.contains(LangFileKey::LanguageName)) {
            if (!IsKnownLangFileVersion(ExtractField(line, LangFileKey::FileVersion)))
                fImport.Fail(ifFileVersion);
            LanguageRef target{ExtractQuoted(line), ExtractField(line, LangFileKey::Code)};
            NormalizeISOCode(target.Code);
            fImport.PrepareTarget(target, fImport.FindTarget(target));
            return i;
        }
    }
    fImport.Fail(ifNoLanguageName);
}

// Stops at the lexicon-strings marker, or at the end of the lines. A line is skipped when it has
// no id, is shorter than three characters, has an id outside 0..MaxItemNumber, or lacks a
// component name or a quoted translation.
int LayoutReader::ReadComponentLines(int start)
{
    const int count = int(fLines.size());
    FileLine line;
    int i = start;
    for (; i < count; ++i) {
        if (!readLine(fLines, i, line))
            continue;
        if (isMarker(line.value, LangFileKey::LexiconStrings))
            break;
        if (line.value.size() < 3 || line.id < 0 || line.id > MaxItemNumber)
            continue;
        TFullStructLine item;
        item.CompName = ExtractField(line.value, LangFileKey::Component);
        item.Translation = ExtractQuotedText(line.value);
        if (item.CompName.isEmpty() || item.Translation.isEmpty())
            continue;
        item.PropertyID = quint16(line.id);
        item.OwnerName = ExtractField(line.value, LangFileKey::Owner);
        item.ItemAddr = ExtractField(line.value, LangFileKey::Item);
        item.Descent = DescentOwn;
        // Every imported line becomes the language's own translatable translation; the file's old
        // mark is carried over.
        item.Changeable = ChangeableTranslatable | ChangeableOwnTranslation;
        if (line.value.contains(LangFileKey::Old))
            item.Changeable |= ChangeableOld;
        // Lines no bound client knows are dropped.
        TWordmillComponent *client = fData.SpanClients.GetClientByStructLine(item);
        if (!client)
            continue;
        const int found = fData.DataStruct.Find(item);
        // A line the language already translates itself is kept as it is.
        if (found >= 0 && isOwn(fData.DataStruct.Descent(found)))
            continue;
        // For a client on the global lexicon, an own global string of the design text wins over
        // the file's line.
        if (client->GlobalLexicon()) {
            TComponentStructure *design = client->DesignStructure();
            if (fImport.OwnGlobal(design->Translation(design->Find(item))))
                continue;
        }
        fData.DataStruct.AddLine(item);
        ++fTaken;
    }
    return i;
}

// Unquoted lines are lexicon headers and quoted lines items of the last header's lexicon. lexicon
// is reset at each header, so items under an unknown header, or under the form lexicon while the
// library's texts are not translated, are dropped.
int LayoutReader::ReadLexiconItems(int start)
{
    const int count = int(fLines.size());
    FileLine line;
    int i = start;
    TLexicon *lexicon = nullptr;
    QString lexiconName;
    for (; i < count; ++i) {
        if (!readLine(fLines, i, line))
            continue;
        if (isMarker(line.value, LangFileKey::SmartStrings))
            break;
        if (line.value.size() < 3)
            continue;
        if (!line.value.startsWith(u'"')) {
            lexicon = nullptr;
            if (line.value.contains(LangFileKey::FormLexicon)) {
                if (fEngine.TranslateWordmill()) {
                    lexiconName = QualifiedName(fFormLexicon);
                    if (lexiconName.isEmpty())
                        fImport.Fail(ifFormLexiconUnnamed);
                    lexicon = fFormLexicon;
                }
                continue;
            }
            lexiconName = ExtractField(line.value, LangFileKey::LexiconName);
            if (lexiconName.isEmpty())
                fImport.Fail(ifLexiconUnnamed);
            auto *bound = qobject_cast<TLexicon *>(fData.SpanClients.GetListByName(lexiconName));
            // A list found by name that is the form lexicon is taken only when the library's own
            // texts are translated, the same rule as the form-lexicon header above.
            if (bound && (bound != fFormLexicon || fEngine.TranslateWordmill()))
                lexicon = bound;
            continue;
        }
        const QString text = ExtractQuotedText(line.value);
        // Only items the lexicon defines are taken, so a file cannot add new item numbers.
        if (!lexicon || line.id < 0 || line.id > MaxItemNumber || text.isEmpty() ||
            !lexicon->IsDefined(line.id))
            continue;
        quint16 descent = DescentNone;
        fData.DataLexicon.ReadItem(lexiconName, line.id, descent);
        // An item the language already includes as its own is not overwritten.
        if (fData.DataLexicon.IsIncluded(lexiconName, line.id) && isOwn(descent))
            continue;
        if (lexicon->GlobalLexicon() && fImport.OwnGlobal(lexicon->GetLocStr(line.id)))
            continue;
        fData.DataLexicon.NewLexicon(lexiconName);
        fData.DataLexicon.WriteItem(lexiconName, line.id, text, DescentOwn);
        ++fTaken;
    }
    return i;
}

// Pairs are two lines with the same id: design text, then translation. Pairs before the first
// lexicon-name header are global and go through AddTranslate, whose result is added to the count.
// After a header, global stays false for the rest of the section and pairs go to that translator,
// or nowhere when the name finds no resource-string translator.
int LayoutReader::ReadSmartStrings(int start, int &flagMarker)
{
    const int count = int(fLines.size());
    FileLine line;
    int i = start;
    TCustomResourcesTranslator *translator = nullptr;
    QList<TCustomResourcesTranslator *> touched;
    bool global = true;
    QString smartName;
    for (; i < count; ++i) {
        if (!readLine(fLines, i, line))
            continue;
        if (isMarker(line.value, LangFileKey::FlagIcon)) {
            flagMarker = i;
            break;
        }
        if (line.value.size() < 3)
            continue;
        if (!line.value.startsWith(u'"') && line.value.contains(LangFileKey::LexiconName)) {
            smartName = ExtractField(line.value, LangFileKey::LexiconName);
            if (smartName.isEmpty())
                fImport.Fail(ifSmartLexiconUnnamed);
            global = false;
            translator = qobject_cast<TCustomResourcesTranslator *>(
                fData.SpanClients.GetListByName(smartName));
            continue;
        }
        const QString original = ExtractQuotedText(line.value);
        if (original.isEmpty())
            continue;
        int next = i + 1;
        FileLine second;
        // The translation is the next line that has an id. For example, "A" with id 5, a line
        // without an id, then "B" with id 5 make the pair A to B and i moves to the "B" line. Were
        // "B" id 6, i would stop just before it so that it is read as a new design text.
        while (next < count && !readLine(fLines, next, second))
            ++next;
        // A design text with no later id line ends the section without a flag marker.
        if (next >= count)
            break;
        const QString translation = ExtractQuotedText(second.value);
        if (second.id != line.id || translation.isEmpty()) {
            i = next - 1; // the next line starts a new pair
            continue;
        }
        i = next;
        if (global) {
            fTaken += fData.AddTranslate(original, translation, false);
            continue;
        }
        if (!translator || !translator->IsDefined(original))
            continue;
        quint16 descent = DescentNone;
        fData.SmartLexicon.ReadItem(smartName, original, descent);
        if (fData.SmartLexicon.IsIncluded(smartName, original) && isOwn(descent))
            continue;
        if (translator->GlobalLexicon() && fImport.OwnGlobal(original))
            continue;
        fData.SmartLexicon.NewLexicon(smartName);
        fData.SmartLexicon.WriteItem(smartName, original, translation, DescentOwn);
        if (!touched.contains(translator))
            touched.append(translator);
        ++fTaken;
    }
    // Each translator written to is told once, after all its pairs are in.
    for (TCustomResourcesTranslator *changed : std::as_const(touched))
        changed->ListChanged();
    return i;
}

// A language file has the tabs of its layout in its first lines.
bool detects(const TLanguageImport &Import)
{
    return Import.TabFound();
}

} // namespace

int ReadLanguageFileLayout(TLanguageImport &Import)
{
    // A fresh reader per call, so the count always starts at zero.
    return LayoutReader(Import).Read();
}

// The format's row for the import: its name, how it is recognised and its reader.
constinit const TExchangeFormat LanguageFileFormat = {
    .Name = "language file",
    .Detects = detects,
    .Read = ReadLanguageFileLayout,
};

} // namespace wordmill

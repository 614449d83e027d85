// A language file as an import source: the same layout the engine loads
// its languages from, merged into the target language.

#include "LanguageFileFormat.h"

#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/ExchangeFormat.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageImport.h>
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
constexpr int MaxItemNumber = 0xFFFF;

using LanguageRef = TLanguageImport::TLanguageRef;

struct FileLine
{
    int id = 0;
    QString value;
};

bool readLine(const QStringList &lines, int index, FileLine &line)
{
    if (!TryLineID(lines, index, line.id))
        return false;
    line.value = LineValue(lines.at(index));
    return true;
}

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
        : m_import(import), m_data(import.Data()), m_engine(import.Engine()),
          m_lines(import.Lines()), m_formLexicon(import.FormLexicon())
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

    TLanguageImport &m_import;
    TLangCoreData &m_data;
    TWordmillCore &m_engine;
    const QStringList &m_lines;
    TLangFormLexicon *m_formLexicon;
    int m_taken = 0;
};

int LayoutReader::Read()
{
    const int header = ReadHeader();
    int flagMarker = -1;
    const int lexicons = ReadComponentLines(header + 1);
    const int smart = ReadLexiconItems(lexicons + 1);
    ReadSmartStrings(smart + 1, flagMarker);

    // The library's own texts of a built-in language come from its table.
    const QString &targetName = m_import.TargetName();
    if (m_formLexicon && m_formLexicon->InternalLanguages(targetName, m_import.TargetCode(),
                                                          m_engine.TranslateWordmill())) {
        const QString formName = QualifiedName(m_formLexicon);
        m_taken = qMax(0, m_taken - m_data.DataLexicon.ItemsCount(formName));
        m_data.DataLexicon.DeleteLexicon(formName);
    }

    if (!FlagBufferHasData() && flagMarker >= 0) {
        ReadFlagIcon(m_lines, flagMarker + 1);
        if (FlagBufferHasData())
            ++m_taken;
    }

    if (!m_data.EditorOpened()) {
        m_engine.SaveLanguageFile(targetName, m_data.CurrentSuperiorLang.Name,
                                  m_import.TargetCode(), m_import.TargetFile());
        m_engine.RefreshLanguages();
        m_engine.Translate(targetName);
    }
    return m_taken;
}

int LayoutReader::ReadHeader()
{
    const int count = int(m_lines.size());
    if (count < MinimumLines)
        m_import.Fail(ifTooFewLines);
    for (int i = 0; i < count; ++i) {
        const QString &line = m_lines.at(i);
        if (line.contains(ReferenceLanguageKey)) {
            LanguageRef reference{ExtractQuoted(line), ExtractField(line, LangFileKey::Code)};
            NormalizeISOCode(reference.Code);
            m_import.CheckSource(reference);
        }
        if (line.contains(LangFileKey::LanguageName)) {
            if (ExtractField(line, LangFileKey::FileVersion) != LangFileVersion)
                m_import.Fail(ifFileVersion);
            LanguageRef target{ExtractQuoted(line), ExtractField(line, LangFileKey::Code)};
            NormalizeISOCode(target.Code);
            m_import.PrepareTarget(target, m_import.FindTarget(target));
            return i;
        }
    }
    m_import.Fail(ifNoLanguageName);
}

int LayoutReader::ReadComponentLines(int start)
{
    const int count = int(m_lines.size());
    FileLine line;
    int i = start;
    for (; i < count; ++i) {
        if (!readLine(m_lines, i, line))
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
        item.Changeable = ChangeableTranslatable | ChangeableOwnTranslation;
        if (line.value.contains(LangFileKey::Old))
            item.Changeable |= ChangeableOld;
        TWordmillComponent *client = m_data.SpanClients.GetClientByStructLine(item);
        if (!client)
            continue;
        const int found = m_data.DataStruct.Find(item);
        if (found >= 0 && isOwn(m_data.DataStruct.Descent(found)))
            continue;
        if (client->GlobalLexicon()) {
            TComponentStructure *design = client->DesignStructure();
            if (m_import.OwnGlobal(design->Translation(design->Find(item))))
                continue;
        }
        m_data.DataStruct.AddLine(item);
        ++m_taken;
    }
    return i;
}

int LayoutReader::ReadLexiconItems(int start)
{
    const int count = int(m_lines.size());
    FileLine line;
    int i = start;
    TLexicon *lexicon = nullptr;
    QString lexiconName;
    for (; i < count; ++i) {
        if (!readLine(m_lines, i, line))
            continue;
        if (isMarker(line.value, LangFileKey::SmartStrings))
            break;
        if (line.value.size() < 3)
            continue;
        if (!line.value.startsWith(u'"')) {
            lexicon = nullptr;
            if (line.value.contains(LangFileKey::FormLexicon)) {
                if (m_engine.TranslateWordmill()) {
                    lexiconName = QualifiedName(m_formLexicon);
                    if (lexiconName.isEmpty())
                        m_import.Fail(ifFormLexiconUnnamed);
                    lexicon = m_formLexicon;
                }
                continue;
            }
            lexiconName = ExtractField(line.value, LangFileKey::LexiconName);
            if (lexiconName.isEmpty())
                m_import.Fail(ifLexiconUnnamed);
            auto *bound = qobject_cast<TLexicon *>(m_data.SpanClients.GetListByName(lexiconName));
            if (bound && (bound != m_formLexicon || m_engine.TranslateWordmill()))
                lexicon = bound;
            continue;
        }
        const QString text = ExtractQuotedText(line.value);
        if (!lexicon || line.id < 0 || line.id > MaxItemNumber || text.isEmpty() ||
            !lexicon->IsDefined(line.id))
            continue;
        quint16 descent = DescentNone;
        m_data.DataLexicon.ReadItem(lexiconName, line.id, descent);
        if (m_data.DataLexicon.IsIncluded(lexiconName, line.id) && isOwn(descent))
            continue;
        if (lexicon->GlobalLexicon() && m_import.OwnGlobal(lexicon->GetLocStr(line.id)))
            continue;
        m_data.DataLexicon.NewLexicon(lexiconName);
        m_data.DataLexicon.WriteItem(lexiconName, line.id, text, DescentOwn);
        ++m_taken;
    }
    return i;
}

int LayoutReader::ReadSmartStrings(int start, int &flagMarker)
{
    const int count = int(m_lines.size());
    FileLine line;
    int i = start;
    TCustomResourcesTranslator *translator = nullptr;
    QList<TCustomResourcesTranslator *> touched;
    bool global = true;
    QString smartName;
    for (; i < count; ++i) {
        if (!readLine(m_lines, i, line))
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
                m_import.Fail(ifSmartLexiconUnnamed);
            global = false;
            translator = qobject_cast<TCustomResourcesTranslator *>(
                m_data.SpanClients.GetListByName(smartName));
            continue;
        }
        const QString original = ExtractQuotedText(line.value);
        if (original.isEmpty())
            continue;
        int next = i + 1;
        FileLine second;
        while (next < count && !readLine(m_lines, next, second))
            ++next;
        if (next >= count)
            break;
        const QString translation = ExtractQuotedText(second.value);
        if (second.id != line.id || translation.isEmpty()) {
            i = next - 1; // the next line starts a new pair
            continue;
        }
        i = next;
        if (global) {
            m_taken += m_data.AddTranslate(original, translation, false);
            continue;
        }
        if (!translator || !translator->IsDefined(original))
            continue;
        quint16 descent = DescentNone;
        m_data.SmartLexicon.ReadItem(smartName, original, descent);
        if (m_data.SmartLexicon.IsIncluded(smartName, original) && isOwn(descent))
            continue;
        if (translator->GlobalLexicon() && m_import.OwnGlobal(original))
            continue;
        m_data.SmartLexicon.NewLexicon(smartName);
        m_data.SmartLexicon.WriteItem(smartName, original, translation, DescentOwn);
        if (!touched.contains(translator))
            touched.append(translator);
        ++m_taken;
    }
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
    return LayoutReader(Import).Read();
}

constinit const TExchangeFormat LanguageFileFormat = {
    .Name = "language file",
    .Detects = detects,
    .Read = ReadLanguageFileLayout,
};

} // namespace wordmill

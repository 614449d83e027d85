#include "LanguageImport.h"

#include <wordmill/components/ComponentNames.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/Lexicon.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/ResourcesTranslator.h>
#include <wordmill/engine/Spans.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/format/PackedImport.h>
#include <wordmill/text/ISO639.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/TextHelpers.h>
#include <wordmill/text/TextLines.h>

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Lexicon files name the language their texts are translated from.
const QString RefLangKey = u"%REF_LANG="_s;
constexpr int MaxItemNumber = 0xFFFF;
constexpr int SettingLines = 4;

using LanguageRef = TLanguageImport::TLanguageRef;

// A setting's language: an ISO code, optionally followed by " - " and a
// name, or a name. A value counts as beginning with a code when its first
// two characters are a valid code not followed by another letter, so that
// "Czech" is a name and "cs - Czech" a code with a name.
LanguageRef readLanguageSetting(const QString &value)
{
    LanguageRef ref;
    QString code = value.left(2);
    const bool isCode = value.size() >= 2 && (value.size() == 2 || !value.at(2).isLetter()) &&
                        NormalizeISOCode(code);
    if (isCode) {
        ref.Code = code;
        ref.Name = NameOfEntry(value);
    } else {
        ref.Name = value;
    }
    return ref;
}

// A setting's value: cut at the first "//" and trimmed.
QString settingValue(const QString &value)
{
    const qsizetype comment = value.indexOf(u"//"_s);
    return TrimText(comment >= 0 ? value.left(comment) : value);
}

bool isAllowing(const QString &value)
{
    static const QSet<QString> yes{u"true"_s,   u"1"_s,     u"yes"_s,
                                   u"enable"_s, u"allow"_s, u"permit"_s};
    return yes.contains(value.toLower());
}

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

} // namespace

// The formats an import reads, tried in order; the first that recognises
// the file reads it.
const TLanguageImport::TFormat TLanguageImport::Formats[] = {
    {"text list", &TLanguageImport::IsTextList, &TLanguageImport::ReadTextList},
    {"lexicon or language file", &TLanguageImport::IsLanguageFile,
     &TLanguageImport::ReadLanguageFile},
};

TLanguageImport::TLanguageImport(TWordmillCore &Engine, const QString &FileName,
                                 bool ToCurrentLanguage)
    : fEngine(Engine), fData(*Engine.LData()), fFormLexicon(Engine.FormLexicon()),
      fFileName(FileName), fToCurrent(ToCurrentLanguage)
{
}

// The library's text for failure Number: item 44 of the form lexicon, with
// the number in its place when the text has one.
void TLanguageImport::Fail(int Number) const
{
    QString text = fFormLexicon ? fFormLexicon->GetItem(FormLexiconItem::CannotImport) : QString();
    for (const QString &place : {u"%d"_s, u"%s"_s, u"%1"_s}) {
        const qsizetype at = text.indexOf(place);
        if (at >= 0) {
            text.replace(at, place.size(), QString::number(Number));
            break;
        }
    }
    throw EImportExport(text, Number);
}

int TLanguageImport::Run()
{
    if (!ReadLines())
        return 0;
    ReadSettings();
    for (const TFormat &format : Formats)
        if ((this->*format.Detects)())
            return (this->*format.Read)();
    return 0;
}

bool TLanguageImport::ReadLines()
{
    QFile file(fFileName);
    if (!QFileInfo(fFileName).isFile() || !file.open(QIODevice::ReadOnly))
        Fail(ifFileMissing);
    const QString current = fEngine.CurrentLanguage();
    fCurrentPos = fData.IndexOfLanguage(current);
    const bool currentIsDesign =
        fCurrentPos == 0 || (fCurrentPos < 0 && current == fEngine.DesignLanguageName());
    if (fToCurrent && currentIsDesign)
        Fail(ifIntoDesignLanguage);

    const QByteArray bytes = file.readAll();
    file.close();
    QString text;
    if (fToCurrent && fData.EditorOpened()) {
        const QStringList codes = fData.LangCodes();
        const TPackedImport packed = ReadPackedImport(bytes, [&](const QString &code) {
            return fCurrentPos >= 0 && codes.indexOf(code) == fCurrentPos;
        });
        if (packed.Result == TPackedImport::Empty)
            return false;
        text = packed.Text;
    }
    if (text.isEmpty())
        text = DecodeText(bytes);
    if (text.isEmpty())
        return false;
    fLines = SplitTextLines(text);
    fTargetName = current;
    fTargetCode = fEngine.CurrentLanguageISO();
    fTargetPos = fCurrentPos;
    return true;
}

void TLanguageImport::CheckSource(const LanguageRef &Source) const
{
    const QString &designCode = fData.DesignLangISO;
    if (!Source.Code.isEmpty() && !designCode.isEmpty()) {
        if (Source.Code != designCode)
            Fail(ifSourceCode);
    } else if (Source.Name != fEngine.DesignLanguageName()) {
        Fail(ifSourceName);
    }
}

int TLanguageImport::FindTarget(const LanguageRef &Target) const
{
    int position = Target.Code.isEmpty() ? -1 : int(fData.LangCodes().indexOf(Target.Code));
    if (position < 0 && !Target.Name.isEmpty())
        position = fData.IndexOfLanguage(Target.Name);
    if (fToCurrent && Target.Code != fEngine.CurrentLanguageISO() && position != fCurrentPos)
        Fail(ifNotCurrentLanguage);
    return position;
}

void TLanguageImport::PrepareTarget(const LanguageRef &Target, int Position)
{
    fTargetName = Target.Name;
    fTargetCode = Target.Code;
    if (Position < 0) {
        // a new language, inheriting from the design language
        if (!fEngine.LoadLanguage(fEngine.DesignLanguageName(), llAsSuperior, QString()))
            Fail(ifTargetNotLoaded);
        fData.NewLanguage();
        fTargetFile = fEngine.UniqueLanguageFileName(QFileInfo(fFileName).completeBaseName());
        if (fTargetName.isEmpty())
            fTargetName = NameForCode(fTargetCode);
        if (fTargetName.isEmpty())
            Fail(ifNoLanguageName);
        fEngine.NameCurrentLanguage(fTargetName, fTargetCode);
    } else if (Position != fCurrentPos || !fData.EditorOpened()) {
        // An existing language is loaded (with its flag) and saved back
        // into its own file. That holds for the current language too when
        // no editor keeps it open: the switch that follows the import
        // reads the language from its file again.
        if (!fEngine.LoadLanguage(fData.LanguageEntries().at(Position).Name, llReadFlag, QString()))
            Fail(ifTargetNotLoaded);
        const QString source = fData.GetFile(Position);
        fTargetFile = QFileInfo(source).isFile() ? source : fEngine.UniqueLanguageFileName(source);
        if (fTargetName.isEmpty())
            fTargetName = fData.LanguageEntries().at(Position).Name;
    } else if (fTargetName.isEmpty()) {
        fTargetName = fEngine.CurrentLanguage();
    }
    if (fEngine.CurrentLanguageISO().isEmpty())
        fEngine.NameCurrentLanguage(fEngine.CurrentLanguage(), fTargetCode);
    if (fTargetCode.isEmpty())
        fTargetCode = fEngine.CurrentLanguageISO();
}

// The settings: the first lines up to one that holds a tab.
void TLanguageImport::ReadSettings()
{
    const int count = int(fLines.size());
    for (int i = qMin(SettingLines, count) - 1; i >= 0; --i) {
        const QString &line = fLines.at(i);
        if (line.contains(u'\t')) {
            fTabFound = true;
            break;
        }
        const qsizetype separator = line.indexOf(u'=');
        if (separator <= 0)
            continue;
        const QString key = TrimText(line.left(separator)).toLower();
        const QString value = settingValue(line.mid(separator + 1));
        if (key == u"$overwrite_existing"_s) {
            fOverwrite = isAllowing(value);
        } else if (key == u"$original"_s) {
            fSource = readLanguageSetting(value);
            CheckSource(fSource);
        } else if (key == u"$translation"_s) {
            fTarget = readLanguageSetting(value);
            fTargetPos = FindTarget(fTarget);
        } else {
            continue;
        }
        fSettingLines.insert(i);
    }
}

// A text list: design=translation lines.
int TLanguageImport::ReadTextList()
{
    if (!fToCurrent) {
        if (!fTarget.Given() || !fSource.Given())
            Fail(ifTextListLanguages);
        PrepareTarget(fTarget, fTargetPos);
    }
    int taken = 0;
    for (int i = 0; i < int(fLines.size()); ++i) {
        const QString &line = fLines.at(i);
        const qsizetype separator = line.indexOf(u'=');
        if (separator > 0 && !fSettingLines.contains(i))
            taken += fData.AddTranslate(line.left(separator), line.mid(separator + 1), fOverwrite);
    }
    return taken;
}

bool TLanguageImport::OwnGlobal(const QString &Design) const
{
    quint16 descent = DescentNone;
    fData.SmartLexicon.ReadItem(Design, descent);
    return fData.SmartLexicon.IsIncluded(Design) && (descent & 0xFF) == 0;
}

// A lexicon file or language file.
int TLanguageImport::ReadLanguageFile()
{
    const int count = int(fLines.size());
    if (count < SettingLines)
        Fail(ifTooFewLines);
    int header = -1;
    for (int i = 0; i < count && header < 0; ++i) {
        const QString &line = fLines.at(i);
        if (line.contains(RefLangKey)) {
            LanguageRef reference{ExtractQuoted(line), ExtractField(line, LangFileKey::Code)};
            NormalizeISOCode(reference.Code);
            CheckSource(reference);
        }
        if (line.contains(LangFileKey::LanguageName)) {
            if (ExtractField(line, LangFileKey::FileVersion) != LangFileVersion)
                Fail(ifFileVersion);
            fTarget = LanguageRef{ExtractQuoted(line), ExtractField(line, LangFileKey::Code)};
            NormalizeISOCode(fTarget.Code);
            PrepareTarget(fTarget, FindTarget(fTarget));
            header = i;
        }
    }
    if (header < 0)
        Fail(ifNoLanguageName);

    fTaken = 0;
    int flagMarker = -1;
    const int lexicons = ReadComponentLines(header + 1);
    const int smart = ReadLexiconItems(lexicons + 1);
    ReadSmartStrings(smart + 1, flagMarker);

    // The library's own texts of a built-in language come from its table.
    if (fFormLexicon &&
        fFormLexicon->InternalLanguages(fTargetName, fTargetCode, fEngine.TranslateWordmill())) {
        const QString formName = QualifiedName(fFormLexicon);
        fTaken = qMax(0, fTaken - fData.DataLexicon.ItemsCount(formName));
        fData.DataLexicon.DeleteLexicon(formName);
    }

    if (!FlagBufferHasData() && flagMarker >= 0) {
        ReadFlagIcon(fLines, flagMarker + 1);
        if (FlagBufferHasData())
            ++fTaken;
    }

    if (!fData.EditorOpened()) {
        fEngine.SaveLanguageFile(fTargetName, fData.CurrentSuperiorLang.Name, fTargetCode,
                                 fTargetFile);
        fEngine.RefreshLanguages();
        fEngine.Translate(fTargetName);
    }
    return fTaken;
}

// Component lines that some client knows and the language does not
// translate itself.
int TLanguageImport::ReadComponentLines(int Start)
{
    const int count = int(fLines.size());
    FileLine line;
    int i = Start;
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
        item.Changeable = ChangeableTranslatable | ChangeableOwnTranslation;
        if (line.value.contains(LangFileKey::Old))
            item.Changeable |= ChangeableOld;
        TWordmillComponent *client = fData.SpanClients.GetClientByStructLine(item);
        if (!client)
            continue;
        const int found = fData.DataStruct.Find(item);
        if (found >= 0 && isOwn(fData.DataStruct.Descent(found)))
            continue;
        if (client->GlobalLexicon()) {
            TComponentStructure *design = client->DesignStructure();
            if (OwnGlobal(design->Translation(design->Find(item))))
                continue;
        }
        fData.DataStruct.AddLine(item);
        ++fTaken;
    }
    return i;
}

// Lexicon items the language does not translate itself.
int TLanguageImport::ReadLexiconItems(int Start)
{
    const int count = int(fLines.size());
    FileLine line;
    int i = Start;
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
                        Fail(ifFormLexiconUnnamed);
                    lexicon = fFormLexicon;
                }
                continue;
            }
            lexiconName = ExtractField(line.value, LangFileKey::LexiconName);
            if (lexiconName.isEmpty())
                Fail(ifLexiconUnnamed);
            auto *bound = qobject_cast<TLexicon *>(fData.SpanClients.GetListByName(lexiconName));
            if (bound && (bound != fFormLexicon || fEngine.TranslateWordmill()))
                lexicon = bound;
            continue;
        }
        const QString text = ExtractQuotedText(line.value);
        if (!lexicon || line.id < 0 || line.id > MaxItemNumber || text.isEmpty() ||
            !lexicon->IsDefined(line.id))
            continue;
        quint16 descent = DescentNone;
        fData.DataLexicon.ReadItem(lexiconName, line.id, descent);
        if (fData.DataLexicon.IsIncluded(lexiconName, line.id) && isOwn(descent))
            continue;
        if (lexicon->GlobalLexicon() && OwnGlobal(lexicon->GetLocStr(line.id)))
            continue;
        fData.DataLexicon.NewLexicon(lexiconName);
        fData.DataLexicon.WriteItem(lexiconName, line.id, text, DescentOwn);
        ++fTaken;
    }
    return i;
}

// Smart strings: global pairs go everywhere, the pairs of a bound
// resource-string translator to it. FlagMarker gets the line of the flag
// section's marker, if any.
int TLanguageImport::ReadSmartStrings(int Start, int &FlagMarker)
{
    const int count = int(fLines.size());
    FileLine line;
    int i = Start;
    TCustomResourcesTranslator *translator = nullptr;
    QList<TCustomResourcesTranslator *> touched;
    bool global = true;
    QString smartName;
    for (; i < count; ++i) {
        if (!readLine(fLines, i, line))
            continue;
        if (isMarker(line.value, LangFileKey::FlagIcon)) {
            FlagMarker = i;
            break;
        }
        if (line.value.size() < 3)
            continue;
        if (!line.value.startsWith(u'"') && line.value.contains(LangFileKey::LexiconName)) {
            smartName = ExtractField(line.value, LangFileKey::LexiconName);
            if (smartName.isEmpty())
                Fail(ifSmartLexiconUnnamed);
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
        while (next < count && !readLine(fLines, next, second))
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
            fTaken += fData.AddTranslate(original, translation, false);
            continue;
        }
        if (!translator || !translator->IsDefined(original))
            continue;
        quint16 descent = DescentNone;
        fData.SmartLexicon.ReadItem(smartName, original, descent);
        if (fData.SmartLexicon.IsIncluded(smartName, original) && isOwn(descent))
            continue;
        if (translator->GlobalLexicon() && OwnGlobal(original))
            continue;
        fData.SmartLexicon.NewLexicon(smartName);
        fData.SmartLexicon.WriteItem(smartName, original, translation, DescentOwn);
        if (!touched.contains(translator))
            touched.append(translator);
        ++fTaken;
    }
    for (TCustomResourcesTranslator *changed : std::as_const(touched))
        changed->ListChanged();
    return i;
}

} // namespace wordmill

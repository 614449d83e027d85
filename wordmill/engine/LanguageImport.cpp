#include "LanguageImport_p.h"

#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/format/PackedImport_p.h>
#include <wordmill/text/ISO639.h>
#include <wordmill/text/LanguageNames.h>
#include <wordmill/text/TextHelpers.h>
#include <wordmill/text/TextLines.h>

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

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

} // namespace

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

bool TLanguageImport::Open()
{
    if (!ReadLines())
        return false;
    ReadSettings();
    return true;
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
    if (fData.AnySourceLanguage)
        return;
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

bool TLanguageImport::OwnGlobal(const QString &Design) const
{
    quint16 descent = DescentNone;
    fData.SmartLexicon.ReadItem(Design, descent);
    return fData.SmartLexicon.IsIncluded(Design) && DescentLevel(descent) == DescentOwn;
}

} // namespace wordmill

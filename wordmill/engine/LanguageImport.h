#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace wordmill {

class TLangCoreData;
class TLangFormLexicon;
class TWordmillCore;

// One import of a file into an engine's translation data (the engine's
// ImportFromFile): the file is read and decoded, its settings lines are
// taken, and the format that recognises it merges its translations without
// overwriting what the language translates itself. The formats are the rows
// of one table in LanguageImport.cpp, each with its detection and its
// reader; a new format is one more reader and one more row.
//
// Failures throw EImportExport with the library's text and the failure's
// number; nothing is saved then.
class TLanguageImport
{
public:
    TLanguageImport(TWordmillCore &Engine, const QString &FileName, bool ToCurrentLanguage);
    TLanguageImport(const TLanguageImport &) = delete;
    TLanguageImport &operator=(const TLanguageImport &) = delete;

    // Runs the import; returns how many translations were taken.
    int Run();

    // A language named in an import file.
    struct TLanguageRef
    {
        QString Name;
        QString Code;
        bool Given() const { return !Name.isEmpty() || !Code.isEmpty(); }
    };

private:
    // Whether the lines up to the first one with a tab hold no tab: a text
    // list of design=translation lines rather than a lexicon or language file.
    bool IsTextList() const { return !fTabFound; }
    bool IsLanguageFile() const { return fTabFound; }
    int ReadTextList();
    int ReadLanguageFile();

    [[noreturn]] void Fail(int Number) const;
    // The decoded lines of the file (unpacked first while the editor is
    // open); false when there is nothing to import.
    bool ReadLines();
    void ReadSettings();
    void CheckSource(const TLanguageRef &Source) const;
    int FindTarget(const TLanguageRef &Target) const;
    void PrepareTarget(const TLanguageRef &Target, int Position);
    // An own global string (level 0) of a design text.
    bool OwnGlobal(const QString &Design) const;
    // The parts of a lexicon or language file; each starts after the line
    // the one before stopped at and returns the line it stopped at.
    int ReadComponentLines(int Start);
    int ReadLexiconItems(int Start);
    int ReadSmartStrings(int Start, int &FlagMarker);

    struct TFormat
    {
        const char *Name;
        bool (TLanguageImport::*Detects)() const;
        int (TLanguageImport::*Read)();
    };
    static const TFormat Formats[];

    TWordmillCore &fEngine;
    TLangCoreData &fData;
    TLangFormLexicon *fFormLexicon;
    const QString fFileName;
    const bool fToCurrent;
    int fCurrentPos = -1;
    QStringList fLines;
    // The settings lines of the file's start.
    bool fOverwrite = false;
    bool fTabFound = false;
    TLanguageRef fSource;
    TLanguageRef fTarget;
    int fTargetPos = -1;
    QSet<int> fSettingLines;
    // Where the translations go.
    QString fTargetName;
    QString fTargetCode;
    QString fTargetFile;
    int fTaken = 0;
};

} // namespace wordmill

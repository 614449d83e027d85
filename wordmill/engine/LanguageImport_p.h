#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace wordmill {

class TLangCoreData;
class TLangFormLexicon;
class TWordmillCore;

// One import of a file into an engine's translation data (the engine's
// ImportFromFile): Open reads and decodes the file and takes the settings
// lines at its start; the exchange format that recognises the file
// (ExchangeFormat.h) then merges its translations through the operations
// below, without overwriting what the language translates itself.
//
// Failures throw EImportExport with the library's text and the failure's
// number; nothing is saved then.
class TLanguageImport
{
public:
    TLanguageImport(TWordmillCore &Engine, const QString &FileName, bool ToCurrentLanguage);
    TLanguageImport(const TLanguageImport &) = delete;
    TLanguageImport &operator=(const TLanguageImport &) = delete;

    // Reads the file's lines (unpacked first while the editor is open) and
    // its settings; false when there is nothing to import.
    bool Open();

    // A language named in an import file.
    struct TLanguageRef
    {
        QString Name;
        QString Code;
        bool Given() const { return !Name.isEmpty() || !Code.isEmpty(); }
    };

    TWordmillCore &Engine() const { return fEngine; }
    TLangCoreData &Data() const { return fData; }
    TLangFormLexicon *FormLexicon() const { return fFormLexicon; }
    const QString &FileName() const { return fFileName; }
    // The translations go into the current language.
    bool ToCurrentLanguage() const { return fToCurrent; }
    // The decoded lines of the file.
    const QStringList &Lines() const { return fLines; }

    // ---- the settings of the file's first lines
    // Whether the lines up to the first one with a tab hold a tab: true for
    // a lexicon or language file, false for a list of key=value lines.
    bool TabFound() const { return fTabFound; }
    bool IsSettingLine(int Line) const { return fSettingLines.contains(Line); }
    // Translations may replace the language's own.
    bool Overwrite() const { return fOverwrite; }
    const TLanguageRef &Source() const { return fSource; }
    const TLanguageRef &Target() const { return fTarget; }
    // The target's position in the language list, -1 for a new language.
    int TargetPosition() const { return fTargetPos; }

    // ---- where the translations go (PrepareTarget)
    const QString &TargetName() const { return fTargetName; }
    const QString &TargetCode() const { return fTargetCode; }
    // The file the language is saved to; empty: nothing is saved.
    const QString &TargetFile() const { return fTargetFile; }

    // ---- operations of the readers
    // Throws EImportExport with the library's text for failure Number.
    [[noreturn]] void Fail(int Number) const;
    // The source language a file names must be the design language (any
    // is, for an engine whose data take any source language).
    void CheckSource(const TLanguageRef &Source) const;
    // The position of a target language (by code, then by name); with
    // ToCurrentLanguage it must be the current language.
    int FindTarget(const TLanguageRef &Target) const;
    // Loads the target language at Position (-1: a new one inheriting from
    // the design language) and decides the file it is saved to.
    void PrepareTarget(const TLanguageRef &Target, int Position);
    // The language has an own global string (level 0) of a design text.
    bool OwnGlobal(const QString &Design) const;

private:
    bool ReadLines();
    void ReadSettings();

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
};

} // namespace wordmill

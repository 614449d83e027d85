#pragma once

#include <QCommandLineParser>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace wordmill {
class TLanguageCatalog;
}

// Exit codes of every sub-command.
enum TExitCode : int {
    ecSuccess = 0,
    ecFindings = 1, // the command ran and found something (lint findings, differences)
    ecError = 2,    // bad usage or a file that cannot be read or written
};

// A sub-command: its name, one line on what it does, and its entry, which
// receives the arguments after the program's name (the command's name
// first) and returns the exit code.
struct TToolCommand
{
    const char *Name;
    const char *Summary;
    int (*Run)(const QStringList &Arguments);
};

// The commands, each defined in the file of its name.
int RunConvert(const QStringList &Arguments);
int RunLint(const QStringList &Arguments);
int RunStats(const QStringList &Arguments);
int RunDiff(const QStringList &Arguments);
int RunMerge(const QStringList &Arguments);
int RunPseudo(const QStringList &Arguments);

// The command line of a sub-command: --help and --json for every one,
// errors on standard error with the command's name.
class TCommandLine
{
public:
    TCommandLine(const QString &Command, const QString &Description);

    QCommandLineParser &Parser() { return fParser; }
    // Parses; false when the command ends here, with Exit the code to end
    // with (0 after --help, 2 after bad usage, told on standard error).
    // Positional arguments must number from Min to Max (-1: no limit).
    bool Parse(const QStringList &Arguments, int Min, int Max, int &Exit);
    bool Json() const { return fParser.isSet(fJson); }
    QStringList Positional() const { return fParser.positionalArguments(); }
    QString Value(const QString &Option) const { return fParser.value(Option); }

    // Tells an error on standard error and returns ecError.
    int Fail(const QString &Message) const;
    // Tells a note on standard error (what was done, what was left).
    void Note(const QString &Message) const;

private:
    QString fCommand;
    QCommandLineParser fParser;
    QCommandLineOption fJson;
};

// Writes a JSON document to standard output.
void PrintJson(const QJsonObject &Object);
// Writes a line to standard output.
void PrintLine(const QString &Line);

// Reads what a file holds for one language: a language or lexicon file as
// it stands, every other exchange format the library reads through an
// import (its texts then become pairs of source text and translation). False
// with the reason in Error.
bool LoadCatalog(const QString &FileName, wordmill::TLanguageCatalog &Catalog, QString &Error);
// What a command that reads languages reads: --source when it is given, and
// every file named on its command line.
struct TLoadedCatalogs
{
    std::unique_ptr<wordmill::TLanguageCatalog> Source;
    std::vector<std::unique_ptr<wordmill::TLanguageCatalog>> Files;
    // Some file could not be read; each was told on standard error.
    bool Failed = false;

    TLoadedCatalogs();
    ~TLoadedCatalogs();
};
// Declares the files (described by FilesHelp) and --source, parses the
// arguments and reads them. False when the command ends here, with Exit the
// code to end with (after --help or bad usage, or when --source cannot be
// read, told on standard error); a file that cannot be read is told and
// left out.
bool LoadCatalogs(TCommandLine &Line, const QStringList &Arguments, const QString &FilesHelp,
                  TLoadedCatalogs &Loaded, int &Exit);

// Whether a file is a language file or a lexicon file (a signature in
// brackets on its first line).
bool IsLanguageFileLayout(const QString &FileName);

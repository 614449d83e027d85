#pragma once

#include "RunMode.h"

#include <QString>
#include <QStringList>

// The options of corvane-setup. Without any the program shows its window
// as it always did.
class TCommandLine
{
public:
    TRunMode mode = rmInteractive;
    // --log FILE: the run's log; empty for the default one in the temp folder
    QString logFile;
    // --download-base LIST (may be given more than once): the download
    // servers, overriding CORVANE_DOWNLOAD_BASE
    QStringList downloadBases;
    bool help = false;
    // why the command line cannot be used; empty when it can
    QString error;

    // Reads the arguments after the program's name.
    static TCommandLine Parse(const QStringList &arguments);
    // What --help prints.
    static QString HelpText();
};

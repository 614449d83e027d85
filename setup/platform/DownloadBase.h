#pragma once

#include <QStringList>

namespace corvane {

// The download servers' base addresses, without trailing slashes, in the
// order to try them: those SetDownloadBases named (the --download-base
// option), else the environment variable CORVANE_DOWNLOAD_BASE (several
// separated by blanks), else the demo download server on this machine
// (scripts/demo_server.py, port 8471).
QStringList ConfiguredDownloadBases();

// Splits a list of bases as the option and the variable give it; empty
// entries are dropped.
QStringList SplitDownloadBases(const QString &list);

// Overrides the environment for the rest of the process; an empty list
// gives the environment back.
void SetDownloadBases(const QStringList &bases);

} // namespace corvane

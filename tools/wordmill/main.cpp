// wordmill: the command-line tool of the Wordmill library, for translators
// and build scripts. One program with sub-commands:
//
//   wordmill convert IN OUT     between the exchange formats, by extension
//   wordmill lint FILE...       faults of translations against their source
//   wordmill stats FILE...      how much of each language is translated
//   wordmill diff OLD NEW       what new design texts add, change and drop
//   wordmill merge OLD NEW LANG brings a language up to new design texts
//   wordmill pseudo SOURCE OUT  a pseudo-language for testing a program
//
// Every command has --help and --json; the exit code is 0 for success, 1
// for findings and 2 for errors.

#include "Command.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The commands: a new one is its file and one line here.
constexpr TToolCommand Commands[] = {
    {"convert", "Convert a language between the library's formats, by extension.", RunConvert},
    {"lint",
     "Check translations against their source: placeholders, accelerators, blanks, "
     "plural forms, superior chain, file layout.",
     RunLint},
    {"stats", "Count translated, inherited, untranslated and fuzzy texts per language and kind.",
     RunStats},
    {"diff", "Show what new design texts add, change and drop, against a language.", RunDiff},
    {"merge", "Update a language to new design texts: changed and dropped ones marked old.",
     RunMerge},
    {"pseudo", "Make a pseudo-language (accented, longer, bracketed texts) from a source.",
     RunPseudo},
};

void printUsage(FILE *to)
{
    std::fputs("Usage: wordmill COMMAND [options] [arguments]\n\nCommands:\n", to);
    for (const TToolCommand &command : Commands)
        std::fprintf(to, "  %-8s %s\n", command.Name, command.Summary);
    std::fputs("\nwordmill COMMAND --help tells a command's options. Exit codes: 0 success, "
               "1 findings, 2 errors.\n",
               to);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"wordmill"_s);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty()) {
        printUsage(stderr);
        return ecError;
    }
    const QString name = arguments.constFirst();
    if (name == u"--help"_s || name == u"-h"_s || name == u"help"_s) {
        printUsage(stdout);
        return ecSuccess;
    }
    for (const TToolCommand &command : Commands)
        if (name == QLatin1StringView(command.Name))
            return command.Run(arguments);
    std::fprintf(stderr, "wordmill: unknown command \"%s\"\n\n", qPrintable(name));
    printUsage(stderr);
    return ecError;
}

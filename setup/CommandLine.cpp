/*
 * Parses the setup program's arguments against one table of options, each holding a name, an
 * optional value placeholder, a function that stores the value into a TCommandLine, and
 * untranslated help text, so parsing and help come from the same entries. Parse walks the
 * arguments and takes a value either after "=" in a long option or from the next argument. It
 * stops at the first error it records. HelpText lists the table and the exit codes of an
 * unattended run, translating each text only when it is shown.
 */
#include "CommandLine.h"

#include "SetupOutcome.h"
#include "platform/DownloadBase.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Uses the "TCommandLine" context, the same one the QT_TRANSLATE_NOOP marks below use, so the
// marked texts are found when translated later.
QString Tr(const char *text)
{
    return QCoreApplication::translate("TCommandLine", text);
}

struct Option
{
    const char16_t *name;
    const char16_t *valueName; // null: the option takes no value
    void (*apply)(TCommandLine &options, const QString &value);
    const char *help;
};

// A different second mode records an error but still takes the new mode; repeating the same mode
// is accepted. Example: "--quiet --passive" sets the error, leaves rmPassive, and ends Parse's
// loop.
void SetMode(TCommandLine &options, TRunMode mode)
{
    if (options.mode != rmInteractive && options.mode != mode)
        options.error = Tr("--quiet and --passive exclude each other");
    options.mode = mode;
}

// The "--help" entry must stay last: Find returns it for the short aliases by position.
const Option Options[] = {
    {u"--quiet", nullptr, [](TCommandLine &o, const QString &) { SetMode(o, rmQuiet); },
     QT_TRANSLATE_NOOP("TCommandLine",
                       "Install without any window (no display needed): the requirements "
                       "check, then every step that is needed, in order; the installers run "
                       "without their own interface.")},
    {u"--passive", nullptr, [](TCommandLine &o, const QString &) { SetMode(o, rmPassive); },
     QT_TRANSLATE_NOOP("TCommandLine",
                       "Like --quiet, but the window shows the progress; nothing is asked.")},
    {u"--log", u"FILE", [](TCommandLine &o, const QString &value) { o.logFile = value; },
     QT_TRANSLATE_NOOP("TCommandLine",
                       "Write the log to FILE (default: Corvane_Setup_<date>_<time>.log in "
                       "the temp folder).")},
    {u"--download-base", u"URLS",
     [](TCommandLine &o, const QString &value) {
         // Each occurrence appends, so repeated --download-base options add their servers in
         // command-line order.
         o.downloadBases.append(corvane::SplitDownloadBases(value));
     },
     QT_TRANSLATE_NOOP("TCommandLine", "Download servers to try in this order, separated by blanks "
                                       "(default: CORVANE_DOWNLOAD_BASE).")},
    {u"--help", nullptr, [](TCommandLine &o, const QString &) { o.help = true; },
     QT_TRANSLATE_NOOP("TCommandLine", "Show this text.")},
};

// Exact, case-sensitive match; "-h", "-?" and "/?" map to the last entry; an unknown name gives
// nullptr.
const Option *Find(const QString &name)
{
    if (name == u"-h"_s || name == u"-?"_s || name == u"/?"_s)
        return &Options[std::size(Options) - 1];
    for (const Option &option : Options) {
        if (name == QStringView(option.name))
            return &option;
    }
    return nullptr;
}

} // namespace

TCommandLine TCommandLine::Parse(const QStringList &arguments)
{
    TCommandLine options;
    // The loop also ends when an apply function has recorded an error.
    for (qsizetype i = 0; i < arguments.size() && options.error.isEmpty(); ++i) {
        QString name = arguments.at(i);
        QString value;
        const qsizetype equals = name.indexOf(u'=');
        // Only long options are split, at the first "=": "--log=a=b.log" gives the name "--log"
        // and the value "a=b.log", while "-h=1" stays whole and is reported as unknown.
        const bool inline_ = name.startsWith(u"--"_s) && equals > 0;
        if (inline_) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        const Option *option = Find(name);
        if (!option) {
            // Quotes the argument as given, with any "=value" still attached.
            options.error = Tr("unknown option %1").arg(arguments.at(i));
            break;
        }
        // Without "=" the next argument is taken whatever it looks like: "--log --quiet" logs to a
        // file named "--quiet". "--log=" passes an empty value.
        if (option->valueName && !inline_) {
            if (i + 1 >= arguments.size()) {
                options.error = Tr("%1 needs a value").arg(name);
                break;
            }
            value = arguments.at(++i);
        } else if (!option->valueName && inline_) {
            options.error = Tr("%1 takes no value").arg(name);
            break;
        }
        option->apply(options, value);
    }
    // Checked after the loop because values accumulate over repeats: the error needs an exact
    // "--download-base" argument and no server from any occurrence.
    if (options.error.isEmpty() && arguments.contains(u"--download-base"_s) &&
        options.downloadBases.isEmpty())
        options.error = Tr("--download-base names no server");
    return options;
}

QString TCommandLine::HelpText()
{
    QString text = Tr("Usage: corvane-setup [options]") + u"\n\n"_s +
                   Tr("Prepares a local trial installation of Corvane. Without options the "
                      "window guides through the steps.") +
                   u"\n\n"_s + Tr("Options:") + u'\n';
    for (const Option &option : Options) {
        QString name = QString::fromUtf16(option.name);
        if (option.valueName)
            name += u' ' + QString::fromUtf16(option.valueName);
        // The name column is padded to 22 characters but never cut, so a longer name pushes its
        // help text right.
        text += u"  "_s + name.leftJustified(22) + u' ' +
                QCoreApplication::translate("TCommandLine", option.help) + u'\n';
    }
    text += u'\n' + Tr("Exit codes of --quiet and --passive:") + u'\n';
    const struct
    {
        int code;
        const char *meaning;
    } codes[] = {
        {TSetupOutcome::ecSuccess, QT_TRANSLATE_NOOP("TCommandLine", "everything is installed")},
        {TSetupOutcome::ecRestartRequired,
         QT_TRANSLATE_NOOP("TCommandLine", "installed; an installer asks for a restart")},
        {TSetupOutcome::ecCancelled, QT_TRANSLATE_NOOP("TCommandLine", "cancelled")},
        {TSetupOutcome::ecFailed,
         QT_TRANSLATE_NOOP("TCommandLine",
                           "a step failed (a download, a verification or an installer)")},
        {TSetupOutcome::ecRequirementsNotMet,
         QT_TRANSLATE_NOOP("TCommandLine",
                           "the machine does not meet the requirements (administrator rights, "
                           "Windows version)")},
        {TSetupOutcome::ecInvalidCommandLine,
         QT_TRANSLATE_NOOP("TCommandLine", "the command line is invalid")},
    };
    // Codes are padded to six columns, e.g. "1602  " before its meaning.
    for (const auto &code : codes)
        text += u"  "_s + QString::number(code.code).leftJustified(6) +
                QCoreApplication::translate("TCommandLine", code.meaning) + u'\n';
    return text;
}

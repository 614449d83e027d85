#include "CommandLine.h"
#include "UnattendedRun.h"
#include "Unit1.h"
#include "fce_import_so.h"
#include "platform/DownloadBase.h"
#include "platform/InstallerPins.h"
#include "platform/RunLog.h"
#include "platform/SetupLog.h"

#include <wordmill/controls/ActivationWatcher.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFont>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

void Print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// What the log notes first: which program, how it was started, where it
// downloads from and what it trusts.
void LogStart(const TCommandLine &options, const QStringList &arguments)
{
    static const char *const modes[] = {"interactive", "passive", "quiet"};
    qCInfo(corvane::lcSetup, "corvane-setup %ls, %s run, arguments: %ls",
           qUtf16Printable(QCoreApplication::applicationVersion()), modes[options.mode],
           qUtf16Printable(arguments.join(u' ')));
    qCInfo(corvane::lcSetup, "Download servers: %ls",
           qUtf16Printable(corvane::CurrentPlatform().DownloadBases().join(u' ')));
    qCInfo(corvane::lcSetup, "Pin file: %ls", qUtf16Printable(corvane::InstallerPinFile()));
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TCommandLine options = TCommandLine::Parse(arguments);

#ifdef Q_OS_WIN
    // A window program has no console; the one it was started from shows
    // what it prints.
    if (options.mode != rmInteractive || options.help || !options.error.isEmpty()) {
        if (AttachConsole(ATTACH_PARENT_PROCESS)) {
            std::freopen("CONOUT$", "w", stdout);
            std::freopen("CONOUT$", "w", stderr);
        }
    }
#endif
    if (!options.error.isEmpty()) {
        Print(stderr, u"corvane-setup: "_s + options.error + u"\n\n"_s + TCommandLine::HelpText());
        return TSetupOutcome::ecInvalidCommandLine;
    }
    if (options.help) {
        Print(stdout, TCommandLine::HelpText());
        return TSetupOutcome::ecSuccess;
    }
#ifndef Q_OS_WIN
    // No window at all: no display is needed either.
    if (options.mode == rmQuiet && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif

    QApplication application(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.4"));
    // The window is designed in Tahoma; where it is missing, a face of
    // similar width keeps the captions inside their buttons.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    wordmill::InstallApplicationActivationWatcher();
    if (!options.downloadBases.isEmpty())
        corvane::SetDownloadBases(options.downloadBases);

    corvane::RunLog log;
    const QString logPath =
        options.logFile.isEmpty()
            ? corvane::RunLog::DefaultPath(GetTempFolder(), QDateTime::currentDateTime())
            : options.logFile;
    QString error;
    if (!log.Open(logPath, error)) {
        Print(stderr, u"corvane-setup: the log %1 cannot be created: %2\n"_s.arg(
                          QDir::toNativeSeparators(logPath), error));
        // An unattended run without its record is no use to whoever reads it.
        if (options.mode != rmInteractive)
            return TSetupOutcome::ecFailed;
    } else if (options.mode == rmQuiet) {
        Print(stdout, u"corvane-setup: log file %1\n"_s.arg(QDir::toNativeSeparators(log.Path())));
    }
    LogStart(options, arguments);

    if (options.mode == rmInteractive) {
        TForm1 Form1;
        Form1.show();
        return application.exec();
    }

    TUnattendedRun::CancelOnSignals();
    TUnattendedRun run(options.mode);
    TForm1 Form1;
    if (options.mode == rmPassive)
        Form1.show();
    const int code = run.Run(Form1);
    if (options.mode == rmQuiet)
        Print(stdout, u"corvane-setup: finished with exit code %1\n"_s.arg(code));
    return code;
}

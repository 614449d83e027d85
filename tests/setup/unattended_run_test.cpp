// corvane-setup itself, run unattended as an administrator would roll it out:
// --quiet without any display, on emulated machines against the demo
// download server (also one that drops connections and answers 503), with
// the exit code and the log file as the only results.

#include "DemoServer.h"
#include "TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// The built setup program, run as a child process.
const QString Program = QStringLiteral(WORDMILL_BINARY_DIR "/setup/corvane-setup");

// A process here ends with 8 bits of its code: the low byte of the Windows
// code (1633 ends as 97); the program prints the whole code.
int ProcessExitCode(int windowsCode)
{
    // For example, 1603 ends as 67 and 3010 as 194, so a child's exit code is compared only with
    // this value.
    return windowsCode & 0xff;
}

// An installer the run downloads: its server path and the name its exit code is logged under.
// LocalDB's code appears under msiexec, the program that runs its package.
struct Installer
{
    const char16_t *path; // on the download server
    const char16_t *file; // the name the log gives its exit code under
};

// What a run on a machine with nothing installed downloads and starts.
const Installer Installers[] = {
    {u"/data/sqllocaldb/netframe/dotnetfx40_full_x86_x64.exe", u"dotnetfx40_full_x86_x64.exe"},
    {u"/data/sqllocaldb/nativeclient/64bit/sqlncli.msi", u"sqlncli.msi"},
    {u"/data/sqllocaldb/64bit/sqllocaldb.msi", u"msiexec"},
    {u"/data/crv/crvsetup.exe", u"crvsetup.exe"},
};

// The positional cases below fill these fields in declaration order.
struct RunCase
{
    const char *name;
    // The test replaces the placeholders before passing the arguments on.
    QStringList arguments; // %dead: a server nobody listens on, %demo: the demo server
    // Options handed to the demo server when it starts.
    QStringList serverFaults;
    // machine.ini [windows] values, and a file that stands where the
    // application's installer wants its folder
    QList<QPair<QString, QVariant>> machine;
    // When set, a plain file takes the place of the profile's Program Files folder.
    bool blockProgramFiles = false;
    int exitCode;
    // installers the log must show with these exit codes (none: not run)
    QList<QPair<int, int>> installerExits; // index into Installers, code
    QStringList logLines;                  // further text the log must hold
    friend void PrintTo(const RunCase &c, std::ostream *os) { *os << c.name; }
};

class UnattendedRunTest : public testing::TestWithParam<RunCase>
{
protected:
    // Starts a server with the case's faults and writes a profile that is an administrator unless
    // the case overrides windows/admin.
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(Program).isExecutable()) << qPrintable(Program);
        server.Start(GetParam().serverFaults);
        ASSERT_FALSE(server.Base().isEmpty()) << "the demo server did not start";
        profile = dir.filePath(u"machine profile"_s);
        ASSERT_TRUE(QDir().mkpath(profile + u"/temp"_s));
        // QSettings writes the ini when SetUp returns, before any run reads it.
        QSettings ini(profile + u"/machine.ini"_s, QSettings::IniFormat);
        ini.setValue(u"windows/admin"_s, true);
        for (const auto &[key, value] : GetParam().machine)
            ini.setValue(u"windows/"_s + key, value);
    }
    void TearDown() override { server.Stop(); }

    // Runs the program unattended; its exit code, its output in output.
    int Run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display of any kind: --quiet must not need one.
        for (const char16_t *name : {u"DISPLAY", u"WAYLAND_DISPLAY", u"QT_QPA_PLATFORM"})
            environment.remove(QString::fromUtf16(name));
        environment.insert(u"CORVANE_MACHINE_PROFILE"_s, profile);
        environment.insert(u"CORVANE_DOWNLOAD_BASE"_s, server.Base());
        environment.insert(u"CORVANE_DEMO_STEP_SECONDS"_s, u"0"_s);
        environment.insert(u"CORVANE_RETRY_DELAY_MS"_s, u"10"_s);
        for (const char16_t *name :
             {u"HOME", u"XDG_CONFIG_HOME", u"XDG_CACHE_HOME", u"XDG_DATA_HOME"})
            environment.insert(QString::fromUtf16(name), dir.filePath(u"home"_s));
        process.setProcessEnvironment(environment);
        process.start(Program, arguments);
        // Waits up to two minutes for the program to end.
        EXPECT_TRUE(process.waitForFinished(120000)) << "the program did not end";
        output = QString::fromLocal8Bit(process.readAllStandardOutput());
        errors = QString::fromLocal8Bit(process.readAllStandardError());
        // A crash gives -1, which no ProcessExitCode value equals, since those range from 0 to
        // 255.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString ReadLog(const QString &path)
    {
        QFile file(path);
        // A missing log reads as empty, which makes the content checks fail.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
    DemoServer server;
    QString profile;
    QString output;
    QString errors;
};

TEST_P(UnattendedRunTest, ExitCodeAndLogTellWhatHappened)
{
    const RunCase &c = GetParam();
    if (c.blockProgramFiles) {
        // An empty file stands where the application's installer wants its folder.
        QFile blocker(profile + u"/Program Files"_s);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QString dead;
    {
        // The listener takes a free local port and closes it at the end of the block, so a base on
        // that port gets its connections refused.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        dead = u"http://127.0.0.1:%1"_s.arg(closed.serverPort());
    }
    const QString logPath = dir.filePath(u"setup log/run.log"_s);
    QDir().mkpath(QFileInfo(logPath).absolutePath());
    // The log goes into a folder whose name has a space. The folder is created first, because a
    // missing folder makes the log fail to open.
    QStringList arguments{u"--quiet"_s, u"--log"_s, logPath};
    for (const QString &argument : c.arguments)
        arguments.append(
            QString(argument).replace(u"%dead"_s, dead).replace(u"%demo"_s, server.Base()));

    const int code = Run(arguments);

    const QString log = ReadLog(logPath);
    // Compares only the low byte the process keeps, printing stderr and the log on failure.
    EXPECT_EQ(code, ProcessExitCode(c.exitCode)) << qPrintable(errors) << qPrintable(log);
    // The demo installers' own output comes between the two lines.
    EXPECT_TRUE(output.startsWith(u"corvane-setup: log file "_s + logPath + u'\n'))
        << qPrintable(output);
    // The printed line carries the whole code, for example 1603 and not 67.
    EXPECT_TRUE(output.endsWith(u"corvane-setup: finished with exit code "_s +
                                QString::number(c.exitCode) + u'\n'))
        << qPrintable(output);
    // For each installer expected to run, the log must show its download from the demo base and
    // the exit code it ended with.
    for (const auto &[index, exit] : c.installerExits) {
        const Installer &installer = Installers[index];
        EXPECT_TRUE(
            log.contains(u"Downloaded "_s + server.Base() + QString::fromUtf16(installer.path)))
            << qPrintable(QString::fromUtf16(installer.path));
        EXPECT_TRUE(log.contains(QString::fromUtf16(installer.file) + u" ended with exit code "_s +
                                 QString::number(exit)))
            << qPrintable(QString::fromUtf16(installer.file));
    }
    for (const QString &line : c.logLines)
        EXPECT_TRUE(log.contains(QString(line).replace(u"%dead"_s, dead)))
            << qPrintable(line) << "\n"
            << qPrintable(log);
    EXPECT_TRUE(log.contains(u"Finished with exit code "_s + QString::number(c.exitCode)));
    // Windows Installer's own logs lie beside the run's.
    if (c.exitCode == 0) {
        for (const char16_t *package : {u"sqlncli.msi", u"sqllocaldb.msi"})
            EXPECT_TRUE(
                ReadLog(dir.filePath(u"setup log/run_"_s + QString::fromUtf16(package) + u".log"_s))
                    .contains(u"the action ended with exit code 0"_s))
                << qPrintable(QString::fromUtf16(package));
    }
}

// AnInstallerThatFailsEndsTheRun blocks Program Files, so the demo application installer ends with
// 1 and the run with 1603. The cases with unmet requirements end with 1633 and run no installer.
// The last case lists a dead base before the demo one and makes the server drop a download and
// fail once with 503, and every installer still succeeds.
const RunCase runCases[] = {
    {"NothingInstalledInstallsAllThreeSteps",
     {},
     {},
     {},
     false,
     0,
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
     {u"Windows Installer logs sqllocaldb.msi into "_s}},
    {"AnInstallerThatFailsEndsTheRun",
     {},
     {},
     {},
     true,
     1603,
     {{0, 0}, {1, 0}, {2, 0}, {3, 1}},
     {u"The installer crvsetup.exe ended with exit code 1."_s}},
    {"WithoutAdministratorRights",
     {},
     {},
     {{u"admin"_s, false}},
     false,
     1633,
     {},
     {u"IsAdministrator(): false"_s}},
    {"OnWindowsXp",
     {},
     {},
     {{u"major"_s, 5}, {u"minor"_s, 1}},
     false,
     1633,
     {},
     {u"GetWindowsName(): \"Windows XP\""_s}},
    {"DeadMirrorAndAFaultyServer",
     {u"--download-base"_s, u"%dead %demo"_s},
     {u"--drop-at"_s, u"0.4"_s, u"--fail-once"_s, u"503"_s},
     {},
     false,
     0,
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
     {u"Download of %dead/data/sqllocaldb/netframe/dotnetfx40_full_x86_x64.exe failed"_s,
      u"HTTP status 503"_s, u"resumed from byte"_s}},
};

INSTANTIATE_TEST_SUITE_P(Machines, UnattendedRunTest, testing::ValuesIn(runCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Without --log, the log lands as a time-stamped file in the profile's temp folder, which the
// first output line names. The profile is no administrator, so the run ends early with 1633.
TEST(UnattendedRun, WithoutLogOptionTheLogGoesToTheTempFolder)
{
    DemoServer server;
    server.Start();
    QTemporaryDir dir;
    const QString profile = dir.filePath(u"profile"_s);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.insert(u"CORVANE_MACHINE_PROFILE"_s, profile);
    environment.insert(u"CORVANE_DEMO_STEP_SECONDS"_s, u"0"_s);
    for (const char16_t *name : {u"HOME", u"XDG_CONFIG_HOME", u"XDG_CACHE_HOME", u"XDG_DATA_HOME"})
        environment.insert(QString::fromUtf16(name), dir.filePath(u"home"_s));
    process.setProcessEnvironment(environment);
    // The machine of the profile is no administrator: over at once.
    ASSERT_TRUE(QDir().mkpath(profile));
    QSettings(profile + u"/machine.ini"_s, QSettings::IniFormat)
        .setValue(u"windows/admin"_s, false);
    process.start(Program, {u"--quiet"_s});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), ProcessExitCode(1633));
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Matches the first output line and captures the log path, whose name follows the pattern
    // Corvane_Setup_yyyyMMdd_HHmmss.log.
    static const QRegularExpression logLine(
        u"^corvane-setup: log file (.*/temp/Corvane_Setup_\\d{8}_\\d{6}\\.log)\\n"_s);
    const QRegularExpressionMatch match = logLine.match(output);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(output);
    // The log must lie inside the profile and exist as a file.
    EXPECT_TRUE(match.captured(1).startsWith(profile));
    EXPECT_TRUE(QFileInfo(match.captured(1)).isFile());
    server.Stop();
}

// The options that end the program before it does anything.
struct OptionCase
{
    const char *name;
    QStringList arguments;
    int exitCode;
    const char16_t *stdoutHas;
    const char16_t *stderrHas;
    friend void PrintTo(const OptionCase &c, std::ostream *os) { *os << c.name; }
};

class OptionRunTest : public testing::TestWithParam<OptionCase>
{
};

// No display is available here either, so help and option errors must be answered without one.
TEST_P(OptionRunTest, AnswersWithoutADisplay)
{
    const OptionCase &c = GetParam();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(environment);
    process.start(Program, c.arguments);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), ProcessExitCode(c.exitCode));
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardOutput())
                    .contains(QString::fromUtf16(c.stdoutHas)));
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .contains(QString::fromUtf16(c.stderrHas)));
}

// Help ends with 0 and lists --quiet and the exit codes. An unknown option, --log without a file,
// or --quiet together with --passive ends with 1639 and says why on stderr.
const OptionCase optionCases[] = {
    {"Help", {u"--help"_s}, 0, u"  --quiet ", u""},
    {"HelpListsTheExitCodes",
     {u"-h"_s},
     0,
     u"  1633  the machine does not meet the requirements",
     u""},
    {"UnknownOption", {u"--silent"_s}, 1639, u"", u"corvane-setup: unknown option --silent"},
    {"LogWithoutFile", {u"--quiet"_s, u"--log"_s}, 1639, u"", u"--log needs a value"},
    {"QuietAndPassive", {u"--quiet"_s, u"--passive"_s}, 1639, u"", u"exclude each other"},
};

INSTANTIATE_TEST_SUITE_P(Options, OptionRunTest, testing::ValuesIn(optionCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

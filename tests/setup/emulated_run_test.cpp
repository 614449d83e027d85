/*
 * Runs real child processes through EmulatedPlatform::RunAndWait from a profile folder whose path
 * contains a space. The tests check that RunAndWait serves the event loop while it waits, passes
 * the working directory, the profile variable and the arguments to the child, and returns false
 * quickly when nothing can be started. The msiexec helper is tested twice: through RunAndWait,
 * where installing the demo LocalDB package must create the LocalDB registry key, and directly
 * through QProcess, where each kind of bad call must give its own exit code.
 */
#include "platform/EmulatedPlatform.h"

#include "TestPrinters.h"
#include "fce_import_so.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;
using corvane::EmulatedPlatform;

namespace {

// The demo server's web root, found from the test data folder fixed at build time.
const QString DemoRoot =
    QDir::cleanPath(QStringLiteral(WORDMILL_TEST_DATA "/../../setup/demo/www"));
const QString Msiexec = QStringLiteral(WORDMILL_BINARY_DIR "/setup/msiexec");

void WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A missing file reads as a marker text, so a failed comparison shows why instead of showing
// nothing.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A machine whose profile path contains spaces, as a user's temp folder may.
class RunTest : public testing::Test
{
protected:
    // Members are built in declaration order: dir first, then machine inside it, then temp from
    // machine, so reordering the fields would use them before they exist.
    RunTest() : machine(dir.filePath(u"machine profile"_s)), temp(machine.GetTempFolder()) {}

    QTemporaryDir dir;
    EmulatedPlatform machine;
    QString temp;
};

TEST_F(RunTest, WaitsForTheChildWhileTheEventQueueIsServed)
{
    // Written as a download leaves it: without the executable bits.
    const QString installer = temp + u"setup.exe"_s;
    // The script writes into its working directory, so the result file lands in temp only if
    // RunAndWait started it there.
    WriteFile(installer, "#!/bin/sh\nsleep 0.5\necho finished > \"$PWD/result\"\n");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A 20 ms timer that can only fire while the event loop runs during the wait.
    timer.start(20);
    QElapsedTimer clock;
    clock.start();

    EXPECT_TRUE(machine.RunAndWait(installer, QString(), QString(), 1, temp));

    // The script sleeps 500 ms; 450 leaves room for timer coarseness, and at least 5 ticks prove
    // the event queue was served in that time.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(ReadFile(temp + u"result"_s), QByteArray("finished\n"));
}

TEST_F(RunTest, ChildRunsInTheDirectoryWithTheMachineProfile)
{
    const QString work = dir.filePath(u"work dir"_s);
    QDir().mkpath(work);
    WriteFile(temp + u"report.exe"_s,
              "#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$PWD\" \"$CORVANE_MACHINE_PROFILE\" \"$1\" "
              "> report\n");
    // The quotes in the parameter string make one argument, which reaches the child without them.
    EXPECT_TRUE(
        machine.RunAndWait(temp + u"report.exe"_s, u"\"first argument\""_s, QString(), 1, work));
    const QStringList lines = QString::fromUtf8(ReadFile(work + u"/report"_s)).split(u'\n');
    ASSERT_GE(lines.size(), 3);
    // Canonical paths are compared because the shell's PWD and the given path may reach the same
    // folder by different spellings.
    EXPECT_EQ(QFileInfo(lines.at(0)).canonicalFilePath(), QFileInfo(work).canonicalFilePath());
    EXPECT_EQ(lines.at(1), machine.ProfileFolder());
    EXPECT_EQ(lines.at(2), u"first argument"_s);
}

// A program path under temp, the bytes to write there, and a working directory relative to the
// test folder, where nullptr means temp.
struct StartFailureCase
{
    const char *name;
    const char16_t *file;
    QByteArray content; // written to the file when not empty
    const char16_t *directory;
};

// A failing row is printed by its name.
void PrintTo(const StartFailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class StartFailureTest : public RunTest, public testing::WithParamInterface<StartFailureCase>
{
};

TEST_P(StartFailureTest, NothingStartedGivesFalse)
{
    const StartFailureCase &c = GetParam();
    const QString file = temp + QString::fromUtf16(c.file);
    if (!c.content.isEmpty())
        WriteFile(file, c.content);
    // The copy gives both branches of the conditional the same type.
    const QString directory =
        c.directory ? dir.filePath(QString::fromUtf16(c.directory)) : QString(temp);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(machine.RunAndWait(file, QString(), QString(), 1, directory));
    // Failing to start must not be mistaken for a long-running child, so the call has to return
    // within 5 seconds.
    EXPECT_LT(clock.elapsed(), 5000);
}

// A missing file, a file of random bytes and a valid script in a missing working directory must
// each make RunAndWait return false.
const StartFailureCase startFailureCases[] = {
    {"MissingFile", u"gone.exe", {}, nullptr},
    {"NotAProgram", u"data.exe", QByteArray("\x01\x02\x03 not a program"), nullptr},
    {"MissingWorkingDirectory", u"ok.exe", "#!/bin/sh\nexit 0\n", u"no such dir"},
};

INSTANTIATE_TEST_SUITE_P(Runs, StartFailureTest, testing::ValuesIn(startFailureCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The msiexec helper, called the way the LocalDB step calls it.
struct MsiexecCase
{
    const char *name;
    const char16_t *parameters; // %1: the package path
};

// A failing row is printed by its name.
void PrintTo(const MsiexecCase &c, std::ostream *os)
{
    *os << c.name;
}

class MsiexecTest : public RunTest, public testing::WithParamInterface<MsiexecCase>
{
};

TEST_P(MsiexecTest, InstallsTheLocalDbPackageFromAFolderWithSpaces)
{
    // Set for the rest of the process, since it is never restored.
    qputenv("CORVANE_DEMO_STEP_SECONDS", "0");
    const QString package = temp + u"sqllocaldb.msi"_s;
    ASSERT_TRUE(QFile::copy(DemoRoot + u"/data/sqllocaldb/64bit/sqllocaldb.msi"_s, package));
    ASSERT_FALSE(machine.RegistryKeyExists(corvane::LocalDbKey.toString()));

    // The bare name msiexec is passed, so RunAndWait must resolve it to the helper, which records
    // the LocalDB key in the machine's registry.
    EXPECT_TRUE(machine.RunAndWait(
        u"msiexec"_s, QString::fromUtf16(GetParam().parameters).arg(package), QString(), 1, temp));
    EXPECT_TRUE(machine.RegistryKeyExists(corvane::LocalDbKey.toString()));
}

// The package path lies inside the spaced profile folder, so the unquoted row checks that a path
// with spaces still arrives whole.
const MsiexecCase msiexecCases[] = {
    {"QuotedPath", u"/i \"%1\""},
    {"UnquotedPath", u"/i %1"},
    {"QuietOptionsAfterThePath", u"/i \"%1\" /qn /norestart"},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, MsiexecTest, testing::ValuesIn(msiexecCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Command-line arguments for the helper, the package bytes to write (none when empty) and the exit
// code expected.
struct HelperExitCase
{
    const char *name;
    QStringList arguments; // %1 in an argument: the file below
    QByteArray file;
    int exitCode;
};

// A failing row is printed by its name.
void PrintTo(const HelperExitCase &c, std::ostream *os)
{
    *os << c.name;
}

class MsiexecExitTest : public testing::TestWithParam<HelperExitCase>
{
};

// The helper runs directly, without RunAndWait, so only its exit code is checked.
TEST_P(MsiexecExitTest, ExitsWithTheInstallerCode)
{
    const HelperExitCase &c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"package.msi"_s);
    if (!c.file.isEmpty())
        WriteFile(file, c.file);
    QStringList arguments;
    // Every %1 in an argument is replaced, so an argument such as %1.missing/package.log also
    // points next to the package.
    for (const QString &argument : c.arguments)
        arguments.append(QString(argument).replace(u"%1"_s, file));
    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"CORVANE_MACHINE_PROFILE"_s, dir.filePath(u"profile"_s));
    helper.setProcessEnvironment(environment);
    helper.start(Msiexec, arguments);
    // A hung helper fails the test after 10 seconds instead of blocking the suite.
    ASSERT_TRUE(helper.waitForFinished(10000));
    EXPECT_EQ(helper.exitCode(), c.exitCode);
}

// A package's own exit code is passed on, and a file without the corvane-msi-package marker line
// is refused. A missing package, a missing /i, a /l*v without a file and a log folder that does
// not exist each give their own code.
const HelperExitCase helperExitCases[] = {
    {"Installed", {u"/i"_s, u"%1"_s}, "#!/bin/sh\n# corvane-msi-package: demo\nexit 0\n", 0},
    {"ActionFails", {u"/i"_s, u"%1"_s}, "#!/bin/sh\n# corvane-msi-package: demo\nexit 3\n", 3},
    {"NoPackageOption", {u"/qn"_s}, {}, 64},
    {"PackageMissing", {u"/i"_s, u"%1"_s}, {}, 66},
    {"NotAPackage", {u"/i"_s, u"%1"_s}, "#!/bin/sh\nexit 0\n", 65},
    {"LogIntoAFolderThatIsMissing",
     {u"/i"_s, u"%1"_s, u"/l*v"_s, u"%1.missing/package.log"_s},
     "#!/bin/sh\n# corvane-msi-package: demo\nexit 0\n",
     74},
    {"LogOptionWithoutFile", {u"/i"_s, u"%1"_s, u"/l*v"_s}, {}, 64},
};

INSTANTIATE_TEST_SUITE_P(Helper, MsiexecExitTest, testing::ValuesIn(helperExitCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

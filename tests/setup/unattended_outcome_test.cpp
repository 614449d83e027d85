// The unattended driver on the in-memory machine: which buttons it presses,
// which options the installers get, and the exit code each outcome gives.

#include "UnattendedRun.h"

#include "Form1Fixture.h"
#include "TestPrinters.h"
#include "fce_import_so.h"

#include <ostream>

using namespace Qt::StringLiterals;

namespace {

using corvane::FakePlatform;

// Paths in the in-memory machine's temp folder, where the installers are expected to land and from
// where they are started.
const QString Temp = u"C:\\Users\\tester\\AppData\\Local\\Temp\\"_s;
const QString NetFramework = Temp + u"dotnetfx40_full_x86_x64.exe"_s;
const QString NativeClient = Temp + u"sqlncli.msi"_s;
const QString Application = Temp + u"crvsetup.exe"_s;

// The cases use designated initializers, so each sets only what differs from an administrator on
// Windows 6.1 with nothing installed and every installer succeeding.
struct OutcomeCase
{
    const char *name;
    TRunMode mode;
    bool administrator = true;
    quint32 minorVersion = 1; // of Windows 6.x
    bool localDb = false;
    // exit codes of the installers; an installer that succeeds leaves its key
    quint32 netFrameworkExit = 0;
    quint32 applicationExit = 0;
    bool applicationDownloadFails = false;
    bool cancelWhileDownloadingTheApplication = false;
    int exitCode = 0;
    // what was started, in order: file and parameters
    QList<QPair<QString, QString>> runs{};
    friend void PrintTo(const OutcomeCase &c, std::ostream *os) { *os << c.name; }
};

// Form1Fixture supplies the fake machine and the form; the case comes in as the test parameter.
class UnattendedOutcomeTest : public Form1Fixture, public testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(UnattendedOutcomeTest, PressesTheOfferedStepsAndEndsWithItsCode)
{
    const OutcomeCase &c = GetParam();
    machine->SetAdministrator(c.administrator);
    machine->SetWindowsVersion(2, 6, c.minorVersion);
    if (c.localDb)
        machine->AddRegistryKey(corvane::LocalDbKey.toString());
    // Builds a run effect that adds the installer's registry key on exit code 0 or 3010, so later
    // steps see the component as installed. Any other code leaves no key, and the effect reports
    // the code as the exit.
    const auto leaves = [this](QStringView key, quint32 code) {
        return [this, key, code](const FakePlatform::RunCall &) {
            if (code == 0 || code == 3010)
                machine->AddRegistryKey(key.toString());
            return corvane::RunResult::Exited(code);
        };
    };
    machine->SetRunEffect(NetFramework, leaves(corvane::NetFramework4Key, c.netFrameworkExit));
    machine->SetRunEffect(NativeClient, leaves(corvane::NativeClientKey, 0));
    // LocalDB is started through msiexec, so its effect is bound to that name rather than to the
    // package path.
    machine->SetRunEffect(u"msiexec"_s, leaves(corvane::LocalDbKey, 0));
    machine->SetRunEffect(Application, FakePlatform::ExitsWith(c.applicationExit));

    TUnattendedRun run(c.mode);
    FakePlatform::DownloadScript application;
    application.fails = c.applicationDownloadFails;
    // Three progress reports for the application download. Index 1 comes before the report of 50
    // of 100, so a cancelling case cancels midway.
    application.notifications = {{10, 100}, {50, 100}, {100, 100}};
    application.beforeNotification = [&](int i) {
        if (c.cancelWhileDownloadingTheApplication && i == 1)
            run.Cancel();
    };
    machine->SetDownloadScript(machine->DownloadBase() + u"/data/crv/crvsetup.exe"_s, application);

    // Run presses the form's buttons and returns the exit code. Afterwards every started program
    // is compared, in order and with its parameters, against the case.
    EXPECT_EQ(run.Run(Form()), c.exitCode);

    QList<QPair<QString, QString>> runs;
    for (const FakePlatform::RunCall &call : machine->Runs())
        runs.append({call.fileName, call.parameters});
    EXPECT_EQ(runs, c.runs);
}

const QString QuietPackage = u"/qn /norestart"_s;

// Quiet mode passes /q to .NET and /qn to the packages, and passive mode passes /passive; each
// package also gets a verbose log next to its path. A failing .NET installer still lets the native
// client run but stops LocalDB and the application. A failing application installer with code 2
// ends the run with 1603 and cancelling ends it with 1602. Unmet requirements end it with 1633
// before anything starts.
const OutcomeCase outcomeCases[] = {
    {.name = "QuietOnAnEmptyMachine",
     .mode = rmQuiet,
     .runs = {{NetFramework, u"/q /norestart"_s},
              {NativeClient, u"/l*v \""_s + NativeClient + u".log\" /qn /norestart"_s},
              {u"msiexec"_s, u"/i \""_s + Temp + u"sqllocaldb.msi\" /l*v \""_s + Temp +
                                 u"sqllocaldb.msi.log\" /qn /norestart"_s},
              {Application, QString()}}},
    {.name = "PassiveOnAnEmptyMachine",
     .mode = rmPassive,
     .runs = {{NetFramework, u"/passive /norestart"_s},
              {NativeClient, u"/l*v \""_s + NativeClient + u".log\" /passive /norestart"_s},
              {u"msiexec"_s, u"/i \""_s + Temp + u"sqllocaldb.msi\" /l*v \""_s + Temp +
                                 u"sqllocaldb.msi.log\" /passive /norestart"_s},
              {Application, QString()}}},
    {.name = "DatabaseAlreadyThereOnlyTheApplication",
     .mode = rmQuiet,
     .localDb = true,
     .runs = {{Application, QString()}}},
    {.name = "RestartAskedFor",
     .mode = rmQuiet,
     .netFrameworkExit = 3010,
     .exitCode = 3010,
     .runs = {{NetFramework, u"/q /norestart"_s},
              {NativeClient, u"/l*v \""_s + NativeClient + u".log\" /qn /norestart"_s},
              {u"msiexec"_s, u"/i \""_s + Temp + u"sqllocaldb.msi\" /l*v \""_s + Temp +
                                 u"sqllocaldb.msi.log\" /qn /norestart"_s},
              {Application, QString()}}},
    {.name = "PrerequisiteFailsAndNothingFollows",
     .mode = rmQuiet,
     .netFrameworkExit = 1603,
     .exitCode = 1603,
     .runs = {{NetFramework, u"/q /norestart"_s},
              {NativeClient, u"/l*v \""_s + NativeClient + u".log\" /qn /norestart"_s}}},
    {.name = "ApplicationInstallerFails",
     .mode = rmQuiet,
     .localDb = true,
     .applicationExit = 2,
     .exitCode = 1603,
     .runs = {{Application, QString()}}},
    {.name = "ApplicationDownloadFails",
     .mode = rmQuiet,
     .localDb = true,
     .applicationDownloadFails = true,
     .exitCode = 1603},
    {.name = "CancelledDuringADownload",
     .mode = rmQuiet,
     .localDb = true,
     .cancelWhileDownloadingTheApplication = true,
     .exitCode = 1602},
    {.name = "NoAdministrator", .mode = rmQuiet, .administrator = false, .exitCode = 1633},
    {.name = "WindowsTooNew", .mode = rmQuiet, .minorVersion = 3, .exitCode = 1633},
};

INSTANTIATE_TEST_SUITE_P(Runs, UnattendedOutcomeTest, testing::ValuesIn(outcomeCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

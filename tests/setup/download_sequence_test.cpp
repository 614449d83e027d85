/*
 * Drives the installer window through its download steps on a fake machine. Each test scripts a
 * URL's download on FakePlatform (progress notifications, a failure with its message, the
 * delivered content), clicks buttons by object name, and then checks the message boxes, status
 * bar, progress bar, step buttons, recorded downloads and recorded runs. A download can fail, be
 * cancelled before or after its last notification, be refused by its pin, or move to another
 * mirror. PrepareStepThree is the usual start: it puts the database key in the registry and
 * enables only the third step.
 */
#include "Unit1.h"

#include "Form1Fixture.h"
#include "TestPrinters.h"
#include "fce_import_so.h"
#include "platform/InstallerPins.h"
#include "platform/RunLog.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using corvane::FakePlatform;

// Installer paths under the download base; Url() puts the machine's base in front of them.
const QString ApplicationPath = u"/data/crv/crvsetup.exe"_s;
const QString NetFrameworkPath = u"/data/sqllocaldb/netframe/dotnetfx40_full_x86_x64.exe"_s;
const QString NativeClientPath = u"/data/sqllocaldb/nativeclient/64bit/sqlncli.msi"_s;
const QString LocalDbPath = u"/data/sqllocaldb/64bit/sqllocaldb.msi"_s;

// The download error box as the window composes it on an English system.
QString ErrorText(const QString &kind, const QString &message)
{
    // Joins the error's kind, its message and the fixed advice. For example, kind "Exception" and
    // message "m" give "Exception with message: m This error occurred ...".
    return kind + u" with message: "_s + message +
           u" This error occurred during the download. Can not continue. You can try again "
           u"later."_s;
}

class DownloadSequenceTest : public Form1Fixture
{
protected:
    QString Url(const QString &path) { return machine->DownloadBase() + path; }

    // Step 3 ready to run on a machine with the database.
    void PrepareStepThree()
    {
        // With the database key present and only step 3 enabled, clicking instalovat3b downloads
        // and runs the application's installer.
        machine->AddRegistryKey(corvane::LocalDbKey.toString());
        SetSteps({false, false, true});
    }
};

TEST_F(DownloadSequenceTest, FailedDownloadIsReportedAndItsInstallerSkipped)
{
    PrepareStepThree();
    FakePlatform::DownloadScript script;
    // One notification of 30 of 120 before the failure; the bar must keep those numbers.
    script.notifications = {{30, 120}};
    script.fails = true;
    machine->SetDownloadScript(Url(ApplicationPath), script);

    Click(u"instalovat3b"_s);

    const QString message = u"Error downloading URL: "_s + Url(ApplicationPath);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(),
              (ShownBox{ErrorText(u"Exception"_s, message), u"error"_s, QMessageBox::Critical}));
    EXPECT_EQ(StatusBar()->currentMessage(), message);
    EXPECT_FALSE(Button(u"zrusitb"_s)->isEnabled());
    EXPECT_TRUE(machine->Runs().isEmpty());
    // The bar keeps where the download stopped; the step stays disabled.
    EXPECT_EQ(ProgressBar()->maximum(), 120);
    EXPECT_EQ(ProgressBar()->value(), 30);
    EXPECT_FALSE(Button(u"instalovat3b"_s)->isEnabled());
}

TEST_F(DownloadSequenceTest, ErrorBoxNamesTheKindAndMessageOfTheError)
{
    // The 64-bit probe is asked when the download starts; its error is
    // reported like a download error, under its own kind.
    machine->AddRegistryKey(corvane::NetFramework4Key.toString());
    machine->AddRegistryKey(corvane::NativeClientKey.toString());
    // The probe fails with kind EOSError. The first box shows that kind in place of "Exception",
    // and no download is attempted.
    machine->SetWow64Error(u"Access is denied"_s, u"EOSError"_s);
    SetSteps({false, true, false});

    Click(u"instalovat2b"_s);

    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0).text, ErrorText(u"EOSError"_s, u"Access is denied"_s));
    EXPECT_EQ(boxes.at(1), ItemBox(15, 2));
    EXPECT_TRUE(machine->Downloads().isEmpty());
    EXPECT_TRUE(machine->Runs().isEmpty());
}

TEST_F(DownloadSequenceTest, StepOneGoesOnAfterAFailedDownloadAndReportsTwice)
{
    SetSteps({true, false, false});
    FakePlatform::DownloadScript failing;
    failing.fails = true;
    failing.errorMessage = u"Unable to load urlmon.dll"_s;
    machine->SetDownloadScript(Url(NetFrameworkPath), failing);
    // Running the native client installer adds its registry key and exits with 0, so the step can
    // go on past the failed download.
    machine->SetRunEffect(machine->GetTempFolder() + u"sqlncli.msi"_s,
                          [this](const FakePlatform::RunCall &) {
                              machine->AddRegistryKey(corvane::NativeClientKey.toString());
                              return corvane::RunResult::Exited(0);
                          });

    Click(u"instalovat1b"_s);

    ASSERT_EQ(machine->Downloads().size(), 2);
    EXPECT_EQ(machine->Downloads().at(1).url, Url(NativeClientPath));
    ASSERT_EQ(machine->Runs().size(), 1);
    EXPECT_EQ(machine->Runs().first().fileName, machine->GetTempFolder() + u"sqlncli.msi"_s);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0), (ShownBox{ErrorText(u"Exception"_s, u"Unable to load urlmon.dll"_s),
                                     Item(8), QMessageBox::Critical}));
    EXPECT_EQ(boxes.at(1), ItemBox(10, 2));
    // The steps' enabled states are unchanged, and the status bar is cleared.
    EXPECT_EQ(Steps(), (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(StatusBar()->currentMessage(), QString());
}

TEST_F(DownloadSequenceTest, CancelStopsTheDownloadAtTheNextNotification)
{
    PrepareStepThree();
    QList<int> reached;
    FakePlatform::DownloadScript script;
    script.notifications = {{10, 100}, {20, 100}, {30, 100}, {40, 100}};
    // Runs before notification i. At i == 1 the click is only queued; the handler processes it
    // while delivering notification 1 (20 of 100), then sees the cancel. That is why notification
    // 2 is never reached and the bar stays at 20.
    script.beforeNotification = [&](int i) {
        reached.append(i);
        // The user's click waits in the event queue; the progress handler
        // serves it and then sees the cancel.
        if (i == 1)
            QMetaObject::invokeMethod(Button(u"zrusitb"_s), "click", Qt::QueuedConnection);
    };
    machine->SetDownloadScript(Url(ApplicationPath), script);

    Click(u"instalovat3b"_s);

    EXPECT_EQ(reached, (QList<int>{0, 1}));
    const QString message = u"Error downloading URL: "_s + Url(ApplicationPath);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().text, ErrorText(u"Exception"_s, message));
    EXPECT_EQ(StatusBar()->currentMessage(), message);
    EXPECT_FALSE(Button(u"zrusitb"_s)->isEnabled());
    EXPECT_TRUE(machine->Runs().isEmpty());
    EXPECT_EQ(ProgressBar()->value(), 20);
}

// A machine on which the user presses "cancel" after a download's last
// progress notification, just before the download completes.
class LateCancelMachine : public FakePlatform
{
public:
    std::function<void()> afterLastNotification;
    // Calls the fake download, then the hook, so the cancel arrives after every notification has
    // been handled but before the step sees the result.
    corvane::DownloadReport Download(const corvane::DownloadRequest &request,
                                     const corvane::DownloadProgressHandler &onProgress,
                                     QObject *sender) override
    {
        const corvane::DownloadReport report = FakePlatform::Download(request, onProgress, sender);
        if (afterLastNotification)
            afterLastNotification();
        return report;
    }
};

TEST_F(DownloadSequenceTest, CancelAfterTheLastNotificationHasNoEffect)
{
    auto late = std::make_unique<LateCancelMachine>();
    late->afterLastNotification = [this] { Click(u"zrusitb"_s); };
    // The raw pointer is taken before ownership moves to SetPlatform, so the fixture's machine
    // points at the new platform.
    machine = late.get();
    corvane::SetPlatform(std::move(late));
    PrepareStepThree();

    Click(u"instalovat3b"_s);

    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(machine->Runs().size(), 1);
    // The cancel came too late to matter: the installer ran once and the status shows the finished
    // step.
    EXPECT_EQ(StatusBar()->currentMessage(), Item(17));
    EXPECT_FALSE(Button(u"zrusitb"_s)->isEnabled());
}

TEST_F(DownloadSequenceTest, CloseDuringAStepTakesEffectWhenTheStepIsOver)
{
    PrepareStepThree();
    bool visibleMeanwhile = false;
    FakePlatform::DownloadScript script;
    script.notifications = {{10, 100}, {100, 100}};
    script.beforeNotification = [&](int i) {
        // The close asked for during the first notification waits; at the second the window is
        // still visible, and it hides once the step is over.
        if (i == 0)
            Click(u"konecb"_s);
        else
            visibleMeanwhile = Form().isVisible();
    };
    machine->SetDownloadScript(Url(ApplicationPath), script);

    Click(u"instalovat3b"_s);

    EXPECT_TRUE(visibleMeanwhile);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(machine->Runs().size(), 1);
    EXPECT_FALSE(Form().isVisible());
}

TEST_F(DownloadSequenceTest, AStepEndedByAnErrorLetsTheWindowClose)
{
    PrepareStepThree();
    machine->SetRunEffect(machine->GetTempFolder() + u"crvsetup.exe"_s,
                          [](const FakePlatform::RunCall &) -> corvane::RunResult {
                              throw std::runtime_error("installer vanished");
                          });

    // Called directly rather than by Click, so the exception reaches the test.
    EXPECT_THROW(Form().instalovat3bClick(nullptr), std::runtime_error);
    // The step is over: it can run again, and the window closes.
    EXPECT_THROW(Form().instalovat3bClick(nullptr), std::runtime_error);
    Click(u"konecb"_s);
    EXPECT_FALSE(Form().isVisible());
}

TEST_F(DownloadSequenceTest, ProgressBarFollowsTheReceivedAmount)
{
    PrepareStepThree();
    QList<std::pair<int, int>> seen; // (maximum, value) before each notification
    FakePlatform::DownloadScript script;
    // Each pair is (received, size). seen holds the bar's (maximum, value) before each one: first
    // the bar's initial 100 and 0. A size of 0 sets the maximum to 0 while the value still follows
    // the received amount, and {250, 1000} then gives maximum 1000 with value 250. After the step
    // the value is 0.
    script.notifications = {{0, 0}, {100, 0}, {250, 0}, {250, 1000}, {1000, 1000}};
    script.beforeNotification = [&](int) {
        seen.append({ProgressBar()->maximum(), ProgressBar()->value()});
    };
    machine->SetDownloadScript(Url(ApplicationPath), script);

    Click(u"instalovat3b"_s);

    // Without a reported size the maximum is 0 and the position still follows.
    EXPECT_EQ(seen,
              (QList<std::pair<int, int>>{{100, 0}, {0, 0}, {0, 100}, {0, 250}, {1000, 250}}));
    EXPECT_EQ(ProgressBar()->value(), 0);
}

TEST_F(DownloadSequenceTest, HugeDownloadsKeepTheirProportion)
{
    PrepareStepThree();
    FakePlatform::DownloadScript script;
    // Both numbers exceed the range of int, so the bar must scale them down; 3e9 of 4e9 must stay
    // at 0.75.
    script.notifications = {{3'000'000'000u, 4'000'000'000u}};
    script.fails = true;
    machine->SetDownloadScript(Url(ApplicationPath), script);

    Click(u"instalovat3b"_s);

    const int maximum = ProgressBar()->maximum();
    const int value = ProgressBar()->value();
    ASSERT_GT(maximum, 0);
    EXPECT_NEAR(double(value) / maximum, 0.75, 1e-6);
}

TEST_F(DownloadSequenceTest, StepTwoGoesOnAfterAFailedDownloadAndReportsTwice)
{
    machine->AddRegistryKey(corvane::NetFramework4Key.toString());
    machine->AddRegistryKey(corvane::NativeClientKey.toString());
    SetSteps({false, true, false});
    FakePlatform::DownloadScript failing;
    failing.fails = true;
    machine->SetDownloadScript(Url(LocalDbPath), failing);

    Click(u"instalovat2b"_s);

    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0).text,
              ErrorText(u"Exception"_s, u"Error downloading URL: "_s + Url(LocalDbPath)));
    EXPECT_EQ(boxes.at(1), ItemBox(15, 2));
    EXPECT_TRUE(machine->Runs().isEmpty());
    // The failed database download leaves step two enabled.
    EXPECT_EQ(Steps(), (std::array<bool, 3>{false, true, false}));
}

TEST_F(DownloadSequenceTest, InstallerThatDiffersFromItsPinIsDeletedAndNotRun)
{
    QTemporaryDir temp;
    machine->SetTempFolder(temp.path() + u'/');
    const QString pins = temp.filePath(u"installers.sha256"_s);
    corvane::SetInstallerPinFile(pins);
    const QByteArray installer = "#!/bin/sh\necho Corvane\n";
    const auto pin = [&](const QByteArray &data) {
        QFile file(pins);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A pin line is the hex SHA-256, two spaces, then the installer's path.
        file.write(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex() +
                   "  /data/crv/crvsetup.exe\n");
    };
    // The pin names the digest of other bytes, so the scripted download must be refused.
    pin("another installer");
    PrepareStepThree();
    FakePlatform::DownloadScript script;
    script.content = installer;
    machine->SetDownloadScript(Url(ApplicationPath), script);

    Click(u"instalovat3b"_s);

    const QString package = machine->GetTempFolder() + u"crvsetup.exe"_s;
    // The refusal names the downloaded file, its actual digest, the pinned digest, the pin file
    // and the pinned path.
    const QString refusal =
        u"The downloaded file %1 is not trusted: its SHA-256 checksum %2 differs from %3, the one "
        u"%4 names for /data/crv/crvsetup.exe"_s.arg(
            package,
            QString::fromLatin1(
                QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()),
            QString::fromLatin1(
                QCryptographicHash::hash("another installer", QCryptographicHash::Sha256).toHex()),
            pins);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first(),
              (ShownBox{ErrorText(u"Exception"_s, refusal), u"error"_s, QMessageBox::Critical}));
    EXPECT_EQ(StatusBar()->currentMessage(), refusal);
    EXPECT_FALSE(QFile::exists(package));
    EXPECT_TRUE(machine->Runs().isEmpty());
    EXPECT_FALSE(Button(u"zrusitb"_s)->isEnabled());

    // The wizard stays usable: with the right pin the next try installs.
    pin(installer);
    Click(u"pokracovatb"_s);
    Click(u"instalovat3b"_s);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(machine->Runs().size(), 1);
    EXPECT_EQ(StatusBar()->currentMessage(), Item(17));
    // Cleared so that later tests do not see this temporary pin file.
    corvane::SetInstallerPinFile(QString());
}

} // namespace

namespace {

TEST_F(DownloadSequenceTest, ALaterDownloadStartsWithTheMirrorThatDelivered)
{
    machine->SetDownloadBases({u"http://first.invalid"_s, u"http://second.invalid"_s});
    FakePlatform::DownloadScript dead;
    dead.fails = true;
    machine->SetDownloadScript(u"http://first.invalid"_s + NetFrameworkPath, dead);
    SetSteps({true, false, false});

    Click(u"instalovat1b"_s);

    ASSERT_EQ(machine->Downloads().size(), 2);
    // The first download tries the bases in the order given. After the second base delivered, the
    // next download lists that base first.
    EXPECT_EQ(machine->Downloads().at(0).urls,
              (QStringList{u"http://first.invalid"_s + NetFrameworkPath,
                           u"http://second.invalid"_s + NetFrameworkPath}));
    EXPECT_EQ(machine->Downloads().at(1).urls,
              (QStringList{u"http://second.invalid"_s + NativeClientPath,
                           u"http://first.invalid"_s + NativeClientPath}));
    EXPECT_EQ(machine->Runs().size(), 2);
}

TEST_F(DownloadSequenceTest, APauseBeforeAnotherTryIsShownAfterTheStepsText)
{
    PrepareStepThree();
    QStringList shown;
    FakePlatform::DownloadScript script;
    // The middle notification announces a pause. Its text is shown in parentheses after the step's
    // own status text.
    script.notifications = {{100, 1000},
                            {100, 1000, corvane::dsRetrying, u"try 2 of 3 of the server in 1 s"_s},
                            {200, 1000}};
    script.beforeNotification = [&](int i) {
        // Taken before notifications 1 and 2, so it shows the status after notification 0 and
        // after the pause notice.
        if (i > 0)
            shown.append(StatusBar()->currentMessage());
    };
    machine->SetDownloadScript(Url(ApplicationPath), script);

    Click(u"instalovat3b"_s);

    const QString downloading = Item(5) + u" program "_s + Item(22) + u"..."_s;
    EXPECT_EQ(shown,
              (QStringList{downloading, downloading + u" (try 2 of 3 of the server in 1 s)"_s}));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DownloadSequenceTest, ErrorBoxesNameTheLogOfTheRun)
{
    QTemporaryDir dir;
    corvane::RunLog log;
    QString error;
    // With the run log open, every error box ends with the log's path, and each box shown is
    // written to the log.
    ASSERT_TRUE(log.Open(dir.filePath(u"setup.log"_s), error)) << qPrintable(error);
    PrepareStepThree();
    FakePlatform::DownloadScript script;
    script.fails = true;
    machine->SetDownloadScript(Url(ApplicationPath), script);

    Click(u"instalovat3b"_s);

    const QString message = u"Error downloading URL: "_s + Url(ApplicationPath);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().text, ErrorText(u"Exception"_s, message) + u"\n\nLog file: "_s +
                                      dir.filePath(u"setup.log"_s));
    QFile written(log.Path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray logged = written.readAll();
    EXPECT_TRUE(
        logged.contains("Message box \"error\": Exception with message: " + message.toUtf8()))
        << logged.constData();
}

} // namespace

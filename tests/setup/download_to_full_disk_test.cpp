/*
 * Runs installation step 3 on an emulated machine whose temp folder is a symlink to a small disk
 * that has been filled, then checks that the download is refused up front. SetUp builds the
 * machine profile, starts the demo server, writes an earlier installer onto the disk and installs
 * the emulated platform and a message-box recorder. The test fills the disk only after the form is
 * shown and then clicks the step's button. It then checks the status bar, the single recorded box
 * and the disk's contents. TearDown undoes the global hooks in reverse order.
 */
#include "Unit1.h"

#include "DemoServer.h"
#include "Form1Fixture.h"
#include "SmallDisk.h"
#include "TestPrinters.h"
#include "fce_import_so.h"
#include "platform/EmulatedPlatform.h"
#include "platform/MachineProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Known bytes for the earlier installer, so the test can prove the file on disk was left as it
// was.
const QByteArray EarlierInstaller = "#!/bin/sh\necho an earlier installer\n";

// Step 3 on an emulated machine whose temp folder is a full small disk, with
// an earlier copy of the application's installer in it, against the demo
// download server.
class DownloadToFullDiskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Skips rather than fails when the small disk cannot be mounted, and reports the disk's
        // own reason.
        if (!disk.IsMounted())
            GTEST_SKIP() << qPrintable(disk.Reason());
        server.Start();
        // The test reads the download base from this variable, so a server that did not set it
        // means every later URL would be wrong.
        ASSERT_TRUE(qEnvironmentVariableIsSet("CORVANE_DOWNLOAD_BASE"))
            << "the demo server did not start";
        profile = folder.filePath(u"profile"_s);
        ASSERT_TRUE(QDir().mkpath(profile));
        // The temp folder lives on the small disk.
        ASSERT_TRUE(QFile::link(disk.FilePath(QString()), profile + u"/temp"_s));
        // Runs after the temp link exists, so the profile is prepared around the small disk rather
        // than over it.
        ASSERT_TRUE(corvane::PrepareMachineProfile(profile));
        {
            // Kept in its own scope so the QSettings object is destroyed, and its value written,
            // before the emulated platform reads machine.ini.
            QSettings ini(profile + u"/machine.ini"_s, QSettings::IniFormat);
            ini.setValue(u"windows/admin"_s, true);
        }
        // The emulated registry treats a folder as a key, so the backslash key path is turned into
        // nested folders under HKLM and the machine sees LocalDB as installed.
        ASSERT_TRUE(QDir(profile + u"/registry/HKLM"_s)
                        .mkpath(corvane::LocalDbKey.toString().replace(u'\\', u'/')));
        // Written before the disk is filled, so the earlier installer takes part of the space and
        // stays in the final file listing.
        QFile earlier(disk.FilePath(u"crvsetup.exe"_s));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(EarlierInstaller);
        earlier.close();

        auto machine = std::make_unique<corvane::EmulatedPlatform>(profile);
        corvane::SetPlatform(std::move(machine));
        // Keeps the previous handler so TearDown can put it back; until then every message box is
        // recorded in boxes instead of shown.
        previousBoxes =
            wordmill::SetMessageBoxHandler([this](const wordmill::MessageBoxRequest &r) {
                boxes.append({r.text, r.caption, r.icon});
            });
    }

    void TearDown() override
    {
        // The form is destroyed first, while the emulated platform and the box recorder are still
        // installed.
        form.reset();
        wordmill::SetMessageBoxHandler(previousBoxes);
        corvane::SetPlatform(nullptr);
        server.Stop();
    }

    SmallDisk disk;
    DemoServer server;
    QTemporaryDir folder;
    QString profile;
    std::unique_ptr<TForm1> form;
    QList<ShownBox> boxes;
    wordmill::MessageBoxHandler previousBoxes;
};

TEST_F(DownloadToFullDiskTest, StepThreeReportsTheDownloadErrorAndRunsNothing)
{
    form = std::make_unique<TForm1>();
    form->show();
    auto *lexicon = form->findChild<wordmill::TDesignedLexicon *>(u"Lexicon1"_s);
    form->findChild<QPushButton *>(u"instalovat3b"_s)->setEnabled(true);
    // The disk is filled only after the form is up, so nothing the form does at start-up runs out
    // of space.
    ASSERT_TRUE(disk.Fill());

    form->findChild<QPushButton *>(u"instalovat3b"_s)->click();

    // Refused before a byte is written, naming the folder and both sizes.
    const QString message = form->findChild<QStatusBar *>(u"sb1"_s)->currentMessage();
    EXPECT_TRUE(message.startsWith(u"Error downloading URL: "_s +
                                   qEnvironmentVariable("CORVANE_DOWNLOAD_BASE") +
                                   u"/data/crv/crvsetup.exe: there is not enough free space in "_s +
                                   profile + u"/temp: the download needs "_s))
        << qPrintable(message);
    EXPECT_TRUE(message.endsWith(u" are free"_s)) << qPrintable(message);
    // Exactly one box: the failure is reported once, and nothing else pops up.
    ASSERT_EQ(boxes.size(), 1);
    // The box text wraps the status message between two lexicon items, and its caption is a third
    // item.
    EXPECT_EQ(boxes.first(), (ShownBox{u"Exception "_s + lexicon->Item(6) + u' ' + message + u' ' +
                                           lexicon->Item(7),
                                       lexicon->Item(8), QMessageBox::Critical}));
    // The earlier installer is neither replaced nor started.
    QFile earlier(disk.FilePath(u"crvsetup.exe"_s));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), EarlierInstaller);
    // Only the earlier installer and the filler remain, so no partial download was left behind.
    EXPECT_EQ(disk.Files(), (QStringList{u"crvsetup.exe"_s, u"filler"_s}));
    // No program was installed, so nothing ran after the failed download.
    EXPECT_FALSE(QFileInfo::exists(profile + u"/Program Files/Corvane/crv.exe"_s));
}

} // namespace

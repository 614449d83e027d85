/*
 * Checks the run log a setup writes. A RunLog that opens a file becomes RunLog::Current() until it
 * is destroyed. The file keeps the info messages of corvane.setup and the warnings of every
 * category, but not the info messages of other categories. The tests also fix the file names:
 * DefaultPath stamps the date and time into the name, and CompanionPath derives an installer's log
 * name. An existing file makes Open pick a numbered name, and a missing folder fails with the
 * system's reason.
 */
#include "platform/RunLog.h"
#include "platform/SetupLog.h"

#include "TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A category besides corvane.setup, used to see which categories the log filters out.
Q_LOGGING_CATEGORY(lcOther, "corvane.test.other")

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker text, so the contains checks fail and print
    // it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(RunLog, HoldsTheSetupsInformationAndEveryonesWarnings)
{
    QTemporaryDir dir;
    const QString path =
        corvane::RunLog::DefaultPath(dir.path(), QDateTime(QDate(2024, 5, 1), QTime(10, 15, 30)));
    EXPECT_EQ(path, dir.filePath(u"Corvane_Setup_20240501_101530.log"_s));
    {
        // The log lives only in this block: it must be destroyed before Current() is checked for
        // null and before the file is read.
        corvane::RunLog log;
        QString error;
        ASSERT_TRUE(log.Open(path, error)) << qPrintable(error);
        EXPECT_EQ(corvane::RunLog::Current(), &log);
        // The companion name is the log's base name, an underscore, the given name and .log.
        EXPECT_EQ(log.CompanionPath(u"sqllocaldb.msi"_s),
                  dir.filePath(u"Corvane_Setup_20240501_101530_sqllocaldb.msi.log"_s));
        qCInfo(corvane::lcSetup, "IsAdministrator(): true");
        qCInfo(lcOther, "chatter of another part");
        qCWarning(lcOther, "a warning of another part");
    }
    EXPECT_EQ(corvane::RunLog::Current(), nullptr);
    // Sent after the log was destroyed, so it must not reach the file.
    qCInfo(corvane::lcSetup, "after the log was closed");

    const QByteArray written = ReadFile(path);
    EXPECT_TRUE(written.contains(" info corvane.setup: IsAdministrator(): true\n"))
        << written.constData();
    EXPECT_TRUE(written.contains(" warning corvane.test.other: a warning of another part\n"));
    // The other category's info line is filtered out, while its warning above is kept.
    EXPECT_FALSE(written.contains("chatter"));
    EXPECT_FALSE(written.contains("after the log"));
}

TEST(RunLog, AnEarlierRunsLogIsNeverOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"setup.log"_s);
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier run\n");
    earlier.close();

    corvane::RunLog log;
    QString error;
    ASSERT_TRUE(log.Open(path, error)) << qPrintable(error);
    EXPECT_EQ(log.Path(), dir.filePath(u"setup_2.log"_s));
    EXPECT_EQ(ReadFile(path), QByteArray("the earlier run\n"));
}

TEST(RunLog, AFolderThatIsMissingGivesTheReason)
{
    QTemporaryDir dir;
    corvane::RunLog log;
    QString error;
    EXPECT_FALSE(log.Open(dir.filePath(u"missing/setup.log"_s), error));
    EXPECT_EQ(error, u"No such file or directory"_s);
    EXPECT_EQ(corvane::RunLog::Current(), nullptr);
}

} // namespace

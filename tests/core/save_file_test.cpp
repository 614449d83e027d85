/*
 * Checks that a failed save reports why and leaves the earlier file untouched. The FullDisk
 * fixture writes keep.lng to a small disk before each test, and each test then fills the disk. It
 * then saves either raw bytes through SaveFileContents or a language through the engine, and both
 * paths must give the no-space message and leave only filler and keep.lng. Tests skip when the
 * small disk can't be mounted. The SaveFile tests, on a temporary folder, check that a successful
 * save replaces the content and that failures give a non-empty message.
 */
#include "SmallDisk.h"
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/format/SaveFile.h>
#include <wordmill/stores/Descent.h>

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

const QByteArray Earlier = "the earlier file, which must survive";
const QString NoSpace = u"No space left on device"_s;

// A file that can't be opened reads as "<missing>" rather than as empty, so a vanished file can
// never pass for empty content.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool WriteFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // True only if the open, the whole write and the flush each succeed; a short write counts as a
    // failure.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}

// A file that fits the save file's buffer, and one larger than it.
struct SizeCase
{
    const char *name;
    int bytes;
    friend void PrintTo(const SizeCase &c, std::ostream *os) { *os << c.name; }
};

const SizeCase sizeCases[] = {
    {"SmallFileInTheBuffer", 2 * 1024},
    {"LargeFile", 300 * 1024},
};

// A full small disk holding an earlier file "keep.lng".
class FullDisk : public testing::TestWithParam<SizeCase>
{
protected:
    void SetUp() override
    {
        if (!disk.IsMounted())
            GTEST_SKIP() << qPrintable(disk.Reason());
        target = disk.FilePath(u"keep.lng"_s);
        // Written before the disk is filled, so the earlier file always finds room.
        ASSERT_TRUE(WriteFile(target, Earlier));
    }

    void ExpectEarlierFileKept()
    {
        EXPECT_EQ(ReadFile(target), Earlier);
        // An exact listing, so any temporary file left behind by a failed save makes this fail.
        EXPECT_EQ(disk.Files(), (QStringList{u"filler"_s, u"keep.lng"_s}));
    }

    SmallDisk disk;
    QString target;
};

TEST_P(FullDisk, SaveReportsTheReasonAndKeepsTheEarlierFile)
{
    ASSERT_TRUE(disk.Fill());
    // SaveFileContents returns the error text, and an empty string on success, as the SaveFile
    // tests below expect.
    EXPECT_EQ(SaveFileContents(target, QByteArray(GetParam().bytes, 'x')), NoSpace);
    ExpectEarlierFileKept();
}

TEST_P(FullDisk, LanguageSaveThrowsTheReasonAndKeepsTheEarlierFile)
{
    TestEngine engine;
    engine.langsDir = disk.FilePath(QString());
    TLangCoreData &d = *engine.LData();
    d.DataLexicon.NewLexicon(u"Form1.Lexicon1"_s);
    // About 40 bytes per item in UTF-16.
    for (int n = 0; n < GetParam().bytes / 40; ++n)
        d.DataLexicon.WriteItem(u"Form1.Lexicon1"_s, n, u"item %1"_s.arg(n), DescentOwn);
    // Filled only after the lexicon is built. At about 40 bytes per item, 2048 bytes gives 51
    // items and 307200 bytes gives 7680.
    ASSERT_TRUE(disk.Fill());

    try {
        engine.SaveLanguageFile(u"Keep"_s, QString(), QString(), target);
        FAIL() << "the save reported success";
    } catch (const EWordmillFileError &error) {
        // The engine puts the target path and ": " in front of the reason.
        EXPECT_EQ(error.Message, target + u": "_s + NoSpace);
    }
    ExpectEarlierFileKept();
}

TEST(FullDiskExtraction, AnEmbeddedLanguageCutShortIsNotLeftBehind)
{
    SmallDisk disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << qPrintable(disk.Reason());
    TestEngine engine;
    engine.langsDir = disk.FilePath(QString()) + u'/';
    engine.SetLangResources({u"ENGLISH"_s});
    engine.RefreshLanguages();
    // After the refresh, entry 1 names the ENGLISH resource, and the failed extraction must leave
    // it that way.
    ASSERT_EQ(engine.LData()->FileNames().value(1), u"ENGLISH"_s);
    ASSERT_TRUE(disk.Fill());

    EXPECT_FALSE(engine.ExtractResourceLanguage(1));
    EXPECT_EQ(engine.LData()->FileNames().value(1), u"ENGLISH"_s);
    // Only the filler remains, so the cut-short file was removed.
    EXPECT_EQ(disk.Files(), QStringList{u"filler"_s});
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullDisk, testing::ValuesIn(sizeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SaveFile, ReplacesTheFileWhenEverythingWasWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.txt"_s);
    ASSERT_TRUE(WriteFile(path, Earlier));
    EXPECT_EQ(SaveFileContents(path, "new content"), QString());
    EXPECT_EQ(ReadFile(path), QByteArray("new content"));

    // A caller that streams its data commits through the same check.
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("streamed");
    // A streamed QSaveFile gets the same contract: an empty string on success.
    EXPECT_EQ(CommitSaveFile(file), QString());
    EXPECT_EQ(ReadFile(path), QByteArray("streamed"));
}

TEST(SaveFile, ReportsAFolderThatCannotBeWritten)
{
    QTemporaryDir dir;
    // The parent folder doesn't exist, so the file can't be created.
    EXPECT_FALSE(SaveFileContents(dir.filePath(u"missing/a.txt"_s), "x").isEmpty());
    QSaveFile unopened(dir.filePath(u"b.txt"_s));
    // Committing a file that was never opened also reports an error.
    EXPECT_FALSE(CommitSaveFile(unopened).isEmpty());
}

} // namespace

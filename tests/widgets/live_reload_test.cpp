// With WatchLanguageFiles on, a language file changed on disk while its
// language is current shows in the window within a second, whether the file
// was rewritten in place or replaced by a rename, and whether the switch to
// it was read from the compiled cache; a file that no longer reads leaves
// the texts shown and says why.

#include "BindingFixture.h"
#include "LogCapture.h"

#include <wordmill/engine/LanguageFileWatcher_p.h>
#include <wordmill/engine/LanguageLoader.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QSaveFile>
#include <QTest>

using namespace binding_test;
using namespace wordmill;

namespace {

// How a program writes a language file anew.
enum class TWrite { InPlace, ByRename };

struct ReloadCase
{
    const char *name;
    TWrite write;
    bool cached; // the switch came from the compiled cache
    friend void PrintTo(const ReloadCase &c, std::ostream *os) { *os << c.name; }
};

class LiveReload : public BindingFixture, public testing::WithParamInterface<ReloadCase>
{
protected:
    void SetUp() override
    {
        BindingFixture::SetUp();
        label = OwnedComponent<QLabel>(form.get(), u"Label1"_s);
        label->setText(u"Popisek"_s);
        client = NewClient();
        client->SetWordmillEngine(engine);
        engine->SetLanguageCacheFolder(dir.filePath(u"cache"_s));
        WriteTestish({CaptionLine(u"Label1"_s, u"Label one"_s)});
        engine->SetWatchLanguageFiles(true);
        engine->Initialize(false);
    }

    // Writes Testish with the label's text Text the way Write says.
    void Rewrite(TWrite Write, const QString &Text)
    {
        const QString path = dir.filePath(u"testish.lng"_s);
        const QString written = Write == TWrite::InPlace ? path : dir.filePath(u"new.tmp"_s);
        WriteLanguage(written, u"Testish"_s, u"tt"_s, {CaptionLine(u"Label1"_s, Text)});
        if (Write == TWrite::ByRename) {
            ASSERT_EQ(::rename(QFile::encodeName(written).constData(),
                               QFile::encodeName(path).constData()),
                      0);
        }
    }

    QLabel *label = nullptr;
    TWordmillClient *client = nullptr;
};

TEST_P(LiveReload, AChangedFileShowsWithinASecond)
{
    if (GetParam().cached) {
        engine->Translate(u"Testish"_s);
        WaitForLanguageCacheWrites();
        engine->Translate(u"čeština"_s);
    }
    ASSERT_EQ(engine->Translate(u"Testish"_s), u"Testish"_s);
    ASSERT_EQ(label->text(), u"Label one"_s);

    for (const QString &text : {u"Label two"_s, u"Label three"_s}) {
        QElapsedTimer clock;
        clock.start();
        Rewrite(GetParam().write, text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == text; }, 1000))
            << "still " << label->text().toStdString();
        RecordProperty("reload_ms", int(clock.elapsed()));
        EXPECT_EQ(engine->CurrentLanguage(), u"Testish"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, LiveReload,
                         testing::Values(ReloadCase{"in_place", TWrite::InPlace, false},
                                         ReloadCase{"by_rename", TWrite::ByRename, false},
                                         ReloadCase{"by_rename_after_cache", TWrite::ByRename,
                                                    true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LiveReload, AFileThatNoLongerReadsKeepsTheTextsAndSaysWhy)
{
    ASSERT_EQ(engine->Translate(u"Testish"_s), u"Testish"_s);
    LogCapture log;
    const QString path = dir.filePath(u"testish.lng"_s);
    {
        QSaveFile file(path); // replaced by a rename, as editors save
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x01\x02 not a language file \xff\xfe");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.Contains(u"not reloaded"_s); }, 1000));
    EXPECT_TRUE(log.Contains(path)) << log.Warnings().join(u'\n').toStdString();
    EXPECT_EQ(label->text(), u"Label one"_s);
    EXPECT_EQ(engine->CurrentLanguage(), u"Testish"_s);

    // Put right again, it is read again.
    Rewrite(TWrite::ByRename, u"Label four"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == u"Label four"_s; }, 1000));
}

TEST_F(LiveReload, FilesOfOtherLanguagesAndWatchingOffChangeNothing)
{
    ASSERT_EQ(engine->Translate(u"Testish"_s), u"Testish"_s);
    LogCapture log;
    WriteLanguage(dir.filePath(u"other.lng"_s), u"Other"_s, u"ot"_s,
                  {CaptionLine(u"Label1"_s, u"Other label"_s)});
    QTest::qWait(3 * TLanguageFileWatcher::QuietMs);
    EXPECT_EQ(label->text(), u"Label one"_s);
    engine->SetWatchLanguageFiles(false);
    Rewrite(TWrite::ByRename, u"Label two"_s);
    QTest::qWait(3 * TLanguageFileWatcher::QuietMs);
    EXPECT_EQ(label->text(), u"Label one"_s);
    EXPECT_TRUE(log.Warnings().isEmpty()) << log.Warnings().join(u'\n').toStdString();
}

} // namespace

#include "LanguageFiles.h"
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/engine/LangCoreData.h>
#include <wordmill/engine/LanguageLoader.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/TextLines.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

const QString Lexicon = u"Form1.Lexicon1"_s;

class SuperiorChains : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        engine.langsDir = dir.path() + u'/';
        engine.SetDesignLanguageName(u"design"_s);
    }

    // A language file whose lexicon holds item number -> text.
    void Write(const QString &name, const QStringList &headers,
               const QList<std::pair<int, QString>> &items)
    {
        QStringList lines{u"[LANGUAGE_FILE]"_s};
        lines << headers << u"0\t%LEXICON_STRINGS"_s << u"0\t%LEXICON_NAME="_s + Lexicon + u';';
        for (const auto &[number, text] : items)
            lines << QString::number(number) + u"\t\""_s + text + u'"';
        lines << u"0\t%SMART_STRINGS"_s;
        ASSERT_TRUE(WriteLanguageFile(dir.filePath(name + u".lng"_s), lines));
    }

    QString Item(int number, quint16 &descent)
    {
        return engine.LData()->DataLexicon.ReadItem(Lexicon, number, descent);
    }

    QTemporaryDir dir;
    TestEngine engine;
};

QString Superior(const QString &name)
{
    return u"\t%SUPERIOR_LANGUAGE="_s + name + u';';
}

TEST_F(SuperiorChains, DeepChainWithTwoHeaderLinesPerFileLoadsQuickly)
{
    // Every file has a nameless header line before its own, both naming the
    // level below as superior: each level would double the work if every
    // header line loaded its superior.
    constexpr int Levels = 20;
    for (int level = 0; level < Levels; ++level) {
        const QString name = u"L%1"_s.arg(level);
        const QString superior = level > 0 ? Superior(u"L%1"_s.arg(level - 1)) : QString();
        Write(name, {LanguageHeader(QString(), superior), LanguageHeader(name, superior)},
              {{level, name}});
    }
    engine.RefreshLanguages();
    const QString top = u"L%1"_s.arg(Levels - 1);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(engine.LoadLanguage(top, 0, QString()));
    EXPECT_LT(clock.elapsed(), 5000);

    for (int level = 0; level < Levels; ++level) {
        quint16 descent = 0;
        EXPECT_EQ(Item(level, descent), u"L%1"_s.arg(level));
        EXPECT_EQ(descent, Levels - 1 - level);
    }
    EXPECT_EQ(engine.CurrentLanguage(), top);
    EXPECT_EQ(engine.LData()->CurrentSuperiorLang.Name, u"L%1"_s.arg(Levels - 2));
}

TEST_F(SuperiorChains, TheHeaderLineThatNamesTheLanguageChoosesItsSuperior)
{
    Write(u"a"_s, {LanguageHeader(u"A"_s)}, {{0, u"from A"_s}});
    Write(u"b"_s, {LanguageHeader(u"B"_s)}, {{0, u"from B"_s}, {2, u"only in B"_s}});
    Write(u"x"_s,
          {LanguageHeader(QString(), Superior(u"B"_s) + u"\t%CODE=fr;"_s),
           LanguageHeader(u"X"_s, Superior(u"A"_s) + u"\t%CODE=de;"_s)},
          {{1, u"own"_s}});
    engine.RefreshLanguages();
    quint16 descent = 0;

    ASSERT_TRUE(engine.LoadLanguage(u"X"_s, 0, QString()));
    EXPECT_EQ(Item(0, descent), u"from A"_s);
    EXPECT_EQ(Item(1, descent), u"own"_s);
    EXPECT_EQ(Item(2, descent), QString());
    EXPECT_EQ(engine.CurrentLanguageISO(), u"de"_s);
    EXPECT_EQ(engine.LData()->CurrentSuperiorLang.Name, u"A"_s);

    // Asked in other letter case, no header line names the language: the
    // last one gives the superior, and the file's own lines are not read.
    ASSERT_TRUE(engine.LoadLanguage(u"x"_s, 0, QString()));
    EXPECT_EQ(Item(0, descent), u"from A"_s);
    EXPECT_EQ(Item(1, descent), QString());
}

} // namespace

namespace {

// Plural forms are texts like any other to the stores: inherited from the
// superior with their descent, kept by the compiled cache, and saved with
// the version that says the file holds them.
TEST_F(SuperiorChains, PluralFormsInheritSurviveTheCacheAndMarkTheSavedFile)
{
    const QString forms = u"%n soubor'#30'%n soubory'#30'%n souborů"_s;
    Write(u"Czech"_s, {LanguageHeader(u"Czech"_s, u"\t%CODE=cs;"_s)}, {{0, forms}});
    Write(u"Czech2"_s, {LanguageHeader(u"Czech2"_s, u"\t%CODE=cs;"_s + Superior(u"Czech"_s))},
          {{1, u"%n nový'#30'%n nové'#30'%n nových"_s}});
    engine.SetLanguageCacheFolder(dir.filePath(u"cache"_s));
    engine.RefreshLanguages();
    for (int pass = 0; pass < 2; ++pass) { // the second switch reads the cache
        engine.Translate(u"design"_s);
        ASSERT_EQ(engine.Translate(u"Czech2"_s), u"Czech2"_s);
        WaitForLanguageCacheWrites(); // the cache is written behind the switch
        quint16 descent = 0;
        QString text = Item(0, descent);
        EXPECT_EQ(text, forms) << "pass " << pass;
        EXPECT_EQ(descent, 1);
        DecodeControlChars(text);
        const struct
        {
            int Count;
            QString Shown;
        } rows[] = {{1, u"1 soubor"_s}, {3, u"3 soubory"_s}, {5, u"5 souborů"_s}, {0, u"0 souborů"_s}};
        for (const auto &row : rows)
            EXPECT_EQ(engine.CountedForm(text, u"%n file(s)"_s, row.Count), row.Shown);
    }
    EXPECT_FALSE(QDir(dir.filePath(u"cache"_s)).isEmpty());

    // Saved as its own language, the file says it holds plural forms and
    // reads back the same.
    const QString saved = dir.filePath(u"saved.lng"_s);
    engine.SaveLanguageFile(u"Czech2"_s, u"Czech"_s, u"cs"_s, saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = DecodeText(file.readAll());
    EXPECT_TRUE(text.contains(u"%FILEVER=WMLF2;"_s));
    EXPECT_TRUE(text.contains(u"1\t\"%n nový'#30'%n nové'#30'%n nových\""_s));
}

} // namespace

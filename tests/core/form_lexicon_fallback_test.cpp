// The library's own texts (the editor's window, its messages) come from the
// built-in table of the current language; a language without one shows
// them in English, whatever the design language is.

#include "LanguageFiles.h"
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/engine/FormLexiconItem.h>
#include <wordmill/engine/ProgrammableLexicon.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

struct FallbackCase
{
    const char *name;
    QString language; // name and code of the language switched to
    QString code;
    QString table; // the code of the table its own texts come from
    QString title; // the editor's title from that table
    friend void PrintTo(const FallbackCase &c, std::ostream *os) { *os << c.name; }
};

class OwnTexts : public testing::TestWithParam<FallbackCase>
{
};

TEST_P(OwnTexts, ComeFromTheLanguagesTableOrEnglish)
{
    const FallbackCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TestEngine engine;
    engine.langsDir = dir.path() + u'/';
    engine.SetDesignLanguageName(u"čeština"_s); // a design language with a table
    engine.SetDesignLangISOCode(u"cs"_s);
    engine.SetLanguageCacheFolder(QString());
    ASSERT_TRUE(WriteLanguageFile(dir.filePath(c.code + u".lng"_s),
                                  {u"[LANGUAGE_FILE]"_s,
                                   LanguageHeader(c.language, u"\t%CODE="_s + c.code + u';'),
                                   u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s}));
    engine.RefreshLanguages();
    ASSERT_EQ(engine.Translate(c.code), c.language);
    EXPECT_EQ(engine.FormLexicon()->InternalLanguage().Code, c.table);
    EXPECT_EQ(engine.FormLexicon()->GetItem(FormLexiconItem::EditorTitle), c.title);

    engine.Translate(u"čeština"_s);
    EXPECT_EQ(engine.FormLexicon()->InternalLanguage().Code, u"cs"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, OwnTexts,
    testing::Values(FallbackCase{"german", u"Deutsch"_s, u"de"_s, u"en"_s, u"Language Editor"_s},
                    FallbackCase{"arabic", u"العربية"_s, u"ar"_s, u"en"_s, u"Language Editor"_s},
                    FallbackCase{"slovak", u"slovenčina"_s, u"sk"_s, u"sk"_s,
                                 SlovakDefs().at(FirstInternalItemAt)},
                    FallbackCase{"italian", u"italiano"_s, u"it"_s, u"it"_s,
                                 ItalianDefs().at(FirstInternalItemAt)}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// The editor's file-dialog filters and export file names.

#include "TestPrinters.h"

#include <wordmill/editor/FileFilters_p.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace wordmill;

namespace {

// Tests how the editor builds file-dialog filter strings and export file names. BuildImportFilter
// joins title and pattern pairs with '|' and puts a combined entry for every kind first.
// FileDialogFilters turns such a string into Qt name filters. ExportFileName appends the extension
// of a filter picked by number. The cases show that a '|' inside a title becomes ';' so it cannot
// split the pairs, and that the given extension is lowered.
TEST(EditorFileFilters, ImportListsEveryKindFirst)
{
    // The fifth argument ".LNG" lowers to ".lng", which is already listed, so the first entry
    // names it once. The third title "Old|files" comes back as "Old;files".
    EXPECT_EQ(BuildImportFilter(u"Language files"_s, u"Wordmill export/import"_s, u"Old|files"_s,
                                u"Text files"_s, u".LNG"_s),
              u"Language files (*.wlx;*.lng;*.txt;*.ts;*.po;*.pot;*.xlf;*.xliff)|"
              u"*.wlx;*.lng;*.txt;*.ts;*.po;*.pot;*.xlf;*.xliff|"
              u"Wordmill export/import (*.wlx)|*.wlx|Language files (*.lng)|*.lng|"
              u"Old;files (*.lng)|*.lng|Text files (*.txt)|*.txt|Qt Linguist (*.ts)|*.ts|"
              u"gettext (*.po;*.pot)|*.po;*.pot|XLIFF (*.xlf;*.xliff)|*.xlf;*.xliff"_s);
    // Another extension adds the older one to the first entry.
    EXPECT_TRUE(BuildImportFilter(u"A"_s, u"B"_s, u"C"_s, u"D"_s, u".lang"_s)
                    .startsWith(u"A (*.wlx;*.lang;*.lng;*.txt;*.ts;*.po;*.pot;*.xlf;*.xliff)|"_s));
}

TEST(EditorFileFilters, PairsBecomeQtNameFilters)
{
    // One title and pattern pair, again with the title's '|' turned into ';'.
    EXPECT_EQ(FileDialogFilters(LanguageFilesFilter(u"Language|files"_s, u".lng"_s)),
              QStringList{u"Language;files (*.lng)"_s});
    // The seven export pairs in this order match the filter numbers the ExportNames cases use: 1
    // is .wlx, 2 .txt, 3 .ts, 4 .po, 5 .pot and 7 .xliff.
    EXPECT_EQ(FileDialogFilters(ExportFilter(u"Export"_s, u"Text files"_s)),
              (QStringList{u"Export (*.wlx)"_s, u"Text files (*.txt)"_s, u"Qt Linguist (*.ts)"_s,
                           u"gettext catalog (*.po)"_s, u"gettext template (*.pot)"_s,
                           u"XLIFF 1.2 (*.xlf)"_s, u"XLIFF 2.0 (*.xliff)"_s}));
    // The title's parenthesised list is taken from the pattern part, with ';' turned into a space.
    // The trailing "Odd" has no pattern, so it yields no filter.
    EXPECT_EQ(FileDialogFilters(u"All (*.wlx;*.txt)|*.wlx;*.txt|Odd"_s),
              QStringList{u"All (*.wlx *.txt)"_s})
        << "patterns once, separated Qt's way; a lone title is dropped";
}

// One ExportNames row; the generator lambda turns name into the test's name, and PrintTo shows
// only that name.
struct NameCase
{
    const char *name;
    QString fileName;
    // The filter's number, counted from 1 in the ExportFilter order shown above.
    int filter;
    QString expected;
    friend void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }
};

class ExportNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(ExportNames, GetTheFiltersExtensionUnlessTheyHaveOne)
{
    EXPECT_EQ(ExportFileName(GetParam().fileName, GetParam().filter), GetParam().expected);
}

// An existing suffix is kept whatever its case and even when it differs from the filter, as in
// ".lng" with filter 2 and ".ts" with filter 1. A one-letter ".x" still gets ".wlx" appended, and
// a dot that is only in the folder "/d.x" does not count as an extension.
INSTANTIATE_TEST_SUITE_P(
    Editor, ExportNames,
    testing::Values(NameCase{"NoExtensionLexicon", u"/d/de"_s, 1, u"/d/de.wlx"_s},
                    NameCase{"NoExtensionText", u"/d/de"_s, 2, u"/d/de.txt"_s},
                    NameCase{"OwnExtensionStays", u"/d/de.TXT"_s, 1, u"/d/de.TXT"_s},
                    NameCase{"AnyThreeLetterExtensionStays", u"/d/de.lng"_s, 2, u"/d/de.lng"_s},
                    NameCase{"ShortExtensionGetsOne", u"/d/de.x"_s, 1, u"/d/de.x.wlx"_s},
                    NameCase{"DotInFolderOnly", u"/d.x/de"_s, 2, u"/d.x/de.txt"_s},
                    NameCase{"NoExtensionTranslationSource", u"/d/de"_s, 3, u"/d/de.ts"_s},
                    NameCase{"TranslationSourceStays", u"/d/de.ts"_s, 1, u"/d/de.ts"_s},
                    NameCase{"NoExtensionCatalog", u"/d/de"_s, 4, u"/d/de.po"_s},
                    NameCase{"NoExtensionTemplate", u"/d/app"_s, 5, u"/d/app.pot"_s},
                    NameCase{"CatalogStays", u"/d/de.PO"_s, 2, u"/d/de.PO"_s},
                    NameCase{"NoExtensionXliff2", u"/d/de"_s, 7, u"/d/de.xliff"_s},
                    NameCase{"XliffStays", u"/d/de.xliff"_s, 1, u"/d/de.xliff"_s}),
    [](const testing::TestParamInfo<NameCase> &info) { return info.param.name; });

} // namespace

// gettext catalogs: the reader and writer of the format, and a language
// exported for translators as msgfmt, msgcmp and msgmerge's users expect it,
// read back and written again over an edited catalog.

#include "CzechExchange.h"
#include "TestPrinters.h"
#include <wordmill/WordmillCore.h>
#include <wordmill/WordmillSys.h>
#include <wordmill/engine/ImportExport.h>
#include <wordmill/engine/StringTranslation_p.h>
#include <wordmill/format/PoCatalog_p.h>
#include <wordmill/text/PluralForms.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace exchange_test;
using namespace Qt::StringLiterals;

namespace {

// ---- the format

// Every part of an entry, written as msgmerge writes it.
const QString FullCatalog = uR"(# A translator's note
#
#. Form1.Button1.Caption
#: main.cpp:12 dialog.ui:40
#, fuzzy, c-format
#| msgid "Cancel it"
msgctxt "Dialog|verb"
msgid "Cancel"
msgstr "Abbrechen"

msgid "%n file"
msgid_plural "%n files"
msgstr[0] "%n Datei"
msgstr[1] "%n Dateien"

msgid ""
"First line\n"
"Second \"quoted\"\ttabbed line that is long enough to be broken after a "
"space at the end\n"
msgstr ""
"Erste Zeile\n"
"Zweite Zeile\\\n"

msgid "Bell\a and byte\036 here"
msgstr "Glocke\a und Byte\036 hier"

#~ msgid "Gone"
#~ msgstr "Weg"
)"_s;

TEST(PoCatalog, ReadsEveryPartAndWritesItBackUnchanged)
{
    TPoCatalog catalog;
    QString error;
    // The optional error text gets the reason for a failed read, shown here if the catalog is
    // refused.
    ASSERT_TRUE(catalog.Read(FullCatalog, &error)) << qPrintable(error);
    // The #~ entry counts as the fifth entry, marked Obsolete rather than dropped.
    ASSERT_EQ(catalog.Entries.size(), 5);
    const TPoEntry &first = catalog.Entries.at(0);
    // A bare # line is kept as an empty comment in its place, so writing the catalog restores it.
    EXPECT_EQ(first.TranslatorComments, (QStringList{u"A translator's note"_s, QString()}));
    EXPECT_EQ(first.ExtractedComments, QStringList{u"Form1.Button1.Caption"_s});
    EXPECT_EQ(first.References, QStringList{u"main.cpp:12 dialog.ui:40"_s});
    EXPECT_TRUE(first.Fuzzy());
    // fuzzy stays in Flags in its written position next to c-format, besides answering Fuzzy().
    EXPECT_EQ(first.Flags, (QStringList{u"fuzzy"_s, u"c-format"_s}));
    // #| lines are kept as raw text, keyword and quotes included.
    EXPECT_EQ(first.Previous, QStringList{u"msgid \"Cancel it\""_s});
    EXPECT_TRUE(first.HasContext);
    EXPECT_EQ(first.Context, u"Dialog|verb"_s);
    EXPECT_EQ(first.Line, 7);
    const TPoEntry &plural = catalog.Entries.at(1);
    EXPECT_TRUE(plural.HasPlural);
    EXPECT_EQ(plural.IdPlural, u"%n files"_s);
    EXPECT_EQ(plural.Strings, (QStringList{u"%n Datei"_s, u"%n Dateien"_s}));
    // Continued strings are joined and \n, \" and \t decoded, so the msgid is one text across its
    // three quoted lines.
    EXPECT_EQ(catalog.Entries.at(2).Id,
              u"First line\nSecond \"quoted\"\ttabbed line that is long enough to be broken "
              u"after a space at the end\n"_s);
    // The escaped backslash before the newline stays a single backslash followed by a line break.
    EXPECT_EQ(catalog.Entries.at(2).Strings.at(0), u"Erste Zeile\nZweite Zeile\\\n"_s);
    // \a and the octal \036 become control characters, and the round trip below shows the writer
    // escapes them the same way again.
    EXPECT_EQ(catalog.Entries.at(3).Id, u"Bell\a and byte\x1E here"_s);
    EXPECT_TRUE(catalog.Entries.at(4).Obsolete);
    EXPECT_EQ(catalog.Entries.at(4).Strings, QStringList{u"Weg"_s});

    // Byte-for-byte equality also fixes the writer's layout: a multi-line or long string starts
    // with an empty "" line and breaks after each \n and after a space, while short strings stay
    // on one line.
    EXPECT_EQ(catalog.Write(), FullCatalog);
}

TEST(PoCatalog, OctalAndHexadecimalEscapesAreBytesOfUtf8)
{
    TPoCatalog catalog;
    // comments after the last entry are no entry
    ASSERT_TRUE(catalog.Read(
        u"msgid \"caf\\303\\251 \\x41\\x42\"\nmsgstr \"\\101\"\n\n# the end\n"_s));
    ASSERT_EQ(catalog.Entries.size(), 1);
    // Escaped bytes are gathered and decoded as UTF-8 together, so \303\251 give one é, while
    // \x41\x42 and \101 give AB and A.
    EXPECT_EQ(catalog.Entries.at(0).Id, u"café AB"_s);
    EXPECT_EQ(catalog.Entries.at(0).Strings.at(0), u"A"_s);
}

// Reason is a piece of the error text the read must produce, often beginning with the line it
// blames.
struct Malformed
{
    const char *Name;
    QString Text;
    const char *Reason;
};

void PrintTo(const Malformed &m, std::ostream *os)
{
    *os << m.Name;
}

class PoCatalogRefuses : public testing::TestWithParam<Malformed>
{};

TEST_P(PoCatalogRefuses, WhatIsNoCatalogWithItsLine)
{
    TPoCatalog catalog;
    QString error;
    EXPECT_FALSE(catalog.Read(GetParam().Text, &error));
    // A failed read leaves no entries read before the error behind.
    EXPECT_TRUE(catalog.Entries.isEmpty());
    EXPECT_TRUE(error.contains(QString::fromLatin1(GetParam().Reason))) << qPrintable(error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PoCatalogRefuses,
    testing::Values(
        Malformed{"Unquoted", u"msgid abc\nmsgstr \"\"\n"_s, "line 1: a keyword without"},
        Malformed{"OpenQuote", u"msgid \"abc\nmsgstr \"\"\n"_s, "line 1: a string in double"},
        Malformed{"InnerQuote", u"msgid \"a\"b\"\nmsgstr \"\"\n"_s, "must be escaped"},
        Malformed{"UnknownEscape", u"msgid \"a\\q\"\nmsgstr \"\"\n"_s, "unknown escape"},
        Malformed{"TrailingBackslash", u"msgid \"a\\\"\nmsgstr \"\"\n"_s, "ends in a backslash"},
        Malformed{"NoMsgstr", u"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n"_s, "line 3: msgid after the entry's msgid"},
        Malformed{"NoMsgid", u"msgstr \"a\"\n"_s, "msgstr without msgid"},
        Malformed{"StrayString", u"\"a\"\n"_s, "a string without a keyword"},
        Malformed{"UnknownKeyword", u"msgid \"a\"\nmsgtext \"b\"\n"_s, "unknown keyword"},
        Malformed{"IndexOutOfOrder",
                  u"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"c\"\n"_s, "msgstr[0] expected"},
        Malformed{"IndexWithoutPlural", u"msgid \"a\"\nmsgstr[0] \"c\"\n"_s, "takes no index"},
        Malformed{"TooManyForms",
                  u"msgid \"a\"\nmsgid_plural \"b\"\n"_s +
                      [] {
                          QString forms;
                          // Writes MaxForms + 1 msgstr lines, indexes 0 to MaxForms, one more than
                          // allowed; the expected reason assumes MaxForms is 64.
                          for (int i = 0; i <= TPoCatalog::MaxForms; ++i)
                              forms += u"msgstr[%1] \"\"\n"_s.arg(i);
                          return forms;
                      }(),
                  "more than 64 plural forms"},
        Malformed{"PluralAfterStrings", u"msgid \"a\"\nmsgstr \"\"\nmsgid_plural \"b\"\n"_s,
                  "msgid_plural out of place"}),
    [](const auto &info) { return std::string(info.param.Name); });

// ---- a language exported for translators

using PoExport = CzechExchange;

TEST_F(PoExport, WritesTheLanguageAsACatalogWithItsFormulaAndPlaces)
{
    // The export goes to a file whose path comes back and is read as a catalog below.
    const QString exported = exportCzech(u"cs.po"_s);
    const TPoCatalog catalog = readCatalog(exported);
    EXPECT_EQ(catalog.HeaderField(u"Language"_s), u"cs"_s);
    EXPECT_EQ(catalog.HeaderField(u"Content-Type"_s), u"text/plain; charset=UTF-8"_s);
    EXPECT_EQ(catalog.HeaderField(u"Content-Transfer-Encoding"_s), u"8bit"_s);
    // The Plural-Forms value matches the text PluralFormsOf writes for Czech's rules.
    EXPECT_EQ(catalog.HeaderField(u"Plural-Forms"_s),
              u"nplurals=3; plural=(n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2);"_s);

    const TPoEntry *close = findEntry(catalog, u"Close"_s);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->Context, u"QDialog|verb"_s);
    EXPECT_EQ(close->Strings, QStringList{u"Zavřít"_s});
    // Extracted comments tell where the text lives: a component and property, or a lexicon with
    // its item number, as in #1 below.
    EXPECT_EQ(close->ExtractedComments, QStringList{u"Form1.Translator1"_s});
    const TPoEntry *items = findEntry(catalog, u"%n item(s)"_s);
    ASSERT_TRUE(items);
    EXPECT_EQ(items->Context, u"QDialog"_s);
    // Czech gets three msgstr entries, one per form of its rules.
    EXPECT_EQ(items->Strings,
              (QStringList{u"%n položka"_s, u"%n položky"_s, u"%n položek"_s}));
    const TPoEntry *files = findEntry(catalog, u"%n file"_s);
    ASSERT_TRUE(files);
    EXPECT_FALSE(files->HasContext);
    EXPECT_EQ(files->IdPlural, u"%n files"_s);
    EXPECT_EQ(files->Strings, (QStringList{u"%n soubor"_s, u"%n soubory"_s, u"%n souborů"_s}));
    EXPECT_EQ(files->ExtractedComments, QStringList{u"Form1.Lexicon1 #1"_s});
    const TPoEntry *cancel = findEntry(catalog, u"Cancel"_s);
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(cancel->Fuzzy()); // made for an older design text
    EXPECT_EQ(cancel->ExtractedComments, QStringList{u"Form1.Button1.Caption"_s});
    // Line breaks, quotes and tabs survive export and reading in both the msgid and its
    // translation.
    const TPoEntry *label = findEntry(catalog, u"Line one\nSay \"hi\"\tnow"_s);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Strings, QStringList{u"Řádek jedna\nŘekni \"ahoj\"\tteď"_s});
    const TPoEntry *untranslated = findEntry(catalog, u"Untranslated"_s);
    ASSERT_TRUE(untranslated);
    // Messages without a translation are still written, with an empty msgstr, so translators see
    // them.
    EXPECT_FALSE(untranslated->Translated());
}

// msgfmt checks the catalog and its formats without a word; read back into
// a new language and written again, msgcmp finds every message of the first
// in the second; the template holds every message and no translation.
TEST_F(PoExport, PassesMsgfmtAndMsgcmpReadBack)
{
    const QString msgfmt = toolPath(u"msgfmt"_s);
    const QString msgcmp = toolPath(u"msgcmp"_s);
    // The test depends on the gettext tools and is skipped when either is not found.
    if (msgfmt.isEmpty() || msgcmp.isEmpty())
        GTEST_SKIP() << "msgfmt or msgcmp (Debian package gettext) is missing";
    const QString first = exportCzech(u"first.po"_s);
    const QString pot = exportCzech(u"template.pot"_s);
    QString said;
    // msgfmt -c with --check-format checks the header and the format strings; nothing may be
    // printed, not even a warning.
    EXPECT_EQ(run(msgfmt, {u"-c"_s, u"--check-format"_s, u"-o"_s, dir.filePath(u"cs.mo"_s), first},
                  &said),
              0);
    EXPECT_EQ(said, QString());
    // A template passes msgfmt -c as well, though it holds no translation.
    EXPECT_EQ(run(msgfmt, {u"-c"_s, u"-o"_s, u"/dev/null"_s, pot}, &said), 0) << qPrintable(said);

    // With the saved cs.lng gone, the import has to build the language from the catalog alone,
    // code cs included.
    QFile::remove(dir.filePath(u"cs.lng"_s));
    engine->RefreshLanguages();
    ASSERT_GT(engine->ImportFromFile(first, false), 0);
    EXPECT_EQ(engine->CurrentLanguageISO(), u"cs"_s);
    // Saving the imported language and loading it again makes the second export come from the file
    // on disk, not from the state left by the import.
    engine->SaveLanguageFile(engine->CurrentLanguage(), u"English"_s, u"cs"_s,
                             dir.filePath(u"cs.lng"_s));
    engine->RefreshLanguages();
    engine->Translate(u"cs"_s);
    const QString second = dir.filePath(u"second.po"_s);
    engine->ExportToFile(second);
    // msgcmp def ref checks that every message of ref is in def; with --use-untranslated and
    // --use-fuzzy, empty and fuzzy entries count as present, so only missing messages fail.
    EXPECT_EQ(run(msgcmp, {u"--use-untranslated"_s, u"--use-fuzzy"_s, second, first}, &said), 0)
        << qPrintable(said);
    EXPECT_EQ(run(msgcmp, {u"--use-untranslated"_s, u"--use-fuzzy"_s, first, pot}, &said), 0)
        << qPrintable(said);
    // the fuzzy translation came back as the property's status and went
    // out fuzzy again
    const TPoCatalog again = readCatalog(second);
    ASSERT_TRUE(findEntry(again, u"Cancel"_s));
    EXPECT_TRUE(findEntry(again, u"Cancel"_s)->Fuzzy());
    EXPECT_EQ(findEntry(again, u"Cancel"_s)->Strings, QStringList{u"Zrušit"_s});
    const TPoCatalog templ = readCatalog(pot);
    // The template holds the same entries, header included, as the translated catalog.
    EXPECT_EQ(templ.Entries.size(), readCatalog(first).Entries.size());
    for (const TPoEntry &entry : templ.Entries)
        EXPECT_TRUE(entry.IsHeader() || !entry.Translated()) << qPrintable(entry.Id);
}

// A translator edits the catalog: a translation, notes, a fuzzy guess, an
// entry of a text the program no longer has. Imported and exported over
// the same file, the language takes the translation and the guess (marked
// for review), and the catalog keeps the rest.
TEST_F(PoExport, ExportOverAnEditedCatalogKeepsWhatTheLanguageDoesNotHold)
{
    const QString path = exportCzech(u"cs.po"_s);
    QString text = readText(path);
    // An ASSERT inside a lambda only returns from the lambda, so a text not found is reported and
    // its replacement skipped while the test goes on.
    const auto edit = [&](const QString &from, const QString &to) {
        ASSERT_TRUE(text.contains(from)) << qPrintable(from);
        text.replace(from, to);
    };
    edit(u"msgid \"Untranslated\"\nmsgstr \"\""_s, u"msgid \"Untranslated\"\nmsgstr \"Přeloženo\""_s);
    // The guess carries a translator note and the fuzzy flag, both of which must outlive the
    // import and the export.
    edit(u"msgid \"Later\"\nmsgstr \"\""_s,
         u"# check with the team\n#, fuzzy\nmsgid \"Later\"\nmsgstr \"Později\""_s);
    edit(u"msgid \"Open\""_s, u"# keep short\n#: main.cpp:3\nmsgid \"Open\""_s);
    // An entry with a context and text the program lacks, and an obsolete one, both of which the
    // language cannot hold.
    text += u"\n# was on the old form\nmsgctxt \"Old\"\nmsgid \"Gone\"\nmsgstr \"Pryč\"\n"
            u"\n#~ msgid \"Long gone\"\n#~ msgstr \"Dávno pryč\"\n"_s;
    {
        // The file is closed at the end of this block, so the edited text is on disk before the
        // import reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    engine->Translate(u"cs"_s);
    // the translation, and the guess marked for review
    EXPECT_EQ(engine->ImportFromFile(path, true), 2);
    EXPECT_EQ(FindTranslation(client, u"Label2"_s, u"Form1"_s, QString(), 0), u"Přeloženo"_s);
    EXPECT_EQ(FindTranslation(client, u"Label3"_s, u"Form1"_s, QString(), 0), u"Později"_s);
    // Exporting over the same path merges the language into the edited catalog instead of writing
    // a fresh one.
    engine->ExportToFile(path);

    const TPoCatalog catalog = readCatalog(path);
    EXPECT_EQ(findEntry(catalog, u"Untranslated"_s)->Strings, QStringList{u"Přeloženo"_s});
    const TPoEntry *guess = findEntry(catalog, u"Later"_s);
    ASSERT_TRUE(guess);
    EXPECT_TRUE(guess->Fuzzy());
    EXPECT_EQ(guess->Strings, QStringList{u"Později"_s});
    EXPECT_EQ(guess->TranslatorComments, QStringList{u"check with the team"_s});
    const TPoEntry *open = findEntry(catalog, u"Open"_s);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->TranslatorComments, QStringList{u"keep short"_s});
    EXPECT_EQ(open->References, QStringList{u"main.cpp:3"_s});
    // The catalog's note and reference stay, while the extracted comment still comes from the
    // program.
    EXPECT_EQ(open->ExtractedComments, QStringList{u"Form1.Lexicon1 #0"_s});
    // The live entry the program does not have is found with the third argument set, while the
    // plain lookup below finds no live Gone.
    const TPoEntry *gone = findEntry(catalog, u"Gone"_s, true);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->Context, u"Old"_s);
    EXPECT_EQ(gone->TranslatorComments, QStringList{u"was on the old form"_s});
    EXPECT_EQ(gone->Strings, QStringList{u"Pryč"_s});
    ASSERT_TRUE(findEntry(catalog, u"Long gone"_s, true));
    EXPECT_FALSE(findEntry(catalog, u"Gone"_s));
    // contexts, plural forms, line breaks and escapes as before
    EXPECT_EQ(findEntry(catalog, u"Close"_s)->Context, u"QDialog|verb"_s);
    EXPECT_EQ(findEntry(catalog, u"%n file"_s)->Strings,
              (QStringList{u"%n soubor"_s, u"%n soubory"_s, u"%n souborů"_s}));
    EXPECT_TRUE(findEntry(catalog, u"Line one\nSay \"hi\"\tnow"_s));

    // Here msgfmt is optional: the check runs only where the tool is installed.
    const QString msgfmt = toolPath(u"msgfmt"_s);
    if (!msgfmt.isEmpty()) {
        QString said;
        EXPECT_EQ(run(msgfmt, {u"-c"_s, u"--check-format"_s, u"-o"_s, u"/dev/null"_s, path}, &said),
                  0);
        EXPECT_EQ(said, QString());
    }
}

// The catalog's own formula decides which of its forms is which: a
// catalog ordering the Czech forms other, one, few is read right.
TEST_F(PoExport, PluralFormsFollowTheCatalogsFormula)
{
    const QString path = dir.filePath(u"odd.po"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header's formula gives msgstr[1] for one, [2] for few and [0] for everything else, the
    // reverse of the usual Czech order.
    file.write(u"msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n"
               u"\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
               u"\"Plural-Forms: nplurals=3; plural=n==1 ? 1 : n>=2 && n<=4 ? 2 : 0;\\n\"\n\n"
               u"msgctxt \"QDialog\"\nmsgid \"%n folder(s)\"\nmsgid_plural \"%n folders\"\n"
               u"msgstr[0] \"%n složek\"\nmsgstr[1] \"%n složka\"\nmsgstr[2] \"%n složky\"\n"_s
                   .toUtf8());
    file.close();
    engine->Translate(u"cs"_s);
    // Import reads each msgstr through that formula, so the language stores složka under one,
    // složky under few and složek under other.
    ASSERT_EQ(engine->ImportFromFile(path, true), 1);
    // Qt picks the form through the translation the engine put in place and fills %n, so 0 lands
    // on other, as Czech has it.
    for (const auto &[n, expected] : std::initializer_list<std::pair<int, QString>>{
             {1, u"1 složka"_s}, {3, u"3 složky"_s}, {5, u"5 složek"_s}, {0, u"0 složek"_s}})
        EXPECT_EQ(QCoreApplication::translate("QDialog", "%n folder(s)", nullptr, n), expected);
}

TEST_F(PoExport, MalformedCatalogIsRefusedWithItsNumber)
{
    const QString path = dir.filePath(u"broken.po"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("msgid \"\"\nmsgstr \"\"\n\"Language: cs\\n\"\n\nmsgid \"a\nmsgstr \"b\"\n");
    file.close();
    // A malformed catalog is reported by throwing EImportExport, not by a zero count; reaching
    // ADD_FAILURE means nothing was thrown.
    try {
        engine->ImportFromFile(path, false);
        ADD_FAILURE() << "imported";
    } catch (const EImportExport &error) {
        EXPECT_EQ(error.Number, ifMalformedFile);
    }
}

} // namespace

/*
 * Exercises language files end to end. The fixture builds a form holding an engine and a
 * three-item lexicon, writes .lng files into a temporary folder, then calls RefreshLanguages to
 * list them and LoadLanguage to read one into the engine's LData store. RefreshLanguages has to
 * run after the files are written and before any load, because loads look names up in the list it
 * builds. The tests check which files get listed and how component, lexicon and smart-string
 * sections fill the store. They also check how superior languages fill gaps, what failures reset
 * and log, and that SaveLanguageFile writes, in each encoding, what loading reads back.
 */
#include "LanguageFiles.h"
#include "LogCapture.h"
#include "TestEngine.h"
#include "TestPrinters.h"
#include <wordmill/WordmillSys.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/format/FlagBuffer.h>
#include <wordmill/format/LanguageFile.h>
#include <wordmill/text/OneLineForm.h>
#include <wordmill/text/TextArena.h>
#include <wordmill/text/TextLines.h>

#include <QBuffer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wordmill;
using namespace Qt::StringLiterals;

namespace {

// A form with an engine, a lexicon and a language folder to fill.
class LanguageFiles : public testing::Test
{
protected:
    // Runs before each test. The lexicon's qualified name, owner name then object name, comes out
    // as Form1.Lexicon1, which is the name the files' %LEXICON_NAME lines refer to.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form.setObjectName(u"Form1"_s);
        engine = new TestEngine(&form);
        engine->langsDir = dir.path() + u'/';
        engine->setObjectName(u"WordmillEngine1"_s);
        // The design language is listed first in the language list, ahead of any file, with the
        // code cs.
        engine->SetDesignLanguageName(u"čeština"_s);
        engine->SetDesignLangISOCode(u"cs"_s);
        lexicon = new TDesignedLexicon(&form);
        lexicon->setObjectName(u"Lexicon1"_s);
        // The third item holds an escaped CR LF, which Item returns decoded.
        lexicon->SetItems({u"Ahoj"_s, u"Konec"_s, u"Řádek'#13''#10'dva"_s});
        lexicon->SetWordmillEngine(engine);
    }

    // Writes a language file: UTF-16 LE with mark, CR LF line ends.
    void write(const QString &fileName, const QStringList &lines)
    {
        // An ASSERT in a void helper only returns from the helper, so the calling test keeps
        // running after a failed write.
        ASSERT_TRUE(WriteLanguageFile(dir.filePath(fileName), lines));
    }

    static QString header(const QString &name, const QString &fields = {})
    {
        return LanguageHeader(name, fields);
    }

    QTemporaryDir dir;
    TDataModule form;
    TestEngine *engine = nullptr;
    TDesignedLexicon *lexicon = nullptr;
};

} // namespace

TEST_F(LanguageFiles, SignatureAndHeaderDecideWhatIsListed)
{
    // Listed: blanks around the signature are accepted, and the code DE is stored lowered to de.
    write(u"ok.lng"_s, {u"  [LANGUAGE_FILE] "_s, header(u"Deutsch"_s, u"\t%CODE=DE;"_s),
                        u"0\t%LEXICON_STRINGS"_s});
    // Not listed: the signature is matched with its letter case.
    write(u"case.lng"_s, {u"[language_file]"_s, header(u"Lower"_s), u"0\t%LEXICON_STRINGS"_s});
    // Not listed: a file holding only the signature and header is too short.
    write(u"short.lng"_s, {u"[LANGUAGE_FILE]"_s, header(u"Short"_s)});
    // Not listed: the second line carries no language name.
    write(u"noname.lng"_s, {u"[LANGUAGE_FILE]"_s, u"0\t%CODE=fr;"_s, u"x"_s});
    // Listed as Klingon, but with the code xx its code reads as empty.
    write(u"nocode.lng"_s, {u"[LANGUAGE_FILE]"_s, header(u"Klingon"_s, u"\t%CODE=xx;"_s), u"x"_s});
    // Not listed: only files with the .lng extension are read.
    write(u"other.txt"_s, {u"[LANGUAGE_FILE]"_s, header(u"Text"_s), u"x"_s});
    engine->RefreshLanguages();
    const TLangCoreData &d = *engine->LData();
    // Files come in the order of the folder listing (by name here).
    EXPECT_EQ(d.Languages(), (QStringList{u"čeština"_s, u"Klingon"_s, u"Deutsch"_s}));
    EXPECT_EQ(d.LangCodes(), (QStringList{u"cs"_s, QString(), u"de"_s}));
    EXPECT_EQ(d.FileNames().at(2), dir.filePath(u"ok.lng"_s));
    // Three flags, one per listed language, the design language included.
    EXPECT_EQ(d.Flags.Count(), 3);
}

TEST_F(LanguageFiles, ComponentLexiconAndSmartSectionsAreRead)
{
    write(u"de.lng"_s,
          {u"[LANGUAGE_FILE]"_s, header(u"Deutsch"_s, u"\t%CODE=de;\t%FILEVER=WMLF1;"_s),
           u"0\t\"Sag \"hi\" jetzt\"\t%COMPONENT=Label1;\t%OWNER=Form1;"_s,
           u"5\t\"Text\"\t%COMPONENT=Edit1;\t%OWNER=Form1;\t%ITEM=3;"_s,
           u"0\t\"No component\"\t%OWNER=Form1;"_s,
           u"-1\t\"Negative\"\t%COMPONENT=X;\t%OWNER=Form1;"_s,
           u"0\t\"Says %OLD here\"\t%COMPONENT=Label2;\t%OWNER=Form1;"_s, u"0\t%LEXICON_STRINGS"_s,
           u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"Hallo\"\t"_s, u"1\t\"\""_s,
           u"2\t\"Zeile'#13''#10'zwei\""_s, u"0\t%SMART_STRINGS"_s, u"0\t\"Ano\""_s, u"0\t\"Ja\""_s,
           u"1\t\"Ne\""_s, u"1\t\"\""_s, u"2\t\"Zrušit\""_s, u"2\t\"Abbrechen\""_s});
    engine->RefreshLanguages();
    ASSERT_TRUE(engine->LoadLanguage(u"Deutsch"_s, 0, QString()));
    TLangCoreData &d = *engine->LData();
    EXPECT_EQ(engine->CurrentLanguage(), u"Deutsch"_s);
    EXPECT_EQ(engine->CurrentLanguageISO(), u"de"_s);
    // Three entries: Label1, Edit1 and Label2. The line without %COMPONENT and the one with a
    // negative number are dropped.
    EXPECT_EQ(d.DataStruct.Count(), 3);
    // Only the outer quotes are stripped; the inner ones stay as written.
    EXPECT_EQ(d.DataStruct.GetString(u"Label1"_s, u"Form1"_s, 0, QString()), u"Sag \"hi\" jetzt"_s);
    // The number at the start of the line and %ITEM together key the entry, here 5 and item 3.
    EXPECT_EQ(d.DataStruct.GetString(u"Edit1"_s, u"Form1"_s, 5, u"3"_s), u"Text"_s);
    const int old = d.DataStruct.Find(u"Label2"_s, u"Form1"_s, 0, QString());
    ASSERT_GE(old, 0);
    EXPECT_EQ(d.DataStruct.Changeable(old), ChangeableTranslatable | ChangeableOld);

    EXPECT_EQ(lexicon->Item(0), u"Hallo"_s);
    EXPECT_EQ(lexicon->Item(1), u"Konec"_s); // empty item line: nothing stored
    EXPECT_EQ(lexicon->Item(2), u"Zeile\r\nzwei"_s);
    // Smart strings are read as pairs of original and translation lines. A null lexicon with item
    // -1 asks for a smart string, as CompleteString does for quoted text.
    EXPECT_EQ(engine->TranslateString(u"Ano"_s, nullptr, -1), u"Ja"_s);
    // An empty translation drops the pair; its line starts the next one.
    EXPECT_EQ(engine->TranslateString(u"Ne"_s, nullptr, -1), u"Ne"_s);
    EXPECT_EQ(engine->TranslateString(u"Zrušit"_s, nullptr, -1), u"Abbrechen"_s);
}

TEST_F(LanguageFiles, SuperiorChainsInheritAndBreakLoops)
{
    // A and B name each other as superior, so following the chain must stop once it comes back to
    // A.
    write(u"a.lng"_s,
          {u"[LANGUAGE_FILE]"_s, header(u"A"_s, u"\t%SUPERIOR_LANGUAGE=B;"_s),
           u"0\t%NOTRANS\t%COMPONENT=Label1;\t%OWNER=Form1;"_s, u"0\t%LEXICON_STRINGS"_s,
           u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"A0\""_s, u"0\t%SMART_STRINGS"_s});
    write(u"b.lng"_s, {u"[LANGUAGE_FILE]"_s, header(u"B"_s, u"\t%SUPERIOR_LANGUAGE=A;"_s),
                       u"0\t\"B label\"\t%COMPONENT=Label1;\t%OWNER=Form1;"_s,
                       u"0\t%LEXICON_STRINGS"_s, u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
                       u"0\t\"B0\""_s, u"1\t\"B1\""_s, u"0\t%SMART_STRINGS"_s});
    // C's superior does not exist.
    write(u"c.lng"_s, {u"[LANGUAGE_FILE]"_s, header(u"C"_s, u"\t%SUPERIOR_LANGUAGE=Nowhere;"_s),
                       u"0\t%LEXICON_STRINGS"_s, u"0\t%SMART_STRINGS"_s});
    engine->RefreshLanguages();

    ASSERT_TRUE(engine->LoadLanguage(u"A"_s, 0, QString()));
    TLangCoreData &d = *engine->LData();
    quint16 descent = 0;
    // descent counts the steps up the chain an item came from: 0 for A's own A0, 1 for B1 taken
    // from B.
    EXPECT_EQ(d.DataLexicon.ReadItem(u"Form1.Lexicon1"_s, 0, descent), u"A0"_s);
    EXPECT_EQ(descent, 0);
    EXPECT_EQ(d.DataLexicon.ReadItem(u"Form1.Lexicon1"_s, 1, descent), u"B1"_s);
    EXPECT_EQ(descent, 1);
    // %NOTRANS keeps the superior's translation, now as the language's own.
    const int label = d.DataStruct.Find(u"Label1"_s, u"Form1"_s, 0, QString());
    EXPECT_EQ(d.DataStruct.Translation(label), u"B label"_s);
    EXPECT_EQ(d.DataStruct.Descent(label), 0);
    EXPECT_EQ(d.DataStruct.Changeable(label), 0);
    EXPECT_EQ(d.CurrentSuperiorLang.Name, u"B"_s);

    // An unknown superior falls back to the design language.
    ASSERT_TRUE(engine->LoadLanguage(u"C"_s, 0, QString()));
    EXPECT_EQ(d.CurrentSuperiorLang.Name, u"čeština"_s);
}

TEST_F(LanguageFiles, FailedLoadsResetToTheDesignLanguage)
{
    write(u"de.lng"_s,
          {u"[LANGUAGE_FILE]"_s, header(u"Deutsch"_s), u"0\t%LEXICON_STRINGS"_s,
           u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"Hallo\""_s, u"0\t%SMART_STRINGS"_s});
    // The lexicon line comes before any %LEXICON_NAME, and the name given later is empty, so
    // loading fails.
    write(u"bad.lng"_s, {u"[LANGUAGE_FILE]"_s, header(u"Bad"_s), u"0\t%LEXICON_STRINGS"_s,
                         u"0\t\"orphan\""_s, u"0\t%LEXICON_NAME=;"_s, u"0\t%SMART_STRINGS"_s});
    engine->RefreshLanguages();
    ASSERT_TRUE(engine->LoadLanguage(u"Deutsch"_s, 0, QString()));
    EXPECT_FALSE(engine->LoadLanguage(u"Bad"_s, 0, QString()));
    // The failed load falls back to the design language and leaves no lexicon data, even though
    // Deutsch had loaded before it.
    EXPECT_EQ(engine->CurrentLanguage(), u"čeština"_s);
    EXPECT_EQ(engine->LData()->DataLexicon.LexiconCount(), 0);
    EXPECT_FALSE(engine->LoadLanguage(u"Unknown"_s, 0, QString()));
    QFile::remove(dir.filePath(u"de.lng"_s));
    // The file is removed after RefreshLanguages, so the name is still listed but its file can no
    // longer be read.
    EXPECT_FALSE(engine->LoadLanguage(u"Deutsch"_s, 0, QString()));
    // The design language needs no file, so it still loads after all these failures.
    EXPECT_TRUE(engine->LoadLanguage(u"čeština"_s, 0, QString()));
}

TEST_F(LanguageFiles, MalformedFilesAndFailedLoadsAreLogged)
{
    write(u"bad.lng"_s, {u"[LANGUAGE_FILE]"_s, header(u"Bad"_s), u"0\t%LEXICON_STRINGS"_s,
                         u"0\tno name"_s, u"0\t%SMART_STRINGS"_s});
    write(u"unsigned.lng"_s, {u"[OTHER]"_s, header(u"Unsigned"_s), u"0\t%LEXICON_STRINGS"_s});
    write(u"gone.lng"_s, {u"[LANGUAGE_FILE]"_s, header(u"Gone"_s), u"0\t%LEXICON_STRINGS"_s});
    // Capturing starts before the refresh, so warnings raised while listing count too.
    LogCapture log;
    engine->RefreshLanguages();
    // The unsigned file is reported by name while the folder is listed.
    EXPECT_TRUE(log.Contains(u"unsigned.lng"_s)) << log.Warnings().join(u'\n').toStdString();
    EXPECT_FALSE(engine->LoadLanguage(u"Bad"_s, 0, QString()));
    EXPECT_TRUE(log.Contains(u"line 4: a lexicon line without a lexicon name"_s));
    QFile::remove(dir.filePath(u"gone.lng"_s));
    EXPECT_FALSE(engine->LoadLanguage(u"Gone"_s, 0, QString()));
    EXPECT_TRUE(log.Contains(u"cannot load language \"Gone\""_s));
    // Said once, with the reason.
    EXPECT_EQ(log.Warnings().filter(u"gone.lng"_s).size(), 1)
        << log.Warnings().join(u'\n').toStdString();
    EXPECT_TRUE(log.Contains(u"no such file or embedded language"_s));
}

TEST_F(LanguageFiles, HeaderNamingTheLanguageDifferentlyContributesNothing)
{
    write(u"de.lng"_s,
          {u"[LANGUAGE_FILE]"_s, header(u"Deutsch"_s), u"0\t%LEXICON_STRINGS"_s,
           u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"Hallo\""_s, u"0\t%SMART_STRINGS"_s});
    engine->RefreshLanguages();
    // The lookup accepts the lower-case name and the load reports success. The file's header names
    // Deutsch, though, so no lexicon data comes from it.
    EXPECT_TRUE(engine->LoadLanguage(u"deutsch"_s, 0, QString()));
    EXPECT_EQ(engine->LData()->DataLexicon.LexiconCount(), 0);
}

TEST_F(LanguageFiles, FileWithoutLexiconMarkerIsAllComponentLines)
{
    // With no %LEXICON_STRINGS line, the %LEXICON_NAME and Hallo lines are read as component
    // lines. Having no %COMPONENT they add nothing, so only the Form1 title is stored and the
    // design item stays in place.
    write(u"de.lng"_s, {u"[LANGUAGE_FILE]"_s, header(u"Deutsch"_s),
                        u"0\t\"Titel\"\t%COMPONENT=Form1;\t%OWNER=;"_s,
                        u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"Hallo\""_s});
    engine->RefreshLanguages();
    ASSERT_TRUE(engine->LoadLanguage(u"Deutsch"_s, 0, QString()));
    EXPECT_EQ(engine->LData()->DataStruct.Count(), 1);
    EXPECT_EQ(lexicon->Item(0), u"Ahoj"_s);
}

// One saved encoding and the bytes its file must begin with; name labels the test instance.
struct EncodingCase
{
    const char *name;
    TLFEncoding encoding;
    QByteArray mark;
    friend void PrintTo(const EncodingCase &c, std::ostream *os) { *os << c.name; }
};

class SaveRoundTrip : public LanguageFiles, public testing::WithParamInterface<EncodingCase>
{
};

TEST_P(SaveRoundTrip, WritesWhatLoadingReadsBack)
{
    // The source covers nested quotes, a %NOTRANS line carrying %OLD, an escaped tab, a smart pair
    // tied to a lexicon by %LEXICON_NAME, and a flag icon.
    write(u"src.lng"_s,
          {u"[LANGUAGE_FILE]"_s, header(u"Deutsch"_s, u"\t%CODE=de;"_s),
           u"0\t\"Grüße \"ihr\"\"\t%COMPONENT=Label1;\t%OWNER=Form1;"_s,
           u"33\t%NOTRANS\t%COMPONENT=List1;\t%OWNER=Form1;\t%ITEM=2;\t%OLD"_s,
           u"0\t%LEXICON_STRINGS"_s, u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s,
           u"0\t\"Hallo'#9'Welt\""_s, u"2\t\"Zeile\""_s, u"0\t%SMART_STRINGS"_s, u"0\t\"Ano\""_s,
           u"0\t\"Ja\""_s, u"0\t%LEXICON_NAME=Form1.Lexicon1;"_s, u"0\t\"Yes\""_s,
           u"0\t\"Jawohl\""_s, u"0\t%FLAG_ICON"_s, u"0\t424D0102"_s});
    engine->RefreshLanguages();
    // llReadFlag makes the load keep the flag, so the save has a %FLAG_ICON section to write.
    ASSERT_TRUE(engine->LoadLanguage(u"Deutsch"_s, llReadFlag, QString()));
    engine->SetLangFileEncoding(GetParam().encoding);
    const QString target = dir.filePath(u"saved.lng"_s);
    // Saved under a new name, with čeština as superior and de as code, which the header line below
    // must show in that order.
    engine->SaveLanguageFile(u"Deutsch2"_s, u"čeština"_s, u"de"_s, target);

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(GetParam().mark));
    QStringList lines;
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(LoadTextLines(buffer, lines));
    EXPECT_EQ(
        lines.value(1),
        u"0\t%LANGUAGE_NAME=\"Deutsch2\"\t%CODE=de;\t%SUPERIOR_LANGUAGE=čeština;\t%FILEVER=WMLF1;"_s);
    EXPECT_TRUE(
        lines.contains(u"33\t%NOTRANS\t%COMPONENT=List1;\t%OWNER=Form1;\t%ITEM=2;\t%OLD"_s));
    EXPECT_TRUE(lines.contains(u"0\t%FLAG_ICON"_s));
    // Every line ends with CR LF, in the file's own encoding.
    const QString text = DecodeText(bytes);
    // Equal counts of CR LF and of LF mean that no line ends with a bare LF.
    EXPECT_EQ(text.count(u"\r\n"_s), lines.size());
    EXPECT_EQ(text.count(u'\n'), lines.size());
    EXPECT_TRUE(text.endsWith(u"\r\n"_s));
    // Without a mark the file is read in the system's 8-bit encoding, which
    // is the one ANSI files are written in.
    engine->RefreshLanguages();
    // Loads the saved file back under its new name.
    ASSERT_TRUE(engine->LoadLanguage(u"Deutsch2"_s, 0, QString()));
    EXPECT_EQ(engine->LData()->DataStruct.GetString(u"Label1"_s, u"Form1"_s, 0, QString()),
              u"Grüße \"ihr\""_s);
    EXPECT_EQ(lexicon->Item(0), u"Hallo\tWelt"_s);
    // The pair written after %LEXICON_NAME answers a quoted Yes inside that lexicon.
    EXPECT_EQ(lexicon->CompleteString(u"«\"Yes\"»"_s), u"Jawohl"_s);
    EXPECT_EQ(engine->TranslateString(u"Ano"_s, nullptr, -1), u"Ja"_s);
}

// ANSI writes no mark, so its file simply starts with the signature's opening [.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SaveRoundTrip,
    testing::Values(EncodingCase{"Unicode", TLFEncoding::Unicode, QByteArray("\xFF\xFE", 2)},
                    EncodingCase{"BigEndianUnicode", TLFEncoding::BigEndianUnicode,
                                 QByteArray("\xFE\xFF", 2)},
                    EncodingCase{"UTF8", TLFEncoding::UTF8, QByteArray("\xEF\xBB\xBF", 3)},
                    EncodingCase{"ANSI", TLFEncoding::ANSI, QByteArray("[", 1)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LanguageFiles, SaveErrorsReachTheCaller)
{
    // The folder named missing does not exist, so opening the file fails and the error is thrown
    // to the caller.
    EXPECT_THROW(engine->SaveLanguageFile(u"Keep"_s, QString(), QString(),
                                          dir.filePath(u"missing/keep.lng"_s)),
                 EWordmillFileError);
    // Nothing is written without a name or a file name, and the caller
    // hears of it.
    EXPECT_THROW(
        engine->SaveLanguageFile(QString(), QString(), QString(), dir.filePath(u"x.lng"_s)),
        EWordmillFileError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"x.lng"_s)));
    EXPECT_THROW(engine->SaveLanguageFile(u"Keep"_s, QString(), QString(), QString()),
                 EWordmillFileError);
}

// A stored text escapes its control characters wherever they stand (the
// search looks at several characters at once, the last ones overlapping),
// and only those: characters above U+7FFF are no control characters.
TEST(LanguageFileText, OneLineTextEscapesControlCharactersAtEveryPosition)
{
    TTextArena arena;
    // Lengths sit on both sides of 8 and 16 and reach 31, so positions inside the overlapping tail
    // are hit as well.
    for (const int length : {1, 2, 7, 8, 9, 15, 16, 17, 31}) {
        QString plain(length, u'b');
        plain[0] = u'a';
        // From length 3 on, two characters above U+7FFF are mixed in and must pass unchanged.
        if (length > 2) {
            plain[1] = QChar(0x8000);
            plain[2] = QChar(0xFFFF);
        }
        // A text without control characters comes back as it is, both with and without an arena.
        EXPECT_EQ(OneLineText(plain), plain);
        EXPECT_EQ(OneLineText(plain, arena), plain) << "length " << length;
        for (int at = 0; at < length; ++at) {
            for (const char16_t control : {u'\t', u'\x01', u'\x1F'}) {
                QString text = plain;
                text[at] = QChar(control);
                QString expected = text;
                EncodeControlChars(expected);
                // Guards the test itself: each chosen character must be one that
                // EncodeControlChars changes, or the checks below would prove nothing.
                EXPECT_NE(expected, text);
                EXPECT_EQ(OneLineText(text), expected) << "length " << length << " at " << at;
                EXPECT_EQ(OneLineText(text, arena), expected)
                    << "length " << length << " at " << at;
            }
        }
    }
}

/*
 * Drives the translation editor session through the fixture's helpers and checks what it shows,
 * what it saves and what the engine shows after switching to the saved language. A typical test
 * creates a language from a superior one with CreateFrom, or loads one with Edit. It then opens a
 * group with Open, optionally narrowed to one object or unit, types over rows, saves a .lng file
 * into the fixture's folder and finally calls Translate to that language. Open must follow
 * CreateFrom or Edit, typing must follow Open, and the file checks must follow Save. Parameterized
 * suites cover program texts written in the edited language, when an inherited row is stored, and
 * when the library's own texts form a group.
 */
#include "EditorFixture.h"

#include <wordmill/text/TextLines.h>

#include <QCoreApplication>
#include <QFile>

using namespace editor_test;
using namespace wordmill;

namespace {

// Rows of Form1's unfiltered page come in this order, unlike the object list checked below, which
// keeps the order of creation.
const QStringList AllComponentLabels{u"Button1.Caption"_s, u"Button2.Caption"_s,
                                     u"Label1.Caption"_s};

// Returns an empty string when LoadTextFile fails, so a contains check on a missing file reports
// false rather than failing the test.
QString FileText(const QString &path)
{
    QStringList lines;
    return LoadTextFile(path, lines) ? lines.join(u'\n') : QString();
}

// Empty subclass that gives these tests their own suite name over the fixture's setup.
class EditorWorkData : public EditorFixture
{
};

TEST_F(EditorWorkData, NewLanguageFromEnglishIsEditedAndSavedToAFileThatLoadsBack)
{
    CreateFrom(u"English"_s);
    // There is one group per owner and per lexicon or translator client, named by qualified
    // component name.
    EXPECT_EQ(groups, (QStringList{u"Form1"_s, u"Form1.Lexicon1"_s, u"Form1.Lexicon2"_s,
                                   u"Form1.Translator1"_s}));
    EXPECT_EQ(engine->CurrentLanguage(), u"Neu"_s);

    Open(u"Form1"_s);
    EXPECT_EQ(page->Labels(), AllComponentLabels);
    // The pairs are Button1 "Close" from English, Button2 "Uložit" left as the design text because
    // English lacks it, and Label1 "Label".
    EXPECT_EQ(page->Texts(), (QStringList{u"Close"_s, u"Uložit"_s, u"Label"_s}));
    // English's own texts are one level up; what it leaves is the design text.
    EXPECT_EQ(page->session.WorkStruct.Descent(0), 1);
    EXPECT_EQ(page->session.WorkStruct.Descent(1), DescentNone);
    QStringList objects;
    page->session.LoadObjects(objects);
    // In the order the form made its components.
    EXPECT_EQ(objects, (QStringList{u"Label1"_s, u"Button1"_s, u"Button2"_s}));
    // Row looks the row up by its label, so typing does not depend on where the page puts it.
    page->Type(Row(u"Label1.Caption"_s), u"Etikett"_s);
    page->Type(Row(u"Button2.Caption"_s), u"Speichern"_s);

    Open(u"Form1.Lexicon1"_s);
    EXPECT_EQ(page->Labels(), (QStringList{u"Item[0]"_s, u"Item[1]"_s, u"Item[2]"_s}));
    EXPECT_EQ(page->Texts(), (QStringList{u"Hello"_s, u"End"_s, u"Zavřít"_s}));
    // Item 2 shows its design text because English has no line for it; typing gives it a
    // translation of the new language.
    page->Type(2, u"Schließen"_s);

    // Lexicon2 uses global strings: English's global "Save" stands in.
    Open(u"Form1.Lexicon2"_s);
    EXPECT_EQ(page->Texts(), (QStringList{u"Close"_s, u"Save"_s, u"Soubor"_s}));
    // Row 1's text came from the global lexicon, so typing over it changes the global string
    // rather than the item alone.
    EXPECT_TRUE(page->session.WorkLexicon.IsGlobal(1));
    page->Type(1, u"Sichern"_s);

    // The file names English as its superior language, and the new language falls back to it for
    // everything left untyped.
    Save(u"neu.lng"_s);
    EXPECT_TRUE(FileText(dir.filePath(u"neu.lng"_s)).contains(u"%SUPERIOR_LANGUAGE=English;"_s));
    EXPECT_EQ(engine->GetISOCode(u"Neu"_s), u"nn"_s);

    engine->Translate(u"Neu"_s);
    EXPECT_EQ(Shown(u"Label1"_s), u"Etikett"_s);
    EXPECT_EQ(Shown(u"Button1"_s), u"Close"_s); // left as English had it
    EXPECT_EQ(Shown(u"Button2"_s), u"Speichern"_s);
    // Item 0 was never typed, so after the switch it reads English's text through the superior
    // language.
    EXPECT_EQ(lexicon1->GetItem(0), u"Hello"_s);
    EXPECT_EQ(lexicon1->GetItem(2), u"Schließen"_s);
    EXPECT_EQ(lexicon2->GetItem(1), u"Sichern"_s); // through the new global string
    EXPECT_EQ(lexicon2->GetItem(2), u"Soubor"_s);
    // Only what the new language says itself is in its file.
    const QString text = FileText(dir.filePath(u"neu.lng"_s));
    // "Hello" and "Close" are English's texts that the new language only inherits, so writing them
    // would duplicate the superior file.
    EXPECT_FALSE(text.contains(u"Hello"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Close"_s)) << text.toStdString();
}

TEST_F(EditorWorkData, EditedLanguageKeepsItsOwnTextsAndGlobalStrings)
{
    // Edit loads the existing Deutsch file, whose superior language is English, and makes it
    // current.
    Edit(u"Deutsch"_s);
    EXPECT_EQ(engine->CurrentLanguage(), u"Deutsch"_s);
    EXPECT_EQ(page->CurrentSuperiorLang.Name, u"English"_s);

    Open(u"Form1"_s);
    EXPECT_EQ(page->Texts(), (QStringList{u"Close"_s, u"Uložit"_s, u"Beschriftung"_s}));
    // Row 2 is Label1, whose text is Deutsch's own rather than inherited.
    EXPECT_EQ(page->session.WorkStruct.Descent(2), DescentOwn);
    // Deutsch's global "Datei" stands in for Lexicon2's untranslated item.
    Open(u"Form1.Lexicon2"_s);
    EXPECT_EQ(page->Texts(), (QStringList{u"Close"_s, u"Save"_s, u"Datei"_s}));
    // Row 0 shows English's "Close" until it is typed over here.
    page->Type(0, u"Zu"_s);

    Save(u"deutsch.lng"_s);
    engine->Translate(u"Deutsch"_s);
    EXPECT_EQ(Shown(u"Label1"_s), u"Beschriftung"_s);
    // Deutsch's own lexicon text survives the save even though this session never opened Lexicon1.
    EXPECT_EQ(lexicon1->GetItem(0), u"Hallo"_s);
    EXPECT_EQ(lexicon2->GetItem(0), u"Zu"_s);
    EXPECT_EQ(lexicon2->GetItem(2), u"Datei"_s);
    const QString text = FileText(dir.filePath(u"deutsch.lng"_s));
    // Only English inherits "Close", and the saved file holds only Deutsch's own lines.
    EXPECT_FALSE(text.contains(u"Close"_s)) << text.toStdString();
}

TEST_F(EditorWorkData, EmbeddedLanguageIsCopiedToTheLanguageFolderBeforeItIsEdited)
{
    // Removing both files leaves the language reachable only as the program's embedded resource.
    QFile::remove(dir.filePath(u"english.lng"_s));
    QFile::remove(dir.filePath(u"deutsch.lng"_s));
    engine->SetLangResourcesAllowEdit(true);
    engine->SetLangResources({u"ENGLISH"_s});
    // Before editing, the language's file is the resource name itself, not a path in the folder.
    ASSERT_EQ(engine->GetLanguageFile(u"english"_s), u"ENGLISH"_s);

    // Editing copies the resource into the language folder, and from then on the engine reads the
    // language from that copy.
    Edit(u"english"_s);
    const QString copy = dir.filePath(u"ENGLISH.lng"_s);
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(engine->GetLanguageFile(u"english"_s), copy);
    Open(u"Form1"_s, u"Label1"_s);
    // ASSERT stops here if the embedded text differs, since typing over a wrong row would make the
    // later checks meaningless.
    ASSERT_EQ(page->Texts(), QStringList{u"Parts still missing:"_s});
    page->Type(0, u"Still missing:"_s);
    Save(u"ENGLISH.lng"_s);

    EXPECT_TRUE(FileText(copy).contains(u"Still missing:"_s));
    // The program's own language is untouched.
    EXPECT_FALSE(
        FileText(TWordmillCore::ResourceLanguagePath(u"ENGLISH"_s)).contains(u"Still missing:"_s));
    // Translating now reads the edited copy, not the resource.
    engine->Translate(u"english"_s);
    EXPECT_EQ(Shown(u"Label1"_s), u"Still missing:"_s);
}

TEST_F(EditorWorkData, EditorEntryRunsTheEditorAndSwitchesToTheSavedLanguage)
{
    int runs = 0;
    // Stands in for running the editor window: each call counts a run, does a whole edit and save,
    // and returns the language to switch to.
    page->run = [&](EditorPageData &, int mode) {
        ++runs;
        EXPECT_EQ(mode, 1);
        Edit(u"Deutsch"_s);
        Open(u"Form1"_s, u"Button1"_s);
        page->Type(0, u"Schließen"_s);
        Save(u"deutsch.lng"_s);
        return u"Deutsch"_s;
    };
    // Choosing the library lexicon's item 2 as the language is the editor entry, so Translate runs
    // the hook and then switches to the name it returns.
    engine->Translate(engine->FormLexicon()->GetItem(2));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(engine->CurrentLanguage(), u"Deutsch"_s);
    EXPECT_EQ(Shown(u"Button1"_s), u"Schließen"_s);
    // The editor counts as closed once the hook has returned.
    EXPECT_FALSE(page->EditorOpened());
}

TEST_F(EditorWorkData, TranslatorStringsAreEditedUnitByUnit)
{
    CreateFrom(u"English"_s);
    // The second argument narrows the page to the "Dialogs" unit; translator groups put the
    // session in resources mode.
    Open(u"Form1.Translator1"_s, u"Dialogs"_s);
    EXPECT_EQ(page->session.EditorMode, emResources);
    QStringList objects;
    page->session.LoadObjects(objects);
    // Strings of no unit come first as "Unsorted", followed by the translator's units.
    EXPECT_EQ(objects, (QStringList{u"Unsorted"_s, u"Dialogs"_s, u"Menus"_s}));
    EXPECT_EQ(page->Labels(), (QStringList{u"&Open"_s, u"Cancel"_s}));
    // "&Open" has no English text, so its design text shows; "Cancel" shows English's text.
    EXPECT_EQ(page->Texts(), (QStringList{u"&Otevřít"_s, u"Cancel"_s}));
    EXPECT_EQ(page->session.GetSourceForEditorItem(1), u"Cancel"_s);
    // The source is the text the row inherited, while the original is always the design text.
    EXPECT_EQ(page->session.GetOriginalForEditorItem(1), u"Zrušit"_s);
    page->Type(0, u"&Öffnen"_s);
    // ShowObject changes the unit within the open page, so the typing on "Dialogs" is kept without
    // leaving the group.
    ShowObject(u"Menus"_s);
    EXPECT_EQ(page->Labels(), QStringList{u"a~b"_s}); // a label holds no "="
    ShowObject(u"Unsorted"_s);
    EXPECT_EQ(page->Labels(), QStringList{u"Quit"_s});
    EXPECT_EQ(page->Texts(), QStringList{u"Konec"_s});
    page->Type(0, u"Beenden"_s);

    Save(u"neu.lng"_s);
    const QString text = FileText(dir.filePath(u"neu.lng"_s));
    // Translator strings are written under a section headed by the translator's qualified name.
    EXPECT_TRUE(text.contains(u"%LEXICON_NAME=Form1.Translator1;"_s)) << text.toStdString();
    // Texts are written quoted, so the quoted form finds a written line rather than the label
    // "Cancel" inside another line.
    EXPECT_FALSE(text.contains(u"\"Cancel\""_s)) << text.toStdString(); // English's, unchanged
    engine->Translate(u"Neu"_s);
    const TResourcesList &list = translator->List;
    // Items are looked up by source string through the resources list, since indexes depend on
    // registration order.
    EXPECT_EQ(translator->GetItem(list.IndexOf(u"&Open"_s)), u"&Öffnen"_s);
    EXPECT_EQ(translator->GetItem(list.IndexOf(u"Cancel"_s)), u"Cancel"_s);
    EXPECT_EQ(translator->GetItem(list.IndexOf(u"Quit"_s)), u"Beenden"_s);
}

// An item with plural forms takes a row per plural category of the edited
// language; a text of a translation context shows its context, and each is
// saved under its own key.
TEST_F(EditorWorkData, PluralItemsTakeARowPerCategoryAndContextsAreShown)
{
    // Item 3 holds three plural forms of the design language, separated by the literal '#30'
    // marker.
    lexicon1->SetItems({u"Ahoj"_s, u"Konec"_s, u"Zavřít"_s, u"%n soubor'#30'%n soubory'#30'%n souborů"_s});
    translator->RegisterResourceString(u"QFileDialog"_s, {}, u"Home"_s, u"Domů"_s);
    // Both registrations share the source "Home" and differ only in context, so each must get its
    // own row and key.
    translator->RegisterResourceString(u"QShortcut"_s, {}, u"Home"_s, u"Domů"_s);
    CreateFrom(u"English"_s);
    // The code is set after CreateFrom so that the rows follow the plural categories of the edited
    // language's code.
    page->session.EditorISO = u"pl"_s; // one, few, many
    Open(u"Form1.Lexicon1"_s);
    // Each plural row's label gives its category and sample counts; items without plurals keep one
    // row each.
    EXPECT_EQ(page->Labels(), (QStringList{u"Item[0]"_s, u"Item[1]"_s, u"Item[2]"_s,
                                           u"Item[3] one: 1"_s,
                                           u"Item[3] few: 2-4, 22-24, 32-34, ..."_s,
                                           u"Item[3] many: 0, 5-19, 100, ..."_s}));
    EXPECT_EQ(page->Texts().mid(3), (QStringList{u"%n soubor"_s, u"%n soubory"_s, u"%n souborů"_s}));
    // Row 4 is the "few" row, whose original is the second design form.
    EXPECT_EQ(page->session.GetOriginalForEditorItem(4), u"%n soubory"_s);
    page->Type(3, u"%n plik"_s);
    page->Type(4, u"%n pliki"_s);
    page->Type(5, u"%n plików"_s);
    // A row counts as translated once it holds typed text.
    EXPECT_FALSE(page->session.RowNeedsTranslation(4, u"%n pliki"_s));

    Open(u"Form1.Translator1"_s, u"Unsorted"_s);
    const int fileDialog = Row(u"Home [QFileDialog]"_s);
    const int shortcut = Row(u"Home [QShortcut]"_s);
    // ASSERT stops before typing into a row that was not found, and prints the page's labels to
    // show why.
    ASSERT_GE(fileDialog, 0) << page->Labels().join(u'|').toStdString();
    ASSERT_GE(shortcut, 0);
    EXPECT_EQ(page->session.GetOriginalForEditorItem(fileDialog), u"Domů"_s);
    page->Type(fileDialog, u"Katalog domowy"_s);
    page->Type(shortcut, u"Początek"_s);

    Save(u"neu.lng"_s);
    const QString text = FileText(dir.filePath(u"neu.lng"_s));
    // Files holding plural forms carry this version mark.
    EXPECT_TRUE(text.contains(u"%FILEVER=WMLF2;"_s)) << text.toStdString();
    // Index 3, a tab, then the typed forms joined by '#30' in category order.
    EXPECT_TRUE(text.contains(u"3\t\"%n plik'#30'%n pliki'#30'%n plików\""_s)) << text.toStdString();
    engine->Translate(u"Neu"_s);
    // Qt's translate returns the per-context texts, which shows that the two contexts were stored
    // under separate keys.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Home"), u"Katalog domowy"_s);
    EXPECT_EQ(QCoreApplication::translate("QShortcut", "Home"), u"Początek"_s);
}

TEST_F(EditorWorkData, StringsOfNoUnitHaveAPageWithoutAUnitList)
{
    translator->UnitList.Strings.clear();
    // The translator is told the unit list changed, so the session built by CreateFrom sees no
    // units.
    translator->ListChanged();
    CreateFrom(u"English"_s);
    Open(u"Form1.Translator1"_s);
    QStringList objects;
    page->session.LoadObjects(objects);
    // A single empty object name means the page has no unit list and shows every string at once.
    EXPECT_EQ(objects, QStringList{QString()});
    EXPECT_EQ(page->Labels(), QStringList{u"Quit"_s});
}

// When the program's own texts are written in the edited language, they are
// its translation of their design forms.
struct CurrentTextsCase
{
    // Used as the case's test name.
    const char *name;
    // Language the translator's program texts are written in; a case matches when it equals the
    // edited language's name or code, ignoring case.
    QString original;
    // Whether the translator uses global strings.
    bool globals;
    // Texts expected on the Dialogs page.
    QStringList texts;
    // Whether row 0 is expected to be a global string.
    bool global;
};

// Prints only the case name, so gtest messages name the case instead of dumping its fields.
void PrintTo(const CurrentTextsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProgramTexts : public EditorFixture, public testing::WithParamInterface<CurrentTextsCase>
{
};

TEST_P(ProgramTexts, AreTheTranslationWhenTheProgramSpeaksTheEditedLanguage)
{
    const CurrentTextsCase &c = GetParam();
    translator->SetOriginalLanguage(c.original);
    translator->SetGlobalLexicon(c.globals);
    CreateFrom(u"English"_s);
    Open(u"Form1.Translator1"_s, u"Dialogs"_s);
    EXPECT_EQ(page->Texts(), c.texts);
    int work = -1;
    // work is an out argument filled by EditorItemIsGlobal; only the return value is checked here.
    EXPECT_EQ(page->session.EditorItemIsGlobal(0, work), c.global);
    if (c.global) {
        // As a global string, the design text maps to the program's current text in the working
        // global lexicon.
        EXPECT_EQ(page->session.WorkGlobalLexicon.Get(u"&Otevřít"_s), u"&Open"_s);
    }
}

// The first two cases match the edited language "Neu" with code "nn" by name and by code, each in
// a different case; the other two match nothing, so the design text shows.
const CurrentTextsCase CurrentTextsCases[] = {
    {"named_like_the_edited_language", u"neu"_s, false, {u"&Open"_s, u"Cancel"_s}, false},
    {"coded_like_the_edited_language", u"NN"_s, false, {u"&Open"_s, u"Cancel"_s}, false},
    {"another_language", u"de"_s, false, {u"&Otevřít"_s, u"Cancel"_s}, false},
    {"unknown_language", QString(), false, {u"&Otevřít"_s, u"Cancel"_s}, false},
    {"with_global_strings_they_become_global", u"neu"_s, true, {u"&Open"_s, u"Cancel"_s}, true},
};

INSTANTIATE_TEST_SUITE_P(Translators, ProgramTexts, testing::ValuesIn(CurrentTextsCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorWorkData, ObjectFilterSelectsTheRowsOfAPage)
{
    CreateFrom(u"English"_s);
    // A filter naming no object leaves both the page and the session without rows.
    Open(u"Form1"_s, u"Nobody"_s);
    EXPECT_TRUE(page->rows.isEmpty());
    EXPECT_EQ(page->session.GetEditorRowsCount(), 0);
    Open(u"Form1"_s, u"Label1"_s);
    // Narrowed to one object, labels lose the component prefix.
    EXPECT_EQ(page->Labels(), QStringList{u"Caption"_s});
    Open(u"Form1"_s);
    EXPECT_EQ(page->Labels(), AllComponentLabels);
}

TEST_F(EditorWorkData, ClientsOfOneGroupNameMakeOneGroup)
{
    auto *second = Add<TWordmillClient>(u"WordmillClient2"_s);
    second->SetWordmillEngine(engine);
    auto *renamed = Add<TWordmillClient>(u"WordmillClient3"_s);
    // The owner differs from "Form1" only in case and still joins its group, so owner names are
    // compared without regard to case.
    renamed->LanguageOwner = u"FORM1"_s;
    renamed->SetWordmillEngine(engine);
    CreateFrom(u"English"_s);
    EXPECT_EQ(groups, (QStringList{u"Form1"_s, u"Form1.Lexicon1"_s, u"Form1.Lexicon2"_s,
                                   u"Form1.Translator1"_s}));
    // Four groups even though three clients were added, because all of them share one owner group.
    ASSERT_EQ(page->session.ClientGroups.size(), 4);
    EXPECT_EQ(page->session.ClientGroups.at(0).data(), client);
    EXPECT_EQ(page->session.ClientName(0), u"Form1"_s);
    // Past the last group the name is empty rather than an error.
    EXPECT_EQ(page->session.ClientName(4), QString());
    // An index past the groups yields indexed lexicon mode and leaves no client selected.
    EXPECT_EQ(page->session.ChangeEditorClient(7), emIndexedLexicon);
    EXPECT_EQ(page->session.SelectedClient, -1);
}

// Where an untranslated lexicon item's text comes from: the nearest language
// that has it, one level further per step, or the design text.
TEST_F(EditorWorkData, UntranslatedLexiconItemShowsTheNearestTextWithItsDescent)
{
    CreateFrom(u"Deutsch"_s);
    Open(u"Form1.Lexicon1"_s);
    // "Hallo" is Deutsch's, "End" is English's one step further, and "Zavřít" is the design text
    // because neither language has it.
    EXPECT_EQ(page->Texts(), (QStringList{u"Hallo"_s, u"End"_s, u"Zavřít"_s}));
    EXPECT_EQ(page->session.WorkLexicon.LangDescent(0), 1);
    EXPECT_EQ(page->session.WorkLexicon.LangDescent(1), 2);
    EXPECT_EQ(page->session.WorkLexicon.LangDescent(2), DescentNone);
    // The source is the nearest inherited text, and the original is the design text.
    EXPECT_EQ(page->session.GetSourceForEditorItem(1), u"End"_s);
    EXPECT_EQ(page->session.GetOriginalForEditorItem(1), u"Konec"_s);
}

TEST_F(EditorWorkData, EditsSurviveAChangeOfGroupAndBack)
{
    CreateFrom(u"English"_s);
    Open(u"Form1"_s);
    page->Type(Row(u"Label1.Caption"_s), u"Etikett"_s);
    Open(u"Form1.Lexicon1"_s);
    page->Type(1, u"Ende"_s);
    Open(u"Form1"_s);
    // Leaving a page stores its typed texts, and reopening the group shows them again instead of
    // the inherited ones.
    EXPECT_EQ(page->Texts(), (QStringList{u"Close"_s, u"Uložit"_s, u"Etikett"_s}));
    Open(u"Form1.Lexicon1"_s);
    EXPECT_EQ(page->Texts(), (QStringList{u"Hello"_s, u"Ende"_s, u"Zavřít"_s}));
}

TEST_F(EditorWorkData, RowSwitchedToKeepTheSourceIsWrittenAsNotTranslated)
{
    CreateFrom(u"English"_s);
    Open(u"Form1"_s);
    const int row = Row(u"Label1.Caption"_s);
    bool allowNoTrans = false;
    QString text;
    // SwitchEditorItem hands back in text what the row should hold to keep its source, here
    // Label1's inherited "Label".
    ASSERT_TRUE(page->session.SwitchEditorItem(row, page->GetEditorRow(row), allowNoTrans, text));
    EXPECT_EQ(text, u"Label"_s);
    page->Type(row, text);
    Save(u"neu.lng"_s);
    const QStringList lines = FileText(dir.filePath(u"neu.lng"_s)).split(u'\n');
    // A kept-source row is written as a %NOTRANS line with its component and owner, not as a text.
    EXPECT_TRUE(lines.contains(u"0\t%NOTRANS\t%COMPONENT=Label1;\t%OWNER=Form1;"_s))
        << lines.join(u'|').toStdString();
    engine->Translate(u"Neu"_s);
    // After the switch, the component shows the source text.
    EXPECT_EQ(Shown(u"Label1"_s), u"Label"_s);
}

// One inherited lexicon row (English "End"), typed over on successive visits
// of its page; what the new language stores for it.
struct StoreCase
{
    const char *name;
    QList<QStringList> visits; // the texts typed on each visit, in order
    // Whether the row ends up included in the stored lexicon data.
    bool stored;
    // The stored text, empty when nothing is stored.
    QString text;
};

void PrintTo(const StoreCase &c, std::ostream *os)
{
    *os << c.name;
}

class InheritedRowStore : public EditorFixture, public testing::WithParamInterface<StoreCase>
{
};

TEST_P(InheritedRowStore, IsStoredOnlyWhenItDiffersFromWhatWasStoredBefore)
{
    CreateFrom(u"English"_s);
    for (const QStringList &visit : GetParam().visits) {
        Open(u"Form1.Lexicon1"_s);
        for (const QString &typed : visit)
            page->Type(1, typed);
        Open(u"Form1"_s); // storing the lexicon page and group
    }
    // DataLexicon is what the pages stored on leaving, before anything is saved.
    const TLexiconData &data = page->DataLexicon;
    EXPECT_EQ(data.IsIncluded(u"Form1.Lexicon1"_s, 1), GetParam().stored);
    EXPECT_EQ(data.ReadItem(u"Form1.Lexicon1"_s, 1), GetParam().text);
    EXPECT_FALSE(data.IsIncluded(u"Form1.Lexicon1"_s, 0)); // never touched
}

// Typing back to English's "End" on the same visit stores nothing, but once "Ende" is stored, a
// later "End" differs from it and is stored; an emptied row is not stored.
const StoreCase StoreCases[] = {
    {"unchanged", {{}}, false, {}},
    {"changed", {{u"Ende"_s}}, true, u"Ende"_s},
    {"changed_and_changed_back_on_one_page", {{u"Ende"_s, u"End"_s}}, false, {}},
    {"stored_once_then_set_back", {{u"Ende"_s}, {u"End"_s}}, true, u"End"_s},
    {"emptied", {{QString()}}, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Rows, InheritedRowStore, testing::ValuesIn(StoreCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The library's own texts are a group of their own only for languages it
// does not speak itself.
struct LibraryGroupCase
{
    // Used as the case's test name.
    const char *name;
    // The edited language's name and code; Czech is matched by name alone.
    QString language;
    QString code;
    // Engine setting for whether the library's texts are translated at all.
    bool translateWordmill;
    // Whether the library's lexicon is expected among the groups.
    bool isGroup;
};

void PrintTo(const LibraryGroupCase &c, std::ostream *os)
{
    *os << c.name;
}

class LibraryTextsGroup : public EditorFixture, public testing::WithParamInterface<LibraryGroupCase>
{
};

TEST_P(LibraryTextsGroup, IsOfferedOnlyForOtherLanguages)
{
    engine->SetTranslateWordmill(GetParam().translateWordmill);
    // PrepareForEditor runs before the language is set, because LoadGroups reads the name and code
    // set afterwards.
    page->session.PrepareForEditor();
    page->session.EditorLang = GetParam().language;
    page->session.EditorISO = GetParam().code;
    ASSERT_TRUE(page->session.LoadGroups(groups));
    const QString library = QualifiedName(engine->FormLexicon());
    EXPECT_EQ(groups.contains(library), GetParam().isGroup);
    if (GetParam().isGroup) {
        // When offered, the library's group comes last and is backed by the library lexicon
        // itself.
        EXPECT_EQ(groups.last(), library);
        EXPECT_EQ(page->session.ClientGroups.last().data(), engine->FormLexicon());
    }
}

// English, Czech, Slovak and Italian are not offered the group; Deutsch is offered it only while
// the library's texts are translated.
const LibraryGroupCase LibraryGroupCases[] = {
    {"english", u"English"_s, u"en"_s, true, false},
    {"czech_by_name", u"čeština"_s, QString(), true, false},
    {"slovak", u"Slovensky"_s, u"sk"_s, true, false},
    {"italian", u"Italiano"_s, u"it"_s, true, false},
    {"other_language", u"Deutsch"_s, u"de"_s, true, true},
    {"other_language_without_translating_the_library", u"Deutsch"_s, u"de"_s, false, false},
};

INSTANTIATE_TEST_SUITE_P(Languages, LibraryTextsGroup, testing::ValuesIn(LibraryGroupCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorWorkData, GlobalStringsAreWrittenBackWhileTheyAreUsedOrTheLanguagesOwn)
{
    Edit(u"Deutsch"_s);
    // "Zavřít" (Button1 has no Deutsch line) and "Soubor" (Lexicon2's item
    // without translation) are used; "Nikde" is used by nothing.
    page->session.WorkGlobalLexicon.Write(u"Zavřít"_s, u"Zu"_s, 1);
    page->session.WorkGlobalLexicon.Write(u"Nikde"_s, u"Nirgends"_s, 1);
    page->session.WorkGlobalLexicon.Write(u"Uložit"_s, u"Speichern"_s, 2); // not to be saved
    page->session.WorkGlobalLexicon.Write(u"Konec"_s, QString(), 1);       // emptied
    // Writes the working global strings back into the language's own global lexicon.
    page->session.StoreNewGlobals();
    const TNamedItems &globals = page->SmartLexicon.GlobalLexicon();
    QStringList written;
    // MaxIndex is the last index, so the loop bound is inclusive.
    for (int i = 0; i <= globals.MaxIndex(); ++i)
        written << globals.GetLocStr(i) + u'=' + globals.Get(i) + u'/' +
                       QString::number(globals.LangDescent(i));
    // "Nikde" is dropped as unused, "Uložit" because of its descent 2, and "Konec" because it was
    // emptied; the kept entries become the language's own at descent 0.
    EXPECT_EQ(written, (QStringList{u"Soubor=Datei/0"_s, u"Zavřít=Zu/0"_s}));
}

TEST_F(EditorWorkData, LoadedGlobalStringsJoinTheWorkingCopyOnce)
{
    Edit(u"Deutsch"_s);
    // Starts the working copy with only "Uložit", so the test can tell which loaded strings join
    // it.
    page->session.WorkGlobalLexicon.Clear();
    page->session.WorkGlobalLexicon.Write(u"Uložit"_s, u"Sichern"_s, 2);
    page->SmartLexicon.WriteItem(u"Uložit"_s, u"Speichern"_s, DescentOwn);
    page->SmartLexicon.WriteItem(u"Konec"_s, u"Ende"_s, 1); // inherited: not the language's
    // Adds the language's own globals not yet in the working copy.
    page->session.LoadNewWorkGlobals();
    EXPECT_EQ(page->session.WorkGlobalLexicon.Get(u"Soubor"_s), u"Datei"_s);
    // A loaded global string joins the working copy one level down, as the edited language's own.
    EXPECT_EQ(page->session.WorkGlobalLexicon.GetLangDescent(u"Soubor"_s), 1);
    EXPECT_EQ(page->session.WorkGlobalLexicon.Get(u"Uložit"_s), u"Sichern"_s); // already there
    // "Konec" was written at descent 1, inherited, so it is not the language's and stays out.
    EXPECT_FALSE(page->session.WorkGlobalLexicon.IsIncluded(u"Konec"_s));
}

TEST_F(EditorWorkData, SavingWithoutANameOrFileFailsLoudly)
{
    CreateFrom(u"English"_s);
    // An empty file name makes the save throw instead of returning false.
    EXPECT_THROW(page->session.EditorAction(eaSaveLang, QString()), EWordmillFileError);
    page->session.EditorLang.clear();
    // With no language name the save throws even when a file is given.
    EXPECT_THROW(page->session.EditorAction(eaSaveLang, dir.filePath(u"x.lng"_s)),
                 EWordmillFileError);
    // The failed save leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"x.lng"_s)));
}

TEST_F(EditorWorkData, LanguagesThatCannotBeOpenedReportFailure)
{
    page->session.PrepareForEditor();
    // An unlisted language makes the action return false rather than throw.
    EXPECT_FALSE(page->session.EditorAction(eaLoadLangForEdit, u"Nowhere"_s));
    QFile::remove(dir.filePath(u"deutsch.lng"_s));
    EXPECT_FALSE(page->session.EditorAction(eaLoadLangForEdit, u"Deutsch"_s)); // listed, file gone
    // Creating from an unknown language fails the same way.
    EXPECT_FALSE(page->session.EditorAction(eaLoadLangForCreate, u"Nowhere"_s));
}

} // namespace

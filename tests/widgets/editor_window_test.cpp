// The translation editor window driven as a user drives it: the language
// list's editor entries open it, its controls are clicked and typed into,
// and its modal dialogs are answered from inside their own loops.

#include "EditorWindowFixture.h"

#include <wordmill/editor/VCLLangData.h>
#include <wordmill/engine/EditorColors.h>
#include <wordmill/format/LanguageFile.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QImage>
#include <QToolTip>

using namespace editor_window_test;

namespace {

class EditorWindow : public EditorWindowFixture
{
protected:
    // Reads a file of the language folder whole; a file that cannot be opened gives an empty
    // array, so a before-and-after comparison of a missing file still compares equal.
    QByteArray FileBytes(const QString &name) const
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Folders are listed as well as files, so a folder named like a language file shows up too;
    // QDir's default sort is by name, ignoring case, which fixes the order the tests expect.
    QStringList LanguageFiles() const
    {
        return QDir(dir.path())
            .entryList({u"*.lng"_s}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The window's combo boxes are looked up by object name only, through the fixture's typed
    // Find.
    static QComboBox *Combo(const QString &name) { return Find<QComboBox>(name); }
    // Presses a picture button (previous, next, the flag) with a mouse button.
    static void Press(const QString &name, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *widget = Find(name);
        // Both points are the centre of the widget's own rect, in widget coordinates, and the
        // modifiers go with the press and with the release alike.
        QTest::mousePress(widget, button, modifiers, widget->rect().center());
        QTest::mouseRelease(widget, button, modifiers, widget->rect().center());
    }
    // Clicks the label cell of a row (the status column).
    static void ClickLabel(int row)
    {
        // The cell rect is in viewport coordinates, so the click goes to the grid's viewport and
        // not to the grid widget itself.
        TEditorGrid *grid = Grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    static QString SelectedText()
    {
        // A row with no open editor, or an editor that is not a line edit, gives an empty string
        // instead of a crash.
        auto *editor = qobject_cast<QLineEdit *>(Grid()->Editor());
        return editor ? editor->selectedText() : QString();
    }
    // A message box answered with Button; its text goes to Text.
    using EditorWindowFixture::Answer;
    // The callback is captured by value, so Button and the Text pointer are copied; the QString
    // that Text points to must live until the script has run.
    static std::function<void(QMessageBox *)> Answer(QMessageBox::StandardButton Button,
                                                     QString *Text = nullptr)
    {
        return [=](QMessageBox *box) {
            // The text is read before the click, since the click ends the box's loop.
            if (Text)
                *Text = box->text();
            box->button(Button)->click();
        };
    }
    // Reads one item of the form's lexicon by its number, so the tests compare against the
    // window's messages without spelling them out.
    QString Lex(int item) const { return engine->FormLexicon()->GetItem(item); }
};

TEST_F(EditorWindow, CreatedLanguageIsSavedLoadedAndSwitchedTo)
{
    ModalScript script;
    // The steps build a new language: English as its source, Neu as its name and neu as the file
    // name given in the file dialog.
    CreateSteps(script, u"English"_s, u"Neu"_s, u"neu"_s);
    script.When(u"editing"_s, Editing, [&] {
        // The first group is the form's client; its objects come in the
        // order the form made them, Label1 first.
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1"_s);
        EXPECT_EQ(Items(Combo(u"ObjectCombo"_s)),
                  (QStringList{u"Label1"_s, u"Button1"_s, u"Button2"_s}));
        EXPECT_EQ(Find<QLabel>(u"LItem"_s)->text(), u"1 / 3"_s);
        EXPECT_EQ(Find<QLabel>(u"LRefLang"_s)->text(), u"English (en)"_s);
        // Before any typing, the new language's page shows the source language's text.
        EXPECT_EQ(Rows(Grid()), QStringList{u"Label"_s}) << "the source language's text";
        Type(0, u"Etikett"_s);
        Pick(Combo(u"ObjectCombo"_s), u"Button1"_s);
        Type(0, u"Schließen"_s);
        // Saving ends the editor's run; the checks after Run see the result on disk and in the
        // engine.
        Save();
    });
    Run(script, AddEntry());

    // The new file takes the lower-case name typed in the dialog and sits next to the two language
    // files that the fixture provides.
    EXPECT_EQ(LanguageFiles(), (QStringList{u"deutsch.lng"_s, u"english.lng"_s, u"neu.lng"_s}));
    EXPECT_EQ(engine->CurrentLanguage(), u"Neu"_s);
    EXPECT_TRUE(engine->LData()->Languages().contains(u"Neu"_s));
    // After the switch the form itself shows the typed translations, not just the file.
    EXPECT_EQ(label1->text(), u"Etikett"_s);
    EXPECT_EQ(form->findChild<QPushButton *>(u"Button1"_s)->text(), u"Schließen"_s);
    // The editing data lives in a session object held by the language data; it must be released
    // once the window has closed.
    EXPECT_EQ(static_cast<wordmill::TVCLLangData *>(engine->LData())->Session(), nullptr)
        << "work data gone after the run";
}

TEST_F(EditorWindow, FileChosenInAnotherFolderGoesToTheLanguageFolder)
{
    QTemporaryDir elsewhere;
    ModalScript script;
    // A file name with a space, an upper-case extension and a foreign folder.
    CreateSteps(script, u"English"_s, u"Neu"_s, elsewhere.filePath(u"Neu File.TXT"_s));
    script.When(u"editing"_s, Editing, [] { Save(); });
    Run(script, AddEntry());

    // The base name is kept with its space and letter case, while the folder and the extension are
    // replaced by the language folder and .lng.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"Neu File.lng"_s)));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_EQ(engine->CurrentLanguage(), u"Neu"_s);
}

TEST_F(EditorWindow, CancelledFileDialogClosesWithoutSaving)
{
    ModalScript script;
    script
        .When(u"editor shown"_s, EditorShown,
              [] {
                  // A source language must be chosen first; only then do the name field and the
                  // add button come into play.
                  Pick(Combo(u"LangCombo"_s), u"English"_s);
                  Find<QLineEdit>(u"LangEdit"_s)->setText(u"Neu"_s);
                  Find<QToolButton>(u"AddLangButton"_s)->click();
              })
        .OnModal<QFileDialog>(
            u"file dialog"_s, [](QFileDialog *dialog) { dialog->reject(); }, u"SaveDialog"_s);
    Run(script, AddEntry());

    // Rejecting the save dialog ends the whole editor, not just the creation step.
    EXPECT_EQ(Window(), nullptr) << "the editor closed";
    EXPECT_EQ(LanguageFiles(), (QStringList{u"deutsch.lng"_s, u"english.lng"_s}));
    // The current language stays the one that was active before the window opened.
    EXPECT_EQ(engine->CurrentLanguage(), u"čeština"_s);
}

TEST_F(EditorWindow, NameUsedInAnyLetterCaseIsRefused)
{
    QString warning;
    ModalScript script;
    script
        .When(u"editor shown"_s, EditorShown,
              [] {
                  Pick(Combo(u"LangCombo"_s), u"English"_s);
                  // The name differs from the existing Deutsch only in letter case.
                  Find<QLineEdit>(u"LangEdit"_s)->setText(u"DEUTSCH"_s);
                  Find<QToolButton>(u"AddLangButton"_s)->click();
              })
        .OnModal<QMessageBox>(u"warning"_s, Answer(QMessageBox::Ok, &warning))
        .When(u"back in the editor"_s, EditorShown, [] {
            EXPECT_TRUE(Find<QLineEdit>(u"LangEdit"_s)->isEnabled()) << "another name can be typed";
            // The grid stays disabled until a name has been accepted.
            EXPECT_FALSE(Grid()->isEnabled());
            // Nothing changed yet: closing does not ask.
            Window()->close();
        });
    Run(script, AddEntry());

    // The warning is the refused name, one space, then lexicon item 19.
    EXPECT_EQ(warning, u"DEUTSCH "_s + Lex(19));
    EXPECT_EQ(LanguageFiles(), (QStringList{u"deutsch.lng"_s, u"english.lng"_s}));
}

// A language whose file is gone when it is chosen cannot be read: editing
// ends, while a source language can be chosen again.
struct UnreadableCase
{
    // Used both as the instantiated test's name suffix and as its printed form, so it must hold
    // only letters, digits and underscores.
    const char *name;
    // True: the language is opened through the edit entry; false: it is chosen as the source in
    // the add entry.
    bool edit;
    const char16_t *language;
    // File removed from the language folder just before the language is picked.
    const char16_t *file;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const UnreadableCase &c, std::ostream *os)
{
    *os << c.name;
}

class UnreadableLanguage : public EditorWindow, public testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(UnreadableLanguage, ShowsTheReadError)
{
    const UnreadableCase &c = GetParam();
    QString error;
    ModalScript script;
    script
        .When(u"editor shown"_s, EditorShown,
              [&] {
                  // An ASSERT inside the lambda returns only from the lambda, so a failed removal
                  // stops this step, not the whole test.
                  ASSERT_TRUE(QFile::remove(dir.filePath(QString::fromUtf16(c.file))));
                  Pick(Combo(u"LangCombo"_s), QString::fromUtf16(c.language));
              })
        .OnModal<QMessageBox>(u"read error"_s, Answer(QMessageBox::Ok, &error));
    // Only the source-language case comes back to the editor; in the edit case the window closes
    // after the error and no step follows.
    if (!c.edit)
        script.When(u"back to the choice"_s, EditorShown, [] {
            EXPECT_EQ(Combo(u"LangCombo"_s)->currentIndex(), -1) << "the choice is cleared";
            EXPECT_TRUE(Combo(u"LangCombo"_s)->isVisible());
            EXPECT_FALSE(Find(u"LangEdit"_s)->isVisible());
            Window()->close();
        });
    // The edit case goes through the edit entry, the source case through the add entry.
    Run(script, c.edit ? EditEntry() : AddEntry());

    EXPECT_EQ(error, Lex(17));
    // Both cases end with the window gone, the source case because its last step closes it.
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(engine->CurrentLanguage(), u"čeština"_s);
}

const UnreadableCase UnreadableCases[] = {
    {"EditedLanguageClosesTheWindow", true, u"Deutsch", u"deutsch.lng"},
    {"SourceLanguageCanBeChosenAgain", false, u"English", u"english.lng"},
};
// Each instance is named by the case's name field, for example
// Files/UnreadableLanguage.ShowsTheReadError/EditedLanguageClosesTheWindow.
INSTANTIATE_TEST_SUITE_P(Files, UnreadableLanguage, testing::ValuesIn(UnreadableCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorWindow, ClosingWithChangesAsksFirst)
{
    // Snapshot taken before the run, to prove afterwards that no byte of the file changed.
    const QByteArray before = FileBytes(u"deutsch.lng"_s);
    QString question;
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script
        .When(u"editing"_s, Editing,
              [] {
                  // Typing makes an unsaved change, which is what makes closing ask.
                  Type(0, u"Zumachen"_s);
                  Window()->close();
              })
        .OnModal<QMessageBox>(u"first question"_s, Answer(QMessageBox::No, &question))
        .When(u"still open"_s, EditorShown,
              [] {
                  EXPECT_TRUE(Window()->isVisible());
                  Window()->close();
              })
        .OnModal<QMessageBox>(u"second question"_s, Answer(QMessageBox::Yes));
    Run(script, EditEntry());

    EXPECT_EQ(question, Lex(24));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(FileBytes(u"deutsch.lng"_s), before) << "nothing saved";
    EXPECT_EQ(engine->CurrentLanguage(), u"čeština"_s) << "back to the language before";
}

TEST_F(EditorWindow, DownAndUpMoveBetweenPages)
{
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [] {
        // Down on the only row of Label1: the next object.
        Key(Qt::Key_Down);
        EXPECT_EQ(Combo(u"ObjectCombo"_s)->currentText(), u"Button1"_s);
        EXPECT_EQ(Find<QLabel>(u"LItem"_s)->text(), u"2 / 3"_s);
        // Down on the last object: the next group, a lexicon of three rows.
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon1"_s);
        // A lexicon group has no objects, so the object box is disabled there.
        EXPECT_FALSE(Combo(u"ObjectCombo"_s)->isEnabled());
        EXPECT_EQ(Grid()->CurrentRow(), 0);
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        EXPECT_EQ(Grid()->CurrentRow(), 2) << "moving inside the page";
        Key(Qt::Key_Down);
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon2"_s);
        // Up on the first row: back to the last row of the page before.
        Key(Qt::Key_Up);
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon1"_s);
        EXPECT_EQ(Grid()->CurrentRow(), 2);
        Window()->close();
    });
    Run(script, EditEntry());
}

TEST_F(EditorWindow, GlobalRowChangesItsSisterRowsAtOnce)
{
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [] {
        // In this group rows 0 and 2 hold the same global text, so they stay in step.
        Pick(Combo(u"GroupCombo"_s), u"Form1.Lexicon3"_s);
        EXPECT_TRUE(Find(u"ConGlobalIcon"_s)->isVisible());
        EXPECT_EQ(Rows(Grid()), (QStringList{u"Ja"_s, u"Ne"_s, u"Ja"_s}));
        // Typing into row 0 alone also rewrites row 2 at once, before any save.
        Type(0, u"Jawohl"_s);
        EXPECT_EQ(Rows(Grid()), (QStringList{u"Jawohl"_s, u"Ne"_s, u"Jawohl"_s}));
        Save();
    });
    Run(script, EditEntry());

    // The shared text is the global string of the saved language.
    EXPECT_EQ(engine->CurrentLanguage(), u"Deutsch"_s);
    // The file must hold the global string's quoted source line followed, after CRLF, by the typed
    // text, tab-separated after a 0; on failure the whole file is printed.
    EXPECT_TRUE(ReadFile(u"deutsch.lng"_s).contains(u"\"Ano\"\r\n0\t\"Jawohl\""_s))
        << ReadFile(u"deutsch.lng"_s).toStdString();
}

TEST_F(EditorWindow, ClickOnALabelSwitchesTheRowStatus)
{
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [] {
        Pick(Combo(u"ObjectCombo"_s), u"Label1"_s);
        // ASSERTs here, since the clicks below depend on exactly one row with an editor already
        // open.
        ASSERT_EQ(Rows(Grid()), QStringList{u"Beschriftung"_s});
        ASSERT_NE(Grid()->Editor(), nullptr);
        // Own translation -> keep the source's: the source text, no typing.
        ClickLabel(0);
        EXPECT_EQ(Rows(Grid()), QStringList{u"Label"_s});
        EXPECT_EQ(Grid()->Editor(), nullptr);
        // Keys go to the grid itself because a keep-source row has no line edit to take them.
        QTest::keyClicks(Grid(), u"x"_s);
        EXPECT_EQ(Rows(Grid()), QStringList{u"Label"_s}) << "a keep-source row takes no typing";
        // And back: open for typing at once, with the own text again.
        ClickLabel(0);
        EXPECT_EQ(Rows(Grid()), QStringList{u"Beschriftung"_s});
        ASSERT_NE(Grid()->Editor(), nullptr);
        // The editor reopens with its whole text selected, so typing replaces it.
        EXPECT_EQ(SelectedText(), u"Beschriftung"_s);
        // Ctrl+Left switches too.
        Key(Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(Rows(Grid()), QStringList{u"Label"_s});
        Save();
    });
    Run(script, EditEntry());

    // Kept source translations are written as such.
    EXPECT_TRUE(ReadFile(u"deutsch.lng"_s).contains(u"%NOTRANS"_s));
}

TEST_F(EditorWindow, SearchContinuesWithF3AndTakesDesignedTextsWithShift)
{
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [] {
        // Rows: "Hallo", "End" (from English), "Zavřít" (designed).
        Pick(Combo(u"GroupCombo"_s), u"Form1.Lexicon1"_s);
        Find<QLineEdit>(u"FindEdit"_s)->setText(u"A"_s);
        // Row 0 is selected when F3 is pressed; the search is case-insensitive, so "A" finds the
        // lower-case a of "Hallo" and selects just that letter.
        Key(Qt::Key_F3);
        EXPECT_EQ(Grid()->CurrentRow(), 0) << "the selected row is searched first";
        EXPECT_EQ(SelectedText(), u"a"_s) << "lower case found by an upper-case search";
        // Row 1 ("End") has no a, so the next hit is in row 2.
        Key(Qt::Key_F3);
        EXPECT_EQ(Grid()->CurrentRow(), 2) << "the same search goes on after the hit";
        // "Konec" is only the designed text of row 1.
        Find<QLineEdit>(u"FindEdit"_s)->setText(u"Konec"_s);
        // Plain F3 searches only the translations, and no translation holds "Konec".
        Key(Qt::Key_F3);
        EXPECT_EQ(Grid()->CurrentRow(), 2) << "not found in the translations";
        // Shift+F3 also searches the designed texts, where row 1 holds "Konec".
        Key(Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(Grid()->CurrentRow(), 1);
        // Enter in the search field searches too.
        Find<QLineEdit>(u"FindEdit"_s)->setText(u"hallo"_s);
        // Return in the search field starts a search just as F3 does; "hallo" in lower case still
        // finds row 0.
        QTest::keyClick(Find<QLineEdit>(u"FindEdit"_s), Qt::Key_Return);
        EXPECT_EQ(Grid()->CurrentRow(), 0);
        Window()->close();
    });
    Run(script, EditEntry());
}

TEST_F(EditorWindow, ShiftArrowsGoToUntranslatedObjects)
{
    QString message;
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script
        .When(u"editing"_s, Editing,
              [] {
                  // IRight and ILeft move one object forward or back without a modifier.
                  Press(u"IRight"_s);
                  EXPECT_EQ(Combo(u"ObjectCombo"_s)->currentText(), u"Button1"_s);
                  Press(u"ILeft"_s);
                  EXPECT_EQ(Combo(u"ObjectCombo"_s)->currentText(), u"Label1"_s);
                  Press(u"ILeft"_s);
                  EXPECT_EQ(Combo(u"ObjectCombo"_s)->currentText(), u"Label1"_s)
                      << "nothing before the first object";
                  // Button2 is the last object: Shift+next goes on to the
                  // first lexicon, which has untranslated rows, and lands on
                  // the first of them ("End", inherited), not on row 0.
                  Pick(Combo(u"ObjectCombo"_s), u"Button2"_s);
                  // Shift+IRight from the form's last object goes on into the next group to look
                  // for an untranslated row.
                  Press(u"IRight"_s, Qt::LeftButton, Qt::ShiftModifier);
                  EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon1"_s);
                  EXPECT_EQ(Grid()->CurrentRow(), 1);
                  // Back to the start: Label1 is translated, nothing before.
                  Pick(Combo(u"GroupCombo"_s), u"Form1"_s);
                  // Shift+ILeft from Label1 finds no untranslated object before it and shows a
                  // message instead of moving.
                  Press(u"ILeft"_s, Qt::LeftButton, Qt::ShiftModifier);
              })
        .OnModal<QMessageBox>(u"nothing found"_s, Answer(QMessageBox::Ok, &message))
        .When(u"after the message"_s, EditorShown, [] {
            EXPECT_EQ(Combo(u"ObjectCombo"_s)->currentText(), u"Label1"_s);
            Window()->close();
        });
    Run(script, EditEntry());

    // The message box text is lexicon item 23.
    EXPECT_EQ(message, Lex(23));
}

TEST_F(EditorWindow, CountersAndCtrlArrowsFollowTheUntranslatedRows)
{
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [this] {
        // Rows: "Hallo" (own), "End" (English's), "Zavřít" (designed).
        Pick(Combo(u"GroupCombo"_s), u"Form1.Lexicon1"_s);
        // Lexicon item 51 takes three arguments: 1-based current row, the page's row count (3
        // here) and the untranslated count; on row 0 with two rows untranslated it is filled with
        // 1, 3 and 2.
        const auto counter = [this](int row, int untranslated) {
            return Lex(51).arg(QString::number(row), u"3"_s, QString::number(untranslated));
        };
        auto *rows = Find<QLabel>(u"LRows"_s);
        EXPECT_EQ(rows->text(), counter(1, 2));
        // Ctrl+Down jumps to the next untranslated row, Ctrl+Up to the one before.
        Key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(Grid()->CurrentRow(), 1);
        EXPECT_EQ(rows->text(), counter(2, 2));
        Key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(Grid()->CurrentRow(), 2);
        Key(Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(Grid()->CurrentRow(), 2) << "none after the last: the row stays";
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon1"_s);
        Key(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(Grid()->CurrentRow(), 1);
        // Typed over, the row is translated; the page and the group count it.
        Type(1, u"Ende"_s);
        // Row 1 is now translated: counter(2, 1), the cursor on the second row with one row left
        // untranslated.
        EXPECT_EQ(rows->text(), counter(2, 1));
        QComboBox *groups = Combo(u"GroupCombo"_s);
        // The group box keeps a per-group count text under GroupCountRole, here lexicon item 52
        // with 1.
        EXPECT_EQ(groups->itemData(groups->currentIndex(), TLanguageManager::GroupCountRole),
                  Lex(52).arg(u"1"_s));
        // Going on over the translated row, Ctrl+Up finds nothing above.
        Key(Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(Grid()->CurrentRow(), 1);
        // The count stays with the group while another is shown.
        Pick(groups, u"Form1"_s);
        // The count is looked up by the group's own entry, not the current one, to prove it stays
        // after switching away.
        EXPECT_EQ(groups->itemData(groups->findText(u"Form1.Lexicon1"_s),
                                   TLanguageManager::GroupCountRole),
                  Lex(52).arg(u"1"_s));
        Window()->close();
    });
    // Answered Yes because the typing left an unsaved change.
    script.OnModal<QMessageBox>(u"close?"_s, Answer(QMessageBox::Yes));
    Run(script, EditEntry());
}

TEST_F(EditorWindow, F3SearchesEveryPageOfTheLanguage)
{
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [this] {
        auto *find = Find<QLineEdit>(u"FindEdit"_s);
        auto *notFound = Find<QLabel>(u"LSearchResult"_s);
        // From Label1: a text of a later object of the same group.
        find->setText(u"Close"_s);
        // The search starts at the current object and goes on through the objects after it in the
        // same group.
        Key(Qt::Key_F3);
        EXPECT_EQ(Combo(u"ObjectCombo"_s)->currentText(), u"Button1"_s);
        EXPECT_EQ(SelectedText(), u"Close"_s);
        // A text of another group: its page, its row, the text selected.
        find->setText(u"datei"_s);
        // "datei" matches "Datei" in row 2 of another group; the match is selected with its own
        // letter case.
        Key(Qt::Key_F3);
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon2"_s);
        EXPECT_EQ(Grid()->CurrentRow(), 2);
        EXPECT_EQ(SelectedText(), u"Datei"_s);
        // F3 again: the next hit is in a later group ("Ja" of Lexicon3 does
        // not hold it); round from the first group back to Lexicon2.
        Key(Qt::Key_F3);
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon2"_s);
        EXPECT_EQ(Grid()->CurrentRow(), 2) << "the only hit, found again round the language";
        EXPECT_FALSE(notFound->isVisible());
        // Round the end of the language to the form's first object.
        find->setText(u"Beschriftung"_s);
        // From Lexicon2 the search passes the last group and resumes at the form's first object.
        Key(Qt::Key_F3);
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1"_s);
        EXPECT_EQ(Combo(u"ObjectCombo"_s)->currentText(), u"Label1"_s);
        // A miss says so in the window and leaves the page and row as they were.
        Pick(Combo(u"GroupCombo"_s), u"Form1.Lexicon1"_s);
        // The row is set directly so that the miss can be shown to leave it where it was.
        Grid()->SetCurrentRow(1);
        find->setText(u"nirgendwo"_s);
        Key(Qt::Key_F3);
        EXPECT_TRUE(notFound->isVisible());
        // The note's text is lexicon item 50.
        EXPECT_EQ(notFound->text(), Lex(50));
        EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon1"_s);
        EXPECT_EQ(Grid()->CurrentRow(), 1);
        EXPECT_EQ(Rows(Grid()), (QStringList{u"Hallo"_s, u"End"_s, u"Zavřít"_s}));
        find->setText(u"Hallo"_s);
        // Only a change of the search text hides the note; a miss alone does not move the grid.
        EXPECT_FALSE(notFound->isVisible()) << "a new search text hides the note";
        Window()->close();
    });
    Run(script, EditEntry());
}

TEST_F(EditorWindow, ObjectBoxFiltersAsOneTypesInFormOrder)
{
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [] {
        QComboBox *objects = Combo(u"ObjectCombo"_s);
        QCompleter *completer = objects->completer();
        ASSERT_NE(completer, nullptr);
        // Focus and select-all first, so the typed letters replace the shown name instead of being
        // appended.
        objects->lineEdit()->setFocus();
        objects->lineEdit()->selectAll();
        // Upper-case "TON" matches the inside of Button1 and Button2 but not Label1, so the filter
        // ignores case and matches anywhere in the name.
        QTest::keyClicks(objects->lineEdit(), u"TON"_s);
        QStringList offered;
        for (int r = 0; r < completer->completionModel()->rowCount(); ++r)
            offered << completer->completionModel()->index(r, 0).data().toString();
        EXPECT_EQ(offered, (QStringList{u"Button1"_s, u"Button2"_s}));
        // Picking an offer from the list shows its page.
        ASSERT_TRUE(completer->popup()->isVisible());
        // The first Down lands on Button1, the second on Button2, and Return takes it.
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        EXPECT_EQ(objects->currentText(), u"Button2"_s);
        EXPECT_EQ(Find<QLabel>(u"LItem"_s)->text(), u"3 / 3"_s);
        // Column 0 of Button2's page shows the label Caption.
        EXPECT_EQ(Rows(Grid(), 0), QStringList{u"Caption"_s});
        // A filter left half-typed gives the field back to the entry shown.
        objects->lineEdit()->setFocus();
        QTest::keyClicks(objects->lineEdit(), u"xx"_s);
        // editingFinished is emitted directly so that leaving the field does not hang on a focus
        // change in the test.
        emit objects->lineEdit()->editingFinished();
        // The half-typed "xx" matches no object, so the field goes back to Button2.
        EXPECT_EQ(objects->currentText(), u"Button2"_s);
        Window()->close();
    });
    Run(script, EditEntry());
}

TEST_F(EditorWindow, IsoEntryNamesTheLanguageUntilTheUserTypesOne)
{
    ModalScript script;
    script.When(u"editor shown"_s, EditorShown, [] {
        Pick(Combo(u"LangCombo"_s), u"English"_s);
        auto *name = Find<QLineEdit>(u"LangEdit"_s);
        auto *add = Find(u"AddLangButton"_s);
        EXPECT_TRUE(Combo(u"ISOCombo"_s)->isVisible());
        // The code box is filled before any choice; the count only checks that the whole list is
        // there.
        EXPECT_EQ(Combo(u"ISOCombo"_s)->count(), 186);
        EXPECT_FALSE(add->isVisible());
        // Picking an entry fills the empty name with the part after the dash and cuts the box text
        // down to the code.
        Pick(Combo(u"ISOCombo"_s), u"de - German"_s);
        EXPECT_EQ(name->text(), u"German"_s);
        EXPECT_EQ(Combo(u"ISOCombo"_s)->currentText(), u"de"_s) << "two characters at most";
        EXPECT_TRUE(add->isVisible());
        // A name filled in from the list is replaced by the next pick, since the user did not type
        // it.
        Pick(Combo(u"ISOCombo"_s), u"fr - French"_s);
        EXPECT_EQ(name->text(), u"French"_s) << "still the filled-in name";
        name->setText(u"Fr"_s);
        // The add button shows only from three characters on.
        EXPECT_FALSE(add->isVisible()) << "two characters are too few";
        Pick(Combo(u"ISOCombo"_s), u"it - Italian"_s);
        // Once the user has typed a name, picking another code leaves it alone.
        EXPECT_EQ(name->text(), u"Fr"_s) << "a typed name stays";
        name->setText(u"Fra"_s);
        EXPECT_TRUE(add->isVisible());
        Window()->close();
    });
    Run(script, AddEntry());
}

TEST_F(EditorWindow, FlagIsReplacedFittedAndRemoved)
{
    // A 32 x 16 picture, twice as wide as it is high, filled with one colour.
    QImage wide(32, 16, QImage::Format_RGB32);
    wide.fill(QColor(0, 0, 200));
    const QString picture = dir.filePath(u"flag.png"_s);
    ASSERT_TRUE(wide.save(picture));
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    // A left press on the flag opens the picture dialog; the fixture's Answer fills in the path.
    script.When(u"editing"_s, Editing, [] { Press(u"FlagImage"_s); })
        .OnModal<QFileDialog>(
            u"picture"_s, [&](QFileDialog *dialog) { Answer(dialog, picture); },
            u"OpenPictureDialog"_s)
        .When(u"flag loaded"_s, EditorShown, [] { Save(); });
    Run(script, EditEntry());
    // The flag must exist before it is read below.
    ASSERT_TRUE(engine->FlagImage(u"Deutsch"_s));
    const QImage saved = QImage::fromData(engine->FlagImage(u"Deutsch"_s)->data());
    // Scaled to fit 16 x 16 keeping the 2:1 shape: 32 x 16 becomes 16 x 8, centred vertically on
    // rows 4 to 11, so (8, 8) is blue and (8, 1) lies in the white border.
    EXPECT_EQ(saved.size(), QSize(16, 16));
    EXPECT_EQ(saved.pixelColor(8, 8), QColor(0, 0, 200));
    EXPECT_EQ(saved.pixelColor(8, 1), QColor(Qt::white)) << "fitted: 16 x 8 in the middle";

    QString question;
    ModalScript removal;
    EditSteps(removal, u"Deutsch"_s);
    // A right press asks whether to remove the flag; Yes removes it.
    removal.When(u"editing"_s, Editing, [] { Press(u"FlagImage"_s, Qt::RightButton); })
        .OnModal<QMessageBox>(u"remove?"_s, Answer(QMessageBox::Yes, &question))
        .When(u"removed"_s, EditorShown, [] { Save(); });
    Run(removal, EditEntry());
    EXPECT_EQ(question, Lex(27));
    // Once removed and saved, the file no longer holds a flag entry at all.
    EXPECT_FALSE(ReadFile(u"deutsch.lng"_s).contains(u"%FLAG_ICON"_s));
}

TEST_F(EditorWindow, FailingSaveShowsItsMessage)
{
    QString error;
    ModalScript script;
    CreateSteps(script, u"English"_s, u"Neu"_s, u"neu"_s);
    script
        .When(u"editing"_s, Editing,
              [this] {
                  // A folder appears where the new file goes: it cannot be
                  // written.
                  ASSERT_TRUE(QDir(dir.path()).mkdir(u"neu.lng"_s));
                  Save();
              })
        .OnModal<QMessageBox>(u"error"_s, Answer(QMessageBox::Ok, &error));
    Run(script, AddEntry());

    // The save error is lexicon item 22.
    EXPECT_EQ(error, Lex(22));
    // The folder is left in place; the failed save did not replace it.
    EXPECT_TRUE(QFileInfo(dir.filePath(u"neu.lng"_s)).isDir());
    EXPECT_EQ(engine->CurrentLanguage(), u"čeština"_s) << "nothing to switch to";
}

TEST_F(EditorWindow, ImportAndExportGoThroughTheirButtons)
{
    const QString list = dir.filePath(u"list.txt"_s);
    // A text list marked for code de, with one text of Lexicon3 ("Ne") and one that is only a
    // designed text elsewhere ("Konec").
    ASSERT_TRUE(WriteLanguageFile(list, {u"$translation=de"_s, u"Ne=Nein"_s, u"Konec=Ende"_s}));
    QString imported;
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script
        .When(u"editing"_s, Editing,
              [] {
                  // Lexicon3 is shown first, so the check after the import can prove that the same
                  // group comes back.
                  Pick(Combo(u"GroupCombo"_s), u"Form1.Lexicon3"_s);
                  Find<QToolButton>(u"ImportBtn"_s)->click();
              })
        .OnModal<QFileDialog>(
            u"import file"_s, [&](QFileDialog *dialog) { Answer(dialog, list); }, u"ImportDialog"_s)
        .OnModal<QMessageBox>(u"import count"_s, Answer(QMessageBox::Ok, &imported))
        .When(u"after the import"_s, EditorShown,
              [] {
                  EXPECT_EQ(Combo(u"GroupCombo"_s)->currentText(), u"Form1.Lexicon3"_s)
                      << "the group shown before comes back";
                  // Only "Ne" is in this group, so only row 1 changes.
                  EXPECT_EQ(Rows(Grid()), (QStringList{u"Ja"_s, u"Nein"_s, u"Ja"_s}));
                  Find<QToolButton>(u"ExportBtn"_s)->click();
              })
        .OnModal<QFileDialog>(
            u"export as lexicon file"_s,
            [](QFileDialog *dialog) {
                // The save dialog opens with its first filter, the lexicon file, selected.
                EXPECT_EQ(dialog->selectedNameFilter(), dialog->nameFilters().value(0));
                // A bare name: the extension comes from the chosen filter, giving out.wlx here and
                // out.txt below.
                Answer(dialog, u"out"_s);
            },
            u"SaveDialog"_s)
        .When(u"after the first export"_s, EditorShown,
              [] { Find<QToolButton>(u"ExportBtn"_s)->click(); })
        .OnModal<QFileDialog>(
            u"export as text list"_s,
            [](QFileDialog *dialog) {
                // The second filter writes a plain text list.
                dialog->selectNameFilter(dialog->nameFilters().value(1));
                Answer(dialog, u"out"_s);
            },
            u"SaveDialog"_s)
        .When(u"after the second export"_s, EditorShown, [] { Save(); });
    Run(script, EditEntry());

    // The library speaks Czech here: two items take its "few" form.
    EXPECT_EQ(imported, u"Importovány 2 položky"_s);
    const QString lexiconFile = ReadFile(u"out.wlx"_s);
    EXPECT_TRUE(lexiconFile.startsWith(u"[Wordmill LeXicon File]"_s)) << lexiconFile.toStdString();
    EXPECT_TRUE(lexiconFile.contains(u"\"Nein\""_s));
    const QString textList = ReadFile(u"out.txt"_s);
    // The list starts with the language's code and its name.
    EXPECT_TRUE(textList.startsWith(u"$translation=de - Deutsch"_s)) << textList.toStdString();
    // Each pair sits on its own CRLF-ended line, including "Konec", whose translation came only
    // from the import.
    EXPECT_TRUE(textList.contains(u"\r\nNe=Nein\r\n"_s));
    EXPECT_TRUE(textList.contains(u"\r\nKonec=Ende\r\n"_s));
    // The imported texts are saved with the language.
    EXPECT_TRUE(ReadFile(u"deutsch.lng"_s).contains(u"\"Nein\""_s));
    // The folder of the last import or export is remembered as an absolute path.
    EXPECT_EQ(TLanguageManager::LastImportExportDir(), QFileInfo(dir.path()).absoluteFilePath());
}

TEST_F(EditorWindow, MarkerFollowsTypingAndShowsItsHint)
{
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script
        .When(u"editing"_s, Editing,
              [this] {
                  // Button1 shows English "Close": the source translation.
                  Pick(Combo(u"ObjectCombo"_s), u"Button1"_s);
                  TEditorGrid *grid = Grid();
                  // The hint depends on the mouse being over the row's marker, not anywhere in the
                  // cell.
                  const QPoint marker = grid->MarkerRect(0).center();
                  QTest::mouseMove(grid->viewport(), marker);
                  // Over a row that shows the source's text, the hint is lexicon item 32.
                  EXPECT_EQ(grid->toolTip(), Lex(32));
                  Type(0, u"Zu"_s);
                  // Moved one pixel off the first point, still inside the marker, so the hint is
                  // read from a new mouse position.
                  QTest::mouseMove(grid->viewport(), marker + QPoint(0, 1));
                  // After typing, the same marker gives lexicon item 34.
                  EXPECT_EQ(grid->toolTip(), Lex(34)) << "translated once typed";
                  QTest::mouseMove(grid->viewport(),
                                   grid->visualRect(grid->model()->index(0, 0)).topLeft() +
                                       QPoint(2, 2));
                  // Two pixels inside the cell's top-left corner lies outside the marker, where
                  // there is no hint.
                  EXPECT_EQ(grid->toolTip(), QString()) << "no hint off the marker";
                  EXPECT_EQ(grid->Delegate()->MarkerColor(0), QColor(34, 233, 0));
                  Window()->close();
              })
        .OnModal<QMessageBox>(u"close?"_s, Answer(QMessageBox::Yes));
    Run(script, EditEntry());
}

// The markers on screen carry the exact colours of the status table: the
// grid is grabbed as the user sees it and the marker's pixels are read.
struct MarkerCase
{
    // Also the instance name, so it must be a valid gtest name.
    const char *name;
    const char16_t *group;
    const char16_t *object; // empty: a lexicon, no objects
    // Row of the page whose marker is checked.
    int row;
    // Shown: no change; Switched: click on the label; Emptied: type x, then Backspace; Typed: type
    // a text.
    enum { Shown, Switched, Emptied, Typed } action;
    // Packed colour from the status table.
    quint32 colour;
};

void PrintTo(const MarkerCase &c, std::ostream *os)
{
    *os << c.name;
}

class MarkerColours : public EditorWindow, public testing::WithParamInterface<MarkerCase>
{
};

TEST_P(MarkerColours, ArePaintedExactly)
{
    const MarkerCase &c = GetParam();
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [&] {
        Pick(Combo(u"GroupCombo"_s), QString::fromUtf16(c.group));
        // An empty object string means a lexicon group, where the object box is disabled.
        if (*c.object)
            Pick(Combo(u"ObjectCombo"_s), QString::fromUtf16(c.object));
        if (c.action == MarkerCase::Switched)
            ClickLabel(c.row);
        else if (c.action == MarkerCase::Emptied)
            Type(c.row, u"x"_s), Key(Qt::Key_Backspace);
        else if (c.action == MarkerCase::Typed)
            Type(c.row, u"Etwas"_s);
        TEditorGrid *grid = Grid();
        // Away from the row, so that the selection does not tint it.
        grid->clearSelection();
        // The grab is in device pixels, while the marker rect is in logical ones.
        const QImage shot = grid->viewport()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QRect marker = grid->MarkerRect(c.row);
        ASSERT_FALSE(marker.isEmpty());
        // At least 5 pixels, so the three sample points do not collapse to one.
        EXPECT_GE(marker.width(), 5);
        // Red is the lowest byte of a table value.
        const QColor expected(int(c.colour & 0xFF), int(c.colour >> 8 & 0xFF),
                              int(c.colour >> 16 & 0xFF));
        // Three corners of the bar are sampled so a marker painted only in part also fails.
        for (const QPoint &p : {marker.topLeft(), marker.center(), marker.bottomRight()}) {
            // Logical points are scaled by the ratio: at ratio 2, point (3, 10) reads pixel (6,
            // 20).
            const QColor pixel = shot.pixelColor((QPointF(p) * ratio).toPoint());
            EXPECT_EQ(pixel.name(), expected.name()) << "at " << p.x() << "," << p.y();
        }
        // Just outside the bar is the label cell's own background.
        const QColor outside =
            shot.pixelColor((QPointF(marker.topRight() + QPoint(1, 0)) * ratio).toPoint());
        // Proves the check does not pass just because the whole cell is painted in the marker
        // colour.
        EXPECT_NE(outside.name(), expected.name());
        // Closed without the question about unsaved changes.
        Window()->done(QDialog::Rejected);
    });
    Run(script, EditEntry());
}

using namespace wordmill::EditorColor;
// Each case pairs a row state with the exact table value its marker must show.
const MarkerCase MarkerCases[] = {
    {"OwnTranslation", u"Form1.Lexicon1", u"", 0, MarkerCase::Shown, Translated},
    {"SourceTranslation", u"Form1.Lexicon1", u"", 1, MarkerCase::Shown, SourceTranslation},
    {"DesignedText", u"Form1.Lexicon1", u"", 2, MarkerCase::Shown, InternalLanguage},
    {"CancelledTranslation", u"Form1.Lexicon1", u"", 0, MarkerCase::Emptied, CancelTranslation},
    {"InheritedTextEmptied", u"Form1.Lexicon1", u"", 1, MarkerCase::Emptied, InvalidTranslation},
    {"GlobalTranslation", u"Form1.Lexicon3", u"", 0, MarkerCase::Shown, GlobalTranslation},
    {"TypedOverSource", u"Form1", u"Button1", 0, MarkerCase::Typed, Translated},
    {"KeepSource", u"Form1", u"Label1", 0, MarkerCase::Switched, KeepSourceTranslation},
};
INSTANTIATE_TEST_SUITE_P(Rows, MarkerColours, testing::ValuesIn(MarkerCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Only the embedded English, editable: the one language opens at once.
class EmbeddedEnglish : public EditorWindow
{
protected:
    // The language folder starts empty, so only the built-in language exists.
    bool WithLanguageFiles() const override { return false; }
    void PrepareEngine() override
    {
        // The only language is the built-in resource, and editing it is allowed.
        engine->SetLangResources({u"ENGLISH"_s});
        engine->SetLangResourcesAllowEdit(true);
    }
};

TEST_F(EmbeddedEnglish, IsEditedInACopyInTheLanguageFolder)
{
    // The editable list names it in lower case, unlike the resource.
    ASSERT_EQ(engine->LData()->EditableLangs(), QStringList{u"english"_s});
    QFile resource(u":/languages/ENGLISH"_s);
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray embedded = resource.readAll();
    ModalScript script;
    // No choice to make: editing starts as soon as the window shows.
    script.When(u"editing"_s, Editing, [] {
        // With one editable language there is no choice, so the language box is disabled.
        EXPECT_FALSE(Combo(u"LangCombo"_s)->isEnabled());
        Pick(Combo(u"ObjectCombo"_s), u"Label1"_s);
        Type(0, u"Changed label"_s);
        Save();
    });
    Run(script, EditEntry());

    // The copy is named after the resource.
    EXPECT_EQ(LanguageFiles(), QStringList{u"ENGLISH.lng"_s});
    // The saved change lands in the copy named after the resource.
    EXPECT_TRUE(ReadFile(u"ENGLISH.lng"_s).contains(u"Changed label"_s));
    QFile again(u":/languages/ENGLISH"_s);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The resource itself is unchanged byte for byte.
    EXPECT_EQ(again.readAll(), embedded);
    // The form shows the edited text from the copy.
    EXPECT_EQ(label1->text(), u"Changed label"_s);
}

} // namespace

namespace {

using namespace editor_window_test;

// The row of a text the window shows cut off carries a warning sign and the
// hint; the editor's own texts of a language without a built-in table of
// them (German) are English.
TEST_F(EditorWindow, RowsOfTextsTooWideForTheWindowAreMarked)
{
    // Geometry set before the window opens, so the width check sees the narrow label.
    label1->setGeometry(0, 0, 30, 20); // too narrow for "Beschriftung"
    // Checked first: the engine returns the name unchanged, so the window's own texts fall back to
    // English.
    ASSERT_EQ(engine->Translate(u"Deutsch"_s), u"Deutsch"_s);
    ModalScript script;
    EditSteps(script, u"Deutsch"_s);
    script.When(u"editing"_s, Editing, [] {
        Pick(Combo(u"ObjectCombo"_s), u"Label1"_s);
        const QModelIndex label = Grid()->model()->index(0, 0);
        // The hint is given in English because the language being edited has no table of its own
        // for the window.
        EXPECT_EQ(label.data(Qt::ToolTipRole).toString(),
                  u"The translation is wider than its place in the window"_s);
        // The warning sign is the row's decoration icon.
        EXPECT_FALSE(label.data(Qt::DecorationRole).isNull());
        Pick(Combo(u"ObjectCombo"_s), u"Button1"_s);
        // Button1's text fits its place, so its row has no hint.
        EXPECT_TRUE(Grid()->model()->index(0, 0).data(Qt::ToolTipRole).isNull());
        Window()->close();
    });
    Run(script, EditEntry());
}

} // namespace

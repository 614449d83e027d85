#pragma once

#include <wordmill/engine/EditorTypes.h>
#include <wordmill/text/WordList.h>

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>
#include <span>
#include <vector>

class QComboBox;
class QFileDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace wordmill {

class TColorDot;
class TColumnSplitter;
class TEditorGrid;
class TElidedLabel;
class TEditorSession;
class TLangCoreData;
class TVCLLangData;

// The window of the built-in translation editor. The user picks a source
// language and names a new language, or picks a language to edit, and then
// translates it group by group, object by object and row by row. The window
// holds no translation data of its own: everything goes through its binding
// object LData, which creates the window for one run, fills its texts, shows
// it modally and saves the result.
//
// Rows are numbered from 0; the grid shows row n on line n + 1 (line 0 is
// the title line), and SelectedRow counts lines. Every size is a design size
// in pixels at 96 dots per inch, scaled with the screen's density.
class TLanguageManager : public QDialog
{
    Q_OBJECT
    friend class TVCLLangData;

public:
    // The group box's entries keep their untranslated count in this role.
    static constexpr int GroupCountRole = Qt::UserRole + 1;

    explicit TLanguageManager(QWidget *parent = nullptr);
    ~TLanguageManager() override;

    // The work data the window edits; set before the window is shown.
    TLangCoreData *LData = nullptr;
    // The editor session of the run that shows the window.
    TEditorSession *Session = nullptr;
    // Called when the user chose another group (the binding loads it).
    void SetOnGroupChanged(std::function<void()> Handler) { fOnGroupChanged = std::move(Handler); }

    // The window the editor is centred on when it shows (the application's
    // main window); none centres it on the screen.
    void SetMainWindow(QWidget *Window) { fMainWindow = Window; }
    // Shows or hides the about line along the bottom of the window.
    void SetAboutLine(const QString &Text, bool Visible);
    // The library's texts (form lexicon items 0 to 49) the window shows.
    void SetLexicon(const QStringList &Items) { fLex = Items; }
    // A text of the library's form lexicon as the editor run took it.
    QString Lex(int Item) const;
    // The design scale in percent (100 at 96 dpi).
    int Scale100() const { return fScale100; }

    // Sets the flag picture: a null image shows the default flag.
    void ShowFlag(const QImage &Flag);
    bool HasOwnFlag() const { return !fFlag.isNull(); }

    // Folder of the last imported or exported file, shared by every editor
    // window of the process.
    static QString LastImportExportDir();
    static void SetLastImportExportDir(const QString &Dir);

    // ---- operations the binding uses
    // Enables editing once a language is open or created.
    void StartEditing();
    // Rebuilds the rows of the page of the selected object.
    void BuildPage();
    void UpdateObjectCounter();
    // A press on a label cell shows it pressed (the status can be switched).
    void EnableStatusColumnClick();
    void DisableStatusColumnClick();
    void ImportLanguageData();
    void ExportLanguageData();

    // ---- handlers
    void FormShow();
    void FormResize();
    bool FormCloseQuery();
    void SplitterMoved();
    // Previous and next object (or group); with Shift the previous or next
    // object that still needs translating.
    void ILeftMouseDown(bool Shift);
    void IRightMouseDown(bool Shift);
    void ISOComboSelect(int Index);
    void ClearHint();
    void LangEditChange();
    void LangListEditorSelectCell(int Line);
    void LangListEditorStringsChange();
    void LangListEditorMouseDown(int Row, Qt::MouseButton Button);
    void LangListEditorMouseMove(const QPoint &Position, Qt::MouseButtons Buttons,
                                 Qt::KeyboardModifiers Modifiers);
    // The keyboard table of the grid; true when the key was taken.
    bool LangListEditorKeyDown(QKeyEvent *Event);
    // Up on the first row: the last row of the page before.
    bool UpKeyDown(Qt::KeyboardModifiers Modifiers);
    void FindBtnClick();
    void FindBtnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers);
    void ObjectComboChange();
    void FinishBtnClick();
    void FlagImageMouseDown(Qt::MouseButton Button);
    // Switches the status of a row (own, global, keep source translation).
    void ToggleItemStatus(int Row);
    // The selected group's work data were loaded: its untranslated texts
    // are counted afresh.
    void GroupLoaded();
    // Moves to the next (Step 1) or previous (Step -1) untranslated row of
    // the page; false when there is none.
    bool GoToUntranslatedRow(int Step);
    // The object whose page is shown; empty for a group of one page.
    QString CurrentObject() const;
    QString ObjectAt(int Index) const;

    // Unsaved changes exist.
    bool LangModify = false;
    // Editing an existing language (true) or creating a new one (false).
    bool EditMode = false;
    // Grid text changes repaint markers and copy global rows only while set.
    bool EnableEditEvent = false;
    // Grid line of the selected row (1 and up), 0 for none.
    int SelectedRow = 0;
    // Switch state of the selected row.
    bool AllowNoTrans = false;
    // Rows sharing the selected row's designed text.
    TWordList SameLocStr;
    // The language name last filled in from an ISO code.
    QString LastNameFromISO;
    // File name (without folder) chosen for a new language.
    QString NewLangFile;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    int S(int Design) const { return (Design * fScale100 + 50) / 100; }
    // The window's controls, made from the table of ControlDefs.
    struct TControlDef;
    static std::span<const TControlDef> ControlDefs();
    void CreateControls();
    // The settings a single control has beyond those of its table row.
    void SetUpControls();
    // The file dialogs, made when first used: making one looks up the icon
    // theme, which is slow, and most runs never show them.
    QFileDialog *SaveDialog();
    QFileDialog *OpenPictureDialog();
    // The filters the save dialog offers for a new language's file.
    void SetLanguageFileFilters(const QStringList &Filters);
    // Gives the controls their design places.
    void PlaceControls();
    void ConnectControls();
    void ArrangeControls();
    void PlaceSideImage();
    void CentreOnMainWindow();
    int PanelCenterOffset() const;
    // The marker colour of a row as the grid paints it; invalid for none.
    QColor MarkerColor(int Row) const;
    void RepaintMarker(int Row);
    void PropagateGlobalEdit();
    void Search(Qt::KeyboardModifiers Modifiers);
    // Searches the page from the current row on, then every other page of
    // the language, then the page's rows before; true when found (shown).
    bool Search(const QString &Searched, TEditorSearchMode Mode);
    // Places the row counter at the right end of the text column's title.
    void PlaceRowCounter();
    // Makes Line current without running the selection handler.
    void SetCurrentLine(int Line);
    void ShowMessage(int Icon, const QString &Text);
    // Shows the page of an object of a group (loading the group when it is
    // not the selected one, or its page is not the one built).
    void ShowPage(int Group, const QString &Object);
    // Counts the page's untranslated rows afresh.
    void CountUntranslatedRows();
    // Marks the rows of the page whose texts the client's window shows cut
    // off (TWordmillCPC::CutOffLineIDs).
    void MarkCutOffRows();
    // Takes a row's changed text or status into the counters.
    void RecountRow(int Row);
    void UpdateRowCounter();
    void ShowGroupCount();
    void ObjectTyped();
    void StoreFlagImage();

    int fScale100 = 100;
    bool fShownOnce = false;
    QPointer<QWidget> fMainWindow;
    QStringList fLex;
    QImage fFlag;
    QPixmap fSidePicture;

    // Left panel.
    QWidget *ImgPan = nullptr;
    QLabel *Image = nullptr;
    QLabel *LLanguage = nullptr;
    QComboBox *LangCombo = nullptr;
    QLineEdit *LangEdit = nullptr;
    QToolButton *AddLangButton = nullptr;
    QLabel *FlagImage = nullptr;
    QLabel *ISOTitle = nullptr;
    QComboBox *ISOCombo = nullptr;
    QPushButton *FinishBtn = nullptr;
    QToolButton *ImportBtn = nullptr;
    QToolButton *ExportBtn = nullptr;
    // Right panel.
    QWidget *LangFilesPanel = nullptr;
    QWidget *TopPanel = nullptr;
    QLabel *LRefLangLabel = nullptr;
    QLabel *LRefLang = nullptr;
    QLabel *LRefTextLabel = nullptr;
    // "Not found" after a search without a hit.
    QLabel *LSearchResult = nullptr;
    TColorDot *SourceIcon = nullptr;
    TElidedLabel *LRefText = nullptr;
    QWidget *BtnPanel = nullptr;
    QPushButton *FindBtn = nullptr;
    QLineEdit *FindEdit = nullptr;
    TColumnSplitter *Split = nullptr;
    TEditorGrid *LangListEditor = nullptr;
    QWidget *BotPanel = nullptr;
    QLabel *LGroup = nullptr;
    QLabel *ConGlobalIcon = nullptr;
    QComboBox *GroupCombo = nullptr;
    QWidget *RightBtnPanel = nullptr;
    QToolButton *ILeft = nullptr;
    QLabel *LObject = nullptr;
    QComboBox *ObjectCombo = nullptr;
    QLabel *LItem = nullptr;
    // Row and untranslated counters of the page.
    QLabel *LRows = nullptr;
    QToolButton *IRight = nullptr;
    // Bottom line.
    QLabel *CopyPanel = nullptr;
    bool fAboutVisible = true;
    // Dialogs, made when first used.
    QFileDialog *fSaveDialog = nullptr;
    QFileDialog *fOpenPictureDialog = nullptr;
    QStringList fLanguageFileFilters;

    // Tells the binding the group choice changed.
    void GroupChanged()
    {
        if (fOnGroupChanged)
            fOnGroupChanged();
    }
    std::function<void()> fOnGroupChanged;

    // Per row of the page: it still needs translating.
    std::vector<bool> fRowUntranslated;
    int fPageUntranslated = 0;
    // The page's count when it was built, and the group's then.
    int fPageUntranslatedAtBuild = 0;
    int fGroupUntranslated = 0;
};

} // namespace wordmill

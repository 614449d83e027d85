#pragma once

#include <wordmill/engine/WordmillCPC.h>

#include <QHash>
#include <QList>
#include <QPointer>

#include <span>

class QAction;
class QMenu;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace wordmill {

// A text a component shows that is wider than the room the window gives it
// (TWordmillClient::CutOffTexts).
struct TCutOffText
{
    QPointer<QObject> Component;
    // Where the text is kept: property number (pnCaption, the tabs' list
    // number...), item address (a tab's index; empty for one text) and the
    // line key these make.
    int Property = 0;
    QString Address;
    QString LineID;
    QString Text;
    // Pixels the text needs, and pixels the component has for it.
    int Needed = 0;
    int Given = 0;
};

// The component a developer puts on a form (or data module) to have all its
// components translated. It knows the widget classes: which text properties
// each has, under which property number and item address their texts are
// stored, and how to read and write them.
//
// Five sets decide which kinds of properties it handles. A component's
// dynamic property "Tag" narrows them for that component (TTagRule).
// Language selectors are never translated: their items are language names.
// A tool tip is looked up only when one was collected.
//
// The first switch after collecting builds a binding table (TBindingTable);
// later switches replay it as long as the owner's components, their names
// and item counts are the same. Tag and class are read when the table is
// built: a Tag changed later counts after RecreateTransStruct.
class TWordmillClient : public TWordmillCPC
{
    Q_OBJECT
    Q_PROPERTY(quint32 TransStringProp READ TransStringProp WRITE SetTransStringProp)
    Q_PROPERTY(quint32 TransTStringsProp READ TransTStringsProp WRITE SetTransTStringsProp)
    Q_PROPERTY(quint32 TransStructuredProp READ TransStructuredProp WRITE SetTransStructuredProp)
    Q_PROPERTY(quint32 TransOtherProp READ TransOtherProp WRITE SetTransOtherProp)
    Q_PROPERTY(quint32 TransAdditions READ TransAdditions WRITE SetTransAdditions)
    Q_PROPERTY(bool GlobalLexicon READ GlobalLexicon WRITE SetGlobalLexicon)

public:
    // Values of a component's "Tag" property that narrow what is translated.
    enum TTagRule : int {
        trLeaveAlone = -799, // the component is left alone
        trNoHints = -798,    // no hints (tool tips, placeholder texts)
        trNoEditText = -797, // no edit texts
        trOnlyEditText = -790,
        trOnlyHints = -789,
    };

    // The classes the dispatch knows, each standing for one or more widget
    // classes (IsHandledClass).
    enum TClientClass {
        ccForm,        // a top-level window: QWidget, QDialog, QMainWindow
        ccAction,      // QAction (menu items are actions)
        ccMenu,        // QMenu
        ccLabel,       // QLabel
        ccButton,      // QAbstractButton
        ccGroupBox,    // QGroupBox
        ccTitledPane,  // QDockWidget, QToolBar: a window title shown as caption
        ccEdit,        // QLineEdit
        ccComboBox,    // QComboBox
        ccValuedLabel, // TValuedLabel
        ccStatusBar,   // QStatusBar
        ccControl,     // QWidget
        ccFileDialog,  // QFileDialog
        ccMemo,        // QPlainTextEdit, QTextEdit
        ccListBox,     // QListWidget
        ccTabs,        // QTabWidget, QTabBar
        ccPages,       // QToolBox
        ccTreeView,    // QTreeWidget
        ccListView,    // QTableWidget
        ccMessageBox,  // QMessageBox
        ccTrayIcon,    // QSystemTrayIcon
        ccActionBar    // QMenuBar, QToolBar, QMenu: actions that are no components
    };
    Q_ENUM(TClientClass)

    // Takes over the owner's OnCreate when the owner is a form or data
    // module, so that the engine starts before the form's own code.
    explicit TWordmillClient(QObject *owner = nullptr);
    ~TWordmillClient() override;

    TTranslateStringProperties TransStringProp() const { return fTransStringProp; }
    void SetTransStringProp(TTranslateStringProperties Value);
    TTranslateTStringsProperties TransTStringsProp() const { return fTransTStringsProp; }
    void SetTransTStringsProp(TTranslateTStringsProperties Value);
    TTranslateStructuredProperties TransStructuredProp() const { return fTransStructuredProp; }
    void SetTransStructuredProp(TTranslateStructuredProperties Value);
    TTranslateOtherProperties TransOtherProp() const { return fTransOtherProp; }
    void SetTransOtherProp(TTranslateOtherProperties Value);
    TAdditionSet TransAdditions() const { return fTransAdditions; }
    void SetTransAdditions(TAdditionSet Value);

    bool TranslatesStringProp(int Element) const override;
    bool TranslatesStringsProp(int Element) const override;
    bool TranslatesStructuredProp(int Element) const override;
    bool TranslatesOtherProp(int Element) const override;
    // Also refuses a caption that equals the action's caption once the
    // accelerator markers are gone and letter case is ignored.
    bool AcceptsText(int PropertyID, const QString &Value,
                     const QString &ActionText) const override;
    void ProcessComponent(QObject *Component, bool Collect) override;
    void ProcessAll(bool Collect) override;

    // Component is one of the classes K stands for, and not a subclass that
    // K leaves to others.
    virtual bool IsExcludedClass(const QObject *Component, TClientClass K) const;
    virtual bool IsHandledClass(const QObject *Component, TClientClass K) const;

    // ---- texts that do not fit
    // The texts of the client's components that are wider than the room the
    // window's layout (or fixed geometry) gives them, as the current
    // language shows them: labels, buttons, check and radio boxes, group
    // titles, tab texts and menu bar entries of components that are not
    // hidden. The widths come from each widget's font and its style's
    // measure. Pending layout requests are served first, so that a call
    // right after a switch sees the layout of the new texts. Each component
    // found gets one warning in the "wordmill.layout" log.
    QList<TCutOffText> CutOffTexts();
    // The line keys of CutOffTexts.
    QStringList CutOffLineIDs() override;

    // ---- windows laid out in Qt Designer or in code
    // A client whose owner is a plain window (a QWidget, QMainWindow or
    // QDialog not read from a stored definition, whose children come from
    // setupUi or from code) translates the owner and every named widget,
    // action and menu below it: they become components of the owner (a
    // dialog below it owns its own children, so that two windows may use
    // the same names) when the client first collects. Widgets made later
    // are taken in when they are first shown (the process-wide show
    // watcher, ShowWatcher_p.h); code that fills a widget it does not show
    // calls AdoptDescendants itself. Objects without a name have no line
    // key and are skipped, each with one line in the "wordmill.client" log.
    bool AdoptsDescendants() const;
    // Takes in the named widgets, actions and menus at and below Root that
    // belong to no owner yet, collects their texts and brings them to the
    // current language; a tab or page added to a tab widget or tool box the
    // client knows gets its title collected too. Returns how many objects
    // were taken in (0 for a client that does not adopt, or for a Root
    // outside its owner).
    int AdoptDescendants(QWidget *Root);

private:
    // One row of the client's table of widget text adapters
    // (WordmillClientAdapters.cpp): a class, the property number its texts
    // are stored under, and how they are read and written.
    struct TTextAdapter
    {
        TClientClass Class;
        int Property;
        TTextAccess Access;
        // The text the component shows from its bound action for this
        // property (a tool button's default action); a text equal to it is
        // the action's, not the component's. None: compared with nothing.
        QString (*ActionText)(const QAction *Action) = nullptr;
        // A further condition on the component; none: every instance of Class.
        bool (*Fits)(const QObject *Component) = nullptr;
    };
    // The rows of a component's pass in order (per property the first row
    // that fits takes it), and the rows of a message box's own texts, which
    // follow its buttons.
    static std::span<const TTextAdapter> TextAdapters();
    static std::span<const TTextAdapter> MessageBoxTextAdapters();

    // Sets the working sets for one component; false when it is skipped.
    bool ApplyTagRule(const QObject *Component);
    // The rows of Adapters that fit Component, each property taken by the
    // first row that fits it.
    void ProcessTexts(std::span<const TTextAdapter> Adapters, QObject *Component, bool Collect,
                      QAction *Action);
    // One text: Collect records what the adapter reads; the apply pass
    // writes the current language's text where it differs, and records the
    // binding while the table is being built.
    void ProcessText(QObject *Component, const TTextAdapter &Adapter, const QString &ActionText,
                     bool Collect);
    // The items of a list: item i at address i. The apply pass writes the
    // non-empty translations that differ, and the binding table keeps the
    // number of items it was built for.
    void ProcessItems(QObject *Component, const TTextAdapter &Adapter, bool Collect);
    // The component being recorded has texts the binding table cannot hold.
    void MarkGeneric();

    void ProcessMemo(QObject *Component, bool Collect);
    // Trees and tables: their items, column headers and cells.
    void ProcessStructured(QObject *Component, bool Collect);
    void ProcessTreeItems(QTreeWidget *View, bool Collect);
    void ProcessColumns(QObject *View, bool Tree, bool Collect);
    void ProcessTableItems(QTableWidget *View, bool Collect);
    void ProcessFilter(QObject *Component, bool Collect);
    void ProcessActionBar(QWidget *Bar, bool Collect);
    void ProcessBarItem(QWidget *Bar, QAction *Item, bool Collect, QList<QMenu *> &Visited);
    void ProcessMessageBox(QObject *Component, bool Collect);

    // The components a pass goes over: the owner when it is a window, what
    // it owns, and what windows below it own.
    QList<QObject *> PassComponents() const;
    // The objects at and below Root that AdoptDescendants takes in, made
    // components of their window; logs the unnamed ones once each.
    QList<QObject *> AdoptBelow(QWidget *Root);
    void AdoptObject(QObject *Object, QList<QObject *> &Taken);
    // Whether an object of this class shows a text the client translates.
    bool ShowsText(const QObject *Object) const;
    // Whether an unnamed object has been reported already.
    bool ReportedUnnamed(QObject *Object);
    // Collects the titles of the items of a tab widget or tool box that
    // were added after it was collected, keeping what was collected.
    // True when one was added.
    bool CollectNewItems(QObject *Component);
    // The show watcher's report of a widget below the owner that belongs to
    // no owner.
    void WidgetShown(QWidget *Shown);

    TTranslateStringProperties fTransStringProp = DefaultTransStringProp;
    TTranslateStringProperties CmpTransStringProp = DefaultTransStringProp;
    TTranslateTStringsProperties fTransTStringsProp = DefaultTransTStringsProp;
    TTranslateTStringsProperties CmpTransTStringsProp = DefaultTransTStringsProp;
    TTranslateStructuredProperties fTransStructuredProp = DefaultTransStructuredProp;
    TTranslateStructuredProperties CmpTransStructuredProp = DefaultTransStructuredProp;
    TTranslateOtherProperties fTransOtherProp = DefaultTransOtherProp;
    TTranslateOtherProperties CmpTransOtherProp = DefaultTransOtherProp;
    TAdditionSet fTransAdditions = 0;
    // Objects taken in below the owner, in the order they were taken.
    QList<QPointer<QObject>> fAdopted;
    // Unnamed objects reported in the log (the guard tells a reused address).
    QHash<const QObject *, QPointer<QObject>> fReportedUnnamed;
};

} // namespace wordmill

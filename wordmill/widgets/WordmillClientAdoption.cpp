// The windows of TWordmillClient that are laid out by setupUi or by code:
// their named widgets, actions and menus are taken in as components of the
// window, when the client collects and when a widget made later is shown.

#include <wordmill/widgets/WordmillClient.h>

#include <wordmill/components/Form.h>
#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/WordmillEngineCore.h>
#include <wordmill/stores/ItemAddress.h>
#include <wordmill/stores/LineID.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>

#include <functional>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// Qt names the parts it makes inside its widgets "qt_...": they are never
// components, though what lies in them (a tab's page in the tab widget's
// stack, a scroll area's contents) may be.
bool IsQtPart(const QObject *object)
{
    return object->objectName().startsWith(u"qt_"_s);
}

// Widgets whose children are their own make-up: a combo box's line edit, a
// spin box's, the buttons a tool bar or menu makes for its actions. Their
// texts are the widget's own or its actions'.
bool IsCompound(const QObject *object)
{
    return qobject_cast<const QComboBox *>(object) ||
           qobject_cast<const QAbstractSpinBox *>(object) ||
           qobject_cast<const QTabBar *>(object) || qobject_cast<const QToolBar *>(object) ||
           qobject_cast<const QMenuBar *>(object) || qobject_cast<const QMenu *>(object) ||
           qobject_cast<const QCalendarWidget *>(object) ||
           qobject_cast<const QMessageBox *>(object) || qobject_cast<const QFileDialog *>(object);
}

// A window of its own below the owner: a dialog, not a menu's popup.
bool IsSubWindow(const QObject *object)
{
    if (!object->isWidgetType() || qobject_cast<const QMenu *>(object))
        return false;
    return static_cast<const QWidget *>(object)->isWindow();
}

// The button box's own buttons carry Qt's texts.
bool IsStandardButton(const QObject *object)
{
    const auto *box = qobject_cast<const QDialogButtonBox *>(object->parent());
    const auto *button = qobject_cast<const QAbstractButton *>(object);
    return box && button &&
           box->standardButton(const_cast<QAbstractButton *>(button)) != QDialogButtonBox::NoButton;
}

// An action that shows a text of its own: no separator, no menu's action
// (the menu carries the title).
bool IsTextAction(const QAction *action)
{
    return !action->isSeparator() && !action->menu() && !action->text().isEmpty();
}

} // namespace

bool TWordmillClient::ShowsText(const QObject *Object) const
{
    static constexpr TClientClass TextClasses[] = {ccLabel,    ccButton,    ccGroupBox, ccEdit,
                                                   ccComboBox, ccListBox,   ccTabs,     ccPages,
                                                   ccMenu,     ccTitledPane};
    if (IsStandardButton(Object))
        return false;
    for (TClientClass k : TextClasses)
        if (IsHandledClass(Object, k))
            return true;
    return false;
}

bool TWordmillClient::AdoptsDescendants() const
{
    QObject *owner = Owner();
    return owner && owner->isWidgetType() && !AsForm(owner);
}

bool TWordmillClient::ReportedUnnamed(QObject *Object)
{
    auto it = fReportedUnnamed.find(Object);
    if (it != fReportedUnnamed.end() && *it)
        return true;
    fReportedUnnamed.insert(Object, Object);
    return false;
}

void TWordmillClient::AdoptObject(QObject *Object, QList<QObject *> &Taken)
{
    if (ComponentOwner(Object) || Object == Owner() || IsQtPart(Object) ||
        (qobject_cast<QAction *>(Object) && static_cast<QAction *>(Object)->isSeparator()))
        return;
    if (Object->objectName().isEmpty()) {
        // Only what shows a text is worth a line in the log.
        const auto *action = qobject_cast<const QAction *>(Object);
        const bool texts = action ? IsTextAction(action) : ShowsText(Object);
        if (texts && !ReportedUnnamed(Object)) {
            const QObject *parent = Object->parent();
            qCWarning(lcWordmillClient).noquote()
                << "skipped a" << Object->metaObject()->className() << "without a name in"
                << (parent ? QString::fromLatin1(parent->metaObject()->className()) + u' ' +
                                 parent->objectName()
                           : u"no parent"_s);
        }
        return;
    }
    // Its window owns it: the owner, or a dialog below it.
    QObject *window = Object->parent();
    while (window && window != Owner() && !IsSubWindow(window))
        window = window->parent();
    if (!window)
        return;
    SetComponentOwner(Object, window);
    fAdopted.append(Object);
    Taken.append(Object);
}

QList<QObject *> TWordmillClient::AdoptBelow(QWidget *Root)
{
    QList<QObject *> taken;
    fAdopted.removeIf([](const QPointer<QObject> &p) { return p.isNull(); });
    QSet<QObject *> visited;
    // Depth first in the order children were made, which is the order
    // setupUi makes them: the design structure and the log follow it.
    std::function<void(QObject *)> walk = [&](QObject *object) {
        if (visited.contains(object))
            return;
        visited.insert(object);
        AdoptObject(object, taken);
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget)
            return;
        // A bar's or menu's entries: its actions, and the menus they open.
        if (qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget) ||
            qobject_cast<QToolBar *>(widget)) {
            for (QAction *action : widget->actions()) {
                if (QMenu *menu = action->menu())
                    walk(menu);
                else
                    walk(action);
            }
        }
        if (IsCompound(widget))
            return;
        for (QObject *child : widget->children())
            if (child->isWidgetType() || qobject_cast<QAction *>(child))
                walk(child);
    };
    walk(Root);
    return taken;
}

bool TWordmillClient::CollectNewItems(QObject *Component)
{
    bool added = false;
    const QString owner = OwnerNameOf(Component);
    const QString name = Component->objectName();
    for (const TTextAdapter &row : TextAdapters()) {
        if (!row.Access.Count || !TranslatesProperty(row.Property) ||
            !IsHandledClass(Component, row.Class) || (row.Fits && !row.Fits(Component)))
            continue;
        const int count = row.Access.Count(Component);
        for (int i = 0; i < count; ++i) {
            const QString addr = IndexText(i);
            if (!DesignStruct.FindItem(ComposeLineID(name, owner, row.Property, addr))) {
                AddLine(Component, row.Property, addr, row.Access.Read(Component, i));
                added = true;
            }
        }
    }
    return added;
}

void TWordmillClient::WidgetShown(QWidget *Shown)
{
    // The highest widget above it that belongs to no owner yet: a dialog
    // whose label is shown first is taken in whole.
    QWidget *root = Shown;
    for (QWidget *parent = root->parentWidget();
         parent && parent != Owner() && !ComponentOwner(parent); parent = parent->parentWidget())
        root = parent;
    AdoptDescendants(root);
}

int TWordmillClient::AdoptDescendants(QWidget *Root)
{
    QObject *owner = Owner();
    if (!Root || !AdoptsDescendants())
        return 0;
    QObject *above = Root;
    while (above && above != owner)
        above = above->parent();
    if (!above)
        return 0;
    // Before the first collection there is nothing to add to: that
    // collection takes in the whole window.
    if (!CSInitialized)
        return 0;
    const QList<QObject *> taken = AdoptBelow(Root);
    // A page added to a tab widget or tool box brings a title the widget
    // shows as one of its items.
    QList<QObject *> lists;
    for (QObject *parent = Root->parent(); parent && parent != owner; parent = parent->parent())
        if (ComponentOwner(parent) &&
            (qobject_cast<QTabWidget *>(parent) || qobject_cast<QToolBox *>(parent)))
            lists.append(parent);
    QList<QObject *> grown;
    for (QObject *list : std::as_const(lists))
        if (ApplyTagRule(list) && CollectNewItems(list))
            grown.append(list);
    if (taken.isEmpty() && grown.isEmpty())
        return 0;
    Bindings.Clear();
    for (QObject *object : taken)
        ProcessComponent(object, true);
    if (fWordmillEngine && fWordmillEngine->IsInitialized()) {
        for (QObject *list : std::as_const(grown))
            ProcessComponent(list, false);
        for (QObject *object : taken)
            ProcessComponent(object, false);
    }
    return int(taken.size());
}

} // namespace wordmill

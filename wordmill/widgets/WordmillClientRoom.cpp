// The texts of TWordmillClient's components that no longer fit the room
// their window gives them, after a switch to a language with longer words.

#include <wordmill/widgets/WordmillClient.h>

#include <wordmill/diagnostics/Logging.h>
#include <wordmill/engine/PropertySets.h>
#include <wordmill/stores/ItemAddress.h>
#include <wordmill/stores/LineID.h>
#include <wordmill/widgets/TextRoom_p.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>

namespace wordmill {

// Posted layout requests are served first, so the sizes read below belong to the texts of the
// language just switched to. Each component that is a named widget, passes its tag rule, and is a
// window or visible within its window is checked for its caption, its tab texts and, on a menu
// bar, the titles of the menus it opens.
QList<TCutOffText> TWordmillClient::CutOffTexts()
{
    // A switch asked for new layouts; they are made when these are served.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<TCutOffText> found;
    // Only texts that lack room are kept, each with the same line ID that collection composes from
    // name, owner, property and address.
    const auto note = [&](QObject *Component, int Property, const QString &Address,
                          const TTextRoom &Room) {
        if (Room.Fits())
            return;
        found.append(
            {Component, Property, Address,
             ComposeLineID(Component->objectName(), OwnerNameOf(Component), Property, Address),
             Room.Text, Room.Needed, Room.Given});
    };
    for (QObject *component : PassComponents()) {
        auto *widget = qobject_cast<QWidget *>(component);
        if (!widget || component->objectName().isEmpty() || !ApplyTagRule(component) ||
            (!widget->isWindow() && !widget->isVisibleTo(widget->window())))
            continue;
        // Marks where this component's finds begin, so the log below reports each cut-off text
        // once, after the component is done.
        const qsizetype before = found.size();
        TTextRoom room;
        if (TranslatesStringProp(pnCaption) && WidgetTextRoom(widget, room))
            note(component, pnCaption, QString(), room);
        QTabBar *tabs = qobject_cast<QTabBar *>(widget);
        // A tab widget's titles are measured in its own tab bar but recorded against the tab
        // widget.
        if (auto *tabWidget = qobject_cast<QTabWidget *>(widget))
            tabs = tabWidget->tabBar();
        if (tabs && TranslatesStringsProp(pnTabs))
            for (int i = 0; i < tabs->count(); ++i)
                note(component, PropertyNumber(pnTabs), IndexText(i), TabTextRoom(tabs, i));
        // A menu bar entry is recorded against the menu it opens, and only when that menu has been
        // taken in as a component.
        if (auto *bar = qobject_cast<QMenuBar *>(widget))
            for (QAction *action : bar->actions())
                if (QMenu *menu = action->menu(); menu && ComponentOwner(menu))
                    note(menu, pnCaption, QString(), MenuBarEntryRoom(bar, action));
        for (qsizetype i = before; i < found.size(); ++i) {
            const TCutOffText &cut = found.at(i);
            qCWarning(lcWordmillLayout).noquote()
                << OwnerNameOf(cut.Component) + u'.' + cut.Component->objectName()
                << QString::fromLatin1(cut.Component->metaObject()->className())
                << u"shows \"%1\" in %2 px of the %3 px it needs"_qs.arg(cut.Text)
                       .arg(cut.Given)
                       .arg(cut.Needed);
        }
    }
    return found;
}

// Runs the full search, logging included, and keeps only the line IDs, in the order found.
QStringList TWordmillClient::CutOffLineIDs()
{
    QStringList keys;
    for (const TCutOffText &cut : CutOffTexts())
        keys.append(cut.LineID);
    return keys;
}

} // namespace wordmill

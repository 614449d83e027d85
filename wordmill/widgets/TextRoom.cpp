#include "TextRoom_p.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

namespace wordmill {

namespace {

// A text as the widget draws it: "&" marks the accelerator and takes no room.
int TextWidth(const QWidget *Widget, const QString &Text)
{
    return Widget->fontMetrics().size(Qt::TextShowMnemonic, Text).width();
}

bool LabelRoom(const QLabel *Label, TTextRoom &Room)
{
    if (Label->text().isEmpty() || Label->wordWrap())
        return false; // a wrapped text takes more lines, not more width
    Room.Text = Label->text();
    // A label's size hint is its text's extent with frame, margin and
    // indent: nothing is added for looks.
    Room.Needed = Label->sizeHint().width();
    Room.Given = Label->width();
    return true;
}

bool PushButtonRoom(const QPushButton *Button, TTextRoom &Room)
{
    // The style makes a push button at least so wide for looks: the room
    // of its text is the button's contents rectangle.
    QStyleOptionButton option;
    option.initFrom(Button);
    option.text = Button->text();
    option.icon = Button->icon();
    option.iconSize = Button->iconSize();
    option.features = Button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    if (Button->menu())
        option.features |= QStyleOptionButton::HasMenu;
    const QRect contents =
        Button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, Button);
    int needed = TextWidth(Button, Button->text());
    if (!Button->icon().isNull())
        needed += Button->iconSize().width() + 4;
    if (Button->menu())
        needed += Button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, Button);
    Room.Text = Button->text();
    Room.Needed = needed;
    Room.Given = contents.width();
    return true;
}

bool GroupTitleRoom(const QGroupBox *Group, TTextRoom &Room)
{
    QStyleOptionGroupBox option;
    option.initFrom(Group);
    option.text = Group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(Group->alignment());
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (Group->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (Group->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QStyle *style = Group->style();
    const QRect label =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, Group);
    QRect title = label;
    if (Group->isCheckable())
        title |=
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, Group);
    // The style places the title with a margin before it; it needs as much
    // after it.
    const int margin = qMax(0, title.left());
    Room.Text = Group->title();
    Room.Needed = title.width() + 2 * margin;
    Room.Given = Group->width();
    return true;
}

} // namespace

bool WidgetTextRoom(const QWidget *Widget, TTextRoom &Room)
{
    if (const auto *label = qobject_cast<const QLabel *>(Widget))
        return LabelRoom(label, Room);
    if (const auto *button = qobject_cast<const QAbstractButton *>(Widget)) {
        if (button->text().isEmpty())
            return false;
        if (const auto *push = qobject_cast<const QPushButton *>(button))
            return PushButtonRoom(push, Room);
        // Check boxes, radio buttons and tool buttons are as wide as their
        // indicator or frame and their text: the size hint adds nothing.
        if (const auto *tool = qobject_cast<const QToolButton *>(button);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return false;
        Room.Text = button->text();
        Room.Needed = button->sizeHint().width();
        Room.Given = button->width();
        return true;
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(Widget))
        return !group->title().isEmpty() && GroupTitleRoom(group, Room);
    return false;
}

TTextRoom TabTextRoom(const QTabBar *Bar, int Index)
{
    TTextRoom room;
    room.Text = Bar->tabText(Index);
    const QRect shown = Bar->tabRect(Index);
    const bool vertical =
        Bar->shape() == QTabBar::RoundedWest || Bar->shape() == QTabBar::RoundedEast ||
        Bar->shape() == QTabBar::TriangularWest || Bar->shape() == QTabBar::TriangularEast;
    // The size the tab would take with its whole text, as the bar works it
    // out (text, the style's space around it, icon and buttons), against the
    // part of it the bar shows: an elided tab is narrower, a scrolled one
    // runs off the bar.
    QStyleOptionTab option;
    option.initFrom(Bar);
    option.shape = Bar->shape();
    option.text = room.Text;
    const QStyle *style = Bar->style();
    const QFontMetrics metrics = Bar->fontMetrics();
    int width =
        TextWidth(Bar, room.Text) + style->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, Bar);
    if (!Bar->tabIcon(Index).isNull())
        width += Bar->iconSize().width() + 4;
    for (const auto side : {QTabBar::LeftSide, QTabBar::RightSide})
        if (const QWidget *button = Bar->tabButton(Index, side))
            width += button->sizeHint().width();
    const int height =
        metrics.height() + style->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, Bar);
    const QSize wanted = vertical ? QSize(height, width) : QSize(width, height);
    const QSize full = style->sizeFromContents(QStyle::CT_TabBarTab, &option, wanted, Bar);
    room.Needed = vertical ? full.height() : full.width();
    const QRect visible = shown & Bar->rect();
    room.Given = vertical ? visible.height() : visible.width();
    return room;
}

TTextRoom MenuBarEntryRoom(const QMenuBar *Bar, QAction *Action)
{
    TTextRoom room;
    room.Text = Action->text();
    const QRect shown = Bar->actionGeometry(Action);
    room.Needed = TextWidth(Bar, Action->text());
    // The bar gives an entry its text and the style's margins; an entry it
    // has no room for is not placed at all.
    room.Given = shown.isValid() && Bar->rect().contains(shown) ? room.Needed : 0;
    return room;
}

} // namespace wordmill

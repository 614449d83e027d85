#pragma once

#include <QString>

class QMenuBar;
class QAction;
class QTabBar;
class QWidget;

namespace wordmill {

// How wide a text shown by a widget must be, and how wide the widget lets
// it be, in pixels: measured with the widget's font and its style, the way
// the widget lays the text out itself.
struct TTextRoom
{
    QString Text;
    int Needed = 0;
    int Given = 0;
    bool Fits() const { return Needed <= Given; }
};

// The widget's own text: a label's, a button's (push, tool, check and radio
// buttons) or a group box's title. False for a widget of another kind or
// without a text.
bool WidgetTextRoom(const QWidget *Widget, TTextRoom &Room);
// The text of tab Index of a tab bar.
TTextRoom TabTextRoom(const QTabBar *Bar, int Index);
// The entry of Action in a menu bar: the room is the bar's, and an entry the
// bar moved into its extension menu has none.
TTextRoom MenuBarEntryRoom(const QMenuBar *Bar, QAction *Action);

} // namespace wordmill

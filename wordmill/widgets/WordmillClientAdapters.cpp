// The widget text adapters of TWordmillClient: for each widget class the
// client handles, the properties it translates, the property number their
// texts are stored under, and how they are read and written. A widget that
// shows a text in one more place is one more row here.

#include <wordmill/widgets/WordmillClient.h>

#include <wordmill/controls/ValuedLabel.h>
#include <wordmill/widgets/Accelerators_p.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// A property with one text, read and written through a getter and a setter
// of widget class W.
template <typename W, QString (W::*Get)() const, void (W::*Set)(const QString &)>
constexpr TTextAccess Text()
{
    return {[](QObject *c, int) { return (static_cast<W *>(c)->*Get)(); },
            [](QObject *c, int, const QString &t) { (static_cast<W *>(c)->*Set)(t); }};
}

// An item list of widget class W: its count, item text and item setter.
template <typename W, int (W::*Count)() const, QString (W::*Get)(int) const,
          void (W::*Set)(int, const QString &)>
constexpr TTextAccess Items()
{
    return {[](QObject *c, int i) { return (static_cast<W *>(c)->*Get)(i); },
            [](QObject *c, int i, const QString &t) { (static_cast<W *>(c)->*Set)(i, t); },
            [](QObject *c) { return (static_cast<W *>(c)->*Count)(); }};
}

QString HelpKeywordOf(const QObject *Object)
{
    return Object ? Object->property(HelpKeywordProperty).toString() : QString();
}

// The tool tip an action shows without one of its own: its text without
// accelerator markers and a trailing ellipsis.
QString DerivedToolTip(const QAction *Action)
{
    QString text = StripAccelerators(Action->text());
    if (text.endsWith(u"..."_s))
        text.chop(3);
    else if (text.endsWith(u'\u2026'))
        text.chop(1);
    return text.trimmed();
}

// What a control shows of its bound action.
QString ActionCaption(const QAction *Action)
{
    return Action->text();
}

QString ActionToolTip(const QAction *Action)
{
    return Action->toolTip();
}

QString ActionHelpKeyword(const QAction *Action)
{
    return HelpKeywordOf(Action);
}

constexpr TTextAccess WindowTitle =
    Text<QWidget, &QWidget::windowTitle, &QWidget::setWindowTitle>();

constexpr TTextAccess StatusMessage = {
    [](QObject *c, int) { return static_cast<QStatusBar *>(c)->currentMessage(); },
    [](QObject *c, int, const QString &t) { static_cast<QStatusBar *>(c)->showMessage(t); }};

constexpr TTextAccess HelpKeyword = {
    [](QObject *c, int) { return HelpKeywordOf(c); },
    [](QObject *c, int, const QString &t) { c->setProperty(HelpKeywordProperty, t); }};

constexpr TTextAccess ListWidgetItems = {
    [](QObject *c, int i) { return static_cast<QListWidget *>(c)->item(i)->text(); },
    [](QObject *c, int i, const QString &t) { static_cast<QListWidget *>(c)->item(i)->setText(t); },
    [](QObject *c) { return static_cast<QListWidget *>(c)->count(); }};

constexpr TTextAccess MessageBoxTitle = {
    [](QObject *c, int) { return static_cast<QMessageBox *>(c)->windowTitle(); },
    [](QObject *c, int, const QString &t) { static_cast<QMessageBox *>(c)->setWindowTitle(t); }};

constexpr TTextAccess VerificationText = {
    [](QObject *c, int) {
        const QCheckBox *check = static_cast<QMessageBox *>(c)->checkBox();
        return check ? check->text() : QString();
    },
    [](QObject *c, int, const QString &t) {
        if (QCheckBox *check = static_cast<QMessageBox *>(c)->checkBox())
            check->setText(t);
    }};

} // namespace

std::span<const TWordmillClient::TTextAdapter> TWordmillClient::TextAdapters()
{
    using C = TWordmillClient;
    static const TTextAdapter Rows[] = {
        // Captions: an action's and a menu's own, a control's unless its
        // action shows the same.
        {C::ccAction, pnCaption, Text<QAction, &QAction::text, &QAction::setText>()},
        {C::ccMenu, pnCaption, Text<QMenu, &QMenu::title, &QMenu::setTitle>()},
        {C::ccLabel, pnCaption, Text<QLabel, &QLabel::text, &QLabel::setText>(), ActionCaption},
        {C::ccButton, pnCaption,
         Text<QAbstractButton, &QAbstractButton::text, &QAbstractButton::setText>(), ActionCaption},
        {C::ccGroupBox, pnCaption, Text<QGroupBox, &QGroupBox::title, &QGroupBox::setTitle>(),
         ActionCaption},
        {C::ccTitledPane, pnCaption, WindowTitle, ActionCaption},
        {C::ccForm, pnCaption, WindowTitle, ActionCaption},
        // Edit texts.
        {C::ccEdit, pnText, Text<QLineEdit, &QLineEdit::text, &QLineEdit::setText>(), nullptr,
         [](const QObject *c) { return qobject_cast<const QLineEdit *>(c) != nullptr; }},
        {C::ccComboBox, pnText, Text<QComboBox, &QComboBox::currentText, &QComboBox::setEditText>(),
         nullptr,
         [](const QObject *c) {
             const auto *combo = qobject_cast<const QComboBox *>(c);
             return combo && combo->isEditable();
         }},
        {C::ccValuedLabel, pnValueName,
         Text<TValuedLabel, &TValuedLabel::ValueName, &TValuedLabel::SetValueName>()},
        {C::ccStatusBar, pnSimpleText, StatusMessage},
        // Hints. Without a tool tip of its own an action shows its text,
        // which is translated as its caption.
        {C::ccControl, pnHint, Text<QWidget, &QWidget::toolTip, &QWidget::setToolTip>(),
         ActionToolTip},
        {C::ccAction, pnHint, Text<QAction, &QAction::toolTip, &QAction::setToolTip>(), nullptr,
         [](const QObject *c) {
             const auto *action = static_cast<const QAction *>(c);
             return action->toolTip() != DerivedToolTip(action);
         }},
        {C::ccEdit, pnTextHint,
         Text<QLineEdit, &QLineEdit::placeholderText, &QLineEdit::setPlaceholderText>()},
        {C::ccControl, pnHelpKeyword, HelpKeyword, ActionHelpKeyword,
         [](const QObject *c) { return c->property(HelpKeywordProperty).isValid(); }},
        // A file dialog's title.
        {C::ccFileDialog, pnTitle, WindowTitle},
        // Item lists.
        {C::ccListBox, PropertyNumber(pnItems), ListWidgetItems},
        {C::ccComboBox, PropertyNumber(pnItems),
         Items<QComboBox, &QComboBox::count, &QComboBox::itemText, &QComboBox::setItemText>()},
        {C::ccTabs, PropertyNumber(pnTabs),
         Items<QTabWidget, &QTabWidget::count, &QTabWidget::tabText, &QTabWidget::setTabText>(),
         nullptr, [](const QObject *c) { return qobject_cast<const QTabWidget *>(c) != nullptr; }},
        {C::ccTabs, PropertyNumber(pnTabs),
         Items<QTabBar, &QTabBar::count, &QTabBar::tabText, &QTabBar::setTabText>(), nullptr,
         [](const QObject *c) { return qobject_cast<const QTabBar *>(c) != nullptr; }},
        {C::ccPages, PropertyNumber(pnPages),
         Items<QToolBox, &QToolBox::count, &QToolBox::itemText, &QToolBox::setItemText>()},
        // A tray icon's tool tip.
        {C::ccTrayIcon, pnHint,
         Text<QSystemTrayIcon, &QSystemTrayIcon::toolTip, &QSystemTrayIcon::setToolTip>()},
    };
    return Rows;
}

std::span<const TWordmillClient::TTextAdapter> TWordmillClient::MessageBoxTextAdapters()
{
    using C = TWordmillClient;
    static const TTextAdapter Rows[] = {
        {C::ccMessageBox, pnCaption, MessageBoxTitle},
        {C::ccMessageBox, pnExpandedText,
         Text<QMessageBox, &QMessageBox::detailedText, &QMessageBox::setDetailedText>()},
        {C::ccMessageBox, pnText,
         Text<QMessageBox, &QMessageBox::informativeText, &QMessageBox::setInformativeText>()},
        {C::ccMessageBox, pnTitle, Text<QMessageBox, &QMessageBox::text, &QMessageBox::setText>()},
        {C::ccMessageBox, pnVerificationText, VerificationText, nullptr,
         [](const QObject *c) {
             return static_cast<const QMessageBox *>(c)->checkBox() != nullptr;
         }},
    };
    return Rows;
}

} // namespace wordmill

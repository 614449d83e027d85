/*
 * Registers the widget, engine and client classes and the font converter that stored form
 * definitions name, then handles the widget settings while a definition is read. WriteProperty
 * takes "align", "tabOrder", "tabStop", "clientSize" and "position" itself and passes every other
 * setting on to TFormReader. "tabOrder" and "position" are only recorded there; FinishDefinition
 * acts on them once the whole definition has been read, chaining the widgets in tab order and
 * centring the form. BindEvent connects "OnClick" of buttons and actions.
 */
#include "WidgetFormReader.h"

#include <wordmill/controls/Form.h>
#include <wordmill/controls/ValuedLabel.h>
#include <wordmill/engine/ComponentClasses_p.h>
#include <wordmill/widgets/LangCombo.h>
#include <wordmill/widgets/LangFlag.h>
#include <wordmill/widgets/LangFlagsCombo.h>
#include <wordmill/widgets/WordmillClient.h>
#include <wordmill/widgets/WordmillEngine.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace wordmill {

namespace {

// The widget gets the parent only when that is a QWidget (otherwise the cast yields null and the
// widget is top-level), and the owner is recorded as its component owner.
template <typename W> void registerWidget(const QString &name)
{
    TFormReader::RegisterClass(name, [](QObject *owner, QObject *parent) -> QObject * {
        auto *widget = new W(qobject_cast<QWidget *>(parent));
        SetComponentOwner(widget, owner);
        return widget;
    });
}

// A value that is not an object gives no font. Without "family" the application font's family is
// used, and a missing "bold" or "italic" reads as false. When both sizes are given, "pointSize" is
// applied last.
std::optional<QVariant> fontFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    QFont font(o.value(u"family"_s).toString(QApplication::font().family()));
    if (o.contains(u"pixelSize"_s))
        font.setPixelSize(o.value(u"pixelSize"_s).toInt());
    if (o.contains(u"pointSize"_s))
        font.setPointSizeF(o.value(u"pointSize"_s).toDouble());
    font.setBold(o.value(u"bold"_s).toBool());
    font.setItalic(o.value(u"italic"_s).toBool());
    return QVariant(font);
}

// The match is case-sensitive: any other text, the empty one included, gives Align::None.
TForm::Align alignFromText(const QString &text)
{
    if (text == u"top"_s)
        return TForm::Align::Top;
    if (text == u"bottom"_s)
        return TForm::Align::Bottom;
    if (text == u"left"_s)
        return TForm::Align::Left;
    if (text == u"right"_s)
        return TForm::Align::Right;
    if (text == u"client"_s)
        return TForm::Align::Client;
    return TForm::Align::None;
}

} // namespace

void TWidgetFormReader::RegisterWidgetClasses()
{
    // After the first call every call returns at once, so each reader's constructor can call this.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterCoreComponentClasses();
    registerWidget<QWidget>(u"QWidget"_s);
    registerWidget<QFrame>(u"QFrame"_s);
    registerWidget<QLabel>(u"QLabel"_s);
    registerWidget<QPushButton>(u"QPushButton"_s);
    registerWidget<QToolButton>(u"QToolButton"_s);
    registerWidget<QCheckBox>(u"QCheckBox"_s);
    registerWidget<QRadioButton>(u"QRadioButton"_s);
    registerWidget<QGroupBox>(u"QGroupBox"_s);
    registerWidget<QLineEdit>(u"QLineEdit"_s);
    registerWidget<QPlainTextEdit>(u"QPlainTextEdit"_s);
    registerWidget<QTextEdit>(u"QTextEdit"_s);
    registerWidget<QComboBox>(u"QComboBox"_s);
    registerWidget<QListWidget>(u"QListWidget"_s);
    registerWidget<QTreeWidget>(u"QTreeWidget"_s);
    registerWidget<QTabWidget>(u"QTabWidget"_s);
    registerWidget<QStatusBar>(u"QStatusBar"_s);
    registerWidget<QProgressBar>(u"QProgressBar"_s);
    registerWidget<TValuedLabel>(u"TValuedLabel"_s);
    registerWidget<TLangCombo>(u"TLangCombo"_s);
    registerWidget<TLangFlagsCombo>(u"TLangFlagsCombo"_s);
    registerWidget<TLangFlag>(u"TLangFlag"_s);
    RegisterClass(u"TWordmillEngine"_s, [](QObject *owner, QObject *) -> QObject * {
        return new TWordmillEngine(owner);
    });
    RegisterClass(u"TWordmillClient"_s, [](QObject *owner, QObject *) -> QObject * {
        return new TWordmillClient(owner);
    });
    RegisterValueConverter(QMetaType::fromType<QFont>(), fontFromJson);
}

TWidgetFormReader::TWidgetFormReader(QObject *form) : TFormReader(form)
{
    RegisterWidgetClasses();
}

bool TWidgetFormReader::WriteProperty(QObject *component, const QString &name,
                                      const QJsonValue &value)
{
    auto *widget = qobject_cast<QWidget *>(component);
    // When the form is not a TForm the setting is reported as not handled.
    if (widget && name == u"align"_s) {
        auto *form = qobject_cast<TForm *>(Form());
        if (!form)
            return false;
        form->SetAlign(widget, alignFromText(value.toString()));
        return true;
    }
    // Only recorded here: FinishDefinition builds the chain. Equal numbers are all kept.
    if (widget && name == u"tabOrder"_s) {
        fTabOrder.append({value.toInt(), widget});
        return true;
    }
    if (widget && name == u"tabStop"_s) {
        // A missing or non-boolean value counts as true, so only an explicit false changes the
        // policy; true leaves it as it was.
        if (!value.toBool(true))
            widget->setFocusPolicy(Qt::NoFocus);
        return true;
    }
    if (widget && name == u"clientSize"_s) {
        const QJsonArray size = value.toArray();
        // Missing elements read as 0: [300] gives a fixed size of 300 by 0.
        widget->setFixedSize(size.at(0).toInt(), size.at(1).toInt());
        return true;
    }
    if (widget && name == u"position"_s) {
        // Any other text clears the flag again, so the last "position" read decides.
        fCentre = value.toString() == u"screenCenter"_s;
        return true;
    }
    return TFormReader::WriteProperty(component, name, value);
}

bool TWidgetFormReader::BindEvent(QObject *component, const QString &event,
                                  const TNotifyEvent &handler)
{
    if (event == u"OnClick"_s) {
        if (auto *button = qobject_cast<QAbstractButton *>(component)) {
            // The button is the connection's context, so the connection ends with the button; the
            // handler is passed the button as its sender.
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [button, handler] { handler(button); });
            return true;
        }
        if (auto *action = qobject_cast<QAction *>(component)) {
            QObject::connect(action, &QAction::triggered, action,
                             [action, handler] { handler(action); });
            return true;
        }
    }
    return TFormReader::BindEvent(component, event, handler);
}

void TWidgetFormReader::FinishDefinition(const QJsonObject &definition)
{
    // The stable sort keeps equal numbers in reading order: A=2, B=1, C=2 sorts to B, A, C, and
    // the loop chains B to A, then A to C.
    std::stable_sort(fTabOrder.begin(), fTabOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 1; i < fTabOrder.size(); ++i)
        QWidget::setTabOrder(fTabOrder.at(i - 1).second, fTabOrder.at(i).second);
    auto *form = qobject_cast<QWidget *>(Form());
    if (fCentre && form) {
        // A form not yet on a screen is centred on the primary screen; the frame geometry is used
        // so that the window frame is centred too.
        if (QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen()) {
            QRect frame = form->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            form->move(frame.topLeft());
        }
    }
}

} // namespace wordmill

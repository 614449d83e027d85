/*
 * Turns application activations into notifications of TApplicationEvents. An event filter on the
 * application watches for the first top-level window being shown, and a connection to
 * applicationStateChanged reports each change to active. A static flag makes the first successful
 * call install both; later calls return at once.
 */
#include "ActivationWatcher.h"

#include <wordmill/components/Application.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace wordmill {

namespace {

class ActivationWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the first show of any top-level window in the application counts; later shows are
        // ignored.
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow() && !fFirstShowSeen) {
            fFirstShowSeen = true;
            // Give the platform a moment to report the activation itself.
            QTimer::singleShot(0, this, [] {
                if (!TApplicationEvents::Instance().WasActivated())
                    TApplicationEvents::Instance().NotifyActivated(qApp);
            });
        }
        // Returns false, so the event still reaches its target.
        return false;
    }

private:
    bool fFirstShowSeen = false;
};

} // namespace

void InstallApplicationActivationWatcher()
{
    static bool installed = false;
    // Without an application the flag stays unset, so a later call can still install.
    if (installed || !qApp)
        return;
    installed = true;
    // Parented to the application and used as the connection's receiver, so the filter and the
    // connection end with the application.
    auto *watcher = new ActivationWatcher(qApp);
    qApp->installEventFilter(watcher);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, watcher,
                     [](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             TApplicationEvents::Instance().NotifyActivated(qApp);
                     });
}

} // namespace wordmill

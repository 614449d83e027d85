#include "ShowWatcher_p.h"

#include <wordmill/components/Component.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace wordmill {

TShowWatcher::TShowWatcher() = default;

TShowWatcher &TShowWatcher::Instance()
{
    // Parented to nothing and never deleted before the application: the
    // filter is removed with the application object.
    static TShowWatcher *watcher = new TShowWatcher;
    return *watcher;
}

void TShowWatcher::Install()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (fInstalled || !application)
        return;
    application->installEventFilter(this);
    fInstalled = true;
    connect(application, &QObject::destroyed, this, [this] { fInstalled = false; });
}

void TShowWatcher::Watch(QObject *Client, QObject *Owner, std::function<void(QWidget *)> Shown)
{
    fWatches.removeIf([](const TWatch &watch) { return !watch.Client; });
    fWatches.append({Client, Owner, std::move(Shown)});
    Install();
}

bool TShowWatcher::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::Show || !Watched->isWidgetType() || ComponentOwner(Watched))
        return false;
    auto *widget = static_cast<QWidget *>(Watched);
    for (QObject *above = widget; above; above = above->parent()) {
        for (qsizetype i = 0; i < fWatches.size(); ++i) {
            const TWatch &watch = fWatches.at(i);
            if (watch.Client && watch.Owner == above) {
                // The handler may make or remove watches: it runs on a copy.
                const std::function<void(QWidget *)> shown = watch.Shown;
                shown(widget);
                return false;
            }
        }
    }
    return false;
}

} // namespace wordmill

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace wordmill {

// The process-wide watcher of widgets being shown, for clients whose owner
// is a window laid out by setupUi or by code: a widget made after the client
// collected (a new tab's page, a dialog opened later) is handed to its
// client when it is first shown, before it is painted.
//
// It is one event filter on the application. Every event of the process
// passes it; all but Show are dismissed by their type, and a Show of a
// widget that is already a component costs one hash lookup. Only a widget
// that belongs to no owner walks its parents to the window of a client.
class TShowWatcher : public QObject
{
    Q_OBJECT
public:
    static TShowWatcher &Instance();

    // Shown runs for every widget at or below Owner that belongs to no
    // owner when it is shown, as long as Client lives.
    void Watch(QObject *Client, QObject *Owner, std::function<void(QWidget *)> Shown);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TShowWatcher();
    void Install();

    struct TWatch
    {
        QPointer<QObject> Client;
        QPointer<QObject> Owner;
        std::function<void(QWidget *)> Shown;
    };
    QList<TWatch> fWatches;
    bool fInstalled = false;
};

} // namespace wordmill

#pragma once

#include <wordmill/components/Component.h>

namespace wordmill {

// The application-wide events of the component model. One instance per
// process; the widget layer reports activations into it.
class TApplicationEvents
{
public:
    static TApplicationEvents &Instance();

    const TNotifyEvent &OnActivate() const { return fOnActivate; }
    void SetOnActivate(const TNotifyEvent &handler) { fOnActivate = handler; }

    // Called whenever the application becomes active.
    void NotifyActivated(QObject *sender);
    bool WasActivated() const { return fActivated; }

private:
    TNotifyEvent fOnActivate;
    bool fActivated = false;
};

} // namespace wordmill

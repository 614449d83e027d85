#include "Application.h"

namespace wordmill {

TApplicationEvents &TApplicationEvents::Instance()
{
    static TApplicationEvents instance;
    return instance;
}

void TApplicationEvents::NotifyActivated(QObject *sender)
{
    fActivated = true;
    // Copy first: a handler may replace itself while it runs.
    const TNotifyEvent handler = fOnActivate;
    if (handler)
        handler(sender);
}

} // namespace wordmill

/*
 * Callback's lambda captures this and posts each notice as a queued call to the notifier's thread,
 * where portMessage is emitted.
 */
#include "link/ui/PortNotifier.h"

#include <QMetaObject>

namespace links {

PortNotify CPortNotifier::Callback()
{
    return [this](unsigned message, unsigned wParam, int lParam) {
        QMetaObject::invokeMethod(
            this, [this, message, wParam, lParam] { emit portMessage(message, wParam, lParam); }, Qt::QueuedConnection);
    };
}

} // namespace links

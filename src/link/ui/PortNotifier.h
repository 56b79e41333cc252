#pragma once
// Turns the notices a port sends from its own thread into a queued signal on the user-interface thread.
// Declare it before the link or port whose notices it carries, so that it outlives their threads.

#include "link/ports/PortNotify.h"

#include <QObject>

namespace links {

class CPortNotifier : public QObject
{
    Q_OBJECT
public:
    explicit CPortNotifier(QObject* parent = nullptr) : QObject(parent) {}
    // The callback to give a port or link.
    PortNotify Callback();

signals:
    void portMessage(unsigned message, unsigned wParam, int lParam);
};

} // namespace links

/*
 * Installs the panel file actions, then points the shared file services' wait hooks at Qt's
 * override cursor: the wait cursor is set on begin and restored on end.
 */
#include "panels/ui/PanelFileWindows.h"

#include "panels/PanelFiles.h"

#include <QCursor>
#include <QGuiApplication>

namespace panels {

void InstallPanelFileWindows()
{
    InstallPanelFileActions();
    PanelFileServices& services = GetPanelFileServices();
    services.beginWait = [] { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); };
    services.endWait = [] { QGuiApplication::restoreOverrideCursor(); };
}

} // namespace panels

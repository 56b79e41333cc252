/*
 * Runs each status window modally on the stack, choosing the destination status window from a
 * profile value.
 */
#include "status/ui/StatusCommands.h"

#include "framework/Profile.h"
#include "status/ui/DisplayStatus.h"
#include "status/ui/EngPanel.h"
#include "status/ui/RouteStatus.h"

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status {

void RunDestinationStatus(CDaventorDoc& doc, QWidget* parent)
{
    const int kind = fw::Profile::Default().GetInt("Default", "Route Status", 0);
    // 1 gives the display layout and 2 the take layout; the default 0, or any other value, falls
    // back to the status list.
    if (kind == 1 || kind == 2) {
        CRouteStatus dlg(doc, kind == 1 ? CRouteStatus::kDisplayTemplate : CRouteStatus::kTakeTemplate, parent);
        dlg.exec();
        return;
    }
    CDisplayStatus dlg(doc, UseCompactLayout(), parent);
    dlg.exec();
}

void RunEngineeringPanel(CDaventorDoc& doc, QWidget* parent)
{
    CEngPanel dlg(doc, UseCompactLayout(), parent);
    dlg.exec();
}

} // namespace status

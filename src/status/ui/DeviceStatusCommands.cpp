/*
 * Runs the device status window modally; its exec first connects and fills it.
 */
#include "status/ui/DeviceStatusCommands.h"

#include "status/ui/DeviceStatusDlg.h"

using namespace links;
using namespace model;

namespace status {

void RunDeviceStatus(CDaventorDoc& doc, QWidget* parent)
{
    CDeviceStatus dlg(doc, parent);
    dlg.exec();
}

} // namespace status

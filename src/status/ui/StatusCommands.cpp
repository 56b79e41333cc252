#include "status/ui/StatusCommands.h"

#include "framework/Profile.h"
#include "status/ui/DestinationStatusDlg.h"

namespace status {

void RunDestinationStatus(CDaventorDoc& doc, QWidget* parent)
{
    CDisplayStatus dlg(doc, UseCompactLayout(), parent);
    dlg.exec();
}

} // namespace status

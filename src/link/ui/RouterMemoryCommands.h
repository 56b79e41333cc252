#pragma once
// The window side of the router memory roads: the commands run on the user-interface thread and keep the
// windows alive between replies.

#include "link/download/DownloadWaits.h"

namespace model {
class CDaventorDoc;
}

namespace links {

// The standard waits, with a pump that lets the windows process their pending messages.
RouterLinkWaits WindowRouterLinkWaits();

// The router master's download road.
int RunFindMasterRoutingDevice();
void RunDownloadToRouter(model::CDaventorDoc& doc);
// "Compare Router Configuration", "Read Configuration Header", "Download to &Programmer".
void RunCompareRouterCommand(model::CDaventorDoc& doc);
// The header read holds the document's transfer guard: it uses the link a download would use.
void RunReadConfigurationHeaderCommand(model::CDaventorDoc& doc);
void RunDownloadToProgrammerCommand(model::CDaventorDoc& doc);

} // namespace links

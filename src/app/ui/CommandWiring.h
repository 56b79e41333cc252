#pragma once
// Where the editors, outputs and link windows of the other folders are connected to the main window's commands.
// Each connection is one SetHandler call; a command stays disabled until its handler is connected here.

namespace model {
class CDaventorDoc;
}
namespace app {
class CMainFrame;
}

namespace app {

void WireSubsystemCommands(CMainFrame& frame, model::CDaventorDoc& doc);

} // namespace app

#pragma once
// Where the editors, outputs and link windows of the other folders are connected to the main window's commands.
// Each connection is one SetHandler call; a command stays disabled until its handler is connected here.

class CDaventorDoc;
class CMainFrame;

namespace app {

void WireSubsystemCommands(CMainFrame& frame, CDaventorDoc& doc);

} // namespace app

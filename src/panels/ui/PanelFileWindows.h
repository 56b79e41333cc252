#pragma once
// The panel file commands of the "System Panels" window with the program's wait cursor while files are written
// and read.

namespace panels {

// Fills the list's Export, Import and FTP Export buttons (InstallPanelFileActions) and shows the wait cursor
// while a panel file is written or read. Called once at start-up.
void InstallPanelFileWindows();

} // namespace panels

#pragma once
// The entries to the diagnostics monitoring window.

class CDaventorDoc;
class QWidget;

namespace status {

// "Diagnostics Monitoring": every Kestrin and Velto frame of the document.
void RunDiagnosticsMonitoring(CDaventorDoc& doc, QWidget* parent);
// The same window for the one frame with that device address (a double-click in the device status window).
void RunDiagnosticsForFrame(CDaventorDoc& doc, int frameAddress, QWidget* parent);

} // namespace status

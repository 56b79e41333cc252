#pragma once
// The entries to the diagnostics monitoring window.

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace status {

// "Diagnostics Monitoring": every Kestrin and Velto frame of the document.
void RunDiagnosticsMonitoring(model::CDaventorDoc& doc, QWidget* parent);
// The same window for the one frame with that device address (a double-click in the device status window).
void RunDiagnosticsForFrame(model::CDaventorDoc& doc, int frameAddress, QWidget* parent);

} // namespace status

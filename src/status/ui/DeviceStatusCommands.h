#pragma once
// The main window's entry to the device link status window.

class CDaventorDoc;
class QWidget;

namespace status {

// "Hemlin Device Status": the live status of every device of the document on the device link.
void RunDeviceStatus(CDaventorDoc& doc, QWidget* parent);

} // namespace status

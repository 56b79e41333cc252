#pragma once
// The main window's entry to the device link status window.

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace status {

// "Hemlin Device Status": the live status of every device of the document on the device link.
void RunDeviceStatus(model::CDaventorDoc& doc, QWidget* parent);

} // namespace status

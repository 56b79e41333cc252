#pragma once
// The main window's entries to the live status windows. Each window is modal: it lives on the stack of its
// entry function, owns its own controller link, and closes the link when it closes.

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace status {

// "Router Destination Status": the destination status grid when the profile value "Default"/"Route Status" is
// 1 (display layout) or 2 (take layout), else the destination status list.
void RunDestinationStatus(model::CDaventorDoc& doc, QWidget* parent);
// "&Engineering Panel": the engineering panel.
void RunEngineeringPanel(model::CDaventorDoc& doc, QWidget* parent);

} // namespace status

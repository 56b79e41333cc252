#pragma once
// The main window's side of the mapping editors: each command opens its window over the document it is given.
// The windows set the document's modified flag themselves when OK writes a change; the caller refreshes its
// form and menu afterwards.

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace editors {

// "Special Route Mapping".
void RunRouteMapping(model::CDaventorDoc& doc, QWidget* parent);
// "Special Crosspoint Mapping".
void RunXptMapping(model::CDaventorDoc& doc, QWidget* parent);
// "Data Mapping Table" for the document's table at position (0 level, 1 destination, 2 source, 3 route mapping).
// A position the document holds no table at is refused with a message; false then.
bool RunDataTable(model::CDaventorDoc& doc, QWidget* parent, int position);
void RunDataTable0(model::CDaventorDoc& doc, QWidget* parent);
void RunDataTable1(model::CDaventorDoc& doc, QWidget* parent);
void RunDataTable2(model::CDaventorDoc& doc, QWidget* parent);
void RunDataTable3(model::CDaventorDoc& doc, QWidget* parent);

// The text that refuses a table position the document does not hold.
inline constexpr const char* kNoDataTableMessage = "An invalid argument was encountered.";

} // namespace editors

#pragma once
// The main window's side of the tie-line editor. The live status window (CTieLineStatusDlg in
// editors/ui/TieLineStatusDlg.h) is opened by the destination status window, which lends it its link.

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace editors {

// "Tie-Lines": edits the document's tie-lines; every OK marks the document modified.
void RunTieLineEditor(model::CDaventorDoc& doc, QWidget* parent);

} // namespace editors

#pragma once
// The main window's side of the routing editors: each command opens its dialog over the document it is given
// and, after the dialog, sets the document's modified and download change flags as the editor's result says.
// The caller refreshes its form, buttons and menu afterwards.

class CDaventorDoc;
class QWidget;

namespace editors {

void RunDestinationEditor(CDaventorDoc& doc, QWidget* parent, int templateId = 152);
void RunSourceEditor(CDaventorDoc& doc, QWidget* parent, int templateId = 108);
void RunLevelEditor(CDaventorDoc& doc, QWidget* parent);
void RunExternalLevelMap(CDaventorDoc& doc, QWidget* parent);
void RunSystemDescription(CDaventorDoc& doc, QWidget* parent);
void RunSystemVersion(CDaventorDoc& doc, QWidget* parent);

} // namespace editors

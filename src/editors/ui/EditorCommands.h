#pragma once
// The main window's side of the routing editors: each command opens its dialog over the document it is given
// and, after the dialog, sets the document's modified and download change flags as the editor's result says.
// The caller refreshes its form, buttons and menu afterwards.

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace editors {

void RunDestinationEditor(model::CDaventorDoc& doc, QWidget* parent, int templateId = 152);
void RunSourceEditor(model::CDaventorDoc& doc, QWidget* parent, int templateId = 108);
void RunLevelEditor(model::CDaventorDoc& doc, QWidget* parent);
void RunExternalLevelMap(model::CDaventorDoc& doc, QWidget* parent);
void RunSystemDescription(model::CDaventorDoc& doc, QWidget* parent);
void RunSystemVersion(model::CDaventorDoc& doc, QWidget* parent);

} // namespace editors

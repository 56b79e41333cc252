#pragma once
// The main window's side of the salvo and route bar editors: each opens its dialog over the document it is
// given. The dialogs write the document (and set its modified flag) themselves on OK.

namespace model {
class CDaventorDoc;
}
class QWidget;

namespace editors {

// "&Salvos": the system salvo list, with the salvo editor behind New and Edit.
void RunSalvos(model::CDaventorDoc& doc, QWidget* parent);
// "Route &Bar Table".
void RunRouteBarTable(model::CDaventorDoc& doc, QWidget* parent);

} // namespace editors

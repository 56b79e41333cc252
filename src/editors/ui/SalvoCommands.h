#pragma once
// The main window's side of the salvo and route bar editors: each opens its dialog over the document it is
// given. The dialogs write the document (and set its modified flag) themselves on OK.

class CDaventorDoc;
class QWidget;

namespace editors {

// "&Salvos": the system salvo list, with the salvo editor behind New and Edit.
void RunSalvos(CDaventorDoc& doc, QWidget* parent);
// "Route &Bar Table".
void RunRouteBarTable(CDaventorDoc& doc, QWidget* parent);

} // namespace editors

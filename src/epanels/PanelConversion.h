#pragma once
// Turning a classic panel record into the record of the E-series model that replaces it: the E model's defaults,
// then the panel's identity, sub-panel defaults and every key carried over through fixed tables of key functions
// and key positions. The import of panel files and the loading of a document both come through here.

#include <string>

#include "epanels/EPanelDefaults.h"

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model

namespace epanels {

// 1 to 23 and 27.
bool IsClassicPanelType(int type);
// A classic type with an E-series equivalent.
bool CanConvertToEPanel(int type);
// Fills `target` (a freshly constructed record) with the E-series form of `classic`; false, with `target`
// untouched, when the type has no equivalent. The new record's defaults that depend on the document (sub-panel
// and joystick sources, display destinations) come from `doc`; without one its tables count as empty.
bool ConvertPanelToEPanel(const model::CPanel& classic, model::CPanel& target,
                          const model::CDaventorDoc* doc = nullptr);

// The pieces of the conversion, exposed for their tests.
int ClassicToEType(int type, bool& isLcd);
std::string EModelForClassicType(int type);
void MapClassicKeyFunction(int type, int code, int& function, int& value);
void AddKeyValue(int type, int function, int& value, int classicValue);
int ClassicKeyPosition(int type, int k);
std::string ConvertKeyText(const std::string& text);

} // namespace epanels

#pragma once
// The key sections of an LCD panel's file ("Panel%02X.ini" of panel types 14, 17, 18 and 19): key colours, the
// physical menu keys, and the virtual keys of the menu and sub-menu pages with their numbers and legends. Software
// from "1.16" on takes the packed form (menu pages packed together, runs compressed, legends listed once); older
// software the plain form.

#include <string>

namespace model {
class CPanel;
}

namespace controller {

// Plain text comparison, as the controller's version texts compare.
bool UsesPackedLcdKeySections(const std::string& softwareVersion);
// How many physical menu keys the model has (16, 32 or 48).
int LcdMenuKeyCount(int panelType);

// The last primary menu page whose name the packed form's legend list holds; the sub-menu page names follow it.
// Writer and reader take it from what the file carries: the whole pages the primary area holds (one slot a page
// for each kind-1 menu key; the area is cut to half the slots after the menu keys when its pages ask for more),
// or the highest page a key in the file opens when that is higher.
int PackedLcdLastPrimaryPage(int primarySlots, int kindOneMenuKeys, int highestOpenedPage);

// The sections as they follow the joystick lines; the panel record is not changed.
std::string LcdKeySections(const model::CPanel& panel, const std::string& softwareVersion);
std::string PackedLcdKeySections(const model::CPanel& panel);
std::string PlainLcdKeySections(const model::CPanel& panel);

// The "key use" and "key number" lines of the first `used` key slots, 20 to a line when the button count is a
// multiple of 20, else 16; the form every panel file without packed tables shares.
std::string KeyUseAndNumberLines(const model::CPanel& panel, int used, bool withNumbers);

} // namespace controller

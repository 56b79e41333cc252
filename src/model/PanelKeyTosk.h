#pragma once
// Turning panel keys into the "Btn" and "Clr" objects of a panel's Tosk configuration.

#include <string>

namespace model {
class CPanel;
}
namespace util {
class CToskObject;
}

namespace model {

void KeyFunctionName(int function, std::string& name);
void SplitKeyFunctionValue(int function, int packed, int& value, int& subValue);
int KeyColourIndex(int colour);
int HexDigitsToInt(const std::string& text, int count);

void WriteToskKeyColour(util::CToskObject* node, int keyIndex, int colour);
// A classic panel key: group 0 is the first group; keyValue 1 or 2 selects the menu kind of later groups.
void WriteToskPanelKey(const CPanel& panel, util::CToskObject* node, int key, int group, int keyValue, int groupSize);
// An E-series panel key. A legend "...." of functions 33 and 34 becomes " ...." in the record.
void WriteToskEPanelKey(CPanel& panel, util::CToskObject* node, int key);

} // namespace model

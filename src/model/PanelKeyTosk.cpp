/*
 * Builds the Tosk "Btn" and "Clr" objects for a panel's keys. KeyFunctionName turns a key's
 * function code into the label written as "bT", and that label also decides whether a key is
 * skipped, since both writers drop or limit keys named "Not Used". SplitKeyFunctionValue unpacks a
 * key's stored word into the "bV" value and "sPI" sub-value by function code. KeyColourIndex and
 * HexDigitsToInt turn colour bytes and hex text into the numbers written. Classic keys go through
 * WriteToskPanelKey and E-series keys through WriteToskEPanelKey, both reading the panel's key
 * vectors by index.
 */
#include "model/PanelKeyTosk.h"

#include "model/Panel.h"
#include "model/RecordHelpers.h"
#include "util/tosk/ToskObject.h"

using namespace fw;
using namespace util;

namespace model {

// The name doubles as a marker: the writers test for "Not Used" to skip a key, so a code without a
// case here drops out of the output.
void KeyFunctionName(int function, std::string& name)
{
    switch (function) {
    case 1:
        name = "Panel Lock";
        return;
    case 2:
        name = "Last Menu";
        return;
    case 9:
        name = "Secondary Menu";
        return;
    case 10:
        name = "Source";
        return;
    case 11:
        name = "Destination";
        return;
    case 12:
        name = "Level";
        return;
    case 13:
        name = "Locks";
        return;
    case 14:
        name = "Primary Menu";
        return;
    case 15:
        name = "Src Scroll Up";
        return;
    case 16:
        name = "Dst Scroll Up";
        return;
    case 17:
        name = "Current Source Display";
        return;
    case 18:
        name = "Current Dst Src Display";
        return;
    case 19:
        name = "Current Destination Display";
        return;
    case 20:
        name = "System Salvo";
        return;
    case 22:
        name = "Enable";
        return;
    case 24:
        name = "Src Shift";
        return;
    case 25:
        name = "Dst Shift";
        return;
    case 26:
        name = "Source Preset";
        return;
    case 29:
        name = "Take";
        return;
    case 30:
        name = "Take Level Preset";
        return;
    case 33:
        name = "Add String";
        return;
    case 34:
        name = "Add String/Character";
        return;
    case 35:
        name = "Preset Clear";
        return;
    case 36:
        name = "Append String";
        return;
    case 37:
        name = "Delete Last Character";
        return;
    case 38:
        name = "Dest Take";
        return;
    case 43:
        name = "Src Scroll Down";
        return;
    case 44:
        name = "Dst Scroll Down";
        return;
    case 47:
        name = "Previous Destination";
        return;
    case 48:
        name = "Next Destination";
        return;
    case 51:
        name = "Prev Source Preset";
        return;
    case 52:
        name = "Next Source Preset";
        return;
    case 53:
        name = "Output Monitor 1";
        return;
    case 58:
        name = "Take Clear";
        return;
    case 59:
        name = "Destination Mode";
        return;
    case 60:
        name = "Clear + Add Category String";
        return;
    case 61:
        name = "Clear + Add Category String or Add Character";
        return;
    case 66:
        name = "Dest Src Take";
        return;
    case 67:
        name = "Dest Src Display";
        return;
    case 70:
        name = "Dest Src Take Clr";
        return;
    case 71:
        name = "Dest Scroll Key";
        return;
    case 72:
        name = "Src Scroll Key";
        return;
    default:
        // Continues the numbering of code 53's "Output Monitor 1": function - 134 turns 136 into
        // "Output Monitor 2" and 142 into "Output Monitor 8".
        if (function >= 136 && function <= 142) {
            name = "Output Monitor " + std::to_string(function - 134);
            return;
        }
        name = "Not Used";
    }
}

// Each group of codes packs its word differently. Example: function 10 with packed 0x4005 gives
// value 5 (the low 13 bits) and subValue 2 (bits 13 to 15).
void SplitKeyFunctionValue(int function, int packed, int& value, int& subValue)
{
    switch (function) {
    case 10:
    case 11:
    case 17:
    case 26:
    case 43:
    case 44:
    case 53:
    case 66:
    case 67:
    case 70:
    case 136:
    case 137:
    case 138:
    case 139:
    case 140:
    case 141:
    case 142:
        value = packed & 0x1FFF;
        subValue = (packed >> 13) & 0x7;
        return;
    // An 8-bit value with a 4-bit sub-value above it.
    case 12:
    case 13:
    case 30:
        value = packed & 0xFF;
        subValue = (packed >> 8) & 0xF;
        return;
    case 71:
    case 72:
        value = packed & 0xFF;
        subValue = (packed >> 8) & 0x7;
        return;
    // Here the sub-value is the low 3 bits and the value is stored one higher. Packed 41 gives
    // value (41 >> 3) - 1 = 4 and subValue 1; a packed word below 8 gives value -1.
    case 47:
    case 48:
    case 51:
    case 52:
        value = ((packed >> 3) & 0x1FFF) - 1;
        subValue = packed & 0x7;
        return;
    // These codes carry no value; the low byte goes to the sub-value. Codes 49 and 50 are split
    // here, though KeyFunctionName names them "Not Used".
    case 15:
    case 16:
    case 18:
    case 19:
    case 29:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 49:
    case 50:
    case 58:
    case 59:
    case 60:
    case 61:
        value = 0;
        subValue = packed & 0xFF;
        return;
    // Any other code passes the whole word through as the value.
    default:
        value = packed;
        subValue = 0;
    }
}

// Returns the palette position of the colour's low byte. A byte that is not in the table gives 0,
// the same result as a match on the first entry.
int KeyColourIndex(int colour)
{
    static const int kPalette[13] = {0x00, 0x01, 0x03, 0x33, 0x85, 0xA4, 0x0C, 0xCC, 0x0F, 0x8D, 0xCF, 0xFF, 0x3F};
    const int c = colour & 0xFF;
    for (int i = 0; i < 13; ++i)
        if (kPalette[i] == c) return i;
    return 0;
}

// Parses up to count leading characters as hex. Characters that are not hex digits are skipped
// rather than ending the parse, so "1G2" with count 3 gives 0x12 = 18. Text shorter than count
// stops at its end, and empty text gives 0.
int HexDigitsToInt(const std::string& text, int count)
{
    unsigned value = 0;
    for (int i = 0; i < count && static_cast<size_t>(i) < text.size(); ++i) {
        const char c = text[static_cast<size_t>(i)];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d >= 0) value = value * 16 + static_cast<unsigned>(d);
    }
    return static_cast<int>(value);
}

// Only the low byte of keyIndex is used. Indices above 31, and table entries of -1, write nothing.
// The Clr object's index is the table entry plus one.
void WriteToskKeyColour(CToskObject* node, int keyIndex, int colour)
{
    static const int kPositions[32] = {0,  1,  2,  3,  4,  5,  17, 18, 6,  7,  8,  10, 12, -1, -1, -1,
                                       13, 14, 15, 16, 19, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40};
    const int index = keyIndex & 0xFF;
    if (!node || index > 31 || kPositions[index] < 0) return;
    CToskObject* clr = node->AddIndexedObject("Clr", kPositions[index] + 1);
    clr->AddIntAttribute("cV", KeyColourIndex(colour));
}

// The key's function, value and legend are read at the slot GetToskKeyPosition returns, but "bP"
// comes from keyValue2 at key itself. In group 0 every key is written, even one that is unused and
// unlabelled. In later groups, a key with neither a function name nor a custom legend is left out.
void WriteToskPanelKey(const CPanel& panel, CToskObject* node, int key, int group, int keyValue, int groupSize)
{
    const int position = panel.GetToskKeyPosition(key, group, groupSize, keyValue);
    if (position < 0 || position >= CPanel::kKeySlots || key < 0 || key >= CPanel::kKeySlots) return;
    const auto pos = static_cast<size_t>(position);
    const int function = panel.keyType[pos];
    std::string name;
    KeyFunctionName(function, name);
    std::string legend;
    // A legend is used only when the slot is marked custom and its text is non-empty.
    if (panel.keyLegendCustom[pos] && !panel.keyLegend[pos].empty())
        legend = model::records::FlattenButtonText(panel.keyLegend[pos]);
    if (legend.empty() && name == "Not Used" && group != 0) return;
    int value = 0, subValue = 0;
    SplitKeyFunctionValue(function, panel.keyValue[pos], value, subValue);
    CToskObject* btn = node->AddIndexedObject("Btn", key + 1);
    btn->AddTextAttribute("bT", name);
    // bV is one-based: a value of 4 is written as 5, and a value of -1 as 0.
    btn->AddIntAttribute("bV", value + 1);
    if (!legend.empty()) btn->AddTextAttribute("bL", legend);
    if (group == 0) btn->AddIntAttribute("bP", panel.keyValue2[static_cast<size_t>(key)]);
    btn->AddIntAttribute("sPI", subValue);
}

// Keys whose function is "Not Used" are skipped entirely. The panel is non-const because keyText
// is rewritten in place for codes 33 and 34, so that change stays in the panel after the export.
void WriteToskEPanelKey(CPanel& panel, CToskObject* node, int key)
{
    if (key < 0 || key >= CPanel::kKeySlots) return;
    const auto i = static_cast<size_t>(key);
    const int function = panel.keyType[i];
    std::string name;
    KeyFunctionName(function, name);
    if (name == "Not Used") return;
    CToskObject* btn = node->AddIndexedObject("Btn", key + 1);
    btn->AddTextAttribute("bT", name);
    int value = 0, subValue = 0;
    SplitKeyFunctionValue(function, panel.keyValue[i], value, subValue);

    std::string& text = panel.keyText[i];
    if ((function == 33 || function == 34) && text == "....") text = " ....";
    const bool scroll = function == 71 || function == 72;
    // bV is written as text when the key has text other than "....". Scroll keys are the exception
    // and always take the one-based number. After the rewrite above, a " ...." legend of code 33
    // or 34 goes out as text.
    if (!text.empty() && text != "...." && !scroll)
        btn->AddTextAttribute("bV", text);
    else
        btn->AddIntAttribute("bV", value + 1);
    const int character = panel.keyValue2[i];
    // A '.' in keyValue2 means no legend character; any other value is written as a one-character
    // bL.
    if (character != '.') btn->AddTextAttribute("bL", std::string(1, static_cast<char>(character)));
    btn->AddIntAttribute("bP", 1);
    btn->AddIntAttribute("sPI", subValue);

    // Scroll keys list their targets in keyText as consecutive groups of three hex digits.
    // Example: "00A0FF" gives child 1 with 10 and child 2 with 255. Groups of 0 or FFF (4095) are
    // skipped but still use up their index, which leaves gaps. Trailing characters short of a full
    // group are ignored.
    if (scroll) {
        const char* child = function == 71 ? "DestScroll" : "SrcScroll";
        const char* attribute = function == 71 ? "sDst" : "sSrc";
        for (size_t j = 0; j < text.size() / 3; ++j) {
            const int d = HexDigitsToInt(text.substr(3 * j, 3), 3);
            if (d > 0 && d < 4095) btn->AddIndexedObject(child, static_cast<int>(j) + 1)->AddIntAttribute(attribute, d);
        }
    }
}

} // namespace model

/*
 * Builds the captions, legends and default texts of the keys on string, scroll and preview
 * keypads, and renumbers their scroll limits, preview bus and row-valued keys after a source or
 * destination table is reordered. SetNewKeyTexts, SetNewScrollLimits and SetNewTextKeyLegends fill
 * a new panel, and the legends read the texts and characters that SetNewKeyTexts wrote.
 * RemapTextKeys calls RemapScrollLimits first and then walks the keys. All row mapping goes
 * through MapRow: when it returns false the value is left as it was, and a mapped value of -1
 * marks a removed row.
 */
#include "panels/ScrollKeys.h"

#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RoutingRecords.h"
#include "util/Legends.h"

#include <algorithm>

namespace panels {

std::string StringKeyCaption(const std::string& text, char character)
{
    // substr copes with texts shorter than four characters: "AB" stays "AB", and with character
    // 'X' the caption becomes "AB\nX".
    std::string caption = text.substr(0, 4);
    if (character) caption += std::string("\n") + character;
    return caption;
}

std::string StringKeyLegend(const std::string& text, char character)
{
    // A lone "-" is kept because the test needs more than one character, while "-CAM1" becomes
    // "CAM1". The character follows a CR LF, unlike the caption's bare LF.
    std::string legend = text.size() > 1 && text[0] == '-' ? text.substr(1) : text;
    if (character) legend += std::string("\r\n") + character;
    return legend;
}

void SetNewKeyTexts(CPanel& panel, int keys, const std::string& text, const std::vector<int>& keypad,
                    std::pair<int, int> sourceAndDestinationTextKeys)
{
    // keyText and keyValue2 must hold at least `keys` entries.
    for (size_t k = 0; k < static_cast<size_t>(keys); ++k) {
        panel.keyText[k] = text;
        panel.keyValue2[k] = '-';
    }
    // Example: keypad {4, 5, 6} gives key 4 the character '0', key 5 '1' and key 6 '2'. Every
    // listed key must be a valid index, and a key listed twice keeps the later digit.
    for (size_t digit = 0; digit < keypad.size(); ++digit)
        panel.keyValue2[static_cast<size_t>(keypad[digit])] = '0' + static_cast<int>(digit);
    // These two texts are written after the loop, so on those two keys they replace `text`.
    if (IsHelmorCompany()) {
        panel.keyText[static_cast<size_t>(sourceAndDestinationTextKeys.first)] = "SRC-";
        panel.keyText[static_cast<size_t>(sourceAndDestinationTextKeys.second)] = "DST-";
    }
}

void SetNewScrollLimits(CPanel& panel, const CDaventorDoc* doc)
{
    panel.previewBus = 0;
    panel.destinationScrollMin = 0;
    // With an empty table the maximum becomes -1, below the minimum of 0.
    panel.destinationScrollMax = DestinationCount(doc) - 1;
    panel.sourceScrollMin = 0;
    panel.sourceScrollMax = SourceCount(doc) - 1;
}

void RemapScrollLimits(CPanel& panel, bool isSource, const std::vector<int>& map, int newCount, int defaultValue)
{
    // Bus 0 (none) and the current-destination value are skipped. Any other bus is row + 1, so row
    // bus - 1 is mapped and 1 is added back: bus 4 is row 3, and if row 3 maps to 7 the bus
    // becomes 8.
    if (!isSource && panel.previewBus != 0 && panel.previewBus != kPreviewBusCurrent) {
        int mapped = 0;
        if (MapRow(map, panel.previewBus - 1, mapped)) panel.previewBus = (mapped == -1 ? defaultValue : mapped) + 1;
    }
    int& low = isSource ? panel.sourceScrollMin : panel.destinationScrollMin;
    int& high = isSource ? panel.sourceScrollMax : panel.destinationScrollMax;
    // The span is taken before either limit changes, so that a maximum whose row is gone can be
    // rebuilt from the new minimum.
    const int span = high - low;
    int mapped = 0;
    if (MapRow(map, low, mapped)) low = std::max(0, mapped);
    if (MapRow(map, high, mapped)) {
        // Example: limits 2 to 6 (span 4), with the minimum mapping to 1 and the maximum's row
        // removed, become 1 to 5. The maximum is then clipped to newCount - 1.
        high = mapped < 1 ? low + span : mapped;
        if (high >= newCount) high = std::max(0, newCount - 1);
    }
}

void SetNewTextKeyLegends(CPanel& panel, const CDaventorDoc* doc, int keys, const std::vector<KeyListItem>& items,
                          const TextKeyCodes& codes)
{
    for (size_t k = 0; k < static_cast<size_t>(keys); ++k) {
        int& code = panel.keyType[k];
        // Codes 2 to 9 are level-enable keys, and code - 2 is the level index. Setting code to 0
        // writes through the reference into keyType.
        if (code >= 2 && code <= 9) {
            if (IsLevelInUse(doc, code - 2)) {
                std::string name = doc->GetLevel(code - 2)->m_name;
                WrapNameToWidth(name, 4);
                panel.keyLegend[k] = name;
            } else {
                code = 0;
            }
        } else if (std::find(codes.strings.begin(), codes.strings.end(), code) != codes.strings.end()) {
            // Only the characterCode key passes its keyValue2 as a character. Every other string
            // key passes '\0', which adds no second line.
            const char character = code == codes.characterCode ? static_cast<char>(panel.keyValue2[k]) : '\0';
            panel.keyLegend[k] = StringKeyLegend(panel.keyText[k], character);
        } else {
            // Any code that is neither a level key nor a string key takes the legend of its item
            // in `items`.
            panel.keyLegend[k] = LegendOfCode(items, code);
        }
    }
}

void RemapTextKeys(CPanel& panel, int keys, bool isSource, const std::vector<int>& map, int newCount, bool clearType,
                   int defaultValue, const TextKeyCodes& codes, int scrollChars)
{
    RemapScrollLimits(panel, isSource, map, newCount, defaultValue);
    const std::vector<int>& rowKeys = isSource ? codes.sources : codes.destinations;
    const int scroll = isSource ? codes.sourceScroll : codes.destinationScroll;
    // std::max keeps a negative count from turning into a huge size_t.
    for (size_t k = 0; k < static_cast<size_t>(std::max(0, keys)); ++k) {
        const int code = panel.keyType[k];
        if (std::find(rowKeys.begin(), rowKeys.end(), code) != rowKeys.end()) {
            int mapped = 0;
            // A false MapRow leaves the key as it was. A result of -1 means the row was removed,
            // so the chained assignment sets both the key type and its value to 0.
            if (!MapRow(map, panel.keyValue2[k], mapped)) continue;
            if (mapped == -1) panel.keyType[k] = mapped = 0;
            panel.keyValue2[k] = mapped;
        } else if (code == scroll) {
            // A scroll key's text lists rows in hex groups of scrollChars characters, and those
            // are renumbered in place.
            RemapHexTriplets(panel.keyText[k], map, scrollChars, clearType, defaultValue);
        }
    }
}

} // namespace panels

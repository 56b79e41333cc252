/*
 * Works on the Morvel keypad's record without a page window. It supplies the fixed key-type list
 * and a class for each stored code. It also fills a new panel's 40 keys and eight preview
 * sub-panels, and renumbers either the source keys or the preview destinations through a map of
 * old to new numbers.
 */
#include "panels/MorvelKeys.h"

#include "model/Panel.h"
#include "panels/ClassicDefaults.h"

#include <algorithm>

namespace panels::morvel {

const std::vector<KeyListItem>& KeyItems()
{
    // Built once on first use. Codes 4 to 9 have no item, so ItemOfStoredCode shows them as item
    // 0.
    static const std::vector<KeyListItem> items = {
        {"Key not used ", 0, "", ""},
        {"Take key, source cleared after take", 1, "Take\nClr", "TAKE"},
        {"Take key, source not cleared", 2, "Take", "TAKE"},
        {"Lock key ( not preview )", 3, "Lock", "LOCK"},
        {"Source key", 10, "", ""},
        {"Source preview key 1", 11, "", ""},
        {"Source preview key 2", 12, "", ""},
        {"Source preview key 3", 13, "", ""},
        {"Source preview key 4", 14, "", ""},
        {"Source preview key 5", 15, "", ""},
        {"Source preview key 6", 16, "", ""},
        {"Source preview key 7", 17, "", ""},
        {"Source preview key 8", 18, "", ""},
        {"Preset Source key", 19, "", ""},
        {"Sub-Panel 1 Source", 20, "", ""},
        {"Sub-Panel 2 Source", 21, "", ""},
        {"Sub-Panel 3 Source", 22, "", ""},
        {"Sub-Panel 4 Source", 23, "", ""},
        {"Sub-Panel 5 Source", 24, "", ""},
        {"Sub-Panel 6 Source", 25, "", ""},
        {"Sub-Panel 7 Source", 26, "", ""},
        {"Sub-Panel 8 Source", 27, "", ""},
        {"System Salvo", kSalvoCode, "Salvo", "SALVO"},
    };
    return items;
}

KeyClass ClassOfCode(int code)
{
    if (code == 1 || code == 2) return KeyClass::Take;
    if (code == 3) return KeyClass::Lock;
    // All codes from 10 to 27 count as source keys: the plain source key, the eight preview keys,
    // the preset key and the eight sub-panel keys.
    if (code >= 10 && code <= 27) return KeyClass::Source;
    if (code == kSalvoCode) return KeyClass::Salvo;
    return KeyClass::None;
}

int ItemOfStoredCode(int code)
{
    // A negative result from ItemOfCode, meaning no item holds the code, becomes item 0.
    return std::max(0, ItemOfCode(KeyItems(), code));
}

void InitNewPanel(CPanel& panel, const CDaventorDoc* doc, const std::string& model)
{
    SetCommonPanelDefaults(panel, doc);
    const int levels = UsedLevelMask(doc);
    // Preview sub-panel s starts on destination s with every level in use.
    for (size_t s = 0; s < 8; ++s) {
        // The preview destinations are not limited by the destination count.
        panel.previewDestination[s] = static_cast<int>(s);
        panel.previewLevels[s] = levels;
    }
    panel.keyCount = kKeys;
    // Both key-use lines fill twenty type codes each, and the second one starts at slot 20.
    ReadKeyUseLine(model, "KeyUse", 2, 20, panel.keyType, 0);
    ReadKeyUseLine(model, "KeyUse20", 2, 20, panel.keyType, 20);

    const int sources = SourceCount(doc);
    int source = 0;
    for (size_t k = 0; k < kKeys; ++k) {
        panel.keyValue[k] = 0;
        int& code = panel.keyType[k];
        if (ClassOfCode(code) == KeyClass::Source) {
            // Source keys take 0, 1, 2 and so on in key order. With 3 sources and 5 source keys,
            // the last two become "not used".
            if (source < sources)
                panel.keyValue[k] = source++;
            else
                code = 0;
        } else {
            panel.keyLegend[k] = KeyItems()[static_cast<size_t>(ItemOfStoredCode(code))].legend;
        }
    }
}

void RemapKeys(CPanel& panel, bool isSource, const std::vector<int>& map, bool clearType, int defaultValue)
{
    if (!isSource) {
        for (int& destination : panel.previewDestination) {
            int mapped = 0;
            // MapRow returning false leaves the destination as it is. A mapped -1 takes
            // defaultValue.
            if (MapRow(map, destination, mapped)) destination = mapped == -1 ? defaultValue : mapped;
        }
        return;
    }
    // Only the first keyCount keys are renumbered, and that count is clamped to 0 to 40.
    const int keys = std::clamp(panel.keyCount, 0, kKeys);
    for (size_t k = 0; k < static_cast<size_t>(keys); ++k) {
        if (ClassOfCode(panel.keyType[k]) == KeyClass::Source)
            RemapKeyValue(panel.keyType[k], panel.keyValue[k], map, clearType, defaultValue);
    }
}

} // namespace panels::morvel

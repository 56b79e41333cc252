/*
 * Finds where each key of the 32- and 48-key LCD panels takes its definition for the menus shown,
 * lays the menus out again when key modes change, and sets up a new panel's key use from the
 * profile. LcdKeyModes reads each own key's mode from keyValue2. AreaOf turns the mode counts into
 * each mode's area start, end and column count. SlotOfKey and RepackLcdMenus both index through
 * AreaOf and RankInMode, so they agree on every slot. RepackLcdMenus needs the modes from both
 * before and after a change.
 */
#include "panels/LcdMenus.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RoutingRecords.h"
#include "panels/ClassicKeyPage.h"
#include "panels/KeyTypes.h"
#include "panels/LcdProperty.h"
#include "util/Legends.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// keyValue2 holds the LCD colours from slot 200 on; in the own key slots it holds the key modes.
constexpr int kColourSlot = 200;

int CountMode(const std::vector<int>& modes, int mode)
{
    return static_cast<int>(std::count(modes.begin(), modes.end(), mode));
}

// A key's column within its mode is the number of keys before it that share its mode. Example:
// modes {1,0,1,2,1} and key 4 give rank 2. key must index modes.
int RankInMode(const std::vector<int>& modes, int key)
{
    const int mode = modes[static_cast<size_t>(key)];
    return static_cast<int>(std::count(modes.begin(), modes.begin() + key, mode));
}

// One mode's menu area: where it starts and ends and how many columns each menu has.
struct MenuArea
{
    int start = 0;
    int end = 0;
    int columns = 0; // keys in the mode (0: the area holds no key)
    int menus = 0;   // menus of the area, entry 01 not counted
};

// Example with K = 32, B = 32 and N = 512: half is 240. While some key is in mode 2, the primary
// area is slots 32 to 271 and the secondary area is 272 to 511. With no key in mode 2, the primary
// area runs to 511. end is exclusive.
MenuArea AreaOf(const LcdMenuGeometry& g, const std::vector<int>& modes, int mode)
{
    MenuArea area;
    const int half = (g.slotCount - g.base) / 2;
    area.columns = CountMode(modes, mode);
    if (mode == kLcdPrimaryMode) {
        area.start = g.keys;
        area.end = g.SecondaryKeys(modes) > 0 ? g.keys + half : g.slotCount;
        area.menus = g.PrimaryEntries(modes) - 1;
    } else {
        area.start = g.keys + half;
        area.end = g.slotCount;
        area.menus = std::max(0, g.SecondaryEntries(modes) - 1);
    }
    return area;
}

// Sixteen codes of "%3d" per line; a line that reads "EMPTY" makes its sixteen slots "Not used".
void ReadLcdKeyUseLine(CPanel& panel, const std::string& model, const std::string& key, int first)
{
    // The "EMPTY" default makes a key missing from the model's section act like a line that reads
    // EMPTY.
    const std::string line = fw::Profile::Default().GetString(model, key, "EMPTY");
    if (line != "EMPTY")
        ReadKeyUseLine(line, panel.keyType, first, 16, 3);
    else
        for (int s = first; s < first + 16; ++s)
            panel.keyType[static_cast<size_t>(s)] = 0;
}

} // namespace

void PutLcdColours(CPanel& panel)
{
    const LcdColourTable colours = ReadLcdColourDefaults(true);
    for (int i = 0; i < kLcdColourSlots; ++i)
        panel.keyValue2[static_cast<size_t>(kColourSlot + i)] = colours[static_cast<size_t>(i)];
}

int LcdMenuGeometry::PrimaryKeys(const std::vector<int>& modes) const
{
    // Never below 1, so the entry count never divides by zero when no key is in mode 1.
    return std::max(1, CountMode(modes, kLcdPrimaryMode));
}

int LcdMenuGeometry::SecondaryKeys(const std::vector<int>& modes) const
{
    return CountMode(modes, kLcdSecondaryMode);
}

int LcdMenuGeometry::PrimaryEntries(const std::vector<int>& modes) const
{
    const int room = slotCount - base;
    const int p = PrimaryKeys(modes);
    // Example with N - B = 480 and P = 4: 121 entries, or 61 when some key is in mode 2, because
    // the primary menus then get half the room.
    return (SecondaryKeys(modes) > 0 ? room / 2 / p : room / p) + 1;
}

int LcdMenuGeometry::SecondaryEntries(const std::vector<int>& modes) const
{
    const int s = SecondaryKeys(modes);
    // Example with N - B = 480 and S = 2: 480 / 2 / 2 + 1 = 121 entries.
    return s > 0 ? (slotCount - base) / 2 / s + 1 : 0;
}

int LcdMenuGeometry::SlotOfKey(const std::vector<int>& modes, int key, int primaryMenu, int secondaryMenu) const
{
    if (key < 0 || static_cast<size_t>(key) >= modes.size()) return -1;
    const int mode = modes[static_cast<size_t>(key)];
    int menu = 0;
    if (mode == kLcdPrimaryMode) menu = primaryMenu;
    if (mode == kLcdSecondaryMode) menu = secondaryMenu;
    // A static key's menu stays 0, so it always shows its own slot.
    if (menu <= 0) return key;
    const MenuArea area = AreaOf(*this, modes, mode);
    const int columns = mode == kLcdPrimaryMode ? PrimaryKeys(modes) : area.columns;
    // Example: K = 32, P = 4, no key in mode 2, primary menu 3 and a key of rank 2 give slot 32 +
    // 2 * 4 + 2 = 42.
    const int slot = area.start + (menu - 1) * columns + RankInMode(modes, key);
    return slot < area.end ? slot : -1;
}

int LcdSlotCount(double generation)
{
    return generation >= 8.0 ? CPanel::kKeySlots : 512;
}

std::vector<int> LcdKeyModes(const CPanel& panel, const LcdMenuGeometry& geometry)
{
    std::vector<int> modes(static_cast<size_t>(geometry.keys), kLcdStaticMode);
    // The loop stops at keyValue2's size, so the keys of a short record stay static.
    for (int k = 0; k < geometry.keys && static_cast<size_t>(k) < panel.keyValue2.size(); ++k) {
        const int mode = panel.keyValue2[static_cast<size_t>(k)];
        if (mode == kLcdPrimaryMode || mode == kLcdSecondaryMode) modes[static_cast<size_t>(k)] = mode;
    }
    return modes;
}

void RepackLcdMenus(CPanel& panel, const LcdMenuGeometry& g, const std::vector<int>& before,
                    const std::vector<int>& after)
{
    const int end = std::min(g.slotCount, CPanel::kKeySlots);
    if (g.keys <= 0 || end <= g.keys) return;
    // The old layout is read from a copy, so no slot is overwritten before it was read.
    const size_t first = static_cast<size_t>(g.keys), last = static_cast<size_t>(end);
    const std::vector<int> oldType(panel.keyType.begin() + first, panel.keyType.begin() + last);
    const std::vector<int> oldValue(panel.keyValue.begin() + first, panel.keyValue.begin() + last);
    const std::vector<std::string> oldLegend(panel.keyLegend.begin() + first, panel.keyLegend.begin() + last);

    for (int mode : {kLcdPrimaryMode, kLcdSecondaryMode}) {
        const MenuArea from = AreaOf(g, before, mode);
        const MenuArea to = AreaOf(g, after, mode);
        // A mode with no keys after the change has no menus to fill, and its old slots are left as
        // they are.
        if (to.columns == 0) continue;
        for (int m = 1; m <= to.menus; ++m)
            for (int k = 0; k < g.keys; ++k) {
                if (after[static_cast<size_t>(k)] != mode) continue;
                const int target = to.start + (m - 1) * to.columns + RankInMode(after, k);
                // Targets stop at the new area's end and at the record's end, so a menu the new
                // layout cannot hold is dropped.
                if (target >= to.end || target >= end) continue;
                const size_t t = static_cast<size_t>(target);
                if (before[static_cast<size_t>(k)] != mode) {
                    // A key new to the mode starts every menu with its own definition.
                    const size_t own = static_cast<size_t>(k);
                    // The own slot lies below K and is never a target, so the panel still holds
                    // that key's definition here.
                    panel.keyType[t] = panel.keyType[own];
                    panel.keyValue[t] = panel.keyValue[own];
                    panel.keyLegend[t] = panel.keyLegend[own];
                    continue;
                }
                // This is the key's slot in the same menu under the old layout. A menu the old
                // layout lacked leaves the target unchanged.
                const int source = from.start + (m - 1) * from.columns + RankInMode(before, k);
                if (source >= from.end || source >= end) continue;
                // The copy starts at slot K, hence the offset.
                const size_t s = static_cast<size_t>(source) - first;
                panel.keyType[t] = oldType[s];
                panel.keyValue[t] = oldValue[s];
                panel.keyLegend[t] = oldLegend[s];
            }
    }
}

std::string LcdMenuEntryText(int i, const std::string& name)
{
    char number[16];
    // Numbering starts at 1 with at least two digits: i = 0 gives "01", and i = 4 with the name
    // "News" gives "05: News".
    std::snprintf(number, sizeof number, "%2.2d", i + 1);
    return name.empty() ? std::string(number) : std::string(number) + ": " + name;
}

std::string LcdMenuEntry(const CPanel& panel, int slotCount, int menuCode, int i)
{
    const int end = std::min(slotCount, CPanel::kKeySlots);
    for (int s = 0; s < end; ++s) {
        const size_t slot = static_cast<size_t>(s);
        // The first slot that holds a key of menuCode opening menu i and has a legend names the
        // entry.
        if (panel.keyType[slot] == menuCode && panel.keyValue[slot] == i && !panel.keyLegend[slot].empty()) {
            std::string name = panel.keyLegend[slot];
            FlattenButtonText(name);
            return LcdMenuEntryText(i, name);
        }
    }
    return LcdMenuEntryText(i, {});
}

std::vector<std::string> LcdMenuEntries(const CPanel& panel, int slotCount, int menuCode, int count)
{
    std::vector<std::string> entries;
    entries.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i)
        entries.push_back(LcdMenuEntry(panel, slotCount, menuCode, i));
    return entries;
}

void ReadLcdKeyUse(CPanel& panel, const std::string& model, int keys, int modelKeyCount)
{
    for (int k = 0; k < keys; ++k) {
        // The 24-key model has no keys 8, 9 and 26 to 31 that change with the menu.
        const bool spare = modelKeyCount == 24 && (k == 8 || k == 9 || k >= 26);
        panel.keyValue2[static_cast<size_t>(k)] = spare ? kLcdStaticMode : kLcdPrimaryMode;
    }
    // For 32 keys, keyValue2 of slots 32 to 47 is cleared as well.
    if (keys == 32)
        for (int s = keys; s < keys + 16; ++s)
            panel.keyValue2[static_cast<size_t>(s)] = 0;
    PutLcdColours(panel);
    ReadLcdKeyUseLine(panel, model, "KeyUse", 0);
    // Reads "KeyUse" into slots 0 to 15, then "KeyUse16", "KeyUse32" and on up to slot 2 x keys -
    // 1: four lines for 32 keys, six for 48.
    for (int first = 16; first < 2 * keys; first += 16) {
        char key[32];
        std::snprintf(key, sizeof key, "KeyUse%2.2d", first);
        ReadLcdKeyUseLine(panel, model, key, first);
    }
    // The pattern repeats over the pages the window lays out (512 slots; 480 for the 48-key model, whose slots
    // after the pattern are cleared).
    const int patternEnd = keys == 48 ? 480 : 512;
    // Only types are copied. Slot s takes the type of slot keys + s % keys, so with 32 keys, slots
    // 64 and 96 both copy slot 32.
    for (int s = 2 * keys; s < patternEnd; ++s)
        panel.keyType[static_cast<size_t>(s)] = panel.keyType[static_cast<size_t>(keys + s % keys)];
    // Values are cleared here along with types, unlike in the pattern copy above.
    if (keys == 48)
        for (int s = patternEnd; s < CPanel::kKeySlots; ++s) {
            panel.keyType[static_cast<size_t>(s)] = 0;
            panel.keyValue[static_cast<size_t>(s)] = 0;
        }
}

} // namespace panels

#pragma once
// The menu layout of the 32- and 48-key LCD keypads (the Elbric-32, Elbric-24 and Elbric-48 models): every key
// has a mode, and the key slots after the panel's own keys hold the primary menus (keys in mode 1) and the
// secondary menus (keys in mode 2).
//
// With K own key slots, N slots in all, B the slots before the menu areas, P keys in mode 1 (taken as 1 when
// none) and S keys in mode 2:
//   primary menu m (m >= 1), key of rank r among the mode-1 keys:   slot K + (m - 1) * P + r
//   secondary menu m, key of rank r among the mode-2 keys:          slot K + (N - B) / 2 + (m - 1) * S + r
//   primary list entries (entry 01 = the panel's own keys):         (N - B) / P + 1, or (N - B) / 2 / P + 1 when S > 0
//   secondary list entries:                                          (N - B) / 2 / S + 1
// While some key is in mode 2 the primary menus keep to the first half of the menu slots.
//
// Whenever a key's mode changes, RepackLcdMenus lays every menu out again for the new counts, so that reading
// or storing a menu never touches the slots of another menu.

#include <string>
#include <vector>

namespace model {
class CPanel;
}

namespace panels {

inline constexpr int kLcdStaticMode = 0;
inline constexpr int kLcdPrimaryMode = 1;
inline constexpr int kLcdSecondaryMode = 2;
inline constexpr int kLcdMenuKeyCode = 14;
inline constexpr int kLcdSecondaryMenuKeyCode = 9;
inline constexpr int kLcdLastMenuKeyCode = 2;

struct LcdMenuGeometry
{
    int keys = 32;       // K: the panel's own key slots
    int base = 32;       // B
    int slotCount = 512; // N

    // P and S of a set of key modes (one entry per own key).
    int PrimaryKeys(const std::vector<int>& modes) const;
    int SecondaryKeys(const std::vector<int>& modes) const;
    // Entries of the two menu lists, entry 01 included; the secondary list has none while no key is in mode 2.
    int PrimaryEntries(const std::vector<int>& modes) const;
    int SecondaryEntries(const std::vector<int>& modes) const;
    // The slot key `key` shows for the menus shown; its own slot when its mode's menu is 0 or it is static; -1
    // when the slot would lie outside its menu area.
    int SlotOfKey(const std::vector<int>& modes, int key, int primaryMenu, int secondaryMenu) const;
};

// 2400 slots from generation 8 on, else 512.
int LcdSlotCount(double generation);

// The key modes held in keyValue2 of the own key slots (anything but 1 and 2 counts as static).
std::vector<int> LcdKeyModes(const model::CPanel& panel, const LcdMenuGeometry& geometry);

// Lays the primary and secondary menus out again after the modes changed from `before` to `after`. Each key
// that keeps its mode keeps its definition in every menu that exists under both layouts; a key that enters a
// mode gets its own definition (its own slot) in every menu of that mode; a key that leaves a mode leaves its
// column. Slots outside the new layout keep their contents. The own key slots are not touched.
void RepackLcdMenus(model::CPanel& panel, const LcdMenuGeometry& geometry, const std::vector<int>& before,
                    const std::vector<int>& after);

// Menu list entry i: "%2.2d: %s" with i + 1 and the menu's name, or "%2.2d" when it has none.
std::string LcdMenuEntryText(int i, const std::string& name);
// The entry of menu i named by the flattened legend of the first slot below slotCount that holds a key of
// `menuCode` opening menu i with a legend.
std::string LcdMenuEntry(const model::CPanel& panel, int slotCount, int menuCode, int i);
std::vector<std::string> LcdMenuEntries(const model::CPanel& panel, int slotCount, int menuCode, int count);

// A new panel of `keys` keys (32 for the Elbric-32 and Elbric-24, 48 for the Elbric-48): the key modes (the
// 24-key model's keys 8, 9 and 26 to 31 start static), the LCD colours and the types of the model's "KeyUse"
// lines, slots keys to 2 x keys - 1 being the pattern of one menu page that the following pages repeat.
void ReadLcdKeyUse(model::CPanel& panel, const std::string& model, int keys, int modelKeyCount);
// The twenty LCD colours of the profile section "LCD Colours" into keyValue2 of slots 200 to 219.
void PutLcdColours(model::CPanel& panel);

} // namespace panels

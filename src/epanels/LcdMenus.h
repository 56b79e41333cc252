#pragma once
// The menus of the LCD E-series panels (TamselE, Garrik, HollinE, FennowE). Every key is static, changes with the
// primary menu (up to 34 menus) or changes with the secondary menu (up to 5). Menu 1 of a group lives in the
// keys' own slots; the further menus of the primary group are pages of slots 128 to 1711, those of the secondary
// group pages of slots 1840 to 2047, one entry per key of the group in key order. This class is what the LCD key
// page edits the menus with: it holds the shown keys and moves them between the panel record's slots.

#include <array>
#include <string>
#include <vector>

namespace model {
class CPanel;
}

namespace epanels {

enum LcdMenuMode : int
{
    kStaticKey = 0,        // "Static"
    kPrimaryMenuKey = 1,   // "Changed by primary menu"
    kSecondaryMenuKey = 2, // "Changed by secondary menu"
};

// The key functions that select a menu by their value (0 = menu 1).
inline constexpr int kPrimaryMenuFunction = 14;
inline constexpr int kSecondaryMenuFunction = 9;

// What a key of the page holds: its definition in the shown menu and its group.
struct LcdKey
{
    int function = 0;
    int value = 0;
    int mode = kPrimaryMenuKey;
    bool custom = false;    // the legend is typed ("Override default")
    std::string customText; // the typed legend, line break included

    bool operator==(const LcdKey&) const = default;
};

class CLcdMenus
{
public:
    static constexpr int kMaxPrimaryMenus = 34;
    static constexpr int kMaxSecondaryMenus = 5;
    static constexpr int kPrimaryFirst = 128;
    static constexpr int kPrimarySlots = 1584;
    static constexpr int kSecondaryFirst = 1840;
    static constexpr int kSecondarySlots = 208;
    static constexpr int kMenuSlots = 2048;

    // `panel` is the page's working record, which must outlive this object. keyCount: how many keys the panel
    // shows (at most 128, the slots before the primary area).
    CLcdMenus(model::CPanel& panel, int keyCount);

    // Shows menu 1 of both groups and counts the groups.
    void Open();

    // The shown keys; the page edits a key's function, value and legend here. Its group changes only through
    // ChangeMode.
    int KeyCount() const { return static_cast<int>(m_keys.size()); }
    LcdKey& Key(int key) { return m_keys.at(static_cast<size_t>(key)); }
    const LcdKey& Key(int key) const { return m_keys.at(static_cast<size_t>(key)); }

    // 0-based shown menus (0 = menu 1), the selections of "Configure Primary Menu" and "Configure Secondary Menu".
    int ShownPrimary() const { return m_shownPrimary; }
    int ShownSecondary() const { return m_shownSecondary; }
    int PrimaryMenuKeys() const { return m_primaryKeys; }
    int SecondaryMenuKeys() const { return m_secondaryKeys; }
    int PrimaryMenuCount() const { return m_primaryCount; }
    int SecondaryMenuCount() const { return m_secondaryCount; }
    // A key's group can be changed only while menu 1 of both groups is shown.
    bool IsModeEnabled() const { return m_shownPrimary == 0 && m_shownSecondary == 0; }

    // The entries of the two menu combos: "%2.2d: Menu %d", or "%2.2d: " and the menu's name on one line.
    std::vector<std::string> PrimaryMenuItems() const;
    std::vector<std::string> SecondaryMenuItems() const;

    // The slot of key `key` in the given menus (0-based), or -1 outside the menu slots.
    int SlotOfKey(int key, int primary, int secondary) const;

    // Writes the shown keys into the slots of the shown menus; the page calls it before it saves the record.
    void StoreShownKeys() { StoreKeys(m_shownPrimary, m_shownSecondary); }

    // "Configure Primary Menu" or "Configure Secondary Menu" changed: stores the shown keys, shows the chosen
    // menus. An index outside its group's menus is ignored.
    void SelectMenus(int primary, int secondary);
    // "Top": back to menu 1 of both groups.
    void Top() { SelectMenus(0, 0); }
    // "Clear": empties the shown menus' entries of every key that is not static. The shown keys are stored first,
    // so edits of the static keys are kept.
    void Clear();
    // 'M' on a key of this function and value: a menu key shows the menu it selects; another key re-shows the
    // same menus. False, with nothing changed, for a menu key whose menu does not exist.
    bool MenuShortcut(int function, int value);
    // The "Mode" of a key changed (only with menu 1 of both groups shown): moves it between the groups and
    // re-packs the menu areas. When joining a group would push stored menu entries out of its area, the user is
    // asked first; false when nothing changed (same mode, not enabled, no such key, or the user declined).
    bool ChangeMode(int key, int mode);
    // After the names of the panel record changed: stores and re-shows the shown keys.
    void Reshow();

    // Re-packing of one group's area when key `key` left it (Remove) or joined it (Insert); the key's mode has
    // already changed. Insert returns how many stored entries of existing menus it had to drop.
    void RemoveMenuColumn(bool primary, int key);
    int InsertMenuColumn(bool primary, int key, bool dryRun = false);

private:
    void CountMenuKeys();
    void StoreKeys(int primary, int secondary);
    void ShowMenuKeys(int primary, int secondary);
    int RankInGroup(int key, int mode) const;

    model::CPanel& m_panel;
    std::vector<LcdKey> m_keys;
    int m_shownPrimary = 0;
    int m_shownSecondary = 0;
    int m_primaryKeys = 0;
    int m_secondaryKeys = 0;
    int m_primaryCount = kMaxPrimaryMenus;
    int m_secondaryCount = kMaxSecondaryMenus;
};

// The Menu Names dialog's working state: its own copies of the 34 primary and 5 secondary names, edited one at a
// time; the panel record changes only through CopyNamesToPanel after OK.
class CMenuNames
{
public:
    CMenuNames(const model::CPanel& panel, int primaryCount, int secondaryCount);

    // "Menu Type": 0 primary, 1 secondary. "Menu Number": 0-based.
    static const std::array<const char*, 2>& MenuTypeItems();
    void SelectMenuType(int type);
    void SelectMenuNumber(int number);
    int MenuType() const { return m_type; }
    int MenuNumber() const { return m_number; }
    // The "Menu Number" entries of the chosen type, with the names as they were when the dialog opened.
    const std::vector<std::string>& MenuNumberItems() const { return m_numberItems; }
    // "Legend / Name": the shown name, and the edit's text changed.
    const std::string& Name() const;
    void SetName(const std::string& name);

    void CopyNamesToPanel(model::CPanel& panel) const;

private:
    const model::CPanel& m_panel;
    int m_primaryCount;
    int m_secondaryCount;
    std::array<std::string, 34> m_primary;
    std::array<std::string, 5> m_secondary;
    int m_type = 0;
    int m_number = 0;
    std::vector<std::string> m_numberItems;
};

} // namespace epanels

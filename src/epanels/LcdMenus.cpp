/*
 * An LCD panel's keys hold one definition per menu in the panel's flat slot tables, and this code
 * edits them one menu at a time. Slots below the key count hold each key's own definition, which
 * serves as menu 0, with its mode in keyValue2. The primary and secondary areas hold one page per
 * further menu, one entry per group key in key order. CLcdMenus loads the shown menus into m_keys
 * with ShowMenuKeys, and StoreKeys must write them back before other menus are shown or columns
 * move. CMenuNames edits copies of the menu names until CopyNamesToPanel.
 */
#include "epanels/LcdMenus.h"

#include "epanels/KeyFunctions.h"
#include "framework/Prompt.h"
#include "model/Panel.h"
#include "model/RecordHelpers.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace model;

namespace epanels {
namespace {

// Holds one slot's contents; it is empty only when every field is zero or empty.
struct Entry
{
    int function = 0;
    int value = 0;
    uint8_t custom = 0;
    std::string legend;

    bool IsEmpty() const { return function == 0 && value == 0 && custom == 0 && legend.empty(); }
};

struct Area
{
    int first, size;
};

// Gives the first slot and the slot count of the primary or secondary menu area.
Area AreaOf(bool primary)
{
    return primary ? Area{CLcdMenus::kPrimaryFirst, CLcdMenus::kPrimarySlots}
                   : Area{CLcdMenus::kSecondaryFirst, CLcdMenus::kSecondarySlots};
}

// Reads past a table's end give zero or empty fields, so short tables read as empty slots.
Entry ReadEntry(const CPanel& panel, int slot)
{
    const auto s = static_cast<size_t>(slot);
    Entry e;
    if (s < panel.keyType.size()) e.function = panel.keyType[s];
    if (s < panel.keyValue.size()) e.value = panel.keyValue[s];
    if (s < panel.keyLegendCustom.size()) e.custom = panel.keyLegendCustom[s];
    if (s < panel.keyLegend.size()) e.legend = panel.keyLegend[s];
    return e;
}

// Has no bound check; it relies on the constructor having grown every table to kMenuSlots.
void WriteEntry(CPanel& panel, int slot, const Entry& e)
{
    const auto s = static_cast<size_t>(slot);
    panel.keyType[s] = e.function;
    panel.keyValue[s] = e.value;
    panel.keyLegendCustom[s] = e.custom;
    panel.keyLegend[s] = e.legend;
}

// How many menus a group has with `keys` keys in `slots` further slots, menu 1 being the keys' own.
int MenuCount(int keys, int slots, int most)
{
    // With no keys in the group, every menu up to `most` is allowed. Example: 4 keys and 60 slots
    // give 60 / 4 + 1 = 16 menus unless `most` is lower.
    return keys == 0 ? most : std::min(slots / keys + 1, most);
}

// Exactly one of the two tables is passed. An empty name, or a menu past the table's end, shows as
// "NN: Menu N".
std::vector<std::string> MenuItems(const std::array<std::string, 34>* primary,
                                   const std::array<std::string, 5>* secondary, int count)
{
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) {
        std::string name;
        if (primary && i <= static_cast<int>(primary->size())) name = (*primary)[static_cast<size_t>(i - 1)];
        if (secondary && i <= static_cast<int>(secondary->size())) name = (*secondary)[static_cast<size_t>(i - 1)];
        char text[64];
        if (name.empty()) {
            std::snprintf(text, sizeof text, "%2.2d: Menu %d", i, i);
            items.emplace_back(text);
        } else {
            std::snprintf(text, sizeof text, "%2.2d: ", i);
            items.push_back(text + model::records::FlattenButtonText(name));
        }
    }
    return items;
}

} // namespace

CLcdMenus::CLcdMenus(CPanel& panel, int keyCount) : m_panel(panel)
{
    // The menus address slots up to 2047 whatever the record was read from.
    for (auto* table : {&panel.keyType, &panel.keyValue, &panel.keyValue2})
        if (table->size() < kMenuSlots) table->resize(kMenuSlots, 0);
    if (panel.keyLegend.size() < kMenuSlots) panel.keyLegend.resize(kMenuSlots);
    if (panel.keyLegendCustom.size() < kMenuSlots) panel.keyLegendCustom.resize(kMenuSlots, 0);
    // The key count is capped at kPrimaryFirst, so a key's own slot never falls inside the primary
    // area.
    m_keys.resize(static_cast<size_t>(std::clamp(keyCount, 0, kPrimaryFirst)));
}

void CLcdMenus::Open()
{
    // ShowMenuKeys must load the modes before CountMenuKeys counts them. Showing menu 0 uses only
    // the keys' own slots, so it needs no counts yet.
    m_shownPrimary = m_shownSecondary = 0;
    ShowMenuKeys(0, 0);
    CountMenuKeys();
}

void CLcdMenus::CountMenuKeys()
{
    m_primaryKeys = static_cast<int>(
        std::count_if(m_keys.begin(), m_keys.end(), [](const LcdKey& k) { return k.mode == kPrimaryMenuKey; }));
    m_secondaryKeys = static_cast<int>(
        std::count_if(m_keys.begin(), m_keys.end(), [](const LcdKey& k) { return k.mode == kSecondaryMenuKey; }));
    // This must be rerun whenever a mode changes, because SlotOfKey and the menu ranges use these
    // counts.
    m_primaryCount = MenuCount(m_primaryKeys, kPrimarySlots, kMaxPrimaryMenus);
    m_secondaryCount = MenuCount(m_secondaryKeys, kSecondarySlots, kMaxSecondaryMenus);
}

std::vector<std::string> CLcdMenus::PrimaryMenuItems() const
{
    return MenuItems(&m_panel.menuNames, nullptr, m_primaryCount);
}

std::vector<std::string> CLcdMenus::SecondaryMenuItems() const
{
    return MenuItems(nullptr, &m_panel.secondaryMenuNames, m_secondaryCount);
}

// Gives the key's column in its group's pages: the number of earlier keys that share its mode.
int CLcdMenus::RankInGroup(int key, int mode) const
{
    int rank = 0;
    for (int k = 0; k < key && k < KeyCount(); ++k)
        if (m_keys[static_cast<size_t>(k)].mode == mode) ++rank;
    return rank;
}

int CLcdMenus::SlotOfKey(int key, int primary, int secondary) const
{
    if (key < 0 || key >= KeyCount()) return -1;
    const int mode = m_keys[static_cast<size_t>(key)].mode;
    int slot = key;
    // Static keys and menu 0 use the key's own slot. Example: primary keys 2, 5 and 7 make pages
    // three wide, and key 5 has rank 1, so primary menu 2 puts it at kPrimaryFirst + 3 + 1.
    if (mode == kPrimaryMenuKey && primary != 0)
        slot = kPrimaryFirst + (primary - 1) * m_primaryKeys + RankInGroup(key, mode);
    else if (mode == kSecondaryMenuKey && secondary != 0)
        slot = kSecondaryFirst + (secondary - 1) * m_secondaryKeys + RankInGroup(key, mode);
    // Returns -1 for any slot outside the tables.
    return slot >= 0 && slot < kMenuSlots ? slot : -1;
}

void CLcdMenus::StoreKeys(int primary, int secondary)
{
    // Every key's mode goes into its own keyValue2 entry. A menu of -1 skips that group's keys.
    for (int k = 0; k < KeyCount(); ++k) {
        const LcdKey& key = m_keys[static_cast<size_t>(k)];
        m_panel.keyValue2[static_cast<size_t>(k)] = key.mode;
        const bool skip =
            (key.mode == kPrimaryMenuKey && primary == -1) || (key.mode == kSecondaryMenuKey && secondary == -1);
        const int slot = skip ? -1 : SlotOfKey(k, primary, secondary);
        if (slot < 0) continue;
        const auto s = static_cast<size_t>(slot);
        m_panel.keyType[s] = key.function;
        m_panel.keyValue[s] = key.value;
        // A key that is not custom keeps its stored legend text.
        m_panel.keyLegendCustom[s] = key.custom ? 1 : 0;
        if (key.custom) m_panel.keyLegend[s] = key.customText;
        // Menu slots also record the key's mode in keyValue2.
        if (slot != k) m_panel.keyValue2[s] = key.mode;
    }
}

void CLcdMenus::ShowMenuKeys(int primary, int secondary)
{
    // Modes are reread from keyValue2 first, so a mode that ChangeMode wrote there takes effect
    // here.
    for (int k = 0; k < KeyCount(); ++k)
        m_keys[static_cast<size_t>(k)].mode = m_panel.keyValue2[static_cast<size_t>(k)];
    m_shownPrimary = primary;
    m_shownSecondary = secondary;
    for (int k = 0; k < KeyCount(); ++k) {
        LcdKey& key = m_keys[static_cast<size_t>(k)];
        const int slot = SlotOfKey(k, primary, secondary);
        const Entry e = slot >= 0 ? ReadEntry(m_panel, slot) : Entry{};
        key.function = e.function;
        key.value = e.value;
        key.custom = e.custom != 0;
        // Legend text is loaded only for custom keys; other keys get an empty customText.
        key.customText = key.custom ? e.legend : std::string();
    }
}

void CLcdMenus::SelectMenus(int primary, int secondary)
{
    // Out-of-range menus are ignored, and nothing is stored.
    if (primary < 0 || primary >= m_primaryCount || secondary < 0 || secondary >= m_secondaryCount) return;
    // The shown keys are saved before the others load; swapping these two calls would lose unsaved
    // edits.
    StoreKeys(m_shownPrimary, m_shownSecondary);
    ShowMenuKeys(primary, secondary);
}

void CLcdMenus::Clear()
{
    StoreKeys(m_shownPrimary, m_shownSecondary);
    for (int k = 0; k < KeyCount(); ++k) {
        // Static keys keep their definitions. Each menu key's slot for the shown menus is emptied,
        // including its own slot when menu 0 is shown.
        if (m_keys[static_cast<size_t>(k)].mode == kStaticKey) continue;
        const int slot = SlotOfKey(k, m_shownPrimary, m_shownSecondary);
        if (slot >= 0) WriteEntry(m_panel, slot, Entry{});
    }
    ShowMenuKeys(m_shownPrimary, m_shownSecondary);
}

bool CLcdMenus::MenuShortcut(int function, int value)
{
    int primary = m_shownPrimary, secondary = m_shownSecondary;
    // A menu-function key jumps to its menu when the value is in range. Any other function stores
    // and reshows the same menus and still returns true.
    if (function == kPrimaryMenuFunction) {
        if (value < 0 || value >= m_primaryCount) return false;
        primary = value;
    } else if (function == kSecondaryMenuFunction) {
        if (value < 0 || value >= m_secondaryCount) return false;
        secondary = value;
    }
    StoreKeys(m_shownPrimary, m_shownSecondary);
    ShowMenuKeys(primary, secondary);
    return true;
}

void CLcdMenus::Reshow()
{
    // Pushes m_keys to the panel, then reloads them, so changed modes are picked up.
    StoreKeys(m_shownPrimary, m_shownSecondary);
    ShowMenuKeys(m_shownPrimary, m_shownSecondary);
}

void CLcdMenus::RemoveMenuColumn(bool primary, int key)
{
    const Area area = AreaOf(primary);
    const int mode = primary ? kPrimaryMenuKey : kSecondaryMenuKey;
    // ChangeMode counts the groups before calling this, so n is the width after the key has left,
    // and the old page width was n + 1.
    const int n = primary ? m_primaryKeys : m_secondaryKeys;
    const int column = RankInGroup(key, mode);
    const int oldPage = n + 1;
    std::vector<Entry> packed;
    packed.reserve(static_cast<size_t>(area.size));
    // Drops the key's column from every page and packs the rest toward the area start; resize pads
    // the end with empty entries. Example: width 3, column 1 turns a0 b0 c0 a1 b1 c1 into a0 c0 a1
    // c1.
    for (int i = 0; i < area.size; ++i)
        if (i % oldPage != column) packed.push_back(ReadEntry(m_panel, area.first + i));
    packed.resize(static_cast<size_t>(area.size));
    for (int i = 0; i < area.size; ++i)
        WriteEntry(m_panel, area.first + i, packed[static_cast<size_t>(i)]);
}

int CLcdMenus::InsertMenuColumn(bool primary, int key, bool dryRun)
{
    const Area area = AreaOf(primary);
    const int mode = primary ? kPrimaryMenuKey : kSecondaryMenuKey;
    // n counts the joining key. It is at least 1, so the modulo below never divides by zero.
    const int n = std::max(1, primary ? m_primaryKeys : m_secondaryKeys);
    const int column = RankInGroup(key, mode);
    std::vector<Entry> spread(static_cast<size_t>(area.size));
    int next = 0;
    // Opens an empty column at the key's rank on every page and shifts the old entries after it.
    // Old entries beyond area.size positions fall off the end.
    for (int i = 0; i < area.size; ++i)
        if (i % n != column) {
            spread[static_cast<size_t>(i)] = ReadEntry(m_panel, area.first + next);
            ++next;
        }
    // What the old pages held for existing menus and does not reach the new group's menus is lost.
    const int most = primary ? kMaxPrimaryMenus : kMaxSecondaryMenus;
    const int oldPage = n - 1;
    // Old entries below `kept` land in menus under the new width; non-empty ones from `kept` up to
    // oldInUse are counted. Example: 10 slots, width 2 growing to 3, column 0, with `most` not
    // limiting. Then oldInUse = (6 - 1) * 2 = 10, newInUse = min(10, 9) = 9 and kept = 6, so old
    // entries 6 to 9 are checked.
    const int oldInUse = oldPage == 0 ? 0 : (MenuCount(oldPage, area.size, most) - 1) * oldPage;
    const int newInUse = std::min(area.size, (MenuCount(n, area.size, most) - 1) * n);
    int kept = 0;
    for (int i = 0; i < newInUse; ++i)
        kept += i % n != column ? 1 : 0;
    int dropped = 0;
    for (int j = kept; j < oldInUse && j < area.size; ++j)
        if (!ReadEntry(m_panel, area.first + j).IsEmpty()) ++dropped;
    // A dry run only counts; nothing is written.
    if (!dryRun)
        for (int i = 0; i < area.size; ++i)
            WriteEntry(m_panel, area.first + i, spread[static_cast<size_t>(i)]);
    return dropped;
}

bool CLcdMenus::ChangeMode(int key, int mode)
{
    // Returns false when IsModeEnabled is false, the key is out of range, or the mode lies outside
    // kStaticKey to kSecondaryMenuKey.
    if (!IsModeEnabled() || key < 0 || key >= KeyCount() || mode < kStaticKey || mode > kSecondaryMenuKey) return false;
    LcdKey& changed = m_keys[static_cast<size_t>(key)];
    const int old = changed.mode;
    // Setting a key to the mode it already has changes nothing and reports false.
    if (old == mode) return false;

    // Count the groups as they will be, and see what joining the new group would cost before anything moves.
    changed.mode = mode;
    CountMenuKeys();
    if (mode != kStaticKey) {
        const bool primary = mode == kPrimaryMenuKey;
        // The dry run reads the area as it stands; leaving the other group does not touch this one.
        const int dropped = InsertMenuColumn(primary, key, true);
        if (dropped > 0) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "Adding this key to the %s menus leaves no room for %d stored menu entries, which would be "
                          "lost.\nChange the key's mode anyway?",
                          primary ? "primary" : "secondary", dropped);
            // Declining restores the old mode and counts; no entries have moved yet.
            if (fw::MessageBox(text, fw::Buttons::YesNo, fw::Icon::Warning) != fw::Answer::Yes) {
                changed.mode = old;
                CountMenuKeys();
                return false;
            }
        }
    }
    // Slot `key` keeps the key's menu-1 definition in every case. A mode outside the three (a damaged file) puts
    // the key in no group, so leaving it moves no other key's menus.
    if (old == kPrimaryMenuKey || old == kSecondaryMenuKey) RemoveMenuColumn(old == kPrimaryMenuKey, key);
    if (mode != kStaticKey) InsertMenuColumn(mode == kPrimaryMenuKey, key);
    // Only the mode is written here. ShowMenuKeys reads it back from keyValue2 when the keys are
    // next loaded.
    m_panel.keyValue2[static_cast<size_t>(key)] = mode;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------

CMenuNames::CMenuNames(const CPanel& panel, int primaryCount, int secondaryCount)
    : m_panel(panel), m_primaryCount(primaryCount), m_secondaryCount(secondaryCount), m_primary(panel.menuNames),
      m_secondary(panel.secondaryMenuNames)
{
    // The editor opens on the primary menus.
    SelectMenuType(0);
}

const std::array<const char*, 2>& CMenuNames::MenuTypeItems()
{
    static const std::array<const char*, 2> items{"Primary Menu", "Secondary Menu"};
    return items;
}

void CMenuNames::SelectMenuType(int type)
{
    // Any type other than 1 means primary.
    m_type = type == 1 ? 1 : 0;
    KeyChoiceList list;
    // menuKind 1 lists primary menus and 2 lists secondary ones. The texts come from m_panel's
    // names, not the copies edited here, and the list index is the menu number.
    CKeyFunctionList::FillMenuCombo(m_panel, &list, m_type == 0 ? 1 : 2,
                                    m_type == 0 ? m_primaryCount : m_secondaryCount, 0);
    m_numberItems = std::move(list.texts);
    // Changing the type returns to the first menu.
    m_number = 0;
}

void CMenuNames::SelectMenuNumber(int number)
{
    const int limit = m_type == 0 ? static_cast<int>(m_primary.size()) : static_cast<int>(m_secondary.size());
    // A number outside either the name table or the listed menus leaves the current number
    // unchanged.
    if (number >= 0 && number < limit && number < static_cast<int>(m_numberItems.size())) m_number = number;
}

const std::string& CMenuNames::Name() const
{
    return m_type == 0 ? m_primary[static_cast<size_t>(m_number)] : m_secondary[static_cast<size_t>(m_number)];
}

void CMenuNames::SetName(const std::string& name)
{
    (m_type == 0 ? m_primary[static_cast<size_t>(m_number)] : m_secondary[static_cast<size_t>(m_number)]) = name;
}

void CMenuNames::CopyNamesToPanel(CPanel& panel) const
{
    // Both edited tables are copied back together; until this call the panel keeps its old names.
    panel.menuNames = m_primary;
    panel.secondaryMenuNames = m_secondary;
}

} // namespace epanels

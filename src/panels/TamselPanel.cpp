/*
 * Builds the Tamsel key page on the shared menu key page. It supplies the descriptor, the slot
 * arithmetic of keys marked "Key changed by Menu", the two menu lists, and the repacking of menu
 * slots when a marking changes. The markings of the 16 own keys are kept in the buttons'
 * keyValue2, and menuKeyCount, keySlotCount and shownMenu decide which record slot a button edits.
 * Switching menus stores the shown keys before reloading them, and every marking change rebuilds
 * the lists and returns to the own layout. The Ethernet controls and menu numbering use helpers of
 * the shared page.
 */
#include "panels/TamselPanel.h"

#include "framework/Profile.h"
#include "model/PanelTypes.h"
#include "panels/KeyTypes.h"
#include "panels/LcdMenus.h"

using namespace fw;
using namespace model;

namespace panels {

namespace {

ClassicPageDescriptor MakeTamselDescriptor()
{
    // The descriptor starts from the shared key-type list settings, and only the family, key
    // layout and copy kinds are set here.
    ClassicPageDescriptor d = CMenuKeyPage::KeyTypeListDescriptor();
    d.family = "Tamsel";
    d.keys = CTamselPanel::kKeys;
    d.columns = 4;
    d.copyKind = CTamselPanel::kKind;
    // The keypads of the other menu pages share the key-type list, so their menus paste here as well.
    d.pasteKinds = {panel_type::kTamsel, panel_type::kElbric, panel_type::kFennow, panel_type::kHollin};
    return d;
}

} // namespace

const ClassicPageDescriptor& CTamselPanel::TamselDescriptor()
{
    // The function-local static is built once, on first use, and then shared.
    static const ClassicPageDescriptor descriptor = MakeTamselDescriptor();
    return descriptor;
}

CTamselPanel::CTamselPanel(CDaventorDoc* doc, int variant) : CMenuKeyPage(doc, TamselDescriptor(), variant, 256)
{
    // Without the window the page walks every slot the generation has; OnInitExtras narrows it to the menus shown.
    keySlotCount = m_generation >= 8.0 ? CPanel::kKeySlots : 256;
}

int CTamselPanel::MenuCount() const
{
    // Menus are counted over the slots after the 16 own keys, and the lists add one entry for the
    // own layout. Example: 256 slots with 4 marked keys give 60 menus. With no marked key there
    // are none.
    return menuKeyCount > 0 ? (keySlotCount - kKeys) / menuKeyCount : 0;
}

void CTamselPanel::RecountMenuKeys()
{
    menuKeyCount = 0;
    for (const KeyButton& key : keyButtons)
        menuKeyCount += key.keyValue2 ? 1 : 0;
}

int CTamselPanel::SlotOfKey(int key) const
{
    return SlotOfKey(key, shownMenu);
}

int CTamselPanel::SlotOfKey(int key, int menu) const
{
    // In the own layout (menu 0), and for an unmarked key, the button edits its own slot.
    if (menu <= 0 || !keyButtons[static_cast<size_t>(key)].keyValue2) return key;
    int j = 0;
    // j is the key's position among the marked keys. Example: with keys 0, 2 and 5 marked, key 5
    // in menu 2 uses slot 16 + 3 + 2 = 21.
    for (int k = 0; k < key; ++k)
        j += keyButtons[static_cast<size_t>(k)].keyValue2 ? 1 : 0;
    const int slot = kKeys + (menu - 1) * menuKeyCount + j;
    // Never reach into the slots of a layout the page does not show.
    return slot < keySlotCount ? slot : -1;
}

void CTamselPanel::FillMenuLists()
{
    // MenuCount() + 1 entries are built, entry 0 being the own layout.
    FillMenuList(kLcdMenuKeyCode, MenuCount() + 1, configureMenuItems, menuItems);
}

// ---------------------------------------------------------------------------------------------------------------
// Window time

void CTamselPanel::OnInitExtras()
{
    // With the window open, newer generations use 512 slots.
    keySlotCount = m_generation >= 8.0 ? 512 : 256;
    // On an all-marked frame every key is forced to be marked before the buttons copy the
    // markings.
    if (workingPanel.frameUse == kFrameUseAllMarked)
        for (int k = 0; k < kKeys; ++k)
            workingPanel.keyValue2[static_cast<size_t>(k)] = 1;
    for (int k = 0; k < kKeys; ++k)
        keyButtons[static_cast<size_t>(k)].keyValue2 = workingPanel.keyValue2[static_cast<size_t>(k)] ? 1 : 0;
    RecountMenuKeys();
    FillMenuLists();
    shownMenu = previousMenu = 0;
    // LCD frames get no automatic legends, and all-marked frames lock the marking.
    autoLegend = workingPanel.frameUse != kFrameUseLcd;
    keyChangedByMenuEnabled = workingPanel.frameUse != kFrameUseAllMarked;
    InitEthernet();
}

void CTamselPanel::Extras(std::vector<PageExtra>& out) const
{
    PageExtra configure = MakeExtra(kConfigureMenu, PageExtra::Kind::Combo, PageExtra::Place::Key, "configureMenuCombo",
                                    "Configure Menu");
    configure.items = configureMenuItems;
    configure.selection = shownMenu;
    out.push_back(configure);
    PageExtra changed = MakeExtra(kKeyChangedByMenu, PageExtra::Kind::Check, PageExtra::Place::Key,
                                  "keyChangedByMenuCheck", "Key changed by Menu");
    changed.checked = keyChangedByMenuChecked;
    changed.enabled = keyChangedByMenuEnabled;
    out.push_back(changed);
    AddEthernetExtras(out);
}

void CTamselPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    // Ethernet ids are handled by the shared helper and stop here.
    if (OnEthernetExtra(id, checked, text)) return;
    if (id == kConfigureMenu) OnShownMenuChanged(item);
    if (id == kKeyChangedByMenu) OnKeyChangedByMenu(checked);
}

// ---------------------------------------------------------------------------------------------------------------
// Keys and menus

void CTamselPanel::OnKeySetFocus(int key)
{
    CClassicKeyPage::OnKeySetFocus(key);
    if (KeyButton* button = Button(currentKey)) keyChangedByMenuChecked = button->keyValue2 != 0;
}

void CTamselPanel::ToggleChangedByMenu(KeyButton& key)
{
    // A toggle is ignored while the marking is locked.
    if (keyChangedByMenuEnabled) OnKeyChangedByMenu(!key.keyValue2);
}

void CTamselPanel::OnShownMenuChanged(int menu)
{
    // The range check comes first, so a bad index changes nothing.
    if (menu < 0 || menu >= static_cast<int>(configureMenuItems.size())) return;
    previousMenu = shownMenu;
    // The keys are stored while shownMenu still names the old menu, so that the edits reach that
    // menu's slots.
    StoreKeysToPanel();
    shownMenu = menu;
    keyChangedByMenuEnabled = workingPanel.frameUse != kFrameUseAllMarked && shownMenu == 0;
    ReloadShownKeys();
}

void CTamselPanel::RepackMenus(bool marked, int column, int oldCount)
{
    std::vector<int>& type = workingPanel.keyType;
    std::vector<int>& value = workingPanel.keyValue;
    std::vector<std::string>& legend = workingPanel.keyLegend;
    auto move = [&](int from, int to) {
        const size_t f = static_cast<size_t>(from), t = static_cast<size_t>(to);
        type[t] = type[f];
        value[t] = value[f];
        legend[t] = legend[f];
    };
    // The newly marked key's own definition seeds its new column in every menu.
    const KeyButton& key = keyButtons[static_cast<size_t>(currentKey)];
    if (marked) {
        // Widening: walk backwards so that no old slot is overwritten before it is read.
        const int now = menuKeyCount + 1;
        const int menus = (keySlotCount - kKeys) / now;
        for (int m = menus; m >= 1; --m)
            for (int c = now; c >= 1; --c) {
                const int to = kKeys + (m - 1) * now + (c - 1);
                if (c == column) {
                    const size_t t = static_cast<size_t>(to);
                    type[t] = CodeOf(key.keyType);
                    value[t] = key.keyValue;
                    legend[t] = key.keyLegend;
                } else if (oldCount > 0) {
                    const int oc = c < column ? c : c - 1;
                    move(kKeys + (m - 1) * oldCount + (oc - 1), to);
                }
            }
    } else {
        // column is 0-based here, and every destination is at or before its source, so a forward
        // walk is safe. oldCount is at least 2, because the last marked key cannot be unmarked.
        const int now = oldCount - 1;
        // The extra block covers a partly filled last block, and the check on from stops at the
        // end of the slots.
        const int blocks = (keySlotCount - kKeys) / oldCount + 1;
        for (int m = 1; m <= blocks; ++m) {
            int to = kKeys + (m - 1) * now;
            for (int c = 0; c < oldCount; ++c) {
                const int from = kKeys + (m - 1) * oldCount + c;
                if (from >= keySlotCount) break;
                if (c == column) continue;
                move(from, to++);
            }
        }
    }
}

void CTamselPanel::OnKeyChangedByMenu(bool checked)
{
    KeyButton* key = Button(currentKey);
    if (!key || !keyChangedByMenuEnabled) return;
    if (!checked && menuKeyCount <= 1 && key->keyValue2) {
        // The last marked key stays marked: a menu needs at least one key.
        keyChangedByMenuChecked = true;
        return;
    }
    if ((key->keyValue2 != 0) == checked) return;
    // The menu slots are re-packed whenever the marking changes (not only for LCD panels), so that showing a
    // menu never writes into the next menu's slots.
    int before = 0;
    // before gives the 1-based new column when marking and the 0-based old column when unmarking.
    for (int k = 0; k < currentKey; ++k)
        before += keyButtons[static_cast<size_t>(k)].keyValue2 ? 1 : 0;
    // The old count is captured before the marking changes, because the repack needs both layouts.
    const int oldCount = menuKeyCount;
    key->keyValue2 = checked ? 1 : 0;
    keyChangedByMenuChecked = checked;
    if (shownMenu == 0) RepackMenus(checked, checked ? before + 1 : before, oldCount);
    RecountMenuKeys();
    FillMenuLists();
    // The lists are rebuilt for the new menu count, and the view returns to the own layout.
    shownMenu = previousMenu = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Without the window

void CTamselPanel::ReadKeyUse(CPanel& panel, const std::string& model)
{
    if (panel.frameUse == kFrameUseLcd) {
        // Every key changes with the menu, and the LCD colours take their defaults.
        for (int k = 0; k < kKeys; ++k)
            panel.keyValue2[static_cast<size_t>(k)] = 1;
        PutLcdColours(panel);
    }
    fw::Profile& profile = fw::Profile::Default();
    // "EMPTY" is the fallback when the model has no KeyUse entry, and then the 16 own keys are
    // cleared.
    const std::string keyUse = profile.GetString(model, "KeyUse", "EMPTY");
    if (keyUse == "EMPTY")
        for (int s = 0; s < kKeys; ++s)
            panel.keyType[static_cast<size_t>(s)] = 0;
    else
        ReadKeyUseLine(keyUse, panel.keyType, 0, 16);
    const std::string keyUse16 = profile.GetString(model, "KeyUse16", "EMPTY");
    if (keyUse16 == "EMPTY") {
        // Without a KeyUse16 line, each 16-slot block gets the LCD menu key in its last slot (31,
        // 47 and so on).
        for (int s = kKeys; s < keySlotCount; ++s)
            panel.keyType[static_cast<size_t>(s)] = s % 16 == 15 ? kLcdMenuKeyCode : 0;
    } else {
        // The 16 codes read into slots 16 to 31 are copied into every later block below 256.
        // Example: slot 40 takes slot 24's code.
        ReadKeyUseLine(keyUse16, panel.keyType, kKeys, 16);
        for (int s = 32; s < 256 && s < keySlotCount; ++s)
            panel.keyType[static_cast<size_t>(s)] = panel.keyType[static_cast<size_t>(16 + s % 16)];
    }
}

void CTamselPanel::NumberNewKeys(CPanel& panel)
{
    // Numbered keys of an LCD panel get no legend; the other panels' take the LCD legend of what they name.
    const bool lcd = panel.frameUse == kFrameUseLcd;
    // Slots from 16 are numbered in blocks of 16. All-marked frames number legends over every
    // slot, and the others only below slot 32.
    NumberMenuSlots(panel, kKeys, 16, panel.frameUse == kFrameUseAllMarked ? keySlotCount : 32, !lcd);
}

} // namespace panels

/*
 * Builds the Tamsel key page on the classic key page and adds an LCD menu system, the two menu
 * lists behind the Configure Menu combo and the menu value combo, and the optional Ethernet
 * controls. The "changed by menu" marking of the 16 own keys is kept in each button's keyValue2
 * and, once stored, in the working panel's first 16 keyValue2 entries. menuKeyCount, keySlotCount
 * and shownMenu together decide which record slot a button edits. Changing a marking repacks every
 * menu's slots, and switching menus stores the shown keys before reloading them. The last section
 * fills a new panel record with no window open.
 */
#include "panels/TamselKeyPage.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "panels/KeyTypes.h"
#include "panels/LcdProperty.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace panels {

namespace {

// These key-type codes are tested directly by the menu logic. ClassOfTableCode checks them only
// after the table-based predicates, so the first match wins.
constexpr int kMenuCode = 14;
constexpr int kLastMenuCode = 2;
constexpr int kSalvoCode = 20;

// A menu item longer than 9 characters shows only what follows its number ("Menu 03: " is nine).
std::string MenuCaptionPart(const std::string& item)
{
    // Example: "Menu 03: Cameras" gives "Cameras", and at most 10 characters are taken. Items of
    // nine characters or fewer, such as "Menu 03", come back whole.
    return item.size() > 9 ? item.substr(9, 10) : item;
}

std::string Flattened(std::string text)
{
    FlattenButtonText(text);
    return text;
}

std::string TwoDigits(int n)
{
    char buffer[16];
    // %2.2d pads to two digits, so 3 becomes "03".
    std::snprintf(buffer, sizeof buffer, "%2.2d", n);
    return buffer;
}

KeyClass ClassOfTableCode(int code)
{
    if (IsSourceKeyType(code, false)) return KeyClass::Source;
    if (IsDestinationKeyType(code, false)) return KeyClass::Destination;
    if (IsLevelKeyType(code, false)) return KeyClass::Level;
    if (IsPanelLockKeyType(code, false)) return KeyClass::PanelLock;
    if (IsLockKeyType(code, false)) return KeyClass::Lock;
    if (code == kMenuCode) return KeyClass::Menu;
    if (code == kLastMenuCode) return KeyClass::LastMenu;
    if (code == kSalvoCode) return KeyClass::Salvo;
    if (IsNumberKeyType(code, false)) return KeyClass::Number;
    if (IsPresetTextKeyType(code, false)) return KeyClass::PresetText;
    return KeyClass::None;
}

ClassicPageDescriptor MakeTamselDescriptor()
{
    ClassicPageDescriptor d;
    d.family = "Tamsel";
    // There is one descriptor row per key-type table row, in table order, so a row index also
    // indexes d.types.
    for (int row = 0; row < kKeyTypeRows; ++row) {
        const KeyTypeRow& r = KeyTypeTable(row);
        d.types.push_back({r.name, r.code, r.caption, r.autoLegend, ClassOfTableCode(r.code)});
    }
    d.keys = CTamselPanel::kKeys;
    d.columns = 4;
    d.copyKind = CTamselPanel::kKind;
    // The keypads of the other menu pages share the key-type list, so their menus paste here as well.
    d.pasteKinds = {14, 17, 18, 19};
    d.pasteNeedsCount = true;
    d.menuCopyButtons = true;
    d.lockItems = {"Sub-Panel Lock", "Destination Lock", "System Dest Lock"};
    d.captionWidth = 5;
    // Key-type codes above this value are not stored in the record.
    d.maxStoredCode = 140;
    d.typeChangeClearsLegend = true;
    d.shortcuts = {{'D', 11}, {'E', 22}, {'K', 1}, {'L', 12}, {'N', 0}, {'S', 10}};
    d.subPanelFromCode = 0;
    d.keyUseLines = {};
    d.newKeyLegend = NewKeyLegend::LcdLegend;
    return d;
}

} // namespace

const ClassicPageDescriptor& CTamselPanel::TamselDescriptor()
{
    // The function-local static is built once, on first use, and then shared by every page.
    static const ClassicPageDescriptor descriptor = MakeTamselDescriptor();
    return descriptor;
}

CTamselPanel::CTamselPanel(CDaventorDoc* doc, int variant) : CClassicKeyPage(doc, TamselDescriptor()), eVariant(variant)
{
    // Until OnInitExtras runs, the slot count covers every record slot for generation 8 and above,
    // or 256 for older generations.
    keySlotCount = m_generation >= 8.0 ? CPanel::kKeySlots : 256;
}

KeyClass CTamselPanel::ClassOfCode(int code) const
{
    // The predicates know codes the list has no row for (destinations 137 to 142).
    return ClassOfTableCode(code);
}

int CTamselPanel::MenuCount() const
{
    // Entry 0 of the lists is the page's own layout, so menus are counted only over the slots
    // after the 16 own keys. Example: 256 slots with 4 marked keys give (256 - 16) / 4 = 60 menus.
    // With no marked key there are none.
    return menuKeyCount > 0 ? (keySlotCount - kKeys) / menuKeyCount : 0;
}

void CTamselPanel::RecountMenuKeys()
{
    menuKeyCount = 0;
    // Only the first 16 buttons can be marked.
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
    // j is the key's position among the marked keys. Example: with keys 0, 2 and 5 marked
    // (menuKeyCount 3), key 5 in menu 2 has j = 2 and uses slot 16 + 1 * 3 + 2 = 21.
    for (int k = 0; k < key; ++k)
        j += keyButtons[static_cast<size_t>(k)].keyValue2 ? 1 : 0;
    const int slot = kKeys + (menu - 1) * menuKeyCount + j;
    // Never reach into the slots of a layout the page does not show.
    return slot < keySlotCount ? slot : -1;
}

const std::vector<std::string>& CTamselPanel::Items(ValueControl control) const
{
    // The Menu value combo lists this page's menu entries rather than the base class's items.
    return control == ValueControl::Menu ? menuItems : CClassicKeyPage::Items(control);
}

std::string CTamselPanel::ItemText(ValueControl control, int value) const
{
    const std::string text = CClassicKeyPage::ItemText(control, value);
    return control == ValueControl::Menu ? MenuCaptionPart(text) : text;
}

std::string CTamselPanel::LoadedLegend(std::string legend) const
{
    // The break matches the descriptor's caption width of 5.
    BreakAfterFiveChars(legend);
    return legend;
}

std::string CTamselPanel::MenuEntry(int i) const
{
    std::string menuName;
    // The search takes the first menu key that points at menu i and has a legend. It is bounded by
    // both slot counts, so it never indexes past the record.
    for (int s = 0; s < keySlotCount && s < CPanel::kKeySlots; ++s) {
        const size_t slot = static_cast<size_t>(s);
        if (workingPanel.keyType[slot] == kMenuCode && workingPanel.keyValue[slot] == i &&
            !workingPanel.keyLegend[slot].empty()) {
            menuName = Flattened(workingPanel.keyLegend[slot]);
            break;
        }
    }
    // Example: menu index 2 with the legend "Cams" gives "03: Cams", and without a named key it
    // gives "03".
    return menuName.empty() ? TwoDigits(i + 1) : TwoDigits(i + 1) + ": " + menuName;
}

void CTamselPanel::FillMenuLists()
{
    configureMenuItems.clear();
    menuItems.clear();
    // One entry more than MenuCount, because entry 0 stands for the own layout.
    const int entries = MenuCount() + 1;
    for (int i = 0; i < entries; ++i) {
        configureMenuItems.push_back(MenuEntry(i));
        // Each value-combo item is the configure entry with "Menu " in front, so both lists share
        // indices.
        menuItems.push_back("Menu " + configureMenuItems.back());
    }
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
    // LCD frames get no automatic legends.
    autoLegend = workingPanel.frameUse != kFrameUseLcd;
    // The marking cannot be changed on an all-marked frame.
    keyChangedByMenuEnabled = workingPanel.frameUse != kFrameUseAllMarked;
    // The Ethernet variant always starts with Ethernet on and the IP edit enabled, showing the
    // record's address.
    if (eVariant) {
        useEthernet = true;
        workingPanel.useEthernet = 1;
        ipEditEnabled = true;
        ipText = workingPanel.ipAddress;
    }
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
    PageExtra ethernet =
        MakeExtra(kUseEthernet, PageExtra::Kind::Check, PageExtra::Place::Panel, "useEthernetCheck", "Use Ethernet");
    ethernet.checked = useEthernet;
    // The Use Ethernet check is shown only on the Ethernet variant and is disabled whenever it is
    // shown, so there it stays checked.
    ethernet.visible = eVariant != 0;
    ethernet.enabled = eVariant == 0;
    out.push_back(ethernet);
    PageExtra ip = MakeExtra(kIpAddress, PageExtra::Kind::Edit, PageExtra::Place::Panel, "ipAddressEdit", "IP Address");
    ip.text = ipText;
    ip.visible = eVariant != 0;
    ip.enabled = ipEditEnabled;
    out.push_back(ip);
}

void CTamselPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    switch (id) {
    case kConfigureMenu:
        OnShownMenuChanged(item);
        break;
    case kKeyChangedByMenu:
        OnKeyChangedByMenu(checked);
        break;
    case kUseEthernet:
        OnUseEthernet(checked);
        break;
    case kIpAddress:
        // IP text is accepted only while the edit is enabled.
        if (ipEditEnabled) ipText = text;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void CTamselPanel::OnKeySetFocus(int key)
{
    CClassicKeyPage::OnKeySetFocus(key);
    // The check box mirrors the marking of the key that just took focus.
    if (KeyButton* button = Button(currentKey)) keyChangedByMenuChecked = button->keyValue2 != 0;
}

void CTamselPanel::ValueChosen(KeyButton& key, ValueControl control, const std::string& text)
{
    // Menu items are cut down to their caption part before the base class uses them.
    CClassicKeyPage::ValueChosen(key, control, control == ValueControl::Menu ? MenuCaptionPart(text) : text);
}

bool CTamselPanel::OnOwnShortcut(KeyButton& key, int code)
{
    const int typeCode = CodeOf(key.keyType);
    auto showMenuOfKey = [&]() {
        if (typeCode == kMenuCode)
            ShowMenuOf(key.keyValue);
        else if (typeCode == kLastMenuCode)
            ShowMenuOf(previousMenu);
    };
    // 'T' toggles the marking only in the own layout and only where it is allowed. The handled
    // codes return true and anything else returns false.
    switch (code) {
    case 'T':
        if (shownMenu == 0 && keyChangedByMenuEnabled) OnKeyChangedByMenu(!key.keyValue2);
        return true;
    case 'M':
        if (typeCode == kMenuCode || typeCode == kLastMenuCode) {
            showMenuOfKey();
        } else {
            const int menuRow = KeyTypeRowOfCode(kMenuCode);
            // key.keyType holds a row of the key-type list, so the menu code is turned into its
            // row before comparing. An existing menu key is left as it is.
            if (menuRow != key.keyType) ChangeType(key, menuRow, true);
        }
        return true;
    case kDoubleClick:
        showMenuOfKey();
        return true;
    default:
        return false;
    }
}

void CTamselPanel::ShowMenuOf(int menu)
{
    // Out-of-range menus are ignored, which also covers an unset previousMenu.
    if (menu < 0 || menu >= static_cast<int>(configureMenuItems.size())) return;
    OnShownMenuChanged(menu);
}

void CTamselPanel::OnLegendChanged(const std::string& text)
{
    CClassicKeyPage::OnLegendChanged(text);
    KeyButton* key = Button(currentKey);
    // Only a menu key's legend renames a menu.
    if (!key || CodeOf(key->keyType) != kMenuCode) return;
    const int v = key->keyValue;
    if (v < 0 || v >= static_cast<int>(configureMenuItems.size())) return;
    const std::string flat = Flattened(text);
    // Example: with key value 2 and the text "Cams", the entries become "03: Cams" and "Menu 03:
    // Cams", and the caption becomes "Cams".
    const std::string entry = flat.empty() ? TwoDigits(v + 1) : TwoDigits(v + 1) + ": " + flat;
    configureMenuItems[static_cast<size_t>(v)] = entry;
    menuItems[static_cast<size_t>(v)] = "Menu " + entry;
    key->caption = Wrapped(MenuCaptionPart(menuItems[static_cast<size_t>(v)]));
}

void CTamselPanel::PasteParkedKey()
{
    CClassicKeyPage::PasteParkedKey();
    if (ControlOf(parkedKey.keyType) != ValueControl::Menu) return;
    int& v = parkedKey.keyValue;
    // After a menu key is pasted, the parked key moves on to the next menu, so repeated pastes
    // point at successive menus. It stops at the last entry.
    if (v + 1 < static_cast<int>(menuItems.size())) {
        ++v;
        parkedKey.caption = Wrapped(MenuCaptionPart(menuItems[static_cast<size_t>(v)]));
    }
}

bool CTamselPanel::PastesInto(int key, int type) const
{
    (void)type;
    // In a menu view an unmarked key maps to its own slot (see SlotOfKey), so only marked keys
    // take pastes there.
    return shownMenu == 0 || keyButtons[static_cast<size_t>(key)].keyValue2;
}

// ---------------------------------------------------------------------------------------------------------------
// Menus

void CTamselPanel::StoreKeysToPanel()
{
    CClassicKeyPage::StoreKeysToPanel();
    // The markings go into the first 16 keyValue2 entries, where OnInitExtras reads them back.
    for (int k = 0; k < kKeys; ++k)
        workingPanel.keyValue2[static_cast<size_t>(k)] = keyButtons[static_cast<size_t>(k)].keyValue2;
}

void CTamselPanel::OnShownMenuChanged(int menu)
{
    // The range check comes first, so a bad index changes nothing.
    if (menu < 0 || menu >= static_cast<int>(configureMenuItems.size())) return;
    previousMenu = shownMenu;
    // The shown keys are stored while shownMenu still names the old menu, so that SlotOfKey sends
    // the edits to the old menu's slots.
    StoreKeysToPanel();
    shownMenu = menu;
    keyChangedByMenuEnabled = workingPanel.frameUse != kFrameUseAllMarked && shownMenu == 0;
    LoadKeys();
    if (KeyButton* key = Button(currentKey)) {
        typeSelection = key->keyType;
        // The type combo and value controls follow the focused key in the newly loaded layout.
        ShowValueControls(*key);
    }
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
        // menuKeyCount is still the old count here, because the caller recounts after the repack.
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
        // Here column is 0-based, and every destination is at or before its source, so a forward
        // walk is safe. Example: with oldCount 3 and column 1, block 1 keeps 16 and moves 18 to
        // 17, and block 2 moves 19 to 18 and 21 to 19.
        const int now = oldCount - 1;
        // The extra block covers a partly filled last block, and the check on from stops at the
        // end of the slots. oldCount is at least 2 here, because the last marked key cannot be
        // unmarked.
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
    // before counts the marked keys ahead of this one. It gives the 1-based new column when
    // marking and the 0-based old column when unmarking.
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
// Ethernet, leaving and saving

void CTamselPanel::OnUseEthernet(bool checked)
{
    useEthernet = checked;
    ipEditEnabled = checked;
    // Turning Ethernet off clears the address.
    if (!checked) ipText.clear();
}

bool CTamselPanel::OnKillActive()
{
    // Leaving the page is refused first on a failed address check, then on a bad IP, then on the
    // LCD legend limit.
    if (!CheckAddress()) return false;
    if (eVariant && useEthernet) {
        uint8_t bytes[4] = {};
        // The address must parse into four bytes and must not be 255.255.255.255.
        const bool valid =
            TextToIpBytes(ipText, bytes) && !(bytes[0] == 255 && bytes[1] == 255 && bytes[2] == 255 && bytes[3] == 255);
        if (!valid) {
            fw::MessageBox("The IP address you have entered is not valid. Please enter a valid IP address");
            focusedControl = ValueControl::None;
            // On a bad IP, focus moves to the IP edit.
            ipFocused = true;
            return false;
        }
    }
    // The keys are stored before the legend check, so the check sees the current keys.
    StoreKeysToPanel();
    if (workingPanel.frameUse == kFrameUseLcd && m_doc &&
        workingPanel.CheckLcdLegendLimit(m_doc->GetRouterVersion()) == 1)
        return false;
    return true;
}

void CTamselPanel::SaveToPanel()
{
    if (!m_opened || !targetPanel) return;
    // The IP text is kept only for the Ethernet variant with Ethernet on.
    if (!(eVariant && useEthernet)) ipText.clear();
    CClassicKeyPage::SaveToPanel();
}

void CTamselPanel::SaveExtras()
{
    // The record's address and Ethernet flag follow the same rule as SaveToPanel.
    if (eVariant && useEthernet) {
        workingPanel.ipAddress = ipText;
        workingPanel.useEthernet = 1;
    } else {
        workingPanel.ipAddress.clear();
        workingPanel.useEthernet = 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Without the window

void CTamselPanel::InitLcdDefaults(CPanel& panel) const
{
    for (int k = 0; k < kKeys; ++k)
        panel.keyValue2[static_cast<size_t>(k)] = 1;
    const LcdColourTable colours = ReadLcdColourDefaults(true);
    // The LCD colour defaults are written to keyValue2 entries starting at slot 200.
    for (int i = 0; i < kLcdColourSlots; ++i)
        panel.keyValue2[static_cast<size_t>(200 + i)] = colours[static_cast<size_t>(i)];
}

void CTamselPanel::ReadKeyUse(CPanel& panel, const std::string& model)
{
    if (panel.frameUse == kFrameUseLcd) InitLcdDefaults(panel);
    fw::Profile& profile = fw::Profile::Default();
    // "EMPTY" is the fallback when the model has no KeyUse entry.
    const std::string keyUse = profile.GetString(model, "KeyUse", "EMPTY");
    if (keyUse == "EMPTY")
        for (int s = 0; s < kKeys; ++s)
            panel.keyType[static_cast<size_t>(s)] = 0;
    else
        ReadKeyUseLine(keyUse, panel.keyType, 0, 16);
    const std::string keyUse16 = profile.GetString(model, "KeyUse16", "EMPTY");
    if (keyUse16 == "EMPTY") {
        for (int s = kKeys; s < keySlotCount; ++s)
            panel.keyType[static_cast<size_t>(s)] = s % 16 == 15 ? kMenuCode : 0;
    } else {
        ReadKeyUseLine(keyUse16, panel.keyType, kKeys, 16);
        // The 16 codes read into slots 16 to 31 are copied into every later block below 256.
        // Example: slot 40 takes slot 24's code.
        for (int s = 32; s < 256 && s < keySlotCount; ++s)
            panel.keyType[static_cast<size_t>(s)] = panel.keyType[static_cast<size_t>(16 + s % 16)];
    }
}

void CTamselPanel::NumberNewKeys(CPanel& panel)
{
    const int sources = SourceCount();
    const int destinations = DestinationCount();
    const bool lcd = panel.frameUse == kFrameUseLcd;
    int source = 0, destination = 0, level = 0, menu = 0;
    // The counters run across all slots, so sources, destinations and levels are numbered in slot
    // order. Once a table runs out, the extra keys become type 0.
    for (int s = 0; s < keySlotCount; ++s) {
        const size_t slot = static_cast<size_t>(s);
        // The menu counter starts again in each 16-slot block.
        if (s % 16 == 0) menu = 0;
        panel.keyValue[slot] = 0;
        int& type = panel.keyType[slot];
        std::string& legend = panel.keyLegend[slot];
        const KeyClass cls = ClassOfCode(type);
        if (cls == KeyClass::Source) {
            if (source < sources) {
                legend = lcd ? "" : NameForNewKey(cls, source);
                panel.keyValue[slot] = source++;
            } else {
                type = 0;
            }
        } else if (cls == KeyClass::Destination) {
            if (destination < destinations) {
                legend = lcd ? "" : NameForNewKey(cls, destination);
                panel.keyValue[slot] = destination++;
            } else {
                type = 0;
            }
        } else if (cls == KeyClass::Level) {
            if (level < CDaventorDoc::kLevelCount && LevelInUse(level)) {
                legend = lcd ? "" : NameForNewKey(cls, level);
                panel.keyValue[slot] = level++;
            } else {
                type = 0;
            }
        } else if (type == kMenuCode) {
            // A menu value equal to the block's index is skipped. Example: in slots 16 to 31
            // (block 1) the first menu key gets 0 and the next one gets 2.
            if (menu == s / 16) ++menu;
            // Only 16 menu values (0 to 15) are given out, and further menu keys become type 0.
            if (menu >= 16) {
                type = 0;
            } else {
                panel.keyValue[slot] = menu++;
                // Only all-marked frames, or the first 32 slots, get a "Menu NN" legend.
                if (panel.frameUse == kFrameUseAllMarked || s < 32) {
                    char text[32];
                    std::snprintf(text, sizeof text, "Menu\r\n %2d ", panel.keyValue[slot] + 1);
                    legend = text;
                }
            }
        } else {
            // Any other key takes the automatic legend of its type's table row.
            legend = KeyTypeTable(KeyTypeRowOfCode(type)).autoLegend;
        }
    }
}

} // namespace panels

/*
 * Menu key page for the LCD keypads with primary and secondary menus, built on CMenuKeyPage and
 * carrying its Ethernet extras. A key button's keyValue2 holds its mode, and the LcdMenuGeometry
 * maps each button to a record slot from the modes and the shown primary and secondary menus.
 * FillMenuCombos rebuilds the menu lists from the working panel through FillMenuList. The
 * secondary menu and end-stop lists join the common value-list handling through ValueListOf,
 * MenuList and MenuValues. Switching menus stores the shown keys before reloading, and a mode
 * change stores them, repacks the menu slots, refills the lists and reloads.
 */
#include "panels/ElbricPanel.h"

#include "model/DaventorDoc.h"
#include "model/PanelTypes.h"
#include "panels/KeyTypes.h"
#include "util/Legends.h"

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

constexpr int kMenuCode = kLcdMenuKeyCode;
constexpr int kSecondaryCode = kLcdSecondaryMenuKeyCode;
const KeyColour kMenuColour{128, 128, 0};

// The Elbric-24 arranges its 32 buttons in three rows: keys 0 to 7 with 8 and 9 set apart to their right, keys 10
// to 17, and keys 18 to 25 with 26 to 31 to their right.
std::vector<std::pair<int, int>> Elbric24Positions()
{
    std::vector<std::pair<int, int>> positions;
    for (int k = 0; k < 32; ++k) {
        // Pairs are (row, column). The +1 and -17 leave column 8 empty, so key 8 sits in column 9
        // of row 0 and key 26 in column 9 of row 2.
        if (k < 8)
            positions.emplace_back(0, k);
        else if (k < 10)
            positions.emplace_back(0, k + 1);
        else if (k < 18)
            positions.emplace_back(1, k - 10);
        else if (k < 26)
            positions.emplace_back(2, k - 18);
        else
            positions.emplace_back(2, k - 17);
    }
    return positions;
}

ClassicPageDescriptor MakeDescriptor(int keys, int modelKeys)
{
    // Only the 24-key model gets custom positions. A count of 48 picks the Hollin copy kind and
    // the shorter paste list.
    ClassicPageDescriptor d = CMenuKeyPage::KeyTypeListDescriptor();
    d.family = keys == 48 ? "Elbric-48" : "Elbric";
    // Secondary menu keys wear the menu colours.
    d.types[static_cast<size_t>(KeyTypeRowOfCode(kSecondaryCode))].colour = kMenuColour;
    d.keys = keys;
    d.columns = 16;
    if (modelKeys == 24) d.keyPositions = Elbric24Positions();
    d.copyKind = keys == 48 ? panel_type::kHollin : panel_type::kElbric;
    d.pasteKinds =
        keys == 48
            ? std::vector<int>{panel_type::kTamsel, panel_type::kElbric, panel_type::kFennow, panel_type::kHollin}
            : std::vector<int>{panel_type::kTamsel,  panel_type::kElbric,  panel_type::kFennow, panel_type::kHollin,
                               panel_type::kTamselE, panel_type::kHollinE, panel_type::kFennowE};
    return d;
}

const ClassicPageDescriptor& LcdDescriptor(int keys, int modelKeys)
{
    static const ClassicPageDescriptor elbric32 = MakeDescriptor(32, 32);
    static const ClassicPageDescriptor elbric24 = MakeDescriptor(32, 24);
    static const ClassicPageDescriptor hollin = MakeDescriptor(48, 48);
    // A key count of 48 takes precedence over modelKeys; all three descriptors are built once and
    // live for the whole run.
    return keys == 48 ? hollin : modelKeys == 24 ? elbric24 : elbric32;
}

} // namespace

CElbricPanel::CElbricPanel(CDaventorDoc* doc, int keys, int modelKeys, int variant)
    : CMenuKeyPage(doc, LcdDescriptor(keys, modelKeys), variant, 512), modelKeyCount(modelKeys)
{
    // keySlotCount is recomputed from the generation set by the base constructor, replacing the
    // 512 given to the base. It must be set before the geometry, which takes it as its third
    // value.
    keySlotCount = LcdSlotCount(m_generation);
    m_geometry = {keys, keys, keySlotCount};
}

std::unique_ptr<CElbricPanel> CElbricPanel::ForModel(CDaventorDoc* doc, const std::string& model)
{
    if (model == "Elbric-32") return std::make_unique<CElbricPanel>(doc, 32, 32);
    // The Elbric-24 shares the 32-key layout with a model key count of 24. Unknown model names
    // give nullptr.
    if (model == "Elbric-24") return std::make_unique<CElbricPanel>(doc, 32, 24);
    if (model == "Elbric-48") return std::make_unique<CElbricPanel>(doc, 48, 48);
    return nullptr;
}

std::vector<int> CElbricPanel::Modes() const
{
    // Index k is the mode of button k, the order the geometry expects.
    std::vector<int> modes;
    for (const KeyButton& key : keyButtons)
        modes.push_back(key.keyValue2);
    return modes;
}

int CElbricPanel::SlotOfKey(int key) const
{
    // The same key maps to a different slot after any mode change or menu switch.
    return m_geometry.SlotOfKey(Modes(), key, shownMenu, shownSecondaryMenu);
}

std::string CElbricPanel::SecondaryCaption(int value) const
{
    // Any value outside secondaryValueItems gives an empty caption.
    if (value < 0 || static_cast<size_t>(value) >= secondaryValueItems.size()) return {};
    return MenuCaptionPart(secondaryValueItems[static_cast<size_t>(value)]);
}

std::string CElbricPanel::LoadedCaption(KeyButton& key)
{
    if (CodeOf(key.keyType) == kSecondaryCode) {
        const std::string text = SecondaryCaption(key.keyValue);
        // An empty caption is returned unwrapped.
        return text.empty() ? text : Wrapped(text);
    }
    return CClassicKeyPage::LoadedCaption(key);
}

void CElbricPanel::FillMenuCombos()
{
    std::vector<int> modes = Modes();
    // With no key in mode 1 one column is assumed; the panel records that in the slot after its keys.
    if (std::count(modes.begin(), modes.end(), kLcdPrimaryMode) == 0)
        workingPanel.keyValue2[static_cast<size_t>(m_geometry.base)] = 1;
    // FillMenuList fills both the named list and its value-combo list for the given code.
    FillMenuList(kMenuCode, m_geometry.PrimaryEntries(modes), configureMenuItems, menuItems);
    // Without a key in mode 2 the secondary lists are hidden and keep their items.
    const int secondary = m_geometry.SecondaryEntries(modes);
    if (secondary > 0) FillMenuList(kSecondaryCode, secondary, secondaryMenuItems, secondaryValueItems);
    // With an empty primary list, the clamp makes shownMenu -1.
    shownMenu = std::min(shownMenu, static_cast<int>(configureMenuItems.size()) - 1);
    if (secondary == 0)
        shownSecondaryMenu = 0;
    else
        shownSecondaryMenu = std::min(shownSecondaryMenu, secondary - 1);
}

std::vector<std::string>* CElbricPanel::MenuList(int code)
{
    // Only the secondary code is redirected, to the secondary lists; other codes keep the base
    // lists.
    return code == kSecondaryCode ? &secondaryMenuItems : CMenuKeyPage::MenuList(code);
}

// Same split as MenuList, for the value-combo lists.
std::vector<std::string>* CElbricPanel::MenuValues(int code)
{
    return code == kSecondaryCode ? &secondaryValueItems : CMenuKeyPage::MenuValues(code);
}

int CElbricPanel::ValueListOf(const KeyButton& key) const
{
    const int code = CodeOf(key.keyType);
    // Gives the id of the extra that serves as the key's value list. A result of 0 means the
    // common value lists handle the key.
    if (code == kSecondaryCode) return kSecondaryMenuValue;
    if (IsEndStopKeyType(code, false)) return kEndStop;
    return 0;
}

void CElbricPanel::FillEndStops(const KeyButton& key)
{
    const int code = CodeOf(key.keyType);
    if (!IsEndStopKeyType(code, false)) return;
    endStopItems = {"No End Stop"};
    // Codes 47 and 48 list destinations; other end-stop codes list sources. Item 0 is "No End
    // Stop", so key value n above 0 names entry n-1.
    const bool destinations = code == 47 || code == 48;
    const std::vector<std::string>& names = Items(destinations ? ValueControl::Destination : ValueControl::Source);
    endStopItems.insert(endStopItems.end(), names.begin(), names.end());
}

// ---------------------------------------------------------------------------------------------------------------
// Window time

void CElbricPanel::OnInitExtras()
{
    // Keys beyond the page's buttons have no mode; a mode other than 1 or 2 is static.
    const std::vector<int> modes = LcdKeyModes(workingPanel, m_geometry);
    for (size_t k = 0; k < keyButtons.size(); ++k)
        keyButtons[k].keyValue2 = modes[k];
    // Opening starts on the panel's own keys. lastSecondaryMenu of -1 makes the first new
    // secondary key take menu 0.
    shownMenu = shownSecondaryMenu = previousMenu = 0;
    lastSecondaryMenu = -1;
    autoLegend = false;
    modeEnabled = workingPanel.frameUse != 0;
    FillMenuCombos();
    // Ethernet state is set up after the menus.
    InitEthernet();
}

void CElbricPanel::Extras(std::vector<PageExtra>& out) const
{
    PageExtra configure = MakeExtra(kConfigureMenu, PageExtra::Kind::Combo, PageExtra::Place::Key, "configureMenuCombo",
                                    "Configure Menu");
    configure.items = configureMenuItems;
    configure.selection = shownMenu;
    out.push_back(configure);
    PageExtra secondary = MakeExtra(kSecondaryMenu, PageExtra::Kind::Combo, PageExtra::Place::Key, "secondaryMenuCombo",
                                    "Secondary Menu");
    secondary.items = secondaryMenuItems;
    secondary.selection = shownSecondaryMenu;
    // The secondary combo is visible only while the geometry counts secondary keys for the current
    // modes.
    secondary.visible = m_geometry.SecondaryKeys(Modes()) > 0;
    out.push_back(secondary);
    PageExtra mode = MakeExtra(kMode, PageExtra::Kind::Combo, PageExtra::Place::Key, "modeCombo", "Mode");
    // Only the true 32-key model gets the shorter mode captions.
    if (m_descriptor.keys == 32 && modelKeyCount == 32)
        mode.items = {"Static", "Changed by Primary Menu", "Changed by Sec. Menu "};
    else
        mode.items = {"Static", "Changed by Menu (Primary)", "Changed by Secondary Menu "};
    const KeyButton* key =
        currentKey >= 0 && currentKey < KeyCount() ? &keyButtons[static_cast<size_t>(currentKey)] : nullptr;
    mode.selection = key ? key->keyValue2 : 0;
    mode.enabled = modeEnabled;
    out.push_back(mode);
    const int code = key ? CodeOf(key->keyType) : 0;
    PageExtra secondaryValue =
        MakeExtra(kSecondaryMenuValue, PageExtra::Kind::Combo, PageExtra::Place::Key, "secondaryMenuValueCombo");
    secondaryValue.items = secondaryValueItems;
    // A value past the list end gives selection -1, leaving nothing selected.
    secondaryValue.selection = key && key->keyValue < static_cast<int>(secondaryValueItems.size()) ? key->keyValue : -1;
    secondaryValue.visible = code == kSecondaryCode;
    out.push_back(secondaryValue);
    PageExtra endStop = MakeExtra(kEndStop, PageExtra::Kind::Combo, PageExtra::Place::Key, "endStopCombo");
    endStop.items = endStopItems;
    endStop.selection = key && key->keyValue < static_cast<int>(endStopItems.size()) ? key->keyValue : -1;
    endStop.visible = IsEndStopKeyType(code, false) != 0;
    out.push_back(endStop);
    // The Ethernet extras always follow the five menu combos.
    AddEthernetExtras(out);
}

void CElbricPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    // Ethernet extras are offered the event first; only ids they do not take reach the menu
    // switch.
    if (OnEthernetExtra(id, checked, text)) return;
    switch (id) {
    case kConfigureMenu:
        OnShownMenuChanged(item, shownSecondaryMenu);
        break;
    case kSecondaryMenu:
        OnShownMenuChanged(shownMenu, item);
        break;
    case kMode:
        OnMenuModeChanged(item);
        break;
    case kSecondaryMenuValue:
        OnSecondaryMenuValueChanged(item);
        break;
    case kEndStop:
        OnEndStopChanged(item);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void CElbricPanel::OnKeySetFocus(int key)
{
    CClassicKeyPage::OnKeySetFocus(key);
    if (KeyButton* button = Button(currentKey)) FillEndStops(*button);
}

void CElbricPanel::OnRightPressed(int key)
{
    KeyButton* button = Button(key);
    // Only the current key opens its own list; every other press goes to the base.
    const int list = button && key == currentKey ? ValueListOf(*button) : 0;
    if (list == 0) {
        CClassicKeyPage::OnRightPressed(key);
        return;
    }
    // The secondary menu and end-stop lists move under the key as the common value lists do.
    if (droppedExtra == list && !typeDropped) return;
    // The end stops are refreshed and any earlier drop is restored before this list is marked as
    // dropped under the key.
    FillEndStops(*button);
    RestoreDroppedCombo();
    droppedExtra = list;
    droppedUnderKey = key;
}

void CElbricPanel::ShowKey(KeyButton& key)
{
    // End stops are refilled for every key type before it is shown.
    FillEndStops(key);
    if (CodeOf(key.keyType) != kSecondaryCode) {
        CClassicKeyPage::ShowKey(key);
        return;
    }
    // A secondary menu key is named after the secondary menu it opens, as a menu key after its menu.
    SetColours(key);
    ShowValueControls(key);
    const std::string text = SecondaryCaption(key.keyValue);
    if (!text.empty()) {
        // With autoLegend on, the legend changes only when LegendFromText yields one.
        if (autoLegend)
            if (std::optional<std::string> legend = LegendFromText(key, text, false)) SetLegend(key, *legend);
        key.caption = Wrapped(text);
    } else {
        key.caption = TypeOf(key.keyType).caption;
        if (autoLegend) SetLegend(key, TypeOf(key.keyType).autoLegend);
    }
}

void CElbricPanel::ChangeType(KeyButton& key, int index, bool byShortcut)
{
    CClassicKeyPage::ChangeType(key, index, byShortcut);
    if (CodeOf(key.keyType) != kSecondaryCode) return;
    // Each new secondary key takes the menu after the last one used. Example: with two items, keys
    // get 0 and 1, and a third keeps the base's value.
    if (lastSecondaryMenu + 1 < static_cast<int>(secondaryValueItems.size())) {
        key.keyValue = ++lastSecondaryMenu;
        ShowKey(key);
    }
}

void CElbricPanel::OnSecondaryMenuValueChanged(int item)
{
    RestoreDroppedCombo();
    KeyButton* key = Button(currentKey);
    if (!key || CodeOf(key->keyType) != kSecondaryCode) return;
    key->keyValue = item;
    // The next secondary key made through ChangeType follows this menu.
    lastSecondaryMenu = item;
    const std::string text = SecondaryCaption(item);
    // A secondary menu's caption is whole: the menu pages' cut of their menu list items must not apply to it.
    CClassicKeyPage::ValueChosen(*key, ValueControl::Menu, text); // NOLINT(bugprone-parent-virtual-call)
}

void CElbricPanel::OnEndStopChanged(int item)
{
    RestoreDroppedCombo();
    // The end stop is the key's value only: caption and legend stay those of its type.
    if (KeyButton* key = Button(currentKey)) key->keyValue = item;
}

bool CElbricPanel::OnOwnShortcut(KeyButton& key, int code)
{
    if (code == '1') {
        // The secondary menu and end-stop lists drop down in place as the common value lists do.
        const int list = ValueListOf(key);
        // Keys without their own list leave '1' to the base.
        if (list == 0) return false;
        FillEndStops(key);
        // Setting openedExtra and returning true consumes the shortcut.
        openedExtra = list;
        return true;
    }
    // All other shortcuts go to CMenuKeyPage.
    return CMenuKeyPage::OnOwnShortcut(key, code);
}

bool CElbricPanel::OpenMenuOfKey(const KeyButton& key)
{
    // Secondary keys switch only the secondary menu, keeping the primary one. An out-of-range
    // value is ignored but still reported as handled.
    if (CodeOf(key.keyType) != kSecondaryCode) return CMenuKeyPage::OpenMenuOfKey(key);
    const int menu = key.keyValue;
    if (menu >= 0 && menu < static_cast<int>(secondaryMenuItems.size())) OnShownMenuChanged(shownMenu, menu);
    return true;
}

void CElbricPanel::ToggleChangedByMenu(KeyButton& key)
{
    // A key in mode 2 becomes static as well; the list need not be enabled.
    OnMenuModeChanged(key.keyValue2 == kLcdStaticMode ? kLcdPrimaryMode : kLcdStaticMode);
}

// ---------------------------------------------------------------------------------------------------------------
// Menus

void CElbricPanel::OnShownMenuChanged(int primary, int secondary)
{
    if (primary < 0 || primary >= static_cast<int>(configureMenuItems.size())) return;
    const int secondaries = m_geometry.SecondaryEntries(Modes());
    if (secondary < 0 || (secondaries > 0 ? secondary >= secondaries : secondary != 0)) return;
    previousMenu = shownMenu;
    // The keys are stored while the old menus are shown, since SlotOfKey depends on them;
    // otherwise they would land in the new menu's slots.
    StoreKeysToPanel();
    shownMenu = primary;
    shownSecondaryMenu = secondary;
    // Modes can be edited only on menu 0 and with frameUse set.
    modeEnabled = workingPanel.frameUse != 0 && shownMenu == 0;
    ReloadShownKeys();
    if (KeyButton* key = Button(currentKey)) FillEndStops(*key);
}

void CElbricPanel::OnMenuModeChanged(int mode)
{
    KeyButton* key = Button(currentKey);
    // Modes out of range, or equal to the current mode, are ignored.
    if (!key || mode < kLcdStaticMode || mode > kLcdSecondaryMode || mode == key->keyValue2) return;
    // Modes change only while the panel's own keys are shown, so that every key's own slot is on its button.
    if (shownMenu != 0) return;
    // The keys shown (some of a secondary menu) reach their slots before the menus move.
    StoreKeysToPanel();
    const std::vector<int> before = Modes();
    key->keyValue2 = mode;
    const std::vector<int> after = Modes();
    // The before and after modes let RepackLcdMenus move the menu slots to the new layout; the
    // key's mode is then written to its record index.
    RepackLcdMenus(workingPanel, m_geometry, before, after);
    workingPanel.keyValue2[static_cast<size_t>(currentKey)] = mode;
    // The view returns to the panel's own keys, and the lists are rebuilt before the keys are
    // loaded.
    shownMenu = previousMenu = 0;
    FillMenuCombos();
    LoadKeys();
    typeSelection = key->keyType;
    ShowValueControls(*key);
}

// ---------------------------------------------------------------------------------------------------------------
// Without the window

void CElbricPanel::ReadKeyUse(CPanel& panel, const std::string& model)
{
    ReadLcdKeyUse(panel, model, m_descriptor.keys, modelKeyCount);
}

void CElbricPanel::NumberNewKeys(CPanel& panel)
{
    const int keys = m_descriptor.keys;
    // The menu limit is 10 with 48 keys, 21 on the Elbric-24 and 16 on the Elbric-32. The fourth
    // argument is twice the layout key count, 64 or 96.
    const int menuLimit = keys == 48 ? 10 : modelKeyCount == 24 ? 21 : 16;
    NumberMenuSlots(panel, keys, menuLimit, 2 * keys, false);
}

} // namespace panels

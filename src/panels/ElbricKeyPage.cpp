/*
 * Specialises the classic key page for the LCD keypads with primary and secondary menus. A key
 * button's keyValue2 holds its mode, and the LcdMenuGeometry built in the constructor maps each
 * button to a record slot from those modes and the shown primary and secondary menus.
 * FillMenuCombos rebuilds the menu name lists from the working panel. Switching menus stores the
 * shown keys before loading the others, while a mode change stores them, repacks the menu slots,
 * refills the lists and reloads. Extras builds the combos from these fields, and OnExtra routes
 * their changes back.
 */
#include "panels/ElbricKeyPage.h"

#include "model/DaventorDoc.h"
#include "panels/KeyTypes.h"
#include "panels/TamselKeyPage.h"
#include "util/Legends.h"

#include <algorithm>

namespace panels {

namespace {

constexpr int kMenuCode = kLcdMenuKeyCode;
constexpr int kSecondaryCode = kLcdSecondaryMenuKeyCode;
constexpr int kLastMenuCode = kLcdLastMenuKeyCode;
// Colour given to the secondary menu key type in the key-type list.
const KeyColour kMenuColour{128, 128, 0};

// A menu item longer than 9 characters shows only what follows its number ("Menu 03: " is nine).
std::string MenuCaptionPart(const std::string& item)
{
    // Example: "Menu 03: Stage lights up" gives "Stage ligh", because substr keeps at most ten
    // characters after the ninth. An item of nine characters or fewer is returned whole.
    return item.size() > 9 ? item.substr(9, 10) : item;
}

ClassicPageDescriptor MakeDescriptor(int keys)
{
    // Starts from the Tamsel descriptor and overrides the family, key count, 16 columns, and the
    // copy and paste kinds. A count of 48 picks the 48-key values; any other count picks the
    // 32-key ones.
    ClassicPageDescriptor d = CTamselPanel::TamselDescriptor();
    d.family = keys == 48 ? "Elbric-48" : "Elbric";
    // Secondary menu keys wear the menu colours.
    d.types[static_cast<size_t>(KeyTypeRowOfCode(kSecondaryCode))].colour = kMenuColour;
    d.keys = keys;
    d.columns = 16;
    d.copyKind = keys == 48 ? 19 : 17;
    d.pasteKinds = keys == 48 ? std::vector<int>{14, 17, 18, 19} : std::vector<int>{14, 17, 18, 19, 24, 26, 35};
    return d;
}

const ClassicPageDescriptor& LcdDescriptor(int keys)
{
    // Both descriptors are built once, on first call, and live for the whole run, so the reference
    // handed to the base stays valid. Any key count other than 48 gets the 32-key descriptor.
    static const ClassicPageDescriptor elbric = MakeDescriptor(32);
    static const ClassicPageDescriptor hollin = MakeDescriptor(48);
    return keys == 48 ? hollin : elbric;
}

} // namespace

CElbricPanel::CElbricPanel(CDaventorDoc* doc, int keys, int modelKeys)
    : CClassicKeyPage(doc, LcdDescriptor(keys)), modelKeyCount(modelKeys)
{
    // The slot count comes from m_generation as set by the base constructor. It must be set before
    // the geometry, which takes it as its third value.
    keySlotCount = LcdSlotCount(m_generation);
    m_geometry = {keys, keys, keySlotCount};
}

std::unique_ptr<CElbricPanel> CElbricPanel::ForModel(CDaventorDoc* doc, const std::string& model)
{
    if (model == "Elbric-32") return std::make_unique<CElbricPanel>(doc, 32, 32);
    // The Elbric-24 gets the 32-key layout with a model key count of 24. Unknown model names give
    // nullptr.
    if (model == "Elbric-24") return std::make_unique<CElbricPanel>(doc, 32, 24);
    if (model == "Elbric-48") return std::make_unique<CElbricPanel>(doc, 48, 48);
    return nullptr;
}

KeyClass CElbricPanel::ClassOfCode(int code) const
{
    // The predicates know destination codes the list has no row for (137 to 142).
    if (IsSourceKeyType(code, false)) return KeyClass::Source;
    // Source is tested before destination, so a code that both predicates accept is classed as a
    // source.
    if (IsDestinationKeyType(code, false)) return KeyClass::Destination;
    return CClassicKeyPage::ClassOfCode(code);
}

std::vector<int> CElbricPanel::Modes() const
{
    // Index k is the mode of key button k, which is the order the geometry's functions expect.
    std::vector<int> modes;
    for (const KeyButton& key : keyButtons)
        modes.push_back(key.keyValue2);
    return modes;
}

int CElbricPanel::SlotOfKey(int key) const
{
    // The slot depends on every key's mode and on both shown menus, so the same key maps to a
    // different slot after any mode change or menu switch.
    return m_geometry.SlotOfKey(Modes(), key, shownMenu, shownSecondaryMenu);
}

const std::vector<std::string>& CElbricPanel::Items(ValueControl control) const
{
    // Only the Menu control is redirected, to the "Menu "-prefixed list; every other control keeps
    // the base list.
    return control == ValueControl::Menu ? menuItems : CClassicKeyPage::Items(control);
}

std::string CElbricPanel::ItemText(ValueControl control, int value) const
{
    const std::string text = CClassicKeyPage::ItemText(control, value);
    // Menu texts lose their leading nine characters through MenuCaptionPart; other controls keep
    // the base text unchanged.
    return control == ValueControl::Menu ? MenuCaptionPart(text) : text;
}

std::string CElbricPanel::LoadedLegend(std::string legend) const
{
    // The legend is taken by value so the five-character break can be applied in place and the
    // result returned.
    BreakAfterFiveChars(legend);
    return legend;
}

std::string CElbricPanel::SecondaryCaption(int value) const
{
    // Any value outside secondaryValueItems, negative ones included, gives an empty caption, which
    // callers treat as having no secondary menu name.
    if (value < 0 || static_cast<size_t>(value) >= secondaryValueItems.size()) return {};
    return MenuCaptionPart(secondaryValueItems[static_cast<size_t>(value)]);
}

std::string CElbricPanel::LoadedCaption(KeyButton& key)
{
    if (CodeOf(key.keyType) == kSecondaryCode) {
        const std::string text = SecondaryCaption(key.keyValue);
        // An empty caption is returned as it is rather than passed through Wrapped.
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
    // The primary list gets as many entries as the geometry allows for the current modes, and each
    // entry also gets a "Menu " copy for the value combo.
    configureMenuItems = LcdMenuEntries(workingPanel, keySlotCount, kMenuCode, m_geometry.PrimaryEntries(modes));
    menuItems.clear();
    for (const std::string& entry : configureMenuItems)
        menuItems.push_back("Menu " + entry);
    const int secondary = m_geometry.SecondaryEntries(modes);
    // With no secondary entries, both secondary lists keep whatever items they already had.
    if (secondary > 0) {
        secondaryMenuItems = LcdMenuEntries(workingPanel, keySlotCount, kSecondaryCode, secondary);
        secondaryValueItems.clear();
        for (const std::string& entry : secondaryMenuItems)
            secondaryValueItems.push_back("Menu " + entry);
    }
    // The shown menus are clamped into the rebuilt lists. An empty primary list makes shownMenu
    // -1, and no secondary entries resets the secondary menu to 0.
    shownMenu = std::min(shownMenu, static_cast<int>(configureMenuItems.size()) - 1);
    if (secondary == 0)
        shownSecondaryMenu = 0;
    else
        shownSecondaryMenu = std::min(shownSecondaryMenu, secondary - 1);
}

void CElbricPanel::FillEndStops(const KeyButton& key)
{
    // Keys of any other type leave endStopItems as it was.
    const int code = CodeOf(key.keyType);
    if (!IsEndStopKeyType(code, false)) return;
    endStopItems = {"No End Stop"};
    // Codes 47 and 48 list destinations; any other end-stop code lists sources. Item 0 is "No End
    // Stop", so a key value n above 0 names entry n-1 of that list.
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
    // The modes vector is indexed by button, so it must have at least as many entries as
    // keyButtons.
    for (size_t k = 0; k < keyButtons.size(); ++k)
        keyButtons[k].keyValue2 = modes[k];
    // Opening always starts on the panel's own keys. lastSecondaryMenu of -1 makes the first new
    // secondary key take menu 0.
    shownMenu = shownSecondaryMenu = previousMenu = 0;
    lastSecondaryMenu = -1;
    autoLegend = false;
    // Modes are editable only when the record's frameUse is nonzero.
    modeEnabled = workingPanel.frameUse != 0;
    FillMenuCombos();
}

void CElbricPanel::Extras(std::vector<PageExtra>& out) const
{
    // Builds five combos in a fixed order from the current state without changing it, so it can be
    // called again after any change to refresh the controls.
    PageExtra configure = MakeExtra(kConfigureMenu, PageExtra::Kind::Combo, PageExtra::Place::Key, "configureMenuCombo",
                                    "Configure Menu");
    configure.items = configureMenuItems;
    configure.selection = shownMenu;
    out.push_back(configure);
    PageExtra secondary = MakeExtra(kSecondaryMenu, PageExtra::Kind::Combo, PageExtra::Place::Key, "secondaryMenuCombo",
                                    "Secondary Menu");
    secondary.items = secondaryMenuItems;
    secondary.selection = shownSecondaryMenu;
    // The secondary menu combo is shown only while the geometry counts secondary keys for the
    // current modes.
    secondary.visible = m_geometry.SecondaryKeys(Modes()) > 0;
    out.push_back(secondary);
    PageExtra mode = MakeExtra(kMode, PageExtra::Kind::Combo, PageExtra::Place::Key, "modeCombo", "Mode");
    // Only the true 32-key model gets the shorter mode captions; the Elbric-24 and the 48-key
    // model share the longer ones.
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
    // A value past the end of the list gives selection -1, leaving the combo with nothing
    // selected.
    secondaryValue.selection = key && key->keyValue < static_cast<int>(secondaryValueItems.size()) ? key->keyValue : -1;
    secondaryValue.visible = code == kSecondaryCode;
    out.push_back(secondaryValue);
    PageExtra endStop = MakeExtra(kEndStop, PageExtra::Kind::Combo, PageExtra::Place::Key, "endStopCombo");
    endStop.items = endStopItems;
    endStop.selection = key && key->keyValue < static_cast<int>(endStopItems.size()) ? key->keyValue : -1;
    endStop.visible = IsEndStopKeyType(code, false) != 0;
    out.push_back(endStop);
}

void CElbricPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    (void)checked, (void)text;
    switch (id) {
    case kConfigureMenu:
        // Changing one menu combo keeps the other's shown menu as it is.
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
    // The end-stop list is refilled for currentKey as the base call left it.
    if (KeyButton* button = Button(currentKey)) FillEndStops(*button);
}

void CElbricPanel::ShowKey(KeyButton& key)
{
    // End stops are refilled first for every key type, so the combo matches the key before
    // anything else is shown.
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
        // With autoLegend on, the legend is replaced only when LegendFromText yields one from the
        // menu name.
        if (autoLegend)
            if (std::optional<std::string> legend = LegendFromText(key, text, false)) SetLegend(key, *legend);
        key.caption = Wrapped(text);
    } else {
        // Without a menu name, the caption and the automatic legend fall back to those of the
        // key's type.
        key.caption = TypeOf(key.keyType).caption;
        if (autoLegend) SetLegend(key, TypeOf(key.keyType).autoLegend);
    }
}

void CElbricPanel::ChangeType(KeyButton& key, int index, bool byShortcut)
{
    CClassicKeyPage::ChangeType(key, index, byShortcut);
    if (CodeOf(key.keyType) != kSecondaryCode) return;
    // Each new secondary key takes the menu after the last one used. Example: with three items,
    // successive keys get 0, 1 and 2, and a fourth keeps the value the base gave it.
    if (lastSecondaryMenu + 1 < static_cast<int>(secondaryValueItems.size())) {
        key.keyValue = ++lastSecondaryMenu;
        ShowKey(key);
    }
}

void CElbricPanel::ValueChosen(KeyButton& key, ValueControl control, const std::string& text)
{
    // Menu texts are cut to their caption part before the base applies them; other controls pass
    // through unchanged.
    CClassicKeyPage::ValueChosen(key, control, control == ValueControl::Menu ? MenuCaptionPart(text) : text);
}

void CElbricPanel::OnSecondaryMenuValueChanged(int item)
{
    // Any dropped combo is put back before the value changes.
    RestoreDroppedCombo();
    KeyButton* key = Button(currentKey);
    if (!key || CodeOf(key->keyType) != kSecondaryCode) return;
    key->keyValue = item;
    // Remembering the item makes the next secondary key created through ChangeType take the menu
    // after it.
    lastSecondaryMenu = item;
    const std::string text = SecondaryCaption(item);
    // The base ValueChosen is called directly with a caption that is already cut, so this class's
    // override does not cut it a second time.
    CClassicKeyPage::ValueChosen(*key, ValueControl::Menu, text);
}

void CElbricPanel::OnEndStopChanged(int item)
{
    RestoreDroppedCombo();
    // The end stop is the key's value only: caption and legend stay those of its type.
    if (KeyButton* key = Button(currentKey)) key->keyValue = item;
}

bool CElbricPanel::OnOwnShortcut(KeyButton& key, int code)
{
    const int typeCode = CodeOf(key.keyType);
    // Menu keys open their own menu, last-menu keys return to previousMenu, secondary keys open
    // their secondary menu, and every other type does nothing.
    auto showMenuOfKey = [&]() {
        if (typeCode == kMenuCode)
            ShowPrimaryMenu(key.keyValue);
        else if (typeCode == kLastMenuCode)
            ShowPrimaryMenu(previousMenu);
        else if (typeCode == kSecondaryCode)
            ShowSecondaryMenu(key.keyValue);
    };
    switch (code) {
    case 'T':
        // 'T' toggles between static and mode 1, and a mode-2 key becomes static. It acts only on
        // the panel's own keys, yet the shortcut is consumed in any case.
        if (shownMenu == 0) OnMenuModeChanged(key.keyValue2 == kLcdStaticMode ? kLcdPrimaryMode : kLcdStaticMode);
        return true;
    case 'M':
        // 'M' on a menu-type key opens its menu. On any other key it turns the key into a menu
        // key, unless the key already has that row.
        if (typeCode == kMenuCode || typeCode == kLastMenuCode || typeCode == kSecondaryCode) {
            showMenuOfKey();
        } else {
            const int menuRow = KeyTypeRowOfCode(kMenuCode);
            if (menuRow != key.keyType) ChangeType(key, menuRow, true);
        }
        return true;
    case kDoubleClick:
        // A double click only opens the key's menu; it never changes the key's type.
        showMenuOfKey();
        return true;
    case '1':
        if (typeCode == kSecondaryCode)
            openedList = ValueControl::None; // the secondary value combo is the model's own; the window shows it
        // Returning false lets the base handle '1' as well.
        return false;
    default:
        return false;
    }
}

void CElbricPanel::ShowPrimaryMenu(int menu)
{
    // Out-of-range menus are ignored.
    if (menu >= 0 && menu < static_cast<int>(configureMenuItems.size())) OnShownMenuChanged(menu, shownSecondaryMenu);
}

void CElbricPanel::ShowSecondaryMenu(int menu)
{
    if (menu >= 0 && menu < static_cast<int>(secondaryMenuItems.size())) OnShownMenuChanged(shownMenu, menu);
}

void CElbricPanel::OnLegendChanged(const std::string& text)
{
    CClassicKeyPage::OnLegendChanged(text);
    KeyButton* key = Button(currentKey);
    if (!key) return;
    const int code = CodeOf(key->keyType);
    if (code != kMenuCode && code != kSecondaryCode) return;
    // An edited legend renames the menu this key opens: the list entry and its "Menu " copy are
    // both rewritten, and the key's caption is refreshed from them.
    std::vector<std::string>& list = code == kMenuCode ? configureMenuItems : secondaryMenuItems;
    std::vector<std::string>& values = code == kMenuCode ? menuItems : secondaryValueItems;
    const int v = key->keyValue;
    // A value outside either list leaves the lists untouched; only the base's legend change
    // applies.
    if (v < 0 || v >= static_cast<int>(list.size()) || v >= static_cast<int>(values.size())) return;
    std::string flat = text;
    FlattenButtonText(flat);
    // The legend is flattened as button text before LcdMenuEntryText builds the entry for index v.
    const std::string entry = LcdMenuEntryText(v, flat);
    list[static_cast<size_t>(v)] = entry;
    values[static_cast<size_t>(v)] = "Menu " + entry;
    key->caption = Wrapped(MenuCaptionPart(values[static_cast<size_t>(v)]));
}

void CElbricPanel::PasteParkedKey()
{
    // After a paste, a parked menu or secondary key moves on to the next menu, so repeated pastes
    // make keys for consecutive menus. At the last menu the key stays on it.
    CClassicKeyPage::PasteParkedKey();
    const int code = CodeOf(parkedKey.keyType);
    if (code != kMenuCode && code != kSecondaryCode) return;
    const std::vector<std::string>& values = code == kMenuCode ? menuItems : secondaryValueItems;
    int& v = parkedKey.keyValue;
    if (v + 1 < static_cast<int>(values.size())) {
        ++v;
        parkedKey.caption = Wrapped(MenuCaptionPart(values[static_cast<size_t>(v)]));
    }
}

bool CElbricPanel::PastesInto(int key, int type) const
{
    (void)type;
    // On menu 0 every key accepts a paste; inside a menu only non-static keys do. The type is
    // ignored, and key must be a valid button index.
    return shownMenu == 0 || keyButtons[static_cast<size_t>(key)].keyValue2 != kLcdStaticMode;
}

// ---------------------------------------------------------------------------------------------------------------
// Menus

void CElbricPanel::StoreKeysToPanel()
{
    CClassicKeyPage::StoreKeysToPanel();
    // Each button's mode is written to record index k, the button's own index, whatever menu is
    // shown.
    for (size_t k = 0; k < keyButtons.size(); ++k)
        workingPanel.keyValue2[k] = keyButtons[k].keyValue2;
}

void CElbricPanel::OnShownMenuChanged(int primary, int secondary)
{
    // Out-of-range requests are ignored. With no secondary entries, only secondary menu 0 is
    // accepted.
    if (primary < 0 || primary >= static_cast<int>(configureMenuItems.size())) return;
    const int secondaries = m_geometry.SecondaryEntries(Modes());
    if (secondary < 0 || (secondaries > 0 ? secondary >= secondaries : secondary != 0)) return;
    // previousMenu keeps the menu being left, for last-menu keys to return to.
    previousMenu = shownMenu;
    // The keys must be stored while the old menus are still shown, because SlotOfKey depends on
    // shownMenu and shownSecondaryMenu. Storing after the switch would write them into the new
    // menu's slots.
    StoreKeysToPanel();
    shownMenu = primary;
    shownSecondaryMenu = secondary;
    // Modes can be edited only on the panel's own keys and with frameUse set.
    modeEnabled = workingPanel.frameUse != 0 && shownMenu == 0;
    LoadKeys();
    if (KeyButton* key = Button(currentKey)) {
        typeSelection = key->keyType;
        ShowValueControls(*key);
        FillEndStops(*key);
    }
}

void CElbricPanel::OnMenuModeChanged(int mode)
{
    KeyButton* key = Button(currentKey);
    // Modes outside the static-to-secondary range, or equal to the current mode, are ignored.
    if (!key || mode < kLcdStaticMode || mode > kLcdSecondaryMode || mode == key->keyValue2) return;
    // Modes change only while the panel's own keys are shown, so that every key's own slot is on its button.
    if (shownMenu != 0) return;
    // The keys shown (some of a secondary menu) reach their slots before the menus move.
    StoreKeysToPanel();
    // The modes before and after the change let RepackLcdMenus move the menu slots to the new
    // layout.
    const std::vector<int> before = Modes();
    key->keyValue2 = mode;
    const std::vector<int> after = Modes();
    RepackLcdMenus(workingPanel, m_geometry, before, after);
    // The new mode is written to the key's record index after the repack, so the record holds it
    // whatever the repack moved.
    workingPanel.keyValue2[static_cast<size_t>(currentKey)] = mode;
    // The view returns to the panel's own keys, and the lists are rebuilt for the new modes before
    // the keys are loaded from their new slots.
    shownMenu = previousMenu = 0;
    FillMenuCombos();
    LoadKeys();
    typeSelection = key->keyType;
    ShowValueControls(*key);
}

bool CElbricPanel::OnKillActive()
{
    // Leaving fails when the address check fails, or when the LCD legend limit check for the
    // router version returns 1. Keys are stored first so the limit check sees them, and with no
    // document that check is skipped.
    if (!CheckAddress()) return false;
    StoreKeysToPanel();
    return !(m_doc && workingPanel.CheckLcdLegendLimit(m_doc->GetRouterVersion()) == 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Without the window

void CElbricPanel::ReadKeyUse(CPanel& panel, const std::string& model)
{
    // The layout key count and the model's own key count are passed separately, so the Elbric-24
    // reads as 32 buttons with 24 keys.
    ReadLcdKeyUse(panel, model, m_descriptor.keys, modelKeyCount);
}

void CElbricPanel::NumberNewKeys(CPanel& panel)
{
    // Bit n is set for each level in use. Example: levels 0 and 2 in use give 5.
    int levels = 0;
    for (int n = 0; n < CDaventorDoc::kLevelCount; ++n)
        if (LevelInUse(n)) levels |= 1 << n;
    NumberLcdSlots(panel, m_descriptor.keys, modelKeyCount, keySlotCount, SourceCount(), DestinationCount(), levels);
}

} // namespace panels

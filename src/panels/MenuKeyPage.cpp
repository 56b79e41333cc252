/*
 * The key page shared by panels with LCD menus. Each key's type code is given a class, and a menu
 * key is tied to two parallel lists: "Configure Menu" entries and the same entries with "Menu " in
 * front. Editing a menu key's legend rewrites its entry in both lists, and M or a double click
 * opens the menu a key points to. The Ethernet state of the E variants lives in page fields from
 * InitEthernet until SaveExtras writes it to the working copy. NumberMenuSlots works on a panel
 * record alone, giving a new panel's keys their numbers, menus and legends.
 */
#include "panels/MenuKeyPage.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "panels/KeyTypes.h"
#include "panels/LcdMenus.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

constexpr int kSalvoCode = 20;

// A dotted IPv4 address the panel can be reached at; the all-ones broadcast address is none.
bool IsUsableIpAddress(const std::string& text)
{
    // TextToIpBytes must succeed, and the result must not be 255.255.255.255.
    uint8_t bytes[4] = {};
    return TextToIpBytes(text, bytes) && !(bytes[0] == 255 && bytes[1] == 255 && bytes[2] == 255 && bytes[3] == 255);
}

} // namespace

// The first predicate that holds decides, so this order settles the class of any code that more
// than one predicate accepts. Salvo is tested before the number and preset-text predicates.
KeyClass CMenuKeyPage::ClassOfTableCode(int code)
{
    if (IsSourceKeyType(code, false)) return KeyClass::Source;
    if (IsDestinationKeyType(code, false)) return KeyClass::Destination;
    if (IsLevelKeyType(code, false)) return KeyClass::Level;
    if (IsPanelLockKeyType(code, false)) return KeyClass::PanelLock;
    if (IsLockKeyType(code, false)) return KeyClass::Lock;
    if (code == kLcdMenuKeyCode) return KeyClass::Menu;
    if (code == kLcdLastMenuKeyCode) return KeyClass::LastMenu;
    if (code == kSalvoCode) return KeyClass::Salvo;
    if (IsNumberKeyType(code, false)) return KeyClass::Number;
    if (IsPresetTextKeyType(code, false)) return KeyClass::PresetText;
    return KeyClass::None;
}

ClassicPageDescriptor CMenuKeyPage::KeyTypeListDescriptor()
{
    ClassicPageDescriptor d;
    // The rows keep KeyTypeTable's order, so a row index here is also a row index of that table.
    // Each row's class is worked out from its code.
    for (int row = 0; row < kKeyTypeRows; ++row) {
        const KeyTypeRow& r = KeyTypeTable(row);
        d.types.push_back({r.name, r.code, r.caption, r.autoLegend, ClassOfTableCode(r.code)});
    }
    d.pasteNeedsCount = true;
    d.menuCopyButtons = true;
    d.lockItems = {"Sub-Panel Lock", "Destination Lock", "System Dest Lock"};
    d.captionWidth = 5;
    d.maxStoredCode = 140;
    d.typeChangeClearsLegend = true;
    d.shortcuts = {{'D', 11}, {'E', 22}, {'K', 1}, {'L', 12}, {'N', 0}, {'S', 10}};
    d.subPanelFromCode = 0;
    d.keyUseLines = {};
    d.newKeyLegend = NewKeyLegend::LcdLegend;
    return d;
}

CMenuKeyPage::CMenuKeyPage(CDaventorDoc* doc, const ClassicPageDescriptor& descriptor, int variant, int slots)
    : CClassicKeyPage(doc, descriptor), keySlotCount(slots), eVariant(variant)
{
}

// Delegates to the static form so that the page and the windowless numbering in NumberMenuSlots
// classify codes the same way.
KeyClass CMenuKeyPage::ClassOfCode(int code) const
{
    return ClassOfTableCode(code);
}

std::string CMenuKeyPage::MenuCaptionPart(const std::string& item)
{
    // For example, "Menu 03: Studio Two Left" gives "Studio Two", since at most ten characters are
    // kept after the nine-character prefix. An item of nine characters or fewer is returned whole.
    return item.size() > 9 ? item.substr(9, 10) : item;
}

const std::vector<std::string>& CMenuKeyPage::Items(ValueControl control) const
{
    // Only the menu value combo is replaced; every other control keeps the base page's items.
    return control == ValueControl::Menu ? menuItems : CClassicKeyPage::Items(control);
}

std::string CMenuKeyPage::ItemText(ValueControl control, int value) const
{
    const std::string text = CClassicKeyPage::ItemText(control, value);
    // The base text is looked up first and then cut, so menu values show only their caption part.
    return control == ValueControl::Menu ? MenuCaptionPart(text) : text;
}

std::string CMenuKeyPage::LoadedLegend(std::string legend) const
{
    BreakAfterFiveChars(legend);
    return legend;
}

void CMenuKeyPage::ValueChosen(KeyButton& key, ValueControl control, const std::string& text)
{
    // The base page receives only the caption part of a chosen menu item, never its "Menu NN: "
    // prefix.
    CClassicKeyPage::ValueChosen(key, control, control == ValueControl::Menu ? MenuCaptionPart(text) : text);
}

std::vector<std::string>* CMenuKeyPage::MenuList(int code)
{
    // Only the menu key code has lists, so the last-menu key and all other codes get nullptr.
    // Legend edits and paste stepping then leave those keys alone.
    return code == kLcdMenuKeyCode ? &configureMenuItems : nullptr;
}

std::vector<std::string>* CMenuKeyPage::MenuValues(int code)
{
    return code == kLcdMenuKeyCode ? &menuItems : nullptr;
}

void CMenuKeyPage::FillMenuList(int menuCode, int entries, std::vector<std::string>& list,
                                std::vector<std::string>& values) const
{
    // The value combo is rebuilt from the fresh list, so both hold the same number of entries in
    // the same order.
    list = LcdMenuEntries(workingPanel, keySlotCount, menuCode, entries);
    values.clear();
    for (const std::string& entry : list)
        values.push_back("Menu " + entry);
}

void CMenuKeyPage::ShowPrimaryMenu(int menu)
{
    // An out-of-range menu is ignored without a message.
    if (menu >= 0 && menu < static_cast<int>(configureMenuItems.size())) ChangeShownMenu(menu);
}

bool CMenuKeyPage::OpenMenuOfKey(const KeyButton& key)
{
    // A last-menu key reopens previousMenu. Both menu codes return true even when ShowPrimaryMenu
    // ignores the index, so the caller treats the key as handled.
    const int code = CodeOf(key.keyType);
    if (code == kLcdMenuKeyCode)
        ShowPrimaryMenu(key.keyValue);
    else if (code == kLcdLastMenuKeyCode)
        ShowPrimaryMenu(previousMenu);
    else
        return false;
    return true;
}

void CMenuKeyPage::ReloadShownKeys()
{
    // The current key's type selection and value controls are resynced after the reload. Nothing
    // is resynced if currentKey has no button.
    LoadKeys();
    if (KeyButton* key = Button(currentKey)) {
        typeSelection = key->keyType;
        ShowValueControls(*key);
    }
}

bool CMenuKeyPage::OnOwnShortcut(KeyButton& key, int code)
{
    switch (code) {
    // T is always consumed, but it toggles the mark only while the panel's own keys are shown
    // (shownMenu 0).
    case 'T':
        if (shownMenu == 0) ToggleChangedByMenu(key);
        return true;
    case 'M':
        // For a key that opens no menu, M turns it into a menu key instead. The true argument is
        // passed on to ChangeType.
        if (!OpenMenuOfKey(key)) {
            const int menuRow = KeyTypeRowOfCode(kLcdMenuKeyCode);
            if (menuRow != key.keyType) ChangeType(key, menuRow, true);
        }
        return true;
    // A double click on a key that opens no menu does nothing, but it is still consumed.
    case kDoubleClick:
        OpenMenuOfKey(key);
        return true;
    default:
        // Other codes return false so the base page handles them.
        return false;
    }
}

void CMenuKeyPage::OnLegendChanged(const std::string& text)
{
    CClassicKeyPage::OnLegendChanged(text);
    KeyButton* key = Button(currentKey);
    // The legend is stored by the base call before the menu lists are touched.
    if (!key) return;
    // A menu key's legend names the menu it opens, in both lists.
    const int code = CodeOf(key->keyType);
    std::vector<std::string>* list = MenuList(code);
    std::vector<std::string>* values = MenuValues(code);
    const int v = key->keyValue;
    // The key's value must index both lists; otherwise only the base update stands.
    if (!list || !values || v < 0 || v >= static_cast<int>(list->size()) || v >= static_cast<int>(values->size()))
        return;
    std::string flat = text;
    // The legend is flattened before it becomes list text, and the key's caption is rebuilt from
    // the new value entry.
    FlattenButtonText(flat);
    const std::string entry = LcdMenuEntryText(v, flat);
    (*list)[static_cast<size_t>(v)] = entry;
    (*values)[static_cast<size_t>(v)] = "Menu " + entry;
    key->caption = Wrapped(MenuCaptionPart((*values)[static_cast<size_t>(v)]));
}

void CMenuKeyPage::PasteParkedKey()
{
    CClassicKeyPage::PasteParkedKey();
    // A parked menu key opens the next menu each time it is pasted.
    const std::vector<std::string>* values = MenuValues(CodeOf(parkedKey.keyType));
    if (!values) return;
    int& v = parkedKey.keyValue;
    // The value steps forward only while a next entry exists. With 3 entries and v at 1, the first
    // paste moves to 2; later pastes stay on the last menu.
    if (v + 1 < static_cast<int>(values->size())) {
        ++v;
        parkedKey.caption = Wrapped(MenuCaptionPart((*values)[static_cast<size_t>(v)]));
    }
}

bool CMenuKeyPage::PastesInto(int key, int type) const
{
    (void)type;
    // While a menu is shown only the keys that change with it take their entries.
    return shownMenu == 0 || keyButtons[static_cast<size_t>(key)].keyValue2 != 0;
}

void CMenuKeyPage::StoreKeysToPanel()
{
    // After the base store, each button's keyValue2 is copied into the slot of the same index. The
    // working copy needs at least as many keyValue2 slots as there are buttons.
    CClassicKeyPage::StoreKeysToPanel();
    // The mark always lives in the key's own slot, whichever menu is shown.
    for (size_t k = 0; k < keyButtons.size(); ++k)
        workingPanel.keyValue2[k] = keyButtons[k].keyValue2;
}

// ---------------------------------------------------------------------------------------------------------------
// Ethernet, leaving and saving

void CMenuKeyPage::InitEthernet()
{
    // The E variants are reached only over Ethernet: the check is held ticked and the address is edited.
    useEthernet = eVariant != 0;
    // For the other variants the address text starts empty and the edit is disabled.
    ipEditEnabled = eVariant != 0;
    ipText = eVariant ? workingPanel.ipAddress : std::string();
    ipFocused = false;
    if (eVariant) workingPanel.useEthernet = 1;
}

void CMenuKeyPage::AddEthernetExtras(std::vector<PageExtra>& out) const
{
    PageExtra ethernet =
        MakeExtra(kUseEthernet, PageExtra::Kind::Check, PageExtra::Place::Panel, "useEthernetCheck", "Use Ethernet");
    ethernet.checked = useEthernet;
    // The check is visible only on E variants and disabled there. On the others it is hidden.
    ethernet.visible = eVariant != 0;
    ethernet.enabled = eVariant == 0;
    out.push_back(ethernet);
    PageExtra ip = MakeExtra(kIpAddress, PageExtra::Kind::Edit, PageExtra::Place::Panel, "ipAddressEdit", "IP Address");
    ip.text = ipText;
    ip.visible = eVariant != 0;
    ip.enabled = ipEditEnabled;
    out.push_back(ip);
}

bool CMenuKeyPage::OnEthernetExtra(int id, bool checked, const std::string& text)
{
    if (id == kUseEthernet) {
        OnUseEthernet(checked);
        return true;
    }
    if (id == kIpAddress) {
        // Text typed while the edit is disabled is dropped, but the event still counts as handled.
        // Unknown ids return false so the page can handle its own extras.
        if (ipEditEnabled) ipText = text;
        return true;
    }
    return false;
}

void CMenuKeyPage::OnUseEthernet(bool checked)
{
    useEthernet = checked;
    ipEditEnabled = checked;
    // Unticking throws away the address, so ticking again starts from an empty edit.
    if (!checked) ipText.clear();
}

bool CMenuKeyPage::OnKillActive()
{
    // The address check runs first. Then, on an E variant with Ethernet ticked, a bad IP shows a
    // message, moves focus to the IP edit and refuses to leave.
    if (!CheckAddress()) return false;
    if (eVariant && useEthernet && !IsUsableIpAddress(ipText)) {
        fw::MessageBox("The IP address you have entered is not valid. Please enter a valid IP address");
        focusedControl = ValueControl::None;
        ipFocused = true;
        return false;
    }
    // The keys are stored before the legend check so that the check sees the current keys. They
    // stay stored even when the check then refuses to leave the page.
    StoreKeysToPanel();
    return !(ChecksLegendRoom() && m_doc && workingPanel.CheckLcdLegendLimit(m_doc->GetRouterVersion()) == 1);
}

void CMenuKeyPage::SaveToPanel()
{
    if (!m_opened || !targetPanel) return;
    // When Ethernet is not in use, the address text is emptied before the base save.
    if (!(eVariant && useEthernet)) ipText.clear();
    CClassicKeyPage::SaveToPanel();
}

void CMenuKeyPage::SaveExtras()
{
    // Every non-E variant ends with an empty address and the Ethernet flag set to 0.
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

void CMenuKeyPage::NumberMenuSlots(CPanel& panel, int block, int menuLimit, int menuLegendEnd, bool namedKeys) const
{
    const int sources = SourceCount();
    const int destinations = DestinationCount();
    int source = 0, destination = 0, level = 0, menu = 0;
    // Slots beyond either the page's or the record's slot count are left untouched.
    const int end = std::min(keySlotCount, CPanel::kKeySlots);
    for (int s = 0; s < end; ++s) {
        const size_t slot = static_cast<size_t>(s);
        // The menu counter restarts at the first slot of each block, so every menu page numbers
        // its menu keys from 0.
        if (s % block == 0) menu = 0;
        panel.keyValue[slot] = 0;
        int& type = panel.keyType[slot];
        std::string& legend = panel.keyLegend[slot];
        const KeyClass cls = ClassOfTableCode(type);
        // Sources, destinations and levels take the next number while there is one, else they are not used.
        int* counter = cls == KeyClass::Source ? &source : cls == KeyClass::Destination ? &destination : &level;
        const bool available = cls == KeyClass::Source        ? source < sources
                               : cls == KeyClass::Destination ? destination < destinations
                                                              : level < CDaventorDoc::kLevelCount && LevelInUse(level);
        if (cls == KeyClass::Source || cls == KeyClass::Destination || cls == KeyClass::Level) {
            if (available) {
                legend = namedKeys ? NameForNewKey(cls, *counter) : std::string();
                panel.keyValue[slot] = (*counter)++;
            } else {
                // A numbered key with no number left becomes "not used", and its legend is left as
                // it was.
                type = 0;
            }
        } else if (type == kLcdMenuKeyCode) {
            // A menu key never opens the page it lies on.
            if (menu == s / block) ++menu;
            if (menu < menuLimit) {
                panel.keyValue[slot] = menu++;
                if (s < menuLegendEnd) {
                    char text[32];
                    // The shown number is one-based and padded to two places, so value 2 gives
                    // "Menu\r\n  3 ".
                    std::snprintf(text, sizeof text, "Menu\r\n %2d ", panel.keyValue[slot] + 1);
                    legend = text;
                }
            } else {
                // A menu key past menuLimit becomes "not used".
                type = 0;
            }
        } else {
            // Every remaining type takes the automatic legend of its row in KeyTypeTable.
            legend = KeyTypeTable(KeyTypeRowOfCode(type)).autoLegend;
        }
    }
}

} // namespace panels

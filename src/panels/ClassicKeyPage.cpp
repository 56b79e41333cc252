#include "panels/ClassicKeyPage.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"
#include "panels/KeyTypes.h"
#include "panels/LcdProperty.h"
#include "panels/PanelSheet.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace panels {

namespace {

constexpr int kMenuCode = 14;
constexpr int kLastMenuCode = 2;
constexpr int kSalvoCode = 20;
constexpr int kSalvoItems = 250;
constexpr int kMaxLoadedCode = 140;

const KeyColour kWhite{255, 255, 255};

int CodeOfRow(int row)
{
    return KeyTypeCodeOfRow(row);
}

// A menu item longer than 9 characters shows only what follows its number ("Menu 03: " is nine).
std::string MenuCaptionPart(const std::string& item)
{
    return item.size() > 9 ? item.substr(9, 10) : item;
}

std::string Wrapped(std::string text)
{
    WrapNameToWidth(text, 5);
    return text;
}

std::string Flattened(std::string text)
{
    FlattenButtonText(text);
    return text;
}

std::string TwoDigits(int n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%2.2d", n);
    return buffer;
}

// Reads up to 16 type codes in the form "%2d,%2d,...": each field takes at most two characters, and reading stops
// at the first field that does not match, leaving the remaining slots as they were.
void ReadKeyUse(const std::string& line, std::vector<int>& types, int first)
{
    size_t pos = 0;
    for (int field = 0; field < 16; ++field) {
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
            ++pos;
        size_t width = 0;
        int sign = 1;
        if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
            sign = line[pos] == '-' ? -1 : 1;
            ++pos;
            ++width;
        }
        int value = 0;
        int digits = 0;
        while (width < 2 && pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
            value = value * 10 + (line[pos] - '0');
            ++pos;
            ++width;
            ++digits;
        }
        if (digits == 0) return;
        types[static_cast<size_t>(first + field)] = sign * value;
        if (field == 15) return;
        if (pos >= line.size() || line[pos] != ',') return;
        ++pos;
    }
}

KeyColour Background(int row)
{
    const int code = CodeOfRow(row);
    if (IsSourceKeyType(code, false)) return {0, 128, 128};
    if (IsDestinationKeyType(code, false)) return {0, 128, 0};
    if (IsLevelKeyType(code, false)) return {0, 0, 128};
    if (IsLockKeyType(code, false)) return {128, 0, 0};
    if (code == kMenuCode || code == kLastMenuCode) return {128, 128, 0};
    return {};
}

} // namespace

CTamselPanel::CTamselPanel(CDaventorDoc* doc, int variant) : CPanelPage(doc), eVariant(variant)
{
    const double generation = doc ? doc->GetRouterVersion() : CDaventorDoc::kDefaultRouterVersion;
    keySlotCount = generation >= 8.0 ? CPanel::kKeySlots : 256;
}

KeyButton* CTamselPanel::Button(int key)
{
    if (key == kParkedKey) return &parkedKey;
    if (key < 0 || key >= kKeys) return nullptr;
    return &keyButtons[static_cast<size_t>(key)];
}

int CTamselPanel::LevelCount() const
{
    return static_cast<int>(m_levels.size());
}

bool CTamselPanel::IsAcceptedPasteKind(int kind) const
{
    // The keypads of the other menu pages share the key-type list, so their menus paste here as well.
    return kind == 14 || kind == 17 || kind == 18 || kind == 19;
}

int CTamselPanel::MenuCount() const
{
    return menuKeyCount > 0 ? (keySlotCount - kKeys) / menuKeyCount : 0;
}

void CTamselPanel::RecountMenuKeys()
{
    menuKeyCount = 0;
    for (const KeyButton& key : keyButtons)
        menuKeyCount += key.keyValue2 ? 1 : 0;
}

int CTamselPanel::SlotOfKey(int key, int menu) const
{
    if (menu <= 0 || !keyButtons[static_cast<size_t>(key)].keyValue2) return key;
    int j = 0;
    for (int k = 0; k < key; ++k)
        j += keyButtons[static_cast<size_t>(k)].keyValue2 ? 1 : 0;
    const int slot = kKeys + (menu - 1) * menuKeyCount + j;
    // Never reach into the slots of a layout the page does not show.
    return slot < keySlotCount ? slot : -1;
}

// ---------------------------------------------------------------------------------------------------------------
// Items

const std::vector<std::string>& CTamselPanel::Items(ValueControl control) const
{
    switch (control) {
    case ValueControl::Source:
        return m_sources;
    case ValueControl::Destination:
        return m_destinations;
    case ValueControl::Level:
        return m_levels;
    case ValueControl::Lock:
        return m_lockItems;
    case ValueControl::Menu:
        return menuItems;
    case ValueControl::Salvo:
        return m_salvoItems;
    default:
        return m_empty;
    }
}

int CTamselPanel::ItemOfValue(ValueControl control, int value) const
{
    if (control == ValueControl::Level) {
        auto it = std::find(m_levelNumbers.begin(), m_levelNumbers.end(), value);
        return it == m_levelNumbers.end() ? -1 : static_cast<int>(it - m_levelNumbers.begin());
    }
    const int count = static_cast<int>(Items(control).size());
    return value >= 0 && value < count ? value : -1;
}

std::string CTamselPanel::ItemText(ValueControl control, int value) const
{
    const int item = ItemOfValue(control, value);
    if (item < 0) return {};
    const std::string& text = Items(control)[static_cast<size_t>(item)];
    return control == ValueControl::Menu ? MenuCaptionPart(text) : text;
}

ValueControl CTamselPanel::ControlOfRow(int row) const
{
    const int code = CodeOfRow(row);
    if (IsSourceKeyType(code, false)) return ValueControl::Source;
    if (IsDestinationKeyType(code, false)) return ValueControl::Destination;
    if (IsLevelKeyType(code, false)) return ValueControl::Level;
    if (IsLockKeyType(code, false) && !IsPanelLockKeyType(code, false)) return ValueControl::Lock;
    if (code == kMenuCode) return ValueControl::Menu;
    if (code == kSalvoCode) return ValueControl::Salvo;
    if (IsNumberKeyType(code, false)) return ValueControl::Number;
    return ValueControl::None;
}

std::string CTamselPanel::MenuEntry(int i) const
{
    std::string menuName;
    for (int s = 0; s < keySlotCount && s < CPanel::kKeySlots; ++s) {
        const size_t slot = static_cast<size_t>(s);
        if (workingPanel.keyType[slot] == kMenuCode && workingPanel.keyValue[slot] == i &&
            !workingPanel.keyLegend[slot].empty()) {
            menuName = Flattened(workingPanel.keyLegend[slot]);
            break;
        }
    }
    return menuName.empty() ? TwoDigits(i + 1) : TwoDigits(i + 1) + ": " + menuName;
}

void CTamselPanel::FillMenuLists()
{
    configureMenuItems.clear();
    menuItems.clear();
    const int entries = MenuCount() + 1;
    for (int i = 0; i < entries; ++i) {
        configureMenuItems.push_back(MenuEntry(i));
        menuItems.push_back("Menu " + configureMenuItems.back());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Window time

void CTamselPanel::OnInitDialog()
{
    const double generation = m_doc ? m_doc->GetRouterVersion() : CDaventorDoc::kDefaultRouterVersion;
    keySlotCount = generation >= 8.0 ? 512 : 256;
    if (targetPanel) workingPanel.CopyFrom(*targetPanel);

    m_lockItems = {"Sub-Panel Lock", "Destination Lock", "System Dest Lock"};
    if (generation >= 8.0) m_lockItems.push_back("Protected Lock");
    autoLegend = workingPanel.frameUse != kFrameUseLcd;

    if (workingPanel.frameUse == kFrameUseAllMarked)
        for (int k = 0; k < kKeys; ++k)
            workingPanel.keyValue2[static_cast<size_t>(k)] = 1;
    for (int k = 0; k < kKeys; ++k)
        keyButtons[static_cast<size_t>(k)].keyValue2 = workingPanel.keyValue2[static_cast<size_t>(k)] ? 1 : 0;
    RecountMenuKeys();
    lastSource = lastDestination = lastLevel = lastMenu = -1;

    FillMenuLists();
    m_salvoItems.clear();
    for (int g = 0; g < kSalvoItems; ++g) {
        const bool named = m_doc && static_cast<size_t>(g) < m_doc->Salvos().size() &&
                           !m_doc->Salvos()[static_cast<size_t>(g)]->m_name.empty();
        m_salvoItems.push_back(named ? m_doc->Salvos()[static_cast<size_t>(g)]->m_name
                                     : "Salvo " + std::to_string(g + 1));
    }
    m_levels.clear();
    m_levelNumbers.clear();
    m_sources.clear();
    m_destinations.clear();
    if (m_doc) {
        for (int n = 0; n < CDaventorDoc::kLevelCount; ++n)
            if (const CLevel* level = m_doc->GetLevel(n); level && level->m_enabled) {
                m_levels.push_back(level->m_name);
                m_levelNumbers.push_back(n);
            }
        for (const auto& source : m_doc->Sources())
            m_sources.push_back(source->m_name);
        for (const auto& destination : m_doc->Destinations())
            m_destinations.push_back(destination->m_name);
    }

    shownMenu = previousMenu = 0;
    LoadKeys();

    name = workingPanel.name;
    description = workingPanel.description;
    hemlinAddress = workingPanel.address;
    subPanelIndex = 0;
    destinationSelection = workingPanel.subpanelDestination[0];
    levelMask = workingPanel.subpanelLevels[0];

    keyChangedByMenuEnabled = workingPanel.frameUse != kFrameUseAllMarked;
    const KeypadCopyBuffer* buffer = m_doc ? &m_doc->m_keypadCopyBuffer : nullptr;
    pasteEnabled = buffer && buffer->keyCount != 0 && IsAcceptedPasteKind(buffer->typeCode);

    if (eVariant) {
        useEthernet = true;
        workingPanel.useEthernet = 1;
        ipEditEnabled = true;
        ipText = workingPanel.ipAddress;
    }
    currentKey = -1;
    OnKeySetFocus(0);
}

void CTamselPanel::LoadKeys()
{
    for (int k = 0; k < kKeys; ++k) {
        KeyButton& key = keyButtons[static_cast<size_t>(k)];
        const int slot = SlotOfKey(k, shownMenu);
        key.keyIndex = k;
        if (slot >= 0) LoadKey(key, slot);
    }
}

void CTamselPanel::LoadKey(KeyButton& key, int slot)
{
    const size_t s = static_cast<size_t>(slot);
    int code = workingPanel.keyType[s];
    if (code < 0 || code > kMaxLoadedCode) code = 0;
    key.keyType = KeyTypeRowOfCode(code);
    key.keyValue = workingPanel.keyValue[s];
    key.keyLegend = workingPanel.keyLegend[s];
    BreakAfterFiveChars(key.keyLegend);

    // The caption by class; a source, destination or level the document no longer has falls back to 0.
    const ValueControl control = ControlOfRow(key.keyType);
    std::string caption;
    if (control == ValueControl::Source || control == ValueControl::Destination) {
        if (key.keyValue >= 0 && key.keyValue < static_cast<int>(Items(control).size()))
            caption = Wrapped(Items(control)[static_cast<size_t>(key.keyValue)]);
        else
            key.keyValue = 0;
    } else if (control == ValueControl::Level) {
        if (key.keyValue >= 0 && key.keyValue < CDaventorDoc::kLevelCount) {
            const CLevel* level = m_doc ? m_doc->GetLevel(key.keyValue) : nullptr;
            if (level) caption = Wrapped(level->m_name);
        } else {
            key.keyValue = 0;
        }
    } else if (control == ValueControl::Lock || control == ValueControl::Menu || control == ValueControl::Salvo) {
        const std::string text = ItemText(control, key.keyValue);
        if (!text.empty()) caption = Wrapped(text);
    } else if (IsPresetTextKeyType(key.keyType, true)) {
        caption = Wrapped(Flattened(key.keyLegend));
    }
    key.background = Background(key.keyType);
    key.text = key.background.IsSystem() ? KeyColour{} : kWhite;
    key.caption = caption.empty() ? KeyTypeTable(key.keyType).caption : caption;
}

std::string CTamselPanel::ShowValueControls(KeyButton& key)
{
    legendText = key.keyLegend;
    shownControl = ControlOfRow(key.keyType);
    valueSelection = -1;
    if (shownControl == ValueControl::Number) {
        numberText = key.keyValue >= 0 ? std::to_string(key.keyValue) : "";
        return {};
    }
    if (shownControl != ValueControl::None) valueSelection = ItemOfValue(shownControl, key.keyValue);
    if (IsPresetTextKeyType(key.keyType, true)) return key.keyLegend;
    return ItemText(shownControl, key.keyValue);
}

void CTamselPanel::SetLegendFrom(KeyButton& key, const std::string& text)
{
    if (!autoLegend) return;
    std::string legend = text;
    CentreNameOnTwoLines(legend);
    if (legendText != legend) legendText = legend;
    key.keyLegend = legend;
}

void CTamselPanel::ShowKey(KeyButton& key)
{
    key.background = Background(key.keyType);
    key.text = key.background.IsSystem() ? KeyColour{} : kWhite;
    const std::string text = ShowValueControls(key);
    if (!text.empty()) {
        SetLegendFrom(key, text);
        key.caption = Wrapped(text);
        return;
    }
    key.caption = KeyTypeTable(key.keyType).caption;
    if (autoLegend) {
        key.keyLegend = KeyTypeTable(key.keyType).autoLegend;
        legendText = key.keyLegend;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void CTamselPanel::OnKeySetFocus(int key)
{
    KeyButton* button = Button(key);
    if (!button || key == kParkedKey) return;
    if (KeyButton* old = Button(currentKey)) old->pushed = false;
    currentKey = key;
    focusedKey = key;
    button->pushed = true;
    typeSelection = button->keyType;
    keyChangedByMenuChecked = button->keyValue2 != 0;
    ShowValueControls(*button);
}

void CTamselPanel::ChangeType(KeyButton& key, int row)
{
    if (row < 0 || row >= kKeyTypeRows) return;
    key.keyType = row;
    key.keyValue = 0;
    key.keyLegend.clear();
    typeSelection = row;
    const ValueControl control = ControlOfRow(row);
    auto next = [&](int& last) {
        if (last + 1 < static_cast<int>(Items(control).size())) key.keyValue = ++last;
    };
    if (control == ValueControl::Source) next(lastSource);
    if (control == ValueControl::Destination) next(lastDestination);
    if (control == ValueControl::Menu) next(lastMenu);
    if (control == ValueControl::Level) {
        // Levels are numbered by the level, skipping the ones not in use.
        for (int n : m_levelNumbers)
            if (n > lastLevel) {
                key.keyValue = lastLevel = n;
                break;
            }
    }
    ShowKey(key);
}

void CTamselPanel::OnKeyTypeChanged(int row)
{
    RestoreDroppedCombo();
    KeyButton* key = Button(currentKey);
    if (!key || row == key->keyType) return;
    ChangeType(*key, row);
}

void CTamselPanel::OnKeyPressed(int key, int code)
{
    OnKeySetFocus(key);
    KeyButton* button = Button(currentKey);
    if (!button || currentKey != key) return;
    const int typeCode = CodeOfRow(button->keyType);
    auto shortcut = [&](int row) {
        if (row != button->keyType) ChangeType(*button, row);
    };
    auto showMenuOfKey = [&]() {
        if (typeCode == kMenuCode)
            ShowMenuOf(button->keyValue);
        else if (typeCode == kLastMenuCode)
            ShowMenuOf(previousMenu);
    };
    switch (code) {
    case '1': {
        const ValueControl control = ControlOfRow(button->keyType);
        if (control != ValueControl::None && control != ValueControl::Number) openedList = control;
        break;
    }
    case 'D':
        shortcut(11);
        break;
    case 'E':
        shortcut(22);
        break;
    case 'K':
        shortcut(1);
        break;
    case 'L':
        shortcut(12);
        break;
    case 'N':
        shortcut(0);
        break;
    case 'S':
        shortcut(10);
        break;
    case 'P':
        ParkKey();
        break;
    case 'U':
        PasteParkedKey();
        break;
    case 'T':
        if (shownMenu == 0 && keyChangedByMenuEnabled) OnKeyChangedByMenu(!button->keyValue2);
        break;
    case 'M':
        if (typeCode == kMenuCode || typeCode == kLastMenuCode)
            showMenuOfKey();
        else
            shortcut(14);
        break;
    case kDoubleClick:
        showMenuOfKey();
        break;
    default:
        break;
    }
}

void CTamselPanel::ShowMenuOf(int menu)
{
    if (menu < 0 || menu >= static_cast<int>(configureMenuItems.size())) return;
    OnShownMenuChanged(menu);
}

void CTamselPanel::OnMiddlePressed(int key)
{
    if (key != currentKey || !Button(key) || typeDropped) return;
    RestoreDroppedCombo();
    typeDropped = true;
    droppedUnderKey = key;
}

void CTamselPanel::OnRightPressed(int key)
{
    KeyButton* button = Button(key);
    if (key != currentKey || !button) return;
    const ValueControl control = ControlOfRow(button->keyType);
    if (control == ValueControl::Number) {
        focusedControl = ValueControl::Number;
        return;
    }
    if (control == ValueControl::None || (droppedValue == control && !typeDropped)) return;
    RestoreDroppedCombo();
    droppedValue = control;
    droppedUnderKey = key;
}

void CTamselPanel::RestoreDroppedCombo()
{
    typeDropped = false;
    droppedValue = ValueControl::None;
    droppedUnderKey = -1;
}

void CTamselPanel::OnKeyValueChanged(ValueControl control, int item)
{
    RestoreDroppedCombo();
    KeyButton* key = Button(currentKey);
    if (!key) return;
    const std::vector<std::string>& items = Items(control);
    valueSelection = item;
    int value = item;
    if (control == ValueControl::Level)
        value = item >= 0 && item < LevelCount() ? m_levelNumbers[static_cast<size_t>(item)] : -1;
    key->keyValue = value;
    if (control == ValueControl::Source) lastSource = value;
    if (control == ValueControl::Destination) lastDestination = value;
    if (control == ValueControl::Level) lastLevel = value;
    if (control == ValueControl::Menu) lastMenu = value;
    std::string text = item >= 0 && item < static_cast<int>(items.size()) ? items[static_cast<size_t>(item)] : "";
    if (control == ValueControl::Menu) text = MenuCaptionPart(text);
    SetLegendFrom(*key, text);
    key->caption = Wrapped(text);
}

void CTamselPanel::OnNumberChanged(const std::string& text)
{
    numberText = text;
    if (KeyButton* key = Button(currentKey)) key->keyValue = ParseDecimalOr(text, -1);
}

void CTamselPanel::OnAddressChanged(const std::string& text)
{
    hemlinAddress = text.empty() ? -1 : ParseNumberOr(text, -1, 16);
}

void CTamselPanel::OnLegendChanged(const std::string& text)
{
    legendText = text;
    KeyButton* key = Button(currentKey);
    if (!key) return;
    key->keyLegend = text;
    const int code = CodeOfRow(key->keyType);
    if (code == kMenuCode) {
        const int v = key->keyValue;
        if (v < 0 || v >= static_cast<int>(configureMenuItems.size())) return;
        const std::string flat = Flattened(text);
        const std::string entry = flat.empty() ? TwoDigits(v + 1) : TwoDigits(v + 1) + ": " + flat;
        configureMenuItems[static_cast<size_t>(v)] = entry;
        menuItems[static_cast<size_t>(v)] = "Menu " + entry;
        key->caption = Wrapped(MenuCaptionPart(menuItems[static_cast<size_t>(v)]));
    } else if (IsPresetTextKeyType(code, false)) {
        key->caption = Wrapped(Flattened(text));
    }
}

void CTamselPanel::ParkKey()
{
    KeyButton* key = Button(currentKey);
    if (!key) return;
    parkedKey.keyType = key->keyType;
    parkedKey.keyValue = key->keyValue;
    parkedKey.keyLegend = key->keyLegend;
    parkedKey.background = key->background;
    parkedKey.text = key->text;
    parkedKey.caption = key->caption;
    focusedKey = currentKey;
}

void CTamselPanel::PasteParkedKey()
{
    KeyButton* key = Button(currentKey);
    if (!key) return;
    key->keyType = parkedKey.keyType;
    key->keyValue = parkedKey.keyValue;
    key->keyLegend = parkedKey.keyLegend;
    typeSelection = key->keyType;
    ShowKey(*key);

    // Repeated presses number consecutive keys.
    const ValueControl control = ControlOfRow(parkedKey.keyType);
    int& v = parkedKey.keyValue;
    if (control == ValueControl::Source || control == ValueControl::Destination) {
        const int count = static_cast<int>(Items(control).size());
        if (v < count - 1) {
            ++v;
            parkedKey.caption = Wrapped(Items(control)[static_cast<size_t>(v)]);
        }
    } else if (control == ValueControl::Level) {
        if (v < CDaventorDoc::kLevelCount - 1) {
            ++v;
            const std::string text = ItemText(ValueControl::Level, v);
            if (!text.empty()) parkedKey.caption = Wrapped(text);
        }
    } else if (control == ValueControl::Menu) {
        if (v + 1 < static_cast<int>(menuItems.size())) {
            ++v;
            parkedKey.caption = Wrapped(MenuCaptionPart(menuItems[static_cast<size_t>(v)]));
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Menus

void CTamselPanel::StoreKeysToPanel()
{
    for (int k = 0; k < kKeys; ++k) {
        const KeyButton& key = keyButtons[static_cast<size_t>(k)];
        const int slot = SlotOfKey(k, shownMenu);
        if (slot >= 0) {
            const size_t s = static_cast<size_t>(slot);
            workingPanel.keyType[s] = CodeOfRow(key.keyType);
            workingPanel.keyValue[s] = key.keyValue;
            workingPanel.keyLegend[s] = key.keyLegend;
        }
        workingPanel.keyValue2[static_cast<size_t>(k)] = key.keyValue2;
    }
}

void CTamselPanel::OnShownMenuChanged(int menu)
{
    if (menu < 0 || menu >= static_cast<int>(configureMenuItems.size())) return;
    previousMenu = shownMenu;
    StoreKeysToPanel();
    shownMenu = menu;
    keyChangedByMenuEnabled = workingPanel.frameUse != kFrameUseAllMarked && shownMenu == 0;
    LoadKeys();
    if (KeyButton* key = Button(currentKey)) {
        typeSelection = key->keyType;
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
                    type[t] = CodeOfRow(key.keyType);
                    value[t] = key.keyValue;
                    legend[t] = key.keyLegend;
                } else if (oldCount > 0) {
                    const int oc = c < column ? c : c - 1;
                    move(kKeys + (m - 1) * oldCount + (oc - 1), to);
                }
            }
    } else {
        const int now = oldCount - 1;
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
    for (int k = 0; k < currentKey; ++k)
        before += keyButtons[static_cast<size_t>(k)].keyValue2 ? 1 : 0;
    const int oldCount = menuKeyCount;
    key->keyValue2 = checked ? 1 : 0;
    keyChangedByMenuChecked = checked;
    if (shownMenu == 0) RepackMenus(checked, checked ? before + 1 : before, oldCount);
    RecountMenuKeys();
    FillMenuLists();
    shownMenu = previousMenu = 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Sub-panels, copy buffer, Ethernet

void CTamselPanel::OnSubPanelChanged(int subPanel)
{
    if (subPanel < 0 || subPanel >= 8) return;
    workingPanel.subpanelDestination[static_cast<size_t>(subPanelIndex)] = destinationSelection;
    workingPanel.subpanelLevels[static_cast<size_t>(subPanelIndex)] = levelMask;
    subPanelIndex = subPanel;
    destinationSelection = workingPanel.subpanelDestination[static_cast<size_t>(subPanel)];
    levelMask = workingPanel.subpanelLevels[static_cast<size_t>(subPanel)];
}

void CTamselPanel::OnCopyKeypad()
{
    if (!m_doc) return;
    KeypadCopyBuffer& buffer = m_doc->m_keypadCopyBuffer;
    for (int k = 0; k < kKeys; ++k) {
        const KeyButton& key = keyButtons[static_cast<size_t>(k)];
        buffer.keyType[static_cast<size_t>(k)] = key.keyType;
        buffer.keyValue[static_cast<size_t>(k)] = key.keyValue;
        buffer.secondText[static_cast<size_t>(k)] = key.keyLegend;
    }
    buffer.keyCount = kKeys;
    buffer.typeCode = kKind;
    pasteEnabled = true;
}

void CTamselPanel::OnPasteKeypad()
{
    if (!m_doc) return;
    const KeypadCopyBuffer& buffer = m_doc->m_keypadCopyBuffer;
    if (buffer.keyCount == 0 || !IsAcceptedPasteKind(buffer.typeCode)) return;
    const int count = std::min({kKeys, buffer.keyCount, KeypadCopyBuffer::kMaxKeys});
    for (int k = 0; k < count; ++k) {
        KeyButton& key = keyButtons[static_cast<size_t>(k)];
        if (shownMenu > 0 && !key.keyValue2) continue;
        const int row = buffer.keyType[static_cast<size_t>(k)];
        key.keyType = row >= 0 && row < kKeyTypeRows ? row : 0;
        key.keyValue = buffer.keyValue[static_cast<size_t>(k)];
        key.keyLegend = buffer.secondText[static_cast<size_t>(k)];
        // Colours and caption as a loaded key gets them, through a scratch slot of the working copy.
        CPanel& p = workingPanel;
        const size_t s = static_cast<size_t>(k);
        const int savedType = p.keyType[s], savedValue = p.keyValue[s];
        const std::string savedLegend = p.keyLegend[s];
        p.keyType[s] = CodeOfRow(key.keyType);
        p.keyValue[s] = key.keyValue;
        p.keyLegend[s] = key.keyLegend;
        LoadKey(key, k);
        p.keyType[s] = savedType;
        p.keyValue[s] = savedValue;
        p.keyLegend[s] = savedLegend;
    }
    if (KeyButton* key = Button(currentKey)) {
        typeSelection = key->keyType;
        ShowValueControls(*key);
    }
}

void CTamselPanel::OnUseEthernet(bool checked)
{
    useEthernet = checked;
    ipEditEnabled = checked;
    if (!checked) ipText.clear();
}

bool CTamselPanel::OnKillActive()
{
    if (!m_doc || !m_doc->IsDeviceAddressFree(hemlinAddress)) {
        fw::MessageBox("Hemlin Address already in use please choose another", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    if (eVariant && useEthernet) {
        uint8_t bytes[4] = {};
        const bool valid =
            TextToIpBytes(ipText, bytes) && !(bytes[0] == 255 && bytes[1] == 255 && bytes[2] == 255 && bytes[3] == 255);
        if (!valid) {
            fw::MessageBox("The IP address you have entered is not valid. Please enter a valid IP address");
            focusedControl = ValueControl::None;
            ipFocused = true;
            return false;
        }
    }
    StoreKeysToPanel();
    if (workingPanel.frameUse == kFrameUseLcd && workingPanel.CheckLcdLegendLimit(m_doc->GetRouterVersion()) == 1)
        return false;
    return true;
}

void CTamselPanel::SaveToPanel()
{
    if (!m_opened || !targetPanel) return;
    workingPanel.name = name;
    workingPanel.description = description;
    workingPanel.address = hemlinAddress;
    workingPanel.subpanelDestination[static_cast<size_t>(subPanelIndex)] = destinationSelection;
    workingPanel.subpanelLevels[static_cast<size_t>(subPanelIndex)] = levelMask;
    if (eVariant && useEthernet) {
        workingPanel.ipAddress = ipText;
        workingPanel.useEthernet = 1;
    } else {
        ipText.clear();
        workingPanel.ipAddress.clear();
        workingPanel.useEthernet = 0;
    }
    StoreKeysToPanel();
    targetPanel->CopyFrom(workingPanel);
}

// ---------------------------------------------------------------------------------------------------------------
// Without the window

void CTamselPanel::InitNewPanel(const std::string& section)
{
    if (!targetPanel) return;
    CPanel& panel = *targetPanel;
    const int sources = m_doc ? static_cast<int>(m_doc->Sources().size()) : 0;
    const int destinations = m_doc ? static_cast<int>(m_doc->Destinations().size()) : 0;
    auto levelInUse = [&](int n) {
        const CLevel* level = m_doc ? m_doc->GetLevel(n) : nullptr;
        return level && level->m_enabled;
    };
    int usedMask = 0;
    for (int n = 0; n < CDaventorDoc::kLevelCount; ++n)
        if (levelInUse(n)) usedMask |= 1 << n;
    for (int s = 0; s < 8; ++s) {
        panel.subpanelDestination[static_cast<size_t>(s)] = s < destinations ? s : 0;
        panel.subpanelLevels[static_cast<size_t>(s)] = usedMask;
        panel.joystickSources[static_cast<size_t>(s)] = s < sources ? s : 0;
    }
    panel.joystickMode = 1;
    panel.joystickLevels = 1;
    panel.joystickDestination = 0;
    panel.keyCount = kKeys;

    const bool lcd = panel.frameUse == kFrameUseLcd;
    if (lcd) {
        for (int k = 0; k < kKeys; ++k)
            panel.keyValue2[static_cast<size_t>(k)] = 1;
        const LcdColourTable colours = ReadLcdColourDefaults(true);
        for (int i = 0; i < kLcdColourSlots; ++i)
            panel.keyValue2[static_cast<size_t>(200 + i)] = colours[static_cast<size_t>(i)];
    }

    const std::string model = section.empty() ? panel.model : section;
    fw::Profile& profile = fw::Profile::Default();
    const std::string keyUse = profile.GetString(model, "KeyUse", "EMPTY");
    if (keyUse == "EMPTY")
        for (int s = 0; s < kKeys; ++s)
            panel.keyType[static_cast<size_t>(s)] = 0;
    else
        ReadKeyUse(keyUse, panel.keyType, 0);
    const std::string keyUse16 = profile.GetString(model, "KeyUse16", "EMPTY");
    if (keyUse16 == "EMPTY") {
        for (int s = kKeys; s < keySlotCount; ++s)
            panel.keyType[static_cast<size_t>(s)] = s % 16 == 15 ? kMenuCode : 0;
    } else {
        ReadKeyUse(keyUse16, panel.keyType, kKeys);
        for (int s = 32; s < 256 && s < keySlotCount; ++s)
            panel.keyType[static_cast<size_t>(s)] = panel.keyType[static_cast<size_t>(16 + s % 16)];
    }

    int source = 0, destination = 0, level = 0, menu = 0;
    for (int s = 0; s < keySlotCount; ++s) {
        const size_t slot = static_cast<size_t>(s);
        if (s % 16 == 0) menu = 0;
        panel.keyValue[slot] = 0;
        int& type = panel.keyType[slot];
        std::string& legend = panel.keyLegend[slot];
        if (IsSourceKeyType(type, false)) {
            if (source < sources) {
                legend = lcd ? "" : m_doc->Sources()[static_cast<size_t>(source)]->m_lcdLegend;
                panel.keyValue[slot] = source++;
            } else {
                type = 0;
            }
        } else if (IsDestinationKeyType(type, false)) {
            if (destination < destinations) {
                legend = lcd ? "" : m_doc->Destinations()[static_cast<size_t>(destination)]->m_lcdLegend;
                panel.keyValue[slot] = destination++;
            } else {
                type = 0;
            }
        } else if (IsLevelKeyType(type, false)) {
            if (level < CDaventorDoc::kLevelCount && levelInUse(level)) {
                legend = lcd ? "" : m_doc->GetLevel(level)->m_lcdLegend;
                panel.keyValue[slot] = level++;
            } else {
                type = 0;
            }
        } else if (type == kMenuCode) {
            if (menu == s / 16) ++menu;
            if (menu >= 16) {
                type = 0;
            } else {
                panel.keyValue[slot] = menu++;
                if (panel.frameUse == kFrameUseAllMarked || s < 32) {
                    char text[32];
                    std::snprintf(text, sizeof text, "Menu\r\n %2d ", panel.keyValue[slot] + 1);
                    legend = text;
                }
            }
        } else {
            legend = KeyTypeTable(KeyTypeRowOfCode(type)).autoLegend;
        }
    }
}

void CTamselPanel::RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                             int defaultValue)
{
    (void)oldCount;
    (void)newCount;
    if (!targetPanel) return;
    CPanel& panel = *targetPanel;
    for (int k = 0; k < keySlotCount; ++k) {
        const size_t s = static_cast<size_t>(k);
        const int code = panel.keyType[s];
        if (!(isSource ? IsSourceKeyType(code, false) : IsDestinationKeyType(code, false))) continue;
        const int value = panel.keyValue[s];
        // A value the map has no entry for names no row of the old table; it is left as it is.
        if (value < 0 || static_cast<size_t>(value) >= map.size()) continue;
        const int mapped = map[static_cast<size_t>(value)];
        if (mapped == -1) {
            if (clearType) panel.keyType[s] = 0;
            panel.keyValue[s] = defaultValue;
        } else {
            panel.keyValue[s] = mapped;
        }
    }
}

void InstallClassicKeyPages()
{
    RegisterKeyPageMaker("Tamsel",
                         [](CDaventorDoc* doc, const std::string&) { return std::make_unique<CTamselPanel>(doc, 0); });
    // Other models keep whatever renumbering was installed for them before; installing twice wraps nothing twice.
    static bool hookInstalled = false;
    if (hookInstalled) return;
    hookInstalled = true;
    auto& hook = CPanel::GetServices().remapKeyPage;
    auto previous = hook;
    hook = [previous](CPanel& panel, bool isSource, const std::vector<int>& map, int oldCount, int newCount,
                      bool clearType, int defaultValue) {
        // A TamselE record is an E-series panel whose values are packed words (number and sub-panel bits):
        // walking it as classic keys would index the map with the packed word, so it is not renumbered here.
        if (panel.model == "Tamsel") {
            CTamselPanel page(nullptr, 0);
            page.targetPanel = &panel;
            page.RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
        } else if (previous) {
            previous(panel, isSource, map, oldCount, newCount, clearType, defaultValue);
        }
    };
}

} // namespace panels

/*
 * Edits one panel's keys, displays, sub-panel defaults, preview bus, addresses and network
 * settings. EKeyPageClassOfType maps a type code to a fixed EKeyPageClass record, and that
 * record's flags (text keys, mode list, display kind, LCD, buddies, clearing rules) steer most of
 * the behaviour. KeyBindingOfType gives the control ids of each type's key template. Open copies
 * targetPanel into workingPanel and loads the buttons; edits then change the EKeyButton array and
 * workingPanel; OnKillActive validates, and SaveToPanel writes everything back into targetPanel.
 * LCD pages keep their keys in CLcdMenus, pushing the buttons in before each menu operation and
 * pulling them back out after it.
 */
#include "epanels/EKeyPage.h"

#include "epanels/EPanelDefaults.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/PanelTypes.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace epanels {

namespace {

// The limits OnKillActive checks for the name and the description.
constexpr int kNameLength = 16;
constexpr int kDescriptionLength = 32;
// The display mode numbers this page writes into EPanelDisplay.mode.
constexpr int kModeImpliedDestination = 6;
constexpr int kModeImpliedLevel = 7;
constexpr int kModeDestinationOnly = 1;

// The page classes: what each model's page offers and which rules it applies.
const EKeyPageClass kBrenik{.className = "CBrenikFamilyE",
                            .panelKind = 4,
                            .buttons = 100,
                            .buddies = true,
                            .clearRules = kClearLevels | kClearSources | kClearDestinations};
// legendCodes lists the functions whose caption comes from the key's text; characterCode is the
// one among them that also shows the key's character on a second line.
const EKeyPageClass kIvrel{.className = "CIvrelE",
                           .panelKind = 2,
                           .buttons = 29,
                           .textKeys = true,
                           .modeList = true,
                           .displays = DisplayModule::SubPanels,
                           .legendCodes = {60, 61, 62},
                           .characterCode = 61};
const EKeyPageClass kJastel{.className = "CJastelE",
                            .panelKind = 16,
                            .buttons = 36,
                            .textKeys = true,
                            .modeList = true,
                            .displays = DisplayModule::LevelKeys,
                            .clearRules = kClearLevels,
                            .legendCodes = {33, 34, 36},
                            .characterCode = 34};
const EKeyPageClass kMorvel{.className = "CMorvelE",
                            .panelKind = 8,
                            .buttons = 40,
                            .modeList = true,
                            .displays = DisplayModule::TakeKeys,
                            .clearRules = kClearSourcePresets};
// textListLocked makes the value list read-only while a string kind (7 or 8) is shown.
const EKeyPageClass kNestra{.className = "CNestraE",
                            .panelKind = 16,
                            .buttons = 47,
                            .textKeys = true,
                            .modeList = true,
                            .displays = DisplayModule::Fixed,
                            .textListLocked = true,
                            .clearRules = kClearLevels,
                            .legendCodes = {33, 34, 36},
                            .characterCode = 34};
const EKeyPageClass kTevrin{.className = "CTevrinE",
                            .panelKind = 16,
                            .buttons = 44,
                            .textKeys = true,
                            .modeList = true,
                            .displays = DisplayModule::TakeKeys,
                            .textListLocked = true,
                            .clearRules = kClearLevels,
                            .legendCodes = {33, 34, 36},
                            .characterCode = 34};
// LCD pages take their keys from CLcdMenus instead of reading the panel's key arrays directly.
const EKeyPageClass kLcd{.className = "CEPanelLcd", .panelKind = 1, .buttons = 48, .lcd = true};

// Inclusive at both ends: Range(1155, 1158) gives 1155, 1156, 1157 and 1158; first greater than
// last gives an empty list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// Concatenates the parts in argument order and keeps duplicates.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> ids;
    for (const auto& part : parts)
        ids.insert(ids.end(), part.begin(), part.end());
    return ids;
}

// The middle block of the wider templates: ten keys bound out of the template's order.
const std::vector<int> kMiddleBlock{1199, 1200, 1194, 1195, 1223, 1224, 1225, 1196, 1197, 1198};

bool IsTake(int function)
{
    return function == epanels::keyfn::kTake || function == epanels::keyfn::kTakeClear;
}

// Reads leading hex digits in either case and stops at the first other character, so "1Fz3" gives
// 0x1F = 31, and text with no leading hex digit gives 0.
int ParseHexAddress(const std::string& text)
{
    int value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return value;
}

// Takes the text by value, so the caller's string is not changed.
std::string Wrapped(std::string text)
{
    WrapNameToWidth(text, 4);
    return text;
}

// Numbering starts at 1: Numbered("Display %d", 3) gives Display 1, Display 2 and Display 3. A
// result longer than the 32-byte buffer is truncated.
std::vector<std::string> Numbered(const char* format, int count)
{
    std::vector<std::string> items;
    for (int i = 1; i <= count; ++i) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, format, i);
        items.emplace_back(buffer);
    }
    return items;
}

// Each item's data is its position, so an item's selection index and its data are the same.
void AddAll(KeyChoiceList& list, const std::vector<std::string>& items)
{
    for (const auto& item : items)
        list.Add(item, list.Count());
}

// Defined levels among the first eight, in level order: the items of a page's level lists.
void DefinedLevels(const CDaventorDoc* doc, std::vector<std::string>& names, std::vector<int>& numbers)
{
    // A level counts when the document returns a record with a non-zero m_enabled; with no
    // document both lists stay empty. For example, levels 0 and 2 enabled give numbers {0, 2}.
    names.clear();
    numbers.clear();
    for (int level = 0; level < CDaventorDoc::kLevelCount && doc; ++level)
        if (const CLevel* record = doc->GetLevel(level); record && record->m_enabled != 0) {
            names.push_back(record->m_name);
            numbers.push_back(level);
        }
}

// A level mask (bit j: level j) as the items of a level list that show it, and back. The list holds only the
// defined levels, so item i stands for level numbers[i].
int ItemsOfLevelMask(int mask, const std::vector<int>& numbers)
{
    // Example: numbers {0, 2} and mask 0b101 give items 0b11. Only the first eight list items are
    // mapped.
    int items = 0;
    for (size_t i = 0; i < numbers.size() && i < 8; ++i)
        if (mask & (1 << numbers[i])) items |= 1 << i;
    return items;
}

// Bits of levels the list does not show (not defined now) are kept as they were.
int LevelMaskOfItems(int items, const std::vector<int>& numbers, int old)
{
    // Example: numbers {0, 2}, old 0b1110 and items 0b01. Bit 0 is cleared and then set, and bit 2
    // is cleared, giving 0b1011; bits 1 and 3 are kept.
    int mask = old;
    for (size_t i = 0; i < numbers.size() && i < 8; ++i) {
        mask &= ~(1 << numbers[i]);
        if (items & (1 << i)) mask |= 1 << numbers[i];
    }
    return mask;
}

} // namespace

// Several type codes share one class record. Unknown codes give nullptr, and the constructor
// replaces that with the Brenik record.
const EKeyPageClass* EKeyPageClassOfType(int typeCode)
{
    switch (typeCode) {
    case panel_type::kTamselE:
    case panel_type::kGarrik:
    case panel_type::kHollinE:
    case panel_type::kFennowE:
        return &kLcd;
    case panel_type::kIvrelE:
        return &kIvrel;
    case panel_type::kDorrinE:
    case panel_type::kKemrowE:
    case panel_type::kOlbrinE:
        return &kBrenik;
    case panel_type::kMorvelE:
        return &kMorvel;
    case panel_type::kTevrinE:
        return &kTevrin;
    case panel_type::kJastelE:
        return &kJastel;
    case panel_type::kNestraE:
        return &kNestra;
    default:
        return nullptr;
    }
}

// True only on TakeKeys pages, for a d within both the panel's clamped display count and the first
// eight, when that display's mode is kModeImpliedDestination.
bool DisplayNamesDestinationRow(const CPanel& panel, int d)
{
    const EKeyPageClass* pageClass = EKeyPageClassOfType(panel.typeCode);
    if (!pageClass || pageClass->displays != DisplayModule::TakeKeys) return false;
    if (d < 0 || d >= std::min(std::clamp(panel.displayCount, 0, CPanel::kMaxDisplays), 8)) return false;
    return panel.displays[static_cast<size_t>(d)].mode == kModeImpliedDestination;
}

// Unknown codes return a default binding. The ids bound per type match the key counts that
// OnInitDialog sets: Dorrin 20, Kemrow 40 and Olbrin 80 out of an 80-id template; Ivrel 29, Jastel
// 36, Morvel 40, Nestra 47 and Tevrin 44.
KeyBinding KeyBindingOfType(int typeCode)
{
    KeyBinding binding;
    switch (typeCode) {
    case panel_type::kDorrinE:
    case panel_type::kKemrowE:
    case panel_type::kOlbrinE:
        binding.templateControls = Join({{1153}, Range(1155, 1233)});
        binding.rowLength = 20;
        if (typeCode == panel_type::kDorrinE) binding.keyControl = Join({{1153}, Range(1155, 1173)});
        if (typeCode == panel_type::kKemrowE)
            binding.keyControl = Join({Range(1174, 1193), kMiddleBlock, Range(1201, 1210)});
        if (typeCode == panel_type::kOlbrinE)
            binding.keyControl = Join({{1153}, Range(1155, 1193), kMiddleBlock, Range(1201, 1222), Range(1226, 1233)});
        break;
    case panel_type::kIvrelE:
        binding.templateControls = binding.keyControl = Join({{1153}, Range(1155, 1182)});
        binding.rowLength = 16;
        break;
    case panel_type::kJastelE:
        binding.templateControls = binding.keyControl = Join({{1153}, Range(1155, 1189)});
        binding.rowLength = 18;
        break;
    case panel_type::kMorvelE:
        binding.templateControls = binding.keyControl = Join({{1153}, Range(1155, 1193)});
        binding.rowLength = 16;
        break;
    case panel_type::kNestraE:
        binding.templateControls = binding.keyControl =
            Join({{1153}, Range(1155, 1193), {1199, 1200, 1194, 1195, 1223, 1224, 1225}});
        binding.rowLength = 16;
        break;
    case panel_type::kTevrinE:
        binding.templateControls = binding.keyControl = Join({{1153}, Range(1155, 1193), {1199, 1200, 1194, 1223}});
        binding.rowLength = 16;
        break;
    case panel_type::kTamselE:
    case panel_type::kGarrik:
    case panel_type::kHollinE:
    case panel_type::kFennowE: {
        // Three rows of 16 ids each. Tamsel binds row 1 (16), Garrik rows 1 and 3 (32), and Hollin
        // and Fennow all 48.
        const std::vector<int> row1 = Join({{1153}, Range(1155, 1169)});
        const std::vector<int> row2 = Range(1170, 1185);
        const std::vector<int> row3 = Join({Range(1186, 1193), {1199, 1200, 1194, 1195, 1223, 1224, 1225, 1196}});
        binding.templateControls = Join({row1, row2, row3});
        if (typeCode == panel_type::kTamselE) binding.keyControl = row1;
        if (typeCode == panel_type::kGarrik) binding.keyControl = Join({row1, row3});
        if (typeCode == panel_type::kHollinE || typeCode == panel_type::kFennowE)
            binding.keyControl = binding.templateControls;
        // On Fennow 16 of the 48 bound controls are also listed as hidden.
        if (typeCode == panel_type::kFennowE)
            binding.hiddenControls = Join({Range(1162, 1164), Range(1166, 1168), Range(1178, 1185), {1199, 1225}});
        break;
    }
    default:
        break;
    }
    return binding;
}

// ---------------------------------------------------------------------------------------------------------------

CEKeyPage::CEKeyPage(CDaventorDoc* doc, int typeCode)
    : m_doc(doc), m_class(EKeyPageClassOfType(typeCode) ? *EKeyPageClassOfType(typeCode) : kBrenik),
      m_typeCode(typeCode), m_keyFunctions(m_class.panelKind, doc)
{
    // Only classes with a mode list get a CKeyModeList; otherwise m_keyModes stays empty, and
    // FillDisplays checks for that.
    if (m_class.modeList) m_keyModes.emplace(m_class.panelKind);
    // One button per template position; the parked key is held separately.
    keyButtons.resize(static_cast<size_t>(m_class.buttons));
}

CEKeyPage::~CEKeyPage() = default;

void CEKeyPage::Open()
{
    // Runs once: later calls do nothing, and SaveToPanel writes only after this has run.
    if (m_opened) return;
    m_opened = true;
    OnInitDialog();
}

void CEKeyPage::InitNewPanel(const std::string& model)
{
    if (!targetPanel) return;
    InitNewEPanel(model, *targetPanel, NewPanelTables::Of(m_doc), fw::Profile::Default());
}

int CEKeyPage::KeyLimit() const
{
    // The panel's key count bounded by this class's buttons; for example, 60 stored on a 48-button
    // page gives 48, and a negative count gives 0.
    return std::clamp(workingPanel.keyCount, 0, m_class.buttons);
}

EKeyButton* CEKeyPage::Button(int key)
{
    // kParkedKey addresses the parked key rather than an index; any other out-of-range key gives
    // null.
    if (key == kParkedKey) return &parkedKey;
    if (key < 0 || key >= static_cast<int>(keyButtons.size())) return nullptr;
    return &keyButtons[static_cast<size_t>(key)];
}

const EKeyButton* CEKeyPage::Button(int key) const
{
    return const_cast<CEKeyPage*>(this)->Button(key);
}

int CEKeyPage::ShownDisplayCount() const
{
    // TevrinE's ninth display is fixed when the panel is made and not offered.
    const int count = std::clamp(workingPanel.displayCount, 0, CPanel::kMaxDisplays);
    return m_class.displays == DisplayModule::TakeKeys && &m_class == &kTevrin ? std::min(count, 8) : count;
}

std::string CEKeyPage::DestinationName(int index) const
{
    // With no document, or an index past the document's destinations, the name is empty.
    if (!m_doc || index < 0 || index >= static_cast<int>(m_doc->Destinations().size())) return {};
    return m_doc->Destinations()[static_cast<size_t>(index)]->m_name;
}

// ---------------------------------------------------------------------------------------------------------------
// Opening

void CEKeyPage::OnInitDialog()
{
    // Without a target panel nothing is loaded.
    if (!targetPanel) return;
    workingPanel.CopyFrom(*targetPanel);
    // stored is taken before the key counts below are forced, so the later loop gives keyIndex to
    // the buttons between the old count and the new KeyLimit.
    const int stored = std::clamp(workingPanel.keyCount, 0, m_class.buttons);
    for (int k = 0; k < stored; ++k)
        keyButtons[static_cast<size_t>(k)].keyIndex = k;
    m_keyFunctions.FillFunctionCombo(&functionCombo);
    name = workingPanel.name;
    description = workingPanel.description;
    hemlinAddress = workingPanel.address;

    const int type = workingPanel.typeCode;
    if (&m_class == &kBrenik) {
        for (size_t i = 0; i < buddyAddress.size(); ++i)
            buddyAddress[i] = workingPanel.buddyPanelAddress[i];
        if (panel_type::IsBrenikFamilyE(type))
            workingPanel.keyCount = type == panel_type::kDorrinE ? 20 : type == panel_type::kKemrowE ? 40 : 80;
        workingPanel.displayCount = 0;
        showBreakaway = workingPanel.showBreakaway != 0;
    } else if (&m_class == &kIvrel) {
        workingPanel.keyCount = 29;
    } else if (&m_class == &kMorvel) {
        workingPanel.keyCount = 40;
    } else if (&m_class == &kNestra) {
        workingPanel.keyCount = 47;
    } else if (&m_class == &kTevrin) {
        workingPanel.keyCount = 44;
    } else if (m_class.lcd) {
        if (panel_type::IsLcdE(type))
            workingPanel.keyCount = type == panel_type::kTamselE ? 16 : type == panel_type::kGarrik ? 32 : 48;
        workingPanel.displayCount = 0;
    }
    // JastelE keeps the stored count: the page never shows more keys than it has buttons.
    for (int k = stored; k < KeyLimit(); ++k)
        keyButtons[static_cast<size_t>(k)].keyIndex = k;

    // The order matters. FillDisplays needs the mode combo ready, and the keys must be loaded
    // before the TakeKeys displays are shown, because ShowDisplay reads each key's function to set
    // the display mode.
    FillDisplays();
    FillSubPanelDefaults();
    FillPreviewBus();
    if (m_class.lcd) {
        // The menus are built on workingPanel with the page's key count and opened before the
        // buttons are pulled from them.
        m_menus = std::make_unique<CLcdMenus>(workingPanel, KeyLimit());
        m_menus->Open();
        PullKeysFromMenus();
    } else {
        LoadKeys();
    }
    if (m_class.displays == DisplayModule::TakeKeys) {
        // Showing each display once sets its mode and label from the key of the same index; the
        // last call brings the view back to display 0.
        for (int d = 0; d < ShownDisplayCount(); ++d)
            ShowDisplay(d);
        ShowDisplay(0);
    }
    ipText = workingPanel.ipAddress;
    useEthernet = workingPanel.useEthernet != 0;
    ipEnabled = useEthernet;
    // The IvrelE and LCD pages offer the legend check from the start; the others once a key is chosen.
    customEnabled = &m_class == &kIvrel || m_class.lcd;
    // After opening no key is current and the value controls are hidden (kind 0).
    currentKey = -1;
    ShowValueControls(0);
}

void CEKeyPage::FillDisplays()
{
    displayCombo.Clear();
    displayModes.Clear();
    displayLabels.assign(8, std::string());
    if (m_keyModes) m_keyModes->FillModeCombo(&displayModes);
    switch (m_class.displays) {
    case DisplayModule::SubPanels: {
        // SubPanels: the combo lists the panel's displays, and the destination list holds the
        // eight sub-panels rather than the document's destinations.
        for (const auto& item : Numbered("Display %d", std::clamp(workingPanel.displayCount, 0, CPanel::kMaxDisplays)))
            displayCombo.Add(item, displayCombo.Count());
        displayDestinations.Clear();
        AddAll(displayDestinations, Numbered("Sub-panel %d", 8));
        displayModeEnabled = true;
        // Each display is shown once so that displays 0 and 1 get their mode caption labels; the
        // view then returns to display 0.
        for (int d = 0; d < std::min(workingPanel.displayCount, CPanel::kMaxDisplays); ++d)
            ShowDisplay(d);
        displayIndex = 0;
        ShowDisplay(0);
        break;
    }
    case DisplayModule::TakeKeys:
        for (const auto& item : Numbered("Display %d", ShownDisplayCount()))
            displayCombo.Add(item, displayCombo.Count());
        // TakeKeys: the display uses the defined levels and the document's destinations. The mode
        // combo stays disabled because ShowDisplay sets the mode from the key.
        DefinedLevels(m_doc, displayLevelItems, displayLevelNumbers);
        displayDestinations.Clear();
        if (m_doc)
            for (const auto& destination : m_doc->Destinations())
                displayDestinations.Add(destination->m_name, displayDestinations.Count());
        displayModeEnabled = false;
        break;
    default:
        displayModeEnabled = false;
        break;
    }
}

void CEKeyPage::LoadKey(EKeyButton& key, int slot)
{
    // Button k is loaded from slot k of the panel's key arrays.
    key.function = workingPanel.keyType[static_cast<size_t>(slot)];
    key.value = workingPanel.keyValue[static_cast<size_t>(slot)];
    if (m_class.textKeys) {
        key.text = workingPanel.keyText[static_cast<size_t>(slot)];
        key.character = workingPanel.keyValue2[static_cast<size_t>(slot)];
    }
    // A stored custom legend is taken as it is. Without one, LCD buttons are reset to non-custom,
    // while other buttons keep their current custom state.
    if (workingPanel.keyLegendCustom[static_cast<size_t>(slot)]) {
        key.custom = true;
        key.customLegend = workingPanel.keyLegend[static_cast<size_t>(slot)];
    } else if (m_class.lcd) {
        key.custom = false;
        key.customLegend.clear();
    }
    Recolour(key);
    // LCD captions may show menu names; other pages show the function legend.
    if (m_class.lcd)
        RefreshKeyCaption(key);
    else
        key.caption = GetKeyLegend(key);
}

void CEKeyPage::LoadKeys()
{
    for (int k = 0; k < KeyLimit(); ++k)
        LoadKey(keyButtons[static_cast<size_t>(k)], k);
}

void CEKeyPage::Recolour(EKeyButton& key) const
{
    CKeyFunctionList::GetKeyColours(key.function, &key.textColour, &key.background);
}

std::string CEKeyPage::GetKeyLegend(const EKeyButton& key) const
{
    // The key text is used only on text-key pages, only for functions listed in legendCodes, and
    // never for function 0.
    const bool textLegend =
        m_class.textKeys && key.function != 0 &&
        std::find(m_class.legendCodes.begin(), m_class.legendCodes.end(), key.function) != m_class.legendCodes.end();
    std::string text;
    if (textLegend) {
        // Text longer than four characters is cut to four, so "ABCDEF" shows "ABCD". For
        // characterCode a newline and the key's character follow.
        text = key.text.size() < 5 ? key.text : key.text.substr(0, 4);
        if (key.function == m_class.characterCode) text += '\n' + std::string(1, static_cast<char>(key.character));
        return text;
    }
    m_keyFunctions.FormatKeyValue(key.function, key.value, text);
    return text;
}

void CEKeyPage::RefreshKeyCaption(EKeyButton& key)
{
    std::string caption;
    // The formatted value is the fallback. A custom legend wins over it, and otherwise a non-empty
    // name of a primary menu (value 0 to 33) or secondary menu (value 0 to 4) does.
    m_keyFunctions.FormatKeyValue(key.function, key.value, caption);
    if (key.custom) {
        caption = key.customLegend;
    } else if (key.function == epanels::keyfn::kPrimaryMenu && key.value >= 0 && key.value < 34 &&
               !workingPanel.menuNames[static_cast<size_t>(key.value)].empty()) {
        caption = workingPanel.menuNames[static_cast<size_t>(key.value)];
    } else if (key.function == epanels::keyfn::kSecondaryMenu && key.value >= 0 && key.value < 5 &&
               !workingPanel.secondaryMenuNames[static_cast<size_t>(key.value)].empty()) {
        caption = workingPanel.secondaryMenuNames[static_cast<size_t>(key.value)];
    }
    key.caption = caption;
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void CEKeyPage::OnKeySetFocus(int key)
{
    EKeyButton* button = Button(key);
    if (!button) return;
    // Only one button is marked pushed at a time.
    if (EKeyButton* previous = Current()) previous->pushed = false;
    currentKey = key;
    button->pushed = true;
    SelectKeyFunction(button->function);
    ShowKey(*button);
    // Non-LCD pages enable the custom legend check once a key is chosen.
    if (!m_class.lcd) customEnabled = true;
    // On TakeKeys pages, choosing one of the first eight keys shows the display with the same
    // index.
    if (m_class.displays == DisplayModule::TakeKeys && button->keyIndex >= 0 && button->keyIndex < 8 &&
        key != kParkedKey)
        ShowDisplay(button->keyIndex);
}

void CEKeyPage::SelectKeyFunction(int code)
{
    // Stays -1 when no combo item carries the code.
    functionCombo.selection = -1;
    for (int i = 0; i < functionCombo.Count(); ++i)
        if (functionCombo.data[static_cast<size_t>(i)] == code) {
            functionCombo.selection = i;
            break;
        }
}

void CEKeyPage::ShowValueControls(int kind)
{
    // Each bit names a value control to show; any kind not listed shows none.
    unsigned shown = 0;
    switch (kind) {
    case 1:
        shown = kNumberEdit;
        break;
    case 2:
        shown = kList2511;
        break;
    case 3:
        shown = kList2512 | kList2513;
        break;
    case 4:
        shown = kList2511 | kCheck2514;
        break;
    case 5:
        shown = kList2512 | kList2513 | kCheck2514;
        break;
    case 6:
        shown = kList2512 | kList2513 | kEditScroll;
        break;
    case 7:
        shown = kTextEdit | kList2513;
        break;
    case 8:
        shown = kTextEdit | kCharacterLabel | kCharacterEdit | kList2513;
        break;
    case 9:
        shown = kLimitLabel | kList2511 | kList1945;
        break;
    default:
        break;
    }
    // Controls a template lacks are never shown: string and scroll kinds only exist on the text-key pages, the
    // options only on the LCD and MorvelE templates.
    if (!m_class.textKeys) shown &= ~(kTextEdit | kCharacterLabel | kCharacterEdit | kEditScroll);
    shownValueControls = shown;
    // The string kinds show their list read-only; every other kind can change it again.
    list2513Enabled = !(m_class.textListLocked && (kind == 7 || kind == 8));
}

void CEKeyPage::ShowLegendOf(const EKeyButton& key)
{
    // LCD pages show only a custom legend in the edit (empty otherwise) and always enable the
    // check.
    if (m_class.lcd) {
        legendText = key.custom ? key.customLegend : std::string();
        customChecked = legendEnabled = key.custom;
        customEnabled = true;
        return;
    }
    // Other pages show the custom or the default legend, wrapped to width 4.
    legendText = Wrapped(key.custom ? key.customLegend : GetKeyLegend(key));
    customChecked = legendEnabled = key.custom;
}

void CEKeyPage::ShowKey(EKeyButton& key)
{
    const int kind = CKeyFunctionList::GetValueKind(key.function);
    // Kind 10 leaves the value controls as they were.
    if (kind != 10) {
        ShowValueControls(kind);
        switch (kind) {
        case 2:
            // On LCD pages, menu functions list the panel's menus instead of the function's usual
            // values.
            if (m_class.lcd && key.function == epanels::keyfn::kPrimaryMenu)
                CKeyFunctionList::FillMenuCombo(workingPanel, &list2511, 1, primaryMenuCount, key.value);
            else if (m_class.lcd && key.function == epanels::keyfn::kSecondaryMenu)
                CKeyFunctionList::FillMenuCombo(workingPanel, &list2511, 2, secondaryMenuCount, key.value);
            else
                m_keyFunctions.FillSingleList(key.function, &list2511, key.value);
            break;
        case 3:
        case 5:
        case 6:
            m_keyFunctions.FillValueLists(key.function, &list2512, &list2513, key.value);
            break;
        case 7:
        case 8:
            keyText = key.text;
            // The character edit shows the single byte held in key.character.
            keyCharacter = std::string(1, static_cast<char>(key.character));
            m_keyFunctions.FillSingleList(key.function, &list2513, key.value);
            break;
        case 9:
            m_keyFunctions.FillValueLists(key.function, &list2511, &list1945, key.value);
            break;
        default:
            break;
        }
    }
    // The parked key shows no menu mode; other LCD keys show the mode kept in character.
    if (m_class.lcd) menuModeSelection = &key == &parkedKey ? -1 : key.character;
    Recolour(key);
    if (m_class.lcd)
        RefreshKeyCaption(key);
    else
        key.caption = GetKeyLegend(key);
    ShowLegendOf(key);
    // LevelKeys pages mirror level keys and destination-mode keys into the first five displays.
    if (m_class.displays == DisplayModule::LevelKeys) UpdateKeyDisplay(key);
}

void CEKeyPage::ReadValueControls(EKeyButton& key)
{
    // Mirrors ShowKey: each kind reads back from the controls that ShowKey showed for it.
    switch (CKeyFunctionList::GetValueKind(key.function)) {
    case 2:
        key.value = CKeyFunctionList::ReadListIndex(key.function, &list2511);
        break;
    case 3:
    case 5:
    case 6:
        key.value = CKeyFunctionList::PackKeyValue(key.function, &list2512, &list2513);
        break;
    case 4:
        // Kind 4 stores a value of 0; the check it shows is not read here.
        key.value = 0;
        break;
    case 7:
    case 8:
        // Pages without text keys leave string kinds unchanged.
        if (!m_class.textKeys) break;
        key.text = keyText;
        if (CKeyFunctionList::GetValueKind(key.function) == 8)
            key.character = keyCharacter.empty() ? ' ' : static_cast<unsigned char>(keyCharacter[0]);
        key.value = CKeyFunctionList::ReadListIndex(key.function, &list2513);
        break;
    case 9:
        key.value = CKeyFunctionList::PackKeyValue(key.function, &list2511, &list1945);
        break;
    default:
        break;
    }
}

void CEKeyPage::OnKeyFunctionChanged(int selection)
{
    functionCombo.selection = selection;
    if (selection < 0 || selection >= functionCombo.Count()) return;
    SetKeyFunction(functionCombo.data[static_cast<size_t>(selection)]);
}

void CEKeyPage::SetKeyFunction(int code)
{
    EKeyButton* key = Current();
    if (!key) return;
    // Only the low byte is kept, so 0x1A3 becomes 0xA3.
    code &= 0xFF;
    if (code != key->function) {
        key->function = code;
        // A new function resets the value to 0 and, on text pages, sets the text to "...." and the
        // character to '.'; choosing the same function again keeps them.
        key->value = 0;
        if (m_class.textKeys) {
            key->text = "....";
            key->character = '.';
        }
    }
    SelectKeyFunction(key->function);
    ShowKey(*key);
    if (m_class.displays == DisplayModule::TakeKeys && currentKey != kParkedKey && key->keyIndex >= 0 &&
        key->keyIndex < 8)
        ShowDisplay(key->keyIndex);
}

void CEKeyPage::OnKeyValueChanged()
{
    EKeyButton* key = Current();
    if (!key) return;
    ReadValueControls(*key);
    if (m_class.lcd)
        RefreshKeyCaption(*key);
    else
        key->caption = GetKeyLegend(*key);
    // The print legend edit follows the new default at once (a custom legend stays as typed).
    ShowLegendOf(*key);
    if (m_class.displays == DisplayModule::LevelKeys) UpdateKeyDisplay(*key);
}

void CEKeyPage::OnCustomPrintLegend(bool checked)
{
    customChecked = checked;
    EKeyButton* key = Current();
    // LCD: the check turns the key's custom legend on or off at once. Unchecking drops the stored
    // legend, and the caption falls back to the function or menu name.
    if (m_class.lcd) {
        if (!key) return;
        legendEnabled = checked;
        legendText.clear();
        key->custom = checked;
        if (!checked) key->customLegend.clear();
        RefreshKeyCaption(*key);
        return;
    }
    // Other pages: checking only enables the edit, and the key becomes custom once text is typed
    // (see OnPrintLegendChanged).
    legendEnabled = checked;
    if (!checked && key) {
        key->custom = false;
        key->customLegend.clear();
    }
}

void CEKeyPage::OnPrintLegendChanged(const std::string& text)
{
    legendText = text;
    EKeyButton* key = Current();
    if (!key) return;
    // Any typed text, even an empty one, marks the legend custom.
    key->custom = true;
    key->customLegend = text;
    if (m_class.lcd) RefreshKeyCaption(*key);
}

void CEKeyPage::OnAddressChanged(const std::string& text)
{
    // A non-hex tail is ignored. Clashes with other devices are checked only in OnKillActive.
    hemlinAddress = ParseHexAddress(text);
}

void CEKeyPage::OnBuddyAddressChanged(int entry, const std::string& text)
{
    if (entry < 0 || entry >= static_cast<int>(buddyAddress.size())) return;
    // An emptied edit means no buddy again.
    buddyAddress[static_cast<size_t>(entry)] = text.empty() ? -1 : ParseHexAddress(text);
}

void CEKeyPage::OnUseEthernet(bool checked)
{
    useEthernet = checked;
    ipEnabled = checked;
    // Turning Ethernet off discards the typed address, and SaveToPanel then stores it empty.
    if (!checked) ipText.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Shortcuts and the parked key

void CEKeyPage::Shortcut(int function, int counter)
{
    // Sets the function, then takes the key's value from a counter and advances it, so repeated
    // presses number the keys in sequence. With a document, each class name shares one set of
    // counters in the document; without one, the page's own counters are used.
    SetKeyFunction(function);
    EKeyButton* key = Current();
    if (!key) return;
    std::array<int, 3>& counters = m_doc ? m_doc->m_keyShortcutCounters[m_class.className] : m_ownCounters;
    // counter is 0 for source, 1 for destination and 2 for level (see OnKeyPressed).
    int& next = counters[static_cast<size_t>(counter)];
    key->value = next;
    next = m_keyFunctions.NextKeyValue(function, next);
    ShowKey(*key);
}

void CEKeyPage::OnKeyPressed(int key, int code)
{
    if (!Button(key)) return;
    currentKey = key;
    // On LCD pages only the low 12 bits are compared with 'M'; every other case below compares the
    // whole code.
    if (m_class.lcd && (code & 0xFFF) == 'M') {
        OnMenuShortcut(key);
        return;
    }
    switch (code) {
    case '1':
        // '1' shows the key again without changing it.
        SelectKeyFunction(Current()->function);
        ShowKey(*Current());
        break;
    case 'N':
        SetKeyFunction(0);
        break;
    case 'K':
        SetKeyFunction(epanels::keyfn::kPanelLock);
        break;
    case 'E':
        SetKeyFunction(epanels::keyfn::kEnable);
        break;
    case 'S':
        Shortcut(epanels::keyfn::kSource, 0);
        break;
    case 'D':
        Shortcut(epanels::keyfn::kDestination, 1);
        break;
    case 'L':
        Shortcut(epanels::keyfn::kLevel, 2);
        break;
    case 'P':
        ParkKey();
        break;
    case 'U':
        PasteParkedKey();
        break;
    default:
        break;
    }
}

void CEKeyPage::ParkKey()
{
    EKeyButton* key = Current();
    // Parking the parked key itself does nothing.
    if (!key || currentKey == kParkedKey) return;
    parkedKey.function = key->function;
    parkedKey.value = key->value;
    // LCD keys carry their legend only when it is custom; other pages copy the text, the character
    // and the legend as they are.
    if (m_class.lcd) {
        parkedKey.custom = key->custom;
        parkedKey.customLegend = key->custom ? key->customLegend : std::string();
    } else {
        parkedKey.customLegend = key->customLegend;
        parkedKey.text = key->text;
        parkedKey.character = key->character;
    }
    parkedKey.background = key->background;
    parkedKey.textColour = key->textColour;
    parkedKey.caption = key->caption;
}

void CEKeyPage::PasteParkedKey()
{
    EKeyButton* key = Current();
    if (!key) return;
    // Each paste first advances the parked value, so two pastes give consecutive values; a paste
    // onto the parked key only advances it.
    parkedKey.value = m_keyFunctions.NextKeyValue(parkedKey.function, parkedKey.value);
    if (m_class.lcd)
        RefreshKeyCaption(parkedKey);
    else
        parkedKey.caption = GetKeyLegend(parkedKey);
    if (key == &parkedKey) return;
    key->function = parkedKey.function;
    key->value = parkedKey.value;
    if (m_class.lcd) {
        key->custom = parkedKey.custom;
        key->customLegend = parkedKey.custom ? parkedKey.customLegend : std::string();
    } else {
        key->customLegend = parkedKey.customLegend;
        key->text = parkedKey.text;
        key->character = parkedKey.character;
    }
    SelectKeyFunction(key->function);
    ShowKey(*key);
}

bool CEKeyPage::EditScrollTarget(bool& destinations) const
{
    const EKeyButton* key = Button(currentKey);
    // False off text-key pages or with no key; destinations is true only for kDestinationScroll.
    if (!key || !m_class.textKeys) return false;
    destinations = key->function == epanels::keyfn::kDestinationScroll;
    return true;
}

void CEKeyPage::SetScrollList(const std::string& text)
{
    // The scroll list is kept in the key's text field.
    if (EKeyButton* key = Current()) key->text = text;
}

// ---------------------------------------------------------------------------------------------------------------
// Default parameters, preview bus

void CEKeyPage::FillSubPanelDefaults()
{
    DefinedLevels(m_doc, subLevelItems, subLevelNumbers);
    subDestinations.Clear();
    if (m_doc)
        for (const auto& destination : m_doc->Destinations())
            subDestinations.Add(destination->m_name, subDestinations.Count());
    // The sub-panel view starts on sub-panel 0.
    subPanelIndex = 0;
    ShowSubPanel(0);
}

void CEKeyPage::ShowSubPanel(int subPanel)
{
    // Only sub-panels 0 to 7 exist.
    if (subPanel < 0 || subPanel > 7) return;
    const int destination = workingPanel.subpanelDestination[static_cast<size_t>(subPanel)];
    // A stored destination outside the list falls back to the first destination, or to -1 when
    // there are none.
    subDestinations.selection = destination >= 0 && destination < subDestinations.Count()
                                    ? destination
                                    : (subDestinations.Count() > 0 ? 0 : -1);
    subLevelMask = ItemsOfLevelMask(workingPanel.subpanelLevels[static_cast<size_t>(subPanel)], subLevelNumbers);
}

void CEKeyPage::StoreSubPanel(int subPanel)
{
    if (subPanel < 0 || subPanel > 7) return;
    int& levels = workingPanel.subpanelLevels[static_cast<size_t>(subPanel)];
    // Bits of levels that the list does not show are kept (see LevelMaskOfItems).
    levels = LevelMaskOfItems(subLevelMask, subLevelNumbers, levels);
    // With no selection the stored destination is left as it was.
    if (subDestinations.selection >= 0)
        workingPanel.subpanelDestination[static_cast<size_t>(subPanel)] = subDestinations.selection;
}

void CEKeyPage::OnSubPanelChanged(int subPanel)
{
    // Stores the sub-panel being left before showing the new one. OnKillActive passes the same
    // index, which flushes the current sub-panel.
    const int old = subPanelIndex;
    StoreSubPanel(old);
    subPanelIndex = subPanel;
    ShowSubPanel(subPanel);
}

void CEKeyPage::FillPreviewBus()
{
    previewTypes.Clear();
    for (const char* item : {"None", "Current Destination", "Pre-defined Destination"})
        previewTypes.Add(item, previewTypes.Count());
    previewValues.Clear();
    if (m_doc)
        for (const auto& destination : m_doc->Destinations())
            previewValues.Add(destination->m_name, previewValues.Count());
    previewTypes.SelectIfValid(workingPanel.previewBusType);
    previewValues.SelectIfValid(workingPanel.previewBus);
    ShowPreviewValue(previewTypes.selection);
}

void CEKeyPage::ShowPreviewValue(int typeIndex)
{
    // The type list is visible for any valid type; the destination list only for type 2,
    // Pre-defined Destination.
    previewTypeVisible = typeIndex >= 0 && typeIndex <= 2;
    previewValueVisible = typeIndex == 2;
}

void CEKeyPage::OnPreviewTypeChanged(int typeIndex)
{
    previewTypes.selection = typeIndex;
    ShowPreviewValue(typeIndex);
}

// ---------------------------------------------------------------------------------------------------------------
// Display windows

void CEKeyPage::UpdateKeyDisplay(const EKeyButton& key)
{
    // Only buttons 0 to 4 drive a display; the parked key never does.
    if (&key == &parkedKey || key.keyIndex < 0 || key.keyIndex > 4) return;
    EPanelDisplay& display = workingPanel.displays[static_cast<size_t>(key.keyIndex)];
    // A level key packs two bytes into its value: 0x0305 gives mode 7 with 3 and 5 in the
    // display's next two fields.
    if (key.function == epanels::keyfn::kLevel)
        display = {kModeImpliedLevel, (key.value >> 8) & 0xFF, key.value & 0xFF};
    else if (key.function == epanels::keyfn::kDestinationMode)
        display = {kModeDestinationOnly, 0, 0};
}

void CEKeyPage::ShowDisplay(int d)
{
    if (m_class.displays == DisplayModule::SubPanels) {
        // SubPanels: shows the display's mode and sub-panel. Only displays 0 and 1 get a mode
        // caption label.
        if (d < 0 || d >= CPanel::kMaxDisplays) return;
        const EPanelDisplay& display = workingPanel.displays[static_cast<size_t>(d)];
        displayModes.selection = -1;
        for (int i = 0; i < displayModes.Count(); ++i)
            if (displayModes.data[static_cast<size_t>(i)] == display.mode) displayModes.selection = i;
        displayDestinations.selection = display.destination >= 0 && display.destination < 8 ? display.destination : -1;
        std::string caption;
        if (d < 2 && CKeyModeList::GetModeCaption(display.mode, caption))
            displayLabels[static_cast<size_t>(d)] = caption;
        m_shownDisplay = displayIndex = d;
        displayCombo.SelectIfValid(d);
        return;
    }
    if (m_class.displays != DisplayModule::TakeKeys) return;
    // TakeKeys: at most eight displays, each tied to the key with the same index.
    if (d < 0 || d >= ShownDisplayCount() || d >= 8) return;
    EPanelDisplay& display = workingPanel.displays[static_cast<size_t>(d)];
    // Each display shows its own levels (not a preset from the sub-panel defaults).
    displayLevelMask = ItemsOfLevelMask(display.level, displayLevelNumbers);
    const EKeyButton& key = keyButtons[static_cast<size_t>(d)];
    // The mode follows the key of the same index: a take key makes the display name a destination,
    // and anything else sets mode 0 and NONE. Showing a display therefore also updates its stored
    // mode.
    if (key.keyIndex >= 0 && IsTake(key.function)) {
        display.mode = kModeImpliedDestination;
        // A destination removed since leaves the label empty.
        displayLabels[static_cast<size_t>(d)] = DestinationName(display.destination);
    } else {
        display.mode = 0;
        displayLabels[static_cast<size_t>(d)] = "NONE";
    }
    displayModes.selection = -1;
    for (int i = 0; i < displayModes.Count(); ++i)
        if (displayModes.data[static_cast<size_t>(i)] == display.mode) displayModes.selection = i;
    displayDestinations.SelectIfValid(display.destination);
    m_shownDisplay = displayIndex = d;
    displayCombo.SelectIfValid(d);
}

void CEKeyPage::StoreShownDisplay()
{
    // Writes the controls back into the display shown last, before another display is shown.
    const int old = m_shownDisplay;
    if (old < 0 || old >= CPanel::kMaxDisplays) return;
    EPanelDisplay& display = workingPanel.displays[static_cast<size_t>(old)];
    if (m_class.displays == DisplayModule::SubPanels) {
        if (displayModes.selection < 0 || displayModes.selection >= displayModes.Count()) return;
        // SubPanels needs a valid mode; with no destination selection, 0 is stored.
        display.mode = displayModes.data[static_cast<size_t>(displayModes.selection)] & 0xFF;
        display.destination = std::max(displayDestinations.selection, 0) & 0xFFFF;
        return;
    }
    if (m_class.displays != DisplayModule::TakeKeys) return;
    // TakeKeys stores nothing without a destination selection, and writes the mode only when one
    // is selected.
    if (displayDestinations.selection < 0 || displayDestinations.selection >= displayDestinations.Count()) return;
    if (displayModes.selection >= 0 && displayModes.selection < displayModes.Count())
        display.mode = displayModes.data[static_cast<size_t>(displayModes.selection)] & 0xFF;
    display.destination = displayDestinations.selection & 0xFFFF;
    display.level = LevelMaskOfItems(displayLevelMask, displayLevelNumbers, display.level) & 0xFFFF;
}

void CEKeyPage::OnDisplayChanged()
{
    // The store must come first: ShowDisplay replaces the controls' contents, so the edits to the
    // display being left would otherwise be lost.
    StoreShownDisplay();
    ShowDisplay(displayCombo.selection);
}

// ---------------------------------------------------------------------------------------------------------------
// LCD menus. MENU MODULE: these place the keys of the shown menus; menus other than menu 1, the group changes and
// the menu names are the menu module's, which takes over these operations.

void CEKeyPage::PushKeysToMenus()
{
    if (!m_menus) return;
    // Copies the buttons into the menu keys, up to the smaller of the two counts.
    for (int k = 0; k < std::min(KeyLimit(), m_menus->KeyCount()); ++k) {
        const EKeyButton& button = keyButtons[static_cast<size_t>(k)];
        LcdKey& key = m_menus->Key(k);
        key.function = button.function;
        key.value = button.value;
        key.custom = button.custom;
        key.customText = button.customLegend;
    }
}

void CEKeyPage::PullKeysFromMenus()
{
    if (!m_menus) return;
    for (int k = 0; k < std::min(KeyLimit(), m_menus->KeyCount()); ++k) {
        EKeyButton& button = keyButtons[static_cast<size_t>(k)];
        const LcdKey& key = m_menus->Key(k);
        button.function = key.function;
        button.value = key.value;
        // The menu key's mode travels in the button's character field.
        button.character = key.mode;
        button.custom = key.custom;
        button.customLegend = key.customText;
        Recolour(button);
        RefreshKeyCaption(button);
    }
    shownPrimaryMenu = m_menus->ShownPrimary();
    shownSecondaryMenu = m_menus->ShownSecondary();
    primaryMenuKeys = m_menus->PrimaryMenuKeys();
    secondaryMenuKeys = m_menus->SecondaryMenuKeys();
    primaryMenuCount = m_menus->PrimaryMenuCount();
    secondaryMenuCount = m_menus->SecondaryMenuCount();
    auto fill = [](KeyChoiceList& combo, const std::vector<std::string>& items, int shown) {
        combo.Clear();
        for (const std::string& item : items)
            combo.Add(item, combo.Count());
        combo.SelectIfValid(shown);
    };
    fill(primaryMenus, m_menus->PrimaryMenuItems(), shownPrimaryMenu);
    fill(secondaryMenus, m_menus->SecondaryMenuItems(), shownSecondaryMenu);
    menuModeEnabled = m_menus->IsModeEnabled();
    if (const EKeyButton* current = Button(currentKey)) menuModeSelection = current->character;
    // The framed key now holds the slot of the menu on view: the Key group shows that slot, never the one left
    // (an edit there would otherwise write the old slot's value into the new one).
    if (currentKey >= 0)
        if (EKeyButton* current = Current()) {
            SelectKeyFunction(current->function);
            ShowKey(*current);
        }
}

void CEKeyPage::OnMenuModeChanged(int mode)
{
    EKeyButton* key = Current();
    // A mode change needs menus, a current key that is not the parked key, and menus with modes
    // enabled. The keys are pushed before the change so it sees the current edits, and pulled
    // after it.
    if (!m_menus || !key || currentKey == kParkedKey || !m_menus->IsModeEnabled()) return;
    PushKeysToMenus();
    m_menus->ChangeMode(currentKey, mode);
    PullKeysFromMenus();
    menuModeSelection = key->character;
}

void CEKeyPage::OnMenuChanged(int primary, int secondary)
{
    if (!m_menus) return;
    PushKeysToMenus();
    // Edits made on the buttons reach the menus before they switch, and the buttons then show the
    // keys of the new menus.
    m_menus->SelectMenus(primary, secondary);
    PullKeysFromMenus();
}

void CEKeyPage::OnMenuTop()
{
    // Selects primary menu 0 and secondary menu 0.
    OnMenuChanged(0, 0);
}

void CEKeyPage::OnMenuClear()
{
    if (!m_menus) return;
    PushKeysToMenus();
    m_menus->Clear();
    PullKeysFromMenus();
}

void CEKeyPage::OnMenuShortcut(int key)
{
    const EKeyButton* button = Button(key);
    if (!m_menus || !button) return;
    PushKeysToMenus();
    m_menus->MenuShortcut(button->function, button->value);
    PullKeysFromMenus();
}

void CEKeyPage::OnMenuNamesChanged()
{
    if (!m_menus) return;
    PushKeysToMenus();
    m_menus->Reshow();
    PullKeysFromMenus();
    // The parked key's caption may name a menu, so it is refreshed as well.
    RefreshKeyCaption(parkedKey);
    if (EKeyButton* key = Current()) {
        SelectKeyFunction(key->function);
        ShowKey(*key); // a menu list in 2511 shows the new names
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Leaving and saving

bool CEKeyPage::OnKillActive()
{
    // Flushes the sub-panel and the display being edited into workingPanel before validating.
    OnSubPanelChanged(subPanelIndex);
    StoreShownDisplay();
    if (static_cast<int>(name.size()) > kNameLength || static_cast<int>(description.size()) > kDescriptionLength) {
        // When both are too long, the name's limit is reported.
        const int limit = static_cast<int>(name.size()) > kNameLength ? kNameLength : kDescriptionLength;
        fw::MessageBox("Enter no more than " + std::to_string(limit) + " characters.", fw::Buttons::Ok,
                       fw::Icon::Warning);
        return false;
    }
    // Without a document the address check also fails, and the page reports the address as in use.
    if (!m_doc || !m_doc->IsDeviceAddressFree(hemlinAddress)) {
        fw::MessageBox("Hemlin Address already in use please choose another", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    if (useEthernet) {
        uint8_t bytes[4] = {};
        // Rejects text that TextToIpBytes cannot parse, and the broadcast address 255.255.255.255.
        const bool valid =
            TextToIpBytes(ipText, bytes) && !(bytes[0] == 255 && bytes[1] == 255 && bytes[2] == 255 && bytes[3] == 255);
        if (!valid) {
            fw::MessageBox("The IP address you have entered is not valid. Please enter a valid IP address");
            // ipFocused asks for the focus to go to the IP edit.
            ipFocused = true;
            return false;
        }
    }
    return true;
}

void CEKeyPage::ApplyClearingRules()
{
    // Runs on workingPanel after the buttons are written, and sets to 0 the key functions that
    // point at items the document no longer has, following the class's rules.
    const unsigned rules = m_class.clearRules;
    const int sources = m_doc ? static_cast<int>(m_doc->Sources().size()) : 0;
    const int destinations = m_doc ? static_cast<int>(m_doc->Destinations().size()) : 0;
    std::vector<std::string> levelNames;
    std::vector<int> levelNumbers;
    DefinedLevels(m_doc, levelNames, levelNumbers);
    for (int k = 0; k < KeyLimit(); ++k) {
        int& function = workingPanel.keyType[static_cast<size_t>(k)];
        const int value = workingPanel.keyValue[static_cast<size_t>(k)];
        // A level key's low byte is its level number; a level that is not in use goes.
        if ((rules & kClearLevels) && function == epanels::keyfn::kLevel &&
            std::find(levelNumbers.begin(), levelNumbers.end(), value & 0xFF) == levelNumbers.end())
            function = 0;
        // The low 13 bits are the index: a value of 0x2005 with 5 sources gives index 5, and the
        // key is cleared.
        if ((rules & kClearSources) && function == epanels::keyfn::kSource && (value & 0x1FFF) >= sources) function = 0;
        if ((rules & kClearDestinations) && function == epanels::keyfn::kDestination &&
            (value & 0x1FFF) >= destinations)
            function = 0;
        if ((rules & kClearSourcePresets) && function == epanels::keyfn::kSourcePreset && (value & 0x1FFF) >= sources)
            function = 0;
    }
}

void CEKeyPage::SaveToPanel()
{
    // Nothing is written unless the page was opened and has a target.
    if (!m_opened || !targetPanel) return;
    workingPanel.name = name;
    workingPanel.description = description;
    workingPanel.address = hemlinAddress;
    // A stored preview the lists cannot show (a destination removed since) is kept rather than lost.
    if (previewValues.selection >= 0) workingPanel.previewBus = previewValues.selection;
    if (previewTypes.selection >= 0) workingPanel.previewBusType = previewTypes.selection & 0xFFFF;
    // Buddy addresses and the breakaway flag are written only for classes with buddies.
    if (m_class.buddies) {
        for (size_t i = 0; i < buddyAddress.size(); ++i)
            workingPanel.buddyPanelAddress[i] = buddyAddress[i];
        workingPanel.showBreakaway = showBreakaway ? 1 : 0;
    }
    if (m_class.lcd) {
        // LCD keys go through the menus, which store the keys of the menus on view;
        // ApplyClearingRules is not run for LCD pages.
        PushKeysToMenus();
        if (m_menus) m_menus->StoreShownKeys();
    } else {
        for (int k = 0; k < KeyLimit(); ++k) {
            const EKeyButton& key = keyButtons[static_cast<size_t>(k)];
            const auto s = static_cast<size_t>(k);
            workingPanel.keyType[s] = key.function;
            workingPanel.keyValue[s] = key.value;
            if (m_class.textKeys) {
                workingPanel.keyText[s] = key.text;
                workingPanel.keyValue2[s] = key.character;
            }
            workingPanel.keyLegendCustom[s] = key.custom ? 1 : 0;
            // A key without a custom legend stores its current default legend, so the stored
            // legend follows its function.
            workingPanel.keyLegend[s] = key.custom ? key.customLegend : GetKeyLegend(key);
        }
        ApplyClearingRules();
    }
    workingPanel.ipAddress = ipText;
    workingPanel.useEthernet = useEthernet ? 1 : 0;
    // The target panel changes only here; until then all edits stay in workingPanel.
    targetPanel->CopyFrom(workingPanel);
}

} // namespace epanels

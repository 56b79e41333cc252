/*
 * Builds the key-type table and descriptor for the Jastel keypads (Jastel and Lurrin with 32 keys,
 * JastelA and LurrinA with 36) and runs their key page. Page members are seeded from the working
 * panel by OnInitExtras, shown by Extras, changed by OnExtra, checked by OnKillActive and written
 * back by SaveExtras. Captions and legends are all rebuilt through UpdateKeyCaption, which
 * WindowLabel joins for "Take Preset" keys in the first five slots. Only on the Lurrin models are
 * those five slots offered as windows, and each window is the sub-panel whose default destination
 * labels it.
 */
#include "panels/JastelKeyPage.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>

namespace panels {

namespace {

// Stored code of "Take Preset". It is compared with CodeOf, not with the row.
constexpr int kTakePreset = 13;
// Slots 0 to 4 act as windows, and the same number is used as the sub-panel index.
constexpr int kWindows = 5;

using K = KeyClass;

// Rows 0 to 23 have equal row and code, with level n at code n+1. Codes 24 and 26 are skipped, so
// from "Destination Lock" on the code is higher than the row: row 24 holds code 25, and the last
// row, 38, holds code 40.
std::vector<ClassicKeyType> JastelTypes()
{
    const KeyColour navy{0, 0, 128}, maroon{128, 0, 0};
    std::vector<ClassicKeyType> types = {
        {"Not used ", 0, "", "", K::None},
        {"Destination Mode", 1, "Dest\nMode", "DEST\r\nMODE", K::None},
    };
    for (int level = 1; level <= 8; ++level) {
        const std::string n = std::to_string(level);
        types.push_back({"Level " + n + " enable", level + 1, "Lvl " + n, "Lvl " + n, K::None, navy});
    }
    const std::vector<ClassicKeyType> rest = {
        {"Preset clear+add string", 10, "", "", K::String},
        {"Preset, clear+add string or add character", 11, "", "", K::StringCharacter},
        {"Clear Preset", 12, "Clear", "CLEAR", K::None},
        {"Take Preset", 13, "Take", "TAKE", K::None},
        {"Next Destination", 14, "Next\nDest", "NEXT\r\nDEST", K::None},
        {"Previous Destination", 15, "Prev\nDest", "PREV\r\nDEST", K::None},
        {"Current Source/Preset toggle mode", 16, "Srce\nTog", "SRCE\r\nTOG", K::None},
        {"Panel Lock", 17, "Lock", "LOCK", K::None, maroon},
        {"Chop Source", 18, "Chop", "CHOP", K::None},
        {"Next source", 19, "Next\nSrce", "NEXT\r\nSRCE", K::None},
        {"Previous source", 20, "Prev\nSrce", "PREV\r\nSRCE", K::None},
        {"Next Source/Destination", 21, "Next", "NEXT", K::None},
        {"Previous Source/Destination", 22, "Prev", "PREV", K::None},
        {"Name Table Index Mode", 23, "By\nNum", "NAME\r\nNUM", K::None},
        {"Destination Lock", 25, "Dest\nLock", "DEST\r\nLOCK", K::None, maroon},
        {"System Destination Lock", 27, "Sys\nLock", "SYS\r\nLOCK", K::None},
        {"Dumb Panel", 28, "Dumb", "DUMB", K::None},
        {"Preset append string", 29, "", "", K::String},
        {"Preset delete last character", 30, "DEL", "DEL", K::None},
        {"System Salvo 1", 31, "Salvo\n1", "SALVO\r\n1", K::None},
        {"Level Shift", 32, "Lvl\nShft", "LVL\r\nSHFT", K::None},
        {"Destination Take", 33, "Dest\nTake", "DEST\r\nTAKE", K::None},
        {"Destination Scroll", 34, "Dest\nscroll", "", K::DestinationScroll},
        {"Source Scroll", 35, "Srce\nscroll", "", K::SourceScroll},
        {"Source Key", 36, "", "", K::Source},
        {"Destination Key", 37, "", "", K::Destination},
        {"Salvo Key", 38, "Salvo", "SALVO", K::Salvo},
        {"Enable Key", 39, "Ena\n-ble", "ENBLE", K::None},
        {"Source Preset", 40, "", "", K::Source},
    };
    types.insert(types.end(), rest.begin(), rest.end());
    return types;
}

// Keys of the keypad ('7', '8', '9', '4', '5', '6', '1', '2', '3', '0') on a new panel.
const int kKeypadJastel[] = {14, 15, 16, 19, 20, 21, 24, 25, 26, 30};
// The JastelA slots of the same keypad characters.
const int kKeypadJastelA[] = {15, 16, 17, 21, 22, 23, 27, 28, 29, 34};
const char kKeypadCharacters[] = "7894561230";

// Level codes 2 to 9 are levels 1 to 8. Callers pass code - 2 as the zero-based level, so code 5
// is level index 3 ("Level 4 enable").
bool IsLevelCode(int code)
{
    return code >= 2 && code <= 9;
}

} // namespace

ClassicPageDescriptor CJastelPanel::Descriptor(bool isA)
{
    ClassicPageDescriptor d;
    d.family = isA ? "JastelA" : "Jastel";
    d.types = JastelTypes();
    // The KeyUse lines below fill slots 0 to 19, then 12 or 16 more from slot 20, which gives 32
    // or 36 keys.
    d.keys = isA ? 36 : 32;
    d.columns = 6;
    d.valueInValue2 = true;
    d.copyKind = isA ? 21 : 3;
    d.lockItems = {};
    d.protectedLockFrom = 0;
    d.captionWidth = 4;
    d.maxStoredCode = 41;
    // Values are rows, which equal codes here: 'T' maps to "Take Preset" (13), 'K' to "Panel Lock"
    // (17), 'S' and 'D' to the two preset-string types, and 'N' to "Not used".
    d.shortcuts = {{'D', 11}, {'K', 17}, {'N', 0}, {'S', 10}, {'T', 13}};
    d.remapClear = isA ? RemapClear::ByClearType : RemapClear::ToNotUsed;
    d.keyUseLines = {{"KeyUse", 20}, {"KeyUse20", isA ? 16 : 12}};
    d.keyUseFirstSlot = {0, 20};
    d.newKeyLegend = NewKeyLegend::None;
    d.parkedKeyAdvances = false;
    return d;
}

// The model test is written out in the base initializer, because the base is built before m_isA
// exists.
CJastelPanel::CJastelPanel(CDaventorDoc* doc, const std::string& model)
    : CClassicKeyPage(doc, Descriptor(model == "JastelA" || model == "LurrinA")),
      m_isA(model == "JastelA" || model == "LurrinA"), m_lurrin(model == "Lurrin" || model == "LurrinA")
{
    brightnessIndex = m_isA ? 2 : -1;
}

// Returns a reference, so the same call both reads and writes the brightness: it lives in
// keyValue[0] on the A models and in systemDataBytes[0] otherwise.
int& CJastelPanel::Brightness(CPanel& panel) const
{
    return m_isA ? panel.keyValue[0] : panel.systemDataBytes[0];
}

// Item 0 is "None", item i is destination row i-1, and the last item is "Current". With 10
// destinations, the list has 12 items and "Current" is item 11.
std::vector<std::string> CJastelPanel::PreviewItems() const
{
    std::vector<std::string> items{"None"};
    items.insert(items.end(), m_destinations.begin(), m_destinations.end());
    items.push_back("Current");
    return items;
}

void CJastelPanel::OnInitExtras()
{
    const int items = static_cast<int>(m_destinations.size()) + 2;
    // The stored kCurrent maps to the last item. Any other stored bus is used directly as the item
    // index.
    previewBusIndex = workingPanel.previewBus == kCurrent ? items - 1 : workingPanel.previewBus;
    stepIndex = {workingPanel.destinationScrollMin, workingPanel.destinationScrollMax, workingPanel.sourceScrollMin,
                 workingPanel.sourceScrollMax};
    // The sleep timer is kept in showBreakaway and edited as text.
    sleepText = std::to_string(workingPanel.showBreakaway);
    brightnessIndex = Brightness(workingPanel);
}

std::string CJastelPanel::WindowLabel(int window) const
{
    if (window < 0 || window >= kWindows) return {};
    // Only a "Take Preset" window is labelled with a destination. Other windows show "Window n".
    if (CodeOf(keyButtons[static_cast<size_t>(window)].keyType) != kTakePreset)
        return "Window " + std::to_string(window + 1);
    const int destination =
        window == subPanelIndex ? destinationSelection : workingPanel.subpanelDestination[static_cast<size_t>(window)];
    return ItemText(ValueControl::Destination, destination);
}

void CJastelPanel::UpdateKeyCaption(KeyButton& key, bool withLegend)
{
    const int code = CodeOf(key.keyType);
    const KeyClass cls = ClassOf(key.keyType);
    if (IsLevelCode(code)) {
        // A level that is no longer in use turns the key into "Not used" (row 0).
        if (LevelInUse(code - 2))
            key.caption = Wrapped(m_doc->GetLevel(code - 2)->m_name);
        else
            key.keyType = 0;
    } else if (cls == KeyClass::Source || cls == KeyClass::Destination || cls == KeyClass::Salvo) {
        const std::string text = ItemText(ControlOf(key.keyType), key.keyValue);
        // The caption changes only when the value is found in its list, so an unknown value keeps
        // the earlier caption.
        if (ItemOfValue(ControlOf(key.keyType), key.keyValue) >= 0) key.caption = Wrapped(text);
    } else if (cls == KeyClass::String || cls == KeyClass::StringCharacter) {
        const std::string character(1, static_cast<char>(key.keyValue));
        // At most four characters: "ABCDE" gives "ABCD", while "SRC-" stays whole.
        key.caption = key.keyText.size() < 5 ? key.keyText : key.keyText.substr(0, 4);
        if (cls == KeyClass::StringCharacter) key.caption += "\n" + character;
        if (withLegend && autoLegend) {
            std::string legend = key.keyText;
            // A single trailing '-' is dropped from a longer text, so "SRC-" gives the legend
            // "SRC" while "-" stays as it is.
            if (legend.size() > 1 && legend.back() == '-') legend.pop_back();
            if (cls == KeyClass::StringCharacter) legend += "\r\n" + character;
            SetLegend(key, legend);
        }
    } else {
        key.caption = TypeOf(key.keyType).caption;
        if (withLegend && autoLegend) SetLegend(key, TypeOf(key.keyType).autoLegend);
    }
    // A "Take Preset" window key is labelled with its window's default destination.
    if (key.keyIndex < kWindows && CodeOf(key.keyType) == kTakePreset && autoLegend) {
        const std::string label = WindowLabel(key.keyIndex);
        if (!label.empty()) SetLegend(key, label);
    }
}

void CJastelPanel::FinishLoadedKey(KeyButton& key)
{
    SetColours(key);
    // The caption is reset to the type's caption first, and the legend is left off, so a loaded
    // key keeps its stored legend.
    key.caption = TypeOf(key.keyType).caption;
    UpdateKeyCaption(key, false);
}

void CJastelPanel::ShowKey(KeyButton& key)
{
    SetColours(key);
    UpdateKeyCaption(key, true);
    ShowValueControls(key);
}

void CJastelPanel::ChangeType(KeyButton& key, int index, bool byShortcut)
{
    (void)byShortcut;
    // Rows outside the type table are ignored, and the key keeps its type.
    if (index < 0 || static_cast<size_t>(index) >= m_descriptor.types.size()) return;
    key.keyType = index;
    typeSelection = index;
    const KeyClass cls = ClassOf(index);
    // The value is reset only for the list-valued classes, so a number from another list does not
    // carry over.
    if (cls == KeyClass::Source || cls == KeyClass::Destination || cls == KeyClass::Salvo) key.keyValue = 0;
    ShowKey(key);
}

void CJastelPanel::ValueChosen(KeyButton& key, ValueControl control, const std::string& text)
{
    (void)control, (void)text;
    UpdateKeyCaption(key, true);
}

void CJastelPanel::TextChosen(KeyButton& key)
{
    UpdateKeyCaption(key, true);
}

bool CJastelPanel::OnOwnShortcut(KeyButton& key, int code)
{
    // Only '1' is handled here. It focuses the text control when the key has one, and in every
    // case it consumes the keystroke.
    if (code != '1') return false;
    if (ControlOf(key.keyType) == ValueControl::Text) focusedControl = ValueControl::Text;
    return true;
}

void CJastelPanel::OnKeySetFocus(int key)
{
    CClassicKeyPage::OnKeySetFocus(key);
    const KeyButton* button = Button(currentKey);
    // On a Lurrin model, focusing a "Take Preset" key in the first five slots makes its window the
    // current one.
    if (m_lurrin && button && currentKey < kWindows && CodeOf(button->keyType) == kTakePreset)
        OnWindowChanged(currentKey);
}

void CJastelPanel::OnWindowChanged(int window)
{
    if (window < 0 || window >= kWindows) return;
    OnSubPanelChanged(window);
}

void CJastelPanel::OnDefaultDestinationChanged(int item)
{
    destinationSelection = item;
    KeyButton& key = keyButtons[static_cast<size_t>(subPanelIndex)];
    // subPanelIndex is used as a key slot, which holds because windows and sub-panels share the
    // numbers 0 to 4.
    if (CodeOf(key.keyType) == kTakePreset && autoLegend) SetLegend(key, WindowLabel(subPanelIndex));
}

void CJastelPanel::Extras(std::vector<PageExtra>& out) const
{
    using E = PageExtra;
    E window = MakeExtra(kWindow, E::Kind::Combo, E::Place::Defaults, "windowCombo", "Window");
    for (int w = 1; w <= kWindows; ++w)
        window.items.push_back("Window " + std::to_string(w));
    // The selection is the current sub-panel, which is also the current window.
    window.selection = subPanelIndex;
    window.visible = m_lurrin;
    out.push_back(window);
    for (int w = 0; w < kWindows; ++w) {
        // The label ids are consecutive from kWindowLabel, one for each window.
        E label =
            MakeExtra(kWindowLabel + w, E::Kind::Label, E::Place::Defaults, "window" + std::to_string(w + 1) + "Label");
        label.text = WindowLabel(w);
        label.visible = m_lurrin;
        out.push_back(label);
    }
    E preview = MakeExtra(kPreviewBus, E::Kind::Combo, E::Place::Panel, "previewBusCombo", "Preview Bus");
    preview.items = PreviewItems();
    preview.selection = previewBusIndex;
    out.push_back(preview);
    const char* names[] = {"destinationMinCombo", "destinationMaxCombo", "sourceMinCombo", "sourceMaxCombo"};
    const char* labels[] = {"Destination Step Min", "Destination Step Max", "Source Step Min", "Source Step Max"};
    for (int i = 0; i < 4; ++i) {
        // The ids kDestinationMin to kDestinationMin+3 follow the order of names, labels and
        // stepIndex. OnExtra maps them back by subtracting kDestinationMin.
        E step = MakeExtra(kDestinationMin + i, E::Kind::Combo, E::Place::Panel, names[i], labels[i]);
        step.items = i < 2 ? m_destinations : m_sources;
        step.selection = stepIndex[static_cast<size_t>(i)];
        out.push_back(step);
    }
    E sleep = MakeExtra(kSleepTimer, E::Kind::Edit, E::Place::Panel, "sleepTimerEdit", "Sleep Timer");
    sleep.text = sleepText;
    sleep.maxLength = 2;
    sleep.pattern = "[0-9]{0,2}";
    out.push_back(sleep);
    E brightness = MakeExtra(kBrightness, E::Kind::Combo, E::Place::Panel, "brightnessCombo", "Brightness");
    brightness.items =
        m_isA ? std::vector<std::string>{"25%", "50%", "75%", "100%"} : std::vector<std::string>{"20%", "50%", "100%"};
    brightness.selection = brightnessIndex;
    out.push_back(brightness);
}

void CJastelPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    (void)checked;
    if (id == kWindow) OnWindowChanged(item);
    if (id == kPreviewBus) previewBusIndex = item;
    if (id >= kDestinationMin && id <= kSourceMax) stepIndex[static_cast<size_t>(id - kDestinationMin)] = item;
    if (id == kSleepTimer) sleepText = text;
    if (id == kBrightness) brightnessIndex = item;
}

bool CJastelPanel::OnKillActive()
{
    // Empty or non-numeric text gives -1 and is rejected. Returning false keeps the page active.
    const int sleep = sleepText.empty() ? -1 : ParseDecimalOr(sleepText, -1);
    if (sleep < 0 || sleep > 99) {
        fw::MessageBox("Please enter an integer between 0 and 99.", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    // The sleep timer and the brightness reach the record with the keys, at save: Cancel keeps the old ones.
    return CClassicKeyPage::OnKillActive();
}

void CJastelPanel::SaveExtras()
{
    const int items = static_cast<int>(m_destinations.size()) + 2;
    // A preview bus or range end the lists cannot show keeps its stored value.
    if (previewBusIndex >= 0) workingPanel.previewBus = previewBusIndex == items - 1 ? kCurrent : previewBusIndex;
    int* fields[] = {&workingPanel.destinationScrollMin, &workingPanel.destinationScrollMax,
                     &workingPanel.sourceScrollMin, &workingPanel.sourceScrollMax};
    for (int i = 0; i < 4; ++i)
        if (stepIndex[static_cast<size_t>(i)] >= 0) *fields[i] = stepIndex[static_cast<size_t>(i)];
    const int sleep = ParseDecimalOr(sleepText, -1);
    // The text is parsed again here, so a value that fails 0 to 99 leaves the stored timer
    // unchanged.
    if (sleep >= 0 && sleep <= 99) workingPanel.showBreakaway = sleep;
    if (brightnessIndex >= 0) Brightness(workingPanel) = brightnessIndex;
}

void CJastelPanel::ReadKeyUse(CPanel& panel, const std::string& model)
{
    // The key texts get 8 dashes on the A models and 6 on the others, and every key value gets
    // '-'. The keypad slots then receive their digits.
    const std::string text = m_isA ? "--------" : "------";
    for (int k = 0; k < m_descriptor.keys; ++k) {
        panel.keyText[static_cast<size_t>(k)] = text;
        panel.keyValue2[static_cast<size_t>(k)] = '-';
    }
    const int* keypad = m_isA ? kKeypadJastelA : kKeypadJastel;
    for (int i = 0; i < 10; ++i)
        panel.keyValue2[static_cast<size_t>(keypad[i])] = kKeypadCharacters[i];
    panel.previewBus = 0;
    panel.destinationScrollMin = 0;
    panel.destinationScrollMax = DestinationCount() - 1;
    panel.sourceScrollMin = 0;
    panel.sourceScrollMax = SourceCount() - 1;
    if (fw::Profile::Default().GetString("Default", "Company", "") == "Helmor") {
        panel.keyText[12] = "SRC-";
        panel.keyText[17] = "DST-";
    }
    // A new panel starts with a 60 sleep timer and brightness item 2. All of these are set before
    // the base read, so the KeyUse lines can override them.
    panel.showBreakaway = 60;
    Brightness(panel) = 2;
    CClassicKeyPage::ReadKeyUse(panel, model);
}

void CJastelPanel::NumberNewKeys(CPanel& panel)
{
    for (int k = 0; k < m_descriptor.keys; ++k) {
        const size_t s = static_cast<size_t>(k);
        // The record holds codes, so IndexOfCode converts the code to a row before its legend is
        // looked up.
        int& code = panel.keyType[s];
        if (IsLevelCode(code)) {
            if (LevelInUse(code - 2))
                panel.keyLegend[s] = Wrapped(m_doc->GetLevel(code - 2)->m_name);
            else
                code = 0;
        } else {
            panel.keyLegend[s] = TypeOf(IndexOfCode(code)).autoLegend;
        }
    }
}

void CJastelPanel::RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                             int defaultValue)
{
    // Without a target panel, nothing is remapped, not even by the base class.
    if (!targetPanel) return;
    CPanel& panel = *targetPanel;
    // Bus 0 ("None") and kCurrent are never remapped. Any other bus is destination row bus-1.
    if (!isSource && panel.previewBus != 0 && panel.previewBus != kCurrent) {
        const int row = panel.previewBus - 1;
        if (row >= 0 && static_cast<size_t>(row) < map.size()) {
            const int mapped = map[static_cast<size_t>(row)];
            // A row dropped from the map (negative) takes defaultValue. For example, bus 4 is row
            // 3, and with map[3] = 1 it becomes bus 2. A row past the map's end keeps its bus.
            panel.previewBus = (mapped < 0 ? defaultValue : mapped) + 1;
        }
    }
    // Only the range of the list being remapped changes.
    if (isSource)
        RemapScrollRange(panel.sourceScrollMin, panel.sourceScrollMax, map, newCount);
    else
        RemapScrollRange(panel.destinationScrollMin, panel.destinationScrollMax, map, newCount);
    CClassicKeyPage::RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
    RemapScrollLists(isSource, map, clearType, defaultValue);
}

} // namespace panels

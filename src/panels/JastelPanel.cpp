/*
 * CJastelPanel adapts the classic key page to the Jastel keypads. The "A" models differ in key
 * count, digit layout, brightness storage and how remapping clears keys, and the "Lurrin" models
 * also show five window controls. JastelTypes builds the type table that Descriptor hands to the
 * base page. Extras builds the extra controls from previewBusIndex, sleepText and brightnessIndex,
 * and OnExtra writes the user's choices back into them. OnKillActive checks the sleep timer, and
 * SaveExtras then copies that state into workingPanel. UpdateKeyCaption recomputes a key's caption
 * and legend whenever the key is shown, loaded, retyped or given a value or text.
 */
#include "panels/JastelPanel.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/PanelTypes.h"
#include "model/RoutingRecords.h"
#include "panels/NestraPanel.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// Type code that makes one of the first kWindows keys a window key. It is compared with
// CodeOf(keyType), never with a type index.
constexpr int kTakePreset = 13;
// Windows sit on keys 0 to 4 and use subpanelDestination slots 0 to 4.
constexpr int kWindows = 5;

using K = KeyClass;

std::vector<ClassicKeyType> JastelTypes()
{
    // The types up to code 30 are those of the other preset-string keypads.
    std::vector<ClassicKeyType> types = CNestraPanel::CommonTypes();
    // Drops the common types above code 30, so every code from 31 up comes only from the list
    // below; remove_if keeps the order of the rest.
    types.erase(std::remove_if(types.begin(), types.end(), [](const ClassicKeyType& t) { return t.code > 30; }),
                types.end());
    const std::vector<ClassicKeyType> rest = {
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
    // Appended after the common types. ChangeType stores a position in this vector as keyType, so
    // this order fixes what each stored index means.
    types.insert(types.end(), rest.begin(), rest.end());
    return types;
}

// A new panel's key texts and the keys of the digits 0 to 9.
TextKeyLayout JastelLayout(bool isA)
{
    // Entry i is the key of digit i; digit 5 is key 22 on the A layout and key 20 on the other.
    if (isA) return {"--------", {34, 27, 28, 29, 21, 22, 23, 15, 16, 17}, {12, 17}, true};
    return {"------", {30, 24, 25, 26, 19, 20, 21, 14, 15, 16}, {12, 17}, true};
}

} // namespace

// Static because the constructor calls it before any member exists, which is why isA is passed in
// rather than read from m_isA.
ClassicPageDescriptor CJastelPanel::Descriptor(bool isA)
{
    ClassicPageDescriptor d;
    d.family = isA ? "JastelA" : "Jastel";
    d.types = JastelTypes();
    d.keys = isA ? 36 : 32;
    d.columns = 6;
    d.valueInValue2 = true;
    d.copyKind = isA ? panel_type::kJastelA : panel_type::kJastel;
    d.lockItems = {};
    d.protectedLockFrom = 0;
    d.captionWidth = 4;
    d.maxStoredCode = 41;
    d.shortcuts = {{'D', 11}, {'K', 17}, {'N', 0}, {'S', 10}, {'T', 13}};
    d.remapClear = isA ? RemapClear::ByClearType : RemapClear::ToNotUsed;
    d.dropUnderKey = false;
    // Key use is read as 20 slots and then 16 or 12 more, giving 36 or 32, which matches keys
    // above.
    d.keyUseLines = {{"KeyUse", 20}, {"KeyUse20", isA ? 16 : 12}};
    d.keyUseFirstSlot = {0, 20};
    d.newKeyLegend = NewKeyLegend::None;
    d.parkedKeyAdvances = false;
    return d;
}

// m_isA is true for "JastelA" and "LurrinA", and m_lurrin for "Lurrin" and "LurrinA", so "JastelA"
// has 36 keys but no windows. m_layout depends on m_isA, which the header declares before it.
CJastelPanel::CJastelPanel(CDaventorDoc* doc, const std::string& model)
    : CClassicKeyPage(doc, Descriptor(model == "JastelA" || model == "LurrinA")),
      m_isA(model == "JastelA" || model == "LurrinA"), m_layout(JastelLayout(m_isA)),
      m_lurrin(model == "Lurrin" || model == "LurrinA")
{
    // Placeholder until OnInitExtras reads the panel's stored value.
    brightnessIndex = m_isA ? 2 : -1;
}

// A models keep the brightness in keyValue[0], the others in systemDataBytes[0]. The returned
// reference lets OnInitExtras, SaveExtras and ReadKeyUse all use the same slot.
int& CJastelPanel::Brightness(CPanel& panel) const
{
    return m_isA ? panel.keyValue[0] : panel.systemDataBytes[0];
}

void CJastelPanel::OnInitExtras()
{
    // A preview bus past the destinations shows nothing (rather than "Current") and is kept as it is.
    previewBusIndex =
        PreviewBusEntry(workingPanel.previewBus, static_cast<int>(m_destinations.size()), m_layout.previewCurrent);
    LoadScrollRange();
    // The sleep timer is stored in showBreakaway and edited as decimal text.
    sleepText = std::to_string(workingPanel.showBreakaway);
    brightnessIndex = Brightness(workingPanel);
}

std::string CJastelPanel::WindowLabel(int window) const
{
    // An empty result means no window, and callers then leave the legend alone.
    if (window < 0 || window >= kWindows) return {};
    // A window whose key is not "Take Preset" gets a 1-based name: window 2 is "Window 3".
    if (CodeOf(keyButtons[static_cast<size_t>(window)].keyType) != kTakePreset)
        return "Window " + std::to_string(window + 1);
    // The window being edited uses the unsaved destinationSelection, and the other windows use
    // their stored destinations.
    const int destination =
        window == subPanelIndex ? destinationSelection : workingPanel.subpanelDestination[static_cast<size_t>(window)];
    return ItemText(ValueControl::Destination, destination);
}

void CJastelPanel::UpdateKeyCaption(KeyButton& key, bool withLegend)
{
    // A level-enable code whose level is not in use resets the key to type index 0.
    const int level = LevelOfEnableCode(CodeOf(key.keyType));
    const KeyClass cls = ClassOf(key.keyType);
    if (level >= 0) {
        if (LevelInUse(level))
            key.caption = Wrapped(m_doc->GetLevel(level)->m_name);
        else
            key.keyType = 0;
    } else if (cls == KeyClass::Source || cls == KeyClass::Destination || cls == KeyClass::Salvo) {
        const std::string text = ItemText(ControlOf(key.keyType), key.keyValue);
        // The caption changes only when the value resolves to an item; otherwise the previous
        // caption stays.
        if (ItemOfValue(ControlOf(key.keyType), key.keyValue) >= 0) key.caption = Wrapped(text);
    } else if (cls == KeyClass::String || cls == KeyClass::StringCharacter) {
        const std::string character(1, static_cast<char>(key.keyValue));
        // Texts of up to 4 characters stay whole, and longer ones keep their first 4: "PRESET"
        // becomes "PRES".
        key.caption = key.keyText.size() < 5 ? key.keyText : key.keyText.substr(0, 4);
        if (cls == KeyClass::StringCharacter) key.caption += "\n" + character;
        if (withLegend && autoLegend) {
            std::string legend = key.keyText;
            // A trailing '-' is dropped unless it is the only character: "CAM-" becomes "CAM", but
            // "-" stays.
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
    // Resets the caption from the type first, so a key whose value does not resolve shows the type
    // caption instead of a stale one. Passing false keeps the loaded legend.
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
    // index is a position in the type table; values outside it are ignored.
    if (index < 0 || static_cast<size_t>(index) >= m_descriptor.types.size()) return;
    key.keyType = index;
    typeSelection = index;
    const KeyClass cls = ClassOf(index);
    // A value chosen from one list means nothing in another, so source, destination and salvo keys
    // restart at item 0.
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
    // Only '1' is handled here. It is reported as handled even when the key has no text control.
    if (code != '1') return false;
    if (ControlOf(key.keyType) == ValueControl::Text) focusedControl = ValueControl::Text;
    return true;
}

void CJastelPanel::OnKeySetFocus(int key)
{
    CClassicKeyPage::OnKeySetFocus(key);
    const KeyButton* button = Button(currentKey);
    // On Lurrin models, focusing a "Take Preset" window key selects that key's window.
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
    // Set before WindowLabel runs, because WindowLabel reads destinationSelection for the current
    // window.
    destinationSelection = item;
    KeyButton& key = keyButtons[static_cast<size_t>(subPanelIndex)];
    if (CodeOf(key.keyType) == kTakePreset && autoLegend) SetLegend(key, WindowLabel(subPanelIndex));
}

void CJastelPanel::Extras(std::vector<PageExtra>& out) const
{
    using E = PageExtra;
    E window = MakeExtra(kWindow, E::Kind::Combo, E::Place::Defaults, "windowCombo", "Window");
    for (int w = 1; w <= kWindows; ++w)
        window.items.push_back("Window " + std::to_string(w));
    window.selection = subPanelIndex;
    // The window combo and its labels exist on every model but are only visible on Lurrin models.
    window.visible = m_lurrin;
    out.push_back(window);
    for (int w = 0; w < kWindows; ++w) {
        // Label ids run from kWindowLabel to kWindowLabel + 4, just below kPreviewBus.
        E label =
            MakeExtra(kWindowLabel + w, E::Kind::Label, E::Place::Defaults, "window" + std::to_string(w + 1) + "Label");
        label.text = WindowLabel(w);
        label.visible = m_lurrin;
        out.push_back(label);
    }
    E preview = MakeExtra(kPreviewBus, E::Kind::Combo, E::Place::Panel, "previewBusCombo", "Preview Bus");
    preview.items = PreviewBusItems(m_destinations, m_layout.previewCurrent);
    preview.selection = previewBusIndex;
    out.push_back(preview);
    AddScrollRangeExtras(out, kDestinationMin);
    E sleep = MakeExtra(kSleepTimer, E::Kind::Edit, E::Place::Panel, "sleepTimerEdit", "Sleep Timer");
    sleep.text = sleepText;
    sleep.maxLength = 2;
    sleep.pattern = "[0-9]{0,2}";
    out.push_back(sleep);
    E brightness = MakeExtra(kBrightness, E::Kind::Combo, E::Place::Panel, "brightnessCombo", "Brightness");
    // brightnessIndex is a position in these lists: the default of 2 is "75%" on A models and
    // "100%" on the others.
    brightness.items =
        m_isA ? std::vector<std::string>{"25%", "50%", "75%", "100%"} : std::vector<std::string>{"20%", "50%", "100%"};
    brightness.selection = brightnessIndex;
    out.push_back(brightness);
}

void CJastelPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    (void)checked;
    // Each id is tested on its own, and OnScrollRangeExtra is passed every id.
    if (id == kWindow) OnWindowChanged(item);
    if (id == kPreviewBus) previewBusIndex = item;
    OnScrollRangeExtra(id, item, kDestinationMin);
    if (id == kSleepTimer) sleepText = text;
    if (id == kBrightness) brightnessIndex = item;
}

bool CJastelPanel::OnKillActive()
{
    // Empty or unparsable text becomes -1 and is rejected, so 0 to 99 are the only values that
    // pass. Returning false keeps the page open.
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
    // A preview bus the list cannot show keeps its stored value.
    StorePreviewBus(previewBusIndex, static_cast<int>(m_destinations.size()), m_layout.previewCurrent,
                    workingPanel.previewBus);
    SaveScrollRange();
    const int sleep = ParseDecimalOr(sleepText, -1);
    // Text out of range leaves the stored timer unchanged.
    if (sleep >= 0 && sleep <= 99) workingPanel.showBreakaway = sleep;
    // A brightness of -1 means nothing was chosen, and the stored value stays.
    if (brightnessIndex >= 0) Brightness(workingPanel) = brightnessIndex;
}

void CJastelPanel::ReadKeyUse(CPanel& panel, const std::string& model)
{
    InitTextKeys(panel, m_descriptor.keys, m_layout, SourceCount(), DestinationCount());
    // Defaults for a new panel, set before the base page reads the key use.
    panel.showBreakaway = 60;
    Brightness(panel) = 2;
    CClassicKeyPage::ReadKeyUse(panel, model);
}

void CJastelPanel::NumberNewKeys(CPanel& panel)
{
    for (int k = 0; k < m_descriptor.keys; ++k) {
        const size_t s = static_cast<size_t>(k);
        // Panel records hold type codes, while KeyButton::keyType holds table positions;
        // IndexOfCode converts between them.
        int& code = panel.keyType[s];
        if (const int level = LevelOfEnableCode(code); level >= 0) {
            if (LevelInUse(level))
                panel.keyLegend[s] = Wrapped(m_doc->GetLevel(level)->m_name);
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
    // Without a target panel, nothing is remapped.
    if (!targetPanel) return;
    // The preview bus is a destination, so only destination maps change it.
    if (!isSource) RemapPreviewBus(targetPanel->previewBus, map, defaultValue);
    RemapScrollRangeOf(isSource, map, oldCount, newCount);
    CClassicKeyPage::RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
    RemapScrollLists(isSource, map, clearType, defaultValue);
}

} // namespace panels

/*
 * Builds the Ivrel key-type table once and runs the Ivrel key page on top of CClassicKeyPage. Each
 * row of kNames becomes a type whose stored code comes from CodeOfIndex, whose class comes from
 * ClassOfIvrelCode and whose caption and legend come from kCaptions. The two display windows are
 * kept in slots 29 and 30 of the working panel: OnInitExtras reads them, OnExtra and the window
 * handlers change them, and SaveExtras writes them back. Choosing a window or a window's sub-panel
 * calls OnSubPanelChanged, so "Default Parameters" follow the chosen window.
 */
#include "panels/IvrelPanel.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "util/Legends.h"

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// Rows are type indices. Row 0 is "Not used", rows 1 to 12 are for the panel as a whole, and rows
// 13 onward are for sub-panels 1 to 8. The key shows the row's name when no caption is found.
const char* const kNames[] = {
    "Not used",
    "Global Panel Lock ",
    "Global Panel Enable",
    "Global Panel Destination",
    "Global Panel 1&2 Source Swap",
    "Global Panel Salvo",
    "Global Panel Level",
    "Global Panel Source",
    "Global Panel Salvo Enable",
    "Global Panel Take Preset",
    "Name Table Index Mode",
    "Undo Take",
    "Global Panel Source Preset",
    "Sub-Panel 1 Source",
    "Sub-Panel 1 Destination  ",
    "Sub-Panel 1 Level  ",
    "Sub-Panel 1 Lock",
    "Sub-Panel 1 Destination Look ",
    "Sub-Panel 1 Non-latching Source",
    "Sub-Panel 1 Dest Shift                                 - Non-Ordel systems",
    "Sub-Panel 1 Dumb                                       - Non-Ordel systems",
    "Sub-Panel 1 Source Mode Toggle",
    "Sub-Panel 1 Dest/Source",
    "Sub-Panel 1 Source copy",
    "Sub-Panel 1 Enable                                     - Non-Ordel systems",
    "Sub-Panel 1 Married Level",
    "Sub-Panel 1 Source Shift",
    "Sub-Panel 1 Dest/D+1 toggle                       - Non-Ordel systems",
    "Sub-Panel 1 Source/S+1 toggle                   - Non-Ordel systems",
    "Sub-Panel 1 Source Shift + Take                 - Non-Ordel systems",
    "Sub-Panel 1 Source Offset                            - Non-Ordel systems",
    "Sub-Panel 1 Current Source/Preset Toggle",
    "Sub-Panel 1 Source Preset Scroll                  - Non-Ordel systems",
    "Sub-Panel 1 Destination Scroll                      - Non-Ordel systems",
    "Sub-Panel 1 Destination Lock                       - Non-Ordel systems",
    "Sub-Panel 1 Previous Source/Destination",
    "Sub-Panel 1 Next Source/Destination",
    "Sub-Panel 1 Previous Source",
    "Sub-Panel 1 Next Source",
    "Sub-Panel 1 Previous Destination",
    "Sub-Panel 1 Next Destination",
    "Sub-Panel 1 Destination Mode",
    "Sub-Panel 1 Source Preset",
    "Sub-Panel 1 Take",
    "Sub-Panel 1 Undo Take",
    "Sub-Panel 2 Source",
    "Sub-Panel 2 Destination",
    "Sub-Panel 2 Level",
    "Sub-Panel 2 Lock",
    "Sub-Panel 2 Enable                                      - Non-Ordel systems",
    "Sub-Panel 2 Source Shift",
    "Sub-Panel 2 Previous Source",
    "Sub-Panel 2 Next Source",
    "Sub-Panel 2 Previous Destination",
    "Sub-Panel 2 Next Destination",
    "Sub-Panel 2 Destination Mode",
    "Sub-Panel 2 Next Source/Destination",
    "Sub-Panel 2 Previous Source/Destination",
    "Sub-Panel 2 Destination Lock                       - Non-Ordel systems",
    "Sub-Panel 2 Destination Scroll                      - Non-Ordel systems",
    "Sub-Panel 2 Source Preset Scroll                  - Non-Ordel systems",
    "Sub-Panel 2 Current Source/Preset Toggle   - Non-Ordel systems",
    "Sub-Panel 2 Source Preset",
    "Sub-Panel 2 Take",
    "Sub-Panel 2 Undo Take",
    "Sub-Panel 3 Next Source/Destination",
    "Sub-Panel 3 Previous Source/Destination",
    "Sub-Panel 3 Destination mode",
    "Sub-Panel 3 Preset Key",
    "Sub-Panel 3 Level",
    "Sub-Panel 3 Source",
    "Sub-Panel 3 Destination",
    "Sub-Panel 3 Take",
    "Sub-Panel 4 Source",
    "Sub-Panel 4 Destination",
    "Sub-Panel 4 Preset Key",
    "Sub-Panel 4 Take",
    "Sub-Panel 5 Source",
    "Sub-Panel 6 Source",
    "Sub-Panel 7 Source",
    "Sub-Panel 8 Source",
};

// Gives a caption and a legend to one row of kNames. Rows without an entry keep an empty caption
// and legend.
struct Caption
{
    // Row of kNames, not a stored code.
    int index;
    const char* caption;
    const char* legend;
};

const Caption kCaptions[] = {
    {1, "Lock", "LOCK"},
    {2, "Ena", "ENA"},
    {4, "Swap", "SWAP"},
    {5, "Salvo", "SALVO"},
    {8, "Salvo\nEna", "SALVO\nENA"},
    {9, "Take", "TAKE"},
    {10, "By\nNum", "BY\nNUM"},
    {11, "Undo\nTake", "UNDO\nTAKE"},
    {12, "Pre", "PRE"},
    {16, "P1-\nLock", "P1-\nLOCK"},
    {19, "Dst\nSft", "DST\nSFT"},
    {20, "OMNI", "OMNI"},
    {21, "Mode", "MODE"},
    {22, "Dst\nSrc", "DST\nSRC"},
    {24, "Ena", "ENA"},
    {25, "M-L", "M-L"},
    {26, "Src\nSft", "SRC\nSFT"},
    {29, "Sft\nTake", "SFT\nTAKE"},
    {30, "Src\nOff", "SRC\nOFF"},
    {31, "Src\nTog", "SRC\nTOG"},
    {32, "S1\nScl", "S1\nSCL"},
    {33, "D1\nScl", "D1\nSCL"},
    {34, "D-lock", "D-LOCK"},
    {35, "Prev", "PREV"},
    {36, "Next", "NEXT"},
    {37, "Pre\nSrc", "PRE\nSRC"},
    {38, "Nxt\nSrc", "NXT\nSRC"},
    {39, "Pre\nDes", "PRE\nDES"},
    {40, "Nxt\nDst", "NXT\nDST"},
    {41, "Dest\nMode", "DEST\nMODE"},
    {42, "Pre", "PRE"},
    {43, "P1\nTake", "P1\nTAKE"},
    {44, "P1\nUndo", "P1\nUNDO"},
    {49, "Ena", "ENA"},
    {50, "Src\nSft", "SRC\nSFT"},
    {51, "Prv\nSrc", "PRV\nSRC"},
    {52, "Nxt\nSrc", "NXT\nSRC"},
    {53, "Prv\nDst", "PRV\nDST"},
    {54, "Nxt\nDst", "NXT\nDST"},
    {55, "Dest\nMode", "DEST\nMODE"},
    {56, "Next", "NEXT"},
    {57, "Prev", "PREV"},
    {58, "D-lock", "D-LOCK"},
    {59, "D2\nScl", "D2\nSCL"},
    {60, "S2\nScl", "S2\nSCL"},
    {61, "Src\nTog", "SRC\nTOG"},
    {62, "Pre", "PRE"},
    {63, "P2\nTake", "P2\nTAKE"},
    {64, "P2\nUndo", "P2\nUNDO"},
    {65, "Next", "NEXT"},
    {66, "Prev", "PREV"},
    {67, "Dst\n\rMode", "DST\nMODE"},
    {72, "Take", "TAKE"},
    {76, "Take", "TAKE"},
};

// Maps a row of kNames to its stored code, leaving gaps between the sub-panel groups. For example,
// row 13 (Sub-Panel 1 Source) maps to 20, row 45 (Sub-Panel 2 Source) maps to 60, and the last
// row, 80, maps to 97.
int CodeOfIndex(int index)
{
    if (index <= 12) return index;
    if (index <= 19) return index + 7;  // 20-26
    if (index <= 44) return index + 8;  // 28-52
    if (index <= 64) return index + 15; // 60-79
    if (index <= 72) return index + 16; // 81-88
    return index + 17;                  // 90-97
}

bool In(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Gives the key class of a stored code, so it expects the output of CodeOfIndex and not a row.
// Codes in no list are KeyClass::None.
KeyClass ClassOfIvrelCode(int code)
{
    // The first class that holds a code decides.
    if (In(code, {7, 12, 20, 25, 36, 50, 60, 77, 84, 86, 90, 92, 94, 95, 96, 97})) return KeyClass::Source;
    if (In(code, {3, 21, 24, 31, 35, 61, 87, 91})) return KeyClass::Destination;
    if (In(code, {6, 22, 62, 85})) return KeyClass::Level;
    if (code == 1) return KeyClass::LockNumber;
    if (In(code, {23, 42, 63, 73})) return KeyClass::Lock;
    if (code == 5) return KeyClass::Salvo;
    if (In(code, {40, 75})) return KeyClass::SourceScroll;
    if (In(code, {41, 74})) return KeyClass::DestinationScroll;
    if (In(code, {26, 28, 30, 33, 34, 37, 38, 65})) return KeyClass::Number;
    return KeyClass::None;
}

// Each row is run through CodeOfIndex twice, once for its code and once for its class, so the code
// and the class always agree.
ClassicPageDescriptor MakeIvrelDescriptor()
{
    ClassicPageDescriptor d;
    d.family = "Ivrel";
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        ClassicKeyType type{kNames[i], CodeOfIndex(i), "", "", ClassOfIvrelCode(CodeOfIndex(i))};
        // The loop has no break and scans every entry, so when an index is listed more than once,
        // the last entry wins.
        for (const Caption& c : kCaptions)
            if (c.index == i) {
                type.caption = c.caption;
                type.autoLegend = c.legend;
            }
        // Colours the source-preset codes. The next line runs after this one and gives the scroll
        // types a default-constructed colour.
        if (In(type.code, {12, 50, 77, 84, 92})) type.colour = KeyColour{192, 192, 0}; // source presets
        if (type.keyClass == KeyClass::SourceScroll || type.keyClass == KeyClass::DestinationScroll)
            type.colour = KeyColour{};
        d.types.push_back(type);
    }
    d.keys = CIvrelPanel::kKeys;
    d.columns = 8;
    d.valueInValue2 = true;
    d.copyKind = CIvrelPanel::kKind;
    d.lockItems = {"Panel Lock", "Dest Lock", "System Dest Lock"};
    d.captionWidth = 4;
    d.maxStoredCode = 97;
    d.addressNoneAllowed = true;
    // Letters map to rows, not codes: 'D' maps to row 14 (Sub-Panel 1 Destination), 'L' to row 15,
    // 'S' to row 13, 'K' to row 1, 'E' to row 2 and 'N' to "Not used".
    d.shortcuts = {{'D', 14}, {'E', 2}, {'K', 1}, {'L', 15}, {'N', 0}, {'S', 13}};
    d.shortcutOnSameType = true;
    // Code 60 is the code of row 45, the first Sub-Panel 2 row. Stored codes from 60 up to
    // maxStoredCode (97, the code of the last row) serve sub-panel 2 or higher.
    d.subPanelFromCode = 60;
    d.showBreakaway = true;
    d.counterPerCode = true;
    // A selection of the Source-, Destination- and Level-class codes from ClassOfIvrelCode.
    d.numberedCodes = {20, 60, 86, 90, 94, 95, 96, 97, 21, 61, 87, 91, 6, 22, 62, 85};
    d.newKeyLegend = NewKeyLegend::None;
    d.newPanelShowBreakaway = true;
    d.legendStyle = LegendStyle::SplitAtBreak;
    d.comboLegendForSourceDestination = true;
    return d;
}

// The five window modes. OnInitExtras clamps a stored mode to 0 to 4, and OnExtra rejects items
// outside this list.
const std::vector<std::string> kModes = {"Destination Only", "Destination Preset", "Source Only", "Source/Preset",
                                         "Preset Only"};

// Eight items, where item 0 is sub-panel 1. This matches the 0 to 7 range that
// OnWindowSubPanelChanged accepts.
std::vector<std::string> SubPanelItems()
{
    std::vector<std::string> items;
    for (int s = 1; s <= 8; ++s)
        items.push_back("Sub-panel " + std::to_string(s));
    return items;
}

} // namespace

// The descriptor is built on the first call only and then shared by every page and by
// ShownDefaultDestinations.
const ClassicPageDescriptor& CIvrelPanel::IvrelDescriptor()
{
    static const ClassicPageDescriptor descriptor = MakeIvrelDescriptor();
    return descriptor;
}

CIvrelPanel::CIvrelPanel(CDaventorDoc* doc) : CClassicKeyPage(doc, IvrelDescriptor()) {}

// Only the 29 key slots are scanned; the window slots 29 and 30 are skipped. For example, one key
// with code 90 (Sub-Panel 4 Source) returns the full size of subpanelDestination, while keys whose
// codes are all below 60 return 1.
int CIvrelPanel::ShownDefaultDestinations(const CPanel& panel)
{
    // The page always shows its 29 keys, and a stored code above 97 as "Not used".
    const int from = IvrelDescriptor().subPanelFromCode;
    for (size_t k = 0; k < kKeys; ++k)
        if (panel.keyType[k] >= from && panel.keyType[k] <= IvrelDescriptor().maxStoredCode)
            return static_cast<int>(panel.subpanelDestination.size());
    return 1;
}

void CIvrelPanel::OnInitExtras()
{
    for (int w = 0; w < 2; ++w) {
        // Stored values are clamped into range. For example, a stored sub-panel of 9 becomes 7 and
        // a negative one becomes 0, so each value is always a valid combo item.
        windowSubPanel[static_cast<size_t>(w)] = std::clamp(workingPanel.keyType[static_cast<size_t>(29 + w)], 0, 7);
        windowMode[static_cast<size_t>(w)] = std::clamp(workingPanel.keyValue2[static_cast<size_t>(29 + w)], 0, 4);
    }
    // Every opening starts on window 1.
    windowIndex = 0;
    LoadScrollRange();
    addressVisible = true;
}

std::string CIvrelPanel::LoadedCaption(KeyButton& key)
{
    std::string caption;
    // A level key takes its caption from the document's level name. Any other key takes the base
    // caption.
    if (ClassOf(key.keyType) == KeyClass::Level) {
        // The level's name whether or not that level is in use.
        if (key.keyValue >= 0 && key.keyValue < CDaventorDoc::kLevelCount) {
            const CLevel* level = m_doc ? m_doc->GetLevel(key.keyValue) : nullptr;
            if (level) caption = Wrapped(level->m_name);
        } else {
            // An out-of-range level is reset to level 0, so the value controls get a valid item. A
            // valid level with no CLevel in the document, or a null document, leaves the caption
            // empty.
            key.keyValue = 0;
        }
    } else {
        caption = CClassicKeyPage::LoadedCaption(key);
    }
    // An empty legend stays empty: the key shows its name as its caption, and filling the legend from it here
    // would store the name at the next OK although the user changed nothing.
    return caption;
}

void CIvrelPanel::UpdateSubPanelControls()
{
    // Visibility is recorded before the base class recomputes it, so the code can tell when
    // sub-panel keys have just gone away.
    const bool was = subPanelVisible;
    CClassicKeyPage::UpdateSubPanelControls();
    // Without sub-panel keys both windows show sub-panel 1, from the opening on.
    if (!subPanelVisible && (was || windowSubPanel != std::array<int, 2>{0, 0})) {
        windowSubPanel = {0, 0};
        // Re-selects sub-panel 1 through the window handler, so the default parameters follow it.
        OnWindowSubPanelChanged(windowIndex, 0);
    }
}

std::string CIvrelPanel::WindowLabel(int window) const
{
    const int subPanel = windowSubPanel[static_cast<size_t>(window)];
    // The sub-panel now being edited shows the unsaved destinationSelection. Other sub-panels show
    // the destination stored in the working panel.
    const int destination = subPanel == subPanelIndex ? destinationSelection
                                                      : workingPanel.subpanelDestination[static_cast<size_t>(subPanel)];
    return ItemText(ValueControl::Destination, destination);
}

void CIvrelPanel::Extras(std::vector<PageExtra>& out) const
{
    using E = PageExtra;
    // The two windows' sub-panel and mode combos are all emitted with separate ids, and only their
    // visibility changes with windowIndex. This lets OnExtra tell which window a change belongs
    // to.
    E window = MakeExtra(kWindow, E::Kind::Combo, E::Place::Defaults, "windowCombo", "Window");
    window.items = {"Window 1", "Window 2"};
    window.selection = windowIndex;
    out.push_back(window);
    // Each window has its own sub-panel and mode boxes; the chosen window's are shown, the sub-panel box only
    // while some key serves sub-panel 2 or higher.
    for (int w = 0; w < 2; ++w) {
        const std::string n = std::to_string(w + 1);
        E sub = MakeExtra(w == 0 ? kWindow1SubPanel : kWindow2SubPanel, E::Kind::Combo, E::Place::Defaults,
                          "window" + n + "SubPanelCombo", "Window Sub-Panel");
        sub.items = SubPanelItems();
        sub.selection = windowSubPanel[static_cast<size_t>(w)];
        sub.visible = subPanelVisible && w == windowIndex;
        out.push_back(sub);
        E mode = MakeExtra(w == 0 ? kWindow1Mode : kWindow2Mode, E::Kind::Combo, E::Place::Defaults,
                           "window" + n + "ModeCombo", "Mode");
        mode.items = kModes;
        mode.selection = windowMode[static_cast<size_t>(w)];
        mode.visible = w == windowIndex;
        out.push_back(mode);
    }
    for (int w = 0; w < 2; ++w) {
        // Both window labels are always shown, each with its window's default destination from
        // WindowLabel.
        E label = MakeExtra(w == 0 ? kWindowLabel1 : kWindowLabel2, E::Kind::Label, E::Place::Defaults,
                            w == 0 ? "window1Label" : "window2Label", w == 0 ? "Window 1" : "Window 2");
        label.text = WindowLabel(w);
        out.push_back(label);
    }
    AddScrollRangeExtras(out, kDestinationMin);
}

void CIvrelPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    (void)checked, (void)text;
    // Each id is tested separately. The scroll-range handler below gets every id, together with
    // kDestinationMin as its base.
    if (id == kWindow) OnWindowChanged(item);
    if (id == kWindow1SubPanel || id == kWindow2SubPanel) OnWindowSubPanelChanged(id == kWindow2SubPanel ? 1 : 0, item);
    // An item outside kModes, such as -1, is ignored and the mode stays unchanged.
    if ((id == kWindow1Mode || id == kWindow2Mode) && item >= 0 && item < static_cast<int>(kModes.size()))
        windowMode[id == kWindow2Mode ? 1 : 0] = item;
    OnScrollRangeExtra(id, item, kDestinationMin);
}

void CIvrelPanel::OnWindowChanged(int window)
{
    if (window < 0 || window > 1) return;
    windowIndex = window;
    // Without sub-panel keys the sub-panel combo is hidden, so both windows are forced back to
    // sub-panel 1 before the switch.
    if (!subPanelVisible) windowSubPanel = {0, 0};
    OnWindowSubPanelChanged(windowIndex, windowSubPanel[static_cast<size_t>(windowIndex)]);
}

void CIvrelPanel::OnWindowSubPanelChanged(int window, int subPanel)
{
    // A window outside 0 to 1 or a sub-panel outside 0 to 7 is ignored, and nothing changes.
    if (window < 0 || window > 1 || subPanel < 0 || subPanel >= 8) return;
    windowSubPanel[static_cast<size_t>(window)] = subPanel;
    OnSubPanelChanged(subPanel);
}

void CIvrelPanel::OnDefaultDestinationChanged(int item)
{
    // Only the selection is stored. WindowLabel reads it the next time the extras are built.
    destinationSelection = item;
}

void CIvrelPanel::SaveExtras()
{
    for (int w = 0; w < 2; ++w) {
        // Mirrors OnInitExtras: the sub-panel goes in keyType and the mode goes in keyValue2 of
        // slots 29 and 30.
        workingPanel.keyType[static_cast<size_t>(29 + w)] = windowSubPanel[static_cast<size_t>(w)];
        workingPanel.keyValue2[static_cast<size_t>(29 + w)] = windowMode[static_cast<size_t>(w)];
    }
    SaveScrollRange();
}

void CIvrelPanel::ReadKeyUse(CPanel& panel, const std::string& model)
{
    // The scroll range is set to the current source and destination counts before the profile
    // lines are read, and those lines may then override it.
    InitScrollRange(panel, SourceCount(), DestinationCount());
    for (int w = 0; w < 2; ++w) {
        // The window slots are zeroed first, so a profile that leaves them out yields window
        // sub-panel 1 in mode "Destination Only".
        panel.keyType[static_cast<size_t>(29 + w)] = 0;
        panel.keyValue2[static_cast<size_t>(29 + w)] = 0;
    }
    // When the profile's Default/Company entry holds that one name, keys 15 and 23 get preset
    // texts before the base read, which may still replace them.
    if (fw::Profile::Default().GetString("Default", "Company", "") == "Helmor") {
        panel.keyText[15] = "SRC-";
        panel.keyText[23] = "DST-";
    }
    // "KeyUse20" also reaches slots 29 and 30, the windows' sub-panels.
    CClassicKeyPage::ReadKeyUse(panel, model);
}

void CIvrelPanel::RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                            int defaultValue)
{
    // The scroll range is remapped first, then the key values, then the scroll lists.
    RemapScrollRangeOf(isSource, map, oldCount, newCount);
    CClassicKeyPage::RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
    RemapScrollLists(isSource, map, clearType, defaultValue);
}

} // namespace panels

/*
 * The Morvel keypad page: forty keys in eight columns described by a single shared descriptor,
 * with a label above each of the eight windows. A Defaults area edits the destination and level
 * mask of one preview sub-panel at a time. Those values live in page fields, previewIndex,
 * previewDestination and previewLevelMask. OnInitExtras loads preview 0, each switch stores the
 * current preview before loading the next, and SaveExtras stores the last one. Renumbering passes
 * sources to the base page and applies destinations only to the preview destinations.
 */
#include "panels/MorvelPanel.h"

#include "model/DaventorDoc.h"

using namespace fw;
using namespace model;

namespace panels {

namespace {

ClassicPageDescriptor MakeMorvelDescriptor()
{
    using K = KeyClass;
    ClassicPageDescriptor d;
    d.family = "Morvel";
    d.types = {
        {"Key not used ", 0, "", "", K::None},
        {"Take key, source cleared after take", 1, "Take\nClr", "TAKE", K::None},
        {"Take key, source not cleared", 2, "Take", "TAKE", K::None},
        // A lock key has no parameter on this keypad.
        {"Lock key ( not preview )", 3, "Lock", "LOCK", K::PanelLock},
        {"Source key", 10, "", "", K::Source},
    };
    // The eight preview keys take codes 11 to 18. The sub-panel sources below them take codes 20
    // to 27.
    for (int n = 1; n <= 8; ++n)
        d.types.push_back({"Source preview key " + std::to_string(n), 10 + n, "", "", K::Source});
    d.types.push_back({"Preset Source key", 19, "", "", K::Source});
    for (int n = 1; n <= 8; ++n)
        d.types.push_back({"Sub-Panel " + std::to_string(n) + " Source", 19 + n, "", "", K::Source});
    d.types.push_back({"System Salvo", 28, "Salvo", "SALVO", K::Salvo});
    d.keys = CMorvelPanel::kKeys;
    d.columns = 8;
    d.copyKind = CMorvelPanel::kKind;
    d.captionWidth = 4;
    d.maxStoredCode = 28;
    // K, N, S, T: the lock, "not used", source and first take items.
    d.shortcuts = {{'K', 3}, {'N', 0}, {'S', 4}, {'T', 1}};
    d.shortcutOnSameType = true;
    d.keyUseLines = {{"KeyUse", 20}, {"KeyUse20", 20}};
    d.keyUseFirstSlot = {0, 20};
    d.keyUseTrailingComma = true;
    d.newKeyLegend = NewKeyLegend::None;
    d.legendStyle = LegendStyle::SplitAtBreak;
    return d;
}

} // namespace

const ClassicPageDescriptor& CMorvelPanel::MorvelDescriptor()
{
    // Built on the first call and shared by every Morvel page after that.
    static const ClassicPageDescriptor descriptor = MakeMorvelDescriptor();
    return descriptor;
}

CMorvelPanel::CMorvelPanel(CDaventorDoc* doc) : CClassicKeyPage(doc, MorvelDescriptor()) {}

bool CMorvelPanel::IsTakeKey(int key) const
{
    // An index outside the keys is never a take key. Only codes 1 and 2 count.
    if (key < 0 || key >= KeyCount()) return false;
    const int code = CodeOf(keyButtons[static_cast<size_t>(key)].keyType);
    return code == 1 || code == 2;
}

std::string CMorvelPanel::WindowLabel(int window) const
{
    // A window without a take key shows its one-based number, so window 0 reads "Window 1".
    if (!IsTakeKey(window)) return "Window " + std::to_string(window + 1);
    // The window shown holds its destination in the selection, the others in the working copy.
    const int destination =
        window == subPanelIndex ? destinationSelection : workingPanel.subpanelDestination[static_cast<size_t>(window)];
    return ItemText(ValueControl::Destination, destination);
}

void CMorvelPanel::OnInitExtras()
{
    previewIndex = 0;
    previewDestination = workingPanel.previewDestination[0];
    previewLevelMask = workingPanel.previewLevels[0];
}

void CMorvelPanel::Extras(std::vector<PageExtra>& out) const
{
    for (int w = 0; w < kWindows; ++w) {
        // The label ids run on from kWindowLabel, one per window.
        PageExtra label = MakeExtra(kWindowLabel + w, PageExtra::Kind::Label, PageExtra::Place::Panel,
                                    "windowLabel" + std::to_string(w + 1));
        label.text = WindowLabel(w);
        out.push_back(label);
    }
    PageExtra window = MakeExtra(kWindow, PageExtra::Kind::Combo, PageExtra::Place::Defaults, "windowCombo", "Window");
    for (int w = 1; w <= kWindows; ++w)
        window.items.push_back("Window " + std::to_string(w));
    window.selection = subPanelIndex;
    out.push_back(window);
    PageExtra preview = MakeExtra(kPreviewSubPanel, PageExtra::Kind::Combo, PageExtra::Place::Defaults,
                                  "previewSubPanelCombo", "Preview / Sub-Panel");
    for (int s = 1; s <= 8; ++s)
        preview.items.push_back("Sub-Panel " + std::to_string(s));
    preview.selection = previewIndex;
    out.push_back(preview);
    PageExtra destination = MakeExtra(kPreviewDestination, PageExtra::Kind::Combo, PageExtra::Place::Defaults,
                                      "previewDestinationCombo", "Destination");
    destination.items = Items(ValueControl::Destination);
    destination.selection = ItemOfValue(ValueControl::Destination, previewDestination);
    out.push_back(destination);
    PageExtra levels =
        MakeExtra(kPreviewLevels, PageExtra::Kind::List, PageExtra::Place::Defaults, "previewLevelsList", "Levels");
    levels.items = Items(ValueControl::Level);
    const std::vector<int>& numbers = LevelNumbers();
    for (size_t row = 0; row < numbers.size(); ++row)
        if ((previewLevelMask >> numbers[row]) & 1) levels.rows |= 1 << row;
    out.push_back(levels);
}

void CMorvelPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    (void)checked, (void)text;
    if (id == kWindow) {
        OnSubPanelChanged(item);
    } else if (id == kPreviewSubPanel) {
        OnPreviewSubPanelChanged(item);
    } else if (id == kPreviewDestination) {
        // A negative item, meaning nothing is selected, is ignored. Otherwise the item index
        // itself is stored as the destination.
        if (item >= 0) previewDestination = item;
    } else if (id == kPreviewLevels) {
        // Rows stand for the levels in use; the bits of levels the list cannot show stay as they are.
        const std::vector<int>& numbers = LevelNumbers();
        for (size_t row = 0; row < numbers.size(); ++row) {
            // `item` is a bitmask of list rows. With numbers {0, 2, 5} and item 0b101, bits 0 and
            // 5 are set and bit 2 is cleared, while bit 1 is left alone.
            const int bit = 1 << numbers[row];
            previewLevelMask = (item >> row) & 1 ? previewLevelMask | bit : previewLevelMask & ~bit;
        }
    }
}

void CMorvelPanel::OnPreviewSubPanelChanged(int subPanel)
{
    // The outgoing preview is written back before the new one is loaded, so its edits are not
    // lost. An index outside 0 to 7 is ignored.
    if (subPanel < 0 || subPanel >= 8) return;
    workingPanel.previewDestination[static_cast<size_t>(previewIndex)] = previewDestination;
    workingPanel.previewLevels[static_cast<size_t>(previewIndex)] = previewLevelMask;
    previewIndex = subPanel;
    previewDestination = workingPanel.previewDestination[static_cast<size_t>(subPanel)];
    previewLevelMask = workingPanel.previewLevels[static_cast<size_t>(subPanel)];
}

void CMorvelPanel::OnKeySetFocus(int key)
{
    CClassicKeyPage::OnKeySetFocus(key);
    // The default parameters follow the take key of a window.
    if (key == currentKey && key < kWindows && IsTakeKey(key) && key != subPanelIndex) OnSubPanelChanged(key);
}

void CMorvelPanel::SaveExtras()
{
    // Only the current preview needs writing, since every other one was written when the page
    // switched away from it.
    workingPanel.previewDestination[static_cast<size_t>(previewIndex)] = previewDestination;
    workingPanel.previewLevels[static_cast<size_t>(previewIndex)] = previewLevelMask;
}

void CMorvelPanel::InitNewPanel(const std::string& section)
{
    CClassicKeyPage::InitNewPanel(section);
    if (!targetPanel) return;
    int levels = 0;
    // The level mask holds one bit for each level LevelInUse accepts.
    for (int n = 0; n < CDaventorDoc::kLevelCount; ++n)
        if (LevelInUse(n)) levels |= 1 << n;
    for (size_t s = 0; s < 8; ++s) {
        // The preview destinations are not limited by the destination count.
        targetPanel->previewDestination[s] = static_cast<int>(s);
        targetPanel->previewLevels[s] = levels;
    }
}

void CMorvelPanel::RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                             int defaultValue)
{
    // Destinations renumber the preview destinations (the windows' are the record's own business); sources
    // renumber the source keys.
    if (!targetPanel) return;
    // oldCount and newCount matter only to the base page's renumbering of sources.
    if (isSource) {
        CClassicKeyPage::RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
        return;
    }
    RemapPreviewDestinations(*targetPanel, map, defaultValue);
}

} // namespace panels

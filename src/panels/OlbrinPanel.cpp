/*
 * Builds the descriptor that COlbrinPanel passes to the CClassicKeyPage base. It holds the 44
 * listed key types plus one unlisted source type, and the 80-key layout in 20 columns. It also
 * sets the lock items and keyboard shortcuts, the four key-use lines a new panel reads, and the
 * codes it numbers. The descriptor is built once on first request and shared by every page.
 */
#include "panels/OlbrinPanel.h"

using namespace fw;
using namespace model;

namespace panels {

namespace {

constexpr int kUnlistedSourceCode = 58;

ClassicPageDescriptor MakeOlbrinDescriptor()
{
    using K = KeyClass;
    // Fields not set below keep what default construction of ClassicPageDescriptor gives them.
    ClassicPageDescriptor d;
    d.family = "Olbrin";
    // Codes and classes match olbrin::KeyItems and olbrin::ClassOfCode item for item, with the
    // code-58 entry added after them.
    d.types = {
        {"Not used", 0, "", "", K::None},
        {"Panel Lock ", 1, "Lock", "LOCK", K::LockNumber},
        {"Panel Enable", 2, "Ena", "ENA", K::None},
        {"Panel Destination", 3, "", "", K::Destination},
        {"SubPanel 1&2 Source Swap", 4, "Swap", "TAKE", K::None},
        {"System Salvo", 5, "Salvo", "SALV", K::Salvo},
        {"Panel Level", 6, "", "", K::Level},
        {"Panel Source", 7, "", "", K::Source},
        {"System Salvo Enable                                    (Non-Ordel only)", 8, "Salvo\nEna", "SALVO\r\nENA",
         K::None},
        {"Source (Sub-Panel 1)", 10, "", "", K::Source},
        {"Destination  (Sub-Panel 1)", 11, "", "", K::Destination},
        {"Level  (Sub-Panel 1)", 12, "", "", K::Level},
        {"Lock  (Sub-Panel 1)", 13, "", "", K::Lock},
        {"Sub-Panel 1 Destination Look ", 14, "", "", K::Destination},
        {"Sub-Panel 1 Non-latching Source", 15, "", "", K::Source},
        {"Sub-Panel 1 Dest Shift", 16, "Dst\nSft", "DST\r\nSHFT", K::Number},
        {"Sub-Panel 1 Route Insert", 17, "Ins", "INS", K::Number},
        {"Sub-Panel 1 Dumb", 18, "OMNI", "OMNI", K::Number},
        {"Sub-Panel 1 Source Mode Toggle", 19, "Mode", "DEST", K::None},
        {"Sub-Panel 1 Dest/Source", 20, "", "", K::Number},
        {"Sub-Panel 1 Source copy", 21, "", "", K::Destination},
        {"Sub-Panel 1 Enable", 22, "Ena", "ENA", K::None},
        {"Sub-Panel 1 Married Level", 23, "M-L", "M-L", K::Number},
        {"Sub-Panel 1 Source Shift", 24, "Src\nSft", "SRC\r\nSHFT", K::Number},
        {"Sub-Panel 1 Dest/D+1 toggle", 25, "", "", K::None},
        {"Sub-Panel 1 Source/S+1 toggle          ", 26, "", "", K::None},
        {"Sub-Panel 1 Source Shift + Take       ", 27, "Sft\nTake", "SFT\r\nTAKE", K::None},
        {"Sub-Panel 1 Source 1/2 Toggle                          (Ordel only)", 28, "", "", K::None},
        {"Sub-Panel 1 Momentary Unlock                          (Ordel only)", 29, "", "", K::None},
        {"Sub-Panel 1 Source Offset                           (Non-Ordel only)", 30, "Src\nOff", "SRC\r\nOFF",
         K::Number},
        {"Sub-Panel 2 Source", 40, "", "", K::Source},
        {"Sub-Panel 2 Destination", 41, "", "", K::Destination},
        {"Sub-Panel 2 Level", 42, "", "", K::Level},
        {"Sub-Panel 2 Lock", 43, "", "", K::Lock},
        {"Sub-Panel 2 Enable", 44, "Ena", "ENA", K::None},
        {"Sub-Panel 3 Level", 49, "", "", K::Level},
        {"Sub-Panel 3 Source", 50, "", "", K::Source},
        {"Sub-Panel 3 Destination", 51, "", "", K::Destination},
        {"Sub-Panel 4 Source", 52, "", "", K::Source},
        {"Sub-Panel 4 Destination", 53, "", "", K::Destination},
        {"Sub-Panel 5 Source", 54, "", "", K::Source},
        {"Sub-Panel 6 Source", 55, "", "", K::Source},
        {"Sub-Panel 7 Source", 56, "", "", K::Source},
        {"Sub-Panel 8 Source", 57, "", "", K::Source},
        // A source key the list has no item for: shown with no item chosen and stored back as it came.
        {"", kUnlistedSourceCode, "", "", K::Source},
    };
    // Leaves the last type out of the listed count: 45 types give 44 listed items, so code 58
    // stays past the end of the list.
    d.listedTypes = static_cast<int>(d.types.size()) - 1;
    d.keys = COlbrinPanel::kKeys;
    d.columns = 20;
    d.copyKind = COlbrinPanel::kKind;
    d.lockItems = {"Panel Lock", "Dest Lock", "System Dest Lock"};
    d.protectedLockFrom = 8;
    d.protectedLockOnlyAt = true;
    d.captionWidth = 4;
    // Code 58, not 57, is the highest code the page stores, so the unlisted source type can be
    // written back.
    d.maxStoredCode = kUnlistedSourceCode;
    // D, E, K, L, N, S: the items of codes 11, 2, 1, 12, 0 and 10.
    d.shortcuts = {{'D', 10}, {'E', 2}, {'K', 1}, {'L', 11}, {'N', 0}, {'S', 9}};
    d.shortcutOnSameType = true;
    // Matches olbrin::kFirstSubPanelCode, the code from which the sub-panel selector shows.
    d.subPanelFromCode = 40;
    d.showBreakaway = true;
    // Four lines of 20 codes, starting at slots 0, 20, 40 and 60, give the 80 keys. These are the
    // same lines olbrin::InitNewPanel reads.
    d.keyUseLines = {{"KeyUse", 20}, {"KeyUse20", 20}, {"KeyUse40", 20}, {"KeyUse60", 20}};
    d.keyUseFirstSlot = {0, 20, 40, 60};
    d.keyUseTrailingComma = true;
    // Each source and destination key of sub-panels 1 to 8 counts on its own; the levels share one counter.
    d.counterPerCode = true;
    // The eight source codes and four destination codes of olbrin's numbered sets, then the four
    // level codes 6, 12, 42 and 49.
    d.numberedCodes = {10, 40, 50, 52, 54, 55, 56, 57, 11, 41, 51, 53, 6, 12, 42, 49};
    d.newKeyLegend = NewKeyLegend::None;
    d.newPanelShowBreakaway = true;
    d.legendStyle = LegendStyle::SplitAtBreak;
    d.autoLegendAfterFocus = true;
    return d;
}

} // namespace

const ClassicPageDescriptor& COlbrinPanel::OlbrinDescriptor()
{
    // Built on the first call and shared by every Olbrin page after that.
    static const ClassicPageDescriptor descriptor = MakeOlbrinDescriptor();
    return descriptor;
}

COlbrinPanel::COlbrinPanel(CDaventorDoc* doc) : CClassicKeyPage(doc, OlbrinDescriptor()) {}

} // namespace panels

/*
 * CKemrowPanel sets up the classic key page for the Kemrow keypads, taking its size from the model
 * name. Descriptor builds the type table, the column layout, the key-use lines, the lock items and
 * the numbered codes that the base page works from. SaveExtras only clears the record's slots
 * beyond the model's own keys.
 */
#include "panels/KemrowPanel.h"

using namespace fw;
using namespace model;

namespace panels {

namespace {

using K = KeyClass;

// Item texts as the 40-key model words them; the smaller models word four items differently.
std::vector<ClassicKeyType> KemrowTypes(bool large)
{
    // Codes skip 9, 31 to 39 and 46 to 48, so from position 9 on, a type's position differs from
    // its code: position 9 holds code 10.
    std::vector<ClassicKeyType> types = {
        {"Not used", 0, "", "", K::None},
        {"Panel Lock ", 1, "Lock", "LOCK", K::LockNumber},
        {"Panel Enable", 2, "Ena", "ENA", K::None},
        {"Panel Destination", 3, "", "", K::Destination},
        {"SubPanel 1&2 Source Swap", 4, "Swap", "TAKE", K::None},
        {"System Salvo", 5, "Salvo", "SALVO", K::Salvo},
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
        {"Sub-Panel 1 Dest/D+1 toggle", 25, "", "", K::Destination},
        {"Sub-Panel 1 Source/S+1 toggle          ", 26, "", "", K::Source},
        {"Sub-Panel 1 Source Shift + Take       ", 27, "Sft\nTake", "SFT\r\nTAKE", K::Number},
        {"Sub-Panel 1 Source 1/2 Toggle                          (Ordel only)", 28, "", "", K::Destination},
        {"Sub-Panel 1 Momentary Unlock                          (Ordel only)", 29, "", "", K::Destination},
        {"Sub-Panel 1 Source Offset                           (Non-Ordel only)", 30, "Src\nOff", "SRC\r\nOFF",
         K::Number},
        {"Sub-Panel 2 Source", 40, "", "", K::Source},
        {"Sub-Panel 2 Destination", 41, "", "", K::Destination},
        {"Sub-Panel 2 Level", 42, "", "", K::Level},
        {"Sub-Panel 2 Lock", 43, "", "", K::Lock},
        {"Sub-Panel 2 Enable", 44, "Ena", "ENA", K::None},
        {"Sub-Panel 2 Source Shift", 45, "Src\nSft", "SRC\r\nSHFT", K::Number},
        {"Sub-Panel 3 Level", 49, "", "", K::Level},
        {"Sub-Panel 3 Source", 50, "", "", K::Source},
        {"Sub-Panel 3 Destination", 51, "", "", K::Destination},
        {"Sub-Panel 4 Source", 52, "", "", K::Source},
        {"Sub-Panel 4 Destination", 53, "", "", K::Destination},
        {"Sub-Panel 5 Source", 54, "", "", K::Source},
        {"Sub-Panel 6 Source", 55, "", "", K::Source},
        {"Sub-Panel 7 Source", 56, "", "", K::Source},
        {"Sub-Panel 8 Source", 57, "", "", K::Source},
    };
    // Positions 8, 27, 28 and 29 hold codes 8, 28, 29 and 30. Reordering the table above would
    // rename the wrong types.
    if (!large) {
        types[8].name = "System Salvo Enable                        - Non-Ordel systems";
        types[27].name = "Sub-Panel 1 Source 1/2 Toggle                     - Ordel only";
        types[28].name = "Sub-Panel 1 Momentary Unlock                     - Ordel only";
        types[29].name = "Sub-Panel 1 Source Offset               - Non-Ordel systems";
    }
    return types;
}

int KemrowKeys(const std::string& model)
{
    // "Dorrin" has 20 keys, "CalvitA" 17, and any other name 40.
    return model == "Dorrin" ? 20 : model == "CalvitA" ? 17 : 40;
}

} // namespace

ClassicPageDescriptor CKemrowPanel::Descriptor(const std::string& model)
{
    ClassicPageDescriptor d;
    d.family = "Kemrow";
    const int keys = KemrowKeys(model);
    // Only the 40-key model keeps the wording written in the table.
    d.types = KemrowTypes(keys == 40);
    d.keys = keys;
    // The 17-key model is one row of 17. The others use rows of 10, so 20 keys make 2 rows and 40
    // make 4.
    d.columns = keys == 17 ? 17 : 10;
    d.copyKind = kKind;
    d.lockItems = {"Panel Lock", "Dest Lock", "System Dest Lock"};
    d.captionWidth = 4;
    d.maxStoredCode = 57;
    d.shortcuts = {{'D', 10}, {'E', 2}, {'K', 1}, {'L', 11}, {'N', 0}, {'S', 9}};
    d.shortcutOnSameType = true;
    d.subPanelFromCode = 40;
    d.showBreakaway = true;
    d.keyUseLines = {{"KeyUse", 20}};
    d.keyUseFirstSlot = {0};
    // A second key-use line of 20 slots, starting at slot 20, is added only for 40 keys; 17 or 20
    // keys fit in the first line.
    if (keys > 20) {
        d.keyUseLines.push_back({"KeyUse20", 20});
        d.keyUseFirstSlot.push_back(20);
    }
    d.counterPerCode = true;
    // The codes come grouped by class: sources (10, 40, 50, 52, 54 to 57), then destinations (11,
    // 41, 51, 53), then levels (6, 12, 42, 49).
    d.numberedCodes = {10, 40, 50, 52, 54, 55, 56, 57, 11, 41, 51, 53, 6, 12, 42, 49};
    d.newKeyLegend = NewKeyLegend::None;
    d.newPanelShowBreakaway = true;
    d.legendStyle = LegendStyle::SplitAtBreak;
    d.autoLegendAfterFocus = true;
    return d;
}

CKemrowPanel::CKemrowPanel(CDaventorDoc* doc, const std::string& model) : CClassicKeyPage(doc, Descriptor(model)) {}

void CKemrowPanel::SaveExtras()
{
    // Slots past the model's keys up to the largest model's belong to no key.
    for (int s = KeyCount(); s < 40; ++s) {
        workingPanel.keyType[static_cast<size_t>(s)] = 0;
        workingPanel.keyValue[static_cast<size_t>(s)] = 0;
        workingPanel.keyLegend[static_cast<size_t>(s)].clear();
    }
}

} // namespace panels

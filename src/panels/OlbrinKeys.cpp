/*
 * Holds the Olbrin keypad's key codes as free functions: the 44-item key-type list, a
 * code-to-class map, the item a stored code shows, and the test for the sub-panel selector.
 * InitNewPanel reads 80 key types from the model's key-use lines. It then numbers source,
 * destination and level keys in key order, turning to 0 any key that runs out of sources,
 * destinations or defined levels in the document. RemapKeys later renumbers only the source or
 * destination keys after that list is reordered.
 */
#include "panels/OlbrinKeys.h"

#include "model/DaventorDoc.h"
#include "model/Panel.h"

#include <algorithm>
#include <array>
#include <map>

namespace panels::olbrin {

namespace {

// Classed as a source by ClassOfCode but given no list item, so ItemOfStoredCode returns -1 for
// it.
constexpr int kUnlistedSourceCode = 58;

// Sources and destinations numbered per code in a new panel (the source and destination keys of sub-panels 1 to
// 8 and 1 to 4); the other codes of those classes keep 0.
constexpr std::array<int, 8> kNumberedSources = {10, 40, 50, 52, 54, 55, 56, 57};
constexpr std::array<int, 4> kNumberedDestinations = {11, 41, 51, 53};

template <size_t N> bool Contains(const std::array<int, N>& codes, int code)
{
    // Linear search; the arrays hold at most eight codes.
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

const std::vector<KeyListItem>& KeyItems()
{
    // Codes 9, 31 to 39, 45 to 48 and 58 have no item, so after item 8 list position no longer
    // matches code: item 9 holds code 10.
    static const std::vector<KeyListItem> items = {
        {"Not used", 0, "", ""},
        {"Panel Lock ", 1, "Lock", "LOCK"},
        {"Panel Enable", 2, "Ena", "ENA"},
        {"Panel Destination", 3, "", ""},
        {"SubPanel 1&2 Source Swap", 4, "Swap", "TAKE"},
        {"System Salvo", 5, "Salvo", "SALV"},
        {"Panel Level", 6, "", ""},
        {"Panel Source", 7, "", ""},
        {"System Salvo Enable                                    (Non-Ordel only)", 8, "Salvo\nEna", "SALVO\r\nENA"},
        {"Source (Sub-Panel 1)", 10, "", ""},
        {"Destination  (Sub-Panel 1)", 11, "", ""},
        {"Level  (Sub-Panel 1)", 12, "", ""},
        {"Lock  (Sub-Panel 1)", 13, "", ""},
        {"Sub-Panel 1 Destination Look ", 14, "", ""},
        {"Sub-Panel 1 Non-latching Source", 15, "", ""},
        {"Sub-Panel 1 Dest Shift", 16, "Dst\nSft", "DST\r\nSHFT"},
        {"Sub-Panel 1 Route Insert", 17, "Ins", "INS"},
        {"Sub-Panel 1 Dumb", 18, "OMNI", "OMNI"},
        {"Sub-Panel 1 Source Mode Toggle", 19, "Mode", "DEST"},
        {"Sub-Panel 1 Dest/Source", 20, "", ""},
        {"Sub-Panel 1 Source copy", 21, "", ""},
        {"Sub-Panel 1 Enable", 22, "Ena", "ENA"},
        {"Sub-Panel 1 Married Level", 23, "M-L", "M-L"},
        {"Sub-Panel 1 Source Shift", 24, "Src\nSft", "SRC\r\nSHFT"},
        {"Sub-Panel 1 Dest/D+1 toggle", 25, "", ""},
        {"Sub-Panel 1 Source/S+1 toggle          ", 26, "", ""},
        {"Sub-Panel 1 Source Shift + Take       ", 27, "Sft\nTake", "SFT\r\nTAKE"},
        {"Sub-Panel 1 Source 1/2 Toggle                          (Ordel only)", 28, "", ""},
        {"Sub-Panel 1 Momentary Unlock                          (Ordel only)", 29, "", ""},
        {"Sub-Panel 1 Source Offset                           (Non-Ordel only)", 30, "Src\nOff", "SRC\r\nOFF"},
        {"Sub-Panel 2 Source", 40, "", ""},
        {"Sub-Panel 2 Destination", 41, "", ""},
        {"Sub-Panel 2 Level", 42, "", ""},
        {"Sub-Panel 2 Lock", 43, "", ""},
        {"Sub-Panel 2 Enable", 44, "Ena", "ENA"},
        {"Sub-Panel 3 Level", 49, "", ""},
        {"Sub-Panel 3 Source", 50, "", ""},
        {"Sub-Panel 3 Destination", 51, "", ""},
        {"Sub-Panel 4 Source", 52, "", ""},
        {"Sub-Panel 4 Destination", 53, "", ""},
        {"Sub-Panel 5 Source", 54, "", ""},
        {"Sub-Panel 6 Source", 55, "", ""},
        {"Sub-Panel 7 Source", 56, "", ""},
        {"Sub-Panel 8 Source", 57, "", ""},
    };
    return items;
}

KeyClass ClassOfCode(int code)
{
    // Any code absent from the map classes as None, such as 2 or 19. Code 58 is mapped as a source
    // even though it has no item.
    static const std::map<int, KeyClass> classes = {
        {7, KeyClass::Source},       {10, KeyClass::Source},      {15, KeyClass::Source},
        {40, KeyClass::Source},      {50, KeyClass::Source},      {52, KeyClass::Source},
        {54, KeyClass::Source},      {55, KeyClass::Source},      {56, KeyClass::Source},
        {57, KeyClass::Source},      {58, KeyClass::Source},      {3, KeyClass::Destination},
        {11, KeyClass::Destination}, {14, KeyClass::Destination}, {21, KeyClass::Destination},
        {41, KeyClass::Destination}, {51, KeyClass::Destination}, {53, KeyClass::Destination},
        {6, KeyClass::Level},        {12, KeyClass::Level},       {42, KeyClass::Level},
        {49, KeyClass::Level},       {13, KeyClass::Lock},        {43, KeyClass::Lock},
        {1, KeyClass::LockNumber},   {16, KeyClass::Number},      {17, KeyClass::Number},
        {18, KeyClass::Number},      {20, KeyClass::Number},      {23, KeyClass::Number},
        {24, KeyClass::Number},      {30, KeyClass::Number},      {5, KeyClass::Salvo},
    };
    const auto it = classes.find(code);
    return it == classes.end() ? KeyClass::None : it->second;
}

int ItemOfStoredCode(int code)
{
    // Checked before the lookup, which would otherwise turn 58's missing item into item 0 and show
    // it as "Not used".
    if (code == kUnlistedSourceCode) return -1;
    return std::max(0, ItemOfCode(KeyItems(), code));
}

bool NeedsSubPanelSelector(const CPanel& panel)
{
    // The clamp keeps the scan within the 80 keys whatever keyCount holds. Any code of 40 or more,
    // 58 included, turns the selector on.
    const int keys = std::clamp(panel.keyCount, 0, kKeys);
    return std::any_of(panel.keyType.begin(), panel.keyType.begin() + keys,
                       [](int code) { return code >= kFirstSubPanelCode; });
}

void InitNewPanel(CPanel& panel, const CDaventorDoc* doc, const std::string& model)
{
    SetCommonPanelDefaults(panel, doc);
    panel.keyCount = kKeys;
    panel.showBreakaway = 1;
    // Four lines of 20 codes land in slots 0, 20, 40 and 60, so all 80 types are read before any
    // numbering starts.
    ReadKeyUseLine(model, "KeyUse", 2, 20, panel.keyType, 0);
    ReadKeyUseLine(model, "KeyUse20", 2, 20, panel.keyType, 20);
    ReadKeyUseLine(model, "KeyUse40", 2, 20, panel.keyType, 40);
    ReadKeyUseLine(model, "KeyUse60", 2, 20, panel.keyType, 60);

    const int sources = SourceCount(doc);
    const int destinations = DestinationCount(doc);
    // One counter per code, created at zero by operator[] on first use.
    std::map<int, int> counters; // per code
    // Shared by all level codes. With levels 0 and 1 in use and level 2 not, the first two level
    // keys get 0 and 1, and every later level key becomes 0 because the counter stays at 2.
    int level = 0;
    for (size_t k = 0; k < kKeys; ++k) {
        // Every key starts from value 0, so a key whose type is cleared below also holds value 0.
        panel.keyValue[k] = 0;
        int& code = panel.keyType[k];
        const KeyClass keyClass = ClassOfCode(code);
        // Gives the key the next number of its own code and advances that counter; once count
        // numbers are used, the key's type becomes 0. With two code-10 keys and one source, the
        // first gets 0 and the second turns to Not used.
        auto number = [&](int count) {
            int& counter = counters[code];
            if (counter < count)
                panel.keyValue[k] = counter++;
            else
                code = 0;
        };
        // keyClass is taken before numbering, so a key cleared in a branch here does not reach the
        // legend branch below.
        if (keyClass == KeyClass::Source) {
            if (Contains(kNumberedSources, code)) number(sources);
        } else if (keyClass == KeyClass::Destination) {
            if (Contains(kNumberedDestinations, code)) number(destinations);
        } else if (keyClass == KeyClass::Level) {
            // One counter for every level code; it stops at the first level that is not defined.
            if (level < CDaventorDoc::kLevelCount && IsLevelInUse(doc, level))
                panel.keyValue[k] = level++;
            else
                code = 0;
        } else {
            // Keys in the source, destination and level classes get no legend from this loop;
            // every other key gets the legend of its code.
            panel.keyLegend[k] = LegendOfCode(KeyItems(), code);
        }
    }
}

void RemapKeys(CPanel& panel, bool isSource, const std::vector<int>& map, bool clearType, int defaultValue)
{
    // Clamped as in NeedsSubPanelSelector. Unlike the numbering, every code of the chosen class is
    // remapped, including unnumbered ones such as 7, 3 or 58.
    const int keys = std::clamp(panel.keyCount, 0, kKeys);
    const KeyClass renumbered = isSource ? KeyClass::Source : KeyClass::Destination;
    // Each matching key's type and value go to RemapKeyValue with the map, clearType and
    // defaultValue; keys of other classes are left as they are.
    for (size_t k = 0; k < static_cast<size_t>(keys); ++k)
        if (ClassOfCode(panel.keyType[k]) == renumbered)
            RemapKeyValue(panel.keyType[k], panel.keyValue[k], map, clearType, defaultValue);
}

} // namespace panels::olbrin

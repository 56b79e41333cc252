/*
 * Converts a classic panel record into an E-series panel record of the matching model.
 * ConvertPanelToEPanel picks the E type and model name, fills the target with that model's
 * defaults, copies the header fields, clears key slots 0 to 2047 and both menu-name lists, then
 * rebuilds every key. Each classic key gets an E function and base value from its type's static
 * table (MapClassicKeyFunction), its own value OR'd into the low bits (AddKeyValue), and may move
 * to another slot (ClassicKeyPosition). LCD panels also carry their menu-key flags, further menu
 * pages, menu names and key colours; IvrelE also carries its two display windows.
 */
#include "epanels/PanelConversion.h"

#include <algorithm>
#include <span>

#include "framework/Profile.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"

using namespace fw;
using namespace model;

namespace epanels {

namespace {

// Function 14 is the primary-menu key; its value selects the menu, and its legend may name that
// menu.
constexpr int kFnPrimaryMenu = 14;
constexpr int kFnSourcePageScrollDown = 43;
constexpr int kFnDestinationPageScrollDown = 44;
constexpr int kFnDestinationMode = 59;
constexpr int kEKeySlots = 2048;           // slots an E panel keeps keys in; the rest of the 2400 are not touched
constexpr int kLastPrimaryMenuSlot = 1711; // menu pages beyond this would run into the secondary-menu area
// First slot of the E panel's primary-menu pages; page r of a group with n menu keys starts at 128
// + r * n.
constexpr int kMenuPageBase = 128;
// Compared with the converted type to choose the IvrelE handling: the key value is read from
// keyValue2, and the display windows are carried over.
constexpr int kIvrelEType = 28;

// One row of a key-function table: classic key type -> E function and the value word it starts from.
struct KeyRow
{
    // The classic key type looked up; only the first row with this code is used.
    int code;
    // The E key function, or 0 when no row matches.
    int function;
    // The starting value word; AddKeyValue later ORs the classic key's own value into its low 16
    // bits.
    int value;
};

// Lookup is a linear scan, so rows need not be sorted. Example: classic code 114 gives function 10
// with value 8192; a classic value of 5 then makes 8197.
constexpr KeyRow kJastelRows[] = {
    {1, 59, 0},       {2, 12, 0},       {3, 12, 1},       {4, 12, 2},       {5, 12, 3},      {6, 12, 4},
    {7, 12, 5},       {8, 12, 6},       {9, 12, 7},       {10, 33, 0},      {11, 34, 0},     {12, 35, 0},
    {13, 29, 0},      {14, 48, 0},      {15, 47, 0},      {17, 1, 0},       {19, 50, 0},     {20, 49, 0},
    {25, 13, 1},      {27, 13, 2},      {29, 36, 0},      {30, 37, 0},      {31, 20, 0},     {36, 10, 0},
    {37, 11, 0},      {38, 20, 0},      {39, 22, 0},      {40, 26, 0},      {42, 1, 0},      {43, 2, 0},
    {50, 9, 0},       {51, 10, 0},      {52, 11, 0},      {53, 12, 0},      {54, 13, 0},     {55, 14, 0},
    {56, 43, 0},      {57, 44, 0},      {58, 17, 0},      {59, 18, 0},      {60, 19, 0},     {61, 20, 0},
    {63, 22, 0},      {65, 24, 0},      {66, 25, 0},      {67, 26, 0},      {70, 29, 0},     {71, 30, 0},
    {74, 33, 0},      {75, 34, 0},      {76, 35, 0},      {77, 36, 0},      {78, 37, 0},     {84, 15, 0},
    {85, 16, 0},      {88, 47, 0},      {89, 48, 0},      {90, 49, 0},      {91, 50, 0},     {94, 53, 0},
    {99, 58, 0},      {100, 59, 0},     {110, 29, 1},     {111, 30, 256},   {114, 10, 8192}, {115, 11, 8192},
    {116, 13, 256},   {117, 19, 1},     {121, 10, 16384}, {122, 11, 16384}, {123, 29, 2},    {126, 13, 512},
    {131, 10, 24576}, {132, 11, 24576}, {133, 29, 3},     {136, 13, 768}};
// Codes above this bound are rejected before the scan; codes up to it that have no row still map
// to function 0.
constexpr int kJastelRowsLast = 136;
constexpr KeyRow kBrenikRows[] = {{1, 1, 0},       {2, 22, 0},      {3, 11, 0},      {5, 20, 0},      {6, 12, 0},
                                  {7, 10, 0},      {10, 10, 0},     {11, 11, 0},     {12, 12, 0},     {13, 13, 0},
                                  {16, 44, 0},     {19, 59, 0},     {22, 22, 0},     {24, 43, 0},     {40, 10, 8192},
                                  {41, 11, 8192},  {42, 12, 256},   {43, 13, 256},   {49, 12, 512},   {50, 10, 16384},
                                  {51, 11, 16384}, {52, 10, 24576}, {53, 11, 24576}, {54, 10, 32768}, {55, 10, 40960},
                                  {56, 10, 49152}, {57, 10, 57344}};
constexpr int kBrenikRowsLast = 58;
constexpr KeyRow kMorvelRows[] = {{1, 58, 0},      {2, 29, 0},      {3, 13, 0},      {10, 10, 0},     {19, 26, 0},
                                  {20, 10, 0},     {21, 10, 8192},  {22, 10, 16384}, {23, 10, 24576}, {24, 10, 32768},
                                  {25, 10, 40960}, {26, 10, 49152}, {27, 10, 57344}, {28, 20, 0}};
constexpr int kMorvelRowsLast = 28;
constexpr KeyRow kTevrinRows[] = {
    {1, 59, 0},  {2, 12, 0},  {3, 12, 1},  {4, 12, 2},  {5, 12, 3},  {6, 12, 4},  {7, 12, 5},  {8, 12, 6},  {9, 12, 7},
    {10, 33, 0}, {11, 34, 0}, {12, 35, 0}, {13, 29, 0}, {14, 48, 0}, {15, 47, 0}, {17, 1, 0},  {19, 50, 0}, {20, 49, 0},
    {25, 13, 1}, {27, 13, 2}, {29, 36, 0}, {32, 10, 0}, {33, 26, 0}, {34, 11, 0}, {35, 20, 0}, {39, 22, 0}};
constexpr int kTevrinRowsLast = 39;
constexpr KeyRow kNestraRows[] = {
    {1, 59, 0},  {2, 12, 0},  {3, 12, 1},  {4, 12, 2},  {5, 12, 3},  {6, 12, 4},  {7, 12, 5},  {8, 12, 6},  {9, 12, 7},
    {10, 33, 0}, {11, 34, 0}, {12, 35, 0}, {13, 29, 0}, {14, 48, 0}, {15, 47, 0}, {17, 1, 0},  {19, 50, 0}, {20, 49, 0},
    {25, 13, 1}, {27, 13, 2}, {29, 36, 0}, {30, 37, 0}, {35, 10, 0}, {36, 11, 0}, {37, 20, 0}, {38, 22, 0}};
constexpr int kNestraRowsLast = 38;
constexpr KeyRow kLcdRows[] = {
    {1, 1, 0},        {2, 2, 0},        {9, 9, 0},        {10, 10, 0},      {11, 11, 0},      {12, 12, 0},
    {13, 13, 0},      {14, 14, 0},      {15, 43, 0},      {16, 44, 0},      {17, 17, 0},      {18, 18, 0},
    {19, 19, 0},      {20, 20, 0},      {22, 22, 0},      {24, 24, 0},      {25, 25, 0},      {26, 26, 0},
    {29, 29, 0},      {30, 30, 0},      {33, 33, 0},      {34, 34, 0},      {35, 35, 0},      {36, 36, 0},
    {37, 37, 0},      {43, 15, 0},      {44, 16, 0},      {47, 47, 0},      {48, 48, 0},      {49, 49, 0},
    {50, 50, 0},      {53, 53, 0},      {58, 58, 0},      {59, 59, 0},      {69, 29, 1},      {70, 30, 256},
    {73, 10, 8192},   {74, 11, 8192},   {75, 13, 256},    {76, 19, 1},      {80, 10, 16384},  {81, 11, 16384},
    {82, 29, 2},      {85, 13, 512},    {90, 10, 24576},  {91, 11, 24576},  {92, 29, 3},      {95, 13, 768},
    {100, 10, 32768}, {101, 11, 32768}, {102, 29, 4},     {105, 13, 1024},  {110, 10, 40960}, {111, 11, 40960},
    {112, 29, 5},     {115, 13, 1280},  {120, 10, 49152}, {121, 11, 49152}, {122, 29, 6},     {125, 13, 1536},
    {130, 10, 57344}, {131, 11, 57344}, {132, 29, 7},     {135, 13, 1792},  {136, 136, 0}};
constexpr int kLcdRowsLast = 136;
constexpr KeyRow kIvrelRows[] = {
    {1, 1, 0},     {2, 22, 0},      {3, 11, 0},      {5, 20, 0},      {6, 12, 0},      {7, 10, 0},      {9, 29, 0},
    {12, 26, 0},   {20, 10, 0},     {21, 11, 0},     {22, 12, 0},     {23, 13, 0},     {26, 44, 0},     {32, 22, 0},
    {34, 43, 0},   {42, 13, 1},     {45, 49, 0},     {46, 50, 0},     {47, 47, 0},     {48, 48, 0},     {50, 26, 0},
    {51, 29, 0},   {60, 10, 8192},  {61, 11, 8192},  {62, 12, 256},   {63, 13, 256},   {65, 43, 8192},  {66, 49, 1},
    {67, 50, 1},   {68, 47, 1},     {69, 48, 1},     {73, 13, 257},   {77, 26, 8192},  {78, 29, 1},     {84, 26, 16384},
    {85, 12, 512}, {86, 10, 16384}, {87, 11, 16384}, {88, 29, 2},     {90, 10, 24576}, {91, 11, 24576}, {92, 26, 24576},
    {93, 29, 3},   {94, 10, 32768}, {95, 10, 40960}, {96, 10, 49152}, {97, 10, 57344}};
constexpr int kIvrelRowsLast = 97;

// Pairs a row table with its code bound, so one lookup routine serves every classic type.
struct KeyTable
{
    std::span<const KeyRow> rows;
    int last;
};

// The tables are function-local statics, so the returned pointer stays valid. Types with no table
// return nullptr, which makes every key of that panel map to function 0 and value 0.
const KeyTable* TableForType(int type)
{
    static const KeyTable jastel{kJastelRows, kJastelRowsLast};
    static const KeyTable brenik{kBrenikRows, kBrenikRowsLast};
    static const KeyTable morvel{kMorvelRows, kMorvelRowsLast};
    static const KeyTable tevrin{kTevrinRows, kTevrinRowsLast};
    static const KeyTable nestra{kNestraRows, kNestraRowsLast};
    static const KeyTable lcd{kLcdRows, kLcdRowsLast};
    static const KeyTable ivrel{kIvrelRows, kIvrelRowsLast};
    switch (type) {
    case panel_type::kJastel:
    case panel_type::kJastelA:
        return &jastel;
    case panel_type::kCalvit:
    case panel_type::kKemrow:
    case panel_type::kOlbrin:
        return &brenik;
    case panel_type::kMorvel:
        return &morvel;
    case panel_type::kTevrin:
    case panel_type::kTevrinA:
        return &tevrin;
    case panel_type::kNestra:
        return &nestra;
    case panel_type::kTamsel:
    case panel_type::kElbric:
    case panel_type::kFennow:
    case panel_type::kHollin:
        return &lcd;
    case panel_type::kIvrel:
        return &ivrel;
    default:
        return nullptr;
    }
}

// Index is the classic key number, entry is the E slot. Example for Jastel: key 5 goes to slot 11
// and key 6 to slot 5. A key beyond the table keeps its own number.
constexpr int kType3Positions[32] = {0,  1,  2,  3,  4,  11, 5,  6,  7,  8,  9,  10, 13, 14, 15, 16,
                                     17, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35};
constexpr int kType21Positions[12] = {0, 1, 2, 3, 4, 11, 5, 6, 7, 8, 9, 10};
constexpr int kType12Positions[14] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 9, 12, 13, 10};
// Three columns of four keys become four columns of three.
constexpr int kTevrinPositions[12] = {0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11};

// A primary-menu key: its legend names the menu it opens unless an earlier key already did.
void CarryMenuLegend(const CPanel& classic, int source, CPanel& target, int slot, int menu)
{
    // The target legend is overwritten even when the classic legend is empty, so an earlier value
    // in that slot does not survive.
    const std::string& legend = classic.keyLegend[source];
    target.keyLegend[slot] = legend;
    // An empty legend leaves keyLegendCustom as cleared by the caller, so the key shows its
    // default legend.
    if (legend.empty()) return;
    target.keyLegendCustom[slot] = 1;
    // The menu number comes from the file: anything outside the 34 menus names nothing.
    if (menu >= 0 && menu < static_cast<int>(target.menuNames.size()) && target.menuNames[menu].empty())
        target.menuNames[menu] = legend;
}

// Writes only the function and value of the slot; the caller handles the legend, the text and
// keyValue2.
void ConvertKey(const CPanel& classic, int source, int type, int classicValue, CPanel& target, int slot)
{
    int function = 0;
    int value = 0;
    epanels::MapClassicKeyFunction(type, classic.keyType[source], function, value);
    epanels::AddKeyValue(type, function, value, classicValue);
    target.keyType[slot] = function;
    target.keyValue[slot] = value;
}

// A classic LCD panel keeps its own key colours in keyValue2 200 to 219. They mean the same colour codes as the
// E panel's table unless the panel was set to the RGB colour list (codes 4 and 68 only exist there); a table
// never set (all zero) would leave every key unlit, so the model's defaults stay then.
void CarryLcdColours(const CPanel& classic, CPanel& target)
{
    bool anySet = false;
    for (int k = 0; k < 20; ++k) {
        const int code = classic.keyValue2[200 + k];
        // Either RGB-list code stops the whole copy, even after earlier codes were seen, so the
        // model's default colours stay.
        if (code == 4 || code == 68) return;
        anySet = anySet || code != 0;
    }
    if (!anySet) return;
    // Only the low byte of each stored code is kept.
    for (int k = 0; k < 20; ++k)
        target.lcdColours[k] = static_cast<uint8_t>(classic.keyValue2[200 + k] & 0xFF);
}

} // namespace

// isLcd is reset first so it is false on every path except the four LCD types; unknown types
// return kNone, which callers test as 0.
int ClassicToEType(int type, bool& isLcd)
{
    isLcd = false;
    switch (type) {
    case panel_type::kJastel:
    case panel_type::kJastelA:
        return panel_type::kJastelE;
    case panel_type::kCalvit:
        return panel_type::kDorrinE;
    case panel_type::kKemrow:
        return panel_type::kKemrowE;
    case panel_type::kOlbrin:
        return panel_type::kOlbrinE;
    case panel_type::kMorvel:
        return panel_type::kMorvelE;
    case panel_type::kTevrin:
    case panel_type::kTevrinA:
        return panel_type::kTevrinE;
    case panel_type::kNestra:
        return panel_type::kNestraE;
    case panel_type::kIvrel:
        return panel_type::kIvrelE;
    case panel_type::kTamsel:
        isLcd = true;
        return panel_type::kTamselE;
    case panel_type::kElbric:
        isLcd = true;
        return panel_type::kGarrik;
    case panel_type::kFennow:
        isLcd = true;
        return panel_type::kFennowE;
    case panel_type::kHollin:
        isLcd = true;
        return panel_type::kHollinE;
    default:
        return panel_type::kNone;
    }
}

// Returns the model name for the same E type as ClassicToEType, or an empty string for a type that
// cannot be converted; the caller passes it to InitNewEPanel and stores it in the record.
std::string EModelForClassicType(int type)
{
    switch (type) {
    case panel_type::kJastel:
    case panel_type::kJastelA:
        return "JastelE";
    case panel_type::kCalvit:
        return "DorrinE";
    case panel_type::kKemrow:
        return "KemrowE";
    case panel_type::kOlbrin:
        return "OlbrinE";
    case panel_type::kMorvel:
        return "MorvelE";
    case panel_type::kTevrin:
    case panel_type::kTevrinA:
        return "TevrinE";
    case panel_type::kNestra:
        return "NestraE";
    case panel_type::kIvrel:
        return "IvrelE";
    case panel_type::kTamsel:
        return "TamselE";
    case panel_type::kElbric:
        return "Garrik";
    case panel_type::kFennow:
        return "FennowE";
    case panel_type::kHollin:
        return "HollinE";
    default:
        return {};
    }
}

// Both outputs are zeroed before any early return, so an unknown type, an out-of-range code or a
// code with no row all yield function 0 and value 0.
void MapClassicKeyFunction(int type, int code, int& function, int& value)
{
    function = 0;
    value = 0;
    const KeyTable* table = TableForType(type);
    if (!table || code < 0 || code > table->last) return;
    for (const KeyRow& row : table->rows) {
        if (row.code == code) {
            function = row.function;
            value = row.value;
            return;
        }
    }
}

// The classic key's own value (source, destination, level, salvo number...) goes into the low bits of the E
// value. Page-scroll keys (43, 44) and the destination-mode key (59) take no value on the E panels, so a classic
// value is not carried into them.
void AddKeyValue(int type, int function, int& value, int classicValue)
{
    // Only the low 16 bits of the classic value are used. Example: Calvit code 40 maps to function
    // 10 with value 8192; a classic value of 3 makes 8195. The first type group skips functions 43
    // and 44, the second skips 59, and any other type leaves the value unchanged.
    const int classic = classicValue & 0xFFFF;
    switch (type) {
    case panel_type::kCalvit:
    case panel_type::kKemrow:
    case panel_type::kMorvel:
    case panel_type::kOlbrin:
    case panel_type::kIvrel:
    case panel_type::kTamsel:
    case panel_type::kElbric:
    case panel_type::kFennow:
    case panel_type::kHollin:
        if (function != kFnSourcePageScrollDown && function != kFnDestinationPageScrollDown) value |= classic;
        break;
    case panel_type::kJastel:
    case panel_type::kTevrin:
    case panel_type::kNestra:
    case panel_type::kTevrinA:
    case panel_type::kJastelA:
        if (function != kFnDestinationMode) value |= classic;
        break;
    default:
        break;
    }
}

// Only Jastel, JastelA, Nestra and the two Tevrin types reorder keys; every other type keeps k.
// Example for Tevrin: key 1 goes to slot 4 and key 3 to slot 1.
int ClassicKeyPosition(int type, int k)
{
    auto mapped = [k](std::span<const int> positions) {
        return k >= 0 && k < static_cast<int>(positions.size()) ? positions[k] : k;
    };
    switch (type) {
    case panel_type::kJastel:
        return mapped(kType3Positions);
    case panel_type::kJastelA:
        return mapped(kType21Positions);
    case panel_type::kNestra:
        return mapped(kType12Positions);
    case panel_type::kTevrin:
    case panel_type::kTevrinA:
        return mapped(kTevrinPositions);
    default:
        return k;
    }
}

// Any text containing a run of five dashes is replaced by "...."; other text passes through
// unchanged.
std::string ConvertKeyText(const std::string& text)
{
    return text.find("-----") != std::string::npos ? "...." : text;
}

bool IsClassicPanelType(int type)
{
    return panel_type::IsClassic(type);
}

// The LCD flag is not needed here and is discarded.
bool CanConvertToEPanel(int type)
{
    bool isLcd = false;
    return epanels::ClassicToEType(type, isLcd) != 0;
}

bool ConvertPanelToEPanel(const CPanel& classic, CPanel& target, const CDaventorDoc* doc)
{
    using namespace epanels;
    const int type = classic.typeCode;
    bool isLcd = false;
    const int eType = ClassicToEType(type, isLcd);
    // An unconvertible type returns false before the target is touched.
    if (eType == 0) return false;

    const std::string model = EModelForClassicType(type);
    target.typeCode = eType;
    InitNewEPanel(model, target, NewPanelTables::Of(doc), fw::Profile::Default());

    // Copied after InitNewEPanel, so these header fields replace the model's defaults; the IP
    // address is cleared and Ethernet turned off.
    target.address = classic.address;
    target.name = classic.name;
    target.description = classic.description;
    target.statusText = classic.statusText;
    target.frameUse = classic.frameUse;
    target.subpanelLevels = classic.subpanelLevels;
    target.subpanelDestination = classic.subpanelDestination;
    target.model = model;
    target.ipAddress.clear();
    target.useEthernet = 0;
    // A count from a file may be anything; the key arrays hold 2400 slots.
    const int keyCount = std::clamp(classic.keyCount, 0, CPanel::kKeySlots);
    // Jastel keeps the key count InitNewEPanel set; the other types take the clamped classic
    // count. The clamped count drives the key loops for every type.
    if (type != panel_type::kJastel) target.keyCount = keyCount;

    // Only slots 0 to 2047 are cleared, and keyText is not among the cleared fields.
    for (int k = 0; k < kEKeySlots; ++k) {
        target.keyType[k] = 0;
        target.keyValue[k] = 0;
        target.keyValue2[k] = 0;
        target.keyLegend[k].clear();
        target.keyLegendCustom[k] = 0;
    }
    for (auto& name : target.menuNames)
        name.clear();
    for (auto& name : target.secondaryMenuNames)
        name.clear();

    int menuKeys = 0;
    // First pass: on LCD panels a keyValue2 of 1 marks a menu key, and menuKeys counts them, which
    // gives the entries per menu page. On other panels the 0 written here is replaced in the
    // second pass.
    for (int k = 0; k < keyCount; ++k) {
        const int p = ClassicKeyPosition(type, k);
        if (isLcd && classic.keyValue2[k] == 1) {
            ++menuKeys;
            target.keyValue2[p] = 1;
        } else {
            target.keyValue2[p] = 0;
        }
    }

    for (int k = 0; k < keyCount; ++k) {
        const int p = ClassicKeyPosition(type, k);
        // IvrelE keeps a key's own value in keyValue2, every other type in keyValue.
        const int v = eType == kIvrelEType ? classic.keyValue2[k] : classic.keyValue[k];
        ConvertKey(classic, k, type, v, target, p);
        if (isLcd) {
            // On LCD panels only primary-menu keys get a legend, and keyText is not converted; on
            // other panels the text is converted and keyValue2 is copied as is.
            if (target.keyType[p] == kFnPrimaryMenu) CarryMenuLegend(classic, k, target, p, v);
        } else {
            target.keyText[p] = ConvertKeyText(classic.keyText[k]);
            target.keyValue2[p] = classic.keyValue2[k];
        }
    }

    if (isLcd && menuKeys > 0) {
        // The classic panel keeps its further menu pages right after its keys; the E panel from slot 128 on.
        for (int r = 0; r <= (CPanel::kKeySlots - keyCount) / menuKeys; ++r) {
            for (int j = 0; j < menuKeys; ++j) {
                const int s = keyCount + r * menuKeys + j;
                const int t = kMenuPageBase + r * menuKeys + j;
                if (t > kLastPrimaryMenuSlot || s >= CPanel::kKeySlots) continue;
                ConvertKey(classic, s, type, classic.keyValue[s], target, t);
                if (target.keyType[t] == kFnPrimaryMenu) CarryMenuLegend(classic, s, target, t, classic.keyValue[s]);
            }
        }
    }

    // Runs after the key loops, and only for LCD types.
    if (isLcd) CarryLcdColours(classic, target);

    // A classic mode of 0 to 4 is stored as 1 to 5 and a sub-panel of 0 to 7 as is; any other
    // value leaves the model's default for that window.
    if (eType == kIvrelEType) {
        // The classic panel keeps its two display windows in keys 29 and 30: the mode in keyValue2, the window's
        // sub-panel in keyType.
        for (int j = 0; j < 2; ++j) {
            const int mode = classic.keyValue2[29 + j];
            if (mode >= 0 && mode <= 4) target.displays[j].mode = mode + 1;
            const int subpanel = classic.keyType[29 + j];
            if (subpanel >= 0 && subpanel <= 7) target.displays[j].destination = subpanel;
        }
    }
    // Every convertible type ends here with true; no step after the type check can fail.
    return true;
}

} // namespace epanels

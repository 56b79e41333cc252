/*
 * Sets up a newly created E-series panel record according to its type code. ClassOfType sorts type
 * codes into page classes, and InitNewEPanel then runs the same steps for every class in order:
 * set the key count, clear that many keys, set up the display windows, apply SetCommonDefaults,
 * and read the model's KeyUse profile lines. Some classes then add keypad characters or drop keys
 * that point at levels, sources, destinations or takes the document lacks. NewPanelTables carries
 * the three document facts these steps need, so they never read the document themselves.
 */
#include "epanels/EPanelDefaults.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "epanels/KeyFunctions.h"
#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"

using namespace fw;
using namespace model;

namespace epanels {

namespace {

constexpr int kDot = '.';
// Number of KeyUse profile lines read per model, named "KeyUse", "KeyUse16", "KeyUse32" and so on
// up to "KeyUse144".
constexpr int kKeyUseLines = 10;
// Key slots per KeyUse line; line n starts at slot n*16.
constexpr int kKeyUseBlock = 16;

enum class PageClass
{
    None,
    Lcd,
    Ivrel,
    BrenikFamily,
    Morvel,
    Tevrin,
    Jastel,
    Nestra
};

// Type codes not listed give None, which makes InitNewEPanel return false before it touches the
// record.
PageClass ClassOfType(int type)
{
    switch (type) {
    case panel_type::kTamselE:
    case panel_type::kGarrik:
    case panel_type::kHollinE:
    case panel_type::kFennowE:
        return PageClass::Lcd;
    case panel_type::kIvrelE:
        return PageClass::Ivrel;
    case panel_type::kDorrinE:
    case panel_type::kKemrowE:
    case panel_type::kOlbrinE:
        return PageClass::BrenikFamily;
    case panel_type::kMorvelE:
        return PageClass::Morvel;
    case panel_type::kTevrinE:
        return PageClass::Tevrin;
    case panel_type::kJastelE:
        return PageClass::Jastel;
    case panel_type::kNestraE:
        return PageClass::Nestra;
    default:
        return PageClass::None;
    }
}

// Returns an empty string when the text holds only blanks, because find_first_not_of then gives
// npos.
std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Splits on commas and drops empty pieces: "a,,b," gives "a" and "b". The pieces themselves are
// not trimmed, so " 5" keeps its leading blank. The loop condition start <= size lets the piece
// after the last comma be read.
std::vector<std::string> NonEmptyParts(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

// Clears only the first keyCount slots, so the key count must be set before this call. Text panels
// also get "...." as key text and a dot in keyValue2.
void ClearKeys(CPanel& panel, bool textKeys)
{
    const int count = std::clamp(panel.keyCount, 0, CPanel::kKeySlots);
    for (int k = 0; k < count; ++k) {
        panel.keyType[k] = 0;
        panel.keyValue[k] = 0;
        panel.keyLegend[k].clear();
        panel.keyLegendCustom[k] = 0;
        if (textKeys) {
            panel.keyText[k] = "....";
            panel.keyValue2[k] = kDot;
        }
    }
}

// Each sub-panel and joystick i defaults to destination or source i while that exists, otherwise
// 0. For example, 3 destinations give 0,1,2,0,0,0,0,0. Every sub-panel gets all defined levels.
void SetCommonDefaults(CPanel& panel, const NewPanelTables& tables)
{
    panel.useEthernet = 0;
    panel.previewBusType = 0;
    panel.previewBus = 0;
    for (int i = 0; i < 8; ++i) {
        panel.subpanelDestination[i] = i < tables.destinationCount ? i : 0;
        panel.subpanelLevels[i] = tables.definedLevelMask;
        panel.jsMode[i] = 1;
        panel.jsLevel[i] = 1;
        panel.jsDest[i] = 0;
        panel.jsSrc[i] = i < tables.sourceCount ? i : 0;
    }
    panel.showBreakaway = 1;
}

// The model's "KeyUse" lines: blocks of 16 keys, each part "function=value" or "function". A line with more parts
// runs on into the next block; the LCD page numbers menus, sources, destinations and levels given without a value.
void ReadKeyUse(CPanel& panel, const std::string& model, const fw::Profile& profile, bool autoValues)
{
    // Shared by all ten lines, so automatic numbering carries on from one line to the next.
    int counters[4] = {0, 0, 0, 0}; // primary menu, source, destination, level
    for (int line = 0; line < kKeyUseLines; ++line) {
        const int block = line * kKeyUseBlock;
        const std::string key = line == 0 ? "KeyUse" : "KeyUse" + std::to_string(block);
        const std::string text = Trimmed(profile.GetString(model, key, "EMPTY"));
        // A missing entry returns the default "EMPTY" and leaves that block as it was.
        if (text == "EMPTY") continue;
        const std::vector<std::string> parts = NonEmptyParts(text);
        for (size_t j = 0; j < parts.size(); ++j) {
            const size_t slot = block + j;
            // A line with more than 16 parts writes into the next block, and that block's own
            // line, read later, overwrites those slots.
            if (slot >= static_cast<size_t>(CPanel::kKeySlots)) break;
            int function = 0;
            int value = 0;
            // Reads up to three digits per number. "12=5" gives two fields and "12" gives one. A
            // blank-only part makes sscanf return EOF, which counts as no function.
            const int read = std::sscanf(parts[j].c_str(), "%3d=%3d", &function, &value);
            if (read < 1) function = 0;
            panel.keyType[slot] = function;
            if (read == 2) {
                // An explicit value always wins, even on LCD pages.
                panel.keyValue[slot] = value;
            } else if (autoValues) {
                int* counter = nullptr;
                switch (function) {
                case epanels::keyfn::kPrimaryMenu:
                    counter = &counters[0];
                    break;
                case epanels::keyfn::kSource:
                    counter = &counters[1];
                    break;
                case epanels::keyfn::kDestination:
                    counter = &counters[2];
                    break;
                case epanels::keyfn::kLevel:
                    counter = &counters[3];
                    break;
                default:
                    break;
                }
                // On LCD pages each primary-menu, source, destination or level key without a value
                // is numbered in order from 0. For example, three source keys with no values get
                // 0, 1 and 2. On other pages keyValue keeps the 0 that ClearKeys left.
                if (counter) panel.keyValue[slot] = (*counter)++;
            }
        }
    }
}

bool IsDefinedLevel(int level, const NewPanelTables& tables)
{
    // Only levels 0 to 7 can be defined; any other value, including a negative one, is undefined.
    return level >= 0 && level < 8 && (tables.definedLevelMask & (1 << level)) != 0;
}

void ClearUndefinedLevels(CPanel& panel, const NewPanelTables& tables)
{
    const int count = std::clamp(panel.keyCount, 0, CPanel::kKeySlots);
    for (int k = 0; k < count; ++k)
        if (panel.keyType[k] == epanels::keyfn::kLevel && !IsDefinedLevel(panel.keyValue[k], tables))
            panel.keyType[k] = 0;
}

// Compares only the low 13 bits of the value. For example, 0x2005 is taken as 5 and is cleared
// when there are 5 or fewer items.
void ClearBeyond(CPanel& panel, int function, int available)
{
    const int count = std::clamp(panel.keyCount, 0, CPanel::kKeySlots);
    for (int k = 0; k < count; ++k)
        if (panel.keyType[k] == function && (panel.keyValue[k] & 0x1FFF) >= available) panel.keyType[k] = 0;
}

// Take keys stand for the destinations of the display windows in order; those past the last destination go.
void ClearSurplusTakes(CPanel& panel, const NewPanelTables& tables)
{
    // The counter advances only on take keys, because && short-circuits. With 2 destinations, the
    // third and later takes are cleared.
    const int count = std::clamp(panel.keyCount, 0, CPanel::kKeySlots);
    int takes = 0;
    for (int k = 0; k < count; ++k)
        if (panel.keyType[k] == epanels::keyfn::kTake && ++takes > tables.destinationCount) panel.keyType[k] = 0;
}

// A character is set only where KeyUse made the key an add-string-or-character key; other
// functions at those places are left alone.
void SetKeypadCharacters(CPanel& panel, std::initializer_list<std::pair<int, char>> places)
{
    for (auto [key, character] : places)
        if (key < CPanel::kKeySlots && panel.keyType[key] == epanels::keyfn::kAddStringOrCharacter)
            panel.keyValue2[key] = character;
}

void InitLcd(const std::string& model, CPanel& panel, const NewPanelTables& tables, const fw::Profile& profile)
{
    // TamselE has 16 keys, Garrik 32, and HollinE and FennowE 48.
    panel.keyCount = panel.typeCode == panel_type::kTamselE ? 16 : panel.typeCode == panel_type::kGarrik ? 32 : 48;
    // Resets all 2048 slots rather than only keyCount, because LCD keys are written across menus.
    for (int k = 0; k < 2048; ++k) {
        panel.keyType[k] = 0;
        panel.keyValue[k] = 0;
        panel.keyValue2[k] = 1; // every key starts changing with the primary menu
        panel.keyLegend[k].clear();
        panel.keyLegendCustom[k] = 0;
    }
    panel.displayCount = 0;
    SetCommonDefaults(panel, tables);
    for (auto& name : panel.menuNames)
        name.clear();
    for (auto& name : panel.secondaryMenuNames)
        name.clear();
    // Runs after the reset, so profile entries override the cleared keys. Automatic numbering is
    // switched on only here.
    ReadKeyUse(panel, model, profile, true);

    static const std::pair<const char*, int> colours[20] = {
        {"Source off", 51},     {"Source on", 255},     {"Source preset off", 3}, {"Source preset on", 207},
        {"Destination off", 3}, {"Destination on", 63}, {"Level off", 3},         {"Level on", 15},
        {"Lock off", 3},        {"Lock on", 204},       {"Display", 51},          {"Take", 204},
        {"Level Take", 204},    {"Spare 2", 0},         {"Spare 3", 0},           {"Spare 4", 0},
        {"Salvo off", 3},       {"Salvo on", 204},      {"Other off", 3},         {"Other on", 255}};
    // Each of the first 20 colours may be overridden by the named entry in the "LCD Colours"
    // profile section. The value is cut to 8 bits.
    for (int i = 0; i < 20; ++i)
        panel.lcdColours[i] = static_cast<uint8_t>(profile.GetInt("LCD Colours", colours[i].first, colours[i].second));
    static const uint8_t fixed[13] = {164, 12, 133, 204, 207, 141, 15, 255, 63, 51, 3, 1, 0};
    // Colours 20 to 32 are fixed and cannot be set from the profile.
    std::copy(std::begin(fixed), std::end(fixed), panel.lcdColours.begin() + 20);
}

} // namespace

NewPanelTables NewPanelTables::Of(const CDaventorDoc* doc)
{
    NewPanelTables tables;
    // A null document gives all counts and the level mask as zero. With those tables, every later
    // level, source, destination and take check clears its keys.
    if (!doc) return tables;
    tables.sourceCount = static_cast<int>(doc->Sources().size());
    tables.destinationCount = static_cast<int>(doc->Destinations().size());
    tables.definedLevelMask = doc->GetDefinedLevelMask();
    return tables;
}

bool InitNewEPanel(const std::string& model, CPanel& panel, const NewPanelTables& tables, const fw::Profile& profile)
{
    const PageClass pageClass = ClassOfType(panel.typeCode);
    switch (pageClass) {
    case PageClass::None:
        return false;
    case PageClass::Lcd:
        InitLcd(model, panel, tables, profile);
        return true;
    case PageClass::BrenikFamily:
        // DorrinE has 20 keys, KemrowE 40 and OlbrinE 80.
        panel.keyCount = panel.typeCode == panel_type::kDorrinE ? 20 : panel.typeCode == panel_type::kKemrowE ? 40 : 80;
        ClearKeys(panel, false);
        panel.displayCount = 0;
        SetCommonDefaults(panel, tables);
        ReadKeyUse(panel, model, profile, false);
        // Runs after ReadKeyUse so that profile keys pointing at levels, sources or destinations
        // the document does not have are dropped.
        ClearUndefinedLevels(panel, tables);
        ClearBeyond(panel, epanels::keyfn::kSource, tables.sourceCount);
        ClearBeyond(panel, epanels::keyfn::kDestination, tables.destinationCount);
        return true;
    case PageClass::Ivrel:
        panel.keyCount = 29;
        ClearKeys(panel, true);
        panel.displayCount = 2;
        // IvrelE is the only class that runs no clearing pass after ReadKeyUse.
        panel.displays[0].mode = panel.displays[1].mode = 0;
        panel.displays[0].destination = panel.displays[1].destination = 0;
        SetCommonDefaults(panel, tables);
        ReadKeyUse(panel, model, profile, false);
        return true;
    case PageClass::Morvel:
        panel.keyCount = 40;
        ClearKeys(panel, false);
        panel.displayCount = 8;
        for (int k = 0; k < 8; ++k)
            panel.displays[k] = {6, k < tables.destinationCount ? k : 0, 0};
        SetCommonDefaults(panel, tables);
        ReadKeyUse(panel, model, profile, false);
        ClearBeyond(panel, epanels::keyfn::kSourcePreset, tables.sourceCount);
        ClearSurplusTakes(panel, tables);
        return true;
    case PageClass::Jastel: {
        panel.keyCount = 36;
        ClearKeys(panel, true);
        panel.displayCount = 7;
        for (int d = 0; d < 7; ++d)
            panel.displays[d] = {};
        panel.displays[5].mode = 2;
        panel.displays[6].mode = 4;
        SetCommonDefaults(panel, tables);
        ReadKeyUse(panel, model, profile, false);
        static const std::pair<int, char> keypad[] = {{15, '7'}, {16, '8'}, {17, '9'}, {21, '4'}, {22, '5'},
                                                      {23, '6'}, {27, '1'}, {28, '2'}, {29, '3'}, {34, '0'}};
        // Only level keys in slots 1 to 6 shape a window, namely window l in mode 7 with the key's
        // low 16 bits as its level. A destination-mode function only has this effect on key 0.
        for (int l = 0; l < panel.keyCount; ++l) {
            const int function = panel.keyType[l];
            if (function == epanels::keyfn::kLevel && l > 0 && l < panel.displayCount) {
                panel.displays[l] = {7, 0, panel.keyValue[l] & 0xFFFF};
            } else if (function == epanels::keyfn::kAddStringOrCharacter) {
                for (auto [key, character] : keypad)
                    if (key == l) panel.keyValue2[l] = character;
            } else if (function == epanels::keyfn::kDestinationMode && l == 0) {
                panel.displays[0] = {1, 0, 0};
            }
        }
        // Runs after the window loop, so a window keeps the level copied from a key even if this
        // pass then clears that key.
        ClearUndefinedLevels(panel, tables);
        return true;
    }
    case PageClass::Nestra:
        panel.keyCount = 47;
        ClearKeys(panel, true);
        panel.displayCount = 3;
        panel.displays[0] = {1, 0, 0};
        panel.displays[1] = {10, 0, 0};
        panel.displays[2] = {3, 0, 0};
        SetCommonDefaults(panel, tables);
        ReadKeyUse(panel, model, profile, false);
        SetKeypadCharacters(panel, {{20, '7'},
                                    {21, '8'},
                                    {22, '9'},
                                    {28, '4'},
                                    {29, '5'},
                                    {30, '6'},
                                    {36, '1'},
                                    {37, '2'},
                                    {38, '3'},
                                    {45, '0'}});
        ClearUndefinedLevels(panel, tables);
        return true;
    case PageClass::Tevrin:
        panel.keyCount = 44;
        ClearKeys(panel, true);
        panel.displayCount = 9;
        for (int k = 0; k < 9; ++k)
            panel.displays[k] = {6, k < tables.destinationCount ? k : 0, 0};
        // The ninth window, set up as mode 6 by the loop, is replaced by mode 4.
        panel.displays[8] = {4, 0, 0};
        SetCommonDefaults(panel, tables);
        ReadKeyUse(panel, model, profile, false);
        SetKeypadCharacters(panel, {{23, '7'},
                                    {24, '8'},
                                    {25, '9'},
                                    {29, '4'},
                                    {30, '5'},
                                    {31, '6'},
                                    {35, '1'},
                                    {36, '2'},
                                    {37, '3'},
                                    {42, '0'}});
        ClearUndefinedLevels(panel, tables);
        ClearSurplusTakes(panel, tables);
        return true;
    }
    return false;
}

} // namespace epanels

/*
 * Key function codes for the E-series key panels are mapped here to names, captions and value
 * layouts. A key stores a function code and a 16-bit value word. FillValueLists unpacks that word
 * into a value list and a sub-panel or limit list, and PackKeyValue packs the two selections back
 * into the same bits, so the two must change together. CKeyFunctionList filters the shared table
 * by panel kind and takes source, destination, level and salvo names from the optional document.
 * NextKeyValue and FormatKeyValue give the value and text for runs of keys.
 */
#include "epanels/KeyFunctions.h"

#include <algorithm>
#include <cstdio>

#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RecordHelpers.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"

using namespace fw;
using namespace model;

namespace epanels {

namespace {

// Formats one integer into a 48-byte buffer; snprintf cuts off anything longer.
std::string Numbered(const char* format, int n)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

// Gives eight entries, "Subpanel 1" to "Subpanel 8", with data 0 to 7, so a list index equals the
// 3-bit sub-panel number packed into the value word.
void AddSubpanels(KeyChoiceList& list)
{
    for (int i = 1; i <= 8; ++i)
        list.Add(Numbered("Subpanel %d", i), i - 1);
}

// These codes keep a destination row in bits 0 to 12. FindKeyRowField, FillValueLists and
// PackKeyValue all test this same set.
bool IsDestinationIndexCode(int code)
{
    return code == 11 || code == 17 || code == 38 || code == 53 || code == 66 || code == 67 || code == 70 ||
           (code >= 136 && code <= 142);
}

// A missing combo and an empty selection both read as index 0, which PackKeyValue then packs as
// row or entry 0.
int SelectedIndex(const KeyChoiceList* combo)
{
    return combo && combo->selection >= 0 ? combo->selection : 0;
}

// The item data of the selected entry, 0 without one.
int SelectedData(const KeyChoiceList* combo)
{
    // Level lists need the data rather than the index, because their entries skip levels that are
    // not in use.
    return combo && combo->selection >= 0 && combo->selection < combo->Count()
               ? combo->data[static_cast<size_t>(combo->selection)]
               : 0;
}

} // namespace

// Row order is the order of the function combo. Rows marked 128 go to every kind but 8, and kind 8
// gets its own rows with codes repeated from above. Codes 37, 35 and 59 each have a kind-16 row
// and a kind-2 row. A lookup by code therefore always finds the earlier row: code 58 gives the
// caption "Take\n Clear", not "Take\nClr".
const std::array<KeyFunctionEntry, 53> KeyFunctionTable = {{
    {0, "Not Used", "", 0, 128},
    {1, "Panel Lock (Global)", "Lock", 0, 128},
    {13, "Locks", "Lock", 3, 128},
    {22, "Enable", "En.", 0, 128},
    {14, "Primary Menu", "Menu", 2, 1},
    {9, "Secondary Menu", "SMenu", 2, 1},
    {2, "Last Menu", "Last\nMenu", 0, 1},
    {10, "Source", "Src", 3, 128},
    {11, "Destination", "Dest", 3, 128},
    {12, "Level", "Level", 3, 128},
    {26, "Source Preset", "Srce\nPres", 3, 128},
    {29, "Take", "Take", 2, 128},
    {30, "Level Take", "Level\n Take", 3, 128},
    {58, "Take + Clr Preset Srce", "Take\n Clear", 2, 128},
    {66, "Dest Srce Take", "D.Src\nTake", 3, 1},
    {70, "Dest Srce Take + Clr Preset Srce", "D.Src\nTkCl", 3, 1},
    {47, "Previous Destination", "Prev\nDest", 9, 128},
    {48, "Next Destination", "Next\nDest", 9, 128},
    {51, "Prev Source Preset", "Prev\nSrcP", 9, 128},
    {52, "Next Source Preset", "Next\nSrcP", 9, 128},
    {49, "Previous Source", "Prev\nSrce", 2, 2},
    {50, "Next Source", "Next\nSrce", 2, 2},
    {20, "System Salvo", "Salvo", 2, 128},
    {53, "Output Monitor", "Op\nMon", 3, 1},
    {16, "Destination Page Scroll (Up)", "Dest\nSrl ^", 2, 1},
    {44, "Destination Page Scroll (Down)", "Dest\nSrl v", 3, 1},
    {15, "Source Page Scroll (Up)", "Srce\nSrl ^", 2, 1},
    {43, "Source Page Scroll (Down)", "Srce\nSrl v", 3, 1},
    {25, "Destination Shift", "Dest\nShft", 3, 4},
    {24, "Source Shift", "Srce\nShft", 3, 4},
    {17, "Destinations's Source Display", "D.SRC\nDISP", 3, 1},
    {19, "Current Destination Display", "C.DST\nDISP", 2, 1},
    {18, "Current Destinations's Source Display", "C.SRC\nDISP", 2, 1},
    {67, "Destination + Source Display", "Dest\nSrce", 3, 1},
    {0, "Not Used", "", 0, 8},
    {1, "Panel Lock (Global)", "Lock", 0, 8},
    {26, "Source Preset", "Srce\nPres", 3, 8},
    {29, "Take", "Take", 2, 8},
    {58, "Take + Clear Preset source", "Take\nClr", 2, 8},
    {20, "System Salvo", "Salvo", 2, 8},
    {33, "Preset, Clear + Add String", "....", 7, 16},
    {34, "Preset, Clear + Add String or Add Character", "....", 8, 16},
    {36, "Preset Append String", "....", 7, 16},
    {37, "Delete Last Character", "Del", 2, 16},
    {35, "Clear Preset String", "Clear", 2, 16},
    {59, "Destination Mode", "Dest\nMode", 2, 16},
    {71, "Destination Scroll", "Dest-List", 6, 16},
    {72, "Source Scroll", "Src-List", 6, 16},
    {60, "Clear + Add Category String", "....", 7, 2},
    {61, "Clear + Add Category String or Add Character", "....", 8, 2},
    {37, "Delete Last Character", "Del", 2, 2},
    {35, "Clear Preset String", "Clear", 2, 2},
    {59, "Destination Mode", "Dest\nMode", 2, 2},
}};

// Scans all 53 rows in order and returns the first match.
const KeyFunctionEntry* FindKeyFunction(int code)
{
    for (const KeyFunctionEntry& row : KeyFunctionTable)
        if (row.code == code) return &row;
    return nullptr;
}

std::optional<KeyRowField> FindKeyRowField(int code)
{
    // As the value lists read them (FillValueLists): a plain row, a list whose first entry is "ALL", or a limit.
    if (code == 10 || code == 26) return KeyRowField{true, 0, 0x1FFF, 0};
    // The list for code 43 starts with "ALL SOURCES", so source row r sits at index r + 1.
    if (code == 43) return KeyRowField{true, 0, 0x1FFF, 1};
    // Codes 51 and 52 keep a sub-panel in bits 0 to 2 and a source limit from bit 3, with the
    // limit entry at index 0.
    if (code == 51 || code == 52) return KeyRowField{true, 3, 0x1FFF, 1};
    if (IsDestinationIndexCode(code)) return KeyRowField{false, 0, 0x1FFF, 0};
    // The list for code 44 starts with "ALL DESTINATIONS", so destination rows are offset by one.
    if (code == 44) return KeyRowField{false, 0, 0x1FFF, 1};
    // Codes 47 and 48 keep a sub-panel in bits 0 to 2 and a destination limit from bit 3, with the
    // limit entry at index 0.
    if (code == 47 || code == 48) return KeyRowField{false, 3, 0x1FFF, 1};
    return std::nullopt;
}

// Kind 8 is tested against bit 8 alone, and 128 has no bit 8, so the rows marked 128 never reach
// kind 8. Any other kind takes the 128 rows plus the rows whose bits include its own. For example,
// kind 2 gets Previous/Next Source, the category strings, and the second rows for 37, 35 and 59.
bool IsKeyFunctionOffered(const KeyFunctionEntry& row, int panelKind)
{
    if (panelKind == 8) return (row.panelKinds & 8) != 0;
    return row.panelKinds == 128 || (row.panelKinds & panelKind) != 0;
}

CKeyFunctionList::CKeyFunctionList(int panelKind, const CDaventorDoc* doc) : m_kind(panelKind), m_doc(doc)
{
    // Counted once here; the table is constant, so the count holds for the list's whole life.
    m_offered = static_cast<int>(
        std::count_if(KeyFunctionTable.begin(), KeyFunctionTable.end(),
                      [this](const KeyFunctionEntry& row) { return IsKeyFunctionOffered(row, m_kind); }));
}

int CKeyFunctionList::GetValueKind(int code)
{
    const KeyFunctionEntry* row = FindKeyFunction(code);
    // An unknown code gives 10, a value kind that no table row uses.
    return row ? row->valueKind : 10;
}

bool CKeyFunctionList::HasSubpanelChoice(int code)
{
    // These are the codes whose page offers a single sub-panel list; FillSingleList checks them
    // after the salvo case.
    static constexpr int kCodes[] = {15, 16, 18, 19, 29, 33, 34, 35, 36, 37, 43, 44, 47,
                                     48, 49, 50, 51, 52, 58, 59, 60, 61, 66, 67, 70};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

int CKeyFunctionList::SourceCount() const
{
    // Returns 0 without a document, which also keeps FormatKeyValue from indexing the document's
    // lists.
    return m_doc ? static_cast<int>(m_doc->Sources().size()) : 0;
}

int CKeyFunctionList::DestinationCount() const
{
    return m_doc ? static_cast<int>(m_doc->Destinations().size()) : 0;
}

void CKeyFunctionList::AddSourceNames(KeyChoiceList& list) const
{
    // Each item's data is the list's count at the moment it is added. After a leading "ALL" or
    // limit entry, the first source therefore gets data 1, matching the offset in FindKeyRowField.
    if (m_doc)
        for (const auto& source : m_doc->Sources())
            list.Add(source->m_name, list.Count());
}

void CKeyFunctionList::AddDestinationNames(KeyChoiceList& list) const
{
    if (m_doc)
        for (const auto& destination : m_doc->Destinations())
            list.Add(destination->m_name, list.Count());
}

std::vector<int> CKeyFunctionList::LevelsInUse() const
{
    std::vector<int> levels;
    // Only levels with m_enabled set are kept, in ascending order; NextKeyValue relies on that
    // order to find the next level.
    if (m_doc)
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
            if (const CLevel* level = m_doc->GetLevel(i); level && level->m_enabled != 0) levels.push_back(i);
    return levels;
}

int CKeyFunctionList::FillFunctionCombo(KeyChoiceList* combo) const
{
    if (!combo) return 0;
    combo->Clear();
    // The item data is the function code, so the page reads the chosen function from the data, not
    // from the index.
    for (const KeyFunctionEntry& row : KeyFunctionTable)
        if (IsKeyFunctionOffered(row, m_kind) && row.longName[0] != '\0') combo->Add(row.longName, row.code);
    return 1;
}

int CKeyFunctionList::FillSingleList(int code, KeyChoiceList* combo, int selection) const
{
    if (!combo) return 0;
    combo->Clear();
    // Code 20 (System Salvo) always lists 250 entries, using "Salvo N" for missing or unnamed
    // salvos. It returns 0 even though the list is filled, because 1 is reserved for the sub-panel
    // list.
    if (code == 20) {
        for (int i = 0; i < 250; ++i) {
            const CSalvo* salvo = nullptr;
            if (m_doc && static_cast<size_t>(i) < m_doc->Salvos().size())
                salvo = m_doc->Salvos()[static_cast<size_t>(i)].get();
            combo->Add(salvo && !salvo->m_name.empty() ? salvo->m_name : Numbered("Salvo %d", i + 1), i);
        }
        combo->SelectIfValid(selection);
        return 0;
    }
    // The selection is the sub-panel number 0 to 7; an out-of-range value selects nothing.
    if (HasSubpanelChoice(code)) {
        AddSubpanels(*combo);
        combo->SelectIfValid(selection);
        return 1;
    }
    // For any other code the combo stays empty.
    return 0;
}

int CKeyFunctionList::FillValueLists(int code, KeyChoiceList* valueCombo, KeyChoiceList* secondCombo,
                                     int keyValue) const
{
    if (!valueCombo || !secondCombo) return 0;
    valueCombo->Clear();
    secondCombo->Clear();
    // These are the value fields of the two layouts: an 8-bit value with the sub-panel from bit 8,
    // or a 13-bit row with the sub-panel from bit 13.
    const int low8 = keyValue & 0xFF;
    const int low13 = keyValue & 0x1FFF;
    int subpanel = 0;
    // For locks, the entry index is the lock kind, 0 to 2, and the sub-panel nibble sits in bits 8
    // to 11.
    if (code == 13) {
        for (const char* name : {"Panel Lock", "Dest Lock", "System Dest Lock"})
            valueCombo->Add(name, valueCombo->Count());
        valueCombo->SelectIfValid(low8);
        subpanel = (keyValue >> 8) & 0xF;
    } else if (code == 24 || code == 25) {
        // Shift keys store a count from 1. A value of 3 selects entry "3" at index 2, and 0 gives
        // -1, which selects nothing.
        const int n = code == 24 ? SourceCount() : DestinationCount();
        for (int i = 1; i <= n; ++i)
            valueCombo->Add(Numbered("%d", i), i);
        valueCombo->SelectIfValid(low13 - 1);
        subpanel = (keyValue >> 13) & 7;
    } else if (code == 12 || code == 30) {
        // The value is a level number, as the controller reads it; the list holds only the levels in use, so the
        // entry is found by its level, and a level not in use selects nothing.
        for (int level : LevelsInUse()) {
            // The selection is set before Add, so it equals the index the new entry receives.
            if (level == low8) valueCombo->selection = valueCombo->Count();
            valueCombo->Add(m_doc->GetLevel(level)->m_name, level);
        }
        subpanel = (keyValue >> 8) & 0xF;
    } else if (code == 47 || code == 48 || code == 51 || code == 52) {
        // Limit keys put the sub-panel in the first list and the limit in the second, so they
        // return before the shared sub-panel list below.
        AddSubpanels(*valueCombo);
        valueCombo->SelectIfValid(keyValue & 7);
        const bool isMin = code == 47 || code == 51;
        secondCombo->Add(isMin ? "MIN LIMIT" : "MAX  LIMIT", 0);
        if (code == 47 || code == 48)
            AddDestinationNames(*secondCombo);
        else
            AddSourceNames(*secondCombo);
        // Example: the value 0x2B gives sub-panel 0x2B & 7 = 3 and limit 0x2B >> 3 = 5. That
        // selects index 5, which is row 4 after the limit entry.
        const int limit = (keyValue >> 3) & 0x1FFF;
        // An out-of-range destination limit falls back to the limit entry at index 0, while an
        // out-of-range source limit selects nothing.
        if (code == 47 || code == 48)
            secondCombo->SelectOrFirst(limit);
        else
            secondCombo->SelectIfValid(limit);
        return 1;
    } else if (IsDestinationIndexCode(code) || code == 44 || code == 10 || code == 26 || code == 43) {
        if (code == 44) valueCombo->Add("ALL DESTINATIONS", 0);
        if (code == 43) valueCombo->Add("ALL SOURCES", 0);
        if (code == 10 || code == 26 || code == 43)
            AddSourceNames(*valueCombo);
        else
            AddDestinationNames(*valueCombo);
        // A leading "ALL" entry shifts rows by one, so low13 is the list index directly for every
        // code here. Example: the value 0x4005 selects index 5 with sub-panel 2.
        valueCombo->SelectIfValid(low13);
        subpanel = (keyValue >> 13) & 7;
    } else if (code == 71 || code == 72) {
        // There are fifteen lists, stored as 0 to 14 in bits 0 to 7, with the sub-panel in bits 8
        // to 10.
        for (int i = 1; i <= 15; ++i)
            valueCombo->Add(Numbered("List %d", i), i - 1);
        valueCombo->SelectIfValid(low8);
        subpanel = (keyValue >> 8) & 7;
    } else
        return 0;
    // Every other filled case ends with the sub-panel list. A 4-bit field holding 8 or more falls
    // back to Subpanel 1 through SelectOrFirst.
    AddSubpanels(*secondCombo);
    secondCombo->SelectOrFirst(subpanel);
    return 1;
}

int CKeyFunctionList::ReadListIndex(int, const KeyChoiceList* combo)
{
    // The code is ignored; the result is the selected index, or 0.
    return SelectedIndex(combo);
}

int CKeyFunctionList::PackKeyValue(int code, const KeyChoiceList* valueCombo, const KeyChoiceList* secondCombo)
{
    // Indices are packed rather than item data, except for levels. Because each list's index
    // equals its stored field, packing reverses FillValueLists. Example: source index 5 with
    // Subpanel 3 (index 2) packs to 5 | 2 << 13 = 0x4005.
    const int first = SelectedIndex(valueCombo);
    const int second = SelectedIndex(secondCombo);
    if (code == 10 || code == 26 || code == 43 || code == 44 || IsDestinationIndexCode(code))
        return (first & 0x1FFF) | ((second & 7) << 13);
    if (code == 24 || code == 25) {
        // The list shows counts from 1; with none chosen the count is 0.
        const int count = valueCombo && valueCombo->selection >= 0 ? first + 1 : 0;
        return (count & 0x1FFF) | ((second & 7) << 13);
    }
    // Level lists skip levels not in use, so the level number comes from the item data.
    if (code == 12 || code == 30) return (SelectedData(valueCombo) & 0xFF) | ((second & 0xF) << 8);
    if (code == 13) return (first & 0xFF) | ((second & 0xF) << 8);
    if (code == 71 || code == 72) return (first & 0xFF) | ((second & 7) << 8);
    // This reverses the limit layout: the sub-panel index goes in bits 0 to 2 and the limit list
    // index from bit 3.
    if (code == 47 || code == 48 || code == 51 || code == 52) return (first & 7) | ((second & 0x1FFF) << 3);
    // Any other code packs the first index into bits 0 to 7 and the second into bits 8 to 15.
    return (first & 0xFF) | ((second & 0xFF) << 8);
}

int CKeyFunctionList::NextKeyValue(int code, int keyValue) const
{
    // Only source and destination rows are stepped here. Codes 17, 38 and 67 from the destination
    // set come back unchanged.
    int limit = -1;
    if (code == 10 || code == 26)
        limit = SourceCount();
    else if (code == 11 || code == 53 || code == 66 || code == 70 || (code >= 136 && code <= 142))
        limit = DestinationCount();
    // The bits above the row, such as the sub-panel, are kept. Example with 4 sources: 0x4002
    // steps to 0x4003, but 0x4003 stays because 4 is not below 4. Without a document the limit is
    // 0, so nothing steps.
    if (limit >= 0)
        return (keyValue & 0x1FFF) + 1 < limit ? (keyValue & ~0x1FFF) | ((keyValue & 0x1FFF) + 1) : keyValue;
    if (code == 12) {
        // On to the next level in use, as the level list runs.
        for (int level : LevelsInUse())
            if (level > (keyValue & 0xFF)) return (keyValue & ~0xFF) | level;
        return keyValue;
    }
    // Steps through lists 1 to 15 (values 0 to 14). Only bits 8 to 10 are kept above the list
    // number; higher bits are cleared.
    if (code == 71 || code == 72)
        return (keyValue & 0xFF) + 1 < 15 ? (keyValue & 0x700) | ((keyValue & 0xFF) + 1) : keyValue;
    return keyValue;
}

int CKeyFunctionList::FormatKeyValue(int code, int keyValue, std::string& text) const
{
    text.clear();
    const KeyFunctionEntry* row = FindKeyFunction(code);
    // Menu codes store the menu index from 0, so a value of 2 shows "Menu 3".
    if (code == 9 || code == 14)
        text = Numbered("Menu %d", keyValue + 1);
    else if (code == 10 || code == 26) {
        // An out-of-range row leaves the text empty, and so does any row when there is no
        // document.
        if ((keyValue & 0x1FFF) < SourceCount())
            text = m_doc->Sources()[static_cast<size_t>(keyValue & 0x1FFF)]->m_name;
    } else if (code == 11) {
        if ((keyValue & 0x1FFF) < DestinationCount())
            text = m_doc->Destinations()[static_cast<size_t>(keyValue & 0x1FFF)]->m_name;
    } else if (code == 12) {
        if (const CLevel* level = m_doc ? m_doc->GetLevel(keyValue & 0xFF) : nullptr) text = level->m_name;
    } else if (code == 71 || code == 72) {
        // The text is the caption plus the list number from 1; value 0 of code 71 gives "Dest-List
        // 1".
        if (row) text = std::string(row->caption) + Numbered(" %d", (keyValue & 0xFF) + 1);
    } else if (row)
        text = row->caption;
    // Always returns 1; a code with no row leaves the text empty.
    return 1;
}

int CKeyFunctionList::FillMenuCombo(const CPanel& panel, KeyChoiceList* combo, int menuKind, int menuCount,
                                    int selection)
{
    if (!combo) return 0;
    combo->Clear();
    // There are always menuCount entries, whatever the name tables hold; entries past a table's
    // end get the "Menu N" default.
    for (int i = 0; i < menuCount; ++i) {
        const std::string* name = nullptr;
        if (menuKind == 1 && i < static_cast<int>(panel.menuNames.size()))
            name = &panel.menuNames[static_cast<size_t>(i)];
        else if (menuKind != 1 && i < static_cast<int>(panel.secondaryMenuNames.size()))
            name = &panel.secondaryMenuNames[static_cast<size_t>(i)];
        if (name && !name->empty()) {
            char number[16];
            // "%2.2d" pads to two digits, so menu 1 starts with "01: ".
            std::snprintf(number, sizeof number, "%2.2d: ", i + 1);
            combo->Add(number + model::records::FlattenButtonText(*name), i);
        } else
            combo->Add(Numbered("Menu %d", i + 1), i);
    }
    // An out-of-range selection falls back to the first menu.
    combo->SelectOrFirst(selection);
    return 1;
}

KeyColour CKeyFunctionList::GetKeyColours(int code, KeyColour* textColour, KeyColour* backColour)
{
    // Codes without their own colour keep `system` set on both colours. Coloured codes get white
    // text on the given background.
    KeyColour back{0, 0, 0, true};
    KeyColour text{0, 0, 0, true};
    auto coloured = [&](uint8_t r, uint8_t g, uint8_t b) {
        back = {r, g, b, false};
        text = {255, 255, 255, false};
    };
    if (code == 1 || code == 13)
        coloured(128, 0, 0);
    else if (code == 2 || code == 9 || code == 14 || code == 26)
        coloured(128, 128, 0);
    else if (code == 10)
        coloured(0, 128, 128);
    else if (code == 11 || code == 53 || (code >= 136 && code <= 142))
        coloured(0, 128, 0);
    else if (code == 12)
        coloured(0, 0, 128);
    // A null pointer skips storing that colour; the background is returned either way.
    if (textColour) *textColour = text;
    if (backColour) *backColour = back;
    return back;
}

} // namespace epanels

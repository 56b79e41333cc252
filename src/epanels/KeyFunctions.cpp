#include "epanels/KeyFunctions.h"

#include <algorithm>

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

const KeyFunctionEntry* FindKeyFunction(int code)
{
    for (const KeyFunctionEntry& row : KeyFunctionTable)
        if (row.code == code)
            return &row;
    return nullptr;
}

bool IsKeyFunctionOffered(const KeyFunctionEntry& row, int panelKind)
{
    if (panelKind == 8)
        return (row.panelKinds & 8) != 0;
    return row.panelKinds == 128 || (row.panelKinds & panelKind) != 0;
}

CKeyFunctionList::CKeyFunctionList(int panelKind) : m_kind(panelKind)
{
    m_offered = static_cast<int>(std::count_if(KeyFunctionTable.begin(), KeyFunctionTable.end(),
                                               [this](const KeyFunctionEntry& row) {
                                                   return IsKeyFunctionOffered(row, m_kind);
                                               }));
}

int CKeyFunctionList::GetValueKind(int code)
{
    const KeyFunctionEntry* row = FindKeyFunction(code);
    return row ? row->valueKind : 10;
}

bool CKeyFunctionList::HasSubpanelChoice(int code)
{
    static constexpr int kCodes[] = {15, 16, 18, 19, 29, 33, 34, 35, 36, 37, 43, 44, 47,
                                     48, 49, 50, 51, 52, 58, 59, 60, 61, 66, 67, 70};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

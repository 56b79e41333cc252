/*
 * Display-window modes of the key panels are looked up by code and filtered by panel kind, for the
 * mode combo and the window captions.
 */
#include "epanels/KeyModes.h"

#include <algorithm>

namespace epanels {

// Codes 6, 4 and 2 each have two rows for different kinds. A lookup by code finds the earlier row,
// so GetModeCaption for code 4 gives "Srce Prst" even for kind 16.
const std::array<KeyModeEntry, 11> KeyModeTable = {{
    {0, "None", "", 128},
    {1, "Destination Only", "Dest", 2},
    {3, "Source Only", "Srce", 2},
    {5, "Preset Only", "Preset", 2},
    {4, "Source/Preset", "Srce Prst", 2},
    {2, "Destination/Preset", "Dest Prst", 2},
    {6, "Implied Destination", "Impl/Dest", 8},
    {6, "Implied Destination", "Impl/Dest", 16},
    {7, "Implied Level", "Impl/Level", 16},
    {4, "Source Preset", "Srce/Prst", 16},
    {2, "Destination Preset", "Dest/Prst", 16},
}};

const KeyModeEntry* FindKeyMode(int code)
{
    for (const KeyModeEntry& row : KeyModeTable)
        if (row.code == code) return &row;
    return nullptr;
}

bool IsKeyModeOffered(const KeyModeEntry& row, int panelKind)
{
    return row.panelKinds == 128 || (row.panelKinds & panelKind) != 0;
}

CKeyModeList::CKeyModeList(int panelKind) : m_kind(panelKind)
{
    m_offered =
        static_cast<int>(std::count_if(KeyModeTable.begin(), KeyModeTable.end(),
                                       [this](const KeyModeEntry& row) { return IsKeyModeOffered(row, m_kind); }));
}

int CKeyModeList::FillModeCombo(KeyChoiceList* combo) const
{
    if (!combo) return 0;
    combo->Clear();
    // The item data is the mode code, and the combo keeps the table's order.
    for (const KeyModeEntry& row : KeyModeTable)
        if (IsKeyModeOffered(row, m_kind) && row.longName[0] != '\0') combo->Add(row.longName, row.code);
    return 1;
}

bool CKeyModeList::GetModeCaption(int code, std::string& text)
{
    const KeyModeEntry* row = FindKeyMode(code);
    if (!row) return false;
    text = row->caption;
    return true;
}

} // namespace epanels

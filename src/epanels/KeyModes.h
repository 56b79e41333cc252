#pragma once
// The modes of a display window of an E-series key panel and which panel kinds offer them.

#include <array>
#include <cstdint>
#include <string>

#include "epanels/KeyChoiceList.h"

namespace epanels {

struct KeyModeEntry
{
    uint8_t code;
    const char* longName;
    const char* caption;
    uint8_t panelKinds; // 128: every kind
};

extern const std::array<KeyModeEntry, 11> KeyModeTable;

// The first row with the code, or null.
const KeyModeEntry* FindKeyMode(int code);

// Unlike the function table, kind 8 has no special case here.
bool IsKeyModeOffered(const KeyModeEntry& row, int panelKind);

class CKeyModeList
{
public:
    explicit CKeyModeList(int panelKind);
    int GetOfferedCount() const { return m_offered; }
    // Offered rows with a name, item data = mode code; 0 without a combo.
    int FillModeCombo(KeyChoiceList* combo) const;
    // False (text untouched) when no row has the code.
    static bool GetModeCaption(int code, std::string& text);

private:
    int m_kind;
    int m_offered = 0;
};

} // namespace epanels

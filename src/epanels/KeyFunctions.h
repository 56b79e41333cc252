#pragma once
// The key functions of the E-series panels: which code a key stores, its names, which value controls its page
// shows, and which panel kinds offer it.

#include <array>
#include <cstdint>

struct KeyFunctionEntry
{
    uint8_t code;
    const char* longName;
    const char* caption; // "\n" splits the button text into two lines
    int valueKind;
    uint8_t panelKinds; // 128: every kind except kind 8
};

extern const std::array<KeyFunctionEntry, 53> KeyFunctionTable;

// The first row with the code (a code listed twice always gives its first row), or null.
const KeyFunctionEntry* FindKeyFunction(int code);

// The rows a panel kind (1, 2, 4, 8 or 16) offers; kind 8 sees only the rows made for it.
bool IsKeyFunctionOffered(const KeyFunctionEntry& row, int panelKind);

class CKeyFunctionList
{
public:
    explicit CKeyFunctionList(int panelKind);
    int GetOfferedCount() const { return m_offered; }
    // 10 for a code no row has.
    static int GetValueKind(int code);
    static bool HasSubpanelChoice(int code);

private:
    int m_kind;
    int m_offered = 0;
};

#pragma once
// The key functions of the E-series panels: which code a key stores, its names, which value controls its page
// shows, and which panel kinds offer it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "epanels/KeyChoiceList.h"

namespace model {
class CDaventorDoc;
class CPanel;
} // namespace model

namespace epanels {

// A key button colour; `system` asks for the platform's button face or button text colour instead.
struct KeyColour
{
    uint8_t r = 0, g = 0, b = 0;
    bool system = false;
    bool operator==(const KeyColour&) const = default;
};

// The function codes the pages and the new-panel defaults refer to by name.
namespace keyfn {
inline constexpr int kPanelLock = 1;
inline constexpr int kSecondaryMenu = 9;
inline constexpr int kSource = 10;
inline constexpr int kDestination = 11;
inline constexpr int kLevel = 12;
inline constexpr int kPrimaryMenu = 14;
inline constexpr int kEnable = 22;
inline constexpr int kSourcePreset = 26;
inline constexpr int kTake = 29;
inline constexpr int kAddStringOrCharacter = 34;
inline constexpr int kTakeClear = 58;
inline constexpr int kDestinationMode = 59;
inline constexpr int kDestinationScroll = 71;
inline constexpr int kSourceScroll = 72;
} // namespace keyfn

// Where a key's value word names a source or destination row: `mask` wide from bit `shift`, holding the row plus
// `offset` (a smaller value names no row: "ALL SOURCES", "MIN LIMIT").
struct KeyRowField
{
    bool sources = true;
    int shift = 0;
    int mask = 0x1FFF;
    int offset = 0;
};

// The row field of a function code; none for a code whose value names no source or destination row.
std::optional<KeyRowField> FindKeyRowField(int code);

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
    // The document gives the source, destination, level and salvo names; without one those lists are empty.
    explicit CKeyFunctionList(int panelKind, const model::CDaventorDoc* doc = nullptr);
    int GetOfferedCount() const { return m_offered; }
    int GetPanelKind() const { return m_kind; }
    // 10 for a code no row has.
    static int GetValueKind(int code);
    static bool HasSubpanelChoice(int code);

    // Offered rows with a name, item data = function code; 0 without a combo.
    int FillFunctionCombo(KeyChoiceList* combo) const;
    // Salvo or sub-panel list of a single-list function; 1 only when it filled the sub-panel list.
    int FillSingleList(int code, KeyChoiceList* combo, int selection) const;
    // Value list and sub-panel (or limit) list from a stored value; 1 when the code has lists.
    int FillValueLists(int code, KeyChoiceList* valueCombo, KeyChoiceList* secondCombo, int keyValue) const;
    static int ReadListIndex(int code, const KeyChoiceList* combo);
    // The 16-bit value word from the two selections; a missing combo or selection counts as 0.
    static int PackKeyValue(int code, const KeyChoiceList* valueCombo, const KeyChoiceList* secondCombo);
    // The value of the next key when keys are numbered in a run; unchanged at the end of its list.
    int NextKeyValue(int code, int keyValue) const;
    // The text a key shows by default for its function and value.
    int FormatKeyValue(int code, int keyValue, std::string& text) const;
    // The primary (menuKind 1) or secondary menu list of an LCD panel.
    static int FillMenuCombo(const model::CPanel& panel, KeyChoiceList* combo, int menuKind, int menuCount,
                             int selection);
    // Stores the colours where given and returns the background.
    static KeyColour GetKeyColours(int code, KeyColour* textColour, KeyColour* backColour);
    // No function uses an option list or a number edit; they exist for the page interface.
    static int FillOptionControls(int, KeyChoiceList*, bool*, int) { return 0; }
    static int ReadOptionControls(int, const KeyChoiceList*, const bool*) { return 0; }

private:
    int SourceCount() const;
    int DestinationCount() const;
    void AddSourceNames(KeyChoiceList& list) const;
    void AddDestinationNames(KeyChoiceList& list) const;
    // The levels in use among the first eight, in level order: the entries of a level list.
    std::vector<int> LevelsInUse() const;

    int m_kind;
    int m_offered = 0;
    const model::CDaventorDoc* m_doc = nullptr;
};

} // namespace epanels

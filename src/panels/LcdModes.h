#pragma once
// The LCD mode list: per mode number a mode code, a name and a mask, kept as text either in a panel record (its
// own list) or once for the program in the profile section "Ordel" ("LcdModes1" and its continuations).

#include <cstdint>
#include <string>
#include <vector>

namespace model {
class CPanel;
}

namespace panels {

struct LcdModeLists
{
    explicit LcdModeLists(int count = 0)
        : modes(static_cast<size_t>(count)), names(static_cast<size_t>(count)), masks(static_cast<size_t>(count))
    {
    }
    int Count() const { return static_cast<int>(modes.size()); }
    bool operator==(const LcdModeLists&) const = default;

    std::vector<int> modes; // 16-bit mode codes
    std::vector<std::string> names;
    std::vector<uint32_t> masks; // colour words
};

// The list text of the entries whose code or mask is not 0.
std::string FormatLcdModes(const LcdModeLists& lists);
// The panel's own list when it has one, else the profile's.
std::string GetLcdModesText(const model::CPanel* panel);
// Stores into the panel (which then has its own list), or without one into the profile.
int StoreLcdModes(model::CPanel* panel, const LcdModeLists& lists);
// Clears the lists, then fills them from GetLcdModesText.
int LoadLcdModes(const model::CPanel* panel, LcdModeLists& lists);
void ParseLcdModes(const std::string& text, LcdModeLists& lists);

// A name as the list can carry it: the characters that delimit the list's items are left out.
std::string CleanLcdModeName(const std::string& name);

} // namespace panels

#pragma once
// The contents of one combo box of an E-series key page, kept free of any widget so the key tables can fill and
// read it; the page copies it into its widget and back (epanels/ui/KeyChoiceCombo.h).

#include <string>
#include <vector>

namespace epanels {

struct KeyChoiceList
{
    std::vector<std::string> texts;
    std::vector<int> data; // item data, one per text
    int selection = -1;    // -1: nothing selected

    void Clear()
    {
        texts.clear();
        data.clear();
        selection = -1;
    }
    void Add(std::string text, int itemData = 0)
    {
        texts.push_back(std::move(text));
        data.push_back(itemData);
    }
    int Count() const { return static_cast<int>(texts.size()); }
    // Selects index when it names an entry, else clears the selection.
    void SelectIfValid(int index) { selection = index >= 0 && index < Count() ? index : -1; }
    // Selects index when it names an entry, else the first entry (none when empty).
    void SelectOrFirst(int index) { selection = index >= 0 && index < Count() ? index : (Count() > 0 ? 0 : -1); }
};

} // namespace epanels

#pragma once
// The "LCD Properties" page: the table of twenty key-state colour codes of a panel with LCD keys, and the
// "LCD Colours" profile section that holds the default table new panels start from.

#include "panels/PanelPage.h"

#include <array>
#include <string>
#include <vector>

namespace panels {

inline constexpr int kLcdColourSlots = 20;
using LcdColourTable = std::array<int, kLcdColourSlots>;

struct LcdColourChoice
{
    const char* name;
    int code;
};

// The profile keys of the twenty slots in "LCD Colours", and the three default columns.
const std::array<const char*, kLcdColourSlots>& LcdColourKeys();
const LcdColourTable& ClassicLcdColourDefaults();
const LcdColourTable& ELcdColourDefaults();
const LcdColourTable& RestoreLcdColours();

// The table a new panel starts from. Classic panels read with their defaults and then take the slot's default in
// place of 255 in slots 0, 2 and 4; E-series LCD panels take the values as read.
LcdColourTable ReadLcdColourDefaults(bool classic);

class CLCDProperty : public CPanelPage
{
public:
    explicit CLCDProperty(model::CDaventorDoc* doc) : CPanelPage(doc) {}
    const char* Caption() const override { return "LCD Properties"; }
    bool OnKillActive() override;
    void SaveToPanel() override;

    void FillColourList();
    void OnKeyTypeChanged();
    // The colour list's item chosen for the current key type.
    void OnColourChanged(int item);
    void OnSaveDefault();
    void OnRestore();

    const std::vector<LcdColourChoice>& ColourList() const;
    // The index of the code in the current list, 0 when the list does not hold it.
    int ColourIndex(int code) const;
    static const std::array<const char*, kLcdColourSlots>& KeyTypeItems();

    int keyTypeIndex = 0;
    int colourIndex = 0;
    int rgbKeys = 0;
    std::string rgbValue = "0";
    std::array<std::string, kLcdColourSlots> colourNames;
    LcdColourTable colours{};
    bool listsEnabled = true;
    bool initialised = false;

protected:
    void OnInitDialog() override;

private:
    bool IsLcdFrameUse() const;
};

} // namespace panels

#pragma once
// The "Joystick" page of an E-series panel: eight joystick mappings, each a mode, a source, a destination and a
// level mask.

#include "panels/PanelPage.h"

#include <array>
#include <string>
#include <vector>

namespace panels {

class CEJoystick : public CPanelPage
{
public:
    static constexpr int kJoysticks = 8;

    explicit CEJoystick(model::CDaventorDoc* doc) : CPanelPage(doc) {}
    const char* Caption() const override { return "Joystick"; }
    void SaveToPanel() override;

    // Level list items: the in-use level slots' first names; item k stands for level slot levelSlots[k].
    std::vector<std::string> levelNames;
    std::vector<int> levelSlots;
    std::vector<std::string> destinationNames;
    std::vector<std::string> sourceNames;

    // Mode 0 "Disabled", 1 "Momentary", 2 "Permanent"; source and destination 0-based; mask bit n = level slot n.
    std::array<int, kJoysticks> mappingMode{};
    std::array<int, kJoysticks> mappingSource{};
    std::array<int, kJoysticks> mappingDestination{};
    std::array<int, kJoysticks> levelMask{};
    bool initialised = false;

protected:
    void OnInitDialog() override;
};

// The level list of a page: the first names of the in-use level slots, in slot order, with their slots.
void FillLevelList(const model::CDaventorDoc* doc, std::vector<std::string>& names, std::vector<int>& levelSlots);
// Bits of the listed slots replaced by the chosen ones; bits of slots the list does not show are kept.
int MergeLevelMask(int stored, const std::vector<int>& listedSlots, int chosen);

} // namespace panels

#pragma once
// The key page of the Ivrel keypad (29 keys; also a frame's local panel): keys for the panel as a whole or for
// sub-panels 1 to 8, two display windows (kept in slots 29 and 30), scroll keys and a scroll range.

#include "model/PanelTypes.h"
#include "panels/ClassicKeyPage.h"

#include <array>

namespace panels {

class CIvrelPanel : public CClassicKeyPage
{
public:
    static constexpr int kKind = model::panel_type::kIvrel;
    static constexpr int kKeys = 29;
    enum Extra
    {
        kWindow = 1,
        kWindow1SubPanel,
        kWindow2SubPanel,
        kWindow1Mode,
        kWindow2Mode,
        kWindowLabel1,
        kWindowLabel2,
        kDestinationMin,
        kDestinationMax,
        kSourceMin,
        kSourceMax,
    };

    explicit CIvrelPanel(model::CDaventorDoc* doc);
    static const ClassicPageDescriptor& IvrelDescriptor();
    // How many of the panel's sub-panel default destinations the page shows: all eight once a key serves
    // sub-panel 2 or higher, else the first only.
    static int ShownDefaultDestinations(const model::CPanel& panel);

    void RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                   int defaultValue) override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;
    void OnDefaultDestinationChanged(int item) override;
    void OnWindowChanged(int window);
    // Window w (0 or 1) shows `subPanel`; "Default Parameters" follow it.
    void OnWindowSubPanelChanged(int window, int subPanel);

    int windowIndex = 0;
    std::array<int, 2> windowSubPanel{};
    std::array<int, 2> windowMode{};

protected:
    void OnInitExtras() override;
    std::string LoadedCaption(KeyButton& key) override;
    void UpdateSubPanelControls() override;
    void SaveExtras() override;
    void ReadKeyUse(model::CPanel& panel, const std::string& model) override;
    int RemapSlotCount() const override { return kKeys; }

private:
    std::string WindowLabel(int window) const;
};

} // namespace panels

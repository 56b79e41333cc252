#pragma once
// The key page of the Morvel keypad: 40 keys under eight display windows, each window with a default
// destination and levels (the record's sub-panel entries), and eight preview sub-panels with their own
// destination and levels. A take key among keys 0 to 7 names its window after the window's destination, and
// choosing it shows that window's defaults. Key buttons hold the item of the page's key-type list.

#include "model/PanelTypes.h"
#include "panels/ClassicKeyPage.h"

namespace panels {

class CMorvelPanel : public CClassicKeyPage
{
public:
    static constexpr int kKeys = 40;
    static constexpr int kKind = model::panel_type::kMorvel;
    static constexpr int kWindows = 8;
    enum Extra
    {
        kWindow = 1,
        kPreviewSubPanel,
        kPreviewDestination,
        kPreviewLevels,
        kWindowLabel = 100, // + window
    };

    explicit CMorvelPanel(model::CDaventorDoc* doc);
    static const ClassicPageDescriptor& MorvelDescriptor();

    void InitNewPanel(const std::string& section) override;
    void RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                   int defaultValue) override;
    void OnKeySetFocus(int key) override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;

    void OnPreviewSubPanelChanged(int subPanel);
    // The text of window label w: the window's destination while its key is a take key, else "Window n".
    std::string WindowLabel(int window) const;

    int previewIndex = 0;
    int previewDestination = 0;
    int previewLevelMask = 0; // bit n = level n

protected:
    void OnInitExtras() override;
    void SaveExtras() override;

private:
    bool IsTakeKey(int key) const;
};

} // namespace panels

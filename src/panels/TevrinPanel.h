#pragma once
// The key page of the Tevrin keypad family (44 keys; the Pelwin, Rendal, Sorvin and Tevrin models offer 2, 4,
// 6 and 8 display windows): string and scroll keys, a preview bus without "Current", scroll limits and the
// windows' default parameters. A "Take Preset" key on a window's key names the window after its destination and
// choosing it shows that window. On a panel of type code 11 the first twenty keys take no string, source,
// destination or salvo key, and scroll lists hold six entries.

#include "model/PanelTypes.h"
#include "panels/TextKeyPage.h"

namespace panels {

class CTevrinPanel : public CTextKeyPage
{
public:
    static constexpr int kKeys = 44;
    static constexpr int kKind = model::panel_type::kTevrin;
    static constexpr int kTakeCode = 13;
    static constexpr int kRestrictedType = model::panel_type::kTevrin;
    static constexpr int kRestrictedKeys = 20;
    enum Extra
    {
        kWindow = 1,
        kWindowLabel = 100, // + window
    };

    explicit CTevrinPanel(model::CDaventorDoc* doc);
    static const ClassicPageDescriptor& TevrinDescriptor();

    // 2 (Pelwin), 4 (Rendal), 6 (Sorvin), else 8.
    static int WindowCount(const std::string& model);
    // The key of window w (0 to 7) and the window of a key (-1 when it is none).
    static int KeyOfWindow(int window);
    static int WindowOfKey(int key);
    // Whether `code` may be given to `key` of a panel of `typeCode`.
    static bool IsCodeAllowed(int typeCode, int key, int code);

    void OnKeySetFocus(int key) override;
    void OnKeyPressed(int key, int code) override;
    void OnKeyTypeChanged(int index) override;
    void PasteParkedKey() override;
    void OnDefaultDestinationChanged(int item) override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;
    std::string WindowLabel(int window) const;

protected:
    void LoadKey(KeyButton& key, int slot) override;
    bool PastesInto(int key, int type) const override;
    int ScrollListChars() const override;
    int ScrollEntries() const override;

private:
    bool Allowed(int key, int index) const;
    void FollowWindowKey(int key);
};

} // namespace panels

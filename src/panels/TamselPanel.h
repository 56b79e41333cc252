#pragma once
// The key page of the Tamsel keypad (eVariant adds the Ethernet controls of the TamselE): the classic page with
// an LCD menu system. Slots 0 to 15 are the panel's own keys; a key marked "Key changed by Menu" takes another
// definition in every menu, menu m keeping one slot per marked key from 16 + (m-1) x menuKeyCount. Key buttons
// hold the row of the key-type list; the record holds the row's code.

#include "model/PanelTypes.h"
#include "panels/MenuKeyPage.h"

namespace panels {

class CTamselPanel : public CMenuKeyPage
{
public:
    static constexpr int kKeys = 16;
    static constexpr int kKind = model::panel_type::kTamsel; // copy buffer kind written by this page
    static constexpr int kFrameUseAllMarked = 17;
    static constexpr int kFrameUseLcd = 26;
    enum Extra
    {
        kConfigureMenu = 1,
        kKeyChangedByMenu,
    };

    explicit CTamselPanel(model::CDaventorDoc* doc, int eVariant = 0);
    static const ClassicPageDescriptor& TamselDescriptor();

    void OnKeySetFocus(int key) override;
    void OnShownMenuChanged(int menu);
    void OnKeyChangedByMenu(bool checked);
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;

    ValueControl ControlOfRow(int row) const { return ControlOf(row); }
    int MenuCount() const;

    int menuKeyCount = 0;
    bool keyChangedByMenuEnabled = true;
    bool keyChangedByMenuChecked = false;

protected:
    void OnInitExtras() override;
    int SlotOfKey(int key) const override;
    void ReadKeyUse(model::CPanel& panel, const std::string& model) override;
    void NumberNewKeys(model::CPanel& panel) override;
    void ChangeShownMenu(int menu) override { OnShownMenuChanged(menu); }
    void ToggleChangedByMenu(KeyButton& key) override;
    bool ChecksLegendRoom() const override { return workingPanel.frameUse == kFrameUseLcd; }

private:
    int SlotOfKey(int key, int menu) const;
    void FillMenuLists();
    void RecountMenuKeys();
    void RepackMenus(bool marked, int column, int oldCount);
};

} // namespace panels

#pragma once
// The key page of the Tamsel keypad (eVariant adds the Ethernet controls of the TamselE): the classic page with
// an LCD menu system. Slots 0 to 15 are the panel's own keys; a key marked "Key changed by Menu" takes another
// definition in every menu, menu m keeping one slot per marked key from 16 + (m-1) x menuKeyCount. Key buttons
// hold the row of the key-type list; the record holds the row's code.

#include "panels/ClassicKeyPage.h"

namespace panels {

class CTamselPanel : public CClassicKeyPage
{
public:
    static constexpr int kKeys = 16;
    static constexpr int kKind = 14; // copy buffer kind written by this page
    static constexpr int kFrameUseAllMarked = 17;
    static constexpr int kFrameUseLcd = 26;
    enum Extra
    {
        kConfigureMenu = 1,
        kKeyChangedByMenu,
        kUseEthernet,
        kIpAddress,
    };

    explicit CTamselPanel(CDaventorDoc* doc, int eVariant = 0);
    static const ClassicPageDescriptor& TamselDescriptor();

    bool OnKillActive() override;
    void SaveToPanel() override;

    void OnKeySetFocus(int key) override;
    void OnLegendChanged(const std::string& text) override;
    void OnShownMenuChanged(int menu);
    void OnKeyChangedByMenu(bool checked);
    void OnUseEthernet(bool checked);
    void PasteParkedKey() override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;

    const std::vector<std::string>& Items(ValueControl control) const override;
    KeyClass ClassOfCode(int code) const override;
    ValueControl ControlOfRow(int row) const { return ControlOf(row); }
    void StoreKeysToPanel() override;
    int MenuCount() const;

    int keySlotCount = 256;
    int menuKeyCount = 0;
    int shownMenu = 0;
    int previousMenu = 0;
    int eVariant = 0;
    bool keyChangedByMenuEnabled = true;
    bool keyChangedByMenuChecked = false;
    bool useEthernet = false;
    bool ipEditEnabled = false;
    std::string ipText;
    std::vector<std::string> configureMenuItems; // "Configure Menu"
    std::vector<std::string> menuItems;          // the menu value combo ("Menu " before each)
    bool ipFocused = false;

protected:
    void OnInitExtras() override;
    int SlotOfKey(int key) const override;
    std::string LoadedLegend(std::string legend) const override;
    std::string ItemText(ValueControl control, int value) const override;
    bool OnOwnShortcut(KeyButton& key, int code) override;
    bool PastesInto(int key, int type) const override;
    void SaveExtras() override;
    void ReadKeyUse(CPanel& panel, const std::string& model) override;
    void NumberNewKeys(CPanel& panel) override;
    int RemapSlotCount() const override { return keySlotCount; }
    void ValueChosen(KeyButton& key, ValueControl control, const std::string& text) override;

private:
    int SlotOfKey(int key, int menu) const;
    std::string MenuEntry(int i) const;
    void FillMenuLists();
    void RecountMenuKeys();
    void RepackMenus(bool marked, int column, int oldCount);
    void ShowMenuOf(int menu);
    void InitLcdDefaults(CPanel& panel) const;
};

} // namespace panels

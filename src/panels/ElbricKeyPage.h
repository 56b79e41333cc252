#pragma once
// The key page of the LCD keypads with primary and secondary menus: the 32-key Elbric-32 and Elbric-24 models
// and the 48-key Elbric-48. Each key has a mode (static, changed by the primary menu, changed by the secondary
// menu); the slots after the panel's own keys hold the menus as LcdMenus.h lays them out, and every mode change
// lays them out again. Key buttons hold the row of the key-type list and their mode in keyValue2; the record holds
// the row's code and the mode in keyValue2 of the key's own slot.

#include "panels/ClassicKeyPage.h"
#include "panels/LcdMenus.h"

namespace panels {

class CElbricPanel : public CClassicKeyPage
{
public:
    enum Extra
    {
        kConfigureMenu = 1,
        kSecondaryMenu,
        kMode,
        kSecondaryMenuValue,
        kEndStop,
    };

    // keys: 32 (Elbric-32, Elbric-24) or 48 (Elbric-48); modelKeyCount: 24 for the Elbric-24, else keys.
    CElbricPanel(CDaventorDoc* doc, int keys, int modelKeyCount);
    static std::unique_ptr<CElbricPanel> ForModel(CDaventorDoc* doc, const std::string& model);

    bool OnKillActive() override;
    void OnKeySetFocus(int key) override;
    void OnLegendChanged(const std::string& text) override;
    void PasteParkedKey() override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;
    const std::vector<std::string>& Items(ValueControl control) const override;
    KeyClass ClassOfCode(int code) const override;
    void ShowKey(KeyButton& key) override;
    void StoreKeysToPanel() override;

    void OnShownMenuChanged(int primary, int secondary);
    void OnMenuModeChanged(int mode);
    void OnSecondaryMenuValueChanged(int item);
    void OnEndStopChanged(int item);

    const LcdMenuGeometry& Geometry() const { return m_geometry; }
    std::vector<int> Modes() const;

    int modelKeyCount = 32;
    int keySlotCount = 512;
    int shownMenu = 0;
    int shownSecondaryMenu = 0;
    int previousMenu = 0;
    int lastSecondaryMenu = -1;
    bool modeEnabled = false;
    std::vector<std::string> configureMenuItems;  // "Configure Menu"
    std::vector<std::string> menuItems;           // the menu value combo ("Menu " before each)
    std::vector<std::string> secondaryMenuItems;  // "Secondary Menu"
    std::vector<std::string> secondaryValueItems; // the secondary menu value combo
    std::vector<std::string> endStopItems;        // the end-stop combo of a previous/next key

protected:
    void OnInitExtras() override;
    int SlotOfKey(int key) const override;
    std::string LoadedLegend(std::string legend) const override;
    std::string LoadedCaption(KeyButton& key) override;
    std::string ItemText(ValueControl control, int value) const override;
    bool OnOwnShortcut(KeyButton& key, int code) override;
    bool PastesInto(int key, int type) const override;
    void ChangeType(KeyButton& key, int index, bool byShortcut) override;
    void ValueChosen(KeyButton& key, ValueControl control, const std::string& text) override;
    void ReadKeyUse(CPanel& panel, const std::string& model) override;
    void NumberNewKeys(CPanel& panel) override;
    int RemapSlotCount() const override { return keySlotCount; }

private:
    void FillMenuCombos();
    void FillEndStops(const KeyButton& key);
    std::string SecondaryCaption(int value) const;
    void ShowPrimaryMenu(int menu);
    void ShowSecondaryMenu(int menu);

    LcdMenuGeometry m_geometry;
};

} // namespace panels

#pragma once
// The key page of the LCD keypads with primary and secondary menus: the 32-key Elbric-32 and Elbric-24 models
// and the 48-key Elbric-48 (eVariant adds the Ethernet controls of the E variants). Each key has a mode (static,
// changed by the primary menu, changed by the secondary menu); the slots after the panel's own keys hold the
// menus as LcdMenus.h lays them out, and every mode change lays them out again. Key buttons hold the row of the
// key-type list and their mode in keyValue2; the record holds the row's code and the mode in keyValue2 of the
// key's own slot.

#include "panels/LcdMenus.h"
#include "panels/MenuKeyPage.h"

namespace panels {

class CElbricPanel : public CMenuKeyPage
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
    CElbricPanel(model::CDaventorDoc* doc, int keys, int modelKeyCount, int eVariant = 0);
    static std::unique_ptr<CElbricPanel> ForModel(model::CDaventorDoc* doc, const std::string& model);

    void OnKeySetFocus(int key) override;
    void OnRightPressed(int key) override;
    void Extras(std::vector<PageExtra>& out) const override;
    void OnExtra(int id, int item, bool checked, const std::string& text) override;
    void ShowKey(KeyButton& key) override;

    void OnShownMenuChanged(int primary, int secondary);
    void OnMenuModeChanged(int mode);
    void OnSecondaryMenuValueChanged(int item);
    void OnEndStopChanged(int item);

    const LcdMenuGeometry& Geometry() const { return m_geometry; }
    std::vector<int> Modes() const;

    int modelKeyCount = 32;
    int shownSecondaryMenu = 0;
    int lastSecondaryMenu = -1;
    bool modeEnabled = false;
    std::vector<std::string> secondaryMenuItems;  // "Secondary Menu"
    std::vector<std::string> secondaryValueItems; // the secondary menu value combo
    std::vector<std::string> endStopItems;        // the end-stop combo of a previous/next key

protected:
    void OnInitExtras() override;
    int SlotOfKey(int key) const override;
    std::string LoadedCaption(KeyButton& key) override;
    bool OnOwnShortcut(KeyButton& key, int code) override;
    void ChangeType(KeyButton& key, int index, bool byShortcut) override;
    void ReadKeyUse(model::CPanel& panel, const std::string& model) override;
    void NumberNewKeys(model::CPanel& panel) override;
    void ChangeShownMenu(int menu) override { OnShownMenuChanged(menu, shownSecondaryMenu); }
    void ToggleChangedByMenu(KeyButton& key) override;
    bool ChecksLegendRoom() const override { return true; }
    bool OpenMenuOfKey(const KeyButton& key) override;
    std::vector<std::string>* MenuList(int code) override;
    std::vector<std::string>* MenuValues(int code) override;

private:
    void FillMenuCombos();
    void FillEndStops(const KeyButton& key);
    // The extra that holds a key's value (the secondary menu or the end-stop list), 0 for the common controls.
    int ValueListOf(const KeyButton& key) const;
    std::string SecondaryCaption(int value) const;

    LcdMenuGeometry m_geometry;
};

} // namespace panels

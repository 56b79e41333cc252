#pragma once
// What the key pages with LCD menus share (the Tamsel page and the Elbric pages): the key-type list and its
// classes, the "Configure Menu" list and the menu value combo named after the menu keys' legends, menu keys that
// open their menu, the key's menu mark in keyValue2 of its own slot, the paste of the shown keys, the numbering of
// a new panel's menu pages and the Ethernet controls of the E variants. The pages differ in how a key is marked
// and how the menus lie in the record.

#include "panels/ClassicKeyPage.h"

namespace panels {

class CMenuKeyPage : public CClassicKeyPage
{
public:
    // Ids of the Ethernet extras; the pages number their own extras below these.
    enum EthernetExtra
    {
        kUseEthernet = 50,
        kIpAddress,
    };

    CMenuKeyPage(model::CDaventorDoc* doc, const ClassicPageDescriptor& descriptor, int eVariant, int keySlotCount);

    bool OnKillActive() override;
    void SaveToPanel() override;
    void OnLegendChanged(const std::string& text) override;
    void PasteParkedKey() override;
    void StoreKeysToPanel() override;
    const std::vector<std::string>& Items(ValueControl control) const override;
    KeyClass ClassOfCode(int code) const override;
    void OnUseEthernet(bool checked);

    // The class of a code of the key-type list, by its predicates (they also know codes the list has no row for).
    static KeyClass ClassOfTableCode(int code);
    // The key-type list with its classes, as every menu page starts from.
    static ClassicPageDescriptor KeyTypeListDescriptor();

    int keySlotCount = 256;
    int shownMenu = 0; // 0: the panel's own keys
    int previousMenu = 0;
    int eVariant = 0;
    std::vector<std::string> configureMenuItems; // "Configure Menu"
    std::vector<std::string> menuItems;          // the menu value combo ("Menu " before each)
    bool useEthernet = false;
    bool ipEditEnabled = false;
    std::string ipText;
    bool ipFocused = false;

protected:
    // Shows primary menu `menu` (already checked to exist).
    virtual void ChangeShownMenu(int menu) = 0;
    // T on a key while the panel's own keys are shown.
    virtual void ToggleChangedByMenu(KeyButton& key) = 0;
    // Whether leaving the page checks the room of the LCD legends.
    virtual bool ChecksLegendRoom() const = 0;
    // M or a double click on a key that opens a menu shows that menu (when the list has it); false for other keys.
    virtual bool OpenMenuOfKey(const KeyButton& key);
    // The menu list and the value combo named after keys of `code` (nullptr for a code that opens no menu list).
    virtual std::vector<std::string>* MenuList(int code);
    virtual std::vector<std::string>* MenuValues(int code);

    void ShowPrimaryMenu(int menu);
    // Fills a menu list and its value combo with `entries` entries named after the keys of `menuCode`.
    void FillMenuList(int menuCode, int entries, std::vector<std::string>& list,
                      std::vector<std::string>& values) const;
    // After the shown menu changed: the keys and the current key's controls follow.
    void ReloadShownKeys();
    // The Ethernet controls: their state when the window opens, their extras, their events.
    void InitEthernet();
    void AddEthernetExtras(std::vector<PageExtra>& out) const;
    bool OnEthernetExtra(int id, bool checked, const std::string& text);
    // New panels: values and legends of the first keySlotCount slots, menu pages of `block` slots each. Menu keys
    // never open their own page and run out at menuLimit; those below menuLegendEnd get the "Menu" legend.
    // Numbered keys get their LCD legend with namedKeys, else none.
    void NumberMenuSlots(model::CPanel& panel, int block, int menuLimit, int menuLegendEnd, bool namedKeys) const;

    std::string LoadedLegend(std::string legend) const override;
    std::string ItemText(ValueControl control, int value) const override;
    void ValueChosen(KeyButton& key, ValueControl control, const std::string& text) override;
    bool OnOwnShortcut(KeyButton& key, int code) override;
    bool PastesInto(int key, int type) const override;
    void SaveExtras() override;
    int RemapSlotCount() const override { return keySlotCount; }

    // A menu item longer than 9 characters shows only what follows its number ("Menu 03: " is nine).
    static std::string MenuCaptionPart(const std::string& item);
};

} // namespace panels

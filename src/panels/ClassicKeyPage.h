#pragma once
// The "Key Definition" page of the classic keypads with an LCD menu system (the Tamsel model; eVariant adds the
// Ethernet controls): name, address and default parameters of the panel, the 16 keys, the menus whose keys change with
// the shown menu, the parked key and the keypad copy buffer. Everything a window shows lives here, so the page can be
// driven without one; the widget in ui/ only mirrors these members.
//
// Key buttons hold the row of the key-type list; the record holds the row's code.

#include "model/Panel.h"
#include "panels/PanelPage.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace panels {

struct KeyColour
{
    int red = -1, green = -1, blue = -1; // -1: the system button colours
    bool operator==(const KeyColour&) const = default;
    bool IsSystem() const { return red < 0; }
};

// One key button's worth of data, mirroring a slot of the record.
struct KeyButton
{
    int keyType = 0; // row of the key-type list
    int keyValue = 0;
    std::string keyText;
    int keyValue2 = 0; // "Key changed by Menu"
    std::string keyLegend;
    int keyIndex = 0;
    std::string caption;
    KeyColour background;
    KeyColour text;
    bool pushed = false;
};

// Which value control the current key's class shows.
enum class ValueControl
{
    None,
    Source,
    Destination,
    Level,
    Lock,
    Menu,
    Salvo,
    Number
};

class CTamselPanel : public CPanelPage
{
public:
    static constexpr int kKeys = 16;
    static constexpr int kKind = 14; // copy buffer kind written by this page
    static constexpr int kFrameUseAllMarked = 17;
    static constexpr int kFrameUseLcd = 26;

    CTamselPanel(CDaventorDoc* doc, int eVariant = 0);
    const char* Caption() const override { return "Key Definition"; }

    void SetPanel(CPanel* panel) override { targetPanel = panel, m_panel = panel; }
    void InitNewPanel(const std::string& section) override;
    bool OnKillActive() override;
    void SaveToPanel() override;
    // Renumbers source or destination references of targetPanel; works without the window.
    void RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                   int defaultValue);

    // Key button messages. key: the button's index (kParkedKey is the parked key).
    void OnKeySetFocus(int key);
    void OnKeyPressed(int key, int code);
    void OnMiddlePressed(int key);
    void OnRightPressed(int key);
    static constexpr int kDoubleClick = 0x104D;

    // Control events.
    void OnKeyTypeChanged(int row);
    void OnKeyValueChanged(ValueControl control, int item);
    void OnNumberChanged(const std::string& text);
    void OnAddressChanged(const std::string& text);
    void OnLegendChanged(const std::string& text);
    void OnShownMenuChanged(int menu);
    void OnSubPanelChanged(int subPanel);
    void OnKeyChangedByMenu(bool checked);
    void OnCopyKeypad();
    void OnPasteKeypad();
    void OnUseEthernet(bool checked);
    void RestoreDroppedCombo();
    void ParkKey();
    void PasteParkedKey();

    // Items of the value combos, and the item a value selects in them (-1 when none).
    const std::vector<std::string>& Items(ValueControl control) const;
    int ItemOfValue(ValueControl control, int value) const;
    ValueControl ControlOfRow(int row) const;
    std::string ShowValueControls(KeyButton& key);
    void ShowKey(KeyButton& key);
    void StoreKeysToPanel();
    int MenuCount() const;
    // The level each item of the level lists names.
    const std::vector<int>& LevelNumbers() const { return m_levelNumbers; }
    bool IsAcceptedPasteKind(int kind) const;

    // State shown by the window.
    CPanel* targetPanel = nullptr;
    CPanel workingPanel;
    std::array<KeyButton, kKeys> keyButtons;
    KeyButton parkedKey;
    static constexpr int kParkedKey = -1;
    int currentKey = -1;
    std::string name, description;
    int hemlinAddress = -1;
    int subPanelIndex = 0;
    int destinationSelection = 0;
    int levelMask = 0; // bit n = level n
    int lastSource = -1, lastDestination = -1, lastLevel = -1, lastMenu = -1;
    int keySlotCount = 256;
    int menuKeyCount = 0;
    int shownMenu = 0;
    int previousMenu = 0;
    int eVariant = 0;
    bool autoLegend = true;
    bool keyChangedByMenuEnabled = true;
    bool keyChangedByMenuChecked = false;
    bool pasteEnabled = false;
    bool useEthernet = false;
    bool ipEditEnabled = false;
    std::string ipText;
    std::string legendText; // the "Legend" edit
    std::string numberText; // the number edit
    int typeSelection = 0;  // the key-type combo
    ValueControl shownControl = ValueControl::None;
    int valueSelection = -1;
    std::vector<std::string> configureMenuItems; // "Configure Menu"
    std::vector<std::string> menuItems;          // the menu value combo ("Menu " before each)
    // A combo moved under a key: Undropped when none; the type combo is ValueControl::None with typeDropped.
    bool typeDropped = false;
    ValueControl droppedValue = ValueControl::None;
    int droppedUnderKey = -1;
    int focusedKey = -1;
    ValueControl openedList = ValueControl::None;     // a value list dropped in place (shortcut 1)
    ValueControl focusedControl = ValueControl::None; // the number edit after a right click
    bool ipFocused = false;

protected:
    void OnInitDialog() override;

private:
    KeyButton* Button(int key);
    int SlotOfKey(int key, int menu) const;
    void LoadKeys();
    void LoadKey(KeyButton& key, int slot);
    std::string ItemText(ValueControl control, int value) const;
    std::string MenuEntry(int i) const;
    void FillMenuLists();
    void RecountMenuKeys();
    void ChangeType(KeyButton& key, int row);
    void SetLegendFrom(KeyButton& key, const std::string& text);
    void RepackMenus(bool marked, int column, int oldCount);
    void ShowMenuOf(int menu);
    int LevelCount() const;

    std::vector<std::string> m_sources, m_destinations, m_lockItems, m_salvoItems;
    std::vector<std::string> m_levels; // item i names level m_levelNumbers[i]
    std::vector<int> m_levelNumbers;
    std::vector<std::string> m_empty;
};

// The sheet's key page of the "Tamsel" model and the record's renumbering hook for it; other models keep the
// hook installed before.
void InstallClassicKeyPages();

} // namespace panels

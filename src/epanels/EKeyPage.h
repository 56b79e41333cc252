#pragma once
// The "Key Definition" page of every E-series panel model: one engine and a descriptor per page class. The page
// edits a working copy of the panel record (name, address, networking, the eight sub-panel defaults, the preview
// bus, and per key a function, a value word, a print legend and on some models a text, a character or a menu
// mode), and writes it back only through SaveToPanel after OK. Everything a window shows lives in members here,
// so every rule runs without a window; the widget in ui/ mirrors these members and hands each event over.
//
// Invariants: the page never addresses more keys than it has key buttons; the target record is changed only by
// SaveToPanel; the display windows are edited in the working copy directly.

#include "epanels/KeyChoiceList.h"
#include "epanels/KeyFunctions.h"
#include "epanels/KeyModes.h"
#include "epanels/LcdMenus.h"
#include "model/Panel.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace epanels {

// How a page class ties display windows to its keys.
enum class DisplayModule
{
    None,      // BrenikE family and the LCD panels
    SubPanels, // IvrelE: each display shows a mode for one sub-panel
    LevelKeys, // JastelE: level and "Destination Mode" keys 0-4 set their display
    TakeKeys,  // MorvelE and TevrinE: displays 0-7 follow the take keys under them
    Fixed      // NestraE: set when the panel is made and carried unchanged
};

// Which clearing rules SaveToPanel applies (a cleared key gets function 0, its value stays).
enum ClearRule : unsigned
{
    kClearLevels = 1,
    kClearSources = 2,
    kClearDestinations = 4,
    kClearSourcePresets = 8
};

// One page class.
struct EKeyPageClass
{
    const char* className = "";
    int panelKind = 0;     // the key-function (and key-mode) list's kind
    int buttons = 0;       // key buttons of the page
    bool textKeys = false; // keys carry a text and a character
    bool modeList = false; // the page has a key-mode list
    DisplayModule displays = DisplayModule::None;
    bool lcd = false;            // menus, "Override default" legends and the menu mode in the key's character field
    bool buddies = false;        // nine buddy addresses and "Show Breakaway"
    bool textListLocked = false; // list 2513 is shown disabled for the string kinds
    unsigned clearRules = 0;
    std::array<int, 3> legendCodes{}; // functions whose default legend is the key's text (0: none)
    int characterCode = 0;            // of those, the one that adds the key's character on a second line
};

// The page class of an E-series type code, null for any other type.
const EKeyPageClass* EKeyPageClassOfType(int typeCode);

// Whether display window d of an E-series panel names a destination row: a take-key display (MorvelE, TevrinE)
// in "Implied Destination" mode. The other models keep a sub-panel or nothing in the field, and a display that is
// off shows no destination.
bool DisplayNamesDestinationRow(const model::CPanel& panel, int d);

// The dialog template's key buttons (control ids in the order the window lays them out) and, by type code, the
// control each key of the panel is bound to; controls a type leaves unbound carry no key. FennowE hides some.
struct KeyBinding
{
    std::vector<int> templateControls;
    std::vector<int> keyControl;     // key k is bound to keyControl[k]
    std::vector<int> hiddenControls; // bound but never shown
    int rowLength = 16;              // buttons per row in the window
};
KeyBinding KeyBindingOfType(int typeCode);

// The value controls of the "Number" area (a set of bits).
enum ValueControl : unsigned
{
    kList2511 = 1u << 0,
    kList2512 = 1u << 1,
    kList2513 = 1u << 2,
    kList1945 = 1u << 3,
    kLimitLabel = 1u << 4,
    kNumberEdit = 1u << 5,
    kCheck2514 = 1u << 6,
    kTextEdit = 1u << 7,
    kCharacterLabel = 1u << 8,
    kCharacterEdit = 1u << 9,
    kEditScroll = 1u << 10
};

// What a key button holds for the E pages.
struct EKeyButton
{
    int function = 0;
    int value = 0;
    std::string text = "....";
    int character = '.'; // the LCD page keeps the key's menu mode here
    int keyIndex = -1;   // -1: the button carries no key
    std::string customLegend;
    bool custom = false;
    bool pushed = false;
    KeyColour background{0, 0, 0, true};
    KeyColour textColour{0, 0, 0, true};
    std::string caption; // the default legend; the window makes its two-line form
};

// The page follows the life of a property page: constructed, given its record, opened once when first shown,
// asked before it is left, and saved after OK. The panel sheet wraps it as one of its pages.
class CEKeyPage
{
public:
    static constexpr int kParkedKey = -2;
    static constexpr int kDoubleClick = 0x104D;

    // typeCode chooses the page class; the template and panel kind follow from it.
    CEKeyPage(model::CDaventorDoc* doc, int typeCode);
    ~CEKeyPage();
    CEKeyPage(const CEKeyPage&) = delete;
    CEKeyPage& operator=(const CEKeyPage&) = delete;

    void SetPanel(model::CPanel* panel) { targetPanel = panel; }
    model::CDaventorDoc* GetDocument() const { return m_doc; }
    // Fills the target record with the defaults of a new panel of the model (its profile section).
    void InitNewPanel(const std::string& model);
    // Runs once, when the page is first shown: copies the record and fills every control.
    void Open();
    bool IsOpened() const { return m_opened; }
    // False keeps the sheet on this page.
    bool OnKillActive();
    // After OK; a page never shown writes nothing.
    void SaveToPanel();

    const EKeyPageClass& PageClass() const { return m_class; }
    int TypeCode() const { return m_typeCode; }
    const CKeyFunctionList& KeyFunctions() const { return m_keyFunctions; }

    // --- key buttons ------------------------------------------------------------------------------------------
    void OnKeySetFocus(int key);
    void OnKeyPressed(int key, int code);
    void OnKeyFunctionChanged(int selection);
    // The window has written the value controls' state (lists, text, character) into the members first.
    void OnKeyValueChanged();
    void OnCustomPrintLegend(bool checked);
    void OnPrintLegendChanged(const std::string& text);
    void OnAddressChanged(const std::string& text);
    void OnBuddyAddressChanged(int entry, const std::string& text);
    void OnUseEthernet(bool checked);
    void OnSubPanelChanged(int subPanel);
    void OnPreviewTypeChanged(int typeIndex);
    void SelectKeyFunction(int code);
    void SetKeyFunction(int code);
    void ParkKey();
    void PasteParkedKey();
    // "Edit Scroll": true when the current key's scroll list can be edited; `destinations` tells which list.
    bool EditScrollTarget(bool& destinations) const;
    // The scroll dialog's result for the current key (its text).
    void SetScrollList(const std::string& text);

    // --- display windows --------------------------------------------------------------------------------------
    void OnDisplayChanged();
    void ShowDisplay(int display);

    // --- LCD menus: the menu module holds the shown keys; the buttons mirror them ------------------------------
    void OnMenuModeChanged(int mode);
    void OnMenuChanged(int primary, int secondary);
    void OnMenuTop();
    void OnMenuClear();
    void OnMenuShortcut(int key);
    // After "Menu Names" wrote new names into the working copy.
    void OnMenuNamesChanged();
    CLcdMenus* Menus() { return m_menus.get(); }

    EKeyButton* Button(int key);
    const EKeyButton* Button(int key) const;
    EKeyButton* Current() { return Button(currentKey); }
    // The key's default legend: the text of a string key, else the function's text for the value.
    std::string GetKeyLegend(const EKeyButton& key) const;
    // The caption an LCD key's display shows: the custom text, a menu's name, or the default legend.
    void RefreshKeyCaption(EKeyButton& key);
    // Keys the page shows and edits: the record's count, never more than the buttons.
    int KeyLimit() const;

    // --- state shown by the window (the controls' contents) ------------------------------------------------------
    model::CPanel* targetPanel = nullptr;
    model::CPanel workingPanel;
    std::vector<EKeyButton> keyButtons;
    EKeyButton parkedKey;
    int currentKey = -1; // -1: none; kParkedKey: the parked key
    std::string name, description;
    int hemlinAddress = 0;
    std::string ipText;
    bool useEthernet = false;
    bool ipEnabled = false;
    bool ipFocused = false; // the IP edit is to take the focus

    KeyChoiceList functionCombo;
    KeyChoiceList list2511, list2512, list2513, list1945;
    unsigned shownValueControls = 0;
    bool list2513Enabled = true;
    std::string keyText;      // edit 1247
    std::string keyCharacter; // edit 1248
    std::string legendText;   // edit 1377
    bool legendEnabled = false;
    bool customChecked = false;
    bool customEnabled = false;

    // "Default Parameters".
    int subPanelIndex = -1;
    KeyChoiceList subDestinations;
    std::vector<std::string> subLevelItems;
    std::vector<int> subLevelNumbers; // the level each item names
    int subLevelMask = 0;             // bit i: item i selected

    // "Preview Bus".
    KeyChoiceList previewTypes, previewValues;
    bool previewTypeVisible = false, previewValueVisible = false;

    // BrenikE family.
    std::array<int, 9> buddyAddress{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool showBreakaway = false;

    // Display windows.
    KeyChoiceList displayCombo, displayModes, displayDestinations; // IvrelE: displayDestinations are sub-panels
    std::vector<std::string> displayLevelItems;
    std::vector<int> displayLevelNumbers;
    int displayLevelMask = 0; // bit i: item i selected
    std::vector<std::string> displayLabels;
    int displayIndex = -1;
    bool displayModeEnabled = false;

    // LCD menus.
    int shownPrimaryMenu = 0, shownSecondaryMenu = 0;
    int primaryMenuKeys = 0, secondaryMenuKeys = 0;
    int primaryMenuCount = 34, secondaryMenuCount = 5;
    KeyChoiceList primaryMenus, secondaryMenus;
    int menuModeSelection = -1; // combo 2519
    bool menuModeEnabled = false;

private:
    void OnInitDialog();
    void ShowKey(EKeyButton& key);
    void PushKeysToMenus();
    void PullKeysFromMenus();
    void ShowValueControls(int kind);
    void ReadValueControls(EKeyButton& key);
    void ShowLegendOf(const EKeyButton& key);
    void LoadKeys();
    void LoadKey(EKeyButton& key, int slot);
    void Recolour(EKeyButton& key) const;
    void FillSubPanelDefaults();
    void ShowSubPanel(int subPanel);
    void StoreSubPanel(int subPanel);
    void FillPreviewBus();
    void ShowPreviewValue(int typeIndex);
    void FillDisplays();
    void UpdateKeyDisplay(const EKeyButton& key);
    void StoreShownDisplay();
    void ApplyClearingRules();
    void Shortcut(int function, int counter);
    int ShownDisplayCount() const;
    std::string DestinationName(int index) const;

    model::CDaventorDoc* m_doc;
    bool m_opened = false;
    const EKeyPageClass& m_class;
    int m_typeCode;
    CKeyFunctionList m_keyFunctions;
    std::optional<CKeyModeList> m_keyModes;
    std::unique_ptr<CLcdMenus> m_menus; // LCD pages, once opened
    int m_shownDisplay = -1;
    std::array<int, 3> m_ownCounters{}; // without a document
};

} // namespace epanels

#pragma once
// The "Key Definition" page shared by every classic keypad model: name, address and default parameters of the
// panel, the key buttons, the controls of the current key, the parked key and the keypad copy buffer. One class
// serves every model; what sets a model apart is its descriptor (key-type list, classes, value controls, captions,
// shortcuts, copy kinds, new-panel rules) and, for what a table cannot say (menus, windows, scroll ranges), a
// subclass that overrides the hooks below.
//
// Everything a window shows lives here, so a page can be driven without one; the widget in ui/ only mirrors these
// members. Keys edited on the page reach the record only at SaveToPanel, through a working copy, so Cancel and an
// unopened page change nothing.

#include "model/Panel.h"
#include "model/RowReferences.h"
#include "panels/PanelPage.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace panels {

struct KeyColour
{
    int red = -1, green = -1, blue = -1; // -1: the system button colours
    bool operator==(const KeyColour&) const = default;
    bool IsSystem() const { return red < 0; }
};

// One key button's worth of data. keyValue is the key's parameter whichever array the record keeps it in;
// keyValue2 is the second value of the models that have one (Tamsel: "Key changed by Menu"; BrenikA: the
// destination of a Dest/Source key; Jastel: the character of a string key).
struct KeyButton
{
    int keyType = 0; // index in the page's key-type list
    int keyValue = 0;
    std::string keyText;
    int keyValue2 = 0;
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
    Number,
    DestSource, // the source and destination combos together
    Scroll,     // "Edit Scroll"
    Text,       // the key's text (and, for StringCharacter keys, a character)
};

// What a key type is, for the value it takes, its colours and its caption.
enum class KeyClass
{
    None,
    Source,
    Destination,
    Level,
    Lock,       // lock combo
    LockNumber, // lock colours, a number instead of a lock kind
    PanelLock,  // lock colours, no value
    Menu,
    LastMenu,
    Salvo,
    Number,
    DestSource,
    SourceScroll,
    DestinationScroll,
    String,
    StringCharacter,
    PresetText, // the key's own legend is its caption
};

// One item of a page's key-type list.
struct ClassicKeyType
{
    std::string name;       // the key-type combo's item
    int code = 0;           // what the record stores
    std::string caption;    // when the class gives no name; "\n" = line break
    std::string autoLegend; // what "Auto Legend" gives a key its class gives no name
    KeyClass keyClass = KeyClass::None;
    std::optional<KeyColour> colour = {}; // own background, else the class's
};

// How a removed source or destination (-1 in the map) leaves a key.
enum class RemapClear
{
    ByClearType, // type 0 when clearType is set, the value becomes defaultValue
    ToNotUsed,   // always type 0 and value 0
};

// How "Auto Legend" turns an item text into a legend.
enum class LegendStyle
{
    Centred,      // CentreNameOnTwoLines, for every class
    SplitAtBreak, // SplitNameAtBreak for salvo and other texts; a lock takes the wrapped caption text; sources,
                  // destinations and levels keep their legend (see comboLegendForSourceDestination)
};

// Which name a numbered key of a new panel takes as its legend.
enum class NewKeyLegend
{
    None,      // numbered keys get no legend
    LcdLegend, // the source's, destination's or level's LCD legend
    Name,      // the name itself
};

struct ClassicPageDescriptor
{
    std::string family;
    std::vector<ClassicKeyType> types;
    int keys = 16;                      // key buttons of the page; a record's keyCount never exceeds it
    int columns = 4;                    // key buttons per row in the window
    bool valueInValue2 = false;         // the record keeps the parameter in keyValue2 and the key's text in keyText
    int copyKind = 0;                   // KeypadCopyBuffer kind written
    std::vector<int> pasteKinds;        // kinds accepted (empty: own kind only)
    bool pasteNeedsCount = false;       // the paste button starts enabled only for a non-empty buffer
    bool menuCopyButtons = false;       // "&Copy Menu"/"P&aste Menu" instead of the keypad buttons
    std::vector<std::string> lockItems; // lock combo; "Protected Lock" is added per protectedLock
    int protectedLockFrom = 8;          // generation from which "Protected Lock" is listed; 0 never
    bool protectedLockOnlyAt = false;   // only at exactly that generation
    int captionWidth = 5;               // WrapNameToWidth of captions
    int numberBase = 10;                // the number edit
    int maxStoredCode = 140;            // a stored code outside 0..max loads as "Not used"
    bool addressNoneAllowed = false;    // address -1 passes the check
    bool parkedKey = true;
    bool middleRight = true;                    // middle and right clicks open the type or value list
    bool dropUnderKey = true;                   // ... under the key (else where the list stands)
    bool typeChangeClearsLegend = false;        // a new type empties the legend first
    bool autoNumberOnTypeCombo = true;          // the type combo numbers source, destination and level keys
    bool shortcutOnSameType = false;            // a shortcut to the key's own type runs again
    std::vector<std::pair<int, int>> shortcuts; // key code -> type index
    int subPanelFromCode = -1;                  // a key of this code or above shows "Sub-Panel"; 0 always; -1 never
    bool showBreakaway = false;                 // the "Show Breakaway" check
    bool defaultsToAllSubPanels = false;        // the default parameters go into all eight entries
    RemapClear remapClear = RemapClear::ByClearType;
    bool remaps = true; // the model renumbers its keys after a table reorder
    // New panels: the "KeyUse" lines: fields per line, the slots they fill (first line at 0), the line keys.
    std::vector<std::pair<std::string, int>> keyUseLines = {{"KeyUse", 20}, {"KeyUse20", 20}};
    std::vector<int> keyUseFirstSlot = {0, 20};
    bool keyUseTrailingComma = false; // every field, the last included, ends with ','
    bool counterPerCode = false;      // each numbered code counts from 0 on its own
    std::vector<int> numberedCodes;   // codes numbered on a new panel (empty: every source, destination, level)
    NewKeyLegend newKeyLegend = NewKeyLegend::LcdLegend;
    bool newPanelShowBreakaway = false; // showBreakaway = 1 on a new panel
    LegendStyle legendStyle = LegendStyle::Centred;
    bool comboLegendForSourceDestination = false; // SplitAtBreak: a chosen source or destination gives its legend
    bool secondValueTravels = false;              // parking and the copy buffer carry keyValue2
    bool parkedKeyAdvances = true;                // each unpark numbers the parked key on
    // Types from this index on are kept from the record but not offered by the key-type list (-1: all offered).
    int listedTypes = -1;
    // "Auto Legend" stays disabled after opening until a key button itself takes the focus.
    bool autoLegendAfterFocus = false;
    // The key-type list paints and orders its items by colour group: a colour key and the codes it colours.
    std::vector<std::pair<int, std::vector<int>>> typeColourGroups;

    // Row and column of each key button in the window, in key order; empty: rows of `columns` in key order.
    std::vector<std::pair<int, int>> keyPositions;
};

// A control a model adds to the common ones (menus, windows, ranges, checks). The window makes one widget per
// entry, in order, and hands its changes back through OnExtra.
struct PageExtra
{
    enum class Kind
    {
        Combo,
        Check,
        Edit,
        Button,
        Label,
        List, // multiple selection; rows = bit i for row i
    };
    enum class Place
    {
        Panel,    // beside name and address
        Key,      // with the current key's controls
        Defaults, // in "Default Parameters"
    };
    int id = 0;
    Kind kind = Kind::Label;
    Place place = Place::Panel;
    std::string objectName;
    std::string label; // a check's or button's text, else the label before it
    std::vector<std::string> items;
    int selection = -1;
    int rows = 0; // List: the selected rows, bit i = row i
    bool checked = false;
    std::string text;
    bool visible = true;
    bool enabled = true;
    int maxLength = 0;   // edits: 0 = no limit
    std::string pattern; // edits: accepted input (regular expression), empty = any
};

inline PageExtra MakeExtra(int id, PageExtra::Kind kind, PageExtra::Place place, std::string objectName,
                           std::string label = {})
{
    PageExtra extra;
    extra.id = id;
    extra.kind = kind;
    extra.place = place;
    extra.objectName = std::move(objectName);
    extra.label = std::move(label);
    return extra;
}

// A modal window a page asks its window to open (the scroll list of a key).
struct ScrollEditRequest
{
    int key = -1;
    bool destinations = false;
    int entries = 8;
};

class CClassicKeyPage : public CPanelPage
{
public:
    static constexpr int kParkedKey = -1;
    static constexpr int kDoubleClick = 0x104D;
    static constexpr int kSalvoItems = 250;

    CClassicKeyPage(model::CDaventorDoc* doc, const ClassicPageDescriptor& descriptor);
    const char* Caption() const override { return "Key Definition"; }
    const ClassicPageDescriptor& Descriptor() const { return m_descriptor; }

    void SetPanel(model::CPanel* panel) override { targetPanel = panel, m_panel = panel; }
    void InitNewPanel(const std::string& section) override;
    bool OnKillActive() override;
    void SaveToPanel() override;
    // Renumbers source or destination references of targetPanel; works without the window.
    virtual void RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                           int defaultValue);
    // The slots of targetPanel whose keys fire a salvo; each keeps the salvo's position in the salvo list (from 0) in
    // keyValue, or in keyValue2 when the descriptor says valueInValue2.
    std::vector<int> SalvoKeySlots() const;

    // Key button messages. key: the button's index (kParkedKey is the parked key).
    virtual void OnKeySetFocus(int key);
    virtual void OnKeyPressed(int key, int code);
    virtual void OnMiddlePressed(int key);
    virtual void OnRightPressed(int key);

    // Control events.
    virtual void OnKeyTypeChanged(int index);
    virtual void OnKeyValueChanged(ValueControl control, int item);
    void OnNumberChanged(const std::string& text);
    void OnAddressChanged(const std::string& text);
    virtual void OnLegendChanged(const std::string& text);
    virtual void OnSubPanelChanged(int subPanel);
    virtual void OnDefaultDestinationChanged(int item) { destinationSelection = item; }
    virtual void OnCopyKeypad();
    virtual void OnPasteKeypad();
    void RestoreDroppedCombo();
    virtual void ParkKey();
    virtual void PasteParkedKey();
    // The model's own controls. A List extra hands back the mask of its selected rows as `item`.
    virtual void Extras(std::vector<PageExtra>& out) const { (void)out; }
    virtual void OnExtra(int id, int item, bool checked, const std::string& text)
    {
        (void)id, (void)item, (void)checked, (void)text;
    }
    // String keys: the key's text and character edits.
    virtual void OnKeyTextChanged(const std::string& text);
    virtual void OnCharacterChanged(const std::string& text);
    // "Edit Scroll": asks the window for the scroll list of the current key; the window hands it back.
    void OnEditScroll();
    // Entries of a scroll list the scroll window offers.
    virtual int ScrollEntries() const { return 8; }
    void OnScrollEdited(int key, const std::string& list);

    // Items of the value combos, and the item a value selects in them (-1 when none).
    virtual const std::vector<std::string>& Items(ValueControl control) const;
    virtual int ItemOfValue(ValueControl control, int value) const;
    KeyClass ClassOf(int index) const;
    int CodeOf(int index) const;
    int IndexOfCode(int code) const;
    // The key-type list's item of a type index, -1 for a type the list does not offer.
    int ListItemOf(int index) const;
    // The class of a stored code (codes without an item have none, unless the model says otherwise).
    virtual KeyClass ClassOfCode(int code) const;
    ValueControl ControlOf(int index) const;
    const ClassicKeyType& TypeOf(int index) const;
    std::string ShowValueControls(KeyButton& key);
    virtual void ShowKey(KeyButton& key);
    virtual void StoreKeysToPanel();
    // The level each item of the level lists names.
    const std::vector<int>& LevelNumbers() const { return m_levelNumbers; }
    bool IsAcceptedPasteKind(int kind) const;
    KeyButton* Button(int key);
    int KeyCount() const { return static_cast<int>(keyButtons.size()); }
    // The number of keys the page shows for the record (its keyCount, never more than the page's buttons).
    int ShownKeys() const;

    // State shown by the window.
    model::CPanel* targetPanel = nullptr;
    model::CPanel workingPanel;
    std::vector<KeyButton> keyButtons;
    KeyButton parkedKey;
    int currentKey = -1;
    std::string name, description;
    int hemlinAddress = -1;
    int subPanelIndex = 0;
    bool subPanelVisible = false;
    int destinationSelection = 0;
    int levelMask = 0; // bit n = level n
    int lastSource = -1, lastDestination = -1, lastLevel = -1, lastMenu = -1;
    bool autoLegend = true;
    bool autoLegendEnabled = true;
    bool showBreakaway = false;
    bool pasteEnabled = false;
    bool addressVisible = true;
    bool typeComboEnabled = true;
    std::string legendText; // the "Legend" edit
    std::string numberText; // the number edit
    int typeSelection = 0;  // the key-type combo
    ValueControl shownControl = ValueControl::None;
    int valueSelection = -1;
    int secondSelection = -1;  // the destination combo of a Dest/Source key
    std::string keyTextValue;  // the key's text edit
    std::string characterText; // the key's character edit
    bool characterShown = false;
    // A combo moved under a key; the type combo is typeDropped.
    bool typeDropped = false;
    ValueControl droppedValue = ValueControl::None;
    int droppedUnderKey = -1;
    int focusedKey = -1;
    ValueControl openedList = ValueControl::None;     // a value list dropped in place (shortcut 1)
    ValueControl focusedControl = ValueControl::None; // the number or text edit after a right click
    ScrollEditRequest scrollRequest;                  // key -1: none
    // Pages with a scroll range: the step combos (destination min, max, source min, max); -1 shows none.
    std::array<int, 4> stepIndex{-1, -1, -1, -1};

    // A model's own value list (the id of its extra; 0 none) moved under droppedUnderKey by a right click, or
    // dropped in place by the shortcut 1.
    int droppedExtra = 0;
    int openedExtra = 0;

protected:
    void OnInitDialog() override;

    // Hooks of the models.
    // After the common items are filled and before the keys load.
    virtual void OnInitExtras() {}
    // The record slot key k shows (-1: none).
    virtual int SlotOfKey(int key) const { return key; }
    virtual void LoadKeys();
    virtual void LoadKey(KeyButton& key, int slot);
    // Caption and colours of a key whose data was just read (loaded or pasted).
    virtual void FinishLoadedKey(KeyButton& key);
    virtual std::string LoadedLegend(std::string legend) const { return legend; }
    // Whether paste entry k (its type item) goes into key k.
    virtual bool PastesInto(int key, int type) const
    {
        (void)key, (void)type;
        return true;
    }
    // A value combo gave the current key a value: its caption and, with "Auto Legend", its legend.
    virtual void ValueChosen(KeyButton& key, ValueControl control, const std::string& text);
    // A string key's text or character changed: its caption and legend follow.
    virtual void TextChosen(KeyButton& key);
    // The address check of leaving the page; false keeps the page.
    bool CheckAddress();
    // The scroll range of the pages that have one: a new panel's full range, the step combos as extras (ids
    // firstId to firstId + 3), their load from and save into workingPanel (a combo showing nothing keeps the
    // stored end) and the renumbering of targetPanel's range.
    static void InitScrollRange(model::CPanel& panel, int sources, int destinations);
    void LoadScrollRange();
    void AddScrollRangeExtras(std::vector<PageExtra>& out, int firstId) const;
    bool OnScrollRangeExtra(int id, int item, int firstId);
    void SaveScrollRange();
    void RemapScrollRangeOf(bool isSource, const std::vector<int>& map, int oldCount, int newCount);
    // Renumbers the scroll lists (keyText) of the scroll keys of the remapped kind, over their first `chars`
    // characters (-1: the whole list).
    void RemapScrollLists(bool isSource, const std::vector<int>& map, bool clearType, int defaultValue, int chars = -1);
    // Renumbers one stored value by the map; false when the value names no row of the map (left alone).
    bool RemapValue(int& value, int& type, const std::vector<int>& map, bool clearType, int defaultValue) const;
    // The caption a loaded key takes from its class (empty: the type's caption); may reset a value out of range.
    virtual std::string LoadedCaption(KeyButton& key);
    // The legend a key takes from an item text in ShowKey (fromCombo false) or a value combo (true); nullopt
    // leaves the legend.
    virtual std::optional<std::string> LegendFromText(const KeyButton& key, const std::string& text,
                                                      bool fromCombo) const;
    virtual std::string CaptionFromText(const KeyButton& key, const std::string& text) const;
    virtual void ChangeType(KeyButton& key, int index, bool byShortcut);
    // Shortcuts the common table does not hold; true when handled.
    virtual bool OnOwnShortcut(KeyButton& key, int code)
    {
        (void)key, (void)code;
        return false;
    }
    // Writes the page's own fields into workingPanel at save (after the common ones, before the keys).
    virtual void SaveExtras() {}
    // New panels: after the common defaults and the "KeyUse" lines, the values and legends of the keys.
    virtual void ReadKeyUse(model::CPanel& panel, const std::string& model);
    virtual void NumberNewKeys(model::CPanel& panel);
    // Slots RemapKeys walks.
    virtual int RemapSlotCount() const;
    // A key's class changed: the model's own controls follow (sub-panel selector).
    virtual void UpdateSubPanelControls();
    void AdvanceParkedKey();
    void SetColours(KeyButton& key) const;
    void SetLegend(KeyButton& key, const std::string& legend);
    std::string Wrapped(std::string text) const;
    int SourceCount() const;
    int DestinationCount() const;
    bool LevelInUse(int n) const;
    virtual std::string ItemText(ValueControl control, int value) const;
    std::string NameForNewKey(KeyClass cls, int number) const;

    ClassicPageDescriptor m_descriptor;
    double m_generation = 0;
    std::vector<std::string> m_sources, m_destinations, m_lockItems, m_salvoItems;
    std::vector<std::string> m_levels; // item i names level m_levelNumbers[i]
    std::vector<int> m_levelNumbers;
    std::vector<std::string> m_empty;
    std::vector<int> m_indexOfCode;
};

// Reads "KeyUse" style lines: up to `fields` numbers of at most `width` characters (a sign counts), separated by
// ','; reading stops at the first field that does not match, leaving the remaining slots as they were. Never
// writes past `types`.
void ReadKeyUseLine(const std::string& line, std::vector<int>& types, int first, int fields, int width = 2);

// A step range after a change of its table, given as a map of the old table's rows (map[row] = the row after the
// change, -1 gone) over oldCount rows and, past them, where each number that named no row goes (a number the map has
// no entry for stays). It follows its records as a trigger range does (model::FollowRange): the longest run of the
// rows it covered, with the rows inserted between them, never another record, so it never ends above its start; when
// none of its rows stays it takes the table's first row. An end past the table stays past it (moved as the map says)
// only while no other record comes after the range's last record; otherwise it ends on that record (`cut`). A range
// that names no row of the old table moves as a whole: its first end as the map says, its last end by as much, so that
// it is never inverted; a negative end stays as it is.
struct StepRange
{
    int minimum = 0, maximum = 0;
    bool followed = false;      // the range named rows of the old table: `range` says what became of them
    bool cut = false;           // its end past the table now ends on its last record
    model::FollowedRange range; // of the rows from its first end (0 when negative) to its last within the old table
};
StepRange FollowStepRange(int minimum, int maximum, const std::vector<int>& map, int oldCount, int newCount);
void RemapScrollRange(int& minimum, int& maximum, const std::vector<int>& map, int oldCount, int newCount);
// Renumbers the preview destinations of a Morvel or QuillanA after a reorder of the destinations: each follows the
// map, one whose row is gone takes defaultValue, and one the map has no row for stays where it is.
void RemapPreviewDestinations(model::CPanel& panel, const std::vector<int>& map, int defaultValue);

// The key page of a classic model, null for a model that has none (E-series models, unknown models).
std::unique_ptr<CClassicKeyPage> MakeClassicKeyPage(model::CDaventorDoc* doc, const std::string& model);
// Renumbers the keys of a classic panel whose model has a key page; false when it has none.
bool RemapClassicPanelKeys(model::CPanel& panel, bool isSource, const std::vector<int>& map, int oldCount, int newCount,
                           bool clearType, int defaultValue);
// A reorder of sources or destinations: the record's own references (CPanel::RemapKeys), then the keys of every
// model with a key page, through it, or a Tremmet status display's windows, step range and preview word, or a
// QuillanA's preview destinations. map holds an entry for each of the oldCount rows of the old table and may hold,
// past them, where a number that named no row goes (so that it names none after the change either); a number the map
// has no entry for stays as it is, and one a holder cannot store takes the holder's none value.
void RemapPanelKeys(model::CPanel& panel, bool isSource, const std::vector<int>& map, int oldCount, int newCount,
                    bool clearType, int defaultValue);

} // namespace panels

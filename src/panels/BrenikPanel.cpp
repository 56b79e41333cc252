/*
 * Two key pages for 22-key keypads built on CClassicKeyPage, each set up by a descriptor built
 * once on first use. CBrenikPanel keeps a fixed layout in which each key's type, value and caption
 * follow from its position. Its pair keys pack the pair number in the low four bits of the value
 * with one bit per enabled side, and check-box extras flip those bits. CBrenikAPanel lets each key
 * take one of eight types. A Dest/Source key carries its source in keyValue and its destination in
 * keyValue2, which is loaded from and saved to the record's slot 22 + k around the base load and
 * save.
 */
#include "panels/BrenikPanel.h"

#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"

#include <algorithm>

using namespace fw;
using namespace model;

namespace panels {

namespace {

// Bits of a pair key's value that enable its source and destination sides; bits 0 to 3 hold the
// pair number, so pair 4 with both sides on stores 4 | 32 | 16 = 52.
constexpr int kSourceBit = 32;
constexpr int kDestinationBit = 16;
// Stored lock codes in the order of the lock list: item i stores kLockCodes[i], so the third item
// stores 5, and kLockCaptions[i] is the caption of the same item.
const int kLockCodes[] = {0, 1, 5};
const char* const kLockCaptions[] = {"Pan", "Dest", "Sys"};

// The characters at which FormatShortCaption breaks a name.
bool IsBreak(char c)
{
    return c == '-' || c == '_';
}

ClassicPageDescriptor MakeBrenikDescriptor()
{
    ClassicPageDescriptor d;
    d.family = "Brenik";
    d.types = {{"Level Key", 0, "Lvl", "", KeyClass::None},
               {"Lock Key", 1, "Lck", "LOCK", KeyClass::Lock},
               {"Source Mode Toggle Key", 2, "Mod", "DEST", KeyClass::None},
               {"Dest/Source Key", 3, "", "", KeyClass::None}};
    d.keys = CBrenikPanel::kKeys;
    d.columns = 6;
    d.copyKind = CBrenikPanel::kKind;
    d.lockItems = {"Panel Lock", "Destination Lock", "System Dest. Lock"};
    // Stored type codes above 3 load as code 0, the Level Key.
    d.maxStoredCode = 3;
    // With no parked key, Button(kParkedKey) returns null; middle and right clicks are ignored as
    // well.
    d.parkedKey = false;
    d.middleRight = false;
    // SaveToPanel writes the chosen destination and level mask to all eight sub-panels, not only
    // the shown one.
    d.defaultsToAllSubPanels = true;
    d.remaps = false; // its panels keep their numbers when tables are reordered
    // No KeyUse lines: ReadKeyUse is a no-op for this page and NumberNewKeys writes every key
    // itself.
    d.keyUseLines = {};
    return d;
}

ClassicPageDescriptor MakeBrenikADescriptor()
{
    ClassicPageDescriptor d;
    d.family = "BrenikA";
    d.types = {{"Not Used", 0, "", "", KeyClass::None},
               {"Lock Key", 1, "Lock", "LOCK", KeyClass::Lock},
               {"Enable Key", 2, "Ena", "ENA", KeyClass::None},
               {"Destination Key", 3, "", "", KeyClass::Destination},
               {"Source Key", 4, "", "", KeyClass::Source},
               {"Level Key", 5, "", "", KeyClass::Level},
               {"Source Mode Toggle Key", 6, "Mode", "", KeyClass::None},
               {"Dest/Source Key", 7, "", "", KeyClass::DestSource}};
    d.keys = CBrenikAPanel::kKeys;
    d.columns = 6;
    d.copyKind = CBrenikAPanel::kKind;
    d.lockItems = {"Panel Lock", "Dest Lock", "System Dest Lock"};
    // Number values are shown and parsed in base 16.
    d.numberBase = 16;
    d.maxStoredCode = 7;
    // An address of -1 passes CheckAddress; OnInitExtras hides the address for such a panel.
    d.addressNoneAllowed = true;
    // Picking a type in the combo leaves the value at 0; only the letter shortcuts below number
    // keys one after another.
    d.autoNumberOnTypeCombo = false;
    // Letters map to type indices, e.g. 'D' makes the key a Destination Key (index 3) and 'N' a
    // Not Used key.
    d.shortcuts = {{'D', 3}, {'E', 2}, {'K', 1}, {'L', 5}, {'N', 0}, {'S', 4}};
    // The profile's "KeyUse" line gives 20 type codes for slots 0 to 19, and "KeyUse20" gives two
    // more for slots 20 and 21.
    d.keyUseLines = {{"KeyUse", 20}, {"KeyUse20", 2}};
    d.keyUseFirstSlot = {0, 20};
    d.newKeyLegend = NewKeyLegend::Name;
    // keyValue2 travels with parked keys and the keypad copy buffer, so copied Dest/Source keys
    // keep their destination.
    d.secondValueTravels = true;
    return d;
}

} // namespace

// Example: "Camera1" gives "C" plus "a1", that is "Ca1"; "VT" stays "VT".
std::string AbbreviateName(const std::string& name)
{
    if (name.size() <= 3) return name;
    return name.substr(0, 1) + name.substr(name.size() - 2);
}

// Examples: "Camera" gives "Cam\r\nera". "VT-12345" breaks after "VT" (index 2 is '-') and takes
// the last three characters, giving "VT\r\n345". "ABC-DE" gives "ABC\r\nDE" because a leading
// break in the rest is dropped.
std::string FormatShortCaption(const std::string& name)
{
    if (name.size() <= 3) return name;
    const std::string first = IsBreak(name[2]) ? name.substr(0, 2) : name.substr(0, 3);
    std::string rest;
    // Below 7 characters the rest starts at index 3, so when the first part is two characters the
    // break at index 2 is skipped.
    if (name.size() < 7) {
        rest = name.substr(3);
        if (!rest.empty() && IsBreak(rest[0])) rest.erase(0, 1);
    } else {
        rest = name.substr(name.size() - 3);
        if (IsBreak(rest[0])) rest.erase(0, 1);
    }
    return first + "\r\n" + rest;
}

// ---------------------------------------------------------------------------------------------------------------
// Brenik

const ClassicPageDescriptor& CBrenikPanel::BrenikDescriptor()
{
    // Built once, on the first call, and shared by every page of this model.
    static const ClassicPageDescriptor descriptor = MakeBrenikDescriptor();
    return descriptor;
}

CBrenikPanel::CBrenikPanel(CDaventorDoc* doc) : CClassicKeyPage(doc, BrenikDescriptor())
{
    // The type combo is disabled because Brenik keys take their type from their position, and
    // OnKeyTypeChanged ignores changes.
    typeComboEnabled = false;
}

int CBrenikPanel::ItemOfValue(ValueControl control, int value) const
{
    // Lock values are stored codes, not list items: code 5 maps to item 2, and any code outside
    // kLockCodes maps to -1.
    if (control != ValueControl::Lock) return CClassicKeyPage::ItemOfValue(control, value);
    for (int i = 0; i < 3; ++i)
        if (kLockCodes[i] == value) return i;
    return -1;
}

void CBrenikPanel::PairTexts(int n, bool source, bool destination, std::string& caption, std::string& full) const
{
    // The sides are always joined by a line break, even with both off, so the caption is never
    // empty.
    caption.clear();
    full.clear();
    // A side whose row is past the end of its table contributes no text.
    if (source && n < SourceCount()) {
        const std::string& sourceName = m_doc->Sources()[static_cast<size_t>(n)]->m_name;
        caption = AbbreviateName(sourceName);
        full = sourceName;
    }
    caption += "\n";
    full += "\r\n";
    if (destination && n < DestinationCount()) {
        const std::string& destinationName = m_doc->Destinations()[static_cast<size_t>(n)]->m_name;
        caption += AbbreviateName(destinationName);
        full += destinationName;
    }
}

void CBrenikPanel::FinishLoadedKey(KeyButton& key)
{
    const int k = key.keyIndex;
    key.background = {};
    std::string caption;
    switch (key.keyType) {
    case 3: {
        // A pair key shows pair k - 1, taken from its position rather than from the low bits of
        // its value; the source side also needs the source bit and an existing row.
        const int n = k - 1;
        const bool source = (key.keyValue & kSourceBit) && n >= 0 && n < SourceCount();
        std::string full;
        PairTexts(n, source, (key.keyValue & kDestinationBit) != 0, caption, full);
        // A pair with its source on gets the Dest/Source colour; otherwise the background stays at
        // its default.
        if (source) key.background = {128, 0, 128};
        break;
    }
    case 0:
        key.background = {0, 0, 128};
        // Level keys 17 to 24 show level k - 17 while their value is non-zero. A key whose value
        // is 0, or whose level GetLevel does not return, shows a single space so that the type
        // caption does not replace it.
        if (k >= 17 && k <= 24 && key.keyValue != 0 && m_doc && m_doc->GetLevel(k - 17))
            caption = AbbreviateName(m_doc->GetLevel(k - 17)->m_name);
        else
            caption = " ";
        break;
    case 1: {
        key.background = {128, 0, 0};
        int item = ItemOfValue(ValueControl::Lock, key.keyValue);
        // An unknown lock code is reset to 0 (Panel Lock), so the key saves a code the list can
        // show.
        if (item < 0) {
            key.keyValue = 0;
            item = 0;
        }
        caption = kLockCaptions[item];
        break;
    }
    default:
        break;
    }
    key.text = key.background.IsSystem() ? KeyColour{} : KeyColour{255, 255, 255};
    // Pair, level and lock keys always have a caption by now, so only other types, such as the
    // mode toggle key, fall back to the type's caption.
    key.caption = caption.empty() ? TypeOf(key.keyType).caption : caption;
}

void CBrenikPanel::Extras(std::vector<PageExtra>& out) const
{
    using E = PageExtra;
    // With no current key, type is -1 and every check is hidden.
    const KeyButton* key =
        currentKey >= 0 && currentKey < KeyCount() ? &keyButtons[static_cast<size_t>(currentKey)] : nullptr;
    const int type = key ? key->keyType : -1;
    const int value = key ? key->keyValue : 0;
    E source = MakeExtra(kSourceEnabled, E::Kind::Check, E::Place::Key, "sourceEnabledCheck", "Source Enabled");
    // Each side's check is shown only for pair keys whose pair number (value & 15) has a row in
    // that table; its tick follows the side's bit.
    source.visible = type == 3 && (value & 15) < SourceCount();
    source.checked = (value & kSourceBit) != 0;
    out.push_back(source);
    E destination =
        MakeExtra(kDestinationEnabled, E::Kind::Check, E::Place::Key, "destinationEnabledCheck", "Destination Enabled");
    destination.visible = type == 3 && (value & 15) < DestinationCount();
    destination.checked = (value & kDestinationBit) != 0;
    out.push_back(destination);
    E level = MakeExtra(kLevelEnabled, E::Kind::Check, E::Place::Key, "levelEnabledCheck", "Level Enabled");
    // Level keys store 1 when enabled and 0 when not.
    level.visible = type == 0;
    level.checked = value != 0;
    out.push_back(level);
}

void CBrenikPanel::SetSide(int bit, bool on)
{
    // Only pair keys change. Turning the destination on for value 36 (pair 4, source on) makes 52,
    // and the texts are rebuilt from the low bits and both side bits.
    KeyButton* key = Button(currentKey);
    if (!key || key->keyType != 3) return;
    key->keyValue = on ? key->keyValue | bit : key->keyValue & ~bit;
    std::string caption, full;
    PairTexts(key->keyValue & 15, (key->keyValue & kSourceBit) != 0, (key->keyValue & kDestinationBit) != 0, caption,
              full);
    key->caption = caption;
    // As in FinishLoadedKey, the Dest/Source colour marks an enabled source side.
    key->background = (key->keyValue & kSourceBit) ? KeyColour{128, 0, 128} : KeyColour{};
    key->text = key->background.IsSystem() ? KeyColour{} : KeyColour{255, 255, 255};
    // With automatic legends, the full names on two lines become the key's legend.
    if (autoLegend) SetLegend(*key, full);
}

void CBrenikPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    (void)item, (void)text;
    // The side checks fall through to the test below, which returns for any id other than
    // kLevelEnabled.
    if (id == kSourceEnabled) SetSide(kSourceBit, checked);
    if (id == kDestinationEnabled) SetSide(kDestinationBit, checked);
    if (id != kLevelEnabled) return;
    KeyButton* key = Button(currentKey);
    if (!key || key->keyType != 0) return;
    // The level comes from the key's position, so keys 17 to 24 give levels 0 to 7; unchecking
    // empties the caption and, with automatic legends, the legend.
    key->keyValue = checked ? 1 : 0;
    std::string full;
    const int level = key->keyIndex - 17;
    if (checked && level >= 0 && level < 8 && m_doc && m_doc->GetLevel(level)) full = m_doc->GetLevel(level)->m_name;
    key->caption = AbbreviateName(full);
    if (autoLegend) SetLegend(*key, full);
}

void CBrenikPanel::OnKeyValueChanged(ValueControl control, int item)
{
    KeyButton* key = Button(currentKey);
    // "Protected Lock" has no code this model stores; choosing it leaves the key as it was.
    if (!key || control != ValueControl::Lock || key->keyType != 1 || item < 0 || item > 2) return;
    // The list item becomes the stored code: item 1 stores 1 and item 2 stores 5.
    key->keyValue = kLockCodes[item];
    key->caption = kLockCaptions[item];
    valueSelection = item;
}

bool CBrenikPanel::OnOwnShortcut(KeyButton& key, int code)
{
    // Always reports the key as handled, so the base's '1', 'P' and 'U' handling never runs for
    // this page; '1' opens the lock list only on a lock key.
    if (code == '1' && key.keyType == 1) openedList = ValueControl::Lock;
    return true;
}

void CBrenikPanel::ReadKeyUse(CPanel& panel, const std::string& model)
{
    (void)panel, (void)model; // the layout is fixed
}

void CBrenikPanel::NumberNewKeys(CPanel& panel)
{
    // Every key is written from its position: key 0 toggles the source mode, keys 1 to 16 are
    // pairs 0 to 15, keys 17 to 20 are levels 0 to 3, and key 21 is a lock. The type codes written
    // equal the descriptor's indices.
    const int sources = SourceCount();
    const int destinations = DestinationCount();
    for (int k = 0; k < kKeys; ++k) {
        const size_t s = static_cast<size_t>(k);
        std::string& legend = panel.keyLegend[s];
        if (k == 0) {
            panel.keyType[s] = 2;
            panel.keyValue[s] = 0;
            legend = "DEST";
        } else if (k <= 16) {
            const int n = k - 1;
            panel.keyType[s] = 3;
            // A side is enabled only while its table has the row. With 10 sources and 3
            // destinations, key 5 (pair 4) stores 4 | 32 = 36, and key 2 (pair 1) stores 1 | 32 |
            // 16 = 49.
            panel.keyValue[s] = n | (n < sources ? kSourceBit : 0) | (n < destinations ? kDestinationBit : 0);
            std::string caption;
            // The full names go straight into the legend; the caption is rebuilt when the page
            // loads the key.
            PairTexts(n, n < sources, n < destinations, caption, legend);
        } else if (k <= 20) {
            panel.keyType[s] = 0;
            // Level keys start enabled; a level the document lacks gives an empty legend.
            panel.keyValue[s] = 1;
            const CLevel* level = m_doc ? m_doc->GetLevel(k - 17) : nullptr;
            legend = level ? level->m_name : "";
        } else {
            panel.keyType[s] = 1;
            panel.keyValue[s] = 0;
            legend = "LOCK";
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// BrenikA

const ClassicPageDescriptor& CBrenikAPanel::BrenikADescriptor()
{
    static const ClassicPageDescriptor descriptor = MakeBrenikADescriptor();
    return descriptor;
}

CBrenikAPanel::CBrenikAPanel(CDaventorDoc* doc) : CClassicKeyPage(doc, BrenikADescriptor()) {}

void CBrenikAPanel::OnInitExtras()
{
    // A frame's local panel has no address of its own.
    addressVisible = workingPanel.address != -1;
}

void CBrenikAPanel::DestSourceTexts(int source, int destination, std::string& caption, std::string& legend) const
{
    // Laid out like PairTexts but without side bits: an index out of range, such as -1, leaves
    // that side blank and keeps the line break.
    caption.clear();
    legend.clear();
    if (source >= 0 && source < SourceCount()) {
        const std::string& full = m_doc->Sources()[static_cast<size_t>(source)]->m_name;
        caption = AbbreviateName(full);
        legend = full;
    }
    caption += "\n";
    legend += "\r\n";
    if (destination >= 0 && destination < DestinationCount()) {
        const std::string& full = m_doc->Destinations()[static_cast<size_t>(destination)]->m_name;
        caption += AbbreviateName(full);
        legend += full;
    }
}

void CBrenikAPanel::LoadKey(KeyButton& key, int slot)
{
    // keyValue2 must be set before the base LoadKey, because that calls FinishLoadedKey, which
    // reads it for Dest/Source keys.
    key.keyValue2 = workingPanel.keyValue[static_cast<size_t>(kSecondSlot + slot)];
    CClassicKeyPage::LoadKey(key, slot);
}

void CBrenikAPanel::FinishLoadedKey(KeyButton& key)
{
    std::string caption;
    if (ClassOf(key.keyType) == KeyClass::DestSource) {
        // Halves out of range are reset to row 0, so the saved record names existing rows.
        if (key.keyValue < 0 || key.keyValue >= SourceCount()) key.keyValue = 0;
        if (key.keyValue2 < 0 || key.keyValue2 >= DestinationCount()) key.keyValue2 = 0;
        std::string legend;
        DestSourceTexts(key.keyValue, key.keyValue2, caption, legend);
    } else {
        // The common caption resets values out of range; this model shows the name in its own short form.
        if (!CClassicKeyPage::LoadedCaption(key).empty()) {
            // LoadedCaption returns text for a level key only when GetLevel finds the level, so
            // the lookup here finds it too.
            const bool level = ClassOf(key.keyType) == KeyClass::Level;
            caption = FormatShortCaption(level ? m_doc->GetLevel(key.keyValue)->m_name
                                               : ItemText(ControlOf(key.keyType), key.keyValue));
        }
    }
    SetColours(key);
    key.caption = caption.empty() ? TypeOf(key.keyType).caption : caption;
}

std::optional<std::string> CBrenikAPanel::LegendFromText(const KeyButton& key, const std::string& text,
                                                         bool fromCombo) const
{
    (void)key, (void)fromCombo;
    // Legends take the same two-line short form as captions for every type, so with automatic
    // legends a chosen value always replaces the legend.
    return FormatShortCaption(text);
}

std::string CBrenikAPanel::CaptionFromText(const KeyButton& key, const std::string& text) const
{
    (void)key;
    return FormatShortCaption(text);
}

void CBrenikAPanel::ShowKey(KeyButton& key)
{
    // Keys other than Dest/Source go through the base ShowKey. Its single value text would cover
    // only one half of a Dest/Source key, so those are handled here.
    if (ClassOf(key.keyType) != KeyClass::DestSource) {
        CClassicKeyPage::ShowKey(key);
        return;
    }
    SetColours(key);
    ShowValueControls(key);
    std::string caption, legend;
    DestSourceTexts(key.keyValue, key.keyValue2, caption, legend);
    key.caption = caption;
    if (autoLegend) SetLegend(key, legend);
}

void CBrenikAPanel::ChangeType(KeyButton& key, int index, bool byShortcut)
{
    // The type combo starts a key afresh; a shortcut keeps its second value.
    if (!byShortcut) key.keyValue2 = 0;
    CClassicKeyPage::ChangeType(key, index, byShortcut);
}

void CBrenikAPanel::ValueChosen(KeyButton& key, ValueControl control, const std::string& text)
{
    if (ClassOf(key.keyType) == KeyClass::DestSource) {
        // The base has already stored the chosen item in keyValue, or in keyValue2 for a
        // destination; ShowKey rebuilds both halves' texts from them.
        ShowKey(key);
        return;
    }
    CClassicKeyPage::ValueChosen(key, control, text);
}

void CBrenikAPanel::PasteParkedKey()
{
    // The base has copied the parked key into the current key and may have advanced it.
    CClassicKeyPage::PasteParkedKey();
    KeyButton& parked = parkedKey;
    const KeyClass cls = ClassOf(parked.keyType);
    // Parked source and destination keys take this model's short caption for their value.
    if (cls == KeyClass::Source || cls == KeyClass::Destination) {
        const std::string text = ItemText(ControlOf(parked.keyType), parked.keyValue);
        if (!text.empty()) parked.caption = FormatShortCaption(text);
    } else if (cls == KeyClass::DestSource) {
        // Parked Dest/Source keys step both halves, each stopping at its table's last row, so
        // repeated pastes fill consecutive pairs: with ten rows each, source 3 and destination 9
        // become 4 and 9.
        if (parked.keyValue < SourceCount() - 1) ++parked.keyValue;
        if (parked.keyValue2 < DestinationCount() - 1) ++parked.keyValue2;
        DestSourceTexts(parked.keyValue, parked.keyValue2, parked.caption, parked.keyLegend);
    }
}

void CBrenikAPanel::RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                              int defaultValue)
{
    // The base handles Source and Destination keys; this loop adds the matching half of each
    // Dest/Source key.
    CClassicKeyPage::RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
    if (!targetPanel) return;
    CPanel& panel = *targetPanel;
    // The record must hold the second-value slots 22 to 43 before they are touched.
    if (panel.keyValue.size() < static_cast<size_t>(kSecondSlot + kKeys)) return;
    for (int k = 0; k < kKeys; ++k) {
        const size_t s = static_cast<size_t>(k);
        if (ClassOfCode(panel.keyType[s]) != KeyClass::DestSource) continue;
        // A half whose record is gone takes the whole key with it, or the default row, as any other key.
        int& row = isSource ? panel.keyValue[s] : panel.keyValue[static_cast<size_t>(kSecondSlot + k)];
        RemapValue(row, panel.keyType[s], map, clearType, defaultValue);
    }
}

void CBrenikAPanel::SaveExtras()
{
    // keyValue2 of key k goes to slot 22 + k; SaveToPanel runs this after StoreKeysToPanel.
    for (int k = 0; k < kKeys; ++k)
        workingPanel.keyValue[static_cast<size_t>(kSecondSlot + k)] = keyButtons[static_cast<size_t>(k)].keyValue2;
    // The slots of the second values hold no key of their own.
    for (int s = kSecondSlot; s < kSecondSlot + kKeys; ++s) {
        workingPanel.keyType[static_cast<size_t>(s)] = 0;
        workingPanel.keyLegend[static_cast<size_t>(s)].clear();
    }
}

void CBrenikAPanel::NumberNewKeys(CPanel& panel)
{
    const int sources = SourceCount();
    const int destinations = DestinationCount();
    // Source and Dest/Source keys share one source counter, and Destination and Dest/Source keys
    // share one destination counter. For types Source then Dest/Source, the first key gets source
    // 0 and the second gets source 1 with destination 0.
    int source = 0, destination = 0, level = 0;
    for (int k = 0; k < kKeys; ++k) {
        const size_t s = static_cast<size_t>(k);
        // type holds the stored code read from the KeyUse lines; keys whose rows run out are set
        // to code 0, Not Used.
        int& type = panel.keyType[s];
        panel.keyValue[s] = 0;
        // Both halves start at 0, so unnumbered keys carry no old rows.
        panel.keyValue[static_cast<size_t>(kSecondSlot + k)] = 0;
        std::string& legend = panel.keyLegend[s];
        const KeyClass cls = ClassOfCode(type);
        if (cls == KeyClass::Source || cls == KeyClass::Destination) {
            int& counter = cls == KeyClass::Source ? source : destination;
            if (counter < (cls == KeyClass::Source ? sources : destinations)) {
                legend = NameForNewKey(cls, counter);
                panel.keyValue[s] = counter++;
            } else {
                type = 0;
            }
        } else if (cls == KeyClass::Level) {
            // Levels are numbered from 0 and stop at the first level not in use: if level 1 is
            // disabled, every level key after the first becomes Not Used.
            if (level < CDaventorDoc::kLevelCount && LevelInUse(level)) {
                legend = NameForNewKey(cls, level);
                panel.keyValue[s] = level++;
            } else {
                type = 0;
            }
        } else if (cls == KeyClass::DestSource) {
            legend.clear();
            // A Dest/Source key with no source left becomes Not Used but still takes the next
            // destination.
            if (source < sources) {
                legend = NameForNewKey(KeyClass::Source, source);
                panel.keyValue[s] = source++;
            } else {
                type = 0;
            }
            if (destination < destinations) {
                legend += "\r\n" + NameForNewKey(KeyClass::Destination, destination);
                panel.keyValue[static_cast<size_t>(kSecondSlot + k)] = destination++;
            }
        } else {
            // Other types get their type's automatic legend, looked up by index from the stored
            // code.
            legend = TypeOf(IndexOfCode(type)).autoLegend;
        }
    }
}

} // namespace panels

/*
 * A key page driven by a ClassicPageDescriptor. Its types list pairs a list index, kept in
 * KeyButton::keyType, with the code the record stores, and its flags choose where values live and
 * how keys are numbered, captioned and remapped. OnInitDialog copies the target panel into
 * workingPanel, builds the value lists from the document and loads each key through LoadKey and
 * FinishLoadedKey; the editing handlers then change KeyButtons and the shared selection state of
 * the current key. OnKillActive stores keys into workingPanel, and SaveToPanel adds the panel
 * fields and SaveExtras before copying into the target. InitNewPanel, the remap methods and the
 * scroll-range helpers work on the target panel without the window.
 */
#include "panels/ClassicKeyPage.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "util/Legends.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cctype>
#include <span>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

const KeyColour kWhite{255, 255, 255};

KeyColour ClassColour(KeyClass cls)
{
    // Background colour per key class; classes without an entry get the default colour.
    switch (cls) {
    case KeyClass::Source:
    case KeyClass::SourceScroll:
        return {0, 128, 128};
    case KeyClass::Destination:
    case KeyClass::DestinationScroll:
        return {0, 128, 0};
    case KeyClass::Level:
        return {0, 0, 128};
    case KeyClass::Lock:
    case KeyClass::LockNumber:
    case KeyClass::PanelLock:
        return {128, 0, 0};
    case KeyClass::Menu:
    case KeyClass::LastMenu:
        return {128, 128, 0};
    case KeyClass::DestSource:
        return {128, 0, 128};
    default:
        return {};
    }
}

} // namespace

// Reads up to `fields` codes of at most `width` characters each, sign included, into
// types[first...]. Reading stops at a field without digits, a missing comma or a slot past the end
// of types.
void ReadKeyUseLine(const std::string& line, std::vector<int>& types, int first, int fields, int width)
{
    size_t pos = 0;
    for (int field = 0; field < fields; ++field) {
        const int slot = first + field;
        if (slot < 0 || static_cast<size_t>(slot) >= types.size()) return;
        while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos])))
            ++pos;
        int used = 0;
        int sign = 1;
        if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
            sign = line[pos] == '-' ? -1 : 1;
            ++pos;
            ++used;
        }
        int value = 0;
        int digits = 0;
        while (used < width && pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos]))) {
            value = value * 10 + (line[pos] - '0');
            ++pos;
            ++used;
            ++digits;
        }
        if (digits == 0) return;
        types[static_cast<size_t>(slot)] = sign * value;
        if (pos >= line.size() || line[pos] != ',') return;
        ++pos;
    }
}

CClassicKeyPage::CClassicKeyPage(CDaventorDoc* doc, const ClassicPageDescriptor& descriptor)
    : CPanelPage(doc), m_descriptor(descriptor)
{
    // One button per descriptor key, each knowing its own index; a negative key count gives none.
    keyButtons.resize(static_cast<size_t>(std::max(0, m_descriptor.keys)));
    for (size_t k = 0; k < keyButtons.size(); ++k)
        keyButtons[k].keyIndex = static_cast<int>(k);
    int maxCode = 0;
    for (const ClassicKeyType& type : m_descriptor.types)
        maxCode = std::max(maxCode, type.code);
    // The table spans codes 0 to the largest code, and codes with no type map to index 0.
    m_indexOfCode.assign(static_cast<size_t>(maxCode + 1), 0);
    // The first item of a code wins when a list names a code twice.
    for (size_t i = m_descriptor.types.size(); i-- > 0;)
        if (m_descriptor.types[i].code >= 0)
            m_indexOfCode[static_cast<size_t>(m_descriptor.types[i].code)] = static_cast<int>(i);
    // The router version later decides whether Protected Lock is offered.
    m_generation = doc ? doc->GetRouterVersion() : CDaventorDoc::kDefaultRouterVersion;
}

// ---------------------------------------------------------------------------------------------------------------
// Types and items

const ClassicKeyType& CClassicKeyPage::TypeOf(int index) const
{
    static const ClassicKeyType kNone;
    // Indices out of range get a default type, so callers never index past the list.
    if (index < 0 || static_cast<size_t>(index) >= m_descriptor.types.size()) return kNone;
    return m_descriptor.types[static_cast<size_t>(index)];
}

KeyClass CClassicKeyPage::ClassOf(int index) const
{
    return TypeOf(index).keyClass;
}

int CClassicKeyPage::CodeOf(int index) const
{
    return TypeOf(index).code;
}

int CClassicKeyPage::IndexOfCode(int code) const
{
    // Unknown or negative codes load as the first type.
    if (code < 0 || static_cast<size_t>(code) >= m_indexOfCode.size()) return 0;
    return m_indexOfCode[static_cast<size_t>(code)];
}

int CClassicKeyPage::ListItemOf(int index) const
{
    // A negative listedTypes lists every type; otherwise only the first listedTypes indices appear
    // in the list, and later ones give -1.
    const int listed = m_descriptor.listedTypes < 0
                           ? static_cast<int>(m_descriptor.types.size())
                           : std::min(m_descriptor.listedTypes, static_cast<int>(m_descriptor.types.size()));
    return index >= 0 && index < listed ? index : -1;
}

KeyClass CClassicKeyPage::ClassOfCode(int code) const
{
    return ClassOf(IndexOfCode(code));
}

ValueControl CClassicKeyPage::ControlOf(int index) const
{
    switch (ClassOf(index)) {
    case KeyClass::Source:
        return ValueControl::Source;
    case KeyClass::Destination:
        return ValueControl::Destination;
    case KeyClass::Level:
        return ValueControl::Level;
    case KeyClass::Lock:
        return ValueControl::Lock;
    case KeyClass::LockNumber:
    case KeyClass::Number:
        return ValueControl::Number;
    case KeyClass::Menu:
        return ValueControl::Menu;
    case KeyClass::Salvo:
        return ValueControl::Salvo;
    case KeyClass::DestSource:
        return ValueControl::DestSource;
    case KeyClass::SourceScroll:
    case KeyClass::DestinationScroll:
        return ValueControl::Scroll;
    case KeyClass::String:
    case KeyClass::StringCharacter:
        return ValueControl::Text;
    default:
        return ValueControl::None;
    }
}

KeyButton* CClassicKeyPage::Button(int key)
{
    // The parked key can be reached only on models that have one.
    if (key == kParkedKey) return m_descriptor.parkedKey ? &parkedKey : nullptr;
    if (key < 0 || key >= KeyCount()) return nullptr;
    return &keyButtons[static_cast<size_t>(key)];
}

bool CClassicKeyPage::IsAcceptedPasteKind(int kind) const
{
    // Without a pasteKinds list, a page pastes only buffers copied from its own kind.
    if (m_descriptor.pasteKinds.empty()) return kind == m_descriptor.copyKind;
    return std::find(m_descriptor.pasteKinds.begin(), m_descriptor.pasteKinds.end(), kind) !=
           m_descriptor.pasteKinds.end();
}

int CClassicKeyPage::SourceCount() const
{
    return m_doc ? static_cast<int>(m_doc->Sources().size()) : 0;
}

int CClassicKeyPage::DestinationCount() const
{
    return m_doc ? static_cast<int>(m_doc->Destinations().size()) : 0;
}

bool CClassicKeyPage::LevelInUse(int n) const
{
    const CLevel* level = m_doc && n >= 0 && n < CDaventorDoc::kLevelCount ? m_doc->GetLevel(n) : nullptr;
    return level && level->m_enabled;
}

const std::vector<std::string>& CClassicKeyPage::Items(ValueControl control) const
{
    switch (control) {
    case ValueControl::Source:
        return m_sources;
    case ValueControl::Destination:
        return m_destinations;
    case ValueControl::Level:
        return m_levels;
    case ValueControl::Lock:
        return m_lockItems;
    case ValueControl::Salvo:
        return m_salvoItems;
    default:
        return m_empty;
    }
}

int CClassicKeyPage::ItemOfValue(ValueControl control, int value) const
{
    if (control == ValueControl::Level) {
        // Level values are level numbers, but the list holds only levels in use: with levels 0, 2
        // and 5 in use, value 5 is item 2 and value 1 has no item.
        auto it = std::find(m_levelNumbers.begin(), m_levelNumbers.end(), value);
        return it == m_levelNumbers.end() ? -1 : static_cast<int>(it - m_levelNumbers.begin());
    }
    const int count = static_cast<int>(Items(control).size());
    // For other lists the value is the item index itself.
    return value >= 0 && value < count ? value : -1;
}

std::string CClassicKeyPage::ItemText(ValueControl control, int value) const
{
    const int item = ItemOfValue(control, value);
    if (item < 0) return {};
    return Items(control)[static_cast<size_t>(item)];
}

std::string CClassicKeyPage::Wrapped(std::string text) const
{
    WrapNameToWidth(text, static_cast<std::uint8_t>(m_descriptor.captionWidth));
    return text;
}

// ---------------------------------------------------------------------------------------------------------------
// Window time

void CClassicKeyPage::OnInitDialog()
{
    // Editing works on a copy; the target changes only in SaveToPanel.
    if (targetPanel) workingPanel.CopyFrom(*targetPanel);

    m_lockItems = m_descriptor.lockItems;
    const int from = m_descriptor.protectedLockFrom;
    // Protected Lock is offered from router version protectedLockFrom on, or at exactly that
    // version when protectedLockOnlyAt is set; a value of 0 or less never offers it.
    if (from > 0 && (m_descriptor.protectedLockOnlyAt ? m_generation == from : m_generation >= from))
        m_lockItems.push_back("Protected Lock");
    m_salvoItems.clear();
    // The salvo list always has kSalvoItems entries, and an unnamed or missing salvo shows as
    // "Salvo n" counting from 1.
    for (int g = 0; g < kSalvoItems; ++g) {
        const bool named = m_doc && static_cast<size_t>(g) < m_doc->Salvos().size() &&
                           !m_doc->Salvos()[static_cast<size_t>(g)]->m_name.empty();
        m_salvoItems.push_back(named ? m_doc->Salvos()[static_cast<size_t>(g)]->m_name
                                     : "Salvo " + std::to_string(g + 1));
    }
    m_levels.clear();
    m_levelNumbers.clear();
    m_sources.clear();
    m_destinations.clear();
    if (m_doc) {
        // The level list and m_levelNumbers are built in step, so item positions and level numbers
        // translate both ways.
        for (int n = 0; n < CDaventorDoc::kLevelCount; ++n)
            if (LevelInUse(n)) {
                m_levels.push_back(m_doc->GetLevel(n)->m_name);
                m_levelNumbers.push_back(n);
            }
        for (const auto& source : m_doc->Sources())
            m_sources.push_back(source->m_name);
        for (const auto& destination : m_doc->Destinations())
            m_destinations.push_back(destination->m_name);
    }
    // -1 makes the first shortcut numbering start at row 0.
    lastSource = lastDestination = lastLevel = lastMenu = -1;
    autoLegend = true;

    // Subclasses prepare their own state before keys load, since their FinishLoadedKey may need
    // it.
    OnInitExtras();
    LoadKeys();

    name = workingPanel.name;
    description = workingPanel.description;
    hemlinAddress = workingPanel.address;
    subPanelIndex = 0;
    // The controls show sub-panel 0's defaults first.
    destinationSelection = workingPanel.subpanelDestination[0];
    levelMask = workingPanel.subpanelLevels[0];
    showBreakaway = workingPanel.showBreakaway != 0;
    const KeypadCopyBuffer* buffer = m_doc ? &m_doc->m_keypadCopyBuffer : nullptr;
    pasteEnabled =
        buffer && (!m_descriptor.pasteNeedsCount || buffer->keyCount != 0) && IsAcceptedPasteKind(buffer->typeCode);
    UpdateSubPanelControls();
    // currentKey is cleared first, so focusing key 0 finds no previous key to release.
    currentKey = -1;
    OnKeySetFocus(0);
    // Key 0 is chosen, but the check waits for a key button to take the focus in the window.
    if (m_descriptor.autoLegendAfterFocus) autoLegendEnabled = false;
}

void CClassicKeyPage::UpdateSubPanelControls()
{
    const int from = m_descriptor.subPanelFromCode;
    if (from < 0) {
        subPanelVisible = false;
        return;
    }
    // A negative subPanelFromCode hides the sub-panel controls and 0 always shows them; any other
    // value shows them once some key's stored code reaches it.
    bool inUse = from == 0;
    for (const KeyButton& key : keyButtons)
        inUse = inUse || CodeOf(key.keyType) >= from;
    subPanelVisible = inUse;
}

void CClassicKeyPage::LoadKeys()
{
    for (int k = 0; k < KeyCount(); ++k) {
        KeyButton& key = keyButtons[static_cast<size_t>(k)];
        key.keyIndex = k;
        const int slot = SlotOfKey(k);
        // Keys whose slot falls outside the record keep their button state.
        if (slot >= 0 && slot < CPanel::kKeySlots) LoadKey(key, slot);
    }
}

void CClassicKeyPage::LoadKey(KeyButton& key, int slot)
{
    const size_t s = static_cast<size_t>(slot);
    int code = workingPanel.keyType[s];
    // A stored code outside 0 to maxStoredCode loads as code 0.
    if (code < 0 || code > m_descriptor.maxStoredCode) code = 0;
    key.keyType = IndexOfCode(code);
    // Models with valueInValue2 keep the value in keyValue2 and also load a key text.
    key.keyValue = m_descriptor.valueInValue2 ? workingPanel.keyValue2[s] : workingPanel.keyValue[s];
    if (m_descriptor.valueInValue2) key.keyText = workingPanel.keyText[s];
    key.keyLegend = LoadedLegend(workingPanel.keyLegend[s]);
    FinishLoadedKey(key);
}

void CClassicKeyPage::FinishLoadedKey(KeyButton& key)
{
    // LoadedCaption runs first because it may reset a value that is out of range.
    const std::string caption = LoadedCaption(key);
    SetColours(key);
    key.caption = caption.empty() ? TypeOf(key.keyType).caption : caption;
}

std::string CClassicKeyPage::LoadedCaption(KeyButton& key)
{
    const ValueControl control = ControlOf(key.keyType);
    switch (ClassOf(key.keyType)) {
    case KeyClass::Source:
    case KeyClass::Destination:
        // A source or destination value outside its table is reset to row 0 with no caption, so
        // the type's caption shows.
        if (key.keyValue >= 0 && key.keyValue < static_cast<int>(Items(control).size()))
            return Wrapped(Items(control)[static_cast<size_t>(key.keyValue)]);
        key.keyValue = 0;
        return {};
    case KeyClass::Level:
        // Level values are checked against the level count rather than the in-use list; the
        // caption needs only that GetLevel returns the level.
        if (key.keyValue >= 0 && key.keyValue < CDaventorDoc::kLevelCount) {
            const CLevel* level = m_doc ? m_doc->GetLevel(key.keyValue) : nullptr;
            return level ? Wrapped(level->m_name) : std::string();
        }
        key.keyValue = 0;
        return {};
    case KeyClass::Lock:
    case KeyClass::Menu:
    case KeyClass::Salvo: {
        // Lock, menu and salvo keys keep their value even when it has no item; only the caption
        // stays empty.
        const std::string text = ItemText(control, key.keyValue);
        return text.empty() ? text : Wrapped(text);
    }
    case KeyClass::PresetText: {
        // Preset text keys show their legend on one line, wrapped to the caption width.
        std::string flat = key.keyLegend;
        FlattenButtonText(flat);
        return Wrapped(flat);
    }
    default:
        return {};
    }
}

void CClassicKeyPage::SetColours(KeyButton& key) const
{
    const ClassicKeyType& type = TypeOf(key.keyType);
    // A type's own colour overrides its class colour, and the text is white on any non-system
    // background.
    key.background = type.colour ? *type.colour : ClassColour(type.keyClass);
    key.text = key.background.IsSystem() ? KeyColour{} : kWhite;
}

std::string CClassicKeyPage::ShowValueControls(KeyButton& key)
{
    // Sets the controls for the key and returns the text of its value, which ShowKey turns into
    // caption and legend.
    legendText = key.keyLegend;
    shownControl = ControlOf(key.keyType);
    valueSelection = secondSelection = -1;
    keyTextValue = key.keyText;
    characterShown = ClassOf(key.keyType) == KeyClass::StringCharacter;
    // The character box shows only codes 33 to 255, so a space (32) shows as empty.
    characterText = characterShown && key.keyValue > 32 && key.keyValue < 256
                        ? std::string(1, static_cast<char>(key.keyValue))
                        : std::string();
    switch (shownControl) {
    case ValueControl::Number:
        numberText = key.keyValue >= 0 ? std::to_string(key.keyValue) : "";
        // On base-16 models the number box shows the value in hex.
        if (m_descriptor.numberBase == 16 && key.keyValue >= 0) numberText = FormatInBase(key.keyValue, 16);
        return {};
    case ValueControl::DestSource:
        // Dest/Source keys select both lists and return no text, so the base ShowKey falls back to
        // the type's caption.
        valueSelection = ItemOfValue(ValueControl::Source, key.keyValue);
        secondSelection = ItemOfValue(ValueControl::Destination, key.keyValue2);
        return {};
    case ValueControl::None:
    case ValueControl::Scroll:
    case ValueControl::Text:
        break;
    default:
        valueSelection = ItemOfValue(shownControl, key.keyValue);
        break;
    }
    // For None, Scroll and Text controls ItemText finds no item, so those keys return empty text
    // unless they are preset text keys.
    if (ClassOf(key.keyType) == KeyClass::PresetText) return key.keyLegend;
    return ItemText(shownControl, key.keyValue);
}

std::optional<std::string> CClassicKeyPage::LegendFromText(const KeyButton& key, const std::string& text,
                                                           bool fromCombo) const
{
    std::string legend = text;
    // The centred style applies to every key class.
    if (m_descriptor.legendStyle == LegendStyle::Centred) {
        CentreNameOnTwoLines(legend);
        return legend;
    }
    // nullopt leaves the legend as it is. Level keys never rewrite it, source and destination keys
    // do so only from the combo when comboLegendForSourceDestination is set, and lock keys take
    // the wrapped item from the combo. Every other text is split at its break.
    switch (ClassOf(key.keyType)) {
    case KeyClass::Source:
    case KeyClass::Destination:
        if (fromCombo && m_descriptor.comboLegendForSourceDestination) return Wrapped(text);
        return std::nullopt;
    case KeyClass::Level:
        return std::nullopt;
    case KeyClass::Lock:
        if (fromCombo) return Wrapped(text);
        break;
    default:
        break;
    }
    SplitNameAtBreak(legend);
    return legend;
}

std::string CClassicKeyPage::CaptionFromText(const KeyButton& key, const std::string& text) const
{
    (void)key;
    return Wrapped(text);
}

void CClassicKeyPage::SetLegend(KeyButton& key, const std::string& legend)
{
    key.keyLegend = legend;
    // The legend box changes only when the key is the one shown.
    if (Button(currentKey) == &key && legendText != legend) legendText = legend;
}

void CClassicKeyPage::ShowKey(KeyButton& key)
{
    SetColours(key);
    const std::string text = ShowValueControls(key);
    // Without value text the key falls back to its type's caption and, with automatic legends, its
    // automatic legend.
    if (!text.empty()) {
        if (autoLegend)
            if (std::optional<std::string> legend = LegendFromText(key, text, false)) SetLegend(key, *legend);
        key.caption = CaptionFromText(key, text);
    } else {
        key.caption = TypeOf(key.keyType).caption;
        if (autoLegend) SetLegend(key, TypeOf(key.keyType).autoLegend);
    }
    // The key's type may have changed, which can show or hide the sub-panel controls.
    UpdateSubPanelControls();
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void CClassicKeyPage::OnKeySetFocus(int key)
{
    KeyButton* button = Button(key);
    // The parked key and invalid indices never take the focus.
    if (!button || key == kParkedKey) return;
    if (KeyButton* old = Button(currentKey)) old->pushed = false;
    currentKey = key;
    focusedKey = key;
    button->pushed = true;
    typeSelection = button->keyType;
    autoLegendEnabled = true;
    ShowValueControls(*button);
}

void CClassicKeyPage::ChangeType(KeyButton& key, int index, bool byShortcut)
{
    // Invalid indices leave the key untouched.
    if (index < 0 || static_cast<size_t>(index) >= m_descriptor.types.size()) return;
    key.keyType = index;
    // The value always restarts at 0, and the numbering below may replace it.
    key.keyValue = 0;
    if (m_descriptor.typeChangeClearsLegend) key.keyLegend.clear();
    typeSelection = index;
    // Shortcuts, and the combo where autoNumberOnTypeCombo is set, give the row after the last one
    // used. With lastSource 1 and 4 sources the key gets source 2 and lastSource becomes 2; once
    // the table is used up the value stays 0 and the counter stops.
    if (byShortcut || m_descriptor.autoNumberOnTypeCombo) {
        const ValueControl control = ControlOf(index);
        auto next = [&](int& last) {
            if (last + 1 < static_cast<int>(Items(control).size())) key.keyValue = ++last;
        };
        if (control == ValueControl::Source) next(lastSource);
        if (control == ValueControl::Destination) next(lastDestination);
        if (control == ValueControl::Menu) next(lastMenu);
        if (control == ValueControl::Level) {
            // Levels are numbered by the level, skipping the ones not in use.
            for (int n : m_levelNumbers)
                if (n > lastLevel) {
                    // Example: with levels 0, 2 and 5 in use and lastLevel 0, the key gets level
                    // 2; with none above lastLevel the value stays 0.
                    key.keyValue = lastLevel = n;
                    break;
                }
        }
    }
    ShowKey(key);
}

void CClassicKeyPage::OnKeyTypeChanged(int index)
{
    RestoreDroppedCombo();
    KeyButton* key = Button(currentKey);
    // Choosing the key's own type again keeps its value and legend.
    if (!key || index == key->keyType) return;
    ChangeType(*key, index, false);
}

void CClassicKeyPage::OnKeyPressed(int key, int code)
{
    OnKeySetFocus(key);
    KeyButton* button = Button(currentKey);
    // Stops when the focus did not move to the pressed key, as with the parked key.
    if (!button || currentKey != key) return;
    for (const auto& [shortcut, index] : m_descriptor.shortcuts)
        if (shortcut == code) {
            // A shortcut for the key's current type does nothing unless shortcutOnSameType is set,
            // in which case the key is numbered again.
            if (index != button->keyType || m_descriptor.shortcutOnSameType) ChangeType(*button, index, true);
            return;
        }
    // A subclass may claim the key code before the common shortcuts run.
    if (OnOwnShortcut(*button, code)) return;
    switch (code) {
    case '1': {
        const ValueControl control = ControlOf(button->keyType);
        // '1' opens the key's value list, or focuses the text box for text keys; Dest/Source keys
        // open their source list, and number, scroll and plain keys open nothing.
        if (control == ValueControl::Text)
            focusedControl = ValueControl::Text;
        else if (control == ValueControl::DestSource)
            openedList = ValueControl::Source;
        else if (control != ValueControl::None && control != ValueControl::Number && control != ValueControl::Scroll)
            openedList = control;
        break;
    }
    case 'P':
        if (m_descriptor.parkedKey) ParkKey();
        break;
    case 'U':
        if (m_descriptor.parkedKey) PasteParkedKey();
        break;
    default:
        break;
    }
}

void CClassicKeyPage::OnMiddlePressed(int key)
{
    if (!m_descriptor.middleRight) return;
    // The type combo drops only for the current key, and only once until RestoreDroppedCombo.
    if (key != currentKey || !Button(key) || typeDropped) return;
    RestoreDroppedCombo();
    typeDropped = true;
    droppedUnderKey = m_descriptor.dropUnderKey ? key : -1;
}

void CClassicKeyPage::OnRightPressed(int key)
{
    KeyButton* button = Button(key);
    if (!m_descriptor.middleRight || key != currentKey || !button) return;
    ValueControl control = ControlOf(button->keyType);
    // Number and text values are edited in their boxes, and scroll keys open the list editor
    // instead of a combo.
    if (control == ValueControl::Number || control == ValueControl::Text) {
        focusedControl = control;
        return;
    }
    if (control == ValueControl::Scroll) {
        OnEditScroll();
        return;
    }
    if (control == ValueControl::DestSource) control = ValueControl::Source;
    // A second right click on a list already dropped does nothing, unless the type combo is also
    // marked dropped.
    if (control == ValueControl::None || (droppedValue == control && !typeDropped)) return;
    RestoreDroppedCombo();
    droppedValue = control;
    droppedUnderKey = m_descriptor.dropUnderKey ? key : -1;
}

void CClassicKeyPage::RestoreDroppedCombo()
{
    typeDropped = false;
    droppedValue = ValueControl::None;
    droppedExtra = 0;
    droppedUnderKey = -1;
}

void CClassicKeyPage::OnKeyValueChanged(ValueControl control, int item)
{
    RestoreDroppedCombo();
    KeyButton* key = Button(currentKey);
    if (!key) return;
    const std::vector<std::string>& items = Items(control);
    int value = item;
    // Level items are translated to level numbers; an item outside the list stores -1.
    if (control == ValueControl::Level)
        value = item >= 0 && item < static_cast<int>(m_levelNumbers.size()) ? m_levelNumbers[static_cast<size_t>(item)]
                                                                            : -1;
    // On a Dest/Source key, the destination list writes the second value and its own selection.
    const bool second = ClassOf(key->keyType) == KeyClass::DestSource && control == ValueControl::Destination;
    if (second) {
        key->keyValue2 = value;
        secondSelection = item;
    } else {
        key->keyValue = value;
        valueSelection = item;
    }
    // The last values feed ChangeType's numbering, so the next shortcut continues after the value
    // just chosen.
    if (control == ValueControl::Source) lastSource = value;
    if (control == ValueControl::Destination) lastDestination = value;
    if (control == ValueControl::Level) lastLevel = value;
    if (control == ValueControl::Menu) lastMenu = value;
    const std::string text =
        item >= 0 && item < static_cast<int>(items.size()) ? items[static_cast<size_t>(item)] : std::string();
    ValueChosen(*key, control, text);
}

void CClassicKeyPage::ValueChosen(KeyButton& key, ValueControl control, const std::string& text)
{
    (void)control;
    // fromCombo is true here, unlike in ShowKey, so the combo-only legend rules of LegendFromText
    // apply.
    if (autoLegend)
        if (std::optional<std::string> legend = LegendFromText(key, text, true)) SetLegend(key, *legend);
    key.caption = CaptionFromText(key, text);
}

void CClassicKeyPage::OnNumberChanged(const std::string& text)
{
    numberText = text;
    if (KeyButton* key = Button(currentKey))
        key->keyValue = m_descriptor.numberBase == 16 ? (text.empty() ? -1 : ParseNumberOr(text, -1, 16))
                                                      : ParseDecimalOr(text, -1);
}

void CClassicKeyPage::OnAddressChanged(const std::string& text)
{
    // The address is entered in hex, and empty text stores -1, which CheckAddress accepts only
    // where addressNoneAllowed is set.
    hemlinAddress = text.empty() ? -1 : ParseNumberOr(text, -1, 16);
}

void CClassicKeyPage::OnLegendChanged(const std::string& text)
{
    legendText = text;
    KeyButton* key = Button(currentKey);
    if (!key) return;
    key->keyLegend = text;
    // Preset text keys show their legend, so their caption follows each edit.
    if (ClassOf(key->keyType) == KeyClass::PresetText) {
        std::string flat = text;
        FlattenButtonText(flat);
        key->caption = Wrapped(flat);
    }
}

void CClassicKeyPage::OnKeyTextChanged(const std::string& text)
{
    keyTextValue = text;
    KeyButton* key = Button(currentKey);
    if (!key) return;
    key->keyText = text;
    TextChosen(*key);
}

void CClassicKeyPage::OnCharacterChanged(const std::string& text)
{
    characterText = text;
    KeyButton* key = Button(currentKey);
    if (!key) return;
    // An empty box stores the code of a space; otherwise the first character's code as an unsigned
    // byte, 0 to 255.
    key->keyValue = text.empty() ? ' ' : static_cast<unsigned char>(text[0]);
    TextChosen(*key);
}

void CClassicKeyPage::TextChosen(KeyButton& key)
{
    // The caption shows at most the first four characters of the key text.
    key.caption = key.keyText.substr(0, 4);
}

void CClassicKeyPage::OnEditScroll()
{
    KeyButton* key = Button(currentKey);
    if (!key || ControlOf(key->keyType) != ValueControl::Scroll) return;
    // Records a request for the scroll editor: the key, whether it lists destinations, and the
    // entries to edit.
    scrollRequest = {currentKey, ClassOf(key->keyType) == KeyClass::DestinationScroll, ScrollEntries()};
}

void CClassicKeyPage::OnScrollEdited(int key, const std::string& list)
{
    if (KeyButton* button = Button(key)) button->keyText = list;
}

void CClassicKeyPage::ParkKey()
{
    KeyButton* key = Button(currentKey);
    if (!key) return;
    parkedKey.keyType = key->keyType;
    parkedKey.keyValue = key->keyValue;
    parkedKey.keyText = key->keyText;
    // The second value is copied only on models that keep one.
    if (m_descriptor.secondValueTravels) parkedKey.keyValue2 = key->keyValue2;
    parkedKey.keyLegend = key->keyLegend;
    parkedKey.background = key->background;
    parkedKey.text = key->text;
    parkedKey.caption = key->caption;
    focusedKey = currentKey;
}

void CClassicKeyPage::PasteParkedKey()
{
    KeyButton* key = Button(currentKey);
    if (!key) return;
    key->keyType = parkedKey.keyType;
    key->keyValue = parkedKey.keyValue;
    key->keyText = parkedKey.keyText;
    if (m_descriptor.secondValueTravels) key->keyValue2 = parkedKey.keyValue2;
    key->keyLegend = parkedKey.keyLegend;
    typeSelection = key->keyType;
    // ShowKey rebuilds colours and caption rather than copying them from the parked key.
    ShowKey(*key);
    // With parkedKeyAdvances, each paste moves the parked key on to the next row.
    if (m_descriptor.parkedKeyAdvances) AdvanceParkedKey();
}

void CClassicKeyPage::AdvanceParkedKey()
{
    // Repeated presses number consecutive keys.
    const ValueControl control = ControlOf(parkedKey.keyType);
    int& v = parkedKey.keyValue;
    if (control == ValueControl::Source || control == ValueControl::Destination) {
        const int count = static_cast<int>(Items(control).size());
        // Stops at the last row: with 8 sources the parked key stays on source 7.
        if (v < count - 1) {
            ++v;
            parkedKey.caption = Wrapped(Items(control)[static_cast<size_t>(v)]);
        }
    } else if (control == ValueControl::Level) {
        // Levels step through every number below kLevelCount, but the caption changes only on
        // levels in use, so stepping from level 1 onto an unused level 2 keeps level 1's caption.
        if (v < CDaventorDoc::kLevelCount - 1) {
            ++v;
            const std::string text = ItemText(ValueControl::Level, v);
            if (!text.empty()) parkedKey.caption = Wrapped(text);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Default parameters, copy buffer

void CClassicKeyPage::OnSubPanelChanged(int subPanel)
{
    if (subPanel < 0 || subPanel >= 8) return;
    // The shown values are saved into the old sub-panel before the new one's values load; requests
    // out of range keep the current sub-panel.
    workingPanel.subpanelDestination[static_cast<size_t>(subPanelIndex)] = destinationSelection;
    workingPanel.subpanelLevels[static_cast<size_t>(subPanelIndex)] = levelMask;
    subPanelIndex = subPanel;
    destinationSelection = workingPanel.subpanelDestination[static_cast<size_t>(subPanel)];
    levelMask = workingPanel.subpanelLevels[static_cast<size_t>(subPanel)];
}

void CClassicKeyPage::OnCopyKeypad()
{
    if (!m_doc) return;
    KeypadCopyBuffer& buffer = m_doc->m_keypadCopyBuffer;
    // The buffer holds type indices, not codes, for at most kMaxKeys keys, and the legend goes
    // into secondText.
    const int count = std::min(KeyCount(), KeypadCopyBuffer::kMaxKeys);
    for (int k = 0; k < count; ++k) {
        const KeyButton& key = keyButtons[static_cast<size_t>(k)];
        const size_t e = static_cast<size_t>(k);
        buffer.keyType[e] = key.keyType;
        buffer.keyValue[e] = key.keyValue;
        buffer.firstText[e] = key.keyText;
        // Models without a second value copy 0.
        buffer.secondValue[e] = m_descriptor.secondValueTravels ? key.keyValue2 : 0;
        buffer.secondText[e] = key.keyLegend;
    }
    buffer.keyCount = count;
    buffer.typeCode = m_descriptor.copyKind;
    pasteEnabled = true;
}

void CClassicKeyPage::OnPasteKeypad()
{
    if (!m_doc) return;
    const KeypadCopyBuffer& buffer = m_doc->m_keypadCopyBuffer;
    // An empty buffer, or one of a kind this page does not accept, is ignored.
    if (buffer.keyCount == 0 || !IsAcceptedPasteKind(buffer.typeCode)) return;
    const int count = std::min({KeyCount(), buffer.keyCount, KeypadCopyBuffer::kMaxKeys});
    const int types = static_cast<int>(m_descriptor.types.size());
    for (int k = 0; k < count; ++k) {
        // PastesInto lets a model skip keys; the buffer's index is reused directly, and one out of
        // range becomes index 0.
        if (!PastesInto(k, buffer.keyType[static_cast<size_t>(k)])) continue;
        KeyButton& key = keyButtons[static_cast<size_t>(k)];
        const size_t e = static_cast<size_t>(k);
        const int index = buffer.keyType[e];
        key.keyType = index >= 0 && index < types ? index : 0;
        key.keyValue = buffer.keyValue[e];
        key.keyText = buffer.firstText[e];
        if (m_descriptor.secondValueTravels) key.keyValue2 = buffer.secondValue[e];
        key.keyLegend = LoadedLegend(buffer.secondText[e]);
        // As when loading, FinishLoadedKey rebuilds caption and colours and resets values that are
        // out of range.
        FinishLoadedKey(key);
    }
    UpdateSubPanelControls();
    // The controls are refreshed for the current key, whose contents may have changed.
    if (KeyButton* key = Button(currentKey)) {
        typeSelection = key->keyType;
        ShowValueControls(*key);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Leaving and saving

bool CClassicKeyPage::CheckAddress()
{
    // -1 means no address on models that allow it.
    if (m_descriptor.addressNoneAllowed && hemlinAddress == -1) return true;
    // Without a document no address counts as free, so leaving the page is refused.
    if (!m_doc || !m_doc->IsDeviceAddressFree(hemlinAddress)) {
        fw::MessageBox("Hemlin Address already in use please choose another", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    return true;
}

bool CClassicKeyPage::OnKillActive()
{
    if (!CheckAddress()) return false;
    // Keys go to workingPanel only; targetPanel changes in SaveToPanel.
    StoreKeysToPanel();
    return true;
}

void CClassicKeyPage::StoreKeysToPanel()
{
    for (int k = 0; k < KeyCount(); ++k) {
        const int slot = SlotOfKey(k);
        if (slot < 0 || slot >= CPanel::kKeySlots) continue;
        const KeyButton& key = keyButtons[static_cast<size_t>(k)];
        const size_t s = static_cast<size_t>(slot);
        // Button type indices are stored back as codes.
        workingPanel.keyType[s] = CodeOf(key.keyType);
        if (m_descriptor.valueInValue2) {
            workingPanel.keyValue2[s] = key.keyValue;
            workingPanel.keyText[s] = key.keyText;
        } else {
            workingPanel.keyValue[s] = key.keyValue;
        }
        workingPanel.keyLegend[s] = key.keyLegend;
    }
}

void CClassicKeyPage::SaveToPanel()
{
    // Only a page that has been opened, and has a target, saves.
    if (!m_opened || !targetPanel) return;
    workingPanel.name = name;
    workingPanel.description = description;
    workingPanel.address = hemlinAddress;
    for (int s = 0; s < 8; ++s)
        if (s == subPanelIndex || m_descriptor.defaultsToAllSubPanels) {
            workingPanel.subpanelDestination[static_cast<size_t>(s)] = destinationSelection;
            workingPanel.subpanelLevels[static_cast<size_t>(s)] = levelMask;
        }
    if (m_descriptor.showBreakaway) workingPanel.showBreakaway = showBreakaway ? 1 : 0;
    StoreKeysToPanel();
    // SaveExtras runs after the keys, so a subclass can overwrite slots that StoreKeysToPanel
    // wrote.
    SaveExtras();
    targetPanel->CopyFrom(workingPanel);
}

// ---------------------------------------------------------------------------------------------------------------
// Without the window

void CClassicKeyPage::InitNewPanel(const std::string& section)
{
    if (!targetPanel) return;
    CPanel& panel = *targetPanel;
    const int sources = SourceCount();
    const int destinations = DestinationCount();
    // The same defaults as SetCommonPanelDefaults: sub-panel n gets destination n while it exists,
    // every sub-panel gets the mask of enabled levels, and the joystick gets its defaults.
    int usedMask = 0;
    for (int n = 0; n < CDaventorDoc::kLevelCount; ++n)
        if (LevelInUse(n)) usedMask |= 1 << n;
    for (int s = 0; s < 8; ++s) {
        panel.subpanelDestination[static_cast<size_t>(s)] = s < destinations ? s : 0;
        panel.subpanelLevels[static_cast<size_t>(s)] = usedMask;
        panel.joystickSources[static_cast<size_t>(s)] = s < sources ? s : 0;
    }
    panel.joystickMode = 1;
    panel.joystickLevels = 1;
    panel.joystickDestination = 0;
    panel.keyCount = m_descriptor.keys;
    if (m_descriptor.newPanelShowBreakaway) panel.showBreakaway = 1;
    // The section defaults to the panel's model; ReadKeyUse must run first because NumberNewKeys
    // numbers the type codes it stores.
    ReadKeyUse(panel, section.empty() ? panel.model : section);
    NumberNewKeys(panel);
}

void CClassicKeyPage::ReadKeyUse(CPanel& panel, const std::string& model)
{
    fw::Profile& profile = fw::Profile::Default();
    for (size_t i = 0; i < m_descriptor.keyUseLines.size(); ++i) {
        const auto& [key, fields] = m_descriptor.keyUseLines[i];
        // A line with no first slot listed fills from slot 0.
        const int first = i < m_descriptor.keyUseFirstSlot.size() ? m_descriptor.keyUseFirstSlot[i] : 0;
        const std::string line = profile.GetString(model, key, "EMPTY");
        // A missing line keeps the types already in the panel.
        if (line != "EMPTY") ReadKeyUseLine(line, panel.keyType, first, fields);
    }
}

std::string CClassicKeyPage::NameForNewKey(KeyClass cls, int number) const
{
    // The number must be a row of its table, which callers check against the counts first; any
    // class other than source or destination is looked up as a level.
    if (!m_doc || m_descriptor.newKeyLegend == NewKeyLegend::None) return {};
    const bool lcd = m_descriptor.newKeyLegend == NewKeyLegend::LcdLegend;
    if (cls == KeyClass::Source) {
        const auto& source = m_doc->Sources()[static_cast<size_t>(number)];
        return lcd ? source->m_lcdLegend : source->m_name;
    }
    if (cls == KeyClass::Destination) {
        const auto& destination = m_doc->Destinations()[static_cast<size_t>(number)];
        return lcd ? destination->m_lcdLegend : destination->m_name;
    }
    const CLevel* level = m_doc->GetLevel(number);
    return !level ? std::string() : lcd ? level->m_lcdLegend : level->m_name;
}

void CClassicKeyPage::NumberNewKeys(CPanel& panel)
{
    const int sources = SourceCount();
    const int destinations = DestinationCount();
    // One counter per stored code for counterPerCode models; codes beyond the table share the
    // class counter.
    std::vector<int> counters(m_indexOfCode.size() + 1, 0);
    int source = 0, destination = 0, level = 0;
    const auto& numbered = m_descriptor.numberedCodes;
    for (int k = 0; k < m_descriptor.keys; ++k) {
        const size_t s = static_cast<size_t>(k);
        int& type = panel.keyType[s];
        int& value = m_descriptor.valueInValue2 ? panel.keyValue2[s] : panel.keyValue[s];
        value = 0;
        const KeyClass cls = ClassOfCode(type);
        // An empty numberedCodes numbers every source, destination and level key; otherwise only
        // the listed codes are numbered, and the others keep value 0 and their legend.
        const bool counted = numbered.empty() || std::find(numbered.begin(), numbered.end(), type) != numbered.end();
        if ((cls == KeyClass::Source || cls == KeyClass::Destination) && counted) {
            const bool isSource = cls == KeyClass::Source;
            int& counter = m_descriptor.counterPerCode && type >= 0 && static_cast<size_t>(type) < counters.size()
                               ? counters[static_cast<size_t>(type)]
                           : isSource ? source
                                      : destination;
            // Rows are handed out in key order, and when the table runs out the key becomes code
            // 0.
            if (counter < (isSource ? sources : destinations)) {
                value = counter++;
                if (m_descriptor.newKeyLegend != NewKeyLegend::None) panel.keyLegend[s] = NameForNewKey(cls, value);
            } else {
                type = 0;
            }
        } else if (cls == KeyClass::Level && counted) {
            // Levels count from 0 and stop at the first level not in use, so every level key after
            // it becomes code 0.
            if (level < CDaventorDoc::kLevelCount && LevelInUse(level)) {
                value = level++;
                if (m_descriptor.newKeyLegend != NewKeyLegend::None) panel.keyLegend[s] = NameForNewKey(cls, value);
            } else {
                type = 0;
            }
        } else if (cls != KeyClass::Source && cls != KeyClass::Destination && cls != KeyClass::Level) {
            // Keys of other classes get their type's automatic legend.
            panel.keyLegend[s] = TypeOf(IndexOfCode(type)).autoLegend;
        }
    }
}

int CClassicKeyPage::RemapSlotCount() const
{
    // The record's key count, clamped to the range 0 to the model's key count.
    return targetPanel ? std::clamp(targetPanel->keyCount, 0, m_descriptor.keys) : 0;
}

std::vector<int> CClassicKeyPage::SalvoKeySlots() const
{
    std::vector<int> slots;
    if (!targetPanel) return slots;
    // The slots the renumbering of rows walks: every key the panel shows, under each of its menus.
    const int count =
        std::min({RemapSlotCount(), static_cast<int>(targetPanel->keyType.size()),
                  static_cast<int>(targetPanel->keyValue.size()), static_cast<int>(targetPanel->keyValue2.size())});
    for (int s = 0; s < count; ++s)
        if (ClassOfCode(targetPanel->keyType[static_cast<size_t>(s)]) == KeyClass::Salvo) slots.push_back(s);
    return slots;
}

bool CClassicKeyPage::RemapValue(int& value, int& type, const std::vector<int>& map, bool clearType,
                                 int defaultValue) const
{
    // A value the map has no entry for names no row of the old table; it is left as it is.
    if (value < 0 || static_cast<size_t>(value) >= map.size()) return false;
    const int mapped = map[static_cast<size_t>(value)];
    if (mapped >= 0) {
        value = mapped;
        return true;
    }
    // ToNotUsed clears both type and value regardless of clearType and the default; otherwise a
    // removed row takes defaultValue and clearType decides the type.
    if (m_descriptor.remapClear == RemapClear::ToNotUsed) {
        type = 0;
        value = 0;
    } else {
        if (clearType) type = 0;
        value = defaultValue;
    }
    // true means the value was renumbered or cleared.
    return true;
}

StepRange FollowStepRange(int minimum, int maximum, const std::vector<int>& map, int oldCount, int newCount)
{
    StepRange out;
    out.minimum = minimum;
    out.maximum = maximum;
    // Only map entries below oldCount describe rows of the old table; entries after them say where
    // numbers past the table go.
    const int rows = std::clamp(oldCount, 0, static_cast<int>(map.size()));
    // A number that named no row goes where the map's entries past the old table say, or stays.
    auto noRow = [&](int n) {
        return n >= rows && static_cast<size_t>(n) < map.size() ? map[static_cast<size_t>(n)] : n;
    };
    const int from = std::max(minimum, 0);
    if (from >= rows) {
        // The range names no row of the old table. Its ends move together: a last end the grown table does not reach
        // would otherwise stay below a first end that moves past the new end.
        out.minimum = noRow(minimum);
        if (maximum >= rows)
            out.maximum = model::NoRowRangeEnd(minimum, out.minimum, maximum, noRow(maximum));
        else if (maximum >= 0)
            out.maximum = std::max(map[static_cast<size_t>(maximum)], 0);
        return out;
    }
    // The followed rows run from `from` to the maximum clamped into the old table: with 5 rows, a
    // range of 1 to 7 follows rows 1 to 4.
    const int last = std::min(std::max(maximum, from), rows - 1);
    TableChange change;
    change.to.assign(map.begin(), map.begin() + rows);
    change.newCount = newCount;
    out.range = FollowRange(change, from, last);
    out.followed = true;
    if (out.range.gone) {
        // None of its rows stays: the table's first row.
        if (minimum >= 0) out.minimum = 0;
        if (maximum >= 0) out.maximum = 0;
        return out;
    }
    if (minimum >= 0) out.minimum = out.range.start;
    // A maximum inside the table takes the followed end.
    if (maximum >= 0 && maximum < rows) {
        out.maximum = out.range.end;
    } else if (maximum >= rows) {
        // An end past the table stays past it only while no other record comes after the range's last record.
        bool otherAfter = false;
        // Example: a range of 1 to 7 over 5 rows whose followed end is 3 is cut to 3 when row 0
        // now maps to 4 and newCount is 5; with no such row the maximum keeps its number past the
        // table.
        for (int r = 0; r < rows && !otherAfter; ++r)
            otherAfter = (r < from || r > last) && map[static_cast<size_t>(r)] > out.range.end &&
                         map[static_cast<size_t>(r)] < newCount;
        out.cut = otherAfter;
        out.maximum = otherAfter ? out.range.end : noRow(maximum);
    }
    return out;
}

void RemapScrollRange(int& minimum, int& maximum, const std::vector<int>& map, int oldCount, int newCount)
{
    const StepRange range = FollowStepRange(minimum, maximum, map, oldCount, newCount);
    minimum = range.minimum;
    maximum = range.maximum;
}

void RemapPreviewDestinations(CPanel& panel, const std::vector<int>& map, int defaultValue)
{
    for (int& destination : panel.previewDestination) {
        // Values without a map entry are left as they are, and removed rows take defaultValue.
        if (destination < 0 || static_cast<size_t>(destination) >= map.size()) continue;
        const int mapped = map[static_cast<size_t>(destination)];
        destination = mapped < 0 ? defaultValue : mapped;
    }
}

void CClassicKeyPage::InitScrollRange(CPanel& panel, int sources, int destinations)
{
    panel.destinationScrollMin = 0;
    // The ranges span the whole tables, so an empty table gives a maximum of -1.
    panel.destinationScrollMax = destinations - 1;
    panel.sourceScrollMin = 0;
    panel.sourceScrollMax = sources - 1;
}

void CClassicKeyPage::LoadScrollRange()
{
    // stepIndex holds destination min and max, then source min and max, the order that
    // AddScrollRangeExtras and SaveScrollRange also use.
    stepIndex = {workingPanel.destinationScrollMin, workingPanel.destinationScrollMax, workingPanel.sourceScrollMin,
                 workingPanel.sourceScrollMax};
}

void CClassicKeyPage::AddScrollRangeExtras(std::vector<PageExtra>& out, int firstId) const
{
    const char* names[] = {"destinationMinCombo", "destinationMaxCombo", "sourceMinCombo", "sourceMaxCombo"};
    const char* labels[] = {"Destination Step Min", "Destination Step Max", "Source Step Min", "Source Step Max"};
    for (int i = 0; i < 4; ++i) {
        // Extra ids run from firstId to firstId + 3 in that order; the first two list destinations
        // and the last two sources.
        PageExtra step = MakeExtra(firstId + i, PageExtra::Kind::Combo, PageExtra::Place::Panel, names[i], labels[i]);
        step.items = i < 2 ? m_destinations : m_sources;
        step.selection = stepIndex[static_cast<size_t>(i)];
        out.push_back(step);
    }
}

bool CClassicKeyPage::OnScrollRangeExtra(int id, int item, int firstId)
{
    // Returns false for ids outside the four step combos, so the caller can try other extras.
    if (id < firstId || id > firstId + 3) return false;
    stepIndex[static_cast<size_t>(id - firstId)] = item;
    return true;
}

void CClassicKeyPage::SaveScrollRange()
{
    int* fields[] = {&workingPanel.destinationScrollMin, &workingPanel.destinationScrollMax,
                     &workingPanel.sourceScrollMin, &workingPanel.sourceScrollMax};
    for (size_t i = 0; i < 4; ++i)
        if (stepIndex[i] >= 0) *fields[i] = stepIndex[i];
}

void CClassicKeyPage::RemapScrollRangeOf(bool isSource, const std::vector<int>& map, int oldCount, int newCount)
{
    if (!targetPanel) return;
    CPanel& panel = *targetPanel;
    if (isSource)
        RemapScrollRange(panel.sourceScrollMin, panel.sourceScrollMax, map, oldCount, newCount);
    else
        RemapScrollRange(panel.destinationScrollMin, panel.destinationScrollMax, map, oldCount, newCount);
}

void CClassicKeyPage::RemapScrollLists(bool isSource, const std::vector<int>& map, bool clearType, int defaultValue,
                                       int chars)
{
    if (!targetPanel) return;
    CPanel& panel = *targetPanel;
    const int keys = std::min(RemapSlotCount(), CPanel::kKeySlots);
    for (int k = 0; k < keys; ++k) {
        const KeyClass cls = ClassOfCode(panel.keyType[static_cast<size_t>(k)]);
        // Only scroll keys of the changed table are touched; their key text holds the list that
        // RemapHexTriplets rewrites, over its whole length when chars is negative.
        if (cls != (isSource ? KeyClass::SourceScroll : KeyClass::DestinationScroll)) continue;
        std::string& list = panel.keyText[static_cast<size_t>(k)];
        RemapHexTriplets(list, std::span<const int>(map), chars < 0 ? static_cast<int>(list.size()) : chars, clearType,
                         defaultValue);
    }
}

void CClassicKeyPage::RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                                int defaultValue)
{
    (void)oldCount;
    (void)newCount;
    // Models with remaps false keep their values when tables are reordered.
    if (!targetPanel || !m_descriptor.remaps) return;
    CPanel& panel = *targetPanel;
    const int slots = std::min(RemapSlotCount(), CPanel::kKeySlots);
    for (int k = 0; k < slots; ++k) {
        const size_t s = static_cast<size_t>(k);
        const KeyClass cls = ClassOfCode(panel.keyType[s]);
        // Only keys of the changed table's class are renumbered; valueInValue2 models keep the
        // value in keyValue2.
        if (cls != (isSource ? KeyClass::Source : KeyClass::Destination)) continue;
        int& value = m_descriptor.valueInValue2 ? panel.keyValue2[s] : panel.keyValue[s];
        RemapValue(value, panel.keyType[s], map, clearType, defaultValue);
    }
}

} // namespace panels

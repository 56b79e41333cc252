/*
 * Builds the page descriptor for this keypad family and adds its own rules on top of the text-key
 * page. A restriction check runs when a key loads, its type changes, a shortcut is pressed or a
 * key is pasted. It keeps refused codes off the first twenty keys of a restricted panel. Window
 * keys tie a Take key to a window: focusing or pasting one shows that window through
 * OnSubPanelChanged, and its label names the window's destination. Extras adds eight window labels
 * and a window combo after the base page's extras.
 */
#include "panels/TevrinPanel.h"

#include "panels/NestraPanel.h"

#include <algorithm>
#include <array>

using namespace fw;
using namespace model;

namespace panels {

namespace {

constexpr std::array<int, 8> kWindowKeys = {0, 3, 6, 9, 1, 4, 7, 10};

ClassicPageDescriptor MakeTevrinDescriptor()
{
    using K = KeyClass;
    std::vector<ClassicKeyType> types = CNestraPanel::CommonTypes();
    types.insert(types.end(),
                 {
                     {"Source Key", 32, "", "", K::Source},
                     {"Source Preset Key", 33, "", "", K::Source},
                     {"Destination Key", 34, "", "", K::Destination},
                     {"Salvo Key", 35, "Salvo", "SALVO", K::Salvo},
                     {"Destination Shift Key", 36, "Dest\nShift", "DEST\r\nSHFT", K::None},
                     {"Destination Scroll", 37, "Dest\nScrol", "", K::DestinationScroll},
                     {"Source Scroll", 38, "Srce\nScrol", "", K::SourceScroll},
                     {"Enable Key", 39, "Ena\n-ble", "ENBLE", K::None},
                     {"Preset, clear+add string 1 or add string 2       (Ordel Only)", 40, "", "", K::String},
                 });
    // Stored codes go up to 41, and the last key-use line holds four fields, for keys 40 to 43.
    ClassicPageDescriptor d =
        TextKeyDescriptor("Tevrin", std::move(types), CTevrinPanel::kKeys, CTevrinPanel::kKind, 41, 4);
    d.columns = 6;
    // The key-type list paints and orders its items by these groups.
    d.typeColourGroups = {
        {0, {0, 1, 21, 22, 23, 28, 35, 39}}, {1, {2, 3, 4, 5, 6, 7, 8, 9}}, {2, {10, 11, 12, 13, 29, 30, 31, 33, 40}},
        {3, {14, 15, 34, 36, 37}},           {4, {16, 18, 19, 20, 32, 38}}, {5, {17, 25, 27}},
    };
    return d;
}

} // namespace

const ClassicPageDescriptor& CTevrinPanel::TevrinDescriptor()
{
    static const ClassicPageDescriptor descriptor = MakeTevrinDescriptor();
    return descriptor;
}

// On a new panel, keys 42, 35, 36, 37, 29, 30, 31, 23, 24, 25 hold digits 0 to 9, keys 20 and 26
// take the maker texts, and false leaves "Current" out of the preview bus.
CTevrinPanel::CTevrinPanel(CDaventorDoc* doc)
    : CTextKeyPage(doc, TevrinDescriptor(), {"------", {42, 35, 36, 37, 29, 30, 31, 23, 24, 25}, {20, 26}, false})
{
}

int CTevrinPanel::WindowCount(const std::string& model)
{
    if (model == "Pelwin") return 2;
    if (model == "Rendal") return 4;
    if (model == "Sorvin") return 6;
    return 8;
}

int CTevrinPanel::KeyOfWindow(int window)
{
    return window >= 0 && window < 8 ? kWindowKeys[static_cast<size_t>(window)] : -1;
}

int CTevrinPanel::WindowOfKey(int key)
{
    const auto it = std::find(kWindowKeys.begin(), kWindowKeys.end(), key);
    return it == kWindowKeys.end() ? -1 : static_cast<int>(it - kWindowKeys.begin());
}

bool CTevrinPanel::IsCodeAllowed(int typeCode, int key, int code)
{
    if (typeCode != kRestrictedType || key < 0 || key >= kRestrictedKeys) return true;
    // Same rule as the free IsCodeAllowed, tested on raw codes: string codes 10, 11, 29, 40,
    // sources 32, 33, destination 34 and salvo 35 are refused.
    const bool string = code == 10 || code == 11 || code == 29 || code == 40;
    return !string && code != 32 && code != 33 && code != 34 && code != 35;
}

bool CTevrinPanel::Allowed(int key, int index) const
{
    // index is a row of the key-type list, turned into its stored code before the check.
    return IsCodeAllowed(workingPanel.typeCode, key, CodeOf(index));
}

int CTevrinPanel::ScrollEntries() const
{
    // The window's working copy once it is open; the record itself when renumbering without a window.
    const CPanel* panel = m_opened || !targetPanel ? &workingPanel : targetPanel;
    // Six entries on a restricted panel, eight otherwise; ScrollListChars multiplies by three,
    // giving 18 or 24.
    return panel->typeCode == kRestrictedType ? 6 : 8;
}

int CTevrinPanel::ScrollListChars() const
{
    return 3 * ScrollEntries();
}

// ---------------------------------------------------------------------------------------------------------------
// Restricted keys

void CTevrinPanel::LoadKey(KeyButton& key, int slot)
{
    CTextKeyPage::LoadKey(key, slot);
    // A restricted code shows as "Not used"; the record keeps it until the page saves.
    if (!Allowed(key.keyIndex, key.keyType)) {
        key.keyType = 0;
        FinishLoadedKey(key);
    }
}

void CTevrinPanel::OnKeyTypeChanged(int index)
{
    KeyButton* key = Button(currentKey);
    // A refused row puts the combo back and resets the selection to the key's current row; the
    // base handler is skipped, so the key keeps its type.
    if (key && !Allowed(currentKey, index)) {
        RestoreDroppedCombo();
        typeSelection = key->keyType;
        return;
    }
    CTextKeyPage::OnKeyTypeChanged(index);
}

void CTevrinPanel::OnKeyPressed(int key, int code)
{
    // A shortcut that maps to a refused row only refocuses the key instead of changing its type.
    for (const auto& [shortcut, index] : m_descriptor.shortcuts)
        if (shortcut == code && !Allowed(key, index)) {
            OnKeySetFocus(key);
            return;
        }
    CTextKeyPage::OnKeyPressed(key, code);
}

void CTevrinPanel::PasteParkedKey()
{
    // A refused parked type pastes nothing; after a paste, a Take key landing on a window key
    // switches the shown window.
    if (!Allowed(currentKey, parkedKey.keyType)) return;
    CTextKeyPage::PasteParkedKey();
    FollowWindowKey(currentKey);
}

bool CTevrinPanel::PastesInto(int key, int type) const
{
    // The window keys keep their definitions, and a pasted keypad obeys the restrictions of this panel.
    return WindowOfKey(key) < 0 && Allowed(key, type);
}

// ---------------------------------------------------------------------------------------------------------------
// Windows

std::string CTevrinPanel::WindowLabel(int window) const
{
    const int key = KeyOfWindow(window);
    // Without a Take key on the window's key, or with the key beyond the panel, windows 0 and 1
    // read "Window 1" and "Window 2" and the others stay blank.
    if (key < 0 || key >= KeyCount() || CodeOf(keyButtons[static_cast<size_t>(key)].keyType) != kTakeCode)
        return window < 2 ? "Window " + std::to_string(window + 1) : std::string();
    // The shown window uses the live combo selection, the others their saved destination; window
    // 4, for example, needs Take on key 1 and is named from subpanelDestination[4].
    const int destination =
        window == subPanelIndex ? destinationSelection : workingPanel.subpanelDestination[static_cast<size_t>(window)];
    return ItemText(ValueControl::Destination, destination);
}

void CTevrinPanel::FollowWindowKey(int key)
{
    const int window = WindowOfKey(key);
    // A non-window key, a key beyond the panel or the window already shown does nothing, so
    // OnSubPanelChanged runs only on a real change.
    if (window < 0 || window == subPanelIndex || key >= KeyCount()) return;
    if (CodeOf(keyButtons[static_cast<size_t>(key)].keyType) == kTakeCode) OnSubPanelChanged(window);
}

void CTevrinPanel::OnKeySetFocus(int key)
{
    CTextKeyPage::OnKeySetFocus(key);
    // Follows only when the base call made this key current.
    if (key == currentKey) FollowWindowKey(key);
}

void CTevrinPanel::OnDefaultDestinationChanged(int item)
{
    CTextKeyPage::OnDefaultDestinationChanged(item);
    const int key = KeyOfWindow(subPanelIndex);
    if (key < 0 || key >= KeyCount()) return;
    KeyButton& take = keyButtons[static_cast<size_t>(key)];
    // The window's take key is named after the chosen destination.
    if (CodeOf(take.keyType) == kTakeCode && autoLegend && item >= 0 &&
        item < static_cast<int>(Items(ValueControl::Destination).size()))
        SetLegend(take, Items(ValueControl::Destination)[static_cast<size_t>(item)]);
}

void CTevrinPanel::Extras(std::vector<PageExtra>& out) const
{
    CTextKeyPage::Extras(out);
    for (int w = 0; w < 8; ++w) {
        // Ids run from kWindowLabel to kWindowLabel + 7, one label for each of the eight windows
        // even on models offering fewer.
        PageExtra label = MakeExtra(kWindowLabel + w, PageExtra::Kind::Label, PageExtra::Place::Panel,
                                    "windowLabel" + std::to_string(w + 1));
        label.text = WindowLabel(w);
        out.push_back(label);
    }
    PageExtra window = MakeExtra(kWindow, PageExtra::Kind::Combo, PageExtra::Place::Defaults, "windowCombo", "Window");
    // The record's model is used when there is one.
    const int windows = WindowCount(targetPanel ? targetPanel->model : workingPanel.model);
    for (int w = 1; w <= windows; ++w)
        window.items.push_back("Window " + std::to_string(w));
    // A window the model's list does not offer (a take key on a window key beyond it) shows no entry.
    window.selection = subPanelIndex < windows ? subPanelIndex : -1;
    out.push_back(window);
}

void CTevrinPanel::OnExtra(int id, int item, bool checked, const std::string& text)
{
    // Labels are not handled here; every id other than kWindow goes to the base page.
    if (id == kWindow)
        OnSubPanelChanged(item);
    else
        CTextKeyPage::OnExtra(id, item, checked, text);
}

} // namespace panels

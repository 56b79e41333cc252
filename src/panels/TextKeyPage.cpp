/*
 * Holds the shared machinery of the text-key keypad pages. Free helpers build string-key captions
 * and legends, map level-enable codes to levels, translate the stored preview bus to and from its
 * combo entry, set up a new panel's texts and build the common descriptor. With a window open,
 * CTextKeyPage shows keys through LoadedCaption and ShowKey, and moves the preview bus and scroll
 * limits into the extras at OnInitExtras and back at SaveExtras. Without a window, ReadKeyUse,
 * NumberNewKeys and RemapKeys work on the record directly.
 */
#include "panels/TextKeyPage.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "util/Legends.h"

#include <algorithm>
#include <span>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

std::string StringKeyCaption(const std::string& text, char character)
{
    // At most four characters of the text, plus the character on a second line: "ABCDEF" with 'x'
    // gives "ABCD", a line break, then "x".
    std::string caption = text.substr(0, 4);
    if (character) caption += std::string("\n") + character;
    return caption;
}

std::string StringKeyLegend(const std::string& text, char character)
{
    // A leading '-' is dropped only when more follows, so "-AB" becomes "AB" while "-" stays.
    std::string legend = text.size() > 1 && text[0] == '-' ? text.substr(1) : text;
    if (character) legend += std::string("\r\n") + character;
    return legend;
}

int LevelOfEnableCode(int code)
{
    // Code 2 is level 0 and code 9 level 7; any other code gives -1.
    return code >= 2 && code <= 9 ? code - 2 : -1;
}

std::vector<std::string> PreviewBusItems(const std::vector<std::string>& destinations, bool withCurrent)
{
    std::vector<std::string> items = {"None"};
    items.insert(items.end(), destinations.begin(), destinations.end());
    if (withCurrent) items.push_back("Current");
    return items;
}

int PreviewBusEntry(int bus, int destinations, bool withCurrent)
{
    // With four destinations and "Current", the stored current value is entry 5; a bus above four,
    // or "Current" when not offered, gives -1.
    if (bus == kPreviewBusCurrent) return withCurrent ? destinations + 1 : -1;
    return bus >= 0 && bus <= destinations ? bus : -1;
}

void StorePreviewBus(int entry, int destinations, bool withCurrent, int& bus)
{
    // A negative entry leaves the stored bus untouched, so a bus with no combo entry survives a
    // save.
    if (entry < 0) return;
    bus = withCurrent && entry == destinations + 1 ? kPreviewBusCurrent : entry;
}

void RemapPreviewBus(int& bus, const std::vector<int>& map, int defaultValue)
{
    if (bus == kPreviewBusCurrent) return;
    const int row = bus - 1;
    if (row < 0 || static_cast<size_t>(row) >= map.size()) return;
    const int mapped = map[static_cast<size_t>(row)];
    // The bus is a destination row plus one: bus 3 is row 2; if the map sends row 2 to 5 the bus
    // becomes 6, and if to -1 it becomes defaultValue + 1.
    bus = (mapped < 0 ? defaultValue : mapped) + 1;
    // The panel block keeps the bus in a byte whose 255 is the current destination: a row it cannot hold previews
    // nothing.
    if (bus >= kPreviewBusCurrent) bus = 0;
}

void InitTextKeys(CPanel& panel, int keys, const TextKeyLayout& layout, int sources, int destinations)
{
    for (size_t k = 0; k < static_cast<size_t>(keys); ++k) {
        panel.keyText[k] = layout.newKeyText;
        panel.keyValue2[k] = '-';
    }
    for (size_t digit = 0; digit < layout.keypad.size(); ++digit)
        panel.keyValue2[static_cast<size_t>(layout.keypad[digit])] = '0' + static_cast<int>(digit);
    panel.previewBus = 0;
    panel.destinationScrollMin = 0;
    // Scroll limits cover every row; with no destinations the maximum is -1.
    panel.destinationScrollMax = destinations - 1;
    panel.sourceScrollMin = 0;
    panel.sourceScrollMax = sources - 1;
    // Only this profile value swaps in "SRC-" and "DST-" on the layout's two maker keys.
    if (fw::Profile::Default().GetString("Default", "Company", "") == "Helmor") {
        panel.keyText[static_cast<size_t>(layout.makerTextKeys.first)] = "SRC-";
        panel.keyText[static_cast<size_t>(layout.makerTextKeys.second)] = "DST-";
    }
}

ClassicPageDescriptor TextKeyDescriptor(std::string family, std::vector<ClassicKeyType> types, int keys, int copyKind,
                                        int maxStoredCode, int lastLineFields)
{
    ClassicPageDescriptor d;
    d.family = std::move(family);
    d.types = std::move(types);
    d.keys = keys;
    d.valueInValue2 = true;
    d.copyKind = copyKind;
    d.captionWidth = 4;
    d.maxStoredCode = maxStoredCode;
    // N, K, T, S, D: "Not used", "Panel Lock", "Take Preset" and the two preset-string keys.
    d.shortcuts = {{'N', 0}, {'K', 17}, {'T', 13}, {'S', 10}, {'D', 11}};
    d.remapClear = RemapClear::ToNotUsed;
    d.dropUnderKey = false;
    // Key-use lines fill slots 0 to 19, 20 to 39, then lastLineFields keys from 40.
    d.keyUseLines = {{"KeyUse", 20}, {"KeyUse20", 20}, {"KeyUse40", lastLineFields}};
    d.keyUseFirstSlot = {0, 20, 40};
    d.keyUseTrailingComma = true;
    d.newKeyLegend = NewKeyLegend::None;
    d.legendStyle = LegendStyle::SplitAtBreak;
    return d;
}

CTextKeyPage::CTextKeyPage(CDaventorDoc* doc, const ClassicPageDescriptor& descriptor, TextKeyLayout layout)
    : CClassicKeyPage(doc, descriptor), m_layout(std::move(layout))
{
}

int CTextKeyPage::PreviewBusCount() const
{
    // Counts destinations only; the bus helpers add the "None" and "Current" entries themselves.
    return static_cast<int>(Items(ValueControl::Destination).size());
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

std::string CTextKeyPage::LoadedCaption(KeyButton& key)
{
    const int code = CodeOf(key.keyType);
    const int level = LevelOfEnableCode(code);
    if (level >= 0) {
        // A level that is not defined leaves its key "Not used".
        if (!LevelInUse(level)) {
            // Clearing the type here is a side effect that ShowKey checks afterwards.
            key.keyType = 0;
            return {};
        }
        return Wrapped(m_doc->GetLevel(level)->m_name);
    }
    const KeyClass cls = ClassOf(key.keyType);
    if (cls == KeyClass::String || cls == KeyClass::StringCharacter)
        return StringKeyCaption(key.keyText, cls == KeyClass::StringCharacter ? static_cast<char>(key.keyValue) : 0);
    if (cls == KeyClass::Source || cls == KeyClass::Destination || cls == KeyClass::Salvo) {
        // A parameter beyond its table keeps the value; the caption is the type's.
        const std::string text = ItemText(ControlOf(key.keyType), key.keyValue);
        return text.empty() ? text : Wrapped(text);
    }
    return CClassicKeyPage::LoadedCaption(key);
}

std::optional<std::string> CTextKeyPage::LegendFromText(const KeyButton& key, const std::string& text,
                                                        bool fromCombo) const
{
    // Keys named after a source, destination or salvo keep the legend they have.
    const KeyClass cls = ClassOf(key.keyType);
    if (cls == KeyClass::Source || cls == KeyClass::Destination || cls == KeyClass::Salvo) return std::nullopt;
    return CClassicKeyPage::LegendFromText(key, text, fromCombo);
}

void CTextKeyPage::TextChosen(KeyButton& key)
{
    const KeyClass cls = ClassOf(key.keyType);
    const char character = cls == KeyClass::StringCharacter ? static_cast<char>(key.keyValue) : 0;
    key.caption = StringKeyCaption(key.keyText, character);
    if (autoLegend) SetLegend(key, StringKeyLegend(key.keyText, character));
}

void CTextKeyPage::ShowKey(KeyButton& key)
{
    const KeyClass cls = ClassOf(key.keyType);
    if (cls == KeyClass::String || cls == KeyClass::StringCharacter) {
        SetColours(key);
        ShowValueControls(key);
        TextChosen(key);
        return;
    }
    const int level = LevelOfEnableCode(CodeOf(key.keyType));
    if (level >= 0) {
        SetColours(key);
        ShowValueControls(key);
        const std::string caption = LoadedCaption(key);
        // An undefined level became row 0 in LoadedCaption; the classic path then shows it as an
        // ordinary key of that row.
        if (key.keyType == 0) {
            CClassicKeyPage::ShowKey(key);
            return;
        }
        key.caption = caption;
        return;
    }
    CClassicKeyPage::ShowKey(key);
}

// ---------------------------------------------------------------------------------------------------------------
// Preview bus and scroll limits

void CTextKeyPage::OnInitExtras()
{
    // A stored bus with no entry leaves the selection at -1, which keeps SaveExtras from
    // overwriting the record.
    previewBusSelection = PreviewBusEntry(workingPanel.previewBus, PreviewBusCount(), m_layout.previewCurrent);
    LoadScrollRange();
}

void CTextKeyPage::Extras(std::vector<PageExtra>& out) const
{
    PageExtra bus =
        MakeExtra(kPreviewBus, PageExtra::Kind::Combo, PageExtra::Place::Defaults, "previewBusCombo", "Preview Bus");
    bus.items = PreviewBusItems(Items(ValueControl::Destination), m_layout.previewCurrent);
    bus.selection = previewBusSelection;
    out.push_back(bus);
    AddScrollRangeExtras(out, kDestinationStepMin);
}

void CTextKeyPage::OnExtra(int id, int item, bool checked, const std::string& text)
{
    (void)checked, (void)text;
    // A negative item reaches neither the preview bus nor the scroll-range handler.
    if (item < 0) return;
    if (id == kPreviewBus) previewBusSelection = item;
    OnScrollRangeExtra(id, item, kDestinationStepMin);
}

void CTextKeyPage::SaveExtras()
{
    StorePreviewBus(previewBusSelection, PreviewBusCount(), m_layout.previewCurrent, workingPanel.previewBus);
    SaveScrollRange();
}

// ---------------------------------------------------------------------------------------------------------------
// Without the window

void CTextKeyPage::ReadKeyUse(CPanel& panel, const std::string& model)
{
    // Texts, keypad digits, preview bus and scroll limits are reset before the base reads the
    // model's key-use lines.
    InitTextKeys(panel, m_descriptor.keys, m_layout, SourceCount(), DestinationCount());
    CClassicKeyPage::ReadKeyUse(panel, model);
}

void CTextKeyPage::NumberNewKeys(CPanel& panel)
{
    // No key is numbered: a level-enable key is named after its level (and is "Not used" when the level is not
    // defined), a string key after its text, every other key gets its type's legend.
    for (size_t k = 0; k < static_cast<size_t>(m_descriptor.keys); ++k) {
        // code refers into the record, so an undefined level is written back as code 0.
        int& code = panel.keyType[k];
        const int level = LevelOfEnableCode(code);
        const KeyClass cls = ClassOfCode(code);
        if (level >= 0) {
            if (LevelInUse(level))
                panel.keyLegend[k] = Wrapped(m_doc->GetLevel(level)->m_name);
            else
                code = 0;
        } else if (cls == KeyClass::String || cls == KeyClass::StringCharacter) {
            const char character = cls == KeyClass::StringCharacter ? static_cast<char>(panel.keyValue2[k]) : 0;
            panel.keyLegend[k] = StringKeyLegend(panel.keyText[k], character);
        } else {
            panel.keyLegend[k] = TypeOf(IndexOfCode(code)).autoLegend;
        }
    }
}

void CTextKeyPage::RemapKeys(bool isSource, const std::vector<int>& map, int oldCount, int newCount, bool clearType,
                             int defaultValue)
{
    if (!targetPanel) return;
    // Only a destination renumbering moves the preview bus; scroll range, keys and then scroll
    // lists follow, the lists at this page's ScrollListChars length.
    if (!isSource) RemapPreviewBus(targetPanel->previewBus, map, defaultValue);
    RemapScrollRangeOf(isSource, map, oldCount, newCount);
    CClassicKeyPage::RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
    RemapScrollLists(isSource, map, clearType, defaultValue, ScrollListChars());
}

} // namespace panels

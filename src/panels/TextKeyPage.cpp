#include "panels/TextKeyPage.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "util/Legends.h"

#include <algorithm>
#include <span>

namespace panels {

std::string StringKeyCaption(const std::string& text, char character)
{
    std::string caption = text.substr(0, 4);
    if (character) caption += std::string("\n") + character;
    return caption;
}

std::string StringKeyLegend(const std::string& text, char character)
{
    std::string legend = text.size() > 1 && text[0] == '-' ? text.substr(1) : text;
    if (character) legend += std::string("\r\n") + character;
    return legend;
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

int CTextKeyPage::LevelOfCode(int code)
{
    return code >= 2 && code <= 9 ? code - 2 : -1;
}

std::vector<std::string> CTextKeyPage::PreviewBusItems() const
{
    std::vector<std::string> items = {"None"};
    const std::vector<std::string>& names = Items(ValueControl::Destination);
    items.insert(items.end(), names.begin(), names.end());
    if (m_layout.previewCurrent) items.push_back("Current");
    return items;
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

std::string CTextKeyPage::LoadedCaption(KeyButton& key)
{
    const int code = CodeOf(key.keyType);
    const int level = LevelOfCode(code);
    if (level >= 0) {
        // A level that is not defined leaves its key "Not used".
        if (!LevelInUse(level)) {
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
    const int level = LevelOfCode(CodeOf(key.keyType));
    if (level >= 0) {
        SetColours(key);
        ShowValueControls(key);
        const std::string caption = LoadedCaption(key);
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
    const int bus = workingPanel.previewBus;
    const int count = static_cast<int>(PreviewBusItems().size());
    if (bus == kPreviewBusCurrent)
        previewBusSelection = m_layout.previewCurrent ? count - 1 : -1;
    else
        previewBusSelection = bus >= 0 && bus < count ? bus : -1;
    destinationStepMin = workingPanel.destinationScrollMin;
    destinationStepMax = workingPanel.destinationScrollMax;
    sourceStepMin = workingPanel.sourceScrollMin;
    sourceStepMax = workingPanel.sourceScrollMax;
}

void CTextKeyPage::Extras(std::vector<PageExtra>& out) const
{
    PageExtra bus =
        MakeExtra(kPreviewBus, PageExtra::Kind::Combo, PageExtra::Place::Defaults, "previewBusCombo", "Preview Bus");
    bus.items = PreviewBusItems();
    bus.selection = previewBusSelection;
    out.push_back(bus);
    const std::pair<int, std::pair<const char*, const char*>> steps[] = {
        {kDestinationStepMin, {"destinationStepMinCombo", "Destination Step Min."}},
        {kDestinationStepMax, {"destinationStepMaxCombo", "Destination Step Max."}},
        {kSourceStepMin, {"sourceStepMinCombo", "Source Step Min."}},
        {kSourceStepMax, {"sourceStepMaxCombo", "Source Step Max."}},
    };
    const int values[] = {destinationStepMin, destinationStepMax, sourceStepMin, sourceStepMax};
    for (size_t i = 0; i < 4; ++i) {
        PageExtra step = MakeExtra(steps[i].first, PageExtra::Kind::Combo, PageExtra::Place::Panel,
                                   steps[i].second.first, steps[i].second.second);
        const ValueControl names = i < 2 ? ValueControl::Destination : ValueControl::Source;
        step.items = Items(names);
        step.selection = ItemOfValue(names, values[i]);
        out.push_back(step);
    }
}

void CTextKeyPage::OnExtra(int id, int item, bool checked, const std::string& text)
{
    (void)checked, (void)text;
    if (item < 0) return;
    switch (id) {
    case kPreviewBus:
        previewBusSelection = item;
        break;
    case kDestinationStepMin:
        destinationStepMin = item;
        break;
    case kDestinationStepMax:
        destinationStepMax = item;
        break;
    case kSourceStepMin:
        sourceStepMin = item;
        break;
    case kSourceStepMax:
        sourceStepMax = item;
        break;
    default:
        break;
    }
}

void CTextKeyPage::SaveExtras()
{
    const int current = static_cast<int>(PreviewBusItems().size()) - 1;
    // A stored bus the list could not show (the current destination where "Current" is not offered) is kept.
    if (previewBusSelection >= 0)
        workingPanel.previewBus =
            m_layout.previewCurrent && previewBusSelection == current ? kPreviewBusCurrent : previewBusSelection;
    workingPanel.destinationScrollMin = destinationStepMin;
    workingPanel.destinationScrollMax = destinationStepMax;
    workingPanel.sourceScrollMin = sourceStepMin;
    workingPanel.sourceScrollMax = sourceStepMax;
}

// ---------------------------------------------------------------------------------------------------------------
// Without the window

void CTextKeyPage::ReadKeyUse(CPanel& panel, const std::string& model)
{
    const int keys = m_descriptor.keys;
    for (size_t k = 0; k < static_cast<size_t>(keys); ++k) {
        panel.keyText[k] = m_layout.newKeyText;
        panel.keyValue2[k] = '-';
    }
    for (size_t digit = 0; digit < m_layout.keypad.size(); ++digit)
        panel.keyValue2[static_cast<size_t>(m_layout.keypad[digit])] = '0' + static_cast<int>(digit);
    panel.previewBus = 0;
    panel.destinationScrollMin = 0;
    panel.destinationScrollMax = DestinationCount() - 1;
    panel.sourceScrollMin = 0;
    panel.sourceScrollMax = SourceCount() - 1;
    if (fw::Profile::Default().GetString("Default", "Company", "") == "Helmor") {
        panel.keyText[static_cast<size_t>(m_layout.makerTextKeys.first)] = "SRC-";
        panel.keyText[static_cast<size_t>(m_layout.makerTextKeys.second)] = "DST-";
    }
    CClassicKeyPage::ReadKeyUse(panel, model);
}

void CTextKeyPage::NumberNewKeys(CPanel& panel)
{
    // No key is numbered: a level-enable key is named after its level (and is "Not used" when the level is not
    // defined), a string key after its text, every other key gets its type's legend.
    for (size_t k = 0; k < static_cast<size_t>(m_descriptor.keys); ++k) {
        int& code = panel.keyType[k];
        const int level = LevelOfCode(code);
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
    CPanel& panel = *targetPanel;
    const int bus = panel.previewBus - 1;
    if (!isSource && panel.previewBus != kPreviewBusCurrent && bus >= 0 && static_cast<size_t>(bus) < map.size()) {
        // A removed destination takes the default value.
        const int mapped = map[static_cast<size_t>(bus)];
        panel.previewBus = (mapped == -1 ? defaultValue : mapped) + 1;
    }
    if (isSource)
        RemapScrollRange(panel.sourceScrollMin, panel.sourceScrollMax, map, newCount);
    else
        RemapScrollRange(panel.destinationScrollMin, panel.destinationScrollMax, map, newCount);
    CClassicKeyPage::RemapKeys(isSource, map, oldCount, newCount, clearType, defaultValue);
    const KeyClass scroll = isSource ? KeyClass::SourceScroll : KeyClass::DestinationScroll;
    const int keys = std::min(RemapSlotCount(), CPanel::kKeySlots);
    for (size_t k = 0; k < static_cast<size_t>(keys); ++k)
        if (ClassOfCode(panel.keyType[k]) == scroll)
            RemapHexTriplets(panel.keyText[k], std::span<const int>(map), ScrollListChars(), clearType, defaultValue);
}

} // namespace panels

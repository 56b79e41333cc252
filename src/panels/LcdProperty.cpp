/*
 * Backs the LCD colour page: a table of colour codes, one per key state, edited through a
 * key-state selector and a colour list. OnInitDialog loads the table from lcdColours on LCD E
 * panels and from keyValue2 slots 200 on for other panels, and it picks the standard or the RGB
 * colour list. OnKeyTypeChanged and OnColourChanged keep the selection in step with the table.
 * SaveToPanel writes the table back to the place it was loaded from, and only after OnInitDialog
 * ran for an LCD frame use.
 */
#include "panels/LcdProperty.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"

#include <charconv>

using namespace fw;
using namespace model;

namespace panels {

namespace {

// The same code names different colours in the two lists, so a code only has meaning together with
// the list in use.
const std::vector<LcdColourChoice> kStandardColours = {
    {"No BackLight", 0},  {"Dark Green", 3}, {"Dark Red", 12},    {"Dark Orange", 15}, {"Green", 51},
    {"Green Orange", 63}, {"Red", 204},      {"Red Orange", 207}, {"Orange", 255},
};

const std::vector<LcdColourChoice> kRgbColours = {
    {"No BackLight", 0}, {"Dark Green", 4}, {"Dark Red", 2}, {"Dark Blue", 1}, {"Dark Orange", 6}, {"Green", 68},
    {"Red", 34},         {"Blue", 17},      {"Orange", 102}, {"Yellow", 38},   {"Purple", 51},
};

// The code of Orange in each list, which OnColourChanged refuses for states at even indices.
constexpr int kStandardOrange = 255;
constexpr int kRgbOrange = 102;
constexpr int kClassicSlotBase = 200;

} // namespace

// Profile key names, in the same order as the colour table and the selector items.
const std::array<const char*, kLcdColourSlots>& LcdColourKeys()
{
    static const std::array<const char*, kLcdColourSlots> keys = {
        "Source off",     "Source on", "Source preset off", "Source preset on", "Destination off",
        "Destination on", "Level off", "Level on",          "Lock off",         "Lock on",
        "Display",        "Take",      "Level Take",        "Spare 2",          "Spare 3",
        "Spare 4",        "Salvo off", "Salvo on",          "Other off",        "Other on"};
    return keys;
}

const LcdColourTable& ClassicLcdColourDefaults()
{
    static const LcdColourTable table = {51, 255, 3, 207, 3, 63, 3, 15, 3, 204, 51, 3, 3, 0, 0, 0, 3, 204, 3, 255};
    return table;
}

// Differs from the classic table only at indices 11 and 12 (Take and Level Take).
const LcdColourTable& ELcdColourDefaults()
{
    static const LcdColourTable table = {51, 255, 3, 207, 3, 63, 3, 15, 3, 204, 51, 204, 204, 0, 0, 0, 3, 204, 3, 255};
    return table;
}

// A fixed table for OnRestore, independent of the profile and the panel type.
const LcdColourTable& RestoreLcdColours()
{
    static const LcdColourTable table = {51, 204, 3, 207, 3, 63, 3, 12, 3, 204, 51, 3, 3, 0, 0, 0, 3, 204, 0, 255};
    return table;
}

LcdColourTable ReadLcdColourDefaults(bool classic)
{
    const LcdColourTable& defaults = classic ? ClassicLcdColourDefaults() : ELcdColourDefaults();
    LcdColourTable table{};
    fw::Profile& profile = fw::Profile::Default();
    for (int k = 0; k < kLcdColourSlots; ++k)
        table[k] = profile.GetInt("LCD Colours", LcdColourKeys()[k], defaults[k]);
    // A stored 255, the standard Orange, is not kept for Source off, Source preset off or
    // Destination off; the default replaces it.
    if (classic)
        for (int k : {0, 2, 4})
            if (table[k] == 255) table[k] = defaults[k];
    return table;
}

const std::array<const char*, kLcdColourSlots>& CLCDProperty::KeyTypeItems()
{
    static const std::array<const char*, kLcdColourSlots> items = {
        "Source Off",     "Source On ", "Preset Source Off", "Preset Source On", "Destination Off",
        "Destination On", "Level Off",  "Level On",          "Lock Off",         "Lock On",
        "Display",        "Take",       "Level Take",        "Spare 2",          "Spare 3",
        "Spare 4",        "Salvo Off",  "Salvo On",          "Other Off",        "Other On"};
    return items;
}

const std::vector<LcdColourChoice>& CLCDProperty::ColourList() const
{
    return rgbKeys ? kRgbColours : kStandardColours;
}

int CLCDProperty::ColourIndex(int code) const
{
    const auto& list = ColourList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return static_cast<int>(i);
    // A code that is not in the list in use falls back to index 0, "No BackLight".
    return 0;
}

bool CLCDProperty::IsLcdFrameUse() const
{
    return m_panel && (m_panel->frameUse == 26 || m_panel->frameUse == 29);
}

void CLCDProperty::OnInitDialog()
{
    if (!m_panel) return;
    // initialised is not set on this path, and SaveToPanel writes only once it is.
    if (!IsLcdFrameUse()) {
        listsEnabled = false;
        return;
    }
    listsEnabled = true;
    if (panel_type::IsLcdE(m_panel->typeCode)) {
        rgbKeys = 0;
        FillColourList();
        for (int k = 0; k < kLcdColourSlots; ++k)
            colours[k] = m_panel->lcdColours[static_cast<size_t>(k)];
    } else {
        rgbKeys = 0;
        for (int k = 0; k < kLcdColourSlots; ++k) {
            const int code = m_panel->keyValue2[static_cast<size_t>(kClassicSlotBase + k)];
            // Codes 68 and 4 appear only in the RGB list, so either one switches the page to that
            // list.
            if (code == 68 || code == 4) rgbKeys = 1;
        }
        FillColourList();
        for (int k = 0; k < kLcdColourSlots; ++k)
            colours[k] = m_panel->keyValue2[static_cast<size_t>(kClassicSlotBase + k)];
    }
    for (int k = 0; k < kLcdColourSlots; ++k)
        colourNames[k] = ColourList()[static_cast<size_t>(ColourIndex(colours[k]))].name;
    initialised = true;
    OnKeyTypeChanged();
}

void CLCDProperty::FillColourList()
{
    // The list itself is ColourList(); only the selection has to follow the list in use.
    if (keyTypeIndex >= 0 && keyTypeIndex < kLcdColourSlots) colourIndex = ColourIndex(colours[keyTypeIndex]);
}

void CLCDProperty::OnKeyTypeChanged()
{
    if (keyTypeIndex < 0 || keyTypeIndex >= kLcdColourSlots) return;
    colourIndex = ColourIndex(colours[keyTypeIndex]);
}

void CLCDProperty::OnColourChanged(int item)
{
    const auto& list = ColourList();
    if (keyTypeIndex < 0 || keyTypeIndex >= kLcdColourSlots || item < 0 || static_cast<size_t>(item) >= list.size())
        return;
    const int oldCode = colours[keyTypeIndex];
    const int code = list[static_cast<size_t>(item)].code;
    // Example: with the standard list and key state 0 (Source off), choosing Orange (255) shows
    // the message and leaves both the code and the selection as they were.
    if (keyTypeIndex % 2 == 0 && code == (rgbKeys ? kRgbOrange : kStandardOrange)) {
        fw::MessageBox("Orange is not valid as Off state colour");
        colours[keyTypeIndex] = oldCode;
        colourIndex = ColourIndex(oldCode);
        return;
    }
    colours[keyTypeIndex] = code;
    colourIndex = item;
    colourNames[keyTypeIndex] = list[static_cast<size_t>(item)].name;
}

void CLCDProperty::OnSaveDefault()
{
    fw::Profile& profile = fw::Profile::Default();
    // These become the values ReadLcdColourDefaults returns in place of its built-in tables.
    for (int k = 0; k < kLcdColourSlots; ++k)
        profile.WriteInt("LCD Colours", LcdColourKeys()[k], colours[k]);
}

void CLCDProperty::OnRestore()
{
    colours = RestoreLcdColours();
    // Names are refreshed only for an LCD frame use, as in OnInitDialog.
    if (IsLcdFrameUse())
        for (int k = 0; k < kLcdColourSlots; ++k)
            colourNames[k] = ColourList()[static_cast<size_t>(ColourIndex(colours[k]))].name;
    OnKeyTypeChanged();
}

bool CLCDProperty::OnKillActive()
{
    int value = 0;
    const char* first = rgbValue.data();
    const char* last = first + rgbValue.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be a number: "12a" fails because parsing stops before the end, an empty
    // text fails outright, and 300 fails the range check.
    if (ec != std::errc() || ptr != last || value < 0 || value > 255) {
        fw::MessageBox("Please enter an integer between 0 and 255.", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    return true;
}

void CLCDProperty::SaveToPanel()
{
    if (!initialised || !m_panel) return;
    // LCD E panels keep one byte per colour, so only the low eight bits are stored.
    if (panel_type::IsLcdE(m_panel->typeCode)) {
        for (int k = 0; k < kLcdColourSlots; ++k)
            m_panel->lcdColours[static_cast<size_t>(k)] = static_cast<uint8_t>(colours[k] & 0xFF);
        return;
    }
    // The RGB value is never loaded from the panel, so writing it would put an unrelated number over the
    // "Level On" colour (slot 207) chosen on this very page; the table alone is stored.
    for (int k = 0; k < kLcdColourSlots; ++k)
        m_panel->keyValue2[static_cast<size_t>(kClassicSlotBase + k)] = colours[k];
}

} // namespace panels

// Filling, packing, numbering, default texts and colours of the E-series key tables, and the display modes.

#include "epanels/KeyFunctions.h"
#include "epanels/KeyModes.h"

#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace epanels;
using namespace fw;
using namespace model;

namespace {

// 40 sources S1..S40, 5 destinations D1..D5, levels A, (unused) B, C; salvo 0 named, salvo 1 unnamed.
class KeyTables : public ::testing::Test
{
protected:
    // Levels are numbered in the order they are added, so A is 0, B is 1 and C is 2; the
    // value-list and next-value cases rely on B, level 1, being disabled.
    void SetUp() override
    {
        for (int i = 1; i <= 40; ++i)
            m_doc.AddSource()->m_name = "S" + std::to_string(i);
        for (int i = 1; i <= 5; ++i)
            m_doc.AddDestination()->m_name = "D" + std::to_string(i);
        const std::pair<const char*, int> levels[] = {{"A", 1}, {"B", 0}, {"C", 1}};
        for (auto [name, enabled] : levels) {
            CLevel* level = m_doc.AddLevel();
            level->m_name = name;
            level->m_enabled = enabled;
        }
        m_doc.AddSalvo()->m_name = "Morning";
        m_doc.AddSalvo();
    }

    CDaventorDoc m_doc;
    // Declared after m_doc, so the document already exists when this kind-16 list is built from
    // its address.
    CKeyFunctionList m_list{16, &m_doc};
};

std::string Selected(const KeyChoiceList& list)
{
    return list.selection >= 0 ? list.texts[static_cast<size_t>(list.selection)] : "<none>";
}

TEST_F(KeyTables, FunctionComboOffersByKindWithCodes)
{
    KeyChoiceList combo;
    // The texts and the data codes are filled in parallel, one pair per offered row; a null list
    // makes it return 0.
    EXPECT_EQ(CKeyFunctionList(8).FillFunctionCombo(&combo), 1);
    EXPECT_EQ(combo.texts, (std::vector<std::string>{"Not Used", "Panel Lock (Global)", "Source Preset", "Take",
                                                     "Take + Clear Preset source", "System Salvo"}));
    EXPECT_EQ(combo.data, (std::vector<int>{0, 1, 26, 29, 58, 20}));
    EXPECT_EQ(CKeyFunctionList(8).FillFunctionCombo(nullptr), 0);
}

TEST_F(KeyTables, SingleLists)
{
    KeyChoiceList combo;
    // The salvo list always has 250 entries and this call returns 0 even though it fills them;
    // unnamed salvos are numbered from 1, value 1 selects index 1, and 250 lies past the last
    // index, so nothing is selected.
    EXPECT_EQ(m_list.FillSingleList(20, &combo, 1), 0);
    ASSERT_EQ(combo.Count(), 250);
    EXPECT_EQ(combo.texts[0], "Morning");
    EXPECT_EQ(combo.texts[1], "Salvo 2"); // exists but unnamed
    EXPECT_EQ(combo.texts[249], "Salvo 250");
    EXPECT_EQ(combo.selection, 1);
    EXPECT_EQ(m_list.FillSingleList(20, &combo, 250), 0);
    EXPECT_EQ(combo.selection, -1);

    // Code 29 gives eight sub-panels and returns 1, with value 7 selecting the eighth; code 10 has
    // no single list, so it returns 0 and leaves the list empty.
    EXPECT_EQ(m_list.FillSingleList(29, &combo, 7), 1);
    EXPECT_EQ(combo.Count(), 8);
    EXPECT_EQ(Selected(combo), "Subpanel 8");
    EXPECT_EQ(m_list.FillSingleList(10, &combo, 0), 0);
    EXPECT_EQ(combo.Count(), 0);
    EXPECT_EQ(m_list.FillSingleList(29, nullptr, 0), 0);
}

TEST_F(KeyTables, ValueListsSelectFromStoredValue)
{
    struct Case
    {
        int code, value, count;
        const char *first, *selected, *second;
    };
    // How the packing works, traced through the cases: for code 10, 0xE027 splits into the low
    // byte 0x27 = 39, the 40th source S40, and 0xE000 >> 13 = 7, the eighth sub-panel. For codes
    // 13, 12 and 71, the byte above the low one holds the sub-panel: 0x0302 gives entry 2 and
    // sub-panel 4. For codes 47 to 52, the low three bits hold the sub-panel and the bits from 3
    // up hold a limit.
    const Case cases[] = {
        {13, 0x0302, 3, "Panel Lock", "System Dest Lock", "Subpanel 4"},
        {13, 0x0F03, 3, "Panel Lock", "<none>", "Subpanel 1"}, // sub-panel 15 is beyond the list
        {24, 0x0000, 40, "1", "<none>", "Subpanel 1"},         // a stored 0 names no count
        {24, 0x4028, 40, "1", "40", "Subpanel 3"},
        {25, 0x0005, 5, "1", "5", "Subpanel 1"},
        {12, 0x0102, 2, "A", "C", "Subpanel 2"},      // only the levels in use, found by level number
        {30, 0x0001, 2, "A", "<none>", "Subpanel 1"}, // B is not in use
        {10, 0xE027, 40, "S1", "S40", "Subpanel 8"},
        {43, 0x0000, 41, "ALL SOURCES", "ALL SOURCES", "Subpanel 1"},
        {44, 0x0005, 6, "ALL DESTINATIONS", "D5", "Subpanel 1"},
        {11, 0x0005, 5, "D1", "<none>", "Subpanel 1"},
        {140, 0x2001, 5, "D1", "D2", "Subpanel 2"},
        {71, 0x0702, 15, "List 1", "List 3", "Subpanel 8"},
        {47, 0x0003 | (2 << 3), 8, "Subpanel 1", "Subpanel 4", "D2"},
        {48, 0x0001 | (99 << 3), 8, "Subpanel 1", "Subpanel 2", "MAX  LIMIT"}, // limit beyond the destinations
        {51, 0x0000, 8, "Subpanel 1", "Subpanel 1", "MIN LIMIT"},
        {52, 99 << 3, 8, "Subpanel 1", "Subpanel 1", "<none>"}, // source limits are not replaced
    };
    for (const Case& c : cases) {
        KeyChoiceList value, second;
        // Every code here has value lists, so the call returns 1; the ASSERT_GT guard keeps
        // texts[0] from being read on an empty list.
        EXPECT_EQ(m_list.FillValueLists(c.code, &value, &second, c.value), 1) << c.code;
        EXPECT_EQ(value.Count(), c.count) << c.code;
        ASSERT_GT(value.Count(), 0) << c.code;
        EXPECT_EQ(value.texts[0], c.first) << c.code;
        EXPECT_EQ(Selected(value), c.selected) << c.code << " " << c.value;
        EXPECT_EQ(Selected(second), c.second) << c.code << " " << c.value;
    }
    // The value list starts with a stale entry to show that a code without value lists clears both
    // lists and returns 0.
    KeyChoiceList value, second;
    value.Add("stale");
    EXPECT_EQ(m_list.FillValueLists(29, &value, &second, 0), 0);
    EXPECT_EQ(value.Count() + second.Count(), 0);
    // Without a second list, even a code that has value lists returns 0.
    EXPECT_EQ(m_list.FillValueLists(10, &value, nullptr, 0), 0);
}

TEST_F(KeyTables, PackReversesFill)
{
    // Every stored value with its fields in range comes back unchanged through the lists.
    const std::pair<int, int> cases[] = {{13, 0x0302},
                                         {24, 0x4028},
                                         {25, 0xE001},
                                         {12, 0x0702},
                                         {30, 0x0000},
                                         {10, 0xA027},
                                         {43, 0x0028},
                                         {44, 0x2003},
                                         {53, 0x0004},
                                         {71, 0x0702},
                                         {72, 0x000E},
                                         {47, 0x0007 | (5 << 3)},
                                         {52, 0x0002 | (40 << 3)}};
    // The round trip: filling the lists from a stored value, then packing their selections, must
    // give back the same value.
    for (auto [code, stored] : cases) {
        KeyChoiceList value, second;
        ASSERT_EQ(m_list.FillValueLists(code, &value, &second, stored), 1) << code;
        EXPECT_EQ(CKeyFunctionList::PackKeyValue(code, &value, &second), stored) << code;
    }
    // The empty list has no selection, and the second list selects index 1; that index lands at
    // bit 13 for code 10 (0x2000) and at bit 8 for code 12 (0x0100).
    KeyChoiceList none, second;
    second.Add("a");
    second.Add("b");
    second.selection = 1;
    EXPECT_EQ(CKeyFunctionList::PackKeyValue(10, &none, &second), 0x2000); // no selection counts as 0
    EXPECT_EQ(CKeyFunctionList::PackKeyValue(24, &none, &second), 0x2000); // no count chosen: 0, not 1
    // With both lists null, the packed value is 0.
    EXPECT_EQ(CKeyFunctionList::PackKeyValue(25, nullptr, nullptr), 0);
    EXPECT_EQ(CKeyFunctionList::PackKeyValue(12, &none, &second), 0x0100);
    // A code with only a sub-panel choice still packs the second list's index into the byte above
    // the low one.
    EXPECT_EQ(CKeyFunctionList::PackKeyValue(29, nullptr, &second), 0x0100);
    // ReadListIndex gives the selected index, or 0 when nothing is selected.
    EXPECT_EQ(CKeyFunctionList::ReadListIndex(29, &none), 0);
    EXPECT_EQ(CKeyFunctionList::ReadListIndex(29, &second), 1);
}

TEST_F(KeyTables, NextKeyValue)
{
    const struct
    {
        int code, value, next;
    } cases[] = {
        {10, 0xE000, 0xE001}, {10, 0x2027, 0x2027}, // at the last source it stays
        {26, 0x0010, 0x0011}, {11, 0x0004, 0x0004}, {138, 0x0003, 0x0004},
        {12, 0x0300, 0x0302}, {12, 0x0301, 0x0302}, {12, 0x0302, 0x0302}, // levels 0 and 2 in use
        {71, 0xF80D, 0x000E},                                             // bits above the sub-panel are dropped
        {72, 0x050E, 0x050E}, {29, 0x0102, 0x0102},
    };
    // Each step moves to the next entry and keeps the sub-panel bits; at the last entry the value
    // stays, so D5 (4) does not move. Levels skip the unused B, so 0x0300 and 0x0301 both step to
    // 0x0302.
    for (const auto& c : cases)
        EXPECT_EQ(m_list.NextKeyValue(c.code, c.value), c.next) << c.code << " " << c.value;
}

TEST_F(KeyTables, FormatKeyValue)
{
    const struct
    {
        int code, value;
        const char* text;
    } cases[] = {
        {14, 0, "Menu 1"},
        {9, 4, "Menu 5"},
        {10, 0x2003, "S4"},
        {10, 40, ""},
        {11, 4, "D5"},
        {11, 5, ""},
        {12, 0x0302, "C"},
        {12, 1, "B"}, // a level's name, in use or not
        {12, 3, ""},
        {72, 0x0102, "Src-List 3"},
        {71, 0x0002, "Dest-List 3"},
        {58, 0, "Take\n Clear"},
        {99, 0, ""},
    };
    // Every case returns 1 and overwrites the text; a value outside its list, or an unknown code,
    // gives an empty string. Menus count from 1, and code 58 gives its caption.
    for (const auto& c : cases) {
        std::string text = "old";
        EXPECT_EQ(m_list.FormatKeyValue(c.code, c.value, text), 1);
        EXPECT_EQ(text, c.text) << c.code << " " << c.value;
    }
}

TEST_F(KeyTables, MenuCombo)
{
    CPanel panel;
    panel.menuNames[1] = "A,B";
    panel.secondaryMenuNames[0] = "Sec";
    KeyChoiceList combo;
    // The third argument picks the primary names (1) or the secondary names (2). A named menu is
    // shown as a two-digit number and its name, with the comma turned into a full stop; an unnamed
    // one is shown as "Menu n".
    EXPECT_EQ(CKeyFunctionList::FillMenuCombo(panel, &combo, 1, 40, 2), 1);
    ASSERT_EQ(combo.Count(), 40); // names stop at 34, the rest are numbered
    EXPECT_EQ(combo.texts[1], "02: A.B");
    EXPECT_EQ(combo.texts[2], "Menu 3");
    EXPECT_EQ(combo.texts[39], "Menu 40");
    EXPECT_EQ(combo.selection, 2);
    // Value 9 lies past the eight entries, and the selection falls back to the first entry.
    CKeyFunctionList::FillMenuCombo(panel, &combo, 2, 8, 9);
    EXPECT_EQ(combo.texts[0], "01: Sec");
    EXPECT_EQ(combo.texts[7], "Menu 8");
    EXPECT_EQ(combo.selection, 0);
}

TEST_F(KeyTables, KeyColours)
{
    const KeyColour white{255, 255, 255, false};
    const struct
    {
        int code;
        KeyColour back;
    } cases[] = {
        {1, {128, 0, 0}},    {13, {128, 0, 0}}, {2, {128, 128, 0}}, {26, {128, 128, 0}},
        {10, {0, 128, 128}}, {11, {0, 128, 0}}, {142, {0, 128, 0}}, {12, {0, 0, 128}},
    };
    for (const auto& c : cases) {
        KeyColour text, back;
        // The back colour is both returned and written out, the text is white for all of these
        // codes, and each colour is shared by a group of codes.
        EXPECT_EQ(CKeyFunctionList::GetKeyColours(c.code, &text, &back), c.back) << c.code;
        EXPECT_EQ(back, c.back);
        EXPECT_EQ(text, white);
    }
    KeyColour text;
    // For an unknown code, the returned colour and the text colour are both marked as system
    // colours, and a null back pointer is accepted.
    EXPECT_TRUE(CKeyFunctionList::GetKeyColours(99, &text, nullptr).system);
    EXPECT_TRUE(text.system);
}

TEST(KeyModes, OffersAndCaptions)
{
    const struct
    {
        int kind;
        std::vector<int> codes;
    } offers[] = {{2, {0, 1, 3, 5, 4, 2}}, {8, {0, 6}}, {16, {0, 6, 7, 4, 2}}, {1, {0}}};
    // Modes come in offer order, not in numeric order (kind 2 lists 0, 1, 3, 5, 4, 2), and the
    // offered count matches the combo length.
    for (const auto& o : offers) {
        KeyChoiceList combo;
        CKeyModeList modes(o.kind);
        EXPECT_EQ(modes.FillModeCombo(&combo), 1);
        EXPECT_EQ(combo.data, o.codes) << o.kind;
        EXPECT_EQ(modes.GetOfferedCount(), static_cast<int>(o.codes.size()));
    }
    EXPECT_EQ(CKeyModeList(2).FillModeCombo(nullptr), 0);

    std::string caption = "kept";
    // An unknown mode returns false and leaves the caption as it was; a known mode overwrites it,
    // mode 0 with an empty string.
    EXPECT_FALSE(CKeyModeList::GetModeCaption(9, caption));
    EXPECT_EQ(caption, "kept");
    const std::pair<int, const char*> captions[] = {{6, "Impl/Dest"}, {4, "Srce Prst"}, {2, "Dest Prst"}, {0, ""}};
    for (auto [code, text] : captions) {
        EXPECT_TRUE(CKeyModeList::GetModeCaption(code, caption));
        EXPECT_EQ(caption, text);
    }
}

} // namespace

/*
 * Tests the LCD menu layout. A panel's slots begin with one per key, and the slots after them hold
 * menus whose columns are the keys in primary or secondary mode. LcdMenuGeometry counts how many
 * menus fit and finds a key's slot in a given menu. RepackLcdMenus moves stored definitions when
 * key modes change, and LcdMenuEntries names menus from menu keys. New Elbric panels take menu
 * patterns from the profile's KeyUse lines, whose parser ReadKeyUseLine is tested last.
 */
#include "panels/LcdMenus.h"

#include "PanelsTestSupport.h"
#include "panels/ElbricPanel.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

// The first primary keys become primary, the next secondary keys become secondary, and every other
// key stays static.
std::vector<int> Modes(int keys, int primary, int secondary)
{
    std::vector<int> modes(static_cast<size_t>(keys), kLcdStaticMode);
    for (int k = 0; k < primary; ++k)
        modes[static_cast<size_t>(k)] = kLcdPrimaryMode;
    for (int k = primary; k < primary + secondary; ++k)
        modes[static_cast<size_t>(k)] = kLcdSecondaryMode;
    return modes;
}

TEST(LcdMenuLayoutTest, ListEntriesFollowTheModeCounts)
{
    struct Case
    {
        int keys, slots, primary, secondary, primaryEntries, secondaryEntries;
    };
    // Worked: 2400 slots with 32 keys leave 2368. With 24 primary and 8 secondary keys these split
    // into halves of 1184. 1184/24 fits 49 whole menus and 1184/8 fits 148, and each entry count
    // is one more: 50 and 149. With no secondary key the primary side takes all 2368 slots, so
    // 2368/24 fits 98 and gives 99.
    const Case cases[] = {
        {32, 2400, 32, 0, 75, 0}, {32, 2400, 24, 8, 50, 149}, {32, 2400, 31, 1, 39, 1185},
        {32, 512, 32, 0, 16, 0},  {32, 2400, 24, 0, 99, 0},   {48, 2400, 48, 0, 50, 0},
        {48, 512, 48, 0, 10, 0},  {32, 512, 0, 0, 481, 0}, // no key in mode 1: one column is assumed
    };
    for (const Case& c : cases) {
        const LcdMenuGeometry g{c.keys, c.keys, c.slots};
        const std::vector<int> modes = Modes(c.keys, c.primary, c.secondary);
        EXPECT_EQ(g.PrimaryEntries(modes), c.primaryEntries) << c.primary << "/" << c.secondary;
        EXPECT_EQ(g.SecondaryEntries(modes), c.secondaryEntries) << c.primary << "/" << c.secondary;
    }
}

TEST(LcdMenuLayoutTest, SlotsOfShownMenusStayInsideTheirArea)
{
    const LcdMenuGeometry g{32, 32, 512};
    std::vector<int> modes = Modes(32, 2, 1); // keys 0, 1 primary, key 2 secondary, the rest static
    // Menu 0 gives the key's own slot.
    EXPECT_EQ(g.SlotOfKey(modes, 1, 0, 0), 1);
    // With two primary columns, menu 3 starts at 32 + (3-1)*2, and key 1 is column 1 of it.
    EXPECT_EQ(g.SlotOfKey(modes, 1, 3, 0), 32 + 2 * 2 + 1);
    // Key 2 is secondary, so the secondary menu number 5 applies. The half after the 32 key slots
    // is 240 wide, and menu 5 of a one-column layout starts 4 slots into it.
    EXPECT_EQ(g.SlotOfKey(modes, 2, 3, 5), 32 + 240 + 4);
    // A static key keeps its own slot whatever menu numbers are passed.
    EXPECT_EQ(g.SlotOfKey(modes, 5, 3, 5), 5);
    // A menu past the list would reach into the secondary half: refused.
    EXPECT_EQ(g.PrimaryEntries(modes), 121);
    EXPECT_EQ(g.SlotOfKey(modes, 1, 121, 0), -1);
}

// Every menu slot holds a value that tells its menu and column apart.
void FillMenus(CPanel& panel, int from, int to)
{
    for (int s = from; s < to; ++s) {
        // Each value equals its slot index, so after a repack every value tells which old slot it
        // came from.
        panel.keyType[static_cast<size_t>(s)] = 10;
        panel.keyValue[static_cast<size_t>(s)] = s;
    }
}

TEST(LcdMenuLayoutTest, MarkingAKeyWidensEveryMenuAroundItsColumn)
{
    const LcdMenuGeometry g{32, 32, 512};
    CPanel panel;
    const std::vector<int> before = Modes(32, 10, 0);
    std::vector<int> after = before;
    after[12] = kLcdPrimaryMode; // the eleventh column
    FillMenus(panel, 32, 512);
    // Key 12's own definition is what the new column in each menu should receive.
    panel.keyType[12] = 20;
    panel.keyValue[12] = 77;
    RepackLcdMenus(panel, g, before, after);

    // 480 slots over 11 columns fit 43 whole menus. Old menu m at 32+(m-1)*10 moves to
    // 32+(m-1)*11, with key 12's definition placed in column 10.
    EXPECT_EQ(g.PrimaryEntries(after) - 1, 43);
    for (int m = 1; m <= 43; ++m) {
        for (int c = 0; c < 10; ++c)
            ASSERT_EQ(panel.keyValue[static_cast<size_t>(32 + (m - 1) * 11 + c)], 32 + (m - 1) * 10 + c) << m;
        ASSERT_EQ(panel.keyType[static_cast<size_t>(32 + (m - 1) * 11 + 10)], 20) << m;
        ASSERT_EQ(panel.keyValue[static_cast<size_t>(32 + (m - 1) * 11 + 10)], 77) << m;
    }
    // 32 + 43*11 = 505 is the first slot past the packed menus, so it keeps its value.
    EXPECT_EQ(panel.keyValue[505], 505); // after the packed area
}

TEST(LcdMenuLayoutTest, UnmarkingAKeyDropsItsColumn)
{
    const LcdMenuGeometry g{32, 32, 512};
    CPanel panel;
    const std::vector<int> before = Modes(32, 32, 0);
    std::vector<int> after = before;
    after[5] = kLcdStaticMode;
    FillMenus(panel, 32, 512);
    RepackLcdMenus(panel, g, before, after);
    // 31 columns fit 15 menus in 480 slots, and the old columns after column 5 shift one place
    // left.
    for (int m = 1; m <= 15; ++m)
        for (int c = 0; c < 31; ++c) {
            const int old = c < 5 ? c : c + 1;
            ASSERT_EQ(panel.keyValue[static_cast<size_t>(32 + (m - 1) * 31 + c)], 32 + (m - 1) * 32 + old);
        }
}

TEST(LcdMenuLayoutTest, SecondaryModeChangesKeepEveryMenuItsOwnDefinitions)
{
    // Keys 0 to 3 in mode 1 and key 4 in mode 2; key 1 moves to mode 2. The primary menus close up around
    // key 1's column without reaching the secondary half, and key 1 starts each secondary menu with its own
    // definition.
    const LcdMenuGeometry g{32, 32, 512};
    CPanel panel;
    std::vector<int> before = Modes(32, 4, 0);
    before[4] = kLcdSecondaryMode;
    std::vector<int> after = before;
    after[1] = kLcdSecondaryMode;
    FillMenus(panel, 32, 512);
    panel.keyValue[1] = 901;
    const int half = 32 + 240;
    RepackLcdMenus(panel, g, before, after);

    // Three primary columns now fit 80 menus in the 240-slot half. Only the 60 menus that four
    // columns allowed before (240/4) carry old data, so only those are checked.
    ASSERT_EQ(g.PrimaryEntries(after) - 1, 80);
    for (int m = 1; m <= 60; ++m) {
        const int oldMenu = 32 + (m - 1) * 4;
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(32 + (m - 1) * 3 + 0)], oldMenu + 0);
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(32 + (m - 1) * 3 + 1)], oldMenu + 2);
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(32 + (m - 1) * 3 + 2)], oldMenu + 3);
    }
    ASSERT_EQ(g.SecondaryEntries(after) - 1, 120);
    // Two secondary columns fit 120 menus. Column 0 is key 1 with its own value 901. Column 1 is
    // key 4's entry, which sat at half + m - 1 when secondary menus had one column.
    for (int m = 1; m <= 120; ++m) {
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(half + (m - 1) * 2)], 901) << m;
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(half + (m - 1) * 2 + 1)], half + m - 1) << m;
    }
}

TEST(LcdMenuLayoutTest, MenuNamesComeFromTheFirstNamedMenuKey)
{
    CPanel panel;
    panel.keyType[40] = kLcdMenuKeyCode;
    panel.keyValue[40] = 2;
    panel.keyType[50] = kLcdMenuKeyCode;
    panel.keyValue[50] = 2;
    panel.keyLegend[50] = "CAM\r\nA";
    panel.keyType[60] = kLcdSecondaryMenuKeyCode;
    panel.keyValue[60] = 1;
    panel.keyLegend[60] = "SEC";
    // The second argument bounds the slots scanned and the last gives the number of entries. Each
    // entry is the menu value plus one in two digits, followed by the legend of the first key with
    // that value that has one. Key 40 has no legend, so key 50's legend names menu 2, with CR and
    // LF each turned into a space.
    const std::vector<std::string> entries = LcdMenuEntries(panel, 512, kLcdMenuKeyCode, 4);
    EXPECT_EQ(entries, (std::vector<std::string>{"01", "02", "03: CAM  A", "04"}));
    EXPECT_EQ(LcdMenuEntry(panel, 512, kLcdSecondaryMenuKeyCode, 1), "02: SEC");
    // Scanning only 50 slots stops before key 50, so the menu has no name.
    EXPECT_EQ(LcdMenuEntry(panel, 50, kLcdMenuKeyCode, 2), "03");
}

struct LcdNewPanelTest : ::testing::Test
{
    LcdNewPanelTest()
    {
        AddLevels(doc, 0x05);
        AddNames(doc, 3, 2);
    }
    void InitNew(const std::string& model, float generation)
    {
        doc.SetRouterVersion(generation);
        std::unique_ptr<CElbricPanel> page = CElbricPanel::ForModel(&doc, model);
        page->SetPanel(&panel);
        page->InitNewPanel(model);
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CPanel panel;
};

TEST_F(LcdNewPanelTest, ElbricMenuPatternRepeatsPerBlockAndNumbersWithinIt)
{
    // KeyUse32 sets the pattern for each 32-slot block. Every block's first slot becomes a menu
    // key with value 0, but only the first block's gets a legend.
    sandbox.WriteProfile("[Elbric-32]\nKeyUse32=14\n");
    InitNew("Elbric-32", 8.0f);
    EXPECT_EQ(panel.keyCount, 32);
    for (int s = 32; s < 512; s += 32) {
        ASSERT_EQ(panel.keyType[static_cast<size_t>(s)], kLcdMenuKeyCode) << s;
        ASSERT_EQ(panel.keyValue[static_cast<size_t>(s)], 0) << s;
    }
    EXPECT_EQ(panel.keyLegend[32], "Menu\r\n  1 ");
    EXPECT_EQ(panel.keyLegend[64], "");
    // Nothing is written from slot 512 onward.
    for (int s = 512; s < 2400; ++s)
        ASSERT_EQ(panel.keyType[static_cast<size_t>(s)], 0) << s;
    EXPECT_EQ(panel.keyValue2[0], kLcdPrimaryMode);
    EXPECT_EQ(panel.keyValue2[200], 51);
}

TEST_F(LcdNewPanelTest, ElbricKeysOfTheFirstBlockSkipTheirOwnMenuAndRunOut)
{
    sandbox.WriteProfile("[Elbric-24]\nKeyUse=14,14,10,10,10,10,12,12,12,11,11,11,9\n");
    InitNew("Elbric-24", 7.0f);
    // The first block's menu keys skip value 0, their own menu, so they take 1 and 2. Each legend
    // shows the value plus one.
    EXPECT_EQ(panel.keyValue[0], 1);
    EXPECT_EQ(panel.keyValue[1], 2);
    EXPECT_EQ(panel.keyLegend[0], "Menu\r\n  2 ");
    EXPECT_EQ(panel.keyLegend[1], "Menu\r\n  3 ");
    // Three sources, two destinations and levels 1 and 3: the rest become "Not used".
    const int expectedTypes[] = {10, 10, 10, 0, 12, 0, 0, 11, 11, 0, 9};
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(panel.keyType[static_cast<size_t>(k + 2)], expectedTypes[k]) << k + 2;
    EXPECT_EQ(panel.keyLegend[12], "MENU");
    // The 24-key model: keys 8, 9 and 26 to 31 start static.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(panel.keyValue2[static_cast<size_t>(k)], (k == 8 || k == 9 || k >= 26) ? 0 : 1) << k;
}

TEST_F(LcdNewPanelTest, HollinLimitsMenusToTenAndClearsTheSlotsAfterThePattern)
{
    std::string line = "[Elbric-48]\nKeyUse48=14,14,14,14,14,14,14,14,14,14,14,14\n";
    sandbox.WriteProfile(line);
    InitNew("Elbric-48", 10.0f);
    EXPECT_EQ(panel.keyCount, 48);
    // Block 1 skips value 1, so its twelve menu keys get 0, 2, 3, ..., 9 and the last two run out.
    const int expected[] = {0, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(48 + i)], expected[i]);
    EXPECT_EQ(panel.keyType[57], 0);
    // Block 2 starts at slot 96 with a menu key but no legend.
    EXPECT_EQ(panel.keyType[96], kLcdMenuKeyCode);
    EXPECT_EQ(panel.keyLegend[96], "");
    // Ten blocks of 48 end at slot 480, and everything after is cleared.
    for (int s = 480; s < 2400; ++s)
        ASSERT_EQ(panel.keyType[static_cast<size_t>(s)], 0) << s;
    const LcdMenuGeometry g{48, 48, 2400};
    // The 2352 slots after the 48 keys fit 49 menus of 48 columns, so 50 entries.
    EXPECT_EQ(g.PrimaryEntries(LcdKeyModes(panel, g)), 50);
}

TEST(KeyUseReadingTest, FieldsStopAtTheFirstMismatch)
{
    struct Case
    {
        const char* line;
        int width;
        std::vector<int> expected;
    };
    // The width is the most digits a field may have: with width 2, "123" is read as 12, and the
    // following '3', not a comma, stops reading. Leading spaces and a minus sign are accepted,
    // while "x" stops reading. Fields not reached keep -7.
    const Case cases[] = {
        {"10,11", 2, {10, 11, -7, -7}},     {"10,123,4", 2, {10, 12, -7, -7}}, {" 5, -3,x,4", 2, {5, -3, -7, -7}},
        {"136,14,9,2", 3, {136, 14, 9, 2}}, {"1,2,3,4,5", 3, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<int> types(4, -7);
        ReadKeyUseLine(c.line, types, 0, 4, c.width);
        EXPECT_EQ(types, c.expected) << c.line;
    }
    std::vector<int> types(3, -7);
    // Starting at index 1 with a count of 4 writes from index 1 but stops at the vector's end, so
    // only two fields are read.
    ReadKeyUseLine("1,2,3,4", types, 1, 4);
    EXPECT_EQ(types, (std::vector<int>{-7, 1, 2}));
}

} // namespace

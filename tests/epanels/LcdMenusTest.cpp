// The menus of the LCD E-series panels: group counts, where each menu's keys live, moving keys between groups
// with the re-packing of the menu areas, and the Menu Names working copy.

#include "epanels/LcdMenus.h"
#include "model/Panel.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace epanels;
using namespace fw;
using namespace model;

using namespace epanels;

namespace {

// A panel whose keys 0 to keys-1 are in the given modes (the rest static), every slot of the menu areas holding
// its own slot number as value and function 1, so that moved entries can be traced.
CPanel MarkedPanel(int keys, const std::vector<int>& modes)
{
    CPanel panel;
    panel.typeCode = 24;
    panel.keyCount = keys;
    for (int k = 0; k < keys; ++k)
        panel.keyValue2[static_cast<size_t>(k)] =
            k < static_cast<int>(modes.size()) ? modes[static_cast<size_t>(k)] : 0;
    for (int s = 0; s < CLcdMenus::kMenuSlots; ++s) {
        panel.keyType[static_cast<size_t>(s)] = 1;
        panel.keyValue[static_cast<size_t>(s)] = s;
    }
    return panel;
}

int ValueAt(const CPanel& panel, int slot)
{
    return panel.keyType[static_cast<size_t>(slot)] == 0 ? -1 : panel.keyValue[static_cast<size_t>(slot)];
}

TEST(LcdMenus, GroupSizesGiveMenuCountsAndSlots)
{
    struct Case
    {
        int primary, secondary, primaryMenus, secondaryMenus;
    } const cases[] = {{0, 0, 34, 5}, {16, 0, 34, 5}, {48, 0, 34, 5}, {47, 0, 34, 5},
                       {0, 1, 34, 5}, {0, 3, 34, 5},  {40, 8, 34, 5}};
    for (const Case& c : cases) {
        std::vector<int> modes(static_cast<size_t>(c.primary), 1);
        modes.insert(modes.end(), static_cast<size_t>(c.secondary), 2);
        CPanel panel = MarkedPanel(48, modes);
        CLcdMenus menus(panel, 48);
        menus.Open();
        EXPECT_EQ(menus.PrimaryMenuKeys(), c.primary);
        EXPECT_EQ(menus.SecondaryMenuKeys(), c.secondary);
        EXPECT_EQ(menus.PrimaryMenuCount(), c.primaryMenus) << c.primary;
        EXPECT_EQ(menus.SecondaryMenuCount(), c.secondaryMenus) << c.secondary;
        EXPECT_EQ(menus.PrimaryMenuItems().size(), static_cast<size_t>(c.primaryMenus));
    }

    CPanel full = MarkedPanel(48, std::vector<int>(48, 1));
    CLcdMenus menus(full, 48);
    menus.Open();
    EXPECT_EQ(menus.SlotOfKey(0, 33, 0), 1664);
    EXPECT_EQ(menus.SlotOfKey(47, 33, 0), 1711);
    EXPECT_EQ(menus.SlotOfKey(47, 0, 0), 47);

    CPanel three = MarkedPanel(16, {0, 2, 0, 2, 2});
    CLcdMenus secondary(three, 16);
    secondary.Open();
    EXPECT_EQ(secondary.SlotOfKey(1, 0, 4), 1849);
    EXPECT_EQ(secondary.SlotOfKey(4, 0, 4), 1851);
    EXPECT_EQ(secondary.SlotOfKey(0, 7, 4), 0); // a static key is the same in every menu
}

TEST(LcdMenus, AllStaticKeysAreTheSameInEveryMenu)
{
    CPanel panel = MarkedPanel(16, {});
    CLcdMenus menus(panel, 16);
    menus.Open();
    menus.SelectMenus(20, 3);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(menus.Key(k).value, k);
}

TEST(LcdMenus, MakingAKeyStaticDropsItsColumnFromEveryPage)
{
    CPanel panel = MarkedPanel(16, {1, 1, 1, 1});
    CLcdMenus menus(panel, 16);
    menus.Open();
    ASSERT_TRUE(menus.ChangeMode(1, kStaticKey));
    EXPECT_EQ(menus.PrimaryMenuKeys(), 3);
    EXPECT_EQ(menus.PrimaryMenuCount(), 34);
    const int expected[] = {128, 130, 131, 132, 134, 135};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ValueAt(panel, 128 + i), expected[i]) << i;
    // The area's tail, freed by the packing, is empty.
    EXPECT_EQ(ValueAt(panel, 1711), -1);
    EXPECT_EQ(panel.keyValue2[1], kStaticKey);
    EXPECT_EQ(ValueAt(panel, 1), 1); // the menu-1 definition stays
}

TEST(LcdMenus, RejoiningAGroupGivesEmptyEntriesAndKeepsMenuOne)
{
    CPanel panel = MarkedPanel(16, {1, 1, 1, 1});
    CLcdMenus menus(panel, 16);
    menus.Open();
    ASSERT_TRUE(menus.ChangeMode(1, kStaticKey));
    ASSERT_TRUE(menus.ChangeMode(1, kPrimaryMenuKey));
    for (int menu = 1; menu < 34; ++menu) {
        EXPECT_EQ(ValueAt(panel, menus.SlotOfKey(1, menu, 0)), -1) << menu;
        EXPECT_EQ(ValueAt(panel, menus.SlotOfKey(0, menu, 0)), 128 + (menu - 1) * 4) << menu;
        EXPECT_EQ(ValueAt(panel, menus.SlotOfKey(2, menu, 0)), 128 + (menu - 1) * 4 + 2) << menu;
    }
    EXPECT_EQ(ValueAt(panel, 1), 1);
}

TEST(LcdMenus, MovingFromPrimaryToSecondaryInOneStep)
{
    CPanel panel = MarkedPanel(16, {1, 1, 2, 2});
    CLcdMenus menus(panel, 16);
    menus.Open();
    ASSERT_TRUE(menus.ChangeMode(0, kSecondaryMenuKey));
    EXPECT_EQ(menus.PrimaryMenuKeys(), 1);
    EXPECT_EQ(menus.SecondaryMenuKeys(), 3);
    // Key 1 alone is left in the primary pages, with what it held before.
    EXPECT_EQ(ValueAt(panel, 128), 129);
    EXPECT_EQ(ValueAt(panel, 129), 131);
    // Key 0 comes first in the secondary pages, empty; keys 2 and 3 keep their entries.
    EXPECT_EQ(ValueAt(panel, 1840), -1);
    EXPECT_EQ(ValueAt(panel, 1841), 1840);
    EXPECT_EQ(ValueAt(panel, 1842), 1841);
    EXPECT_EQ(ValueAt(panel, 1843), -1);
    EXPECT_EQ(ValueAt(panel, 1844), 1842);
}

TEST(LcdMenus, AKeyWithAnUnknownModeLeavesEveryGroupAsItIs)
{
    // Key 2's stored mode (7, from a damaged file) is no group: changing it moves no other key's menus, and making
    // it a menu key only opens its own column.
    for (int target : {kStaticKey, kPrimaryMenuKey, kSecondaryMenuKey}) {
        CPanel panel = MarkedPanel(16, {1, 2, 7, 2});
        const CPanel before = panel;
        CLcdMenus menus(panel, 16);
        menus.Open();
        EXPECT_EQ(menus.PrimaryMenuKeys(), 1);
        EXPECT_EQ(menus.SecondaryMenuKeys(), 2);
        ASSERT_TRUE(menus.ChangeMode(2, target)) << target;
        EXPECT_EQ(panel.keyValue2[2], target);
        EXPECT_EQ(ValueAt(panel, 2), 2) << target;
        const bool primary = target == kPrimaryMenuKey;
        const bool secondary = target == kSecondaryMenuKey;
        for (int menu = 1; menu < menus.PrimaryMenuCount(); ++menu) {
            const int old = 128 + menu - 1; // key 0 alone filled the primary pages
            EXPECT_EQ(ValueAt(panel, menus.SlotOfKey(0, menu, 0)), old) << target << " " << menu;
            if (primary) {
                EXPECT_EQ(ValueAt(panel, menus.SlotOfKey(2, menu, 0)), -1) << menu;
            }
        }
        for (int menu = 1; menu < menus.SecondaryMenuCount(); ++menu) {
            const int old = 1840 + (menu - 1) * 2; // keys 1 and 3 filled the secondary pages
            EXPECT_EQ(ValueAt(panel, menus.SlotOfKey(1, 0, menu)), old) << target << " " << menu;
            EXPECT_EQ(ValueAt(panel, menus.SlotOfKey(3, 0, menu)), old + 1) << target << " " << menu;
            if (secondary) {
                EXPECT_EQ(ValueAt(panel, menus.SlotOfKey(2, 0, menu)), -1) << menu;
            }
        }
        if (target == kStaticKey) {
            for (int s = CLcdMenus::kPrimaryFirst; s < CLcdMenus::kMenuSlots; ++s)
                EXPECT_EQ(ValueAt(panel, s), ValueAt(before, s)) << s;
        }
    }
}

TEST(LcdMenus, ModeChangesOnlyOnMenuOneOfBothGroups)
{
    CPanel panel = MarkedPanel(16, {1, 1});
    CLcdMenus menus(panel, 16);
    menus.Open();
    menus.SelectMenus(2, 0);
    EXPECT_FALSE(menus.IsModeEnabled());
    EXPECT_FALSE(menus.ChangeMode(0, kStaticKey));
    menus.Top();
    EXPECT_TRUE(menus.IsModeEnabled());
    EXPECT_FALSE(menus.ChangeMode(0, kPrimaryMenuKey)); // unchanged
    EXPECT_FALSE(menus.ChangeMode(16, kStaticKey));     // no such key
}

TEST(LcdMenus, MovingBetweenMenusStoresTheShownKeys)
{
    CPanel panel = MarkedPanel(16, {1, 1});
    CLcdMenus menus(panel, 16);
    menus.Open();
    menus.SelectMenus(2, 0);
    EXPECT_EQ(menus.Key(1).value, 128 + 2 + 1);
    menus.Key(1) = {10, 7, kPrimaryMenuKey, true, "CAM\r\n1"};
    menus.Key(5).value = 99; // static: its own slot
    menus.Top();
    EXPECT_EQ(menus.Key(1).value, 1);
    EXPECT_EQ(panel.keyType[131], 10);
    EXPECT_EQ(panel.keyLegend[131], "CAM\r\n1");
    EXPECT_EQ(panel.keyLegendCustom[131], 1);
    EXPECT_EQ(panel.keyValue2[131], kPrimaryMenuKey);
    EXPECT_EQ(panel.keyValue[5], 99);

    // A key that is not custom keeps the stored legend text and loses the mark.
    panel.keyLegend[0] = "OLD";
    panel.keyLegendCustom[0] = 1;
    menus.SelectMenus(0, 0);
    menus.Key(0).custom = false;
    menus.StoreShownKeys();
    EXPECT_EQ(panel.keyLegend[0], "OLD");
    EXPECT_EQ(panel.keyLegendCustom[0], 0);
}

TEST(LcdMenus, ClearEmptiesTheShownMenuButKeepsEditedStaticKeys)
{
    CPanel panel = MarkedPanel(16, {1, 2});
    CLcdMenus menus(panel, 16);
    menus.Open();
    menus.Key(3).value = 42; // a static key edited but not yet stored
    menus.Clear();
    EXPECT_EQ(menus.Key(0).function, 0);
    EXPECT_EQ(menus.Key(1).function, 0);
    EXPECT_EQ(menus.Key(3).value, 42);
    EXPECT_EQ(ValueAt(panel, 3), 42);
    EXPECT_EQ(ValueAt(panel, 128), 128); // other menus untouched
}

TEST(LcdMenus, MenuShortcutShowsTheMenuAKeySelects)
{
    CPanel panel = MarkedPanel(16, {1, 1});
    panel.menuNames[4] = "NEWS";
    CLcdMenus menus(panel, 16);
    menus.Open();
    EXPECT_TRUE(menus.MenuShortcut(kPrimaryMenuFunction, 4));
    EXPECT_EQ(menus.ShownPrimary(), 4);
    EXPECT_EQ(menus.PrimaryMenuItems()[4], "05: NEWS");
    EXPECT_EQ(menus.PrimaryMenuItems()[3], "04: Menu 4");
    EXPECT_TRUE(menus.MenuShortcut(kSecondaryMenuFunction, 2));
    EXPECT_EQ(menus.ShownSecondary(), 2);
    // Beyond the menus of its group: nothing happens.
    menus.Key(0).value = 77;
    EXPECT_FALSE(menus.MenuShortcut(kPrimaryMenuFunction, 34));
    EXPECT_FALSE(menus.MenuShortcut(kSecondaryMenuFunction, 5));
    EXPECT_EQ(menus.ShownPrimary(), 4);
    EXPECT_EQ(menus.Key(0).value, 77);
    // Another key re-shows the same menus.
    EXPECT_TRUE(menus.MenuShortcut(10, 3));
    EXPECT_EQ(menus.ShownPrimary(), 4);
}

TEST(LcdMenus, TwoLineNamesAreListedOnOneLine)
{
    CPanel panel = MarkedPanel(16, {1});
    panel.menuNames[0] = "MAIN\r\nMENU";
    panel.secondaryMenuNames[1] = "A,B";
    CLcdMenus menus(panel, 16);
    menus.Open();
    EXPECT_EQ(menus.PrimaryMenuItems()[0], "01: MAIN MENU");
    EXPECT_EQ(menus.SecondaryMenuItems()[1], "02: A.B");
}

TEST(LcdMenus, JoiningAGroupThatCannotHoldTheStoredEntriesAsksFirst)
{
    // An odd record with 64 keys: the primary pages shrink from 25 to 24 when the 64th key joins.
    std::vector<int> modes(63, 1);
    CPanel panel = MarkedPanel(64, modes);
    const CPanel before = panel;
    {
        CLcdMenus menus(panel, 64);
        menus.Open();
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectContaining("63 stored menu entries", fw::Answer::No);
        EXPECT_FALSE(menus.ChangeMode(63, kPrimaryMenuKey));
        EXPECT_EQ(menus.PrimaryMenuKeys(), 63);
    }
    EXPECT_EQ(panel.keyValue, before.keyValue);
    EXPECT_EQ(panel.keyValue2, before.keyValue2);

    CLcdMenus menus(panel, 64);
    menus.Open();
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("63 stored menu entries", fw::Answer::Yes);
    EXPECT_TRUE(menus.ChangeMode(63, kPrimaryMenuKey));
    EXPECT_EQ(menus.PrimaryMenuCount(), 25);
}

TEST(MenuNames, EditsACopyUntilCopiedBack)
{
    CPanel panel;
    panel.menuNames[2] = "SPORT";
    CMenuNames names(panel, 34, 5);
    EXPECT_EQ(names.MenuNumberItems().size(), 34u);
    EXPECT_EQ(names.MenuNumberItems()[2], "03: SPORT");
    names.SelectMenuNumber(2);
    EXPECT_EQ(names.Name(), "SPORT");
    names.SetName("NEWS\r\nDESK");
    names.SelectMenuType(1);
    EXPECT_EQ(names.MenuNumberItems().size(), 5u);
    EXPECT_EQ(names.MenuNumber(), 0);
    names.SetName("ALT");
    // The list shows the names as they were when the dialog opened.
    names.SelectMenuType(0);
    EXPECT_EQ(names.MenuNumberItems()[2], "03: SPORT");
    // Cancel: the panel never sees the edits.
    EXPECT_EQ(panel.menuNames[2], "SPORT");
    EXPECT_EQ(panel.secondaryMenuNames[0], "");

    names.CopyNamesToPanel(panel);
    EXPECT_EQ(panel.menuNames[2], "NEWS\r\nDESK");
    EXPECT_EQ(panel.secondaryMenuNames[0], "ALT");
}

} // namespace

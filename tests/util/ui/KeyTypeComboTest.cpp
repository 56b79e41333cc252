#include "util/ui/KeyTypeCombo.h"

#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace util;

namespace {
std::vector<QString> Texts(CKeyTypeCombo& c)
{
    std::vector<QString> t;
    for (int i = 0; i < c.count(); ++i)
        t.push_back(c.itemText(i));
    return t;
}
void Fill(CKeyTypeCombo& c)
{
    c.addItems({"None", "salvo", "Route", "level", "Alpha"});
}
} // namespace

TEST(CKeyTypeCombo, SortOptionsKeepNoFunctionFirst)
{
    daventor_test::ProfileSandbox sandbox;
    sandbox.WriteProfile("[Default]\nComboSort=2\nComboColours=1\n");
    CKeyTypeCombo byName;
    Fill(byName);
    EXPECT_EQ(byName.ItemCode(0), 0);
    EXPECT_EQ(Texts(byName), (std::vector<QString>{"None", "Alpha", "level", "Route", "salvo"}));
    EXPECT_TRUE(byName.ColoursOn());
    EXPECT_EQ(byName.SelectKeyType(3), 2); // "level" is code 3, now at position 2
    EXPECT_EQ(byName.GetSelectedKeyType(), 3);
    EXPECT_EQ(byName.SelectKeyType(9), -1);
    EXPECT_EQ(byName.GetSelectedKeyType(), 3);

    sandbox.WriteProfile("");
    CKeyTypeCombo plain;
    Fill(plain);
    EXPECT_EQ(Texts(plain), (std::vector<QString>{"None", "salvo", "Route", "level", "Alpha"}));
    EXPECT_FALSE(plain.ColoursOn());
    plain.setCurrentIndex(-1);
    EXPECT_EQ(plain.GetSelectedKeyType(), -1);
}

TEST(CKeyTypeCombo, ColoursGroupItemsUnderSortOne)
{
    daventor_test::ProfileSandbox sandbox;
    CKeyTypeCombo c;
    c.SetOptions(1, 1);
    Fill(c);
    c.SelectKeyType(1);
    c.SetTypeColours(2, {4, 1, -1, 2}); // the list ends at the negative code: Route keeps the default
    c.SetTypeColours(9, {3});           // a key above 5 counts as 0: white
    c.SetTypeColours(4, {77});          // absent codes are ignored
    // Colour key 2 sits at table position 3; white (position 5) comes after it.
    EXPECT_EQ(Texts(c), (std::vector<QString>{"None", "Alpha", "salvo", "level", "Route"}));
    EXPECT_EQ(c.ItemColour(1), QColor(255, 255, 230));
    EXPECT_EQ(c.ItemColour(4), QColor(255, 255, 255));
    EXPECT_EQ(c.GetSelectedKeyType(), 1); // recolouring never changes the chosen type
}

// The offer rule of the key-function table per panel kind, and lookups of codes listed twice or not at all.

#include "epanels/KeyFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace epanels;
using namespace model;

namespace {

// Collects the long names of the table rows offered to one panel kind, in table order, so a test
// can check both which rows a kind sees and their order.
std::vector<std::string> Offered(int kind)
{
    std::vector<std::string> names;
    for (const KeyFunctionEntry& row : KeyFunctionTable)
        if (IsKeyFunctionOffered(row, kind)) names.push_back(row.longName);
    return names;
}

TEST(KeyFunctions, OfferCountsByKind)
{
    // Pairs of panel kind and the number of rows that kind is offered; each kind is checked on its
    // own.
    const std::pair<int, int> counts[] = {{1, 30}, {2, 23}, {4, 18}, {8, 6}, {16, 24}};
    for (auto [kind, count] : counts)
        EXPECT_EQ(CKeyFunctionList(kind).GetOfferedCount(), count) << kind;
    EXPECT_EQ(Offered(8), (std::vector<std::string>{"Not Used", "Panel Lock (Global)", "Source Preset", "Take",
                                                    "Take + Clear Preset source", "System Salvo"}));
    const auto kind16 = Offered(16);
    EXPECT_NE(std::find(kind16.begin(), kind16.end(), "Enable"), kind16.end());
    EXPECT_EQ(std::find(kind16.begin(), kind16.end(), "Primary Menu"), kind16.end());
    EXPECT_EQ(std::find(kind16.begin(), kind16.end(), "Previous Source"), kind16.end());
}

TEST(KeyFunctions, Lookups)
{
    // A code with no row still gets a value kind, 10, rather than a failure.
    EXPECT_EQ(CKeyFunctionList::GetValueKind(99), 10);
    EXPECT_EQ(CKeyFunctionList::GetValueKind(20), 2);
    // Code 58 is listed twice; the lookup returns the first row, so its caption wins.
    EXPECT_STREQ(FindKeyFunction(58)->caption, "Take\n Clear"); // the first of the two rows
    EXPECT_TRUE(CKeyFunctionList::HasSubpanelChoice(70));
    EXPECT_FALSE(CKeyFunctionList::HasSubpanelChoice(10));
}

} // namespace

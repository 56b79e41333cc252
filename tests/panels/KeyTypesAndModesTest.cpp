/*
 * Checks two lookups. The key type table maps rows and codes both ways, and codes it does not hold
 * fall to row 0. LCD mode lists travel as bracketed text. The mode tests build a list, format it,
 * and store and load it through a panel. They then read and write it through the profile when no
 * panel is given. Last, they parse text whose name is too long.
 */
#include "panels/KeyTypes.h"
#include "panels/LcdModes.h"

#include "model/Panel.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace panels;

namespace {

TEST(KeyTypes, RowsCodesAndClasses)
{
    EXPECT_EQ(KeyTypeCodeOfRow(58), 69);
    EXPECT_EQ(KeyTypeRowOfCode(69), 58);
    EXPECT_EQ(KeyTypeRowOfCode(60), 0);
    EXPECT_EQ(KeyTypeRowOfCode(136), 89);
    EXPECT_EQ(KeyTypeRowOfCode(143), 0);
    EXPECT_EQ(KeyTypeRowOfCode(-1), 0);
    // Row and code are inverse for every row, so turning a row into a code and back gives the same
    // row.
    for (int row = 0; row < kKeyTypeRows; ++row)
        EXPECT_EQ(KeyTypeRowOfCode(KeyTypeCodeOfRow(row)), row) << row;
    EXPECT_EQ(std::string(KeyTypeTable(6).name), "Menu Shift" + std::string(36, ' ') + "(Not Tamsel)");
    EXPECT_EQ(std::string(KeyTypeTable(40).name).back(), ' ');
    EXPECT_EQ(std::string(KeyTypeTable(66).caption), "Take\n3");
    EXPECT_EQ(std::string(KeyTypeTable(67).caption), "");
    EXPECT_EQ(IsSourceKeyType(60, true), 1);
    EXPECT_EQ(IsSourceKeyType(60, false), 0);
    EXPECT_EQ(IsDestinationKeyType(137, false), 1);
    EXPECT_EQ(IsLevelKeyType(59, true), 1);
    EXPECT_EQ(IsEndStopKeyType(52, false), 1);
    EXPECT_EQ(IsPresetTextKeyType(40, true), 1);
}

TEST(LcdModes, TextFormRoundTripAndStorage)
{
    daventor_test::ProfileSandbox sandbox;
    LcdModeLists lists(8);
    lists.modes[1] = 0x1A;
    lists.names[1] = "CAM";
    lists.masks[1] = 0xF0;
    lists.modes[2] = 0x2B;
    lists.masks[5] = 0xFF;
    lists.modes[6] = 0x41;
    lists.names[6] = "A,[B]"; // the delimiters cannot travel in the list
    // Each set entry becomes [index,mode,name] followed by its mask, all in hex, with empty parts
    // left out. Entry 5 has only a mask, so it becomes [5]FF.
    const std::string text = FormatLcdModes(lists);
    EXPECT_EQ(text, "[1,1A,CAM]F0,[2,2B],[5]FF,[6,41,AB]");

    CPanel panel;
    StoreLcdModes(&panel, lists);
    EXPECT_EQ(panel.hasLcdModes, 1);
    LcdModeLists back(8);
    LoadLcdModes(&panel, back);
    LcdModeLists expected = lists;
    expected.names[6] = "AB";
    EXPECT_EQ(back, expected);

    sandbox.WriteProfile("[Ordel]\nLcdModes1=[1,5]\nLcdModes2=[3,7,X]\nLcdModes3=stale\n");
    LcdModeLists fromProfile(4);
    // A null panel makes the load read the profile instead.
    LoadLcdModes(nullptr, fromProfile);
    EXPECT_EQ(fromProfile.modes[3], 7);
    EXPECT_EQ(fromProfile.names[3], "X");
    StoreLcdModes(nullptr, lists);
    EXPECT_EQ(GetLcdModesText(nullptr), text);

    LcdModeLists cut(4);
    // The content "2,1," plus sixteen letters makes twenty characters, so the name keeps
    // ABCDEFGHIJKLMNOP. Index 9 lies past the four-entry list.
    ParseLcdModes("[0,5],[2,1,ABCDEFGHIJKLMNOPQRSTUVW],[9,1]", cut);
    EXPECT_EQ(cut.modes[2], 1);
    EXPECT_EQ(cut.names[2], "ABCDEFGHIJKLMNOP"); // the bracket is cut to 20 characters
}

} // namespace

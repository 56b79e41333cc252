/*
 * Tests the LCD colour page. Open reads a panel's colour table, from keyValue2 at 200 onward for
 * classic panels and from lcdColours for E-series ones, and SaveToPanel writes the page's colours
 * back. The tests cover a frame use that disables the lists and the choice between the RGB and the
 * named colour list. They also cover refusing Orange in even slots, range checks on typed RGB
 * values and saving defaults to the profile.
 */
#include "panels/LcdProperty.h"

#include "PanelsTestSupport.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

struct LcdPropertyTest : ::testing::Test
{
    CLCDProperty& Open(CPanel& panel)
    {
        page.SetPanel(&panel);
        page.Open();
        return page;
    }
    static CPanel Classic(int frameUse = 29)
    {
        CPanel panel;
        panel.typeCode = 14;
        panel.frameUse = frameUse;
        for (int k = 0; k < kLcdColourSlots; ++k)
            panel.keyValue2[200 + k] = ClassicLcdColourDefaults()[k];
        return panel;
    }

    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CLCDProperty page{&doc};
};

TEST_F(LcdPropertyTest, OtherFrameUseDisablesTheListsAndSavesNothing)
{
    CPanel panel = Classic(12);
    Open(panel);
    EXPECT_FALSE(page.listsEnabled);
    page.colours.fill(0);
    page.SaveToPanel();
    // Slot 1 still holds its classic default: the zeroed colours were not written.
    EXPECT_EQ(panel.keyValue2[201], 255);
}

TEST_F(LcdPropertyTest, RgbCodesChooseTheRgbListAndRestoreShowsWhatItLacks)
{
    CPanel panel = Classic();
    // Code 68 in slot 13 makes the page use the RGB list.
    panel.keyValue2[213] = 68;
    Open(panel);
    EXPECT_EQ(page.rgbKeys, 1);
    EXPECT_EQ(page.colourNames[0], "Purple"); // 51
    EXPECT_EQ(page.colourNames[13], "Green"); // 68
    page.OnRestore();
    EXPECT_EQ(page.colours, RestoreLcdColours());
    EXPECT_EQ(page.colourNames[1], "No BackLight"); // 204 is not an RGB code
    EXPECT_EQ(page.colourNames[0], "Purple");
    page.SaveToPanel();
    EXPECT_EQ(panel.keyValue2[201], 204);
    EXPECT_EQ(panel.keyValue2[207], 12) << "the Level On colour is the table's, not the RGB value";
}

TEST_F(LcdPropertyTest, OrangeIsRefusedForEvenSlotsOnly)
{
    CPanel panel = Classic();
    Open(panel);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Orange is not valid as Off state colour");
    page.keyTypeIndex = 10; // "Display"
    page.OnKeyTypeChanged();
    // Slot 10 is even, so Orange is refused after the prompt, and the colour goes back to 51 and
    // the list selection to 4.
    page.OnColourChanged(8);
    EXPECT_EQ(page.colours[10], 51);
    EXPECT_EQ(page.colourIndex, 4);
    page.keyTypeIndex = 3;
    // Slot 3 is odd and takes Orange.
    page.OnColourChanged(8);
    EXPECT_EQ(page.colours[3], 255);
    EXPECT_EQ(page.colourNames[3], "Orange");
}

TEST_F(LcdPropertyTest, SavedDefaultsReachNewPanelsClassicWithTheirSlotDefaults)
{
    CPanel panel = Classic();
    Open(panel);
    page.colours[0] = 255;
    page.colours[1] = 3;
    page.colours[2] = 255;
    // In the classic read, the 255s saved in slots 0 and 2 come back as 51 and 3, while slot 1's 3
    // is kept. The E read keeps the 255.
    page.OnSaveDefault();
    const LcdColourTable classic = ReadLcdColourDefaults(true);
    EXPECT_EQ(classic[0], 51);
    EXPECT_EQ(classic[1], 3);
    EXPECT_EQ(classic[2], 3);
    const LcdColourTable eSeries = ReadLcdColourDefaults(false);
    EXPECT_EQ(eSeries[0], 255);
    EXPECT_EQ(eSeries[11], 3) << "the saved table, not the E column's 204";
    EXPECT_NE(sandbox.ReadProfile().find("Source preset off=255"), std::string::npos);
}

TEST_F(LcdPropertyTest, ESeriesPanelsKeepTheirTableInLcdColours)
{
    CPanel panel;
    panel.typeCode = 24;
    panel.frameUse = 26;
    panel.lcdColours[5] = 63;
    panel.keyValue2[200] = 68; // not an E table: no RGB list
    Open(panel);
    EXPECT_EQ(page.rgbKeys, 0);
    EXPECT_EQ(page.colourNames[5], "Green Orange");
    page.keyTypeIndex = 5;
    page.OnColourChanged(6);
    page.rgbValue = "300";
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Please enter an integer between 0 and 255.");
    // 300 is out of range, so leaving the page is refused with a prompt. The save below still
    // writes the colour chosen from the list.
    EXPECT_FALSE(page.OnKillActive());
    page.SaveToPanel();
    EXPECT_EQ(panel.lcdColours[5], 204);
    EXPECT_EQ(panel.keyValue2[200], 68);
}

} // namespace

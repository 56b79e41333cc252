#include "panels/OtherSettingsPage.h"

#include "PanelsTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace panels;
using namespace panels_test;

namespace {

TEST(OtherSettings, RulesByFrameUse)
{
    struct Case
    {
        int frameUse;
        bool statusDisplay, destCopy, lcdGroup;
    };
    const Case cases[] = {{6, true, true, false}, {26, true, false, true}, {29, true, false, true},
                          {12, false, false, false}};
    for (const Case& c : cases) {
        CDaventorDoc doc;
        CPanel panel;
        panel.frameUse = c.frameUse;
        panel.routeStatusFlags = 15;
        CAdvPanProps page(&doc);
        page.SetPanel(&panel);
        page.Open();
        EXPECT_EQ(page.IsControlEnabled(CAdvPanProps::kStatusDisplay), c.statusDisplay) << c.frameUse;
        EXPECT_EQ(page.statusDisplay, c.statusDisplay ? 1 : -1) << c.frameUse;
        EXPECT_EQ(page.IsControlEnabled(CAdvPanProps::kDestCopy), c.destCopy) << c.frameUse;
        EXPECT_EQ(page.IsControlVisible(CAdvPanProps::kLcdGroup), c.lcdGroup) << c.frameUse;
        EXPECT_TRUE(page.IsControlEnabled(CAdvPanProps::kLevelDisplay)) << c.frameUse;
        EXPECT_EQ(page.levelDisplay, 1);
        EXPECT_EQ(page.showBreakaway, 1);
    }
}

TEST(OtherSettings, SavingKeepsADisabledChoiceAndRewritesOnlyTheOptionLinesItRead)
{
    CDaventorDoc doc;
    CPanel panel;
    panel.frameUse = 12; // the source name display is not a choice here
    panel.routeStatusFlags = 0b0101;
    panel.optionLines = {"DestCopy=1", "Foo = 2", "TallySalvos=0", "not an option"};
    panel.hasLcdModes = 1;
    panel.lcdModeText = "[3,41,AB]";
    CAdvPanProps page(&doc);
    page.SetPanel(&panel);
    page.Open();
    EXPECT_EQ(page.destCopy, 1);
    EXPECT_EQ(page.tallySalvos, 0);
    EXPECT_EQ(page.srceLevels, 0);
    EXPECT_EQ(page.extraSettings, "Foo=2\r\n");

    page.levelDisplay = 1;
    page.showTieLines = 0;
    page.srceLevels = 1;
    page.extraSettings = "Foo=3\r\nBar=1\r\n";
    page.SaveToPanel();
    EXPECT_EQ(panel.routeStatusFlags, 0b0011) << "bit 0 kept, bit 1 chosen, tie-lines cleared";
    EXPECT_EQ(panel.optionLines,
              (std::vector<std::string>{"not an option", "DestCopy=1", "SrceLevels=1", "Foo=3", "Bar=1"}));
    EXPECT_EQ(panel.lcdModeText, "[3,41,AB]");

    CPanel unshown;
    unshown.optionLines = {"DestCopy=1"};
    CAdvPanProps never(&doc);
    never.SetPanel(&unshown);
    never.SaveToPanel();
    EXPECT_EQ(unshown.optionLines, std::vector<std::string>{"DestCopy=1"});
}

TEST(OtherSettings, SetForAllPanelsAsksAndMarksTheDocument)
{
    CDaventorDoc doc;
    CPanel* self = AddPanel(doc, "Jastel", 16);
    CPanel* other = AddPanel(doc, "Jastel", 17);
    self->frameUse = 6;
    other->routeStatusFlags = 0;
    CAdvPanProps page(&doc);
    page.SetPanel(self);
    page.Open();
    page.statusDisplay = 1;
    page.levelDisplay = 0;
    page.showTieLines = 1;
    page.showBreakaway = 0;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Are you sure you wish to set all panels to use these settings", fw::Answer::No)
        .Expect("Are you sure you wish to set all panels to use these settings", fw::Answer::Yes);
    page.OnSetForAllPanels();
    EXPECT_EQ(other->routeStatusFlags, 0);
    EXPECT_FALSE(doc.IsModified());
    page.OnSetForAllPanels();
    EXPECT_EQ(other->routeStatusFlags, 0b0101);
    EXPECT_EQ(self->routeStatusFlags, 0b0101);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace

/*
 * Tests the Other Settings page. Open reads a panel's frame use, route status flags and option
 * lines into controls, SaveToPanel writes them back, and commands copy settings to other panels.
 * Frame use decides which controls are enabled or visible. The key type section edits the LCD mode
 * lists per key type. It can copy a mode, colours or the whole list to every other LCD panel at
 * once, marking the document and those panels' addresses, while the edited panel changes only on
 * SaveToPanel.
 */
#include "panels/AdvPanProps.h"

#include "PanelsTestSupport.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;
using namespace util;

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
    // Frame use 6 enables the status display and destination copy, while 26 and 29 show the LCD
    // group instead. 12 gets none of these; level display is enabled for all four.
    const Case cases[] = {
        {6, true, true, false}, {26, true, false, true}, {29, true, false, true}, {12, false, false, false}};
    for (const Case& c : cases) {
        CDaventorDoc doc;
        CPanel panel;
        panel.frameUse = c.frameUse;
        panel.routeStatusFlags = 15;
        CAdvPanProps page(&doc);
        page.SetPanel(&panel);
        page.Open();
        EXPECT_EQ(page.IsControlEnabled(CAdvPanProps::kStatusDisplay), c.statusDisplay) << c.frameUse;
        // A disabled status display reads as -1 rather than as the flag's bit.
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
    // Only recognised option lines become controls. Other key=value lines go to the free text with
    // the spaces around '=' removed, and the line without '=' is kept aside.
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
    // The kept line comes first, then the recognised options with a set value, then the free text
    // lines. TallySalvos=0 was read but is not written back while it stays 0.
    EXPECT_EQ(panel.optionLines,
              (std::vector<std::string>{"not an option", "DestCopy=1", "SrceLevels=1", "Foo=3", "Bar=1"}));
    // This page leaves the LCD mode text as it was.
    EXPECT_EQ(panel.lcdModeText, "[3,41,AB]");

    CPanel unshown;
    unshown.optionLines = {"DestCopy=1"};
    CAdvPanProps never(&doc);
    never.SetPanel(&unshown);
    // Saving a page that was never opened leaves the option lines untouched.
    never.SaveToPanel();
    EXPECT_EQ(unshown.optionLines, std::vector<std::string>{"DestCopy=1"});
}

TEST(OtherSettings, SetForAllPanelsAsksAndMarksTheDocumentAndTheAddresses)
{
    CDaventorDoc doc;
    CPanel* self = AddPanel(doc, "Jastel", 16);
    CPanel* other = AddPanel(doc, "Jastel", 17);
    self->frameUse = 6;
    other->routeStatusFlags = 0;
    doc.DownloadChanges().Clear();
    CAdvPanProps page(&doc);
    page.SetPanel(self);
    page.Open();
    page.statusDisplay = 1;
    page.levelDisplay = 0;
    page.showTieLines = 1;
    page.showBreakaway = 0;
    daventor_test::ScriptedPrompter prompts;
    // The first answer, No, must change nothing. The second, Yes, applies the flags to every
    // panel, this one included.
    prompts.Expect("Are you sure you wish to set all panels to use these settings", fw::Answer::No)
        .Expect("Are you sure you wish to set all panels to use these settings", fw::Answer::Yes);
    page.OnSetForAllPanels();
    EXPECT_EQ(other->routeStatusFlags, 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.DownloadChanges().AnyChanged());
    page.OnSetForAllPanels();
    // statusDisplay and showTieLines set bits 0 and 2, and levelDisplay 0 leaves bit 1 clear,
    // giving 0b0101.
    EXPECT_EQ(other->routeStatusFlags, 0b0101);
    EXPECT_EQ(self->routeStatusFlags, 0b0101);
    EXPECT_TRUE(doc.IsModified());
    // A live update sends a panel's file only when its address is marked.
    EXPECT_EQ(doc.DownloadChanges().addresses[16], 1u);
    EXPECT_EQ(doc.DownloadChanges().addresses[17], 1u);
}

} // namespace

namespace {

struct KeyTypeSection : ::testing::Test
{
    // Three classic LCD panels sit at 16 to 18 and a Jastel at 20. The download flags are cleared
    // so that only the tests' own changes show.
    KeyTypeSection()
    {
        self = AddPanel(doc, "Tamsel", 16);
        self->typeCode = 14;
        self->frameUse = 29;
        for (int i = 0; i < 2; ++i) {
            CPanel* other = AddPanel(doc, "Tamsel", 17 + i);
            other->typeCode = 14;
            others.push_back(other);
        }
        AddPanel(doc, "Jastel", 20)->typeCode = 3;
        doc.DownloadChanges().Clear();
        page.SetPanel(self);
        page.Open();
    }
    void Choose(int row)
    {
        page.keyTypeSelection = row;
        page.OnKeyTypeChanged();
    }

    CDaventorDoc doc;
    CPanel* self = nullptr;
    std::vector<CPanel*> others;
    CAdvPanProps page{&doc};
};

TEST_F(KeyTypeSection, APositionCustomisesTheKeyTypeAndNoExtTextClearsItButKeepsColours)
{
    // Neither the Jastel nor this panel counts among the other LCD panels.
    ASSERT_EQ(page.OtherPanelCount(), 2u);
    ASSERT_EQ(page.keyTypeItems.size(), 90u);
    Choose(20); // "System Salvo"
    EXPECT_FALSE(page.legendControlsEnabled);
    page.position = 1;
    // Brackets and commas are dropped from the legend and the stored name keeps five characters,
    // so ABCDEF becomes ABCDE.
    page.legend = "AB[C],DEF";
    page.colourSelection[1] = 6; // "On" Red
    page.OnDisplayModeChanged();
    EXPECT_EQ(page.invert, 1);
    EXPECT_EQ(page.autoCentre, 1);
    EXPECT_EQ(page.Lists().modes[20], 0x45);
    EXPECT_EQ(page.Lists().names[20], "ABCDE");
    EXPECT_EQ(page.Lists().masks[20], 0x600u);
    // "> " marks a key type whose settings are customised.
    EXPECT_EQ(page.keyTypeItems[20], "> System Salvo");
    EXPECT_EQ(page.previewLabel, "ABCDE");
    EXPECT_EQ(page.previewText, "SALVO&NAME");
    EXPECT_TRUE(page.copyModeEnabled);
    EXPECT_FALSE(page.legendSourceEnabled) << "a LABEL key type offers no legend source";

    page.position = 0;
    page.OnDisplayModeChanged();
    // Position 0 clears the mode and name, but the colour mask still customises the key type and
    // is saved as [20]600.
    EXPECT_EQ(page.Lists().modes[20], 0);
    EXPECT_EQ(page.Lists().names[20], "");
    EXPECT_EQ(page.Lists().masks[20], 0x600u);
    EXPECT_EQ(page.keyTypeItems[20], "> System Salvo") << "its colours still customise it";

    page.SaveToPanel();
    EXPECT_EQ(self->hasLcdModes, 1);
    EXPECT_EQ(self->lcdModeText, "[20]600");
}

TEST_F(KeyTypeSection, LegendSourceIsOfferedOnlyWhileNoLegendIsTyped)
{
    Choose(17); // "Destination Source display": default legend DEST
    page.position = 2;
    // The legend source choice is enabled only while the legend box is empty. Typing CAM disables
    // it, and clearing the text enables it again.
    page.legendSource = 1;
    page.OnDisplayModeChanged();
    EXPECT_TRUE(page.legendSourceEnabled);
    EXPECT_EQ(page.Lists().modes[17], 0x2000 | 0x40 | 4 | 2);
    EXPECT_EQ(page.previewLabel, "DEST");
    page.legend = "CAM";
    page.OnDisplayModeChanged();
    EXPECT_FALSE(page.legendSourceEnabled);
    page.legend.clear();
    page.OnDisplayModeChanged();
    EXPECT_TRUE(page.legendSourceEnabled);
}

TEST_F(KeyTypeSection, CopiesReachTheOtherLcdPanelsAtOnceAndMarkTheDocumentAndTheirAddresses)
{
    Choose(14); // "Menu"
    page.position = 1;
    page.colourSelection[0] = 3;
    page.OnDisplayModeChanged();
    page.OnCopyKeyTypeMode();
    // Copying writes into the other panels at once; the mode travels but the colour mask does not.
    EXPECT_EQ(others[0]->lcdModeText, "[14,45]");
    EXPECT_FALSE(page.copyModeEnabled);
    EXPECT_TRUE(page.copyColoursEnabled);
    EXPECT_TRUE(doc.IsModified());
    // The next live update sends their files; this panel's own change waits for the sheet's OK.
    const DownloadChangeFlags& flags = doc.DownloadChanges();
    EXPECT_EQ(flags.addresses[17], 1u);
    EXPECT_EQ(flags.addresses[18], 1u);
    EXPECT_EQ(flags.addresses[16], 0u);
    EXPECT_EQ(flags.addresses[20], 0u) << "a Jastel takes no LCD settings";
    page.OnCopyKeyTypeColours();
    EXPECT_EQ(others[1]->lcdModeText, "[14,45]3");
    EXPECT_FALSE(page.copyColoursEnabled);
    // Panels()[3] is the Jastel, which was added last.
    EXPECT_EQ(doc.Panels()[3]->hasLcdModes, 0) << "a Jastel is no LCD panel";

    Choose(1);
    page.position = 2;
    page.OnDisplayModeChanged();
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("This will copy the settings for all key types", fw::Answer::No)
        .ExpectContaining("cannot be undone", fw::Answer::Yes);
    // The No answer leaves the other panels untouched. The second call copies every customised key
    // type, which adds row 1's entry.
    page.OnCopyAllKeyTypes();
    EXPECT_EQ(others[0]->lcdModeText, "[14,45]3");
    page.OnCopyAllKeyTypes();
    EXPECT_EQ(others[0]->lcdModeText, "[1,46],[14,45]3");
}

TEST_F(KeyTypeSection, PreviewTextFollowsTheSourceNameChoice)
{
    // The preview follows the source name choice. Type 55 shows a different text with the value
    // read at Open than after statusDisplay is set to 0.
    EXPECT_EQ(page.GetPreviewText(55), "PHYSC& IP ") << "index 1";
    page.statusDisplay = 0;
    EXPECT_EQ(page.GetPreviewText(55), " SRC &NAME");
    EXPECT_EQ(page.GetPreviewText(73), " SRC &NAME");
    EXPECT_EQ(page.GetPreviewText(131), "&DEST&NAME");
    EXPECT_EQ(page.GetPreviewText(70), "LEVEL&NAME");
    EXPECT_EQ(page.GetPreviewText(125), "&TAKE&LOCK");
    EXPECT_EQ(page.GetPreviewText(6), " LCD &TEXT");
}

} // namespace

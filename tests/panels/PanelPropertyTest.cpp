/*
 * Tests for the panel property page: which protocols are offered, how default comms settings are
 * detected and restored, the data bytes and their labels, and what is saved back to the panel. The
 * page reads the panel given to SetPanel when Open is called, and writes back only on SaveToPanel,
 * after OnKillActive has validated its fields. The fixture's panel is type 12, whose standard
 * allows protocols 1 and 3, and its comms fields equal that protocol's defaults. The document has
 * levels L1 and L3 only (mask 0b0101).
 */
#include "panels/PanelProperty.h"

#include "PanelsTestSupport.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace panels;
using namespace panels_test;

namespace {

// Fixture whose panel starts as a type 12 Nestra with the default comms settings of its first
// protocol.
struct PanelPropertyTest : ::testing::Test
{
    PanelPropertyTest()
    {
        sandbox.WriteProfile(kCatalogue);
        AddLevels(doc, 0b0101);
        AddNames(doc, 3, 2);
        panel.typeCode = 12; // Nestra: standard "Serial" = protocols 1 and 3
        panel.model = "Nestra";
        panel.computerInterface = 1;
        panel.protocol = 0;
        panel.baudRate = 5;
        panel.stopBits = 0;
        panel.dataBits = 1;
        panel.parity = 0;
    }

    // SetPanel must come before Open, which fills the page from that panel.
    CPanelProperty& Open()
    {
        page.SetPanel(&panel);
        page.Open();
        return page;
    }

    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CPanel panel;
    // Declared after doc, so the pointer the page takes refers to an already constructed document.
    CPanelProperty page{&doc};
};

TEST_F(PanelPropertyTest, OpensWithTheStandardsProtocolsAndTheDefaultsOfItsOwn)
{
    Open();
    // Items read "-" plus the protocol number, two spaces and its name; only the standard's
    // protocols are offered.
    EXPECT_EQ(page.protocolItems, (std::vector<std::string>{"-1  Alpha", "-3  Charlie"}));
    EXPECT_EQ(page.protocolSelection, 0);
    EXPECT_EQ(page.listAll, 0);
    // The panel's settings equal the protocol's defaults, so override stays clear and the comms
    // controls stay disabled.
    EXPECT_EQ(page.overrideDefault, 0);
    EXPECT_FALSE(page.commsEnabled);
    EXPECT_TRUE(page.protocolControlsEnabled);
    // Only levels in the document's mask are named: bits 0 and 2 give L1 and L3.
    EXPECT_EQ(page.levelNames, (std::vector<std::string>{"L1", "L3"}));
    EXPECT_EQ(page.byteLabels[3], "Protocol");
    EXPECT_EQ(page.dataBytes[3], 1);
    EXPECT_EQ(page.dataBytes[0], 5);
}

TEST_F(PanelPropertyTest, OwnCommsSettingsTickOverrideAndClearingItRestoresTheProtocolDefaults)
{
    // Baud 3 and stop bits 1 differ from the protocol's defaults, so Open ticks override.
    panel.baudRate = 3;
    panel.stopBits = 1;
    Open();
    EXPECT_EQ(page.overrideDefault, 1);
    EXPECT_TRUE(page.commsEnabled);
    EXPECT_EQ(page.dataBytes[0], 3);
    EXPECT_EQ(page.dataBytes[1], 3); // data bits 1 + 2 x stop bits 1
    // Clearing override puts back the protocol's defaults: baud 5, stop bits 0 and byte 1 = 1 + 2
    // x 0 = 1.
    page.overrideDefault = 0;
    page.OnOverrideDefault();
    EXPECT_FALSE(page.commsEnabled);
    EXPECT_EQ(page.baudRate, 5);
    EXPECT_EQ(page.stopBits, 0);
    EXPECT_EQ(page.dataBytes[1], 1);
}

TEST_F(PanelPropertyTest, ProtocolOutsideTheStandardTicksListAllAndIsBracketed)
{
    // Protocol index 1 (Bravo) is not in type 12's standard. The other settings match Bravo's
    // defaults, so override stays clear.
    panel.protocol = 1;
    panel.baudRate = 6;
    panel.stopBits = 1;
    panel.parity = 2;
    Open();
    EXPECT_EQ(page.listAll, 1);
    EXPECT_EQ(page.protocolItems, (std::vector<std::string>{"-1  Alpha", "( -2  Bravo )", "-3  Charlie"}));
    EXPECT_EQ(page.protocolSelection, 1);
    EXPECT_EQ(page.overrideDefault, 0);
    // The protocol's own byte labels; items outside 4..15 and malformed ones are ignored.
    EXPECT_EQ(page.byteLabels[4], "Tally");
    EXPECT_EQ(page.byteLabels[15], "Last");
    EXPECT_EQ(page.byteLabels[3], "Protocol");
    EXPECT_EQ(page.dataBytes[3], 2);

    // Fills bytes 4 to 15 from the protocol's default values.
    page.OnUseDefaults();
    EXPECT_EQ(page.dataBytes[4], 0x1A);
    EXPECT_EQ(page.dataBytes[5], 255) << "a value that does not parse is ignored";
    EXPECT_EQ(page.dataBytes[6], 0xFF) << "only the low eight bits count";
    EXPECT_EQ(page.dataBytes[2], 2) << "bytes 0 to 3 are not touched";

    // With listAll cleared, Bravo is no longer offered, so the selection and the protocol fall
    // back to the first listed item.
    page.listAll = 0;
    page.FillProtocols(true);
    EXPECT_EQ(page.protocolItems.size(), 2u);
    EXPECT_EQ(page.protocolSelection, 0) << "the protocol is no longer listed";
    EXPECT_EQ(page.protocol, 0);
}

TEST_F(PanelPropertyTest, WithoutComputerInterfaceTheFirstListedProtocolIsTakenAndKept)
{
    // Without a computer interface, the protocol controls are disabled and the protocol is forced
    // to the first listed one.
    panel.computerInterface = 0;
    panel.protocol = 2;
    panel.baudRate = 7;
    Open();
    EXPECT_FALSE(page.protocolControlsEnabled);
    EXPECT_FALSE(page.protocolListEnabled);
    EXPECT_EQ(page.protocol, 0);
    page.SaveToPanel();
    EXPECT_EQ(panel.protocol, 0);
}

TEST_F(PanelPropertyTest, NoStandardAndAnEmptyDefaultGroupOfferOnlyProtocolOne)
{
    std::string text = kCatalogue;
    // 13 is the length of "Default=Basic". Type 3 has no standard, and the default group is now
    // empty.
    text.replace(text.find("Default=Basic"), 13, "Default=EmptyGroup");
    sandbox.WriteProfile(text);
    panel.typeCode = 3;
    Open();
    // Only protocol 1 is then allowed.
    EXPECT_EQ(page.allowedProtocols, ",1,");
    EXPECT_EQ(page.protocolItems, std::vector<std::string>{"-1  Alpha"});
}

TEST_F(PanelPropertyTest, DataByteThreeByType)
{
    struct Case
    {
        int type;
        const char* label;
        int byte3;
    };
    // Byte 3 shows Sleep or Breakaway for some types and Protocol for others; its value is
    // showBreakaway (9) everywhere except type 12, which shows protocol 1.
    const Case cases[] = {{3, "Sleep", 9},     {5, "Sleep", 9},     {6, "Breakaway", 9},
                          {8, "Breakaway", 9}, {23, "Protocol", 9}, {12, "Protocol", 1}};
    for (const Case& c : cases) {
        CPanel p = panel;
        p.typeCode = c.type;
        p.showBreakaway = 9;
        CPanelProperty pg(&doc);
        pg.SetPanel(&p);
        pg.Open();
        EXPECT_EQ(pg.byteLabels[3], c.label) << c.type;
        EXPECT_EQ(pg.dataBytes[3], c.byte3) << c.type;
        // A protocol change moves byte 3 only where it shows the protocol.
        pg.protocolSelection = 1;
        pg.OnProtocolChanged();
        EXPECT_EQ(pg.dataBytes[3], c.byte3 == 1 ? 3 : 9) << c.type;
    }
}

TEST_F(PanelPropertyTest, SavesTheFieldsWithLevelSlotsAndUnsetBytes)
{
    // Bit 1 is outside the document's levels, so it is not shown on the page but is kept when
    // saving.
    panel.joystickLevels = 0b0010; // slot 1 is not in use: not listed, kept
    Open();
    page.joystickMode = 2;
    page.OnModeChanged();
    EXPECT_TRUE(page.joystickListsEnabled);
    // Bit 2 is the L3 slot; bit 1 comes from the original mask.
    page.joystickLevelMask = 0b0010 | (1 << 2); // the window chose "L3"
    page.joystickSources[7] = 2;
    // -1 marks an emptied byte, which is saved as 255.
    page.dataBytes[4] = -1;
    page.dataBytes[15] = 0x7E;
    page.deviceType = "21";
    // Validates the edits; SaveToPanel is only meaningful after this succeeds.
    ASSERT_TRUE(page.OnKillActive());
    page.SaveToPanel();
    EXPECT_EQ(panel.joystickMode, 2);
    EXPECT_EQ(panel.joystickLevels, 0b0110);
    EXPECT_EQ(panel.joystickSources[7], 2);
    EXPECT_EQ(panel.systemDataBytes[0], 255) << "an emptied byte is stored unset";
    // Page bytes 4 to 15 are saved to systemDataBytes 0 to 11.
    EXPECT_EQ(panel.systemDataBytes[11], 0x7E);
    // The device type text is parsed into frameUse, and the panel type is unchanged.
    EXPECT_EQ(panel.frameUse, 21);
    EXPECT_EQ(panel.typeCode, 12);
}

TEST_F(PanelPropertyTest, NonNumericTypeKeepsThePageAndBrenikHasNoComputerInterface)
{
    panel.model = "Brenik";
    Open();
    EXPECT_FALSE(page.computerInterfaceEnabled);
    EXPECT_FALSE(page.typeEditsEnabled);
    // A type that does not parse as an integer keeps the page open after a prompt.
    page.panelType = "1x";
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Please enter an integer.");
    EXPECT_FALSE(page.OnKillActive());
}

TEST_F(PanelPropertyTest, AdvancedUserEnablesTheTypeEdits)
{
    // Advanced User=1 in the [Default] section enables the type edits.
    sandbox.WriteProfile(std::string(kCatalogue) + "[Default]\nAdvanced User=1\n");
    Open();
    EXPECT_TRUE(page.typeEditsEnabled);
}

} // namespace

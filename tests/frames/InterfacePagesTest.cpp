/*
 * Tests the property pages that edit special-interface panel and frame records. A page is first
 * bound to a record with SetPanel or SetFrame. InitNewPanel and InitNewFrame write defaults for a
 * new record straight into it. Open loads the page's fields from the record, and OnKillActive
 * checks them, with any message caught by ScriptedPrompter. Commit, or SaveToPanel for the
 * destination status page, writes the fields back and claims the device address. The fixture adds
 * every level with the first three enabled; each test adds its own sources and destinations.
 */
#include "frames/InterfacePages.h"
#include "frames/FramePropertyPages.h"
#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/RoutingRecords.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// The warning shown when a page's address is already claimed in the document.
constexpr const char* kInUse = "Hemlin Address already in use please choose another";

struct InterfacePagesTest : ::testing::Test
{
    void SetUp() override
    {
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "L" + std::to_string(i + 1);
            level->m_enabled = i < 3;
        }
    }
    void AddSources(int count)
    {
        for (int i = 0; i < count; ++i)
            doc.AddSource()->m_name = "S" + std::to_string(i + 1);
    }
    void AddDestinations(int count)
    {
        for (int i = 0; i < count; ++i)
            doc.AddDestination()->m_name = "D" + std::to_string(i + 1);
    }
    CDaventorDoc doc;
};

// With 5 sources and 3 destinations, the serial panel's subpanel destinations become 0 to 2 and
// its joystick sources 0 to 4. The rest are zero, and the keys set beforehand are cleared. For the
// Tremmet record, words 0 to 11 hold each window's index and words 12 to 23 hold 1. Of its 44
// keys, the last (43) gets "------" and 45. Each scroll limit is one less than its count: 3
// destinations give 2 and 5 sources give 4.
TEST_F(InterfacePagesTest, NewSerialPanelAndTremmetDefaultsFollowTheDocumentsCounts)
{
    AddSources(5);
    AddDestinations(3);
    CPanel quillan;
    quillan.keyType[3] = quillan.keyValue[39] = 7;
    CSIPanel siPanel(&doc);
    siPanel.SetPanel(&quillan);
    siPanel.InitNewPanel();
    EXPECT_EQ(quillan.subpanelDestination, (std::array<int, 8>{0, 1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(quillan.subpanelLevels, (std::array<int, 8>{15, 15, 15, 15, 15, 15, 15, 15}));
    EXPECT_EQ(quillan.joystickSources, (std::array<int, 8>{0, 1, 2, 3, 4, 0, 0, 0}));
    EXPECT_EQ(quillan.joystickLevels, 1);
    EXPECT_EQ(quillan.keyType[3], 0);
    EXPECT_EQ(quillan.keyValue[39], 0);

    CPanel tremmet;
    CDestStatus destStatus(&doc);
    destStatus.SetPanel(&tremmet);
    destStatus.InitNewPanel();
    for (size_t w = 0; w < 12; ++w) {
        EXPECT_EQ(tremmet.keyType[w], static_cast<int>(w));
        EXPECT_EQ(tremmet.keyType[w + 12], 1);
    }
    EXPECT_EQ(tremmet.keyCount, 44);
    EXPECT_EQ(tremmet.joystickMode, 1);
    EXPECT_EQ(tremmet.keyText[43], "------");
    EXPECT_EQ(tremmet.keyValue2[43], 45);
    EXPECT_EQ(tremmet.keyText[44], "");
    EXPECT_EQ(tremmet.destinationScrollMax, 2);
    EXPECT_EQ(tremmet.sourceScrollMax, 4);
}

// Each frame starts with both counts at 5, protocol 99 and 3 in division 0. Each case gives the
// counts and protocol its page's InitNewFrame leaves. Morrent leaves division 0 as it was; the
// other pages zero it.
TEST_F(InterfacePagesTest, NewFrameInterfacesStoreTheirOwnDefaults)
{
    struct Case
    {
        const char* kind;
        std::function<void(CFrame&)> init;
        int input, output, protocol;
    };
    const std::vector<Case> cases = {
        {"Morrent",
         [&](CFrame& f) {
             CStatusDisplay p(&doc);
             p.SetFrame(&f);
             p.InitNewFrame();
         },
         0, 0, 99},
        {"Cossel",
         [&](CFrame& f) {
             CExpander p(&doc);
             p.SetFrame(&f);
             p.InitNewFrame();
         },
         0, -1, 99},
        {"Cosselor",
         [&](CFrame& f) {
             CSIPortConfig p(&doc);
             p.SetFrame(&f);
             p.InitNewFrame();
         },
         -1, -1, -1},
        {"Brintel",
         [&](CFrame& f) {
             CBrintelE p(&doc);
             p.SetFrame(&f);
             p.InitNewFrame();
         },
         0, -1, 99},
    };
    for (const Case& c : cases) {
        CFrame frame;
        frame.m_inputCount = frame.m_outputCount = 5;
        frame.m_protocol = 99;
        frame.m_divisions[0].m_lastSource = frame.m_divisions[0].m_level = 3;
        c.init(frame);
        EXPECT_EQ(frame.m_inputCount, c.input) << c.kind;
        EXPECT_EQ(frame.m_outputCount, c.output) << c.kind;
        EXPECT_EQ(frame.m_protocol, c.protocol) << c.kind;
        if (std::string(c.kind) != "Morrent") {
            EXPECT_EQ(frame.m_divisions[0].m_lastSource, 0) << c.kind;
            EXPECT_EQ(frame.m_divisions[0].m_level, 0) << c.kind;
        }
    }
}

// Addresses 0 and 1 are claimed, so Open proposes 2, the lowest free one. Address 1 is refused
// with a warning icon. Commit writes 5, clears the second link address to -1 and claims 5. A
// 32-character description passes and 33 characters is refused.
TEST_F(InterfacePagesTest, AddressPagesProposeAFreeAddressRefuseATakenOneAndClaimOnSave)
{
    doc.ClaimDeviceAddress(0);
    doc.ClaimDeviceAddress(1);
    CFrame frame;
    frame.m_secondLinkAddress = 9;
    CBrintelA page(&doc);
    page.SetFrame(&frame);
    page.Open();
    EXPECT_EQ(page.m_address, 2);

    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(kInUse);
    page.m_address = 1;
    EXPECT_FALSE(page.OnKillActive());
    EXPECT_EQ(prompts.Prompts().back().icon, fw::Icon::Warning);

    page.m_address = 5;
    page.m_name = "Controller";
    page.m_description = std::string(32, 'd');
    EXPECT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_EQ(frame.m_linkAddress, 5);
    EXPECT_EQ(frame.m_secondLinkAddress, -1);
    EXPECT_EQ(frame.m_name, "Controller");
    EXPECT_FALSE(doc.IsDeviceAddressFree(5));

    prompts.Expect("Enter no more than 32 characters.");
    page.m_address = 6;
    page.m_description = std::string(33, 'd');
    EXPECT_FALSE(page.OnKillActive());
}

// Commit writes nothing and claims nothing unless Open ran first, so the page's own name never
// reaches the record.
TEST_F(InterfacePagesTest, PageNeverOpenedWritesNothing)
{
    CFrame frame;
    frame.m_name = "Kept";
    CExpander page(&doc);
    page.SetFrame(&frame);
    page.m_name = "Other";
    page.Commit();
    EXPECT_EQ(frame.m_name, "Kept");
    EXPECT_EQ(frame.m_linkAddress, -1);
    EXPECT_TRUE(doc.IsDeviceAddressFree(0));
}

TEST_F(InterfacePagesTest, TremmetWindowsReachTheRecordOnlyOnSave)
{
    AddDestinations(4);
    CPanel tremmet;
    tremmet.address = 7;
    CDestStatus page(&doc);
    page.SetPanel(&tremmet);
    page.InitNewPanel();
    page.Open();
    EXPECT_EQ(page.m_window, 0);
    EXPECT_EQ(page.m_destination, 0);
    EXPECT_EQ(page.m_level, 0);
    ASSERT_EQ(page.LevelNames().size(), 3u);

    page.m_destination = 3;
    page.m_level = 2; // the third line of the level list
    page.OnWindowChanged(1);
    EXPECT_EQ(page.m_destination, 1);
    // A cancelled sheet never saves: window 1's choice is not in the record.
    EXPECT_EQ(tremmet.keyType[0], 0);
    EXPECT_EQ(tremmet.keyType[12], 1);

    page.m_destination = 2;
    page.SaveToPanel();
    EXPECT_EQ(tremmet.keyType[0], 3);
    EXPECT_EQ(tremmet.keyType[12], 4);
    EXPECT_EQ(tremmet.keyType[1], 2);
    EXPECT_EQ(tremmet.keyType[13], 1);
    EXPECT_EQ(tremmet.address, 7);
}

TEST_F(InterfacePagesTest, TremmetWindowWithoutLevelKeepsTheShownLevelAndItsWord)
{
    AddDestinations(2);
    CPanel tremmet;
    tremmet.keyType[12] = 2; // window 1: second level
    tremmet.keyType[13] = 0; // window 2: no level bit
    tremmet.keyType[14] = 0x100;
    CDestStatus page(&doc);
    page.SetPanel(&tremmet);
    page.Open();
    EXPECT_EQ(page.m_level, 1);
    page.OnWindowChanged(1);
    EXPECT_EQ(page.m_level, 1);
    page.OnWindowChanged(2);
    page.m_level = -1;
    page.SaveToPanel();
    EXPECT_EQ(tremmet.keyType[13], 2);
    EXPECT_EQ(tremmet.keyType[14], 0x100);
}

TEST_F(InterfacePagesTest, TremmetChecksItsAddressAgainstTheOtherDevices)
{
    doc.ClaimDeviceAddress(0x20);
    CPanel tremmet;
    CDestStatus page(&doc);
    page.SetPanel(&tremmet);
    page.Open();
    page.m_address = 0x20;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(kInUse);
    EXPECT_FALSE(page.OnKillActive());
    page.m_address = 0x21;
    // Eleven characters is over the 8-character limit for this page's name.
    page.m_name = "TooLongName";
    prompts.Expect("Enter no more than 8 characters.");
    EXPECT_FALSE(page.OnKillActive());
}

TEST_F(InterfacePagesTest, StatusDisplayShowsItsDecimalAddressInHexAndKeepsToItsRange)
{
    CStatusDisplay page(&doc);
    // The decimal text is shown in hex. 239 is the highest value accepted, and out-of-range or
    // negative text gives an empty string, while empty input gives "0".
    const std::vector<std::pair<std::string, std::string>> cases = {{"20", "14"}, {"0", "0"}, {"239", "EF"},
                                                                    {"240", ""},  {"-1", ""}, {"", "0"}};
    for (const auto& [decimal, hex] : cases)
        EXPECT_EQ(page.HexAddressText(decimal), hex) << decimal;
    // With router version 7, address 64 is already refused; the version is then set back to 10.
    doc.SetRouterVersion(7.0f);
    EXPECT_EQ(page.HexAddressText("64"), "");
    doc.SetRouterVersion(10.0f);

    CFrame frame;
    frame.m_inputCount = 1;
    frame.m_outputCount = 3;
    page.SetFrame(&frame);
    page.Open();
    // Open loads the line standard from the input count (1) and the display option from the output
    // count (3).
    EXPECT_EQ(page.m_lineStandard, 1);
    EXPECT_EQ(page.m_displayOption, 3);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Please enter an integer between 0 and 31.");
    page.m_address = 32;
    EXPECT_FALSE(page.OnKillActive());
    page.m_address = 31;
    frame.m_divisions[0].m_lastDestination = 9;
    EXPECT_TRUE(page.OnKillActive());
    // Commit writes address 31 and zeroes division 0's last destination.
    page.Commit();
    EXPECT_EQ(frame.m_linkAddress, 31);
    EXPECT_EQ(frame.m_divisions[0].m_lastDestination, 0);
}

TEST_F(InterfacePagesTest, CosselPanelDataOfANewRecord)
{
    AddSources(30);
    AddDestinations(2);
    // Levels 0, 1, 2 and 5 are enabled, so each panel's level word is 0x27 (bits 0, 1, 2 and 5).
    doc.GetLevel(5)->m_enabled = 1; // a gap in the enabled levels still counts by level index
    CFrame frame;
    frame.m_localPanel.subpanelDestination = {9, 9, 9, 9, 9, 9, 9, 9};
    CSIData page(&doc);
    page.SetFrame(&frame);
    page.InitNewFrame();
    const CPanel& panel = frame.m_localPanel;
    // Each of the four panels has 40 key values. The first 30 keys get sources 1 to 30 and key 30
    // gets 0. Only the first two subpanel destinations are set, to 0 and 1; the other six keep 9.
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(p * 40)], 1);
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(p * 40 + 29)], 30);
        EXPECT_EQ(panel.keyValue[static_cast<size_t>(p * 40 + 30)], 0);
        EXPECT_EQ(panel.subpanelLevels[static_cast<size_t>(p)], 0x27);
    }
    EXPECT_EQ(panel.subpanelDestination, (std::array<int, 8>{0, 1, 9, 9, 9, 9, 9, 9}));
}

TEST_F(InterfacePagesTest, CosselPanelDataEditsKeysAndLevelsPerPanel)
{
    AddSources(3);
    AddDestinations(2);
    CFrame frame;
    frame.m_localPanel.keyValue[40 + 4] = 2;
    // Panel 1 holds level bits 0, 2 and 8 (0x105), and the list has only three lines.
    frame.m_localPanel.subpanelLevels[1] = 0x105; // bit 8 is beyond the list
    CSIData page(&doc);
    page.SetFrame(&frame);
    page.Open();
    EXPECT_EQ(page.SourceChoices().front(), "Not Used");
    EXPECT_EQ(page.SelectedLevelLines(1), (std::vector<int>{0, 2}));
    page.OnKeyChanged(1, 4);
    EXPECT_EQ(page.ShownSource(1), 2);
    page.OnSourceChanged(1, 3);
    page.OnLevelsChanged(1, {1});
    EXPECT_EQ(frame.m_localPanel.keyValue[44], 2);
    page.Commit();
    EXPECT_EQ(frame.m_localPanel.keyValue[44], 3);
    EXPECT_EQ(frame.m_localPanel.subpanelLevels[1], 2);
}

struct PortConfigTest : InterfacePagesTest
{
    void SetUp() override
    {
        InterfacePagesTest::SetUp();
        // The protocol table: TSLUMD and SANDAR are plain serial protocols, PESA may also control a router.
        AddPort("zeta,TSLUMD,50,a,b,38400,E,8,1");
        AddPort("Alpha,SANDAR,49,x");
        AddPort("Low,TSLUMD,48,a,b,c");
        AddPort("Beta,PESA,60,a,b,c");
    }
    // Each line is added as a new controller port record in the document.
    void AddPort(const std::string& line) { doc.AddScPort()->SetLine(line); }
};

// The four port indexes are kept in the frame's input count, output count, protocol and stop bits.
// Only serial protocols with an index of 49 or more are offered, so Low (48) and Beta (PESA) are
// left out. The output's stored 48 loads as -1. Choices are sorted by name after "<Not Used>", so
// ChoiceLine(0) is 2 (zeta) and ChoiceLine(1) is 0.
TEST_F(PortConfigTest, OffersSerialControllerPortsFromIndex49Sorted)
{
    CFrame frame;
    frame.m_inputCount = 50;
    frame.m_outputCount = 48; // no longer offered
    frame.m_protocol = 49;
    frame.m_stopBits = -1;
    CSIPortConfig page(&doc);
    page.SetFrame(&frame);
    page.Open();
    std::vector<std::string> texts;
    for (const auto& choice : page.Choices())
        texts.push_back(choice.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"<Not Used>", "Alpha", "zeta"}));
    EXPECT_EQ(page.m_ports, (std::array<int, 4>{50, -1, 49, -1}));
    EXPECT_EQ(page.ChoiceLine(0), 2);
    EXPECT_EQ(page.ChoiceLine(1), 0);

    // The comm settings are the fields after the three leading ones. Alpha's line has none, so its
    // text ends empty.
    EXPECT_EQ(page.InformationText(0), "Protocol: TSL UMD\nComm Settings: 38400,E,8,1");
    EXPECT_EQ(page.InformationText(2), "Protocol: Sandar Prosan\nComm Settings: ");
    EXPECT_EQ(page.InformationText(1), "Select a protocol to use this port");

    page.SelectLine(3, 1);
    page.m_address = 3;
    EXPECT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_EQ(frame.m_inputCount, 50);
    EXPECT_EQ(frame.m_outputCount, -1);
    EXPECT_EQ(frame.m_protocol, 49);
    EXPECT_EQ(frame.m_stopBits, 49);
    EXPECT_FALSE(doc.IsDeviceAddressFree(3));
}

} // namespace

/*
 * Tests for the frame property pages. CFrameProperty covers protocol, option lines, connection,
 * local panel and port binding. CFrameData covers system data bytes and port types. CFrameEthernet
 * and CFrameVelEthernet are the port protocol pages, and CFrameSheet chooses pages by frame type.
 * Each test writes a catalogue profile, opens a page on the fixture frame, drives its handlers,
 * and checks fields, exact prompts, and the frame after OnKillActive or Commit. Local-panel
 * configuration runs through a callback set with SetLocalPanelRunner, which receives the built
 * panel sheet and returns the OK or Cancel result.
 */
#include "frames/FramePropertyPages.h"

#include "frames/FramePortPages.h"
#include "frames/FrameSheet.h"
#include "model/ControllerRecords.h"
#include "model/RoutingRecords.h"
#include "panels/ClassicKeyPage.h"
#include "panels/PanelSheet.h"
#include "support/ScriptedPrompter.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// [Protocols] maps protocol numbers to sections, and the page lists each one as "-n  Name" with n
// one above the number. ByteLabels and ByteDefaults give per-byte labels and hex defaults;
// PROTO-C's trailing comma must not add a label. The Ivrel and BrenikA sections supply local-panel
// records.
const char* kCatalogue = "[Protocols]\n0=PROTO-A\n1=PROTO-B\n2=PROTO-C\n"
                         "[PROTO-A]\nName=Alpha\nBaud Rate=5\nData Bits=1\nStop Bits=1\nParity=2\nControlling=1\n"
                         "ByteLabels=4:Speed,5:Mode\nByteDefaults=4:1F,5:2\n"
                         "[PROTO-B]\nName=Beta\nByteLabels=4:unused,5:Level\n"
                         "[PROTO-C]\nName=Gamma\nByteLabels=4:First,5:Second,\n"
                         "[Defined Protocols]\nGroup1=0,1,2,3\n"
                         "[GEN-96]\nType=10\nInputs=96\nOutputs=64\n"
                         "[SMALL-10]\nType=10\nInputs=16\nOutputs=16\n"
                         "[SMALL-52]\nType=52\nInputs=16\nOutputs=16\n"
                         "[VEL-47]\nType=47\n"
                         "[Kestrin-32]\nType=32\n"
                         "[PORT-36]\nType=36\n"
                         "[DA-44]\nType=44\n"
                         "[Ivrel]\nType=23\nFrame Use=70\nPart Number=Ivrel\n"
                         "[BrenikA]\nType=4\nFrame Use=12\nPart Number=BrenikA\n";

struct PropertyPagesTest : ::testing::Test
{
    // The frame's part, type and counts are set directly, so pages need not derive them from the
    // catalogue.
    void SetUp() override
    {
        sandbox.WriteProfile(kCatalogue);
        frames_test::AddLevels(doc, 2);
        frame = doc.AddFrame();
        frame->m_partNumber = "GEN-96";
        frame->m_typeCode = 10;
        frame->m_inputCount = 96;
        frame->m_outputCount = 64;
    }
    // SetFrame must come before Open, which reads the frame into the page's fields.
    template <class Page> void Open(Page& page)
    {
        page.SetFrame(frame);
        page.Open();
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
};

TEST_F(PropertyPagesTest, ProtocolListAndOverrideFollowTheCatalogue)
{
    frame->m_protocol = 0;
    frame->m_baudRate = 5;
    frame->m_dataBits = 1;
    frame->m_stopBits = 1;
    frame->m_parity = 2;
    CFrameProperty same(&doc);
    Open(same);
    EXPECT_EQ(same.ProtocolItems(), (std::vector<std::string>{"-1  Alpha", "-2  Beta", "-3  Gamma"}));
    // Override stays off because the stored baud, data, stop and parity values equal Alpha's
    // catalogue values.
    EXPECT_EQ(same.m_override, 0);

    frame->m_baudRate = 7;
    CFrameProperty differs(&doc);
    Open(differs);
    // One differing value (baud 7 against Alpha's 5) is enough for Open to set override.
    EXPECT_EQ(differs.m_override, 1);
    differs.m_override = 0;
    differs.OnOverride(); // clearing it takes the protocol's parameters again
    EXPECT_EQ(differs.m_baud, 5);
    EXPECT_EQ(differs.m_parity, 2);
}

// A nameless catalogue number has no line; the lines after it still stand for their own numbers.
TEST_F(PropertyPagesTest, ProtocolNumbersSurviveANamelessNumberBeforeThem)
{
    // Number 1 names a section that does not exist, so it gets no line in the list.
    sandbox.WriteProfile("[Protocols]\n0=PROTO-A\n1=Unassigned\n2=PROTO-C\n"
                         "[PROTO-A]\nName=Alpha\n[PROTO-C]\nName=Gamma\nBaud Rate=3\n[GEN-96]\nType=10\n");
    frame->m_protocol = 2;
    frame->m_baudRate = 3;
    CFrameProperty page(&doc);
    Open(page);
    EXPECT_EQ(page.ProtocolItems(), (std::vector<std::string>{"-1  Alpha", "-3  Gamma"}));
    // m_protocol is a list position: Gamma, protocol number 2, is the second line.
    EXPECT_EQ(page.m_protocol, 1);
    EXPECT_EQ(page.m_override, 0);
    page.m_baud = 7;
    // Override is turned on here; with the stored baud matching Gamma, it resets the baud to
    // Gamma's 3.
    page.OnOverride(); // the defaults are Gamma's, not those of the nameless number at its line's position
    EXPECT_EQ(page.m_baud, 3);
    // Commit turns the list position back into the protocol number 2.
    page.Commit();
    EXPECT_EQ(frame->m_protocol, 2);

    // Position 0 is Alpha, whose number is 0.
    page.m_protocol = 0;
    page.OnProtocolChanged();
    page.Commit();
    EXPECT_EQ(frame->m_protocol, 0);
}

TEST_F(PropertyPagesTest, VeltoFrameHasNoProtocolListAndNoProtocol)
{
    frame->m_partNumber = "VEL-47";
    frame->m_typeCode = 47;
    frame->m_computerInterface = 1;
    frame->m_protocol = 2;
    CFrameProperty page(&doc);
    page.m_newFrame = 1;
    Open(page);
    EXPECT_TRUE(page.ProtocolItems().empty());
    // Opening a new Velto frame clears its computer interface flag.
    EXPECT_EQ(frame->m_computerInterface, 0);
    EXPECT_TRUE(page.AreStandardsEnabled());
    EXPECT_STREQ(page.OutputsLabel(), "Ref 2 OPs");
    EXPECT_STREQ(page.FrameTypeSmall(), "4U");
    EXPECT_TRUE(page.OnKillActive());
    // Leaving the page stores no protocol (-1) and writes the default standard line.
    EXPECT_EQ(frame->m_protocol, -1);
    EXPECT_EQ(frame->m_optionLines.count, 1);
    EXPECT_EQ(frame->m_optionLines.lines[0], "DefaultStandard=16"); // "Auto Detect"

    // An existing frame without the line gets it only when the user picks a standard.
    frame->m_optionLines = FrameOptionLines{};
    CFrameProperty existing(&doc);
    Open(existing);
    EXPECT_TRUE(existing.OnKillActive());
    EXPECT_EQ(frame->m_optionLines.count, 0);
    // The round-trip test reads DefaultStandard=2 back as reference1 3, so the stored value is one
    // below the combo index.
    existing.m_reference1 = 3;
    EXPECT_TRUE(existing.OnKillActive());
    EXPECT_EQ(frame->m_optionLines.count, 1);
    EXPECT_EQ(frame->m_optionLines.lines[0], "DefaultStandard=2");
}

TEST_F(PropertyPagesTest, OptionLinesRoundTrip)
{
    const std::vector<std::string> lines = {
        "AutoOnline=1", "OutputStandard3=1-8", "DefaultStandard=2", "Kestrin:RED_PSU=1", "Kestrin:FRAME0_MIP=10.0.0.9",
        "$hidden",      "Kestrin:Unknown=4",   "Rules=ABC",         "LargeFrame=1",      "Ethernet Diagnostics=1"};
    // The lines are written straight into the frame's fixed option-line table, with count marking
    // how many are used.
    frame->m_optionLines.count = static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        frame->m_optionLines.lines[i] = lines[i];
    frame->m_partNumber = "Kestrin-32";
    CFrameProperty page(&doc);
    Open(page);
    // Known keys become page fields. "OutputStandard3=1-8" gives reference2 4 with outputs "1-8".
    // Only "Rules=ABC" is left over as free text.
    EXPECT_EQ(page.m_autoOnline, 1);
    EXPECT_EQ(page.m_reference2, 4);
    EXPECT_EQ(page.m_reference2Outputs, "1-8");
    EXPECT_EQ(page.m_reference1, 3);
    EXPECT_EQ(page.m_redundantPsu, 1);
    EXPECT_EQ(page.m_largeFrame, 1);
    EXPECT_EQ(frame->m_largeFrame, 1);
    EXPECT_EQ(page.m_useEthernet, 1);
    EXPECT_EQ(page.m_diagAddress, "10.0.0.9");
    EXPECT_EQ(page.m_freeText, "Rules=ABC\r\n");
    EXPECT_TRUE(page.IsMonitoringEnabled());
    EXPECT_TRUE(page.IsOutputsEnabled());

    // A 150-character line and blank lines are added to the free text. Leaving keeps the first 100
    // characters and drops the blank lines.
    page.m_freeText += std::string(150, 'x') + "\r\n\r\n";
    page.m_monitoringCard = 1;
    EXPECT_TRUE(page.OnKillActive());
    // Free text is written first, then the page's own lines with the Kestrin prefix where needed.
    // DefaultStandard, "$hidden" and the unknown Kestrin key are not written back.
    const std::vector<std::string> expected = {"Rules=ABC",         std::string(100, 'x'),
                                               "AutoOnline=1",      "OutputStandard3=1-8",
                                               "Kestrin:RED_PSU=1", "Kestrin:Ethernet Diagnostics=1",
                                               "Kestrin:MON=1",     "Kestrin:16U=1"};
    ASSERT_EQ(frame->m_optionLines.count, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(frame->m_optionLines.lines[i], expected[i]);
    // On Ethernet, the diagnostics address becomes the frame's connection.
    EXPECT_EQ(frame->m_connection, "10.0.0.9");
    EXPECT_EQ(frame->m_monitoringCard, 1);

    // The page reads back what it wrote.
    CFrameProperty again(&doc);
    Open(again);
    EXPECT_EQ(again.m_useEthernet, 1);
    EXPECT_EQ(again.m_monitoringCard, 1);
    EXPECT_EQ(again.m_reference2, 4);
}

TEST_F(PropertyPagesTest, PageShowsWhatAnOlderFrameHoldsAndAnUnchangedOkKeepsIt)
{
    // A frame as earlier versions' New left it: the record's 16U flag without its line, the Ethernet address on a
    // serial connection, a Brenik local panel on a frame too large to offer one.
    doc.AddDestination();
    // These asserts make explicit the state the fixture frame already holds before the page opens.
    frame->m_partNumber = "Kestrin-32";
    ASSERT_EQ(frame->m_largeFrame, 1);
    ASSERT_EQ(frame->m_connection, "192.0.2.200");
    ASSERT_EQ(frame->m_localPanelType, 1);
    CFrameProperty page(&doc);
    Open(page);
    EXPECT_EQ(page.m_largeFrame, 1);
    EXPECT_EQ(page.m_useEthernet, 0);
    EXPECT_EQ(page.m_comPort, -1); // no COM port is what the frame holds
    // The Brenik is shown as stored, greyed.
    EXPECT_EQ(page.m_localPanel, CFrameProperty::kBrenik);
    EXPECT_FALSE(page.IsPanelChoiceEnabled(CFrameProperty::kBrenik));
    // An unchanged OK keeps the stored flags and connection, and adds no option lines.
    EXPECT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_EQ(frame->m_largeFrame, 1);
    EXPECT_EQ(frame->m_useEthernet, 0);
    EXPECT_EQ(frame->m_connection, "192.0.2.200");
    EXPECT_EQ(frame->m_localPanelType, 1);
    EXPECT_EQ(frame->m_optionLines.count, 0);

    // What the user changes is written, with the flags' own lines.
    page.m_largeFrame = 0;
    // COM port index 1 is written as "COM2". Clearing the large-frame flag adds no line.
    page.OnComPortChanged(1);
    EXPECT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_EQ(frame->m_largeFrame, 0);
    EXPECT_EQ(frame->m_connection, "COM2");
    EXPECT_EQ(frame->m_optionLines.count, 0);
    CFrameProperty again(&doc);
    Open(again);
    EXPECT_EQ(again.m_comPort, 1);
    // Turning large frame and Ethernet on brings back the base IP connection and writes both
    // flags' lines, Ethernet first.
    again.m_largeFrame = 1;
    again.OnUseEthernet();
    EXPECT_TRUE(again.OnKillActive());
    EXPECT_EQ(frame->m_largeFrame, 1);
    EXPECT_EQ(frame->m_connection, "192.0.2.200");
    ASSERT_EQ(frame->m_optionLines.count, 2);
    EXPECT_EQ(frame->m_optionLines.lines[0], "Kestrin:Ethernet Diagnostics=1");
    EXPECT_EQ(frame->m_optionLines.lines[1], "Kestrin:16U=1");
}

TEST_F(PropertyPagesTest, NewFrameHoldsWhatThePageShows)
{
    doc.AddDestination();
    for (const int inputs : {16, 96}) {
        CFrame made;
        made.m_partNumber = "SMALL-10";
        made.m_typeCode = 10;
        made.m_inputCount = inputs;
        // A 16-input frame gets local panel type 1, shown as Brenik. A 96-input frame gets 37,
        // which the page shows as no panel. Both start on COM1, shown as port index 0.
        SetNewFrameProperties(made, inputs);
        EXPECT_EQ(made.m_largeFrame, 0);
        EXPECT_EQ(made.m_connection, "COM1");
        EXPECT_EQ(made.m_localPanelType, inputs > 16 ? 37 : 1);
        CFrameProperty page(&doc);
        page.SetFrame(&made);
        page.Open();
        EXPECT_EQ(page.m_largeFrame, 0);
        EXPECT_EQ(page.m_comPort, 0);
        EXPECT_EQ(page.m_localPanel, inputs > 16 ? CFrameProperty::kNoPanel : CFrameProperty::kBrenik);
    }
}

TEST_F(PropertyPagesTest, FreeTextGivesWayToThePagesOwnLines)
{
    CFrameProperty page(&doc);
    Open(page);
    // The free text alone fills every option line. The page's own AutoOnline line still needs one
    // slot, so only 299 free lines are kept.
    for (int i = 0; i < kMaxFrameOptionLines; ++i)
        page.m_freeText += "Line" + std::to_string(i) + "\r\n";
    page.m_autoOnline = 1;
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("Only the first 299 lines were kept.");
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(frame->m_optionLines.count, kMaxFrameOptionLines);
    EXPECT_EQ(frame->m_optionLines.lines[298], "Line298");
    // The last slot (299) holds the page's line.
    EXPECT_EQ(frame->m_optionLines.lines[299], "AutoOnline=1");
}

TEST_F(PropertyPagesTest, DiagnosticsAddressByConnection)
{
    CFrameProperty page(&doc);
    Open(page);
    page.m_diagAddress = "10.1.1.1";
    // Switching to Ethernet replaces a typed address with the base IP and relabels the field.
    page.OnUseEthernet();
    EXPECT_EQ(page.m_diagAddress, "192.0.2.200");
    EXPECT_STREQ(page.AddressLabel(), "Base IP Address");
    // An address with three octets is refused when focus leaves the field.
    page.m_diagAddress = "10.1.1";
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("The IP address you have entered is not valid. Please enter a valid IP address");
    EXPECT_FALSE(page.OnAddressKillFocus());
    page.OnUseSerial();
    // COM index 2 is written as "COM3", and the Ethernet flag is cleared.
    page.OnComPortChanged(2);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(frame->m_connection, "COM3");
    EXPECT_EQ(frame->m_useEthernet, 0);
}

TEST_F(PropertyPagesTest, LocalPanelChoicesByFrameSize)
{
    doc.AddDestination();
    struct Case
    {
        const char* part;
        int inputs;
        std::array<bool, 3> enabled;
    };
    // More than 16 inputs allows no local panel. Type 10 with 16 inputs allows the first two
    // choices, and type 52 only the third.
    const Case cases[] = {{"SMALL-10", 20, {false, false, false}},
                          {"SMALL-10", 16, {true, true, false}},
                          {"SMALL-52", 16, {false, false, true}}};
    for (const Case& c : cases) {
        frame->m_partNumber = c.part;
        frame->m_inputCount = c.inputs;
        CFrameProperty page(&doc);
        Open(page);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(page.IsPanelChoiceEnabled(i), c.enabled[static_cast<size_t>(i)]) << c.part << " " << i;
    }

    frame->m_localPanel.keyCount = 5;
    CFrameProperty page(&doc);
    Open(page);
    EXPECT_EQ(frame->m_localPanel.keyCount, 5); // opening keeps the panel's keys
    frame->m_name = "Frame 9";
    // Choosing Ivrel rebuilds the local panel from its catalogue section and the Ivrel key page,
    // replacing the five keys. The frame use of 70 becomes 0, and the panel takes the frame's
    // current name.
    page.OnLocalPanel(CFrameProperty::kIvrel);
    EXPECT_EQ(frame->m_localPanel.keyCount, 29); // the Ivrel page's new-panel keys
    EXPECT_EQ(frame->m_localPanel.typeCode, 23);
    EXPECT_EQ(frame->m_localPanel.frameUse, 0); // 61 or more is no frame use
    EXPECT_EQ(frame->m_localPanel.description, "Local Panel");
    EXPECT_EQ(frame->m_localPanel.name, "Frame 9");
    EXPECT_TRUE(page.IsConfigureEnabled());
    // Commit stores the panel's type code as the frame's local panel type.
    page.Commit();
    EXPECT_EQ(frame->m_localPanelType, 23);
}

TEST_F(PropertyPagesTest, ConfigureWithoutDestinationsWarns)
{
    CFrameProperty page(&doc);
    Open(page);
    EXPECT_EQ(page.m_localPanel, CFrameProperty::kNoPanel);
    // GEN-96 has 96 inputs, too many for a Brenik panel.
    EXPECT_FALSE(page.IsPanelChoiceEnabled(CFrameProperty::kBrenik));
    bool configured = false;
    page.SetLocalPanelRunner([&](panels::CPanelSheet&) { return configured = true; });
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Sources and Destinations not setup. Please return to the main frame and choose them.");
    // With no sources or destinations, OnConfigure prompts and never calls the runner.
    page.OnConfigure();
    EXPECT_FALSE(configured);
}

TEST_F(PropertyPagesTest, ConfigureRunsTheLocalPanelsKeyPageAndKeepsItOnlyOnOk)
{
    doc.AddDestination()->m_name = "MON";
    doc.AddSource()->m_name = "CAM";
    frame->m_partNumber = "SMALL-10";
    frame->m_inputCount = 16;
    CFrameProperty page(&doc);
    Open(page);
    page.OnLocalPanel(CFrameProperty::kBrenikA);
    ASSERT_EQ(frame->m_localPanel.model, "BrenikA");
    std::string caption;
    bool ok = false;
    // The runner checks that the sheet holds only the key page, renames the panel and returns the
    // test's OK flag.
    page.SetLocalPanelRunner([&](panels::CPanelSheet& sheet) {
        caption = sheet.Caption();
        panels::CPanelPage* key = sheet.Page(panels::PageKind::Key);
        EXPECT_EQ(sheet.Pages().size(), 1u);
        if (!key) return false;
        key->Open();
        auto* keys = static_cast<panels::CClassicKeyPage*>(key);
        keys->name = "Local";
        // The local panel has no address of its own; the page accepts that.
        EXPECT_TRUE(keys->OnKillActive());
        return ok;
    });
    // A false return discards the sheet's changes: the panel keeps the frame's name and the
    // document stays unmodified.
    page.OnConfigure();
    // The caption is the panel model followed by " Local Panel".
    EXPECT_EQ(caption, "BrenikA Local Panel");
    EXPECT_EQ(frame->m_localPanel.name, frame->m_name);
    EXPECT_FALSE(doc.IsModified());
    ok = true;
    page.OnConfigure();
    EXPECT_EQ(frame->m_localPanel.name, "Local");
    EXPECT_TRUE(doc.IsModified());
}

// A frame's local panel of either model: the keys the user gives by their shortcuts are stored with the legends the
// page showed for them, and opening the panel again and pressing OK shows the same and saves the same bytes.
TEST_F(PropertyPagesTest, LocalPanelKeysKeepTheLegendsThePageShowed)
{
    doc.AddSource()->m_name = "CAM 1";
    doc.AddDestination()->m_name = "MON 1";
    doc.GetLevel(0)->m_name = "VIDEO";
    struct Case
    {
        const char* part;
        int choice;
    };
    // Both models are run: Ivrel on a type 52 frame and BrenikA on a type 10 frame, each with 16
    // inputs.
    for (const Case& c : {Case{"SMALL-52", CFrameProperty::kIvrel}, Case{"SMALL-10", CFrameProperty::kBrenikA}}) {
        SCOPED_TRACE(c.part);
        frame->m_partNumber = c.part;
        frame->m_inputCount = 16;
        CFrameProperty page(&doc);
        Open(page);
        page.OnLocalPanel(c.choice);
        // Commit runs before configuring so the frame holds the chosen local panel type.
        page.Commit();
        bool giveKeys = true;
        std::vector<std::string> shown;
        page.SetLocalPanelRunner([&](panels::CPanelSheet& sheet) {
            auto* keys = static_cast<panels::CClassicKeyPage*>(sheet.Page(panels::PageKind::Key));
            if (!keys) return false;
            keys->Open();
            if (giveKeys) {
                // The first three keys are given by their shortcut letters, which must give each
                // key a non-zero type.
                keys->OnKeyPressed(0, 'S');
                keys->OnKeyPressed(1, 'D');
                keys->OnKeyPressed(2, 'L');
            }
            shown.clear();
            for (int k = 0; k < 3; ++k) {
                // Focusing each key fills legendText, which collects the legend the page shows for
                // it.
                keys->OnKeySetFocus(k);
                shown.push_back(keys->legendText);
            }
            return keys->OnKillActive();
        });
        page.OnConfigure();
        const CPanel& local = frame->m_localPanel;
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NE(local.keyType[k], 0) << k;
            EXPECT_EQ(local.keyLegend[k], shown[k]) << k;
        }
        const std::vector<std::string> first = shown;
        const std::vector<uint8_t> saved = doc.StoreToBytes();
        giveKeys = false;
        // The second run presses no keys and only reopens and OKs. The legends shown and the
        // stored bytes must match the first run.
        page.OnConfigure();
        EXPECT_EQ(shown, first);
        EXPECT_EQ(doc.StoreToBytes(), saved);
    }
}

TEST_F(PropertyPagesTest, BindingKeepsTheBoundPort)
{
    // Of these protocols only HEMLIN may control a router frame.
    for (const char* line : {"Router,ENSUMD,1", "Desk A,HEMLIN,2", "Desk B,HEMLIN,3"}) {
        auto port = std::make_unique<CScPort>();
        // SetLine reads a comma-separated line whose second field is the port's protocol.
        port->SetLine(line);
        doc.ScPorts().push_back(std::move(port));
    }
    const std::vector<std::string> ports{"Desk A", "Desk B"};

    // A bound frame shows the port it names letter for letter; any other name it holds (a port since renamed or
    // removed, a prefix, another case, none) is shown as not among the ports and stays stored through an unchanged
    // OK, a port picked and put back included, until the user picks a port.
    struct Case
    {
        const char* stored;
        int shown; // the selected item; 2 is the entry for a name no port has
    };
    for (const Case c : {Case{"Desk B", 1}, {"Old Desk", 2}, {"Desk", 2}, {"desk b", 2}, {"", 2}}) {
        SCOPED_TRACE(c.stored);
        frame->m_bindToPort = 1;
        frame->m_boundPort = c.stored;
        CFrameProperty page(&doc);
        Open(page);
        std::vector<std::string> items = ports;
        // A stored name that matches no port exactly gets an extra quoted entry at the end of the
        // list, which is selected.
        if (c.shown == 2) items.push_back("\"" + std::string(c.stored) + "\" (not among the ports)");
        EXPECT_EQ(page.PortItems(), items);
        EXPECT_EQ(page.m_portItem, c.shown);
        EXPECT_TRUE(page.IsPortListEnabled());
        // Picking port 0 writes its name. Reselecting the extra entry writes the original stored
        // text back unchanged.
        page.m_portItem = 0;
        EXPECT_TRUE(page.OnKillActive());
        EXPECT_EQ(frame->m_boundPort, "Desk A") << "a port picked";
        page.m_portItem = c.shown;
        EXPECT_TRUE(page.OnKillActive());
        EXPECT_EQ(frame->m_boundPort, c.stored) << "put back";
        page.Commit();
        EXPECT_EQ(frame->m_boundPort, c.stored);
        EXPECT_EQ(frame->m_bindToPort, 1);
    }

    // A frame that is not bound keeps its stored name (none here) through an unchanged OK; a port the user picks
    // is stored.
    frame->m_bindToPort = 0;
    frame->m_boundPort.clear();
    CFrameProperty unbound(&doc);
    Open(unbound);
    EXPECT_EQ(unbound.PortItems(), ports);
    // An unbound frame with no name selects the first port, yet an unchanged OK stores no name.
    EXPECT_EQ(unbound.m_portItem, 0);
    EXPECT_TRUE(unbound.OnKillActive());
    EXPECT_EQ(frame->m_boundPort, "");
    CFrameProperty picked(&doc);
    Open(picked);
    picked.m_portItem = 1;
    EXPECT_TRUE(picked.OnKillActive());
    EXPECT_EQ(frame->m_boundPort, "Desk B");
}

// --- system data page ---------------------------------------------------------------------------------------

TEST_F(PropertyPagesTest, DataBytesLabelsAndDefaults)
{
    // Gamma (protocol 2) has ByteLabels but no ByteDefaults.
    frame->m_protocol = 2;
    CFrameData page(&doc);
    Open(page);
    // Byte 3 shows as decimal and is read-only. Bytes from 4 on take the protocol's labels, or
    // "Byte n" when unlabelled.
    EXPECT_EQ(page.ByteText(3), "3");
    EXPECT_EQ(page.Labels()[4], "First");
    EXPECT_EQ(page.Labels()[5], "Second");
    EXPECT_EQ(page.Labels()[6], "Byte 6");
    EXPECT_FALSE(page.IsByteEditable(3));
    page.OnUseDefaults(); // no "ByteDefaults"
    for (int b = 4; b < 16; ++b)
        EXPECT_EQ(page.ByteText(b), "FF");

    frame->m_protocol = 0;
    // OnSetActive rereads the frame's protocol, so the defaults now come from Alpha.
    page.OnSetActive();
    page.OnUseDefaults();
    EXPECT_EQ(page.ByteText(4), "1F");
    EXPECT_EQ(page.ByteText(5), "2");
    EXPECT_EQ(page.ByteText(6), "FF");
    // Hex text in lower case is accepted, and byte 6 lands in settings word 2.
    page.SetByteText(6, "a0");
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(frame->m_frameSettings[2], 0xA0);
}

TEST_F(PropertyPagesTest, PortTypesOfAWideFrame)
{
    frame->m_partNumber = "PORT-36";
    frame->m_typeCode = 36;
    frame->m_outputCount = 64;
    CFrameData page(&doc);
    Open(page);
    // Type 36 with 64 outputs switches the page to port types, one item for each pair of ports.
    ASSERT_EQ(page.GetMode(), CFrameData::kPortTypes);
    ASSERT_EQ(page.PortItems().size(), 32u);
    EXPECT_EQ(page.PortItems().back(), "Port 63 & 64");
    EXPECT_EQ(page.Labels()[15], "Port 57-64");
    EXPECT_FALSE(page.IsByteEditable(8));
    // Each port-type byte holds four pair items of two bits each, top bits first. Item 0 (ports
    // 1&2) is bits 6-7 of byte 8, and item 5 is bits 4-5 of byte 9. Type 2 sets 10 in each.
    page.m_selectedPorts = {0, 5};
    page.m_portType = 2; // "Controller"
    page.OnPortTypeChanged();
    EXPECT_EQ(page.m_bytes[8] & 0xC0, 0x80);
    EXPECT_EQ(page.m_bytes[9] & 0x30, 0x20);
    page.m_selectedPorts = {5};
    // Selecting item 5 alone reads its two bits back as type 2.
    page.OnPortListChanged();
    EXPECT_EQ(page.m_portType, 2);
}

TEST_F(PropertyPagesTest, SwitchTimingsSharePairBits)
{
    frame->m_partNumber = "DA-44";
    frame->m_typeCode = 44;
    // Settings word 2 is byte 6, so all its bits start set.
    frame->m_frameSettings[2] = 255;
    CFrameData page(&doc);
    Open(page);
    ASSERT_EQ(page.TypeItems().front(), "Crash Switch");
    page.m_selectedPorts = {2};
    page.m_portType = 0;
    page.OnPortTypeChanged();
    // Items 2 and 3 share bit 0x40 of byte 6. A crash switch on item 2 therefore shows as crash on
    // item 3.
    EXPECT_EQ(page.m_bytes[6] & 0x40, 0);
    page.m_selectedPorts = {3};
    page.OnPortListChanged();
    EXPECT_EQ(page.m_portType, 0);
    page.m_selectedPorts = {3};
    // A soft switch on item 3 sets the shared bit and writes 2 into the low two bits of byte 8.
    page.m_portType = 3; // "Medium Soft Switch"
    page.OnPortTypeChanged();
    EXPECT_EQ(page.m_bytes[6] & 0x40, 0x40);
    EXPECT_EQ(page.m_bytes[8] & 0x03, 2);
}

// --- port protocol pages ------------------------------------------------------------------------------------

TEST_F(PropertyPagesTest, BrintelPortsShowMandatoryProtocolsAndEthernetDefaults)
{
    frame->m_typeCode = 30;
    frame->m_portSettings[0][0] = 0; // no protocol stored
    CFrameEthernet page(&doc);
    Open(page);
    EXPECT_EQ(page.ProtocolItems(), (std::vector<std::string>{"   No Protocol", "-1  Alpha", "-2  Beta", "-3  Gamma"}));
    // With no protocol stored, this page selects the first real protocol rather than "No
    // Protocol".
    EXPECT_EQ(page.m_protocolItem, 1);
    EXPECT_TRUE(page.IsSerialShown());
    EXPECT_EQ(page.GroupTitle(), "Serial Port 1 Config");

    // Index 10 is the first Ethernet port. Its defaults are port 23, mode 1 and ten connections,
    // with the address field disabled.
    page.OnPortIndexChanged(10);
    EXPECT_EQ(page.GroupTitle(), "Ethernet Port 1 Config");
    EXPECT_EQ(page.m_portNumber, 23);
    EXPECT_EQ(page.m_mode, 1);
    EXPECT_EQ(page.m_maxConnections, 10);
    EXPECT_FALSE(page.IsAddressEnabled());

    page.OnPortIndexChanged(13);
    // Choosing Beta on this Ethernet port proposes port number 4002. Extra rows whose label is
    // "unused" are hidden.
    page.OnProtocolChanged(2); // Beta, code 2
    EXPECT_EQ(page.m_portNumber, 4002);
    EXPECT_FALSE(page.IsExtraRowShown(0)); // "unused"
    EXPECT_TRUE(page.IsExtraRowShown(1));
    EXPECT_EQ(page.ExtraLabel(1), "Level");

    // On this Hemlin port the serial lists are disabled and the protocol reads 64.
    page.OnPortIndexChanged(1); // a Hemlin port
    EXPECT_FALSE(page.AreSerialListsEnabled());
    EXPECT_EQ(page.GetPort(1).protocol, 64);
}

TEST_F(PropertyPagesTest, EthernetPortNumbersAreCheckedAgainstTheOtherPorts)
{
    CFrameVelEthernet page(&doc);
    Open(page);
    page.OnPortIndexChanged(3);
    page.OnProtocolChanged(1);
    daventor_test::ScriptedPrompter prompts;
    // Each of these numbers falls outside 1000-9999 and is neither 23 nor 25.
    for (int n : {24, 999, 10000}) {
        page.m_portNumber = n;
        prompts.Expect("Valid Velto Ethernet Port Numbers must be between 1000 & 9999, 23 or 25");
        EXPECT_FALSE(page.OnPortNumberKillFocus()) << n;
    }
    page.m_portNumber = 25;
    EXPECT_TRUE(page.OnPortNumberKillFocus());
    // 5000 is set while port 3 is current, so switching stores it with port 3's Alpha protocol.
    page.m_portNumber = 5000;
    page.OnPortIndexChanged(4);
    page.OnProtocolChanged(2);
    // Port 4 on Beta asking for 5000 collides with port 3 on a different protocol.
    page.m_portNumber = 5000;
    prompts.Expect("The port you have requested is in use. Please choose another.");
    EXPECT_FALSE(page.OnPortNumberKillFocus());
    page.OnProtocolChanged(1);
    page.m_portNumber = 5000;
    EXPECT_TRUE(page.OnPortNumberKillFocus()); // the same protocol may share it
}

TEST_F(PropertyPagesTest, PortSettingsSurviveSwitchingAndReachTheirRecords)
{
    CFrameVelEthernet page(&doc);
    Open(page);
    page.OnProtocolChanged(1); // Serial1 on Alpha
    page.m_baud = 10;
    // OnDefault reloads Alpha's catalogue values, including byte default 1F, which shows as 31.
    page.OnDefault(); // the first serial port takes Alpha's values
    EXPECT_EQ(page.m_baud, 5);
    EXPECT_EQ(page.m_extraText[0], "31");
    page.OnPortIndexChanged(2); // Ethernet1
    page.m_mode = 0;
    page.m_addressText = "10.2.3.4";
    // Returning to the first port shows the values kept from before the switch.
    page.OnPortIndexChanged(0);
    EXPECT_EQ(page.m_baud, 5);
    EXPECT_EQ(page.m_extraText[0], "31");
    EXPECT_TRUE(page.OnKillActive());
    const PortSetting& serial = frame->m_portSettings[0]; // Serial1 is the first record
    // In the serial record, byte 0 holds the protocol, byte 1 the baud, and bytes 20-21 the extra
    // byte values.
    EXPECT_EQ(serial[0], 1);
    EXPECT_EQ(serial[1], 5);
    EXPECT_EQ(serial[20], 31);
    EXPECT_EQ(serial[21], 2);
    EXPECT_EQ(serial[36], 1); // Alpha is a controlling protocol
    const PortSetting& ethernet = frame->m_portSettings[10];
    // In the Ethernet record, byte 4 holds the mode and bytes 8-11 the address octets. Bytes 2-3
    // hold the port number low byte first, which gives the default 23.
    EXPECT_EQ(ethernet[4], 0);
    EXPECT_EQ((std::array<int, 4>{ethernet[8], ethernet[9], ethernet[10], ethernet[11]}),
              (std::array<int, 4>{10, 2, 3, 4}));
    EXPECT_EQ(ethernet[2] | (ethernet[3] << 8), 23);
}

// --- sheets -------------------------------------------------------------------------------------------------

TEST_F(PropertyPagesTest, SheetPagesByFrameType)
{
    struct Case
    {
        const char* part;
        int type;
        unsigned advanced;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"GEN-96", 10, 1, {"Main", "Properties", "Frame System Data"}},
        {"VEL-47", 47, 1, {"Main", "Properties", "Port Protocol Settings", "Audio Configuration"}},
        {"KRY", 48, 1, {"Main", "KRY Router Configuration", "Route Settings", "KRY Crolt LUMO Mapping"}},
        {"SER", 49, 0, {"Main", "Properties"}},
        {"3rd Party Port Router", 10, 1, {"Main"}},
        {"Non-Helmor Router", 10, 1, {"Main", "Properties"}},
        {"CONV-ADDA", 42, 1, {"Main", "Properties", "Frame System Data", "Advanced Audio Properties"}},
    };
    for (const Case& c : cases) {
        // The document's advanced-frame word decides whether the sheet's main page is the advanced
        // CAFramDlg or the legacy page. The part and type decide the other pages.
        doc.SetAdvancedFrameWord(c.advanced);
        frame->m_partNumber = c.part;
        frame->m_typeCode = c.type;
        CFrameSheet sheet(&doc, "Edit Frame");
        sheet.Build(frame, false);
        std::vector<std::string> captions;
        for (CFramePage* page : sheet.Pages())
            captions.emplace_back(page->Caption());
        EXPECT_EQ(captions, c.captions) << c.part;
        const bool advancedMain = dynamic_cast<CAFramDlg*>(sheet.Pages()[0]) != nullptr;
        EXPECT_EQ(advancedMain, c.advanced != 0) << c.part;
    }
}

} // namespace

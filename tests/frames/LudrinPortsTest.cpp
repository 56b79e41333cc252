/*
 * Tests the external-controller port list page and its port settings dialog. It covers which
 * interfaces a frame type allows and offers, which protocols each interface offers with and
 * without profile tags, which fields each protocol labels, shows or enables, and how level letters
 * and number ranges are checked. The page edits a copy of the frame's ports, which StorePorts
 * writes back. Each page action takes a callback that drives the settings dialog and returns
 * whether it was accepted; Choose builds such a callback from interface and protocol codes.
 */
#include "frames/LudrinPorts.h"
#include "support/ScriptedPrompter.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Collects the protocol texts in list order, so a test can compare the whole offer as the dialog
// shows it.
std::vector<std::string> ProtocolNames(const CLudrinPortSetupDlg& dlg)
{
    std::vector<std::string> names;
    for (const auto& p : dlg.m_protocols)
        names.push_back(p.text);
    return names;
}

// The dialog selects by list position, so a protocol code is turned into its position in the
// current list; -1 when the code is not offered.
int IndexOfProtocol(const CLudrinPortSetupDlg& dlg, int code)
{
    for (size_t i = 0; i < dlg.m_protocols.size(); ++i)
        if (dlg.m_protocols[i].value == code) return static_cast<int>(i);
    return -1;
}

// Same lookup over the interfaces the page offered, which can be fewer than the frame type allows.
int IndexOfInterface(const CLudrinPortSetupDlg& dlg, int code)
{
    const auto& offered = dlg.OfferedInterfaces();
    for (size_t i = 0; i < offered.size(); ++i)
        if (offered[i] == code) return static_cast<int>(i);
    return -1;
}

// Runs the settings dialog choosing an interface and a protocol.
CLudrinPortsDlg::RunSetup Choose(int iface, int protocol, std::vector<int>* offered = nullptr,
                                 std::function<void(CLudrinPortSetupDlg&)> more = {})
{
    // The offered interfaces are recorded before OnInitDialog, as the page set them. The interface
    // is selected before the protocol because the protocol list depends on it. The extra edits run
    // last, so they are what OnOK checks and stores.
    return [=](CLudrinPortSetupDlg& dlg) {
        if (offered) *offered = dlg.OfferedInterfaces();
        dlg.OnInitDialog();
        dlg.SelectInterface(IndexOfInterface(dlg, iface));
        dlg.SelectProtocol(IndexOfProtocol(dlg, protocol));
        if (more) more(dlg);
        return dlg.OnOK();
    };
}

struct PortsTest : ::testing::Test
{
    void SetUp() override
    {
        // Frame type 57 allows interfaces 1, 2, 12, 17 and 18, as AllowedByFrameType checks below;
        // the page works on this frame from SetUp on.
        frame = frames_test::AddFrame(doc, 57, 0x20, "Harrow", "DAX-SV-CTRL");
        page.SetFrame(frame);
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
    CLudrinPortsDlg page{&doc};
};

TEST_F(PortsTest, DaxHarrowOffersItsInterfacesAndSerialPortsOnlyOnce)
{
    page.Open();
    std::vector<int> offered;
    // With no ports in use, all five allowed interfaces are offered. After serial 1 and serial 2
    // are used, only 12, 17 and 18 remain.
    page.OnAdd(Choose(1, 4, &offered));
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 12, 17, 18}));
    page.OnAdd(Choose(2, 10, &offered));
    page.OnAdd(Choose(17, 4, &offered));
    EXPECT_EQ(offered, (std::vector<int>{12, 17, 18}));
    page.OnAdd(Choose(17, 10, &offered));
    EXPECT_EQ(offered, (std::vector<int>{12, 17, 18})); // network interfaces repeat
    EXPECT_EQ(page.UsedCount(), 4);
    EXPECT_EQ(page.GroupText(), "DAX-HARROW Ports    ( 4 / 80 Ports Defined )");
    // Serial lines show the default serial settings, and Lines()[2], the third port added, shows
    // the default TCP port.
    EXPECT_EQ(page.Lines()[0].text, "Serial 1\tHelmor\t(38400,8,N,1)");
    EXPECT_EQ(page.Lines()[2].text, "TCP\tHelmor\t(Port 23)");
}

TEST_F(PortsTest, NoneAddsNothingRemoveKeepsProtocolStoreOnlyAfterOk)
{
    page.Open();
    // Protocol code 0 is the leading "None" entry; choosing it adds no port.
    page.OnAdd(Choose(1, 0));
    EXPECT_EQ(page.UsedCount(), 0);
    page.OnAdd(Choose(12, 3));
    ASSERT_EQ(page.UsedCount(), 1);
    EXPECT_EQ(page.Lines()[0].text, "HEMLIN1\tHemlin (Slave)\t");
    EXPECT_EQ(frame->m_ludrinStorage.m_ports[0].m_interface, 0); // the copy only

    page.Select(0);
    // Removing clears only the interface: the protocol stays in the copy. The next add reuses slot
    // 0, as the stored values below show.
    page.OnRemove();
    EXPECT_EQ(page.UsedCount(), 0);
    EXPECT_EQ(page.Ports()[0].m_interface, 0);
    EXPECT_EQ(page.Ports()[0].m_protocol, 3);
    EXPECT_FALSE(page.EditEnabled());

    page.OnAdd(Choose(18, 5));
    page.StorePorts();
    EXPECT_EQ(frame->m_ludrinStorage.m_ports[0].m_interface, 18);
    EXPECT_EQ(frame->m_ludrinStorage.m_ports[0].m_protocol, 5);
}

TEST_F(PortsTest, EightyPortsDisableAddAndDisallowedInterfacesVanish)
{
    for (int i = 0; i < 80; ++i) {
        frame->m_ludrinStorage.m_ports[static_cast<size_t>(i)].m_interface = 17;
        frame->m_ludrinStorage.m_ports[static_cast<size_t>(i)].m_protocol = 4;
    }
    // An interface the frame type does not allow is not counted, so 79 of 80 slots count as used
    // and Add stays enabled.
    frame->m_ludrinStorage.m_ports[79].m_interface = 3; // Serial 3: not on a Dax Harrow frame
    page.Open();
    EXPECT_EQ(page.UsedCount(), 79);
    EXPECT_TRUE(page.AddEnabled());
    page.OnAdd(Choose(17, 10));
    EXPECT_EQ(page.UsedCount(), 80);
    EXPECT_FALSE(page.AddEnabled());
    EXPECT_EQ(page.GroupText(), "DAX-HARROW Ports    ( 80 / 80 Ports Defined )");
    bool ran = false;
    // At 80 used ports OnAdd returns without running the dialog.
    page.OnAdd([&](CLudrinPortSetupDlg&) { return ran = true; });
    EXPECT_FALSE(ran);
}

TEST_F(PortsTest, EditOffersOnlyTheOwnInterfaceAndListsClientSettings)
{
    page.Open();
    page.OnAdd(Choose(17, 4, nullptr, [](CLudrinPortSetupDlg& dlg) {
        dlg.SetClient(true);
        dlg.m_address = "10.0.0.5";
        dlg.m_port = 4000;
    }));
    ASSERT_EQ(page.UsedCount(), 1);
    EXPECT_EQ(page.Lines()[0].text, "TCP\tHelmor\t(10.0.0.5, Port 4000)");
    // The stored flag is 0 for a client, the opposite of the dialog's m_isClient, matching the
    // client port in the shared fixture.
    EXPECT_EQ(page.Ports()[0].m_isClient, 0);

    page.Select(0);
    std::vector<int> offered;
    page.OnEdit([&](CLudrinPortSetupDlg& dlg) {
        offered = dlg.OfferedInterfaces();
        dlg.OnInitDialog();
        EXPECT_TRUE(dlg.m_isClient);
        EXPECT_TRUE(dlg.m_addressShown);
        EXPECT_EQ(dlg.m_address, "10.0.0.5");
        EXPECT_EQ(dlg.m_port, 4000);
        dlg.m_address = "not an address";
        dlg.m_controlling = true;
        return dlg.OnOK();
    });
    // Editing offers only the port's own interface. After an address that is not an IP address is
    // entered, the line shows the port alone.
    EXPECT_EQ(offered, (std::vector<int>{17}));
    EXPECT_EQ(page.Lines()[0].text, "TCP\tHelmor\t(Port 4000) Controlling");
}

TEST_F(PortsTest, ProtocolOffersFollowTheProfileTags)
{
    CLudrinPortSetupDlg dlg;
    // Interfaces are added in this order, so SelectInterface positions 0 to 3 mean codes 1, 12, 17
    // and 18.
    for (int code : {1, 12, 17, 18})
        dlg.AddInterface(code);
    dlg.OnInitDialog();
    EXPECT_EQ(ProtocolNames(dlg), (std::vector<std::string>{"None", "Helmor", "Helmor Router Control"}));

    // Written after OnInitDialog: SelectInterface rereads the profile. Each interface takes only
    // some of the tagged protocols. Serial gets Probel and TSL UMD, TCP gets Probel and Lawo, and
    // UDP gets TSL UMD and the Router-Link Client from the second section.
    sandbox.WriteProfile("[HARROW16X16]\nAdditional Protocols=PROTOCOL_PROBEL_SWP08,PROTOCOL_TSL_UMD,PROTOCOL_LAWO\n"
                         "[BrintelE]\nAdditional Protocols=PROTOCOL_ROUTERLINK_CLIENT\n");
    dlg.SelectInterface(0);
    EXPECT_EQ(ProtocolNames(dlg),
              (std::vector<std::string>{"None", "Helmor", "Helmor Router Control", "Probel SW-P-08", "TSL UMD"}));
    dlg.SelectInterface(1);
    EXPECT_EQ(ProtocolNames(dlg), (std::vector<std::string>{"None", "Hemlin (Hosted Panels)", "Hemlin (Slave)",
                                                            "Hemlin (Drevis Router Protocol)"}));
    dlg.SelectInterface(2);
    EXPECT_EQ(ProtocolNames(dlg),
              (std::vector<std::string>{"None", "Helmor", "Helmor Router Control", "Probel SW-P-08", "Lawo MNOPL"}));
    dlg.SelectInterface(3);
    EXPECT_EQ(ProtocolNames(dlg), (std::vector<std::string>{"None", "Router-Link", "TSL UMD", "Router-Link Client"}));
}

TEST_F(PortsTest, TslUmdOnUdpRelabelsAddressAndPoll)
{
    // Tags separated by a space are read too, unlike the comma list above.
    sandbox.WriteProfile("[HARROW16X16]\nAdditional Protocols=PROTOCOL_TSL_UMD PROTOCOL_LEITCH_PASSTHROUGH\n");
    CLudrinPortSetupDlg dlg;
    // UDP is added first, so position 1 is serial code 1.
    dlg.AddInterface(18);
    dlg.AddInterface(1);
    dlg.OnInitDialog();
    dlg.SelectProtocol(IndexOfProtocol(dlg, 14));
    EXPECT_EQ(dlg.m_pollLabel, "Periodic Update");
    EXPECT_EQ(dlg.m_addressLabel, "UMD IP Addr");
    EXPECT_TRUE(dlg.m_addressShown);
    EXPECT_TRUE(dlg.m_pollEnabled);
    EXPECT_FALSE(dlg.m_interrogateEnabled);
    EXPECT_FALSE(dlg.m_controllingEnabled);
    EXPECT_TRUE(dlg.m_controllingLevelsEnabled);
    dlg.SelectProtocol(IndexOfProtocol(dlg, 5));
    EXPECT_EQ(dlg.m_pollLabel, "Periodic Poll");
    EXPECT_FALSE(dlg.m_addressShown);
    EXPECT_FALSE(dlg.m_settingsEnabled);

    dlg.SelectInterface(1);
    EXPECT_TRUE(dlg.m_serialShown);
    EXPECT_FALSE(dlg.m_portShown);
    dlg.SelectProtocol(IndexOfProtocol(dlg, 13));
    EXPECT_TRUE(dlg.m_settingsEnabled);
    EXPECT_FALSE(dlg.m_controllingLevelsEnabled);
    EXPECT_FALSE(dlg.m_pollEnabled);
}

TEST_F(PortsTest, LevelLettersAndRangeChecks)
{
    struct Case
    {
        const char* letters;
        int mask;
    };
    // The masks put V at bit 0, A at bit 1 and B at bit 2. With a digit in place of A only V
    // remains; with an unlisted letter in its place V and B remain.
    for (const Case& c : {Case{"VAB", 7}, Case{"V1B", 1}, Case{"VXB", 5}}) {
        CLudrinPortSetupDlg dlg;
        dlg.AddInterface(1);
        dlg.OnInitDialog();
        dlg.SelectProtocol(IndexOfProtocol(dlg, 4));
        dlg.m_validLevels = c.letters;
        ASSERT_TRUE(dlg.OnOK());
        EXPECT_EQ(dlg.m_record.m_validLevels, c.mask) << c.letters;
    }
    CLudrinPortSetupDlg dlg;
    dlg.AddInterface(17);
    dlg.OnInitDialog();
    daventor_test::ScriptedPrompter prompts;
    dlg.m_pollInterval = 99;
    prompts.Expect("Please enter an integer between 100 and 60000.");
    EXPECT_FALSE(dlg.OnOK());
    dlg.m_pollInterval = 100;
    dlg.m_port = 0;
    prompts.Expect("Please enter an integer between 1 and 65535.");
    EXPECT_FALSE(dlg.OnOK());
    dlg.m_port = 4000;
    dlg.m_sourceOffset = 5;
    // OnDefault resets the source offset, and OnOK then passes with the corrected poll interval
    // and port.
    dlg.OnDefault();
    EXPECT_EQ(dlg.m_sourceOffset, 0);
    EXPECT_TRUE(dlg.OnOK());
}

TEST(LudrinInterfaces, AllowedByFrameType)
{
    struct Case
    {
        int type;
        std::vector<int> allowed;
    };
    // Codes 1 to 20 are scanned per type. Type 48 allows none, and code 0, an empty slot, is
    // allowed for every type.
    const Case cases[] = {
        {48, {}},
        {57, {1, 2, 12, 17, 18}},
        {58, {1, 2, 12, 13, 14, 15, 17, 18}},
        {60, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 17, 18}},
        {55, {1, 2, 3, 4, 12, 13, 14, 15, 17, 18}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int code = 1; code <= 20; ++code)
            if (IsLudrinInterfaceAllowed(c.type, code)) got.push_back(code);
        EXPECT_EQ(got, c.allowed) << c.type;
        EXPECT_TRUE(IsLudrinInterfaceAllowed(c.type, 0));
    }
}

} // namespace

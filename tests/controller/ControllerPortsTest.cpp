// Controller port protocols, the port table's line format, and what the options window decides about hardware,
// the ports list, resets and saving.

#include "controller/ControllerPorts.h"
#include "controller/PortSettings.h"
#include "controller/ScConfigCore.h"
#include "framework/Profile.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;

namespace {

// Appends one port to the document and sets its comma-separated line through SetLine. Its settings
// lines are replaced with extra, so a port added without extra starts with none.
void AddLine(CDaventorDoc& doc, const std::string& line, std::vector<std::string> extra = {})
{
    CScPort* port = doc.AddScPort();
    port->SetLine(line);
    port->m_settingsLines = std::move(extra);
}

// Collects each port's line through GetLine in the document's port order, so the tests can compare
// what WriteDocumentPorts produced as plain strings.
std::vector<std::string> Lines(const CDaventorDoc& doc)
{
    std::vector<std::string> lines;
    for (const auto& port : doc.ScPorts())
        lines.push_back(port->GetLine());
    return lines;
}

// DefineControllerPorts comes first so that ReadDocumentPorts has rows to fill. Then each listed
// UART is marked present at router version 8.0.
CScPortTable ControllerTable(const CDaventorDoc& doc, std::initializer_list<int> present)
{
    CScPortTable table;
    table.DefineControllerPorts();
    table.ReadDocumentPorts(doc);
    for (int uart : present)
        table.MarkPortPresent(uart, 8.0f);
    return table;
}

} // namespace

// Label lookups are expected to match tags exactly and case-sensitively, so "tcpip:SMS7000" gives
// nothing. A tag lookup accepts a label followed by more text, as with "Nexus Stagetec V5", but
// "Helmor " with a trailing space yields no tag.
TEST(PortProtocols, LookupsFindTheFirstRowAndToleratePrefixAndUnknowns)
{
    using namespace controller;
    EXPECT_EQ(GetPortProtocolLabel("NEXUS"), "Nexus Stagetec");
    EXPECT_EQ(GetPortProtocolTag("Nexus Stagetec V5"), "NEXUS");
    EXPECT_EQ(GetPortProtocolLabel("TCPIP:SMS7000"), "GVG SMS-7000");
    EXPECT_EQ(GetPortProtocolFlags("TCPIP:LAWOMNOPL"), 0xE4u);
    EXPECT_EQ(GetPortProtocolLabel("tcpip:SMS7000"), "");
    EXPECT_EQ(GetPortProtocolLabel("helmor"), "");
    EXPECT_EQ(GetPortProtocolFlags("NOPE"), 0u);
    EXPECT_EQ(GetPortProtocolTag("Helmor "), "");

    int baud = -1, line = -1, tcp = -1;
    uint32_t format = 0;
    EXPECT_EQ(GetPortProtocolDefaults("SANDAR", baud, format, line, tcp), 25);
    EXPECT_EQ(baud, 9600);
    EXPECT_EQ(FormatParity(format), 'O');
    EXPECT_EQ(FormatDataBits(format), 7);
    EXPECT_EQ(FormatStopBits(format), 1);
    EXPECT_EQ(line, 2);
    // An unknown tag returns -1 and leaves baud at the value the previous call wrote.
    EXPECT_EQ(GetPortProtocolDefaults("UNKNOWN", baud, format, line, tcp), -1);
    EXPECT_EQ(baud, 9600); // untouched
    EXPECT_EQ(ScPortProtocolTable.size(), 35u);
    EXPECT_STREQ(ScPortProtocolTable[34].tag, "SMS7000RmSer");
}

TEST(PortTable, DocumentLinesRoundTrip)
{
    CDaventorDoc doc;
    AddLine(doc, "Serial 1,HELMOR,5,232,Helmor,38400,N,8,1,0", {"RefreshRate=5"});
    AddLine(doc, "Ctrl,TCPIP:SMS7000,SERVER,10.0.0.1,12345");
    // The extra fields of the HEMLIN line are still read into port 3's record, as the checks below
    // show.
    AddLine(doc, "Link,HEMLIN,3,422,Ribbon,9600,E,7,2,4"); // a device-link port keeps only three fields
    AddLine(doc, "Desk,TCPIP:LAWOMNOPL,client,10.0.0.9,55555");
    AddLine(doc, "Mixer,NEXUS,14,422F,ribbon cable,19200,o,7,2,3");
    // Port number 0 is read but not written back: the expected output has no "Ignored" line.
    AddLine(doc, "Ignored,HELMOR,0,232");
    // Only UARTs 3, 5 and 14 are present. The output is expected in table order (ports 3, 5 and
    // 14), followed by the TCP slots in the order they were read.
    CScPortTable table = ControllerTable(doc, {3, 5, 14});

    const ScPortRecord* link = table.Port(3);
    EXPECT_EQ(link->line, 3);
    EXPECT_EQ(link->pinout, 1);
    EXPECT_EQ(link->baud, 9600);
    const ScPortRecord* mixer = table.Port(14);
    EXPECT_EQ(mixer->protocolLabel, "Nexus Stagetec");
    EXPECT_EQ(mixer->line, 2);
    EXPECT_EQ(mixer->fastSlew, 1);
    EXPECT_EQ(mixer->parity, "Odd");
    EXPECT_EQ(mixer->tenthField, 3);
    // TCP lines fill slots in reading order. Slot 0 holds the SERVER line. In slot 1, "client"
    // reads as server 0 and is written back as "CLIENT".
    EXPECT_EQ(table.Tcp(1)->server, 0);
    EXPECT_EQ(table.Tcp(1)->address, "10.0.0.9");
    EXPECT_EQ(table.Tcp(0)->protocolLabel, "GVG SMS-7000");

    CDaventorDoc out;
    table.WriteDocumentPorts(out);
    EXPECT_EQ(Lines(out), (std::vector<std::string>{
                              "Link,HEMLIN,3",
                              "Serial 1,HELMOR,5,232,Helmor,38400,N,8,1,0",
                              "Mixer,NEXUS,14,422F,Ribbon,19200,O,7,2,3",
                              "Ctrl,TCPIP:SMS7000,SERVER,10.0.0.1,12345",
                              "Desk,TCPIP:LAWOMNOPL,CLIENT,10.0.0.9,55555",
                          }));
    // Settings lines travel with their port. Index 1 is Serial 1 because the link port is now
    // first, and each port's name comes from the first field of its line.
    EXPECT_EQ(out.ScPorts()[1]->m_settingsLines, std::vector<std::string>{"RefreshRate=5"});
    EXPECT_EQ(out.ScPorts()[0]->m_name, "Link");
}

TEST(PortTable, EmptyDocumentAndPresenceAtEachGeneration)
{
    CDaventorDoc doc;
    CScPortTable table;
    table.DefineControllerPorts();
    table.ReadDocumentPorts(doc);
    // With nothing read, indices still run from 1 to 34 and none of them is configured.
    EXPECT_EQ(table.GetLowestIndex(), 1);
    EXPECT_EQ(table.GetHighestIndex(), 34);
    for (int i = 1; i <= 34; ++i)
        EXPECT_FALSE(table.IsPortConfigured(i)) << i;
    EXPECT_EQ(table.FirstFreeTcpSlot(), 0);
    EXPECT_EQ(table.Port(21)->hardwareName, "Serial 6");
    EXPECT_EQ(table.Port(21)->uartAddress, 0xF18);
    // IsPortDefined returns 0 for indices past 34.
    EXPECT_EQ(table.IsPortDefined(35), 0);
    EXPECT_EQ(table.IsPortDefined(70), 0);

    // At version 9.0, UARTs 1 to 9 are expected to make exactly these eight hardware names
    // present, listed in table order.
    for (int uart = 1; uart <= 9; ++uart)
        table.MarkPortPresent(uart, 9.0f);
    std::vector<std::string> present;
    for (int i = 1; i <= 34; ++i)
        if (table.IsPortPresent(i)) present.push_back(table.GetPortHardwareName(i));
    EXPECT_EQ(present, (std::vector<std::string>{"Hemlin 1", "Hemlin 2", "Serial 1", "Serial 2", "Hemlin 3", "Hemlin 4",
                                                 "Serial 3", "Serial 4"}));

    // Presence can be marked without reading a document. At 8.0, UART 9 counts but UART 40 is
    // ignored.
    CScPortTable older;
    older.DefineControllerPorts();
    older.MarkPortPresent(9, 8.0f);
    older.MarkPortPresent(40, 8.0f);
    EXPECT_TRUE(older.IsPortPresent(9));
    EXPECT_FALSE(older.IsPortPresent(40));
}

TEST(PortTable, LinesTheTableCannotHoldAreWrittenBackUnchanged)
{
    CDaventorDoc doc;
    // Port 50 and port 120 have no row in the table, and 41 TCP lines exceed the slots. So
    // KeptLineCount is 3: Expander, Far and T40.
    AddLine(doc, "Expander,HELMOR,50,232,Helmor,38400,N,8,1,0", {"A=1"});
    AddLine(doc, "Serial 1,HELMOR,5,232,Helmor,38400,N,8,1,0");
    AddLine(doc, "Far,HELMOR,120,232");
    for (int i = 0; i < 41; ++i)
        AddLine(doc, "T" + std::to_string(i) + ",TCPIP:HELMOR,SERVER,1.2.3.4,4000");
    CScPortTable table = ControllerTable(doc, {5});
    EXPECT_EQ(table.KeptLineCount(), 3u);

    CDaventorDoc out;
    table.WriteDocumentPorts(out);
    const std::vector<std::string> lines = Lines(out);
    // The expected order is table ports, then the kept serial lines in reading order, then the TCP
    // slots, with the 41st TCP line last.
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines[0], "Serial 1,HELMOR,5,232,Helmor,38400,N,8,1,0");
    EXPECT_EQ(lines[1], "Expander,HELMOR,50,232,Helmor,38400,N,8,1,0");
    EXPECT_EQ(lines[2], "Far,HELMOR,120,232");
    EXPECT_EQ(lines[3], "T0,TCPIP:HELMOR,SERVER,1.2.3.4,4000");
    EXPECT_EQ(lines[43], "T40,TCPIP:HELMOR,SERVER,1.2.3.4,4000");
    // The kept Expander line keeps its settings lines as well.
    EXPECT_EQ(out.ScPorts()[1]->m_settingsLines, std::vector<std::string>{"A=1"});
}

// Each test gets a sandboxed profile and a document at router version 8.0. The tests read
// fw::Profile::Default after analysis.
class ControllerOptionsTest : public ::testing::Test
{
protected:
    daventor_test::ProfileSandbox m_sandbox;
    CDaventorDoc m_doc;
    void SetUp() override { m_doc.SetRouterVersion(8.0f); }
};

// With no link and nothing stored, AnalyseHardware falls back to UARTs 1 to 6. It writes that list
// into the document and "NO" into the profile, and offers only "Disabled" for the scheduler.
TEST_F(ControllerOptionsTest, StoredDefaultsGiveTheOnBoardPorts)
{
    CScConfigCore core(m_doc);
    ASSERT_TRUE(core.AnalyseHardware(nullptr));
    std::vector<std::string> present;
    for (int i = 1; i <= 34; ++i)
        if (core.Table().IsPortPresent(i)) present.push_back(core.Table().GetPortHardwareName(i));
    EXPECT_EQ(present, (std::vector<std::string>{"Modem", "Setup", "Hemlin 1", "Hemlin 2", "Serial 1", "Serial 2"}));
    EXPECT_EQ(core.HardwareLines(), std::vector<std::string>{"Onboard Serial and Hemlin Ports (4 Serial, 2 Hemlin)"});
    EXPECT_EQ(core.BuildPortList().groupText, "Ordel Ports    ( 0 / 5 Serial, 0 / 40 TCP/IP Ports Defined )");
    EXPECT_EQ(core.SchedulerChoices(), std::vector<std::string>{"Disabled"});
    EXPECT_FALSE(core.SchedulerEnabled());
    EXPECT_EQ(m_doc.m_controllerSettings.texts[kUartListText], "1,2,3,4,5,6");
    EXPECT_EQ(fw::Profile::Default().GetString("Ordel", "Timecode Module", "?"), "NO");
}

// A stored list at 8.0 is expected to classify slots from UARTs 7 to 12 and 19. It rewrites "YES"
// as "FITTED" and selects choice 3 of 4 for LTC. At 9.0 the same list gives 4 onboard Hemlin ports
// and only the timecode slot.
TEST_F(ControllerOptionsTest, StoredFactsClassifySlotsAndTimecode)
{
    m_doc.m_controllerSettings.present = 1;
    m_doc.m_controllerSettings.texts[kUartListText] = "1,2,3,4,5,6,7,8,9,10,11,12,19";
    m_doc.m_controllerSettings.texts[kTimecodeModuleText] = "YES";
    m_doc.m_controllerSettings.texts[kTimecodeModeText] = "LTC";
    CScConfigCore core(m_doc);
    ASSERT_TRUE(core.AnalyseHardware(nullptr));
    EXPECT_EQ(core.HardwareLines(), (std::vector<std::string>{
                                        "Onboard Serial and Hemlin Ports (4 Serial, 2 Hemlin)",
                                        "Pellor Module in Slot 1 (1 Serial, 3 Hemlin)",
                                        "Faulty Module in Slot 2",
                                        "Time Code Module in Slot 4",
                                        "Faulty Module in Slot 5",
                                    }));
    EXPECT_EQ(core.SchedulerChoices().size(), 4u);
    EXPECT_EQ(core.SchedulerSelection(), 3);
    EXPECT_EQ(m_doc.m_controllerSettings.texts[kTimecodeModuleText], "FITTED");

    m_doc.SetRouterVersion(9.0f);
    CScConfigCore later(m_doc);
    ASSERT_TRUE(later.AnalyseHardware(nullptr));
    EXPECT_EQ(later.HardwareLines(), (std::vector<std::string>{"Onboard Serial and Hemlin Ports (4 Serial, 4 Hemlin)",
                                                               "Time Code Module in Slot 4"}));
}

// DiskUsageText takes "free,total" and returns the used share. "25,100" gives 75%. An empty reply,
// or full use, gives 99%. Free above total gives 0%, and a zero or negative total gives empty
// text.
TEST_F(ControllerOptionsTest, DiskUsageFromTheDriveReply)
{
    const std::pair<const char*, const char*> cases[] = {
        {"25,100", "75%"}, {"", "99%"}, {"0,200", "99%"}, {"300,200", "0%"}, {"10,0", ""}, {"5,-3", ""},
    };
    for (const auto& [reply, text] : cases)
        EXPECT_EQ(CScConfigCore::DiskUsageText(reply), text) << reply;
}

// The simulated controller answers each query over a localhost link. QueryVersions and QueryUsage
// supply the first two hardware lines. UARTs 15 to 18 make a Pellor module in slot 3, a timecode
// reply of 0 gives the system clock, and the UART reply is saved to the profile.
TEST_F(ControllerOptionsTest, LiveAnswersFromTheController)
{
    sim::SimPeer controller(sim::Role::Controller);
    controller.Configure([](sim::SimState& s) {
        s.softwareVersion = "2.10";
        s.driveFree = "25";
        s.driveTotal = "100";
    });
    controller.SetReply(".&HARDVER", {".&HARDVER,1.4\r"});
    controller.SetReply(".&HARDWARE,MEMORYPC", {".&HARDWARE,MEMORYPC,40%\r"});
    controller.SetReply(".&HARDWARE,UARTS", {".&HARDWARE,UARTS,1,2,3,4,5,6,15,16,17,18\r"});
    controller.SetReply(".&HARDWARE,TIMECODEMODULE", {".&HARDWARE,TIMECODEMODULE,0\r"});
    ASSERT_TRUE(controller.Listen());
    CScInterface link;
    ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", controller.Port()));

    CScConfigCore core(m_doc);
    core.QueryVersions(link);
    core.QueryUsage(link);
    ASSERT_TRUE(core.AnalyseHardware(&link));
    EXPECT_EQ(core.HardwareLines(), (std::vector<std::string>{
                                        "Software = V2.10,     Hardware = V1.4",
                                        "Memory Usage = 40%,     Disk Usage = 75%",
                                        "Onboard Serial and Hemlin Ports (4 Serial, 2 Hemlin)",
                                        "Pellor Module in Slot 3 (1 Serial, 3 Hemlin)",
                                    }));
    EXPECT_EQ(core.GetTimecodeState(), CScConfigCore::kTimecodeSystemClock);
    EXPECT_EQ(fw::Profile::Default().GetString("Ordel", "Uarts", ""), "1,2,3,4,5,6,15,16,17,18");

    // An ".E" reply to the UARTS query makes AnalyseHardware fail.
    controller.RemoveHandler(".&HARDWARE,UARTS");
    controller.SetReply(".&HARDWARE,UARTS", {".E\r"});
    CScConfigCore silent(m_doc);
    EXPECT_FALSE(silent.AnalyseHardware(&link));
}

// With UARTs 1, 2, 3 and 5 present, ResetPorts(2) configures every present port except 2 and
// clears the TCP line that was read. ResetPorts(5) later skips 5 and configures 2 instead.
TEST_F(ControllerOptionsTest, ResetConfiguresFittedPortsButNotTheSetupPort)
{
    m_doc.m_controllerSettings.present = 1;
    m_doc.m_controllerSettings.texts[kUartListText] = "1,2,3,5";
    AddLine(m_doc, "Old,TCPIP:HELMOR,SERVER,1.2.3.4,4000");
    CScConfigCore core(m_doc);
    ASSERT_TRUE(core.AnalyseHardware(nullptr));
    core.ResetPorts(2);
    const CScPortTable& t = core.Table();
    EXPECT_TRUE(t.IsPortConfigured(1));
    EXPECT_FALSE(t.IsPortConfigured(2));
    EXPECT_EQ(t.Port(3)->protocolLabel, "Hemlin");
    EXPECT_EQ(t.Port(3)->line, 3);
    EXPECT_EQ(t.Port(5)->protocolTag, "HELMOR");
    EXPECT_EQ(t.Port(5)->parity, "None");
    EXPECT_EQ(t.FirstFreeTcpSlot(), 0);

    // Row text is tab-separated: short name, hardware name, protocol label,
    // "baud,parity,data,stop", and a last column. The data field holds the port index, for example
    // 3 for Hemlin 1.
    const CScConfigCore::PortList list = core.BuildPortList();
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0].text, "MDM\tModem\tHelmor\t38400,None,8,1\tRS-232 (Helmor)");
    EXPECT_EQ(list.rows[1].text, "HL1\tHemlin 1\tHemlin\t38400,None,8,1\tHemlin");
    EXPECT_EQ(list.rows[1].data, 3);

    core.ResetPorts(5);
    EXPECT_TRUE(core.Table().IsPortConfigured(2));
    EXPECT_FALSE(core.Table().IsPortConfigured(5));
}

// After the reset, port 2 is unconfigured, yet filling every TCP slot still disables Add. Clearing
// port 5 enables it again.
TEST_F(ControllerOptionsTest, AddIsOfferedWhileAPortOrConnectionIsFree)
{
    CScConfigCore core(m_doc);
    ASSERT_TRUE(core.AnalyseHardware(nullptr));
    core.ResetPorts(2);
    EXPECT_TRUE(core.BuildPortList().addEnabled);
    for (int s = 0; s < CScPortTable::kTcpSlots; ++s)
        core.Table().Tcp(s)->used = 1;
    CScConfigCore::PortList list = core.BuildPortList();
    EXPECT_FALSE(list.addEnabled);
    // A TCP row's data is its slot number ORed with kTcpFlag, so 39 is the last slot.
    EXPECT_EQ(list.rows.back().data, 39 | CScPortTable::kTcpFlag);
    EXPECT_EQ(list.rows.back().text, "ETH\tTcpPort\t\tServer,0\t");
    core.Table().Port(2)->configured = 0;
    core.Table().Port(5)->configured = 0;
    EXPECT_TRUE(core.BuildPortList().addEnabled);
}

// UART 10 is absent from the default list, yet BuildPortList still shows both lines. Answering No
// makes Save return false and leaves the document untouched. Answering Yes drops that port, marks
// the document modified and stores system-clock timecode, word 1, present 1 and empty disk usage.
TEST_F(ControllerOptionsTest, SaveAsksBeforeDroppingPortsTheControllerLacks)
{
    AddLine(m_doc, "Serial 1,HELMOR,5,232,Helmor,38400,N,8,1,0");
    AddLine(m_doc, "Serial 3,HELMOR,10,232,Helmor,38400,N,8,1,0"); // not among the default UARTs
    m_doc.SetModifiedFlag(false);
    CScConfigCore core(m_doc);
    ASSERT_TRUE(core.AnalyseHardware(nullptr));
    EXPECT_EQ(core.BuildPortList().rows.size(), 2u);

    const std::string question = "Ports have been defined that are not available on the Ordel.\nThese ports will be "
                                 "deleted if you continue.\nContinue Anyway?";
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(question, fw::Answer::No);
        EXPECT_FALSE(core.Save(1, true));
    }
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.ScPorts().size(), 2u);
    EXPECT_EQ(m_doc.m_controllerSettings.present, 0);
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(question, fw::Answer::Yes);
        EXPECT_TRUE(core.Save(1, true));
    }
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(Lines(m_doc), std::vector<std::string>{"Serial 1,HELMOR,5,232,Helmor,38400,N,8,1,0"});
    EXPECT_EQ(m_doc.m_controllerSettings.texts[kTimecodeModeText], "SYSTEMCLOCK");
    EXPECT_EQ(m_doc.m_controllerSettings.word, 1u);
    EXPECT_EQ(m_doc.m_controllerSettings.present, 1);
    EXPECT_EQ(m_doc.m_controllerSettings.texts[kDiskUsageText], "");
}

TEST(PortSettings, StandardPageClaimsAndStoresLines)
{
    // Shown and accepted: the eight keys first, then the other lines; a key in other case is just a line.
    std::vector<std::string> shared{"RefreshRate=5", "", "refreshrate=7", "LevelMap=ABC", "Note=x"};
    // LoadLines takes every non-empty line out of the shared list and leaves the empty one. Known
    // keys go into fields, matched case-sensitively. StoreLines appends the eight keys, using
    // defaults for any not loaded, followed by the other lines.
    CPortStdCon page;
    page.LoadLines(&shared);
    EXPECT_EQ(shared, std::vector<std::string>{""});
    EXPECT_EQ(page.m_refreshRate, 5);
    EXPECT_EQ(page.m_levelMap, "ABC");
    // Without SetInitialised, StoreLines(1) only returns the claimed lines, as the loop below
    // shows.
    page.SetInitialised();
    page.StoreLines(1);
    EXPECT_EQ(shared, (std::vector<std::string>{"", "RefreshRate=5", "RefreshStart=0", "RefreshEnd=9999",
                                                "RefreshBitmap=VABCDEFG", "SourceOffset=0", "DestinationOffset=0",
                                                "LevelMap=ABC", "ProtocolControl=0", "refreshrate=7", "Note=x"}));

    // Cancelled, or never shown: the claimed lines come back unchanged.
    for (int shown = 0; shown < 2; ++shown) {
        // Both paths discard the change to m_refreshEnd: StoreLines(0) after showing, and
        // StoreLines(1) on a page never shown.
        std::vector<std::string> lines{"RefreshEnd=3", "Other"};
        CPortStdCon again;
        again.LoadLines(&lines);
        again.m_refreshEnd = 1;
        if (shown) again.SetInitialised();
        again.StoreLines(shown ? 0 : 1);
        EXPECT_EQ(lines, (std::vector<std::string>{"RefreshEnd=3", "Other"}));
    }
}

// LimitRange(count) leaves an end of 9999 alone, cuts other ends to count - 1 (12 with count 5
// becomes 4), raises an end below the start to the start (3,1 becomes 3), and gives end 0 for
// count 0.
TEST(PortSettings, RefreshRangeIsLimitedToTheDestinations)
{
    struct Case
    {
        int start, end, count, wantEnd;
    };
    const Case cases[] = {{0, 9999, 5, 9999}, {0, 12, 5, 4}, {3, 1, 5, 3}, {2, 3, 5, 3}, {0, 4, 0, 0}};
    for (const Case& c : cases) {
        CPortStdCon page;
        page.m_refreshStart = c.start;
        page.m_refreshEnd = c.end;
        page.LimitRange(c.count);
        EXPECT_EQ(page.m_refreshEnd, c.wantEnd) << c.start << " " << c.end << " " << c.count;
    }
}

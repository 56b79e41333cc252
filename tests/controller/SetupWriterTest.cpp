// The controller setup folder written from a document: a golden set for a small site, and the rules that keep a
// written setup whole (stale device files, users file failures, option lines, port sections, version gates).
#include "controller/DocumentSetup.h"
#include "controller/PanelIniFile.h"
#include "controller/ServerFile.h"
#include "controller/SetupFileWriter.h"
#include "controller/UsersFile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include "framework/Profile.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace fs = std::filesystem;
using controller::setupfiles::Format;

namespace {

// The fixed stamp that the options clock returns; TimeStamp lines in the written files are
// compared against this exact text.
constexpr const char* kStamp = "12:00:00 - Monday, December 14, 2026";

// Converts a calendar date to seconds since the epoch at 00:00:00 UTC. timegm reads the fields as
// UTC whatever TZ is set to. For example, (2026, 1, 2) sets tm_year 126, tm_mon 0 and tm_mday 2.
int64_t UtcMidnight(int year, int month, int day)
{
    // Value-initialised, so hour, minute, second and tm_isdst are all zero.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return static_cast<int64_t>(timegm(&t));
}

// Each test gets a fresh profile sandbox, temporary folder and document. TZ is set to UTC for the
// test and put back afterwards, so local time and UTC agree while files are written.
class SetupWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // getenv's pointer may be invalidated by the setenv below, so the value is copied into a
        // string first.
        if (tz) m_savedTz = tz;
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library pick up the new TZ before anything formats a time.
        tzset();
        m_doc.ResetInputs();
        // The document starts with reset inputs and router version 8.0. This is the same version
        // BuildSite passes to CCrosspoint when packing crosspoint values.
        m_doc.SetRouterVersion(8.0f);
    }
    // Restores TZ exactly. If it was absent before the test, it is unset rather than left as UTC.
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // Reads a file from the temporary folder in binary, so CR LF pairs survive for byte
    // comparison. A failed read is a non-fatal expectation tagged with the name, and gives empty
    // text.
    std::string Read(const char* name) const
    {
        std::string text;
        EXPECT_TRUE(fw::ReadBinaryFile(m_dir.File(name), text)) << name;
        return text;
    }

    // A small site: two levels, sources, destinations, a tie-line, a trigger salvo, a route mapping, a serial and
    // a TCP port, a two-address frame with audio exceptions and option lines, a frame with port records, a user
    // group with a user and two scheduled events.
    void BuildSite()
    {
        // Video is referenced by frame 0. Audio, below, has a reference count of 2 and a first
        // reference with frame index -1.
        CLevel* video = m_doc.AddLevel();
        video->m_name = "Video";
        video->m_lcdLegend = "VID";
        video->m_enabled = 1;
        video->m_refCount = 1;
        video->m_refs[0].frameIndex = 0;
        CLevel* audio = m_doc.AddLevel();
        // Several names in this site hold commas ("Audio,L", "In,1L", "Mon,2", "All, cams"). The
        // golden files therefore fix how such names come out in comma-separated lines.
        audio->m_name = "Audio,L";
        audio->m_lcdLegend = "AUD";
        audio->m_enabled = 1;
        audio->m_refCount = 2;
        audio->m_refs[0].frameIndex = -1;

        CSource* cam = m_doc.AddSource();
        cam->m_name = "Cam 1";
        cam->m_lcdLegend = "CAM1";
        cam->m_levelEnable = {1, 1};
        cam->m_divisionInputs[0][0] = 1;
        cam->m_divisionInputs[1][1] = 3;
        CSource* idle = m_doc.AddSource();
        idle->m_name = "Idle";
        idle->m_levelEnable = {1, 1};
        // Input number 4000 is the same number that closes the [PhysicalInputs] section in
        // EmptyServerFileKeepsItsSections.
        idle->m_divisionInputs[0][0] = 4000;
        CInput* input = m_doc.CreateInputAt(0);
        input->m_levelNames = {"In 1", "In,1L"};

        CDestination* mon = m_doc.AddDestination();
        mon->m_name = "Mon 1";
        mon->m_lcdLegend = "MON1";
        // Eight level flags: only entries 0 and 6 are enabled for this destination.
        mon->m_levelEnable = {1, 0, 0, 0, 0, 0, 1, 0};
        mon->m_divisionOutputs[0][0] = 1;
        mon->m_divisionOutputs[1][1] = 9;
        mon->m_description = "Studio feed";
        mon->m_controllerDefinition = "4,5,6";
        mon->m_routeBars[0] = {2, 3};
        CDestination* second = m_doc.AddDestination();
        second->m_name = "Mon,2";
        second->m_levelEnable = {0, 1};
        second->m_divisionOutputs[1][0] = 2;

        CTieLine* tie = m_doc.AddTieLine();
        tie->m_name = "TL 1";
        tie->m_destinationLevel = 1;
        tie->m_autoIdle = 1;
        tie->m_idleSource = 4;
        tie->m_spare = 7;
        tie->m_pairCount = 1;
        tie->m_pairs[0] = {5, 6};

        m_doc.AddSalvo()->m_name = "Plain";
        CSalvo* salvo = m_doc.AddSalvo();
        salvo->m_name = "All, cams";
        salvo->m_firstTriggers = 1;
        // A crosspoint on levels 0x03, destination 0, source 300, packed for router version 8.0.
        // Only the packed value is kept in the salvo.
        CCrosspoint xpt;
        xpt.SetLevels(0x03);
        xpt.SetDestination(0, 8.0f);
        xpt.SetSource(300, 8.0f);
        salvo->m_crosspoints.push_back(xpt.GetValue());

        CXpt* mapping = m_doc.AddRouteMapping();
        mapping->m_level = 0x05;
        mapping->m_destination = 2;
        mapping->m_source = 3;
        // The ",,,,9,11" tail gives the mapping's end numbers, as traced in
        // SpecialRouteMappingEnds.
        mapping->m_description = "Map,,,,9,11";
        CCrosspoint mapped;
        mapped.SetLevels(0x01);
        mapped.SetDestination(1, 8.0f);
        mapped.SetSource(0, 8.0f);
        mapping->m_crosspoints.push_back(mapped.GetValue());

        CScPort* desk = m_doc.AddScPort();
        // SetLine takes one comma-separated port description. The second port below is a TCP/IP
        // server on an address and port.
        desk->SetLine("Desk,SANDAR,3,422F,,38400,O,7,1,NONE");
        desk->m_settingsLines = {"RefreshRate=5"};
        m_doc.AddScPort()->SetLine("Net,TCPIP:SANDAR,SERVER,10.0.0.1,5001");

        CFrame* main = m_doc.AddFrame();
        // Both link addresses get a router file, which is why the golden set holds Router10.ini
        // and Router11.ini.
        main->m_linkAddress = 0x10;
        main->m_secondLinkAddress = 0x11;
        main->m_name = "Main";
        main->m_description = "Video";
        main->m_partNumber = "KS64";
        main->m_typeCode = 42;
        main->m_inputCount = 64;
        main->m_outputCount = 64;
        main->m_divisionCount = 2;
        main->m_divisions[0] = {1, 16, 1, 16, 0, 0, 1, 16, 1, 16, 0, 0, 0};
        main->m_divisions[1] = {1, 40, 1, 40, 1, 0, 17, 56, 17, 56, 1, 2, 3};
        main->m_monitoringCard = 1;
        main->m_bindToPort = 1;
        main->m_boundPort = "Desk";
        CAddaConfig gain;
        gain.m_type = 7;
        gain.m_value = 1024;
        gain.m_inputRanges.push_back({1, 4, ""});
        main->m_audioExceptions.push_back(gain);
        // Four option lines that exercise the rules in OptionLinesGoIntoTheGeneralSection. A
        // "Kestrin:" key is written under another name, and a leading "_" or an empty key drops
        // the line.
        main->m_optionLines.count = 4;
        main->m_optionLines.lines[0] = "Kestrin:16U=1\n";
        main->m_optionLines.lines[1] = "_hidden=1\n";
        main->m_optionLines.lines[2] = "Rules=0,1,0,1,0,1\n";
        main->m_optionLines.lines[3] = "=nokey\n";

        CFrame* velto = m_doc.AddFrame();
        velto->m_linkAddress = 0x20;
        velto->m_name = "Audio";
        velto->m_typeCode = 47;
        velto->m_inputCount = 8;
        velto->m_outputCount = 8;
        velto->m_divisions[0] = {1, 8, 1, 8, 6, 0, 1, 8, 1, 8, 6, 0, 0};
        // Port record 0 is one of the serial records. Record 10, below, is the first of the
        // network records (11 to 20 counting from one).
        velto->m_portSettings[0] = {3, 5, 8, 1, 2};
        PortSetting& network = velto->m_portSettings[10];
        network[0] = 7;
        // Bytes 2 and 3 hold a little-endian 16-bit number: 0x13 * 256 + 0x88 = 4864 + 136 = 5000.
        network[2] = 0x88; // 5000
        network[3] = 0x13;
        network[4] = 1;
        network[8] = 10;
        network[11] = 5;
        network[16] = 2;
        network[20] = 9;
        network[36] = 1;

        CScUser* group = m_doc.AddScUser();
        group->m_name = "Ops";
        // The group flag makes this entry a group. Ann names it through m_group = "Ops", which
        // must match the group's m_name.
        group->m_flags = CScUser::kFlagGroup;
        group->m_priority = 3;
        group->m_sourceBar[0] = 1;
        group->m_destinationBar[8] = 1;
        CScUser* ann = m_doc.AddScUser();
        ann->m_name = "Ann";
        ann->m_group = "Ops";
        ann->m_id = 5;

        CScheduleEvent* route = m_doc.AddScheduleEvent();
        route->m_eventType = 1;
        route->m_levels = 0xFF;
        route->m_destination = 2;
        route->m_source = 3;
        route->m_hours = 10;
        route->m_minutes = 20;
        route->m_seconds = 30;
        route->m_frames = 4;
        route->m_startDate = UtcMidnight(2026, 1, 2);
        route->m_endDate = UtcMidnight(2026, 12, 31);
        // A day mask of 127 sets seven bits; the event that fires the salvo below sets only bit 0
        // and starts and ends on the same day.
        route->m_dayMask = 127;
        CScheduleEvent* fire = m_doc.AddScheduleEvent();
        fire->m_salvo = 1;
        fire->m_startDate = fire->m_endDate = UtcMidnight(2027, 3, 9);
        fire->m_dayMask = 1;

        m_doc.m_controllerSettings.texts[0] = "VITC";
        m_doc.m_controllerSettings.word = 1;
    }

    daventor_test::ProfileSandbox m_sandbox;
    daventor_test::TempDir m_dir;
    CDaventorDoc m_doc;
    bool m_hadTz = false;
    std::string m_savedTz;
    // A fixed clock, so that written files compare byte for byte.
    const SetupWriteOptions m_options{[] { return std::string(kStamp); }, {}};
};

// Writes the whole small site for version 1.16c and compares seven system and router files byte
// for byte with the stored set. ntable.bin is only checked for existence.
TEST_F(SetupWriterTest, SmallSiteMatchesGoldenSet)
{
    BuildSite();
    daventor_test::ScriptedPrompter prompts;
    std::string error;
    ASSERT_TRUE(WriteControllerFiles(m_doc, m_dir.Path().string(), "1.16c", &error, m_options)) << error;
    EXPECT_TRUE(fs::exists(m_dir.File("ntable.bin")));

    const fs::path golden = fs::path(DAVENTOR_TEST_DATA) / "controller" / "setup_set";
    // With DAVENTOR_UPDATE_GOLDEN set, each output is written over its golden file before the
    // comparison. That run then passes by construction, and later runs check against it.
    const bool update = std::getenv("DAVENTOR_UPDATE_GOLDEN") != nullptr;
    for (const char* name :
         {"server.ini", "settings.ini", "Router10.ini", "Router11.ini", "Router20.ini", "users.ini", "schedule.ini"}) {
        const std::string written = Read(name);
        if (update) fw::WriteBinaryFile(golden / name, written);
        std::string expected;
        ASSERT_TRUE(fw::ReadBinaryFile(golden / name, expected)) << name;
        EXPECT_EQ(written, expected) << name;
    }
    // Text mode: no bare line feed anywhere.
    const std::string server = Read("server.ini");
    // Walks every '\n' and requires a '\r' just before it. The i > 0 test keeps a newline at the
    // very start from reading before the string.
    for (size_t i = server.find('\n'); i != std::string::npos; i = server.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && server[i - 1] == '\r');
}

// Router and panel files at any two-digit hex address are removed before writing, whatever the
// extension. Files of other names, such as notes.txt, are kept.
TEST_F(SetupWriterTest, EveryDeviceAddressLosesItsStaleFiles)
{
    for (const char* name : {"Panel05.ini", "Router3F.ini", "Panel50.bin", "RouterEF.ini", "notes.txt"})
        m_dir.Write(name, "old");
    ASSERT_TRUE(WriteControllerFiles(m_doc, m_dir.Path().string(), "1.20", nullptr, m_options));
    for (const char* name : {"Panel05.ini", "Router3F.ini", "Panel50.bin", "RouterEF.ini"})
        EXPECT_FALSE(fs::exists(m_dir.File(name))) << name;
    EXPECT_TRUE(fs::exists(m_dir.File("notes.txt")));
    // An empty document still gets every system file and no device file.
    for (const char* name : {"server.ini", "settings.ini", "users.ini", "schedule.ini", "ntable.bin"})
        EXPECT_TRUE(fs::exists(m_dir.File(name))) << name;
}

TEST_F(SetupWriterTest, FailuresAreReported)
{
    // A users file that cannot be created fails the run (the schedule is still written).
    fs::create_directory(m_dir.File("users.ini"));
    {
        // The scripted prompter expects a message starting with the given text. PendingCount of
        // zero proves the expected prompt was actually shown.
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectContaining("Failed to open ini file ");
        EXPECT_FALSE(WriteControllerFiles(m_doc, m_dir.Path().string(), "1.20", nullptr, m_options));
        EXPECT_EQ(prompts.PendingCount(), 0u);
    }
    // The users failure is reported only after the run has gone on to write the schedule.
    EXPECT_TRUE(fs::exists(m_dir.File("schedule.ini")));

    // A missing folder stops at the server file.
    {
        daventor_test::ScriptedPrompter prompts;
        const std::string missing = m_dir.File("missing").string();
        // The exact message includes the full path of the server file in the missing folder.
        prompts.Expect("Failed to open ini file " + missing + "/server.ini");
        EXPECT_FALSE(WriteControllerFiles(m_doc, missing, "1.20", nullptr, m_options));
    }

    m_doc.AddPanel()->typeCode = 14;
    int written = 0;
    SetupWriteOptions failingPanels = m_options;
    // The comma operator counts the call and then returns 0, which makes every panel write fail.
    failingPanels.panelWriters.panel = [&](const std::string&, CPanel&, const std::string&) { return ++written, 0; };
    // A panel file that fails does not stop the run (users.ini is still a folder).
    EXPECT_FALSE(WriteControllerFiles(m_doc, m_dir.Path().string(), "1.20", nullptr, failingPanels));
    // Exactly one call: the one panel in the document, even though the users file fails in the
    // same run.
    EXPECT_EQ(written, 1);
}

TEST_F(SetupWriterTest, OptionLinesGoIntoTheGeneralSection)
{
    CFrame frame;
    frame.m_linkAddress = 1;
    frame.m_typeCode = 12;
    frame.m_outputCount = 8;
    frame.m_optionLines.count = 9;
    // Nine lines covering the edge cases. "Address=a=b" splits at the first '=', "Plain=2" has no
    // newline, and " \t=blank" is a key of blanks only. " _under=z" shows the "_" rule applies
    // after leading blanks are trimmed.
    frame.m_optionLines.lines = {"Kestrin:RED_PSU=1\n", "_skip=1\n", "=empty\n",    "Address=a=b\n", "Plain=2",
                                 "Trail =x\n",          " Lead=y\n", " _under=z\n", " \t=blank\n"};
    // Link address 1 gives the two-digit file name Router01.ini.
    ASSERT_TRUE(WriteRouterFile(m_doc, frame, false, m_dir.Path().string(), kStamp));
    const fw::Profile file(m_dir.File("Router01.ini"));
    EXPECT_EQ(file.GetString("General", "RedPSU", "-"), "1");
    EXPECT_EQ(file.GetString("General", "Kestrin:RED_PSU", "-"), "-");
    EXPECT_EQ(file.GetString("General", "_skip", "-"), "-");
    EXPECT_EQ(file.GetString("General", "Address", "-"), "a=b");
    EXPECT_EQ(file.GetString("General", "Plain", "-"), "2");
    // Blanks around a key are not part of it, as the profile reads it.
    EXPECT_EQ(file.GetString("General", "Trail", "-"), "x");
    EXPECT_EQ(file.GetString("General", "Lead", "-"), "y");
    EXPECT_EQ(file.GetString("General", "_under", "-"), "-");
    EXPECT_EQ(file.GetString("VersionControl", "TimeStamp", "-"), kStamp);
}

TEST_F(SetupWriterTest, RouterFileLinesFollowTheFrameType)
{
    // Each case gives a frame type, output count and monitoring card. It also lists substrings the
    // router file must contain and substrings it must not.
    struct Case
    {
        int type;
        int outputs;
        int monitorCard;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {48,
         16,
         1,
         {"RouterMode=5\r\n", "ErCount=0,0\r\n", "output monitor=36\r\n", "input monitor=37\r\n"},
         {"NTSC="}},
        {38, 16, 0, {"NTSC=7,\r\n", "output monitor=41\r\n", "input monitor=42\r\n"}, {"RouterMode", "ErCount"}},
        {37, 16, 0, {"AutoOnline=1\r\n"}, {"output monitor", "7,"}},
        {8, 129, 0, {"output monitor=128\r\n"}, {"input monitor"}},
        {13, 16, 0, {"output monitor=64\r\n"}, {"input monitor"}},
    };
    // One destination, enabled on level 6, with output 7 in division slot 2. Type 38 carries that
    // 7 in its NTSC line, and type 37 must not.
    CDestination* d = m_doc.AddDestination();
    d->m_levelEnable[6] = 1;
    d->m_divisionOutputs[2] = {0, 7};
    // Every case keeps link address 2, so each one overwrites the same Router02.ini before reading
    // it back.
    for (const Case& c : cases) {
        CFrame frame;
        frame.m_linkAddress = 2;
        frame.m_typeCode = c.type;
        frame.m_outputCount = c.outputs;
        frame.m_kryMapMode = 5;
        frame.m_monitoringCard = c.monitorCard;
        frame.m_divisions[0].m_level = 2;
        frame.m_divisions[3].m_lastOutput = 40; // an unused slot still counts for the monitor numbers
        ASSERT_TRUE(WriteRouterFile(m_doc, frame, false, m_dir.Path().string(), kStamp));
        const std::string text = Read("Router02.ini");
        for (const std::string& line : c.present)
            EXPECT_NE(text.find(line), std::string::npos) << c.type << " " << line;
        for (const std::string& line : c.absent)
            EXPECT_EQ(text.find(line), std::string::npos) << c.type << " " << line;
    }
}

TEST_F(SetupWriterTest, EmptyServerFileKeepsItsSections)
{
    // One named input only. Its line holds the name and seven empty fields, and unnamed input 2
    // gets no line while 4000 still does.
    m_doc.CreateInputAt(0)->m_levelNames[0] = "Only";
    ASSERT_TRUE(WriteServerIni(m_doc, m_dir.File("server.ini").string(), "1.20", false, true, m_options.stamps));
    const std::string text = Read("server.ini");
    for (const char* section :
         {"[TieLines]", "[Salvos]", "[ControlLevels]", "[PhysicalInputs]\r\n1=Only,,,,,,,\r\n4000="})
        EXPECT_NE(text.find(section), std::string::npos) << section;
    // Sections with no entries are left out entirely. The four sections above are written even
    // when empty.
    for (const char* section : {"[TriggerSalvos]", "[SpecialRouteMapping]", "[UserDefinitions]", "2="})
        EXPECT_EQ(text.find(section), std::string::npos) << section;
}

TEST_F(SetupWriterTest, ServerFileVersionGateAndPorts)
{
    CDestination* d = m_doc.AddDestination();
    d->m_name = "D";
    d->m_description = "1,2,3"; // free text: the controller's numbers come from the definition
    d->m_controllerDefinition = "7,8";
    // No protocol: this port is left out. "High", on COM port 49, never appears in the file
    // either.
    m_doc.AddScPort()->SetLine("Broken,,4,232");
    CScPort* late = m_doc.AddScPort();
    late->SetLine("Late,HEMLIN,5");
    late->m_settingsLines = {" Lead=1", "Trail =2", " _hidden=3", "=4"};
    m_doc.AddScPort()->SetLine("High,HEMLIN,49");
    struct Case
    {
        const char* version;
        bool extra;
    };
    // Versions 1.16c and 1.19 write the destination line with the extra trailing fields from the
    // controller definition plus a 0. Versions 1.20 and 1.00 do not.
    for (const Case& c : {Case{"1.16c", true}, Case{"1.19", true}, Case{"1.20", false}, Case{"1.00", false}}) {
        const std::string path = m_dir.File("server.ini").string();
        ASSERT_TRUE(WriteServerIni(m_doc, path, c.version, false, true, m_options.stamps));
        const std::string text = Read("server.ini");
        // Eighteen commas after the name, then the definition "7,8" and a final 0. The description
        // "1,2,3" is not used for these numbers.
        EXPECT_EQ(text.find("1=D" + std::string(18, ',') + ",7,8,0\r\n") != std::string::npos, c.extra) << c.version;
        // A port without a protocol is left out; the ports after it are still written.
        EXPECT_NE(text.find("[Port1]\r\nDescription=Late\r\nProtocol=HEMLIN\r\nCOMPort=5\r\n"), std::string::npos);
        EXPECT_EQ(text.find("High"), std::string::npos);
        // Four writes in a row leave the document's name map at one entry, so writing does not
        // keep adding to it.
        EXPECT_EQ(m_doc.m_nameMap.size(), 1u);
        const fw::Profile file(path);
        // Port settings lines are trimmed around the key like option lines, but their "_" keys are
        // kept.
        EXPECT_EQ(file.GetString("Port1", "Lead", "-"), "1") << c.version;
        EXPECT_EQ(file.GetString("Port1", "Trail", "-"), "2") << c.version;
        EXPECT_EQ(file.GetString("Port1", "_hidden", "-"), "3") << c.version; // only option lines hide "_" keys
    }
}

TEST_F(SetupWriterTest, SpecialRouteMappingEnds)
{
    // Mapping to destination 3 (a) from source 4 (d): the ends b and e come from a number pair after ",,,,",
    // and a pair it is only when a comma with something after it follows the first number.
    struct Case
    {
        const char* description;
        const char* line;
    };
    // Read from the table: in "Map,,,,9,11", b is 11 + 1 = 12 and e is 9 + 1 = 10. The other three
    // have no complete pair and all give [3,4][4,5]. "V" is level mask 0x01.
    const Case cases[] = {
        {"Map,,,,9,11", "1=V,[3,12][4,10]"},
        {"ONE,,,,5", "1=V,[3,4][4,5]"},
        {"ONE,,,,5,", "1=V,[3,4][4,5]"},
        {"Plain", "1=V,[3,4][4,5]"},
    };
    CXpt* mapping = m_doc.AddRouteMapping();
    mapping->m_level = 0x01;
    mapping->m_destination = 2;
    mapping->m_source = 3;
    for (const Case& c : cases) {
        mapping->m_description = c.description;
        ASSERT_TRUE(WriteServerIni(m_doc, m_dir.File("server.ini").string(), "1.20", false, false, m_options.stamps));
        EXPECT_NE(Read("server.ini").find(std::string("[SpecialRouteMapping]\r\n") + c.line + "\r\n"),
                  std::string::npos)
            << c.description;
    }
}

TEST_F(SetupWriterTest, UsersWithoutGroupsAndBars)
{
    // With no users or groups, the file still has a zero group count and a UserList1 of 256 zeros.
    ASSERT_TRUE(WriteUsersIni(m_doc, m_dir.Path().string(), m_options.stamps));
    std::string zeros = "0";
    for (int i = 1; i < 256; ++i)
        zeros += ",0";
    const std::string text = Read("users.ini");
    EXPECT_NE(text.find("[General]\r\nGroup Count=0\r\n\r\n[Users]\r\nUserList1=" + zeros + "\r\n"), std::string::npos);

    CScUser* group = m_doc.AddScUser();
    group->m_name = "G";
    group->m_flags = CScUser::kFlagGroup;
    // A bar entry beyond the carried range writes no Destination Bar line at all.
    group->m_destinationBar[1728] = 1; // beyond the destinations the file carries
    group->m_sourceBar[2309] = 1;
    CScUser* stray = m_doc.AddScUser();
    // A user whose group does not exist leaves the first 256 UserList1 entries zero.
    stray->m_group = "Nobody";
    stray->m_id = 9;
    ASSERT_TRUE(WriteUsersIni(m_doc, m_dir.Path().string(), m_options.stamps));
    const std::string barred = Read("users.ini");
    std::string sourceBar;
    // 2309 / 8 = 288 remainder 5, so 288 zero numbers come first, then 1 << 5 = 32.
    for (int i = 0; i < 288; ++i)
        sourceBar += "0,";
    sourceBar += "32,"; // entry 2309 is bit 5 of the 289th number
    EXPECT_NE(barred.find("Source Bar=" + sourceBar + "\r\n"), std::string::npos);
    EXPECT_EQ(barred.find("Destination Bar"), std::string::npos);
    EXPECT_NE(barred.find("UserList1=" + zeros), std::string::npos);
}

// A sixteen-key panel type 3 with edge cases in its keys: a 0xFFFF value, an over-long text, a 200
// second value, and source and destination scroll texts. It is compared with a stored Panel31.ini.
TEST_F(SetupWriterTest, JastelPanelMatchesGoldenFile)
{
    CPanel panel;
    panel.address = 0x31;
    panel.name = "Desk 1";
    panel.description = "Studio";
    panel.frameUse = 3;
    panel.typeCode = 3;
    panel.keyCount = 16;
    panel.routeStatusFlags = 15;
    panel.subpanelLevels = {1, 2, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 16; ++k) {
        panel.keyType[static_cast<size_t>(k)] = 1;
        panel.keyValue[static_cast<size_t>(k)] = k;
        panel.keyValue2[static_cast<size_t>(k)] = 'A' + k;
        panel.keyText[static_cast<size_t>(k)] = Format("K%d", k);
    }
    panel.keyValue[1] = 0xFFFF;
    panel.keyText[2] = "TOOLONGNAME";
    panel.keyValue2[3] = 200;
    panel.keyType[4] = 35; // source scroll: character codes
    panel.keyText[4] = "ABC";
    panel.keyType[5] = 35; // source scroll: three-digit groups
    panel.keyText[5] = "001002003004005006";
    panel.keyType[6] = 34;                   // destination scroll
    panel.keyText[6] = "00A7FF800000001002"; // out-of-range groups are left out
    // Blanks around key and value, an empty key, and an empty value.
    panel.optionLines = {" Mode = fast ", "=x", "NoValue="};
    // WritePanelFiles returns how many files it wrote; address 0x31 names the file Panel31.ini.
    ASSERT_EQ(WritePanelFiles(m_dir.Path().string(), panel, "1.20", m_options.stamps), 1);
    const std::string written = Read("Panel31.ini");
    const fs::path golden = fs::path(DAVENTOR_TEST_DATA) / "controller" / "panel_jastel" / "Panel31.ini";
    if (std::getenv("DAVENTOR_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        fw::WriteBinaryFile(golden, written);
    }
    std::string expected;
    ASSERT_TRUE(fw::ReadBinaryFile(golden, expected));
    EXPECT_EQ(written, expected);
}

TEST_F(SetupWriterTest, PanelKeyTablesByModel)
{
    CPanel empty;
    empty.address = 1;
    empty.typeCode = 1;
    empty.keyCount = 8;
    // Type 1 with eight keys writes the virtual button lines but no key use table.
    ASSERT_EQ(WritePanelFiles(m_dir.Path().string(), empty, "1.20", m_options.stamps), 1);
    const std::string plain = Read("Panel01.ini");
    EXPECT_NE(plain.find("\r\nvirtual buttons=0\r\nvirtual max=2400\r\n"), std::string::npos);
    EXPECT_EQ(plain.find("key use"), std::string::npos);

    CPanel ivrel;
    ivrel.address = 2;
    ivrel.typeCode = 23;
    ivrel.keyCount = 20;
    ivrel.keyType[19] = 5;
    // Type 23 with 20 keys gives buttons=22 and one key use line of 20 entries; only the 20th,
    // keyType[19], is non-zero.
    ASSERT_EQ(WritePanelFiles(m_dir.Path().string(), ivrel, "1.20", m_options.stamps), 1);
    const std::string text = Read("Panel02.ini");
    EXPECT_NE(text.find("buttons=22\r\n"), std::string::npos);
    EXPECT_NE(text.find("key use1=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,\r\n"), std::string::npos);
    EXPECT_EQ(text.find("key number"), std::string::npos);
    EXPECT_EQ(text.find("key string"), std::string::npos);
    EXPECT_EQ(text.find("preview bus"), std::string::npos);
    EXPECT_NE(text.find("\r\nkey char2="), std::string::npos);
    EXPECT_EQ(text.find("\r\nkey char3="), std::string::npos);
    // "\r\nkey char2=" is 12 characters long. The 35 characters after it are eleven "&0," (33)
    // plus CR LF.
    const size_t chars = text.find("\r\nkey char2=");
    // 31 characters: 20 on the first line, 11 on the second.
    EXPECT_EQ(text.substr(chars + 12, 35), "&0,&0,&0,&0,&0,&0,&0,&0,&0,&0,&0,\r\n");
}

TEST_F(SetupWriterTest, SpecialInterfacePanelFiles)
{
    // A parallel port at 0x41. Its default destination 4 and pin map value 9 are written one
    // higher (5 and 10), and zero entries are written as 1.
    auto port = std::make_unique<CParallelPort>();
    port->m_linkAddress = 0x41;
    port->m_name = "GPI";
    port->m_frameUse = 20;
    port->m_typeCode = 2;
    port->m_defaultDestination[0] = 4;
    port->m_pinMap[1][0] = 9;
    m_doc.AddSpecialInterface(std::move(port));
    // Frame type 49 at 0x42 gets a panel file with twenty PortConfig sections.
    auto expander = std::make_unique<CFrame>();
    expander->m_linkAddress = 0x42;
    expander->m_typeCode = 49;
    expander->m_name = "Exp";
    m_doc.AddSpecialInterface(std::move(expander));
    auto other = std::make_unique<CPanel>();
    other->address = 0x43;
    // This frame use has no panel form, so no Panel43.ini is written.
    other->frameUse = 12; // no panel form
    m_doc.AddSpecialInterface(std::move(other));

    ASSERT_TRUE(WriteControllerFiles(m_doc, m_dir.Path().string(), "1.20", nullptr, m_options));
    const std::string gpi = Read("Panel41.ini");
    EXPECT_NE(gpi.find("[General]\r\nReportDelay=100\r\nPollDelay=0\r\n\r\n[PanelDefinition]\r\npanel name=GPI\r\n"
                       "panel description=\r\nframe type=20\r\npanel type=2\r\nSystemData=00,"),
              std::string::npos);
    EXPECT_NE(gpi.find("default destinations=5,1,1,1,1,1,1,1\r\n"), std::string::npos);
    EXPECT_NE(gpi.find("port key map2=10,1,"), std::string::npos);
    const std::string exp = Read("Panel42.ini");
    EXPECT_NE(exp.find("[PortConfig10]\r\nProtocol="), std::string::npos);
    // Records 1 to 10 are serial, 11 to 20 network.
    const size_t block10 = exp.find("[PortConfig10]"), block11 = exp.find("[PortConfig11]");
    ASSERT_NE(block11, std::string::npos);
    // Record 10, a serial one, has no PortNumber line. Record 11, a network one, has one before
    // the record 12 header.
    EXPECT_EQ(exp.substr(block10, block11 - block10).find("PortNumber="), std::string::npos);
    EXPECT_LT(exp.find("PortNumber=", block11), exp.find("[PortConfig12]"));
    EXPECT_NE(exp.find("[PortConfig20]"), std::string::npos);
    EXPECT_NE(exp.find(std::string("TimeStamp=") + kStamp), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir.File("Panel43.ini")));
}

// A site with an LCD panel and every kind of special interface that has a panel file: the whole set is written.
TEST_F(SetupWriterTest, LcdPanelAndEveryInterfaceKindMatchGoldenSet)
{
    BuildSite();
    CPanel* lcd = m_doc.AddPanel();
    lcd->address = 0x30;
    lcd->name = "Studio";
    lcd->description = "LCD keys";
    lcd->frameUse = 26;
    lcd->typeCode = 14;
    lcd->keyCount = 16;
    lcd->hasLcdModes = 1;
    lcd->lcdModeText = "[1,1A,SRC]F0,[2,2B]";
    for (int k = 0; k < 16; ++k) {
        // Keys 0 and 1 are type 14 with values 0 and 1. Keys 2 to 15 are type 10 with values 0 to
        // 13.
        lcd->keyValue2[static_cast<size_t>(k)] = k < 2 ? 1 : 0;
        lcd->keyType[static_cast<size_t>(k)] = k < 2 ? 14 : 10;
        lcd->keyValue[static_cast<size_t>(k)] = k < 2 ? k : k - 2;
    }
    lcd->keyLegend[1] = "NEWS";
    // Keys 16 to 19 lie past keyCount 16 but are still filled with type 11.
    for (int k = 16; k < 20; ++k) {
        lcd->keyType[static_cast<size_t>(k)] = 11;
        lcd->keyValue[static_cast<size_t>(k)] = k - 16;
    }

    auto status = std::make_unique<CFrame>();
    status->m_linkAddress = 0x50;
    status->m_typeCode = 5;
    status->m_name = "Status";
    status->m_description = "Status display";
    m_doc.AddSpecialInterface(std::move(status));
    for (int type : {10, 33}) {
        auto tally = std::make_unique<CFrame>();
        // 0x41 + 10 = 0x4B and 0x41 + 33 = 0x62, the Panel4B.ini and Panel62.ini compared below.
        tally->m_linkAddress = 0x41 + type;
        tally->m_typeCode = type;
        tally->m_name = "Tally";
        tally->m_description = "Tally router";
        tally->m_divisions[0].m_level = 1;
        tally->m_frameSettings[0] = 0x12;
        for (size_t port = 0; port < 4; ++port)
            tally->m_localPanel.subpanelLevels[port] = static_cast<int>(port);
        // The built-in panel's 96 key values run 1 to 24 four times.
        for (size_t i = 0; i < 96; ++i)
            tally->m_localPanel.keyValue[i] = static_cast<int>(i % 24 + 1);
        tally->m_optionLines.lines[0] = "ReportDelay=5";
        tally->m_optionLines.lines[1] = "TallyDepth=2";
        tally->m_optionLines.count = 2;
        m_doc.AddSpecialInterface(std::move(tally));
    }
    auto expander = std::make_unique<CFrame>();
    expander->m_linkAddress = 0x52;
    expander->m_typeCode = 18;
    expander->m_name = "Expander";
    expander->m_inputCount = 1;
    expander->m_outputCount = 1;
    expander->m_protocol = 49;
    expander->m_stopBits = -1;
    m_doc.AddSpecialInterface(std::move(expander));

    daventor_test::ScriptedPrompter prompts;
    std::string error;
    ASSERT_TRUE(WriteControllerFiles(m_doc, m_dir.Path().string(), "1.16c", &error, m_options)) << error;
    const fs::path golden = fs::path(DAVENTOR_TEST_DATA) / "controller" / "lcd_interfaces";
    const bool update = std::getenv("DAVENTOR_UPDATE_GOLDEN") != nullptr;
    if (update) fs::create_directories(golden);
    // One file each for the LCD panel (0x30), the status frame (0x50), the two tally frames and
    // the expander (0x52).
    for (const char* name : {"Panel30.ini", "Panel50.ini", "Panel4B.ini", "Panel62.ini", "Panel52.ini"}) {
        const std::string written = Read(name);
        if (update) fw::WriteBinaryFile(golden / name, written);
        std::string expected;
        ASSERT_TRUE(fw::ReadBinaryFile(golden / name, expected)) << name;
        EXPECT_EQ(written, expected) << name;
    }
    // The tally routers' option lines join "General" without replacing the delays.
    const std::string tally = Read("Panel4B.ini");
    EXPECT_NE(tally.find("ReportDelay=100\r\n"), std::string::npos);
    EXPECT_NE(tally.find("TallyDepth=2"), std::string::npos);
    EXPECT_EQ(tally.find("ReportDelay=5"), std::string::npos);
}

TEST_F(SetupWriterTest, BuiltInPanelTakesTheFrameAddress)
{
    // Frames at 0x64 (type 4), 0x77 (0x60 + 23) and 0x61 (type 1). Only the first two get a panel
    // file; every frame still gets its router file.
    for (int type : {4, 23, 1}) {
        CFrame* frame = m_doc.AddFrame();
        frame->m_linkAddress = 0x60 + type;
        frame->m_localPanelType = type;
        frame->m_localPanel.typeCode = 4;
    }
    ASSERT_TRUE(WriteControllerFiles(m_doc, m_dir.Path().string(), "1.20", nullptr, m_options));
    EXPECT_TRUE(fs::exists(m_dir.File("Panel64.ini")));
    EXPECT_TRUE(fs::exists(m_dir.File("Panel77.ini")));
    EXPECT_FALSE(fs::exists(m_dir.File("Panel61.ini")));
    EXPECT_TRUE(fs::exists(m_dir.File("Router61.ini")));
    // The address is the file's: the document's built-in panel keeps its own.
    EXPECT_EQ(m_doc.Frames()[0]->m_localPanel.address, -1);
}

// ParseLevelLetters reads letters from the cursor and returns their mask, with V as bit 0, A bit
// 1, and so on to G as bit 7. It stops at the separator and steps past it. An unknown letter ("X")
// stops it with the cursor left on that letter.
TEST(SetupLevelLetters, ParseAndFormat)
{
    struct Case
    {
        const char* text;
        int mask;
        const char* rest;
    };
    for (const Case& c :
         {Case{"VAG,12", 0x83, "12"}, Case{"B", 0x04, ""}, Case{"AX,1", 0x02, "X,1"}, Case{",5", 0, "5"}}) {
        std::string_view cursor = c.text;
        EXPECT_EQ(ParseLevelLetters(cursor, ','), c.mask) << c.text;
        EXPECT_EQ(cursor, c.rest) << c.text;
    }
    // All eight bits give every letter in bit order.
    EXPECT_EQ(LevelLetters(0xFF), "VABCDEFG");
}

} // namespace

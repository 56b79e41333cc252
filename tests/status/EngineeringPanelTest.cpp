// The engineering panel: its reply ring and level reports, monitor outputs, and the commands it sends to the
// simulated router.
#include "StatusFixture.h"

#include "model/Frame.h"
#include "status/EngineeringPanel.h"
#include "util/Registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace status;
using namespace status_test;

namespace {

class EngineeringPanelTest : public ::testing::Test
{
protected:
    // Sets up three levels. CAM1 has VIDEO and AUDIO with input 7 on level 1, and CAM2 has KEY
    // only. MON1 has VIDEO and AUDIO with output 12 on level 1. The two monitor names differ only
    // in letter case.
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO", "KEY"});
        AddSource(doc, "CAM1", 0b011)->m_divisionInputs[1][0] = 7;
        AddSource(doc, "CAM2", 0b100);
        AddDestination(doc, "MON1", 0b011)->m_divisionOutputs[1][0] = 12;
        AddDestination(doc, "MON2", 0b001);
        AddDestination(doc, "O/P-MON", 0b001);
        AddDestination(doc, "o/p-mon", 0b001);
    }
    // Sets the waits, then connects, polls and reads settings, in that order. Every test that
    // talks to the router opens the panel this way.
    void Open(EngineeringPanel& panel)
    {
        panel.SetWaits({2000, 0, 2000, 300});
        ASSERT_TRUE(panel.Connect());
        ASSERT_TRUE(panel.Poll());
        panel.ReadSettings();
    }
    std::vector<std::string> Wait(const std::string& prefix, size_t count)
    {
        // Polls the router's line log for up to about 2 s, in 100 steps of 20 ms, because the
        // panel sends on its own schedule.
        for (int i = 0; i < 100 && router.Lines(prefix).size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return router.Lines(prefix);
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    Router router;
};

TEST_F(EngineeringPanelTest, LevelReportsFillTheShownDestinationsFields)
{
    EngineeringPanel panel(doc);
    panel.ShowDestination(0);
    panel.SetShowIoNumbers(true);
    // ".UVA2,1" concerns destination 2 while destination index 0 is shown, so it is ignored.
    EXPECT_FALSE(panel.FeedReplies(".A\r.UVA2,1\r")) << "an acknowledgement and another destination change nothing";
    EXPECT_FALSE(panel.FeedReplies("junk.AVA1,"));
    EXPECT_EQ(panel.LevelField(0), "") << "a partial line waits for its carriage return";
    // The carriage return completes ".AVA1,1", which fills both of CAM1's level fields. With I/O
    // numbers on, the AUDIO label shows output 12 and input 7 from the setup.
    EXPECT_TRUE(panel.FeedReplies("1\r"));
    EXPECT_EQ(panel.LevelField(0), "CAM1");
    EXPECT_EQ(panel.LevelField(1), "CAM1");
    EXPECT_EQ(panel.IoLabel(1), "O=12 I=7");

    // Source numbers with no named source show as SRCE- plus three digits. A level letter picks
    // the field to fill: V for level 0, A for level 1 and B for level 2.
    const std::tuple<const char*, int, const char*> reports[] = {
        {".UA1,0\r", 1, "SRCE-000"}, {".UV1,999\r", 0, "SRCE-999"},
        {".UA1,4098\r", 1, "CAM2"},  {"UV1,2\r", 0, "CAM2"}, // no leading "."
        {".UHV1,1\r", 0, "CAM1"},    {".UB1,2\r", 2, "CAM2"}};
    for (const auto& [line, level, text] : reports) {
        panel.FeedReplies(line);
        EXPECT_EQ(panel.LevelField(level), text) << line;
    }
    // Unparsable numbers and a letter outside the levels change nothing.
    panel.FeedReplies(".UV,5\r.UV1\r.UX1,2\r");
    EXPECT_EQ(panel.LevelField(0), "CAM1");

    // A line longer than the ring is dropped whole; the next line still reads.
    panel.FeedReplies("." + std::string(300, 'U'));
    // Once the carriage return ends the overlong line, the line after it is parsed normally.
    EXPECT_TRUE(panel.FeedReplies("\r.UV1,2\r"));
    EXPECT_EQ(panel.LevelField(0), "CAM2");
}

TEST_F(EngineeringPanelTest, MonitorOutputsTakeDestinationsAsPresets)
{
    EngineeringPanel panel(doc);
    panel.ReadSettings();
    panel.ShowDestination(2);
    EXPECT_TRUE(panel.IsMonitorMode());
    // O/P-MON is in monitor mode, so its presets are destinations rather than sources. The list
    // holds MON1 and MON2, which share its VIDEO level.
    EXPECT_EQ(panel.PresetEntries(), (std::vector<int>{0, 1}));
    panel.FeedReplies(".UV3,2\r.UV3,7\r");
    // The last report wins, and destination 7 has no name, so the field shows DEST-007.
    EXPECT_EQ(panel.LevelField(0), "DEST-007");
    panel.ShowDestination(3);
    EXPECT_FALSE(panel.IsMonitorMode()) << "the name must match in letter case";
    EXPECT_EQ(panel.PresetEntries(), (std::vector<int>{0}));

    // A frame with a monitor card: 16 outputs, two monitors at positions 15 and 13. MON2 is output 5 of a
    // slot whose first output (1) sits at position 11.
    CFrame* frame = doc.AddFrame();
    frame->m_monitoringCard = 1;
    frame->m_monitorOutputCount = 2;
    frame->m_divisions[0] = {};
    frame->m_divisions[0].m_level = 0;
    frame->m_divisions[0].m_firstDestination = 1;
    frame->m_divisions[0].m_lastDestination = 8;
    frame->m_divisions[0].m_firstOutput = 9;
    frame->m_divisions[0].m_lastOutput = 16;
    doc.Destinations()[1]->m_divisionOutputs[0][0] = 5;
    // MON2 is output 5 of a division whose first output is 1, and that division starts at position
    // 11. Output 5 therefore sits at position 15 and is a monitor, output 6 at 16 is not, and
    // output 7 at 13 is.
    EXPECT_TRUE(panel.IsMonitorOutput(1));
    doc.Destinations()[1]->m_divisionOutputs[0][0] = 6;
    EXPECT_FALSE(panel.IsMonitorOutput(1));
    doc.Destinations()[1]->m_divisionOutputs[0][0] = 7;
    EXPECT_TRUE(panel.IsMonitorOutput(1));
    frame->m_monitoringCard = 0;
    EXPECT_FALSE(panel.IsMonitorOutput(1));
    panel.ShowDestination(0);
    EXPECT_FALSE(panel.IsMonitorMode());
    EXPECT_EQ(panel.PresetEntries(), std::vector<int>{0}) << "CAM2 has no level of MON1";
}

TEST_F(EngineeringPanelTest, QueriesTakesAndTakeToAll)
{
    fw::Profile::Default().WriteInt("Default", "Engineering Level", 0b101);
    EngineeringPanel panel(doc);
    Open(panel);
    // The profile's level mask 101 in binary checks VIDEO and KEY.
    EXPECT_EQ(panel.GetCheckedLevels(), 0b101);
    router.Answer(".IV1\r", ".AV1,2\r");
    panel.ShowDestination(0);
    // Showing MON1 interrogates its two levels, VIDEO and AUDIO, in that order.
    EXPECT_EQ(Wait(".I", 2), (std::vector<std::string>{".IV1\r", ".IA1\r"}));
    for (int i = 0; i < 100 && panel.LevelField(0).empty(); ++i)
        panel.ReadReplies();
    EXPECT_EQ(panel.LevelField(0), "CAM2");

    EXPECT_EQ(panel.TakeLineFor(1, 0), ".SV1,2\r") << "AUDIO is not checked";
    // Destination index 4 does not exist, so no take line is built.
    EXPECT_EQ(panel.TakeLineFor(0, 4), "");
    EXPECT_TRUE(panel.Take(0, 1));
    EXPECT_TRUE(panel.TakeToAll(1));
    EXPECT_EQ(Wait(".S", 1), std::vector<std::string>{".SV2,1\r"});
    // A take to all sends one M line covering destinations 1 to 4 with source 2.
    EXPECT_EQ(Wait(".M", 1), std::vector<std::string>{".MVB1-4,2\r"});

    panel.SetProtected(true);
    EXPECT_FALSE(panel.Take(0, 0));
    EXPECT_FALSE(panel.TakeToAll(0));
}

TEST_F(EngineeringPanelTest, SalvoAsTakesWaitsForEachAnswerAndHonoursProtection)
{
    CSalvo* salvo = doc.AddSalvo();
    for (auto [d, s] : {std::pair{1, 0}, {0, 1}}) {
        CCrosspoint x;
        // Each crosspoint switches VIDEO and AUDIO, first CAM1 to MON2 and then CAM2 to MON1,
        // using the document's router version for the numbering.
        x.SetLevels(0b011);
        x.SetDestination(d, doc.GetRouterVersion());
        x.SetSource(s, doc.GetRouterVersion());
        salvo->m_crosspoints.push_back(x.GetValue());
    }
    doc.AddSalvo(); // no crosspoints
    // The route change of each take, without its ".", after one of another destination that is no answer.
    router.peer.SetHandler(".S", [](const std::string& line, sim::SimState&) {
        // The handler first answers with a change to destination 4, and then echoes the take as a
        // U line without the leading ".", which counts as the take's answer.
        return sim::Replies{"UVA004,002\r", "U" + line.substr(2)};
    });
    // A salvo fired whole is acknowledged with ".A", which may arrive after the next take's flush and would then
    // stand for that take's answer; this test only looks at what is sent for it.
    router.peer.SetHandler(".F", [](const std::string&, sim::SimState&) { return sim::Replies{}; });
    EngineeringPanel panel(doc);
    Open(panel);
    EXPECT_TRUE(panel.FireSalvoAsTakes(0));
    EXPECT_EQ(router.Lines(".S"), (std::vector<std::string>{".SVA002,001\r", ".SVA001,002\r"}));
    // An empty salvo fired as takes succeeds without sending anything. Fired whole, it is sent as
    // F2, numbered from 1.
    EXPECT_TRUE(panel.FireSalvoAsTakes(1));
    EXPECT_TRUE(panel.FireSalvo(1));
    EXPECT_EQ(Wait(".F", 1), std::vector<std::string>{".F2\r"});

    panel.SetProtected(true);
    EXPECT_FALSE(panel.FireSalvoAsTakes(0)) << "a salvo sent as takes is a series of takes";
    EXPECT_EQ(router.Lines(".S").size(), 2u);
    panel.SetProtected(false);

    // Only changes of other destinations come back: no take was answered.
    router.peer.SetHandler(".S", [](const std::string&, sim::SimState&) { return sim::Replies{".UVA004,002\r"}; });
    // Short waits and a single repeat make the unanswered take give up quickly.
    panel.SetWaits({2000, 0, 50, 1});
    prompts.Expect("Salvo did not finish");
    EXPECT_FALSE(panel.FireSalvoAsTakes(0));
    // Destination 2 has one line from the first firing plus three tries now. The salvo ends before
    // its second crosspoint is sent.
    EXPECT_EQ(router.Lines(".SVA002").size(), 4u) << "three tries, then the salvo ends";
    EXPECT_EQ(router.Lines(".SVA001").size(), 1u) << "only from the first firing";
}

TEST_F(EngineeringPanelTest, UnansweredPollIsReportedAndTheLinkStays)
{
    router.peer.SetFault(sim::Fault::Silent, ".#01");
    EngineeringPanel panel(doc);
    // Short waits make the silent poll time out quickly. The panel reports it but keeps the
    // connection and the link.
    panel.SetWaits({50, 10, 50, 1});
    ASSERT_TRUE(panel.Connect());
    prompts.Expect("Router did not respond");
    EXPECT_FALSE(panel.Poll());
    EXPECT_TRUE(panel.IsConnected());
    EXPECT_NE(panel.Link(), nullptr);
}

} // namespace

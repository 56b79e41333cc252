// The destination status list against the simulated router: the fill queries and the rows they give, the
// notices that change rows, takes, and the failures of the link.
#include "StatusFixture.h"

#include "link/controller/ScInterface.h"
#include "link/controller/ScProgress.h"
#include "util/Registry.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace status;
using namespace status_test;

namespace {

struct RecordingFeed : ITieLineFeed
{
    void ParseStatusReply(std::string text) override { replies.push_back(std::move(text)); }
    void RequeryTieLinesOnLevels(int flag, int source, int mask, int destination) override
    {
        requeries.push_back({flag, source, mask, destination});
    }
    std::vector<std::string> replies;
    std::vector<std::array<int, 4>> requeries;
};

// Aborts the fill once `after` rows were made.
class AbortingProgress : public CScProgressModel
{
public:
    explicit AbortingProgress(int after) : m_after(after) {}
    bool IsAborted() override { return ++m_asked >= m_after; }

private:
    int m_after;
    int m_asked = 0;
};

class DestinationStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO", "KEY"});
        AddSource(doc, "CAM1", 0b011);
        AddSource(doc, "CAM2", 0b001);
        AddSource(doc, "VTR", 0b010);
        AddSource(doc, "S4", 0b111);
        AddSource(doc, "GRAPHICS5", 0b111);
        AddDestination(doc, "MON1", 0b011);
        AddDestination(doc, "LONGDESTNAME", 0b001);
        AddDestination(doc, "D3", 0b110);
        router.Answer(".BI2\r", ".BA2,1\r");
        router.Answer(".IV1\r", ".AV0001,4101\r"); // source 5 with flag 1
        router.Answer(".IA1\r", ".AA0001,0000\r"); // nothing routed
        router.Answer(".IV2\r", ".AV0002,0009\r"); // beyond the source table
        router.Answer(".IA3\r", ".AA3,3\r");       // too short
        router.Answer(".IB3\r", ".XXXXXXXXXXX\r"); // long but not an answer
    }
    // Connects, polls, reads the settings and fills, as the window does when it opens.
    void Open(DestinationStatusList& list)
    {
        list.SetWaits(kPatient);
        ASSERT_TRUE(list.Connect());
        ASSERT_TRUE(list.Poll());
        list.ReadSettings();
        CScProgressModel progress;
        ASSERT_TRUE(list.FillAll(progress));
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    Router router;
};

const std::string kRow0 = std::string("MON1    \t") + kGreenMarker + "GRAPHICS5\t\t\t\t\t\t\t\t";
const std::string kRow1 = std::string(1, kRedMarker) + "LONGDESTNAME\t\t\t\t\t\t\t\t\t";
const std::string kRow2 = "D3      \t\t---\t---";

TEST_F(DestinationStatusTest, FillQueriesEveryUsedLevelAndBuildsRows)
{
    DestinationStatusList list(doc);
    Open(list);
    EXPECT_EQ(list.Rows(), (std::vector<std::string>{kRow0, kRow1, kRow2}));
    EXPECT_EQ(router.Lines(".I"), (std::vector<std::string>{".IV1\r", ".IA1\r", ".IV2\r", ".IA3\r", ".IB3\r"}));
    EXPECT_EQ(router.Lines(".BI"), (std::vector<std::string>{".BI1\r", ".BI2\r", ".BI3\r"}));
    EXPECT_EQ(list.Value(2), 1);
    EXPECT_EQ(list.Headings()[0], "VIDEO");
    EXPECT_EQ(list.Headings()[3], "");
    EXPECT_EQ(list.GetTakeLevelMask(), 0b111) << "take levels default to the levels in use";
}

TEST_F(DestinationStatusTest, ALateAnswerIsNotTakenForTheNextQuestion)
{
    // VIDEO of MON1 is answered after its wait: that field cannot be known, but the late answer must not fill
    // AUDIO, and every later field is the answer to its own question.
    router.peer.SetDelay(".IV1", 450);
    DestinationStatusList list(doc);
    list.SetWaits({2000, 300, 300});
    ASSERT_TRUE(list.Connect());
    ASSERT_TRUE(list.Poll());
    CScProgressModel progress;
    ASSERT_TRUE(list.FillAll(progress));
    EXPECT_EQ(list.Rows(), (std::vector<std::string>{"MON1    \t---\t\t\t\t\t\t\t\t", kRow1, kRow2}));
    EXPECT_EQ(list.Value(2), 1);
}

TEST_F(DestinationStatusTest, NoticesUpdateRowsAndTheLastChangeLine)
{
    DestinationStatusList list(doc);
    Open(list);
    RecordingFeed feed;
    list.SetTieLineFeed(&feed);

    // Route change on VIDEO and AUDIO of MON1.
    EXPECT_EQ(list.HandleLine(".UVA1,1\r"), 0);
    EXPECT_EQ(list.Rows()[0], "MON1    \tCAM1\tCAM1\t\t\t\t\t\t\t");
    EXPECT_EQ(list.LastChange(), "MON1    \tCAM1\tCAM1\t\t\t\t\t\t\t");
    // Letters H then V: only level 1; the AUDIO field is kept; no leading "." is needed.
    EXPECT_EQ(list.HandleLine("UHV1,4101\r"), 0);
    EXPECT_EQ(list.Rows()[0], std::string("MON1    \t") + kGreenMarker + "GRAPHICS5\tCAM1\t\t\t\t\t\t\t");
    EXPECT_EQ(list.LastChange(), std::string("MON1    \t") + kGreenMarker + "GRAPHICS5\t\t\t\t\t\t\t\t");
    // A digit right after "U" is spent as the letter: destination 2, no level changes, the marker stays.
    EXPECT_EQ(list.HandleLine(".U12,5\r"), 1);
    EXPECT_EQ(list.Rows()[1], kRow1);

    // Destination value notices: out of range ignored, a zero on an unmarked row changes nothing.
    for (const char* ignored : {".BA0,5\r", ".BA1729,5\r", ".BA1,0\r", ".BAX\r"})
        EXPECT_EQ(list.HandleLine(ignored), -1) << ignored;
    EXPECT_EQ(list.HandleLine(".BA1,7\r"), 0);
    EXPECT_EQ(list.Rows()[0][0], kRedMarker);
    EXPECT_EQ(list.HandleLine("BA2,0\r"), 1);
    EXPECT_EQ(list.Rows()[1], kRow1.substr(1));

    // Source 0, a source past the table and a destination past the table change no row; the first two still
    // reach the tie-line window.
    feed.requeries.clear();
    EXPECT_EQ(list.HandleLine(".UV3,0\r"), -1);
    EXPECT_EQ(list.HandleLine(".UV3,6\r"), -1);
    EXPECT_EQ(list.HandleLine(".UV4,1\r"), -1);
    EXPECT_EQ(list.HandleLine(".UV0,1\r"), -1);
    EXPECT_EQ(list.Rows()[2], kRow2);
    EXPECT_EQ(feed.requeries, (std::vector<std::array<int, 4>>{{-1, 0, 1, 3}, {-1, 6, 1, 3}}));

    // Tie-line lines go to the tie-line window only while it is open.
    EXPECT_EQ(list.HandleLine(".$TS[1,2,3,4][5,0,6]\r"), -1);
    EXPECT_EQ(list.HandleLine("&TS[x]\r"), -1);
    EXPECT_EQ(feed.replies, (std::vector<std::string>{"TS[1,2,3,4][5,0,6]\r", "TS[x]\r"}));
    list.SetTieLineFeed(nullptr);
    EXPECT_EQ(list.HandleLine(".$TS[1]\r"), -1);
    EXPECT_EQ(feed.replies.size(), 2u);
}

TEST_F(DestinationStatusTest, NoticesArriveThroughTheLink)
{
    DestinationStatusList list(doc);
    Open(list);
    router.peer.SendRaw(".UA3,3\r.BA3,9\r.A\r.UB3,4\r");
    std::vector<int> replaced;
    for (int tries = 0; tries < 20 && replaced.size() < 3; ++tries)
        for (int row : list.ReadNotices())
            replaced.push_back(row);
    EXPECT_EQ(replaced, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(list.Rows()[2], std::string(1, kRedMarker) + "D3      \t\tVTR\tS4\t\t\t\t\t\t");
}

TEST_F(DestinationStatusTest, TakeSendsTheLevelsAllThreeShare)
{
    DestinationStatusList list(doc);
    Open(list);
    EXPECT_EQ(list.ChooserSources(2), (std::vector<int>{0, 2, 3, 4})) << "CAM2 has no level of D3";
    EXPECT_EQ(list.TakeLineFor(0, 2), ".SA1,3\r");
    EXPECT_EQ(list.TakeLineFor(2, 3), ".SAB3,4\r");
    list.SetTakeLevelMask(0b001);
    EXPECT_EQ(list.TakeLineFor(0, 0), ".SV1,1\r");
    EXPECT_EQ(list.TakeLineFor(2, 3), ".S3,4\r") << "no level qualifies: sent without letters";
    for (auto [row, source] : {std::pair{3, 0}, {-1, 0}, {0, 5}, {0, -1}})
        EXPECT_EQ(list.TakeLineFor(row, source), "") << row << "," << source;

    const size_t before = router.peer.Lines().size();
    ASSERT_TRUE(list.Take(0, 1));
    list.SetProtected(true);
    EXPECT_FALSE(list.Take(0, 0));
    list.SetProtected(false);
    ASSERT_TRUE(list.Take(1, 4));
    ASSERT_TRUE(router.peer.WaitForLines(before + 2, 3000));
    EXPECT_EQ(router.Lines(".S"), (std::vector<std::string>{".SV1,2\r", ".SV2,5\r"}));
}

TEST_F(DestinationStatusTest, ProtectFlagComesFromTheSettingsStore)
{
    WriteRegistryDword("", "ProtectRouteStatus", 1);
    DestinationStatusList list(doc);
    Open(list);
    EXPECT_TRUE(list.IsProtected());
    EXPECT_EQ(list.TakeLineFor(0, 0), "");
}

TEST_F(DestinationStatusTest, UnansweredPollLeavesNamesOnly)
{
    router.peer.SetFault(sim::Fault::Silent, ".#01");
    DestinationStatusList list(doc);
    list.SetWaits({100, 100, 1});
    ASSERT_TRUE(list.Connect());
    EXPECT_FALSE(list.Poll());
    EXPECT_EQ(list.Link(), nullptr);
    EXPECT_EQ(router.peer.CountLines(".#01"), 3);
    CScProgressModel progress;
    list.FillAll(progress);
    EXPECT_EQ(list.Rows(), (std::vector<std::string>{"MON1    \t", "LONGDESTNAME\t", "D3      \t"}));
    EXPECT_TRUE(list.ReadNotices().empty());
    EXPECT_EQ(list.TakeLineFor(0, 0), "");
}

TEST_F(DestinationStatusTest, ConnectFailureIsReportedAndLeavesNoLink)
{
    router.peer.Stop();
    prompts.ExpectAny();
    DestinationStatusList list(doc);
    EXPECT_FALSE(list.Connect());
    EXPECT_EQ(list.Link(), nullptr);
    EXPECT_FALSE(list.IsConnected());
}

TEST_F(DestinationStatusTest, AbortedFillLeavesLaterDestinationsWithoutRows)
{
    DestinationStatusList list(doc);
    list.SetWaits(kPatient);
    ASSERT_TRUE(list.Connect());
    ASSERT_TRUE(list.Poll());
    AbortingProgress progress(2);
    EXPECT_FALSE(list.FillAll(progress));
    EXPECT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.HandleLine(".UV3,1\r"), -1);
    EXPECT_EQ(list.HandleLine(".BA3,1\r"), -1);
}

TEST_F(DestinationStatusTest, RowsAreCutAtNinetyNineCharacters)
{
    doc.Destinations()[0]->m_name = std::string(120, 'N');
    DestinationStatusList list(doc);
    Open(list);
    EXPECT_EQ(list.Rows()[0], std::string(99, 'N'));
    EXPECT_EQ(list.HandleLine(".UV1,1\r"), 0);
    EXPECT_EQ(list.Rows()[0].size(), 99u);
}

} // namespace

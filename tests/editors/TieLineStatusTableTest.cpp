// Live tie-line status: the commands sent for a pair, the reading of status replies into rows, and the
// exchanges with the simulated controller.
#include "editors/TieLineStatusTable.h"

#include "editors/EditorFixture.h"
#include "link/controller/ScInterface.h"
#include "sim/SimPeer.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace links;
using namespace model;

using namespace editors;

namespace {

class TieLineStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editors_test::MakeLevels(doc);
        editors_test::UseLevel(doc, 2, "KEY", 1, false);
        for (const char* name : {"CAM1", "CAM2", "VTR"})
            doc.AddSource()->m_name = name;
        for (int d = 1; d <= 8; ++d)
            doc.AddDestination()->m_name = "D" + std::to_string(d);
        AddTieLine(0, 1, {{5, 7}, {6, 8}});
        AddTieLine(0, 2, {{9, 3}});
    }

    void AddTieLine(int sourceLevel, int destinationLevel, std::vector<CTieLine::Pair> pairs)
    {
        CTieLine* t = doc.AddTieLine();
        t->m_sourceLevel = sourceLevel;
        t->m_destinationLevel = destinationLevel;
        t->m_pairCount = static_cast<int32_t>(pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i)
            t->m_pairs[i] = pairs[i];
    }

    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

TEST(TieLineStatusCommands, CarryTheLevelsThenThePair)
{
    CTieLine t;
    t.m_sourceLevel = 2;
    t.m_destinationLevel = 5;
    t.m_pairCount = 2;
    t.m_pairs[1] = {17, 33};
    EXPECT_EQ(TieLineQueryCommand(t, 1), ".&TS,[2,5,17,33]\r");
    EXPECT_EQ(TieLineClearCommand(t, 1), ".&TC,[2,5,17,33]\r");
    EXPECT_EQ(TieLineLockCommand(t, 1, true), ".&TL,[2,5,17,33],2\r");
    EXPECT_EQ(TieLineLockCommand(t, 1, false), ".&TL,[2,5,17,33],0\r");
}

TEST(TieLineStatusReplies, ParseTheTwoGroups)
{
    auto r = ParseTieLineStatusReply("TS,[0,1,5,7],[2,1,7,3,5]\r");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sourceLevel, 0);
    EXPECT_EQ(r->destinationLevel, 1);
    EXPECT_EQ(r->output, 5);
    EXPECT_EQ(r->input, 7);
    EXPECT_EQ(r->source, 2);
    EXPECT_EQ(r->lock, 1);
    EXPECT_EQ(r->destinations, (std::vector<int>{7, 3, 5}));

    r = ParseTieLineStatusReply("ts,[0,1,,7],[-1,0]");
    ASSERT_TRUE(r) << "the prefix is taken in either case";
    EXPECT_EQ(r->output, 0) << "an empty field reads 0";
    EXPECT_EQ(r->source, -1);
    EXPECT_TRUE(r->destinations.empty());

    for (const char* ignored :
         {"", "T", "XS,[0,1,5,7],[2,0]", "TSX", "TS,0,1,5,7", "TS,[0,1,5,7]", "TS,[0,1,5,7],*[2,0]"})
        EXPECT_FALSE(ParseTieLineStatusReply(ignored)) << ignored;

    // A peer cannot make the destination list grow without bound.
    std::string huge = "TS,[0,1,5,7],[1,0";
    for (int i = 0; i < 5000; ++i)
        huge += ",1";
    r = ParseTieLineStatusReply(huge);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->destinations.size(), TieLineStatusReply::kMaxDestinations);
}

TEST_F(TieLineStatusTest, RepliesFillOneRowPerPair)
{
    TieLineStatusTable table(doc);
    table.TakeDocumentCounts();
    // Source texts: a name from 1 to the source count, "<IDLE>" for -1, "IDLE" for anything else.
    const std::vector<std::pair<int, std::string>> sources = {{1, "CAM1"}, {3, "VTR"},  {-1, "<IDLE>"},
                                                              {0, "IDLE"}, {4, "IDLE"}, {-7, "IDLE"}};
    for (const auto& [number, text] : sources)
        EXPECT_EQ(table.SourceText(number), text) << number;

    EXPECT_EQ(table.ParseStatusReply("TS,[0,1,6,8],[2,0,7,3,5,0,9,-2]\r"), 0);
    ASSERT_EQ(table.Rows().size(), 1u);
    TieLineStatusRow row = table.Rows()[0];
    EXPECT_EQ(row.key, (1 << 16) | 0);
    EXPECT_EQ(row.description, "VIDEO : 6  ->  AUDIO : 8");
    EXPECT_EQ(row.source, "CAM2");
    EXPECT_EQ(row.destinations, "D3, D5, D7") << "sorted, and numbers outside the table left out";
    EXPECT_EQ(row.lock, 0);

    // Another reply for the same pair updates its row.
    EXPECT_EQ(table.ParseStatusReply("TS,[0,1,6,8],[-1,1]"), 0);
    ASSERT_EQ(table.Rows().size(), 1u);
    EXPECT_EQ(table.Rows()[0].source, "<IDLE>");
    EXPECT_EQ(table.Rows()[0].destinations, "");
    EXPECT_EQ(table.Rows()[0].lock, 1);

    EXPECT_EQ(table.ParseStatusReply("TS,[0,2,9,3],[1,0,1]"), 1);
    EXPECT_EQ(table.Rows()[1].key, 1);
    EXPECT_EQ(table.Rows()[1].description, "VIDEO : 9  ->  KEY : 3");

    // Pairs the document does not hold, levels out of every table, and other replies change nothing.
    for (const char* ignored :
         {"TS,[0,1,7,5],[1,0]", "TS,[1,0,5,7],[1,0]", "TS,[99,-4,5,7],[1,0]", "SETUPIS,SITE", "TC,[0,1,5,7],[1,0]"})
        EXPECT_EQ(table.ParseStatusReply(ignored), -1) << ignored;
    EXPECT_EQ(table.Rows().size(), 2u);
}

// The window's side of the exchange: commands go out through the lent link; the replies are read back here as
// the destination status window reads them and handed on without their ".&".
class TieLineStatusLinkTest : public TieLineStatusTest
{
protected:
    void SetUp() override
    {
        TieLineStatusTest::SetUp();
        ASSERT_TRUE(sim.Listen());
        ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", sim.Port()));
        sim.ClearLines();
        table.TakeDocumentCounts();
        table.SetInterface(&link);
    }

    std::vector<std::string> StatusLines() const
    {
        std::vector<std::string> lines;
        for (const auto& line : sim.Lines())
            if (line.rfind(".&T", 0) == 0) lines.push_back(line);
        return lines;
    }

    // Reads replies until `count` tie-line replies were handed to the table.
    void Relay(int count)
    {
        for (int handed = 0; handed < count;) {
            std::string reply;
            ASSERT_GT(link.ReadReply(reply, 5000), 0) << "missing reply";
            if (reply.rfind(".&", 0) == 0) {
                table.ParseStatusReply(reply.substr(2));
                ++handed;
            }
        }
    }

    sim::SimPeer sim{sim::Role::Controller};
    CScInterface link;
    TieLineStatusTable table{doc};
};

TEST_F(TieLineStatusLinkTest, OpeningQueriesEveryPairAfterAPoll)
{
    sim.SetHandler(".&TS,", [](const std::string& line, sim::SimState&) {
        // Answer with the same key, source CAM1, unlocked, feeding destination 2.
        const std::string key = line.substr(5, line.find(']') - 4);
        return sim::Replies{".&TS," + key + ",[1,0,2]\r"};
    });
    EXPECT_EQ(table.QueryAllTieLines(), 3);
    ASSERT_TRUE(sim.WaitForLines(5, 5000));
    EXPECT_EQ(sim.Lines()[0], ".#01\r");
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{".&TS,[0,1,5,7]\r", ".&TS,[0,1,6,8]\r", ".&TS,[0,2,9,3]\r"}));
    Relay(3);
    ASSERT_EQ(table.Rows().size(), 3u);
    EXPECT_EQ(table.Rows()[2].description, "VIDEO : 9  ->  KEY : 3");
    EXPECT_EQ(table.Rows()[2].destinations, "D2");

    // A controller that does not answer the poll gets no query.
    sim.ClearLines();
    sim.SetFault(sim::Fault::Silent, ".#01");
    EXPECT_EQ(table.QueryAllTieLines(), 0);
    EXPECT_TRUE(StatusLines().empty());
}

TEST_F(TieLineStatusLinkTest, RouteChangesRequeryTheirDestinationLevelOnly)
{
    table.RequeryTieLinesOnLevels(0, 3, 1 << 2, 4); // level 3 (index 2)
    table.RequeryTieLinesOnLevels(0, 3, 1 << 0, 4); // no tie-line ends on level 1
    table.RequeryTieLinesOnLevels(0, 3, 1 << 1, 4);
    ASSERT_TRUE(sim.WaitForLines(3, 5000));
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{".&TS,[0,2,9,3]\r", ".&TS,[0,1,5,7]\r", ".&TS,[0,1,6,8]\r"}));
}

TEST_F(TieLineStatusLinkTest, ClearAndLockFollowTheRowState)
{
    bool locked = false;
    sim.SetHandler(".&TL,", [&locked](const std::string& line, sim::SimState&) {
        locked = line.find("],2\r") != std::string::npos;
        return sim::Replies{".A\r"};
    });
    sim.SetHandler(".&TC,", [](const std::string&, sim::SimState&) { return sim::Replies{".A\r"}; });
    sim.SetHandler(".&TS,", [&locked](const std::string&, sim::SimState&) {
        return sim::Replies{".&TS,[0,1,6,8],[3," + std::string(locked ? "1" : "0") + "]\r"};
    });
    ASSERT_TRUE(table.QueryTieLineStatus(0, 1));
    Relay(1);
    ASSERT_EQ(table.Rows().size(), 1u);

    ASSERT_TRUE(table.Lock(0));
    Relay(1);
    EXPECT_EQ(table.Rows()[0].lock, 1);
    ASSERT_TRUE(table.Lock(0)); // the button now reads "Unlock"
    Relay(1);
    EXPECT_EQ(table.Rows()[0].lock, 0);
    ASSERT_TRUE(table.Clear(0));
    Relay(1);
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{".&TS,[0,1,6,8]\r", ".&TL,[0,1,6,8],2\r", ".&TS,[0,1,6,8]\r",
                                                       ".&TL,[0,1,6,8],0\r", ".&TS,[0,1,6,8]\r", ".&TC,[0,1,6,8]\r",
                                                       ".&TS,[0,1,6,8]\r"}));

    // Without a link nothing is sent and nothing claims success.
    table.SetInterface(nullptr);
    EXPECT_FALSE(table.Clear(0));
    EXPECT_EQ(table.QueryAllTieLines(), 0);
    EXPECT_FALSE(table.QueryTieLineStatus(5, 0));
}

} // namespace

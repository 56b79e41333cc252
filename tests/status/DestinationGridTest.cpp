// The destination status grid against the simulated router: cells named and filled, notices, takes and salvo
// fire in both layouts.
#include "StatusFixture.h"

#include "link/controller/ScProgress.h"
#include "status/DestinationGrid.h"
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

// Each test starts from two levels, VIDEO and AUDIO, and two sources, S1 and S2, that both use
// both levels, so a source index of 0 or 1 is the only one any take line can name.
class DestinationGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO"});
        AddSource(doc, "S1", 0b11);
        AddSource(doc, "S2", 0b11);
    }
    void AddDestinations(int count)
    {
        // Only D3 and D4 get both levels; every other destination is VIDEO only, which is why the
        // tests answer ".IA" just for 3 and 4 and expect no ".IA1".
        for (int d = 1; d <= count; ++d)
            AddDestination(doc, "D" + std::to_string(d), d == 3 || d == 4 ? 0b11 : 0b01);
    }
    // An ASSERT inside this void helper only returns from the helper, so a failed step here lets
    // the calling test go on and fail on its own checks.
    void Open(DestinationGrid& grid)
    {
        grid.SetWaits(kPatient);
        ASSERT_TRUE(grid.Connect());
        ASSERT_TRUE(grid.Poll());
        grid.ReadProtectFlag();
        CScProgressModel progress;
        ASSERT_TRUE(grid.FillAll(progress));
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    Router router;
};

// The cell 1 check is the point: if D2's late ".BI2" answer were taken for ".IV2", cell 1 would
// not read S1. Cell 2 is S1 because ".IA3" answers after ".IV3" and the last level that answers
// wins.
TEST_F(DestinationGridTest, ALateAnswerIsNotTakenForTheNextQuestion)
{
    AddDestinations(3);
    router.Answer(".IV1\r", ".AV0001,0002\r");
    router.Answer(".IV2\r", ".AV0002,0001\r");
    router.Answer(".IV3\r", ".AV0003,0002\r");
    router.Answer(".IA3\r", ".AA0003,0001\r");
    // D2's value answer comes after its wait, while D2's interrogation is waiting for its own answer.
    router.peer.SetDelay(".BI2", 450);
    DestinationGrid grid(doc, false);
    grid.SetWaits({2000, 300, 300});
    ASSERT_TRUE(grid.Connect());
    ASSERT_TRUE(grid.Poll());
    CScProgressModel progress;
    ASSERT_TRUE(grid.FillAll(progress));
    EXPECT_EQ(grid.GetCell(0).source, "S2");
    EXPECT_EQ(grid.GetCell(1).source, "S1");
    EXPECT_EQ(grid.GetCell(2).source, "S1");
}

TEST_F(DestinationGridTest, DisplayLayoutNamesAndFillsItsCellsAndQueriesTheRest)
{
    // With 300 destinations the display layout holds only 256 cells, named D1 to D256. Destination
    // 300 is still interrogated and queried, as the ".BI300" and ".IV300" counts show.
    AddDestinations(300);
    router.Answer(".IV1\r", ".AV0001,0002\r");
    router.Answer(".IV2\r", ".AV0002,4097\r"); // source 1 with a flag
    router.Answer(".IV3\r", ".AV0003,0001\r");
    router.Answer(".IA3\r", ".AA0003,0002\r"); // the last level that answers wins
    router.Answer(".IV4\r", ".AV0004,0001\r");
    router.Answer(".IA4\r", ".AA4,2\r");       // too short: the field keeps VIDEO's source
    router.Answer(".IV5\r", ".AV0005,0009\r"); // no such source
    DestinationGrid grid(doc, false);
    Open(grid);
    ASSERT_EQ(grid.CellCount(), 256);
    // D5 stays empty because ".IV5" names source 9, which is past the two-source table.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"D1", "S2"}, {"D2", "S1"}, {"D3", "S2"}, {"D4", "S1"}, {"D5", ""}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(grid.GetCell(static_cast<int>(i)).button, expected[i].first);
        EXPECT_EQ(grid.GetCell(static_cast<int>(i)).source, expected[i].second) << i;
    }
    EXPECT_EQ(grid.GetCell(255).button, "D256");
    EXPECT_EQ(router.peer.CountLines(".BI300\r"), 1);
    EXPECT_EQ(router.peer.CountLines(".IV300\r"), 1);
    EXPECT_EQ(router.peer.CountLines(".IA1\r"), 0);

    // Each notice gives the index of the changed cell, or -1. Destination 257 has no cell, so it
    // gives -1, as do destination 0, a ".BA" value notice and a tie-line line. Source 0 and source
    // 99 both show "----", and the "UHV" notice needs no leading dot.
    const std::pair<const char*, int> notices[] = {{".UV257,1\r", -1},  {".BA1,5\r", -1}, {"$TS[1]\r", -1},
                                                   {".UV0,1\r", -1},    {".UV1,0\r", 0},  {"UHV2,2\r", 1},
                                                   {".UVA3,4098\r", 2}, {".UV4,99\r", 3}};
    for (const auto& [line, cell] : notices)
        EXPECT_EQ(grid.HandleLine(line), cell) << line;
    EXPECT_EQ(grid.GetCell(0).source, "----");
    EXPECT_EQ(grid.GetCell(1).source, "S2");
    EXPECT_EQ(grid.GetCell(2).source, "S2") << "a flagged route shows its source";
    EXPECT_EQ(grid.GetCell(3).source, "----");
}

TEST_F(DestinationGridTest, TakeLayoutTakesOnEveryLevelAndFiresSalvos)
{
    AddDestinations(100);
    doc.AddSalvo()->m_name = "SAL1";
    DestinationGrid grid(doc, true);
    Open(grid);
    ASSERT_EQ(grid.CellCount(), 140);
    EXPECT_EQ(grid.GetCell(99).button, "D100");
    EXPECT_EQ(grid.GetCell(100).button, "DST-101");
    EXPECT_EQ(grid.GetCell(139).source, "");

    // TakeLineFor takes the source index first and the cell second. Source 1 (S2) to cell 2 (D3,
    // both levels) gives ".SVA3,2". Source index 2 does not exist, and cell 100 is the
    // unconfigured "DST-101", so both give "".
    EXPECT_EQ(grid.TakeLineFor(1, 2), ".SVA3,2\r");
    EXPECT_EQ(grid.TakeLineFor(0, 0), ".SV1,1\r");
    EXPECT_EQ(grid.TakeLineFor(2, 0), "");
    EXPECT_EQ(grid.TakeLineFor(0, 100), "");
    EXPECT_TRUE(grid.Take(1, 3));
    // Fire(2) makes the simulated router record salvo 3, as the check at the end shows.
    EXPECT_TRUE(grid.Fire(2));
    const size_t sent = router.peer.Lines().size();
    grid.SetProtected(true);
    EXPECT_FALSE(grid.Take(0, 0));
    EXPECT_FALSE(grid.Fire(0));
    // Lines arrive and the peer's state changes on the peer's own thread, so the test first waits
    // for the sent lines, then polls firedSalvo for up to 50 × 20 ms.
    ASSERT_TRUE(router.peer.WaitForLines(sent, 3000));
    for (int i = 0; i < 50 && router.peer.State().firedSalvo == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Only the unprotected take reached the router; the protected Take and Fire sent nothing.
    EXPECT_EQ(router.Lines(".S"), std::vector<std::string>{".SVA4,2\r"});
    EXPECT_EQ(router.peer.State().firedSalvo, 3);
}

TEST_F(DestinationGridTest, UnansweredPollNamesCellsWithoutQueries)
{
    AddDestinations(3);
    // Silencing only ".#01" makes Poll fail while the connection itself succeeds.
    router.peer.SetFault(sim::Fault::Silent, ".#01");
    DestinationGrid grid(doc, true);
    // Short waits keep the unanswered poll from slowing the test.
    grid.SetWaits({50, 50, 1});
    ASSERT_TRUE(grid.Connect());
    EXPECT_FALSE(grid.Poll());
    CScProgressModel progress;
    grid.FillAll(progress);
    EXPECT_EQ(grid.GetCell(2).button, "D3");
    // Without a polled link, FillAll still names the cells but sends no interrogations.
    EXPECT_EQ(router.peer.CountLines(".BI"), 0);
    EXPECT_FALSE(grid.Fire(0)) << "FIRE stays enabled without a link";
    EXPECT_EQ(grid.TakeLineFor(0, 0), "");
}

} // namespace

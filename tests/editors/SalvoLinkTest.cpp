// The salvo editor's live read ("Read Status") and "Test Salvo" against the simulated controller.
#include "editors/Salvos.h"

#include "SalvoFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <map>

using namespace fw;
using namespace links;
using namespace model;

using namespace editors;
using namespace salvo_test;

namespace {

// Replies that normally come at once are given plenty of time on a loaded machine; deliberate silence is kept
// short by the tests that use it.
constexpr SalvoLinkTimes kPatient{3000, 3000, 0};

class SalvoLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO", "TC"});
        AddSource(doc, "S1", 0b111);
        AddSource(doc, "S2", 0b111);
        AddSource(doc, "S3", 0b111);
        AddSource(doc, "S4", 0b001);
        AddDestination(doc, "D1", 0b111);
        AddDestination(doc, "D2", 0b111);
        AddDestination(doc, "D3", 0b001);
        // The router's routes: interrogations not in the table are refused.
        routes = {{".IV1\r", ".AV1,2\r"}, {".IA1\r", ".AA1,2\r"}, {".IB1\r", ".AB1,2\r"},
                  {".IV2\r", ".AV2,3\r"}, {".IA2\r", ".AA2,1\r"}, {".IB2\r", ".AB2,2\r"}};
        controller.peer.SetHandler(".I", [this](const std::string& line, sim::SimState&) {
            const auto it = routes.find(line);
            return sim::Replies{it == routes.end() ? ".E\r" : it->second};
        });
    }
    SalvoEditor Open()
    {
        SalvoEditor editor(doc, salvo);
        editor.SetLinkTimes(kPatient);
        return editor;
    }
    std::vector<std::string> Commands(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& line : controller.peer.Lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CSalvo salvo;
    std::map<std::string, std::string> routes;
    Controller controller;
};

TEST_F(SalvoLinkTest, ReadStatusMergesLevelsBySource)
{
    SalvoEditor editor = Open();
    ASSERT_TRUE(editor.ReadStatus());
    // D1: S2 on all three levels; D2: three sources, in the order of their lowest level; D3 answered ".E".
    std::vector<uint32_t> words;
    for (int row = 0; row < editor.RowCount(); ++row)
        words.push_back(editor.Word(row));
    EXPECT_EQ(words,
              (std::vector<uint32_t>{Word(1, 0, 0b111), Word(2, 1, 0b001), Word(0, 1, 0b010), Word(1, 1, 0b100)}));
    EXPECT_EQ(editor.RowText(0), "S2      \tD1      \tx\tx\tx\t\t\t\t\t\t");
    EXPECT_EQ(Commands(".I"),
              (std::vector<std::string>{".IV1\r", ".IA1\r", ".IB1\r", ".IV2\r", ".IA2\r", ".IB2\r", ".IV3\r"}))
        << "an .E answer is not retried and levels a destination lacks are not asked";
    EXPECT_EQ(controller.peer.CountLines(".#01"), 1);
    EXPECT_EQ(editor.Selected(), 0);
    EXPECT_TRUE(editor.Changed());
}

TEST_F(SalvoLinkTest, RepliesThatNameNoUsableSource)
{
    // Source 0, a source past the table, a source without that level, and a value carrying flag bits.
    const std::pair<const char*, const char*> cases[] = {
        {".IV3\r", ".AV3,0\r"}, {".IV3\r", ".AV3,5\r"}, {".IA2\r", ".AA2,4\r"}, {".IV3\r", ".AV3,32769\r"}};
    for (const auto& [command, reply] : cases) {
        routes = {{command, reply}};
        controller.peer.ClearLines();
        SalvoEditor editor = Open();
        ASSERT_TRUE(editor.ReadStatus());
        EXPECT_EQ(editor.RowCount(), 0) << reply;
        EXPECT_EQ(controller.peer.CountLines(command), 1) << reply;
    }
    // The same destination with a good source gives its row.
    routes = {{".IV3\r", ".AV3,4\r"}};
    SalvoEditor editor = Open();
    ASSERT_TRUE(editor.ReadStatus());
    ASSERT_EQ(editor.RowCount(), 1);
    EXPECT_EQ(editor.Word(0), Word(3, 2, 0b001));
}

TEST_F(SalvoLinkTest, LevelNotInUseEndsTheDestinationsLevels)
{
    doc.GetLevel(1)->m_enabled = 0; // D1 and D2 have level 2 (AUDIO) but it is not in use
    SalvoEditor editor = Open();
    ASSERT_TRUE(editor.ReadStatus());
    EXPECT_EQ(Commands(".I"), (std::vector<std::string>{".IV1\r", ".IV2\r", ".IV3\r"}));
    EXPECT_EQ(editor.RowCount(), 2);
}

TEST_F(SalvoLinkTest, SilentInterrogationStopsTheReadAndKeepsEarlierRows)
{
    controller.peer.SetFault(sim::Fault::Silent, ".IA2");
    SalvoEditor editor(doc, salvo);
    editor.SetLinkTimes({3000, 300, 0});
    prompts.Expect("Salvo Read did not complete");
    ASSERT_TRUE(editor.ReadStatus());
    EXPECT_EQ(controller.peer.CountLines(".IA2"), 3);
    EXPECT_EQ(controller.peer.CountLines(".IB2"), 0);
    EXPECT_EQ(controller.peer.CountLines(".IV3"), 0);
    ASSERT_EQ(editor.RowCount(), 1) << "D1's row stays, D2 adds nothing";
    EXPECT_EQ(editor.Word(0), Word(1, 0, 0b111));
}

TEST_F(SalvoLinkTest, SilentRouterLeavesTheListAndDeclinedQuestionSendsNothing)
{
    salvo.m_crosspoints = {Word(0, 0, 1)};
    SalvoEditor editor(doc, salvo);
    editor.SetLinkTimes({100, 100, 0});

    prompts.Expect("This will delete current\ncrosspoint list. Continue?", fw::Answer::No);
    EXPECT_FALSE(editor.ReadStatus());
    EXPECT_EQ(controller.peer.Connections(), 0);

    controller.peer.SetFault(sim::Fault::Silent, ".#01");
    prompts.Expect("This will delete current\ncrosspoint list. Continue?", fw::Answer::Yes)
        .Expect("Router did not respond");
    EXPECT_FALSE(editor.ReadStatus());
    EXPECT_EQ(controller.peer.CountLines(".#01"), 3);
    EXPECT_EQ(controller.peer.CountLines(".I"), 0);
    ASSERT_EQ(editor.RowCount(), 1);
    EXPECT_EQ(editor.Word(0), Word(0, 0, 1));
    EXPECT_EQ(prompts.Prompts()[0].buttons, fw::Buttons::YesNo);
}

TEST_F(SalvoLinkTest, ReadStopsAtTheLimit)
{
    // Below generation 8 a salvo holds 256 crosspoints: 255 destinations give one row each and the 256th two,
    // so the read ends there, with the list full and not beyond it.
    doc.SetRouterVersion(7.0f);
    doc.RemoveAllDestinations();
    for (int d = 0; d < 258; ++d)
        AddDestination(doc, "D" + std::to_string(d + 1), 0b011);
    controller.peer.SetHandler(".I", [](const std::string& line, sim::SimState&) {
        const int destination = std::atoi(line.c_str() + 3);
        const bool split = destination == 256 && line[2] == 'A';
        return sim::Replies{std::string(".A") + line[2] + std::to_string(destination) + (split ? ",2\r" : ",1\r")};
    });
    SalvoEditor editor = Open();
    ASSERT_TRUE(editor.ReadStatus());
    EXPECT_EQ(editor.RowCount(), 256);
    EXPECT_EQ(controller.peer.CountLines(".IV257"), 0);
    CCrosspoint last(editor.Word(255));
    EXPECT_EQ(last.GetDestination(7.0f), 255);
    EXPECT_EQ(last.GetSource(7.0f), 0);
}

TEST_F(SalvoLinkTest, TestSalvoSendsEveryRouteAndAsksAboutFailures)
{
    salvo.m_crosspoints = {Word(0, 0, 0b011), Word(1, 1, 0), Word(2, 2, 0b100), Word(3, 1, 0b001)};
    controller.peer.SetReply(".SVA", {".UVA001,001\r"});
    controller.peer.SetReply(".SB", {".E\r"}); // a refusal is an answer
    controller.peer.SetReply(".SV", {".A\r"});
    SalvoEditor editor = Open();
    std::vector<int> shown;
    prompts.Expect("This will change the route\nstatus of connected routers. Continue?", fw::Answer::Yes)
        .Expect("This route could not be made\nContinue?", fw::Answer::Yes);
    editor.TestSalvo([&](int row) { shown.push_back(row); });
    // The crosspoint without levels is never sent as a take without levels.
    EXPECT_EQ(Commands(".S"), (std::vector<std::string>{".SVA001,001\r", ".SB003,003\r", ".SV002,004\r"}));
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(editor.Selected(), 3);
    EXPECT_EQ(prompts.Prompts()[1].icon, fw::Icon::Question);
}

TEST_F(SalvoLinkTest, TestSalvoUnansweredRouteAndNoEndTheTest)
{
    salvo.m_crosspoints = {Word(0, 0, 0b001), Word(1, 1, 0b001), Word(2, 2, 0b001)};
    controller.peer.SetReply(".S", {".U\r"});
    controller.peer.SetFault(sim::Fault::Silent, ".SV002");
    SalvoEditor editor(doc, salvo);
    editor.SetLinkTimes({3000, 300, 0});
    prompts.Expect("This will change the route\nstatus of connected routers. Continue?", fw::Answer::Yes)
        .Expect("This route could not be made\nContinue?", fw::Answer::No);
    editor.TestSalvo();
    EXPECT_EQ(controller.peer.CountLines(".SV002"), 3);
    EXPECT_EQ(controller.peer.CountLines(".SV003"), 0);
}

TEST_F(SalvoLinkTest, TestSalvoRefusesAnEmptyListAndStopsOnNo)
{
    SalvoEditor empty = Open();
    prompts.Expect("No crosspoints in list!");
    empty.TestSalvo();
    EXPECT_EQ(prompts.Prompts()[0].icon, fw::Icon::Warning);

    salvo.m_crosspoints = {Word(0, 0, 1)};
    SalvoEditor editor = Open();
    prompts.Expect("This will change the route\nstatus of connected routers. Continue?", fw::Answer::No);
    editor.TestSalvo();
    EXPECT_EQ(controller.peer.Connections(), 0);

    // A router that never answers the poll: nothing is taken.
    controller.peer.SetFault(sim::Fault::Silent, ".#01");
    editor.SetLinkTimes({100, 100, 0});
    prompts.Expect("This will change the route\nstatus of connected routers. Continue?", fw::Answer::Yes)
        .Expect("Router did not respond");
    editor.TestSalvo();
    EXPECT_EQ(controller.peer.CountLines(".S"), 0);
}

} // namespace

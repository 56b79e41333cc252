#include "editors/RoutingTableEditor.h"

#include "compile/csv/NamesCsv.h"
#include "controller/ServerFile.h"
#include "editors/EditorFixture.h"
#include "editors/RouteMappingList.h"
#include "epanels/EPanelDefaults.h"
#include "frames/InterfaceReferences.h"
#include "framework/Profile.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "panels/PanelReferences.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;
using namespace util;

using namespace editors;
using editors_test::MakeLevels;
using editors_test::UseLevel;

namespace {

class DestinationTable : public ::testing::Test
{
protected:
    void SetUp() override { MakeLevels(doc); }
    // Rows named D1.. on level 1, with the given level-1 numbers.
    void Rows(const std::vector<int>& numbers)
    {
        for (size_t i = 0; i < numbers.size(); ++i)
            editors_test::AddRow(doc, doc.Destinations(), "D" + std::to_string(i + 1), numbers[i]);
    }
    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

TEST(RoutingNames, IncrementNameKeepsWidthAndLimit)
{
    const std::pair<const char*, const char*> cases[] = {{"DST-9", "DST-10"}, {"CAM007", "CAM008"},
                                                         {"CAM", "CAM1"},     {"ABCDEFG9", "ABCDEF10"},
                                                         {"AB99", "AB100"},   {"", "1"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(IncrementName(in, 8), out) << in;
    EXPECT_TRUE(EndsWithDigits("CAM7"));
    EXPECT_FALSE(EndsWithDigits("CAM"));
}

TEST_F(DestinationTable, ListLinesShowDivisionsOnlyForComplexLevels)
{
    Rows({12});
    CDestination& row = *doc.Destinations()[0];
    row.m_levelEnable[1] = 1;
    row.m_divisionOutputs[1] = {12, 13, 14, 15, 16, 0, 0, 0};
    DestinationTableEditor editor(doc);
    editor.Open();
    EXPECT_EQ(editor.ListLine(editor.Row(0)), "D1      \t12\t12,13,14\t\t\t\t\t\t\t");

    // Every level Complex with five divisions and four-digit numbers: far longer than a fixed line buffer.
    for (int l = 0; l < 8; ++l) {
        UseLevel(doc, l, "L", 5, true, 1000, 3000);
        row.m_levelEnable[static_cast<size_t>(l)] = 1;
        row.m_divisionOutputs[static_cast<size_t>(l)].fill(2309);
    }
    row.m_name = "ABCDEFGH";
    editor.Open();
    const std::string line = editor.ListLine(editor.Row(0));
    EXPECT_EQ(line.size(), 9u + 8 * (5 * 4 + 4 + 1));
    EXPECT_EQ(line.substr(line.size() - 25), "2309,2309,2309,2309,2309\t");
}

TEST_F(DestinationTable, SavingShownNumbersFollowsTheLevelKind)
{
    Rows({0});
    DestinationTableEditor editor(doc);
    editor.Open();
    std::array<int, 8> ticks{};
    ShownNumbers shown{};
    editor.LoadShown(editor.Row(0), ticks, shown);
    ticks[1] = 1;
    shown[0] = {-1, 0, 0, 0, 0}; // an emptied edit
    shown[1] = {17, 33, -1, 9, 9};
    editor.SaveShown(editor.Row(0), ticks, shown);
    const auto& n = editor.Row(0).m_divisionOutputs;
    EXPECT_EQ(n[0][0], 0) << "an empty edit is no output";
    EXPECT_EQ((std::array<int32_t, 5>{n[1][0], n[1][1], n[1][2], n[1][3], n[1][4]}),
              (std::array<int32_t, 5>{17, 33, 0, 9, 9}));
    // A non-Complex level repeats its one number in divisions 1 to 5.
    shown[0][0] = 7;
    editor.SaveShown(editor.Row(0), ticks, shown);
    EXPECT_EQ(n[0][4], 7);
    EXPECT_EQ(editor.ShownDivisionCount(0), 1);
    EXPECT_EQ(editor.ShownDivisionCount(1), 3);
    EXPECT_EQ(editor.ShownDivisionCount(2), 0);
}

TEST_F(DestinationTable, TickProposalTakesNextAboveHighestOrWrapsToFirst)
{
    struct Case
    {
        std::vector<int> used;
        int expected;
    } cases[] = {{{1, 2, 3, 4, 5, 6, 7}, 8}, {{16}, 1}, {{}, 1}, {{0, 0}, 1}};
    for (const auto& c : cases) {
        doc.RemoveAllDestinations();
        Rows(c.used);
        editors_test::AddRow(doc, doc.Destinations(), "NEW", 0)->m_levelEnable[0] = 0;
        DestinationTableEditor editor(doc);
        editor.Open();
        EXPECT_EQ(editor.ProposeForTick(0, editor.RowCount() - 1)[0], c.expected) << c.used.size();
    }
}

TEST_F(DestinationTable, NameRules)
{
    Rows({1});
    DestinationTableEditor editor(doc);
    editor.Open();
    struct Case
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Name is empty, this is an invalid name"},
        {"ABCDEFGHI", "Name is more than 8 characters,\nplease truncate the name"},
        {"D1", "Duplicate Destination names not permitted"},
        {"A B", "Name contains unpermitted character"},
        {"A%", "Name contains unpermitted character"},
        {"A\\", "Name contains unpermitted character"},
        {"A\"", "Name contains unpermitted character"},
    };
    for (const auto& c : cases) {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect(c.message);
        EXPECT_EQ(editor.ValidateName(c.name, nullptr, true), 1) << c.name;
    }
    EXPECT_EQ(editor.ValidateName("d1", nullptr, true), 0) << "case differs";
    EXPECT_EQ(editor.ValidateName("D1", &editor.Row(0), true), 0) << "its own name";

    SourceTableEditor sources(doc);
    editors_test::AddRow(doc, doc.Sources(), "S1", 1);
    sources.Open();
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Duplicate source names not permitted");
    EXPECT_EQ(sources.ValidateName("S1", nullptr, true), 1);
}

TEST_F(DestinationTable, RangeChecksOnLeaveAndOnOk)
{
    DestinationTableEditor editor(doc);
    editor.Open();
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Level 1 division 1 Output\noutside defined range\n1 to 16");
        editor.CheckNumberOnLeave(0, 0, 17);
        for (int quiet : {0, -1, 5, 2310, 4000})
            editor.CheckNumberOnLeave(0, 0, quiet);
    }
    std::array<int, 8> ticks{1, 1};
    ShownNumbers shown{};
    shown[0][0] = 20;
    shown[1] = {1, 40, 99, 0, 0}; // division 3 of level 2 is 33..48
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Output outside defined range");
    EXPECT_FALSE(editor.CheckShownRanges(ticks, shown));
    EXPECT_EQ(shown[0][0], 0);
    EXPECT_EQ((std::array<int, 3>{shown[1][0], shown[1][1], shown[1][2]}), (std::array<int, 3>{1, 0, 0}));
    EXPECT_TRUE(editor.CheckShownRanges(ticks, shown));
}

TEST_F(DestinationTable, DuplicateScanAsksPerPairAndStopsOnNo)
{
    Rows({4, 4, 4, 5});
    DestinationTableEditor editor(doc);
    editor.Open();
    std::vector<int> selected;
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("D1 level 1 division 1 o/p 4 has the same o/p as 'D2'\nContinue output check?", fw::Answer::Yes)
            .Expect("D1 level 1 division 1 o/p 4 has the same o/p as 'D3'\nContinue output check?", fw::Answer::No);
        editor.CheckDuplicateOutputs([&](int row) { selected.push_back(row); });
    }
    EXPECT_EQ(selected, (std::vector<int>{0, 0}));
}

TEST_F(DestinationTable, NumberingRulesForNewRows)
{
    Rows({3, 5, 9});
    DestinationTableEditor editor(doc);
    editor.Open();
    NewRowRequest request;
    request.levels = {1};
    request.name = "NEW";
    const std::pair<Numbering, int> cases[] = {
        {Numbering::FromMaximum, 10}, {Numbering::FirstFree, 1}, {Numbering::FromPrevious, 10}};
    for (const auto& [rule, expected] : cases) {
        DestinationTableEditor e(doc);
        e.Open();
        request.numbering = rule;
        const int row = e.AddRows(request, -1, nullptr);
        EXPECT_EQ(e.Row(row).m_divisionOutputs[0][0], expected) << static_cast<int>(rule);
    }
    // First free fills the gaps one row after another.
    request.count = 3;
    request.numbering = Numbering::FirstFree;
    request.name = "F";
    editor.AddRows(request, -1, nullptr);
    EXPECT_EQ(editor.Row(3).m_divisionOutputs[0][0], 1);
    EXPECT_EQ(editor.Row(4).m_divisionOutputs[0][0], 2);
    EXPECT_EQ(editor.Row(5).m_divisionOutputs[0][0], 4);
    EXPECT_EQ(editor.Row(5).m_name, "F3");
    // The last output of the range is taken: the maximum rule finds no room.
    Rows({16});
    DestinationTableEditor full(doc);
    full.Open();
    request.count = 1;
    request.numbering = Numbering::FromMaximum;
    request.name = "Z";
    EXPECT_EQ(full.Row(full.AddRows(request, -1, nullptr)).m_divisionOutputs[0][0], 0);
}

TEST_F(DestinationTable, AddAndInsertNameRowsAndKeepOrder)
{
    struct Case
    {
        const char* name;
        int count;
        std::vector<std::string> names;
    } cases[] = {{"CAM", 1, {"CAM"}}, {"CAM", 3, {"CAM1", "CAM2", "CAM3"}}, {"CAM7", 3, {"CAM7", "CAM8", "CAM9"}}};
    for (const auto& c : cases) {
        DestinationTableEditor editor(doc);
        editor.Open();
        NewRowRequest request{c.name, c.count, Numbering::FromMaximum, {1}};
        EXPECT_EQ(editor.AddRows(request, -1, nullptr), c.count - 1);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(editor.Row(i).m_name, c.names[static_cast<size_t>(i)]);
        EXPECT_FALSE(editor.IsReordered()) << "appending is no re-order";
    }

    Rows({1, 2, 3, 4, 5, 6});
    DestinationTableEditor editor(doc);
    editor.Open();
    NewRowRequest request{"INS", 3, Numbering::FromMaximum, {1}};
    EXPECT_EQ(editor.AddRows(request, 4, nullptr), 6);
    EXPECT_EQ(editor.Row(4).m_name, "INS1");
    EXPECT_EQ(editor.Row(6).m_name, "INS3");
    EXPECT_EQ(editor.Row(7).m_name, "D5");
    EXPECT_EQ(editor.Row(4).m_printedLegend, "INS1");
    EXPECT_EQ(editor.OrderTable(), (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 4, 5}));
    EXPECT_TRUE(editor.IsReordered());
}

TEST_F(DestinationTable, RefusedNameAsksAgainAndCancelKeepsCreatedRows)
{
    Rows({1});
    DestinationTableEditor editor(doc);
    editor.Open();
    int asked = 0;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Duplicate Destination names not permitted").Expect("Duplicate Destination names not permitted");
    NewRowRequest request{"D1", 1, Numbering::FromMaximum, {1}};
    EXPECT_EQ(editor.AddRows(request, -1,
                             [&](NewRowRequest& r) {
                                 r.name = ++asked == 1 ? "D1" : "OK";
                                 return true;
                             }),
              1);
    EXPECT_EQ(editor.Row(1).m_name, "OK");
    prompts.Expect("Duplicate Destination names not permitted");
    EXPECT_EQ(editor.AddRows(request, -1, [](NewRowRequest&) { return false; }), -1);
    EXPECT_EQ(editor.RowCount(), 2);
}

TEST_F(DestinationTable, NewRowDefaultsAndCapacity)
{
    for (int outputs : {16, 32}) {
        CFrame* frame = doc.AddFrame();
        frame->m_divisionCount = 1;
        frame->m_outputCount = outputs;
    }
    DestinationTableEditor editor(doc);
    editor.Open();
    NewRowRequest defaults = editor.DefaultRequest();
    EXPECT_EQ(defaults.count, 32);
    EXPECT_EQ(defaults.name, "DST-1");
    EXPECT_EQ(defaults.levels, (std::array<int, 8>{1, 1, 0, 0, 0, 0, 0, 0}));

    // The editor never grows past the document's capacity, whatever it is asked for.
    doc.SetRouterVersion(3.0f);
    editor.Open();
    EXPECT_EQ(editor.Capacity(), 32);
    editor.AddRows({"X", 40, Numbering::FirstFree, {1}}, -1, nullptr);
    EXPECT_EQ(editor.RowCount(), 32);
    EXPECT_EQ(editor.RemainingCapacity(), 0);
}

TEST_F(DestinationTable, CommitReplacesTheDocumentTableOnlyWhenCalled)
{
    Rows({1, 2});
    DestinationTableEditor editor(doc);
    editor.Open();
    editor.Row(0).m_name = "CHANGED";
    editor.Delete(1);
    EXPECT_EQ(doc.Destinations().size(), 2u);
    EXPECT_EQ(doc.Destinations()[0]->m_name, "D1");
    editor.Commit();
    ASSERT_EQ(doc.Destinations().size(), 1u);
    EXPECT_EQ(doc.Destinations()[0]->m_name, "CHANGED");
}

TEST_F(DestinationTable, RouteStatusQuestionsOnceWithPanelsAndLocks)
{
    Rows({1, 2, 3, 4});
    doc.AddPanel();
    profile.WriteProfile("[Default]\nLock Name Changes=0\n");
    DestinationTableEditor editor(doc);
    editor.Open();
    EXPECT_FALSE(editor.Locks().move);
    {
        daventor_test::ScriptedPrompter prompts;
        prompts
            .Expect("Deleting destinations will cause the route status\nto be shifted. Continue Anyway?",
                    fw::Answer::No)
            .Expect("Deleting destinations will cause the route status\nto be shifted. Continue Anyway?",
                    fw::Answer::Yes)
            .Expect("Moving destinations will cause the route status\nto be shifted. Continue Anyway?",
                    fw::Answer::Yes);
        EXPECT_FALSE(editor.Delete(0));
        EXPECT_TRUE(editor.Delete(0));
        EXPECT_TRUE(editor.Delete(0));
        EXPECT_TRUE(editor.MoveDown(0));
        EXPECT_TRUE(editor.MoveUp(1));
    }
    SourceTableEditor sources(doc);
    editors_test::AddRow(doc, doc.Sources(), "S1", 1);
    editors_test::AddRow(doc, doc.Sources(), "S2", 2);
    sources.Open();
    EXPECT_TRUE(sources.MoveDown(0)) << "sources ask nothing";
    EXPECT_TRUE(sources.Delete(0));

    struct Case
    {
        const char* lock;
        bool destMove, destAll, srcMove, srcAll;
    } cases[] = {{"1", true, true, true, true}, {"2", false, false, true, true}, {"0", false, false, false, false}};
    for (const auto& c : cases) {
        profile.WriteProfile(std::string("[Default]\nLock Name Changes=") + c.lock + "\n");
        editor.Open();
        sources.Open();
        EXPECT_EQ(editor.Locks().move, c.destMove) << c.lock;
        EXPECT_EQ(editor.Locks().removeAll, c.destAll) << c.lock;
        EXPECT_EQ(sources.Locks().move, c.srcMove) << c.lock;
        EXPECT_EQ(sources.Locks().removeAll, c.srcAll) << c.lock;
    }
}

// Renumbering after a re-order: which rows the references follow.
struct RemapCase
{
    const char* what;
    std::function<void(DestinationTableEditor&)> edit;
    std::vector<int> map;
};

TEST_F(DestinationTable, RemapTablesAfterReorder)
{
    const RemapCase cases[] = {
        {"delete row 3", [](auto& e) { e.Delete(3); }, {0, 1, 2, -1, 3, 4, 5, 6, 7, 8}},
        {"move row 5 up", [](auto& e) { e.MoveUp(5); }, {0, 1, 2, 3, 5, 4, 6, 7, 8, 9}},
        {"insert above row 0",
         [](auto& e) {
             e.AddRows({"N", 1, Numbering::FirstFree, {1}}, 0, nullptr);
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"delete all then add",
         [](auto& e) {
             e.DeleteAll();
             e.AddRows({"N", 3, Numbering::FirstFree, {1}}, -1, nullptr);
         },
         {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (const auto& c : cases) {
        DestinationTableEditor editor(doc);
        editor.Open();
        c.edit(editor);
        EXPECT_TRUE(editor.IsReordered()) << c.what;
        EXPECT_EQ(editor.BuildRemapTable(), c.map) << c.what;
    }
}

TEST_F(DestinationTable, RenumberingFollowsTheQuestion)
{
    Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    doc.AddPanel()->subpanelDestination[0] = 4;
    CSalvo* salvo = doc.AddSalvo();
    for (int d : {3, 4, 9}) {
        CCrosspoint x;
        x.SetLevels(1);
        x.SetDestination(d, 10.0f);
        x.SetSource(7, 10.0f);
        salvo->m_crosspoints.push_back(x.GetValue());
    }
    profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
    const std::string question =
        "The destination table has been re-ordered.\nWould you like to remap panel destination buttons to preserve "
        "their order?\n(Answering Yes is recommended as this will NOT change the look of your control panels)";

    const std::string losses = "These refer to destinations that are no longer in the table:\n"
                               "  Salvo 1 loses 1 crosspoint (of 3)\n"
                               "\nOK removes those references; Cancel goes back to the editor with nothing changed.";

    DestinationTableEditor editor(doc);
    editor.Open();
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectAny(fw::Answer::Yes); // the route status question
    editor.Delete(3);
    // Going back from either question changes nothing. The panels' choice comes first: what the losses are
    // depends on it.
    prompts.Expect(question, fw::Answer::Cancel);
    EXPECT_EQ(editor.RemapAfterReorder(), 0);
    prompts.Expect(question, fw::Answer::Yes).Expect(losses, fw::Answer::Cancel);
    EXPECT_EQ(editor.RemapAfterReorder(), 0);
    EXPECT_EQ(doc.Panels()[0]->subpanelDestination[0], 4);
    EXPECT_EQ(salvo->m_crosspoints.size(), 3u);

    prompts.Expect(question, fw::Answer::Yes).Expect(losses, fw::Answer::Ok);
    EXPECT_EQ(editor.RemapAfterReorder(), 1);
    EXPECT_EQ(doc.Panels()[0]->subpanelDestination[0], 3);
    // The crosspoint on the deleted row is gone; the others follow their rows and keep level and source.
    ASSERT_EQ(salvo->m_crosspoints.size(), 2u);
    CCrosspoint first(salvo->m_crosspoints[0]), second(salvo->m_crosspoints[1]);
    EXPECT_EQ(first.GetDestination(10.0f), 3);
    EXPECT_EQ(second.GetDestination(10.0f), 8);
    EXPECT_EQ(first.GetSource(10.0f), 7);
    EXPECT_EQ(first.GetLevels(), 1);
}

TEST_F(DestinationTable, PanelsPortsAndTalliesKeepTheirNumbersWithoutTheSettingOrOnNo)
{
    struct Case
    {
        const char* what;
        const char* profileText;
        bool asked;
        fw::Answer answer;
        int panelKey, portNumber; // expected after the move of row 2 up
        bool talliesRenumbered;
    };
    const Case cases[] = {
        {"setting 0", "[Default]\nAllow Panel Remap=0\nLock Name Changes=0\n", false, fw::Answer::Yes, 2, 2, false},
        {"answer No", "[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n", true, fw::Answer::No, 2, 2, false},
        {"answer Yes", "[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n", true, fw::Answer::Yes, 1, 1, true},
    };
    for (const Case& c : cases) {
        CDaventorDoc system;
        MakeLevels(system);
        for (int i = 0; i < 3; ++i)
            editors_test::AddRow(system, system.Destinations(), "D" + std::to_string(i + 1), i + 1);
        system.AddPanel()->subpanelDestination[0] = 2;
        auto port = std::make_unique<CParallelPort>();
        port->m_defaultDestination[0] = 2;
        CParallelPort* parallel = port.get();
        system.AddSpecialInterface(std::move(port));
        auto tally = std::make_unique<CFrame>();
        tally->m_partNumber = "GaldrenA";
        tally->m_localPanel.keyValue.assign(200, 0);
        tally->m_localPanel.keyValue[0] = 2; // the first input tally: destination 2
        CFrame* tallies = tally.get();
        system.AddSpecialInterface(std::move(tally));
        CCrosspoint x;
        x.SetDestination(2, 10.0f);
        system.AddSalvo()->m_crosspoints.push_back(x.GetValue());
        profile.WriteProfile(c.profileText);
        DestinationTableEditor editor(system);
        editor.Open();
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectAny(fw::Answer::Yes); // the route status question
        if (c.asked) prompts.ExpectAny(c.answer);
        // A sub-panel default that keeps its number names another destination: the panel is named first.
        if (!c.talliesRenumbered)
            prompts.ExpectContaining("1 default destination now names another destination", fw::Answer::Ok);
        editor.MoveUp(2);
        EXPECT_EQ(editor.RemapAfterReorder(), 1) << c.what;
        EXPECT_EQ(system.Panels()[0]->subpanelDestination[0], c.panelKey) << c.what;
        EXPECT_EQ(parallel->m_defaultDestination[0], c.portNumber) << c.what;
        // The tally router's tallies follow their rows only with the panels.
        EXPECT_EQ(tallies->m_localPanel.keyValue[0], c.talliesRenumbered ? 3 : 2) << c.what;
        // The salvo always follows its row: left alone it would route another destination.
        EXPECT_EQ(CCrosspoint(system.Salvos()[0]->m_crosspoints[0]).GetDestination(10.0f), 1) << c.what;
    }
}

// Parallel interfaces and tally routers are asked about like panels. Renumbered with the panels they lose what
// named the row that is gone; keeping their numbers they also name other destinations. OK leaves nothing past the
// table: a dropped reference takes the default row, as the interfaces' own renumbering gives a row that is gone, and
// the question says so.
TEST_F(DestinationTable, InterfacesAreToldBeforeOk)
{
    struct Case
    {
        fw::Answer remap;
        std::string question;
        std::array<int32_t, 3> defaults; // the first three panel groups' destinations after OK
        int32_t pin;
        std::array<int, 2> tallies;
    };
    const std::string end = "\nOK moves the references to rows that are gone as each line says and leaves the others "
                            "naming the destinations their rows will hold; Cancel goes back to the editor with nothing "
                            "changed.";
    const Case cases[] = {
        {fw::Answer::Yes,
         "These refer to destinations that are no longer in the table:\n"
         "  Parallel interface HARN-1: 1 panel group destination takes the first remaining destination (of 8 panel "
         "group destinations, 1 key)\n"
         "  Tally router TALLY: 1 input tally takes the first remaining destination (of 2)\n"
         "\nOK moves those references as each line says; Cancel goes back to the editor with nothing changed.",
         {1, 0, 0},
         1,
         {2, 1}},
        {fw::Answer::No,
         "These refer to destinations by their row, and those rows will hold other destinations or none:\n"
         "  Parallel interface HARN-1: 1 panel group destination, 1 key take the first remaining destination; 1 "
         "panel group destination now names another destination (of 8 panel group destinations, 1 key)\n"
         "  Tally router TALLY: 1 input tally takes the first remaining destination; 1 input tally now names another "
         "destination (of 2)\n" +
             end,
         {0, 1, 0},
         0,
         {1, 2}},
    };
    profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remap == fw::Answer::Yes ? "Yes" : "No");
        CDaventorDoc system;
        MakeLevels(system);
        for (int i = 0; i < 3; ++i)
            editors_test::AddRow(system, system.Destinations(), "D" + std::to_string(i + 1), i + 1);
        auto port = std::make_unique<CParallelPort>();
        port->m_name = "HARN-1";
        port->m_defaultDestination = {2, 1, 0, 0, 0, 0, 0, 0}; // D3, D2, then D1
        port->m_portKeyType[0] = 1;                            // "16 Destinations"
        port->m_pinMap[0].fill(-1);
        port->m_pinMap[0][0] = 2; // D3
        CParallelPort& parallel = *port;
        system.AddSpecialInterface(std::move(port));
        auto tally = std::make_unique<CFrame>();
        tally->m_name = "TALLY";
        tally->m_partNumber = "Galdren";
        tally->m_localPanel.keyValue.assign(96, 0);
        tally->m_localPanel.keyValue[0] = 3; // input tallies, one-based: D3 and D2
        tally->m_localPanel.keyValue[1] = 2;
        CFrame& tallies = *tally;
        system.AddSpecialInterface(std::move(tally));
        const CParallelPort portBefore = parallel;
        const std::vector<int> talliesBefore = tallies.m_localPanel.keyValue;

        DestinationTableEditor editor(system);
        editor.Open();
        editor.Delete(1); // D2
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectAny(c.remap).Expect(c.question, fw::Answer::Cancel);
        EXPECT_EQ(editor.RemapAfterReorder(), 0);
        EXPECT_EQ(parallel.m_defaultDestination, portBefore.m_defaultDestination);
        EXPECT_EQ(parallel.m_pinMap, portBefore.m_pinMap);
        EXPECT_EQ(tallies.m_localPanel.keyValue, talliesBefore);

        prompts.ExpectAny(c.remap).Expect(c.question, fw::Answer::Ok);
        EXPECT_EQ(editor.RemapAfterReorder(), 1);
        EXPECT_EQ((std::array<int32_t, 3>{parallel.m_defaultDestination[0], parallel.m_defaultDestination[1],
                                          parallel.m_defaultDestination[2]}),
                  c.defaults);
        EXPECT_EQ(parallel.m_pinMap[0][0], c.pin);
        EXPECT_EQ(parallel.m_pinMap[0][1], -1);
        EXPECT_EQ((std::array<int, 2>{tallies.m_localPanel.keyValue[0], tallies.m_localPanel.keyValue[1]}), c.tallies);
    }
}

// A parallel interface key on no destination ("-0-": 7 on a table of 7) names none after a destination is inserted
// above the first, whatever is answered: it moves past the grown table's end. The key on the last destination routes
// it still with Yes, and keeps its number (the question says so) with No or without the panels' renumbering.
TEST_F(DestinationTable, AKeyPastTheTableNamesNoRowAfterARowIsInserted)
{
    struct Case
    {
        const char* what;
        const char* profileText;
        bool asked;
        fw::Answer answer;
        int32_t lastKey; // the key on the last destination, after OK
    };
    const Case cases[] = {
        {"setting 0", "[Default]\nAllow Panel Remap=0\nLock Name Changes=0\n", false, fw::Answer::Yes, 6},
        {"answer No", "[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n", true, fw::Answer::No, 6},
        {"answer Yes", "[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n", true, fw::Answer::Yes, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc system;
        MakeLevels(system);
        for (int i = 0; i < 7; ++i)
            editors_test::AddRow(system, system.Destinations(), std::string(1, static_cast<char>('T' + i)), i + 1);
        auto port = std::make_unique<CParallelPort>();
        port->m_name = "HARN-1";
        port->m_portKeyType[0] = 1; // "16 Destinations"
        for (auto& pins : port->m_pinMap)
            pins.fill(-1);
        port->m_defaultDestination.fill(-1);
        port->m_pinMap[0][0] = 6; // Z
        port->m_pinMap[0][1] = 7; // "-0-"
        CParallelPort& parallel = *port;
        system.AddSpecialInterface(std::move(port));
        profile.WriteProfile(c.profileText);

        DestinationTableEditor editor(system);
        editor.Open();
        editor.AddRows({"NEW", 1, Numbering::FromMaximum, {1}}, 0, nullptr);
        daventor_test::ScriptedPrompter prompts;
        if (c.asked) prompts.ExpectContaining("re-ordered", c.answer);
        if (c.answer != fw::Answer::Yes || !c.asked)
            prompts.ExpectContaining("  Parallel interface HARN-1: 1 key now names another destination (of 1)\n",
                                     fw::Answer::Ok);
        EXPECT_EQ(editor.RemapAfterReorder(), 1);
        EXPECT_EQ(parallel.m_pinMap[0][0], c.lastKey);
        EXPECT_EQ(parallel.m_pinMap[0][1], 8);
        EXPECT_EQ(parallel.m_pinMap[0][2], -1);
    }
}

TEST_F(DestinationTable, SourceRenumberingRewritesRouteBars)
{
    for (int i = 0; i < 4; ++i)
        editors_test::AddRow(doc, doc.Sources(), "S" + std::to_string(i), i + 1);
    Rows({1});
    CDestination& d = *doc.Destinations()[0];
    d.m_levelEnable[1] = 1;
    for (auto& bars : d.m_routeBars)
        bars = {0, 0, 0, 0};
    d.m_routeBars[0] = {2, 4, 0, 9}; // sources 1 and 3, none, a number beyond the table
    d.m_routeBars[1] = {3, 0, 0, 0};
    SourceTableEditor editor(doc);
    editor.Open();
    editor.Delete(1);
    editor.MoveUp(2); // old row 3 to position 1
    daventor_test::ScriptedPrompter prompts;
    // The number beyond the table named no source: it stays as it is and is not counted.
    prompts.ExpectContaining("  Route bars of D1 lose 1 barred source (of 3)\n", fw::Answer::Ok);
    EXPECT_EQ(editor.RemapAfterReorder(), 1);
    EXPECT_EQ(d.m_routeBars[0], (std::vector<uint16_t>{0, 2, 0, 9}));
    EXPECT_EQ(d.m_routeBars[1], (std::vector<uint16_t>{3, 0, 0, 0}));

    // After Delete All the new rows take new numbers, so no reference is sent to an unrelated row.
    SourceTableEditor again(doc);
    again.Open();
    again.DeleteAll();
    again.AddRows({"N", 3, Numbering::FirstFree, {1}}, -1, nullptr);
    EXPECT_EQ(again.OrderTable(), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(again.BuildRemapTable(), (std::vector<int>{-1, -1, -1, -1}));
}

// Delete All and new rows: every salvo crosspoint and route bar entry on the old sources would go. The user is
// told which salvos and route bars lose how much, and Cancel leaves the document as it was.
TEST_F(DestinationTable, LostSalvoCrosspointsAndRouteBarsAreToldBeforeOk)
{
    for (int i = 0; i < 4; ++i)
        editors_test::AddRow(doc, doc.Sources(), "S" + std::to_string(i + 1), i + 1);
    Rows({1, 2});
    doc.Destinations()[0]->m_name = "MON1";
    doc.Destinations()[0]->m_routeBars[0] = {2, 4};
    CSalvo* bars = doc.AddSalvo();
    bars->m_name = "BARS2MON";
    CSalvo* unnamed = doc.AddSalvo();
    for (int s : {0, 1, 2, 3}) {
        CCrosspoint x;
        x.SetLevels(1);
        x.SetDestination(1, 10.0f);
        x.SetSource(s, 10.0f);
        (s < 3 ? bars : unnamed)->m_crosspoints.push_back(x.GetValue());
    }
    const auto before = bars->m_crosspoints;
    const std::string text = "These refer to sources that are no longer in the table:\n"
                             "  Salvo BARS2MON loses 3 crosspoints (of 3)\n"
                             "  Salvo 2 loses 1 crosspoint (of 1)\n"
                             "  Route bars of MON1 lose 2 barred sources (of 2)\n"
                             "\nOK removes those references; Cancel goes back to the editor with nothing changed.";

    SourceTableEditor editor(doc);
    editor.Open();
    EXPECT_TRUE(editor.LostOnAccept().empty());
    editor.DeleteAll();
    editor.AddRows({"SRC-1", 16, Numbering::FirstFree, {1}}, -1, nullptr);
    const ReferenceHolders lost = editor.LostOnAccept();
    ASSERT_EQ(lost.size(), 3u);
    EXPECT_EQ(lost[0].subject, "Salvo BARS2MON");
    EXPECT_EQ(lost[0].lost, 3);
    EXPECT_EQ(lost[2].subject, "Route bars of MON1");
    EXPECT_EQ(lost[2].lost, 2);

    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(text, fw::Answer::Cancel);
    EXPECT_EQ(editor.RemapAfterReorder(), 0);
    EXPECT_EQ(bars->m_crosspoints, before);
    EXPECT_EQ(doc.Destinations()[0]->m_routeBars[0], (std::vector<uint16_t>{2, 4}));
    EXPECT_EQ(editor.RowCount(), 16) << "the working copy stays as it was";

    prompts.Expect(text, fw::Answer::Ok);
    EXPECT_EQ(editor.RemapAfterReorder(), 1);
    EXPECT_TRUE(bars->m_crosspoints.empty());
    EXPECT_TRUE(unnamed->m_crosspoints.empty());
    EXPECT_EQ(doc.Destinations()[0]->m_routeBars[0], (std::vector<uint16_t>{0, 0}));
}

// Special route mappings follow their rows through the editors, as salvos do: a trigger range or crosspoint whose
// records stay goes with them to their new rows. Only a mapping none of whose trigger records stays goes, and the
// question says so; a range that loses its end record ends on its last record that stays, and the question says
// what it will cover; a crosspoint whose record is gone is dropped.
TEST_F(DestinationTable, SpecialRouteMappingsAreToldBeforeOk)
{
    Rows({1, 2, 3, 4});
    auto crosspoint = [](int destination) {
        CCrosspoint x;
        x.SetLevels(1);
        x.SetDestination(destination, 10.0f);
        return x.GetValue();
    };
    auto mapping = [&](const char* description, int start, std::vector<uint32_t> crosspoints) -> CXpt& {
        CXpt& m = *doc.AddRouteMapping();
        m.m_destination = start;
        m.m_description = description;
        m.m_crosspoints = std::move(crosspoints);
        return m;
    };
    CXpt& onD4 = mapping("OND4,,,,0,3", 3, {crosspoint(0)});                               // D4 routes D1
    mapping("OND3,,,,0,2", 2, {crosspoint(0)});                                            // D3 routes D1
    CXpt& span = mapping("SPAN,,,,0,2", 0, {crosspoint(1), crosspoint(2), crosspoint(3)}); // D1 to D3
    CSalvo& toD4 = *doc.AddSalvo();
    toD4.m_crosspoints = {crosspoint(3)};
    const std::vector<uint32_t> spanBefore = span.m_crosspoints;
    const std::string text =
        "These refer to destinations that are no longer in the table:\n"
        "  Special route mapping OND3 goes with its trigger destination\n"
        "  Special route mapping SPAN: trigger D1 to D3 becomes D1 to D2; loses 1 crosspoint (of 3)\n"
        "\nOK removes those references; Cancel goes back to the editor with nothing changed.";

    DestinationTableEditor editor(doc);
    editor.Open();
    editor.Delete(2); // D3
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect(text, fw::Answer::Cancel);
    EXPECT_EQ(editor.RemapAfterReorder(), 0);
    ASSERT_EQ(doc.RouteMappings().size(), 3u);
    EXPECT_EQ(onD4.m_destination, 3);
    EXPECT_EQ(span.m_description, "SPAN,,,,0,2");
    EXPECT_EQ(span.m_crosspoints, spanBefore);

    prompts.Expect(text, fw::Answer::Ok);
    EXPECT_EQ(editor.RemapAfterReorder(), 1);
    ASSERT_EQ(doc.RouteMappings().size(), 2u);
    ASSERT_EQ(doc.RouteMappings()[0].get(), &onD4);
    ASSERT_EQ(doc.RouteMappings()[1].get(), &span);
    // D4 is row 2 now: its mapping, crosspoints included, and the salvo follow it.
    EXPECT_EQ(onD4.m_destination, 2);
    EXPECT_EQ(onD4.m_description, "OND4,,,,0,2");
    EXPECT_EQ(onD4.m_crosspoints, std::vector<uint32_t>{crosspoint(0)});
    EXPECT_EQ(toD4.m_crosspoints, std::vector<uint32_t>{crosspoint(2)});
    // D1 to D3 becomes D1 to D2, the range's last record that stays.
    EXPECT_EQ(span.m_destination, 0);
    EXPECT_EQ(span.m_description, "SPAN,,,,0,1");
    EXPECT_EQ(span.m_crosspoints, (std::vector<uint32_t>{crosspoint(1), crosspoint(2)}));
}

// A trigger range keeps to its own records when rows move or come: the longest run of its records that stay next to
// each other, with a row inserted between them. It neither ends above its start nor reaches over another mapping's
// trigger, so the mapping list takes its OK and the server file gets one trigger a destination. The question says
// what the range will cover; Cancel changes nothing.
TEST_F(DestinationTable, TriggerRangesKeepToTheirOwnRecordsWhenARowMoves)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, int>> mappings; // name and trigger D<start>-D<end>, 1-based
        std::function<void(DestinationTableEditor&)> move;
        const char* line;
        std::vector<std::string> triggers; // the server file's trigger of each mapping
    };
    const Case cases[] = {
        {"move D3 to the end",
         {{"A", 2}, {"B", 5}},
         [](DestinationTableEditor& e) {
             e.MoveDown(2);
             e.MoveDown(3);
         },
         "  Special route mapping A: trigger D2 to D3 becomes D2\n",
         {"1=V,[2,2][1,1]", "2=V,[4,4][1,1]"}},
        {"move D4 to the top",
         {{"C", 2}},
         [](DestinationTableEditor& e) {
             for (int row = 3; row > 0; --row)
                 e.MoveUp(row);
         },
         "  Special route mapping C: trigger D2 to D4 becomes D2 to D3\n",
         {"1=V,[3,4][1,1]"}},
        {"move D2 to the end: the longer run stays",
         {{"C", 2}, {"B", 5}},
         [](DestinationTableEditor& e) {
             for (int row = 1; row < 4; ++row)
                 e.MoveDown(row);
         },
         "  Special route mapping C: trigger D2 to D4 becomes D3 to D4\n",
         {"1=V,[2,3][1,1]", "2=V,[4,4][1,1]"}},
        {"insert a row above D3: it stays inside the range",
         {{"C", 2}, {"B", 5}},
         [](DestinationTableEditor& e) {
             e.AddRows({"NEW", 1, Numbering::FirstFree, {1}}, 2, nullptr);
         },
         "  Special route mapping C: trigger D2 to D4 now also covers the inserted row\n",
         {"1=V,[2,5][1,1]", "2=V,[6,6][1,1]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDaventorDoc d;
        MakeLevels(d);
        for (int i = 1; i <= 5; ++i)
            editors_test::AddRow(d, d.Destinations(), "D" + std::to_string(i), i);
        editors_test::AddRow(d, d.Sources(), "S1", 1);
        const int ends[] = {3, 5, 4}; // A on D2-D3, B on D5, C on D2-D4
        for (const auto& [name, start] : c.mappings) {
            CXpt& m = *d.AddRouteMapping();
            m.m_level = 1;
            m.m_destination = start - 1;
            m.m_description = std::string(name) + ",,,,0," + std::to_string(ends[*name - 'A'] - 1);
        }
        auto server = [&] {
            daventor_test::TempDir dir;
            // A fixed stamp: the file is compared before and after, and the clock may pass a second between them.
            EXPECT_TRUE(controller::WriteServerIni(d, dir.File("server.ini").string(), "1.20", false, false,
                                                   [] { return std::string("12:00:00 - Monday, December 14, 2026"); }));
            return dir.Read("server.ini");
        };
        const std::string before = server();

        DestinationTableEditor editor(d);
        editor.Open();
        c.move(editor);
        daventor_test::ScriptedPrompter prompts;
        const std::string question = std::string("These change with the destination table:\n") + c.line +
                                     "\nOK makes those changes; Cancel goes back to the editor with nothing changed.";
        prompts.Expect(question, fw::Answer::Cancel);
        EXPECT_EQ(editor.RemapAfterReorder(), 0);
        EXPECT_EQ(server(), before);
        prompts.Expect(question, fw::Answer::Ok);
        ASSERT_EQ(editor.RemapAfterReorder(), 1);
        editor.Commit();

        const std::string text = server();
        for (const std::string& trigger : c.triggers)
            EXPECT_NE(text.find(trigger + "\r\n"), std::string::npos) << trigger << "\n" << text;
        RouteMappingList list(d);
        list.Open();
        EXPECT_FALSE(list.FindOverlap());
        EXPECT_TRUE(list.Commit());
        EXPECT_EQ(prompts.Texts().size(), 2u) << "the list's OK refuses nothing";
    }
}

// The source editor moves a mapping's trigger sources and crosspoint sources the same way, and leaves its
// destinations alone.
TEST_F(DestinationTable, SpecialRouteMappingsFollowTheirSourceRows)
{
    for (int i = 0; i < 3; ++i)
        editors_test::AddRow(doc, doc.Sources(), "S" + std::to_string(i + 1), i + 1);
    Rows({1});
    CCrosspoint x;
    x.SetLevels(1);
    x.SetSource(2, 10.0f);
    CXpt& mapping = *doc.AddRouteMapping();
    mapping.m_source = 1;
    mapping.m_description = "S2S3,,,,2,0"; // triggered by S2 to S3 on D1
    mapping.m_crosspoints = {x.GetValue()};
    SourceTableEditor editor(doc);
    editor.Open();
    editor.Delete(0); // S1
    daventor_test::ScriptedPrompter prompts;
    EXPECT_EQ(editor.RemapAfterReorder(), 1);
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_EQ(mapping.m_source, 0);
    EXPECT_EQ(mapping.m_destination, 0);
    EXPECT_EQ(mapping.m_description, "S2S3,,,,1,0");
    EXPECT_EQ(CCrosspoint(mapping.m_crosspoints[0]).GetSource(10.0f), 1);
}

// A source barred on several levels of a destination is one barred source, in what is lost and in what is held.
TEST_F(DestinationTable, RouteBarsCountSourcesNotLevelEntries)
{
    for (int i = 0; i < 3; ++i)
        editors_test::AddRow(doc, doc.Sources(), "CAM-" + std::to_string(i + 1), i + 1);
    Rows({1});
    CDestination& monitor = *doc.Destinations()[0];
    monitor.m_name = "MON-1";
    monitor.m_levelEnable[1] = 1;
    monitor.m_routeBars[0] = {1, 3};
    monitor.m_routeBars[1] = {1, 3}; // CAM-1 and CAM-3 barred on both levels
    SourceTableEditor editor(doc);
    editor.Open();
    editor.Delete(0);
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("  Route bars of MON-1 lose 1 barred source (of 2)\n", fw::Answer::Ok);
    EXPECT_EQ(editor.RemapAfterReorder(), 1);
    EXPECT_EQ(monitor.m_routeBars[0], (std::vector<uint16_t>{0, 2}));
    EXPECT_EQ(monitor.m_routeBars[1], (std::vector<uint16_t>{0, 2}));
}

// The question names every panel and local panel whose keys or step ranges would show another source or none, and
// says where OK moves a step limit. Without the panels' renumbering (the setting off, or No) they keep their numbers:
// a step limit past the end takes the last source; with it (Yes) the panels and the frames' local panels follow
// their rows and lose only what named the row that is gone: a step range keeps to the run of its rows that stays, and
// the question says what it will cover. Cancel changes nothing; OK leaves nothing past the table's end.
TEST(SourceTableQuestion, NamesPanelsAndLocalPanelsWhoseKeysChangeMeaning)
{
    constexpr int kSourceKey = 7; // an Ivrel source key, its row in the second value
    struct Case
    {
        const char* profileText;
        fw::Answer remapAnswer; // Cancel: not asked
        const char* lines;
        int key0, key1Type, key1, stepMin, stepMax; // the desk after OK
        int localKey;                               // the local panel's key after OK
    };
    const char* const kRemap = "[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n";
    const char* const kKeep =
        "  Panel DESK loses 1 key; 1 step limit takes the last source; 1 key, 1 step limit now name other sources (of "
        "2 keys, 2 step limits)\n"
        "  Local panel of RTR-1: 1 step limit takes the last source; 1 key, 1 step limit now name other sources "
        "(of 1 key, 2 step limits)\n";
    const Case cases[] = {
        {"[Default]\nAllow Panel Remap=0\nLock Name Changes=0\n", fw::Answer::Cancel, kKeep, 1, 0, 0, 0, 2, 2},
        {kRemap, fw::Answer::No, kKeep, 1, 0, 0, 0, 2, 2},
        {kRemap, fw::Answer::Yes,
         "  Panel DESK: source step CAM-1 to CAM-4 becomes CAM-2 to CAM-4\n"
         "  Local panel of RTR-1: source step CAM-1 to CAM-4 becomes CAM-2 to CAM-4\n",
         0, kSourceKey, 2, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profileText) + (c.remapAnswer == fw::Answer::Yes ? "Yes" : ""));
        daventor_test::ProfileSandbox profile;
        profile.WriteProfile(c.profileText);
        CDaventorDoc doc;
        MakeLevels(doc);
        for (int i = 0; i < 4; ++i)
            editors_test::AddRow(doc, doc.Sources(), "CAM-" + std::to_string(i + 1), i + 1);
        CPanel& desk = *doc.AddPanel();
        desk.name = "DESK";
        desk.model = "Ivrel";
        desk.keyType[0] = desk.keyType[1] = kSourceKey;
        desk.keyValue2[0] = 1; // CAM-2
        desk.keyValue2[1] = 3; // CAM-4
        desk.sourceScrollMin = 0;
        desk.sourceScrollMax = 3;
        CFrame& router = *doc.AddFrame();
        router.m_name = "RTR-1";
        router.m_localPanelType = 23; // Ivrel
        router.m_localPanel.model = "Ivrel";
        router.m_localPanel.keyType[0] = kSourceKey;
        router.m_localPanel.keyValue2[0] = 2;    // CAM-3
        router.m_localPanel.sourceScrollMax = 3; // "Source Step Max" on CAM-4, past the end once CAM-1 goes
        // A frame without a keyed local panel is not asked about.
        CFrame& plain = *doc.AddFrame();
        plain.m_localPanelType = 37;
        plain.m_localPanel.model = "Ivrel";
        plain.m_localPanel.sourceScrollMax = 3;
        const bool renamed = std::string(c.lines).find("now name") != std::string::npos;
        const std::string text =
            std::string(renamed
                            ? "These refer to sources by their row, and those rows will hold other sources or none:\n"
                            : "These change with the source table:\n") +
            c.lines +
            (renamed ? "\nOK removes the references to rows that are gone or moves them as each line says, and "
                       "leaves the others naming the sources their rows will hold; Cancel goes back to the editor with "
                       "nothing changed."
                     : "\nOK makes those changes; Cancel goes back to the editor with nothing changed.");

        SourceTableEditor editor(doc);
        editor.Open();
        editor.Delete(0); // CAM-1
        daventor_test::ScriptedPrompter prompts;
        if (c.remapAnswer != fw::Answer::Cancel) prompts.ExpectContaining("re-ordered", c.remapAnswer);
        prompts.Expect(text, fw::Answer::Cancel);
        EXPECT_EQ(editor.RemapAfterReorder(), 0);
        EXPECT_EQ(desk.keyValue2[0], 1);
        EXPECT_EQ(desk.keyType[1], kSourceKey);
        EXPECT_EQ(desk.keyValue2[1], 3);
        EXPECT_EQ(desk.sourceScrollMax, 3);
        EXPECT_EQ(router.m_localPanel.keyValue2[0], 2);
        EXPECT_EQ(router.m_localPanel.sourceScrollMax, 3);

        if (c.remapAnswer != fw::Answer::Cancel) prompts.ExpectContaining("re-ordered", c.remapAnswer);
        prompts.Expect(text, fw::Answer::Ok);
        EXPECT_EQ(editor.RemapAfterReorder(), 1);
        EXPECT_EQ(desk.keyType[0], kSourceKey);
        EXPECT_EQ(desk.keyValue2[0], c.key0);
        EXPECT_EQ(desk.keyType[1], c.key1Type);
        EXPECT_EQ(desk.keyValue2[1], c.key1);
        EXPECT_EQ(desk.sourceScrollMin, c.stepMin);
        EXPECT_EQ(desk.sourceScrollMax, c.stepMax);
        EXPECT_EQ(router.m_localPanel.keyType[0], kSourceKey);
        EXPECT_EQ(router.m_localPanel.keyValue2[0], c.localKey);
        EXPECT_EQ(router.m_localPanel.sourceScrollMin, 0);
        EXPECT_EQ(router.m_localPanel.sourceScrollMax, 2);
        EXPECT_EQ(plain.m_localPanel.sourceScrollMax, 3);
    }
}

// A panel without a name is named in the question by its address, or by its place in the list while it has none.
TEST(SourceTableQuestion, UnnamedPanelsAreKnownByAddressOrPlace)
{
    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
    MakeLevels(doc);
    for (int i = 0; i < 2; ++i)
        editors_test::AddRow(doc, doc.Sources(), "CAM-" + std::to_string(i + 1), i + 1);
    for (int address : {-1, 0x1C}) {
        CPanel& panel = *doc.AddPanel();
        panel.model = "Ivrel";
        panel.address = address;
        panel.keyType[0] = 7; // a source key on CAM-2
        panel.keyValue2[0] = 1;
    }
    model::TableChange change;
    change.to = {-1, 0}; // CAM-1 goes, CAM-2 moves up
    change.newCount = 1;
    const model::ReferenceHolders holders = panels::PanelReferences(doc, change, false, false);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].subject, "Panel 1");
    EXPECT_EQ(holders[1].subject, "Panel at address 1C");
}

// An E-series key's value word packs the row with other fields. Without the panels' renumbering (the setting
// off, or No) it keeps its row number: the question names the panel when such a key would name another source or
// none, and OK drops only what would lie past the table, keeping the word's other fields. With it (Yes) the row
// inside the word follows its source, so a TamselE's keys on CAM-3 and CAM-4 still show CAM-3 and CAM-4, and only
// the key on the source that goes is dropped.
TEST(SourceTableQuestion, ESeriesKeysKeepTheirNumbersOrFollowTheirSources)
{
    constexpr int kSource = 10, kAllSourcesScroll = 43, kNextSourcePreset = 52, kDestination = 11;
    using Keys = std::vector<std::pair<int, int>>; // function code, value word
    const Keys keyed = {
        {kSource, 1 | 2 << 13},      // CAM-2 on sub-panel 3
        {kSource, 3},                // CAM-4: past the end once CAM-1 goes
        {kAllSourcesScroll, 0},      // all sources: no row
        {kAllSourcesScroll, 4},      // CAM-4 through the list's first entry
        {kDestination, 3},           // a destination row stays as it is
        {kNextSourcePreset, 3 << 3}, // limit CAM-4
    };
    const Keys lcdKeyed = {{kSource, 0}, {kSource, 2}, {kSource, 3}}; // CAM-1, CAM-3, CAM-4
    const Keys kept = {{kSource, 1 | 2 << 13},     {0, 0}, {kAllSourcesScroll, 0}, {0, 1}, {kDestination, 3},
                       {kNextSourcePreset, 3 << 3}};
    const char* const kKeptLines = "These refer to sources by their row, and those rows will hold other sources or "
                                   "none:\n"
                                   "  Panel EDESK loses 2 keys; 2 keys now name other sources (of 4)\n"
                                   "  Panel ELCD loses 1 key; 2 keys now name other sources (of 3)\n"
                                   "\nOK removes the references to rows that are gone and leaves the others naming the "
                                   "sources their rows will hold; Cancel goes back to the editor with nothing changed.";
    struct Case
    {
        const char* profileText;
        fw::Answer remapAnswer; // Cancel: not asked
        const char* text;
        Keys desk, lcd; // after OK
    };
    const char* const kRemap = "[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n";
    const Case cases[] = {
        {"[Default]\nAllow Panel Remap=0\nLock Name Changes=0\n",
         fw::Answer::Cancel,
         kKeptLines,
         kept,
         {{kSource, 0}, {kSource, 2}, {0, 0}}},
        {kRemap, fw::Answer::No, kKeptLines, kept, {{kSource, 0}, {kSource, 2}, {0, 0}}},
        {kRemap,
         fw::Answer::Yes,
         "These refer to sources that are no longer in the table:\n"
         "  Panel ELCD loses 1 key (of 3)\n"
         "\nOK removes those references; Cancel goes back to the editor with nothing changed.",
         {{kSource, 0 | 2 << 13},
          {kSource, 2},
          {kAllSourcesScroll, 0},
          {kAllSourcesScroll, 3},
          {kDestination, 3},
          {kNextSourcePreset, 2 << 3}},
         {{0, 0}, {kSource, 1}, {kSource, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profileText) + (c.remapAnswer == fw::Answer::Yes ? "Yes" : ""));
        daventor_test::ProfileSandbox profile;
        profile.WriteProfile(c.profileText);
        CDaventorDoc doc;
        MakeLevels(doc);
        for (int i = 0; i < 4; ++i)
            editors_test::AddRow(doc, doc.Sources(), "CAM-" + std::to_string(i + 1), i + 1);
        auto addPanel = [&](const char* name, const char* model, int typeCode, const Keys& keys) -> CPanel& {
            CPanel& panel = *doc.AddPanel();
            panel.name = name;
            panel.model = model;
            panel.typeCode = typeCode;
            for (size_t k = 0; k < keys.size(); ++k) {
                panel.keyType[k] = keys[k].first;
                panel.keyValue[k] = keys[k].second;
            }
            return panel;
        };
        CPanel& desk = addPanel("EDESK", "JastelE", panel_type::kJastelE, keyed);
        CPanel& lcd = addPanel("ELCD", "TamselE", panel_type::kTamselE, lcdKeyed);
        auto expectKeys = [](const CPanel& panel, const Keys& keys) {
            for (size_t k = 0; k < keys.size(); ++k) {
                EXPECT_EQ(panel.keyType[k], keys[k].first) << panel.name << " " << k;
                EXPECT_EQ(panel.keyValue[k], keys[k].second) << panel.name << " " << k;
            }
        };

        SourceTableEditor editor(doc);
        editor.Open();
        editor.Delete(0); // CAM-1
        daventor_test::ScriptedPrompter prompts;
        if (c.remapAnswer != fw::Answer::Cancel) prompts.ExpectContaining("re-ordered", c.remapAnswer);
        prompts.Expect(c.text, fw::Answer::Cancel);
        EXPECT_EQ(editor.RemapAfterReorder(), 0);
        expectKeys(desk, keyed);
        expectKeys(lcd, lcdKeyed);

        if (c.remapAnswer != fw::Answer::Cancel) prompts.ExpectContaining("re-ordered", c.remapAnswer);
        prompts.Expect(c.text, fw::Answer::Ok);
        EXPECT_EQ(editor.RemapAfterReorder(), 1);
        expectKeys(desk, c.desk);
        expectKeys(lcd, c.lcd);
    }
}

// The document's exported names without the line that starts with `line`; empty when there is no such line.
std::string NamesFileWithout(CDaventorDoc& doc, const std::string& line)
{
    std::string file = compile::csv::ExportNamesText(doc, {true, true, false, false, false});
    const size_t first = file.find(line);
    if (first == std::string::npos) return {};
    return file.erase(first, file.find('\n', first) + 1 - first);
}

// Levels, CAM-1..CAM-4 and MON-1..MON-4.
void AddCamerasAndMonitors(CDaventorDoc& doc)
{
    MakeLevels(doc);
    for (int i = 0; i < 4; ++i) {
        editors_test::AddRow(doc, doc.Sources(), "CAM-" + std::to_string(i + 1), i + 1);
        editors_test::AddRow(doc, doc.Destinations(), "MON-" + std::to_string(i + 1), i + 1);
    }
}

// RTR-1's Ivrel local panel with a key on row 2 and a step range on rows 1 to 3 of the sources or destinations.
CPanel& LocalPanelOnRows(CDaventorDoc& doc, bool sources)
{
    CPanel& local = editors_test::AddIvrelLocalPanel(doc, "RTR-1");
    local.keyType[0] = sources ? 7 : 3; // a source or destination key, its row in the second value
    local.keyValue2[0] = 2;
    (sources ? local.sourceScrollMin : local.destinationScrollMin) = 1;
    (sources ? local.sourceScrollMax : local.destinationScrollMax) = 3;
    return local;
}

// CAM-1 or MON-1 goes: through a names file that lacks its line, or deleted in its table editor.
class FirstRowGoes
{
public:
    FirstRowGoes(CDaventorDoc& doc, bool sources, bool namesImport, daventor_test::ScriptedPrompter& prompts)
        : m_doc(doc), m_sources(sources), m_namesImport(namesImport),
          m_file(NamesFileWithout(doc, sources ? "SRC,CAM-1," : "DST,MON-1,")), m_sourceEditor(doc),
          m_destinationEditor(doc)
    {
        m_sourceEditor.Open();
        m_destinationEditor.Open();
        if (sources) {
            m_sourceEditor.Delete(0);
        } else if (!namesImport) {
            prompts.ExpectContaining("route status", fw::Answer::Yes);
            m_destinationEditor.Delete(0);
        }
    }
    bool HasFile() const { return !m_file.empty(); }
    // 1 when the change is made, 0 when its question was cancelled.
    int Apply()
    {
        if (m_namesImport) {
            // As the application counts them: the panels, then the special interfaces.
            const ReferenceCounter panels = [](CDaventorDoc& d, const TableChange& tc, bool apply) {
                ReferenceHolders holders = panels::PanelReferences(d, tc, false, apply);
                const ReferenceHolders interfaces = frames::InterfaceReferences(d, tc, false, apply);
                holders.insert(holders.end(), interfaces.begin(), interfaces.end());
                return holders;
            };
            return compile::csv::ImportNamesText(m_doc, m_file, panels).cancelled ? 0 : 1;
        }
        return m_sources ? m_sourceEditor.RemapAfterReorder() : m_destinationEditor.RemapAfterReorder();
    }

private:
    CDaventorDoc& m_doc;
    bool m_sources, m_namesImport;
    std::string m_file;
    SourceTableEditor m_sourceEditor;
    DestinationTableEditor m_destinationEditor;
};

// Each line of the question says what it counts, kind by kind: a TamselE made by New has no keys but eight
// joysticks and eight sub-panel default destinations, and one destination key beside them is one key, not 17
// references. An Ivrel counts the default destinations its page shows: the first sub-panel's until a key serves
// another.
TEST(PanelQuestionLines, NameWhatTheyCount)
{
    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
    AddCamerasAndMonitors(doc);
    const epanels::NewPanelTables tables = epanels::NewPanelTables::Of(&doc);
    for (const char* name : {"EMPTY3", "DESK"}) {
        CPanel& panel = *doc.AddPanel();
        panel.name = name;
        panel.model = "TamselE";
        panel.typeCode = panel_type::kTamselE;
        ASSERT_TRUE(epanels::InitNewEPanel(panel.model, panel, tables, fw::Profile::Default()));
    }
    CPanel& desk = *doc.Panels()[1];
    desk.keyType[0] = 11; // "Destination" on MON-1
    desk.keyValue[0] = 0;
    for (const char* name : {"IVR1", "IVR8"}) {
        CPanel& panel = *doc.AddPanel();
        panel.name = name;
        panel.model = "Ivrel";
        panel.typeCode = panel_type::kIvrel;
        panel.keyCount = 29;
        panel.subpanelDestination = {0, 1, 2, 3, 0, 1, 2, 3};
        panel.destinationScrollMin = 2;
        panel.destinationScrollMax = panel.sourceScrollMax = 3;
        panel.sourceScrollMin = 2;
    }
    doc.Panels()[3]->keyType[28] = 79; // "Sub-Panel 2 Undo Take"

    // The names import swaps the first two rows of either table; the panels keep their numbers.
    model::TableChange change;
    change.to = {1, 0, 2, 3};
    change.newCount = 4;
    change.sources = true;
    const std::string sources = ReferenceQuestion(panels::PanelReferences(doc, change, false, false), "goes back");
    EXPECT_NE(sources.find("  Panel EMPTY3: 6 joysticks now name other sources (of 8)\n"), std::string::npos)
        << sources;
    change.sources = false;
    const std::string destinations = ReferenceQuestion(panels::PanelReferences(doc, change, false, false), "goes back");
    EXPECT_NE(destinations.find("  Panel DESK: 1 key, 6 default destinations, 8 joysticks now name other destinations "
                                "(of 1 key, 8 default destinations, 8 joysticks)\n"),
              std::string::npos)
        << destinations;
    EXPECT_NE(destinations.find("  Panel IVR1: 1 default destination now names another destination (of 2 step limits, "
                                "1 default destination)\n"
                                "  Panel IVR8: 4 default destinations now name other destinations (of 2 step limits, 8 "
                                "default destinations)\n"),
              std::string::npos)
        << destinations;
}

// An E-series joystick, a take-key display window in "Implied Destination" mode and each entry of a scroll key's
// list hold plain rows that keep their numbers, like the panel's keys: the question of the editors and of the names
// import names the panel when one would name another row or none, and OK drops what would lie past the table as the
// drop settings say (and the question with them: a display window always takes the default row); a scroll list keeps
// its length. A disabled joystick, a joystick on no row, a display that is off and an IvrelE display are no
// references, nor is a scroll list of the other table.
TEST(ESeriesPanelRows, JoysticksDisplaysAndScrollListsAreAskedAboutAndDropped)
{
    struct Case
    {
        bool sources;
        bool namesImport;
        const char* dropSettings;
        const char* panelLine;
        std::array<int, 4> joystickRows; // of the changed table's kind, after OK
        std::array<int, 3> displayRows;  // after OK
        const char* scrollList;          // after OK
    };
    const Case cases[] = {
        {true,
         false,
         "",
         "  Panel EMORV loses 1 joystick; 1 joystick now names another source (of 2)\n"
         "  Panel EJAST loses 1 scroll list entry; 2 scroll list entries now name other sources (of 3)\n",
         {1, -1, 3, -1},
         {1, 3, 3},
         "002001FFFFFFFFFFFFFFFFFF"},
        {true,
         true,
         "",
         "  Panel EMORV loses 1 joystick; 1 joystick now names another source (of 2)\n"
         "  Panel EJAST loses 1 scroll list entry; 2 scroll list entries now name other sources (of 3)\n",
         {1, -1, 3, -1},
         {1, 3, 3},
         "002001FFFFFFFFFFFFFFFFFF"},
        {false,
         false,
         "Remap Keys Remove=0\nRemap Keys Default=-1\n",
         "  Panel EMORV: 1 joystick, 1 display window take the last destination; 1 joystick, 1 display window now "
         "name other destinations (of 2 joysticks, 2 display windows)\n"
         "  Panel EJAST: 1 scroll list entry takes the last destination; 2 scroll list entries now name other "
         "destinations (of 3)\n",
         {1, 2, 3, -1},
         {1, 2, 3},
         "002003001FFFFFFFFFFFFFFF"},
        {false,
         true,
         "Remap Keys Remove=0\nRemap Keys Default=-1\n",
         "  Panel EMORV: 1 joystick, 1 display window take the last destination; 1 joystick, 1 display window now "
         "name other destinations (of 2 joysticks, 2 display windows)\n"
         "  Panel EJAST: 1 scroll list entry takes the last destination; 2 scroll list entries now name other "
         "destinations (of 3)\n",
         {1, 2, 3, -1},
         {1, 2, 3},
         "002003001FFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases) {
        const std::string profileText =
            std::string("[Default]\nAllow Panel Remap=0\nLock Name Changes=0\n") + c.dropSettings;
        SCOPED_TRACE(std::string(c.sources ? "sources" : "destinations") + (c.namesImport ? ", names import" : ""));
        daventor_test::ProfileSandbox profile;
        profile.WriteProfile(profileText);
        CDaventorDoc doc;
        AddCamerasAndMonitors(doc);
        CPanel& panel = *doc.AddPanel();
        panel.name = "EMORV";
        panel.model = "MorvelE";
        panel.typeCode = panel_type::kMorvelE;
        panel.jsMode = {1, 2, 0, 1, 0, 0, 0, 0}; // the third disabled
        panel.jsSrc = panel.jsDest = {1, 3, 3, -1, 0, 0, 0, 0};
        panel.subpanelDestination.fill(-1); // sub-panel defaults are asked about beside
        panel.displayCount = 8;
        panel.displays[0] = {6, 1, 0}; // MON-2, which MON-3 takes
        panel.displays[1] = {6, 3, 0}; // MON-4: past the end once MON-1 goes
        panel.displays[2] = {0, 3, 0}; // off
        const CPanel before = panel;
        // IvrelE displays keep a sub-panel where the others keep a destination: not a row, whatever their mode.
        CPanel& subPanels = *doc.AddPanel();
        subPanels.name = "EIVREL";
        subPanels.model = "IvrelE";
        subPanels.typeCode = panel_type::kIvrelE;
        subPanels.subpanelDestination.fill(-1);
        subPanels.displayCount = 2;
        subPanels.displays[0] = {1, 3, 0};
        subPanels.displays[1] = {6, 3, 0};
        CPanel& jastel = editors_test::AddPanelOf(doc, "EJAST", "JastelE", panel_type::kJastelE);
        const std::string list = "002004001FFFFFFFFFFFFFFF"; // X-2, X-4 (past the end once X-1 goes), X-1
        jastel.keyType[0] = c.sources ? 72 : 71;
        jastel.keyType[1] = c.sources ? 71 : 72;
        jastel.keyText[0] = jastel.keyText[1] = list;

        const char* rows = c.sources ? "sources" : "destinations";
        const std::string text =
            std::string("These refer to ") + rows + " by their row, and those rows will hold other " + rows +
            " or none:\n" + c.panelLine +
            (c.sources ? "\nOK removes the references to rows that are gone"
                       : "\nOK moves the references to rows that are gone as each line says") +
            " and leaves the others naming the " + rows + " their rows will hold; Cancel " +
            (c.namesImport ? "leaves the document as it was." : "goes back to the editor with nothing changed.");
        daventor_test::ScriptedPrompter prompts;
        FirstRowGoes removal(doc, c.sources, c.namesImport, prompts);
        ASSERT_TRUE(removal.HasFile());
        auto change = [&] { return removal.Apply(); };

        prompts.Expect(text, fw::Answer::Cancel);
        EXPECT_EQ(change(), 0);
        EXPECT_EQ(panel.jsSrc, before.jsSrc);
        EXPECT_EQ(panel.jsDest, before.jsDest);
        EXPECT_EQ(panel.displays, before.displays);
        EXPECT_EQ(jastel.keyText[0], list);

        prompts.Expect(text, fw::Answer::Ok);
        EXPECT_EQ(change(), 1);
        const std::array<int, 8>& changed = c.sources ? panel.jsSrc : panel.jsDest;
        const std::array<int, 8>& other = c.sources ? panel.jsDest : panel.jsSrc;
        for (size_t j = 0; j < 4; ++j)
            EXPECT_EQ(changed[j], c.joystickRows[j]) << j;
        EXPECT_EQ(other, c.sources ? before.jsDest : before.jsSrc);
        for (size_t d = 0; d < 3; ++d)
            EXPECT_EQ(panel.displays[d].destination, c.displayRows[d]) << d;
        EXPECT_EQ(panel.displays[1].mode, 6);
        EXPECT_EQ(panel.jsMode, before.jsMode);
        EXPECT_EQ(subPanels.displays[0].destination, 3);
        EXPECT_EQ(subPanels.displays[1].destination, 3);
        EXPECT_EQ(jastel.keyText[0], c.scrollList);
        EXPECT_EQ(jastel.keyText[1], list);
    }
}

// A panel's sub-panel default destinations (a local panel's too), a classic joystick that routes and an E-series
// "Pre-defined Destination" preview bus name rows as its keys do, and so do the interfaces kept as panel records: a
// Tremmet status display's windows, a serial panel interface's default destinations and joystick. The question names
// the panel or interface when one would name another row or none, and OK drops what would lie past the table, even
// on a panel that loses nothing else: with these drop settings each takes the last row, and the question says so.
// An Ivrel local panel is asked about for the one default destination its page shows while no key serves another
// sub-panel; the others, like what a Tremmet's pages do not show, are still never left past the table. With the
// panels' renumbering all of them follow their rows. A disabled joystick routes nothing.
TEST(PanelDefaultRows, SubPanelDefaultsJoystickAndPreviewBusAreAskedAboutAndDropped)
{
    struct Case
    {
        bool sources;
        bool namesImport;
        bool remap;
        std::vector<std::string> lines;
        // DESK's and QUIL's sub-panel defaults 0 and 1 (destinations) or joystick sources 0 and 1
        std::array<int, 2> desk, serial;
        int deskJoystickDestination, serialJoystickDestination;
        int standbyRow;           // STBY's sub-panel default 0 (destinations) or disabled joystick source 0
        std::array<int, 2> local; // the local panels' sub-panel defaults 0 and 1
        std::array<int, 2> ivrel;
        int eSubPanel, ePreview;
        std::array<int, 2> windows; // the Tremmet's windows 1 and 2
    };
    // Through the names import or without the renumbering, every panel keeps its numbers.
    const std::vector<std::string> keptSources = {
        "  Panel DESK: 4 joystick sources take the last source; 4 joystick sources now name other sources (of 8)\n",
        "  Local panel of RTR-2: 2 step limits now name other sources (of 2)\n",
        "  Serial panel interface QUIL: 4 joystick sources take the last source; 4 joystick sources now name other "
        "sources (of 8)\n"};
    const std::vector<std::string> keptDestinations = {
        "  Panel DESK: 4 default destinations, 1 joystick destination take the last destination; 4 default "
        "destinations now name other destinations (of 8 default destinations, 1 joystick destination)\n",
        "  Panel STBY: 8 default destinations now name other destinations (of 8)\n",
        "  Panel EMORV: 1 preview bus takes the last destination; 8 default destinations now name other "
        "destinations (of 8 default destinations, 1 preview bus)\n",
        "  Local panel of RTR-1: 4 default destinations take the last destination; 4 default destinations now name "
        "other destinations (of 8)\n",
        "  Local panel of RTR-2: 2 step limits, 1 default destination now name other destinations (of 2 step "
        "limits, 1 default destination)\n",
        "  Status display TREM: 6 display windows take the last destination; 6 display windows now name other "
        "destinations (of 12)\n",
        "  Serial panel interface QUIL: 4 default destinations take the last destination; 4 default destinations, 1 "
        "joystick destination now name other destinations (of 8 default destinations, 1 joystick destination)\n"};
    const Case cases[] = {
        {true, false, false, keptSources, {0, 2}, {0, 2}, 3, 0, 3, {0, 3}, {0, 3}, 1, 3, {0, 3}},
        {true, true, false, keptSources, {0, 2}, {0, 2}, 3, 0, 3, {0, 3}, {0, 3}, 1, 3, {0, 3}},
        {true,
         false,
         true,
         {"  Panel DESK: 4 joystick sources take the last source (of 8)\n",
          "  Serial panel interface QUIL: 4 joystick sources take the last source (of 8)\n"},
         {2, 2},
         {2, 2},
         3,
         0,
         2,
         {0, 3},
         {0, 3},
         1,
         3,
         {0, 3}},
        {false, false, false, keptDestinations, {0, 2}, {0, 2}, 2, 0, 2, {0, 2}, {0, 2}, 1, 2, {0, 2}},
        {false, true, false, keptDestinations, {0, 2}, {0, 2}, 2, 0, 2, {0, 2}, {0, 2}, 1, 2, {0, 2}},
        {false,
         false,
         true,
         {"  Panel DESK: 4 default destinations take the last destination (of 8 default destinations, 1 joystick "
          "destination)\n",
          "  Local panel of RTR-1: 4 default destinations take the last destination (of 8)\n",
          "  Local panel of RTR-2: 1 default destination takes the last destination (of 2 step limits, 1 default "
          "destination)\n",
          "  Status display TREM: 6 display windows take the last destination (of 12)\n",
          "  Serial panel interface QUIL: 4 default destinations, 1 joystick destination take the last destination "
          "(of 8 default destinations, 1 joystick destination)\n"},
         {2, 2},
         {2, 2},
         2,
         2,
         1,
         {2, 2},
         {2, 2},
         0,
         2,
         {2, 2}},
    };
    for (const Case& c : cases) {
        const std::string profileText = std::string("[Default]\nAllow Panel Remap=") + (c.remap ? "1" : "0") +
                                        "\nLock Name Changes=0\nRemap Keys Remove=0\nRemap Keys Default=-1\n";
        SCOPED_TRACE(std::string(c.sources ? "sources" : "destinations") + (c.namesImport ? ", names import" : "") +
                     (c.remap ? ", renumbered" : ""));
        daventor_test::ProfileSandbox profile;
        profile.WriteProfile(profileText);
        CDaventorDoc doc;
        AddCamerasAndMonitors(doc);
        // Rows 0 and 3 alternate: row 0 is the one that goes, row 3 lies past the end afterwards.
        const std::array<int, 8> alternate = {0, 3, 0, 3, 0, 3, 0, 3};
        CPanel& desk = *doc.AddPanel();
        desk.name = "DESK";
        desk.model = "Brenik";
        desk.typeCode = panel_type::kBrenik;
        desk.subpanelDestination = alternate;
        desk.joystickMode = 1; // "Momentary"
        desk.joystickDestination = 3;
        desk.joystickSources = alternate;
        CPanel& standby = *doc.AddPanel();
        standby.name = "STBY";
        standby.model = "Brenik";
        standby.typeCode = panel_type::kBrenik;
        standby.subpanelDestination.fill(2);
        standby.joystickMode = 0; // "Disabled"
        standby.joystickDestination = 3;
        standby.joystickSources.fill(3);
        CPanel& epanel = *doc.AddPanel();
        epanel.name = "EMORV";
        epanel.model = "MorvelE";
        epanel.typeCode = panel_type::kMorvelE;
        epanel.subpanelDestination.fill(1);
        epanel.previewBusType = 2; // "Pre-defined Destination"
        epanel.previewBus = 3;
        // "Current Destination" keeps no row in the preview bus.
        CPanel& current = editors_test::AddPanelOf(doc, "ECUR", "MorvelE", panel_type::kMorvelE);
        current.previewBusType = 1;
        current.previewBus = 3;
        CFrame& router = *doc.AddFrame();
        router.m_name = "RTR-1";
        router.m_localPanelType = panel_type::kBrenikA;
        router.m_localPanel.model = "BrenikA";
        router.m_localPanel.subpanelDestination = alternate;
        router.m_localPanel.joystickMode = 1; // a local panel's joystick is never sent
        router.m_localPanel.joystickSources.fill(3);
        router.m_localPanel.joystickDestination = 3;
        // No key serves a sub-panel past the first: the page shows that one's default destination, and its step
        // range on.
        CFrame& ivrelRouter = *doc.AddFrame();
        ivrelRouter.m_name = "RTR-2";
        ivrelRouter.m_localPanelType = panel_type::kIvrel;
        CPanel& ivrel = ivrelRouter.m_localPanel;
        ivrel.model = "Ivrel";
        ivrel.keyCount = 29;
        ivrel.subpanelDestination = alternate;
        ivrel.sourceScrollMin = ivrel.destinationScrollMin = 1;
        ivrel.sourceScrollMax = ivrel.destinationScrollMax = 2;
        // Special interfaces kept as panel records, their joysticks on their Properties page.
        auto status = std::make_unique<CPanel>();
        status->name = "TREM";
        status->model = "Tremmet";
        status->typeCode = panel_type::kTremmet;
        for (size_t w = 0; w < 12; ++w)
            status->keyType[w] = alternate[w % 8];
        status->keyType[12] = 3; // window 1's level mask
        status->subpanelDestination = alternate;
        status->destinationScrollMax = status->sourceScrollMax = 3;
        CPanel& tremmet = *status;
        doc.AddSpecialInterface(std::move(status));
        auto serialPanel = std::make_unique<CPanel>();
        serialPanel->name = "QUIL";
        serialPanel->model = "Quillan";
        serialPanel->typeCode = panel_type::kDumb;
        serialPanel->subpanelDestination = alternate;
        serialPanel->joystickMode = 2; // "Permanent"
        serialPanel->joystickSources = alternate;
        CPanel& serial = *serialPanel;
        doc.AddSpecialInterface(std::move(serialPanel));
        const CPanel deskBefore = desk;
        const CPanel serialBefore = serial;
        const CPanel tremmetBefore = tremmet;
        const std::array<int, 8> localBefore = router.m_localPanel.subpanelDestination;

        const char* rows = c.sources ? "sources" : "destinations";
        const bool renamed = std::any_of(c.lines.begin(), c.lines.end(),
                                         [](const std::string& line) { return line.find("now name") != line.npos; });
        std::string text =
            std::string("These refer to ") + rows +
            (renamed ? std::string(" by their row, and those rows will hold other ") + rows + " or none:\n"
                     : std::string(" that are no longer in the table:\n"));
        for (const std::string& line : c.lines)
            text += line;
        // Each reference to a row that is gone takes the default row, the last.
        text += renamed ? std::string("\nOK moves the references to rows that are gone as each line says and leaves "
                                      "the others naming the ") +
                              rows + " their rows will hold; Cancel "
                        : std::string("\nOK moves those references as each line says; Cancel ");
        text += c.namesImport ? "leaves the document as it was." : "goes back to the editor with nothing changed.";
        daventor_test::ScriptedPrompter prompts;
        FirstRowGoes removal(doc, c.sources, c.namesImport, prompts);
        ASSERT_TRUE(removal.HasFile());
        auto change = [&](fw::Answer answer) {
            if (c.remap) prompts.ExpectContaining("re-ordered", fw::Answer::Yes);
            prompts.Expect(text, answer);
            return removal.Apply();
        };

        EXPECT_EQ(change(fw::Answer::Cancel), 0);
        EXPECT_EQ(desk.subpanelDestination, deskBefore.subpanelDestination);
        EXPECT_EQ(desk.joystickSources, deskBefore.joystickSources);
        EXPECT_EQ(desk.joystickDestination, 3);
        EXPECT_EQ(epanel.previewBus, 3);
        EXPECT_EQ(router.m_localPanel.subpanelDestination, localBefore);
        EXPECT_EQ(ivrel.subpanelDestination, alternate);
        EXPECT_EQ(tremmet.keyType, tremmetBefore.keyType);
        EXPECT_EQ(serial.subpanelDestination, alternate);
        EXPECT_EQ(serial.joystickSources, alternate);

        EXPECT_EQ(change(fw::Answer::Ok), 1);
        const std::array<int, 8>& deskRows = c.sources ? desk.joystickSources : desk.subpanelDestination;
        const std::array<int, 8>& serialRows = c.sources ? serial.joystickSources : serial.subpanelDestination;
        for (size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(deskRows[k], c.desk[k % 2]) << k;
            EXPECT_EQ(serialRows[k], c.serial[k % 2]) << k;
            EXPECT_EQ(router.m_localPanel.subpanelDestination[k], c.local[k % 2]) << k;
            EXPECT_EQ(ivrel.subpanelDestination[k], c.ivrel[k % 2]) << k;
            EXPECT_EQ(epanel.subpanelDestination[k], c.eSubPanel) << k;
        }
        for (size_t w = 0; w < 12; ++w)
            EXPECT_EQ(tremmet.keyType[w], c.windows[w % 2]) << w;
        EXPECT_EQ(tremmet.keyType[12], 3);
        EXPECT_EQ(c.sources ? desk.subpanelDestination : desk.joystickSources,
                  c.sources ? deskBefore.subpanelDestination : deskBefore.joystickSources);
        EXPECT_EQ(c.sources ? serial.subpanelDestination : serial.joystickSources, alternate);
        EXPECT_EQ(desk.joystickDestination, c.deskJoystickDestination);
        EXPECT_EQ(serial.joystickDestination, c.serialJoystickDestination);
        EXPECT_EQ(c.sources ? standby.joystickSources[0] : standby.subpanelDestination[0], c.standbyRow);
        EXPECT_EQ(epanel.previewBus, c.ePreview);
        EXPECT_EQ(epanel.previewBusType, 2);
        EXPECT_EQ(current.previewBus, 3);
        EXPECT_EQ(current.previewBusType, 1);
        EXPECT_EQ(router.m_localPanel.joystickDestination, 3);
        // What the Tremmet's pages do not show is not asked about, but follows or is brought into the table.
        EXPECT_EQ(tremmet.subpanelDestination[1], c.sources ? 3 : 2);
        EXPECT_EQ(tremmet.destinationScrollMax, c.sources ? 3 : 2);
        EXPECT_EQ(tremmet.sourceScrollMax, c.sources ? 2 : 3);
    }
}

// "Yes" to the remap question keeps every panel's look: when the first source or destination goes, each panel
// reference the question counts shows the same source or destination as before, E-series ones too (a TamselE's
// keys, whose value words pack the row; a JastelE scroll key's list; a MorvelE's joystick, take-key display window
// and preview bus), the keys of a Pelwin (on the Tevrin key page), a frame's local panel's key and step range, and
// the windows of a Tremmet status display in the special interface list; only a reference to the row that goes is
// dropped, as the drop settings say (a window takes the first row left). "No" keeps the numbers, which then show the
// next row along or none.
TEST(PanelsFollowTheirRows, YesKeepsWhatEveryPanelShows)
{
    struct Case
    {
        bool sources;
        fw::Answer answer;
        // What each reference below shows after OK: the TamselE's keys on rows 2, 3 and 0; the JastelE's scroll
        // list on rows 2, 3 and 0, in its order; the MorvelE's joystick on row 2, then (destinations) its display
        // window on row 2 and preview bus on row 3; the Pelwin's key on row 2; the local panel's key on row 2 and
        // its step range from row 1 to row 3; (destinations) the Tremmet's windows on rows 2, 0 and 3.
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {true,
         fw::Answer::Yes,
         {"CAM-3", "CAM-4", "none", "CAM-3", "CAM-4", "none", "CAM-3", "CAM-3", "CAM-3", "CAM-2", "CAM-4"}},
        {true,
         fw::Answer::No,
         {"CAM-4", "none", "CAM-2", "CAM-4", "CAM-2", "none", "CAM-4", "CAM-4", "CAM-4", "CAM-3", "CAM-4"}},
        {false,
         fw::Answer::Yes,
         {"MON-3", "MON-4", "none", "MON-3", "MON-4", "none", "MON-3", "MON-3", "MON-4", "MON-3", "MON-3", "MON-2",
          "MON-4", "MON-3", "MON-2", "MON-4"}},
        {false,
         fw::Answer::No,
         {"MON-4", "none", "MON-2", "MON-4", "MON-2", "none", "MON-4", "MON-4", "none", "MON-4", "MON-4", "MON-3",
          "MON-4", "MON-4", "MON-2", "MON-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sources ? "sources" : "destinations") +
                     (c.answer == fw::Answer::Yes ? ", Yes" : ", No"));
        daventor_test::ProfileSandbox profile;
        profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
        CDaventorDoc doc;
        doc.SetRouterVersion(10.0f);
        AddCamerasAndMonitors(doc);
        const std::string prefix = c.sources ? "CAM-" : "MON-";
        // Rows 0 to 2 of the changed table hold afterwards.
        auto name = [&](int row) { return row >= 0 && row < 3 ? prefix + std::to_string(row + 2) : "none"; };

        CPanel& lcd = editors_test::AddPanelOf(doc, "ELCD", "TamselE", panel_type::kTamselE);
        const int keyCode = c.sources ? 10 : 11; // "Source", "Destination": the row in the whole value word
        for (size_t k = 0; k < 3; ++k) {
            lcd.keyType[k] = keyCode;
            lcd.keyValue[k] = std::array{2, 3, 0}[k];
        }
        CPanel& jastel = editors_test::AddPanelOf(doc, "EJAST", "JastelE", panel_type::kJastelE);
        jastel.keyType[0] = c.sources ? 72 : 71; // "Source Scroll", "Destination Scroll": a list of rows plus one
        jastel.keyText[0] = "003004001FFFFFFFFFFFFFFF";
        CPanel& morvel = editors_test::AddPanelOf(doc, "EMORV", "MorvelE", panel_type::kMorvelE);
        morvel.jsMode[0] = 1;
        morvel.jsSrc[0] = morvel.jsDest[0] = 2;
        morvel.displayCount = 1;
        morvel.displays[0] = {6, 2, 0}; // "Implied Destination" on MON-3
        morvel.previewBusType = 2;      // "Pre-defined Destination" on MON-4
        morvel.previewBus = 3;
        CPanel& pelwin = editors_test::AddPanelOf(doc, "PELWIN", "Pelwin", panel_type::kTevrin);
        pelwin.keyCount = 44;
        pelwin.sourceScrollMin = pelwin.destinationScrollMin = 1; // a step range on
        pelwin.sourceScrollMax = pelwin.destinationScrollMax = 2;
        pelwin.keyType[0] = c.sources ? 32 : 34; // "Source Key", "Destination Key": the row in the second value
        pelwin.keyValue2[0] = 2;
        CPanel& local = LocalPanelOnRows(doc, c.sources);
        const int& stepMin = c.sources ? local.sourceScrollMin : local.destinationScrollMin;
        const int& stepMax = c.sources ? local.sourceScrollMax : local.destinationScrollMax;
        // A Tremmet's windows name destinations in its first key slots; its other references are not asked about.
        auto status = std::make_unique<CPanel>();
        status->name = "TREM";
        status->model = "Tremmet";
        status->typeCode = panel_type::kTremmet;
        status->address = 0x30;
        for (size_t w = 0; w < 12; ++w)
            status->keyType[w] = w < 3 ? std::array{2, 0, 3}[w] : 1;
        status->subpanelDestination.fill(1);
        status->destinationScrollMax = status->sourceScrollMax = 3;
        CPanel& tremmet = *status;
        doc.AddSpecialInterface(std::move(status));

        daventor_test::ScriptedPrompter prompts;
        FirstRowGoes removal(doc, c.sources, false, prompts);
        prompts.ExpectContaining("re-ordered", c.answer);
        // With Yes nothing but what named the row that goes changes what a panel shows.
        if (c.answer == fw::Answer::Yes)
            prompts.Expect(std::string("These refer to ") + (c.sources ? "sources" : "destinations") +
                               " that are no longer in the table:\n"
                               "  Panel ELCD loses 1 key (of 3)\n"
                               "  Panel EJAST loses 1 scroll list entry (of 3)\n" +
                               (c.sources ? "\nOK removes those references; "
                                          : "  Status display TREM: 1 display window takes the first remaining "
                                            "destination (of 12)\n"
                                            "\nOK removes those references or moves them as each line says; ") +
                               "Cancel goes back to the editor with nothing changed.",
                           fw::Answer::Ok);
        else
            prompts.ExpectAny(fw::Answer::Ok);
        ASSERT_EQ(removal.Apply(), 1);

        std::vector<std::string> shown;
        for (size_t k = 0; k < 3; ++k)
            shown.push_back(lcd.keyType[k] == keyCode ? name(lcd.keyValue[k]) : "none");
        // The list keeps its length: what leaves it leaves "FFF" at its end.
        ASSERT_EQ(jastel.keyText[0].size(), 24u);
        EXPECT_EQ(jastel.keyText[0].substr(9), "FFFFFFFFFFFFFFF");
        for (size_t e = 0; e < 3; ++e) {
            const int entry = std::stoi(jastel.keyText[0].substr(3 * e, 3), nullptr, 16);
            shown.push_back(entry != 0xFFF ? name(entry - 1) : "none");
        }
        shown.push_back(name(c.sources ? morvel.jsSrc[0] : morvel.jsDest[0]));
        if (!c.sources) {
            shown.push_back(name(morvel.displays[0].destination));
            shown.push_back(morvel.previewBusType == 2 ? name(morvel.previewBus) : "none");
        }
        shown.push_back(pelwin.keyType[0] != 0 ? name(pelwin.keyValue2[0]) : "none");
        shown.push_back(local.keyType[0] != 0 ? name(local.keyValue2[0]) : "none");
        shown.push_back(name(stepMin));
        shown.push_back(name(stepMax));
        if (!c.sources)
            for (size_t w = 0; w < 3; ++w)
                shown.push_back(name(tremmet.keyType[w]));
        EXPECT_EQ(shown, c.shown);
        // The other table's references are left as they were.
        EXPECT_EQ(c.sources ? morvel.jsDest[0] : morvel.jsSrc[0], 2);
        // What the Tremmet's pages do not show follows too, and is never left past the table.
        EXPECT_EQ(c.sources ? tremmet.subpanelDestination[0] : tremmet.sourceScrollMax, c.sources ? 1 : 3);
        EXPECT_EQ(c.sources ? tremmet.sourceScrollMax : tremmet.destinationScrollMax, 2);
        EXPECT_EQ(tremmet.subpanelDestination[7], c.sources || c.answer == fw::Answer::No ? 1 : 0);
    }
}

// A BrenikA Dest/Source key holds a source and, 22 slots on, a destination: each half follows its own table on Yes,
// keeps its number on No or a names import, and is counted as a key; a key whose half is lost is cleared. A frame's
// BrenikA local panel is sent all 22 keys whatever count its record keeps.
TEST(BrenikAPanelRows, DestSourceKeysFollowBothHalves)
{
    struct Case
    {
        bool sources;
        fw::Answer answer;              // Ok: a names import
        const char* line;               // what the question says of each panel, after its subject
        std::array<int, 3> types, rows; // keys 0 to 2 after OK: their type and the changed table's half
    };
    constexpr int kDestSource = 7;
    const Case cases[] = {
        {true, fw::Answer::Yes, " loses 1 key (of 3)\n", {7, 0, 7}, {1, 0, 2}},
        {true, fw::Answer::No, " loses 1 key; 2 keys now name other sources (of 3)\n", {7, 7, 0}, {2, 0, 0}},
        {true, fw::Answer::Ok, " loses 1 key; 2 keys now name other sources (of 3)\n", {7, 7, 0}, {2, 0, 0}},
        {false, fw::Answer::Yes, " loses 1 key (of 3)\n", {7, 0, 7}, {1, 0, 2}},
        {false, fw::Answer::No, " loses 1 key; 2 keys now name other destinations (of 3)\n", {7, 7, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        const bool namesImport = c.answer == fw::Answer::Ok;
        SCOPED_TRACE(std::string(c.sources ? "sources" : "destinations") + (namesImport ? ", names import"
                                                                            : c.answer == fw::Answer::Yes ? ", Yes"
                                                                                                          : ", No"));
        daventor_test::ProfileSandbox profile;
        profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
        CDaventorDoc doc;
        AddCamerasAndMonitors(doc);
        CPanel& desk = editors_test::AddPanelOf(doc, "BRK", "BrenikA", panel_type::kBrenikA);
        desk.keyCount = 22;
        CFrame& router = *doc.AddFrame();
        router.m_name = "RTR-1";
        router.m_localPanelType = panel_type::kBrenikA;
        CPanel& local = router.m_localPanel;
        local.model = "BrenikA";
        local.subpanelDestination.fill(-1);
        // Key k on row 2, 0 and 3 of both tables: row 0 goes, row 3 lies past the end afterwards.
        const std::array<int, 3> stored = {2, 0, 3};
        for (CPanel* panel : {&desk, &local})
            for (size_t k = 0; k < 3; ++k) {
                panel->keyType[k] = kDestSource;
                panel->keyValue[k] = panel->keyValue[22 + k] = stored[k];
            }

        daventor_test::ScriptedPrompter prompts;
        FirstRowGoes removal(doc, c.sources, namesImport, prompts);
        ASSERT_TRUE(removal.HasFile());
        if (!namesImport) prompts.ExpectContaining("re-ordered", c.answer);
        const std::string rows = c.sources ? "sources" : "destinations";
        const bool renamed = c.answer != fw::Answer::Yes;
        prompts.Expect(
            (renamed
                 ? "These refer to " + rows + " by their row, and those rows will hold other " + rows + " or none:\n"
                 : "These refer to " + rows + " that are no longer in the table:\n") +
                "  Panel BRK" + c.line + "  Local panel of RTR-1" + c.line +
                (renamed ? "\nOK removes the references to rows that are gone and leaves the others "
                           "naming the " +
                               rows + " their rows will hold; Cancel "
                         : std::string("\nOK removes those references; Cancel ")) +
                (namesImport ? "leaves the document as it was." : "goes back to the editor with nothing changed."),
            fw::Answer::Ok);
        ASSERT_EQ(removal.Apply(), 1);

        for (const CPanel* panel : {&desk, &local})
            for (size_t k = 0; k < 3; ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(panel->keyType[k], c.types[k]);
                if (c.types[k] == 0) continue;
                EXPECT_EQ(panel->keyValue[c.sources ? k : 22 + k], c.rows[k]);
                // The other table's half is left as it was.
                EXPECT_EQ(panel->keyValue[c.sources ? 22 + k : k], stored[k]);
            }
    }
}

// The remap question is asked in both editors alike whenever the document holds what its answer decides. A frame's
// keyed local panel is asked about as a panel is, with no panel, special interface or salvo beside it: Yes keeps its
// keys and step range on their records and asks nothing more, No keeps their numbers and the question names it.
TEST(RemapQuestion, IsAskedForLocalPanelsAndNotForSalvosAlone)
{
    struct Case
    {
        bool sources;
        fw::Answer answer;
        int key, stepMin, stepMax; // after CAM-1 or MON-1 goes, from row 2 and rows 1 to 3
    };
    const Case cases[] = {
        {true, fw::Answer::Yes, 1, 0, 2},
        {true, fw::Answer::No, 2, 1, 2},
        {false, fw::Answer::Yes, 1, 0, 2},
        {false, fw::Answer::No, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sources ? "sources" : "destinations") +
                     (c.answer == fw::Answer::Yes ? ", Yes" : ", No"));
        daventor_test::ProfileSandbox profile;
        profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
        CDaventorDoc doc;
        AddCamerasAndMonitors(doc);
        CPanel& local = LocalPanelOnRows(doc, c.sources);
        const int& stepMin = c.sources ? local.sourceScrollMin : local.destinationScrollMin;
        const int& stepMax = c.sources ? local.sourceScrollMax : local.destinationScrollMax;

        SourceTableEditor sources(doc);
        DestinationTableEditor destinations(doc);
        TableEditorBase& editor = c.sources ? static_cast<TableEditorBase&>(sources) : destinations;
        editor.Open();
        editor.Delete(0);
        daventor_test::ScriptedPrompter prompts;
        prompts.ExpectContaining("re-ordered", c.answer);
        // Following its records the local panel loses nothing; keeping its numbers it names other rows.
        if (c.answer == fw::Answer::No) prompts.ExpectContaining("  Local panel of RTR-1: ", fw::Answer::Ok);
        ASSERT_EQ(editor.RemapAfterReorder(), 1);
        EXPECT_EQ(local.keyValue2[0], c.key);
        EXPECT_EQ(stepMin, c.stepMin);
        EXPECT_EQ(stepMax, c.stepMax);
    }
    // Salvos alone are not asked about, as they follow their rows whatever the answer.
    daventor_test::ProfileSandbox profile;
    profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
    CDaventorDoc doc;
    AddCamerasAndMonitors(doc);
    CCrosspoint x;
    x.SetDestination(2, doc.GetRouterVersion());
    CSalvo& salvo = *doc.AddSalvo();
    salvo.m_crosspoints = {x.GetValue()};
    DestinationTableEditor editor(doc);
    editor.Open();
    editor.Delete(0);
    daventor_test::ScriptedPrompter prompts;
    ASSERT_EQ(editor.RemapAfterReorder(), 1);
    EXPECT_EQ(CCrosspoint(salvo.m_crosspoints.at(0)).GetDestination(doc.GetRouterVersion()), 1);
}

TEST_F(DestinationTable, NotReorderedAsksNothing)
{
    Rows({1, 2});
    doc.AddPanel();
    profile.WriteProfile("[Default]\nAllow Panel Remap=1\n");
    DestinationTableEditor editor(doc);
    editor.Open();
    editor.Row(0).m_name = "RENAMED";
    editor.AddRows({"N", 2, Numbering::FirstFree, {1}}, -1, nullptr);
    EXPECT_FALSE(editor.IsReordered());
    EXPECT_EQ(editor.RemapAfterReorder(), 1);
}

} // namespace

// Tie-line editing: rows of one pair each, grouped into records on OK, with the duplicate question and the
// record size limit.
#include "editors/TieLineEditor.h"

#include "editors/EditorFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace editors;

namespace {

// The levels come from MakeLevels, whose first two appear as VIDEO and AUDIO in the row texts. The
// three sources give idle source indices 0 to 2.
class TieLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        editors_test::MakeLevels(doc);
        for (const char* name : {"CAM1", "CAM2", "VTR"})
            doc.AddSource()->m_name = name;
    }

    // Writes a stored record straight into the document: source level 0 to destination level 1,
    // with the idle time kept in m_name. m_pairCount must match the pairs copied in.
    CTieLine* AddStored(int idleSource, std::vector<CTieLine::Pair> pairs, const std::string& idleTime = "12:00")
    {
        CTieLine* t = doc.AddTieLine();
        t->m_sourceLevel = 0;
        t->m_destinationLevel = 1;
        t->m_autoIdle = 1;
        t->m_idleSource = idleSource;
        t->m_checkSourceLevelRoute = 0;
        t->m_name = idleTime;
        t->m_pairCount = static_cast<int32_t>(pairs.size());
        for (size_t i = 0; i < pairs.size(); ++i)
            t->m_pairs[i] = pairs[i];
        return t;
    }

    // Mirrors the dialog's controls. Output and input are text as typed, and a level of -1 stands
    // for a control with no selection. The default idle source 1 is CAM2.
    static TieLineControls Controls(int output, int input, const std::string& idleTime = "12:00", int idle = 1)
    {
        TieLineControls c;
        c.sourceLevel = 0;
        c.destinationLevel = 1;
        c.idleSource = idle;
        c.autoIdle = 1;
        c.checkRoute = 1;
        c.idleTime = idleTime;
        c.output = std::to_string(output);
        c.input = std::to_string(input);
        return c;
    }

    // Adds a row and stores the controls into it, as the dialog does after Add.
    static void AddRow(TieLineEditor& editor, const TieLineControls& c) { editor.Store(editor.Add(), c); }

    daventor_test::ProfileSandbox profile;
    CDaventorDoc doc;
};

TEST_F(TieLinesTest, OpenRefusesWithoutTwoLevelsOrASource)
{
    {
        TieLineEditor editor(doc);
        // The level is disabled after construction, so the two-level check happens in Open, not in
        // the constructor.
        doc.GetLevel(1)->m_enabled = 0;
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Tie-Lines can only be edited when the current setup\nhas 2 or more levels defined.");
        EXPECT_FALSE(editor.Open());
        doc.GetLevel(1)->m_enabled = 1;
    }
    doc.Sources().clear();
    TieLineEditor editor(doc);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Tie-Lines can only be edited when there is\nat least 1 source defined.");
    EXPECT_FALSE(editor.Open());
}

TEST_F(TieLinesTest, StoredPairsLoadAsOneRowEach)
{
    // A record with three pairs opens as three rows of one pair each.
    AddStored(2, {{4, 9}, {5, 10}, {6, 11}}, "01:30");
    TieLineEditor editor(doc);
    ASSERT_TRUE(editor.Open());
    ASSERT_EQ(editor.RowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(editor.Row(r).m_pairCount, 1);
        EXPECT_EQ(editor.Row(r).m_pairs[0].output, 4 + r);
        EXPECT_EQ(editor.Row(r).m_pairs[0].input, 9 + r);
        EXPECT_EQ(editor.Row(r).m_pairs[1].output, 0) << "only the row's own pair is kept";
    }
    // The row texts are the source level, output, source-level input, destination level, idle
    // source name (index 2 is VTR) and idle time.
    EXPECT_EQ(editor.RowTexts(1), (std::array<std::string, 6>{"VIDEO", "5", "AUDIO", "10", "VTR", "01:30"}));

    // A level the document does not have reads "N/A"; an idle source outside the table shows no name.
    TieLineControls c = Controls(1, 1);
    // Level 9 is past the document's levels, so the row shows "N/A" in place of a name.
    c.sourceLevel = 9;
    editor.Store(0, c);
    EXPECT_EQ(editor.RowTexts(0)[0], "N/A");
}

TEST_F(TieLinesTest, RemovedIdleSourceAsksPerRow)
{
    AddStored(0, {{1, 1}});
    // Idle source 7 is past the three sources; the prompt shows it 1-based as source 8. Both of
    // this record's rows are asked about, and Yes deletes them.
    AddStored(7, {{2, 2}, {3, 3}});
    {
        TieLineEditor editor(doc);
        daventor_test::ScriptedPrompter prompts;
        prompts
            .Expect("A Tie-Line is defined to use source 8 but this\nhas been removed from the source "
                    "definitions\nDelete and Continue?",
                    fw::Answer::Yes)
            .ExpectContaining("Another Tie-Line is defined to use source 8", fw::Answer::Yes);
        ASSERT_TRUE(editor.Open());
        EXPECT_EQ(editor.RowCount(), 1);
    }
    // The first editor never committed, so the document still holds the bad record. Answering No
    // here makes Open fail.
    TieLineEditor editor(doc);
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("A Tie-Line", fw::Answer::No);
    EXPECT_FALSE(editor.Open());
}

TEST_F(TieLinesTest, StoreAddCopyDelete)
{
    TieLineEditor editor(doc);
    ASSERT_TRUE(editor.Open());
    EXPECT_EQ(editor.Add(), 0);
    const CTieLine& added = editor.Row(0);
    EXPECT_EQ(added.m_sourceLevel, 0);
    EXPECT_EQ(added.m_destinationLevel, 1);
    EXPECT_EQ(added.m_autoIdle, 1);
    EXPECT_EQ(added.m_checkSourceLevelRoute, 1);
    EXPECT_EQ(added.m_name, "12:00");
    // A newly added row has m_spare 1; after a Store it reads 0.
    EXPECT_EQ(added.m_spare, 1);

    // Text that is not a number stores 0; a control without selection keeps the row's value.
    TieLineControls c = Controls(0, 0, "123456789");
    c.output = "abc";
    c.input = "12x";
    c.destinationLevel = -1;
    // "abc" stores 0 and "12x" keeps its leading 12. The unselected destination level keeps 1, and
    // the idle time is cut to its first eight characters.
    editor.Store(0, c);
    EXPECT_EQ(editor.Row(0).m_pairs[0].output, 0);
    EXPECT_EQ(editor.Row(0).m_pairs[0].input, 12);
    EXPECT_EQ(editor.Row(0).m_destinationLevel, 1);
    EXPECT_EQ(editor.Row(0).m_name, "12345678");
    EXPECT_EQ(editor.Row(0).m_spare, 0);

    AddRow(editor, Controls(5, 7, "09:00"));
    AddRow(editor, Controls(20, 20));
    // The copy goes in after row 1 with output and input each one higher (5 to 6, 7 to 8). Copy
    // returns the new row's index, 2.
    EXPECT_EQ(editor.Copy(1), 2);
    ASSERT_EQ(editor.RowCount(), 4);
    EXPECT_EQ(editor.Row(2).m_pairs[0].output, 6);
    EXPECT_EQ(editor.Row(2).m_pairs[0].input, 8);
    EXPECT_EQ(editor.Row(2).m_name, "09:00");
    EXPECT_EQ(editor.Row(3).m_pairs[0].output, 20) << "the rows after the copy moved down";

    // Delete returns the row to select next, and returns -1 once no rows are left.
    EXPECT_EQ(editor.Delete(1), 1);
    EXPECT_EQ(editor.Row(1).m_pairs[0].output, 6);
    EXPECT_EQ(editor.Delete(2), 1) << "deleting the last row selects the new last row";
    EXPECT_EQ(editor.Delete(0), 0);
    EXPECT_EQ(editor.Delete(0), -1);
    EXPECT_EQ(editor.RowCount(), 0);
}

TEST_F(TieLinesTest, EqualSettingsShareOneRecord)
{
    TieLineEditor editor(doc);
    ASSERT_TRUE(editor.Open());
    AddRow(editor, Controls(1, 11, "10:00"));
    AddRow(editor, Controls(2, 12, "23:59"));    // another idle time: still the same tie-line
    AddRow(editor, Controls(3, 13, "10:00", 2)); // another idle source: a tie-line of its own
    daventor_test::ScriptedPrompter prompts;
    ASSERT_TRUE(editor.ConfirmDuplicates());
    // On Commit, rows that share levels and idle source are grouped into one record even with
    // different idle times. The record takes the first row's time, 10:00, and a different idle
    // source starts a record of its own.
    editor.Commit();
    ASSERT_EQ(doc.TieLines().size(), 2u);
    const CTieLine& first = *doc.TieLines()[0];
    EXPECT_EQ(first.m_pairCount, 2);
    EXPECT_EQ(first.m_name, "10:00");
    EXPECT_EQ(first.m_pairs[1].output, 2);
    EXPECT_EQ(first.m_pairs[1].input, 12);
    EXPECT_EQ(doc.TieLines()[1]->m_idleSource, 2);

    TieLineEditor again(doc);
    ASSERT_TRUE(again.Open());
    ASSERT_EQ(again.RowCount(), 3);
    // Reopening splits the records back into one row per pair, in the stored order.
    EXPECT_EQ(again.Row(1).m_pairs[0].output, 2);
}

TEST_F(TieLinesTest, DuplicatesAreAskedAboutAndDropped)
{
    TieLineEditor editor(doc);
    ASSERT_TRUE(editor.Open());
    AddRow(editor, Controls(1, 11));
    AddRow(editor, Controls(2, 12));
    AddRow(editor, Controls(1, 99));             // shares the output of row 1
    AddRow(editor, Controls(3, 12));             // shares the input of row 2
    AddRow(editor, Controls(1, 11, "12:00", 0)); // same pair, other settings: no duplicate
    // Within equal settings, a row that repeats an earlier row's output or input is a duplicate.
    // Each result is a 0-based pair of later row and earlier row, and the prompts number items
    // from 1.
    EXPECT_EQ(editor.FindDuplicates(), (std::vector<std::pair<int, int>>{{2, 0}, {3, 1}}));
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Duplicate Tie-Line Definitions were found\nItem 3 is the same as Item 1\nWould you like to "
                       "delete them?",
                       fw::Answer::No);
        // Answering No keeps every row and makes ConfirmDuplicates return false, so a caller can
        // stop before Commit.
        EXPECT_FALSE(editor.ConfirmDuplicates());
    }
    daventor_test::ScriptedPrompter prompts;
    prompts.ExpectContaining("Item 3 is the same as Item 1", fw::Answer::Yes)
        .ExpectContaining("Item 4 is the same as Item 2", fw::Answer::Yes);
    ASSERT_TRUE(editor.ConfirmDuplicates());
    editor.Commit();
    ASSERT_EQ(doc.TieLines().size(), 2u);
    // With both duplicates dropped, rows 1 and 2 share the first record. The row with idle source
    // 0 stores alone.
    EXPECT_EQ(doc.TieLines()[0]->m_pairCount, 2) << "the later duplicates are not stored";
    EXPECT_EQ(doc.TieLines()[1]->m_pairCount, 1);
}

TEST_F(TieLinesTest, TheFiftyFirstPairStartsANewRecord)
{
    TieLineEditor editor(doc);
    ASSERT_TRUE(editor.Open());
    // More rows than the dialog's table held at first: the table grows.
    for (int i = 1; i <= 120; ++i)
        AddRow(editor, Controls(i, 1000 + i));
    daventor_test::ScriptedPrompter prompts;
    const std::string tooMany = "Too many tie-lines sharing the same level.\nMaximum is 50";
    // One message is queued for each value from 50 to 120. Records hold at most 50 pairs, so the
    // 120 rows are stored as 50, 50 and 20.
    for (int pair = 50; pair <= 120; ++pair)
        prompts.Expect(tooMany);
    editor.Commit();
    ASSERT_EQ(doc.TieLines().size(), 3u);
    EXPECT_EQ(doc.TieLines()[0]->m_pairCount, 50);
    EXPECT_EQ(doc.TieLines()[1]->m_pairCount, 50);
    EXPECT_EQ(doc.TieLines()[2]->m_pairCount, 20);
    // The second record starts with the 51st row's pair, output 51.
    EXPECT_EQ(doc.TieLines()[1]->m_pairs[0].output, 51);
    EXPECT_EQ(doc.TieLines()[2]->m_pairs[19].output, 120);

    // A pair that clashes with one in a later record of the same settings is still a duplicate.
    TieLineEditor again(doc);
    ASSERT_TRUE(again.Open());
    ASSERT_EQ(again.RowCount(), 120);
    // Output 77 is already used in the second stored record. After Commit the total stays at 120
    // pairs, so the added row is not stored.
    AddRow(again, Controls(77, 5));
    for (int pair = 50; pair <= 120; ++pair)
        prompts.Expect(tooMany);
    again.Commit();
    int total = 0;
    for (const auto& t : doc.TieLines())
        total += t->m_pairCount;
    EXPECT_EQ(total, 120);
}

} // namespace

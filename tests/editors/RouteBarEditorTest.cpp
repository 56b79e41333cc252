// The route bar table: rows, the combos of the selected row, storing, Add and Remove, the automatic fills and
// the clean-up, without the window.
#include "editors/RouteBarEditor.h"

#include "SalvoFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace model;

using namespace editors;
using namespace salvo_test;

namespace {

using Bars = std::vector<uint16_t>;

// Fixture of three levels with three sources and five destinations whose masks differ, so each
// test can see which levels a destination has and which source fits them.
class RouteBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseLevels(doc, {"VIDEO", "AUDIO", "TC"});
        // The second argument is a level mask, bit l for level l; for example 0b011 gives levels 0
        // and 1 only, and 0b001 gives level 0 alone.
        AddSource(doc, "S1", 0b111);
        AddSource(doc, "S2", 0b011);
        AddSource(doc, "S3", 0b101);
        AddDestination(doc, "D1", 0b111);
        AddDestination(doc, "D2", 0b011);
        AddDestination(doc, "D3", 0b101);
        AddDestination(doc, "D4", 0b001);
        AddDestination(doc, "D5", 0b111);
    }
    // Overwrites all eight levels of one destination; levels past the given list are emptied, so
    // each test starts from a known route bar table.
    void SetBars(int destination, const std::vector<Bars>& levels)
    {
        auto& d = *doc.Destinations()[static_cast<size_t>(destination)];
        for (size_t l = 0; l < 8; ++l)
            d.m_routeBars[l] = l < levels.size() ? levels[l] : Bars{};
    }
    // Reads the editor's working copy rather than the document, so checks see edits that have not
    // been committed.
    static const Bars& Level(const RouteBarEditor& editor, int destination, int level)
    {
        return editor.Working(destination).m_routeBars[static_cast<size_t>(level)];
    }
    daventor_test::ProfileSandbox profile;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
};

TEST_F(RouteBarTest, OpeningEvensTheListsAndAChoiceMakesTheFirstBar)
{
    // D2's levels hold 2, 1 and 3 entries. Opening evens them to two route bars: level 1's {1}
    // gains a 0, and level 2 drops its third entry.
    SetBars(1, {{2, 0}, {1}, {1, 1, 1}});
    RouteBarEditor editor(doc);
    EXPECT_EQ(Level(editor, 1, 1), (Bars{1, 0}));
    EXPECT_EQ(Level(editor, 1, 2), (Bars{1, 1})) << "surplus entries are dropped";
    EXPECT_EQ(Level(editor, 1, 7), (Bars{0, 0}));
    // D1 has one row, D2 two rows (one per route bar), and D3 to D5 one each: 1 + 2 + 1 + 1 + 1 =
    // 6.
    ASSERT_EQ(editor.RowCount(), 6);
    // Row 2 is D2's second route bar. Route bar 1 sits in the high 16 bits and destination 1 in
    // the low: 65536 + 1 = 65537.
    EXPECT_EQ(editor.RowData(2), (1u << 16) | 1u);

    // A destination without route bars has one row; its hidden levels are the ones it lacks.
    EXPECT_EQ(editor.Selected(), 0);
    // The name is padded to eight characters. A tab follows it, then each of the eight levels'
    // source name and a tab, giving nine tabs.
    EXPECT_EQ(editor.RowText(0), "D1      \t\t\t\t\t\t\t\t\t");
    EXPECT_EQ(editor.DestinationName(), "D1");
    EXPECT_TRUE(editor.Follow()) << "every shown combo says None";
    EXPECT_EQ(editor.FollowEntry(), 0);
    EXPECT_FALSE(editor.AddEnabled());
    EXPECT_FALSE(editor.RemoveEnabled());
    editor.SetFollow(false);
    EXPECT_EQ(editor.FollowEntry(), -1);
    // Level 1, entry 2. Entry 0 is None, so entry 2 is S2 and is stored as source number 2; level
    // 0 stays 0.
    editor.ChooseLevel(1, 2);
    EXPECT_EQ(Level(editor, 0, 1), (Bars{2}));
    EXPECT_EQ(Level(editor, 0, 0), (Bars{0}));
    EXPECT_EQ(editor.RowText(0), "D1      \t\tS2      \t\t\t\t\t\t\t");
    EXPECT_FALSE(editor.Follow());
    EXPECT_TRUE(editor.AddEnabled());

    // Row texts of later route bars, with a name only where the destination has the level.
    editor.Select(2);
    // D2's first bar has source 2 on level 0 and source 1 on level 1. Its stored level-2 source is
    // hidden because D2 lacks that level.
    EXPECT_EQ(editor.RowText(1), "D2      \tS2      \tS1      \t\t\t\t\t\t\t") << "level 3 is not D2's";
    // A later route bar of the same destination shows " +" in place of the name. Its only non-zero
    // entry is on the hidden level, so no names appear.
    EXPECT_EQ(editor.RowText(2), " +         \t\t\t\t\t\t\t\t\t");
    EXPECT_TRUE(editor.LevelShown(1));
    EXPECT_FALSE(editor.LevelShown(2));

    // Commit copies the working table into the document and marks the document modified.
    editor.Commit();
    EXPECT_EQ(doc.Destinations()[0]->m_routeBars[1], (Bars{2}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(RouteBarTest, FollowComboBarsOnlyTheDestinationsLevels)
{
    RouteBarEditor editor(doc);
    editor.Select(1); // D2: levels 1 and 2
    ASSERT_TRUE(editor.Follow());
    // Follow writes one source to every level the destination has: entry 3 is S3.
    editor.ChooseFollow(3);
    EXPECT_EQ(Level(editor, 1, 0), (Bars{3}));
    EXPECT_EQ(Level(editor, 1, 1), (Bars{3}));
    EXPECT_EQ(Level(editor, 1, 2), (Bars{0})) << "hidden levels are stored as none";
    EXPECT_TRUE(editor.Follow());
    EXPECT_EQ(editor.FollowEntry(), 3);

    editor.SetFollow(false);
    editor.ChooseLevel(0, 1);
    EXPECT_FALSE(editor.Follow()) << "different sources: the levels no longer follow";
    EXPECT_EQ(editor.FollowEntry(), -1);

    // A stored number past the sources selects nothing and is not written back as a source.
    SetBars(3, {{9}});
    RouteBarEditor stale(doc);
    stale.Select(3);
    EXPECT_EQ(stale.LevelEntry(0), -1);
    EXPECT_EQ(stale.RowText(3), "D4      \t\t\t\t\t\t\t\t\t");
}

TEST_F(RouteBarTest, AddAndRemoveFromGeneration8)
{
    // D1 starts with two route bars and D2 with one, giving six rows in all.
    SetBars(0, {{1, 2}, {1, 2}, {0, 0}});
    SetBars(1, {{2}, {2}});
    RouteBarEditor editor(doc);
    EXPECT_TRUE(editor.AddEnabled());
    EXPECT_TRUE(editor.RemoveEnabled());
    // Add appends an empty route bar to the selected destination and selects its new row.
    editor.Add();
    EXPECT_EQ(editor.Selected(), 2);
    EXPECT_EQ(editor.BarCount(0), 3);
    EXPECT_EQ(editor.RowText(2), " +         \t\t\t\t\t\t\t\t\t");
    EXPECT_FALSE(editor.AddEnabled()) << "the last route bar is empty";

    editor.Select(1);
    // Row 1 is D1's second route bar, {2, 2}. Removing it leaves D1's first bar and the empty one
    // just added, so row 1 now holds bar 1.
    editor.Remove();
    EXPECT_EQ(Level(editor, 0, 0), (Bars{1, 0}));
    EXPECT_EQ(editor.RowCount(), 6);
    EXPECT_EQ(editor.RowBar(1), 1);

    editor.Select(2); // D2's only route bar: cleared, its row stays
    editor.Remove();
    EXPECT_EQ(Level(editor, 1, 0), (Bars{0}));
    EXPECT_EQ(editor.RowText(2), "D2      \t\t\t\t\t\t\t\t\t");

    // Below router version 8, route bars can be neither added nor removed.
    doc.SetRouterVersion(7.0f);
    RouteBarEditor older(doc);
    EXPECT_FALSE(older.AddEnabled());
    EXPECT_FALSE(older.RemoveEnabled());
}

TEST_F(RouteBarTest, XyByNumber)
{
    RouteBarEditor editor(doc);
    // Each destination takes the source with its own number, capped at the last source. Levels the
    // source lacks store 0: for example, D4 (0b001) with S3 (0b101) bars only level 0.
    ASSERT_TRUE(editor.RunAction(RouteBarEditor::kByNumber));
    // Destinations 1 to 5 bar sources 1, 2, 3, 3, 3 on the levels both have.
    const std::vector<std::vector<Bars>> expected = {
        {{1}, {1}, {1}}, {{2}, {2}, {0}}, {{3}, {0}, {3}}, {{3}, {0}, {0}}, {{3}, {0}, {3}}};
    for (int d = 0; d < 5; ++d)
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(Level(editor, d, l), expected[static_cast<size_t>(d)][static_cast<size_t>(l)]) << d << " " << l;
    EXPECT_EQ(editor.Selected(), 0);

    // Again from generation 8 on: the clean-up leaves no duplicates, and a different earlier bar stays.
    SetBars(0, {{2}, {2}, {2}});
    RouteBarEditor twice(doc);
    twice.RunAction(RouteBarEditor::kByNumber);
    twice.RunAction(RouteBarEditor::kByNumber);
    // D1's earlier bar of S2 stays. Source 1 is added as a second bar only once, although the
    // action ran twice.
    EXPECT_EQ(Level(twice, 0, 0), (Bars{2, 1}));
    EXPECT_EQ(twice.BarCount(1), 1);
    EXPECT_EQ(twice.RowCount(), 6);
}

TEST_F(RouteBarTest, XyByNameBarsTheFirstSourceToo)
{
    doc.Sources()[0]->m_name = "D1";
    doc.Sources()[2]->m_name = "D3";
    // The lower-case name matches no source, so D5 bars nothing.
    doc.Destinations()[4]->m_name = "d1";
    RouteBarEditor editor(doc);
    ASSERT_TRUE(editor.RunAction(RouteBarEditor::kByName));
    EXPECT_EQ(Level(editor, 0, 0), (Bars{1})) << "the first source of the table bars its namesake";
    EXPECT_EQ(Level(editor, 2, 2), (Bars{3}));
    for (int d : {1, 3, 4})
        EXPECT_EQ(editor.BarCount(d), 0) << "no source of exactly that name";
}

TEST_F(RouteBarTest, BelowGeneration8ActionsAskAndReplace)
{
    doc.SetRouterVersion(7.0f);
    SetBars(0, {{2}, {2}});
    const char* question = "This action will delete any route bars that already exist.\nContinue ?";
    RouteBarEditor editor(doc);
    prompts.Expect(question, fw::Answer::No);
    EXPECT_FALSE(editor.RunAction(RouteBarEditor::kByNumber));
    EXPECT_EQ(Level(editor, 0, 0), (Bars{2}));

    // Below version 8 each run replaces the table rather than adding bars. Two runs therefore
    // leave a single bar of source 1.
    prompts.Expect(question, fw::Answer::Yes).Expect(question, fw::Answer::Yes);
    EXPECT_TRUE(editor.RunAction(RouteBarEditor::kByNumber));
    EXPECT_TRUE(editor.RunAction(RouteBarEditor::kByNumber));
    EXPECT_EQ(Level(editor, 0, 0), (Bars{1}));
    EXPECT_EQ(Level(editor, 0, 1), (Bars{1}));

    prompts.Expect(question, fw::Answer::Yes);
    // After clearing, each destination has one empty row: 5 rows.
    EXPECT_TRUE(editor.RunAction(RouteBarEditor::kClearTable));
    for (int d = 0; d < 5; ++d)
        EXPECT_EQ(editor.BarCount(d), 0);
    EXPECT_EQ(editor.RowCount(), 5);
    // The select-placeholder entry asks nothing and reports that no action ran.
    EXPECT_FALSE(editor.RunAction(RouteBarEditor::kSelectAction));
}

TEST_F(RouteBarTest, XyTakesAnEmptyBarJustAddedRatherThanDroppingEarlierOnes)
{
    // D1 has one bar of source 2; Add gives it an empty second bar, which the action then fills.
    SetBars(0, {{2}, {0}, {0}});
    RouteBarEditor editor(doc);
    editor.Add();
    ASSERT_EQ(editor.BarCount(0), 2);
    editor.RunAction(RouteBarEditor::kByNumber);
    EXPECT_EQ(Level(editor, 0, 0), (Bars{2, 1}));
}

TEST_F(RouteBarTest, CleanUpOnOkDropsEmptyAndRepeatedBars)
{
    // Bars 0 to 3 of D1 are (1,0), (0,0), (1,0) and (2,0) on levels 0 and 1. Commit drops the
    // empty bar 1 and bar 2, which repeats bar 0.
    SetBars(0, {{1, 0, 1, 2}, {0, 0, 0, 0}});
    SetBars(1, {{0}});
    // Snapshot of D3, whose lists must survive the clean-up unchanged.
    CDestination before;
    before.CopyFrom(*doc.Destinations()[2]);
    {
        RouteBarEditor cancelled(doc);
        cancelled.RunAction(RouteBarEditor::kClearTable);
    } // no Commit: the document keeps its bars
    EXPECT_EQ(doc.Destinations()[0]->m_routeBars[0], (Bars{1, 0, 1, 2}));
    EXPECT_FALSE(doc.IsModified());

    RouteBarEditor editor(doc);
    editor.Commit();
    EXPECT_EQ(doc.Destinations()[0]->m_routeBars[0], (Bars{1, 2}));
    // Level 5 was empty, but opening evens it to D1's two route bars and the clean-up keeps that
    // length.
    EXPECT_EQ(doc.Destinations()[0]->m_routeBars[5], (Bars{0, 0}));
    EXPECT_EQ(doc.Destinations()[1]->m_routeBars[0], (Bars{0})) << "an only route bar stays, cleared";
    EXPECT_EQ(doc.Destinations()[2]->m_routeBars, before.m_routeBars);
    EXPECT_TRUE(doc.IsModified()) << "OK always marks the document";
}

TEST_F(RouteBarTest, NoDestinationsOrNoSources)
{
    // A document with one level and no rows: every call below must be a no-op and must not fail.
    CDaventorDoc empty;
    UseLevels(empty, {"VIDEO"});
    RouteBarEditor none(empty);
    EXPECT_EQ(none.RowCount(), 0);
    EXPECT_EQ(none.Selected(), -1);
    none.Next();
    none.Add();
    none.Remove();
    none.ChooseLevel(0, 1);
    EXPECT_TRUE(none.RunAction(RouteBarEditor::kByNumber));
    none.Commit();

    // With no sources left, the combos offer only None, and the XY actions leave the stored bar as
    // it was.
    doc.RemoveAllSources();
    SetBars(0, {{1}});
    RouteBarEditor sourceless(doc);
    EXPECT_EQ(sourceless.ComboEntries(), std::vector<std::string>{"None"});
    EXPECT_TRUE(sourceless.RunAction(RouteBarEditor::kByName));
    EXPECT_EQ(Level(sourceless, 0, 0), (Bars{1})) << "the XY actions do nothing without sources";
}

} // namespace

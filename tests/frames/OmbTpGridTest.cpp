/*
 * Exercises COmbTpGrid, an editable grid over a frame's timing-plane assignments, built for inputs
 * (true) or outputs (false). Row 0 and column 0 are headers, and each other cell maps to one
 * 1-based plane index as (row-1)*32+column. Set fills a range from a plane choice and EditCell
 * changes one cell; both change only the grid's working values. Store copies those values into the
 * frame's storage, and a grid destroyed without Store leaves the storage as it was.
 */
#include <gtest/gtest.h>

#include "frames/OmbTpGrid.h"
#include "model/Frame.h"
#include "support/ScriptedPrompter.h"

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

TEST(OmbTimingPlaneGrid, FreshStorageAndHeaders)
{
    CFrame frame;
    COmbTpGrid inputs(frame, true);
    COmbTpGrid outputs(frame, false);
    // A fresh frame gives every input plane the value 1 and every output plane 5. Cell (16,32) is
    // the last index, 15*32+32 = 512.
    EXPECT_EQ(inputs.CellText(1, 1), "1");
    EXPECT_EQ(inputs.CellText(16, 32), "1");
    EXPECT_EQ(outputs.CellText(7, 12), "5");
    EXPECT_EQ(outputs.CellText(0, 0), "");
    EXPECT_EQ(outputs.CellText(0, 32), "32");
    // A row header shows the row number and, in brackets, a second figure.
    EXPECT_EQ(inputs.CellText(16, 0), "16 (481)");
    // Inputs offer four plane choices and outputs offer more; the last output choice is the value
    // 5.
    EXPECT_EQ(inputs.PlaneChoices().size(), 4u);
    EXPECT_EQ(outputs.PlaneChoices().back(), "5(Input Tp)");
}

TEST(OmbTimingPlaneGrid, SetFillsTheGridAndOnlyOkStoresIt)
{
    daventor_test::ScriptedPrompter prompts;
    CFrame frame;
    {
        COmbTpGrid grid(frame, false);
        // Choice 2 stores the value 3. For indices 30 to 40: (1,30) is index 30, (2,8) is 32+8 =
        // 40, and (2,9) is 41, which stays 5.
        ASSERT_TRUE(grid.Set("30", "40", 2));
        EXPECT_EQ(grid.CellText(1, 29), "5");
        EXPECT_EQ(grid.CellText(1, 30), "3");
        EXPECT_EQ(grid.CellText(2, 8), "3");
        EXPECT_EQ(grid.CellText(2, 9), "5");
        // Cancel: the grid goes away unstored.
    }
    // The grid left its scope without Store, so every output plane keeps its fresh value 5.
    for (int p : frame.m_ombStorage.m_outputTimingPlanes)
        ASSERT_EQ(p, 5);

    COmbTpGrid grid(frame, false);
    ASSERT_TRUE(grid.Set("30", "40", 2));
    // When From is greater than To the call still succeeds and changes nothing, so index 45 keeps
    // 5.
    EXPECT_TRUE(grid.Set("50", "40", 0)); // backwards: nothing to fill
    EXPECT_EQ(grid.Plane(45), 5);
    grid.Store();
    // Storage is zero-based: index 30 lands in element 29 and index 40 in element 39. Elements 28
    // and 40 keep 5.
    EXPECT_EQ(frame.m_ombStorage.m_outputTimingPlanes[28], 5);
    EXPECT_EQ(frame.m_ombStorage.m_outputTimingPlanes[29], 3);
    EXPECT_EQ(frame.m_ombStorage.m_outputTimingPlanes[39], 3);
    EXPECT_EQ(frame.m_ombStorage.m_outputTimingPlanes[40], 5);
}

TEST(OmbTimingPlaneGrid, BadRangesAndCellsAreRefused)
{
    daventor_test::ScriptedPrompter prompts;
    CFrame frame;
    COmbTpGrid grid(frame, false);
    prompts.Expect("Enter valid 'From' number");
    EXPECT_FALSE(grid.Set("0", "10", 0));
    prompts.Expect("Enter valid 'From' number");
    // 513 is past the last index, 512, so it is refused like 0.
    EXPECT_FALSE(grid.Set("513", "10", 0));
    prompts.Expect("Enter valid 'To; number");
    EXPECT_FALSE(grid.Set("1", "0", 0));
    // A missing choice (-1) fails with no prompt expected, and the grid is unchanged.
    EXPECT_FALSE(grid.Set("1", "2", -1)); // no plane chosen
    EXPECT_EQ(grid.Plane(1), 5);

    struct Case
    {
        int row, column;
        const char* text;
        bool taken;
    };
    // On the output grid, typed values 4 and 2 are taken and 5, 0 and non-numbers are refused.
    // Cells in row 0 and column 0 are headers and cannot be edited.
    const Case cases[] = {{1, 1, "4", true},  {1, 2, "5", false}, {1, 3, "0", false}, {1, 4, "x", false},
                          {0, 5, "2", false}, {3, 0, "2", false}, {16, 32, "2", true}};
    for (const Case& c : cases) {
        const std::string before = grid.CellText(c.row, c.column);
        EXPECT_EQ(grid.EditCell(c.row, c.column, c.text), c.taken) << c.row << "," << c.column << " " << c.text;
        if (!c.taken) {
            // A refused edit leaves the cell showing what it showed before.
            EXPECT_EQ(grid.CellText(c.row, c.column), before);
        }
    }
    EXPECT_EQ(grid.Plane(1), 4);
    EXPECT_EQ(grid.Plane(512), 2);
    // Choice 4 sets the value 5 through Set, although 5 typed into a cell was refused above.
    EXPECT_TRUE(grid.Set("5", "5", 4)); // 5 comes from the box only
    EXPECT_EQ(grid.Plane(5), 5);
    prompts.Expect("Enter valid 'From' number");
    COmbTpGrid inputs(frame, true);
    // An empty From is refused with the From message.
    EXPECT_FALSE(inputs.Set("", "3", 0));
    // The input grid has only four choices (0 to 3), so choice 4 is refused.
    EXPECT_FALSE(inputs.Set("1", "3", 4)); // inputs have no "follow" plane
}

} // namespace

/*
 * Tests the two-label grid model and the Kry route map built on it. The model accepts row and
 * column inserts at an index, or -1 for the end, and deletes that keep the other cells in place.
 * It refuses out-of-range indexes without changing anything. A cell holds either a symbol or text
 * of at most ten characters, with a colour kept separately. The tests also cover the default
 * label, symbol and text fonts and their size setters, the layout arithmetic and hit testing, and
 * building the route map grid from hardware data.
 */
#include "families/DualGrid.h"

#include "families/KryData.h"
#include "families/KryFixture.h"
#include "families/KryModes.h"
#include "families/KryRouteMapGrid.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Labels of the whole grid, row by row then column by column, and every cell's symbol or text.
std::string Dump(const CDualGridModel& grid)
{
    // The dump lists comma-terminated row labels, then "|" and the column labels, then "|" and one
    // character run per row. Each run gives every cell's text or "." when the text is empty, so
    // symbol cells also show ".". Two empty rows under four columns read
    // "r1,r2,|a,b,c,d,|....|....".
    std::string out;
    for (const std::string& l : grid.RowLabels())
        out += l + ",";
    out += "|";
    for (const std::string& l : grid.ColumnLabels())
        out += l + ",";
    for (int r = 0; r < grid.RowCount(); ++r) {
        out += "|";
        for (int c = 0; c < grid.ColumnCount(); ++c)
            out += grid.Cell(c, r)->text.empty() ? "." : grid.Cell(c, r)->text;
    }
    return out;
}

TEST(DualGrid, InsertAtEndOrPositionAndDeleteKeepTheOtherCells)
{
    CDualGridModel grid;
    EXPECT_TRUE(grid.InsertColumn("b", -1));
    EXPECT_TRUE(grid.InsertRow("r2", -1));
    EXPECT_TRUE(grid.InsertColumn("a", 0));
    // A position equal to the current count appends. The columns are now a, b, d, and inserting c
    // at 2 gives a, b, c, d.
    EXPECT_TRUE(grid.InsertColumn("d", 2)); // at the count: the end
    EXPECT_TRUE(grid.InsertRow("r1", 0));
    EXPECT_TRUE(grid.InsertColumn("c", 2));
    EXPECT_EQ(Dump(grid), "r1,r2,|a,b,c,d,|....|....");

    // New cells are empty black symbol cells.
    char symbol = '?';
    uint32_t colour = 1;
    EXPECT_TRUE(grid.GetCellSymbol(3, 1, symbol));
    EXPECT_EQ(symbol, '\0');
    EXPECT_TRUE(grid.GetCellColour(3, 1, colour));
    EXPECT_EQ(colour, 0u);

    // Each cell gets its column letter and row number. For example, column 2 of row 1 holds "C1".
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 2; ++r)
            ASSERT_TRUE(grid.SetCellText(c, r, std::string(1, static_cast<char>('A' + c)) + std::to_string(r)));
    EXPECT_TRUE(grid.InsertRow("mid", 1));
    EXPECT_TRUE(grid.InsertColumn("new", 1));
    // The inserted row and column hold empty cells. The old cells moved with their labels instead
    // of being overwritten.
    EXPECT_EQ(Dump(grid), "r1,mid,r2,|a,new,b,c,d,|A0.B0C0D0|.....|A1.B1C1D1");
    EXPECT_TRUE(grid.DeleteColumn(1));
    EXPECT_TRUE(grid.DeleteRow(1));
    // After the two deletes, index 3 is column d, and row 0 is r1.
    EXPECT_TRUE(grid.DeleteColumn(3));
    EXPECT_TRUE(grid.DeleteRow(0));
    EXPECT_EQ(Dump(grid), "r2,|a,b,c,|A1B1C1");
    EXPECT_TRUE(grid.DeleteRow(0));
    EXPECT_EQ(grid.ColumnCount(), 3) << "the columns outlive their last row";
    EXPECT_TRUE(grid.InsertRow("again", -1));
    EXPECT_EQ(Dump(grid), "again,|a,b,c,|...");
}

TEST(DualGrid, IndexesOutsideTheGridFailAndChangeNothing)
{
    // The grid has two columns and one row. Every probe below sits one step outside it on either
    // side.
    CDualGridModel grid;
    grid.InsertColumn("c0", -1);
    grid.InsertColumn("c1", -1);
    grid.InsertRow("r0", -1);
    const std::string before = Dump(grid);
    char symbol = 0;
    std::string text;
    std::string rowLabel;
    std::string columnLabel;
    uint32_t colour = 0;
    const std::vector<std::pair<const char*, std::function<bool(int, int)>>> operations = {
        {"SetCellSymbol", [&](int c, int r) { return grid.SetCellSymbol(c, r, 'x'); }},
        {"SetCellText", [&](int c, int r) { return grid.SetCellText(c, r, "x"); }},
        {"SetCellColour", [&](int c, int r) { return grid.SetCellColour(c, r, 5); }},
        {"GetCellSymbol", [&](int c, int r) { return grid.GetCellSymbol(c, r, symbol); }},
        {"GetCellText", [&](int c, int r) { return grid.GetCellText(c, r, text); }},
        {"GetCellColour", [&](int c, int r) { return grid.GetCellColour(c, r, colour); }},
        {"GetCellLabels", [&](int c, int r) { return grid.GetCellLabels(c, r, rowLabel, columnLabel); }},
    };
    for (const auto& [name, operation] : operations)
        for (const auto& [c, r] : std::vector<std::pair<int, int>>{{-1, 0}, {2, 0}, {0, -1}, {0, 1}})
            EXPECT_FALSE(operation(c, r)) << name << " " << c << "," << r;
    EXPECT_EQ(grid.ToolTip(2, 0), "");
    // With two columns only indexes 0 to 2 are valid, and -1 is the only negative index accepted.
    EXPECT_FALSE(grid.InsertColumn("x", 3));
    EXPECT_FALSE(grid.InsertColumn("x", -2));
    EXPECT_FALSE(grid.InsertRow("x", 2));
    EXPECT_FALSE(grid.DeleteColumn(2));
    EXPECT_FALSE(grid.DeleteColumn(-1));
    EXPECT_FALSE(grid.DeleteRow(1));
    EXPECT_EQ(Dump(grid), before);
}

TEST(DualGrid, CellsAreSymbolOrTextOfAtMostTenCharacters)
{
    CDualGridModel grid;
    grid.InsertColumn("Sources", -1);
    grid.InsertRow("Destinations", -1);
    std::string text;
    char symbol = 0;
    EXPECT_TRUE(grid.SetCellText(0, 0, "1234567890"));
    EXPECT_FALSE(grid.SetCellText(0, 0, "12345678901"));
    EXPECT_TRUE(grid.GetCellText(0, 0, text));
    EXPECT_EQ(text, "1234567890") << "a refused text leaves the cell as it was";
    EXPECT_FALSE(grid.GetCellSymbol(0, 0, symbol)) << "a text cell has no symbol";

    EXPECT_TRUE(grid.SetCellSymbol(0, 0, 'l'));
    EXPECT_TRUE(grid.GetCellSymbol(0, 0, symbol));
    EXPECT_EQ(symbol, 'l');
    EXPECT_FALSE(grid.GetCellText(0, 0, text)) << "a symbol cell has no text";

    uint32_t colour = 0;
    EXPECT_TRUE(grid.SetCellColour(0, 0, 0x0000FF));
    // Setting empty text succeeds and keeps the cell a text cell. The colour set before survives
    // the change of content.
    EXPECT_TRUE(grid.SetCellText(0, 0, ""));
    EXPECT_TRUE(grid.GetCellColour(0, 0, colour));
    EXPECT_EQ(colour, 0x0000FFu) << "the colour stays with the cell whatever it holds";
    // The tooltip joins the row label and the column label with " - ".
    EXPECT_EQ(grid.ToolTip(0, 0), "Destinations - Sources");
}

TEST(DualGrid, FontsAndTheirSetters)
{
    CDualGridModel grid;
    // Column labels use the same font as row labels except for the fourth field, 450 against 0.
    EXPECT_EQ(grid.RowLabelFont(), (CFontEx{"Arial", 90, 700, 0}));
    EXPECT_EQ(grid.ColumnLabelFont(), (CFontEx{"Arial", 90, 700, 450}));
    EXPECT_EQ(grid.SymbolFont().face, "WingDings");
    EXPECT_EQ(grid.TextFont(), (CFontEx{"Small Fonts", 60, 400, 0}));
    grid.SetLabelFace("Courier");
    // Each label setter changes both the row and column label fonts but keeps their weight. No
    // setter touches the symbol font.
    EXPECT_TRUE(grid.SetLabelSize(120));
    grid.SetTextFace("Helvetica");
    EXPECT_TRUE(grid.SetTextSize(80));
    // Sizes of 0 or below are refused, and the earlier sizes remain.
    EXPECT_FALSE(grid.SetTextSize(0));
    EXPECT_FALSE(grid.SetLabelSize(-10));
    EXPECT_EQ(grid.RowLabelFont(), (CFontEx{"Courier", 120, 700, 0}));
    EXPECT_EQ(grid.ColumnLabelFont(), (CFontEx{"Courier", 120, 700, 450}));
    EXPECT_EQ(grid.TextFont(), (CFontEx{"Helvetica", 80, 400, 0}));
    EXPECT_EQ(grid.SymbolFont().face, "WingDings");
}

// The input is 3 rows by 4 columns. The row band is the row label width plus 10, 110. The column
// band is 60 + 15 = 75 over sqrt(2), about 53.03, rounded up to 54. Cells are 25 wide but
// neighbours share a border, so each further column or row adds 24 and the grid adds 10 below.
TEST(DualGrid, LayoutFromMeasuredLabels)
{
    // Row labels 100 wide and 15 high; the widest column label with "WI" 60 wide and 15 high.
    const DualGridLayout l = DualGridLayout::Compute({100, 15, 60, 15}, 3, 4);
    EXPECT_EQ(l.cell, 25);
    EXPECT_EQ(l.rowBand, 110);
    EXPECT_EQ(l.columnBand, 54); // 75 / sqrt(2), rounded up
    EXPECT_EQ(l.totalWidth, 110 + 4 * 24 + 54);
    EXPECT_EQ(l.totalHeight, 54 + 3 * 24 + 10);

    // With no labels and no cells the layout still has a 10 by 10 size. A hit test there finds no
    // cell.
    const DualGridLayout empty = DualGridLayout::Compute({}, 0, 0);
    EXPECT_EQ(empty.totalWidth, 10);
    EXPECT_EQ(empty.totalHeight, 10);
    EXPECT_EQ(empty.HitTest(12, 12, 0, 0, 0, 0), DualGridCellPos{});

    // The scroll range is the content size minus the view size, and never negative: 260 - 200 =
    // 60.
    EXPECT_EQ(DualGridLayout::ScrollRange(260, 200), 60);
    EXPECT_EQ(DualGridLayout::ScrollRange(260, 300), 0);

    struct Case
    {
        int x, y, h, v;
        DualGridCellPos cell;
    };
    // At scroll 0, x 110 to 133 is column 0 and 134 starts column 1. 110 + 95 lies in column 95 /
    // 24 = 3. With the scroll at 24 and 48, the top-left cell point lands on column 1, row 2.
    const Case cases[] = {
        {110, 54, 0, 0, {0, 0}},   {133, 77, 0, 0, {0, 0}}, // the first cell up to the border it shares
        {134, 78, 0, 0, {1, 1}},   {110 + 95, 54 + 71, 0, 0, {3, 2}},
        {109, 60, 0, 0, {}},       {120, 53, 0, 0, {}},      // on the label bands
        {110 + 96, 60, 0, 0, {}},  {120, 54 + 72, 0, 0, {}}, // past the last column and row
        {110, 54, 24, 48, {1, 2}},                           // the cells scroll under the labels
    };
    for (const Case& c : cases)
        EXPECT_EQ(l.HitTest(c.x, c.y, c.h, c.v, 3, 4), c.cell) << c.x << "," << c.y << " at " << c.h << "," << c.v;
}

// --- the Kry route map as a grid --------------------------------------------------------------------------------

bool Routed(const KryRouteMapGrid& grid, int column, int row)
{
    // Routed is a linear search of the routed list for the exact column and row pair.
    return std::find(grid.routed.begin(), grid.routed.end(), DualGridCellPos{column, row}) != grid.routed.end();
}

TEST(KryRouteMapGrid, SourceBlocksAcrossDestinationBlocksAndLevelsDown)
{
    daventor_test::TempDir dir;
    // The data file holds the test rows for mode 15 from KryFixture.h.
    const KryHardwareData data = LoadKryHardwareData(dir.Write("KryData.ini", kry_test::kMode15TestData));
    CFrame frame;
    kry_test::BuildKryFrame(frame, 15);
    KryRouteMapGrid grid;
    std::string problem;
    ASSERT_TRUE(BuildKryRouteMapGrid(frame, data, grid, problem)) << problem;
    EXPECT_EQ(grid.mode, 15);
    ASSERT_EQ(grid.columnLabels.size(), 8u);
    ASSERT_EQ(grid.rowLabels.size(), 12u);
    EXPECT_EQ(grid.columnLabels[1], "Sources 288-575");
    EXPECT_EQ(grid.rowLabels[3], "Destinations 288-575 level 1");
    // The entries of the data: (source block, level, destination block) -> (column, destination block * 2 + level).
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {0, 1}, {1, 0}, {1, 3}})
        EXPECT_TRUE(Routed(grid, column, row)) << column << "," << row;
    EXPECT_FALSE(Routed(grid, 0, 3)) << "an entry the data does not list";
    EXPECT_FALSE(Routed(grid, 1, 11));
    // Source blocks past the mode's rows hold (0, 0), which the writer sends as set: the grid shows what is sent.
    EXPECT_TRUE(Routed(grid, 7, 11));
    // Five cells come from the data. The six source blocks past column 1 are set on all 12 rows.
    EXPECT_EQ(grid.routed.size(), 5u + 6u * 12u);
}

TEST(KryRouteMapGrid, AModeWithoutItsDataIsRefusedWithTheWritersMessage)
{
    daventor_test::ProfileSandbox sandbox;
    CFrame frame;
    kry_test::BuildKryFrame(frame, 15);
    KryRouteMapGrid grid;
    std::string problem;
    // Empty hardware data has no section for mode 15, so the build fails. The problem text names
    // the missing [RouteMap0f] section, and no cells are routed.
    EXPECT_FALSE(BuildKryRouteMapGrid(frame, KryHardwareData{}, grid, problem));
    EXPECT_EQ(problem, KryModeMissingData(15, KryHardwareData{}));
    EXPECT_NE(problem.find("[RouteMap0f]"), std::string::npos) << problem;
    EXPECT_TRUE(grid.routed.empty());
}

} // namespace

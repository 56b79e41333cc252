#include "controller/XptStatus.h"
#include "link/controller/ScInterface.h"
#include "sim/SimPeer.h"

#include <gtest/gtest.h>

using namespace controller;
using namespace links;

using controller::XptStatus;

namespace {

class XptStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Router 0x03: inputs 1-16, outputs 1-8; output 1 from input 5, output 8 from input 2.
        // Router 0x11: inputs 201-204 and outputs 101-104 only; output 103 from input 204.
        m_sim.Configure([](sim::SimState& s) {
            s.xptLines = {".&XPTSET,3,1,16,1,8,0,5,0,0,0,0,0,0,2\r", ".&XPTSET,17,201,204,101,104,0,0,0,204,0\r"};
        });
        ASSERT_TRUE(m_sim.Listen());
        ASSERT_TRUE(m_link.ConnectToTargets(false, "127.0.0.1", "", m_sim.Port()));
    }
    sim::SimPeer m_sim{sim::Role::Controller};
    CScInterface m_link;
};

} // namespace

TEST_F(XptStatusTest, GridAndHoverOfReportedTables)
{
    XptStatus status;
    ASSERT_TRUE(status.Refresh(m_link));
    EXPECT_EQ(status.RouterNames(), (std::vector<std::string>{"Router at Address 0x03", "Router at Address 0x11"}));
    EXPECT_EQ(status.Current(), 0);

    // A 400 x 300 window leaves 386 x 240 for the grid: min(386 / 16, 240 / 8) - 1 = 23 pixel cells.
    const XptStatus::Geometry g = status.Layout(386, 240);
    ASSERT_TRUE(g.valid);
    EXPECT_EQ(g.cell, 23);
    EXPECT_EQ(g.columns, 16);
    EXPECT_EQ(g.rows, 8);
    EXPECT_EQ(g.left, (386 - 16 * 23) / 2);
    EXPECT_EQ(g.top, (240 - 8 * 23) / 2);
    EXPECT_TRUE(g.lines);
    EXPECT_EQ(status.CellState(4, 0), 1);
    EXPECT_EQ(status.CellState(0, 0), 0);
    EXPECT_EQ(status.CellState(1, 7), 1);

    auto at = [&](int column, int row) {
        return status.HoverText(g, g.left + column * g.cell + 3, g.top + row * g.cell + 3);
    };
    EXPECT_EQ(at(0, 0), "Input 5 to Output 1");
    EXPECT_EQ(at(9, 7), "Input 2 to Output 8"); // the row under the pointer, not the first
    EXPECT_EQ(at(0, 3), "No Input Routed to Output 4");
    EXPECT_EQ(status.HoverText(g, g.left - 1, g.top), "");
    EXPECT_EQ(status.HoverText(g, g.left, g.top + 8 * g.cell), "");

    // A router reporting part of its range: the grid covers that range and names its real numbers.
    status.Select(1);
    const XptStatus::Geometry h = status.Layout(386, 240);
    ASSERT_TRUE(h.valid);
    EXPECT_EQ(h.columns, 4);
    EXPECT_EQ(h.rows, 4);
    EXPECT_EQ(h.cell, 59); // at most 60, less one
    EXPECT_EQ(status.HoverText(h, h.left + 1, h.top + 2 * h.cell + 1), "Input 204 to Output 103");
    EXPECT_EQ(status.HoverText(h, h.left + 1, h.top + 1), "No Input Routed to Output 101");

    // Too small a window draws nothing.
    EXPECT_FALSE(status.Layout(65, 240).valid);
    EXPECT_FALSE(status.Layout(386, 59).valid);
}

TEST_F(XptStatusTest, LargeRouterAndFailedRefresh)
{
    m_sim.Configure([](sim::SimState& s) { s.xptLines = {".&XPTSET,1,1,2048,1,4,0,2048,1\r"}; });
    XptStatus status;
    ASSERT_TRUE(status.Refresh(m_link));
    const XptStatus::Geometry g = status.Layout(386, 240);
    ASSERT_TRUE(g.valid);
    EXPECT_EQ(g.cell, 1);
    EXPECT_FALSE(g.lines);
    EXPECT_EQ(status.HoverText(g, g.left, g.top), ""); // the pointer is only followed over a lined grid
    EXPECT_EQ(status.CellState(2047, 0), 1);

    // A controller that does not answer the poll leaves the tables as they were.
    m_sim.SetFault(sim::Fault::Silent, ".#01");
    EXPECT_FALSE(status.Refresh(m_link));
    EXPECT_EQ(status.Count(), 1);
    EXPECT_EQ(status.CellState(0, 1), 1);
}

TEST_F(XptStatusTest, RowsFarBeyondTheGridAreIgnoredNotWrapped)
{
    // Start rows from 2^31 on: they must not turn negative and size, index or clear anything outside the grid.
    struct Case
    {
        std::vector<std::string> lines;
        size_t storedCells; // only the block the first line of the last case cleared
        int firstRow;
        int lastRow;
    };
    const Case cases[] = {
        {{".&XPTSET,0,1,1,1,8,2147483648\r"}, 0, 0, 7},
        {{".&XPTSET,0,1,2048,2146483649,8,2147483648\r"}, 0, 2048, 7},
        {{".&XPTSET,0,1,2048,1,8\r", ".&XPTSET,0,1,2048,2147483549,8,2147483648\r"}, 8 * 2048, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        m_sim.Configure([&](sim::SimState& s) { s.xptLines = c.lines; });
        XptStatus status;
        ASSERT_TRUE(status.Refresh(m_link));
        ASSERT_EQ(status.Count(), 1);
        const CCrosspointSet& set = *status.CurrentSet();
        EXPECT_EQ(set.StoredCells(), c.storedCells);
        EXPECT_EQ(set.firstRow, c.firstRow);
        EXPECT_EQ(set.lastRow, c.lastRow);
        EXPECT_EQ(set.Cell(0, 0), c.storedCells > 0 ? 0 : -1);
        EXPECT_EQ(set.Cell(7, 2047), c.storedCells > 0 ? 0 : -1);
    }
}

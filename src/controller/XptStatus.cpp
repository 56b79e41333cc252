/*
 * Holds the crosspoint sets read from the controller and a selected index, and maps a drawing area
 * onto a grid of the selected set. Refresh polls the controller and replaces the sets through
 * SetTables, which keeps the selection in range. Layout computes the Geometry that HoverText
 * needs, so it must be redone for each new size or set.
 */
#include "controller/XptStatus.h"

#include <algorithm>
#include <cstdio>

using namespace links;

namespace controller {

bool XptStatus::Refresh(CScInterface& link)
{
    // A failed poll leaves the previous sets in place.
    if (!link.PollController()) return false;
    std::vector<std::unique_ptr<CCrosspointSet>> sets;
    link.SetCrosspoints(sets);
    SetTables(std::move(sets));
    return true;
}

void XptStatus::SetTables(std::vector<std::unique_ptr<CCrosspointSet>> sets)
{
    m_sets = std::move(sets);
    // An empty list leaves the selection at -1, meaning no set; otherwise it is clamped to the
    // last set, or set to the first set when it was negative.
    if (m_current >= Count()) m_current = Count() - 1;
    if (m_current < 0 && !m_sets.empty()) m_current = 0;
}

std::vector<std::string> XptStatus::RouterNames() const
{
    std::vector<std::string> names;
    for (const auto& set : m_sets) {
        char text[48];
        // Only the low byte of the set index is shown.
        std::snprintf(text, sizeof text, "Router at Address 0x%02X", static_cast<unsigned>(set->setIndex) & 0xFFu);
        names.emplace_back(text);
    }
    return names;
}

void XptStatus::Select(int index)
{
    if (index >= 0 && index < Count()) m_current = index;
}

const CCrosspointSet* XptStatus::CurrentSet() const
{
    return m_current >= 0 && m_current < Count() ? m_sets[static_cast<size_t>(m_current)].get() : nullptr;
}

XptStatus::Geometry XptStatus::Layout(int width, int height) const
{
    Geometry g;
    const CCrosspointSet* set = CurrentSet();
    // The area of a window 80 x 120 pixels, less its margins, is the smallest that gets a grid.
    if (!set || width < 66 || height < 60) return g;
    g.columns = set->lastColumn - set->firstColumn + 1;
    g.rows = set->lastRow - set->firstRow + 1;
    if (g.columns <= 0 || g.rows <= 0) return g; // a set that reported no range
    // For example, 300 x 200 with 16 columns and 8 rows gives a cell of min(18, 25, 60) - 1 = 17,
    // left 14 and top 32.
    g.cell = std::max(std::min({width / g.columns, height / g.rows, 60}) - 1, 1);
    g.left = (width - g.columns * g.cell) / 2;
    g.top = (height - g.rows * g.cell) / 2;
    g.lines = g.cell > 2;
    g.valid = true;
    return g;
}

int XptStatus::CellState(int column, int row) const
{
    const CCrosspointSet* set = CurrentSet();
    if (!set) return -1;
    // Grid rows and columns are relative to the set's first row and column; states are reduced to
    // -1, 0 or 1.
    const int state = set->Cell(set->firstRow + row, set->firstColumn + column);
    return state < 0 ? -1 : (state == 0 ? 0 : 1);
}

std::string XptStatus::HoverText(const Geometry& g, int x, int y) const
{
    const CCrosspointSet* set = CurrentSet();
    // Hover text is given only when grid lines are drawn, which needs cells over 2 pixels.
    if (!set || !g.valid || !g.lines) return {};
    if (x < g.left || y < g.top || x >= g.left + g.columns * g.cell || y >= g.top + g.rows * g.cell) return {};
    const int row = (y - g.top) / g.cell;
    const int output = set->firstRow + row + 1;
    char text[64];
    // The first column of that row with a route is reported as the input, numbered from 1.
    for (int column = 0; column < g.columns; ++column)
        if (CellState(column, row) > 0) {
            std::snprintf(text, sizeof text, "Input %d to Output %d", set->firstColumn + column + 1, output);
            return text;
        }
    std::snprintf(text, sizeof text, "No Input Routed to Output %d", output);
    return text;
}

} // namespace controller

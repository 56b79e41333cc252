#pragma once
// The crosspoint state of every router the system controller drives, as the crosspoint status window shows it:
// the router list, the grid geometry for a drawing area and the text naming the input routed to the output
// under the pointer.

#include "link/controller/ScInterface.h"

#include <memory>
#include <string>
#include <vector>

namespace controller {

class XptStatus
{
public:
    // Where the grid of the current router lies in a drawing area, in pixels from the area's top left.
    struct Geometry
    {
        bool valid = false; // false: nothing to draw (no router, an empty range or an area too small)
        int left = 0;
        int top = 0;
        int cell = 0;       // side of one square
        int columns = 0;    // inputs shown
        int rows = 0;       // outputs shown
        bool lines = false; // grid lines are drawn (cells above 2 pixels); the pointer is only followed then
    };

    // Polls the controller and reads its crosspoint sets. On a failed poll or read the former tables stay. The
    // selection is kept, or becomes the first router when there was none.
    bool Refresh(links::CScInterface& link);
    // Takes sets read elsewhere (the same rules as Refresh).
    void SetTables(std::vector<std::unique_ptr<links::CCrosspointSet>> sets);

    int Count() const { return static_cast<int>(m_sets.size()); }
    // "Router at Address 0x%02X" per router, in the controller's order.
    std::vector<std::string> RouterNames() const;
    int Current() const { return m_current; }
    void Select(int index);
    const links::CCrosspointSet* CurrentSet() const;

    // The grid for a drawing area of width x height pixels.
    Geometry Layout(int width, int height) const;
    // The state of the cell in column i and row j of the grid (counted from the grid's first input and output):
    // -1 unreported, 0 not routed, 1 routed.
    int CellState(int column, int row) const;
    // The text for the pointer at x, y of the area, empty outside the grid.
    std::string HoverText(const Geometry& geometry, int x, int y) const;

private:
    std::vector<std::unique_ptr<links::CCrosspointSet>> m_sets;
    int m_current = -1;
};

} // namespace controller

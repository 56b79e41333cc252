#pragma once
// The live destination status grid: a fixed number of cells (256 in the display layout, 140 in the take
// layout), cell i holding destination i+1's name and the source routed to it, filled by querying the router
// over the window's own controller link and kept current from route change notices. The take layout also
// takes a preset source to a destination and fires salvos.

#include "status/RouterStatusSession.h"

#include <string>
#include <vector>

namespace status {

class DestinationGrid : public RouterStatusSession
{
public:
    static constexpr int kDisplayCells = 256;
    static constexpr int kTakeCells = 140;

    struct Cell
    {
        std::string button; // "DST-n" until the destination's name is set
        std::string source;
    };

    // Waits default to 10 ms for the polls and 20 ms for the fill queries.
    DestinationGrid(const model::CDaventorDoc& doc, bool takeLayout);

    // FillAll names the cells and, while connected, queries every destination of the document (also those beyond
    // the cells); ReadNotices returns the cells changed.
    void FillCell(int destination);
    int HandleLine(const std::string& line) override;

    // The take line for a source and destination index, empty when nothing may be sent.
    std::string TakeLineFor(int source, int destination) const;
    bool Take(int source, int destination);
    // Fires salvo `index` (0-based); false when protected or not connected (FIRE then stays enabled).
    bool Fire(int index);

    int CellCount() const { return static_cast<int>(m_cells.size()); }
    const Cell& GetCell(int i) const { return m_cells[static_cast<size_t>(i)]; }

protected:
    void FillDestination(int destination) override;

private:
    std::vector<Cell> m_cells;
};

} // namespace status

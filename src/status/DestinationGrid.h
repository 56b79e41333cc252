#pragma once
// The live destination status grid: a fixed number of cells (256 in the display layout, 140 in the take
// layout), cell i holding destination i+1's name and the source routed to it, filled by querying the router
// over the window's own controller link and kept current from route change notices. The take layout also
// takes a preset source to a destination and fires salvos.

#include "status/DestinationStatus.h"

#include <memory>
#include <string>
#include <vector>

class CDaventorDoc;
class CScInterface;
class IScProgress;

namespace status {

class DestinationGrid
{
public:
    static constexpr int kDisplayCells = 256;
    static constexpr int kTakeCells = 140;

    struct Cell
    {
        std::string button; // "DST-n" until the destination's name is set
        std::string source;
    };

    DestinationGrid(const CDaventorDoc& doc, bool takeLayout);
    ~DestinationGrid();
    DestinationGrid(const DestinationGrid&) = delete;
    DestinationGrid& operator=(const DestinationGrid&) = delete;

    // Defaults of 10 ms for the polls and 20 ms for the fill queries.
    void SetWaits(const StatusWaits& waits) { m_waits = waits; }

    bool Connect();
    bool Poll();
    void ReadProtectFlag();
    // Names the cells and, while connected, queries every destination of the document (also those beyond the
    // cells); false when the user aborted.
    bool FillAll(IScProgress& progress);
    void FillCell(int destination);
    // Reads every pending line; returns the cells changed, in order.
    std::vector<int> ReadNotices();
    int HandleLine(const std::string& line);

    // The take line for a source and destination index, empty when nothing may be sent.
    std::string TakeLineFor(int source, int destination) const;
    bool Take(int source, int destination);
    // Fires salvo `index` (0-based); false when protected or not connected (FIRE then stays enabled).
    bool Fire(int index);

    void Close();

    int CellCount() const { return static_cast<int>(m_cells.size()); }
    const Cell& GetCell(int i) const { return m_cells[static_cast<size_t>(i)]; }
    bool IsConnected() const { return m_connected; }
    bool IsProtected() const { return m_protect != 0; }
    void SetProtected(bool on) { m_protect = on ? 1 : 0; }
    CScInterface* Link() { return m_link.get(); }

private:
    bool DestinationUses(int destination, int level) const;

    const CDaventorDoc& m_doc;
    std::unique_ptr<CScInterface> m_link;
    bool m_connected = false;
    int m_protect = 0;
    StatusWaits m_waits{10, 20, 1};
    std::vector<Cell> m_cells;
};

} // namespace status

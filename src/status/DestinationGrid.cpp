/*
 * Implements the destination grid, where cell i stands for destination number i+1 in every method
 * below. The constructor sizes the cells by layout and gives each a "DST-n" placeholder.
 * FillDestination, called by the base session, names a cell and queries its routed source over the
 * link. HandleLine applies route change notices to one cell. Take and Fire build and send
 * controller lines only when MaySend allows.
 */
#include "status/DestinationGrid.h"

#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"

using namespace fw;
using namespace links;
using namespace model;

namespace status {

DestinationGrid::DestinationGrid(const CDaventorDoc& doc, bool takeLayout)
    : RouterStatusSession(doc, StatusWaits{10, 20, 1}),
      m_cells(static_cast<size_t>(takeLayout ? kTakeCells : kDisplayCells))
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i].button = "DST-" + std::to_string(i + 1);
}

void DestinationGrid::FillDestination(int i)
{
    // Destinations past the last cell are still queried; only the name write is skipped, and
    // FillCell guards its own write the same way.
    if (i < CellCount()) m_cells[static_cast<size_t>(i)].button = m_doc.Destinations()[static_cast<size_t>(i)]->m_name;
    FillCell(i);
}

void DestinationGrid::FillCell(int i)
{
    // Without a connected link nothing is queried and the cell keeps its current source text.
    if (!m_connected || !m_link) return;
    const int n = i + 1;
    QueryDestinationValue(n); // read and not shown here
    const int sources = static_cast<int>(m_doc.Sources().size());
    for (int k = 0; k < kLevelCount; ++k) {
        if (!DestinationUses(i, k)) continue;
        const std::string answer = Interrogate(k, n);
        char letter = 0;
        int destination = 0, value = 0;
        // Answers shorter than 11 characters or with fewer than three fields read skip that level.
        // Later valid levels overwrite earlier ones: if levels 1 and 3 show sources 4 and 7, the
        // cell ends with source 7's name.
        if (answer.size() < 11 || ReadInterrogateAnswer(answer, letter, destination, value) != 3) continue;
        const SourceValue split = SplitSourceValue(value);
        if (split.source >= 1 && split.source <= sources && i < CellCount())
            m_cells[static_cast<size_t>(i)].source = SourceName(split.source);
    }
}

int DestinationGrid::HandleLine(const std::string& line)
{
    size_t pos = 0;
    if (LineKind(line, pos) != 'U') return -1;
    ReadNoticeLetters(line, pos); // the levels do not matter to a cell
    int d = 0, value = 0;
    ReadTwoFields(line, pos, d, value);
    // Notices beyond the cells are ignored: d = 141 in the 140-cell take layout returns -1.
    if (d < 1 || d > CellCount()) return -1;
    // The flag bits mark how the source was routed, not which source it is: a flagged route still shows its
    // source, as the fill does.
    const int s = SplitSourceValue(value).source;
    const int sources = static_cast<int>(m_doc.Sources().size());
    // Unlike the fill, an out-of-range source here replaces the text with "----".
    m_cells[static_cast<size_t>(d - 1)].source = s >= 1 && s <= sources ? SourceName(s) : "----";
    return d - 1;
}

std::string DestinationGrid::TakeLineFor(int source, int destination) const
{
    if (!MaySend()) return {};
    if (source < 0 || static_cast<size_t>(source) >= m_doc.Sources().size()) return {};
    if (destination < 0 || static_cast<size_t>(destination) >= m_doc.Destinations().size()) return {};
    // One bit per level the destination uses, with 0-based bits: levels 1 and 3 give mask 5. The
    // line itself carries 1-based numbers.
    int mask = 0;
    for (int k = 0; k < kLevelCount; ++k)
        if (DestinationUses(destination, k)) mask |= 1 << k;
    return TakeLine(mask, destination + 1, source + 1);
}

bool DestinationGrid::Take(int source, int destination)
{
    return Send(TakeLineFor(source, destination));
}

bool DestinationGrid::Fire(int index)
{
    if (!MaySend()) return false;
    // A negative index sends nothing but still returns true.
    if (index >= 0) m_link->SendString(FireSalvoLine(index + 1));
    return true;
}

} // namespace status

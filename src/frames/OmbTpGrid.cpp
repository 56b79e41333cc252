/*
 * Copies one of the frame's two timing-plane tables, input or output as chosen at construction,
 * into a local array of 512 cells. The window reads and edits the array as 16 rows of 32 ports.
 * CellText and EditCell map a grid cell to port 32 (row - 1) + column. Set fills a port range from
 * a list choice. Nothing reaches the frame until Store copies the array back.
 */
#include "frames/OmbTpGrid.h"

#include "framework/Prompt.h"
#include "model/Frame.h"
#include "util/NumberText.h"

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

COmbTpGrid::COmbTpGrid(CFrame& frame, bool inputs) : m_frame(frame), m_inputs(inputs)
{
    // m_cells is a value member, so the window's edits change only this copy until Store runs.
    m_cells = inputs ? frame.m_ombStorage.m_inputTimingPlanes : frame.m_ombStorage.m_outputTimingPlanes;
}

std::vector<std::string> COmbTpGrid::PlaneChoices() const
{
    std::vector<std::string> choices{"1", "2", "3", "4"};
    if (!m_inputs) choices.push_back("5(Input Tp)");
    return choices;
}

std::string COmbTpGrid::CellText(int row, int column) const
{
    // Rows run 0 to 16 and columns 0 to 32, because row 0 and column 0 are headers; that is why
    // the bound uses > rather than >=.
    if (row < 0 || row > kRows || column < 0 || column > kColumns) return {};
    if (row == 0) return column == 0 ? std::string() : std::to_string(column);
    // Row 2 reads "2 (33)": the row number followed by the first port on that row.
    if (column == 0) return std::to_string(row) + " (" + std::to_string(kColumns * (row - 1) + 1) + ")";
    // For example, row 2, column 5 shows the plane of port 32 * 1 + 5 = 37.
    return std::to_string(Plane(kColumns * (row - 1) + column));
}

bool COmbTpGrid::EditCell(int row, int column, const std::string& text)
{
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return false;
    int value = 0;
    // Both tables accept only planes 1 to 4 here; plane 5 can be set only through Set on the
    // output grid.
    if (!ParseDecimal(text, value) || value < 1 || value > 4) return false;
    m_cells[static_cast<size_t>(kColumns * (row - 1) + column - 1)] = value;
    return true;
}

bool COmbTpGrid::Set(const std::string& start, const std::string& end, int planeItem)
{
    const int s = ParseDecimalOr(start, 0);
    const int e = ParseDecimalOr(end, 0);
    if (s < 1 || s > kPorts) {
        fw::MessageBox("Enter valid 'From' number");
        return false;
    }
    if (e < 1 || e > kPorts) {
        fw::MessageBox("Enter valid 'To; number");
        return false;
    }
    // A typed plane that is no item of the box gives no plane; nothing is filled then.
    const int choices = m_inputs ? 4 : 5;
    // planeItem is the zero-based position in PlaneChoices, so output item 4 stores plane 5.
    if (planeItem < 0 || planeItem >= choices) return false;
    // A start past the end gives an empty loop: nothing changes, yet true is still returned.
    for (int p = s; p <= e; ++p)
        m_cells[static_cast<size_t>(p - 1)] = planeItem + 1;
    return true;
}

void COmbTpGrid::Store()
{
    (m_inputs ? m_frame.m_ombStorage.m_inputTimingPlanes : m_frame.m_ombStorage.m_outputTimingPlanes) = m_cells;
}

} // namespace frames

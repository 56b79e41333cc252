/*
 * Holds the dual grid's labels, cells and fonts and does its layout arithmetic. m_cells keeps one
 * vector per row whose length always equals the column count, and all cell access goes through
 * Contains, so every getter and setter fails without effect outside the grid. DualGridLayout turns
 * measured label sizes into band widths, a shared-border cell side and totals used by scrolling
 * and hit tests.
 */
#include "families/DualGrid.h"

#include <algorithm>
#include <cmath>

namespace families {

namespace {

constexpr int kDefaultLabelSize = 90; // 9 point
constexpr int kDefaultTextSize = 60;  // 6 point
constexpr int kNormalWeight = 400;

size_t U(int i)
{
    return static_cast<size_t>(i);
}

// Where an insertion at `position` lands in a list of `count`, or -1 when it is outside.
int InsertionIndex(int position, int count)
{
    // For a count of 3, both -1 and 3 append at 3, 0 to 2 insert before that item, and 4 or -2 are
    // refused.
    if (position == -1) return count;
    return position >= 0 && position <= count ? position : -1;
}

} // namespace

DualGridLayout DualGridLayout::Compute(const DualGridLabelSizes& sizes, int rows, int columns)
{
    DualGridLayout l;
    l.cell = sizes.rowLabelHeight + kMargin;
    l.rowBand = sizes.rowLabelWidth + kMargin;
    // Column labels are drawn turned by 45 degrees, so their band height is the turned height;
    // without columns there are no labels and no band.
    l.columnBand = columns > 0 ? TurnedHeight(sizes.columnLabelWidth, sizes.columnLabelHeight) : 0;
    // Example: row labels 60 by 14 and column labels 50 by 14 give cell 24, rowBand 70 and
    // columnBand ceil(64 × 0.7071) = 46. Three columns and two rows then make totalWidth 70 + 23 ×
    // 3 + 46 = 185 and totalHeight 46 + 23 × 2 + 10 = 102.
    l.totalWidth = l.rowBand + (l.cell - 1) * columns + l.columnBand;
    l.totalHeight = l.columnBand + (l.cell - 1) * rows + kMargin;
    return l;
}

int DualGridLayout::TurnedHeight(int width, int height)
{
    // A w x h box turned by 45 degrees stands (w + h) / sqrt(2) high.
    return static_cast<int>(std::ceil((width + height) * std::sqrt(0.5)));
}

int DualGridLayout::ScrollRange(int total, int page)
{
    // A total of 185 seen through a page of 120 gives a range of 65; a page of 200 gives 0 rather
    // than a negative range.
    return std::max(0, total - page);
}

DualGridCellPos DualGridLayout::HitTest(int x, int y, int h, int v, int rows, int columns) const
{
    const int step = cell - 1;
    // A step of 0 or less would divide by zero, and a point on either label band hits no cell.
    if (step <= 0 || x < rowBand || y < columnBand) return {};
    const int column = (x - rowBand + h) / step;
    // The scroll offsets move the cells, not the point. With rowBand 70, columnBand 46 and step
    // 23, x 100 with h 0 gives column 1, and y 50 with v 30 gives row (4 + 30) / 23 = 1.
    const int row = (y - columnBand + v) / step;
    if (column >= columns || row >= rows) return {};
    return {column, row};
}

CDualGridModel::CDualGridModel()
    : m_rowLabelFont{"Arial", kDefaultLabelSize, kLabelWeight, 0}, m_columnLabelFont{"Arial", kDefaultLabelSize,
                                                                                     kLabelWeight,
                                                                                     kColumnLabelEscapement},
      m_symbolFont{"WingDings", kDefaultLabelSize, kNormalWeight, 0}, m_textFont{"Small Fonts", kDefaultTextSize,
                                                                                 kNormalWeight, 0}
{
}

bool CDualGridModel::InsertColumn(const std::string& label, int position)
{
    const int at = InsertionIndex(position, ColumnCount());
    if (at < 0) return false;
    m_columnLabels.insert(m_columnLabels.begin() + at, label);
    // Every existing row gets a cell at the same index, so each row stays as long as the label
    // list.
    for (auto& row : m_cells)
        row.insert(row.begin() + at, DualGridCell{});
    return true;
}

bool CDualGridModel::InsertRow(const std::string& label, int position)
{
    const int at = InsertionIndex(position, RowCount());
    if (at < 0) return false;
    m_rowLabels.insert(m_rowLabels.begin() + at, label);
    m_cells.insert(m_cells.begin() + at, std::vector<DualGridCell>(U(ColumnCount())));
    return true;
}

bool CDualGridModel::DeleteColumn(int column)
{
    if (column < 0 || column >= ColumnCount()) return false;
    m_columnLabels.erase(m_columnLabels.begin() + column);
    for (auto& row : m_cells)
        row.erase(row.begin() + column);
    return true;
}

bool CDualGridModel::DeleteRow(int row)
{
    if (row < 0 || row >= RowCount()) return false;
    m_rowLabels.erase(m_rowLabels.begin() + row);
    m_cells.erase(m_cells.begin() + row);
    return true;
}

bool CDualGridModel::Contains(int column, int row) const
{
    return column >= 0 && column < ColumnCount() && row >= 0 && row < RowCount();
}

DualGridCell* CDualGridModel::At(int column, int row)
{
    return Contains(column, row) ? &m_cells[U(row)][U(column)] : nullptr;
}

const DualGridCell* CDualGridModel::Cell(int column, int row) const
{
    return Contains(column, row) ? &m_cells[U(row)][U(column)] : nullptr;
}

bool CDualGridModel::SetCellSymbol(int column, int row, char symbol)
{
    DualGridCell* cell = At(column, row);
    if (!cell) return false;
    cell->kind = DualGridCellKind::Symbol;
    // Replaces any earlier text with exactly one character, so a text cell that becomes a symbol
    // cell loses its text.
    cell->text.assign(1, symbol);
    return true;
}

bool CDualGridModel::SetCellText(int column, int row, const std::string& text)
{
    DualGridCell* cell = At(column, row);
    // An over-long text leaves the cell, its kind included, as it was.
    if (!cell || text.size() > static_cast<size_t>(kMaxCellText)) return false;
    cell->kind = DualGridCellKind::Text;
    cell->text = text;
    return true;
}

bool CDualGridModel::SetCellColour(int column, int row, uint32_t colour)
{
    DualGridCell* cell = At(column, row);
    if (!cell) return false;
    cell->colour = colour;
    return true;
}

bool CDualGridModel::GetCellSymbol(int column, int row, char& symbol) const
{
    const DualGridCell* cell = Cell(column, row);
    if (!cell || cell->kind != DualGridCellKind::Symbol) return false;
    symbol = cell->text.empty() ? '\0' : cell->text[0];
    return true;
}

bool CDualGridModel::GetCellText(int column, int row, std::string& text) const
{
    const DualGridCell* cell = Cell(column, row);
    if (!cell || cell->kind != DualGridCellKind::Text) return false;
    text = cell->text;
    return true;
}

bool CDualGridModel::GetCellColour(int column, int row, uint32_t& colour) const
{
    const DualGridCell* cell = Cell(column, row);
    if (!cell) return false;
    colour = cell->colour;
    return true;
}

bool CDualGridModel::GetCellLabels(int column, int row, std::string& rowLabel, std::string& columnLabel) const
{
    if (!Contains(column, row)) return false;
    rowLabel = m_rowLabels[U(row)];
    columnLabel = m_columnLabels[U(column)];
    return true;
}

std::string CDualGridModel::ToolTip(int column, int row) const
{
    std::string rowLabel;
    std::string columnLabel;
    if (!GetCellLabels(column, row, rowLabel, columnLabel)) return {};
    return rowLabel + " - " + columnLabel;
}

void CDualGridModel::SetLabelFace(const std::string& face)
{
    m_rowLabelFont.face = face;
    m_columnLabelFont.face = face;
}

void CDualGridModel::SetTextFace(const std::string& face)
{
    m_textFont.face = face;
}

bool CDualGridModel::SetLabelSize(int pointTenths)
{
    // A refusal leaves both label fonts unchanged; a valid size goes to both so that row and
    // column labels stay alike.
    if (pointTenths < 1) return false;
    m_rowLabelFont.pointTenths = pointTenths;
    m_columnLabelFont.pointTenths = pointTenths;
    return true;
}

bool CDualGridModel::SetTextSize(int pointTenths)
{
    if (pointTenths < 1) return false;
    m_textFont.pointTenths = pointTenths;
    return true;
}

} // namespace families

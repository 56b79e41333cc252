#pragma once
// The dual grid without its window: a matrix of cells between a list of row labels and a list of column labels,
// the four fonts it is drawn with, and the layout arithmetic (band sizes, cell side, total size, scroll range and
// hit test) computed from label sizes that the window measures with those fonts.
//
// Every row holds one cell per column at all times. Rows and columns are 0-based; an operation given an index
// outside the grid changes nothing and reports failure.

#include <cstdint>
#include <string>
#include <vector>

namespace families {

// A font as its description: face name, size in tenths of a point, weight (100 to 900, 400 normal, 700 bold) and
// escapement in tenths of a degree, counter-clockwise. The window makes the font from it.
struct CFontEx
{
    std::string face;
    int pointTenths = 0;
    int weight = 400;
    int escapement = 0;
    bool operator==(const CFontEx&) const = default;
};

enum class DualGridCellKind : uint8_t
{
    Symbol = 0,
    Text = 1,
};

struct DualGridCell
{
    DualGridCellKind kind = DualGridCellKind::Symbol;
    uint32_t colour = 0; // the text colour, 0x00BBGGRR
    // A text cell's text; a symbol cell's one character (empty: no symbol yet).
    std::string text;
};

// The label sizes the layout starts from, in pixels, each measured unturned with its own font: the widest and the
// tallest row label, and the widest column label with "WI" appended together with its height. Zero when the list
// is empty.
struct DualGridLabelSizes
{
    int rowLabelWidth = 0;
    int rowLabelHeight = 0;
    int columnLabelWidth = 0;
    int columnLabelHeight = 0;
};

struct DualGridCellPos
{
    int column = -1;
    int row = -1;
    bool operator==(const DualGridCellPos&) const = default;
};

// Where everything lies in grid coordinates (before scrolling). Neighbouring cells share their border line, so
// each cell after the first adds its side minus 1.
struct DualGridLayout
{
    static constexpr int kMargin = 10;

    int rowBand = 0;    // width of the row-label band
    int columnBand = 0; // height of the column-label band
    int cell = kMargin; // side of a cell
    int totalWidth = 0;
    int totalHeight = 0;

    static DualGridLayout Compute(const DualGridLabelSizes& sizes, int rows, int columns);
    // The height that a label of this unturned size needs when turned by 45 degrees.
    static int TurnedHeight(int width, int height);
    // The largest scroll position for a total extent seen through a page of this size (0 when it all fits).
    static int ScrollRange(int total, int page);

    int CellLeft(int column) const { return rowBand + column * (cell - 1); }
    int CellTop(int row) const { return columnBand + row * (cell - 1); }
    // The cell under a point of the window, the labels staying put while the cells scroll by (h, v); column and
    // row -1 when the point is on a label band or beyond the last cell.
    DualGridCellPos HitTest(int x, int y, int h, int v, int rows, int columns) const;
};

class CDualGridModel
{
public:
    static constexpr int kMaxCellText = 10;
    static constexpr int kLabelWeight = 700;
    static constexpr int kColumnLabelEscapement = 450;

    CDualGridModel();

    int RowCount() const { return static_cast<int>(m_rowLabels.size()); }
    int ColumnCount() const { return static_cast<int>(m_columnLabels.size()); }
    const std::vector<std::string>& RowLabels() const { return m_rowLabels; }
    const std::vector<std::string>& ColumnLabels() const { return m_columnLabels; }

    // At position (0 up to the count) or, for -1, at the end; the new cells are symbol cells with no text and
    // colour 0.
    bool InsertColumn(const std::string& label, int position);
    bool InsertRow(const std::string& label, int position);
    bool DeleteColumn(int column);
    bool DeleteRow(int row);

    // The cell becomes a symbol cell.
    bool SetCellSymbol(int column, int row, char symbol);
    // At most kMaxCellText characters, else failure; the cell becomes a text cell.
    bool SetCellText(int column, int row, const std::string& text);
    bool SetCellColour(int column, int row, uint32_t colour);
    // Only for a symbol cell; 0 while it has none.
    bool GetCellSymbol(int column, int row, char& symbol) const;
    // Only for a text cell.
    bool GetCellText(int column, int row, std::string& text) const;
    bool GetCellColour(int column, int row, uint32_t& colour) const;
    bool GetCellLabels(int column, int row, std::string& rowLabel, std::string& columnLabel) const;
    // Null outside the grid.
    const DualGridCell* Cell(int column, int row) const;
    // "row label - column label"; empty outside the grid.
    std::string ToolTip(int column, int row) const;

    const CFontEx& RowLabelFont() const { return m_rowLabelFont; }
    const CFontEx& ColumnLabelFont() const { return m_columnLabelFont; }
    const CFontEx& SymbolFont() const { return m_symbolFont; }
    const CFontEx& TextFont() const { return m_textFont; }
    // The label face and size serve both label fonts. A size below 1 is refused.
    void SetLabelFace(const std::string& face);
    void SetTextFace(const std::string& face);
    bool SetLabelSize(int pointTenths);
    bool SetTextSize(int pointTenths);

private:
    bool Contains(int column, int row) const;
    DualGridCell* At(int column, int row);

    std::vector<std::string> m_rowLabels;
    std::vector<std::string> m_columnLabels;
    std::vector<std::vector<DualGridCell>> m_cells; // [row][column]
    CFontEx m_rowLabelFont;
    CFontEx m_columnLabelFont;
    CFontEx m_symbolFont;
    CFontEx m_textFont;
};

} // namespace families

#pragma once
// The dual grid control and its view. CDualGridCtrl draws a CDualGridModel (families/DualGrid.h): row labels at
// the left, column labels turned by 45 degrees above the columns, the cells between them, with scroll bars when
// the grid outgrows the window. The labels stay in place while the cells scroll under them. A left click on a cell
// and the painting of the corner above the row labels are told to whoever listens, with the notification codes
// the parent window expects.

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>

#include <cstdint>
#include <string>

#include "families/DualGrid.h"

class QPaintEvent;

namespace families {

// A control window of ours that a caller either creates at a given place or puts in the place of a placeholder
// widget of a dialog. Its scroll bars show only while its contents need them.
class CFromStatic : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CFromStatic(QWidget* parent = nullptr);

    // A visible child of `parent` at `rect`, named `className`, with control id `id` (util/ui/WidgetControlRules.h).
    void Create(const QString& className, const QRect& rect, QWidget* parent, int id);
    // Takes the place of the widget with control id `id` under `dialog`: its parent, geometry, layout slot, object
    // name and id; the placeholder is deleted and this shows. False, changing nothing, when there is no such
    // widget.
    bool CreateFromStatic(int id, QWidget* dialog);
    // The control id, -1 when none was given.
    int ControlId() const;
};

class CDualGridCtrl : public CFromStatic
{
    Q_OBJECT
public:
    // The notification codes the parent receives.
    static constexpr int kCornerPaintedCode = 1124;
    static constexpr int kCellClickedCode = 1125;
    static constexpr int kLineStep = 10;

    explicit CDualGridCtrl(QWidget* parent = nullptr);

    // What the grid holds; its getters are the control's (symbol, text, colour and labels of a cell).
    const CDualGridModel& Model() const { return m_model; }
    const DualGridLayout& Layout() const { return m_layout; }

    // The operations of the model (families/DualGrid.h); each relays out the grid after a change of labels or
    // fonts. `redraw` false leaves the repaint to a later change, so that a caller filling many rows pays once.
    bool InsertColumn(const std::string& label, int position = -1, bool redraw = true);
    bool InsertRow(const std::string& label, int position = -1, bool redraw = true);
    bool DeleteColumn(int column);
    bool DeleteRow(int row);
    bool SetCellSymbol(int column, int row, char symbol);
    bool SetCellText(int column, int row, const std::string& text);
    bool SetCellColour(int column, int row, uint32_t colour);
    // The cell under a point of the window's client area (column and row -1 for none).
    DualGridCellPos HitTest(const QPoint& point) const;
    // The tool tip shown at a point of the client area, empty off the cells.
    QString ToolTipAt(const QPoint& point) const;

    void SetLabelFace(const std::string& face);
    void SetTextFace(const std::string& face);
    bool SetLabelSize(int pointTenths);
    bool SetTextSize(int pointTenths);
    // The fonts as made from the model's descriptions (the face may be substituted where it is not installed).
    const QFont& RowLabelFont() const { return m_rowLabelFont; }
    const QFont& SymbolFont() const { return m_symbolFont; }
    const QFont& TextFont() const { return m_textFont; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void CornerPainted(int code);
    void CellClicked(int code, int column, int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void RebuildFonts();
    void Relayout(bool redraw = true);
    void UpdateScrollBars();
    void PaintCells(QPainter& painter, const QRect& area) const;
    void PaintRowLabels(QPainter& painter) const;
    void PaintColumnLabels(QPainter& painter) const;
    QRect CornerRect() const;

    CDualGridModel m_model;
    DualGridLayout m_layout;
    QFont m_rowLabelFont;
    QFont m_columnLabelFont;
    QFont m_symbolFont;
    QFont m_textFont;
};

// A window whose whole client area is one dual grid control, named "Grid" with control id 1125.
class CDualGridView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kGridId = 1125;

    explicit CDualGridView(QWidget* parent = nullptr);
    CDualGridCtrl& Grid() const { return *m_grid; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CDualGridCtrl* m_grid;
};

} // namespace families

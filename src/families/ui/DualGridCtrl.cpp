/*
 * Provides a scrollable grid widget with row labels down the left, turned column labels across the
 * top and a symbol or text in each cell. It also provides a host view and a base class that can
 * take a placeholder widget's place in a dialog. CDualGridCtrl keeps contents, labels and font
 * descriptions in m_model and pixel positions in m_layout. A change that can alter label sizes or
 * counts rebuilds the fonts and calls Relayout, which recomputes the layout and scroll ranges;
 * cell edits only repaint. Painting and hit testing both read m_layout, using the scroll bar
 * values as offsets.
 */
#include "families/ui/DualGridCtrl.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVariant>

#include <algorithm>

#include "framework/ui/QtText.h"
#include "util/ui/WidgetControlRules.h"

using namespace fw;
using namespace util;

namespace families {

namespace {

// Row labels start this far in from the left of their band.
constexpr int kLabelIndent = DualGridLayout::kMargin / 2;
// Pixels by which a column label is raised off the bottom of its band and moved along its
// baseline.
constexpr int kColumnLabelLift = 2;
// Enough of the grid to be usable however small the window that holds it is made.
constexpr int kMinimumSide = 120;

QFont MakeFont(const CFontEx& description)
{
    QFont font(fw::ToQString(description.face));
    // Sizes are stored in tenths of a point: 85 gives 8.5 points.
    font.setPointSizeF(description.pointTenths / 10.0);
    // Weights outside 1 to 1000, the range QFont accepts, are clamped.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(description.weight, 1, 1000)));
    return font;
}

// A colour stored as 0x00BBGGRR.
QColor FromColourRef(uint32_t colour)
{
    // The low byte is red: 0x000000FF gives red and 0x00FF0000 gives blue; the top byte is
    // ignored.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace

// --- CFromStatic ---------------------------------------------------------------------------------------------

CFromStatic::CFromStatic(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->setBackgroundRole(QPalette::Button);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CFromStatic::Create(const QString& className, const QRect& rect, QWidget* parent, int id)
{
    setObjectName(className);
    setParent(parent);
    setGeometry(rect);
    // The id is kept as a property so that ControlId can return it later.
    setProperty(kControlIdProperty, id);
    show();
}

bool CFromStatic::CreateFromStatic(int id, QWidget* dialog)
{
    QWidget* placeholder = CWidgetControlTarget(dialog).Find(id);
    // Refused when no widget has the id, or when the widget found is this control itself, which
    // the steps below would otherwise delete.
    if (!placeholder || placeholder == this) return false;
    QWidget* parent = placeholder->parentWidget();
    setParent(parent);
    setGeometry(placeholder->geometry());
    setSizePolicy(placeholder->sizePolicy());
    setObjectName(placeholder->objectName());
    setProperty(kControlIdProperty, id);
    // replaceWidget hands back the placeholder's layout item, which is deleted. The placeholder
    // then goes too, and this control keeps its place in the layout.
    if (parent && parent->layout()) delete parent->layout()->replaceWidget(placeholder, this);
    delete placeholder;
    show();
    return true;
}

int CFromStatic::ControlId() const
{
    const QVariant id = property(kControlIdProperty);
    // Returns -1 when no id was ever set.
    return id.isValid() ? id.toInt() : -1;
}

// --- CDualGridCtrl -------------------------------------------------------------------------------------------

CDualGridCtrl::CDualGridCtrl(QWidget* parent) : CFromStatic(parent)
{
    // Fonts come first because Relayout measures the labels with them.
    RebuildFonts();
    Relayout(false);
}

bool CDualGridCtrl::InsertColumn(const std::string& label, int position, bool redraw)
{
    // A refused change leaves the layout and the screen as they were.
    if (!m_model.InsertColumn(label, position)) return false;
    Relayout(redraw);
    return true;
}

bool CDualGridCtrl::InsertRow(const std::string& label, int position, bool redraw)
{
    if (!m_model.InsertRow(label, position)) return false;
    Relayout(redraw);
    return true;
}

bool CDualGridCtrl::DeleteColumn(int column)
{
    if (!m_model.DeleteColumn(column)) return false;
    Relayout();
    return true;
}

bool CDualGridCtrl::DeleteRow(int row)
{
    if (!m_model.DeleteRow(row)) return false;
    Relayout();
    return true;
}

bool CDualGridCtrl::SetCellSymbol(int column, int row, char symbol)
{
    if (!m_model.SetCellSymbol(column, row, symbol)) return false;
    // The layout depends only on labels and counts, not on cell contents, so a repaint is enough.
    viewport()->update();
    return true;
}

bool CDualGridCtrl::SetCellText(int column, int row, const std::string& text)
{
    if (!m_model.SetCellText(column, row, text)) return false;
    viewport()->update();
    return true;
}

bool CDualGridCtrl::SetCellColour(int column, int row, uint32_t colour)
{
    if (!m_model.SetCellColour(column, row, colour)) return false;
    viewport()->update();
    return true;
}

DualGridCellPos CDualGridCtrl::HitTest(const QPoint& point) const
{
    return m_layout.HitTest(point.x(), point.y(), horizontalScrollBar()->value(), verticalScrollBar()->value(),
                            m_model.RowCount(), m_model.ColumnCount());
}

QString CDualGridCtrl::ToolTipAt(const QPoint& point) const
{
    const DualGridCellPos cell = HitTest(point);
    return fw::ToQString(m_model.ToolTip(cell.column, cell.row));
}

void CDualGridCtrl::SetLabelFace(const std::string& face)
{
    // A new face changes label sizes, so both the fonts and the layout are rebuilt.
    m_model.SetLabelFace(face);
    RebuildFonts();
    Relayout();
}

void CDualGridCtrl::SetTextFace(const std::string& face)
{
    m_model.SetTextFace(face);
    RebuildFonts();
    Relayout();
}

bool CDualGridCtrl::SetLabelSize(int pointTenths)
{
    if (!m_model.SetLabelSize(pointTenths)) return false;
    RebuildFonts();
    Relayout();
    return true;
}

bool CDualGridCtrl::SetTextSize(int pointTenths)
{
    if (!m_model.SetTextSize(pointTenths)) return false;
    RebuildFonts();
    Relayout();
    return true;
}

void CDualGridCtrl::RebuildFonts()
{
    m_rowLabelFont = MakeFont(m_model.RowLabelFont());
    // Turned when it is drawn, by the description's escapement.
    m_columnLabelFont = MakeFont(m_model.ColumnLabelFont());
    m_symbolFont = MakeFont(m_model.SymbolFont());
    m_textFont = MakeFont(m_model.TextFont());
}

void CDualGridCtrl::Relayout(bool redraw)
{
    DualGridLabelSizes sizes;
    const QFontMetrics rowMetrics(m_rowLabelFont);
    for (const std::string& label : m_model.RowLabels()) {
        // The band width is the widest row label. The height is the font's line height once any
        // row exists, and 0 otherwise.
        sizes.rowLabelWidth = std::max(sizes.rowLabelWidth, rowMetrics.horizontalAdvance(fw::ToQString(label)));
        sizes.rowLabelHeight = std::max(sizes.rowLabelHeight, rowMetrics.height());
    }
    const QFontMetrics columnMetrics(m_columnLabelFont);
    for (const std::string& label : m_model.ColumnLabels()) {
        // Each column label is measured with two extra letters as margin. The height is set
        // together with the widest label, from the same font, so it stays 0 only when there are no
        // columns.
        const int width = columnMetrics.horizontalAdvance(fw::ToQString(label + "WI"));
        if (width > sizes.columnLabelWidth) {
            sizes.columnLabelWidth = width;
            sizes.columnLabelHeight = columnMetrics.height();
        }
    }
    m_layout = DualGridLayout::Compute(sizes, m_model.RowCount(), m_model.ColumnCount());
    UpdateScrollBars();
    // The size hint depends on the layout, so parent layouts are told it changed.
    updateGeometry();
    if (redraw) viewport()->update();
}

void CDualGridCtrl::UpdateScrollBars()
{
    const QSize page = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, DualGridLayout::ScrollRange(m_layout.totalWidth, page.width()));
    // At least 1, since the viewport can be empty before the widget is shown.
    h->setPageStep(std::max(1, page.width()));
    h->setSingleStep(kLineStep);
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, DualGridLayout::ScrollRange(m_layout.totalHeight, page.height()));
    v->setPageStep(std::max(1, page.height()));
    v->setSingleStep(kLineStep);
}

QSize CDualGridCtrl::sizeHint() const
{
    // The frame is counted on both sides in each direction.
    const int frame = 2 * frameWidth();
    return {m_layout.totalWidth + frame, m_layout.totalHeight + frame};
}

QSize CDualGridCtrl::minimumSizeHint() const
{
    return {kMinimumSide, kMinimumSide};
}

void CDualGridCtrl::resizeEvent(QResizeEvent* event)
{
    CFromStatic::resizeEvent(event);
    // The scroll bars clip their positions to the new ranges.
    UpdateScrollBars();
    // An empty grid has nothing to redraw.
    if (m_model.RowCount() > 0 || m_model.ColumnCount() > 0) viewport()->update();
}

void CDualGridCtrl::scrollContentsBy(int, int)
{
    // The labels stay where they are, so the whole client area is drawn again rather than moved.
    viewport()->update();
}

QRect CDualGridCtrl::CornerRect() const
{
    return {0, 0, m_layout.rowBand, m_layout.columnBand};
}

void CDualGridCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    // The window colour of the system: the background of text and list windows.
    painter.fillRect(area, palette().color(QPalette::Base));
    const QRect client = viewport()->rect();
    // The area right of the row band and below the column band. Each part below is clipped to its
    // own region and to the repainted area, and save/restore keeps one clip from leaking into the
    // next.
    const QRect cells(m_layout.rowBand, m_layout.columnBand, client.width() - m_layout.rowBand,
                      client.height() - m_layout.columnBand);

    painter.save();
    painter.setClipRect(cells & area);
    PaintCells(painter, client);
    painter.restore();

    painter.save();
    painter.setClipRect(QRect(0, m_layout.columnBand, m_layout.rowBand, cells.height()) & area);
    PaintRowLabels(painter);
    painter.restore();

    painter.save();
    painter.setClipRect(QRect(m_layout.rowBand, 0, cells.width(), m_layout.columnBand) & area);
    PaintColumnLabels(painter);
    painter.restore();

    const QRect corner = CornerRect();
    if (!corner.isEmpty()) {
        // QRect's right and bottom lie one pixel inside its edge, so the extra pixel makes the
        // polygon fill the whole corner rectangle.
        const QPolygon polygon({corner.topLeft(), corner.topRight() + QPoint(1, 0), corner.bottomRight() + QPoint(1, 1),
                                corner.bottomLeft() + QPoint(0, 1)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(Qt::lightGray));
        painter.drawPolygon(polygon);
        // Emitted only when the repaint actually covers the corner.
        if (area.intersects(corner)) emit CornerPainted(kCornerPaintedCode);
    }
}

void CDualGridCtrl::PaintCells(QPainter& painter, const QRect& client) const
{
    // Cells step one pixel less than their size, so neighbours share a border line.
    const int step = m_layout.cell - 1;
    if (step <= 0) return;
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    // Only visible cells are drawn. Example: a cell of 20 gives step 19; with h = 100, a client
    // 400 wide and a row band of 60, columns 5 to (100 + 340) / 19 = 23 are drawn, fewer if the
    // grid has fewer columns. With no rows or columns the last index is -1, so nothing is drawn.
    const int firstColumn = h / step;
    const int lastColumn = std::min(m_model.ColumnCount() - 1, (h + client.width() - m_layout.rowBand) / step);
    const int firstRow = v / step;
    const int lastRow = std::min(m_model.RowCount() - 1, (v + client.height() - m_layout.columnBand) / step);
    const QColor frame = palette().color(QPalette::WindowText);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const DualGridCell* cell = m_model.Cell(c, r);
            const QRect box(m_layout.CellLeft(c) - h, m_layout.CellTop(r) - v, step, step);
            painter.setPen(frame);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            // A cell with no entry or no text still gets its frame.
            if (!cell || cell->text.empty() || cell->text[0] == '\0') continue;
            // The text colour comes from the cell, in 0x00BBGGRR form.
            painter.setPen(FromColourRef(cell->colour));
            painter.setFont(cell->kind == DualGridCellKind::Symbol ? m_symbolFont : m_textFont);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, fw::ToQString(cell->text));
        }
}

void CDualGridCtrl::PaintRowLabels(QPainter& painter) const
{
    const int v = verticalScrollBar()->value();
    painter.setFont(m_rowLabelFont);
    painter.setPen(palette().color(QPalette::Text));
    const auto& labels = m_model.RowLabels();
    for (int r = 0; r < static_cast<int>(labels.size()); ++r) {
        const QRect line(kLabelIndent, m_layout.CellTop(r) - v, m_layout.rowBand - kLabelIndent, m_layout.cell);
        // Lines lying wholly above or below the viewport are skipped.
        if (line.bottom() < 0 || line.top() > viewport()->height()) continue;
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fw::ToQString(labels[static_cast<size_t>(r)]));
    }
}

void CDualGridCtrl::PaintColumnLabels(QPainter& painter) const
{
    const int h = horizontalScrollBar()->value();
    painter.setFont(m_columnLabelFont);
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics(m_columnLabelFont);
    // The baseline goes through the middle of the text's height, so the label stands over its column's centre.
    const qreal across = (metrics.ascent() - metrics.descent()) / 2.0;
    // The escapement is in tenths of a degree. It is negated for QPainter, whose positive angles
    // turn clockwise: 900 gives -90, with the text running upwards.
    const qreal angle = -m_model.ColumnLabelFont().escapement / 10.0;
    const auto& labels = m_model.ColumnLabels();
    for (int c = 0; c < static_cast<int>(labels.size()); ++c) {
        const int x = m_layout.CellLeft(c) - h + m_layout.cell / 2;
        // A turned label reaches as far right of its column as the band is high.
        if (x + m_layout.columnBand < m_layout.rowBand || x > viewport()->width()) continue;
        painter.save();
        // The origin sits at the column centre, just above the bottom of the band. The text then
        // starts kColumnLabelLift along its own baseline.
        painter.translate(x, m_layout.columnBand - kColumnLabelLift);
        painter.rotate(angle);
        painter.drawText(QPointF(kColumnLabelLift, across), fw::ToQString(labels[static_cast<size_t>(c)]));
        painter.restore();
    }
}

void CDualGridCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CFromStatic::mousePressEvent(event);
        return;
    }
    const DualGridCellPos cell = HitTest(event->position().toPoint());
    // Only the column is tested; a click that hits no column is dropped.
    if (cell.column >= 0) emit CellClicked(kCellClickedCode, cell.column, cell.row);
    // The press is accepted so it goes no further, whether or not a cell was hit.
    event->accept();
}

bool CDualGridCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const DualGridCellPos cell = HitTest(help->pos());
        const QString text = fw::ToQString(m_model.ToolTip(cell.column, cell.row));
        if (text.isEmpty()) {
            // No text hides any tooltip still showing.
            QToolTip::hideText();
        } else {
            // Bound to the cell, so that moving on to another cell asks again.
            const QRect box(m_layout.CellLeft(cell.column) - horizontalScrollBar()->value(),
                            m_layout.CellTop(cell.row) - verticalScrollBar()->value(), m_layout.cell - 1,
                            m_layout.cell - 1);
            QToolTip::showText(help->globalPos(), text, viewport(), box);
        }
        // Tooltip events end here either way, so the base class never shows its own.
        return true;
    }
    return CFromStatic::viewportEvent(event);
}

// --- CDualGridView -------------------------------------------------------------------------------------------

CDualGridView::CDualGridView(QWidget* parent) : QWidget(parent), m_grid(new CDualGridCtrl)
{
    // Create makes this view the control's parent, which then owns it; resizeEvent keeps the
    // control filling the view.
    m_grid->Create(QStringLiteral("Grid"), rect(), this, kGridId);
}

QSize CDualGridView::sizeHint() const
{
    // The view takes its size from the grid it holds.
    return m_grid->sizeHint();
}

QSize CDualGridView::minimumSizeHint() const
{
    return m_grid->minimumSizeHint();
}

void CDualGridView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grid->setGeometry(rect());
}

} // namespace families

/*
 * Draws each row of a QListWidget as tab-separated fields under the sections of a QHeaderView kept
 * in the viewport's top margin. The delegate takes section positions and widths from the header,
 * and Field picks each column's part of a row. Every row is as wide as all sections together, so
 * the list scrolls sideways. Model changes and SetColumns only set m_fitPending. The fit itself
 * runs in updateGeometries, which also refits when the viewport width changes, and
 * scrollContentsBy keeps the header's offset in step with the rows.
 */
#include "util/ui/ColumnList.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace util {

namespace {

// Pixels kept clear on each side of a field inside its column.
constexpr int kCellPadding = 4;

class ColumnDelegate final : public QStyledItemDelegate
{
public:
    ColumnDelegate(const CColumnList* list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString row = opt.text;
        // The style draws the row's background, selection and focus with the text cleared; the
        // fields are then drawn over it, one per section.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QHeaderView* header = m_list->Header();
        const int columns = m_list->ColumnCount();
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        for (int column = 0; column < columns; ++column) {
            // sectionPosition ignores the header's scroll offset, while the row rect's x already
            // follows the horizontal scroll, so the sum lines the fields up with the header.
            const QRect cell(opt.rect.x() + header->sectionPosition(column) + kCellPadding, opt.rect.y(),
                             header->sectionSize(column) - 2 * kCellPadding, opt.rect.height());
            const QString field = CColumnList::Field(row, column, columns);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                              opt.fontMetrics.elidedText(field, Qt::ElideRight, cell.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Every row is as wide as the header's total length, which is what makes the list scroll
        // sideways; with uniform item sizes this hint stands for all rows.
        return {m_list->Header()->length(), opt.fontMetrics.height() + 2};
    }

private:
    const CColumnList* m_list;
};

QString TrimEnd(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

CColumnList::CColumnList(QWidget* parent) : QListWidget(parent), m_header(new QHeaderView(Qt::Horizontal, this))
{
    m_header->setModel(new QStandardItemModel(this));
    m_header->setSectionsClickable(false);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setStretchLastSection(true);
    setItemDelegate(new ColumnDelegate(this, this));
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_header, &QHeaderView::sectionResized, this, [this] {
        // A resized section changes every row's width hint, so the rows are laid out and repainted
        // again.
        scheduleDelayedItemsLayout();
        viewport()->update();
    });
    // The columns are fitted again at the next layout, once for any number of rows added or changed.
    const auto refit = [this] { m_fitPending = true; };
    m_modelConnections = {connect(model(), &QAbstractItemModel::rowsInserted, this, refit),
                          connect(model(), &QAbstractItemModel::rowsRemoved, this, refit),
                          connect(model(), &QAbstractItemModel::dataChanged, this, refit),
                          connect(model(), &QAbstractItemModel::modelReset, this, refit)};
}

CColumnList::~CColumnList()
{
    // The list widget empties its model after this part of it is gone.
    for (const QMetaObject::Connection& connection : m_modelConnections)
        disconnect(connection);
}

CColumnList::CColumnList(const std::vector<ListColumn>& columns, QWidget* parent) : CColumnList(parent)
{
    SetColumns(columns);
}

void CColumnList::SetColumns(const std::vector<ListColumn>& columns)
{
    auto* model = static_cast<QStandardItemModel*>(m_header->model());
    model->clear();
    model->setColumnCount(static_cast<int>(columns.size()));
    QStringList headings;
    for (const auto& column : columns)
        headings << column.heading;
    model->setHorizontalHeaderLabels(headings);
    const int unit = fontMetrics().averageCharWidth();
    m_setWidths.clear();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        m_setWidths.push_back(columns[static_cast<size_t>(i)].chars * unit + 2 * kCellPadding);
        m_header->resizeSection(i, m_setWidths.back());
    }
    m_fitPending = true;
    // The header may have gained or lost its height, and the delayed layout runs updateGeometries,
    // where the pending fit happens.
    PlaceHeader();
    scheduleDelayedItemsLayout();
}

int CColumnList::ColumnCount() const
{
    return m_header->count();
}

QString CColumnList::Field(const QString& rowText, int column, int columnCount)
{
    const QStringList fields = rowText.split(QLatin1Char('\t'));
    // Worked case with three columns and the row "a \tb\tc\td": column 0 gives "a", column 2 gives
    // "c d", and column 5 gives an empty string.
    if (column >= fields.size()) return {};
    if (column < columnCount - 1) return TrimEnd(fields.at(column));
    QStringList rest;
    for (qsizetype i = column; i < fields.size(); ++i)
        rest << TrimEnd(fields.at(i));
    return TrimEnd(rest.join(QLatin1Char(' ')));
}

QSize CColumnList::sizeHint() const
{
    // As wide as the columns as they were set, within reason; the rows never widen it.
    const QSize base = QListWidget::sizeHint();
    int columns = 0;
    for (int width : m_setWidths)
        columns += width;
    const int width = std::min(columns + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
                               fontMetrics().averageCharWidth() * 100);
    return {std::max(base.width(), width), base.height() + m_header->sizeHint().height()};
}

QSize CColumnList::minimumSizeHint() const
{
    const QSize base = QListWidget::minimumSizeHint();
    return {base.width(), base.height() + m_header->sizeHint().height()};
}

void CColumnList::updateGeometries()
{
    QListWidget::updateGeometries();
    PlaceHeader();
    if (m_fitPending || viewport()->width() != m_fittedWidth) FitColumns();
}

void CColumnList::FitColumns()
{
    // Both are recorded before the early return, so a column count that does not match the set
    // widths is not retried on every layout.
    m_fitPending = false;
    m_fittedWidth = viewport()->width();
    const int columns = ColumnCount();
    if (columns == 0 || static_cast<int>(m_setWidths.size()) != columns) return;
    // What each column needs: its head, and its longest field with the cell's padding.
    std::vector<int> need(m_setWidths);
    for (int c = 0; c < columns; ++c)
        need[static_cast<size_t>(c)] = std::max(need[static_cast<size_t>(c)], m_header->sectionSizeHint(c));
    const QFontMetrics metrics = fontMetrics();
    for (int row = 0; row < count(); ++row) {
        const QString text = item(row)->text();
        for (int c = 0; c < columns; ++c) {
            const int width = metrics.horizontalAdvance(Field(text, c, columns)) + 2 * kCellPadding + 1;
            need[static_cast<size_t>(c)] = std::max(need[static_cast<size_t>(c)], width);
        }
    }
    // The room beyond the set widths is shared in proportion to what each column lacks; the last column stretches
    // over what the others leave.
    int room = m_fittedWidth;
    long long lacking = 0;
    for (size_t c = 0; c < need.size(); ++c) {
        room -= m_setWidths[c];
        // need never falls below the set width, so each lack is zero or more; the last column's
        // lack counts here, although only the others are widened.
        lacking += need[c] - m_setWidths[c];
    }
    room = std::max(room, 0);
    for (size_t c = 0; c + 1 < need.size(); ++c) {
        const long long lack = need[c] - m_setWidths[c];
        // Worked case: viewport 400 and set widths of 100 for three columns leave a room of 100.
        // The lacks of 60, 40 and 30 total 130, more than the room, so column 0 gets 60*100/130 =
        // 46 extra and column 1 gets 30. The last section stretches over the rest.
        const int extra = lacking <= room ? static_cast<int>(lack) : static_cast<int>(lack * room / lacking);
        // Each real resize fires sectionResized, whose handler lays out and repaints the rows; a
        // width the user dragged lasts only until the next fit.
        if (m_header->sectionSize(static_cast<int>(c)) != m_setWidths[c] + extra)
            m_header->resizeSection(static_cast<int>(c), m_setWidths[c] + extra);
    }
}

void CColumnList::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    // The header is not part of the scrolled viewport, so its offset is set to follow the
    // horizontal scroll.
    m_header->setOffset(horizontalScrollBar()->value());
}

void CColumnList::PlaceHeader()
{
    const int height = m_header->count() > 0 ? m_header->sizeHint().height() : 0;
    // Setting the margins lays the scroll area out again and this runs from updateGeometries, so
    // the margins change only when the height differs.
    if (viewportMargins().top() != height) setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    m_header->setGeometry(area.x(), area.y() - height, area.width(), height);
    m_header->setVisible(height > 0);
    m_header->setOffset(horizontalScrollBar()->value());
}

} // namespace util

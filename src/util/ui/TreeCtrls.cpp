#include "util/ui/TreeCtrls.h"

#include "framework/ui/QtText.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace fw;

namespace util {

namespace {
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

QTreeWidgetItem* NextDepthFirst(QTreeWidgetItem* item, QTreeWidget* tree)
{
    if (item->childCount() > 0) return item->child(0);
    for (QTreeWidgetItem* at = item; at; at = at->parent()) {
        QTreeWidgetItem* parent = at->parent();
        const int index = parent ? parent->indexOfChild(at) : tree->indexOfTopLevelItem(at);
        const int count = parent ? parent->childCount() : tree->topLevelItemCount();
        if (index + 1 < count) return parent ? parent->child(index + 1) : tree->topLevelItem(index + 1);
    }
    return nullptr;
}

QTreeWidgetItem* Sibling(QTreeWidget* tree, QTreeWidgetItem* item, int step)
{
    QTreeWidgetItem* parent = item->parent();
    const int index = (parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item)) + step;
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (index < 0 || index >= count) return nullptr;
    return parent ? parent->child(index) : tree->topLevelItem(index);
}
} // namespace

// ---- CTreeItemRef

CTreeItemRef CTreeItemRef::GetNextItem(TreeNav code) const
{
    return m_tree ? m_tree->GetNextItem(m_item, code) : CTreeItemRef();
}

std::string CTreeItemRef::GetText() const
{
    return CTreeCtrlEx::GetItemText(m_item);
}

CTreeItemRef CTreeItemRef::InsertChild(const std::string& text, int image, QTreeWidgetItem* after) const
{
    return m_tree ? m_tree->InsertItem(text, image, m_item, after) : CTreeItemRef();
}

bool CTreeItemRef::SetImage(int image, int selectedImage) const
{
    return m_tree && m_tree->SetItemImage(m_item, image, selectedImage);
}

bool CTreeItemRef::SetData(uintptr_t data) const
{
    return CTreeCtrlEx::SetItemData(m_item, data);
}

uintptr_t CTreeItemRef::GetData() const
{
    return CTreeCtrlEx::GetItemData(m_item);
}

// ---- CTreeCtrlEx

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
}

QTreeWidgetItem* CTreeCtrlEx::First()
{
    static QTreeWidgetItem marker;
    return &marker;
}

void CTreeCtrlEx::SetImageList(std::vector<QIcon> images)
{
    m_images = std::move(images);
}

CTreeItemRef CTreeCtrlEx::InsertItem(const std::string& text, int image, QTreeWidgetItem* parent,
                                     QTreeWidgetItem* after)
{
    auto* item = new QTreeWidgetItem();
    item->setText(0, fw::ToQString(text));
    int index;
    const int count = parent ? parent->childCount() : topLevelItemCount();
    if (after == First())
        index = 0;
    else if (!after)
        index = count;
    else {
        const int at = parent ? parent->indexOfChild(after) : indexOfTopLevelItem(after);
        index = at < 0 ? count : at + 1;
    }
    if (parent)
        parent->insertChild(index, item);
    else
        insertTopLevelItem(index, item);
    if (image != -1) SetItemImage(item, image, image);
    return CTreeItemRef(item, this);
}

CTreeItemRef CTreeCtrlEx::GetNextItem(QTreeWidgetItem* item, TreeNav code)
{
    QTreeWidgetItem* found = nullptr;
    switch (code) {
    case TreeNav::Root:
        found = topLevelItem(0);
        break;
    case TreeNav::Caret:
        found = currentItem();
        break;
    case TreeNav::FirstVisible:
        found = itemFromIndex(indexAt(QPoint(1, 1)));
        break;
    case TreeNav::Child:
        found = item && item->childCount() ? item->child(0) : nullptr;
        break;
    case TreeNav::Parent:
        found = item ? item->parent() : nullptr;
        break;
    case TreeNav::Next:
        found = item ? Sibling(this, item, +1) : nullptr;
        break;
    case TreeNav::Previous:
        found = item ? Sibling(this, item, -1) : nullptr;
        break;
    case TreeNav::NextVisible:
        found = item ? itemBelow(item) : nullptr;
        break;
    case TreeNav::PreviousVisible:
        found = item ? itemAbove(item) : nullptr;
        break;
    }
    if (code == TreeNav::FirstVisible && !found) found = topLevelItem(0);
    return CTreeItemRef(found, this);
}

std::string CTreeCtrlEx::GetItemText(const QTreeWidgetItem* item)
{
    return item ? fw::FromQString(item->text(0)) : std::string();
}

bool CTreeCtrlEx::SetItemImage(QTreeWidgetItem* item, int image, int selectedImage)
{
    if (!item) return false;
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    if (image >= 0 && static_cast<size_t>(image) < m_images.size())
        item->setIcon(0, m_images[static_cast<size_t>(image)]);
    else
        item->setIcon(0, QIcon());
    return true;
}

bool CTreeCtrlEx::SetItemData(QTreeWidgetItem* item, uintptr_t data)
{
    if (!item) return false;
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
    return true;
}

uintptr_t CTreeCtrlEx::GetItemData(const QTreeWidgetItem* item)
{
    return item ? static_cast<uintptr_t>(item->data(0, kDataRole).toULongLong()) : 0;
}

int CTreeCtrlEx::GetItemImage(const QTreeWidgetItem* item)
{
    const QVariant v = item ? item->data(0, kImageRole) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

// ---- CListCtrlEx

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setColumnCount(0);
}

int CListCtrlEx::AddColumn(const std::string& heading, int column, int subItem, unsigned mask, int format)
{
    (void)subItem; // sub-items and columns coincide in this view
    const int count = columnCount();
    if (column < 0 || column > count) column = count;
    QTreeWidgetItem* header = headerItem();
    setColumnCount(count + 1);
    // Open a slot at `column` by moving later headings and cells one to the right.
    auto shift = [&](QTreeWidgetItem* item) {
        for (int c = count; c > column; --c) {
            item->setText(c, item->text(c - 1));
            item->setIcon(c, item->icon(c - 1));
            item->setData(c, Qt::TextAlignmentRole, item->data(c - 1, Qt::TextAlignmentRole));
        }
        item->setText(column, QString());
        item->setIcon(column, QIcon());
        item->setData(column, Qt::TextAlignmentRole, QVariant());
    };
    shift(header);
    for (int i = 0; i < topLevelItemCount(); ++i)
        shift(topLevelItem(i));
    for (int c = count; c > column; --c)
        setColumnWidth(c, columnWidth(c - 1));

    const QString text = fw::ToQString(heading);
    if (mask & kColText) header->setText(column, text);
    if (mask & kColFormat) {
        const Qt::Alignment align = format == kRight    ? Qt::AlignRight | Qt::AlignVCenter
                                    : format == kCentre ? Qt::AlignHCenter | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter;
        header->setTextAlignment(column, align);
    }
    if (mask & kColWidth) setColumnWidth(column, QFontMetrics(header->font(column)).horizontalAdvance(text) + 15);
    return column;
}

int CListCtrlEx::SetCellText(int item, int subItem, const std::string& text, int image)
{
    if (subItem == 0) {
        const int at = (item < 0 || item > topLevelItemCount()) ? topLevelItemCount() : item;
        auto* row = new QTreeWidgetItem();
        row->setText(0, fw::ToQString(text));
        if (image >= 0 && static_cast<size_t>(image) < m_images.size())
            row->setIcon(0, m_images[static_cast<size_t>(image)]);
        insertTopLevelItem(at, row);
        return at;
    }
    QTreeWidgetItem* row = topLevelItem(item);
    if (!row || subItem < 0) return -1;
    row->setText(subItem, fw::ToQString(text));
    if (image >= 0 && static_cast<size_t>(image) < m_images.size())
        row->setIcon(subItem, m_images[static_cast<size_t>(image)]);
    return item;
}

std::string CListCtrlEx::GetCellText(int item, int subItem) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    return row ? fw::FromQString(row->text(subItem)) : std::string();
}

// ---- CTreeCtrlMultiSel

CTreeCtrlMultiSel::CTreeCtrlMultiSel(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // The view's own selection rules are replaced by ours; the selection model still holds the state.
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (m_notify) emit selChanged(now, before);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        for (QTreeWidgetItem* at = NextDepthFirst(item, item->treeWidget()); at;
             at = NextDepthFirst(at, at->treeWidget())) {
            QTreeWidgetItem* up = at->parent();
            while (up && up != item)
                up = up->parent();
            if (!up) break; // left the collapsed branch
            at->setSelected(false);
        }
    });
}

std::vector<QTreeWidgetItem*> CTreeCtrlMultiSel::VisibleItems() const
{
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItem* at = topLevelItem(0); at; at = itemBelow(at))
        items.push_back(at);
    return items;
}

void CTreeCtrlMultiSel::SetCaret(QTreeWidgetItem* item)
{
    if (item) selectionModel()->setCurrentIndex(indexFromItem(item), QItemSelectionModel::NoUpdate);
}

int CTreeCtrlMultiSel::GetSelectedCount() const
{
    int n = 0;
    for (QTreeWidgetItem* at : VisibleItems())
        n += at->isSelected() ? 1 : 0;
    return n;
}

QTreeWidgetItem* CTreeCtrlMultiSel::GetFirstSelectedItem() const
{
    for (QTreeWidgetItem* at : VisibleItems())
        if (at->isSelected()) return at;
    return nullptr;
}

QTreeWidgetItem* CTreeCtrlMultiSel::GetNextSelectedItem(QTreeWidgetItem* item) const
{
    if (!item) return nullptr;
    for (QTreeWidgetItem* at = itemBelow(item); at; at = itemBelow(at))
        if (at->isSelected()) return at;
    return nullptr;
}

QTreeWidgetItem* CTreeCtrlMultiSel::GetPrevSelectedItem(QTreeWidgetItem* item) const
{
    if (!item) return nullptr;
    for (QTreeWidgetItem* at = itemAbove(item); at; at = itemAbove(at))
        if (at->isSelected()) return at;
    return nullptr;
}

bool CTreeCtrlMultiSel::SelectRange(QTreeWidgetItem* from, QTreeWidgetItem* to)
{
    const std::vector<QTreeWidgetItem*> items = VisibleItems();
    const bool found = std::any_of(items.begin(), items.end(), [&](auto* i) { return i == from || i == to; });
    if (!found) return false;
    SetCaret(to);
    bool inside = false;
    QTreeWidgetItem* end = nullptr;
    for (QTreeWidgetItem* at : items) {
        bool select = inside;
        if (!inside && (at == from || at == to)) {
            inside = true;
            select = true;
            end = at == from ? to : from;
            if (from == to) inside = false;
        } else if (inside && at == end) {
            inside = false;
            select = true;
        }
        at->setSelected(select);
    }
    return true;
}

void CTreeCtrlMultiSel::ClearSelection()
{
    for (QTreeWidgetItem* at : VisibleItems())
        if (at->isSelected()) at->setSelected(false);
}

QTreeWidgetItem* CTreeCtrlMultiSel::FindItemByData(uintptr_t entry, QTreeWidgetItem* start) const
{
    auto* self = const_cast<CTreeCtrlMultiSel*>(this);
    for (QTreeWidgetItem* at = start ? start : topLevelItem(0); at; at = NextDepthFirst(at, self))
        if (CTreeCtrlEx::GetItemData(at) == entry) return at;
    return nullptr;
}

void CTreeCtrlMultiSel::ApplyClick(QTreeWidgetItem* item, Qt::KeyboardModifiers keys)
{
    if (!item) return;
    m_notify = false;
    QTreeWidgetItem* previous = currentItem();
    if (keys & Qt::ShiftModifier) {
        if (!m_anchor) m_anchor = previous;
        SelectRange(m_anchor ? m_anchor : item, item);
    } else if (keys & Qt::ControlModifier) {
        emit selChanging(item);
        if (!item->isSelected()) {
            SetCaret(item);
            item->setSelected(true);
        } else {
            item->setSelected(false);
        }
        if (!m_anchor) m_anchor = item;
    } else {
        ClearSelection();
        SetCaret(item);
        item->setSelected(true);
        m_anchor = item;
    }
    m_notify = true;
    emit selChanged(item, previous);
}

QTreeWidgetItem* CTreeCtrlMultiSel::ItemOnLabel(QPoint pos) const
{
    QTreeWidgetItem* item = itemAt(pos);
    // Left of the item's cell lies the expand button: that is the tree's own.
    if (item && pos.x() < visualItemRect(item).left()) return nullptr;
    return item;
}

void CTreeCtrlMultiSel::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = ItemOnLabel(pos);
    if (event->button() == Qt::RightButton) {
        if (item && GetSelectedCount() < 2) SetCaret(item);
        QTreeWidget::mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton || !item) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_clicked = item;
    m_clickPoint = pos;
    if (item->isSelected()) {
        m_pending = true; // a selected group may be about to be dragged
    } else {
        ApplyClick(item, event->modifiers());
        m_pending = false;
    }
    event->accept();
}

void CTreeCtrlMultiSel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pending && m_clicked) {
        ApplyClick(m_clicked, event->modifiers());
        m_pending = false;
    }
    m_clicked = nullptr;
    QTreeWidget::mouseReleaseEvent(event);
}

void CTreeCtrlMultiSel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_clicked) {
        const QPoint d = event->position().toPoint() - m_clickPoint;
        const int distance = QApplication::startDragDistance();
        if (std::abs(d.x()) > distance || std::abs(d.y()) > distance) {
            m_pending = false;
            if (m_dragAllowed) emit beginDrag(m_clicked, m_clickPoint);
            m_clicked = nullptr;
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CTreeCtrlMultiSel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    QTreeWidgetItem* caret = currentItem();
    auto moveSingle = [&](QTreeWidgetItem* to) {
        // Without Shift the selection follows the caret, as in a plain tree.
        if (GetSelectedCount() > 1) ClearSelection();
        if (to) {
            if (caret) caret->setSelected(false);
            to->setSelected(true);
            setCurrentItem(to, 0, QItemSelectionModel::NoUpdate);
        }
        m_anchor = currentItem();
    };
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        QTreeWidgetItem* next = caret ? (key == Qt::Key_Up ? itemAbove(caret) : itemBelow(caret)) : topLevelItem(0);
        if (!shift) {
            moveSingle(next);
        } else {
            if (next) {
                m_notify = false;
                const bool nextWasSelected = next->isSelected();
                const bool caretWasSelected = caret && caret->isSelected();
                if (!m_anchor)
                    m_anchor =
                        caret ? caret : next; // a range needs a fixed end; without one it would run to the bottom
                SetCaret(next);
                if (!nextWasSelected || !caretWasSelected) SelectRange(m_anchor, next);
                m_notify = true;
                emit selChanged(next, caret);
            }
            emit keyDown(key);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        if (shift) {
            m_notify = false;
            if (!m_anchor) m_anchor = caret;
            QTreeWidget::keyPressEvent(event);
            SelectRange(m_anchor, currentItem());
            m_notify = true;
            emit selChanged(currentItem(), caret);
        } else {
            if (GetSelectedCount() > 1) ClearSelection();
            QTreeWidget::keyPressEvent(event);
            if (currentItem() != caret) {
                if (caret) caret->setSelected(false);
                if (currentItem()) currentItem()->setSelected(true);
            }
            m_anchor = currentItem();
        }
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CTreeCtrlMultiSel::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    viewport()->update();
}

void CTreeCtrlMultiSel::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

} // namespace util

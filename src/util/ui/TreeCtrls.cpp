/*
 * Implements three QTreeWidget-based views. CTreeCtrlEx keeps each item's data and image index in
 * custom roles on column 0, and CTreeItemRef forwards its calls to the tree it was made from.
 * CListCtrlEx treats top-level items as rows and columns as sub-items. CTreeCtrlMultiSel turns
 * presses, moves, releases and Up/Down/Page keys into calls on its TreeSelection rules, and
 * answers the rules through its ITreeOutline overrides. It drops the rules' anchor and pressed
 * item before their rows are removed or the model is reset.
 */
#include "util/ui/TreeCtrls.h"

#include "framework/ui/QtText.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace fw;

namespace util {

namespace {
// Roles from Qt::UserRole up are free for application data, so they cannot clash with the text and
// icon roles the view itself uses.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kSelectedImageRole = Qt::UserRole + 2;

// Pre-order successor: the first child if there is one, else the next sibling of the item or of
// its nearest ancestor that has one; null after the last item. With top-level A (children A1, A2)
// and B: from A2 the loop finds no sibling after index 1 of 2, climbs to A at top-level index 0 of
// 2, and returns B.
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

// Neighbour `step` places away among the same parent's children, or among the top-level items;
// null past either end, e.g. step -1 from a first child gives index -1.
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
    // A reference with no tree yields another null reference instead of calling through.
    return m_tree ? m_tree->GetNextItem(m_item, code) : CTreeItemRef();
}

std::string CTreeItemRef::GetText() const
{
    // Static helper, so no tree is needed; a null item gives an empty string.
    return CTreeCtrlEx::GetItemText(m_item);
}

CTreeItemRef CTreeItemRef::InsertChild(const std::string& text, int image, QTreeWidgetItem* after) const
{
    return m_tree ? m_tree->InsertItem(text, image, m_item, after) : CTreeItemRef();
}

bool CTreeItemRef::SetImage(int image, int selectedImage) const
{
    // Setting an image needs the tree's image list, so a reference without a tree reports false.
    return m_tree && m_tree->SetItemImage(m_item, image, selectedImage);
}

bool CTreeItemRef::SetData(uintptr_t data) const
{
    // A null item makes this false and GetData 0.
    return CTreeCtrlEx::SetItemData(m_item, data);
}

uintptr_t CTreeItemRef::GetData() const
{
    return CTreeCtrlEx::GetItemData(m_item);
}

// ---- CTreeCtrlEx

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : QTreeWidget(parent)
{
    // One column with no header makes the widget look like a plain tree.
    setColumnCount(1);
    setHeaderHidden(true);
}

// Sentinel compared by address only; it is never inserted into any tree and is shared by every
// CTreeCtrlEx.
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
    // The parent or the tree takes ownership when the item is inserted below.
    auto* item = new QTreeWidgetItem();
    item->setText(0, fw::ToQString(text));
    int index;
    const int count = parent ? parent->childCount() : topLevelItemCount();
    // First() puts the item at index 0 and null puts it last. Otherwise it goes just after
    // `after`: with children X, Y, Z and after = Y, indexOfChild gives 1, so index 2. An `after`
    // that is not a child here (index -1) also appends.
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
    // -1 leaves the image roles unset, so GetItemImage reports -1 for this item.
    if (image != -1) SetItemImage(item, image, image);
    return CTreeItemRef(item, this);
}

CTreeItemRef CTreeCtrlEx::GetNextItem(QTreeWidgetItem* item, TreeNav code)
{
    QTreeWidgetItem* found = nullptr;
    switch (code) {
    case TreeNav::Root:
        // Null when the tree is empty; `item` is ignored for Root, Caret and FirstVisible.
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
        // itemBelow and itemAbove follow what is shown, skipping children of collapsed items.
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
    // Both indices are stored even when out of range. Only `image` sets the icon, and an index
    // outside the image list clears the icon.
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
    // Stored as a 64-bit number so any pointer-sized value survives the round trip through
    // QVariant. An item without data reads back as 0.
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
    // An item never given an image has no value in this role, so it reads as -1, the same "no
    // image" InsertItem accepts.
    return v.isValid() ? v.toInt() : -1;
}

// ---- CListCtrlEx

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent)
{
    // Rows are flat, so no expand decoration is drawn. Columns start at zero and are added only
    // through AddColumn.
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setColumnCount(0);
}

int CListCtrlEx::AddColumn(const std::string& heading, int column, int subItem, unsigned mask, int format)
{
    (void)subItem; // sub-items and columns coincide in this view
    // An out-of-range column is appended. With 3 columns and column = 1, the count becomes 4.
    // Headings, cells and widths then move 3←2 and 2←1, column 1 is emptied, and 1 is returned.
    // Only top-level items are shifted because rows are never nested here.
    const int count = columnCount();
    if (column < 0 || column > count) column = count;
    QTreeWidgetItem* header = headerItem();
    // Widened first so the last column exists before values are moved into it.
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
        // kRight and kCentre are recognised and any other format means left; every heading is
        // vertically centred.
        const Qt::Alignment align = format == kRight    ? Qt::AlignRight | Qt::AlignVCenter
                                    : format == kCentre ? Qt::AlignHCenter | Qt::AlignVCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter;
        header->setTextAlignment(column, align);
    }
    // The width measures the heading text in the heading's font even when kColText is not in the
    // mask.
    if (mask & kColWidth) setColumnWidth(column, QFontMetrics(header->font(column)).horizontalAdvance(text) + 15);
    return column;
}

int CListCtrlEx::SetCellText(int item, int subItem, const std::string& text, int image)
{
    // Sub-item 0 always inserts a new row, even at an existing index. An index below 0 or past the
    // end appends: with 5 rows, item 9 goes in at 5 and 5 is returned.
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
    // Rows are addressed by position, so a missing row gives -1 and nothing is set.
    if (!row || subItem < 0) return -1;
    row->setText(subItem, fw::ToQString(text));
    if (image >= 0 && static_cast<size_t>(image) < m_images.size())
        row->setIcon(subItem, m_images[static_cast<size_t>(image)]);
    return item;
}

std::string CListCtrlEx::GetCellText(int item, int subItem) const
{
    const QTreeWidgetItem* row = topLevelItem(item);
    // A missing row gives an empty string.
    return row ? fw::FromQString(row->text(subItem)) : std::string();
}

// ---- CTreeCtrlMultiSel

namespace {

// Only Shift and Ctrl reach the rules; Alt and Meta are dropped.
unsigned ClickKeys(Qt::KeyboardModifiers keys)
{
    unsigned out = kTreeNoKeys;
    if (keys & Qt::ShiftModifier) out |= kTreeShift;
    if (keys & Qt::ControlModifier) out |= kTreeCtrl;
    return out;
}

TreePoint Point(QPoint p)
{
    return TreePoint{p.x(), p.y()};
}

} // namespace

CTreeCtrlMultiSel::CTreeCtrlMultiSel(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // The view's own selection rules are replaced by ours; the selection model still holds the state.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Movement beyond the platform's drag distance on either axis lets the rules start a drag.
    const int distance = QApplication::startDragDistance();
    m_rules.SetDragDistance(distance, distance);
    // Qt reports every change of current item; it is passed on only while m_rules.IsNotifying() is
    // true.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (m_rules.IsNotifying()) emit selChanged(now, before);
    });
    // Collapsing hides the item's descendants from VisibleItems, so the rules are told.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { m_rules.Collapsed(item); });
    // The rules keep the anchor and a pressed item; neither may outlive its item.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &CTreeCtrlMultiSel::ForgetRemoved);
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_rules.ForgetAll(); });
}

void CTreeCtrlMultiSel::ForgetRemoved(const QModelIndex& parent, int first, int last)
{
    // Runs before the rows go, while their indexes are still valid. Each remembered item is
    // checked together with all its ancestors, because removing a row removes its subtree. For
    // example, an anchor two levels under top-level row 2 is forgotten when top-level rows 1 to 3
    // are removed, matched at its ancestor.
    for (TreeItemHandle handle : {m_rules.GetAnchor(), m_rules.GetClickedItem()}) {
        if (!handle) continue;
        for (QModelIndex at = indexFromItem(Item(handle)); at.isValid(); at = at.parent())
            if (at.parent() == parent && at.row() >= first && at.row() <= last) {
                m_rules.Forget(handle);
                break;
            }
    }
}

std::vector<TreeItemHandle> CTreeCtrlMultiSel::VisibleItems() const
{
    std::vector<TreeItemHandle> items;
    // Visible order is top to bottom through expanded items, independent of scrolling.
    for (QTreeWidgetItem* at = topLevelItem(0); at; at = itemBelow(at))
        items.push_back(at);
    return items;
}

std::vector<TreeItemHandle> CTreeCtrlMultiSel::Descendants(TreeItemHandle item) const
{
    std::vector<TreeItemHandle> items;
    // Collects every descendant, collapsed or not, without the item itself. The stack makes the
    // order differ from top-to-bottom tree order.
    std::vector<QTreeWidgetItem*> open{Item(item)};
    while (!open.empty()) {
        QTreeWidgetItem* at = open.back();
        open.pop_back();
        for (int i = at->childCount() - 1; i >= 0; --i) {
            items.push_back(at->child(i));
            open.push_back(at->child(i));
        }
    }
    return items;
}

bool CTreeCtrlMultiSel::IsSelected(TreeItemHandle item) const
{
    // Selection state lives in the items themselves; a null handle is never selected.
    return item && Item(item)->isSelected();
}

void CTreeCtrlMultiSel::SetSelected(TreeItemHandle item, bool selected)
{
    if (item) Item(item)->setSelected(selected);
}

void CTreeCtrlMultiSel::SetCaret(TreeItemHandle item)
{
    // NoUpdate moves the current index without touching which items are selected.
    if (item) selectionModel()->setCurrentIndex(indexFromItem(Item(item)), QItemSelectionModel::NoUpdate);
}

std::vector<QTreeWidgetItem*> CTreeCtrlMultiSel::GetSelectedItems() const
{
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItem* at = GetFirstSelectedItem(); at; at = GetNextSelectedItem(at))
        items.push_back(at);
    return items;
}

QTreeWidgetItem* CTreeCtrlMultiSel::FindItemByData(uintptr_t entry, QTreeWidgetItem* start) const
{
    // The const_cast only lets NextDepthFirst walk the tree, which it does without changing it.
    // The search includes `start` and runs to the end without wrapping. Data 0 also matches items
    // that never got data.
    auto* self = const_cast<CTreeCtrlMultiSel*>(this);
    for (QTreeWidgetItem* at = start ? start : topLevelItem(0); at; at = NextDepthFirst(at, self))
        if (CTreeCtrlEx::GetItemData(at) == entry) return at;
    return nullptr;
}

void CTreeCtrlMultiSel::ApplyClick(QTreeWidgetItem* item, Qt::KeyboardModifiers keys)
{
    // A programmatic click goes through the same rules as a mouse click.
    m_rules.ApplyClick(item, ClickKeys(keys));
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
        // The view's own press handling would make the item current whatever is selected, and the next Shift
        // range would then start from it; the rules alone decide whether a right press moves the caret.
        m_rules.RightPress(item);
        event->accept();
        return;
    }
    // Other buttons, and presses on the expand button or empty space, keep Qt's handling, so
    // expanding and collapsing still work.
    if (event->button() != Qt::LeftButton || !item) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // The base handler that would take focus is skipped, so focus is taken here.
    setFocus(Qt::MouseFocusReason);
    m_rules.Press(item, Point(pos), ClickKeys(event->modifiers()));
    event->accept();
}

void CTreeCtrlMultiSel::mouseReleaseEvent(QMouseEvent* event)
{
    // The modifiers held at release time are what the rules see.
    if (event->button() == Qt::LeftButton) m_rules.Release(ClickKeys(event->modifiers()));
    QTreeWidget::mouseReleaseEvent(event);
}

void CTreeCtrlMultiSel::mouseMoveEvent(QMouseEvent* event)
{
    // Every move is reported along with whether dragging is allowed; the rules decide when a press
    // becomes a drag.
    m_rules.Move(Point(event->position().toPoint()), m_dragAllowed);
    QTreeWidget::mouseMoveEvent(event);
}

void CTreeCtrlMultiSel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Up and Down go to the rules, with Shift extending the selection. Other keys, such as Left
    // and Right for expanding, keep Qt's behaviour.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        m_rules.StepKey(key == Qt::Key_Up ? TreeStep::Up : TreeStep::Down, shift);
        event->accept();
        return;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // moveCursor only computes the page target; the rules then move the caret and selection
        // themselves.
        const QModelIndex target = moveCursor(key == Qt::Key_PageUp ? MovePageUp : MovePageDown, event->modifiers());
        m_rules.PageTo(itemFromIndex(target), shift);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CTreeCtrlMultiSel::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // The whole viewport is repainted so selected items redraw with the new focus state.
    viewport()->update();
}

void CTreeCtrlMultiSel::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

} // namespace util

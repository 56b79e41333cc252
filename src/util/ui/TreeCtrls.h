#pragma once
// Tree and list views shared by the status, users and slot windows: a tree with item references that walk it
// (CTreeCtrlEx, CTreeItemRef), a report list with column and cell helpers (CListCtrlEx), and a tree with
// Shift/Ctrl multiple selection (CTreeCtrlMultiSel).
//
// Item texts are Windows-1252 like every document text. An item's data is a pointer-sized number; its image
// and selected image are indices into the tree's image list.

#include "util/TreeSelection.h"

#include <QIcon>
#include <QPoint>
#include <QTreeWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace util {
class CTreeCtrlEx;
}

namespace util {

// How GetNextItem relates one item to another.
enum class TreeNav
{
    Root,
    Next,
    Previous,
    Parent,
    Child,
    FirstVisible,
    NextVisible,
    PreviousVisible,
    Caret
};

// One item of a CTreeCtrlEx, or none.
class CTreeItemRef
{
public:
    CTreeItemRef() = default;
    CTreeItemRef(QTreeWidgetItem* item, CTreeCtrlEx* tree) : m_item(item), m_tree(tree) {}

    operator QTreeWidgetItem*() const { return m_item; }
    QTreeWidgetItem* GetHandle() const { return m_item; }
    CTreeCtrlEx* GetTree() const { return m_tree; }
    bool IsNull() const { return m_item == nullptr; }

    CTreeItemRef GetNextItem(TreeNav code) const;
    std::string GetText() const;
    // A new item under this one (or at the top level when this names no item) after `after` (null: last;
    // CTreeCtrlEx::First(): first); image and selected image both `image` unless it is -1.
    CTreeItemRef InsertChild(const std::string& text, int image = -1, QTreeWidgetItem* after = nullptr) const;
    bool SetImage(int image, int selectedImage) const;
    bool SetData(uintptr_t data) const;
    uintptr_t GetData() const;

private:
    QTreeWidgetItem* m_item = nullptr;
    CTreeCtrlEx* m_tree = nullptr;
};

class CTreeCtrlEx : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CTreeCtrlEx(QWidget* parent = nullptr);

    // The insert position "before every other child".
    static QTreeWidgetItem* First();

    void SetImageList(std::vector<QIcon> images);
    bool HasImageList() const { return !m_images.empty(); }

    CTreeItemRef InsertItem(const std::string& text, int image = -1, QTreeWidgetItem* parent = nullptr,
                            QTreeWidgetItem* after = nullptr);
    CTreeItemRef GetNextItem(QTreeWidgetItem* item, TreeNav code);
    CTreeItemRef GetChildItem(QTreeWidgetItem* item) { return GetNextItem(item, TreeNav::Child); }
    CTreeItemRef GetNextSiblingItem(QTreeWidgetItem* item) { return GetNextItem(item, TreeNav::Next); }
    CTreeItemRef GetPrevSiblingItem(QTreeWidgetItem* item) { return GetNextItem(item, TreeNav::Previous); }
    CTreeItemRef GetParentItem(QTreeWidgetItem* item) { return GetNextItem(item, TreeNav::Parent); }
    CTreeItemRef GetSelectedItem() { return GetNextItem(nullptr, TreeNav::Caret); }
    CTreeItemRef GetRootItem() { return GetNextItem(nullptr, TreeNav::Root); }
    CTreeItemRef GetFirstVisibleItem() { return GetNextItem(nullptr, TreeNav::FirstVisible); }

    static std::string GetItemText(const QTreeWidgetItem* item);
    bool SetItemImage(QTreeWidgetItem* item, int image, int selectedImage);
    static bool SetItemData(QTreeWidgetItem* item, uintptr_t data);
    static uintptr_t GetItemData(const QTreeWidgetItem* item);
    static int GetItemImage(const QTreeWidgetItem* item);

private:
    std::vector<QIcon> m_images;
};

// A report-style list view.
class CListCtrlEx : public QTreeWidget
{
    Q_OBJECT
public:
    // Which parts of a column AddColumn sets.
    enum ColumnMask : unsigned
    {
        kColFormat = 1,
        kColWidth = 2,
        kColText = 4,
        kColSubItem = 8,
        kColAll = 15
    };
    enum ColumnFormat
    {
        kLeft = 0,
        kRight = 1,
        kCentre = 2
    };

    explicit CListCtrlEx(QWidget* parent = nullptr);

    // Inserts a column at `column`, as wide as the heading text plus 15 pixels; gives its index. Columns are
    // stored in display order here, so the sub-item number only names the column it was given for.
    int AddColumn(const std::string& heading, int column, int subItem = -1, unsigned mask = kColAll,
                  int format = kLeft);
    // Sub-item 0 inserts a new row at `item` with the text (its index is returned); any other sub-item sets
    // that cell of row `item` (and its image unless -1). -1 when the row does not exist.
    int SetCellText(int item, int subItem, const std::string& text, int image = -1);
    std::string GetCellText(int item, int subItem) const;
    int GetItemCount() const { return topLevelItemCount(); }

    void SetImageList(std::vector<QIcon> images) { m_images = std::move(images); }

private:
    std::vector<QIcon> m_images;
};

// A tree whose items are selected with Shift (ranges from the anchor) and Ctrl (toggles); the caret is the
// tree's current item and the selection is the items' selected state. The rules are TreeSelection's; this view
// feeds it the mouse and keys and shows what it selects.
class CTreeCtrlMultiSel : public QTreeWidget, private ITreeOutline
{
    Q_OBJECT
public:
    explicit CTreeCtrlMultiSel(QWidget* parent = nullptr);

    int GetSelectedCount() const { return m_rules.GetSelectedCount(); }
    QTreeWidgetItem* GetFirstSelectedItem() const { return Item(m_rules.GetFirstSelectedItem()); }
    QTreeWidgetItem* GetNextSelectedItem(QTreeWidgetItem* item) const
    {
        return Item(m_rules.GetNextSelectedItem(item));
    }
    QTreeWidgetItem* GetPrevSelectedItem(QTreeWidgetItem* item) const
    {
        return Item(m_rules.GetPrevSelectedItem(item));
    }
    // The selected items in visible order.
    std::vector<QTreeWidgetItem*> GetSelectedItems() const;
    // Selects the visible items between the two (both included) and deselects all others; `to` becomes the
    // caret. False when neither item is visible.
    bool SelectRange(QTreeWidgetItem* from, QTreeWidgetItem* to) { return m_rules.SelectRange(from, to); }
    void ClearSelection() { m_rules.ClearSelection(); }
    QTreeWidgetItem* FindItemByData(uintptr_t data, QTreeWidgetItem* start = nullptr) const;
    void ApplyClick(QTreeWidgetItem* item, Qt::KeyboardModifiers keys);

    QTreeWidgetItem* GetCaret() const { return currentItem(); }
    QTreeWidgetItem* GetAnchor() const { return Item(m_rules.GetAnchor()); }
    void SetDragDropEnabled(bool on) { m_dragAllowed = on; }

signals:
    void selChanging(QTreeWidgetItem* item);
    void selChanged(QTreeWidgetItem* newItem, QTreeWidgetItem* oldItem);
    void beginDrag(QTreeWidgetItem* item, QPoint point);
    void keyDown(int key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static QTreeWidgetItem* Item(TreeItemHandle handle) { return static_cast<QTreeWidgetItem*>(handle); }
    QTreeWidgetItem* ItemOnLabel(QPoint pos) const;
    void ForgetRemoved(const QModelIndex& parent, int first, int last);

    // The tree as the rules see it.
    std::vector<TreeItemHandle> VisibleItems() const override;
    std::vector<TreeItemHandle> Descendants(TreeItemHandle item) const override;
    bool IsSelected(TreeItemHandle item) const override;
    void SetSelected(TreeItemHandle item, bool selected) override;
    TreeItemHandle Caret() const override { return currentItem(); }
    void SetCaret(TreeItemHandle item) override;
    void SelectionChanging(TreeItemHandle item) override { emit selChanging(Item(item)); }
    void SelectionChanged(TreeItemHandle newItem, TreeItemHandle oldItem) override
    {
        emit selChanged(Item(newItem), Item(oldItem));
    }
    void BeginDrag(TreeItemHandle item, TreePoint point) override
    {
        emit beginDrag(Item(item), QPoint(point.x, point.y));
    }
    void KeyDown(TreeStep key) override { emit keyDown(key == TreeStep::Up ? Qt::Key_Up : Qt::Key_Down); }

    TreeSelection m_rules{*this};
    bool m_dragAllowed = true;
};

} // namespace util

#pragma once
// The rules of a tree whose items are selected with Shift (ranges from a fixed anchor) and Ctrl (toggles), kept
// apart from any window so they can be run over a plain outline. The tree holds the selected states and the caret;
// these rules hold the anchor and the state of a press that waits for its release.
//
// Every walk goes over the visible items only: the children of a collapsed item take no part in ranges, counts or
// steps, and collapsing an item deselects them.

#include <vector>

namespace util {

// One item of the tree the rules run over; null for none. The tree decides what it points to.
using TreeItemHandle = void*;

// Keys held during a click.
enum TreeClickKeys : unsigned
{
    kTreeNoKeys = 0,
    kTreeShift = 1,
    kTreeCtrl = 2
};

// The keys that step the caret.
enum class TreeStep
{
    Up,
    Down
};

struct TreePoint
{
    int x = 0;
    int y = 0;
};

// What the rules read and change in a tree, and whom they tell.
class ITreeOutline
{
public:
    virtual ~ITreeOutline() = default;
    // The items shown, from the top, in display order.
    virtual std::vector<TreeItemHandle> VisibleItems() const = 0;
    // Every item below `item` at any depth, shown or not.
    virtual std::vector<TreeItemHandle> Descendants(TreeItemHandle item) const = 0;
    virtual bool IsSelected(TreeItemHandle item) const = 0;
    virtual void SetSelected(TreeItemHandle item, bool selected) = 0;
    virtual TreeItemHandle Caret() const = 0;
    virtual void SetCaret(TreeItemHandle item) = 0;

    // A Ctrl-click is about to change the selection (the answer is not asked for).
    virtual void SelectionChanging(TreeItemHandle item) = 0;
    virtual void SelectionChanged(TreeItemHandle newItem, TreeItemHandle oldItem) = 0;
    virtual void BeginDrag(TreeItemHandle item, TreePoint point) = 0;
    // Up or Down with Shift, after the selection has followed it.
    virtual void KeyDown(TreeStep key) = 0;
};

class TreeSelection
{
public:
    explicit TreeSelection(ITreeOutline& tree) : m_tree(tree) {}

    int GetSelectedCount() const;
    TreeItemHandle GetFirstSelectedItem() const;
    TreeItemHandle GetNextSelectedItem(TreeItemHandle item) const;
    TreeItemHandle GetPrevSelectedItem(TreeItemHandle item) const;
    // Selects the visible items between the two (both included) and deselects every other visible one; `to`
    // becomes the caret. False when neither item is visible.
    bool SelectRange(TreeItemHandle from, TreeItemHandle to);
    void ClearSelection();

    // A click on an item: Shift selects from the anchor, Ctrl toggles the item, neither selects it alone.
    void ApplyClick(TreeItemHandle item, unsigned keys);

    // The left button went down on an item (null: not on an item, which the tree handles itself). A press on an
    // item that is already selected waits for the release, so that a selection can be dragged as a whole.
    void Press(TreeItemHandle item, TreePoint point, unsigned keys);
    void Release(unsigned keys);
    // The pointer moved with the button down; beyond the drag distance from the press a drag begins instead of the
    // waiting click.
    void Move(TreePoint point, bool dragAllowed);
    void RightPress(TreeItemHandle item);

    // Up or Down moves the caret to the visible item above or below it; with Shift the range from the anchor
    // follows, without it the selection follows the caret alone.
    void StepKey(TreeStep key, bool shift);
    // Page Up or Page Down took the caret to `target` (the item the tree pages to).
    void PageTo(TreeItemHandle target, bool shift);
    void Collapsed(TreeItemHandle item);

    // An item is about to leave the tree: the rules keep no reference to it.
    void Forget(TreeItemHandle item);
    void ForgetAll();

    TreeItemHandle GetAnchor() const { return m_anchor; }
    TreeItemHandle GetClickedItem() const { return m_clicked; }
    bool IsPending() const { return m_pending; }
    // False while the rules change the selection themselves: the tree's own caret notices are not passed on then.
    bool IsNotifying() const { return m_notify; }
    void SetDragDistance(int x, int y)
    {
        m_dragX = x;
        m_dragY = y;
    }

private:
    void SelectAlone(TreeItemHandle caret, TreeItemHandle to);

    ITreeOutline& m_tree;
    bool m_pending = false;
    TreePoint m_clickPoint;
    TreeItemHandle m_clicked = nullptr;
    TreeItemHandle m_anchor = nullptr;
    bool m_notify = true;
    int m_dragX = 4;
    int m_dragY = 4;
};

} // namespace util

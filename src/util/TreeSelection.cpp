/*
 * Turns presses, releases, moves, clicks and the arrow and page keys into selection changes on an
 * ITreeOutline, walking only its visible items. A Press either applies a click at once or leaves
 * it pending for Release. A Move beyond the drag distance drops the pending click and starts a
 * drag instead. Shift actions select a range from m_anchor, which plain clicks and steps set and
 * Forget clears when its item leaves. While the rules change several items, m_notify is false, and
 * the tree gets one SelectionChanged at the end.
 */
#include "util/TreeSelection.h"

#include <algorithm>
#include <cstdlib>

namespace util {

namespace {

bool Contains(const std::vector<TreeItemHandle>& items, TreeItemHandle item)
{
    return item && std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

int TreeSelection::GetSelectedCount() const
{
    const std::vector<TreeItemHandle> items = m_tree.VisibleItems();
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](auto* i) { return m_tree.IsSelected(i); }));
}

TreeItemHandle TreeSelection::GetFirstSelectedItem() const
{
    for (TreeItemHandle at : m_tree.VisibleItems())
        if (m_tree.IsSelected(at)) return at;
    return nullptr;
}

TreeItemHandle TreeSelection::GetNextSelectedItem(TreeItemHandle item) const
{
    const std::vector<TreeItemHandle> items = m_tree.VisibleItems();
    auto at = std::find(items.begin(), items.end(), item);
    if (!item || at == items.end()) return nullptr;
    for (++at; at != items.end(); ++at)
        if (m_tree.IsSelected(*at)) return *at;
    return nullptr;
}

TreeItemHandle TreeSelection::GetPrevSelectedItem(TreeItemHandle item) const
{
    const std::vector<TreeItemHandle> items = m_tree.VisibleItems();
    auto at = std::find(items.rbegin(), items.rend(), item);
    if (!item || at == items.rend()) return nullptr;
    for (++at; at != items.rend(); ++at)
        if (m_tree.IsSelected(*at)) return *at;
    return nullptr;
}

bool TreeSelection::SelectRange(TreeItemHandle from, TreeItemHandle to)
{
    const std::vector<TreeItemHandle> items = m_tree.VisibleItems();
    // When only one end is visible, the range starts at it, and because the other end is never
    // met, every visible item below it is selected.
    if (!Contains(items, from) && !Contains(items, to)) return false;
    m_tree.SetCaret(to);
    bool inside = false;
    TreeItemHandle end = nullptr;
    // For B to D in A, B, C, D: A is deselected, B opens the range with end D, C is inside, and D
    // closes it. When from equals to, only that item is selected.
    for (TreeItemHandle at : items) {
        bool select = inside;
        if (!inside && (at == from || at == to)) {
            select = true;
            end = at == from ? to : from;
            inside = from != to;
        } else if (inside && at == end) {
            inside = false;
            select = true;
        }
        if (m_tree.IsSelected(at) != select) m_tree.SetSelected(at, select);
    }
    return true;
}

void TreeSelection::ClearSelection()
{
    for (TreeItemHandle at : m_tree.VisibleItems())
        if (m_tree.IsSelected(at)) m_tree.SetSelected(at, false);
}

void TreeSelection::ApplyClick(TreeItemHandle item, unsigned keys)
{
    if (!item) return;
    // m_notify stays false while the selection changes, so caret notices the tree raises meanwhile
    // are not passed on. The single SelectionChanged below then reports the click against the
    // caret from before it.
    m_notify = false;
    TreeItemHandle previous = m_tree.Caret();
    if (keys & kTreeShift) {
        // Without an anchor, the old caret becomes one; with no caret either, the range is the
        // clicked item alone.
        if (!m_anchor) m_anchor = previous;
        SelectRange(m_anchor ? m_anchor : item, item);
    } else if (keys & kTreeCtrl) {
        m_tree.SelectionChanging(item);
        if (!m_tree.IsSelected(item)) {
            m_tree.SetCaret(item);
            m_tree.SetSelected(item, true);
        } else {
            m_tree.SetSelected(item, false); // the caret stays on it
        }
        // Ctrl sets an anchor only when none exists, so a later Shift-click still ranges from the
        // earlier fixed end.
        if (!m_anchor) m_anchor = item;
    } else {
        ClearSelection();
        m_tree.SetCaret(item);
        m_tree.SetSelected(item, true);
        m_anchor = item;
    }
    m_notify = true;
    m_tree.SelectionChanged(item, previous);
}

void TreeSelection::Press(TreeItemHandle item, TreePoint point, unsigned keys)
{
    if (!item) return;
    m_clicked = item;
    m_clickPoint = point;
    // Clicking at once on a selected item would deselect the rest of the group before a drag could
    // take it.
    if (m_tree.IsSelected(item)) {
        m_pending = true; // a selected group may be about to be dragged
    } else {
        ApplyClick(item, keys);
        m_pending = false;
    }
}

void TreeSelection::Release(unsigned keys)
{
    // The click uses the keys held at release, not those held at the press.
    if (m_pending && m_clicked) ApplyClick(m_clicked, keys);
    m_pending = false;
    m_clicked = nullptr;
}

void TreeSelection::Move(TreePoint point, bool dragAllowed)
{
    if (!m_clicked) return;
    // Inside the drag distance on both axes nothing happens: after a press at (10, 10) with the
    // default 4, a move to (14, 13) keeps waiting, while (15, 10) ends the wait.
    if (std::abs(point.x - m_clickPoint.x) <= m_dragX && std::abs(point.y - m_clickPoint.y) <= m_dragY) return;
    m_pending = false;
    TreeItemHandle dragged = m_clicked;
    // Clearing the clicked item makes the coming Release do nothing, whether or not the drag was
    // allowed.
    m_clicked = nullptr;
    if (dragAllowed) m_tree.BeginDrag(dragged, m_clickPoint);
}

void TreeSelection::RightPress(TreeItemHandle item)
{
    // With two or more items selected, the caret stays where it is.
    if (item && GetSelectedCount() < 2) m_tree.SetCaret(item);
}

void TreeSelection::SelectAlone(TreeItemHandle caret, TreeItemHandle to)
{
    // A selection of more than one item is cleared first. When to is null or equals the caret,
    // what remains selected stays as it is, and only the anchor moves to the caret.
    if (GetSelectedCount() > 1) ClearSelection();
    if (to && to != caret) {
        if (caret) m_tree.SetSelected(caret, false);
        m_tree.SetSelected(to, true);
        m_tree.SetCaret(to);
    }
    m_anchor = m_tree.Caret();
}

void TreeSelection::StepKey(TreeStep key, bool shift)
{
    TreeItemHandle caret = m_tree.Caret();
    const std::vector<TreeItemHandle> items = m_tree.VisibleItems();
    TreeItemHandle next = nullptr;
    if (!caret) {
        // Without a caret, a step lands on the top visible item. A caret that is not visible gives
        // no next item, and so does Up at the top or Down at the bottom.
        next = items.empty() ? nullptr : items.front();
    } else {
        const auto at = std::find(items.begin(), items.end(), caret);
        if (at != items.end()) {
            if (key == TreeStep::Up && at != items.begin()) next = *(at - 1);
            if (key == TreeStep::Down && at + 1 != items.end()) next = *(at + 1);
        }
    }
    if (!shift) {
        SelectAlone(caret, next);
        return;
    }
    if (next) {
        m_notify = false;
        const bool nextWasSelected = m_tree.IsSelected(next);
        const bool caretWasSelected = caret && m_tree.IsSelected(caret);
        // A range needs a fixed end; without one it would run to the bottom.
        if (!m_anchor) m_anchor = caret ? caret : next;
        m_tree.SetCaret(next);
        // The range is redrawn unless both the caret and the next item were already selected.
        if (!nextWasSelected || !caretWasSelected) SelectRange(m_anchor, next);
        m_notify = true;
        m_tree.SelectionChanged(next, caret);
    }
    // KeyDown is reached only with Shift, and also when there was no item to step to.
    m_tree.KeyDown(key);
}

void TreeSelection::PageTo(TreeItemHandle target, bool shift)
{
    TreeItemHandle caret = m_tree.Caret();
    if (!shift) {
        SelectAlone(caret, target);
        return;
    }
    m_notify = false;
    if (!m_anchor) m_anchor = caret ? caret : target;
    // A null target changes nothing, yet SelectionChanged still fires with the caret unchanged.
    if (target) SelectRange(m_anchor, target);
    m_notify = true;
    m_tree.SelectionChanged(m_tree.Caret(), caret);
}

void TreeSelection::Collapsed(TreeItemHandle item)
{
    if (!item) return;
    // Descendants include hidden items, so items already hidden by an earlier collapse are
    // deselected too.
    for (TreeItemHandle below : m_tree.Descendants(item))
        if (m_tree.IsSelected(below)) m_tree.SetSelected(below, false);
}

void TreeSelection::Forget(TreeItemHandle item)
{
    if (!item) return;
    if (m_anchor == item) m_anchor = nullptr;
    if (m_clicked == item) {
        m_clicked = nullptr;
        m_pending = false;
    }
}

void TreeSelection::ForgetAll()
{
    m_anchor = nullptr;
    m_clicked = nullptr;
    m_pending = false;
}

} // namespace util

#include "util/ui/TreeCtrls.h"

#include "WidgetEvents.h"

#include <QHeaderView>

#include <gtest/gtest.h>

using namespace util;

TEST(CTreeItemRef, InsertChildAndWalk)
{
    CTreeCtrlEx tree;
    tree.SetImageList({QIcon(), QIcon()});
    const CTreeItemRef top;
    const CTreeItemRef root(nullptr, &tree);
    CTreeItemRef a = root.InsertChild("A", 1);
    CTreeItemRef c = root.InsertChild("C");
    CTreeItemRef b = root.InsertChild("B", -1, a); // after A
    CTreeItemRef first = root.InsertChild("Z", -1, CTreeCtrlEx::First());
    CTreeItemRef a1 = a.InsertChild("Caf\xE9");
    EXPECT_TRUE(top.InsertChild("x").IsNull()); // a reference to no tree inserts nothing

    EXPECT_EQ(tree.GetRootItem().GetText(), "Z");
    EXPECT_EQ(first.GetNextItem(TreeNav::Next).GetText(), "A");
    EXPECT_EQ(a.GetNextItem(TreeNav::Next).GetText(), "B");
    EXPECT_EQ(b.GetNextItem(TreeNav::Next).GetText(), "C");
    EXPECT_TRUE(c.GetNextItem(TreeNav::Next).IsNull());
    EXPECT_EQ(a.GetNextItem(TreeNav::Previous), first);
    EXPECT_EQ(tree.GetChildItem(a).GetText(), "Caf\xE9");
    EXPECT_EQ(tree.GetParentItem(a1), a);
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(a), 1);
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(c), -1);
    EXPECT_EQ(a1.GetTree(), &tree);

    EXPECT_TRUE(b.SetData(0xDEADBEEF));
    EXPECT_EQ(b.GetData(), 0xDEADBEEFu);
    EXPECT_EQ(static_cast<QTreeWidgetItem*>(b), b.GetHandle());

    tree.setCurrentItem(c);
    EXPECT_EQ(tree.GetSelectedItem(), c);
    // Visible walking skips the children of a collapsed item.
    EXPECT_EQ(a.GetNextItem(TreeNav::NextVisible), b);
    tree.expandItem(a);
    EXPECT_EQ(a.GetNextItem(TreeNav::NextVisible), a1);
}

TEST(CListCtrlEx, ColumnsAndCells)
{
    CListCtrlEx list;
    EXPECT_EQ(list.AddColumn("Name", 0), 0);
    EXPECT_EQ(list.AddColumn("Address", 1, -1, CListCtrlEx::kColAll, CListCtrlEx::kRight), 1);
    EXPECT_EQ(list.columnWidth(0), QFontMetrics(list.headerItem()->font(0)).horizontalAdvance("Name") + 15);
    EXPECT_EQ(list.headerItem()->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    EXPECT_EQ(list.SetCellText(0, 0, "Rack 1"), 0);
    EXPECT_EQ(list.SetCellText(0, 1, "0x10"), 0);
    EXPECT_EQ(list.SetCellText(0, 0, "Rack 0"), 0); // sub-item 0 always inserts
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetCellText(1, 0), "Rack 1");
    EXPECT_EQ(list.GetCellText(1, 1), "0x10");
    EXPECT_EQ(list.SetCellText(5, 1, "x"), -1);

    // A column inserted in front moves headings and cells along.
    EXPECT_EQ(list.AddColumn("State", 0), 0);
    EXPECT_EQ(list.headerItem()->text(0), "State");
    EXPECT_EQ(list.headerItem()->text(2), "Address");
    EXPECT_EQ(list.GetCellText(1, 1), "Rack 1");
    EXPECT_EQ(list.GetCellText(1, 2), "0x10");
    EXPECT_EQ(list.GetCellText(1, 0), "");
}

namespace {
// Top: A (children A1, A2), B, C, D.
struct MultiTree
{
    CTreeCtrlMultiSel tree;
    QTreeWidgetItem *a, *a1, *a2, *b, *c, *d;
    std::vector<std::pair<QTreeWidgetItem*, QTreeWidgetItem*>> changed;
    int changing = 0;
    int drags = 0;
    MultiTree()
    {
        tree.resize(200, 300);
        a = new QTreeWidgetItem(&tree, {"A"});
        a1 = new QTreeWidgetItem(a, {"A1"});
        a2 = new QTreeWidgetItem(a, {"A2"});
        b = new QTreeWidgetItem(&tree, {"B"});
        c = new QTreeWidgetItem(&tree, {"C"});
        d = new QTreeWidgetItem(&tree, {"D"});
        tree.expandItem(a);
        QObject::connect(&tree, &CTreeCtrlMultiSel::selChanged, [this](QTreeWidgetItem* n, QTreeWidgetItem* o) {
            changed.push_back({n, o});
        });
        QObject::connect(&tree, &CTreeCtrlMultiSel::selChanging, [this](QTreeWidgetItem*) { ++changing; });
        QObject::connect(&tree, &CTreeCtrlMultiSel::beginDrag, [this](QTreeWidgetItem*, QPoint) { ++drags; });
    }
    std::string Selected() const
    {
        std::string s;
        for (auto* i = tree.GetFirstSelectedItem(); i; i = tree.GetNextSelectedItem(i))
            s += i->text(0).toStdString() + " ";
        return s;
    }
    QPoint At(QTreeWidgetItem* item) const { return tree.visualItemRect(item).center(); }
};
} // namespace

TEST(CTreeCtrlMultiSel, ClicksShiftAndCtrl)
{
    MultiTree t;
    t.tree.setCurrentItem(t.a1, 0, QItemSelectionModel::NoUpdate);
    t.changed.clear();
    // Shift-click with no earlier click selects from the caret.
    t.tree.ApplyClick(t.b, Qt::ShiftModifier);
    EXPECT_EQ(t.Selected(), "A1 A2 B ");
    EXPECT_EQ(t.tree.GetCaret(), t.b);
    EXPECT_EQ(t.tree.GetAnchor(), t.a1);
    ASSERT_EQ(t.changed.size(), 1u); // one notification for the whole click
    EXPECT_EQ(t.changed[0], std::make_pair(t.b, t.a1));

    t.tree.ApplyClick(t.a, Qt::ShiftModifier); // the anchor stays: a range upwards
    EXPECT_EQ(t.Selected(), "A A1 ");
    t.tree.ApplyClick(t.d, Qt::ControlModifier);
    EXPECT_EQ(t.Selected(), "A A1 D ");
    EXPECT_EQ(t.changing, 1);

    t.tree.ApplyClick(t.c, Qt::NoModifier);
    EXPECT_EQ(t.Selected(), "C ");
    // Ctrl-click on the only selected item deselects it; it stays the caret.
    t.tree.ApplyClick(t.c, Qt::ControlModifier);
    EXPECT_EQ(t.Selected(), "");
    EXPECT_EQ(t.tree.GetCaret(), t.c);
    EXPECT_EQ(t.tree.GetSelectedCount(), 0);
    QTreeWidgetItem stray;
    EXPECT_FALSE(t.tree.SelectRange(nullptr, &stray));
}

TEST(CTreeCtrlMultiSel, PressOnASelectedItemWaitsForTheRelease)
{
    MultiTree t;
    t.tree.show();
    t.tree.ApplyClick(t.b, Qt::NoModifier);
    t.tree.ApplyClick(t.d, Qt::ShiftModifier);
    ASSERT_EQ(t.Selected(), "B C D ");

    SendMouse(t.tree.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, t.At(t.c));
    EXPECT_EQ(t.Selected(), "B C D "); // kept so the group can be dragged
    SendMouse(t.tree.viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, t.At(t.c));
    EXPECT_EQ(t.Selected(), "C ");

    // Moving beyond the drag distance starts a drag instead and leaves the selection alone.
    t.tree.ApplyClick(t.d, Qt::ShiftModifier);
    SendMouse(t.tree.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, t.At(t.c));
    SendMouse(t.tree.viewport(), QEvent::MouseMove, Qt::LeftButton, t.At(t.c) + QPoint(0, 30));
    SendMouse(t.tree.viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, t.At(t.c) + QPoint(0, 30));
    EXPECT_EQ(t.drags, 1);
    EXPECT_EQ(t.Selected(), "C D ");
}

TEST(CTreeCtrlMultiSel, KeysCollapseAndSearch)
{
    MultiTree t;
    t.tree.show();
    t.tree.ApplyClick(t.a2, Qt::NoModifier);
    SendKey(&t.tree, Qt::Key_Down, {}, Qt::ShiftModifier);
    SendKey(&t.tree, Qt::Key_Down, {}, Qt::ShiftModifier);
    EXPECT_EQ(t.Selected(), "A2 B C ");
    // Back onto an item already in the range only moves the caret; the range is redrawn when either end was
    // outside it.
    SendKey(&t.tree, Qt::Key_Up, {}, Qt::ShiftModifier);
    EXPECT_EQ(t.Selected(), "A2 B C ");
    EXPECT_EQ(t.tree.GetCaret(), t.b);
    EXPECT_EQ(t.tree.GetAnchor(), t.a2);
    SendKey(&t.tree, Qt::Key_Down);
    EXPECT_EQ(t.Selected(), "C ");
    EXPECT_EQ(t.tree.GetAnchor(), t.c);

    // Collapsing a group leaves none of its children selected.
    t.tree.ApplyClick(t.a1, Qt::NoModifier);
    t.tree.ApplyClick(t.b, Qt::ControlModifier);
    t.tree.collapseItem(t.a);
    EXPECT_FALSE(t.a1->isSelected());
    EXPECT_TRUE(t.b->isSelected());

    CTreeCtrlEx::SetItemData(t.a2, 42);
    CTreeCtrlEx::SetItemData(t.d, 42);
    EXPECT_EQ(t.tree.FindItemByData(42), t.a2); // depth first, hidden children included
    EXPECT_EQ(t.tree.FindItemByData(42, t.b), t.d);
    EXPECT_EQ(t.tree.FindItemByData(7), nullptr);
}

TEST(CTreeCtrlMultiSel, ItemsLeavingTheTreeAreForgotten)
{
    MultiTree t;
    t.tree.ApplyClick(t.a1, Qt::NoModifier);
    ASSERT_EQ(t.tree.GetAnchor(), t.a1);
    delete t.a; // with its children
    EXPECT_EQ(t.tree.GetAnchor(), nullptr);
    t.tree.ApplyClick(t.c, Qt::NoModifier);
    ASSERT_EQ(t.tree.GetAnchor(), t.c);

    // After the tree is filled again a Shift-click starts from nothing old: the item alone.
    t.tree.clear();
    EXPECT_EQ(t.tree.GetAnchor(), nullptr);
    auto* x = new QTreeWidgetItem(&t.tree, {"X"});
    auto* y = new QTreeWidgetItem(&t.tree, {"Y"});
    new QTreeWidgetItem(&t.tree, {"Z"});
    t.tree.ApplyClick(y, Qt::ShiftModifier);
    EXPECT_EQ(t.Selected(), "Y ");
    t.tree.ApplyClick(x, Qt::ShiftModifier);
    EXPECT_EQ(t.Selected(), "X Y ");
}

// A right press moves the caret only while fewer than two items are selected: a multiple selection keeps its caret,
// so the next Shift step extends the range from where it was.
TEST(CTreeCtrlMultiSel, RightPressMovesTheCaretOnlyWithoutAMultipleSelection)
{
    CTreeCtrlMultiSel tree;
    tree.resize(200, 300);
    std::vector<QTreeWidgetItem*> slot;
    for (int i = 1; i <= 8; ++i)
        slot.push_back(new QTreeWidgetItem(&tree, {QString("Slot%1").arg(i)}));
    tree.show();
    auto at = [&](int n) { return tree.visualItemRect(slot[static_cast<size_t>(n - 1)]).center(); };
    auto selected = [&] {
        std::string s;
        for (QTreeWidgetItem* item : tree.GetSelectedItems())
            s += item->text(0).toStdString() + " ";
        return s;
    };

    Click(tree.viewport(), Qt::LeftButton, at(1));
    Click(tree.viewport(), Qt::LeftButton, at(3), Qt::ControlModifier);
    ASSERT_EQ(selected(), "Slot1 Slot3 ");
    Click(tree.viewport(), Qt::RightButton, at(5));
    EXPECT_EQ(tree.GetCaret(), slot[2]);
    EXPECT_EQ(selected(), "Slot1 Slot3 ");
    SendKey(&tree, Qt::Key_Down, {}, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "Slot1 Slot2 Slot3 Slot4 ");

    // With one item selected the pressed item becomes the caret; the selection stays as it was.
    Click(tree.viewport(), Qt::LeftButton, at(2));
    Click(tree.viewport(), Qt::RightButton, at(6));
    EXPECT_EQ(tree.GetCaret(), slot[5]);
    EXPECT_EQ(selected(), "Slot2 ");
    SendKey(&tree, Qt::Key_Down, {}, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "Slot2 Slot3 Slot4 Slot5 Slot6 Slot7 ");

    // Below the last item nothing moves.
    Click(tree.viewport(), Qt::RightButton, QPoint(at(8).x(), 290));
    EXPECT_EQ(tree.GetCaret(), slot[6]);
}

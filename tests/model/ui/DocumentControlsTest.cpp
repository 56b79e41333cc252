/*
 * Drives three document-bound controls through their handlers and checks both the widgets and the
 * data written back. These are a combo filled from a document's sources, destinations or levels; a
 * dialog that reads, edits and rewrites a key's scroll-list string; and a tree of users grouped
 * under group items that supports dragging between groups. Each test builds a CDaventorDoc,
 * attaches the control and calls the same entry points the UI would. Drags go through BeginDrag,
 * DragMove and DragDrop in that order, on a tree that is shown and sized so item rectangles map to
 * real viewport points.
 */
#include "model/ui/DocumentControls.h"

#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"
#include "util/ui/ColorButton.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace fw;
using namespace model;
using namespace util;

namespace {
// Sources are appended in call order, so the third name becomes source 3, shown as SRC-003 in the
// combo.
void AddSources(CDaventorDoc& doc, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        doc.AddSource()->m_name = n;
}
// Returns the texts of the chosen-entries list (the one the dialog writes back), in display order.
std::vector<std::string> Entries(const CScrollList& dlg)
{
    std::vector<std::string> out;
    for (int i = 0; i < dlg.ScrollList()->count(); ++i)
        out.push_back(dlg.ScrollList()->item(i)->text().toStdString());
    return out;
}
} // namespace

TEST(CMultiCombo, FillsByKindAndKeepsWhatIsShown)
{
    CDaventorDoc doc;
    AddSources(doc, {"CAM 1", "CAM 2", "VTR"});
    doc.AddDestination()->m_name = "MON";
    for (int i = 0; i < 10; ++i) {
        CLevel* level = doc.AddLevel();
        level->m_name = "L" + std::to_string(i);
        // Only three levels are enabled, and the combo lists two of them. The letter label counts
        // from level 1, so L7 gets 'A' + 6 = 'G'.
        level->m_enabled = (i == 1 || i == 7 || i == 9) ? 1 : 0; // the ninth level is never listed
    }
    CMultiCombo combo(&doc);
    // A refill returns 1. Item data holds the 1-based source number, not the row.
    EXPECT_EQ(combo.SetContent(CMultiCombo::kSources, false), 1);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemData(2).toInt(), 3);
    EXPECT_EQ(combo.ItemLabel(2), "SRC-003");
    combo.setCurrentIndex(2);
    combo.SetContent(CMultiCombo::kSources, false); // same kind: nothing happens
    EXPECT_EQ(combo.currentIndex(), 2);

    combo.SetContent(CMultiCombo::kLevels, false);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "L7");
    EXPECT_EQ(combo.ItemLabel(0), "A");
    EXPECT_EQ(combo.ItemLabel(1), "G");
    EXPECT_EQ(combo.currentIndex(), 0);

    combo.SetContent(CMultiCombo::kDestinations, true);
    EXPECT_EQ(combo.ItemLabel(0), "DST-001");
    // A kind the combo does not know empties it and resets its kind to kNothing.
    combo.SetContent(7, false);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.GetKind(), CMultiCombo::kNothing);
}

TEST(CScrollList, ReadsEditsAndWritesTheTripletList)
{
    CDaventorDoc doc;
    AddSources(doc, {"CAM 1", "CAM 2", "VTR", "GFX", "SRC-255"});
    CColorButton key;
    // Long form: eight three-digit hex entries, 24 characters. Here sources 1 and 2 are followed
    // by six free FFF slots.
    key.m_scrollList = "001002FFFFFFFFFFFFFFFFFF";
    {
        CScrollList dlg(doc);
        dlg.m_button = &key;
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.AllList()->count(), 5);
        EXPECT_EQ(Entries(dlg), (std::vector<std::string>{"CAM 1", "CAM 2"}));
        dlg.accept();
        EXPECT_EQ(key.m_scrollList, "001002FFFFFFFFFFFFFFFFFF"); // unchanged round trip
    }
    {
        // Entries beyond the source count, 0 and FFF are dropped; the short form reads 18 characters.
        key.m_scrollList = "009000004FFF003001002";
        CScrollList dlg(doc);
        dlg.m_button = &key;
        // Short form: only the first 18 characters, six entries, are read, so the trailing 002 is
        // ignored. Of 009, 000, 004, FFF, 003 and 001, only 004, 003 and 001 survive.
        dlg.m_short = true;
        dlg.OnInitDialog();
        EXPECT_EQ(Entries(dlg), (std::vector<std::string>{"GFX", "VTR", "CAM 1"}));
        // Adding stops at six entries.
        for (int i = 0; i < 5; ++i)
            dlg.AllList()->item(i)->setSelected(true);
        // The list already holds three entries, so only the first three selected sources (CAM 1,
        // CAM 2, VTR) fit before the limit of six.
        dlg.OnAdd();
        EXPECT_EQ(dlg.ScrollList()->count(), 6);
        dlg.ScrollList()->item(0)->setSelected(true);
        dlg.ScrollList()->item(2)->setSelected(true);
        // This removes rows 0 (GFX) and 2 (the first CAM 1) from GFX, VTR, CAM 1, CAM 1, CAM 2,
        // VTR.
        dlg.OnRemove();
        EXPECT_EQ(Entries(dlg), (std::vector<std::string>{"VTR", "CAM 1", "CAM 2", "VTR"}));
        dlg.accept();
        // Written back in the short form: four entries padded with FFF to 18 characters.
        EXPECT_EQ(key.m_scrollList, "003001002003FFFFFF");
    }
    {
        // The older form: one number per character; a source named SRC-255 is a free slot.
        key.m_scrollList = std::string("\x02\x00\x05\x03\x09\x01", 6);
        CScrollList dlg(doc);
        dlg.m_button = &key;
        dlg.OnInitDialog();
        EXPECT_EQ(Entries(dlg), (std::vector<std::string>{"CAM 2", "VTR", "CAM 1"}));
        dlg.OnClear();
        dlg.accept();
        // Writing converts the older form to the long hex form, so a cleared list becomes eight
        // FFF entries.
        EXPECT_EQ(key.m_scrollList, "FFFFFFFFFFFFFFFFFFFFFFFF");
    }
    CScrollList destinations(doc);
    // With m_sources false the dialog works on destinations, and its heading says so.
    destinations.m_sources = false;
    destinations.OnInitDialog();
    EXPECT_EQ(destinations.findChild<QLabel*>("listHeading")->text(), "Destination List");
}

namespace {
// Groups Studio (users Ann, Bob) and Remote (user Cy), plus a protected group Admin.
struct UsersTree
{
    // The tree keeps raw pointers to these records. unique_ptr keeps each record at the same
    // address while the vector grows.
    std::vector<std::unique_ptr<CScUser>> users;
    CDragDropTree tree;
    // The group and name are set before InsertUser, because InsertUser uses the group name to find
    // the parent item.
    CScUser* Add(const char* group, const char* name, uint32_t flags)
    {
        users.push_back(std::make_unique<CScUser>());
        users.back()->m_group = group;
        users.back()->m_name = name;
        users.back()->m_flags = flags;
        tree.InsertUser(users.back().get());
        return users.back().get();
    }
    QTreeWidgetItem* Find(const char* name)
    {
        // MatchRecursive is needed because users sit under group items, not at the top level.
        auto found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // Drags `from` onto `onto` through the tree's own drag steps.
    void Drag(const char* from, const char* onto)
    {
        // An ASSERT here only leaves this helper; the calling test carries on.
        ASSERT_TRUE(tree.BeginDrag(Find(from)));
        // DragMove takes a viewport point. The centre of the target's visual rectangle only means
        // something once the tree has been sized and shown.
        tree.DragMove(tree.visualItemRect(Find(onto)).center());
        tree.DragDrop();
    }
    UsersTree()
    {
        tree.resize(300, 400);
        Add("", "Studio", CDragDropTree::kGroup);
        Add("", "Remote", CDragDropTree::kGroup);
        Add("", "Admin", CDragDropTree::kGroup | CDragDropTree::kProtected);
        Add("Studio", "Ann", 0);
        Add("Studio", "Bob", CDragDropTree::kImageA);
        Add("Remote", "Cy", CDragDropTree::kNoDrag);
        Add("Nowhere", "Orphan", 0);
        tree.show();
    }
};
} // namespace

TEST(CDragDropTree, InsertUserPlacesUnderTheGroupByName)
{
    UsersTree t;
    EXPECT_EQ(t.Find("Ann")->parent(), t.Find("Studio"));
    // Groups, protected or not, use image 0; plain users use 1; a kImageA user uses 2.
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(t.Find("Studio")), 0);
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(t.Find("Ann")), 1);
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(t.Find("Bob")), 2);
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(t.Find("Admin")), 0);
    // users follows Add order: Studio 0, Remote 1, Admin 2, Ann 3, Bob 4, Cy 5, Orphan 6.
    EXPECT_EQ(CDragDropTree::UserOf(t.Find("Ann")), t.users[3].get());
    // A missing group: top level, without data or image.
    EXPECT_EQ(t.Find("Orphan")->parent(), nullptr);
    EXPECT_EQ(CDragDropTree::UserOf(t.Find("Orphan")), nullptr);
    EXPECT_EQ(CTreeCtrlEx::GetItemImage(t.Find("Orphan")), -1);
}

TEST(CDragDropTree, DropRules)
{
    UsersTree t;
    // Onto a member of another group: moves into that group.
    t.Drag("Ann", "Cy");
    EXPECT_EQ(t.Find("Ann")->parent(), t.Find("Remote"));
    EXPECT_EQ(t.users[3]->m_group, "Remote");
    // A completed drop ends the drag.
    EXPECT_FALSE(t.tree.IsDragging());

    // Onto its own group, or a member of it: nothing.
    t.Drag("Bob", "Studio");
    EXPECT_EQ(t.Find("Bob")->parent(), t.Find("Studio"));
    EXPECT_EQ(t.users[4]->m_group, "Studio");

    // A protected group takes only protected users; a user that may not be dragged never starts.
    t.Drag("Bob", "Admin");
    EXPECT_EQ(t.Find("Bob")->parent(), t.Find("Studio"));
    // Cy carries kNoDrag, so BeginDrag refuses it.
    EXPECT_FALSE(t.tree.BeginDrag(t.Find("Cy")));
    EXPECT_FALSE(t.tree.BeginDrag(t.Find("Orphan"))); // no user behind it

    // A group into one of its own members' groups is no drop; into another group, it takes its members.
    t.Drag("Studio", "Bob");
    EXPECT_EQ(t.Find("Studio")->parent(), nullptr);
    t.Drag("Studio", "Remote");
    ASSERT_NE(t.Find("Studio"), nullptr);
    EXPECT_EQ(t.Find("Studio")->parent(), t.Find("Remote"));
    EXPECT_EQ(t.Find("Bob")->parent(), t.Find("Studio"));
    // The moved group item still carries Studio's own record, and its members move with it.
    EXPECT_EQ(CDragDropTree::UserOf(t.Find("Studio")), t.users[0].get());

    // Escape cancels: nothing moves.
    ASSERT_TRUE(t.tree.BeginDrag(t.Find("Ann")));
    t.tree.DragMove(t.tree.visualItemRect(t.Find("Admin")).center());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&t.tree, &esc);
    EXPECT_FALSE(t.tree.IsDragging());
    EXPECT_EQ(t.Find("Ann")->parent(), t.Find("Remote"));

    // A group that refuses drops.
    t.users[2]->m_flags |= CDragDropTree::kNoDrop;
    // Clearing kProtected means Bob-style protection no longer applies, so the refusal can only
    // come from kNoDrop.
    t.users[2]->m_flags &= ~CDragDropTree::kProtected;
    t.Drag("Ann", "Admin");
    EXPECT_EQ(t.Find("Ann")->parent(), t.Find("Remote"));
}

TEST(CDragDropTree, DraggingBelowScrollsByOneSibling)
{
    UsersTree t;
    for (int i = 0; i < 40; ++i)
        t.Add("", ("G" + std::to_string(i)).c_str(), CDragDropTree::kGroup);
    // Forty extra groups in a 120-pixel tree guarantee the list scrolls.
    t.tree.resize(300, 120);
    // Events are processed so the resize and layout have settled before the first visible item is
    // read.
    QApplication::processEvents();
    QTreeWidgetItem* first = t.tree.GetFirstVisibleItem();
    ASSERT_TRUE(t.tree.BeginDrag(t.Find("Ann")));
    // A point 5 pixels below the viewport should scroll the tree down by exactly one sibling.
    t.tree.DragMove(QPoint(10, t.tree.viewport()->height() + 5));
    EXPECT_EQ(t.tree.GetFirstVisibleItem().GetHandle(), t.tree.GetNextSiblingItem(first).GetHandle());
    // Cancels the drag that is still open, so the tree is not left dragging.
    t.tree.DragCancel();
}

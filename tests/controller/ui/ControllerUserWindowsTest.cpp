// The users, tallies, destination groups, UMD definitions and user status windows, offscreen.

#include "controller/ui/ControllerUserDialogs.h"
#include "controller/ui/DestinationGroupsDlg.h"
#include "controller/ui/TslTallies.h"
#include "controller/ui/UserDlg.h"
#include "controller/ui/UserStatus.h"

#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/ui/DocumentControls.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;

using namespace controller;

namespace {

// Same lookup as in the other window tests: a missing widget is named in the failure, and null is
// still returned.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Adds destinations and sources named with a 1-based suffix (DST1, SRC1 and so on), and always
// adds three enabled levels numbered from 0.
void AddNames(CDaventorDoc& doc, int destinations, int sources)
{
    for (int i = 1; i <= destinations; ++i)
        doc.AddDestination()->m_name = "DST" + std::to_string(i);
    for (int i = 1; i <= sources; ++i)
        doc.AddSource()->m_name = "SRC" + std::to_string(i);
    for (int i = 0; i < 3; ++i) {
        CLevel* level = doc.AddLevel();
        level->m_name = "LEVEL" + std::to_string(i);
        level->m_enabled = 1;
    }
}

// Searches only the top level and returns the first item whose column 0 matches, or null.
QTreeWidgetItem* TopItem(QTreeWidget* tree, const QString& text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text) return tree->topLevelItem(i);
    return nullptr;
}

// Searches only the direct children of parent, not deeper levels.
QTreeWidgetItem* FindItem(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
}

// Drags one item of the users tree onto another with the mouse, as the engineer does.
void DragWithMouse(QTreeWidget* tree, QTreeWidgetItem* from, QTreeWidgetItem* onto)
{
    // These ASSERTs return only from this helper; the calling test is marked failed but keeps
    // running.
    ASSERT_NE(from, nullptr);
    ASSERT_NE(onto, nullptr);
    QWidget* view = tree->viewport();
    const QPoint start = tree->visualItemRect(from).center();
    const QPoint end = tree->visualItemRect(onto).center();
    // Both points must lie in the viewport or the events land on other items. The drag tests
    // enlarge the window and collapse Internal Control for this reason.
    ASSERT_TRUE(view->rect().contains(start) && view->rect().contains(end)) << "both items must be in view";
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    // A press on the source, moves onto the target with the left button held, then a release
    // there. Each event goes straight to the viewport through sendEvent, without passing through
    // the event loop.
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

// The item of that name anywhere in the tree.
QTreeWidgetItem* Named(QTreeWidget* tree, const char* name)
{
    // MatchRecursive searches every level and the first match is returned, so the names used in
    // these tests must be unique within the tree.
    const auto found = tree->findItems(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

} // namespace

TEST(UsersWindowTest, GroupsAreMadeEditedAndStoredOnOk)
{
    CDaventorDoc doc;
    AddNames(doc, 4, 4);
    CUserDlg dialog(doc);
    auto* tree = Find<QTreeWidget>(dialog, "usersTree");
    auto* name = Find<QLineEdit>(dialog, "nameEdit");
    auto* priority = Find<QSpinBox>(dialog, "priorityEdit");
    auto* sourceBars = Find<QListWidget>(dialog, "sourceBarringList");
    auto* remove = Find<QPushButton>(dialog, "deleteGroupButton");
    auto* copy = Find<QPushButton>(dialog, "copyGroupButton");
    ASSERT_NE(TopItem(tree, "Internal Control"), nullptr);

    // A built-in group shows its values with its controls disabled.
    tree->setCurrentItem(TopItem(tree, "Internal Control"));
    // A built-in group shows its priority of 100, and its name, delete and copy controls are
    // disabled.
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(priority->value(), 100);

    Find<QPushButton>(dialog, "newGroupButton")->click();
    ASSERT_EQ(tree->currentItem()->text(0), "New Group 1");
    EXPECT_TRUE(name->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    name->setText("Operators");
    // setText does not emit textEdited, so the signal is emitted by hand to rename the tree item
    // as typing would.
    emit name->textEdited("Operators");
    EXPECT_EQ(tree->currentItem()->text(0), "Operators");
    // A group the user creates cannot reach the built-in group's 100; the spin box settles on 99.
    priority->setValue(100);
    EXPECT_EQ(priority->value(), 99);
    sourceBars->item(2)->setSelected(true);
    // The copy gets the prefixed name and the source barring picked on the original, as the stored
    // check on it shows.
    copy->click();
    EXPECT_EQ(tree->currentItem()->text(0), "Copy of Operators");

    // Escape does not close the dialog.
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());

    doc.SetModifiedFlag(false);
    dialog.accept();
    // Clearing the modified flag first proves that accept itself marks the document changed after
    // these edits.
    EXPECT_TRUE(doc.IsModified());
    const CScUser* operators = doc.FindScUserByName("Operators");
    ASSERT_NE(operators, nullptr);
    EXPECT_EQ(operators->m_priority, 99);
    EXPECT_EQ(operators->m_sourceBar[2], 1);
    const CScUser* copied = doc.FindScUserByName("Copy of Operators");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_sourceBar[2], 1);
}

TEST(UsersWindowTest, OnlyAnOkThatChangedSomethingChangesTheDocument)
{
    // A document whose built-in users are not up to date: none of them, and a panel without its user.
    CDaventorDoc doc;
    AddNames(doc, 2, 2);
    CPanel* panel = doc.AddPanel();
    panel->address = 0x21;
    panel->name = "Desk";
    CScUser* crew = doc.AddScUser();
    crew->m_name = "Crew";
    crew->m_flags = 7;
    // Storing changes the router version, so it is put back after each snapshot. Otherwise taking
    // the before image would alter the document being compared.
    auto savedBytes = [&doc] {
        const float generation = doc.GetRouterVersion();
        const std::vector<uint8_t> bytes = doc.StoreToBytes();
        doc.SetRouterVersion(generation);
        return bytes;
    };
    const std::vector<uint8_t> before = savedBytes();

    // Looked at, Escape pressed (it does not close the window), then Cancel, or OK without an edit.
    for (const char* close : {"cancelButton", "okButton"}) {
        CUserDlg dialog(doc);
        dialog.show();
        auto* tree = Find<QTreeWidget>(dialog, "usersTree");
        // The window builds the built-in users, including one for the panel, for display only.
        // After Cancel, or after an OK with no edit, the document keeps just Crew and saves to
        // identical bytes.
        EXPECT_NE(Named(tree, "Panel 0x21 - Desk"), nullptr) << "the window shows the built-in users as they are now";
        tree->setCurrentItem(Named(tree, "Internal Control"));
        tree->setCurrentItem(Named(tree, "Crew"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &escape);
        EXPECT_TRUE(dialog.isVisible());
        Find<QPushButton>(dialog, close)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(doc.ScUsers().size(), 1u) << close;
        EXPECT_EQ(savedBytes(), before) << close;
        EXPECT_FALSE(doc.IsModified()) << close;
    }

    // An OK after an edit stores what the window shows, the built-in users included, and marks the document.
    {
        CUserDlg dialog(doc);
        dialog.show();
        Find<QPushButton>(dialog, "newGroupButton")->click();
        Find<QPushButton>(dialog, "okButton")->click();
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_NE(doc.FindScUserByName("New Group 1"), nullptr);
    EXPECT_NE(doc.FindScUserByName("Crew"), nullptr);
    EXPECT_NE(doc.FindScUserByName("Internal Control"), nullptr);
    ASSERT_NE(doc.FindScUserByName("Panel 0x21 - Desk"), nullptr);
    EXPECT_EQ(doc.FindScUserByName("Panel 0x21 - Desk")->m_group, "Panel Default");
}

TEST(UsersWindowTest, DroppingUsersEnablesDeleteAndCancelKeepsDocument)
{
    CDaventorDoc doc;
    CScUser* group = doc.AddScUser();
    group->m_name = "Crew";
    group->m_flags = 7;
    CScUser* user = doc.AddScUser();
    user->m_name = "Bob";
    user->m_group = "Crew";
    {
        CUserDlg dialog(doc);
        auto* tree = Find<QTreeWidget>(dialog, "usersTree");
        // The groups model belongs to the dialog. Changes made through it or by dragging reach the
        // document only on accept, which is why reject leaves Bob in Crew and no new group behind.
        auto& groups = dialog.Groups();
        const int newGroup = groups.NewGroup();
        // A child index of -1 selects the group itself rather than one of its members.
        dialog.SelectItem(newGroup, -1);
        auto indexOf = [&](const std::string& name) {
            for (size_t t = 0; t < groups.TopLevel().size(); ++t)
                if (groups.TopLevel()[t].user->m_name == name) return static_cast<int>(t);
            return -1;
        };
        EXPECT_EQ(indexOf("New Group 1"), newGroup);
        dialog.SelectItem(indexOf("Crew"), -1);
        // Delete stays disabled on Crew while it still holds Bob.
        EXPECT_FALSE(Find<QPushButton>(dialog, "deleteGroupButton")->isEnabled());
        // Dropping the user on the other group refiles it.
        dialog.resize(900, 700);
        dialog.show();
        Named(tree, "Internal Control")->setExpanded(false);
        DragWithMouse(tree, FindItem(TopItem(tree, "Crew"), "Bob"), TopItem(tree, "New Group 1"));
        // Once the release has been handled the tree is no longer dragging. Bob is then the first
        // member of the new group, and his group field names it.
        EXPECT_FALSE(Find<CDragDropTree>(dialog, "usersTree")->IsDragging());
        EXPECT_EQ(groups.Item(indexOf("New Group 1"), 0)->m_name, "Bob");
        EXPECT_EQ(groups.Item(indexOf("New Group 1"), 0)->m_group, "New Group 1");
        QTreeWidgetItem* crewItem = TopItem(tree, "Crew");
        tree->setCurrentItem(crewItem);
        // With Bob moved out, Crew is empty and may now be deleted.
        EXPECT_TRUE(Find<QPushButton>(dialog, "deleteGroupButton")->isEnabled());
        ASSERT_NE(FindItem(TopItem(tree, "New Group 1"), "Bob"), nullptr);
        dialog.reject();
    }
    EXPECT_EQ(doc.FindScUserByName("Bob")->m_group, "Crew");
    EXPECT_EQ(doc.FindScUserByName("New Group 1"), nullptr);
}

TEST(UsersWindowTest, DropsTheTreeRefusesChangeNothing)
{
    CDaventorDoc doc;
    const struct
    {
        const char* group;
        const char* name;
        uint32_t flags;
    } users[] = {
        {"", "Crew", 0x07},    {"", "Studio", 0x07},    {"", "Closed", 0x27},    {"", "Loose", 0x01},
        {"Crew", "Bob", 0x00}, {"Crew", "Fixed", 0x04}, {"Studio", "Ann", 0x00},
    };
    for (const auto& u : users) {
        CScUser* user = doc.AddScUser();
        user->m_group = u.group;
        user->m_name = u.name;
        user->m_flags = u.flags;
    }
    CUserDlg dialog(doc);
    dialog.resize(900, 700);
    dialog.show();
    auto* tree = Find<CDragDropTree>(dialog, "usersTree");
    // Collapsing the built-in group keeps every item of these groups within the viewport, as
    // DragWithMouse requires.
    Named(tree, "Internal Control")->setExpanded(false);

    const struct
    {
        const char* from;
        const char* onto;
        const char* why;
    } refused[] = {
        {"Bob", "Internal Control", "a user that is not built-in stays out of a built-in group"},
        {"Bob", "Closed", "a group that takes no drops"},
        {"Bob", "Fixed", "its own group"},
        {"Fixed", "Studio", "a user that may not be dragged"},
        {"Loose", "Studio", "groups stay at the top level"},
    };
    for (const auto& drop : refused) {
        // Each refused drop must leave the dragged item under the same parent it had before, and
        // must also clear the drag state.
        const QTreeWidgetItem* parentBefore = Named(tree, drop.from)->parent();
        DragWithMouse(tree, Named(tree, drop.from), Named(tree, drop.onto));
        EXPECT_EQ(Named(tree, drop.from)->parent(), parentBefore) << drop.why;
        EXPECT_FALSE(tree->IsDragging());
    }
    // A drop on a member of another group files the user under that group, in name order, and selects it.
    DragWithMouse(tree, Named(tree, "Bob"), Named(tree, "Ann"));
    ASSERT_EQ(Named(tree, "Bob")->parent(), Named(tree, "Studio"));
    EXPECT_EQ(Named(tree, "Studio")->indexOfChild(Named(tree, "Bob")), 1);
    EXPECT_EQ(tree->currentItem(), Named(tree, "Bob"));

    // Accept writes the tree's grouping back: only Bob changed group, and Fixed and Loose keep
    // theirs.
    dialog.accept();
    std::map<std::string, std::string> stored;
    for (const auto& user : doc.ScUsers())
        stored[user->m_name] = user->m_group;
    EXPECT_EQ(stored["Bob"], "Studio");
    EXPECT_EQ(stored["Fixed"], "Crew");
    EXPECT_EQ(stored["Loose"], "");
    EXPECT_EQ(stored["Ann"], "Studio");
}

TEST(TalliesWindowTest, EnablingExplanationOkAndCancel)
{
    CDaventorDoc doc;
    AddNames(doc, 10, 2);
    // Judging by the checks below, lights 4 shows as the left box and 8 as the right box. Both
    // definitions are taken by reference and are edited while the window is open.
    UmdTallyDefinition a{true, 4, 2, 0, "3"}, b{true, 8, 0, 0, "2"};
    {
        CTslTallies dialog(doc, a, b, true);
        auto* explanation = Find<QPlainTextEdit>(dialog, "explanationEdit");
        EXPECT_TRUE(Find<QCheckBox>(dialog, "leftACheck")->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(dialog, "rightBCheck")->isChecked());
        EXPECT_TRUE(explanation->toPlainText().startsWith("Left Tally Light is ALWAYS ON"));
        // Unticking A clears B's used flag and disables B.
        Find<QCheckBox>(dialog, "useACheck")->click();
        EXPECT_FALSE(a.used);
        EXPECT_FALSE(b.used);
        EXPECT_FALSE(Find<QCheckBox>(dialog, "useBCheck")->isEnabled());
        EXPECT_FALSE(Find<QLineEdit>(dialog, "checkListBEdit")->isEnabled());
        EXPECT_EQ(explanation->toPlainText(), "Left Tally Light is always OFF.\nRight Tally Light is always OFF.\n");
        dialog.reject();
    }
    // Cancel leaves both definitions as they were.
    EXPECT_TRUE(a.used);
    EXPECT_TRUE(b.used);

    CTslTallies dialog(doc, a, b, true);
    // Ticking the right light for A adds 8 to its 4, giving 12. The typed check list and level
    // index 2 are stored on accept, and B keeps its lights unchanged.
    Find<QCheckBox>(dialog, "rightACheck")->click();
    Find<QLineEdit>(dialog, "checkListAEdit")->setText("5,6");
    Find<QComboBox>(dialog, "levelACombo")->setCurrentIndex(2);
    dialog.accept();
    EXPECT_EQ(a.lights, 4 | 8);
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(a.checkList, "5,6");
    EXPECT_EQ(b.lights, 8);
}

TEST(DestinationGroupsWindowTest, MakeGroupAddMembersAndWriteLinksOnOk)
{
    CDaventorDoc doc;
    AddNames(doc, 10, 4);
    std::vector<CDestination*> rows;
    for (auto& destination : doc.Destinations())
        rows.push_back(destination.get());
    CDestinationGroups dialog(doc, rows);
    auto* ungrouped = Find<QListWidget>(dialog, "destinationsList");
    auto* status = Find<QLabel>(dialog, "statusText");
    auto* idle = Find<QComboBox>(dialog, "idleSourceCombo");
    EXPECT_EQ(status->text(), "No Group Selected");
    EXPECT_FALSE(idle->isEnabled());

    // Row 4 is DST5, which becomes the head of a new group; row 1 is DST2, added as the first
    // member.
    ungrouped->setCurrentRow(4);
    Find<QPushButton>(dialog, "makeGroupButton")->click();
    EXPECT_EQ(status->text(), "Group DST5  :  empty");
    ungrouped->setCurrentRow(1);
    Find<QPushButton>(dialog, "addMemberButton")->click();
    EXPECT_EQ(status->text(), "Group DST5  :  1 member");
    ungrouped->setCurrentRow(ungrouped->count() - 1); // DST10
    Find<QPushButton>(dialog, "addMemberButton")->click();
    EXPECT_EQ(status->text(), "Group DST5  :  2 members");
    idle->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to store the idle
    // source as a user's pick would.
    emit idle->activated(2);
    // The new member is shown below the selected one (the first); the stored order has it last.
    auto* members = Find<QListWidget>(dialog, "membersList");
    EXPECT_EQ(members->item(1)->text(), "DST10");
    // DST10 is shown last in the list, so Down is disabled for it.
    EXPECT_FALSE(Find<QPushButton>(dialog, "downButton")->isEnabled());
    // Accept writes a new definition string for the head and for both members, while a destination
    // outside the group keeps its empty string.
    dialog.accept();
    EXPECT_EQ(rows[4]->m_controllerDefinition, "2,3,0|2,10,");
    EXPECT_EQ(rows[1]->m_controllerDefinition, "0,5,10|");
    EXPECT_EQ(rows[9]->m_controllerDefinition, "0,5,2|");
    EXPECT_EQ(rows[0]->m_controllerDefinition, "");
}

// OK on what the user left alone stores every link as it was, a member past the table included.
TEST(DestinationGroupsWindowTest, AnUnchangedOkKeepsEveryLink)
{
    CDaventorDoc doc;
    AddNames(doc, 5, 4);
    const std::vector<std::string> links = {"2,1,0|2,99,", "0,1,99|", "4,1,0|4,", "0,3,4|", ""};
    std::vector<CDestination*> rows;
    for (size_t i = 0; i < doc.Destinations().size(); ++i) {
        doc.Destinations()[i]->m_controllerDefinition = links[i];
        rows.push_back(doc.Destinations()[i].get());
    }
    // With no interaction at all, accept must write back each string exactly, including the empty
    // one.
    CDestinationGroups dialog(doc, rows);
    dialog.accept();
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->m_controllerDefinition, links[i]) << i;
}

TEST(UserStatusWindowTest, ReadsRoutesFollowsNoticesAndSendsRequests)
{
    CDaventorDoc doc;
    AddNames(doc, 12, 6);
    CScUser* user = doc.AddScUser();
    user->m_name = "Desk 1";
    user->m_id = 0x21;
    sim::SimPeer peer(sim::Role::Controller);
    // This reply lets Open go ahead, whereas the error reply in the refused test makes it fail.
    peer.SetReply(".$USERS", {".A\r"});
    peer.SetHandler(".$INF,", [](const std::string& line, sim::SimState&) {
        // The kind is the character at offset 6, and the destination is the text from offset 8 up
        // to the trailing carriage return. For example, .$INF,S,12 followed by CR gives kind S and
        // destination 12. Only destination 12 gets data; every other destination is answered with
        // empty fields.
        const std::string kind = line.substr(6, 1);
        const std::string destination = line.substr(8, line.size() - 9);
        if (destination != "12") return sim::Replies{".$INF," + kind + "," + destination + ",,,,,,,,\r"};
        if (kind == "S") return sim::Replies{".$INF,S,12,0,4101,4101,0,0,0,0,0\r"};
        if (kind == "U") return sim::Replies{".$INF,U,12,FF,21,21,,,,,\r"};
        return sim::Replies{".$INF,L,12,0,0,0,0,0,0,0,0\r"};
    });
    ASSERT_TRUE(peer.Listen());
    auto link = std::make_unique<CScInterface>();
    ASSERT_TRUE(link->ConnectToTargets(false, "127.0.0.1", "", peer.Port()));

    CUserStatus dialog(doc);
    ASSERT_TRUE(dialog.Open(std::move(link)));
    // Open reads the routes and builds its user list, but leaves the document's users and modified
    // flag untouched.
    EXPECT_EQ(doc.ScUsers().size(), 1u) << "a window that only shows the users leaves the document's alone";
    EXPECT_FALSE(doc.IsModified());
    auto* tree = Find<QTreeWidget>(dialog, "statusTree");
    QTreeWidgetItem* source = FindItem(TopItem(tree, "Sources"), "SRC5");
    ASSERT_NE(source, nullptr);
    QTreeWidgetItem* byUser = FindItem(source, "Desk 1");
    ASSERT_NE(byUser, nullptr);
    ASSERT_EQ(byUser->childCount(), 1);
    // DST12, fed from SRC5 by Desk 1, appears under that source and user, with its levels shown in
    // brackets.
    EXPECT_EQ(byUser->child(0)->text(0), "DST12 (AB)");
    ASSERT_NE(FindItem(TopItem(tree, "Users"), "Desk 1"), nullptr);

    // Set To Source on the source item: one line for the destination, both levels.
    tree->setCurrentItem(source);
    Find<QComboBox>(dialog, "sourceCombo")->setCurrentIndex(1);
    // Index 1 is SRC-002. RefreshSelection rebuilds the preview as a heading followed by one line
    // for DST12 on both levels. Copy From Dest. stays disabled while a source item is selected.
    dialog.RefreshSelection();
    auto* preview = Find<QListWidget>(dialog, "setRoutesList");
    ASSERT_EQ(preview->count(), 2);
    EXPECT_EQ(preview->item(0)->text(), "Reassign Source >");
    EXPECT_EQ(preview->item(1)->text(), "AB12,2");
    EXPECT_FALSE(Find<QPushButton>(dialog, "copyFromDestButton")->isEnabled());
    // Lines are cleared here, so the single UCPY counted at the end comes from this click.
    peer.ClearLines();
    Find<QPushButton>(dialog, "setToSourceButton")->click();

    // Copy From Dest. on the destination side takes the chosen destination's sources; the combos list the
    // document's names with their numbers.
    auto* destinations = Find<CMultiCombo>(dialog, "destinationCombo");
    EXPECT_EQ(destinations->GetKind(), CMultiCombo::kDestinations);
    EXPECT_EQ(Find<CMultiCombo>(dialog, "sourceCombo")->ItemLabel(1), "SRC-002");
    QTreeWidgetItem* destination = FindItem(TopItem(tree, "Destinations"), "DST12");
    ASSERT_NE(destination, nullptr);
    tree->setCurrentItem(destination);
    // Index 11 is DST12. The preview keeps the earlier set-to-source lines and adds a copy heading
    // and a line with source 5, the source DST12 is fed from.
    destinations->setCurrentIndex(11);
    dialog.RefreshSelection();
    ASSERT_EQ(preview->count(), 5);
    EXPECT_EQ(preview->item(1)->text(), "AB12,2");
    EXPECT_EQ(preview->item(3)->text(), "Copy Destination >");
    EXPECT_EQ(preview->item(4)->text(), "AB12,5");

    // A route change notice asks again for that destination and is listed.
    peer.SendRaw(".UA7,3\r");
    auto* updates = Find<QListWidget>(dialog, "routeUpdatesList");
    QElapsedTimer clock;
    clock.start();
    // The notice arrives on the socket, so events are processed until the window lists it, for up
    // to ten seconds.
    while (updates->count() == 0 && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(updates->count(), 1);
    EXPECT_EQ(updates->item(0)->text(), "Update: DST7");
    // Three lines: the earlier UCPY plus the S and U queries the window sends again for DST7 after
    // the notice.
    ASSERT_TRUE(peer.WaitForLines(3, 10000));
    EXPECT_EQ(peer.CountLines(".$UCPY,AB12,2\r"), 1);
    EXPECT_EQ(peer.CountLines(".$INF,S,7\r"), 1);
    EXPECT_EQ(peer.CountLines(".$INF,U,7\r"), 1);
}

TEST(UserStatusWindowTest, HardwareWithoutUsersIsRefused)
{
    CDaventorDoc doc;
    sim::SimPeer peer(sim::Role::Controller);
    peer.SetReply(".$USERS", {".E\r"});
    ASSERT_TRUE(peer.Listen());
    auto link = std::make_unique<CScInterface>();
    ASSERT_TRUE(link->ConnectToTargets(false, "127.0.0.1", "", peer.Port()));
    daventor_test::ScriptedPrompter prompts;
    // An error reply to the users query shows this message, and Open returns false.
    prompts.Expect("The connected hardware does not support users.");
    CUserStatus dialog(doc);
    EXPECT_FALSE(dialog.Open(std::move(link)));
}

/*
 * Checks UserGroups, which loads a document's users into a tree of top-level groups with member
 * children and stores the tree back into the document. In between, tests rename, create, copy,
 * delete and move entries under its rules. A user with an empty group name is a group, and a
 * member refers to its group by name. The tests drive the tree through index-based calls, then
 * read the document to check its user order and its modified flag.
 */
#include "controller/UserGroups.h"
#include "model/DaventorDoc.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace model;

namespace {

// Returns the position of the top-level group with this name, or -1; positions shift after a
// delete, so tests look them up again.
int FindTop(const UserGroups& groups, const std::string& name)
{
    for (size_t i = 0; i < groups.TopLevel().size(); ++i)
        if (groups.TopLevel()[i].user->m_name == name) return static_cast<int>(i);
    return -1;
}

// Adds a user straight to the document; an empty group makes it a group entry, and id is narrowed
// to the byte that m_id holds.
CScUser* AddUser(CDaventorDoc& doc, const std::string& group, const std::string& name, uint32_t flags, int id = 0)
{
    CScUser* user = doc.AddScUser();
    user->m_group = group;
    user->m_name = name;
    user->m_flags = flags;
    user->m_id = static_cast<uint8_t>(id);
    return user;
}

} // namespace

TEST(UserGroupsTest, LoadFilesUsersUnderGroupsAndStoreKeepsTreeOrder)
{
    CDaventorDoc doc;
    // Bob is added before his group exists, so Load has to file members by group name whatever
    // their order in the document.
    AddUser(doc, "Operators", "Bob", 0, 3);
    CScUser* group = AddUser(doc, "", "Operators", UserGroups::kNewGroupFlags);
    group->m_priority = 40;
    group->m_sourceBar[5] = 1;
    AddUser(doc, "Operators", "Alice", 0, 2);
    AddUser(doc, "", "Admins", UserGroups::kNewGroupFlags);

    UserGroups groups;
    groups.Load(doc);
    ASSERT_EQ(groups.TopLevel().size(), 2u);
    // Admins comes first among the groups though it was added last, and Alice comes before Bob
    // within Operators.
    EXPECT_EQ(groups.TopLevel()[0].user->m_name, "Admins");
    const auto& operators = groups.TopLevel()[1];
    ASSERT_EQ(operators.children.size(), 2u);
    EXPECT_EQ(operators.children[0].user->m_name, "Alice");

    // Nothing edited: the document keeps its users in their own order, unmodified.
    doc.SetModifiedFlag(false);
    // Storing without any edit leaves the modified flag clear and the user order untouched, with
    // Bob still first.
    groups.Store(doc);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.ScUsers()[0]->m_name, "Bob");

    // Renaming a group renames its members' group too; OK stores the tree and marks the document changed.
    groups.Rename(1, "Crew");
    // After an edit, Store rewrites the users in tree order, each group followed by its members,
    // and the rename reaches each member's m_group.
    groups.Store(doc);
    EXPECT_TRUE(doc.IsModified());
    std::vector<std::string> order;
    for (const auto& user : doc.ScUsers())
        order.push_back(user->m_name + "/" + user->m_group);
    EXPECT_EQ(order, (std::vector<std::string>{"Admins/", "Crew/", "Alice/Crew", "Bob/Crew"}));
    // Fields the tree does not edit, such as priority and source bar, are carried through the
    // rewrite.
    EXPECT_EQ(doc.ScUsers()[1]->m_priority, 40);
    EXPECT_EQ(doc.ScUsers()[1]->m_sourceBar[5], 1);
}

TEST(UserGroupsTest, NewAndCopyNamesAndGroupLimit)
{
    CDaventorDoc doc;
    AddUser(doc, "", "Operators", UserGroups::kNewGroupFlags)->m_priority = 33;
    AddUser(doc, "", "Internal Control", 0x15);
    UserGroups groups;
    groups.Load(doc);

    // The first copy is named "Copy of X" and the next "Copy 2 of X"; a copy keeps priority 33 and
    // gets flags 7.
    int copy = groups.CopyGroup(FindTop(groups, "Operators"));
    ASSERT_GE(copy, 0);
    EXPECT_EQ(groups.Item(copy, -1)->m_name, "Copy of Operators");
    EXPECT_EQ(groups.Item(copy, -1)->m_priority, 33);
    EXPECT_EQ(groups.Item(copy, -1)->m_flags, 7u);
    copy = groups.CopyGroup(FindTop(groups, "Operators"));
    EXPECT_EQ(groups.Item(copy, -1)->m_name, "Copy 2 of Operators");
    // A built-in group cannot be copied.
    EXPECT_EQ(groups.CopyGroup(FindTop(groups, "Internal Control")), -1);

    // New groups are numbered from 1 and start at priority 10.
    const int first = groups.NewGroup();
    EXPECT_EQ(groups.Item(first, -1)->m_name, "New Group 1");
    EXPECT_EQ(groups.Item(first, -1)->m_priority, 10);
    EXPECT_EQ(groups.Item(groups.NewGroup(), -1)->m_name, "New Group 2");

    while (groups.GroupCount() < 21)
        ASSERT_GE(groups.NewGroup(), 0);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Exceeded maximum number of groups that can be added")
        .Expect("Exceeded maximum number of groups that can be added");
    // At 21 groups, NewGroup and CopyGroup both return -1 and each reports the limit through the
    // prompter, which is scripted to expect the message twice; the count stays at 21.
    EXPECT_EQ(groups.NewGroup(), -1);
    EXPECT_EQ(groups.CopyGroup(FindTop(groups, "Operators")), -1);
    EXPECT_EQ(groups.GroupCount(), 21);
}

TEST(UserGroupsTest, DeleteDragAndPriorityRules)
{
    CDaventorDoc doc;
    AddUser(doc, "", "Operators", UserGroups::kNewGroupFlags);
    AddUser(doc, "", "Fixed", 0x05);
    AddUser(doc, "", "Internal Control", 0x15);
    AddUser(doc, "Operators", "Bob", 0);
    AddUser(doc, "Internal Control", "System", 0x14);
    AddUser(doc, "", "Closed", UserGroups::kNewGroupFlags | UserGroups::kNoDrop);
    UserGroups groups;
    groups.Load(doc);
    const int operators = FindTop(groups, "Operators");
    const int fixed = FindTop(groups, "Fixed");
    const int internal = FindTop(groups, "Internal Control");

    // A group with members, one without the editable flag and a built-in one cannot be deleted.
    EXPECT_FALSE(groups.CanDelete(operators));
    EXPECT_FALSE(groups.CanDelete(fixed));
    EXPECT_FALSE(groups.CanDelete(internal));
    // A user that is not built-in cannot go into a built-in group; a no-drag user cannot move at all.
    EXPECT_FALSE(groups.MoveUser(operators, 0, internal));
    EXPECT_FALSE(groups.MoveUser(internal, 0, operators));
    EXPECT_FALSE(groups.MoveUser(operators, 0, FindTop(groups, "Closed"))) << "a group that takes no drops";
    int at = -1;
    // Bob may move into Fixed; at receives his child index there, his m_group follows the move,
    // and Operators, now empty, becomes deletable.
    ASSERT_TRUE(groups.MoveUser(operators, 0, fixed, &at));
    EXPECT_EQ(groups.Item(fixed, at)->m_group, "Fixed");
    EXPECT_TRUE(groups.CanDelete(operators));
    EXPECT_TRUE(groups.DeleteGroup(operators));

    // Deleting Operators shifted the top-level positions, so Fixed is looked up again.
    const int fixedNow = FindTop(groups, "Fixed");
    // SetPriority returns the value it kept: an ordinary group is capped at 99, Internal Control
    // accepts 100, and 250 comes back as 99.
    EXPECT_EQ(groups.SetPriority(fixedNow, -1, 100), 99);
    EXPECT_EQ(groups.SetPriority(FindTop(groups, "Internal Control"), -1, 100), 100);
    EXPECT_EQ(groups.SetPriority(fixedNow, -1, 250), 99);
}

#pragma once
// The working copy of the controller's users as the users dialog edits it: a tree whose top level holds the
// groups (and any user without a group) and whose second level holds the users filed under each group.

#include "model/ControllerRecords.h"

#include <memory>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace controller {

class UserGroups
{
public:
    enum : uint32_t
    {
        kGroup = 0x01,
        kEditable = 0x02,
        kNoDrag = 0x04,
        kBuiltIn = 0x10,
        kNoDrop = 0x20,
        kNewGroupFlags = 0x07
    };
    static constexpr int kGroupLimit = 20; // more than this many groups refuse New and Copy
    static constexpr int kMaxPriority = 100;
    static constexpr int kMaxUserPriority = 99;

    struct Node
    {
        std::unique_ptr<model::CScUser> user;
        std::vector<Node> children;
    };

    // Copies of the document's users, each filed under the top-level item named by its group name.
    void Load(const model::CDaventorDoc& doc);
    // The same from a list of users (the document's with the built-in ones brought up to date).
    void Load(const model::ScUserList& users);
    // Replaces the document's users with the tree, each top-level item followed by its children, and marks the
    // document modified. A tree that still holds what was loaded leaves the document as it is. True when stored.
    bool Store(model::CDaventorDoc& doc) const;

    const std::vector<Node>& TopLevel() const { return m_top; }
    int GroupCount() const;

    // The record of an item: (top, -1) for a top-level item, (top, child) for a user under it.
    model::CScUser* Item(int top, int child) const;
    // The group whose values an item shows: the item itself when it is top-level, else the group it is under.
    model::CScUser* GroupOf(int top) const { return Item(top, -1); }
    // Where a record of this working copy sits; false when it is not one of them.
    bool Locate(const model::CScUser* user, int& top, int& child) const;

    static bool IsGroup(const model::CScUser& user) { return (user.m_flags & kGroup) != 0; }
    static bool IsEditableGroup(const model::CScUser& user) { return IsGroup(user) && (user.m_flags & kEditable); }
    static bool IsBuiltIn(const model::CScUser& user) { return (user.m_flags & kBuiltIn) != 0; }
    bool CanDelete(int top) const;
    bool CanCopy(int top) const;

    // The top-level index of the new group, or -1 with the message shown.
    int NewGroup();
    int CopyGroup(int top);
    bool DeleteGroup(int top);
    // A group's new name is taken by its members' group names too.
    void Rename(int top, const std::string& name);
    // The priority stored (above 99 only a built-in item keeps it).
    int SetPriority(int top, int child, int priority);
    // Drops a user onto a group; false when the rules refuse it (groups stay at the top level, a no-drag user
    // stays, a no-drop group takes nobody, a built-in group only built-in users). Gives the user's new position.
    bool MoveUser(int fromTop, int fromChild, int toTop, int* newChild = nullptr);

private:
    int InsertTop(std::unique_ptr<model::CScUser> user);
    bool NameTaken(const std::string& name) const;
    bool LimitReached() const;

    // Whether the tree, in tree order, still holds the stored values of the users as loaded.
    bool Unchanged() const;

    std::vector<Node> m_top;
    model::ScUserList m_loaded; // the tree as loaded, in tree order
};

} // namespace controller

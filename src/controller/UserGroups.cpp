/*
 * Holds an editable two-level tree of copies of the document's controller users. Entries without a
 * group name sit at the top level, as does any user whose group is not found, and each group's
 * members sit under it. Every level is kept in case-insensitive name order. Load builds the tree
 * and a snapshot of it in tree order. The edit methods address entries by top index and child
 * index (-1 for the top entry itself). Store writes the tree back to the document only when it
 * differs from the snapshot. Pointers from Item stay valid until their entry is deleted or the
 * tree is loaded again.
 */
#include "controller/UserGroups.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"

#include <algorithm>
#include <cctype>

using namespace fw;
using namespace model;

namespace controller {

namespace {

bool NameBefore(const std::string& a, const std::string& b)
{
    // Compares character by character after tolower, so "alpha" sorts before "Beta", and a name
    // that is a prefix of another sorts first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

template <class Nodes> size_t SortedPosition(const Nodes& nodes, const std::string& name)
{
    // Steps past every name that does not come after the new one, so an entry lands after the
    // names equal to it ignoring case; the nodes must already be in order.
    size_t at = 0;
    while (at < nodes.size() && !NameBefore(name, nodes[at].user->m_name))
        ++at;
    return at;
}

const char kLimitText[] = "Exceeded maximum number of groups that can be added";

} // namespace

void UserGroups::Load(const CDaventorDoc& doc)
{
    Load(doc.ScUsers());
}

void UserGroups::Load(const ScUserList& users)
{
    m_top.clear();
    std::vector<const CScUser*> filed;
    // Groups first, so that a user listed before its group still finds it.
    for (const auto& user : users)
        if (user->m_group.empty()) filed.push_back(user.get());
    for (const auto& user : users)
        if (!user->m_group.empty()) filed.push_back(user.get());
    for (const CScUser* source : filed) {
        auto copy = std::make_unique<CScUser>();
        copy->CopyFrom(*source);
        // The parent is found by an exact, case-sensitive match of the group name among the top
        // entries; a user whose group is not there is placed at the top level instead.
        auto parent = std::find_if(m_top.begin(), m_top.end(),
                                   [&](const Node& node) { return node.user->m_name == copy->m_group; });
        if (copy->m_group.empty() || parent == m_top.end()) {
            InsertTop(std::move(copy));
        } else {
            const size_t at = SortedPosition(parent->children, copy->m_name);
            parent->children.insert(parent->children.begin() + static_cast<long>(at), Node{std::move(copy), {}});
        }
    }
    // The snapshot is taken in tree order after loading, the same order Unchanged walks, so the
    // two can be compared entry by entry.
    m_loaded.clear();
    auto keep = [this](const CScUser& user) { m_loaded.emplace_back(std::make_unique<CScUser>())->CopyFrom(user); };
    for (const Node& top : m_top) {
        keep(*top.user);
        for (const Node& child : top.children)
            keep(*child.user);
    }
}

bool UserGroups::Store(CDaventorDoc& doc) const
{
    // An OK without an edit changes nothing stored, not even the built-in users the window brought up to date.
    if (Unchanged()) return false;
    // The document's users are replaced as a whole, in tree order: each top entry followed by its
    // members.
    doc.RemoveAllScUsers();
    for (const Node& top : m_top) {
        doc.AddScUser()->CopyFrom(*top.user);
        for (const Node& child : top.children)
            doc.AddScUser()->CopyFrom(*child.user);
    }
    // The users file is written from the document: the change must not be lost on closing.
    doc.SetModifiedFlag(true);
    return true;
}

bool UserGroups::Unchanged() const
{
    // Entries are paired with the snapshot in order and compared on seven fields; an extra entry,
    // a missing one, or any difference in order or in a field counts as a change.
    size_t at = 0;
    auto same = [&](const CScUser& user) {
        if (at >= m_loaded.size()) return false;
        const CScUser& was = *m_loaded[at++];
        return user.m_group == was.m_group && user.m_name == was.m_name && user.m_flags == was.m_flags &&
               user.m_id == was.m_id && user.m_priority == was.m_priority && user.m_sourceBar == was.m_sourceBar &&
               user.m_destinationBar == was.m_destinationBar;
    };
    for (const Node& top : m_top) {
        if (!same(*top.user)) return false;
        for (const Node& child : top.children)
            if (!same(*child.user)) return false;
    }
    return at == m_loaded.size();
}

int UserGroups::GroupCount() const
{
    return static_cast<int>(std::count_if(m_top.begin(), m_top.end(), [](const Node& n) { return IsGroup(*n.user); }));
}

CScUser* UserGroups::Item(int top, int child) const
{
    // Any negative child selects the top entry itself; indexes out of range give null.
    if (top < 0 || top >= static_cast<int>(m_top.size())) return nullptr;
    const Node& node = m_top[static_cast<size_t>(top)];
    if (child < 0) return node.user.get();
    if (child >= static_cast<int>(node.children.size())) return nullptr;
    return node.children[static_cast<size_t>(child)].user.get();
}

bool UserGroups::Locate(const CScUser* user, int& top, int& child) const
{
    // The reverse of Item, matched by pointer identity; top and child are left untouched when the
    // entry is not in the tree.
    for (size_t t = 0; t < m_top.size(); ++t) {
        if (m_top[t].user.get() == user) {
            top = static_cast<int>(t);
            child = -1;
            return true;
        }
        const auto& children = m_top[t].children;
        for (size_t c = 0; c < children.size(); ++c)
            if (children[c].user.get() == user) {
                top = static_cast<int>(t);
                child = static_cast<int>(c);
                return true;
            }
    }
    return false;
}

bool UserGroups::CanDelete(int top) const
{
    const CScUser* item = Item(top, -1);
    // A group that still has members cannot be deleted, so no user is lost with it.
    return item && IsEditableGroup(*item) && m_top[static_cast<size_t>(top)].children.empty();
}

bool UserGroups::CanCopy(int top) const
{
    const CScUser* item = Item(top, -1);
    return item && IsGroup(*item) && !IsBuiltIn(*item);
}

bool UserGroups::NameTaken(const std::string& name) const
{
    // Only top entries are checked, by exact, case-sensitive name.
    return std::any_of(m_top.begin(), m_top.end(), [&](const Node& n) { return n.user->m_name == name; });
}

bool UserGroups::LimitReached() const
{
    // The warning is shown here, so callers only have to stop on true.
    if (GroupCount() > kGroupLimit) {
        fw::MessageBox(kLimitText, fw::Buttons::Ok, fw::Icon::Warning);
        return true;
    }
    return false;
}

int UserGroups::InsertTop(std::unique_ptr<CScUser> user)
{
    const size_t at = SortedPosition(m_top, user->m_name);
    m_top.insert(m_top.begin() + static_cast<long>(at), Node{std::move(user), {}});
    // Sorted insertion decides the position, so the index where the entry landed is returned for
    // the caller to select.
    return static_cast<int>(at);
}

int UserGroups::NewGroup()
{
    if (LimitReached()) return -1;
    std::string name;
    // Takes the first "New Group n", counting n from 1, that no top entry has.
    for (int n = 1;; ++n) {
        name = "New Group " + std::to_string(n);
        if (!NameTaken(name)) break;
    }
    auto group = std::make_unique<CScUser>();
    group->m_name = name;
    group->m_flags = kNewGroupFlags;
    group->m_priority = 10;
    return InsertTop(std::move(group));
}

int UserGroups::CopyGroup(int top)
{
    if (!CanCopy(top)) return -1;
    if (LimitReached()) return -1;
    const CScUser& from = *Item(top, -1);
    // The copy takes the priority and both bars, but no members. Names go "Copy of X", then "Copy
    // 2 of X", "Copy 3 of X", until one is free.
    std::string name = "Copy of " + from.m_name;
    for (int n = 2; NameTaken(name); ++n)
        name = "Copy " + std::to_string(n) + " of " + from.m_name;
    auto group = std::make_unique<CScUser>();
    group->m_name = name;
    group->m_flags = kNewGroupFlags;
    group->m_priority = from.m_priority;
    group->m_sourceBar = from.m_sourceBar;
    group->m_destinationBar = from.m_destinationBar;
    return InsertTop(std::move(group));
}

bool UserGroups::DeleteGroup(int top)
{
    if (!CanDelete(top)) return false;
    m_top.erase(m_top.begin() + top);
    return true;
}

void UserGroups::Rename(int top, const std::string& name)
{
    CScUser* group = Item(top, -1);
    if (!group || !IsEditableGroup(*group)) return;
    group->m_name = name;
    // Members carry their group's name, so they are renamed with it and stay under it.
    for (Node& child : m_top[static_cast<size_t>(top)].children)
        child.user->m_group = name;
}

int UserGroups::SetPriority(int top, int child, int priority)
{
    CScUser* item = Item(top, child);
    // When there is no such entry, nothing is stored and the priority comes back as given.
    if (!item) return priority;
    priority = std::clamp(priority, 0, kMaxPriority);
    // Built-in entries may go up to kMaxPriority, others only up to kMaxUserPriority; the value
    // stored is returned so the caller can show it.
    if (priority > kMaxUserPriority && !IsBuiltIn(*item)) priority = kMaxUserPriority;
    item->m_priority = priority;
    return priority;
}

bool UserGroups::MoveUser(int fromTop, int fromChild, int toTop, int* newChild)
{
    CScUser* user = Item(fromTop, fromChild);
    CScUser* group = Item(toTop, -1);
    // Only a draggable user that is not a group can move, and only onto a group that accepts
    // drops; a built-in group takes only built-in users.
    if (!user || !group || user == group || (user->m_flags & kNoDrag) || IsGroup(*user) || !IsGroup(*group))
        return false;
    if ((group->m_flags & kNoDrop) || (IsBuiltIn(*group) && !IsBuiltIn(*user))) return false;
    Node moved;
    if (fromChild < 0) {
        moved = std::move(m_top[static_cast<size_t>(fromTop)]);
        m_top.erase(m_top.begin() + fromTop);
        // Erasing a top entry shifts the later indexes down by one: moving top entry 1 into the
        // group at 4 finds that group at 3.
        if (toTop > fromTop) --toTop;
    } else {
        auto& siblings = m_top[static_cast<size_t>(fromTop)].children;
        moved = std::move(siblings[static_cast<size_t>(fromChild)]);
        siblings.erase(siblings.begin() + fromChild);
    }
    Node& target = m_top[static_cast<size_t>(toTop)];
    // The user's group name follows the target, which keeps the user under that group when the
    // users are stored and loaded again.
    moved.user->m_group = target.user->m_name;
    const size_t at = SortedPosition(target.children, moved.user->m_name);
    target.children.insert(target.children.begin() + static_cast<long>(at), std::move(moved));
    if (newChild) *newChild = static_cast<int>(at);
    return true;
}

} // namespace controller

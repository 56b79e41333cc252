#pragma once
// The controller's destination groups. A group is headed by one destination, lists up to 32 member
// destinations and has an idle source. Each destination's group link text carries the grouping:
//   head:   "<first member>,<idle source>,0|<member>,<member>,...,"
//   member: "0,<head>,<next member>|"   (the last member's next is the first: the members form a ring)
// All numbers are 1-based indexes in the current table order. A destination's text that is no group's link (empty,
// or a head's text whose member list names no destination, such as "1,2,3", which older controller setups copy into
// the destination's definition line) names no group: every rewrite leaves it as it is.

#include "model/RowReferences.h"

#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CDestination;
} // namespace model

namespace controller {

class DestinationGroups
{
public:
    static constexpr int kMaxGroups = 32;
    static constexpr int kMaxMembers = 32;

    struct Group
    {
        int head = 0;
        std::vector<int> members; // a member past the table names no row, and stays in the group
        int idleSource = 0;
        // Read as it is, or for a change that leaves every number of it as it was, and not edited since: Write gives
        // back the texts it was read with.
        bool untouched = false;
    };

    // Reads the links of every destination (in table order). The optional maps give, for each old 0-based
    // index, the new index or -1 when the entry is gone; they are applied to the numbers read. Read for a change of
    // a table (with a map), a number that named no row before the change (an idle source, a member or a head past its
    // table) names none after it: it stays, moved past the new end when the changed table would reach it
    // (model::NoRowNumber; destinationCount is the changed destination table's size, -1 for the links' count).
    void Read(const std::vector<std::string>& links, int sourceCount, const std::vector<int>* destinationMap = nullptr,
              const std::vector<int>* sourceMap = nullptr, int destinationCount = -1);
    // The links of every destination; groups without members leave their head without a link, and a destination in
    // no group keeps the text it was read with when that was no group's link (its numbers renumbered by the change it
    // was read for). A group the change did not touch gives back its texts as they were read.
    std::vector<std::string> Write(int destinationCount) const;

    // The Destinations list: the destinations in no group, in index order.
    const std::vector<int>& Ungrouped() const { return m_ungrouped; }
    const std::vector<Group>& Groups() const { return m_groups; }

    bool MakeGroup(int destination);
    bool Dissolve(int group);
    bool AddMember(int group, int destination);
    bool RemoveMember(int group, int position);
    bool SwapMembers(int group, int first, int second);
    void SetIdleSource(int group, int source);

private:
    void ReturnToList(int destination);

    int m_destinationCount = 0;
    std::vector<int> m_ungrouped;
    std::vector<Group> m_groups;
    // The texts read that are no group's link, by destination; empty for the others.
    std::vector<std::string> m_otherTexts;
    // Every text as read, by destination: an untouched group's texts are given back from here.
    std::vector<std::string> m_readTexts;
};

// Rewrites every group link after a reorder of the destination table (kind 0: the editor's working rows, already
// in their new order, with the destination map) or of the source table (kind 1: the document's destinations,
// with the source map applied to the idle sources; sourceCount is the new table's size, or -1 to take it from the
// highest index the map gives). Nothing below system generation 8.
void RefreshGroupLinks(model::CDaventorDoc& doc, int kind, const std::vector<int>& map,
                       const std::vector<model::CDestination*>& working, int sourceCount = -1);

// What RefreshGroupLinks will do to the groups in the table editors, for their question: the links follow their
// rows; a group whose head is gone goes, and so does one whose members are all gone; a member that is gone leaves
// its group; a group whose idle source is gone takes the last source. Counts only: the editors' OK rewrites the links.
model::ReferenceHolders GroupLinkFollowReferences(model::CDaventorDoc& doc, const model::TableChange& change);

// The groups' share of a change of the source or destination table whose rows keep their numbers (the names
// import): a group whose head, members or idle source would name another row or none is counted for the question
// asked before the change. With apply, and only when some group loses a reference, the links are made sound: a group
// whose head is gone goes, members whose rows the change takes away leave it, an idle source whose row it takes away
// becomes the last source. An idle source that named no source before stays as it is. The links stay on their rows;
// the caller hands them to the records the rows will hold.
model::ReferenceHolders GroupLinkReferences(model::CDaventorDoc& doc, const model::TableChange& change, bool apply);

} // namespace controller

#include "controller/DestinationGroups.h"

#include "model/DaventorDoc.h"

#include <algorithm>
#include <cstdlib>

using namespace fw;
using namespace model;

namespace controller {

namespace {

std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> numbers;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string field = text.substr(start, comma - start);
        if (!field.empty()) numbers.push_back(std::atoi(field.c_str()));
        start = comma + 1;
    }
    return numbers;
}

// The map of a table of `count` rows in which every row stays: reading through it reads as for a change.
std::vector<int> EveryRowStays(int count)
{
    std::vector<int> map(static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<int>(i);
    return map;
}

int Mapped(const std::vector<int>* map, int index)
{
    if (!map) return index;
    if (index < 0 || index >= static_cast<int>(map->size())) return -1;
    return (*map)[static_cast<size_t>(index)];
}

} // namespace

void DestinationGroups::Read(const std::vector<std::string>& links, int sourceCount,
                             const std::vector<int>* destinationMap, const std::vector<int>* sourceMap,
                             int destinationCount)
{
    m_destinationCount = static_cast<int>(links.size());
    m_groups.clear();
    m_ungrouped.clear();
    m_otherTexts.assign(links.size(), std::string());
    m_readTexts = links;
    for (int i = 0; i < m_destinationCount; ++i)
        m_ungrouped.push_back(i);
    // The tables as they were before the change the maps describe, and as they are after it.
    const int destinations = destinationMap ? static_cast<int>(destinationMap->size()) : m_destinationCount;
    const int newDestinations = destinationCount >= 0 ? destinationCount : m_destinationCount;
    const int sources = sourceMap ? static_cast<int>(sourceMap->size()) : sourceCount;
    const bool change = destinationMap || sourceMap;
    // A destination (from 0) after the change; -1 when its row is gone.
    auto destination = [&](int n) {
        if (n < 0) return n;
        if (n >= destinations) return change ? NoRowNumber(n, destinations, newDestinations) : n;
        return Mapped(destinationMap, n);
    };
    // An idle source (from 0) after the change: one that is gone takes the last source.
    auto source = [&](int n) {
        if (change && (n < 0 || n >= sources)) return n < 0 ? n : NoRowNumber(n, sources, sourceCount);
        int idle = Mapped(sourceMap, n);
        if (idle < 0 || idle >= sourceCount) idle = sourceCount - 1;
        return std::max(idle, 0);
    };
    // Each row's record as the table had it before the change.
    std::vector<int> oldRow(links.size());
    for (size_t i = 0; i < oldRow.size(); ++i)
        oldRow[i] = destinationMap ? -1 : static_cast<int>(i);
    if (destinationMap)
        for (size_t r = 0; r < destinationMap->size(); ++r)
            if (const int to = (*destinationMap)[r]; to >= 0 && static_cast<size_t>(to) < oldRow.size())
                oldRow[static_cast<size_t>(to)] = static_cast<int>(r);
    // A text that is no group's link keeps its bytes; only a number in it that named no row moves past the new end of
    // a table grown over it, so that it names none after the change either.
    auto renumbered = [&](const std::string& text, bool member) {
        if (!change) return text;
        std::string out;
        int segment = 0, field = 0;
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != ',' && text[i] != '|') continue;
            std::string value = text.substr(start, i - start);
            const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
            // A member's text: 0, its head, its next member. A head's: its first member, its idle source, 0, then
            // its members.
            const bool names = segment > 0 ? !member : member ? field == 1 || field == 2 : field == 0 || field == 1;
            if (digits && names && value.size() < 8) {
                const int n = std::atoi(value.c_str());
                const bool idle = !member && segment == 0 && field == 1;
                if (idle && n > sources) value = std::to_string(NoRowNumber(n - 1, sources, sourceCount) + 1);
                if (!idle && n > destinations)
                    value = std::to_string(NoRowNumber(n - 1, destinations, newDestinations) + 1);
            }
            out += value;
            if (i < text.size()) {
                out += text[i];
                if (text[i] == '|') {
                    ++segment;
                    field = 0;
                } else {
                    ++field;
                }
            }
            start = i + 1;
        }
        return out;
    };
    std::vector<int> memberLinks; // the rows whose text is a member's link
    for (int i = 0; i < m_destinationCount; ++i) {
        const std::string& link = links[static_cast<size_t>(i)];
        if (link.empty()) continue;
        const size_t bar = link.find('|');
        const std::string first = link.substr(0, std::min<size_t>(bar, 20));
        std::string second;
        if (bar != std::string::npos) {
            const size_t end = link.find('|', bar + 1);
            second =
                link.substr(bar + 1, std::min<size_t>(end == std::string::npos ? link.size() : end - bar - 1, 200));
        }
        const auto head = Numbers(first);
        // A member's own link: the head's link names it.
        if (bar != std::string::npos && !head.empty() && head[0] == 0) {
            memberLinks.push_back(i);
            continue;
        }
        // A text whose member list names no destination of the table (or that has none, as "1,2,3") is no group's
        // link: it stays as it was read.
        const std::vector<int> numbers = Numbers(second);
        if (head.empty() || head[0] == 0 ||
            std::none_of(numbers.begin(), numbers.end(), [&](int n) { return n >= 1 && n <= destinations; })) {
            m_otherTexts[static_cast<size_t>(i)] = bar == std::string::npos ? link : renumbered(link, false);
            continue;
        }
        if (!MakeGroup(i)) continue;
        Group& group = m_groups.back();
        // The stored number is 1-based; the maps work on 0-based indexes.
        const int stored = head.size() > 1 ? head[1] : 0;
        group.idleSource = change && stored < 1 ? stored - 1 : source(stored - 1);
        // Read for the groups window (no change), a group stays untouched until the user edits it.
        bool untouched = oldRow[static_cast<size_t>(i)] == i && group.idleSource == stored - 1;
        const int index = static_cast<int>(m_groups.size()) - 1;
        for (int number : numbers) {
            const int before = number - 1;
            const int member = before >= 0 ? destination(before) : -1;
            untouched = untouched && member == before;
            if (member < 0) continue;
            // One past the table names no row: it stays in the group, and in no list.
            if (before >= destinations) {
                if (static_cast<int>(group.members.size()) < kMaxMembers)
                    group.members.push_back(member);
                else
                    untouched = false;
            } else if (!AddMember(index, member)) {
                untouched = false;
            }
        }
        group.untouched = untouched;
    }
    // A member's link whose head heads no group is no group's link either.
    for (const int i : memberLinks) {
        const std::string& link = links[static_cast<size_t>(i)];
        const auto fields = Numbers(link.substr(0, link.find('|')));
        const int head = fields.size() > 1 && fields[1] >= 1 ? destination(fields[1] - 1) : -1;
        if (std::none_of(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.head == head; }))
            m_otherTexts[static_cast<size_t>(i)] = renumbered(link, true);
    }
}

std::vector<std::string> DestinationGroups::Write(int destinationCount) const
{
    std::vector<std::string> links(static_cast<size_t>(std::max(destinationCount, 0)));
    for (size_t i = 0; i < links.size() && i < m_otherTexts.size(); ++i)
        links[i] = m_otherTexts[i];
    auto valid = [&](int index) { return index >= 0 && index < destinationCount; };
    auto read = [&](int index) {
        return static_cast<size_t>(index) < m_readTexts.size() ? m_readTexts[static_cast<size_t>(index)]
                                                               : std::string();
    };
    for (const Group& group : m_groups) {
        if (group.members.empty() || !valid(group.head)) continue;
        if (group.untouched) {
            links[static_cast<size_t>(group.head)] = read(group.head);
            for (const int member : group.members)
                if (valid(member)) links[static_cast<size_t>(member)] = read(member);
            continue;
        }
        std::string head =
            std::to_string(group.members.front() + 1) + "," + std::to_string(group.idleSource + 1) + ",0|";
        for (int member : group.members)
            head += std::to_string(member + 1) + ",";
        links[static_cast<size_t>(group.head)] = head;
        for (size_t m = 0; m < group.members.size(); ++m) {
            const int member = group.members[m];
            if (!valid(member)) continue;
            const int next = group.members[(m + 1) % group.members.size()];
            links[static_cast<size_t>(member)] =
                "0," + std::to_string(group.head + 1) + "," + std::to_string(next + 1) + "|";
        }
    }
    return links;
}

bool DestinationGroups::MakeGroup(int destination)
{
    auto it = std::find(m_ungrouped.begin(), m_ungrouped.end(), destination);
    if (it == m_ungrouped.end() || static_cast<int>(m_groups.size()) >= kMaxGroups) return false;
    m_ungrouped.erase(it);
    m_groups.push_back(Group{destination, {}, 0});
    return true;
}

bool DestinationGroups::Dissolve(int group)
{
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return false;
    const Group removed = m_groups[static_cast<size_t>(group)];
    m_groups.erase(m_groups.begin() + group);
    for (int member : removed.members)
        if (member < m_destinationCount) ReturnToList(member);
    ReturnToList(removed.head);
    return true;
}

bool DestinationGroups::AddMember(int group, int destination)
{
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return false;
    auto& members = m_groups[static_cast<size_t>(group)].members;
    auto it = std::find(m_ungrouped.begin(), m_ungrouped.end(), destination);
    if (it == m_ungrouped.end() || static_cast<int>(members.size()) >= kMaxMembers) return false;
    m_ungrouped.erase(it);
    members.push_back(destination);
    m_groups[static_cast<size_t>(group)].untouched = false;
    return true;
}

bool DestinationGroups::RemoveMember(int group, int position)
{
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return false;
    auto& members = m_groups[static_cast<size_t>(group)].members;
    if (position < 0 || position >= static_cast<int>(members.size())) return false;
    const int member = members[static_cast<size_t>(position)];
    members.erase(members.begin() + position);
    m_groups[static_cast<size_t>(group)].untouched = false;
    if (member < m_destinationCount) ReturnToList(member);
    return true;
}

bool DestinationGroups::SwapMembers(int group, int first, int second)
{
    if (group < 0 || group >= static_cast<int>(m_groups.size())) return false;
    auto& members = m_groups[static_cast<size_t>(group)].members;
    const int count = static_cast<int>(members.size());
    if (first < 0 || second < 0 || first >= count || second >= count) return false;
    std::swap(members[static_cast<size_t>(first)], members[static_cast<size_t>(second)]);
    m_groups[static_cast<size_t>(group)].untouched = false;
    return true;
}

void DestinationGroups::SetIdleSource(int group, int source)
{
    if (group >= 0 && group < static_cast<int>(m_groups.size())) {
        m_groups[static_cast<size_t>(group)].idleSource = std::max(source, 0);
        m_groups[static_cast<size_t>(group)].untouched = false;
    }
}

void DestinationGroups::ReturnToList(int destination)
{
    auto it = std::find_if(m_ungrouped.begin(), m_ungrouped.end(), [&](int index) { return index > destination; });
    m_ungrouped.insert(it, destination);
}

void RefreshGroupLinks(CDaventorDoc& doc, int kind, const std::vector<int>& map,
                       const std::vector<CDestination*>& working, int newSourceCount)
{
    if (doc.GetRouterVersion() < 8.0f) return;
    std::vector<CDestination*> rows;
    if (kind == 0) {
        rows = working;
    } else {
        for (auto& destination : doc.Destinations())
            rows.push_back(destination.get());
    }
    // After a source reorder the new table is the editor's: its size as the caller gives it, else as the highest
    // index the map gives shows it (which misses rows added after the last one that stays).
    int sourceCount = static_cast<int>(doc.Sources().size());
    if (kind == 1 && newSourceCount >= 0) {
        sourceCount = newSourceCount;
    } else if (kind == 1 && !map.empty()) {
        sourceCount = 0;
        for (int index : map)
            sourceCount = std::max(sourceCount, index + 1);
    }
    std::vector<std::string> links;
    for (const CDestination* row : rows)
        links.push_back(row->m_controllerDefinition);
    DestinationGroups groups;
    groups.Read(links, sourceCount, kind == 0 ? &map : nullptr, kind == 1 ? &map : nullptr);
    links = groups.Write(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->m_controllerDefinition = links[i];
}

ReferenceHolders GroupLinkReferences(CDaventorDoc& doc, const TableChange& change, bool apply)
{
    ReferenceHolders holders;
    if (doc.GetRouterVersion() < 8.0f) return holders;
    auto& rows = doc.Destinations();
    std::vector<std::string> links;
    for (const auto& row : rows)
        links.push_back(row->m_controllerDefinition);
    const int sourceCount = static_cast<int>(doc.Sources().size());
    // Read as for the change, so that an idle source that names no source keeps its number.
    const std::vector<int> sameSources = EveryRowStays(sourceCount);
    DestinationGroups groups;
    groups.Read(links, sourceCount, nullptr, &sameSources);
    for (const DestinationGroups::Group& group : groups.Groups()) {
        if (group.head < 0 || group.head >= static_cast<int>(rows.size())) continue;
        ReferenceHolder h{"Destination group of " + rows[static_cast<size_t>(group.head)]->m_name, change.sources,
                          "reference"};
        h.kinds = {{"idle source"}, {"head"}, {"member"}};
        h.kinds[0].takes = "the last source"; // a group always idles to a source
        auto count = [&](size_t kind, int n, bool gone) {
            h.Count(kind, gone ? RowFate::Lost : KeepRow(change, n).fate);
        };
        if (change.sources) {
            count(0, group.idleSource, false);
        } else {
            // Without its head the group is gone, and every member with it.
            const bool headGone = KeepRow(change, group.head).fate == RowFate::Lost;
            count(1, group.head, false);
            for (int member : group.members)
                count(2, member, headGone);
        }
        if (h.Affected()) holders.push_back(std::move(h));
    }
    // A group whose numbers all keep their rows is given back as stored, even where a row takes another name; a
    // number past the table moves past the new end when the import grows the table over it.
    if (!apply) return holders;
    const size_t mapped = change.sources ? static_cast<size_t>(sourceCount) : rows.size();
    std::vector<int> map(mapped);
    for (size_t i = 0; i < mapped; ++i)
        map[i] = KeepRow(change, static_cast<int>(i)).fate == RowFate::Lost ? -1 : static_cast<int>(i);
    DestinationGroups sound;
    if (change.sources)
        sound.Read(links, change.newCount, nullptr, &map);
    else
        sound.Read(links, sourceCount, &map, nullptr, change.newCount);
    const int kept = change.sources ? static_cast<int>(rows.size()) : std::min<int>(change.newCount, rows.size());
    links = sound.Write(kept);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->m_controllerDefinition = i < links.size() ? links[i] : std::string();
    return holders;
}

ReferenceHolders GroupLinkFollowReferences(CDaventorDoc& doc, const TableChange& change)
{
    ReferenceHolders holders;
    if (doc.GetRouterVersion() < 8.0f) return holders;
    const auto& rows = doc.Destinations();
    std::vector<std::string> links;
    for (const auto& row : rows)
        links.push_back(row->m_controllerDefinition);
    // Read as for the change, so that an idle source that names no source keeps its number.
    const int sourceCount = static_cast<int>(doc.Sources().size());
    const std::vector<int> same = EveryRowStays(sourceCount);
    DestinationGroups groups;
    groups.Read(links, sourceCount, nullptr, &same);
    auto fate = [&](int row) { return ControllerRow(change, row, 0xFFFF, true).fate; };
    auto gone = [&](int row) { return fate(row) == RowFate::Lost; };
    for (const DestinationGroups::Group& group : groups.Groups()) {
        ReferenceHolder h{"Destination group of " + rows[static_cast<size_t>(group.head)]->m_name, change.sources,
                          "reference"};
        h.kinds = {{"idle source"}, {"head"}, {"member"}};
        h.kinds[0].takes = "the last source"; // a group always idles to a source
        if (change.sources) {
            if (gone(group.idleSource)) {
                h.Count(0, RowFate::Lost);
                h.outcome = "takes the last source as its idle source";
            }
        } else {
            const bool headGone = gone(group.head);
            h.Count(1, headGone ? RowFate::Lost : RowFate::Kept);
            int membersGone = 0;
            for (int member : group.members) {
                const bool lost = headGone || gone(member);
                membersGone += lost ? 1 : 0;
                h.Count(2, lost ? RowFate::Lost : fate(member) == RowFate::NoRow ? RowFate::NoRow : RowFate::Kept);
            }
            if (headGone)
                h.outcome = "goes with its head";
            else if (!group.members.empty() && membersGone == static_cast<int>(group.members.size()))
                h.outcome = "goes with its members";
        }
        if (h.Affected()) holders.push_back(std::move(h));
    }
    return holders;
}

} // namespace controller

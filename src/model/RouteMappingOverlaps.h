#pragma once
// When two special route mappings overlap: the rule the Special Route Mapping list's OK refuses a list by and the
// names import refuses a file's mappings by, so that neither lets through a list the other would refuse.

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace model {

class CXpt;

// A mapping's trigger with its ends resolved: an end that the description lacks, or one below its first value,
// is the first value (a one-row range). Only the low 16 bits of the first destination and first source name a row.
struct RouteTrigger
{
    int levelMask = 0;
    int firstDestination = 0;
    int lastDestination = 0;
    int firstSource = 0;
    int lastSource = 0;
};
RouteTrigger ResolveRouteTrigger(const CXpt& mapping);

// Whether the two triggers' destination ranges and source ranges both intersect (levels are not looked at).
bool RoutesOverlap(const CXpt& a, const CXpt& b);

// The first pair of mappings (indexes into the list, the lower first) that share a level of their level masks and
// overlap; nothing when none do. Two mappings that `held` marks (by index; missing entries mark none) are not tested
// against each other: a list that already held them so is not refused for them, only for what overlaps them anew.
std::optional<std::pair<size_t, size_t>> FindRouteMappingOverlap(const std::vector<std::unique_ptr<CXpt>>& mappings,
                                                                 const std::vector<bool>& held = {});

} // namespace model

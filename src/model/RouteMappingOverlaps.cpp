/*
 * Resolves each special route mapping's trigger into destination and source ranges: first values
 * come from the record and last values are parsed from its description. Two mappings overlap when
 * both of their ranges intersect. The list scan compares only mappings that share a level bit, and
 * it skips pairs that are both marked held.
 */
#include "model/RouteMappingOverlaps.h"

#include "model/RouteRecords.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <string>

using namespace util;

namespace model {

namespace {

int Low16(int32_t value)
{
    // The value goes through unsigned so a negative stored value keeps its low 16 bits; for
    // example, -1 gives 0xFFFF.
    return static_cast<int>(static_cast<uint32_t>(value) & 0xFFFFu);
}

bool RangesMeet(int firstA, int lastA, int firstB, int lastB)
{
    // The ranges are closed: [3,5] and [5,9] meet at 5.
    return firstA <= lastB && firstB <= lastA;
}

} // namespace

RouteTrigger ResolveRouteTrigger(const CXpt& mapping)
{
    // A description without the ",,,," marker is all name and holds no ends.
    std::string name;
    int lastSource = -1, lastDestination = -1;
    ParseNameWithNumberPair(mapping.m_description, name, lastSource, lastDestination);
    RouteTrigger t;
    t.levelMask = mapping.m_level;
    t.firstDestination = Low16(mapping.m_destination);
    t.firstSource = Low16(mapping.m_source);
    // For example, a first destination of 7 with a parsed end of 4 resolves to 7..7.
    t.lastDestination = std::max(lastDestination, t.firstDestination);
    t.lastSource = std::max(lastSource, t.firstSource);
    return t;
}

bool RoutesOverlap(const CXpt& a, const CXpt& b)
{
    const RouteTrigger ta = ResolveRouteTrigger(a);
    const RouteTrigger tb = ResolveRouteTrigger(b);
    return RangesMeet(ta.firstDestination, ta.lastDestination, tb.firstDestination, tb.lastDestination) &&
           RangesMeet(ta.firstSource, ta.lastSource, tb.firstSource, tb.lastSource);
}

std::optional<std::pair<size_t, size_t>> FindRouteMappingOverlap(const std::vector<std::unique_ptr<CXpt>>& mappings,
                                                                 const std::vector<bool>& held)
{
    auto isHeld = [&](size_t i) { return i < held.size() && held[i]; };
    // Levels are scanned from 0 to 7, so a pair that shares several levels is found at its lowest
    // one; within a level the lower index comes first.
    for (int l = 0; l < 8; ++l) {
        std::vector<size_t> group;
        for (size_t i = 0; i < mappings.size(); ++i)
            if (mappings[i]->m_level >> l & 1) group.push_back(i);
        for (size_t a = 0; a < group.size(); ++a)
            for (size_t b = a + 1; b < group.size(); ++b)
                if (!(isHeld(group[a]) && isHeld(group[b])) && RoutesOverlap(*mappings[group[a]], *mappings[group[b]]))
                    return std::pair{group[a], group[b]};
    }
    return std::nullopt;
}

} // namespace model

#include "model/RouteMappingOverlaps.h"

#include "model/RouteRecords.h"

#include <gtest/gtest.h>

#include <string>

using namespace model;

namespace {

// A mapping: level mask, destination range, source range (0-based, ends -1 for none written).
std::unique_ptr<CXpt> Trigger(int mask, int firstDst, int lastDst, int firstSrc, int lastSrc)
{
    auto e = std::make_unique<CXpt>();
    e->m_level = mask;
    e->m_destination = firstDst;
    e->m_source = firstSrc;
    if (lastDst >= 0 || lastSrc >= 0)
        e->m_description = "srm,,,," + std::to_string(lastSrc) + "," + std::to_string(lastDst);
    return e;
}

} // namespace

TEST(RouteMappingOverlaps, TriggersOverlapByRangeIntersectionOnly)
{
    struct Case
    {
        const char* what;
        std::unique_ptr<CXpt> a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"destinations 1-4/3-6, sources 1-2/2-3", Trigger(1, 0, 3, 0, 1), Trigger(1, 2, 5, 1, 2), true},
        {"sources apart", Trigger(1, 0, 3, 0, 1), Trigger(1, 2, 5, 4, 5), false},
        {"one inside the other", Trigger(1, 0, 9, 0, 9), Trigger(1, 3, 4, 3, 4), true},
        {"crossing: wide/narrow against narrow/wide", Trigger(1, 0, 9, 4, 5), Trigger(1, 4, 5, 0, 9), true},
        {"touching at one end", Trigger(1, 0, 3, 0, 3), Trigger(1, 3, 6, 3, 6), true},
        {"single point (no ends written) inside a range", Trigger(1, 4, -1, 4, -1), Trigger(1, 0, 9, 0, 9), true},
        {"single point outside a range", Trigger(1, 9, -1, 9, -1), Trigger(1, 0, 8, 0, 9), false},
        {"ends below the firsts count as one row", Trigger(1, 5, 2, 5, 2), Trigger(1, 3, 4, 3, 4), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoutesOverlap(*c.a, *c.b), c.overlap) << c.what;
        EXPECT_EQ(RoutesOverlap(*c.b, *c.a), c.overlap) << c.what << " (other order)";
    }
}

// Only mappings that share a level of their masks are compared; the first such overlapping pair is named.
TEST(RouteMappingOverlaps, AListOverlapsOnlyOnACommonLevel)
{
    std::vector<std::unique_ptr<CXpt>> list;
    list.push_back(Trigger(0b001, 0, 9, 4, 5));
    list.push_back(Trigger(0b010, 4, 5, 0, 9)); // crosses the first, on another level
    list.push_back(Trigger(0b100, 20, 30, 20, 30));
    EXPECT_FALSE(FindRouteMappingOverlap(list));
    list.push_back(Trigger(0b110, 25, -1, 25, -1)); // inside the third, sharing its level
    EXPECT_EQ(FindRouteMappingOverlap(list), (std::pair<size_t, size_t>{2, 3}));
    list[1]->m_level = 0b011;
    EXPECT_EQ(FindRouteMappingOverlap(list), (std::pair<size_t, size_t>{0, 1}));
}

// Mappings a list already held overlapping one another do not refuse it; one that overlaps them anew does.
TEST(RouteMappingOverlaps, HeldMappingsAreNotTestedAgainstEachOther)
{
    std::vector<std::unique_ptr<CXpt>> list;
    list.push_back(Trigger(0b001, 0, 9, 0, 9));
    list.push_back(Trigger(0b001, 5, -1, 5, -1));
    list.push_back(Trigger(0b001, 20, -1, 20, -1));
    const std::vector<bool> held = {true, true};
    EXPECT_FALSE(FindRouteMappingOverlap(list, held));
    list.push_back(Trigger(0b001, 9, -1, 9, -1)); // inside the first
    EXPECT_EQ(FindRouteMappingOverlap(list, held), (std::pair<size_t, size_t>{0, 3}));
    EXPECT_EQ(FindRouteMappingOverlap(list), (std::pair<size_t, size_t>{0, 1}));
}

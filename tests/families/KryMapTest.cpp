/*
 * Tests CKryMap and its mode subclasses: the slot-to-card code table, per-card input and output
 * paths, destination and source numbering, partner pairs, route entries and Crolt path fills. Each
 * map is made, filled by Build(), and then read through its getters. Lookups outside the model
 * give kKryUnset, nullptr or -1. Crolt fills that need wiring tables read them from hardware data
 * set before Build. A small subclass places a single link by hand to test where a fill stops.
 * Snapshot gathers every readable value, so a second build can be compared with the first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "families/KryData.h"
#include "families/KryModes.h"
#include "support/ScriptedPrompter.h"

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Every value a reader can get from a built model, in one list.
std::vector<int> Snapshot(const CKryMap& map)
{
    std::vector<int> v;
    // Covers 4 frames of 72 slots, each with its kind, counts, DD state and all 576 inputs and
    // outputs, followed by all 1728 destinations at both Crolt levels.
    for (int f = 0; f < 4; ++f)
        for (int s = 0; s < 72; ++s) {
            const KryCardRecord* c = map.GetCardRecord(f, s);
            v.insert(v.end(), {c->GetKind(), c->GetInputCount(), c->GetOutputCount(), c->GetDdState()});
            for (int i = 0; i < 576; ++i)
                v.insert(v.end(), {c->GetInput(i), c->GetOutput(i)});
        }
    for (int d = 0; d < 1728; ++d)
        v.insert(v.end(), {map.GetPartnerPath(d), map.GetCroltPath(d, 0), map.GetCroltPath(d, 1)});
    for (int e = 0; e < 8; ++e)
        for (int d = 0; d < 6; ++d)
            for (int l = 0; l < 2; ++l) {
                KryPathPair p;
                // The return code is stored along with the pair, so a change from set to unset
                // shows up even when the pair stays zero.
                v.push_back(map.GetRouteEntry(e, d, l, p));
                v.insert(v.end(), {p.first, p.second});
            }
    v.push_back(map.GetPartnerCount());
    return v;
}

TEST(KryCardCodes, KindsAndOrdinalsBySlot)
{
    struct Case
    {
        int slot, code;
    };
    // Each case sits at a group edge. Slot 7 is 0x27, then slot 8 jumps to 0x40; slot 23 ends at
    // 0x4F and slot 24 continues at 0x28; slots 70 and 71 carry 0x80 and 0x81.
    for (Case c : {Case{0, 0x20},
                   {7, 0x27},
                   {8, 0x40},
                   {23, 0x4F},
                   {24, 0x28},
                   {32, 0x30},
                   {40, 0x50},
                   {55, 0x5F},
                   {56, 0x38},
                   {63, 0x3F},
                   {64, 0x60},
                   {69, 0x65},
                   {70, 0x80},
                   {71, 0x81}})
        EXPECT_EQ(KryCardCodes[static_cast<size_t>(c.slot)], c.code) << "slot " << c.slot;
}

TEST(KryCardRecord, IndexesOutsideTheCardAreRefusedAndCountsClamped)
{
    auto r = std::make_unique<KryCardRecord>();
    r->Clear();
    // Valid indexes run from 0 to 575. Setters return -1 for 576 or -1 and store nothing, while an
    // in-range set returns 0.
    EXPECT_EQ(r->SetInput(576, 7), -1);
    EXPECT_EQ(r->SetOutput(-1, 7), -1);
    EXPECT_EQ(r->SetInput(575, 7), 0);
    EXPECT_EQ(r->GetInput(575), 7);
    // A read out of range gives kKryUnset rather than failing.
    EXPECT_EQ(r->GetOutput(576), kKryUnset);
    // Counts are clamped to 576, the number of entries a card holds.
    r->SetInputCount(1000);
    EXPECT_EQ(r->GetInputCount(), 576);
    // A cleared record reports DD state 5, the same value mode 0 cards report when they have no
    // second outputs.
    EXPECT_EQ(r->GetDdState(), 5);
}

TEST(KryMap, LookupsOutsideTheModelGiveUnsetOrNone)
{
    auto map = std::make_unique<CKryMap02>();
    map->Build();
    // Destinations run from 0 to 1727 and Crolt levels from 0 to 1, so 1728 and level 2 each fall
    // outside the model.
    EXPECT_EQ(map->GetPartnerPath(1728), kKryUnset);
    EXPECT_EQ(map->GetCroltPath(1728, 0), kKryUnset);
    EXPECT_EQ(map->GetCroltPath(0, 2), kKryUnset);
    EXPECT_EQ(map->GetCardRecord(4, 0), nullptr);
    EXPECT_EQ(map->GetCardRecord(0, 72), nullptr);
    EXPECT_EQ(map->GetDestPathNumber(0, 32, 0), kKryUnset);
    KryPathPair p{1, 1};
    // Entry indexes run from 0 to 7. The pair is reset to empty even when the call fails.
    EXPECT_EQ(map->GetRouteEntry(8, 0, 0, p), -1);
    EXPECT_EQ(p, KryPathPair{});
    EXPECT_EQ(map->GetRoutePaths(1152, 0, 0, p), -1);
    KryCroltLink link;
    EXPECT_FALSE(map->GetCroltLink(0, 0, link)); // unset in mode 2
    EXPECT_FALSE(map->GetCroltLink(6, 0, link));
    // The frame count is clamped to 4.
    map->SetFrameCount(7);
    EXPECT_EQ(map->GetFrameCount(), 4);
    map->SetFrameCount(1);
    // Frame 4 is beyond the current count, so this set is ignored.
    map->SetSourceRange(4, {9, 9});
    EXPECT_EQ(map->GetSourceRange(4), (KryPathPair{0, 575})); // frame 0's range
}

TEST(KryMap, BaseNumberingAndDdStates)
{
    auto map = std::make_unique<CKryMap02>();
    map->Build();
    // Output card 3 of frame 2: destinations 54 to 71, DD destinations 1206 to 1223.
    EXPECT_EQ(map->GetDestPathNumber(2, 3, 0), 54);
    // Indexes 0 to 17 give 54 plus the index. From index 18 on they move to 1206 plus (index -
    // 18), so 35 gives 1223.
    EXPECT_EQ(map->GetDestPathNumber(2, 3, 17), 71);
    EXPECT_EQ(map->GetDestPathNumber(2, 3, 18), 1206);
    EXPECT_EQ(map->GetDestPathNumber(2, 3, 35), 1223);
    // Source numbering of frame 1 starts at 576, and card 2 adds 2 × 18 = 36.
    EXPECT_EQ(map->GetSourcePathNumber(1, 2, 0), 576 + 36);

    auto plain = std::make_unique<CKryMap00>();
    plain->Build();
    // Mode 0 cards have no DD outputs, so output 18 is unset.
    EXPECT_EQ(plain->GetCardRecord(0, 0)->GetOutput(18), kKryUnset);
    EXPECT_EQ(plain->GetCardRecord(0, 0)->GetDdState(), 5); // no second outputs

    auto two = std::make_unique<CKryMap05>();
    two->Build();
    // Cards 0-7 of frame 0 carry their DD outputs reversed from 865, in block 3, a plain block: another block.
    EXPECT_EQ(two->GetDestPathNumber(0, 0, 18), 864 + 126);
    EXPECT_EQ(two->GetDestPathNumber(0, 7, 18), 864);
    // These reversed DD cards report state 2.
    EXPECT_EQ(two->GetCardRecord(0, 0)->GetDdState(), 2);
}

TEST(KryMap, CrosspointCardsCarryTheirPathRange)
{
    auto map = std::make_unique<CKryMap05>();
    map->Build();
    const KryCardRecord* x = map->GetCardRecord(1, 66); // code 0x62, crosspoint 2 of frame 1
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetKind(), KryCardCrosspoint);
    // Input 0 and output 575 bound a run of 576 paths: 2305 = 4 × 576 + 1 and 2880 = 5 × 576.
    EXPECT_EQ(x->GetInput(0), 2305);
    EXPECT_EQ(x->GetOutput(575), 2880);
    // The first crosspoint of frame 0 starts at path 1.
    EXPECT_EQ(map->GetCardRecord(0, 64)->GetInput(0), 1);
    EXPECT_EQ(map->GetCardRecord(0, 70)->GetKind(), KryCardNone); // monitor slot
}

TEST(KryMap, CardPathsOfModeZero)
{
    auto map = std::make_unique<CKryMap00>();
    map->Build();
    struct Case
    {
        int slot;
        bool inputs; // true: a card input, false: a card output
        int index;
        int path;
    };
    // Slot 8's outputs 0, 18 and 36 land 576 apart (1, 577, 1153), and slot 0's inputs 0 and 18 do
    // the same (1, 577). Slot 1's input 5 is 1 + 18 + 5 = 24.
    for (Case c : {Case{0, true, 0, 1},
                   {0, true, 18, 577},
                   {1, true, 5, 24},
                   {32, true, 0, 1441},
                   {0, false, 17, 17},
                   {32, false, 0, 288},
                   {8, false, 0, 1},
                   {8, false, 18, 577},
                   {8, false, 36, 1153},
                   {40, false, 0, 289},
                   {40, false, 36, 1441},
                   {8, true, 17, 17}}) {
        const KryCardRecord* r = map->GetCardRecord(0, c.slot);
        EXPECT_EQ(c.inputs ? r->GetInput(c.index) : r->GetOutput(c.index), c.path)
            << "slot " << c.slot << (c.inputs ? " input " : " output ") << c.index;
    }
    // In mode 0 an output card has 36 inputs and 18 outputs, matching mode 0's row in the mode
    // table.
    EXPECT_EQ(map->GetCardRecord(0, 0)->GetInputCount(), 36);
    EXPECT_EQ(map->GetCardRecord(0, 0)->GetOutputCount(), 18);
}

TEST(KryMap, RouteEntriesAndRoutePaths)
{
    auto map = std::make_unique<CKryMap00>();
    map->Build();
    KryPathPair p;
    EXPECT_EQ(map->GetRouteEntry(0, 1, 0, p), 0);
    EXPECT_EQ(p, (KryPathPair{1153, 1441}));
    EXPECT_EQ(map->GetRouteEntry(1, 2, 0, p), -1); // a data row, unset
    EXPECT_EQ(map->GetRouteEntry(2, 0, 0, p), 0);  // (0, 0) counts as set
    EXPECT_EQ(p, (KryPathPair{0, 0}));

    // The result is 5 above the entry's first path 1153 and 12 above its second path 1441.
    EXPECT_EQ(map->GetRoutePaths(5, 300, 0, p), 0);
    EXPECT_EQ(p, (KryPathPair{1158, 1453}));
    // Destination 600 and level 2 are both refused with -1.
    EXPECT_EQ(map->GetRoutePaths(5, 600, 0, p), -1);
    EXPECT_EQ(map->GetRoutePaths(5, 300, 2, p), -1);
}

TEST(KryMap, CroltFills)
{
    auto straight = std::make_unique<CKryMap02>();
    // Without the wiring tables a link that needs one fills nothing.
    straight->Build();
    EXPECT_EQ(straight->GetCroltPath(1152, 0), kKryUnset);
    // A test wiring (table 1 reversed, table 2 straight) is followed entry by entry.
    auto data = std::make_unique<KryHardwareData>();
    // The reversed table holds 288 down to 1 and the identity table holds 1 up to 288, so each
    // entry can be traced to the path it gives.
    KryCroltWiring reversed{}, identity{};
    for (int i = 0; i < 288; ++i) {
        reversed[static_cast<size_t>(i)] = static_cast<uint16_t>(288 - i);
        identity[static_cast<size_t>(i)] = static_cast<uint16_t>(i + 1);
    }
    data->croltTables[0] = reversed;
    data->croltTables[1] = identity;
    straight->SetHardwareData(data.get());
    straight->Build();
    // Destinations 1152 to 1439 follow table 1 from base 289. Destination 1152 reads 288 and gives
    // 289 + 287; destination 1439 reads 1 and gives 289.
    EXPECT_EQ(straight->GetCroltPath(1152, 0), 289 + 287);
    EXPECT_EQ(straight->GetCroltPath(1439, 0), 289);
    EXPECT_EQ(straight->GetCroltPath(1440, 0), 1153);
    EXPECT_EQ(straight->GetCroltPath(1152, 1), kKryUnset);
    KryCroltLink link;
    ASSERT_TRUE(straight->GetCroltLink(4, 0, link));
    // The link is compared whole, field by field, against what Build stored for entry 4, level 0.
    EXPECT_EQ(link, (KryCroltLink{289, 1152, 0, 2, 1}));
    // A route whose second path lies in the Crolt block of its destination takes the Crolt path instead.
    auto m5 = std::make_unique<CKryMap05>();
    // Mode 5 is built without hardware data, yet these destinations still receive Crolt paths.
    m5->Build();
    struct Case
    {
        int dest, level, path;
    };
    for (Case c : {Case{0, 0, 2017},
                   {144, 0, 2177},
                   {128, 0, 2145},
                   {272, 0, 2146}, // forward, kind 0
                   {126, 1, 2593},
                   {2, 1, 2721},
                   {146, 1, 2865},        // counted
                   {288 + 126, 0, 2881}}) // mirrored
        EXPECT_EQ(m5->GetCroltPath(c.dest, c.level), c.path) << c.dest << "/" << c.level;
}

// A link whose block runs past the last destination writes only the destinations that exist.
class CroltProbe : public CKryMap
{
public:
    // The empty builds leave every table as constructed, so only Place writes anything.
    void Build() override {}
    void BuildForFrame(const CFrame&) override {}
    void Place(KryCroltLink rec)
    {
        // Writes straight into the protected link table and then runs only the Crolt fill.
        m_croltLinks[5][0] = rec;
        BuildCroltMap();
    }
};

TEST(KryMap, CroltFillStopsAtTheLastDestination)
{
    auto probe = std::make_unique<CroltProbe>();
    // Starting at destination 1700, the block would run past 1727. Destination 1700 gets 100 and
    // 1727 gets 127, and the fill writes nothing beyond.
    probe->Place({100, 1700, 0, 3, 0});
    EXPECT_EQ(probe->GetCroltPath(1700, 0), 100);
    EXPECT_EQ(probe->GetCroltPath(1727, 0), 127);
    // No link was placed for level 1, so it stays unset.
    EXPECT_EQ(probe->GetCroltPath(0, 1), kKryUnset);
}

TEST(KryMap, RebuildGivesIdenticalTables)
{
    for (int mode : {0, 5, 15, 19, 20}) {
        // The map returned is a shared object per mode, so the second Build must reset every table
        // rather than add to the first.
        CKryMap& map = GetKryMapForMode(mode);
        map.Build();
        const std::vector<int> first = Snapshot(map);
        map.Build();
        EXPECT_EQ(Snapshot(map), first) << "mode " << mode;
    }
}

} // namespace

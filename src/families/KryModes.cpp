/*
 * Describes each Kry router mode as a row of constant data and builds a CKryMap from it. kModes
 * gives each mode its source ranges, destination numbering, DD numbering blocks, card port counts,
 * Crolt use, partner rule, block states and route-map row count. Helper functions add per-mode
 * crosspoint bases, Crolt links, block setups and route-map rows. CKryMapMode<Mode>::Build resets
 * the map and runs the steps in a fixed order, numbering paths before the partner pass that reads
 * those numbers. GetKryMapForMode keeps one lazily made object per mode, and KryModeMissingData
 * lists the hardware data a mode needs but lacks.
 */
#include "families/KryModes.h"

#include "families/KryData.h"

#include <memory>
#include <vector>

#include "framework/Prompt.h"

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

// u abbreviates kKryUnset so the base tables below read as grids.
constexpr KryPath u = kKryUnset;
// Turns loop indices into size_t subscripts for the std::array members.
size_t U(int i)
{
    return static_cast<size_t>(i);
}

// Plain numbers 18 destinations per output card. PlainDd adds each card's second 18 at +576. Base
// runs the base class numbering and then the mode's DD blocks.
enum class DestNumbering
{
    Plain,
    PlainDd,
    Base
};
// Chooses the branch BuildPartners takes for the mode.
enum class PartnerRule
{
    PairBlocks,
    None,
    Base288,
    DdCards
};

struct NumberingBlock
{
    // kind selects whether NumberDdOutputsReversed, NumberDdOutputs or NumberDdInputs is called.
    // frame, base and firstCard are passed to it unchanged.
    char kind; // 'R' reversed DD outputs, 'O' DD outputs, 'I' DD inputs
    int frame;
    int base;
    int firstCard;
};

// One mode's constant row. sources gives each of four frames its SetSourceRange value, and only
// the first blockCount entries of blocks are read. states supplies DestBlockSetupFor by block
// index, crolt enables the Crolt links and map, and routeRows also sets how many rows LoadRouteMap
// copies.
struct ModeData
{
    std::array<KryPathPair, 4> sources;
    DestNumbering numbering;
    std::array<NumberingBlock, 8> blocks;
    int blockCount;
    int outputCardInputs, outputCardOutputs;
    int inputCardInputs, inputCardOutputs;
    bool crolt;
    PartnerRule partners;
    std::array<int, 6> states;
    int routeRows; // source-block rows that hold mode data; the rest of the route map holds (0, 0)
};

// Source ranges named in kModes. SU marks a frame with no range.
constexpr KryPathPair S0 = {0, 575};
constexpr KryPathPair S1 = {0, 287};
constexpr KryPathPair S2 = {0, 1151};
constexpr KryPathPair S3 = {1152, 2303};
constexpr KryPathPair SU = {u, u};

using D = DestNumbering;
using P = PartnerRule;

// clang-format off
const std::array<ModeData, kKryModeCount> kModes = {{
    /* 0 */ {{S0, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, false, P::PairBlocks, {0, 0, 5, 5, 5, 5}, 2},
    /* 1 */ {{S0, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, false, P::None, {0, 0, 5, 5, 5, 5}, 2},
    /* 2 */ {{S0, SU, SU, SU}, D::Base, {}, 0, 36, 18, 18, 54, true, P::None, {0, 0, 5, 5, 3, 3}, 2},
    /* 3 */ {{S0, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::PairBlocks, {0, 0, 5, 5, 3, 3}, 2},
    /* 4 */ {{S1, SU, SU, SU}, D::Plain, {}, 0, 18, 18, 18, 54, true, P::None, {0, 3, 5, 3, 3, 5}, 1},
    /* 5 */ {{S2, S2, SU, SU}, D::Base, {{{'R', 1, 289, 0}, {'R', 1, 1, 16}, {'R', 0, 577, 16}, {'R', 0, 865, 0}}}, 4,
             72, 36, 18, 54, true, P::None, {0, 0, 0, 0, 2, 2}, 4},
    /* 6 */ {{S1, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::None, {0, 3, 5, 3, 3, 5}, 1},
    /* 7 */ {{S1, SU, SU, SU}, D::Plain, {}, 0, 18, 18, 18, 54, true, P::None, {0, 3, 5, 3, 5, 5}, 1},
    /* 8 */ {{S1, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::None, {0, 3, 5, 3, 5, 5}, 1},
    /* 9 */ {{S1, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::None, {0, 3, 5, 5, 5, 5}, 1},
    /* 10 */ {{S0, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::PairBlocks, {0, 0, 5, 5, 3, 5}, 2},
    /* 11 */ {{S0, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::None, {0, 0, 5, 5, 3, 5}, 2},
    /* 12 */ {{S1, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::None, {0, 3, 5, 5, 5, 5}, 1},
    /* 13 */ {{S0, SU, SU, SU}, D::PlainDd, {}, 0, 72, 36, 18, 54, false, P::None, {0, 5, 1, 5, 5, 5}, 2},
    /* 14 */ {{S0, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::PairBlocks, {0, 0, 5, 5, 3, 5}, 2},
    /* 15 */ {{S0, SU, SU, SU}, D::PlainDd, {}, 0, 36, 18, 18, 54, false, P::DdCards, {0, 0, 1, 1, 5, 5}, 2},
    /* 16 */ {{S2, S2, SU, SU}, D::Base, {{{'R', 1, 289, 0}, {'R', 1, 1153, 16}, {'R', 0, 577, 16}}}, 3,
              72, 36, 18, 54, true, P::Base288, {0, 0, 0, 0, 1, 2}, 4},
    /* 17 */ {{S2, S2, SU, SU}, D::Base, {{{'R', 1, 1441, 0}, {'R', 1, 1153, 16}}}, 2,
              72, 36, 18, 54, true, P::Base288, {0, 0, 0, 0, 1, 1}, 4},
    /* 18 */ {{S0, SU, SU, SU}, D::Plain, {}, 0, 18, 18, 18, 54, false, P::None, {0, 0, 5, 5, 5, 5}, 4},
    /* 19 */ {{S2, S2, S3, S3}, D::Base,
              {{{'R', 1, 289, 0}, {'R', 3, 289, 0}, {'R', 1, 1, 16}, {'R', 3, 1, 16}, {'R', 0, 577, 16}, {'R', 2, 577, 16},
                {'R', 0, 865, 0}, {'R', 2, 865, 0}}}, 8,
              72, 36, 18, 54, true, P::None, {0, 0, 0, 0, 2, 2}, 8},
    /* 20 */ {{S0, SU, SU, SU}, D::PlainDd, {}, 0, 72, 36, 18, 54, true, P::PairBlocks, {0, 0, 1, 1, 5, 5}, 2},
    /* 21 */ {{S0, SU, SU, SU}, D::PlainDd, {}, 0, 36, 36, 18, 54, true, P::PairBlocks, {0, 0, 1, 1, 3, 5}, 2},
    /* 22 */ {{S2, SU, SU, SU}, D::Base, {{{'I', 0, 577, 0}, {'I', 0, 865, 16}}}, 2,
              54, 18, 36, 54, true, P::None, {0, 0, 5, 5, 5, 5}, 4},
    /* 23 */ {{S1, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, false, P::None, {0, 3, 3, 3, 5, 5}, 4},
    /* 24 */ {{S0, SU, SU, SU}, D::Base, {{{'O', 0, 577, 0}, {'O', 0, 865, 16}}}, 2,
              36, 36, 18, 54, true, P::Base288, {0, 0, 1, 1, 3, 3}, 2},
    /* 25 */ {{S0, SU, SU, SU}, D::Base, {{{'O', 0, 577, 0}, {'O', 0, 865, 16}}}, 2,
              36, 36, 18, 54, false, P::Base288, {0, 0, 1, 1, 3, 3}, 2},
    /* 26 */ {{S1, SU, SU, SU}, D::PlainDd, {}, 0, 36, 36, 18, 54, true, P::None, {0, 1, 3, 3, 3, 5}, 4},
    /* 27 */ {{S0, SU, SU, SU}, D::Plain, {}, 0, 36, 18, 18, 54, true, P::None, {0, 5, 5, 5, 3, 3}, 2},
}};
// clang-format on

using XptIn = std::array<std::array<KryPath, 3>, 8>;
using XptOut = std::array<std::array<KryPath, 4>, 8>;
using Links = std::array<std::array<KryCroltLink, 2>, 6>;

// Eight rows of three bases per mode, copied row by row into m_xptInputBases. ru rows are unset
// and rz rows are zero. Modes 2, 5, 16, 17 and 19 compute every entry as 288 * (i + 2x, plus 4
// when i >= 2) + 1: row 0 gives 1, 577, 1153, row 1 gives 289, 865, 1441, and row 2 gives 1729,
// 2305, 2881.
XptIn XptInputBasesFor(int mode)
{
    constexpr std::array<KryPath, 3> r0 = {1, 577, 1153}, r1 = {289, 865, 1441}, ru = {u, u, u}, rz = {0, 0, 0};
    switch (mode) {
    case 0:
    case 1:
    case 13:
    case 20:
    case 27:
        return {r0, r1, ru, ru, rz, rz, rz, rz};
    case 3:
    case 10:
    case 11:
    case 14:
    case 15:
    case 21:
    case 22:
    case 24:
    case 25:
        return {r0, r1, rz, rz, rz, rz, rz, rz};
    case 2:
    case 5:
    case 16:
    case 17:
    case 19: {
        XptIn t{};
        for (int i = 0; i < 8; ++i)
            for (int x = 0; x < 3; ++x)
                t[U(i)][U(x)] = static_cast<KryPath>(288 * (i + 2 * x + (i >= 2 ? 4 : 0)) + 1);
        return t;
    }
    case 4:
    case 6:
    case 7:
    case 8:
    case 12:
        return {r0, ru, ru, ru, rz, rz, rz, rz};
    case 9:
        return {r0, rz, rz, rz, rz, rz, rz, rz};
    case 18:
        return {{{1, u, 1153}, {289, u, 1441}, ru, ru, rz, rz, rz, rz}};
    // Modes 23 and 26 are the only modes from 0 to 27 without a case of their own. An out-of-range
    // mode also lands here.
    default: // 23, 26
        return {{{1, 577, u}, ru, ru, ru, {0, 0, u}, {0, 0, u}, {0, 0, u}, {0, 0, u}}};
    }
}

// Eight rows of four bases per mode. Build stores row r at m_xptOutputBases[r / 2][r % 2], so rows
// 0 and 1 fill the first pair. Mode 5's rows are reused elsewhere: mode 19 repeats all four as
// rows 4-7, and modes 16 and 17 unset the last entry of row 3, or of rows 2 and 3.
XptOut XptOutputBasesFor(int mode)
{
    constexpr std::array<KryPath, 4> z = {0, 0, 0, 0}, n = {u, u, u, u};
    constexpr XptOut m5 = {
        {{1, 577, 2017, 2593}, {1441, 865, 2881, 2305}, {1729, 2305, 289, 865}, {3169, 2593, 1153, 577}, z, z, z, z}};
    switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 10:
    case 11:
    case 14:
    case 24:
    case 25:
        return {{{1, 577, u, u}, {1441, 865, u, u}, z, z, z, z, z, z}};
    case 4:
    case 7:
        return {{{1, u, u, u}, n, z, z, z, z, z, z}};
    case 6:
    case 8:
    case 9:
    case 12:
    case 27:
        return {{{1, 577, u, u}, n, z, z, z, z, z, z}};
    case 5:
        return m5;
    case 19:
        return {m5[0], m5[1], m5[2], m5[3], m5[0], m5[1], m5[2], m5[3]};
    case 16: {
        XptOut t = m5;
        t[3][3] = u;
        return t;
    }
    case 17: {
        XptOut t = m5;
        t[2][3] = u;
        t[3][3] = u;
        return t;
    }
    case 13:
        return {{{1, 577, 1153, u}, n, z, z, z, z, z, z}};
    case 15:
        return {{{1, 577, u, u}, {1441, 577, u, u}, z, z, z, z, z, z}};
    case 18:
        return {{{1, u, u, u}, {1441, u, u, u}, n, n, z, z, z, z}};
    case 20:
        return {{{1, 577, u, 1153}, {1441, 865, u, 289}, n, n, n, n, n, n}};
    case 21:
        return {{{1, 577, u, u}, {1441, 865, u, u}, n, n, n, n, n, n}};
    case 22:
        return {{{1, 577, 1153, u}, {1441, 865, 289, u}, z, z, z, z, z, z}};
    default: // 23, 26
        return {{{1, 577, u, u}, n, n, n, z, z, z, z}};
    }
}

// Six links by two levels. set fills start, base, variant, kind and table, and entries not set
// stay value-initialized. Build reads this only for modes whose row has crolt set, and
// KryModeMissingData reads it to find which wiring tables a mode needs.
Links CroltLinksFor(int mode)
{
    Links t{};
    auto set = [&](int link, int level, int start, int base, int variant, int kind, int table) {
        t[U(link)][U(level)] = {static_cast<KryPath>(start), static_cast<KryPath>(base), variant, kind, table};
    };
    // Links 0-3 at both levels, shared by modes 5, 19, 16 and 17. Modes 16 and 17 clear some
    // level-1 entries after calling it, then add links 4 and 5 with kind 1.
    auto mode5 = [&] {
        set(0, 0, 2017, 0, 0, 0, 0);
        set(0, 1, 2593, 0, 0, 1, 0);
        set(1, 0, 2881, 288, 1, 0, 0);
        set(1, 1, 2305, 288, 1, 1, 0);
        set(2, 0, 289, 576, 0, 0, 0);
        set(2, 1, 865, 576, 0, 1, 0);
        set(3, 0, 1153, 864, 1, 0, 0);
        set(3, 1, 577, 864, 1, 1, 0);
    };
    switch (mode) {
    case 2:
    case 3:
    case 24:
    case 27:
        set(4, 0, 289, 1152, 0, 2, 1);
        set(5, 0, 1153, 1440, 1, 2, 2);
        break;
    case 4:
        set(1, 0, 1153, 288, 1, 2, 3);
        set(3, 0, 865, 864, 1, 2, 4);
        set(4, 0, 289, 1152, 0, 2, 1);
        break;
    case 5:
    case 19:
        mode5();
        break;
    case 6:
        set(1, 0, 1153, 288, 1, 2, 3);
        set(3, 0, 865, 864, 1, 2, 5);
        set(4, 0, 289, 1152, 0, 2, 1);
        break;
    case 7:
        set(1, 0, 1153, 288, 1, 2, 3);
        set(3, 0, 865, 864, 1, 2, 4);
        break;
    case 8:
        set(1, 0, 1441, 288, 1, 2, 0);
        set(3, 0, 865, 864, 1, 2, 0);
        break;
    case 9:
        set(1, 0, 1441, 288, 1, 2, 0);
        break;
    case 10:
    case 11:
        set(4, 0, 289, 1152, 0, 2, 1);
        break;
    case 12:
        set(1, 0, 1441, 288, 1, 2, 0);
        set(1, 1, 865, 288, 1, 2, 6);
        break;
    case 14:
    case 21:
        set(4, 0, 289, 1152, 0, 2, 1);
        set(4, 1, 1153, 1152, 1, 2, 2);
        break;
    case 16:
        mode5();
        t[3][1] = KryCroltLink{};
        set(4, 0, 2593, 1152, 0, 1, 0);
        break;
    case 17:
        mode5();
        t[2][1] = KryCroltLink{};
        t[3][1] = KryCroltLink{};
        set(4, 0, 2593, 1152, 0, 1, 0);
        set(5, 0, 2305, 1440, 1, 1, 0);
        break;
    case 20:
        set(0, 1, 1153, 0, 0, 3, 2);
        set(1, 1, 289, 288, 1, 3, 1);
        set(2, 1, 1153, 576, 0, 3, 2);
        set(3, 1, 289, 864, 1, 3, 1);
        break;
    case 22:
        set(0, 0, 1153, 0, 0, 0, 0);
        set(1, 0, 289, 288, 1, 0, 0);
        break;
    case 26:
        set(2, 0, 289, 576, 0, 2, 0);
        set(3, 0, 865, 864, 0, 2, 0);
        set(4, 0, 1153, 1152, 0, 2, 0);
        break;
    // Modes without a case, such as 0, 1 and 13, get an empty table.
    default:
        break;
    }
    return t;
}

// One setup per destination block 0-5, holding the block index, a side and a state taken from the
// row's states. The side is b % 2, except that blocks 3 and 5 use side 0 in modes 18, 22, 23 and
// 26. Modes 5, 16 and 17 give blocks 2 and 3 frame and second frame 1. Mode 19 gives those blocks
// frame 1 and second frame 3, and the rest frame 0 and second frame 2. Other modes keep
// value-initialized frames.
std::array<KryDestBlockSetup, 6> DestBlockSetupFor(int mode)
{
    std::array<KryDestBlockSetup, 6> t{};
    const bool sideZero35 = mode == 18 || mode == 22 || mode == 23 || mode == 26;
    for (int b = 0; b < 6; ++b) {
        KryDestBlockSetup& s = t[U(b)];
        s.block = static_cast<uint16_t>(b);
        s.side = static_cast<uint16_t>((b == 3 || b == 5) && sideZero35 ? 0 : b % 2);
        s.state = static_cast<uint16_t>(kModes[U(mode)].states[U(b)]);
        const bool middle = b == 2 || b == 3;
        if ((mode == 5 || mode == 16 || mode == 17) && middle) s.frame = s.secondFrame = 1;
        if (mode == 19) {
            s.frame = middle ? 1 : 0;
            s.secondFrame = middle ? 3 : 2;
        }
    }
    return t;
}

// Only mode 0's route data came with the router documentation; the other modes' data rows come from the hardware
// data file and stay unset without it (a writer refuses such a mode before building it).
void LoadRouteMap(int mode, const KryHardwareData* data, std::array<std::array<std::array<KryPathPair, 6>, 2>, 8>& map)
{
    // Rows from routeRows upward are cleared to (0, 0) for every mode. Mode 5 has routeRows 4, so
    // rows 4-7 are cleared.
    const int rows = kModes[U(mode)].routeRows;
    for (int e = rows; e < 8; ++e)
        for (auto& level : map[U(e)])
            level.fill(KryPathPair{0, 0});
    // Mode 0's rows come from the constants here. Other modes copy their first routeRows rows from
    // the hardware data when it holds a map for the mode, and otherwise leave those rows as they
    // were.
    if (mode == 0) {
        map[0][0][0] = {1, 1};
        map[0][0][1] = {1153, 1441};
        map[0][1][0] = {577, 577};
        map[0][1][1] = {577, 865};
        map[1][0][0] = {289, 1};
        map[1][0][1] = {1441, 1441};
        map[1][1][0] = {865, 577};
        map[1][1][1] = {865, 865};
    } else if (data && data->routeMaps[U(mode)]) {
        for (int e = 0; e < rows; ++e)
            map[U(e)] = (*data->routeMaps[U(mode)])[U(e)];
    }
}

// Modes whose Build resets m_sharedDestBlocks and then fills in their shared block pairs.
bool LoadsSharedBlocks(int mode)
{
    return mode == 0 || mode == 3 || mode == 10 || mode == 14 || mode == 20 || mode == 21 || mode == 26;
}

} // namespace

template <int Mode> CKryMapMode<Mode>::CKryMapMode()
{
    // The frame count comes from the CFrame record for the mode, the same value
    // GetKryMapForModeFrameCount reports.
    SetFrameCount(CFrame::KryModeFrameCount(Mode));
}

template <int Mode> bool CKryMapMode<Mode>::HasDdCardOption() const
{
    // Only mode 15 offers the DD card option and checks its placement.
    return Mode == 15;
}

template <int Mode> bool CKryMapMode<Mode>::ChecksDdCardPlacement() const
{
    return Mode == 15;
}

// Mode 15 checks each frame's top slot j and bottom slot j + 16 as a pair. A slot with m_third 1
// next to a slot with any nonzero m_third is refused after a message: (1, 0) passes, (1, 2) fails
// and (2, 3) passes. Other modes defer to the base check.
template <int Mode> bool CKryMapMode<Mode>::ValidateDdCards(const KryOutputCardRecords& records) const
{
    if constexpr (Mode != 15) {
        return CKryMap::ValidateDdCards(records);
    } else {
        for (int f = 0; f < GetFrameCount(); ++f)
            for (int j = 0; j < 16; ++j) {
                const int a = records[U(f)][U(j)].m_third;
                const int b = records[U(f)][U(j + 16)].m_third;
                if ((a == 1 && b != 0) || (b == 1 && a != 0)) {
                    fw::MessageBox("It is not valid to have DD cards in both top and bottom slots for this system "
                                   "configuration",
                                   fw::Buttons::Ok);
                    return false;
                }
            }
        return true;
    }
}

// Base-numbered modes let the base class number everything first and then apply their DD blocks in
// table order.
template <int Mode> void CKryMapMode<Mode>::NumberDestPaths()
{
    const ModeData& m = kModes[U(Mode)];
    if (m.numbering == D::Base) {
        CKryMap::NumberDestPaths();
        for (int i = 0; i < m.blockCount; ++i) {
            const NumberingBlock& b = m.blocks[U(i)];
            if (b.kind == 'R') NumberDdOutputsReversed(b.frame, b.base, b.firstCard);
            if (b.kind == 'O') NumberDdOutputs(b.frame, b.base, b.firstCard);
        }
        return;
    }
    for (int f = 0; f < GetFrameCount(); ++f)
        for (int c = 0; c < kOutputCards; ++c)
            for (int k = 0; k < 18; ++k) {
                // Plain numbering gives frame f, card c, output k the number 18 * (32f + c) + k.
                // For example, f=1, c=2, k=3 gives 615, and PlainDd puts that card's output 18 + 3
                // at 1191.
                const int x = 18 * (32 * f + c) + k;
                SetDestPathNumber(f, c, k, x);
                if (m.numbering == D::PlainDd) SetDestPathNumber(f, c, 18 + k, x + 576);
            }
}

template <int Mode> void CKryMapMode<Mode>::NumberSourcePaths()
{
    const ModeData& m = kModes[U(Mode)];
    // Each frame's range from the row is stored before the base numbering pass. 'I' blocks, which
    // only mode 22 has, are then numbered as DD inputs.
    for (int f = 0; f < kFrames; ++f)
        SetSourceRange(f, m.sources[U(f)]);
    CKryMap::NumberSourcePaths();
    for (int i = 0; i < m.blockCount; ++i) {
        const NumberingBlock& b = m.blocks[U(i)];
        if (b.kind == 'I') NumberDdInputs(b.frame, b.base, b.firstCard);
    }
}

template <int Mode> void CKryMapMode<Mode>::BuildPartners()
{
    // Each rule sets m_partnerCount its own way. Base288 sets it to 288 and then runs the base
    // pairing.
    switch (kModes[U(Mode)].partners) {
    case P::PairBlocks:
        PairDestBlocks();
        break;
    case P::None:
        m_partnerCount = 0;
        break;
    case P::Base288:
        m_partnerCount = 288;
        CKryMap::BuildPartners();
        break;
    // DdCards pairs top slot j with bottom slot j + 16 for each of 18 outputs. If the top slot is
    // DD, x maps to its own upper path xd, and xd and y map to each other. If the bottom slot is
    // DD, x and yd pair, and y maps to yd. Otherwise x and y pair. Without a frame record, no slot
    // counts as DD.
    case P::DdCards: {
        m_partnerCount = 1152;
        auto dd = [&](int f, int card) { return m_frame && m_frame->m_krySlots[U(f)][U(card)].m_third == 1; };
        for (int f = 0; f < GetFrameCount(); ++f)
            for (int j = 0; j < 16; ++j)
                for (int l = 0; l < 18; ++l) {
                    const KryPath x = GetDestPathNumber(f, j, l), xd = GetDestPathNumber(f, j, 18 + l);
                    const KryPath y = GetDestPathNumber(f, j + 16, l), yd = GetDestPathNumber(f, j + 16, 18 + l);
                    if (dd(f, j)) {
                        SetPartner(x, xd);
                        SetPartner(xd, y);
                        SetPartner(y, xd);
                    } else if (dd(f, j + 16)) {
                        SetPartner(x, yd);
                        SetPartner(yd, x);
                        SetPartner(y, yd);
                    } else {
                        SetPartner(x, y);
                        SetPartner(y, x);
                    }
                }
        break;
    }
    }
}

template <int Mode> void CKryMapMode<Mode>::LayoutCards()
{
    const ModeData& m = kModes[U(Mode)];
    for (int f = 0; f < GetFrameCount(); ++f)
        for (int s = 0; s < kSlots; ++s) {
            const int code = KryCardCodes[U(s)];
            KryCardRecord& card = m_cards[U(f)][U(s)];
            // The top three bits of each slot's code choose the card kind: 0x20 output, 0x40
            // input, 0x60 a crosspoint card of 576 by 576. Any other code leaves the record as it
            // is.
            switch (code & 0xE0) {
            case 0x20: {
                card.SetKind(KryCardOutput);
                card.SetInputCount(m.outputCardInputs);
                int outputs = m.outputCardOutputs;
                // In mode 15, an output card has 36 outputs when the slot named by the code's low
                // five bits holds a DD card, and 18 otherwise, including when no frame record is
                // set.
                if (Mode == 15) outputs = m_frame && m_frame->m_krySlots[U(f)][U(code & 0x1F)].m_third == 1 ? 36 : 18;
                card.SetOutputCount(outputs);
                break;
            }
            case 0x40:
                card.SetKind(KryCardInput);
                card.SetInputCount(m.inputCardInputs);
                card.SetOutputCount(m.inputCardOutputs);
                break;
            case 0x60:
                card.SetKind(KryCardCrosspoint);
                card.SetInputCount(576);
                card.SetOutputCount(576);
                break;
            default:
                break;
            }
        }
}

template <int Mode> void CKryMapMode<Mode>::Build()
{
    const ModeData& m = kModes[U(Mode)];
    // Reset comes first so no state from an earlier build survives. Path numbering must come
    // before BuildPartners, whose DdCards branch reads the destination numbers set here.
    Reset();
    LoadBlockRanges();
    NumberDestPaths();
    NumberSourcePaths();
    const XptIn in = XptInputBasesFor(Mode);
    for (size_t i = 0; i < in.size(); ++i)
        m_xptInputBases[i] = in[i];
    const XptOut out = XptOutputBasesFor(Mode);
    for (size_t r = 0; r < out.size(); ++r)
        m_xptOutputBases[r / 2][r % 2] = out[r];
    LoadRouteMap(Mode, m_data, m_routeMap);
    if (m.crolt) m_croltLinks = CroltLinksFor(Mode);
    m_destBlockSetup = DestBlockSetupFor(Mode);
    // The shared blocks are emptied before being set. Modes 20 and 21 pair blocks 0 with 2 and 1
    // with 3, and the other listed modes pair blocks 0 and 1.
    if (LoadsSharedBlocks(Mode)) {
        m_sharedDestBlocks.fill(KrySharedBlocks{});
        if (Mode == 20 || Mode == 21) {
            m_sharedDestBlocks[0] = {0, 2, 0};
            m_sharedDestBlocks[1] = {1, 3, 0};
        } else
            m_sharedDestBlocks[0] = {0, 1, 0};
    }
    // Mode 15's row has crolt false, yet it still builds the Crolt map. It skips the link table,
    // which stays as Reset left it.
    if (m.crolt || Mode == 15) BuildCroltMap();
    LayoutCards();
    BuildCardRecords();
    BuildPartners();
}

template <int Mode> void CKryMapMode<Mode>::BuildForFrame(const CFrame& frame)
{
    if constexpr (Mode == 15) {
        // The record is read only while this build runs; holding on to it afterwards would leave a dangling
        // reference once the document goes away.
        m_frame = &frame;
        Build();
        m_frame = nullptr;
    } else {
        (void)frame;
        Build();
    }
}

// One explicit instantiation per mode from 0 to 0x1b, so the member definitions above exist for
// MakeMode's make_unique.
template class CKryMapMode<0x00>;
template class CKryMapMode<0x01>;
template class CKryMapMode<0x02>;
template class CKryMapMode<0x03>;
template class CKryMapMode<0x04>;
template class CKryMapMode<0x05>;
template class CKryMapMode<0x06>;
template class CKryMapMode<0x07>;
template class CKryMapMode<0x08>;
template class CKryMapMode<0x09>;
template class CKryMapMode<0x0a>;
template class CKryMapMode<0x0b>;
template class CKryMapMode<0x0c>;
template class CKryMapMode<0x0d>;
template class CKryMapMode<0x0e>;
template class CKryMapMode<0x0f>;
template class CKryMapMode<0x10>;
template class CKryMapMode<0x11>;
template class CKryMapMode<0x12>;
template class CKryMapMode<0x13>;
template class CKryMapMode<0x14>;
template class CKryMapMode<0x15>;
template class CKryMapMode<0x16>;
template class CKryMapMode<0x17>;
template class CKryMapMode<0x18>;
template class CKryMapMode<0x19>;
template class CKryMapMode<0x1a>;
template class CKryMapMode<0x1b>;

namespace {

// The fold compares mode with each M in turn and makes the object only for the one that matches. A
// mode matching none returns null.
template <int... M> std::unique_ptr<CKryMap> MakeMode(int mode, std::integer_sequence<int, M...>)
{
    std::unique_ptr<CKryMap> made;
    ((mode == M ? void(made = std::make_unique<CKryMapMode<M>>()) : void()), ...);
    return made;
}

} // namespace

CKryMap& GetKryMapForMode(int mode)
{
    // Any out-of-range mode falls back to mode 5, so -1 returns the mode 5 object.
    if (mode < 0 || mode >= kKryModeCount) mode = 5;
    // Each mode's object is made on first request and kept until program exit, so returned
    // references stay valid. Later calls get the same object, carrying whatever its last Build
    // left.
    static std::array<std::unique_ptr<CKryMap>, kKryModeCount> objects;
    std::unique_ptr<CKryMap>& object = objects[U(mode)];
    if (!object) object = MakeMode(mode, std::make_integer_sequence<int, kKryModeCount>{});
    return *object;
}

void GetKryMapForModeFrameCount(int mode, int& count, int& flag)
{
    // flag is always 0.
    flag = 0;
    // The constructor fixes the frame count; the record's count answers without making the object.
    count = CFrame::KryModeFrameCount(mode);
}

int GetKryModeFrameCount(int mode)
{
    // Only the count is returned. The flag is dropped.
    int count = 0;
    int flag = 0;
    GetKryMapForModeFrameCount(mode, count, flag);
    return count;
}

// Returns empty text when nothing is missing. Otherwise it returns one message with a line per
// missing item, giving its section name and any recorded problem text.
std::string KryModeMissingData(int mode, const KryHardwareData& data)
{
    if (mode < 0 || mode >= kKryModeCount) mode = 5;
    std::vector<std::string> missing;
    // Mode 0 never needs a route map from the hardware data, because LoadRouteMap fills it from
    // constants.
    if (mode != 0 && !data.routeMaps[U(mode)]) {
        const std::string& problem = data.routeMapProblems[U(mode)];
        missing.push_back("the route map of router mode " + std::to_string(mode) + " ([" + KryRouteMapSection(mode) +
                          "]" + (problem.empty() ? "" : ": " + problem) + ")");
    }
    if (kModes[U(mode)].crolt) {
        const Links links = CroltLinksFor(mode);
        std::array<bool, kKryCroltTableSlots> named{};
        for (const auto& link : links)
            for (const KryCroltLink& rec : link) {
                const int slot = KryCroltTableSlot(rec.table);
                // Skips unset links, kind 4, tables with no slot, tables already present, and
                // tables already named. Each missing wiring table is therefore listed once, even
                // when several links use it.
                if (rec.start == kKryUnset || rec.kind == 4 || slot < 0 || data.croltTables[U(slot)] || named[U(slot)])
                    continue;
                named[U(slot)] = true;
                const std::string& problem = data.croltTableProblems[U(slot)];
                missing.push_back("Crolt wiring table " + std::to_string(rec.table) + " ([" +
                                  KryCroltTableSection(slot) + "]" + (problem.empty() ? "" : ": " + problem) + ")");
            }
    }
    if (missing.empty()) return {};
    std::string text = "Kry router mode " + std::to_string(mode) +
                       " cannot be written: Daventor does not have the hardware data it needs:";
    for (const std::string& m : missing)
        text += "\n- " + m;
    text += "\nAdd it to " + KryHardwareDataPath().string() + ".";
    return text;
}

} // namespace families

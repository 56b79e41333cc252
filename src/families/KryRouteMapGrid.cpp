/*
 * Builds the crosspoint grid of a frame's route map. It does so only after KryModeMissingData
 * reports nothing missing. It labels the columns and rows, lends the hardware data to the mode's
 * shared map object just for BuildForFrame, and then marks one cell for each (source block,
 * destination block, level) whose GetRouteEntry returns 0.
 */
#include "families/KryRouteMapGrid.h"

#include "families/KryData.h"
#include "families/KryModes.h"
#include "model/Frame.h"

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

std::string BlockRange(int block)
{
    // The first and last path of a block. For example, were kBlockSize 16, block 2 would read
    // "32-47".
    const int first = block * CKryMap::kBlockSize;
    return std::to_string(first) + "-" + std::to_string(first + CKryMap::kBlockSize - 1);
}

// Rows run destination block by destination block, the two levels of a block next to each other.
int RowOf(int destBlock, int level)
{
    return destBlock * CKryMap::kLevels + level;
}

} // namespace

bool BuildKryRouteMapGrid(const CFrame& frame, const KryHardwareData& data, KryRouteMapGrid& grid, std::string& problem)
{
    problem = KryModeMissingData(frame.m_kryMapMode, data);
    if (!problem.empty()) return false;

    const int mode = frame.m_kryMapMode;
    grid = {};
    // An out-of-range mode is recorded as 5, the same object GetKryMapForMode falls back to, so
    // the recorded mode always names the map that was read.
    grid.mode = mode >= 0 && mode < kKryModeCount ? mode : 5;
    for (int s = 0; s < CKryMap::kSourceBlocks; ++s)
        grid.columnLabels.push_back("Sources " + BlockRange(s));
    for (int d = 0; d < CKryMap::kDestBlocks; ++d)
        for (int v = 0; v < CKryMap::kLevels; ++v)
            grid.rowLabels.push_back("Destinations " + BlockRange(d) + " level " + std::to_string(v));

    CKryMap& map = GetKryMapForMode(mode);
    // The data is attached only for the build and detached right after, so the long-lived shared
    // object keeps no pointer to data owned by the caller.
    map.SetHardwareData(&data);
    map.BuildForFrame(frame);
    map.SetHardwareData(nullptr);
    for (int s = 0; s < CKryMap::kSourceBlocks; ++s)
        for (int d = 0; d < CKryMap::kDestBlocks; ++d)
            for (int v = 0; v < CKryMap::kLevels; ++v) {
                KryPathPair pair;
                // Only the return value decides the cell; the pair that is read is not used.
                if (map.GetRouteEntry(s, d, v, pair) == 0) grid.routed.push_back({s, RowOf(d, v)});
            }
    return true;
}

} // namespace families

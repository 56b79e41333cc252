#pragma once
// The route map of a Kry frame's router mode laid out as a crosspoint matrix: one column per source block, one
// row per destination block and level, and a routed cell wherever the mode's route map holds both path bases of
// that (source block, level, destination block) entry, exactly the entries the Tosk writer sends as "RouteEntry".

#include <string>
#include <vector>

#include "families/DualGrid.h"

namespace model {
class CFrame;
}
namespace families {
struct KryHardwareData;
}

namespace families {

struct KryRouteMapGrid
{
    int mode = 0; // the mode whose map was built (an unknown mode builds mode 5)
    std::vector<std::string> columnLabels;
    std::vector<std::string> rowLabels;
    std::vector<DualGridCellPos> routed;
};

// Rebuilds the global map object of the frame's mode and reads its route map. False, with the writer's message
// naming what is missing, when Daventor does not have the hardware data the mode needs.
bool BuildKryRouteMapGrid(const model::CFrame& frame, const KryHardwareData& data, KryRouteMapGrid& grid,
                          std::string& problem);

} // namespace families

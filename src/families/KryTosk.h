#pragma once
// The Kry router's configuration as a Tosk tree for its frame controllers: frames and network nodes, router
// defaults, timing planes, exceptions and output priorities, network settings, every card of every sub-frame with
// its path numbers, the route map, the Crolt map and boundaries, the shared-path pairs and the monitoring
// destinations. The numbers come from the map object of the frame's router mode, rebuilt here for the frame.
//
// A mode whose hardware data (KryData.h) is not all there is refused: nothing is added under the node and the
// reason names what is missing.

#include <array>
#include <string>

namespace model {
class CFrame;
}
namespace util {
class CToskObject;
class CToskTextBuffer;
} // namespace util
namespace families {
struct KryHardwareData;
}

namespace families {

// The largest last output crosspoint of the frame's eight level slots.
int KryFrameOutputSize(const model::CFrame& frame);

// Writes the tree under the node. False, with the reason in `problem`, when the mode's data is incomplete.
bool WriteKryRouterTosk(util::CToskObject& node, const model::CFrame& frame, const KryHardwareData& data,
                        std::string& problem);

// The family writer of the frame export and the download: reads the data file beside the profile, writes the
// tree, and tells the user what is missing when the mode cannot be written.
bool BuildKryRouterTosk(util::CToskObject* root, util::CToskTextBuffer* buffer, model::CFrame* frame);

// Parts of the tree that the map-file writer (KryMapFile.h) writes the same way.
struct KryToskSettingNodes
{
    util::CToskObject* routerConfig;
    util::CToskObject* defaults;
    util::CToskObject* exceptions;
    std::array<util::CToskObject*, 4> planes; // TimingPlane(1) .. TimingPlane(4)
};
// The frame's "Defaults" entries as settings and its other ADDA entries as Exception(n), n counting on from
// `exception`.
void WriteKrySettings(const KryToskSettingNodes& nodes, const model::CFrame& frame, int& exception);
// "SubFrameAddress" and NetNode(1) .. NetNode(74) of sub-frame g (0-based).
void WriteKryNetNodes(util::CToskObject& subFrame, const model::CFrame& frame, int g);
// OutputMonitor(h) and InputMonitor(h) after the real outputs, when the frame has a monitoring card.
void WriteKryMonitoringDests(util::CToskObject& node, const model::CFrame& frame, int outputSize);

} // namespace families

#pragma once
// The Tosk configuration trees of an Omb router's frame controller: the router alone, or the whole system with
// its system controllers, the route map of its crosspoint cards and the path numbers of every card.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CFrame;
}
namespace util {
class CToskObject;
class CToskTextBuffer;
} // namespace util
namespace model {
class COmbFcConfigStorage;
}

namespace families {

inline constexpr uint16_t kOmbNone = 0xFFFF;

// How the crosspoint cards join input and output groups for one map type (0, 1 or 2).
class OmbRouteMap
{
public:
    struct Group
    {
        uint16_t number, first, last;
    };
    struct Route
    {
        uint16_t inputBase, outputBase;
    };

    // Nothing for a map type without a route map.
    static std::optional<OmbRouteMap> Build(int mapType);

    uint16_t InputPathNumber(int input, int side) const;
    uint16_t OutputPathNumber(int output, int side) const;
    // False when an index is out of range or the crosspoint does not join them on that side.
    bool GetRoute(int inputGroup, int outputGroup, int side, Route& route) const;
    // The output group holding the output, or -1.
    int OutputGroupOf(int output) const;

    uint16_t m_xptInputs = 0;
    uint16_t m_xptOutputs = 0;
    std::vector<Group> m_inputGroups;
    std::vector<Group> m_outputGroups;
    std::vector<std::vector<uint16_t>> m_inputBases;  // per input group, sides 0 to 2
    std::vector<std::vector<uint16_t>> m_outputBases; // per output group, sides 0 and 1
    std::vector<Route> m_routes;                      // input group, then side, then output group
};

const char* OmbCardTypeName(int code); // "OMB-CARD-NONE" ... "TARVIK-FC", "unknown" outside 0 to 6

// Why the storage cannot be written (a card type outside 0 to 6, more than 5 sub-frames), or the empty text.
std::string OmbStorageProblem(const model::COmbFcConfigStorage& storage);

// "KnownFrames"/"OMB" with the router settings, timing planes, their exceptions and the slots. False, with
// nothing added, when OmbStorageProblem finds a fault. The frame is not changed.
bool WriteOmbFcTosk(util::CToskObject* node, util::CToskTextBuffer* buffer, model::CFrame* frame);
// The same with the system controllers, the route map and the cards' path numbers. False, with nothing added,
// when the frame's router mode is no map type (0 to 2) or the storage cannot be written.
bool WriteOmbFcSystemTosk(util::CToskObject* node, util::CToskTextBuffer* buffer, model::CFrame* frame);
bool BuildOmbFcSystemTosk(util::CToskObject* node, util::CToskTextBuffer* buffer, model::CFrame* frame);

} // namespace families

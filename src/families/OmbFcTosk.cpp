/*
 * Turns an Omb frame controller's stored configuration into a Tosk tree under "KnownFrames"/"OMB",
 * in a router-only form and a system form. Both writers check the storage with OmbStorageProblem
 * first. The system form also builds the OmbRouteMap of the frame's router mode, and either writer
 * adds nothing when a check fails. Shared helpers then write the router settings, timing planes,
 * sub-frames with their slots, and the timing-plane exceptions. The system form adds the
 * controllers, passes the route map into each slot so cards get their path numbers, and lists
 * every joined group pair as a RouteEntry.
 */
#include "families/OmbFcTosk.h"

#include "model/Frame.h"
#include "model/storages/OmbFcConfigStorage.h"
#include "util/tosk/ToskObject.h"

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

// Card type codes 0 to 6 have names; OmbStorageProblem refuses any other code, so the slot writers
// never see one.
constexpr int kCardTypes = 7;
// Ports per card and per path-number block: a card numbered m starts at port 32 * (m - 1), and
// each PathText line carries 32 numbers.
constexpr int kBlock = 32;

// Only the system form adds SysConCount and mapType, which is the frame's router mode. OutputSize
// comes from the first division's last output, not from the storage.
void AddRouterConfig(CToskObject* config, const CFrame& frame, const COmbFcConfigStorage& s, bool system)
{
    config->AddIntAttribute("OutputSize", frame.m_divisions[0].m_lastOutput);
    config->AddIntAttribute("InputSize", frame.m_inputCount);
    config->AddIntAttribute("SubFrameCount", s.m_subFrameCount);
    if (system) config->AddIntAttribute("SysConCount", s.m_sysConCount);
    config->AddIntAttribute("XptRedundancy", s.m_xptRedundancy);
    config->AddIntAttribute("IpEq", s.m_ipEq);
    config->AddIntAttribute("OpReclocker", s.m_opReclocker);
    config->AddIntAttribute("OpAutoBypass", s.m_opAutoBypass);
    config->AddIntAttribute("OpSlewRate", s.m_opSlewRate);
    config->AddIntAttribute("DefTimingPlane", s.m_defTimingPlane);
    if (system) config->AddIntAttribute("mapType", frame.m_kryMapMode);
}

void AddTimingPlanes(CToskObject* planes, const COmbFcConfigStorage& s)
{
    planes->AddIntAttribute("timingPlanes", static_cast<int>(s.m_timingPlanes.size()));
    for (size_t k = 0; k < s.m_timingPlanes.size(); ++k) {
        const OmbTimingPlane& tp = s.m_timingPlanes[k];
        CToskObject* plane = planes->AddIndexedObject("TimingPlane", static_cast<int>(k) + 1);
        plane->AddIntAttribute("ref", tp.m_ref);
        plane->AddIntAttribute("format", tp.m_format);
        plane->AddIntAttribute("switchPoint", tp.m_switchPoint);
        plane->AddIntAttribute("offset", tp.m_offset);
    }
}

// Runs of equal timing planes, each one exception; on the output side 5 (follow the input) needs none.
void AddExceptionRuns(CToskObject* exceptions, const std::array<int, COmbFcConfigStorage::kPorts>& table, bool outputs,
                      int& n)
{
    const std::string side = outputs ? "Output" : "Input";
    size_t i = 0;
    while (i < table.size()) {
        const int v = table[i];
        // An output at 5 is skipped on its own, so a run of other values never spans it: outputs
        // [2, 5, 2] give two exceptions, 1..1 and 3..3.
        if (outputs && v == 5) {
            ++i;
            continue;
        }
        // Extends the run while the next port has the same plane. Example: outputs [5, 5, 2, 2, 3]
        // skip ports 1 and 2, write value 1 for ports 3 to 4, then value 2 for port 5.
        size_t last = i;
        while (last + 1 < table.size() && table[last + 1] == v)
            ++last;
        // n is shared with the caller, so input exceptions continue after the output ones instead
        // of restarting at 1. Input runs skip nothing, so every input port lands in exactly one
        // exception.
        CToskObject* node = exceptions->AddIndexedObject("Exception", ++n);
        node->AddTextAttribute("exceptionType", "Timing Plane");
        // Stored planes count from 1; the exception value counts from 0.
        node->AddIntAttribute("exceptionValue", v - 1);
        node->AddIntAttribute("exception" + side + "Start", static_cast<int>(i) + 1);
        node->AddIntAttribute("exception" + side + "Stop", static_cast<int>(last) + 1);
        i = last + 1;
    }
}

void AddExceptions(CToskObject* exceptions, const COmbFcConfigStorage& s)
{
    // Outputs come first, then inputs; this order fixes which Exception numbers each side gets.
    int n = 0;
    AddExceptionRuns(exceptions, s.m_outputTimingPlanes, true, n);
    AddExceptionRuns(exceptions, s.m_inputTimingPlanes, false, n);
}

// "%d," of the block start and then of each of the block's 32 path numbers.
std::string PathText(int blockStart, const auto& pathOf)
{
    // Example: block start 32 gives "32," followed by 32 numbers, each with its trailing comma, so
    // the text ends in a comma.
    std::string text = std::to_string(blockStart) + ",";
    for (int k = 0; k < kBlock; ++k)
        text += std::to_string(pathOf(k)) + ",";
    return text;
}

void AddSystemSlot(CToskObject* node, const OmbSlot& slot, const OmbRouteMap& map, int mapType)
{
    const int m = slot.m_cardNumber;
    // A card numbered 0 (or less) has no ports of its own; its paths are none rather than negative numbers.
    const int firstPort = kBlock * (m - 1);
    switch (slot.m_cardType) {
    case 1: {
        node->AddIntAttribute("CardInputs", slot.m_cardInputs);
        // Map type 2 gives an input card a third side (96 outputs, three path lines); map types 0
        // and 1 give it two.
        node->AddIntAttribute("CardOutputs", mapType == 2 ? 96 : 64);
        const int sides = mapType == 2 ? 3 : 2;
        for (int b = 0; b < sides; ++b)
            node->AddTextAttribute("PathOutputNumbers", PathText(kBlock * b, [&](int k) {
                                       // Side b of port firstPort + k. Example, map type 0, card
                                       // 2: side 0 gives 33 to 64 and side 1 gives 321 to 352. A
                                       // port outside every input group, or a side without a base,
                                       // gives kOmbNone.
                                       return m < 1 ? kOmbNone : map.InputPathNumber(firstPort + k, b);
                                   }));
        break;
    }
    case 2: {
        node->AddIntAttribute("CardInputs", 64);
        node->AddIntAttribute("CardOutputs", slot.m_cardOutputs);
        int redundant = 0;
        // The card's output group is the group of its first port. A card whose ports fall in no
        // group gets -1 and so never counts as redundant.
        const int group = m < 1 ? -1 : map.OutputGroupOf(firstPort);
        OmbRouteMap::Route route{};
        // HasRedundantInputs is 1 when any input group reaches this output group on side 1. That
        // holds for group 0 in map types 0 and 2, and for no group in map type 1.
        for (size_t g = 0; group >= 0 && g < map.m_inputGroups.size(); ++g)
            if (map.GetRoute(static_cast<int>(g), group, 1, route)) redundant = 1;
        node->AddIntAttribute("HasRedundantInputs", redundant);
        for (int b = 0; b < 2; ++b)
            node->AddTextAttribute("PathInputNumbers", PathText(kBlock * b, [&](int k) {
                                       // In map type 2 the second output group has no side 1 base,
                                       // so the second line of its cards is all kOmbNone (65535).
                                       return m < 1 ? kOmbNone : map.OutputPathNumber(firstPort + k, b);
                                   }));
        break;
    }
    case 3: {
        // Counts are clipped to the crosspoint size of the map type, 288 or 256.
        node->AddIntAttribute("CardInputs", std::min<int>(slot.m_cardInputs, map.m_xptInputs));
        node->AddIntAttribute("CardOutputs", std::min<int>(slot.m_cardOutputs, map.m_xptOutputs));
        auto xptPath = [&](int b) {
            // Crosspoint card m numbers its ports from 288 * (m - 1) + 1, whatever the map type.
            // Example: card 2, block 1, k 0 gives 321.
            return [&, b](int k) { return m < 1 ? int{kOmbNone} : 288 * (m - 1) + 1 + kBlock * b + k; };
        };
        // One line per started block of 32: 9 lines for 288 ports, 8 for 256. Inputs and outputs
        // share the same numbers.
        for (int b = 0; b * kBlock < map.m_xptInputs; ++b)
            node->AddTextAttribute("PathInputNumbers", PathText(kBlock * b, xptPath(b)));
        for (int b = 0; b * kBlock < map.m_xptOutputs; ++b)
            node->AddTextAttribute("PathOutputNumbers", PathText(kBlock * b, xptPath(b)));
        break;
    }
    case 4:
    case 5:
        node->AddIntAttribute("CardInputs", slot.m_cardInputs);
        node->AddIntAttribute("CardOutputs", slot.m_cardOutputs);
        break;
    // Card types 0 and 6 write no counts at all in the system form.
    default:
        break;
    }
}

void AddSubFrames(CToskObject* omb, const COmbFcConfigStorage& s, const OmbRouteMap* map, int mapType)
{
    for (int f = 0; f < s.m_subFrameCount; ++f) {
        // Sub-frames and slots are numbered from 0 in the tree, while OmbStorageProblem's messages
        // count from 1.
        CToskObject* sub = omb->AddIndexedObject("SubFrame", f);
        for (int i = 0; i < COmbFcConfigStorage::kSlotsPerSubFrame; ++i) {
            // Slots are stored sub-frame after sub-frame, kSlotsPerSubFrame to each.
            const OmbSlot& slot = s.m_slots[static_cast<size_t>(f * COmbFcConfigStorage::kSlotsPerSubFrame + i)];
            CToskObject* node = sub->AddIndexedObject("Slot", i);
            node->AddTextAttribute("CardType", OmbCardTypeName(slot.m_cardType));
            node->AddIntAttribute("CardNumber", slot.m_cardNumber);
            // Without a map the stored counts are written here; with one, AddSystemSlot writes
            // them per card type after the addresses.
            if (!map) {
                node->AddIntAttribute("CardInputs", slot.m_cardInputs);
                node->AddIntAttribute("CardOutputs", slot.m_cardOutputs);
            }
            node->AddTextAttribute("CardIPAddM", slot.m_cardIpAddM);
            node->AddTextAttribute("CardIPAddR", slot.m_cardIpAddR);
            if (map) AddSystemSlot(node, slot, *map, mapType);
        }
    }
}

} // namespace

std::optional<OmbRouteMap> OmbRouteMap::Build(int mapType)
{
    constexpr uint16_t X = kOmbNone;
    OmbRouteMap map;
    // One route as listed below: input group, output group, side, then the two bases.
    struct R
    {
        int in, out, side;
        uint16_t a, b;
    };
    std::vector<R> routes;
    switch (mapType) {
    case 0:
        map.m_xptInputs = map.m_xptOutputs = 288;
        map.m_inputGroups = {{0, 0, 287}};
        map.m_outputGroups = {{0, 0, 287}};
        // Bases are given per group and side. X marks a side the group does not have, and
        // PathNumber turns it into kOmbNone.
        map.m_inputBases = {{1, 289, X}};
        map.m_outputBases = {{1, 289}};
        routes = {{0, 0, 0, 1, 1}, {0, 0, 1, 289, 289}};
        break;
    case 1:
        map.m_xptInputs = map.m_xptOutputs = 256;
        map.m_inputGroups = {{0, 0, 255}, {1, 256, 511}};
        map.m_outputGroups = {{0, 0, 255}, {1, 256, 511}};
        map.m_inputBases = {{1, 289, X}, {577, 865, X}};
        map.m_outputBases = {{1, 577}, {289, 865}};
        routes = {{0, 0, 0, 1, 1}, {0, 1, 0, 289, 289}, {1, 0, 0, 577, 577}, {1, 1, 0, 865, 865}};
        break;
    case 2:
        map.m_xptInputs = map.m_xptOutputs = 288;
        map.m_inputGroups = {{0, 0, 287}};
        map.m_outputGroups = {{0, 0, 287}, {1, 288, 575}};
        map.m_inputBases = {{1, 289, 577}};
        map.m_outputBases = {{1, 289}, {577, X}};
        routes = {{0, 0, 0, 1, 1}, {0, 0, 1, 289, 289}, {0, 1, 0, 577, 577}};
        break;
    default:
        // Any other router mode has no route map, so the system writer refuses the frame.
        return std::nullopt;
    }
    // Every entry starts as no route, and GetRoute refuses an entry with either base missing. The
    // size is input groups * 2 sides * output groups, e.g. 1 * 2 * 2 = 4 in map type 2.
    map.m_routes.assign(map.m_inputGroups.size() * 2 * map.m_outputGroups.size(), Route{X, X});
    for (const R& r : routes)
        map.m_routes[(static_cast<size_t>(r.in) * 2 + static_cast<size_t>(r.side)) * map.m_outputGroups.size() +
                     static_cast<size_t>(r.out)] = Route{r.a, r.b};
    return map;
}

namespace {
// Finds the first group holding the port and offsets from that group's base for the side. Example,
// map type 1, input 300 on side 1: group 1 (256 to 511) has base 865, giving 865 + 300 - 256 =
// 909. A port in no group, a side past the group's bases or an X base gives kOmbNone.
uint16_t PathNumber(const std::vector<OmbRouteMap::Group>& groups, const std::vector<std::vector<uint16_t>>& bases,
                    int port, int side)
{
    for (size_t g = 0; g < groups.size(); ++g) {
        if (port < groups[g].first || port > groups[g].last) continue;
        if (side < 0 || static_cast<size_t>(side) >= bases[g].size() || bases[g][static_cast<size_t>(side)] == kOmbNone)
            return kOmbNone;
        return static_cast<uint16_t>(bases[g][static_cast<size_t>(side)] + port - groups[g].first);
    }
    return kOmbNone;
}
} // namespace

uint16_t OmbRouteMap::InputPathNumber(int input, int side) const
{
    return PathNumber(m_inputGroups, m_inputBases, input, side);
}

uint16_t OmbRouteMap::OutputPathNumber(int output, int side) const
{
    return PathNumber(m_outputGroups, m_outputBases, output, side);
}

int OmbRouteMap::OutputGroupOf(int output) const
{
    for (size_t g = 0; g < m_outputGroups.size(); ++g)
        if (output >= m_outputGroups[g].first && output <= m_outputGroups[g].last) return static_cast<int>(g);
    return -1;
}

bool OmbRouteMap::GetRoute(int inputGroup, int outputGroup, int side, Route& route) const
{
    // Side is limited to 0 and 1 here, though input groups carry bases for a third side.
    if (inputGroup < 0 || static_cast<size_t>(inputGroup) >= m_inputGroups.size() || outputGroup < 0 ||
        static_cast<size_t>(outputGroup) >= m_outputGroups.size() || side < 0 || side > 1)
        return false;
    const Route& r =
        m_routes[(static_cast<size_t>(inputGroup) * 2 + static_cast<size_t>(side)) * m_outputGroups.size() +
                 static_cast<size_t>(outputGroup)];
    // Unset entries hold X in both bases.
    if (r.inputBase == kOmbNone || r.outputBase == kOmbNone) return false;
    route = r;
    return true;
}

const char* OmbCardTypeName(int code)
{
    static const char* const kNames[kCardTypes] = {"OMB-CARD-NONE", "OMB-IP-SV-32", "OMB-OP-SV-32", "OMB-XPT-SV-288",
                                                   "OMB-EXT-IP",    "OMB-EXT-OP",   "TARVIK-FC"};
    // Only codes outside 0 to 6 give "unknown", and OmbStorageProblem refuses those codes.
    if (code < 0 || code >= kCardTypes) return "unknown";
    return kNames[code];
}

std::string OmbStorageProblem(const COmbFcConfigStorage& s)
{
    // Returns the first fault found; an empty string means the storage can be written.
    if (s.m_subFrameCount < 0 || s.m_subFrameCount > COmbFcConfigStorage::kSubFrames)
        return "The router has " + std::to_string(s.m_subFrameCount) + " chassis; it can have at most 5";
    // Checks every stored slot, including those of sub-frames past m_subFrameCount. The message
    // numbers chassis and slot from 1.
    for (size_t i = 0; i < s.m_slots.size(); ++i)
        if (s.m_slots[i].m_cardType < 0 || s.m_slots[i].m_cardType >= kCardTypes)
            return "Chassis " + std::to_string(i / COmbFcConfigStorage::kSlotsPerSubFrame + 1) + " slot " +
                   std::to_string(i % COmbFcConfigStorage::kSlotsPerSubFrame + 1) + " has the unknown card type " +
                   std::to_string(s.m_slots[i].m_cardType);
    return {};
}

bool WriteOmbFcTosk(CToskObject* node, CToskTextBuffer* /*buffer*/, CFrame* frame)
{
    if (!node || !frame) return false;
    const COmbFcConfigStorage& s = frame->m_ombStorage;
    // The check runs before anything is added, so a refused frame leaves the node untouched.
    if (!OmbStorageProblem(s).empty()) return false;
    CToskObject* omb = node->AddObject("KnownFrames")->AddObject("OMB");
    AddRouterConfig(omb->AddObject("RouterConfig"), *frame, s, false);
    omb->AddObject("NetworkSettings");
    AddTimingPlanes(omb->AddObject("KnownTimingPlanes"), s);
    // Created here, ahead of the sub-frames, but filled only after them.
    CToskObject* exceptions = omb->AddObject("KnownExceptions");
    // With no map, slots carry only their stored counts and addresses.
    AddSubFrames(omb, s, nullptr, 0);
    AddExceptions(exceptions, s);
    return true;
}

bool WriteOmbFcSystemTosk(CToskObject* node, CToskTextBuffer* /*buffer*/, CFrame* frame)
{
    if (!node || !frame) return false;
    const COmbFcConfigStorage& s = frame->m_ombStorage;
    // The frame's router mode doubles as the map type; only 0 to 2 have a route map.
    const int mapType = frame->m_kryMapMode;
    const std::optional<OmbRouteMap> map = OmbRouteMap::Build(mapType);
    // Both checks run before the first node is added, so a refusal leaves the node as it was.
    if (!map || !OmbStorageProblem(s).empty()) return false;

    CToskObject* omb = node->AddObject("KnownFrames")->AddObject("OMB");
    AddRouterConfig(omb->AddObject("RouterConfig"), *frame, s, true);
    omb->AddObject("NetworkSettings");
    AddTimingPlanes(omb->AddObject("KnownTimingPlanes"), s);
    CToskObject* exceptions = omb->AddObject("KnownExceptions");
    CToskObject* controllers = omb->AddObject("SysControllers");
    CToskObject* routeMap = omb->AddObject("KnownRouteMap");

    controllers->AddIntAttribute("SysConCount", s.m_sysConCount);
    for (size_t c = 0; c < s.m_controllers.size(); ++c) {
        const OmbController& ctl = s.m_controllers[c];
        // Controllers are numbered from 0, in storage order.
        CToskObject* vanmor = controllers->AddIndexedObject("Vanmor", static_cast<int>(c));
        vanmor->AddTextAttribute("NetworkA", ctl.m_networkA);
        vanmor->AddTextAttribute("NetworkB", ctl.m_networkB);
        vanmor->AddTextAttribute("Network1", ctl.m_network1);
        vanmor->AddTextAttribute("Network2", ctl.m_network2);
        vanmor->AddTextAttribute("MulticastControlRed", ctl.m_multicastControlRed);
        vanmor->AddTextAttribute("MulticastControlMain", ctl.m_multicastControlMain);
        vanmor->AddTextAttribute("MulticastIORed", ctl.m_multicastIoRed);
        vanmor->AddTextAttribute("MulticastIOMain", ctl.m_multicastIoMain);
    }

    AddSubFrames(omb, s, &*map, mapType);
    AddExceptions(exceptions, s);

    // RouteEntry numbers start at 1 and follow input group, output group, side. Map type 2 writes
    // "0,0,0,1,1,", "0,0,1,289,289," and "0,1,0,577,577,". Pairs that GetRoute refuses are
    // skipped.
    int n = 0;
    for (size_t g1 = 0; g1 < map->m_inputGroups.size(); ++g1)
        for (size_t g2 = 0; g2 < map->m_outputGroups.size(); ++g2)
            for (int d = 0; d < 2; ++d) {
                OmbRouteMap::Route r{};
                if (!map->GetRoute(static_cast<int>(g1), static_cast<int>(g2), d, r)) continue;
                routeMap->AddIndexedObject("RouteEntry", ++n)
                    ->AddTextAttribute("Route", std::to_string(g1) + "," + std::to_string(g2) + "," +
                                                    std::to_string(d) + "," + std::to_string(r.inputBase) + "," +
                                                    std::to_string(r.outputBase) + ",");
            }
    return true;
}

bool BuildOmbFcSystemTosk(CToskObject* node, CToskTextBuffer* buffer, CFrame* frame)
{
    // The writer's refusal is passed on: a caller must not take a missing tree for a written one.
    return WriteOmbFcSystemTosk(node, buffer, frame);
}

} // namespace families

/*
 * Writes a Kry frame record into a tosk object tree. WriteKryRouterTosk first checks that the
 * frame's map mode has the hardware data it needs, then creates the KRY node and its child nodes
 * and builds the mode's shared map from the frame. It then writes, in order: sub-frame network
 * addresses, the settings page's "Defaults" entries and exceptions, output priority runs, network
 * option lines, per-slot card records, route entries, crolt paths and boundaries, shared path
 * pairs and monitoring destinations. One exception counter runs through WriteKrySettings and then
 * WritePriorities, so the two sets of exceptions share a single numbering. BuildKryRouterTosk
 * loads the hardware data and shows any problem in a message box.
 */
#include "families/KryTosk.h"

#include <algorithm>
#include <cstdio>

#include "families/KryData.h"
#include "families/KryModes.h"
#include "families/KrySettings.h"
#include "framework/Prompt.h"
#include "model/Frame.h"
#include "util/tosk/ToskObject.h"

using namespace fw;
using namespace model;
using namespace util;

namespace families {

namespace {

// Turns an int index into a size_t for container indexing; a negative index would wrap to a huge
// value, so callers pass only non-negative ones.
size_t U(int i)
{
    return static_cast<size_t>(i);
}

// Comma-separated with no trailing comma, e.g. {3, 7} gives "3,7"; an empty list gives an empty
// string.
std::string Join(std::initializer_list<unsigned> values)
{
    std::string text;
    for (unsigned v : values) {
        if (!text.empty()) text += ',';
        text += std::to_string(v);
    }
    return text;
}

// "18q," followed by 18 path numbers each followed by ",".
std::string PathList(int q, const KryCardRecord& card, bool inputs)
{
    // For q = 1 the text starts "18," and then holds paths 18..35, so every 18-path block carries
    // its own start index.
    std::string text = std::to_string(18 * q) + ",";
    for (int k = 18 * q; k < 18 * q + 18; ++k)
        text += std::to_string(inputs ? card.GetInput(k) : card.GetOutput(k)) + ",";
    return text;
}

// A network value from a stored option line: the text after the first "=", up to the line's end. The line feed
// the page stores with each line is not part of the value.
std::string NetworkValue(const std::string& line)
{
    std::string value = line.substr(line.find('=') + 1);
    const size_t end = value.find_first_of("\r\n");
    if (end != std::string::npos) value.resize(end);
    return value;
}

// The KRY node's child objects, filled once in WriteKryRouterTosk and passed to the writers below.
struct Nodes
{
    CToskObject* routerConfig;
    CToskObject* network;
    CToskObject* defaults;
    CToskObject* timingPlanes;
    CToskObject* exceptions;
    CToskObject* cards;
    CToskObject* croltMap;
    CToskObject* croltBoundaries;
    CToskObject* sharedPaths;
    CToskObject* routeMap;
    CToskObject* ioConfig;
    CToskObject* monitoring;
};

} // namespace

// "Defaults" entries become attributes chosen by type: 0..3 go on the router config, 4..19 go four
// per timing plane, 20..25 go on the defaults node, 26 becomes the slew rate text, and 34 becomes
// the monitor card type name. Every other entry becomes an indexed Exception with its type name
// and value, and each one advances the counter.
void WriteKrySettings(const KryToskSettingNodes& n, const CFrame& frame, int& exception)
{
    static const char* const kPlaneKeys[4] = {"ref", "format", "switchPoint", "offset"};
    static const char* const kDefaultKeys[6] = {"defTimingPlane", "inputEqualisation", "outputReclocking",
                                                "autoBypass",     "disable177",        "forceOutputStd"};
    for (const CAddaConfig& e : frame.m_audioExceptions) {
        const int v = e.m_value;
        // A "Defaults" entry whose type matches no branch here, or a type 34 value outside 0..2,
        // writes nothing and never becomes an exception.
        if (e.m_name == kKryDefaultsName) {
            if (e.m_type >= 0 && e.m_type <= 3) {
                static const char* const kKeys[4] = {"redundantControl", "redundantXpts", "psuBricks", "monitorCard"};
                n.routerConfig->AddIntAttribute(kKeys[e.m_type], v);
            } else if (e.m_type >= 4 && e.m_type <= 19) {
                // Type 13 gives plane (13 - 4) / 4 = 2, the third plane, and key (13 - 4) % 4 = 1,
                // "format".
                n.planes[U((e.m_type - 4) / 4)]->AddIntAttribute(kPlaneKeys[(e.m_type - 4) % 4], v);
            } else if (e.m_type >= 20 && e.m_type <= 25) {
                n.defaults->AddIntAttribute(kDefaultKeys[e.m_type - 20], v);
            } else if (e.m_type == 26) {
                // Any nonzero value writes "SD"; only 0 writes "HD".
                n.defaults->AddTextAttribute("outputSlewRate", v != 0 ? "SD" : "HD");
            } else if (e.m_type == 34 && v >= 0 && v <= 2) {
                static const char* const kTypes[3] = {"RevBorC", "KRY4MON", "KRY10MON"};
                n.routerConfig->AddTextAttribute("monitorCardType", kTypes[v]);
            }
            continue;
        }
        CToskObject* x = n.exceptions->AddIndexedObject("Exception", exception++);
        x->AddTextAttribute("exceptionType", KrySettingTypeName(e.m_type));
        x->AddIntAttribute("exceptionValue", v);
        // Only the first input range and the first output range are written; any further ranges of
        // the entry are dropped.
        if (!e.m_inputRanges.empty()) {
            x->AddIntAttribute("exceptionInputStart", e.m_inputRanges.front().m_first);
            x->AddIntAttribute("exceptionInputStop", e.m_inputRanges.front().m_second);
        }
        if (!e.m_outputRanges.empty()) {
            x->AddIntAttribute("exceptionOutputStart", e.m_outputRanges.front().m_first);
            x->AddIntAttribute("exceptionOutputStop", e.m_outputRanges.front().m_second);
        }
    }
}

// Writes the address of sub-frame g and NetNode 1..kKryNodes as dotted text; g must index the
// frame's address arrays, which is why the caller clamps the sub-frame count.
void WriteKryNetNodes(CToskObject& subFrame, const CFrame& frame, int g)
{
    subFrame.AddIntAttribute("SubFrameAddress", frame.m_subFrameAddresses[U(g)]);
    for (int k = 0; k < CFrame::kKryNodes; ++k) {
        const auto& a = frame.m_nodeAddresses[U(g)][U(k)];
        char text[32];
        std::snprintf(text, sizeof text, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
        subFrame.AddIndexedObject("NetNode", k + 1)->AddTextAttribute("IpAddress", text);
    }
}

// The last 2 * monitors outputs are monitor outputs, taken in pairs. With outputSize 100 and 2
// monitors, real outputs are 96, output monitors land on 97 and 99, and input monitors on 98 and
// 100. Nothing is written when the card is 0 or the count is below 1.
void WriteKryMonitoringDests(CToskObject& node, const CFrame& frame, int outputSize)
{
    const int monitors = frame.m_monitorOutputCount;
    const int realOutputs = outputSize - 2 * monitors;
    if (frame.m_monitoringCard == 0 || monitors < 1) return;
    for (int h = 1; h <= monitors; ++h) {
        node.AddIndexedObject("OutputMonitor", h)->AddIntAttribute("monDst", realOutputs + 2 * h - 1);
        node.AddIndexedObject("InputMonitor", h)->AddIntAttribute("monDst", realOutputs + 2 * h);
    }
}

namespace {

// Collapses each run of equal priorities into one exception over a 1-based output range and skips
// runs of 0. For p = {0,2,2,0,3} this gives value 2 on outputs 2..3 and value 3 on outputs 5..5;
// an empty list writes nothing.
void WritePriorities(const Nodes& n, const CFrame& frame, int& exception)
{
    const auto& p = frame.m_outputPriorities;
    for (size_t i = 0; i < p.size();) {
        size_t j = i;
        while (j + 1 < p.size() && p[j + 1] == p[i])
            ++j;
        if (p[i] != 0) {
            CToskObject* x = n.exceptions->AddIndexedObject("Exception", exception++);
            x->AddTextAttribute("exceptionType", "Xpt Redundancy Output Priority");
            x->AddIntAttribute("exceptionValue", p[i]);
            x->AddIntAttribute("exceptionOutputStart", static_cast<int>(i + 1));
            x->AddIntAttribute("exceptionOutputStop", static_cast<int>(j + 1));
        }
        i = j + 1;
    }
}

// Reads at most the smaller of count and kMaxFrameOptionLines lines. A key may appear anywhere in
// a line, and each matching line adds its own attribute. forceIpViaGorse is always written, as 0
// when no line holds "ForceIPConfig=1".
void WriteNetwork(const Nodes& n, const CFrame& frame)
{
    bool force = false;
    const FrameOptionLines& lines = frame.m_optionLines;
    for (int i = 0; i < lines.count && i < kMaxFrameOptionLines; ++i) {
        const std::string& line = lines.lines[U(i)];
        if (line.find("ForceIPConfig=1") != std::string::npos) force = true;
        if (line.find("BaseIPAddress=") != std::string::npos)
            n.network->AddTextAttribute("baseCardIp", NetworkValue(line));
        if (line.find("SubnetMask=") != std::string::npos)
            n.network->AddTextAttribute("cardSubnet", NetworkValue(line));
        if (line.find("BroadcastAddress=") != std::string::npos)
            n.network->AddTextAttribute("cardBroadcast", NetworkValue(line));
        if (line.find("GatewayAddress=") != std::string::npos)
            n.network->AddTextAttribute("cardGateway", NetworkValue(line));
    }
    n.network->AddIntAttribute("forceIpViaGorse", force ? 1 : 0);
}

void WriteCard(CToskObject* slot, int code, const KryCardRecord& card)
{
    // The top three bits of the slot code choose the card kind, so 0x45 & 0xE0 = 0x40 is an input
    // card. Any other kind leaves the slot object empty, and a monitor card gets only its type.
    switch (code & 0xE0) {
    case 0x20:
        slot->AddTextAttribute("CardType", "KRY_CARD_OP_SV");
        slot->AddIntAttribute("Inputs", card.GetInputCount());
        slot->AddIntAttribute("Outputs", card.GetOutputCount());
        slot->AddIntAttribute("FirstDest", card.GetOutput(0));
        // FirstDDDest is written only for DD state 1 or 2, with flag 1 for state 1 and 0 for state
        // 2.
        if (card.GetDdState() == 1 || card.GetDdState() == 2)
            slot->AddTextAttribute("FirstDDDest", Join({card.GetOutput(18), card.GetDdState() == 1 ? 1u : 0u}));
        // Output cards always write four blocks of 18 input paths (paths 0..71), with no check for
        // unset paths.
        for (int q = 0; q < 4; ++q)
            slot->AddTextAttribute("PathInputNumbers", PathList(q, card, true));
        break;
    case 0x40:
        slot->AddTextAttribute("CardType", "KRY_CARD_IP_SV");
        slot->AddIntAttribute("Inputs", card.GetInputCount());
        slot->AddIntAttribute("Outputs", card.GetOutputCount());
        slot->AddIntAttribute("FirstSource", card.GetInput(0));
        if (card.GetInputCount() > 18) slot->AddIntAttribute("FirstDDSource", card.GetInput(18));
        // Input cards write up to three output blocks, skipping any block whose first path is
        // unset.
        for (int q = 0; q < 3; ++q)
            if (card.GetOutput(18 * q) != kKryUnset)
                slot->AddTextAttribute("PathOutputNumbers", PathList(q, card, false));
        break;
    case 0x60:
        slot->AddTextAttribute("CardType", "KRY_CARD_XPT_SV");
        slot->AddIntAttribute("Inputs", card.GetInputCount());
        slot->AddIntAttribute("Outputs", card.GetOutputCount());
        // The block count is the path count divided by 18 and rounded down, so a card with 40
        // inputs writes 2 blocks and its last 4 paths are not written.
        for (int q = 0; q < card.GetInputCount() / 18; ++q)
            if (card.GetInput(18 * q) != kKryUnset) slot->AddTextAttribute("PathInputNumbers", PathList(q, card, true));
        for (int q = 0; q < card.GetOutputCount() / 18; ++q)
            if (card.GetOutput(18 * q) != kKryUnset)
                slot->AddTextAttribute("PathOutputNumbers", PathList(q, card, false));
        break;
    case 0x80:
        slot->AddTextAttribute("CardType", "KRY_CARD_MONITOR");
        break;
    default:
        break;
    }
}

} // namespace

// The largest last output over all divisions; 0 when the frame has no divisions.
int KryFrameOutputSize(const CFrame& frame)
{
    int size = 0;
    for (const FrameDivision& d : frame.m_divisions)
        size = std::max(size, d.m_lastOutput);
    return size;
}

bool WriteKryRouterTosk(CToskObject& node, const CFrame& frame, const KryHardwareData& data, std::string& problem)
{
    // Returns before any node is added, so on failure the tree is left as it was.
    problem = KryModeMissingData(frame.m_kryMapMode, data);
    if (!problem.empty()) return false;

    CToskObject* kry = node.AddObject("KnownFrames")->AddObject("KRY");
    Nodes n{};
    n.routerConfig = kry->AddObject("RouterConfig");
    n.network = kry->AddObject("NetworkSettings");
    n.defaults = kry->AddObject("KnownDefaults");
    n.timingPlanes = kry->AddObject("KnownTimingPlanes");
    n.exceptions = kry->AddObject("KnownExceptions");
    n.cards = kry->AddObject("KnownCards");
    n.croltMap = kry->AddObject("KnownCroltMap");
    n.croltBoundaries = kry->AddObject("KnownCroltBoundries");
    n.sharedPaths = kry->AddObject("SharedPathDestPair");
    n.routeMap = kry->AddObject("KnownRouteMap");
    n.ioConfig = kry->AddObject("KnownIOConfig");
    n.monitoring = kry->AddObject("KnownMonitoringDests");

    // The map is shared per mode. Hardware data is attached only while building, so the map holds
    // no pointer to data after this call returns.
    CKryMap& map = GetKryMapForMode(frame.m_kryMapMode);
    map.SetHardwareData(&data);
    map.BuildForFrame(frame);
    map.SetHardwareData(nullptr);

    // The record holds at most four sub-frames whatever its count says.
    const int subFrames = std::clamp(frame.m_krySubFrameCount, 0, CFrame::kKrySubFrames);
    for (int g = 0; g < subFrames; ++g) {
        CToskObject* sub = n.cards->AddIndexedObject("SubFrame", g + 1);
        WriteKryNetNodes(*sub, frame, g);
    }

    // The four plane slots are filled just below; "timingPlanes" is always written as 4.
    KryToskSettingNodes settings{n.routerConfig, n.defaults, n.exceptions, {}};
    n.timingPlanes->AddIntAttribute("timingPlanes", 4);
    for (int p = 0; p < 4; ++p)
        settings.planes[U(p)] = n.timingPlanes->AddIndexedObject("TimingPlane", p + 1);

    // Numbering starts at 1, and the priority exceptions continue from wherever the settings left
    // it.
    int exception = 1;
    WriteKrySettings(settings, frame, exception);
    WritePriorities(n, frame, exception);
    WriteNetwork(n, frame);

    for (int g = 0; g < subFrames; ++g) {
        CToskObject* sub = n.ioConfig->AddIndexedObject("SubFrame", g + 1);
        const KryPathPair range = map.GetSourceRange(g);
        sub->AddTextAttribute("SourceRange", Join({range.first, range.second}));
        // Every slot gets a Slot object, even one with no card record.
        for (int s = 0; s < CKryMap::kSlots; ++s) {
            CToskObject* slot = sub->AddIndexedObject("Slot", s + 1);
            const KryCardRecord* card = map.GetCardRecord(g, s);
            if (card) WriteCard(slot, KryCardCodes[U(s)], *card);
        }
    }

    // Each source block, destination block and level combination is tried; an entry is written
    // when GetRouteEntry returns 0, with entry numbers running on from 1.
    int entry = 1;
    for (int e = 0; e < CKryMap::kSourceBlocks; ++e)
        for (int d = 0; d < CKryMap::kDestBlocks; ++d)
            for (int v = 0; v < CKryMap::kLevels; ++v) {
                KryPathPair pair;
                if (map.GetRouteEntry(e, d, v, pair) == 0)
                    n.routeMap->AddIndexedObject("RouteEntry", entry++)
                        ->AddTextAttribute("Route",
                                           Join({unsigned(e), unsigned(d), unsigned(v), pair.first, pair.second}));
            }

    const int outputSize = KryFrameOutputSize(frame);
    n.routerConfig->AddIntAttribute("OutputSize", outputSize);
    n.routerConfig->AddIntAttribute("InputSize", frame.m_inputCount);
    // This writes the frame's count as stored, not the clamped value used for the loops above.
    n.routerConfig->AddIntAttribute("SubFrameCount", frame.m_krySubFrameCount);

    const int monitors = frame.m_monitorOutputCount;
    // Crolt entries cover only real outputs, capped at kDests; a negative realOutputs writes none.
    const int realOutputs = outputSize - 2 * monitors;
    entry = 1;
    for (int x = 0; x < std::min(realOutputs, CKryMap::kDests); ++x)
        for (int v = 0; v < CKryMap::kLevels; ++v) {
            const KryPath p = map.GetCroltPath(x, v);
            if (p != kKryUnset)
                n.croltMap->AddIndexedObject("CroltMapEntry", entry++)
                    ->AddTextAttribute("CroltPath", Join({unsigned(x), unsigned(v), p}));
        }

    entry = 1;
    for (int c = 0; c < CKryMap::kCroltLinks; ++c)
        for (int v = 0; v < CKryMap::kLevels; ++v) {
            KryCroltLink link;
            // A boundary entry is written only when GetCroltLink reports a link for that crolt and
            // level.
            if (map.GetCroltLink(c, v, link))
                n.croltBoundaries->AddIndexedObject("CroltBoundaryEntry", entry++)
                    ->AddTextAttribute("CroltBase", Join({unsigned(c), unsigned(v), link.start, link.destBase}));
        }

    entry = 1;
    for (int x = 0; x < map.GetPartnerCount(); ++x) {
        const KryPath p = map.GetPartnerPath(x);
        if (p != kKryUnset)
            n.sharedPaths->AddIndexedObject("SharedPathEntry", entry++)
                ->AddTextAttribute("DestPair", Join({unsigned(x), p}));
    }

    WriteKryMonitoringDests(*n.monitoring, frame, outputSize);
    return true;
}

bool BuildKryRouterTosk(CToskObject* root, CToskTextBuffer* buffer, CFrame* frame)
{
    (void)buffer;
    if (!root || !frame) return false;
    // Hardware data is loaded afresh on every call; the buffer argument is not used.
    const KryHardwareData data = LoadKryHardwareData(KryHardwareDataPath());
    std::string problem;
    // On failure the problem text goes to an error message box, and the root has no KnownFrames
    // node added.
    if (!WriteKryRouterTosk(*root, *frame, data, problem)) {
        fw::MessageBox(problem, fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }
    return true;
}

} // namespace families

// The system file of one external controller and its port and device lists.

#include "frames/ludrin/LudrinTransfer.h"

#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"
#include "util/NumberText.h"
#include "util/tosk/ToskObject.h"

#include <algorithm>
#include <cctype>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

// Writes the four bytes as decimal numbers joined by dots; std::to_string keeps each byte from
// being read as a character.
std::string IpText(const std::array<uint8_t, 4>& ip)
{
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
}

std::string Lower(std::string text)
{
    // Each byte is cast to unsigned char before std::tolower, so bytes above 0x7F never reach it
    // as negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsNetwork(int interfaceCode)
{
    // These are the codes InterfaceText names TCP and UDP.
    return interfaceCode == 17 || interfaceCode == 18;
}

} // namespace

// Writes the four scheduler timings into one KnownSchedulerSettings object under node; the result
// is always 1.
int WriteSchedulerSettingsTosk(const CSchedulerSettings& settings, CToskObject* node)
{
    CToskObject* known = node->AddObject("KnownSchedulerSettings");
    known->AddIntAttribute("EarlyTime", settings.EarlyTime);
    known->AddIntAttribute("LateTime", settings.LateTime);
    known->AddIntAttribute("ProcessDelay", settings.ProcessDelay);
    known->AddIntAttribute("TimeChangeWindow", settings.TimeChangeWindow);
    return 1;
}

// --- ports and devices ------------------------------------------------------------------------------------------

CLudrinToskWriter::CLudrinToskWriter(CDaventorDoc& doc, CToskObject* root, CToskTextBuffer* buffer)
    : m_doc(doc), m_root(root), m_buffer(buffer)
{
}

std::string CLudrinToskWriter::InterfaceText(int code)
{
    // Codes 1 to 10 become "COM1" to "COM10", and 12 to 15 become "HEMLIN1" to "HEMLIN4" (code
    // minus 11); 11, 16 and every other code give "NONE".
    if (code >= 1 && code <= 10) return "COM" + std::to_string(code);
    if (code >= 12 && code <= 15) return "HEMLIN" + std::to_string(code - 11);
    if (code == 17) return "TCP";
    if (code == 18) return "UDP";
    return "NONE";
}

std::string CLudrinToskWriter::PortProtocolTag(int code)
{
    static const char* const kTags[] = {"HEMLIN_DUMB",
                                        "NONE",
                                        "VARNLINK_SLAVE",
                                        "HELMOR",
                                        "ROUTERLINK",
                                        "ROUTERLINK_CLIENT",
                                        "PROBEL2",
                                        "PROBEL8",
                                        "HEMLIN_DREVIS_ROUTER",
                                        "HELMOR_ROUTER",
                                        "SMS7000",
                                        "JUPITER ASCII",
                                        "LEITCH PASSTHROUGH",
                                        "TSL UMD",
                                        "LAWO"};
    // The table is indexed by code minus 1, so code 1 is "HEMLIN_DUMB" and code 2 is "NONE"; codes
    // outside 1 to 15 also give "NONE".
    return code >= 1 && code <= 15 ? kTags[code - 1] : "NONE";
}

std::string CLudrinToskWriter::DeviceProtocolTag(int code)
{
    // Devices accept only codes 1 to 10; codes 11 to 15 are valid for ports but become "NONE"
    // here.
    return code >= 1 && code <= 10 ? PortProtocolTag(code) : "NONE";
}

bool CLudrinToskWriter::WritePort(LudrinPort& port)
{
    // KnownPorts is created on the first port only, and ports are numbered from 1 in the order
    // this writer is called.
    if (!m_knownPorts) m_knownPorts = m_root->AddObject("KnownPorts");
    CToskObject* node = m_knownPorts->AddIndexedObject("Port", ++m_portCount);
    node->AddTextAttribute("Interface", InterfaceText(port.m_interface));
    // These two protocols only ever drive the system, so the port is always controlling, also in the document.
    if (port.m_protocol == 14 || port.m_protocol == 15) port.m_controllingProtocol = 1;
    node->AddTextAttribute("Protocol", PortProtocolTag(port.m_protocol));
    const bool client = port.m_isClient == 0; // the stored byte is 1 for a port that accepts connections
    // Serial settings are written only for the COM interfaces, with the parity byte as a single
    // character.
    if (port.m_interface >= 1 && port.m_interface <= 10) {
        node->AddIntAttribute("Baudrate", port.m_baudRate);
        node->AddTextAttribute("Parity", std::string(1, static_cast<char>(port.m_parity)));
        node->AddIntAttribute("DataBits", port.m_dataBits);
        node->AddIntAttribute("StopBits", port.m_stopBits);
        node->AddIntAttribute("RS422Mode", port.m_rs422);
    } else if (port.m_interface == 17) {
        node->AddIntAttribute("TcpPort", port.m_ipPort);
        // A TCP port lists the server address only when it connects out as a client.
        if (client) node->AddTextAttribute("ClientIp", IpText(port.m_serverIp));
    } else if (port.m_interface == 18) {
        node->AddIntAttribute("UdpPort", port.m_ipPort);
        // A UDP port gives a remote address only for protocol 14.
        if (port.m_protocol == 14) node->AddTextAttribute("RemoteIp", IpText(port.m_serverIp));
    }
    // Offsets of 0 are left out.
    if (port.m_sourceOffset != 0) node->AddIntAttribute("SourceOffset", port.m_sourceOffset);
    if (port.m_destinationOffset != 0) node->AddIntAttribute("DestinationOffset", port.m_destinationOffset);
    node->AddIntAttribute("ControllingProtocol", port.m_controllingProtocol ? 1 : 0);
    // Level masks are cut to their low 16 bits before becoming letters; controlling levels appear
    // only on a controlling port.
    if (port.m_controllingProtocol)
        node->AddTextAttribute("ControllingLevels", FormatLevelLetters(port.m_controllingLevels & 0xFFFF));
    node->AddIntAttribute("ValidDestStart", port.m_validDestinationStart);
    node->AddIntAttribute("ValidDestEnd", port.m_validDestinationEnd);
    node->AddTextAttribute("ValidLevels", FormatLevelLetters(port.m_validLevels & 0xFFFF));
    node->AddIntAttribute("AllowUpdatesAsTakes", port.m_updatesAsTakes ? 1 : 0);
    // Poll and refresh periods appear only when their switches are on.
    if (port.m_periodicPoll) node->AddIntAttribute("PeriodicPoll", port.m_pollPeriod);
    if (port.m_periodicRefresh) node->AddIntAttribute("PeriodicRefresh", port.m_refreshPeriod);
    node->AddIntAttribute("RefreshOnConnection", port.m_refreshOnConnection ? 1 : 0);
    return true;
}

bool CLudrinToskWriter::WriteDevice(const LudrinDeviceDescription& device)
{
    // KnownDevices is created once, and devices are numbered from 1 across every device call on
    // this writer.
    if (!m_knownDevices) m_knownDevices = m_root->AddObject("KnownDevices");
    CToskObject* node = m_knownDevices->AddIndexedObject("Device", ++m_deviceCount);
    static const char* const kKinds[] = {"Controller", "Panel", "Router", "Drevis"};
    // Kinds 1 to 4 name Controller, Panel, Router and Drevis; any other kind is written as "NONE".
    node->AddTextAttribute("deviceType", device.kind >= 1 && device.kind <= 4 ? kKinds[device.kind - 1] : "NONE");
    node->AddIntAttribute("deviceHemlin", device.linkAddress);
    // A device code of -1 leaves the attribute out.
    if (device.deviceCode != -1) node->AddIntAttribute("deviceCode", device.deviceCode);
    // The config name is cut to its first 127 characters.
    node->AddTextAttribute("deviceConfig", device.configName.substr(0, 127));
    if (!device.options.empty()) node->AddTextAttribute("deviceOptions", device.options);
    node->AddTextAttribute("deviceProtocol", DeviceProtocolTag(device.protocol));
    const std::string interfaceText = InterfaceText(device.interfaceCode);
    // An interface that maps to "NONE" is left out; an interface id is written only for TCP and
    // UDP.
    if (interfaceText != "NONE") node->AddTextAttribute("deviceInterface", interfaceText);
    if (IsNetwork(device.interfaceCode)) node->AddIntAttribute("deviceInterfaceId", device.interfaceId);
    // The IP goes out for network interfaces and also for protocol 5, the one WritePanelDevice
    // gives Ethernet panels.
    if (IsNetwork(device.interfaceCode) || device.protocol == 5) node->AddTextAttribute("deviceIp", IpText(device.ip));
    // Panels (kind 2) carry no level set; every other kind does.
    if (device.kind != 2)
        node->AddTextAttribute("deviceLevels", FormatLevelLetters(static_cast<uint32_t>(device.levelMask) & 0xFFFF));
    return true;
}

bool CLudrinToskWriter::WriteFrameDevice(const CFrame& frame, const LudrinDevice* binding)
{
    LudrinDeviceDescription d;
    // A frame is written as a Router device covering all 16 levels.
    d.kind = 3;
    d.linkAddress = frame.m_linkAddress;
    d.levelMask = 0xFFFF;
    // Only external controller frames name a router file built from their link address.
    if (frame_type::IsExternalController(frame.m_typeCode))
        d.configName = LudrinFileName("router", frame.m_linkAddress, "tosk");
    // A binding from the controller's device list replaces the interface, its id, the protocol and
    // the IP.
    if (binding) {
        d.interfaceCode = binding->m_boundInterface;
        d.interfaceId = binding->m_interfaceId;
        d.protocol = binding->m_boundProtocol;
        d.ip = binding->m_deviceIp;
    }
    return WriteDevice(d);
}

bool CLudrinToskWriter::WritePanelDevice(const CPanel& panel, const LudrinDevice* binding)
{
    LudrinDeviceDescription d;
    d.kind = 2;
    d.linkAddress = panel.address;
    d.deviceCode = panel.typeCode;
    d.configName = LudrinFileName("panel", panel.address, "bin");
    // E-series panels over Ethernet use protocol 5 and their own IP text turned into bytes;
    // E-series panels without Ethernet name the .tosk file instead of the .bin.
    if (panel_type::IsInESeriesBlock(panel.typeCode)) {
        if (panel.useEthernet) {
            d.protocol = 5;
            TextToIpBytes(panel.ipAddress, std::span<uint8_t, 4>(d.ip));
        } else {
            d.configName = LudrinFileName("panel", panel.address, "tosk");
        }
    }
    // The binding's protocol is applied after the Ethernet setting, so it replaces protocol 5,
    // while the panel's IP is kept.
    if (binding) {
        d.interfaceCode = binding->m_boundInterface;
        d.interfaceId = binding->m_interfaceId;
        d.protocol = binding->m_boundProtocol;
    }
    return WriteDevice(d);
}

bool CLudrinToskWriter::WriteInterfaceDevice(const CFrame& frame)
{
    LudrinDeviceDescription d;
    // Only Drevis, the two port router types and Ludrin frames are written; any other type writes
    // nothing and returns false.
    switch (frame.m_typeCode) {
    case frame_type::kDrevis:
        d.kind = 4;
        break;
    case frame_type::kPortRouter:
    case frame_type::kPortRouterExtended:
        d.kind = 3;
        break;
    case frame_type::kLudrin:
        d.kind = 1;
        break;
    default:
        return false;
    }
    d.linkAddress = frame.m_linkAddress;
    d.levelMask = 0xFFFF;
    return WriteDevice(d);
}

// --- the system tree --------------------------------------------------------------------------------------------

const LudrinDevice* CLudrinTransfer::FindDeviceBinding(const CFrame& frame, int address)
{
    // The first stored device with a matching address wins; nullptr means the device keeps its own
    // defaults.
    for (const LudrinDevice& device : frame.m_ludrinStorage.m_devices)
        if (device.m_deviceAddress == address) return &device;
    return nullptr;
}

bool CLudrinTransfer::WriteBarredRoutes(CToskObject* root)
{
    // KnownBarredRoutes is added at the first nonzero entry, so a document without bars writes no
    // such object.
    CToskObject* known = nullptr;
    const auto& destinations = m_doc.Destinations();
    for (size_t d = 0; d < destinations.size(); ++d) {
        if (!destinations[d]) continue;
        for (int l = 0; l < 8; ++l) {
            for (uint16_t entry : destinations[d]->m_routeBars[static_cast<size_t>(l)]) {
                if (entry == 0) continue;
                if (!known) known = root->AddObject("KnownBarredRoutes");
                // Each nonzero entry makes its own BarredDest node, indexed by the one-based
                // destination, with the one-based level and the source as stored.
                CToskObject* barred = known->AddIndexedObject("BarredDest", static_cast<int>(d) + 1);
                barred->AddIntAttribute("BarredLevel", l + 1);
                barred->AddIntAttribute("BarredSrce", entry);
            }
        }
    }
    return true;
}

bool CLudrinTransfer::WriteSpecialRouteMaps(CToskObject* root)
{
    const auto& maps = m_doc.RouteMappings();
    if (maps.empty()) return true;
    const float generation = m_doc.GetRouterVersion();
    CToskObject* known = root->AddObject("KnownSpecialRouteMaps");
    int number = 0;
    for (const auto& entry : maps) {
        // Missing entries and entries with no trigger level are skipped without using a number, so
        // SpecialRouteMap numbers stay consecutive.
        if (!entry || entry->m_level == 0) continue;
        CToskObject* map = known->AddIndexedObject("SpecialRouteMap", ++number);
        // Only the low 16 bits of the stored start destination and start source are used, made
        // one-based.
        const int startDst = (entry->m_destination & 0xFFFF) + 1;
        const int startSrc = (entry->m_source & 0xFFFF) + 1;
        std::string name;
        int endSource = -1;
        int endDestination = -1;
        ParseNameWithNumberPair(entry->m_description, name, endSource, endDestination);
        map->AddTextAttribute("SRMTrigLevs", FormatLevelLetters(static_cast<uint32_t>(entry->m_level)));
        map->AddIntAttribute("SRMStartDst", startDst);
        // An end left at -1 makes the range a single destination; otherwise the parsed zero-based
        // end is shifted by one, so a parsed 9 is written as 10.
        map->AddIntAttribute("SRMEndDst", endDestination == -1 ? startDst : endDestination + 1);
        map->AddIntAttribute("SRMStartSrc", startSrc);
        map->AddIntAttribute("SRMEndSrc", endSource == -1 ? startSrc : endSource + 1);
        for (size_t k = 0; k < entry->m_crosspoints.size(); ++k) {
            // The route node is added before the level check, so a crosspoint without levels
            // leaves an empty SRMRoute that keeps its index k+1.
            CToskObject* route = map->AddIndexedObject("SRMRoute", static_cast<int>(k) + 1);
            const CCrosspoint xpt(entry->m_crosspoints[k]);
            if (xpt.GetLevels() == 0) continue;
            route->AddTextAttribute("SRMRLevels", FormatLevelLetters(xpt.GetLevels()));
            // Destination and source are decoded with the document's router version and written
            // one-based.
            route->AddIntAttribute("SRMRDestination", xpt.GetDestination(generation) + 1);
            route->AddIntAttribute("SRMRSource", xpt.GetSource(generation) + 1);
        }
    }
    return true;
}

bool CLudrinTransfer::BuildSystemTree(CFrame& controller, CToskObject* root, CToskTextBuffer* buffer)
{
    const std::string& path = m_doc.GetPathName();
    if (!path.empty()) {
        std::string configName = path;
        // When ".klw" occurs anywhere in the path, the last four characters are dropped, so a path
        // ending in ".klw" is written without its extension.
        if (configName.find(".klw") != std::string::npos) configName.resize(configName.size() - 4);
        root->AddTextAttribute("configName", configName);
    }
    // The whole notes text, lowercased, must equal one of the two settings; any other notes write
    // no systemMode.
    const std::string notes = Lower(m_doc.m_notes);
    if (notes == "systemmode=sc")
        root->AddTextAttribute("systemMode", "sc");
    else if (notes == "systemmode=bridge")
        root->AddTextAttribute("systemMode", "bridge");
    root->AddIntAttribute("toskVersion", 1);

    WriteSchedulerSettingsTosk(m_doc.m_schedulerSettings, root);

    CLudrinToskWriter writer(m_doc, root, buffer);
    // Only ports with a nonzero interface are written. WritePort may set a port's controlling
    // flag, which is why the controller is non-const.
    for (LudrinPort& port : controller.m_ludrinStorage.m_ports)
        if (port.m_interface != 0) writer.WritePort(port);

    WriteBarredRoutes(root);
    WriteSpecialRouteMaps(root);

    // For each of the 8 levels, TrigLev is that level's own mask and UpdateLev is the transpose:
    // the levels j whose mask includes i. Example: if only m_levelMap[2] has bit 0, the node for
    // i=0 gets bit 2 as its update level.
    CToskObject* levelMap = root->AddObject("KnownExtScLevelMap");
    for (int i = 0; i < 8; ++i) {
        CToskObject* level = levelMap->AddIndexedObject("ExtScLev", i + 1);
        uint32_t update = 0;
        for (int j = 0; j < 8; ++j)
            if (m_doc.m_levelMap[static_cast<size_t>(j)] & (1u << i)) update |= 1u << j;
        level->AddTextAttribute("TrigLev", FormatLevelLetters(m_doc.m_levelMap[static_cast<size_t>(i)]));
        level->AddTextAttribute("UpdateLev", FormatLevelLetters(update));
    }

    // Each salvo keeps its one-based slot even when its record is missing; its crosspoints are
    // decoded with the router version and written one-based.
    if (!m_doc.Salvos().empty()) {
        const float generation = m_doc.GetRouterVersion();
        CToskObject* salvos = root->AddObject("KnownSalvos");
        const auto& list = m_doc.Salvos();
        for (size_t s = 0; s < list.size(); ++s) {
            CToskObject* salvo = salvos->AddIndexedObject("Salvo", static_cast<int>(s) + 1);
            if (!list[s]) continue;
            const auto& words = list[s]->m_crosspoints;
            for (size_t k = 0; k < words.size(); ++k) {
                const CCrosspoint xpt(words[k]);
                CToskObject* node = salvo->AddIndexedObject("SalvoXpt", static_cast<int>(k) + 1);
                node->AddIntAttribute("salvoXptSrc", xpt.GetSource(generation) + 1);
                node->AddIntAttribute("salvoXptDest", xpt.GetDestination(generation) + 1);
                node->AddTextAttribute("salvoXptLevels", FormatLevelLetters(xpt.GetLevels()));
            }
        }
    }

    // Frames come first, then panels, then special interfaces, so device numbers follow that
    // order; frames and panels find their binding by address in the controller's list.
    for (const auto& frame : m_doc.Frames())
        if (frame) writer.WriteFrameDevice(*frame, FindDeviceBinding(controller, frame->m_linkAddress));
    for (const auto& panel : m_doc.Panels())
        if (panel) writer.WritePanelDevice(*panel, FindDeviceBinding(controller, panel->address));
    for (const auto& record : m_doc.SpecialInterfaceList()) {
        // From the special list, only panels of model "Drevis-MCS" are written, through a local
        // frame that carries the panel's address and the Drevis type; other panels are skipped.
        if (auto* panel = dynamic_cast<const CPanel*>(record.get())) {
            if (panel->model == "Drevis-MCS") {
                CFrame stand;
                stand.m_linkAddress = panel->address;
                stand.m_typeCode = frame_type::kDrevis;
                writer.WriteInterfaceDevice(stand);
            }
        } else if (auto* frame = dynamic_cast<const CFrame*>(record.get())) {
            writer.WriteInterfaceDevice(*frame);
        }
    }

    const auto& xpts = m_doc.CrosspointMappings();
    if (!xpts.empty()) {
        CToskObject* routes = root->AddObject("KnownXptRoutes");
        for (size_t e = 0; e < xpts.size(); ++e) {
            CToskObject* route = routes->AddIndexedObject("Route", static_cast<int>(e) + 1);
            // A missing entry still gets a Route node with its one-based index, but no attributes.
            if (!xpts[e]) continue;
            route->AddIntAttribute("routeXptSrc", xpts[e]->m_source + 1);
            route->AddIntAttribute("routeXptDest", xpts[e]->m_destination + 1);
            // The entry holds a level index, not a mask: its letter is the one of the level's own bit.
            const int level = xpts[e]->m_level;
            // Levels outside 0 to 16 give an empty level text.
            route->AddTextAttribute("routeXptLevels", level >= 0 && level <= 16 ? FormatLevelLetters(1u << level) : "");
        }
    }
    return true;
}

} // namespace frames

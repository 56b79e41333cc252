/*
 * Builds the shared fixture into a caller's document and offers two helpers: panel writers that
 * only leave a marker, and a tree-to-text function that the tests search for expected lines.
 */
#pragma once
// The document the external-controller file tests share: two controller-side frames with splits, ports and
// device bindings, names with level numbers, salvos, route bars, special route maps, the level map, crosspoint
// routes, two E-series panels (one reached by IP) and the special interfaces that the system file lists.

#include "FramesTestSupport.h"
#include "compile/image/ImageBlocks.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <memory>

namespace frames_test {

// Packs one crosspoint: the level mask in bits 0–7, the destination in bits 8–15 and the source
// from bit 16 up. For example, Xpt(0x6, 2, 0) is 0x000206. Destination values above 255 spill into
// the source field.
inline uint32_t Xpt(int levels, int destination, int source)
{
    return static_cast<uint32_t>(levels) | (static_cast<uint32_t>(destination) << 8) |
           (static_cast<uint32_t>(source) << 16);
}

inline void BuildLudrinDoc(model::CDaventorDoc& doc)
{
    AddLevels(doc, 3);

    model::CFrame* harrow = AddFrame(doc, 57, 0x10, "Harrow", "DAX-SV-CTRL");
    harrow->m_divisionCount = 2;
    // The second split covers outputs 33..64. Destination MON1's output 40 on level index 2
    // therefore becomes output 8 in the router file.
    harrow->m_divisions[0] = model::FrameDivision{1, 64, 1, 32, 0, 'V', 1, 64, 1, 32, 0, 0, 0};
    harrow->m_divisions[1] = model::FrameDivision{1, 64, 33, 64, 2, 'B', 1, 64, 1, 32, 1, 0, 0};
    harrow->m_nullSource = 12;
    // Ports 2 and 6 of the table are written as Port 1 and Port 2 in the system file.
    model::LudrinPort& tcp = harrow->m_ludrinStorage.m_ports[2];
    tcp.m_interface = 17;
    tcp.m_protocol = 4;
    tcp.m_ipPort = 5000;
    tcp.m_isClient = 0; // a client: it connects to the server below
    tcp.m_serverIp = {10, 0, 0, 9};
    model::LudrinPort& udp = harrow->m_ludrinStorage.m_ports[6];
    udp.m_interface = 18;
    udp.m_protocol = 14;
    udp.m_ipPort = 6000;
    udp.m_serverIp = {10, 0, 0, 7};
    // Bits 0 and 2 are written as the levels "VB".
    udp.m_controllingLevels = 0x5;
    model::LudrinDevice& binding = harrow->m_ludrinStorage.m_devices[4];
    // 0x11 is the router frame's address, so this binding is written as deviceHemlin 17 with
    // router11.tosk.
    binding.m_deviceAddress = 0x11;
    binding.m_boundInterface = 17;
    binding.m_interfaceId = 3;
    binding.m_deviceIp = {10, 1, 1, 1};
    binding.m_boundProtocol = 5;

    model::CFrame* router = AddFrame(doc, 59, 0x11, "Router");
    router->m_divisionCount = 1;
    router->m_divisions[0] = model::FrameDivision{1, 16, 1, 16, 1, 'A', 17, 32, 17, 32, 0, 0, 0};

    model::CDestination* d1 = doc.AddDestination();
    d1->m_name = "MON1";
    // The display-names file joins the two lines, padding the first to five characters: "MON  1".
    d1->m_lcdLegend = "MON\r\n1";
    d1->m_levelEnable[0] = 1;
    d1->m_divisionOutputs[0][0] = 5;
    d1->m_levelEnable[2] = 1;
    d1->m_divisionOutputs[2][0] = 40;
    model::CDestination* d2 = doc.AddDestination();
    d2->m_name = "VTR";
    d2->m_levelEnable[1] = 1;
    d2->m_divisionOutputs[1][0] = 3;
    // Level 1 bars sources 0 and 2; the zero entry is skipped when written.
    d2->m_routeBars[0] = {0, 2};
    d2->m_routeBars[2] = {4};
    model::CDestination* d3 = doc.AddDestination();
    d3->m_name = "SPARE";

    model::CSource* s1 = doc.AddSource();
    s1->m_name = "CAM1";
    s1->m_lcdLegend = "CAM 1";
    s1->m_levelEnable[0] = 1;
    s1->m_divisionInputs[0][0] = 7;
    s1->m_levelEnable[1] = 1;
    s1->m_divisionInputs[1][0] = 2;
    model::CSource* s2 = doc.AddSource();
    s2->m_name = "CAM2";
    s2->m_levelEnable[2] = 1;
    s2->m_divisionInputs[2][0] = 10;

    model::CSalvo* salvo = doc.AddSalvo();
    salvo->m_name = "MORNING";
    // Zero-based entries are written plus one. The second crosspoint becomes source 1, destination
    // 3, levels "AB" (mask 0x6).
    salvo->m_crosspoints = {Xpt(0x1, 0, 1), Xpt(0x6, 2, 0)};
    doc.AddSalvo()->m_name = "EMPTY";

    model::CXpt* map1 = doc.AddRouteMapping();
    map1->m_level = 0x5;
    map1->m_destination = 4;
    map1->m_source = 9;
    map1->m_description = "ISO";
    // A mask of 0 is left out, so the next mapping is numbered SpecialRouteMap(2).
    model::CXpt* skipped = doc.AddRouteMapping();
    skipped->m_level = 0;
    model::CXpt* map2 = doc.AddRouteMapping();
    map2->m_level = 0x2;
    map2->m_destination = 0;
    map2->m_source = 1;
    // The expected end source 4 and end destination 8 are the description's 3 and 7 plus one.
    map2->m_description = "PAIR,,,,3,7";
    // The second crosspoint's level byte 0 gives an empty SRMRoute(2).
    map2->m_crosspoints = {Xpt(0x2, 1, 0), Xpt(0, 0, 0)};

    doc.m_levelMap = {0x5, 0x2, 0, 0, 0, 0, 0, 0};

    model::CXpt* route = doc.AddCrosspointMapping();
    // Index 2 means the level of bit 2, "B"; destination and source are written as 6 and 7.
    route->m_level = 2; // a level index
    route->m_destination = 5;
    route->m_source = 6;

    doc.m_schedulerSettings.ProcessDelay = 200;
    doc.m_notes = "SystemMode=Bridge";

    model::CPanel* lcd = doc.AddPanel();
    lcd->address = 0x20;
    lcd->typeCode = 24;
    lcd->model = "LCD-E";
    model::CPanel* keys = doc.AddPanel();
    keys->address = 0x21;
    keys->typeCode = 29;
    keys->model = "BRENIK-E";
    keys->useEthernet = 1;
    keys->ipAddress = "10.0.0.5";
    model::CPanel* classic = doc.AddPanel();
    classic->address = 0x22;
    classic->typeCode = 4;

    auto brintel = std::make_unique<model::CFrame>();
    brintel->m_typeCode = 55;
    brintel->m_linkAddress = 0x30;
    brintel->m_ludrinStorage.m_ports[0].m_interface = 13; // Hemlin link port 2
    brintel->m_ludrinStorage.m_ports[0].m_protocol = 1;
    // Tests reach this frame as SpecialInterfaceList()[0], so it must stay the first special
    // interface added.
    doc.AddSpecialInterface(std::move(brintel));
    auto parallel = std::make_unique<model::CParallelPort>();
    doc.AddSpecialInterface(std::move(parallel));
    auto drevis = std::make_unique<model::CPanel>();
    drevis->address = 0x31;
    drevis->model = "Drevis-MCS";
    doc.AddSpecialInterface(std::move(drevis));
}

// The E-series writers live with the panels; these stand-ins mark which writer a panel file went to.
inline compile::PanelToskWriters StubPanelWriters()
{
    compile::PanelToskWriters s;
    // Each stub only adds a marker object, so a written panel file shows which writer produced it.
    // The key-panel stub also records the display count it was given.
    s.writeLcdConfig = [](model::CPanel&, util::CToskObject& root) {
        root.AddObject("LcdWriter");
        return true;
    };
    s.writeKeyPanelConfig = [](model::CPanel&, util::CToskObject& root, int displays) {
        root.AddObject("KeyWriter")->AddIntAttribute("displays", displays);
        return true;
    };
    return s;
}

inline std::string TreeText(const util::CToskObject& root)
{
    util::CToskTextBuffer buffer;
    // Writes from indent 0, so a test's expected tab counts match the nesting depth directly.
    root.Write(buffer, 0);
    return buffer.GetText();
}

} // namespace frames_test

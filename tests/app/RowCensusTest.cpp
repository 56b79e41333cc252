// One of every holder of a source or destination row that the document keeps, on a middle row, through the three
// ways a table changes: the table editors with "Yes" to the remap question (everything names the same record by name
// afterwards), with "No" (what the controller is given still follows; the panels' side keeps its numbers and the
// question names each of its holders) and a names import without the row (the question counts what would name
// another record, and OK leaves nothing past a table). The table of holders is the census in ARCHITECTURE.md. Beside
// them each holder's none value, and a number past its table where a holder can keep one, must come through every
// change as they were and never be counted.
#include "app/NamesImportReferences.h"

#include "compile/csv/NamesCsv.h"
#include "editors/ControllerHolders.h"
#include "editors/RoutingTableEditor.h"
#include "editors/Salvos.h"
#include "model/Frame.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "util/NumberText.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <set>
#include <sstream>

using namespace editors;
using namespace model;

namespace {

// Three hex digits a row, from 1, as the scroll keys keep them; FFF is an empty entry.
std::string ScrollList(int row)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03X", row + 1);
    return std::string(text) + "FFF";
}

// The document of the controller's holders on `row`, with a salvo, a special route mapping and one of every
// holder on the panels' side beside them, all naming the same row of both tables.
void MakeCensus(CDaventorDoc& doc, int row)
{
    controller_holders::Make(doc, row);
    const float generation = doc.GetRouterVersion();
    CCrosspoint word(1);
    word.SetDestination(row, generation);
    word.SetSource(row, generation);
    CSalvo& salvo = *doc.AddSalvo();
    salvo.m_name = "SALVO";
    salvo.m_crosspoints = {word.GetValue()};
    CXpt& mapping = *doc.AddRouteMapping();
    mapping.m_level = 1;
    mapping.m_destination = mapping.m_source = row;
    mapping.m_description = "SRM,,,," + std::to_string(row) + "," + std::to_string(row);
    mapping.m_crosspoints = {word.GetValue()};

    CPanel& lcd = editors_test::AddPanelOf(doc, "ELCD", "TamselE", panel_type::kTamselE);
    lcd.keyType[0] = 11; // "Destination": the row in the whole value word
    lcd.keyValue[0] = row;
    lcd.keyType[1] = 10; // "Source"
    lcd.keyValue[1] = row;
    lcd.keyType[2] = 71; // "Destination Scroll"
    lcd.keyText[2] = ScrollList(row);
    lcd.keyType[3] = 72; // "Source Scroll"
    lcd.keyText[3] = ScrollList(row);
    CPanel& morvel = editors_test::AddPanelOf(doc, "EMORV", "MorvelE", panel_type::kMorvelE);
    morvel.jsMode[0] = 1;
    morvel.jsSrc[0] = morvel.jsDest[0] = row;
    morvel.displayCount = 1;
    morvel.displays[0] = {6, row, 0}; // "Implied Destination"
    morvel.previewBusType = 2;        // "Pre-defined Destination"
    morvel.previewBus = row;
    CPanel& pelwin = editors_test::AddPanelOf(doc, "PELWIN", "Pelwin", panel_type::kTevrin);
    pelwin.keyCount = 44;
    pelwin.keyType[0] = 32; // "Source Key": the row in the second value
    pelwin.keyValue2[0] = row;
    pelwin.keyType[1] = 34; // "Destination Key"
    pelwin.keyValue2[1] = row;
    pelwin.subpanelDestination[0] = row;
    pelwin.sourceScrollMin = pelwin.sourceScrollMax = row; // a step range of the row alone
    pelwin.destinationScrollMin = pelwin.destinationScrollMax = row;
    pelwin.keyType[30] = 38; // "Source Scroll": six entries on this type
    pelwin.keyText[30] = ScrollList(row) + "FFFFFFFFFFFF";
    pelwin.keyType[31] = 37; // "Destination Scroll"
    pelwin.keyText[31] = ScrollList(row) + "FFFFFFFFFFFF";
    pelwin.joystickMode = 1; // "Momentary": it routes
    pelwin.joystickDestination = row;
    pelwin.joystickSources.fill(-1); // the others on none
    pelwin.joystickSources[0] = row;
    pelwin.previewBus = row + 1; // the row plus one
    CPanel& morvelPanel = editors_test::AddPanelOf(doc, "MORVEL", "Morvel", panel_type::kMorvel);
    morvelPanel.previewDestination.fill(-1);
    morvelPanel.previewDestination[0] = row;
    CPanel& brenik = editors_test::AddPanelOf(doc, "BRENA", "BrenikA", panel_type::kBrenikA);
    brenik.keyType[0] = 7; // "Dest/Source": the source, and the destination 22 words on
    brenik.keyValue[0] = row;
    brenik.keyValue[22] = row;
    CFrame& router = *doc.AddFrame();
    router.m_name = "RTR-1";
    router.m_localPanelType = panel_type::kIvrel;
    CPanel& local = router.m_localPanel;
    local.model = "Ivrel";
    local.subpanelDestination.fill(-1);
    local.keyType[0] = 7; // a source key, its row in the second value
    local.keyValue2[0] = row;
    local.keyType[1] = 3; // a destination key
    local.keyValue2[1] = row;
    local.sourceScrollMin = local.sourceScrollMax = row;
    local.destinationScrollMin = local.destinationScrollMax = row;

    auto port = std::make_unique<CParallelPort>();
    port->m_name = "HARN-1";
    port->m_portKeyType.fill(12); // "VTR Control": plain numbers
    port->m_portKeyType[0] = 0;   // "16 Sources"
    port->m_portKeyType[1] = 1;   // "16 Destinations"
    for (auto& pins : port->m_pinMap)
        pins.fill(-1);
    port->m_pinMap[0][0] = row;
    port->m_pinMap[1][0] = row;
    port->m_defaultDestination.fill(-1); // "-0-"
    port->m_defaultDestination[0] = row;
    doc.AddSpecialInterface(std::move(port));
    auto tallies = std::make_unique<CFrame>();
    tallies->m_name = "TALLY";
    tallies->m_partNumber = "Galdren";
    tallies->m_localPanel.keyValue.assign(96, 0);
    tallies->m_localPanel.keyValue[0] = row + 1;  // an input tally, from 1
    tallies->m_localPanel.subpanelLevels[0] = 2;  // the first port's output tallies name sources
    tallies->m_localPanel.keyValue[16] = row + 1; // its first output tally
    doc.AddSpecialInterface(std::move(tallies));
    auto expander = std::make_unique<CFrame>();
    expander->m_name = "EXP";
    expander->m_partNumber = "Cossel";
    expander->m_localPanel.keyValue.assign(160, 0);
    expander->m_localPanel.keyValue[0] = row + 1; // a source key, from 1
    expander->m_localPanel.subpanelDestination.fill(-1);
    expander->m_localPanel.subpanelDestination[0] = row;
    doc.AddSpecialInterface(std::move(expander));
    auto display = std::make_unique<CPanel>();
    display->name = "STATUS";
    display->model = "Tremmet";
    display->typeCode = panel_type::kTremmet;
    display->subpanelDestination.fill(-1);
    for (int w = 0; w + 1 < panel_type::kTremmetWindows; ++w)
        display->keyType[static_cast<size_t>(w)] = row; // the destination of each window but the last
    display->keyType[panel_type::kTremmetWindows - 1] = -1;
    display->keyType[panel_type::kTremmetWindows] = 1;
    // The step range and preview word of the block it goes into the image with, which no page shows.
    display->sourceScrollMin = display->sourceScrollMax = row;
    display->destinationScrollMin = display->destinationScrollMax = row;
    display->previewBus = row + 1;
    doc.AddSpecialInterface(std::move(display));
    auto serial = std::make_unique<CPanel>();
    serial->name = "QUILL";
    serial->model = "QuillanA";
    serial->subpanelDestination.fill(-1);
    serial->previewDestination.fill(-1);
    serial->previewDestination[0] = row; // in its image block, as a Morvel's
    doc.AddSpecialInterface(std::move(serial));
}

// Beside the holders on the row (MakeCensus made for that row): each holder's none value, and a number past its table
// (a few hundred rows on, or a word's largest) where a holder can keep one.
void AddNones(CDaventorDoc& doc, int row)
{
    constexpr int kFar = 300;
    const float generation = doc.GetRouterVersion();
    CCrosspoint far(1);
    far.SetDestination(kFar, generation);
    far.SetSource(kFar, generation);
    doc.AddSalvo()->m_name = "FAR";
    doc.Salvos().back()->m_crosspoints = {far.GetValue()};
    CXpt& mapping = *doc.AddRouteMapping();
    mapping.m_level = 1;
    mapping.m_destination = mapping.m_source = kFar;
    mapping.m_description = "FAR"; // no trigger ends
    mapping.m_crosspoints = {far.GetValue()};
    // Crosspoint mappings as an uploaded setup leaves them: a trigger source past the table, or 65535.
    CXpt& farSource = *doc.AddCrosspointMapping();
    farSource.m_destination = 1;
    farSource.m_source = kFar;
    CXpt& farBoth = *doc.AddCrosspointMapping();
    farBoth.m_destination = 1443;
    farBoth.m_source = 65535;
    CScheduleEvent& event = *doc.AddScheduleEvent();
    event.m_eventType = 1;
    event.m_destination = 1443;
    event.m_source = kFar;
    event.m_hours = 13;
    CTieLine& tieLine = *doc.AddTieLine();
    tieLine.m_name = "FAR";
    tieLine.m_idleSource = kFar;
    // A user whose bars were uploaded for 330 rows.
    CScUser& user = *doc.AddScUser();
    user.m_name = "FAR";
    for (size_t r = 10; r < 330; ++r)
        user.m_sourceBar[r] = user.m_destinationBar[r] = 1;
    doc.ScPorts()[0]->m_settingsLines.push_back("UMD6=3,88,[1,0,301,1],[0,0,2,1],<1,301,0,301,999>");
    CScPort& startFar = *doc.AddScPort();
    startFar.m_name = "FAR1";
    startFar.m_settingsLines = {"RefreshStart=300"};
    CScPort& endFar = *doc.AddScPort();
    endFar.m_name = "FAR2";
    endFar.m_settingsLines = {"RefreshStart=1", "RefreshEnd=300"};
    // A destination text without a member list, on a row no census holder uses, and a bar of a source past the table.
    CDestination& other = *doc.Destinations()[static_cast<size_t>((row + 2) % 5)];
    other.m_controllerDefinition = "1,2,3";
    doc.Destinations()[1]->m_routeBars[1] = {kFar + 1};

    auto panel = [&](const std::string& name) -> CPanel& {
        for (const auto& p : doc.Panels())
            if (p->name == name) return *p;
        for (const auto& record : doc.SpecialInterfaceList())
            if (auto* p = dynamic_cast<CPanel*>(record.get()); p && p->name == name) return *p;
        throw std::runtime_error("no panel " + name);
    };
    CPanel& lcd = panel("ELCD");
    lcd.keyType[4] = 11;
    lcd.keyValue[4] = kFar;
    lcd.keyType[5] = 10;
    lcd.keyValue[5] = kFar;
    lcd.keyType[6] = 44; // a destination limit on none ("ALL")
    lcd.keyValue[6] = 0;
    lcd.keyType[7] = 71;
    lcd.keyText[7] = "12D000FFF";
    lcd.keyType[8] = 72;
    lcd.keyText[8] = "12D000FFF";
    lcd.previewBus = row; // not "Pre-defined Destination": no row
    CPanel& morvel = panel("EMORV");
    morvel.jsMode[1] = 1;
    morvel.jsSrc[1] = morvel.jsDest[1] = -1;
    morvel.jsMode[2] = 1;
    morvel.jsSrc[2] = morvel.jsDest[2] = kFar;
    morvel.jsSrc[3] = morvel.jsDest[3] = row; // a disabled joystick
    morvel.displayCount = 2;
    morvel.displays[1] = {6, kFar, 0};
    CPanel& eFar = editors_test::AddPanelOf(doc, "EFAR", "MorvelE", panel_type::kMorvelE);
    eFar.previewBusType = 2;
    eFar.previewBus = kFar;
    CPanel& pelwin = panel("PELWIN");
    pelwin.keyType[2] = 32;
    pelwin.keyValue2[2] = kFar;
    pelwin.keyType[3] = 34;
    pelwin.keyValue2[3] = kFar;
    pelwin.keyValue2[4] = row; // a key not used
    pelwin.keyType[32] = 38;
    pelwin.keyText[32] = "12D000FFFFFFFFFFFF";
    pelwin.subpanelDestination[1] = kFar;
    pelwin.joystickSources[1] = kFar;
    CPanel& current = editors_test::AddPanelOf(doc, "PFAR", "Pelwin", panel_type::kTevrin);
    current.keyCount = 44;
    current.previewBus = 255; // the current destination
    current.sourceScrollMin = current.sourceScrollMax = kFar;
    current.destinationScrollMin = current.destinationScrollMax = kFar;
    CPanel& noPreview = editors_test::AddPanelOf(doc, "PNONE", "Pelwin", panel_type::kTevrin);
    noPreview.keyCount = 44;
    noPreview.previewBus = 0; // no preview bus
    noPreview.sourceScrollMin = noPreview.sourceScrollMax = kFar;
    noPreview.destinationScrollMin = noPreview.destinationScrollMax = kFar;
    panel("MORVEL").previewDestination[1] = kFar;
    CPanel& brenik = panel("BRENA");
    brenik.keyType[1] = 7;
    brenik.keyValue[1] = brenik.keyValue[23] = kFar;
    CPanel& local = doc.Frames()[0]->m_localPanel;
    local.keyType[2] = 7;
    local.keyValue2[2] = kFar;
    local.keyType[3] = 3;
    local.keyValue2[3] = kFar;
    panel("STATUS").keyType[panel_type::kTremmetWindows - 1] = kFar;
    // Status displays whose preview word is none (0) or the current destination (255), with step ranges past the
    // tables.
    for (const int preview : {0, 255}) {
        auto display = std::make_unique<CPanel>();
        display->name = "STATUS" + std::to_string(preview);
        display->model = "Tremmet";
        display->typeCode = panel_type::kTremmet;
        display->subpanelDestination.fill(-1);
        for (int w = 0; w < panel_type::kTremmetWindows; ++w)
            display->keyType[static_cast<size_t>(w)] = -1;
        display->keyType[panel_type::kTremmetWindows] = 1;
        display->previewBus = preview;
        display->sourceScrollMin = display->sourceScrollMax = kFar;
        display->destinationScrollMin = display->destinationScrollMax = kFar;
        doc.AddSpecialInterface(std::move(display));
    }
    panel("QUILL").previewDestination[1] = kFar;
    for (const auto& record : doc.SpecialInterfaceList()) {
        if (auto* port = dynamic_cast<CParallelPort*>(record.get())) {
            // "-0-" as a file gives it back, and a number past the table.
            port->m_pinMap[0][1] = port->m_pinMap[1][1] = 65535;
            port->m_pinMap[0][2] = port->m_pinMap[1][2] = kFar;
            port->m_defaultDestination[1] = -1;
            port->m_defaultDestination[2] = 65535;
            port->m_defaultDestination[3] = kFar;
        } else if (auto* frame = dynamic_cast<CFrame*>(record.get()); frame && frame->m_name == "TALLY") {
            frame->m_localPanel.keyValue[1] = frame->m_localPanel.keyValue[17] = kFar + 1;
        } else if (frame) {
            frame->m_localPanel.keyValue[1] = kFar + 1;
            frame->m_localPanel.subpanelDestination[1] = -1;
            frame->m_localPanel.subpanelDestination[2] = kFar;
        }
    }
}

// Every value AddNones set, and the none values MakeCensus leaves, by holder.
std::map<std::string, std::string> Nones(const CDaventorDoc& doc)
{
    std::map<std::string, std::string> nones;
    auto numbers = [](std::initializer_list<int64_t> values) {
        std::string text;
        for (const int64_t v : values)
            text += std::to_string(v) + ",";
        return text;
    };
    auto from = [](const auto& values, size_t first) {
        std::string text;
        for (size_t i = first; i < values.size(); ++i)
            text += std::to_string(values[i]) + ",";
        return text;
    };
    for (const auto& salvo : doc.Salvos())
        if (salvo->m_name == "FAR") nones["salvo"] = from(salvo->m_crosspoints, 0);
    for (const auto& mapping : doc.RouteMappings())
        if (mapping->m_description == "FAR")
            nones["special route mapping"] =
                numbers({mapping->m_destination, mapping->m_source}) + from(mapping->m_crosspoints, 0);
    // The trigger sources of the mappings without crosspoints, and a destination past the table.
    for (const auto& mapping : doc.CrosspointMappings())
        if (mapping->m_crosspoints.empty())
            nones["crosspoint mappings"] += numbers({mapping->m_source, std::max(mapping->m_destination, 100)});
    for (const auto& event : doc.ScheduleEvents())
        if (event->m_hours == 13) nones["event"] = numbers({event->m_destination, event->m_source});
    for (const auto& tieLine : doc.TieLines())
        if (tieLine->m_name == "FAR") nones["tie-line"] = numbers({tieLine->m_idleSource});
    for (const auto& user : doc.ScUsers())
        if (user->m_name == "FAR") nones["bars"] = from(user->m_sourceBar, 10) + from(user->m_destinationBar, 10);
    for (const auto& port : doc.ScPorts())
        for (const std::string& line : port->m_settingsLines)
            if (line.rfind("UMD6", 0) == 0 || line.find("300") != std::string::npos)
                nones["port " + port->m_name] += line + ";";
    for (const auto& destination : doc.Destinations()) {
        const std::string& text = destination->m_controllerDefinition;
        if (!text.empty() && text.find('|') == std::string::npos) nones["text of " + destination->m_name] = text;
        for (const auto& bars : destination->m_routeBars)
            for (const uint16_t bar : bars)
                if (bar > 100) nones["route bar of " + destination->m_name] += std::to_string(bar) + ",";
    }
    auto keys = [&](const CPanel& p, std::initializer_list<size_t> slots) {
        std::string text;
        for (const size_t k : slots)
            text += numbers({p.keyType[k], p.keyValue[k], p.keyValue2[k]}) + p.keyText[k] + ";";
        return text;
    };
    for (const auto& p : doc.Panels()) {
        const CPanel& panel = *p;
        std::string& text = nones["panel " + panel.name];
        text += from(panel.subpanelDestination, 1);
        if (panel.name == "ELCD") text += keys(panel, {4, 5, 6, 7, 8}) + numbers({panel.previewBus});
        if (panel.name == "EMORV")
            text += numbers({panel.jsSrc[1], panel.jsDest[1], panel.jsSrc[2], panel.jsDest[2], panel.jsSrc[3],
                             panel.jsDest[3], panel.displays[1].destination});
        if (panel.name == "EFAR") text += numbers({panel.previewBus});
        if (panel.name == "PNONE") text += numbers({panel.previewBus});
        if (panel.name == "PFAR")
            text += numbers({panel.previewBus, panel.sourceScrollMin, panel.sourceScrollMax, panel.destinationScrollMin,
                             panel.destinationScrollMax});
        if (panel.name == "PELWIN") text += keys(panel, {2, 3, 4, 32}) + from(panel.joystickSources, 1);
        if (panel.name == "MORVEL") text += from(panel.previewDestination, 1);
        if (panel.name == "BRENA") text += keys(panel, {1}) + numbers({panel.keyValue[23]});
    }
    const CPanel& local = doc.Frames()[0]->m_localPanel;
    nones["local panel"] = from(local.subpanelDestination, 0) + keys(local, {2, 3});
    for (const auto& record : doc.SpecialInterfaceList()) {
        if (const auto* port = dynamic_cast<const CParallelPort*>(record.get())) {
            for (const auto& pins : port->m_pinMap)
                nones["parallel pins"] += numbers({pins[1], pins[2]});
            nones["parallel default destinations"] = from(port->m_defaultDestination, 1);
        } else if (const auto* frame = dynamic_cast<const CFrame*>(record.get())) {
            const CPanel& words = frame->m_localPanel;
            if (frame->m_name == "TALLY")
                nones["tallies"] = from(std::vector<int>(words.keyValue.begin() + 1, words.keyValue.begin() + 16), 0) +
                                   from(std::vector<int>(words.keyValue.begin() + 17, words.keyValue.end()), 0);
            else
                nones["expander"] = from(words.keyValue, 1) + from(words.subpanelDestination, 1);
        } else if (const auto* p = dynamic_cast<const CPanel*>(record.get())) {
            nones[p->name] = from(p->subpanelDestination, 0) + numbers({p->keyType[11]}) +
                             (p->name == "QUILL" ? from(p->previewDestination, 1) : "");
            if (p->name == "STATUS0" || p->name == "STATUS255")
                nones[p->name] += numbers({p->previewBus, p->sourceScrollMin, p->sourceScrollMax,
                                           p->destinationScrollMin, p->destinationScrollMax});
        }
    }
    return nones;
}

// What each holder on the panels' side names, by name ("-" for none, "?" for a number past its table).
std::map<std::string, std::string> PanelSideNamed(const CDaventorDoc& doc)
{
    // A negative number is none.
    auto source = [&](int row) { return row < 0 ? std::string("-") : controller_holders::RowName(doc.Sources(), row); };
    auto destination = [&](int row) {
        return row < 0 ? std::string("-") : controller_holders::RowName(doc.Destinations(), row);
    };
    auto scroll = [](const std::string& text, const std::function<std::string(int)>& name) {
        std::string named;
        for (size_t j = 0; j + 3 <= text.size(); j += 3) {
            const int entry = std::stoi(text.substr(j, 3), nullptr, 16);
            if (entry > 0 && entry < 0xFFF) named += (named.empty() ? "" : ",") + name(entry - 1);
        }
        return named;
    };
    auto panel = [&](const std::string& name) -> const CPanel& {
        for (const auto& p : doc.Panels())
            if (p->name == name) return *p;
        for (const auto& record : doc.SpecialInterfaceList())
            if (const auto* p = dynamic_cast<const CPanel*>(record.get()); p && p->name == name) return *p;
        throw std::runtime_error("no panel " + name);
    };
    auto key = [&](const CPanel& p, size_t k, int type, int value, const std::function<std::string(int)>& name) {
        return p.keyType[k] == type ? name(value) : std::string("-");
    };
    std::map<std::string, std::string> named;
    const CPanel& lcd = panel("ELCD");
    named["E-series destination key"] = key(lcd, 0, 11, lcd.keyValue[0], destination);
    named["E-series source key"] = key(lcd, 1, 10, lcd.keyValue[1], source);
    named["E-series destination scroll"] = lcd.keyType[2] == 71 ? scroll(lcd.keyText[2], destination) : "-";
    named["E-series source scroll"] = lcd.keyType[3] == 72 ? scroll(lcd.keyText[3], source) : "-";
    const CPanel& morvel = panel("EMORV");
    named["E-series joystick"] = destination(morvel.jsDest[0]) + "<-" + source(morvel.jsSrc[0]);
    named["display window"] = destination(morvel.displays[0].destination);
    named["preview bus"] = morvel.previewBusType == 2 ? destination(morvel.previewBus) : "-";
    const CPanel& pelwin = panel("PELWIN");
    named["classic source key"] = key(pelwin, 0, 32, pelwin.keyValue2[0], source);
    named["classic destination key"] = key(pelwin, 1, 34, pelwin.keyValue2[1], destination);
    named["default destination"] = destination(pelwin.subpanelDestination[0]);
    named["classic source scroll"] = pelwin.keyType[30] == 38 ? scroll(pelwin.keyText[30], source) : "-";
    named["classic destination scroll"] = pelwin.keyType[31] == 37 ? scroll(pelwin.keyText[31], destination) : "-";
    named["classic joystick"] = destination(pelwin.joystickDestination) + "<-" + source(pelwin.joystickSources[0]);
    named["classic preview bus"] = destination(pelwin.previewBus - 1);
    named["Morvel preview destination"] = destination(panel("MORVEL").previewDestination[0]);
    named["QuillanA preview destination"] = destination(panel("QUILL").previewDestination[0]);
    for (const CPanel* p : std::initializer_list<const CPanel*>{&pelwin, &doc.Frames()[0]->m_localPanel})
        named[p == &pelwin ? "step ranges" : "local panel step ranges"] =
            source(p->sourceScrollMin) + "-" + source(p->sourceScrollMax) + ", " +
            destination(p->destinationScrollMin) + "-" + destination(p->destinationScrollMax);
    const CPanel& brenik = panel("BRENA");
    named["BrenikA key"] =
        brenik.keyType[0] == 7 ? destination(brenik.keyValue[22]) + "<-" + source(brenik.keyValue[0]) : "-";
    const CPanel& local = doc.Frames()[0]->m_localPanel;
    named["local panel source key"] = key(local, 0, 7, local.keyValue2[0], source);
    named["local panel destination key"] = key(local, 1, 3, local.keyValue2[1], destination);
    for (const auto& record : doc.SpecialInterfaceList()) {
        if (const auto* port = dynamic_cast<const CParallelPort*>(record.get())) {
            named["parallel source key"] = source(port->m_pinMap[0][0]);
            named["parallel destination key"] = destination(port->m_pinMap[1][0]);
            named["parallel default destination"] = destination(port->m_defaultDestination[0]);
        } else if (const auto* frame = dynamic_cast<const CFrame*>(record.get()); frame && frame->m_name == "TALLY") {
            named["tally"] = destination(frame->m_localPanel.keyValue[0] - 1);
            named["source tally"] = source(frame->m_localPanel.keyValue[16] - 1);
        } else if (frame) {
            named["expander source key"] = source(frame->m_localPanel.keyValue[0] - 1);
            named["expander default destination"] = destination(frame->m_localPanel.subpanelDestination[0]);
        }
    }
    const CPanel& display = panel("STATUS");
    named["status display window"] = destination(display.keyType[0]);
    named["status display step ranges and preview word"] =
        source(display.sourceScrollMin) + "-" + source(display.sourceScrollMax) + ", " +
        destination(display.destinationScrollMin) + "-" + destination(display.destinationScrollMax) + ", " +
        destination(display.previewBus - 1);
    return named;
}

std::map<std::string, std::string> ControllerSideNamed(const CDaventorDoc& doc)
{
    std::map<std::string, std::string> named = controller_holders::Named(doc);
    auto source = [&](int row) { return controller_holders::RowName(doc.Sources(), row); };
    auto destination = [&](int row) { return controller_holders::RowName(doc.Destinations(), row); };
    const float generation = doc.GetRouterVersion();
    named["salvo"] = "-";
    for (const auto& salvo : doc.Salvos())
        for (const uint32_t word : salvo->m_crosspoints)
            if (salvo->m_name == "SALVO")
                named["salvo"] = destination(CCrosspoint(word).GetDestination(generation)) + "<-" +
                                 source(CCrosspoint(word).GetSource(generation));
    named["special route mapping"] = "-";
    for (const auto& mapping : doc.RouteMappings()) {
        if (mapping->m_description.rfind("SRM", 0) != 0) continue;
        std::string name;
        int sourceEnd = -1, destinationEnd = -1;
        util::ParseNameWithNumberPair(mapping->m_description, name, sourceEnd, destinationEnd);
        named["special route mapping"] = destination(mapping->m_destination) + "-" + destination(destinationEnd) +
                                         "<-" + source(mapping->m_source) + "-" + source(sourceEnd);
        for (const uint32_t word : mapping->m_crosspoints)
            named["special route mapping"] += ", " + destination(CCrosspoint(word).GetDestination(generation)) + "<-" +
                                              source(CCrosspoint(word).GetSource(generation));
    }
    return named;
}

// A change of one table in its editor: a row above deleted, a row inserted above, or the row moved down.
enum class Edit
{
    DeleteAbove,
    InsertAbove,
    Move
};

template <class Editor> int ChangeInEditor(CDaventorDoc& doc, Edit edit, int row)
{
    Editor editor(doc);
    editor.Open();
    // The first row: the row just above holds the head of the destination group on the row.
    if (edit == Edit::DeleteAbove) editor.Delete(0);
    if (edit == Edit::InsertAbove) editor.AddRows({"NEW", 1, Numbering::FirstFree, {1}}, 0, nullptr);
    if (edit == Edit::Move) editor.MoveDown(row);
    const int ok = editor.RemapAfterReorder();
    if (ok) editor.Commit();
    return ok;
}

// The subjects of the question's lines about the panels' side.
const char* const kPanelSideSubjects[] = {"Panel ELCD",
                                          "Panel EMORV",
                                          "Panel PELWIN",
                                          "Panel MORVEL",
                                          "Panel BRENA",
                                          "Local panel of RTR-1",
                                          "Parallel interface",
                                          "Tally router",
                                          "Expander EXP",
                                          "Status display STATUS",
                                          "Serial panel interface QUILL"};

// A status display's windows and the preview destinations of a Morvel and a QuillanA name destinations only (the
// display's source step range is not counted: no page shows it).
bool HoldsSources(const std::string& subject)
{
    return subject.rfind("Status display", 0) != 0 && subject != "Panel MORVEL" &&
           subject.rfind("Serial panel interface", 0) != 0;
}

} // namespace

TEST(RowCensus, EveryHolderFollowsItsRecordOrIsNamedInTheQuestion)
{
    constexpr int kRow = 2; // CAM-3 and MON-3
    for (const bool sources : {true, false}) {
        for (const Edit edit : {Edit::DeleteAbove, Edit::InsertAbove, Edit::Move}) {
            for (const fw::Answer answer : {fw::Answer::Yes, fw::Answer::No}) {
                // What was asked about the census alone; with the none values beside it the same must be asked.
                std::vector<std::string> asked;
                for (const bool withNones : {false, true}) {
                    SCOPED_TRACE(std::string(sources ? "sources, " : "destinations, ") +
                                 (edit == Edit::DeleteAbove   ? "a row above deleted, "
                                  : edit == Edit::InsertAbove ? "a row inserted above, "
                                                              : "the row moved down, ") +
                                 (answer == fw::Answer::Yes ? "Yes" : "No") + (withNones ? ", with none values" : ""));
                    daventor_test::ProfileSandbox profile;
                    profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
                    CDaventorDoc doc;
                    MakeCensus(doc, kRow);
                    if (withNones) AddNones(doc, kRow);
                    const auto controllerSide = ControllerSideNamed(doc);
                    const auto panelSide = PanelSideNamed(doc);
                    const auto nones = Nones(doc);
                    std::vector<CPanel> panels;
                    for (const auto& p : doc.Panels())
                        panels.push_back(*p);

                    daventor_test::ScriptedPrompter prompts;
                    if (!sources && edit != Edit::InsertAbove)
                        prompts.ExpectContaining("route status", fw::Answer::Yes);
                    prompts.ExpectContaining("re-ordered", answer);
                    if (answer == fw::Answer::No) prompts.ExpectContaining("These refer to", fw::Answer::Ok);
                    ASSERT_EQ(sources ? ChangeInEditor<SourceTableEditor>(doc, edit, kRow)
                                      : ChangeInEditor<DestinationTableEditor>(doc, edit, kRow),
                              1);

                    // What named no row before stays as it was, and is not counted.
                    EXPECT_EQ(Nones(doc), nones);
                    if (withNones) {
                        EXPECT_EQ(prompts.Texts(), asked);
                    }
                    asked = prompts.Texts();
                    // What the controller is given names the same records whatever the answer.
                    EXPECT_EQ(ControllerSideNamed(doc), controllerSide);
                    if (answer == fw::Answer::Yes) {
                        EXPECT_EQ(PanelSideNamed(doc), panelSide);
                        EXPECT_EQ(prompts.Texts().size(), sources || edit == Edit::InsertAbove ? 1u : 2u);
                        continue;
                    }
                    // No: the panels' side keeps its numbers, and the question named each holder of the changed
                    // table.
                    for (size_t i = 0; i < panels.size(); ++i) {
                        EXPECT_EQ(doc.Panels()[i]->keyValue, panels[i].keyValue) << panels[i].name;
                        EXPECT_EQ(doc.Panels()[i]->keyValue2, panels[i].keyValue2) << panels[i].name;
                        EXPECT_EQ(doc.Panels()[i]->keyText, panels[i].keyText) << panels[i].name;
                    }
                    const std::string question = prompts.Texts().back();
                    for (const char* subject : kPanelSideSubjects) {
                        if (sources && !HoldsSources(subject)) continue;
                        EXPECT_NE(question.find("  " + std::string(subject)), std::string::npos)
                            << subject << " is not named in\n"
                            << question;
                    }
                }
            }
        }
    }
}

// A names import renumbers nothing: holders on the last row, whose record the file leaves out, are counted in the
// question, and after OK nothing names a row past its table. The none values beside them stay as they were and are
// not counted.
TEST(RowCensus, ANamesImportWithoutTheRowLeavesNothingPastATable)
{
    constexpr int kRow = 4; // CAM-5 and MON-5, the last rows
    for (const bool sources : {true, false}) {
        std::string asked;
        for (const bool withNones : {false, true}) {
            SCOPED_TRACE(std::string(sources ? "sources" : "destinations") + (withNones ? ", with none values" : ""));
            daventor_test::ProfileSandbox profile;
            CDaventorDoc doc;
            MakeCensus(doc, kRow);
            if (withNones) AddNones(doc, kRow);
            const auto nones = Nones(doc);
            std::string file = compile::csv::ExportNamesText(doc, {true, true, false, false, false});
            const std::string line = sources ? "SRC,CAM-3," : "DST,MON-3,";
            const size_t first = file.find(line);
            ASSERT_NE(first, std::string::npos);
            file.erase(first, file.find('\n', first) + 1 - first);

            // What the import counts for its question (which shows the first twelve lines of it).
            std::vector<std::string> counted;
            const ReferenceCounter counter = [&](CDaventorDoc& d, const TableChange& change, bool apply) {
                ReferenceHolders holders = app::NamesImportReferences(d, change, apply);
                if (!apply)
                    for (const ReferenceHolder& h : holders)
                        if (h.Affected()) counted.push_back(h.subject);
                return holders;
            };
            daventor_test::ScriptedPrompter prompts;
            prompts.ExpectContaining("These refer to", fw::Answer::Ok);
            EXPECT_FALSE(compile::csv::ImportNamesText(doc, file, counter).cancelled);
            ASSERT_EQ(prompts.Texts().size(), 1u);
            if (withNones) {
                EXPECT_EQ(prompts.Texts()[0], asked);
            }
            asked = prompts.Texts()[0];
            EXPECT_EQ(Nones(doc), nones);
            for (const char* subject : kPanelSideSubjects) {
                if (sources && !HoldsSources(subject)) continue;
                EXPECT_TRUE(std::any_of(counted.begin(), counted.end(),
                                        [&](const std::string& s) { return s.rfind(subject, 0) == 0; }))
                    << subject << " is not counted";
            }
            for (const auto& named : {ControllerSideNamed(doc), PanelSideNamed(doc)})
                for (const auto& [holder, name] : named)
                    EXPECT_EQ(name.find('?'), std::string::npos) << holder << " names a row past its table: " << name;
        }
    }
}

// An unchanged names export read back changes no byte of a document whose holders keep none values and numbers past
// their tables.
TEST(RowCensus, AnUnchangedNamesImportKeepsEveryNoneValue)
{
    daventor_test::ProfileSandbox profile;
    daventor_test::TempDir dir;
    CDaventorDoc doc;
    MakeCensus(doc, 2);
    AddNones(doc, 2);
    auto saved = [&] {
        EXPECT_TRUE(doc.SaveToPath(dir.File("doc.klw").string()));
        return dir.Read("doc.klw");
    };
    const std::string before = saved();
    // The tables' blocks: the holders that keep numbers past a table are those the file does not carry.
    const std::string file = compile::csv::ExportNamesText(doc, {true, true, false, false, false});
    daventor_test::ScriptedPrompter prompts; // nothing is asked
    const compile::csv::ImportResult r =
        compile::csv::ImportNamesText(doc, file, app::NamesImportReferences, app::NamesImportSalvoReferences);
    EXPECT_EQ(r.errors, 0) << r.log;
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_EQ(saved(), before);
}

// A swap of two rows makes nothing unsound that named no row: a parallel interface's key and panel group default
// destination on "-0-" (-1, or 65535 as a file gives it back) stay so whether the panels keep their numbers (the
// answer No, or "Allow Panel Remap" off, where no panel question is asked), and what an uploaded setup left past the
// tables (crosspoint mappings on source 300 or 65535, a route event on destination 1443, bars for 330 rows of a table
// of 10) stays and is not in the question.
TEST(RowCensus, ASwapLeavesWhatNamedNoRowAsItWas)
{
    for (const bool sources : {true, false}) {
        for (const bool remap : {false, true}) {
            SCOPED_TRACE(std::string(sources ? "sources" : "destinations") + (remap ? ", No" : ", no remap"));
            daventor_test::ProfileSandbox profile;
            profile.WriteProfile(std::string("[Default]\nAllow Panel Remap=") + (remap ? "1" : "0") +
                                 "\nLock Name Changes=0\n");
            CDaventorDoc doc;
            editors_test::MakeLevels(doc);
            for (int i = 0; i < 10; ++i) {
                editors_test::AddRow(doc, doc.Sources(), "SRC" + std::to_string(i + 1), i + 1);
                editors_test::AddRow(doc, doc.Destinations(), "DST" + std::to_string(i + 1), i + 1);
            }
            auto port = std::make_unique<CParallelPort>();
            port->m_name = "HARN";
            port->m_portKeyType.fill(12);
            port->m_portKeyType[0] = 0; // "16 Sources"
            port->m_portKeyType[1] = 1; // "16 Destinations"
            for (auto& pins : port->m_pinMap)
                pins.fill(-1);
            port->m_pinMap[0] = {65535, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
            port->m_pinMap[1] = port->m_pinMap[0];
            port->m_defaultDestination = {-1, 65535, 1, -1, -1, -1, -1, -1};
            doc.AddSpecialInterface(std::move(port));
            const CParallelPort& harnick = dynamic_cast<const CParallelPort&>(*doc.SpecialInterfaceList()[0]);
            for (const int source : {300, 65535}) {
                CXpt& mapping = *doc.AddCrosspointMapping();
                mapping.m_destination = 5;
                mapping.m_source = source;
            }
            CScheduleEvent& event = *doc.AddScheduleEvent();
            event.m_eventType = 1;
            event.m_destination = 1443;
            event.m_source = 5;
            CScUser& user = *doc.AddScUser();
            user.m_name = "UPLOADED";
            for (size_t r = 0; r < 330; ++r)
                user.m_sourceBar[r] = user.m_destinationBar[r] = r % 2 ? 1 : 0;
            const std::vector<uint8_t> bars = user.m_sourceBar;

            daventor_test::ScriptedPrompter prompts;
            if (remap) prompts.ExpectContaining("re-ordered", fw::Answer::No);
            prompts.ExpectContaining("These refer to", fw::Answer::Ok);
            ASSERT_EQ(sources ? ChangeInEditor<SourceTableEditor>(doc, Edit::Move, 1)
                              : ChangeInEditor<DestinationTableEditor>(doc, Edit::Move, 1),
                      1);
            EXPECT_EQ(prompts.Texts().back(),
                      std::string("These refer to ") + (sources ? "sources" : "destinations") +
                          " by their row, and those rows will hold other " + (sources ? "sources" : "destinations") +
                          " or none:\n  Parallel interface HARN: " + (sources ? "" : "1 panel group destination, ") +
                          "2 keys now name " +
                          (sources ? "other sources (of 3)"
                                   : "other destinations (of 1 panel "
                                     "group destination, 3 keys)") +
                          "\n\nOK leaves them naming the " + (sources ? "sources" : "destinations") +
                          " their rows will hold; Cancel goes back to the editor with nothing "
                          "changed.");
            const std::array<int32_t, 16> pins = {65535, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
            EXPECT_EQ(harnick.m_pinMap[sources ? 0 : 1], pins);
            EXPECT_EQ(harnick.m_defaultDestination, (std::array<int32_t, 8>{-1, 65535, 1, -1, -1, -1, -1, -1}));
            ASSERT_EQ(doc.CrosspointMappings().size(), 2u);
            EXPECT_EQ(doc.CrosspointMappings()[0]->m_source, 300);
            EXPECT_EQ(doc.CrosspointMappings()[1]->m_source, 65535);
            ASSERT_EQ(doc.ScheduleEvents().size(), 1u);
            EXPECT_EQ(doc.ScheduleEvents()[0]->m_destination, 1443);
            // Rows 1 and 2 swap their bytes; the others stay where they were.
            std::vector<uint8_t> swapped = bars;
            std::swap(swapped[1], swapped[2]);
            EXPECT_EQ(sources ? user.m_sourceBar : user.m_destinationBar, swapped);
        }
    }
}

namespace {

// The rows past the tables a change may reach ("near": the first rows past the five of each table), and ranges of
// several records: what the randomized test below adds to the census document.
void AddNearAndRanges(CDaventorDoc& doc)
{
    constexpr int kNear = 5;
    const float generation = doc.GetRouterVersion();
    CCrosspoint near(1);
    near.SetDestination(kNear, generation);
    near.SetSource(kNear + 1, generation);
    doc.AddSalvo()->m_name = "NEAR";
    doc.Salvos().back()->m_crosspoints = {near.GetValue()};
    auto addMapping = [&](const std::string& name, int level, int start, int end) {
        CXpt& mapping = *doc.AddRouteMapping();
        mapping.m_level = level;
        mapping.m_destination = mapping.m_source = start;
        mapping.m_description = name + ",,,," + std::to_string(end) + "," + std::to_string(end);
        mapping.m_crosspoints = {near.GetValue()};
    };
    addMapping("NEAR", 1, kNear, kNear + 1);
    // Three records on a level of its own, so that one between its ends can leave it.
    addMapping("RANGE", 2, 0, 2);
    addMapping("OPEN", 1, 3, 40);
    CXpt& trigger = *doc.AddCrosspointMapping();
    trigger.m_destination = trigger.m_source = kNear;
    trigger.m_crosspoints = {0x00020202};
    CTieLine& tieLine = *doc.AddTieLine();
    tieLine.m_name = "NEAR";
    tieLine.m_idleSource = kNear;
    CScheduleEvent& event = *doc.AddScheduleEvent();
    event.m_eventType = 1;
    event.m_destination = event.m_source = kNear;
    event.m_hours = 14;
    CScUser& user = *doc.AddScUser();
    user.m_name = "NEAR";
    user.m_sourceBar[kNear] = user.m_destinationBar[kNear + 1] = 1;
    CScPort& port = *doc.AddScPort();
    port.m_name = "NEARP";
    port.SetLine("UMDS,TSLUMD,3");
    port.m_settingsLines = {"UMD1=3,88,[1,0,6,1],[4,0,7,1],<1,6,0,7>", "RefreshStart=1", "RefreshEnd=3"};
    CScPort& open = *doc.AddScPort();
    open.m_name = "OPENP";
    open.m_settingsLines = {"RefreshStart=3", "RefreshEnd=7"};
    doc.Destinations()[0]->m_routeBars[3] = {kNear + 1};
    for (const auto& record : doc.SpecialInterfaceList())
        if (auto* pins = dynamic_cast<CParallelPort*>(record.get()))
            pins->m_pinMap[0][3] = pins->m_pinMap[1][3] = kNear;
    for (const auto& p : doc.Panels()) {
        if (p->name == "PELWIN") {
            p->keyType[5] = 32;
            p->keyValue2[5] = kNear;
            p->keyType[6] = 34;
            p->keyValue2[6] = kNear;
        }
        if (p->name == "PNONE") {
            p->sourceScrollMin = p->destinationScrollMin = 1;
            p->sourceScrollMax = p->destinationScrollMax = 3;
        }
    }
    // Step ranges whose end lies past the tables, as a trigger range's may.
    CPanel& openSteps = editors_test::AddPanelOf(doc, "POPEN", "Pelwin", panel_type::kTevrin);
    openSteps.keyCount = 44;
    openSteps.sourceScrollMin = openSteps.destinationScrollMin = 3;
    openSteps.sourceScrollMax = openSteps.destinationScrollMax = 40;
}

// What names no row: every near number past its table (how many a holder has, none of them a row).
std::vector<std::string> NearNamingRows(const CDaventorDoc& doc)
{
    const int sources = static_cast<int>(doc.Sources().size());
    const int destinations = static_cast<int>(doc.Destinations().size());
    const float generation = doc.GetRouterVersion();
    std::vector<std::string> wrong;
    auto past = [&](const std::string& what, int n, bool source) {
        if (n < (source ? sources : destinations)) wrong.push_back(what + " " + std::to_string(n));
    };
    auto word = [&](const std::string& what, uint32_t value) {
        past(what + " destination", CCrosspoint(value).GetDestination(generation), false);
        past(what + " source", CCrosspoint(value).GetSource(generation), true);
    };
    for (const auto& salvo : doc.Salvos())
        if (salvo->m_name == "NEAR") word("salvo", salvo->m_crosspoints.at(0));
    for (const auto& mapping : doc.RouteMappings()) {
        std::string name;
        int sourceEnd = -1, destinationEnd = -1;
        util::ParseNameWithNumberPair(mapping->m_description, name, sourceEnd, destinationEnd);
        if (name == "NEAR") {
            past("trigger", mapping->m_destination & 0xFFFF, false);
            past("trigger", mapping->m_source & 0xFFFF, true);
            past("trigger end", destinationEnd, false);
            past("trigger end", sourceEnd, true);
        }
        if (name == "NEAR" || name == "RANGE" || name == "OPEN") word("mapping " + name, mapping->m_crosspoints.at(0));
    }
    for (const auto& mapping : doc.CrosspointMappings())
        if (mapping->m_crosspoints == std::vector<uint32_t>{0x00020202}) {
            past("crosspoint mapping", mapping->m_destination, false);
            past("crosspoint mapping", mapping->m_source, true);
        }
    for (const auto& tieLine : doc.TieLines())
        if (tieLine->m_name == "NEAR") past("tie-line", tieLine->m_idleSource, true);
    for (const auto& event : doc.ScheduleEvents())
        if (event->m_hours == 14) {
            past("event", event->m_destination, false);
            past("event", event->m_source, true);
        }
    for (const auto& user : doc.ScUsers())
        if (user->m_name == "NEAR")
            for (int r = 0; r < 20; ++r) {
                if (user->m_sourceBar[static_cast<size_t>(r)]) past("source bar", r, true);
                if (user->m_destinationBar[static_cast<size_t>(r)]) past("destination bar", r, false);
            }
    for (const auto& port : doc.ScPorts())
        if (port->m_name == "NEARP") {
            controller::UmdDefinitionList umds(false);
            for (const std::string& line : port->m_settingsLines)
                umds.ParseLine(line);
            const controller::UmdDefinition& umd = umds.Definitions().at(0);
            past("UMD display", umd.left.index, false);
            past("UMD display", umd.right.index, true);
            past("UMD tally", umd.tallies[0].mainDestination, false);
        }
    for (const uint16_t bar : doc.Destinations()[0]->m_routeBars[3])
        if (bar != 0) past("route bar", bar - 1, true);
    for (const auto& record : doc.SpecialInterfaceList())
        if (const auto* port = dynamic_cast<const CParallelPort*>(record.get())) {
            past("parallel source pin", port->m_pinMap[0][3], true);
            past("parallel destination pin", port->m_pinMap[1][3], false);
        }
    for (const auto& p : doc.Panels())
        if (p->name == "PELWIN") {
            if (p->keyType[5] == 32) past("classic source key", p->keyValue2[5], true);
            if (p->keyType[6] == 34) past("classic destination key", p->keyValue2[6], false);
        }
    return wrong;
}

// The records a range covers, by name, and whether it ends above its start; an end past the table runs to its end.
struct Covered
{
    std::set<std::string> names;
    bool inverted = false;
    bool whole = false;  // the refresh range's whole table
    std::string subject; // its holder in the question
};

template <class Record>
Covered Cover(const std::vector<std::unique_ptr<Record>>& rows, int start, int end, bool whole = false)
{
    Covered c;
    c.whole = whole;
    const int count = static_cast<int>(rows.size());
    if (end >= count) end = count - 1;
    c.inverted = start > end && start < count;
    for (int r = std::max(start, 0); r <= end; ++r)
        c.names.insert(rows[static_cast<size_t>(r)]->m_name);
    return c;
}

// Every range of several rows the document holds, by name.
std::map<std::string, Covered> Ranges(const CDaventorDoc& doc)
{
    std::map<std::string, Covered> ranges;
    for (const auto& mapping : doc.RouteMappings()) {
        std::string name;
        int sourceEnd = -1, destinationEnd = -1;
        util::ParseNameWithNumberPair(mapping->m_description, name, sourceEnd, destinationEnd);
        if (name != "RANGE" && name != "OPEN") continue;
        const std::string subject = "Special route mapping " + name;
        ranges["trigger " + name + " destinations"] =
            Cover(doc.Destinations(), mapping->m_destination & 0xFFFF, destinationEnd);
        ranges["trigger " + name + " sources"] = Cover(doc.Sources(), mapping->m_source & 0xFFFF, sourceEnd);
        ranges["trigger " + name + " destinations"].subject = ranges["trigger " + name + " sources"].subject = subject;
    }
    for (const auto& p : doc.Panels())
        if (p->name == "PNONE" || p->name == "POPEN") {
            const std::string key = p->name == "PNONE" ? "step range " : "open step range ";
            ranges[key + "destinations"] = Cover(doc.Destinations(), p->destinationScrollMin, p->destinationScrollMax);
            ranges[key + "sources"] = Cover(doc.Sources(), p->sourceScrollMin, p->sourceScrollMax);
            ranges[key + "destinations"].subject = ranges[key + "sources"].subject = "Panel " + p->name;
        }
    for (const auto& port : doc.ScPorts()) {
        if (port->m_name != "NEARP" && port->m_name != "OPENP" && port->m_name != "FAR2") continue;
        int start = 0, end = 9999;
        for (const std::string& line : port->m_settingsLines) {
            if (line.rfind("RefreshStart=", 0) == 0) start = std::stoi(line.substr(13));
            if (line.rfind("RefreshEnd=", 0) == 0) end = std::stoi(line.substr(11));
        }
        Covered& range = ranges["refresh range " + port->m_name];
        range = Cover(doc.Destinations(), start, end, start == 0 && end == 9999);
        range.subject = "Refresh range of port " + port->m_name;
    }
    return ranges;
}

// The question's subject of each holder ControllerSideNamed and PanelSideNamed name; empty: not counted.
std::string SubjectOf(const std::string& key)
{
    static const std::pair<const char*, const char*> subjects[] = {
        {"c:barred", "User group OPS"},
        {"c:event", "Schedule event"},
        {"c:tie-line", "Tie-line"},
        {"c:crosspoint mapping", "Crosspoint mapping"},
        {"c:UMD", "Port "},
        {"c:tally", "Port "},
        {"c:refresh range", "Refresh range of port"},
        {"c:group", "Destination group"},
        {"c:route bars", "Route bars"},
        {"c:salvo", "Salvo SALVO"},
        {"c:special route mapping", "Special route mapping SRM"},
        {"p:E-series joystick", "Panel EMORV"},
        {"p:E-series", "Panel ELCD"},
        {"p:display window", "Panel EMORV"},
        {"p:preview bus", "Panel EMORV"},
        {"p:Morvel", "Panel MORVEL"},
        {"p:QuillanA", "Serial panel interface QUILL"},
        {"p:local panel", "Local panel of RTR-1"},
        {"p:BrenikA", "Panel BRENA"},
        {"p:parallel", "Parallel interface"},
        {"p:tally", "Tally router"},
        {"p:source tally", "Tally router"},
        {"p:expander", "Expander EXP"},
        {"p:status display window", "Status display STATUS"},
        {"p:status display step", ""},
        {"p:", "Panel PELWIN"},
    };
    for (const auto& [prefix, subject] : subjects)
        if (key.rfind(prefix, 0) == 0) return subject;
    return "";
}

// Answers the editors' boxes as a step asks: the route status warnings Yes, the remap question as given, the question
// about the references Cancel the first `cancels` times and then OK; it keeps the last question and fails on any other
// box.
class StepPrompter final : public fw::Prompter
{
public:
    StepPrompter() : m_previous(fw::SetPrompter(this)) {}
    ~StepPrompter() override { fw::SetPrompter(m_previous); }
    StepPrompter(const StepPrompter&) = delete;
    StepPrompter& operator=(const StepPrompter&) = delete;
    fw::Answer remap = fw::Answer::Yes;
    int cancels = 0;
    int asked = 0; // the question about the references
    int boxes = 0; // every box
    std::string question;
    fw::Answer Ask(const std::string& text, fw::Buttons, fw::Icon) override
    {
        ++boxes;
        if (text.find("route status") != std::string::npos) return fw::Answer::Yes;
        if (text.find("re-ordered") != std::string::npos) return remap;
        if (text.rfind("These ", 0) == 0) {
            question = text;
            return ++asked <= cancels ? fw::Answer::Cancel : fw::Answer::Ok;
        }
        ADD_FAILURE() << "an unexpected box: " << text;
        return fw::Answer::Cancel;
    }

private:
    fw::Prompter* m_previous;
};

std::map<std::string, std::string> AllNamed(const CDaventorDoc& doc)
{
    std::map<std::string, std::string> named;
    for (const auto& [key, name] : ControllerSideNamed(doc))
        named["c:" + key] = name;
    for (const auto& [key, name] : PanelSideNamed(doc))
        named["p:" + key] = name;
    return named;
}

// The editor of either table, opened on the document.
std::unique_ptr<TableEditorBase> OpenEditor(CDaventorDoc& doc, bool sources)
{
    std::unique_ptr<TableEditorBase> editor;
    if (sources)
        editor = std::make_unique<SourceTableEditor>(doc);
    else
        editor = std::make_unique<DestinationTableEditor>(doc);
    editor->Open();
    return editor;
}

// The trigger range RANGE put on three records next to each other in both tables before a step, wherever the steps
// before left it (or made again when it went with its records), so that one between its ends can leave it.
void ArmTriggerRange(CDaventorDoc& doc, std::mt19937& random)
{
    CXpt* range = nullptr;
    for (const auto& mapping : doc.RouteMappings())
        if (mapping->m_description.rfind("RANGE,", 0) == 0) range = mapping.get();
    const int sources = static_cast<int>(doc.Sources().size());
    const int destinations = static_cast<int>(doc.Destinations().size());
    if (!range) {
        range = doc.AddRouteMapping();
        range->m_level = 2;
        // A crosspoint just past the tables, as the near numbers are.
        CCrosspoint past(1);
        past.SetDestination(destinations, doc.GetRouterVersion());
        past.SetSource(sources, doc.GetRouterVersion());
        range->m_crosspoints = {past.GetValue()};
    }
    const int start = static_cast<int>(random() % static_cast<unsigned>(std::min(sources, destinations) - 2));
    range->m_destination = range->m_source = start;
    range->m_description = "RANGE,,,," + std::to_string(start + 2) + "," + std::to_string(start + 2);
}

// The salvo side of the census: the salvos S-A, S-B and S-C after SALVO, FAR and NEAR (which the salvo list's changes
// keep, as the tables' checks look for them), and one holder of each kind that names a salvo by its number in the list:
// the salvo to fire, schedule salvo events, a classic "Salvo Key" (PELWIN, the salvo in the second value), an E-series
// "System Salvo" key (ELCD, the salvo in the low byte of a value whose other bits stay) and a parallel interface port
// in "16 Salvos" mode. ArmSalvoHolders puts each on a salvo, on its none value and on the number just past the list.
constexpr int kKeptSalvos = 3;
constexpr int kClassicSalvoKey = 35;
constexpr int kESalvoKey = 20;
constexpr int kESalvoOtherBits = 0x300;
constexpr size_t kClassicSalvoSlot = 10, kESalvoSlot = 9;
constexpr size_t kSalvoPort = 2, kSalvoPin = 4;
constexpr int kSalvoOnHours = 20, kSalvoPastHours = 21;

void AddSalvoHolders(CDaventorDoc& doc)
{
    for (const char* name : {"S-A", "S-B", "S-C"})
        doc.AddSalvo()->m_name = name;
    for (const auto& record : doc.SpecialInterfaceList())
        if (auto* port = dynamic_cast<CParallelPort*>(record.get())) port->m_portKeyType[kSalvoPort] = 19;
}

CPanel& PanelNamed(const CDaventorDoc& doc, const std::string& name)
{
    for (const auto& p : doc.Panels())
        if (p->name == name) return *p;
    throw std::runtime_error("no panel " + name);
}

std::array<int32_t, 16>& SalvoPins(const CDaventorDoc& doc)
{
    for (const auto& record : doc.SpecialInterfaceList())
        if (auto* port = dynamic_cast<CParallelPort*>(record.get())) return port->m_pinMap[kSalvoPort];
    throw std::runtime_error("no parallel interface");
}

CScheduleEvent* EventAt(const CDaventorDoc& doc, int hours)
{
    for (const auto& event : doc.ScheduleEvents())
        if (event->m_hours == hours) return event.get();
    return nullptr;
}

void ArmSalvoHolders(CDaventorDoc& doc, std::mt19937& random)
{
    const int count = static_cast<int>(doc.Salvos().size());
    // A salvo the list may delete, where there is one.
    auto salvo = [&] {
        return count > kKeptSalvos
                   ? kKeptSalvos + static_cast<int>(random() % static_cast<unsigned>(count - kKeptSalvos))
                   : 0;
    };
    const int fire = static_cast<int>(random() % 3);
    doc.SetSalvoToFire(fire == 0 ? salvo() + 1 : fire == 1 ? 0 : count + 1);
    for (const int hours : {kSalvoOnHours, kSalvoPastHours}) {
        CScheduleEvent* event = EventAt(doc, hours);
        if (!event) {
            event = doc.AddScheduleEvent();
            event->m_hours = hours;
        }
        event->m_salvo = hours == kSalvoOnHours ? salvo() : count;
    }
    CPanel& classic = PanelNamed(doc, "PELWIN");
    classic.keyType[kClassicSalvoSlot] = classic.keyType[kClassicSalvoSlot + 1] = kClassicSalvoKey;
    classic.keyValue2[kClassicSalvoSlot] = salvo();
    classic.keyValue2[kClassicSalvoSlot + 1] = count;
    classic.keyType[kClassicSalvoSlot + 2] = 0; // no key
    classic.keyValue2[kClassicSalvoSlot + 2] = 1;
    CPanel& eSeries = PanelNamed(doc, "ELCD");
    eSeries.keyType[kESalvoSlot] = eSeries.keyType[kESalvoSlot + 1] = kESalvoKey;
    eSeries.keyValue[kESalvoSlot] = kESalvoOtherBits | salvo();
    eSeries.keyValue[kESalvoSlot + 1] = kESalvoOtherBits | count;
    eSeries.keyType[kESalvoSlot + 2] = 0;
    eSeries.keyValue[kESalvoSlot + 2] = kESalvoOtherBits | 1;
    std::array<int32_t, 16>& pins = SalvoPins(doc);
    pins[kSalvoPin] = salvo();
    pins[kSalvoPin + 1] = count;
    pins[kSalvoPin + 2] = -1;     // "-0-"
    pins[kSalvoPin + 3] = 0xFFFF; // "-0-" as the file gives it back
}

// What each holder of a salvo number names, by the salvo's name ("-" for none or gone, "past N" for a number N past the
// list), and the exact values of those on their none values ("none ...").
std::map<std::string, std::string> SalvoSideNamed(const CDaventorDoc& doc)
{
    const int count = static_cast<int>(doc.Salvos().size());
    auto name = [&](int n) {
        return n < 0        ? std::string("-")
               : n >= count ? "past " + std::to_string(n)
                            : doc.Salvos()[static_cast<size_t>(n)]->m_name;
    };
    auto raw = [](std::initializer_list<int> values) {
        std::string text = "none";
        for (const int v : values)
            text += " " + std::to_string(v);
        return text;
    };
    std::map<std::string, std::string> named;
    named["salvo to fire"] = name(doc.GetSalvoToFire() - 1);
    for (const int hours : {kSalvoOnHours, kSalvoPastHours}) {
        const CScheduleEvent* event = EventAt(doc, hours);
        named[hours == kSalvoOnHours ? "event on a salvo" : "event past the list"] =
            event && event->m_eventType == 0 ? name(event->m_salvo) : std::string("-");
    }
    const CPanel& classic = PanelNamed(doc, "PELWIN");
    for (size_t k = 0; k < 2; ++k)
        named[k == 0 ? "classic key on a salvo" : "classic key past the list"] =
            classic.keyType[kClassicSalvoSlot + k] == kClassicSalvoKey ? name(classic.keyValue2[kClassicSalvoSlot + k])
                                                                       : std::string("-");
    named["classic key none"] = raw({classic.keyType[kClassicSalvoSlot + 2], classic.keyValue2[kClassicSalvoSlot + 2]});
    const CPanel& eSeries = PanelNamed(doc, "ELCD");
    for (size_t k = 0; k < 2; ++k) {
        const int value = eSeries.keyValue[kESalvoSlot + k];
        named[k == 0 ? "E-series key on a salvo" : "E-series key past the list"] =
            eSeries.keyType[kESalvoSlot + k] == kESalvoKey ? name(value & 0xFF) + " " + std::to_string(value >> 8)
                                                           : std::string("-");
    }
    named["E-series key none"] = raw({eSeries.keyType[kESalvoSlot + 2], eSeries.keyValue[kESalvoSlot + 2]});
    const std::array<int32_t, 16>& pins = SalvoPins(doc);
    named["pin on a salvo"] = name(pins[kSalvoPin]);
    named["pin past the list"] = name(pins[kSalvoPin + 1]);
    named["pins none"] = raw({pins[1], pins[2], pins[kSalvoPin + 2], pins[kSalvoPin + 3]});
    return named;
}

// Whether a holder SalvoSideNamed names keeps a number past the list as it is (the salvo keys, which the key pages set
// past the list on purpose, and the salvo to fire, which the salvo list only warns about), so that it comes to name the
// salvo the list gains there; the others (a schedule event, a "16 Salvos" pin, which stores such a number as none) move
// it past the list's new end.
bool KeepsNumberPastTheList(const std::string& key)
{
    return key == "salvo to fire" || key == "classic key past the list" || key == "E-series key past the list";
}

// What a holder that named "past N ..." names when it keeps N: the salvo now at N, or still "past N".
std::string KeptPastTheList(const CDaventorDoc& doc, const std::string& before)
{
    const size_t number = std::string("past ").size();
    const size_t end = before.find(' ', number);
    const int n = std::stoi(before.substr(number, end - number));
    const std::string rest = end == std::string::npos ? std::string() : before.substr(end);
    return (n < static_cast<int>(doc.Salvos().size()) ? doc.Salvos()[static_cast<size_t>(n)]->m_name
                                                      : "past " + std::to_string(n)) +
           rest;
}

// The subject of the salvo question's line about a holder SalvoSideNamed names.
std::string SalvoSubject(const std::string& key)
{
    if (key == "salvo to fire") return "Salvo to fire after download";
    if (key.rfind("event", 0) == 0) return "Schedule event";
    if (key.rfind("classic", 0) == 0) return "Panel PELWIN";
    if (key.rfind("E-series", 0) == 0) return "Panel ELCD";
    return "Parallel interface HARN-1";
}

std::vector<std::string> SalvoNames(const CDaventorDoc& doc)
{
    std::vector<std::string> names;
    for (const auto& salvo : doc.Salvos())
        names.push_back(salvo->m_name);
    return names;
}

} // namespace

// Random inserts, deletes and moves on both tables through their editors, answered Yes, No or with "Allow Panel Remap"
// off, over the census document with its none values, numbers just past the tables and ranges of several records:
// after every OK each reference names the record it named or its holder is named in the question (the panels' side,
// keeping its numbers, is named there too), what named no row names none (the far values stay exactly as they were,
// the near ones stay past their tables as they grow), and every range covers only records it covered and the rows
// inserted since, never ending above its start, and is named in the question when it no longer covers a record it
// covered. Between them, random additions, copies and deletions in the System Salvos window, whose question is answered
// Cancel (which changes no byte of the document) or OK, over one holder of each kind on a salvo, on its none value and
// on the number just past the list: each names the same salvo afterwards or is named in the question and names none, a
// none value stays, a salvo key or the salvo to fire past the list keeps its number (naming the salvo the list gains
// there) while an event or a pin past it names none, rows appended alone ask nothing, and no row reference changes.
TEST(RowCensus, RandomChangesKeepEveryReference)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        // The salvo list's changes draw from a sequence of their own, so that the tables' changes stay the seed's.
        std::mt19937 salvoRandom(seed + 100);
        std::mt19937 rangeRandom(seed + 200);
        daventor_test::ProfileSandbox profile;
        CDaventorDoc doc;
        MakeCensus(doc, 2);
        AddNones(doc, 2);
        AddNearAndRanges(doc);
        AddSalvoHolders(doc);
        auto nones = Nones(doc);
        int inserted = 0, salvosMade = 0;
        for (int step = 0; step < 60; ++step) {
            const bool sources = random() % 2 == 0;
            const int mode = static_cast<int>(random() % 3); // Yes, No, remap off
            std::ostringstream trace;
            trace << "seed " << seed << ", step " << step << ": " << (sources ? "sources" : "destinations") << ", "
                  << (mode == 0   ? "Yes"
                      : mode == 1 ? "No"
                                  : "remap off");
            profile.WriteProfile(std::string("[Default]\nAllow Panel Remap=") + (mode == 2 ? "0" : "1") +
                                 "\nLock Name Changes=0\n");
            ArmTriggerRange(doc, rangeRandom);
            const auto named = AllNamed(doc);
            const auto ranges = Ranges(doc);
            const auto salvoSide = SalvoSideNamed(doc);
            std::set<std::string> before;
            for (const auto& row : doc.Sources())
                before.insert(row->m_name);
            for (const auto& row : doc.Destinations())
                before.insert(row->m_name);

            {
                StepPrompter prompts;
                prompts.remap = mode == 0 ? fw::Answer::Yes : fw::Answer::No;
                std::unique_ptr<TableEditorBase> editor = OpenEditor(doc, sources);
                const int edits = 1 + static_cast<int>(random() % 3);
                // Now and then rows are only added after the last one.
                const bool appendOnly = random() % 5 == 0;
                for (int e = 0; e < edits; ++e) {
                    const int rows = editor->RowCount();
                    if (appendOnly) {
                        if (rows < 10) {
                            editor->AddRows({"N" + std::to_string(++inserted), 1, Numbering::FirstFree, {1}}, rows,
                                            nullptr);
                            trace << ", append";
                        }
                        continue;
                    }
                    const int row = static_cast<int>(random() % static_cast<unsigned>(rows));
                    const int what = static_cast<int>(random() % 5);
                    if (what == 0 && rows < 10) {
                        const int at = static_cast<int>(random() % static_cast<unsigned>(rows + 1));
                        editor->AddRows({"N" + std::to_string(++inserted), 1, Numbering::FirstFree, {1}}, at, nullptr);
                        trace << ", insert at " << at;
                    } else if (what == 1 && rows > 3) {
                        editor->Delete(row);
                        trace << ", delete " << row;
                    } else if (what == 2) {
                        editor->MoveUp(row);
                        trace << ", up " << row;
                    } else if (what == 3) {
                        editor->MoveDown(row);
                        trace << ", down " << row;
                    } else {
                        // A row moved down by several places, as a user moves one to where it belongs.
                        for (int r = row; r < std::min(row + 3, rows - 1); ++r)
                            editor->MoveDown(r);
                        trace << ", down " << row << " by up to 3";
                    }
                }
                SCOPED_TRACE(trace.str());
                ASSERT_EQ(editor->RemapAfterReorder(), 1);
                editor->Commit();
                editor.reset();
                if (appendOnly) {
                    EXPECT_EQ(prompts.boxes, 0) << "rows only added ask nothing:\n" << prompts.question;
                }

                std::set<std::string> added;
                for (const auto& row : doc.Sources())
                    if (!before.count(row->m_name)) added.insert(row->m_name);
                for (const auto& row : doc.Destinations())
                    if (!before.count(row->m_name)) added.insert(row->m_name);
                std::set<std::string> gone = before;
                for (const auto& row : doc.Sources())
                    gone.erase(row->m_name);
                for (const auto& row : doc.Destinations())
                    gone.erase(row->m_name);
                const bool truncated = prompts.question.find("  and ") != std::string::npos &&
                                       prompts.question.find(" more\n") != std::string::npos;
                const auto after = AllNamed(doc);
                for (const auto& [key, name] : named) {
                    if (after.at(key) == name) continue;
                    // Route bars hang on their destination's record and go with it, unasked.
                    if (key == "c:route bars" && gone.count("MON-5") > 0) continue;
                    const std::string subject = SubjectOf(key);
                    // A Tremmet's image block keeps its numbers unless the panels follow, and is not counted.
                    if (subject.empty() && (mode != 0 || std::any_of(gone.begin(), gone.end(), [&](const auto& g) {
                                                return name.find(g) != std::string::npos;
                                            })))
                        continue;
                    EXPECT_TRUE(!subject.empty() &&
                                (truncated || prompts.question.find("  " + subject) != std::string::npos))
                        << key << ": " << name << " became " << after.at(key) << ", and the question was\n"
                        << prompts.question;
                }
                // The far values stay as they were; those hung on a destination go with it, a crosspoint mapping goes
                // with its trigger destination, and the open refresh range is checked as a range below.
                const auto nonesAfter = Nones(doc);
                for (const auto& [key, value] : std::map<std::string, std::string>(nones)) {
                    const size_t of = key.rfind(" of ");
                    if (of != std::string::npos && key.rfind("port", 0) != 0 && gone.count(key.substr(of + 4))) {
                        nones.erase(key);
                        continue;
                    }
                    if (key == "port FAR2") continue;
                    if (key == "crosspoint mappings" && nonesAfter.count(key) &&
                        value.find(nonesAfter.at(key)) != std::string::npos) {
                        nones[key] = nonesAfter.at(key);
                        continue;
                    }
                    EXPECT_EQ(nonesAfter.count(key) ? nonesAfter.at(key) : "(none)", value) << key;
                }
                EXPECT_EQ(NearNamingRows(doc), std::vector<std::string>{});
                // Salvo numbers name no row.
                EXPECT_EQ(SalvoSideNamed(doc), salvoSide);
                const auto rangesAfter = Ranges(doc);
                for (const auto& [key, range] : ranges) {
                    const auto it = rangesAfter.find(key);
                    if (it == rangesAfter.end()) continue; // the mapping went with its trigger records
                    const Covered& now = it->second;
                    EXPECT_FALSE(now.inverted) << key;
                    const bool stepRange = key.find("step range") != std::string::npos;
                    const bool inQuestion =
                        truncated || prompts.question.find("  " + range.subject) != std::string::npos;
                    // A range that follows its records and no longer covers one of them that stays is named in the
                    // question (the panels' ranges follow theirs on Yes).
                    std::string left;
                    for (const std::string& name : range.names)
                        if (!gone.count(name) && !now.names.count(name)) left += " " + name;
                    if (!left.empty() && !now.whole && (!stepRange || mode == 0)) {
                        EXPECT_TRUE(inQuestion) << key << " no longer covers" << left << ", and the question was\n"
                                                << prompts.question;
                    }
                    // A panel that keeps its numbers is named in the question when they name other rows, a step
                    // range whose end lies past the table included.
                    if (mode != 0 && stepRange && inQuestion) continue;
                    // A step range none of whose records stays takes the table's first row, and the question says so.
                    if (stepRange && !range.names.empty() &&
                        std::all_of(range.names.begin(), range.names.end(),
                                    [&](const std::string& name) { return gone.count(name) > 0; })) {
                        EXPECT_TRUE(inQuestion) << key;
                        continue;
                    }
                    // The whole table when none of its records stays; with some staying it may come to cover the
                    // whole table only as the rows it covered (and rows inserted among them), checked below.
                    if (now.whole && !range.whole &&
                        std::none_of(range.names.begin(), range.names.end(),
                                     [&](const std::string& name) { return now.names.count(name) > 0; }))
                        continue;
                    for (const std::string& name : now.names)
                        EXPECT_TRUE(range.names.count(name) > 0 || added.count(name) > 0)
                            << key << " now covers " << name << ", which it did not cover (it covered"
                            << std::accumulate(range.names.begin(), range.names.end(), std::string(),
                                               [](std::string text, const std::string& n) { return text + " " + n; })
                            << ")";
                }
            }
            if (HasFailure()) return;
            if (salvoRandom() % 2 != 0) continue;

            // The salvo list, through the System Salvos window's editor.
            ArmSalvoHolders(doc, salvoRandom);
            const auto salvosNamed = SalvoSideNamed(doc);
            const auto rowsNamed = AllNamed(doc);
            const auto rowNones = Nones(doc);
            const std::vector<std::string> listBefore = SalvoNames(doc);
            const std::vector<uint8_t> bytesBefore = doc.StoreToBytes();
            StepPrompter prompts;
            prompts.cancels = static_cast<int>(salvoRandom() % 2);
            SalvoListEditor list(doc);
            std::ostringstream salvoTrace;
            salvoTrace << "seed " << seed << ", step " << step << ": salvos";
            const int edits = 1 + static_cast<int>(salvoRandom() % 3);
            for (int e = 0; e < edits; ++e) {
                const int rows = list.RowCount();
                const int what = static_cast<int>(salvoRandom() % 3);
                // A salvo past those the tables' checks look for.
                const int row =
                    rows > kKeptSalvos
                        ? kKeptSalvos + static_cast<int>(salvoRandom() % static_cast<unsigned>(rows - kKeptSalvos))
                        : -1;
                if (what == 0 && rows < 10) {
                    auto salvo = std::make_unique<CSalvo>();
                    salvo->m_name = "A" + std::to_string(++salvosMade);
                    list.AppendNew(std::move(salvo));
                    salvoTrace << ", new";
                } else if (what == 1 && rows < 10 && row >= 0) {
                    // The copy keeps its name until the user gives it one; it is given one here, so that each salvo
                    // is known by its name.
                    const int copy = list.Copy(row);
                    list.Salvo(copy).m_name = "C" + std::to_string(++salvosMade);
                    list.EditAccepted(true);
                    salvoTrace << ", copy " << row;
                } else if (row >= 0) {
                    list.Delete(row);
                    salvoTrace << ", delete " << row;
                }
            }
            SCOPED_TRACE(salvoTrace.str());
            if (!list.Commit()) {
                EXPECT_EQ(prompts.asked, 1);
                EXPECT_TRUE(doc.StoreToBytes() == bytesBefore) << "Cancel changes nothing";
                ASSERT_TRUE(list.Commit());
            }
            std::set<std::string> deleted(listBefore.begin(), listBefore.end());
            for (const std::string& name : SalvoNames(doc))
                deleted.erase(name);
            if (deleted.empty()) {
                EXPECT_EQ(prompts.asked, 0) << "salvos only added ask nothing:\n" << prompts.question;
            }
            const auto salvosAfter = SalvoSideNamed(doc);
            for (const auto& [key, name] : salvosNamed) {
                const std::string& now = salvosAfter.at(key);
                if (name.rfind("past ", 0) == 0) {
                    // A number past the list: kept by a key and the salvo to fire, to name the salvo made there;
                    // past the new end by the others, naming none.
                    if (KeepsNumberPastTheList(key))
                        EXPECT_EQ(now, KeptPastTheList(doc, name)) << key;
                    else
                        EXPECT_EQ(now.rfind("past ", 0), 0u) << key << " named no salvo and now names " << now;
                    continue;
                }
                if (now == name) continue;
                const bool onSalvo = name != "-" && name.rfind("none", 0) != 0;
                EXPECT_TRUE(onSalvo) << key << " named no salvo (" << name << ") and now names " << now;
                if (!onSalvo) continue;
                EXPECT_TRUE(deleted.count(name.substr(0, name.find(' '))) > 0 && now == "-" &&
                            prompts.question.find("  " + SalvoSubject(key)) != std::string::npos)
                    << key << ": " << name << " became " << now << ", and the question was\n"
                    << prompts.question;
            }
            // The salvo list names no row.
            EXPECT_EQ(AllNamed(doc), rowsNamed);
            EXPECT_EQ(Nones(doc), rowNones);
            if (HasFailure()) return;
        }
    }
}

// Rows added after the last one change no reference and ask nothing, but what named no row must not come to name
// the rows the table gains: the numbers just past each table move past its new end.
TEST(RowCensus, RowsAddedAtTheEndAreNamedByNothing)
{
    for (const bool sources : {true, false}) {
        SCOPED_TRACE(sources ? "sources" : "destinations");
        daventor_test::ProfileSandbox profile;
        profile.WriteProfile("[Default]\nAllow Panel Remap=1\nLock Name Changes=0\n");
        CDaventorDoc doc;
        MakeCensus(doc, 2);
        AddNones(doc, 2);
        AddNearAndRanges(doc);
        const auto named = AllNamed(doc);
        daventor_test::ScriptedPrompter prompts; // nothing is asked
        std::unique_ptr<TableEditorBase> editor = OpenEditor(doc, sources);
        editor->AddRows({"ADDED", 3, Numbering::FirstFree, {1}}, editor->RowCount(), nullptr);
        ASSERT_EQ(editor->RemapAfterReorder(), 1);
        editor->Commit();
        EXPECT_EQ(NearNamingRows(doc), std::vector<std::string>{});
        EXPECT_EQ(AllNamed(doc), named);
    }
}

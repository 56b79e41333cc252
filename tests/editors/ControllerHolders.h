#pragma once
// A document with CAM-1..CAM-5 and MON-1..MON-5 and one of every reference the document keeps for the controller on
// one source row and one destination row, and what each of them names, by name, for the table-change tests.

#include "controller/DestinationGroups.h"
#include "controller/UmdDefinitions.h"
#include "editors/EditorFixture.h"
#include "model/DaventorDoc.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace controller_holders {

// The holders on row `row` of both tables: a user group's bars, a route event, a tie-line's idle source, a
// crosspoint mapping, a UMD port's displays, tally and check list, a port's refresh range on the row,
// a destination group (head the row above, member the row, idle source the row) and route bars of MON-5 on an
// enabled and a disabled level.
inline void Make(model::CDaventorDoc& doc, int row)
{
    using namespace model;
    editors_test::MakeLevels(doc);
    for (int i = 0; i < 5; ++i) {
        editors_test::AddRow(doc, doc.Sources(), "CAM-" + std::to_string(i + 1), i + 1);
        editors_test::AddRow(doc, doc.Destinations(), "MON-" + std::to_string(i + 1), i + 1);
    }
    const std::string n = std::to_string(row + 1);
    CScUser& group = *doc.AddScUser();
    group.m_name = "OPS";
    group.m_flags = CScUser::kFlagGroup;
    group.m_sourceBar[static_cast<size_t>(row)] = 1;
    group.m_destinationBar[static_cast<size_t>(row)] = 1;
    CScheduleEvent& salvo = *doc.AddScheduleEvent(); // a salvo event names no row
    salvo.m_hours = 6;
    CScheduleEvent& event = *doc.AddScheduleEvent();
    event.m_eventType = 1;
    event.m_destination = event.m_source = row;
    event.m_levels = 1;
    event.m_hours = 12;
    CTieLine& tieLine = *doc.AddTieLine();
    tieLine.m_destinationLevel = 1;
    tieLine.m_idleSource = row;
    tieLine.m_name = "12:00";
    tieLine.m_pairCount = 1;
    tieLine.m_pairs[0] = {1, 1};
    CXpt& mapping = *doc.AddCrosspointMapping();
    mapping.m_destination = mapping.m_source = row;
    mapping.m_crosspoints = {0x00010201};
    CScPort& port = *doc.AddScPort();
    port.SetLine("UMDS,TSLUMD,3");
    // Left display: MON status; right display: CAM name; a tally on MON checking MON and the last row; a spare
    // space before a number stays as it is.
    port.m_settingsLines = {"UMD5=3,88,[1,0," + n + ",1],[4,0, " + n + ",1],<1," + n + ",0," + n + ",5>",
                            "RefreshRate=10", "RefreshStart=" + std::to_string(row),
                            "RefreshEnd=" + std::to_string(row), "Extra=" + n};
    // A group headed by the row above, with the row as its member, idling to the row's source.
    const int head = std::max(row - 1, 0) == row ? row + 1 : row - 1;
    doc.Destinations()[static_cast<size_t>(head)]->m_controllerDefinition = n + "," + n + ",0|" + n + ",";
    doc.Destinations()[static_cast<size_t>(row)]->m_controllerDefinition =
        "0," + std::to_string(head + 1) + "," + n + "|";
    CDestination& monitor = *doc.Destinations()[4];
    monitor.m_routeBars[0] = {static_cast<uint16_t>(row + 1)};
    monitor.m_routeBars[2] = {0, static_cast<uint16_t>(row + 1)}; // a level MON-5 does not have, a second bar
}

// The name of the record on a row, "?" for a number past its table.
template <class Record> std::string RowName(const std::vector<std::unique_ptr<Record>>& rows, int row)
{
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)]->m_name
                                                              : std::string("?");
}

// What each holder made above names, by name ("-" for a holder that is gone, "?" for a number past its table); other
// records beside them are not looked at.
inline std::map<std::string, std::string> Named(const model::CDaventorDoc& doc)
{
    using namespace model;
    auto source = [&](int row) { return RowName(doc.Sources(), row); };
    auto destination = [&](int row) { return RowName(doc.Destinations(), row); };
    auto barred = [](const std::vector<uint8_t>& bars, const std::function<std::string(int)>& name) {
        std::string text;
        for (size_t r = 0; r < bars.size(); ++r)
            if (bars[r]) text += (text.empty() ? "" : ",") + name(static_cast<int>(r));
        return text;
    };
    std::map<std::string, std::string> named;
    const CScUser& group = *doc.ScUsers()[0];
    named["barred source"] = barred(group.m_sourceBar, source);
    named["barred destination"] = barred(group.m_destinationBar, destination);
    named["event"] = "-";
    for (const auto& event : doc.ScheduleEvents())
        if (event->m_eventType != 0 && event->m_hours == 12)
            named["event"] = destination(event->m_destination) + "<-" + source(event->m_source);
    named["tie-line idle source"] = "-";
    for (const auto& tieLine : doc.TieLines())
        if (tieLine->m_name == "12:00") named["tie-line idle source"] = source(tieLine->m_idleSource);
    named["crosspoint mapping"] = "-";
    for (const auto& mapping : doc.CrosspointMappings())
        if (mapping->m_crosspoints == std::vector<uint32_t>{0x00010201})
            named["crosspoint mapping"] = destination(mapping->m_destination) + "<-" + source(mapping->m_source);
    controller::UmdDefinitionList umds(false);
    std::string refresh[2] = {"MON-1", "last"};
    for (const std::string& line : doc.ScPorts()[0]->m_settingsLines) {
        if (umds.ParseLine(line)) continue;
        for (int k = 0; k < 2; ++k) {
            const std::string key = k == 0 ? "RefreshStart=" : "RefreshEnd=";
            if (line.rfind(key, 0) == 0) {
                const int value = std::stoi(line.substr(key.size()));
                refresh[k] = value == 9999 ? "last" : destination(value);
            }
        }
    }
    const controller::UmdDefinition& umd = umds.Definitions().at(0);
    auto display = [&](const controller::UmdDisplay& d, bool sources) {
        if (d.type == controller::UmdDisplay::None) return std::string("none");
        return sources ? source(d.index) : destination(d.index);
    };
    named["UMD left display"] = display(umd.left, false);
    named["UMD right display"] = display(umd.right, true);
    named["tally"] = "-";
    if (umd.tallies[0].used) {
        named["tally"] = destination(umd.tallies[0].mainDestination) + " checks";
        std::vector<std::string> checked;
        for (int number : controller::ReadCheckList(umd.tallies[0].checkList, 1000))
            checked.push_back(destination(number - 1));
        std::sort(checked.begin(), checked.end());
        for (const std::string& name : checked)
            named["tally"] += " " + name;
    }
    named["refresh range"] = refresh[0] + " to " + refresh[1];
    std::vector<std::string> links;
    for (const auto& row : doc.Destinations())
        links.push_back(row->m_controllerDefinition);
    controller::DestinationGroups groups;
    groups.Read(links, static_cast<int>(doc.Sources().size()));
    named["group"] = "-";
    for (const auto& g : groups.Groups()) {
        named["group"] = destination(g.head) + " idles to " + source(g.idleSource) + ", members";
        for (int member : g.members)
            named["group"] += " " + destination(member);
    }
    named["route bars"] = "-";
    for (const auto& monitor : doc.Destinations()) {
        if (monitor->m_name != "MON-5") continue;
        named["route bars"] = "";
        for (const auto& bars : monitor->m_routeBars)
            for (uint16_t bar : bars)
                if (bar != 0) named["route bars"] += (named["route bars"].empty() ? "" : ",") + source(bar - 1);
    }
    return named;
}

} // namespace controller_holders

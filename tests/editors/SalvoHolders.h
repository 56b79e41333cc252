#pragma once
// One of every record that names a salvo by its number in the list, on THREE (the third of ONE..FIVE) and on FOUR:
// scheduler events, the salvo keys of classic panels (in the first or the second value, under a menu, on a frame's
// local panel), an E-series "System Salvo" key (the salvo in its value's low byte), a parallel interface's "16
// Salvos" keys and the salvo to fire; and what each of them names, by name, for the salvo list tests.

#include "controller/UsersFile.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace salvo_holders {

// Keys 0 and 1 on THREE and FOUR, then a key of another kind.
inline void AddKeys(model::CPanel& panel, int code, bool second)
{
    std::vector<int>& values = second ? panel.keyValue2 : panel.keyValue;
    for (int k = 0; k < 2; ++k) {
        panel.keyType[static_cast<size_t>(k)] = code;
        values[static_cast<size_t>(k)] = k + 2;
    }
    panel.keyType[2] = 0;
    values[2] = 3;
}

// The salvos ONE..FIVE (the document's others go) and their holders.
inline void Make(model::CDaventorDoc& doc)
{
    using namespace model;
    doc.RemoveAllSalvos();
    for (const char* name : {"ONE", "TWO", "THREE", "FOUR", "FIVE"})
        doc.AddSalvo()->m_name = name;
    doc.SetSalvoToFire(4);
    for (int salvo : {2, 3}) {
        CScheduleEvent& event = *doc.AddScheduleEvent();
        event.m_salvo = salvo;
        event.m_hours = salvo - 1;
    }
    CScheduleEvent& take = *doc.AddScheduleEvent(); // a route take holds no salvo
    take.m_eventType = 1;
    take.m_destination = take.m_source = 3;
    take.m_hours = 9;
    struct Classic
    {
        const char* name;
        const char* model;
        int typeCode;
        int code;
        bool second;
    };
    for (const Classic& c : {Classic{"DESK", "Kemrow", panel_type::kKemrow, 5, false},
                             Classic{"JAS", "Jastel", panel_type::kJastel, 38, true},
                             Classic{"LCD", "Tamsel", panel_type::kTamsel, 20, false}}) {
        CPanel& panel = *doc.AddPanel();
        panel.name = c.name;
        panel.model = c.model;
        panel.typeCode = c.typeCode;
        panel.keyCount = 20;
        AddKeys(panel, c.code, c.second);
    }
    CPanel& edesk = *doc.AddPanel();
    edesk.name = "EDESK";
    edesk.model = "TamselE";
    edesk.typeCode = panel_type::kTamselE;
    edesk.keyCount = 16;
    AddKeys(edesk, 20, false);
    edesk.keyValue[0] |= 0x300; // the key's other fields stay
    CFrame& router = *doc.AddFrame();
    router.m_name = "RTR-1";
    router.m_localPanelType = panel_type::kIvrel;
    router.m_localPanel.model = "Ivrel";
    AddKeys(router.m_localPanel, 5, true);
    auto port = std::make_unique<CParallelPort>();
    port->m_name = "HARN-1";
    port->m_model = "Harnick";
    for (auto& pins : port->m_pinMap)
        pins.fill(-1);
    port->m_portKeyType[1] = 19; // "16 Salvos"
    port->m_pinMap[1][0] = 2;
    port->m_pinMap[1][1] = 3;
    port->m_portKeyType[2] = 0; // "16 Sources": rows, not salvos
    port->m_pinMap[2][0] = 3;
    doc.AddSpecialInterface(std::move(port));
}

// Each holder with the name of the salvo it names ("" for none), and what else the tests watch.
inline std::map<std::string, std::string> Named(const model::CDaventorDoc& doc)
{
    using namespace model;
    std::map<std::string, std::string> named;
    auto name = [&](int salvo) {
        return salvo >= 0 && salvo < static_cast<int>(doc.Salvos().size())
                   ? doc.Salvos()[static_cast<size_t>(salvo)]->m_name
                   : std::string();
    };
    for (const auto& event : doc.ScheduleEvents())
        named["event at " + std::to_string(event->m_hours)] =
            event->m_eventType == 0 ? name(event->m_salvo) : controller::GetActionText(*event);
    std::vector<const CPanel*> panels;
    for (const auto& panel : doc.Panels())
        panels.push_back(panel.get());
    panels.push_back(&doc.Frames()[0]->m_localPanel);
    for (const CPanel* panel : panels)
        for (size_t k = 0; k < 3; ++k) {
            const bool second = panel->model == "Jastel" || panel->model == "Ivrel";
            const int value = (second ? panel->keyValue2 : panel->keyValue)[k];
            named[panel->model + " key " + std::to_string(k)] =
                panel->keyType[k] == 0 ? "unused " + std::to_string(value)
                                       : name(panel_type::IsESeries(panel->typeCode) ? value & 0xFF : value);
        }
    named["E-series key 0 other fields"] = std::to_string(doc.Panels()[3]->keyValue[0] >> 8);
    const auto& port = dynamic_cast<const CParallelPort&>(*doc.SpecialInterfaceList()[0]);
    named["parallel pin 0"] = name(port.m_pinMap[1][0]);
    named["parallel pin 1"] = name(port.m_pinMap[1][1]);
    named["parallel source pin"] = std::to_string(port.m_pinMap[2][0]);
    named["fire"] = name(doc.GetSalvoToFire() - 1);
    return named;
}

} // namespace salvo_holders

#pragma once
// A small document for the editor tests: eight levels, the first two in use with one division each (range 1 to
// 16), level 2 Complex with three divisions when asked, and a profile sandbox so the editors' settings are
// under the test's control.

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "support/ProfileSandbox.h"

#include <string>

namespace editors_test {

inline void UseLevel(model::CDaventorDoc& doc, int index, const std::string& name, int divisions, bool complex,
                     int first = 1, int last = 16)
{
    model::CLevel* level = doc.GetLevel(index);
    level->m_enabled = 1;
    level->m_name = name;
    level->m_complex = complex ? 1 : 0;
    level->m_refCount = divisions;
    for (int d = 0; d < divisions; ++d) {
        auto& ref = level->m_refs[static_cast<size_t>(d)];
        ref.firstSource = ref.firstDestination = first + 16 * d;
        ref.lastSource = ref.lastDestination = last + 16 * d;
        ref.label = static_cast<uint8_t>('a' + d);
    }
}

inline void MakeLevels(model::CDaventorDoc& doc)
{
    for (int i = 0; i < 8; ++i)
        doc.AddLevel();
    doc.SetRouterVersion(10.0f);
    UseLevel(doc, 0, "VIDEO", 1, false);
    UseLevel(doc, 1, "AUDIO", 3, true);
}

template <class Record>
Record* AddRow(model::CDaventorDoc& doc, std::vector<std::unique_ptr<Record>>& rows, const std::string& name,
               int level0Number)
{
    auto record = std::make_unique<Record>();
    record->m_name = name;
    record->m_levelEnable[0] = 1;
    if constexpr (std::is_same_v<Record, model::CDestination>)
        record->m_divisionOutputs[0].fill(level0Number);
    else
        record->m_divisionInputs[0].fill(level0Number);
    rows.push_back(std::move(record));
    (void)doc;
    return rows.back().get();
}

// A panel of a model without sub-panel default destinations, which would be counted beside what a test looks at.
inline model::CPanel& AddPanelOf(model::CDaventorDoc& doc, const char* name, const char* model, int typeCode)
{
    model::CPanel& panel = *doc.AddPanel();
    panel.name = name;
    panel.model = model;
    panel.typeCode = typeCode;
    panel.subpanelDestination.fill(-1);
    return panel;
}

// A frame's Ivrel local panel, without sub-panel default destinations.
inline model::CPanel& AddIvrelLocalPanel(model::CDaventorDoc& doc, const char* frameName)
{
    model::CFrame& frame = *doc.AddFrame();
    frame.m_name = frameName;
    frame.m_localPanelType = model::panel_type::kIvrel;
    model::CPanel& local = frame.m_localPanel;
    local.model = "Ivrel";
    local.subpanelDestination.fill(-1);
    return local;
}

} // namespace editors_test

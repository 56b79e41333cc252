/*
 * Fills the joystick page's lists of in-use levels, destinations and sources from the document,
 * copies the panel record's eight joystick mappings into the page's arrays when the dialog opens,
 * and writes them back on save. SaveToPanel does nothing until OnInitDialog has reached a panel
 * and set initialised, so a page that was never opened leaves the record as it was.
 */
#include "panels/EJoystick.h"

#include "model/DaventorDoc.h"
#include "model/Panel.h"

using namespace fw;
using namespace model;

namespace panels {

void FillLevelList(const CDaventorDoc* doc, std::vector<std::string>& names, std::vector<int>& slots)
{
    // Both outputs are cleared first, so a null document gives two empty lists, and names[k]
    // always stays paired with slots[k].
    names.clear();
    slots.clear();
    if (!doc) return;
    for (int slot = 0; slot < CDaventorDoc::kLevelCount; ++slot) {
        const CLevel* level = doc->GetLevel(slot);
        if (level && level->m_enabled != 0) {
            names.push_back(level->m_name);
            slots.push_back(slot);
        }
    }
}

int MergeLevelMask(int stored, const std::vector<int>& listedSlots, int chosen)
{
    int listed = 0;
    for (int slot : listedSlots)
        listed |= 1 << slot;
    // Example: stored 0b1011 with listed slots {0, 2} gives listed 0b0101; chosen 0b0100 then
    // yields (0b1011 & 0b1010) | 0b0100 = 0b1110. Each slot must be below the bit width of int.
    return (stored & ~listed) | (chosen & listed);
}

void CEJoystick::OnInitDialog()
{
    FillLevelList(m_doc, levelNames, levelSlots);
    destinationNames.clear();
    sourceNames.clear();
    if (m_doc) {
        for (const auto& d : m_doc->Destinations())
            destinationNames.push_back(d->m_name);
        for (const auto& s : m_doc->Sources())
            sourceNames.push_back(s->m_name);
    }
    // Without a panel, initialised stays false and SaveToPanel writes nothing back.
    if (!m_panel) return;
    for (int j = 0; j < kJoysticks; ++j) {
        mappingMode[j] = m_panel->jsMode[j];
        mappingSource[j] = m_panel->jsSrc[j];
        mappingDestination[j] = m_panel->jsDest[j];
        levelMask[j] = m_panel->jsLevel[j];
    }
    initialised = true;
}

void CEJoystick::SaveToPanel()
{
    if (!initialised || !m_panel) return;
    for (int j = 0; j < kJoysticks; ++j) {
        m_panel->jsMode[j] = mappingMode[j];
        m_panel->jsSrc[j] = mappingSource[j];
        m_panel->jsDest[j] = mappingDestination[j];
        m_panel->jsLevel[j] = levelMask[j];
    }
}

} // namespace panels

/*
 * Backs a panel's other-settings sheet. On opening, frame-use rules decide which controls are
 * shown and usable, and four bits of the panel's route-status flags plus three option-line flags
 * fill the dialog fields. Control states live in a map filled through SetControlState and read
 * through the two IsControl queries. Saving writes the flags and option lines back, keeping any
 * bit whose control is disabled, and the set-for-all action spreads the flags to every panel of
 * the document.
 */
#include "panels/OtherSettingsPage.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Panel.h"

#include <iterator>

namespace panels {

namespace {

// Evaluated once with the panel's frame use. Rows that never apply keep their controls usable.
const ControlRule kOtherSettingsRules[] = {
    {1955, kRuleHideDisable, 1, "26,29"},
    {CAdvPanProps::kStatusDisplay, kRuleShowDisable, 1, "6,26,29"},
    {CAdvPanProps::kLevelDisplay, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kShowBreakaway, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kShowTieLines, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kSrceLevels, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kTallySalvos, kRuleShowDisable, 0, ""},
    {CAdvPanProps::kDestCopy, kRuleShowDisable, 1, "6"},
    {CAdvPanProps::kLcdGroup, kRuleHideDisable | kRuleWholeGroup, 1, "26,29"},
};

} // namespace

bool CAdvPanProps::HasControl(int32_t id) const
{
    return id != 1955; // not on this page
}

void CAdvPanProps::SetControlState(int32_t id, bool visible, bool enabled, bool)
{
    m_states[id] = {visible, enabled};
}

bool CAdvPanProps::IsControlEnabled(int32_t id) const
{
    // A control no rule has set counts as enabled, and IsControlVisible below treats visibility
    // the same way.
    auto it = m_states.find(id);
    return it == m_states.end() || it->second.second;
}

bool CAdvPanProps::IsControlVisible(int32_t id) const
{
    auto it = m_states.find(id);
    return it == m_states.end() || it->second.first;
}

void CAdvPanProps::OnInitDialog()
{
    // Without a panel, initialised stays false and SaveToPanel does nothing.
    if (!m_panel) return;
    initialised = true;
    // Cleared first so that states from an earlier opening do not outlive the rules applied now.
    m_states.clear();
    m_rules.Apply(this, m_panel->frameUse, kOtherSettingsRules, static_cast<int>(std::size(kOtherSettingsRules)));
    const int flags = m_panel->routeStatusFlags;
    // Bits 0 to 3 hold status display, level display, tie lines and breakaway: flags 10 give 0, 1,
    // 0 and 1 when all are enabled. A disabled status or level choice reads -1, and the other two
    // read 0.
    statusDisplay = IsControlEnabled(kStatusDisplay) ? (flags & 1) : -1;
    levelDisplay = IsControlEnabled(kLevelDisplay) ? ((flags >> 1) & 1) : -1;
    showTieLines = IsControlEnabled(kShowTieLines) ? ((flags >> 2) & 1) : 0;
    showBreakaway = IsControlEnabled(kShowBreakaway) ? ((flags >> 3) & 1) : 0;

    m_lines = CKeyValueLines();
    m_lines.CopyFrom(m_panel->optionLines);
    bool flag = false;
    m_lines.GetBool("DestCopy", flag, false);
    destCopy = flag;
    m_lines.GetBool("SrceLevels", flag, false);
    srceLevels = flag;
    m_lines.GetBool("TallySalvos", flag, false);
    tallySalvos = flag;
    extraSettings = m_lines.TakeText();
}

// A choice the rules disable shows nothing and cannot be made, so the panel keeps what it had there.
int CAdvPanProps::RouteStatusFlags(int stored) const
{
    // Stored 5 with level display disabled, status off and the last two on gives 0 | 0 | 4 | 8 =
    // 12. Bit 1 comes from stored and the rest from the dialog.
    auto bit = [&](int32_t control, int n, bool on) {
        return IsControlEnabled(control) ? (on ? 1 << n : 0) : (stored & (1 << n));
    };
    return bit(kStatusDisplay, 0, statusDisplay == 1) | bit(kLevelDisplay, 1, levelDisplay == 1) |
           bit(kShowTieLines, 2, showTieLines != 0) | bit(kShowBreakaway, 3, showBreakaway != 0);
}

void CAdvPanProps::OnSetForAllPanels()
{
    if (!m_doc) return;
    if (fw::MessageBox("Are you sure you wish to set all panels to use these settings", fw::Buttons::YesNo) !=
        fw::Answer::Yes)
        return;
    // Each panel keeps its own disabled bits, since the stored value passed is that panel's.
    // Running this twice on one panel gives the same flags.
    for (const auto& panel : m_doc->Panels())
        panel->routeStatusFlags = RouteStatusFlags(panel->routeStatusFlags);
    if (m_panel) m_panel->routeStatusFlags = RouteStatusFlags(m_panel->routeStatusFlags);
    // The other panels change now, whatever becomes of this sheet.
    m_doc->SetModifiedFlag(true);
}

void CAdvPanProps::SaveToPanel()
{
    // Skipped unless OnInitDialog ran with a panel, so fields that were never loaded do not
    // overwrite the record.
    if (!initialised || !m_panel) return;
    m_panel->routeStatusFlags = RouteStatusFlags(m_panel->routeStatusFlags);
    if (destCopy) m_lines.SetBool("DestCopy", true);
    if (srceLevels) m_lines.SetBool("SrceLevels", true);
    if (tallySalvos) m_lines.SetBool("TallySalvos", true);
    m_lines.AddLines(extraSettings);
    m_lines.AppendTo(m_panel->optionLines);
}

} // namespace panels

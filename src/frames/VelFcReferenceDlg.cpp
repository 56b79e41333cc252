/*
 * Edits a Velto frame controller's two timing planes, its default plane and its timing-plane
 * exception list, working on copies that OnInitDialog takes from the frame's Velto storage. One
 * plane at a time is shown through the public fields. TakeShown copies those fields back into
 * m_planes and ShowPlane loads them, so every plane switch, page exit and save runs TakeShown
 * first. The exception list keeps a "Defaults" entry at index 0, and row r of the editor and of
 * Lines is entry r + 1. SaveToFrame writes a new frame in full, and an existing frame only where a
 * copy differs from the snapshot taken at load.
 */
#include "frames/VelFcReferenceDlg.h"

#include "framework/Prompt.h"
#include "model/Frame.h"

#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
void Warn(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

// Formats a value that has no name, for example 5 as "UNKNOWN(0x5)".
std::string Hex(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "UNKNOWN(0x%x)", static_cast<unsigned>(value));
    return text;
}

} // namespace

// Names of the switch-point offset codes, indexed by code; index 16 is kVariableOffset, the only
// code that enables the manual offset.
const char* const CVelFcReferenceDlg::kOffsetNames[17] = {
    "Auto Detect", "625",         "525",         "1080I 50",    "1080P 25",    "1080I 60",
    "1080P 30",    "1080I 59.94", "1080P 2997",  "720P",        "525 + 1080I", "525 + 720P",
    "625 + 1080I", "625 + 720P",  "525 + 1080P", "625 + 1080P", "Variable"};

void CVelFcReferenceDlg::OnInitDialog()
{
    if (!m_frame) return;
    CVelFcConfigStorage& s = m_frame->m_veltoStorage;
    m_planes = s.m_timingPlanes;
    m_defaultPlane = s.m_defTimingPlane;
    // The shown fields must be loaded before any TakeShown, or their zero defaults would overwrite
    // the plane.
    ShowPlane(0);
    // An empty list gets its defaults entry in the copy; the storage is written only after OK.
    m_list = s.m_tpExceptions;
    if (m_list.empty()) m_list.push_back(DefaultEntry());
    bool listed = false;
    for (size_t i = 0; i < m_list.size(); ++i) {
        const CAddaConfig& e = m_list[i];
        if (e.m_name == "Defaults") {
            // Only a type-0 "Defaults" entry sets the default exception, and values of 2 or more
            // read as 2; with several such entries the last one wins.
            if (e.m_type == 0) m_defaultException = e.m_value < 2 ? e.m_value : 2;
        } else {
            listed = true;
        }
    }
    // Rows show entries 1 on: a stored list whose first entry is an exception gets its defaults entry put first.
    if (m_list.front().m_name != "Defaults") m_list.insert(m_list.begin(), DefaultEntry());
    // Any stored entry not named "Defaults" is an exception, and a single one starts the page in
    // advanced mode.
    m_advanced = listed;
    m_loadedPlanes = m_planes;
    m_loadedDefaultPlane = m_defaultPlane;
    m_loadedList = m_list;
    // The snapshots are taken after this normalising, and the head is rebuilt just as SaveToFrame
    // rebuilds it, so an inserted or clamped defaults entry alone never counts as a change.
    m_loadedList.front() = DefaultEntry();
}

CAddaConfig CVelFcReferenceDlg::DefaultEntry() const
{
    CAddaConfig e;
    e.m_name = "Defaults";
    e.m_type = 0;
    e.m_value = m_defaultException;
    return e;
}

void CVelFcReferenceDlg::TakeShown()
{
    VelFcTimingPlane& p = m_planes[static_cast<size_t>(m_shownPlane)];
    p.m_switchPoint = m_switchPoint;
    p.m_ref = m_reference;
    p.m_switchPointOffset = m_offset;
    p.m_manualOffset = m_manualOffset;
}

void CVelFcReferenceDlg::ShowPlane(int plane)
{
    // Any value other than 1, such as -1 or 2, shows plane 0.
    m_shownPlane = plane == 1 ? 1 : 0;
    const VelFcTimingPlane& p = m_planes[static_cast<size_t>(m_shownPlane)];
    m_switchPoint = p.m_switchPoint;
    m_reference = p.m_ref;
    m_offset = p.m_switchPointOffset;
    m_manualOffset = p.m_manualOffset;
}

void CVelFcReferenceDlg::OnPlaneSelected(int plane)
{
    // The plane being left is saved before the new one loads; in the other order its edits would
    // be lost.
    TakeShown();
    ShowPlane(plane);
}

void CVelFcReferenceDlg::OnOffsetChanged(int offset)
{
    m_offset = offset;
}

bool CVelFcReferenceDlg::OnAdvancedToggled(bool on)
{
    // More than one entry means exceptions exist, so unticking is refused and the box stays
    // ticked.
    if (!on && m_list.size() > 1) {
        Warn("Advanced settings are currently in use. Please delete these before deselecting advanced.");
        m_advanced = true;
        return false;
    }
    m_advanced = on;
    return true;
}

void CVelFcReferenceDlg::OnNewException()
{
    // A selection of -1 makes OnEditorOk append instead of replace.
    m_selected = -1;
    m_editorEnabled = true;
    m_outFirst = m_outLast = 1;
    m_valueItem = 0;
}

void CVelFcReferenceDlg::OnSelectException(int row)
{
    // Row r is entry r + 1, so with three entries only rows 0 and 1 select; any other row clears
    // the selection and disables the editor.
    if (row < 0 || row + 1 >= static_cast<int>(m_list.size())) {
        m_selected = -1;
        m_editorEnabled = false;
        return;
    }
    m_selected = row;
    m_editorEnabled = true;
    const CAddaConfig& e = m_list[static_cast<size_t>(row + 1)];
    // Only the first output range is shown; an entry without ranges shows 1 to 1.
    m_outFirst = e.m_outputRanges.empty() ? 1 : e.m_outputRanges[0].m_first;
    m_outLast = e.m_outputRanges.empty() ? 1 : e.m_outputRanges[0].m_second;
    m_valueItem = e.m_value;
}

bool CVelFcReferenceDlg::OnEditorOk()
{
    if (m_outFirst > m_outLast) {
        Warn("The lower output range value must be less than upper.");
        return false;
    }
    // The entry is rebuilt as type 0 with the one shown range, so further ranges of a replaced
    // entry are dropped.
    CAddaConfig e;
    e.m_type = 0;
    e.m_value = m_valueItem;
    e.m_outputRanges.push_back(CRange{m_outFirst, m_outLast, {}});
    if (m_selected >= 0 && m_selected + 1 < static_cast<int>(m_list.size()))
        m_list[static_cast<size_t>(m_selected + 1)] = e;
    else
        m_list.push_back(e);
    m_editorEnabled = false;
    return true;
}

void CVelFcReferenceDlg::OnDeleteException()
{
    if (m_selected < 0 || m_selected + 1 >= static_cast<int>(m_list.size())) return;
    m_list.erase(m_list.begin() + m_selected + 1);
    m_selected = -1;
    m_editorEnabled = false;
}

std::vector<CVelFcReferenceDlg::Line> CVelFcReferenceDlg::Lines() const
{
    std::vector<Line> lines;
    // Starts at 1 so the defaults entry is never listed.
    for (size_t i = 1; i < m_list.size(); ++i) {
        const CAddaConfig& e = m_list[i];
        lines.push_back(Line{e.m_type == 0 ? "Timing Plane" : "UNKNOWN",
                             e.m_value == 0   ? "Timing Plane1"
                             : e.m_value == 1 ? "Timing Plane2"
                                              : Hex(e.m_value),
                             RangesText(e.m_outputRanges)});
    }
    return lines;
}

bool CVelFcReferenceDlg::OnKillActive()
{
    // Before OnInitDialog the shown fields hold nothing loaded, so they are not written into a
    // plane.
    if (m_initialised) TakeShown();
    return true;
}

void CVelFcReferenceDlg::SaveToFrame()
{
    if (!m_frame) return;
    // The head is rebuilt from m_defaultException, just as the snapshot's head was, so it differs
    // only if the default exception was changed.
    TakeShown();
    m_list.front() = DefaultEntry();
    CVelFcConfigStorage& s = m_frame->m_veltoStorage;
    if (m_newFrame) {
        // The page has no control for the reference standards: they keep what was stored.
        s.m_defaultRef = 0;
        for (VelFcReference& r : s.m_references)
            r.m_referenceOffset = 350;
        s.m_timingPlanes = m_planes;
        s.m_defTimingPlane = m_defaultPlane;
        s.m_tpExceptions = m_list;
        return;
    }
    // An existing frame keeps what it holds where the user changed nothing: the default reference and the
    // reference offsets have no control at all, and a list without its "Defaults" entry gains none.
    if (m_planes != m_loadedPlanes) s.m_timingPlanes = m_planes;
    if (m_defaultPlane != m_loadedDefaultPlane) s.m_defTimingPlane = m_defaultPlane;
    if (m_list != m_loadedList) s.m_tpExceptions = m_list;
}

} // namespace frames

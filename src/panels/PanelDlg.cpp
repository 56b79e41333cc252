/*
 * Provides the "New Panel" model chooser and the "System Panels" list that edits the document's
 * panels in place. CNewPanel fills its items from the profile catalogue: the "Supported Panel"
 * entries of "BrintelE" at router version 10, otherwise the numbered "Panels" entries. Each
 * selection resolves to a "Panels" entry number in modelIndex. CPanelDlg keeps m_items, pointers
 * to panels the document holds, ordered by address, with panelCount kept in step on every insert
 * and remove. New and Copy add a panel to the document first; New removes it again on every cancel
 * or failure, and each successful command claims or releases its device address with the document.
 */
#include "panels/PanelDlg.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/RecordHelpers.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace panels {

namespace {

// "Panels" keys are plain decimal entry numbers, e.g. 3 gives "3".
std::string Key(int n)
{
    return std::to_string(n);
}

// Copies of these models have their subpanel destinations stepped on when incrementDestination is
// set.
const char* const kIncrementModels[] = {"Kemrow", "CalvitA", "Dorrin", "Olbrin", "Brenik"};

} // namespace

// --- New Panel -------------------------------------------------------------------------------------------------

void CNewPanel::OnInitDialog()
{
    fw::Profile& profile = fw::Profile::Default();
    items.clear();
    if (m_doc.IsRouterVersion10()) {
        // All 255 keys are read: an empty value is skipped rather than ending the scan, so the
        // list may have gaps.
        for (int n = 0; n <= 254; ++n) {
            char key[32];
            std::snprintf(key, sizeof key, "Supported Panel%d", n);
            const std::string value = profile.GetString("BrintelE", key, "");
            if (value.empty()) continue;
            // The text after the last colon is the label and the text before it is the type code,
            // e.g. "12:Desk" gives label "Desk" with code 12; these items keep panelIndex -1.
            const size_t colon = value.rfind(':');
            if (colon != std::string::npos) {
                items.push_back({value.substr(colon + 1), ParseUnsignedText(value.substr(0, colon), false)});
            } else {
                // Without a colon the whole value is the code and the label is made from it, e.g.
                // "Panel Type 12".
                const int code = ParseUnsignedText(value, false);
                char label[40];
                std::snprintf(label, sizeof label, "Panel Type %d", code);
                items.push_back({label, code});
            }
        }
    } else {
        // Reads at most 100 entries and stops at the first missing one; each item keeps its entry
        // number as panelIndex.
        for (int n = 0; n < 100; ++n) {
            const std::string section = profile.GetString("Panels", Key(n), "EMPTY");
            if (section == "EMPTY") break;
            const int type = profile.GetInt(section, "Type", -1);
            const std::string description = profile.GetString(section, "Description", "EMPTY");
            items.push_back({description == "EMPTY" ? section : section + " " + description, type, n});
        }
    }
    // Preselecting the first item sets modelIndex even when the user never changes the choice.
    if (!items.empty()) OnSelChangeType(0);
}

void CNewPanel::OnSelChangeType(int index)
{
    // An out-of-range index leaves selection and modelIndex as they were.
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    selection = index;
    const Item& item = items[static_cast<size_t>(index)];
    // Items known only by type take the first "Panels" entry of that type, or -1 when none has it.
    modelIndex = item.panelIndex >= 0 ? item.panelIndex : FindPanelIndexByType(item.typeCode);
}

bool CNewPanel::OnOK() const
{
    if (modelIndex >= 0) return true;
    // Two reasons are told apart: an empty list, or a list whose chosen type has no catalogue
    // entry.
    if (items.empty())
        fw::MessageBox("The device catalogue lists no panel models for this system type.\n" +
                           fw::Profile::Default().MissingSectionText(m_doc.IsRouterVersion10() ? "BrintelE" : "Panels"),
                       fw::Buttons::Ok, fw::Icon::Warning);
    else
        fw::MessageBox("The device catalogue holds no panel model of this type.", fw::Buttons::Ok, fw::Icon::Warning);
    return false;
}

int CNewPanel::FindPanelIndexByType(int type)
{
    fw::Profile& profile = fw::Profile::Default();
    // The scan has no fixed bound; it ends at the first missing entry, so a type listed only after
    // a gap is not found.
    for (int n = 0;; ++n) {
        const std::string section = profile.GetString("Panels", Key(n), "EMPTY");
        if (section == "EMPTY") return -1;
        if (profile.GetInt(section, "Type", -1) == type) return n;
    }
}

// --- System Panels ---------------------------------------------------------------------------------------------

CPanelDlg::CPanelDlg(CDaventorDoc& doc, RunChooser chooser, SheetRunner runSheet, EditPanel edit)
    : m_doc(doc), m_chooser(std::move(chooser)), m_runSheet(std::move(runSheet)), m_edit(std::move(edit))
{
    // Without an editor of its own the list edits a panel in its sheet, shown by the list's sheet runner.
    if (!m_edit)
        m_edit = [this](CPanel& panel) {
            return panel.Edit(&m_doc, [this](CPanel& edited, CDaventorDoc* editedDoc) {
                return EditPanelWithSheet(edited, editedDoc, m_runSheet);
            });
        };
}

int CPanelDlg::GetPanelLimit() const
{
    return m_doc.GetDeviceAddressLimit();
}

std::string CPanelDlg::FormatLine(const CPanel& panel)
{
    char address[16];
    // Two uppercase hex digits, e.g. address 26 gives "0x1A".
    std::snprintf(address, sizeof address, "0x%2.2X", static_cast<unsigned>(panel.address));
    return model::records::FormatDeviceLine(panel.model, panel.name, address);
}

std::string CPanelDlg::Line(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return {};
    return FormatLine(*m_items[static_cast<size_t>(index)]);
}

void CPanelDlg::OnInitDialog()
{
    // Rebuilds the list from scratch; only the first GetPanelLimit() panels of the document's
    // order are listed, the rest stay in the document unlisted.
    m_items.clear();
    panelCount = 0;
    const int limit = GetPanelLimit();
    int position = 0;
    for (const auto& panel : m_doc.Panels()) {
        if (position++ >= limit) break;
        InsertPanel(panel.get());
    }
}

int CPanelDlg::InsertPanel(CPanel* panel)
{
    // Inserts before the first line with a greater address, so equal addresses keep their order,
    // e.g. addresses 1,5,5,9 plus a new 5 puts it at index 3.
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [panel](const CPanel* listed) { return listed->address > panel->address; });
    const int index = static_cast<int>(it - m_items.begin());
    m_items.insert(it, panel);
    ++panelCount;
    return index;
}

void CPanelDlg::RemoveItem(int index)
{
    // No bounds check; every caller checks selection first.
    m_items.erase(m_items.begin() + index);
    --panelCount;
}

void CPanelDlg::OnNewPanel()
{
    if (panelCount >= GetPanelLimit()) {
        fw::MessageBox("Maximum number of panels defined", fw::Buttons::Ok, fw::Icon::Warning);
        return;
    }
    // The panel exists in the document while the chooser and sheet run; each early return below
    // removes it again.
    CPanel* panel = m_doc.AddPanel();
    CNewPanel chooser(m_doc);
    if (!m_chooser || !m_chooser(chooser)) {
        m_doc.RemovePanel(panel);
        return;
    }
    fw::Profile& profile = fw::Profile::Default();
    const std::string section = profile.GetString("Panels", Key(chooser.modelIndex), "EMPTY");
    if (section == "EMPTY") {
        m_doc.RemovePanel(panel);
        return;
    }
    panel->frameUse = profile.GetInt(section, "Frame Use", 0);
    // Out-of-range frame use and type codes fall back to 0 and kNone.
    if (panel->frameUse > frame_type::kLast) panel->frameUse = 0;
    panel->typeCode = profile.GetInt(section, "Type", 0);
    if (panel->typeCode >= panel_type::kCount) panel->typeCode = panel_type::kNone;
    panel->description = profile.GetString(section, "Description", "");
    panel->model = profile.GetString(section, "Part Number", "");
    // The address is chosen before the sheet is built so the sheet shows it.
    panel->address = m_doc.FindFreeDeviceAddress(16);

    CPanelSheet sheet(&m_doc, SheetCaption(*panel), panel->address, false);
    if (!sheet.Build(*panel, false, section)) {
        m_doc.RemovePanel(panel);
        return;
    }
    if (!m_runSheet || !m_runSheet(sheet)) {
        m_doc.RemovePanel(panel);
        return;
    }
    // Only after the sheet ends with OK is the document marked, the sheet's values saved into the
    // panel, the line listed and the address claimed.
    m_doc.SetModifiedFlag(true);
    sheet.SaveToPanel();
    const int index = InsertPanel(panel);
    m_doc.ClaimDeviceAddress(panel->address);
    selection = index;
}

void CPanelDlg::OnEditPanel()
{
    // Loops so a sheet's Prev or Next end moves on to edit the neighbouring line in turn.
    for (;;) {
        if (selection < 0 || static_cast<size_t>(selection) >= m_items.size()) return;
        CPanel* panel = m_items[static_cast<size_t>(selection)];
        const int result = m_edit(*panel);
        // End codes below kEndOk leave the panel and list untouched.
        if (result < CPanelSheet::kEndOk) return;
        m_doc.SetModifiedFlag(true);
        m_doc.MarkAddressChanged(panel->address, 1);
        // Removed and reinserted because the edit may have changed the address; index is the
        // panel's new place.
        RemoveItem(selection);
        const int index = InsertPanel(panel);
        selection = index;
        int next = index;
        // Prev and Next step from that new place; any other end code stops. Stepping past either
        // end stops with the edited panel selected.
        if (result == CPanelSheet::kEndPrev)
            next = index - 1;
        else if (result == CPanelSheet::kEndNext)
            next = index + 1;
        else
            return;
        if (next < 0 || static_cast<size_t>(next) >= m_items.size()) return;
        selection = next;
    }
}

void CPanelDlg::OnCopyPanel()
{
    if (panelCount >= GetPanelLimit()) {
        fw::MessageBox("Maximum number of Panels defined", fw::Buttons::Ok, fw::Icon::Warning);
        return;
    }
    if (selection < 0 || static_cast<size_t>(selection) >= m_items.size()) return;
    const CPanel* source = m_items[static_cast<size_t>(selection)];
    CPanel* copy = m_doc.AddPanel();
    copy->CopyFrom(*source);
    // A copy is a whole second panel: its Other Settings option lines come along too.
    copy->optionLines = source->optionLines;
    // Each subpanel destination below the last one moves up by one, the last stays, e.g. with 10
    // destinations 3 becomes 4 and 9 stays 9; with none, lastDestination is -1 and nothing
    // changes. The joystick then follows the first subpanel.
    if (incrementDestination && std::find(std::begin(kIncrementModels), std::end(kIncrementModels), copy->model) !=
                                    std::end(kIncrementModels)) {
        const int lastDestination = static_cast<int>(m_doc.Destinations().size()) - 1;
        for (int& destination : copy->subpanelDestination)
            if (destination < lastDestination) ++destination;
        copy->joystickDestination = copy->subpanelDestination[0];
    }
    // The copy takes its own free address, never the source's.
    copy->address = m_doc.FindFreeDeviceAddress(16);
    const int index = InsertPanel(copy);
    m_doc.SetModifiedFlag(true);
    m_doc.ClaimDeviceAddress(copy->address);
    selection = index;
}

void CPanelDlg::OnDeletePanel()
{
    if (selection < 0 || static_cast<size_t>(selection) >= m_items.size()) return;
    CPanel* panel = m_items[static_cast<size_t>(selection)];
    // The address is released and the line removed before the document removes the panel the
    // pointer refers to.
    m_doc.ReleaseDeviceAddress(panel->address);
    RemoveItem(selection);
    m_doc.RemovePanel(panel);
    // Deleting the last line selects the new last line; an emptied list leaves selection -1.
    if (static_cast<size_t>(selection) >= m_items.size()) selection = static_cast<int>(m_items.size()) - 1;
    m_doc.SetModifiedFlag(true);
}

} // namespace panels

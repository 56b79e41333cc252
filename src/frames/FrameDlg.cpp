/*
 * Runs the frame list dialog. Its lines point at the document's frames and are sorted by link
 * address. Each command changes the document, then the lines and count, then marks the document
 * modified and rebuilds the level frame references. New, edit and copy go through a property sheet
 * shown by the RunSheet callback; for a new frame, RunChooser picks the type first. Device
 * addresses are released while a sheet is open and claimed again afterwards, so the sheet can keep
 * or change the frame's own addresses.
 */
#include "frames/FrameDlg.h"

#include "frames/DeviceCatalogue.h"
#include "frames/FrameExport.h"
#include "frames/FrameOptions.h"
#include "frames/FramePropertyPages.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/RecordHelpers.h"

#include <cstdio>
#include <memory>

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

CFrameDlg::CFrameDlg(CDaventorDoc& doc, RunChooser chooser, RunSheet sheet)
    : m_doc(doc), m_runChooser(std::move(chooser)), m_runSheet(std::move(sheet))
{
}

std::string CFrameDlg::FormatLine(const CFrame& frame)
{
    char address[32];
    // A frame with a second address shows both, as in 0x0A,0x0B; other frames show one.
    if (frame.m_secondLinkAddress != -1)
        std::snprintf(address, sizeof address, "0x%2.2X,0x%2.2X", static_cast<unsigned>(frame.m_linkAddress),
                      static_cast<unsigned>(frame.m_secondLinkAddress));
    else
        std::snprintf(address, sizeof address, "0x%2.2X", static_cast<unsigned>(frame.m_linkAddress));
    return model::records::FormatDeviceLine(frame.m_partNumber, frame.m_name, address);
}

void CFrameDlg::SetCount(int count)
{
    m_count = count;
    m_countText = std::to_string(count);
}

void CFrameDlg::OnInitDialog()
{
    m_lines.clear();
    SetCount(0);
    for (const auto& frame : m_doc.Frames())
        AddFrameToList(frame.get());
}

int CFrameDlg::AddFrameToList(CFrame* frame)
{
    if (!frame) return -1;
    size_t at = 0;
    // Lines stay sorted by link address; a frame goes after any with the same address, and its
    // index is returned so it can be selected.
    while (at < m_lines.size() && m_lines[at].frame->m_linkAddress <= frame->m_linkAddress)
        ++at;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{FormatLine(*frame), frame});
    SetCount(m_count + 1);
    return static_cast<int>(at);
}

void CFrameDlg::OnNew()
{
    CFrameSheet sheet(&m_doc, "New Frame");
    // The frame joins the document before the chooser runs, so every early return below removes it
    // again.
    CFrame* frame = m_doc.AddFrame();
    CFrameList chooser;
    if (!m_runChooser || !m_runChooser(chooser)) {
        m_doc.RemoveFrame(frame);
        return;
    }
    frame->m_partNumber = chooser.m_selectedPartNumber;
    // A part number without a Type key gives -1, which fails the check and drops the frame.
    frame->m_typeCode = frames::catalogue::ReadInt(frame->m_partNumber, "Type", -1);
    if (!IsValidFrameTypeCode(frame->m_typeCode)) {
        m_doc.RemoveFrame(frame);
        return;
    }
    SetNewFrameProperties(*frame, frames::catalogue::ReadInt(frame->m_partNumber, "Inputs", -1));
    // A new frame of type kVelto starts with a default standard option line.
    if (frame->m_typeCode == frame_type::kVelto) RewriteFrameOptionLines(frame->m_optionLines, {"DefaultStandard=16"});
    sheet.Build(frame, true);
    if (!m_runSheet || !m_runSheet(sheet)) {
        m_doc.RemoveFrame(frame);
        return;
    }
    sheet.CommitPages();
    const int line = AddFrameToList(frame);
    if (line < 0) {
        m_doc.RemoveFrame(frame);
        return;
    }
    m_doc.SetModifiedFlag();
    m_doc.RebuildLevelFrameRefs();
    m_selection = line;
}

void CFrameDlg::RunEdit(CFrame* frame)
{
    CFrameSheet sheet(&m_doc, "Edit Frame");
    // The snapshot restores every field of the frame if the sheet is cancelled.
    auto snapshot = std::make_unique<CFrame>();
    snapshot->CopyFrom(*frame);
    const int first = frame->m_linkAddress;
    // For an external controller, second is -1, so no second address is claimed after the sheet is
    // committed.
    const int second = frame_type::IsExternalController(frame->m_typeCode) ? -1 : frame->m_secondLinkAddress;
    // Releasing the frame's addresses lets the sheet see them as free when the frame keeps or
    // changes them.
    m_doc.ReleaseDeviceAddress(first);
    m_doc.ReleaseDeviceAddress(second);

    sheet.Build(frame, false);
    if (!m_runSheet || !m_runSheet(sheet)) {
        frame->CopyFrom(*snapshot);
        m_doc.ClaimDeviceAddress(first);
        m_doc.ClaimDeviceAddress(second);
        return;
    }
    m_doc.MarkAddressChanged(first, 1);
    sheet.CommitPages();
    // A frame whose pages did not claim its addresses (no page of its type, or a page never shown) keeps the
    // addresses it holds, so the table never loses them.
    m_doc.ClaimDeviceAddress(frame->m_linkAddress);
    if (second != -1) m_doc.ClaimDeviceAddress(frame->m_secondLinkAddress);

    // The line is removed and added again, so a changed link address moves it to its sorted place.
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].frame == frame) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            SetCount(m_count - 1);
            break;
        }
    m_selection = AddFrameToList(frame);
    m_doc.SetModifiedFlag();
    m_doc.RebuildLevelFrameRefs();
}

void CFrameDlg::OnEdit()
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_lines.size())) return;
    RunEdit(m_lines[static_cast<size_t>(m_selection)].frame);
}

void CFrameDlg::OnCopy()
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_lines.size())) return;
    const CFrame* source = m_lines[static_cast<size_t>(m_selection)].frame;
    CFrame* copy = m_doc.AddFrame();
    copy->CopyFrom(*source);
    // The first address is claimed while the second is found, so the two differ; it is then
    // released for RunEdit to claim.
    copy->m_linkAddress = m_doc.FindFreeDeviceAddress(0);
    if (copy->m_secondLinkAddress != -1) {
        m_doc.ClaimDeviceAddress(copy->m_linkAddress);
        copy->m_secondLinkAddress = m_doc.FindFreeDeviceAddress(0);
        m_doc.ReleaseDeviceAddress(copy->m_linkAddress);
    }
    m_selection = AddFrameToList(copy);
    RunEdit(copy);
    m_doc.SetModifiedFlag();
    m_doc.RebuildLevelFrameRefs(); // the copy stays, even when its sheet was cancelled
}

void CFrameDlg::OnDelete()
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_lines.size())) return;
    CFrame* frame = m_lines[static_cast<size_t>(m_selection)].frame;
    m_doc.ReleaseDeviceAddress(frame->m_linkAddress);
    m_doc.ReleaseDeviceAddress(frame->m_secondLinkAddress);
    m_lines.erase(m_lines.begin() + m_selection);
    m_doc.RemoveFrame(frame);
    SetCount(m_count - 1);
    // When the last line was deleted, the selection moves to the new last line; an empty list
    // leaves -1.
    if (m_selection >= static_cast<int>(m_lines.size())) m_selection = static_cast<int>(m_lines.size()) - 1;
    m_doc.SetModifiedFlag();
    m_doc.RebuildLevelFrameRefs();
}

void CFrameDlg::OnExport()
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_lines.size())) return;
    CFrame* frame = m_lines[static_cast<size_t>(m_selection)].frame;
    // Only three controller types can be exported, each with its own writer.
    if (frame->m_typeCode == frame_type::kKry)
        ExportKryFrame(m_doc, *frame, m_programVersion);
    else if (frame->m_typeCode == frame_type::kVeltoController)
        ExportVeltoFcFrame(m_doc, *frame, m_programVersion);
    else if (frame->m_typeCode == frame_type::kOmbController)
        ExportOmbFcFrame(m_doc, *frame, m_programVersion);
    else
        fw::MessageBox("Export not supported", fw::Buttons::Ok);
}

bool CFrameDlg::OnOK()
{
    // The count text holds the count as digits, so 100 or more frames give three characters and OK
    // is refused.
    if (m_countText.size() > 2) {
        fw::MessageBox("Enter no more than 2 characters.", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    return true;
}

} // namespace frames

/*
 * Maps each special interface record (a panel, a parallel port or a frame) to the edit window it
 * gets, by its record kind and part number through kKindTable, builds and commits those windows,
 * and runs the list dialog that creates, edits, copies, deletes and exports the records. The
 * records belong to the document's special interface list; the dialog's lines only point into it.
 * Device addresses are kept in step with the document: claimed after New and Copy, released before
 * an edit and claimed again after it, released on Delete. Windows run through runner callbacks,
 * and a missing runner counts as a cancel.
 */
#include "frames/InterfaceList.h"

#include "frames/DeviceCatalogue.h"
#include "frames/FramePropertyPages.h"
#include "frames/ludrin/LudrinTransfer.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"
#include "model/ParallelPort.h"
#include "model/RecordHelpers.h"

#include <cstdio>
#include <initializer_list>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
// One row of the table: the page kind, the record kind that must carry it and the part numbers
// that select it.
struct KindRow
{
    InterfaceRow row;
    InterfaceRecordKind kind;
    std::initializer_list<const char*> parts;
};

const KindRow kKindTable[] = {
    {InterfaceRow::SerialPanel, InterfaceRecordKind::Panel, {"Quillan", "QuillanA", "Drevis-MCS"}},
    {InterfaceRow::Parallel, InterfaceRecordKind::ParallelPort, {"Harnick", "Corvane", "HarnickA", "CorvaneA"}},
    {InterfaceRow::StatusDisplay, InterfaceRecordKind::Frame, {"Morrent"}},
    {InterfaceRow::TallyRouter, InterfaceRecordKind::Frame, {"Galdren", "GaldrenA"}},
    {InterfaceRow::Expander, InterfaceRecordKind::Frame, {"Cossel"}},
    {InterfaceRow::ExpanderPorts, InterfaceRecordKind::Frame, {"Cosselor"}},
    {InterfaceRow::DestStatus, InterfaceRecordKind::Panel, {"Tremmet"}},
    {InterfaceRow::Brintel, InterfaceRecordKind::Frame, {"Brintel"}},
    {InterfaceRow::BrintelA, InterfaceRecordKind::Frame, {"BrintelA"}},
    {InterfaceRow::BrintelE, InterfaceRecordKind::Frame, {"BrintelE"}},
};

// With kind None every row is searched; otherwise rows of another kind are skipped, so a frame
// whose part number is "Quillan" gives None. The first match in table order wins.
InterfaceRow FindRowOfKind(const std::string& partNumber, InterfaceRecordKind kind)
{
    for (const KindRow& row : kKindTable) {
        if (kind != InterfaceRecordKind::None && row.kind != kind) continue;
        for (const char* part : row.parts)
            if (partNumber == part) return row.row;
    }
    return InterfaceRow::None;
}

constexpr const char* kSection = "Special Interfaces";
constexpr int kMaxTypes = 100;
} // namespace

InterfaceRow FindInterfaceRow(const std::string& partNumber)
{
    return FindRowOfKind(partNumber, InterfaceRecordKind::None);
}

// The first table entry for the row gives its kind; None, which has no entry, gives None.
InterfaceRecordKind RecordKindOfRow(InterfaceRow row)
{
    for (const KindRow& entry : kKindTable)
        if (entry.row == row) return entry.kind;
    return InterfaceRecordKind::None;
}

InterfaceRecordKind RecordKindOf(const fw::Serializable* record)
{
    if (dynamic_cast<const CPanel*>(record)) return InterfaceRecordKind::Panel;
    if (dynamic_cast<const CParallelPort*>(record)) return InterfaceRecordKind::ParallelPort;
    if (dynamic_cast<const CFrame*>(record)) return InterfaceRecordKind::Frame;
    return InterfaceRecordKind::None;
}

// A record of no interface kind, or a panel or frame whose part number is in no row of its own
// kind, gives None.
InterfaceRow RowOfRecord(const fw::Serializable* record)
{
    const InterfaceRecordKind kind = RecordKindOf(record);
    if (kind == InterfaceRecordKind::None) return InterfaceRow::None;
    // Every parallel port record gets its page, whatever part number it carries.
    if (kind == InterfaceRecordKind::ParallelPort) return InterfaceRow::Parallel;
    return FindRowOfKind(PartNumberOf(*record), kind);
}

// The three accessors below give an empty string for a record of no interface kind.
std::string PartNumberOf(const fw::Serializable& record)
{
    if (auto* panel = dynamic_cast<const CPanel*>(&record)) return panel->model;
    if (auto* port = dynamic_cast<const CParallelPort*>(&record)) return port->m_model;
    if (auto* frame = dynamic_cast<const CFrame*>(&record)) return frame->m_partNumber;
    return {};
}

std::string DescriptionOf(const fw::Serializable& record)
{
    if (auto* panel = dynamic_cast<const CPanel*>(&record)) return panel->description;
    if (auto* port = dynamic_cast<const CParallelPort*>(&record)) return port->m_description;
    if (auto* frame = dynamic_cast<const CFrame*>(&record)) return frame->m_description;
    return {};
}

std::string NameOf(const fw::Serializable& record)
{
    if (auto* panel = dynamic_cast<const CPanel*>(&record)) return panel->name;
    if (auto* port = dynamic_cast<const CParallelPort*>(&record)) return port->m_name;
    if (auto* frame = dynamic_cast<const CFrame*>(&record)) return frame->m_name;
    return {};
}

int AddressOf(const fw::Serializable& record)
{
    if (auto* panel = dynamic_cast<const CPanel*>(&record)) return panel->address;
    if (auto* port = dynamic_cast<const CParallelPort*>(&record)) return port->m_linkAddress;
    if (auto* frame = dynamic_cast<const CFrame*>(&record)) return frame->m_linkAddress;
    // -1 marks a record of no interface kind.
    return -1;
}

// A record of any other kind is left unchanged.
void SetAddressOf(fw::Serializable& record, int address)
{
    if (auto* panel = dynamic_cast<CPanel*>(&record))
        panel->address = address;
    else if (auto* port = dynamic_cast<CParallelPort*>(&record))
        port->m_linkAddress = address;
    else if (auto* frame = dynamic_cast<CFrame*>(&record))
        frame->m_linkAddress = address;
}

// Returns nullptr for a record of no interface kind; callers check before using the copy.
std::unique_ptr<fw::Serializable> CloneInterfaceRecord(const fw::Serializable& record)
{
    if (auto* panel = dynamic_cast<const CPanel*>(&record)) {
        auto copy = std::make_unique<CPanel>();
        copy->CopyFrom(*panel);
        // The panel copy leaves its option lines out; an interface copy is the whole record.
        copy->optionLines = panel->optionLines;
        return copy;
    }
    if (auto* port = dynamic_cast<const CParallelPort*>(&record)) {
        auto copy = std::make_unique<CParallelPort>();
        copy->CopyFrom(*port);
        return copy;
    }
    if (auto* frame = dynamic_cast<const CFrame*>(&record)) {
        auto copy = std::make_unique<CFrame>();
        copy->CopyFrom(*frame);
        return copy;
    }
    return nullptr;
}

// Only restores when both records are of the same kind; a mismatched pair leaves the target as it
// was. Panel option lines are copied separately, as in the clone.
void RestoreInterfaceRecord(fw::Serializable& to, const fw::Serializable& from)
{
    if (auto* panel = dynamic_cast<CPanel*>(&to)) {
        if (auto* saved = dynamic_cast<const CPanel*>(&from)) {
            panel->CopyFrom(*saved);
            panel->optionLines = saved->optionLines;
        }
    } else if (auto* port = dynamic_cast<CParallelPort*>(&to)) {
        if (auto* saved = dynamic_cast<const CParallelPort*>(&from)) port->CopyFrom(*saved);
    } else if (auto* frame = dynamic_cast<CFrame*>(&to)) {
        if (auto* saved = dynamic_cast<const CFrame*>(&from)) frame->CopyFrom(*saved);
    }
}

// --- sheet --------------------------------------------------------------------------------------------------

CInterfaceSheet::CInterfaceSheet(CDaventorDoc* doc, std::string caption)
    : m_siPanel(doc), m_destStatus(doc), m_statusDisplay(doc), m_expander(doc), m_siData(doc), m_portConfig(doc),
      m_brintel(doc), m_brintelA(doc), m_brintelE(doc), m_ports(doc), m_devices(doc), m_frameProperty(doc),
      m_frameEthernet(doc), m_doc(doc), m_caption(std::move(caption))
{
}

void CInterfaceSheet::AddFramePage(CFramePage& page, CFrame* frame)
{
    page.SetFrame(frame);
    m_pages.push_back(&page);
}

void CInterfaceSheet::AddPanelPage(CInterfacePage& page, CPanel* panel)
{
    page.SetPanel(panel);
    m_pages.push_back(&page);
}

// The panel properties page is made anew for each call and owned by the sheet; a second call would
// replace the first.
void CInterfaceSheet::AddPanelProperties(CPanel* panel)
{
    m_panelProperty = std::make_unique<PanelPropertyInInterface>(m_doc, panel);
    m_pages.push_back(m_panelProperty.get());
}

// False when the record is not of the row's kind, or for the rows that have no sheet (Parallel,
// TallyRouter, None), which run their own windows. Each new-record setup runs after the pages have
// been given the record.
bool CInterfaceSheet::Build(InterfaceRow row, fw::Serializable* record, bool isNew)
{
    m_pages.clear();
    auto* panel = dynamic_cast<CPanel*>(record);
    auto* frame = dynamic_cast<CFrame*>(record);
    // These checks make the panel and frame dereferences in the cases below sound.
    if (RecordKindOfRow(row) == InterfaceRecordKind::Panel && !panel) return false;
    if (RecordKindOfRow(row) == InterfaceRecordKind::Frame && !frame) return false;

    switch (row) {
    case InterfaceRow::SerialPanel:
        AddPanelPage(m_siPanel, panel);
        // A "Drevis-MCS" panel gets its interface page only, without the panel properties.
        if (panel->model != "Drevis-MCS") AddPanelProperties(panel);
        if (isNew) m_siPanel.InitNewPanel();
        return true;
    case InterfaceRow::DestStatus:
        AddPanelPage(m_destStatus, panel);
        AddPanelProperties(panel);
        if (isNew) m_destStatus.InitNewPanel();
        return true;
    case InterfaceRow::StatusDisplay:
        AddFramePage(m_statusDisplay, frame);
        AddFramePage(m_frameProperty, frame);
        if (isNew) m_statusDisplay.InitNewFrame();
        return true;
    case InterfaceRow::Expander:
        AddFramePage(m_expander, frame);
        AddFramePage(m_frameProperty, frame);
        AddFramePage(m_siData, frame);
        if (isNew) {
            m_expander.InitNewFrame();
            m_siData.InitNewFrame();
        }
        return true;
    case InterfaceRow::ExpanderPorts:
        AddFramePage(m_portConfig, frame);
        if (isNew) m_portConfig.InitNewFrame();
        return true;
    case InterfaceRow::Brintel:
    case InterfaceRow::BrintelA: {
        // Both Brintel rows share the same following pages and differ only in their first page.
        CBrintel& first = row == InterfaceRow::Brintel ? m_brintel : m_brintelA;
        AddFramePage(first, frame);
        AddFramePage(m_frameProperty, frame);
        AddFramePage(m_frameEthernet, frame);
        if (isNew) first.InitNewFrame();
        return true;
    }
    case InterfaceRow::BrintelE:
        AddFramePage(m_brintelE, frame);
        AddFramePage(m_ports, frame);
        AddFramePage(m_devices, frame);
        // The devices page reads the ports page; the new tables are reset only for a new record.
        m_devices.SetPortsPage(&m_ports);
        if (isNew) {
            m_brintelE.InitNewFrame();
            m_ports.ResetPorts();
            m_devices.ResetDevices();
        }
        return true;
    case InterfaceRow::Parallel:
    case InterfaceRow::TallyRouter:
    case InterfaceRow::None:
        break;
    }
    return false;
}

// Commits in the order the pages were added; unlike the frame sheet, pages never shown are not
// opened first.
void CInterfaceSheet::CommitPages()
{
    for (CFramePage* page : m_pages)
        page->Commit();
}

// --- running an interface's window --------------------------------------------------------------------------

namespace {
// The part number, one space, then the description.
std::string SheetCaption(const fw::Serializable& record)
{
    return PartNumberOf(record) + " " + DescriptionOf(record);
}

// Runs the row's window over a record; true for OK, with the sheet's pages committed.
bool RunRowWindow(CDaventorDoc& doc, InterfaceRow row, fw::Serializable& record, bool isNew,
                  const InterfaceRunners& runners)
{
    // Parallel and tally rows have their own windows; a record of the wrong kind or a missing
    // runner gives false, the same as a cancel.
    if (row == InterfaceRow::Parallel) {
        auto* port = dynamic_cast<CParallelPort*>(&record);
        return port && runners.parallel && runners.parallel(*port, isNew);
    }
    if (row == InterfaceRow::TallyRouter) {
        auto* frame = dynamic_cast<CFrame*>(&record);
        return frame && runners.tally && runners.tally(*frame, isNew);
    }
    CInterfaceSheet sheet(&doc, SheetCaption(record));
    if (!sheet.Build(row, &record, isNew)) return false;
    // Pages commit only after the runner reports OK.
    if (!runners.sheet || !runners.sheet(sheet)) return false;
    sheet.CommitPages();
    return true;
}
} // namespace

bool HasInterfaceEditWindow(const fw::Serializable& record)
{
    return RowOfRecord(&record) != InterfaceRow::None;
}

// Returns -1 when the record has no window, 0 when it was cancelled (with the record restored from
// the copy taken first) and 1 on OK.
int RunInterfaceEdit(CDaventorDoc& doc, fw::Serializable& record, const InterfaceRunners& runners)
{
    const InterfaceRow row = RowOfRecord(&record);
    if (row == InterfaceRow::None) return -1;
    // Some pages write into the record before OK (when they are left); a cancelled sheet must not keep that.
    std::unique_ptr<fw::Serializable> snapshot = CloneInterfaceRecord(record);
    if (!RunRowWindow(doc, row, record, false, runners)) {
        if (snapshot) RestoreInterfaceRecord(record, *snapshot);
        return 0;
    }
    // The interface pages give up a frame's second address; the table must not keep it marked for this record.
    auto* frame = dynamic_cast<CFrame*>(&record);
    auto* before = dynamic_cast<const CFrame*>(snapshot.get());
    // Only a second address that was set before and is -1 after OK is released; one kept or newly
    // set is untouched.
    if (frame && before && before->m_secondLinkAddress != -1 && frame->m_secondLinkAddress == -1)
        doc.ReleaseDeviceAddress(before->m_secondLinkAddress);
    return 1;
}

// --- the list -----------------------------------------------------------------------------------------------

CInterfaceDlg::CInterfaceDlg(CDaventorDoc& doc, InterfaceRunners runners, ExportSystem exporter)
    : m_doc(doc), m_runners(std::move(runners)), m_exporter(std::move(exporter))
{
}

void CInterfaceDlg::SetCount(int count)
{
    m_count = count;
    m_countText = std::to_string(count);
}

// The address shows as at least two upper-case hexadecimal digits, for example 10 as "0x0A".
std::string CInterfaceDlg::FormatLine(const fw::Serializable& record)
{
    char address[16];
    std::snprintf(address, sizeof address, "0x%2.2X", static_cast<unsigned>(AddressOf(record)));
    return model::records::FormatDeviceLine(PartNumberOf(record), NameOf(record), address);
}

// Reads the catalogue keys "0", "1" and so on under "Special Interfaces" until the first missing
// one or kMaxTypes. Each entry shows the section name, then a tab and the description when there
// is one, and keeps its key so that New reads the same section again.
void CInterfaceDlg::OnInitDialog()
{
    m_available.clear();
    for (int n = 0; n < kMaxTypes; ++n) {
        const std::string section = frames::catalogue::ReadText(kSection, std::to_string(n), "EMPTY");
        if (section == "EMPTY") break;
        const std::string description = frames::catalogue::ReadText(section, "Description", "EMPTY");
        m_available.push_back({description == "EMPTY" ? section : section + "\t" + description, n});
    }
    m_lines.clear();
    SetCount(0);
    // The existing records are appended in the document's order.
    for (const auto& record : m_doc.SpecialInterfaceList())
        AddInterfaceLine(record.get(), -1);
}

// An index that is negative or past the end appends. Returns the line's position, or -1 for a null
// record or one of no interface kind.
int CInterfaceDlg::AddInterfaceLine(fw::Serializable* record, int index)
{
    if (!record || RecordKindOf(record) == InterfaceRecordKind::None) return -1;
    if (index < 0 || index > static_cast<int>(m_lines.size())) index = static_cast<int>(m_lines.size());
    m_lines.insert(m_lines.begin() + index, Line{FormatLine(*record), record});
    SetCount(m_count + 1);
    return index;
}

fw::Serializable* CInterfaceDlg::SelectedRecord() const
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_lines.size())) return nullptr;
    return m_lines[static_cast<size_t>(m_selection)].record;
}

void CInterfaceDlg::OnNew()
{
    // Without a chosen catalogue entry, New only explains why: an empty catalogue or no selection.
    if (m_availableSelection < 0 || m_availableSelection >= static_cast<int>(m_available.size())) {
        if (m_available.empty())
            fw::MessageBox("The device catalogue lists no special interfaces.\n" +
                               fw::Profile::Default().MissingSectionText(kSection),
                           fw::Buttons::Ok, fw::Icon::Warning);
        else
            fw::MessageBox("Choose an interface type from \"Interfaces Available\".", fw::Buttons::Ok,
                           fw::Icon::Warning);
        return;
    }
    const int key = m_available[static_cast<size_t>(m_availableSelection)].key;
    const std::string section = frames::catalogue::ReadText(kSection, std::to_string(key), "EMPTY");
    // A vanished section or a part number that has no row ends New without a message.
    if (section == "EMPTY") return;
    const std::string part = frames::catalogue::ReadText(section, "Part Number", "EMPTY");
    const InterfaceRow row = FindInterfaceRow(part);
    if (row == InterfaceRow::None) return;

    const std::string description = frames::catalogue::ReadText(section, "Description", "");
    // A "Frame Use" above the last frame type is replaced, except for BrintelE: a tally router
    // gets the tally router type and anything else 0.
    int frameUse = frames::catalogue::ReadInt(section, "Frame Use", 0);
    if (frameUse > frame_type::kLast && row != InterfaceRow::BrintelE)
        frameUse = row == InterfaceRow::TallyRouter ? frame_type::kTallyRouter : 0;
    int typeCode = frames::catalogue::ReadInt(section, "Type", 0);
    // A "Type" beyond the panel type count becomes kNone.
    if (typeCode >= panel_type::kCount) typeCode = panel_type::kNone;

    std::unique_ptr<fw::Serializable> created;
    switch (RecordKindOfRow(row)) {
    case InterfaceRecordKind::Panel: {
        auto panel = std::make_unique<CPanel>();
        panel->model = part;
        panel->description = description;
        panel->frameUse = frameUse;
        panel->typeCode = typeCode;
        // Panels and ports ask for a free address with 16, frames with 0, as OnCopy does.
        panel->address = m_doc.FindFreeDeviceAddress(16);
        created = std::move(panel);
        break;
    }
    case InterfaceRecordKind::ParallelPort: {
        auto port = std::make_unique<CParallelPort>();
        port->m_model = part;
        port->m_description = description;
        port->m_frameUse = frameUse;
        port->m_typeCode = typeCode;
        port->m_linkAddress = m_doc.FindFreeDeviceAddress(16);
        created = std::move(port);
        break;
    }
    case InterfaceRecordKind::Frame: {
        auto frame = std::make_unique<CFrame>();
        frame->m_partNumber = part;
        frame->m_description = description;
        frame->m_typeCode = frameUse;
        frame->m_linkAddress = m_doc.FindFreeDeviceAddress(0);
        // The new frame is given the values its "Properties" page shows, so that the page opens on
        // what is stored.
        SetNewFrameProperties(*frame, frame->m_inputCount);
        created = std::move(frame);
        break;
    }
    case InterfaceRecordKind::None:
        return;
    }
    fw::Serializable* record = created.get();
    // The record joins the document before its window runs, since pages write into it; the raw
    // pointer stays valid because the document now owns it, and a cancel detaches it again.
    m_doc.AddSpecialInterface(std::move(created));

    if (!RunRowWindow(m_doc, row, *record, true, m_runners)) {
        m_doc.DetachSpecialInterface(record);
        return;
    }
    m_doc.SetModifiedFlag();
    // The line is added and the address claimed only after OK.
    const int line = AddInterfaceLine(record, -1);
    if (line < 0) return;
    m_doc.ClaimDeviceAddress(AddressOf(*record));
    m_selection = line;
}

void CInterfaceDlg::OnEdit()
{
    fw::Serializable* record = SelectedRecord();
    if (!record || !HasInterfaceEditWindow(*record)) return;
    // The record's own address is released for the edit so that it counts as free while its pages
    // are open; a cancel claims the old address back, while OK claims whatever the record now
    // holds.
    const int oldAddress = AddressOf(*record);
    m_doc.ReleaseDeviceAddress(oldAddress);

    if (RunInterfaceEdit(m_doc, *record, m_runners) != 1) {
        m_doc.ClaimDeviceAddress(oldAddress);
        return;
    }
    m_doc.SetModifiedFlag();
    const int line = m_selection;
    // The line is removed and inserted again at the same place so that it shows the edited part
    // number, name and address.
    m_lines.erase(m_lines.begin() + line);
    SetCount(m_count - 1);
    AddInterfaceLine(record, line);
    m_doc.ClaimDeviceAddress(AddressOf(*record));
    m_selection = line;
}

void CInterfaceDlg::OnCopy()
{
    const fw::Serializable* source = SelectedRecord();
    if (!source) return;
    std::unique_ptr<fw::Serializable> created = CloneInterfaceRecord(*source);
    if (!created) return;
    fw::Serializable* copy = created.get();
    m_doc.AddSpecialInterface(std::move(created));
    const bool frame = RecordKindOf(copy) == InterfaceRecordKind::Frame;
    // The copy gets a fresh free address and is not shown in a window; the rest of it is the
    // source record's.
    SetAddressOf(*copy, m_doc.FindFreeDeviceAddress(frame ? 0 : 16));
    const int line = AddInterfaceLine(copy, -1);
    // A copy that cannot get a line is detached again, leaving the document as it was.
    if (line < 0) {
        m_doc.DetachSpecialInterface(copy);
        return;
    }
    m_doc.SetModifiedFlag();
    m_doc.ClaimDeviceAddress(AddressOf(*copy));
    m_selection = line;
}

void CInterfaceDlg::OnDelete()
{
    fw::Serializable* record = SelectedRecord();
    if (!record) return;
    // Both addresses are released while the record is still attached, since they are read from it.
    m_doc.ReleaseDeviceAddress(AddressOf(*record));
    if (auto* frame = dynamic_cast<CFrame*>(record)) m_doc.ReleaseDeviceAddress(frame->m_secondLinkAddress);
    m_lines.erase(m_lines.begin() + m_selection);
    m_doc.DetachSpecialInterface(record);
    SetCount(m_count - 1);
    // Deleting the last line moves the selection to the new last line, or to -1 when the list is
    // empty.
    if (m_selection >= static_cast<int>(m_lines.size())) m_selection = static_cast<int>(m_lines.size()) - 1;
    m_doc.SetModifiedFlag();
}

void CInterfaceDlg::OnExport()
{
    fw::Serializable* record = SelectedRecord();
    if (!record) return;
    auto* frame = dynamic_cast<CFrame*>(record);
    // Only Ludrin frames export; a given exporter callback replaces the default Ludrin transfer.
    if (!frame || frame->m_typeCode != frame_type::kLudrin) {
        fw::MessageBox("Export not supported on this frame type!", fw::Buttons::Ok);
        return;
    }
    if (m_exporter)
        m_exporter(*frame);
    else
        CLudrinTransfer(m_doc).ExportSystemTosk(*frame);
}

} // namespace frames

/*
 * Edits which document devices the external controller system talks to, and over what. The page
 * keeps a working copy of the frame's binding records, in which a slot whose device address is -1
 * is free. OnInitDialog copies the records in, SaveToFrame writes them back, and Refresh rebuilds
 * the list lines from the copy. OnAdd runs the binding dialog with the port records and the ids
 * already bound, and puts its result in the first free slot; OnRemove frees a slot. The dialog
 * lists the unbound routers and panels, the defined ports and the protocol codes found in the port
 * records.
 */
#include "frames/LudrinDevices.h"

#include "frames/LudrinPorts.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/PanelTypes.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
// Two lowercase hex digits for 0..255, e.g. 10 gives "0a"; larger values print more digits, and
// the buffer holds every digit of any unsigned int.
std::string Hex2(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(value));
    return text;
}

std::string IpText(const std::array<uint8_t, 4>& ip)
{
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
}

} // namespace

// Callers treat the empty result as a panel that cannot be bound.
std::string GetLudrinPanelModelName(int panelType)
{
    switch (panelType) {
    case panel_type::kTamselE:
        return "TamselE";
    case panel_type::kGarrik:
        return "Garrik";
    case panel_type::kHollinE:
        return "HollinE";
    case panel_type::kIvrelE:
        return "IvrelE";
    case panel_type::kDorrinE:
        return "DorrinE";
    case panel_type::kKemrowE:
        return "KemrowE";
    case panel_type::kOlbrinE:
        return "OlbrinE";
    case panel_type::kMorvelE:
        return "MorvelE";
    case panel_type::kTevrinE:
        return "TevrinE";
    case panel_type::kJastelE:
        return "JastelE";
    case panel_type::kFennowE:
        return "FennowE";
    case panel_type::kNestraE:
        return "NestraE";
    default:
        return {};
    }
}

// --- binding dialog -----------------------------------------------------------------------------------------

void CLudrinDeviceBindDlg::OnInitDialog()
{
    // The lists are rebuilt from scratch, so a dialog initialised twice does not repeat entries.
    m_devices.clear();
    m_interfaces.clear();
    m_protocols.clear();
    // A device already held by a binding record is not offered again; the caller fills m_boundIds
    // before this runs.
    auto bound = [&](int id) { return std::find(m_boundIds.begin(), m_boundIds.end(), id) != m_boundIds.end(); };
    if (m_doc) {
        for (const auto& frame : m_doc->Frames()) {
            if (bound(frame->m_linkAddress)) continue;
            m_devices.push_back(
                Entry{Hex2(frame->m_linkAddress) + "   Router           " + frame->m_name, frame->m_linkAddress});
        }
        for (const auto& panel : m_doc->Panels()) {
            if (bound(panel->address)) continue;
            // A panel type without a model name is still listed, as "Unsupported Device", but with
            // value -1, so choosing it makes OnOK return a result whose address is -1, which
            // leaves the slot it lands in free.
            const std::string model = GetLudrinPanelModelName(panel->typeCode);
            m_devices.push_back(Entry{Hex2(panel->address) + "   " + (model.empty() ? "Unsupported Device" : model) +
                                          "       " + panel->name,
                                      model.empty() ? -1 : panel->address});
        }
    }
    m_bindToInterface = true;
    for (const LudrinPort& p : m_ports) {
        // Only ports that have an interface are offered for binding.
        if (p.m_interface == 0) continue;
        InterfaceChoice choice{FormatLudrinInterfaceName(p.m_interface), p.m_interface, 0, {0, 0, 0, 0}};
        if (IsLudrinNetworkInterface(p.m_interface)) {
            choice.networkPort = p.m_ipPort;
            if (p.m_interface == 17 && p.m_serverIp[0] != 0) {
                choice.text += " " + std::to_string(p.m_ipPort) + " : " + IpText(p.m_serverIp);
                choice.address = p.m_serverIp;
            } else {
                choice.text += " " + std::to_string(p.m_ipPort);
            }
        }
        choice.text += " (" + GetLudrinProtocolName(p.m_protocol) + ")";
        m_interfaces.push_back(std::move(choice));
    }
    // Ports removed on the port page keep their protocol code; they still offer it here, as the stored table
    // does.
    for (const LudrinPort& p : m_ports) {
        // Each nonzero protocol code appears once, in the order of the first record that uses it.
        if (p.m_protocol == 0) continue;
        if (std::any_of(m_protocols.begin(), m_protocols.end(),
                        [&](const Entry& e) { return e.value == p.m_protocol; }))
            continue;
        m_protocols.push_back(Entry{GetLudrinProtocolName(p.m_protocol), p.m_protocol});
    }
    // The first entry is preselected; -1 means there is nothing to choose.
    m_interfaceIndex = m_interfaces.empty() ? -1 : 0;
    m_protocolIndex = m_protocols.empty() ? -1 : 0;
}

void CLudrinDeviceBindDlg::OnOK()
{
    // The result starts from a default record, so fields not set below keep its default values.
    m_result = LudrinDevice{};
    if (m_deviceIndex < 0 || m_deviceIndex >= static_cast<int>(m_devices.size())) {
        m_result.m_deviceAddress = -1;
        return;
    }
    m_result.m_deviceAddress = m_devices[static_cast<size_t>(m_deviceIndex)].value;
    if (m_bindToInterface) {
        if (m_interfaceIndex >= 0 && m_interfaceIndex < static_cast<int>(m_interfaces.size())) {
            const InterfaceChoice& c = m_interfaces[static_cast<size_t>(m_interfaceIndex)];
            m_result.m_boundInterface = c.interfaceCode;
            // The port number is kept only for network interfaces; other interfaces store -1 as
            // the interface id.
            m_result.m_interfaceId = IsLudrinNetworkInterface(c.interfaceCode) ? c.networkPort : -1;
            m_result.m_deviceIp = c.address;
        }
        // The two kinds of binding exclude each other: binding to an interface clears the
        // protocol, and binding to a protocol clears the interface.
        m_result.m_boundProtocol = 0;
    } else {
        m_result.m_boundInterface = 0;
        m_result.m_interfaceId = -1;
        m_result.m_boundProtocol = m_protocolIndex >= 0 && m_protocolIndex < static_cast<int>(m_protocols.size())
                                       ? m_protocols[static_cast<size_t>(m_protocolIndex)].value
                                       : 0;
    }
    // When neither an interface nor a protocol was chosen, e.g. because no ports are defined, the
    // result is also turned into a free record.
    if (m_result.m_boundInterface == 0 && m_result.m_boundProtocol == 0) m_result.m_deviceAddress = -1;
}

// --- page ---------------------------------------------------------------------------------------------------

std::string CLudrinDevicesDlg::DescribeDevice(const CDaventorDoc& doc, int id)
{
    // Frames are searched before panels, so an id used by both is described as the router.
    for (const auto& frame : doc.Frames())
        if (frame->m_linkAddress == id) return "Router    " + frame->m_name;
    for (const auto& panel : doc.Panels())
        if (panel->address == id) {
            const std::string model = GetLudrinPanelModelName(panel->typeCode);
            return (model.empty() ? "Unknown Device" : model) + "    " + panel->name;
        }
    // Empty tells Refresh that the id no longer names a device.
    return {};
}

void CLudrinDevicesDlg::ResetDevices()
{
    // Resets the frame's stored records, not the page's working copy.
    if (m_frame) m_frame->m_ludrinStorage.ResetDevices();
}

void CLudrinDevicesDlg::OnInitDialog()
{
    if (m_frame) m_devices = m_frame->m_ludrinStorage.m_devices;
    Refresh();
}

void CLudrinDevicesDlg::SaveToFrame()
{
    if (m_frame) m_frame->m_ludrinStorage.m_devices = m_devices;
}

void CLudrinDevicesDlg::Refresh()
{
    m_lines.clear();
    for (LudrinDevice& d : m_devices) {
        if (d.m_deviceAddress == -1) continue;
        const std::string description = m_doc ? DescribeDevice(*m_doc, d.m_deviceAddress) : std::string();
        // A record whose device has left the document is freed here, so its slot can be reused,
        // and SaveToFrame writes it back as free.
        if (description.empty()) {
            d.m_deviceAddress = -1;
            continue;
        }
        std::string binding;
        if (d.m_boundInterface != 0) {
            binding = FormatLudrinInterfaceName(d.m_boundInterface);
            if (IsLudrinNetworkInterface(d.m_boundInterface)) binding += " " + std::to_string(d.m_interfaceId);
            if (d.m_boundInterface == 17 && d.m_deviceIp[0] != 0) binding += " (" + IpText(d.m_deviceIp) + ")";
        } else if (d.m_boundProtocol != 0) {
            binding = GetLudrinProtocolName(d.m_boundProtocol);
        }
        // Each line keeps its device id for OnRemove, since free slots are skipped and line
        // positions differ from slot positions.
        m_lines.push_back(Line{Hex2(d.m_deviceAddress) + "\t" + description + "\t" + binding, d.m_deviceAddress});
    }
    const int count = static_cast<int>(m_lines.size());
    // A selection past the end moves to the last line, e.g. 5 with three lines becomes 2; with no
    // lines a set selection becomes -1.
    if (m_selection >= count) m_selection = count - 1;
}

void CLudrinDevicesDlg::OnAdd(const RunBind& run)
{
    CLudrinDeviceBindDlg dlg(m_doc);
    // An opened port page offers its unsaved edits, so ports just added there can be bound before
    // the sheet's OK.
    if (m_portsPage && m_portsPage->IsOpened())
        dlg.m_ports = m_portsPage->Ports();
    else if (m_frame)
        dlg.m_ports = m_frame->m_ludrinStorage.m_ports;
    for (size_t i = 0; i < m_devices.size(); ++i)
        dlg.m_boundIds[i] = m_devices[i].m_deviceAddress;
    // Only an accepted dialog changes a record; the result goes into the first free slot and is
    // dropped when every slot is taken.
    if (run && run(dlg)) {
        for (LudrinDevice& d : m_devices)
            if (d.m_deviceAddress == -1) {
                d = dlg.m_result;
                break;
            }
    }
    Refresh();
}

void CLudrinDevicesDlg::OnRemove()
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_lines.size())) return;
    const int id = m_lines[static_cast<size_t>(m_selection)].deviceId;
    // Frees the first record that holds the selected id.
    for (LudrinDevice& d : m_devices)
        if (d.m_deviceAddress == id) {
            d.m_deviceAddress = -1;
            break;
        }
    Refresh();
}

} // namespace frames

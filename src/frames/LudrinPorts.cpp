/*
 * Edits a frame's controller port records, and provides the dialog that sets up one port. The page
 * works on a copy of the records, where interface code 0 marks a free slot. Refresh drops the
 * interfaces that the frame type does not allow before it rebuilds the lines. OnAdd and OnEdit
 * give the dialog a record and the interface codes it may use, and take the record back on OK. In
 * the dialog, the interface decides the protocol list and which controls are shown, and the
 * protocol decides which settings are enabled.
 */
#include "frames/LudrinPorts.h"

#include "framework/Prompt.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"

#include <algorithm>
#include <cstdio>

// The stored byte m_isClient is 1 for a port that accepts connections: "Is client" ticked stores 0.

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

// Code 0 means no interface and is accepted for every frame type; a Kry frame accepts nothing
// else. Frame types not named here, including type 0 when there is no frame, use the last set.
bool IsLudrinInterfaceAllowed(int typeCode, int code)
{
    if (code == 0) return true;
    switch (typeCode) {
    case frame_type::kKry:
        return false;
    case frame_type::kDaxHarrow:
        return code == 1 || code == 2 || code == 12 || code == 17 || code == 18;
    case frame_type::kVeltoController:
        return code == 1 || code == 2 || (code >= 12 && code <= 15) || code == 17 || code == 18;
    case frame_type::kOmbController:
        return (code >= 1 && code <= 10) || code == 12 || code == 13 || code == 17 || code == 18;
    default:
        return (code >= 1 && code <= 4) || (code >= 12 && code <= 15) || code == 17 || code == 18;
    }
}

namespace {
// Protocol codes whose settings group (offsets, levels, valid range) can be edited.
bool HasSettings(int p)
{
    return p == 3 || p == 4 || p == 6 || p == 7 || p == 8 || (p >= 11 && p <= 15);
}
bool HasPolling(int p)
{
    return p == 4 || p == 10 || p == 7 || p == 8 || p == 11 || p == 12 || p == 14 || p == 15;
}

// Index of the choice holding value, or 0 when none does, e.g. a stored baud rate of 19200 selects
// the first entry, "9600".
template <typename T> int FindChoice(const std::vector<CLudrinPortSetupDlg::Choice>& choices, T value)
{
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == static_cast<int>(value)) return static_cast<int>(i);
    return 0;
}

std::string IpText(const std::array<uint8_t, 4>& ip)
{
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
}

std::array<uint8_t, 4> TextToIpBytes(const std::string& text)
{
    unsigned a, b, c, d;
    char tail;
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 || c > 255 ||
        d > 255)
        return {0, 0, 0, 0};
    return {static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c), static_cast<uint8_t>(d)};
}

// OnOK chains these checks with ||, so only the first bad field is reported.
bool InRange(int value, int low, int high)
{
    if (value >= low && value <= high) return true;
    fw::MessageBox("Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".",
                   fw::Buttons::Ok, fw::Icon::Warning);
    return false;
}
} // namespace

// --- settings dialog ----------------------------------------------------------------------------------------

const std::vector<CLudrinPortSetupDlg::Choice>& CLudrinPortSetupDlg::BaudChoices()
{
    static const std::vector<Choice> k{{"9600", 9600}, {"38400", 38400}, {"57600", 57600}, {"115200", 115200}};
    return k;
}
const std::vector<CLudrinPortSetupDlg::Choice>& CLudrinPortSetupDlg::ParityChoices()
{
    static const std::vector<Choice> k{{"None", 'N'}, {"Even", 'E'}, {"Odd", 'O'}};
    return k;
}
const std::vector<CLudrinPortSetupDlg::Choice>& CLudrinPortSetupDlg::DataBitChoices()
{
    static const std::vector<Choice> k{{"7", 7}, {"8", 8}};
    return k;
}
const std::vector<CLudrinPortSetupDlg::Choice>& CLudrinPortSetupDlg::StopBitChoices()
{
    static const std::vector<Choice> k{{"1", 1}, {"2", 2}};
    return k;
}

void CLudrinPortSetupDlg::AddInterface(int code)
{
    if (static_cast<int>(m_offered.size()) < kMaxOffered) m_offered.push_back(code);
}

int CLudrinPortSetupDlg::CurrentInterface() const
{
    // Returns 0 (no interface) when nothing valid is selected; CurrentProtocol below works the
    // same way.
    return m_interfaceIndex >= 0 && m_interfaceIndex < static_cast<int>(m_offered.size())
               ? m_offered[static_cast<size_t>(m_interfaceIndex)]
               : 0;
}

int CLudrinPortSetupDlg::CurrentProtocol() const
{
    return m_protocolIndex >= 0 && m_protocolIndex < static_cast<int>(m_protocols.size())
               ? m_protocols[static_cast<size_t>(m_protocolIndex)].value
               : 0;
}

void CLudrinPortSetupDlg::OnInitDialog()
{
    m_interfaceIndex = m_offered.empty() ? -1 : 0;
    for (size_t i = 0; i < m_offered.size(); ++i)
        if (m_offered[i] == m_record.m_interface) m_interfaceIndex = static_cast<int>(i);
    // OnInterfaceChange rebuilds the protocol list and resets the protocol and serial choices, so
    // the record's own values are applied only after it.
    OnInterfaceChange();
    // A protocol that the interface does not list falls back to index 0, the code-0 entry.
    m_protocolIndex = m_protocols.empty() ? -1 : FindChoice(m_protocols, m_record.m_protocol);
    ProtocolUpdate(false);
    const int iface = CurrentInterface();
    if (IsLudrinSerialInterface(iface)) {
        m_baudIndex = FindChoice(BaudChoices(), m_record.m_baudRate);
        m_parityIndex = FindChoice(ParityChoices(), m_record.m_parity);
        m_dataBitsIndex = FindChoice(DataBitChoices(), m_record.m_dataBits);
        m_stopBitsIndex = FindChoice(StopBitChoices(), m_record.m_stopBits);
        m_standard = m_record.m_rs422 ? 1 : 0;
    } else if (IsLudrinNetworkInterface(iface) && m_record.m_ipPort >= 1 && m_record.m_ipPort <= 65535) {
        // A record that never had a network port (-1) keeps the edit's own starting value.
        m_port = m_record.m_ipPort;
    }
    m_sourceOffset = m_record.m_sourceOffset;
    m_destinationOffset = m_record.m_destinationOffset;
    m_controlling = m_record.m_controllingProtocol != 0;
    m_controllingLevels = FormatLudrinLevelLetters(m_record.m_controllingLevels);
    m_validStart = m_record.m_validDestinationStart;
    m_validStop = m_record.m_validDestinationEnd;
    m_validLevels = FormatLudrinLevelLetters(m_record.m_validLevels);
    m_updatesAsTakes = m_record.m_updatesAsTakes != 0;
    m_periodicPoll = m_record.m_periodicPoll != 0;
    m_pollInterval = m_record.m_pollPeriod;
    m_interrogateOnConnection = m_record.m_refreshOnConnection != 0;
    m_periodicInterrogate = m_record.m_periodicRefresh != 0;
    m_interrogateInterval = m_record.m_refreshPeriod;
    // The dialog's flag is the inverse of the stored byte.
    m_isClient = m_record.m_isClient == 0;
    m_address = IpText(m_record.m_serverIp);
    // These run again once the client flag is loaded, because both decide whether the address is
    // shown and the first ProtocolUpdate ran before the flag was loaded; passing false keeps the
    // loaded address.
    ClientUpdate(false);
    ProtocolUpdate(false);
}

void CLudrinPortSetupDlg::SelectInterface(int index)
{
    m_interfaceIndex = index;
    OnInterfaceChange();
}

void CLudrinPortSetupDlg::SelectProtocol(int index)
{
    m_protocolIndex = index;
    ProtocolUpdate(true);
}

void CLudrinPortSetupDlg::SetClient(bool client)
{
    m_isClient = client;
    ClientUpdate(true);
}

void CLudrinPortSetupDlg::OnInterfaceChange()
{
    const int iface = CurrentInterface();
    // With no interface offered, the visibility flags and the protocol list stay as they were.
    if (m_interfaceIndex < 0) return;
    m_serialShown = IsLudrinSerialInterface(iface);
    m_portShown = IsLudrinNetworkInterface(iface);
    m_clientShown = iface == 17;
    m_addressShown = iface == 17 && m_isClient;
    // The list always starts with code 0, followed by the codes that the interface supports.
    m_protocols.assign(1, Choice{GetLudrinProtocolName(0), 0});
    std::vector<int> codes;
    GetLudrinInterfaceProtocols(iface, codes);
    for (int code : codes)
        m_protocols.push_back(Choice{GetLudrinProtocolName(code), code});
    m_protocolIndex = 0;
    ProtocolUpdate(false);
    ClientUpdate(false);
    // The serial defaults are 38400 baud, no parity, 8 data bits and 1 stop bit, the same values
    // that OnOK falls back to.
    if (m_serialShown) {
        m_baudIndex = 1;
        m_parityIndex = 0;
        m_dataBitsIndex = 1;
        m_stopBitsIndex = 0;
    }
}

void CLudrinPortSetupDlg::ProtocolUpdate(bool reset)
{
    const int iface = CurrentInterface();
    const int p = CurrentProtocol();
    if (HasSettings(p)) {
        m_settingsEnabled = true;
        // Protocols 13 and 14 have no controlling or updates options, and 13 has no controlling
        // levels either.
        m_controllingEnabled = p != 13 && p != 14;
        m_updatesEnabled = p != 13 && p != 14;
        m_controllingLevelsEnabled = p != 13;
        // Interface 18 shows the address only for protocol 14, labelled "UMD IP Addr"; interface
        // 17 shows it only for a client.
        if (iface == 18)
            m_addressShown = p == 14;
        else if (iface == 17)
            m_addressShown = m_isClient;
        else
            m_addressShown = false;
        m_defaultEnabled = true;
    } else {
        m_settingsEnabled = m_controllingEnabled = m_controllingLevelsEnabled = m_updatesEnabled = false;
        m_defaultEnabled = false;
        if (iface == 18) m_addressShown = false;
    }
    m_pollEnabled = HasPolling(p);
    // Protocols 14 and 15 poll but are never interrogated; e.g. protocol 14 enables polling under
    // "Periodic Update" and leaves interrogation off.
    m_interrogateEnabled = HasPolling(p) && p != 14 && p != 15;
    m_pollLabel = p == 14 ? "Periodic Update" : "Periodic Poll";
    m_addressLabel = p == 14 ? "UMD IP Addr" : "Server IP";
    if (reset) m_address = "0.0.0.0";
}

void CLudrinPortSetupDlg::ClientUpdate(bool reset)
{
    // Visibility on interface 18 is left to ProtocolUpdate, which ties it to the protocol.
    if (CurrentProtocol() != 14) m_addressLabel = "Server IP";
    if (reset) m_address = "0.0.0.0";
    const int iface = CurrentInterface();
    if (iface == 17)
        m_addressShown = m_isClient;
    else if (iface != 18)
        m_addressShown = false;
}

void CLudrinPortSetupDlg::OnDefault()
{
    // Restores only the settings group, not the interface, port or polling values.
    m_validStart = 1;
    m_validStop = 2048;
    m_validLevels = "VABCDEFG";
    m_controllingLevels = "VABCDEFG";
    m_controlling = false;
    m_sourceOffset = 0;
    m_destinationOffset = 0;
}

bool CLudrinPortSetupDlg::OnOK()
{
    const int iface = CurrentInterface();
    // The port is checked only for a network interface, because only then is it stored.
    if (IsLudrinNetworkInterface(iface) && !InRange(m_port, 1, 65535)) return false;
    if (!InRange(m_sourceOffset, 0, 2047) || !InRange(m_destinationOffset, 0, 2047)) return false;
    if (!InRange(m_validStart, 1, 2047) || !InRange(m_validStop, 1, 2048)) return false;
    if (!InRange(m_pollInterval, 100, 60000) || !InRange(m_interrogateInterval, 100, 60000)) return false;

    // Every check comes before any write, so a refused OK leaves m_record unchanged and the dialog
    // open.
    LudrinPort& r = m_record;
    r.m_interface = iface;
    r.m_protocol = CurrentProtocol();
    // Only the fields of the selected interface's kind are written; the others keep the values the
    // record already had.
    if (IsLudrinSerialInterface(iface)) {
        auto pick = [](const std::vector<Choice>& list, int index, int def) {
            return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].value : def;
        };
        r.m_baudRate = pick(BaudChoices(), m_baudIndex, 38400);
        r.m_parity = pick(ParityChoices(), m_parityIndex, 'N');
        r.m_dataBits = pick(DataBitChoices(), m_dataBitsIndex, 8);
        r.m_stopBits = pick(StopBitChoices(), m_stopBitsIndex, 1);
        r.m_rs422 = m_standard;
    } else if (IsLudrinNetworkInterface(iface)) {
        r.m_ipPort = m_port;
    }
    r.m_sourceOffset = m_sourceOffset;
    r.m_destinationOffset = m_destinationOffset;
    r.m_controllingProtocol = m_controlling ? 1 : 0;
    r.m_controllingLevels = ParseLevelLettersToMask(m_controllingLevels);
    r.m_validLevels = ParseLevelLettersToMask(m_validLevels);
    r.m_validDestinationStart = m_validStart;
    r.m_validDestinationEnd = m_validStop;
    r.m_updatesAsTakes = m_updatesAsTakes ? 1 : 0;
    r.m_periodicPoll = m_periodicPoll ? 1 : 0;
    r.m_pollPeriod = m_pollInterval;
    r.m_refreshOnConnection = m_interrogateOnConnection ? 1 : 0;
    r.m_periodicRefresh = m_periodicInterrogate ? 1 : 0;
    r.m_refreshPeriod = m_interrogateInterval;
    r.m_isClient = m_isClient ? 0 : 1;
    // Address text that does not parse is stored as 0.0.0.0.
    r.m_serverIp = TextToIpBytes(m_address);
    return true;
}

// --- page ---------------------------------------------------------------------------------------------------

int CLudrinPortsDlg::TypeCode() const
{
    return m_frame ? m_frame->m_typeCode : 0;
}

void CLudrinPortsDlg::ResetPorts()
{
    // Resets the frame's stored records, not the page's working copy.
    if (m_frame) m_frame->m_ludrinStorage.ResetPorts();
}

void CLudrinPortsDlg::OnInitDialog()
{
    if (m_frame) m_ports = m_frame->m_ludrinStorage.m_ports;
    Refresh();
}

void CLudrinPortsDlg::SaveToFrame()
{
    if (m_frame) m_frame->m_ludrinStorage.m_ports = m_ports;
}

void CLudrinPortsDlg::Refresh()
{
    const int remembered = m_selection;
    m_lines.clear();
    const int type = TypeCode();
    // A record whose interface the frame type does not allow is freed, so it drops from the list
    // and SaveToFrame writes it back as free.
    for (LudrinPort& p : m_ports)
        if (p.m_interface != 0 && !IsLudrinInterfaceAllowed(type, p.m_interface)) p.m_interface = 0;
    for (int i = 0; i < kPorts; ++i) {
        const LudrinPort& p = m_ports[static_cast<size_t>(i)];
        if (p.m_interface == 0) continue;
        std::string settings;
        if (IsLudrinSerialInterface(p.m_interface)) {
            settings = "(" + std::to_string(p.m_baudRate) + "," + std::to_string(p.m_dataBits) + "," +
                       static_cast<char>(p.m_parity) + "," + std::to_string(p.m_stopBits) + ")";
        } else if (IsLudrinNetworkInterface(p.m_interface)) {
            const bool any = p.m_serverIp[0] || p.m_serverIp[1] || p.m_serverIp[2] || p.m_serverIp[3];
            settings = any ? "(" + IpText(p.m_serverIp) + ", Port " + std::to_string(p.m_ipPort) + ")"
                           : "(Port " + std::to_string(p.m_ipPort) + ")";
        }
        if (!IsLudrinHemlinInterface(p.m_interface) && p.m_controllingProtocol) settings += " Controlling";
        // Each line keeps its slot index, since free slots are skipped and line positions differ
        // from slot positions.
        m_lines.push_back(Line{FormatLudrinInterfaceName(p.m_interface) + "\t" + GetLudrinProtocolName(p.m_protocol) +
                                   "\t" + settings,
                               i});
    }
    const int count = static_cast<int>(m_lines.size());
    // The selection is kept by position and clamped, e.g. 4 with three lines becomes 2; no lines
    // or no earlier selection gives -1.
    m_selection = count == 0 || remembered < 0 ? -1 : std::clamp(remembered, 0, count - 1);
}

std::string CLudrinPortsDlg::GroupText() const
{
    return "DAX-HARROW Ports    ( " + std::to_string(UsedCount()) + " / " + std::to_string(kPorts) + " Ports Defined )";
}

void CLudrinPortsDlg::OnAdd(const RunSetup& run)
{
    if (!AddEnabled()) return;
    CLudrinPortSetupDlg dlg;
    dlg.m_record = LudrinPort{};
    static const int kCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 18};
    for (int code : kCodes) {
        if (!IsLudrinInterfaceAllowed(TypeCode(), code)) continue;
        // Interfaces 17 and 18 can back several ports; any other code is offered only while no
        // record uses it.
        const bool used =
            code != 17 && code != 18 &&
            std::any_of(m_ports.begin(), m_ports.end(), [&](const LudrinPort& p) { return p.m_interface == code; });
        if (!used) dlg.AddInterface(code);
    }
    // A new port needs an accepted dialog with both an interface and a protocol; it takes the
    // first free slot and is dropped when none is free.
    if (run && run(dlg) && dlg.m_record.m_interface != 0 && dlg.m_record.m_protocol != 0) {
        for (LudrinPort& p : m_ports)
            if (p.m_interface == 0) {
                p = dlg.m_record;
                break;
            }
    }
    Refresh();
}

void CLudrinPortsDlg::OnEdit(const RunSetup& run)
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_lines.size())) return;
    LudrinPort& record = m_ports[static_cast<size_t>(m_lines[static_cast<size_t>(m_selection)].index)];
    CLudrinPortSetupDlg dlg;
    dlg.m_record = record;
    // Only the record's own interface is offered, so an edit cannot move the port to another
    // interface.
    dlg.AddInterface(record.m_interface);
    if (run && run(dlg)) record = dlg.m_record;
    Refresh();
}

void CLudrinPortsDlg::OnRemove()
{
    if (m_selection < 0 || m_selection >= static_cast<int>(m_lines.size())) return;
    // Only the interface is cleared; the rest of the record stays, including the protocol code,
    // which the binding dialog still offers.
    m_ports[static_cast<size_t>(m_lines[static_cast<size_t>(m_selection)].index)].m_interface = 0;
    Refresh();
}

} // namespace frames

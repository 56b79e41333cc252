/*
 * Drives the port protocol pages: builds the protocol list from the catalogue, loads each port
 * record into a working Port, shows one port at a time in the page fields and writes records back.
 * OnInitDialog fills m_itemCode and m_codeItem from the protocol group, then m_protocolItems and
 * m_table at matching positions, then the working ports and the snapshots m_loadedRecords and
 * m_shownPorts. Handlers call StorePort on the current port before ShowPort loads a port, so the
 * fields and m_ports stay in step. SaveToFrame writes through RecordOf and keeps a record's loaded
 * bytes when its settings still match the first shown ones.
 */
#include "frames/FramePortPages.h"

#include "frames/DeviceCatalogue.h"
#include "frames/FramePropertyPages.h"
#include "framework/Prompt.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <tuple>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
// Marks a list position that has no protocol; CodeOfItem turns it into code 0.
constexpr int kNoCode = 255;
// Both maps hold 101 entries, so list positions and codes up to 100 fit.
constexpr int kCodes = 101; // codes 0 to 100

// Splits "index:text" entries on commas and skips empty ones, so "4:Level,,5" gives (4, "Level")
// and (5, ""); callers use only indexes 4 to 19, so the -1 fallback never picks a row.
std::vector<std::pair<int, std::string>> Entries(const std::string& list)
{
    std::vector<std::pair<int, std::string>> entries;
    size_t at = 0;
    // Using <= lets the entry after the last comma be read; when no comma is left, at becomes size
    // + 1 and the loop ends.
    while (at <= list.size()) {
        size_t comma = list.find(',', at);
        if (comma == std::string::npos) comma = list.size();
        const std::string entry = list.substr(at, comma - at);
        at = comma + 1;
        if (entry.empty()) continue;
        const size_t colon = entry.find(':');
        entries.emplace_back(ParseDecimalOr(entry.substr(0, colon), -1),
                             colon == std::string::npos ? std::string() : entry.substr(colon + 1));
    }
    return entries;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Dotted(const std::array<uint8_t, 4>& a)
{
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

// Whether two working records store the same settings (the controlling value follows the protocol).
bool SameSettings(const CFramePortsPage::Port& a, const CFramePortsPage::Port& b)
{
    // Every stored field is compared, including address2, which this page loads and writes but
    // never edits.
    return std::tie(a.protocol, a.baud, a.dataBits, a.stopBits, a.parity, a.mode, a.address1, a.address2, a.portNumber,
                    a.maxConnections, a.extras) == std::tie(b.protocol, b.baud, b.dataBits, b.stopBits, b.parity,
                                                            b.mode, b.address1, b.address2, b.portNumber,
                                                            b.maxConnections, b.extras);
}

std::array<uint8_t, 4> ParseDotted(const std::string& text)
{
    // Text that fails IsDottedIpv4 is stored as 255 in all four bytes.
    std::array<uint8_t, 4> a{255, 255, 255, 255};
    if (!IsDottedIpv4(text)) return a;
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        size_t end = text.find('.', at);
        if (end == std::string::npos) end = text.size();
        a[static_cast<size_t>(i)] = static_cast<uint8_t>(std::stoi(text.substr(at, end - at)));
        at = end + 1;
    }
    return a;
}
} // namespace

const char* const CFramePortsPage::kBaudRates[13] = {"300",   "600",   "1200",  "2400",   "4800",   "9600",  "19200",
                                                     "38400", "56000", "57600", "115200", "128000", "256000"};

std::string CFramePortsPage::SectionOfCode(int code) const
{
    // Codes are 1-based against the catalogue keys: code 5 reads key "4" of "Protocols", while
    // code 0 and codes above 100 give "EMPTY".
    if (code < 1 || code > 100) return "EMPTY";
    return frames::catalogue::ReadText("Protocols", std::to_string(code - 1), "EMPTY");
}

int CFramePortsPage::ItemOfCode(int code) const
{
    // Codes the group never listed keep m_codeItem's initial 0, the "No Protocol" position.
    if (code < 0 || code > 99) return 0;
    return m_codeItem[static_cast<size_t>(code)];
}

int CFramePortsPage::CodeOfItem(int item) const
{
    if (item < 0 || item >= static_cast<int>(m_itemCode.size())) return 0;
    const int code = m_itemCode[static_cast<size_t>(item)];
    return code == kNoCode ? 0 : code;
}

void CFramePortsPage::OnInitDialog()
{
    // Without a frame record nothing is loaded and every list stays empty.
    if (!m_frame) return;
    // 1. The protocols this page offers, in list order.
    m_itemCode.assign(kCodes, kNoCode);
    m_codeItem.assign(kCodes, 0);
    // The group text is a comma list of codes whose order sets the list positions, starting at
    // position 0.
    const std::string group = frames::catalogue::ReadText("Defined Protocols", ProtocolGroup(), "EMPTY");
    if (group != "EMPTY" && !group.empty()) {
        size_t position = 0, at = 0;
        while (at <= group.size() && position < m_itemCode.size()) {
            size_t comma = group.find(',', at);
            if (comma == std::string::npos) comma = group.size();
            const int code = ParseDecimalOr(group.substr(at, comma - at), -1);
            at = comma + 1;
            // Codes outside 0 to 99 are skipped without taking a position.
            if (code < 0 || code > 99) continue;
            m_itemCode[position] = code;
            m_codeItem[static_cast<size_t>(code)] = static_cast<int>(position);
            ++position;
        }
    }
    // 2. The list and the protocol table.
    m_protocolItems = {"   No Protocol"};
    m_table = {Protocol{}};
    size_t position = 1;
    for (int k = 1; k <= 100 && position < m_itemCode.size(); ++k) {
        const std::string section = SectionOfCode(k);
        if (section == "EMPTY") continue;
        const std::string name = frames::catalogue::ReadText(section, "Name", "EMPTY");
        // A protocol is added only when it is the code the group puts at the next position; with
        // group "0,2,5" and catalogue sections for 2 and 5, k = 2 matches position 1 and k = 5
        // matches position 2.
        if (name == "EMPTY" || m_itemCode[position] != k) continue;
        Protocol p;
        p.section = section;
        p.code = k;
        // Baud is a position from 0 to 12, the range ShowPort allows for kBaudRates; the fallbacks
        // match Port's defaults.
        p.baud = frames::catalogue::ReadInt(section, "Baud Rate", 7);
        p.parity = frames::catalogue::ReadInt(section, "Parity", 0);
        p.dataBits = frames::catalogue::ReadInt(section, "Data Bits", 1);
        p.stopBits = frames::catalogue::ReadInt(section, "Stop Bits", 0);
        p.controlling = frames::catalogue::ReadInt(section, "Controlling", 0);
        m_table.push_back(p);
        char text[160];
        // The list text joins the code and the catalogue name, e.g. "-5  " followed by the name
        // for code 5.
        std::snprintf(text, sizeof text, "-%d  %s", k, name.c_str());
        m_protocolItems.emplace_back(text);
        ++position;
    }
    // 3. The working records.
    for (int i = 0; i < PortCount(); ++i) {
        const PortSetting& s = m_frame->m_portSettings[static_cast<size_t>(RecordOf(i))];
        Port& p = m_ports[static_cast<size_t>(i)];
        // Byte 0 holds the protocol code of every port; serial ports keep their settings in bytes
        // 1 to 4, Ethernet ports a little-endian port number in bytes 2 and 3, the mode in byte 4,
        // two addresses in bytes 8 to 15 and the connection limit in byte 16.
        p.protocol = s[0];
        if (!IsEthernet(i)) {
            p.baud = s[1];
            p.dataBits = s[2];
            p.stopBits = s[3];
            p.parity = s[4];
        } else {
            // For example, byte 2 = 0xA0 and byte 3 = 0x0F give 0x0FA0, which is 4000.
            p.portNumber = s[2] | (s[3] << 8);
            p.mode = s[4];
            std::copy(s.begin() + 8, s.begin() + 12, p.address1.begin());
            std::copy(s.begin() + 12, s.begin() + 16, p.address2.begin());
            p.maxConnections = s[16];
        }
        // Extra bytes occupy bytes 20 to 35 of every record.
        for (int b = 0; b < kExtraBytes; ++b)
            p.extras[static_cast<size_t>(b)] = s[static_cast<size_t>(20 + b)];
        const int item = ItemOfCode(p.protocol);
        // A code the list does not hold maps to position 0, the no-protocol entry whose
        // controlling flag is 0.
        p.controlling = item < static_cast<int>(m_table.size()) ? m_table[static_cast<size_t>(item)].controlling : 0;
    }
    // What every port shows before the user changes anything, so that OK can tell which records to leave alone.
    m_loadedRecords.clear();
    // Each port passes once through ShowPort and StorePort, so m_ports holds what the fields turn
    // it into: clamped settings, the fixed protocol of the ports IsHemlinPort picks, and zeroed
    // extras for protocols with no shown labels. m_shownPorts takes a copy of that for SaveToFrame
    // to compare against.
    for (int i = 0; i < PortCount(); ++i) {
        m_loadedRecords.push_back(m_frame->m_portSettings[static_cast<size_t>(RecordOf(i))]);
        ShowPort(i);
        StorePort(i);
    }
    m_shownPorts = m_ports;
    // 4. The first port.
    m_portIndex = 0;
    ShowPort(0);
}

void CFramePortsPage::ShowPort(int index)
{
    // An out-of-range index falls back to the first port.
    if (index < 0 || index >= PortCount()) index = 0;
    m_portIndex = index;
    Port& port = m_ports[static_cast<size_t>(index)];
    // The ports IsHemlinPort picks always show protocol 64, whatever their record holds.
    if (IsHemlinPort(index)) port.protocol = 64;

    const int items = static_cast<int>(m_protocolItems.size());
    int code = port.protocol;
    int item = 0;
    // A mandatory port cannot show "No Protocol": an invalid code becomes 1 and the item at least
    // 1, and it drops to 0 only when the list holds nothing but the no-protocol entry.
    if (IsMandatory(index)) {
        if (code < 1 || code > 100) code = 1;
        item = ItemOfCode(code);
        if (item < 1 || item > 100) item = 1;
        if (item >= items) item = items > 1 ? 1 : 0;
    } else {
        if (code < 0 || code > 100) code = 0;
        item = ItemOfCode(code);
        if (item < 0 || item > 100 || item >= items) item = 0;
    }
    m_protocolItem = item;
    m_portNumber = port.portNumber;
    // After a protocol change the port number is reset: 23 on the first Ethernet port, otherwise
    // 4000 plus the stored code, so code 12 gives 4012. The flag stays set until
    // OnPortIndexChanged clears it.
    if (m_protocolChanged) m_portNumber = index == FirstEthernet() ? 23 : 4000 + port.protocol;

    if (!IsEthernet(index)) {
        m_groupTitle = SerialTitle(index);
        // Out-of-range stored values show the defaults: baud 7, data bits 1, stop bits 0, parity
        // 0.
        m_baud = port.baud >= 0 && port.baud <= 12 ? port.baud : 7;
        m_dataBits = port.dataBits >= 0 && port.dataBits <= 1 ? port.dataBits : 1;
        m_stopBits = port.stopBits >= 0 && port.stopBits <= 1 ? port.stopBits : 0;
        m_parity = port.parity >= 0 && port.parity <= 4 ? port.parity : 0;
    } else {
        m_groupTitle = "Ethernet Port " + std::to_string(index - FirstEthernet() + 1) + " Config";
        // Only the first address is shown; address2 stays as it was loaded.
        m_mode = std::clamp(port.mode, 0, 2);
        m_maxConnections = std::clamp(port.maxConnections, 0, 10);
        m_addressText = Dotted(port.address1);
    }
    UpdateExtraDataFields();
}

void CFramePortsPage::UpdateExtraDataFields()
{
    // Rows start hidden; a row is shown only when the protocol's ByteLabels has an entry for it
    // with an index from 4 to 19 (row index - 4) and a label other than "unused" in any case.
    m_extraShown.fill(false);
    Port& port = m_ports[static_cast<size_t>(m_portIndex)];
    bool any = false;
    if (m_protocolItem > 0) {
        const std::string section = SectionOfCode(CodeOfItem(m_protocolItem));
        if (section != "EMPTY")
            for (const auto& [index, text] : Entries(frames::catalogue::ReadText(section, "ByteLabels", ""))) {
                if (index < 4 || index > 19) continue;
                const size_t row = static_cast<size_t>(index - 4);
                m_extraLabels[row] = text;
                m_extraShown[row] = Lower(text) != "unused";
                any = any || m_extraShown[row];
            }
    }
    // With no shown row, the working port's extras and controlling flag are zeroed, so a protocol
    // without labels stores no extra data unless its record is kept as loaded.
    if (any) {
        for (int b = 0; b < kExtraBytes; ++b)
            m_extraText[static_cast<size_t>(b)] = std::to_string(port.extras[static_cast<size_t>(b)]);
    } else {
        m_extraShown.fill(false);
        port.extras.fill(0);
        port.controlling = 0;
        m_extraText.fill("0");
    }
}

void CFramePortsPage::StorePort(int index)
{
    if (index < 0 || index >= PortCount()) index = 0;
    Port& port = m_ports[static_cast<size_t>(index)];
    // The protocol comes from the list position, so a port shown as "No Protocol" stores code 0.
    port.protocol = CodeOfItem(m_protocolItem);
    if (!IsEthernet(index)) {
        port.baud = m_baud;
        port.dataBits = m_dataBits;
        port.stopBits = m_stopBits;
        port.parity = m_parity;
    } else {
        port.mode = m_mode;
        // The port number keeps only its low 16 bits, the two bytes SaveToFrame writes.
        port.address1 = ParseDotted(m_addressText);
        port.portNumber = m_portNumber & 0xFFFF;
        port.maxConnections = m_maxConnections;
    }
    // An empty extra data edit stores 0.
    for (int b = 0; b < kExtraBytes; ++b)
        port.extras[static_cast<size_t>(b)] =
            std::clamp(ParseDecimalOr(m_extraText[static_cast<size_t>(b)], 0), 0, 255);
}

void CFramePortsPage::ApplyByteDefaults()
{
    // Each default is parsed with the argument 16 and clamped to 0 to 255, so a value that does
    // not parse (fallback -1) becomes 0.
    const std::string section = SectionOfCode(CodeOfItem(m_protocolItem));
    bool applied = false;
    if (section != "EMPTY")
        for (const auto& [index, text] : Entries(frames::catalogue::ReadText(section, "ByteDefaults", ""))) {
            if (index < 4 || index > 19) continue;
            const int value = std::clamp(ParseNumberOr(text, -1, 16), 0, 255);
            m_extraText[static_cast<size_t>(index - 4)] = std::to_string(value);
            applied = true;
        }
    // Only the edit texts change; m_ports takes them at the next StorePort.
    if (!applied) m_extraText.fill("0");
}

void CFramePortsPage::OnPortIndexChanged(int index)
{
    // Clearing the flag lets the next port show its stored port number; the current fields are
    // stored before ShowPort overwrites them.
    m_protocolChanged = 0;
    StorePort(m_portIndex);
    ShowPort(index);
}

void CFramePortsPage::OnProtocolChanged(int item)
{
    // The order matters: StorePort writes the new code into the port, ShowPort resets the port
    // number from it, and ApplyByteDefaults replaces the extra texts that ShowPort's
    // UpdateExtraDataFields had just filled from the port.
    m_protocolChanged = 1;
    m_protocolItem = std::clamp(item, 0, static_cast<int>(m_protocolItems.size()) - 1);
    StorePort(m_portIndex);
    ShowPort(m_portIndex);
    ApplyByteDefaults();
}

void CFramePortsPage::OnDefault()
{
    // Only page port 0 takes the table's serial defaults; m_protocolItem can index m_table
    // directly because both share list positions.
    if (m_portIndex == 0 && m_protocolItem >= 0 && m_protocolItem < static_cast<int>(m_table.size())) {
        const Protocol& p = m_table[static_cast<size_t>(m_protocolItem)];
        m_baud = p.baud;
        m_parity = p.parity;
        m_dataBits = p.dataBits;
        m_stopBits = p.stopBits;
    }
    ApplyByteDefaults();
}

bool CFramePortsPage::OnPortNumberKillFocus()
{
    // A serial port has no port number, so the field is set to the port index and always accepted.
    if (!IsEthernet(m_portIndex)) {
        m_portNumber = m_portIndex;
        return true;
    }
    const int n = m_portNumber;
    // Accepted numbers are 23, 25 and 1000 to 9999, so 999 and 10000 are refused.
    if (!(n == 23 || n == 25 || (n >= 1000 && n <= 9999))) {
        fw::MessageBox(PortNumberMessage(), fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    const int code = CodeOfItem(m_protocolItem);
    // Another Ethernet port with a protocol may use the same number only when it runs the same
    // protocol code.
    for (int i = FirstEthernet(); i < PortCount(); ++i) {
        const Port& other = m_ports[static_cast<size_t>(i)];
        if (i == m_portIndex || other.protocol == 0) continue;
        if (other.portNumber == n && other.protocol != code) {
            fw::MessageBox("The port you have requested is in use. Please choose another.", fw::Buttons::Ok,
                           fw::Icon::Warning);
            return false;
        }
    }
    return true;
}

bool CFramePortsPage::OnAddressKillFocus()
{
    if (!IsEthernet(m_portIndex) || !IsAddressEnabled() || IsDottedIpv4(m_addressText)) return true;
    fw::MessageBox("The IP address you have entered is not valid. Please enter a valid IP address", fw::Buttons::Ok,
                   fw::Icon::Warning);
    return false;
}

bool CFramePortsPage::OnKillActive()
{
    // A page never shown writes nothing; otherwise leaving stores the current port, writes every
    // record at once and never holds the sheet on this page.
    if (!m_frame || !m_initialised) return true;
    StorePort(m_portIndex);
    SaveToFrame();
    return true;
}

void CFramePortsPage::SaveToFrame()
{
    if (!m_frame) return;
    for (int i = 0; i < PortCount(); ++i) {
        const Port& p = m_ports[static_cast<size_t>(i)];
        PortSetting& s = m_frame->m_portSettings[static_cast<size_t>(RecordOf(i))];
        // A record shown as it was keeps its bytes, also when an earlier leave of the page wrote a change since
        // put back; a new frame holds what the page shows.
        if (m_newFrame == 0 && SameSettings(p, m_shownPorts[static_cast<size_t>(i)])) {
            s = m_loadedRecords[static_cast<size_t>(i)];
            continue;
        }
        // Only the bytes this page edits are written; a record's other bytes keep their present
        // values.
        s[0] = static_cast<uint8_t>(p.protocol);
        if (!IsEthernet(i)) {
            s[1] = static_cast<uint8_t>(p.baud);
            s[2] = static_cast<uint8_t>(p.dataBits);
            s[3] = static_cast<uint8_t>(p.stopBits);
            s[4] = static_cast<uint8_t>(p.parity);
        } else {
            // The port number is split little-endian, so 4012 (0x0FAC) gives 0xAC in byte 2 and
            // 0x0F in byte 3.
            s[2] = static_cast<uint8_t>(p.portNumber & 0xFF);
            s[3] = static_cast<uint8_t>((p.portNumber >> 8) & 0xFF);
            s[4] = static_cast<uint8_t>(p.mode);
            std::copy(p.address1.begin(), p.address1.end(), s.begin() + 8);
            std::copy(p.address2.begin(), p.address2.end(), s.begin() + 12);
            s[16] = static_cast<uint8_t>(p.maxConnections);
        }
        for (int b = 0; b < kExtraBytes; ++b)
            s[static_cast<size_t>(20 + b)] = static_cast<uint8_t>(p.extras[static_cast<size_t>(b)]);
        const int item = ItemOfCode(p.protocol);
        // Byte 36 takes the controlling flag from the protocol table, not from the working port's
        // controlling field.
        s[36] = static_cast<uint8_t>(
            item < static_cast<int>(m_table.size()) ? m_table[static_cast<size_t>(item)].controlling : 0);
    }
}

// --- the twins ----------------------------------------------------------------------------------------------

std::vector<std::string> CFrameEthernet::PortIndexItems() const
{
    // Twenty entries, one for each record 0 to 19 in order, matching RecordOf's one-to-one mapping
    // and the first Ethernet index of 10.
    std::vector<std::string> items = {
        "Serial-1", "Hemlin1",  "Serial-2", "Hemlin2", "Serial-3 / Hemlin-3", "Serial-4 / Hemlin-4",
        "Serial-5", "Hemlin-5", "Serial-6", "Serial-7"};
    for (int i = 1; i <= 10; ++i)
        items.push_back("Ethernet" + std::to_string(i));
    return items;
}

const char* CFrameEthernet::ProtocolGroup() const
{
    return m_frame && frame_type::IsPortRouter(m_frame->m_typeCode) ? "Group2" : "Group1";
}

std::string CFrameEthernet::SerialTitle(int index) const
{
    static const char* const kTitles[8] = {"Serial Port 1 Config",
                                           "Hemlin Port 1",
                                           "Serial Port 2 Config",
                                           "Hemlin Port 2",
                                           "Serial Port 3 / Hemlin Port 3 Config",
                                           "Serial Port 4 / Hemlin Port 4 Config",
                                           "Serial Port 5 Config",
                                           "Hemlin Port 5"};
    // Indexes 8 and 9 are the entries "Serial-6" and "Serial-7", so index - 2 gives 6 and 7.
    if (index >= 0 && index < 8) return kTitles[index];
    return "Serial Port " + std::to_string(index - 2) + " Config";
}

std::vector<std::string> CFrameVelEthernet::PortIndexItems() const
{
    // Twelve entries for the page's twelve ports: two serial ports, then ten Ethernet ports from
    // page index 2.
    std::vector<std::string> items = {"Serial1", "Serial2"};
    for (int i = 1; i <= 10; ++i)
        items.push_back("Ethernet" + std::to_string(i));
    return items;
}

} // namespace frames

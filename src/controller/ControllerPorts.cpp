/*
 * Holds the controller's fixed ports and TCP/IP connections while they are edited, and moves them
 * to and from the document's port definition lines. A CScPortTable is filled by
 * DefineControllerPorts, after which ReadDocumentPorts parses each document record. A "TCPIP:" tag
 * goes to a TCP slot, an index of a defined port goes to that port's record, and any other line is
 * kept as it stands. MarkPortPresent records what the controller reported. WriteDocumentPorts then
 * rebuilds the document's port list from the present, configured ports, the kept lines and the
 * used TCP slots.
 */
#include "controller/ControllerPorts.h"

#include "model/DaventorDoc.h"
#include "util/FieldReader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

// Line code as written in a definition line. fastSlew matters only for code 2, and ReadPortLine
// reads back exactly "422" and "422F". Any other code gives "Default".
std::string GetPortLineName(int line, bool fastSlew)
{
    switch (line) {
    case 0:
        return "Normal";
    case 1:
        return "232";
    case 2:
        return fastSlew ? "422F" : "422";
    case 3:
        return "HEMLIN";
    case 4:
        return "FTBus";
    default:
        return "Default";
    }
}

// Same codes as GetPortLineName, in the longer form used for lists.
std::string GetPortLineListName(int line, bool fastSlew)
{
    switch (line) {
    case 0:
        return "Normal";
    case 1:
        return "RS-232";
    case 2:
        return fastSlew ? "RS-422F" : "RS-422";
    case 3:
        return "Hemlin";
    case 4:
        return "FTBus";
    default:
        return "Default";
    }
}

// Pinout name written into serial port lines by WriteDocumentPorts. Codes outside 0 to 3 give
// "Default".
std::string GetPortPinoutName(int pinout)
{
    switch (pinout) {
    case 0:
        return "Helmor";
    case 1:
        return "Ribbon";
    case 2:
        return "PC2PC";
    case 3:
        return "Cat5";
    default:
        return "Default";
    }
}

namespace {
// Equal only when both strings end at the same character. For example, "e" matches "E" but "EVEN"
// does not.
bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == 0;
}

// Every character of prefix must match, so a text shorter than the prefix fails, and an empty
// prefix always matches. For example, "tcpip:HELMOR" starts with "TCPIP:".
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() ||
            std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Keeps at most chars characters. DefinePort uses it to bound names to kNameChars (40).
std::string Cut(const std::string& text, size_t chars)
{
    return text.size() > chars ? text.substr(0, chars) : text;
}

// The first CScPort::kMaxLines settings lines, or all of them when there are fewer.
std::vector<std::string> BoundedLines(const std::vector<std::string>& lines)
{
    const size_t n = std::min(lines.size(), static_cast<size_t>(CScPort::kMaxLines));
    return {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n)};
}

// One row of kControllerPorts, whose fields are passed to DefinePort in this order.
struct FixedPort
{
    int index;
    uint16_t uart;
    int kind;
    int line;
    int pinout;
    const char* hardware;
    const char* shortName;
    const char* location;
};

// clang-format off
const FixedPort kControllerPorts[] = {
    {1, 0x3F8, 2, 1, 2, "Modem", "MDM", "CPU Module"},
    {2, 0x2F8, 2, 1, 0, "Setup", "STP", "CPU Module"},
    {3, 0x700, 1, 3, 0, "Hemlin 1", "HL1", "On Board"},
    {4, 0x708, 1, 3, 0, "Hemlin 2", "HL2", "On Board"},
    {5, 0x710, 2, 1, 0, "Serial 1", "SL1", "On Board"},
    {6, 0x718, 2, 1, 0, "Serial 2", "SL2", "On Board"},
    {7, 0x720, 1, 3, 0, "Hemlin 3", "HL3", "Simm 1"},
    {8, 0x728, 1, 3, 0, "Hemlin 4", "HL4", "Simm 1"},
    {9, 0x730, 1, 3, 0, "Hemlin 5", "HL5", "Simm 1"},
    {10, 0x738, 2, 1, 0, "Serial 3", "SL3", "Simm 1"},
    {11, 0xB00, 1, 3, 0, "Hemlin 6", "HL6", "Simm 2"},
    {12, 0xB08, 1, 3, 0, "Hemlin 7", "HL7", "Simm 2"},
    {13, 0xB10, 1, 3, 0, "Hemlin 8", "HL8", "Simm 2"},
    {14, 0xB18, 2, 1, 0, "Serial 4", "SL4", "Simm 2"},
    {15, 0xB20, 1, 3, 0, "Hemlin 9", "HL9", "Simm 3"},
    {16, 0xB28, 1, 3, 0, "Hemlin 10", "HL10", "Simm 3"},
    {17, 0xB30, 1, 3, 0, "Hemlin 11", "HL11", "Simm 3"},
    {18, 0xB38, 2, 1, 0, "Serial 5", "SL5", "Simm 3"},
    {19, 0xF08, 1, 3, 0, "Hemlin 12", "HL12", "Simm 5"},
    {20, 0xF10, 1, 3, 0, "Hemlin 13", "HL13", "Simm 5"},
    {21, 0xF18, 2, 1, 0, "Serial 6", "SL6", "Simm 5"},
    {22, 0xF28, 1, 3, 0, "Hemlin 14", "HL14", "Simm 6"},
    {23, 0xF30, 1, 3, 0, "Hemlin 15", "HL15", "Simm 6"},
    {24, 0xF38, 2, 1, 0, "Serial 7", "SL7", "Simm 6"},
    {25, 0x1308, 1, 3, 0, "Hemlin 16", "HL16", "Simm 7"},
    {26, 0x1310, 1, 3, 0, "Hemlin 17", "HL17", "Simm 7"},
    {27, 0x1318, 2, 1, 0, "Serial 8", "SL8", "Simm 7"},
    {28, 0x1328, 1, 3, 0, "Hemlin 18", "HL18", "Simm 8"},
    {29, 0x1330, 1, 3, 0, "Hemlin 19", "HL19", "Simm 8"},
    {30, 0x1338, 2, 1, 0, "Serial 9", "SL9", "Simm 8"},
    {31, 0x1700, 1, 3, 0, "Hemlin 20", "HL20", "Simm 9"},
    {32, 0x1710, 2, 1, 0, "Serial 10", "SL10", "Simm 9"},
    {33, 0x1708, 1, 3, 0, "Hemlin 21", "HL21", "Simm 10"},
    {34, 0x1718, 2, 1, 0, "Serial 11", "SL11", "Simm 10"},
};
// clang-format on
} // namespace

// Gives each slot its own index before any DefinePort, so an undefined record still reports where
// it sits. Slot 0 is never reachable through Port.
CScPortTable::CScPortTable()
{
    for (int i = 0; i < kPortSlots; ++i)
        m_ports[static_cast<size_t>(i)].index = i;
}

// Resets the record to an unconfigured 38400, 8 data bits, 1 stop bit default, named after its
// hardware. An index outside 1 to 69 is ignored.
void CScPortTable::DefinePort(int index, uint16_t uartAddress, int kind, int line, int pinout,
                              const std::string& hardwareName, const std::string& shortName,
                              const std::string& location)
{
    ScPortRecord* p = Port(index);
    if (!p) return;
    p->index = index;
    p->uartAddress = uartAddress;
    p->kind = kind;
    p->line = line;
    p->pinout = pinout;
    p->hardwareName = Cut(hardwareName, kNameChars);
    p->shortName = Cut(shortName, kNameChars);
    p->location = Cut(location, kNameChars);
    p->name = p->hardwareName;
    p->protocolTag.clear();
    p->protocolLabel.clear();
    // Only the first character reaches a written line, so "NONE" and "None" both write N.
    p->parity = "NONE";
    p->baud = 38400;
    p->dataBits = 8;
    p->stopBits = 1;
    p->tenthField = 0;
    // Defined but not configured, so WriteDocumentPorts skips it until ReadPortLine configures it.
    p->defined = 1;
    p->configured = 0;
    p->fastSlew = 0;
    // m_lowest starts at 100 and m_highest at 0, so the first defined port sets both. After
    // DefineControllerPorts the range is 1 to 34.
    m_lowest = std::min(m_lowest, index);
    m_highest = std::max(m_highest, index);
}

// Must run before ReadDocumentPorts. Otherwise no index is defined, and every serial line is only
// kept.
void CScPortTable::DefineControllerPorts()
{
    for (const FixedPort& f : kControllerPorts)
        DefinePort(f.index, f.uart, f.kind, f.line, f.pinout, f.hardware, f.shortName, f.location);
}

// Index 0 and indexes of 70 or more give null, which every getter and setter below turns into a
// no-op or a zero.
ScPortRecord* CScPortTable::Port(int index)
{
    return index >= 1 && index < kPortSlots ? &m_ports[static_cast<size_t>(index)] : nullptr;
}

const ScPortRecord* CScPortTable::Port(int index) const
{
    return index >= 1 && index < kPortSlots ? &m_ports[static_cast<size_t>(index)] : nullptr;
}

ScTcpConnection* CScPortTable::Tcp(int slot)
{
    return slot >= 0 && slot < kTcpSlots ? &m_tcp[static_cast<size_t>(slot)] : nullptr;
}

const ScTcpConnection* CScPortTable::Tcp(int slot) const
{
    return slot >= 0 && slot < kTcpSlots ? &m_tcp[static_cast<size_t>(slot)] : nullptr;
}

// Slots are taken lowest first, so connections keep their document order when written back.
int CScPortTable::FirstFreeTcpSlot() const
{
    for (int i = 0; i < kTcpSlots; ++i)
        if (!m_tcp[static_cast<size_t>(i)].used) return i;
    return -1;
}

int CScPortTable::IsPortDefined(int index) const
{
    const ScPortRecord* p = Port(index);
    return p ? p->defined : 0;
}

int CScPortTable::IsPortConfigured(int index) const
{
    const ScPortRecord* p = Port(index);
    // An undefined port counts as not configured, whatever its flag holds.
    return p && p->defined ? p->configured : 0;
}

int CScPortTable::IsPortPresent(int index) const
{
    const ScPortRecord* p = Port(index);
    return p && p->defined ? p->present : 0;
}

// For example, at generation 9, UART 3 maps to kMap[2] = 10 (Serial 3). Below 9, UART 5 is simply
// index 5. A UART outside 1 to 8 at generation 9 or later maps to 0, which Port rejects. Undefined
// ports are never marked.
void CScPortTable::MarkPortPresent(int uart, float generation)
{
    int index = uart;
    if (generation >= 9.0f) {
        static const int kMap[8] = {5, 6, 10, 14, 3, 4, 7, 8};
        index = uart >= 1 && uart <= 8 ? kMap[uart - 1] : 0;
    }
    ScPortRecord* p = Port(index);
    if (p && p->defined) p->present = 1;
}

// Ports the document configured but the controller did not report. Before any DefinePort the loop
// runs from 100 down to 0 and counts nothing.
int CScPortTable::CountUnavailablePorts() const
{
    int count = 0;
    for (int i = m_lowest; i <= m_highest; ++i)
        if (IsPortDefined(i) && IsPortConfigured(i) && !IsPortPresent(i)) ++count;
    return count;
}

int CScPortTable::GetPortKind(int index) const
{
    const ScPortRecord* p = Port(index);
    return p ? p->kind : 0;
}

int CScPortTable::GetPortLine(int index) const
{
    const ScPortRecord* p = Port(index);
    return p ? p->line : 0;
}

int CScPortTable::GetPortPinout(int index) const
{
    const ScPortRecord* p = Port(index);
    return p ? p->pinout : 0;
}

std::string CScPortTable::GetPortHardwareName(int index) const
{
    const ScPortRecord* p = Port(index);
    return p ? p->hardwareName : std::string();
}

std::string CScPortTable::GetPortShortName(int index) const
{
    const ScPortRecord* p = Port(index);
    return p ? p->shortName : std::string();
}

// These setters do not check that the port is defined.
void CScPortTable::SetPortLine(int index, int line)
{
    if (ScPortRecord* p = Port(index)) p->line = line;
}

void CScPortTable::SetPortPinout(int index, int pinout)
{
    if (ScPortRecord* p = Port(index)) p->pinout = pinout;
}

void CScPortTable::SetPortFastSlew(int index, int fastSlew)
{
    if (ScPortRecord* p = Port(index)) p->fastSlew = fastSlew;
}

// Each record's line starts with a name and a tag. Only the two kept lists are cleared here. Port
// and TCP records keep whatever they already hold until a line overwrites them.
void CScPortTable::ReadDocumentPorts(const CDaventorDoc& doc)
{
    m_keptPorts.clear();
    m_keptTcp.clear();
    for (const auto& record : doc.ScPorts()) {
        if (!record) continue;
        const std::string line = record->GetLine();
        const char* cursor = line.c_str();
        const std::string name = CopyNextField(cursor, 100, ',');
        const std::string tag = CopyNextField(cursor, 100, ',');
        // The six characters of "TCPIP:" are stripped, and the rest is the connection's protocol
        // tag.
        if (StartsWithNoCase(tag, "TCPIP:")) {
            // When all 40 TCP slots are in use, the line is kept unchanged.
            if (!ReadTcpLine(*record, cursor, name, tag.substr(6))) m_keptTcp.push_back(*record);
            continue;
        }
        const int index = GetNextIntField(cursor, 0, ',');
        // A line whose index reads 0, or has no index, is neither held nor kept.
        if (index == 0) continue;
        if (!IsPortDefined(index)) {
            // Not one of the controller's own ports (an expander port, say): kept as it stands.
            m_keptPorts.emplace_back(index, *record);
            continue;
        }
        ReadPortLine(*record, index, cursor, name, tag);
    }
}

void CScPortTable::ReadPortLine(const CScPort& record, int index, const char*& cursor, const std::string& name,
                                const std::string& tag)
{
    ScPortRecord& p = *Port(index);
    p.name = name;
    p.protocolTag = tag;
    p.protocolLabel = controller::GetPortProtocolLabel(tag);

    const std::string lineField = CopyNextField(cursor, 400, ',');
    // A device-link port with a link protocol is always code 3. Every other port defaults to
    // RS-232 unless its field reads exactly "422" or "422F".
    if ((EqualsNoCase(tag, "HEMLIN") || EqualsNoCase(tag, "DREVISLINK") || EqualsNoCase(tag, "VARNLINK")) &&
        p.kind == ScPortRecord::kDeviceLink) {
        p.line = 3;
    } else {
        p.line = 1;
        if (lineField == "422") {
            p.line = 2;
            p.fastSlew = 0;
        } else if (lineField == "422F") {
            p.line = 2;
            p.fastSlew = 1;
        }
    }
    const std::string pinout = CopyNextField(cursor, 400, ',');
    // Matched by prefix: "Ribbon…" gives 1, "PC…" gives 2, and anything else gives 0.
    p.pinout = StartsWithNoCase(pinout, "Ribbon") ? 1 : StartsWithNoCase(pinout, "PC") ? 2 : 0;
    p.baud = GetNextIntField(cursor, 38400, ',');
    const std::string parity = CopyNextField(cursor, 400, ',');
    // Only single letters are recognised, so "Even" in full reads as "None".
    p.parity = EqualsNoCase(parity, "E")   ? "Even"
               : EqualsNoCase(parity, "O") ? "Odd"
               : EqualsNoCase(parity, "M") ? "Mark"
               : EqualsNoCase(parity, "S") ? "Space"
                                           : "None";
    p.dataBits = static_cast<uint8_t>(GetNextIntField(cursor, 8, ','));
    p.stopBits = static_cast<uint8_t>(GetNextIntField(cursor, 1, ','));
    p.tenthField = static_cast<uint8_t>(GetNextIntField(cursor, 0, ','));
    // Only configured ports are written back by WriteDocumentPorts.
    p.configured = 1;
    p.extraLines = BoundedLines(record.m_settingsLines);
}

// The field after the tag is case-insensitively "SERVER" for a server, and anything else makes a
// client. A missing TCP port reads as 0.
bool CScPortTable::ReadTcpLine(const CScPort& record, const char*& cursor, const std::string& name,
                               const std::string& tag)
{
    const int slot = FirstFreeTcpSlot();
    if (slot < 0) return false;
    ScTcpConnection& c = m_tcp[static_cast<size_t>(slot)];
    c.name = name;
    c.protocolTag = tag;
    c.protocolLabel = controller::GetPortProtocolLabel(tag);
    c.server = EqualsNoCase(CopyNextField(cursor, 100, ','), "SERVER") ? 1 : 0;
    c.address = CopyNextField(cursor, 100, ',');
    c.tcpPort = GetNextIntField(cursor, 0, ',');
    c.used = 1;
    c.extraLines = BoundedLines(record.m_settingsLines);
    return true;
}

// Replaces the document's whole port list.
void CScPortTable::WriteDocumentPorts(CDaventorDoc& doc) const
{
    // Written in ascending port index; lines kept from the document take their place by their own index.
    std::vector<std::pair<int, CScPort>> ports;
    for (int i = m_lowest; i <= m_highest; ++i) {
        const ScPortRecord* p = Port(i);
        // A configured port the controller never reported present is not written.
        if (!p || !p->defined || !p->present || !p->configured) continue;
        CScPort record;
        char buffer[1024];
        // Device-link lines carry only name, tag and index, so their line, pinout and serial
        // format are not stored.
        if (p->kind == ScPortRecord::kDeviceLink) {
            std::snprintf(buffer, sizeof buffer, "%s,%s,%d", p->name.c_str(), p->protocolTag.c_str(), p->index);
        } else {
            std::snprintf(buffer, sizeof buffer, "%s,%s,%d,%s,%s,%d,%c,%d,%d,%d", p->name.c_str(),
                          p->protocolTag.c_str(), p->index, controller::GetPortLineName(p->line, p->fastSlew).c_str(),
                          controller::GetPortPinoutName(p->pinout).c_str(), p->baud,
                          p->parity.empty() ? 'N' : p->parity[0], p->dataBits, p->stopBits, p->tenthField);
        }
        record.SetLine(buffer);
        record.m_settingsLines = BoundedLines(p->extraLines);
        ports.emplace_back(i, std::move(record));
    }
    for (const auto& kept : m_keptPorts)
        ports.push_back(kept);
    // The sort is stable, so at an equal index a held port stays before kept lines, and kept lines
    // keep their document order.
    std::stable_sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Everything is collected before the document is cleared, because the kept lines are copies
    // held by this table.
    doc.RemoveAllScPorts();
    for (auto& [index, record] : ports)
        *doc.AddScPort() = std::move(record);
    // Connections are written in slot order after every port line, with the "TCPIP:" prefix put
    // back.
    for (const ScTcpConnection& c : m_tcp) {
        if (!c.used) continue;
        char buffer[1024];
        std::snprintf(buffer, sizeof buffer, "%s,TCPIP:%s,%s,%s,%d", c.name.c_str(), c.protocolTag.c_str(),
                      c.server ? "SERVER" : "CLIENT", c.address.c_str(), c.tcpPort);
        CScPort* record = doc.AddScPort();
        record->SetLine(buffer);
        record->m_settingsLines = BoundedLines(c.extraLines);
    }
    // Lines that did not fit a TCP slot come last, unchanged.
    for (const CScPort& kept : m_keptTcp)
        *doc.AddScPort() = kept;
}

} // namespace controller

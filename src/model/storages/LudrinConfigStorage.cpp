/*
 * Holds the fixed tables of 80 port records and 255 device records plus a platform code, resets
 * them to the record defaults, and streams them through an fw::Archive in one fixed field order.
 * Loading reads the schema word first and resets everything, then lets the per-record helpers skip
 * fields newer than that schema, so absent fields keep their defaults. The free functions classify
 * interface codes, name interfaces and protocols, convert level masks to letters and back, and
 * list the protocols an interface offers, gated by profile entries.
 */
#include "model/storages/LudrinConfigStorage.h"

#include <cstdio>

#include "framework/Profile.h"
#include "model/RecordHelpers.h"

using namespace fw;

namespace model {

void CLudrinConfigStorage::ResetPorts()
{
    // Every port goes back to the defaults of a value-initialised LudrinPort, such as 38400 baud
    // and 'N' parity.
    m_ports.fill(LudrinPort{});
}

void CLudrinConfigStorage::ResetDevices()
{
    m_devices.fill(LudrinDevice{});
}

void CLudrinConfigStorage::ResetAll()
{
    ResetPorts();
    ResetDevices();
    // -1 is also what a load from a schema below 7 leaves, since that stream carries no platform.
    m_platform = -1;
}

void CLudrinConfigStorage::Copy(const CLudrinConfigStorage& other)
{
    // Only the two tables are taken; m_platform keeps its own value.
    m_ports = other.m_ports;
    m_devices = other.m_devices;
}

namespace {

// A flag the stream carries as 32 bits and the record keeps as 0 or 1.
void Flag(fw::Archive& ar, int& value)
{
    // On load any nonzero value becomes 1, so 5 in the stream reads back as 1.
    if (ar.IsStoring())
        ar.WriteLong(value);
    else
        value = ar.ReadLong() != 0 ? 1 : 0;
}

// Moves the four octets in order, each as a 32-bit long when asLong is set and as one byte
// otherwise; a long read back keeps only its low 8 bits, so 300 becomes 44.
void Octets(fw::Archive& ar, std::array<uint8_t, 4>& ip, bool asLong)
{
    for (uint8_t& b : ip) {
        if (ar.IsStoring()) {
            if (asLong)
                ar.WriteLong(b);
            else
                ar.WriteByte(b);
        } else {
            b = asLong ? static_cast<uint8_t>(ar.ReadLong()) : ar.ReadByte();
        }
    }
}

// The field order here is the stream layout and must match between storing and loading; fields
// from later schemas are guarded, so a schema 3 stream stops after m_updatesAsTakes and leaves the
// poll and refresh fields at their defaults.
void SerializePort(fw::Archive& ar, LudrinPort& p, int schema)
{
    using model::records::Long;
    using model::records::Word;
    Long(ar, p.m_interface);
    Long(ar, p.m_protocol);
    Long(ar, p.m_baudRate);
    model::records::Byte(ar, p.m_parity);
    Long(ar, p.m_dataBits);
    Long(ar, p.m_stopBits);
    if (schema >= 3) Long(ar, p.m_rs422);
    Long(ar, p.m_ipPort);
    Long(ar, p.m_isClient);
    // The server address travels as four longs, unlike the device address, which uses single
    // bytes.
    Octets(ar, p.m_serverIp, true);
    Long(ar, p.m_sourceOffset);
    Long(ar, p.m_destinationOffset);
    Flag(ar, p.m_controllingProtocol);
    Word(ar, p.m_controllingLevels);
    Word(ar, p.m_validDestinationStart);
    Word(ar, p.m_validDestinationEnd);
    Word(ar, p.m_validLevels);
    Flag(ar, p.m_updatesAsTakes);
    if (schema >= 4) {
        Flag(ar, p.m_periodicPoll);
        Long(ar, p.m_pollPeriod);
        Flag(ar, p.m_refreshOnConnection);
    }
    if (schema >= 5) {
        Flag(ar, p.m_periodicRefresh);
        Long(ar, p.m_refreshPeriod);
    }
}

void SerializeDevice(fw::Archive& ar, LudrinDevice& d, int schema)
{
    model::records::Long(ar, d.m_deviceAddress);
    model::records::Long(ar, d.m_boundInterface);
    model::records::Long(ar, d.m_boundProtocol);
    // The interface id arrives with schema 6 and the device address, as four bytes, with schema 8;
    // earlier streams leave -1 and 0.0.0.0.
    if (schema >= 6) model::records::Long(ar, d.m_interfaceId);
    if (schema >= 8) Octets(ar, d.m_deviceIp, false);
}

} // namespace

void CLudrinConfigStorage::Serialize(fw::Archive& ar)
{
    // Storing always writes the current schema, so every guarded field is written.
    if (ar.IsStoring()) {
        ar.WriteWord(kSchema);
        ar.WriteWord(kPortCount);
        for (LudrinPort& p : m_ports)
            SerializePort(ar, p, kSchema);
        ar.WriteWord(kDeviceCount);
        for (LudrinDevice& d : m_devices)
            SerializeDevice(ar, d, kSchema);
        ar.WriteLong(m_platform);
        return;
    }

    const int schema = ar.ReadWord();
    // Reset comes before reading so that ports, devices and the platform absent from an older or
    // shorter stream keep their defaults.
    ResetAll();
    // Records beyond the tables' size are read into a scratch record so the rest of the stream stays in step.
    const int ports = ar.ReadWord();
    for (int i = 0; i < ports; ++i) {
        LudrinPort scratch;
        // A count below kPortCount leaves the remaining ports at their defaults.
        SerializePort(ar, i < kPortCount ? m_ports[static_cast<size_t>(i)] : scratch, schema);
    }
    // Schema 1 streams end after the port table.
    if (schema >= 2) {
        const int devices = ar.ReadWord();
        for (int i = 0; i < devices; ++i) {
            LudrinDevice scratch;
            SerializeDevice(ar, i < kDeviceCount ? m_devices[static_cast<size_t>(i)] : scratch, schema);
        }
    }
    if (schema >= 7) m_platform = ar.ReadLong();
}

bool IsLudrinSerialInterface(int code)
{
    return code >= 1 && code <= 10;
}

bool IsLudrinHemlinInterface(int code)
{
    return code >= 12 && code <= 15;
}

bool IsLudrinNetworkInterface(int code)
{
    return code == 17 || code == 18;
}

// Linear search of a fixed set; codes such as 0, 1, 5 and 9 are not in it.
bool IsLudrinListedProtocol(int code)
{
    static const int kListed[] = {4, 7, 8, 11, 12, 13, 14, 15, 3, 6};
    for (int c : kListed)
        if (c == code) return true;
    return false;
}

// Serial codes keep their number (3 gives "Serial 3"), Hemlin codes 12 to 15 become HEMLIN1 to
// HEMLIN4, 17 and 18 are TCP and UDP, and any other code, such as 11 or 16, gives "NONE".
std::string FormatLudrinInterfaceName(int code)
{
    char buf[32];
    if (IsLudrinSerialInterface(code)) {
        std::snprintf(buf, sizeof buf, "Serial %d", code);
        return buf;
    }
    if (IsLudrinHemlinInterface(code)) {
        std::snprintf(buf, sizeof buf, "HEMLIN%d", code - 11);
        return buf;
    }
    if (code == 17) return "TCP";
    if (code == 18) return "UDP";
    return "NONE";
}

std::string GetLudrinProtocolName(int code)
{
    // Codes without a case, including 2, fall to "Unknown Protocol".
    switch (code) {
    case 0:
        return "None";
    case 1:
        return "Hemlin (Hosted Panels)";
    case 3:
        return "Hemlin (Slave)";
    case 4:
        return "Helmor";
    case 5:
        return "Router-Link";
    case 6:
        return "Router-Link Client";
    case 7:
        return "Probel SW-P-02";
    case 8:
        return "Probel SW-P-08";
    case 9:
        return "Hemlin (Drevis Router Protocol)";
    case 10:
        return "Helmor Router Control";
    case 11:
        return "GVG SMS7000";
    case 12:
        return "GVG Jupiter Ascii";
    case 13:
        return "Leitch Passthrough";
    case 14:
        return "TSL UMD";
    case 15:
        return "Lawo MNOPL";
    default:
        return "Unknown Protocol";
    }
}

// Each character is looked up in a table where position n sets bit n, so "VAB" gives 0x0007; since
// the table starts with V, V always maps to bit 0. The first character outside the table, such as
// a space or a lower-case letter, ends the parse, and bits 16 and up (P and later) are dropped by
// the 16-bit result.
uint16_t ParseLevelLettersToMask(const std::string& text)
{
    static const std::string kLetters = "VABCDEFGHIJKLMNOPQRSTUVWXYZ";
    uint32_t mask = 0;
    for (char c : text) {
        const size_t n = kLetters.find(c);
        if (n == std::string::npos) break;
        if (n < 32) mask |= 1u << n;
    }
    return static_cast<uint16_t>(mask & 0xFFFF);
}

// Works on bits 0 to 16: each set bit adds its letter in bit order, so 0x0007 gives "VAB" and bit
// 16 gives P; higher bits are ignored.
std::string FormatLudrinLevelLetters(int mask)
{
    static const char kLetters[] = "VABCDEFGHIJKLMNOP";
    std::string out;
    for (int bit = 0; bit <= 16; ++bit)
        if (static_cast<unsigned>(mask) & (1u << bit)) out += kLetters[bit];
    return out;
}

int GetLudrinInterfaceProtocols(int interfaceCode, std::vector<int>& codes)
{
    codes.clear();
    fw::Profile& profile = fw::Profile::Default();
    const std::string extra = profile.GetString("HARROW16X16", "Additional Protocols", "Empty");
    // Protocols 7, 8 and 11 to 15 are offered only when their tag appears in the profile text;
    // every other code passes. With the default text "Empty" none of the tags is found.
    auto offered = [&](int code) {
        const char* tag = nullptr;
        switch (code) {
        case 7:
            tag = "PROTOCOL_PROBEL_SWP02";
            break;
        case 8:
            tag = "PROTOCOL_PROBEL_SWP08";
            break;
        case 11:
            tag = "PROTOCOL_GVG_SMS7000";
            break;
        case 12:
            tag = "PROTOCOL_JUPITER_ASCII";
            break;
        case 13:
            tag = "PROTOCOL_LEITCH_PASSTHROUGH";
            break;
        case 14:
            tag = "PROTOCOL_TSL_UMD";
            break;
        case 15:
            tag = "PROTOCOL_LAWO";
            break;
        default:
            return true;
        }
        return extra.find(tag) != std::string::npos;
    };
    // An interface code outside the four classes leaves the list empty and the result 0.
    std::vector<int> candidates;
    if (IsLudrinSerialInterface(interfaceCode))
        candidates = {4, 10, 7, 8, 11, 12, 13, 14};
    else if (IsLudrinHemlinInterface(interfaceCode))
        candidates = {1, 3, 9};
    else if (interfaceCode == 17)
        candidates = {4, 10, 7, 8, 11, 12, 13, 15};
    else if (interfaceCode == 18)
        candidates = {5, 14};
    for (int code : candidates)
        if (offered(code) && codes.size() < 16) codes.push_back(code);
    // Router-Link Client (6) is appended for UDP only, after the filtered candidates, and only
    // when the second profile entry names it.
    if (interfaceCode == 18) {
        const std::string brintel = profile.GetString("BrintelE", "Additional Protocols", "Empty");
        if (brintel.find("PROTOCOL_ROUTERLINK_CLIENT") != std::string::npos && codes.size() < 16) codes.push_back(6);
    }
    return static_cast<int>(codes.size());
}

} // namespace model

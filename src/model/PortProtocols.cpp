/*
 * Holds the table of serial port protocols and the lookups between a protocol's tag, its display
 * label, its flags and its default line settings. The label and flag lookups accept a tag with a
 * "TCPIP:" prefix. GetPortProtocolDefaults matches the tag exactly as given and also returns the
 * row's index. Every lookup scans the table in order and takes the first match.
 */
#include "model/PortProtocols.h"

namespace model {

namespace {
// Shorthands for the two formats most rows use; rows with other formats build theirs inline.
constexpr uint32_t N81 = PackSerialFormat('N', 8, 1);
constexpr uint32_t E81 = PackSerialFormat('E', 8, 1);
} // namespace

// The tag "NEXUS" is on two rows, and tag lookups stop at the first. The "Nexus Stagetec V5" row
// is therefore reached only through its label, and its label maps back to the tag of the first
// row.
const std::array<ScPortProtocol, kPortProtocolCount> ScPortProtocolTable = {{
    {"HELMOR", "Helmor", 0x06, 38400, N81, 1, 4000},
    {"HEMLIN", "Hemlin", 0xC3, 38400, N81, 3, 0},
    {"LAWOMNOPL", "LawoMNOPL", 0xE4, 38400, N81, 3, 55555},
    {"DREVISLINK", "Hemlin (Drevis Only)", 0x43, 38400, N81, 3, 0},
    {"VARNLINK", "Hemlin (Intelligent Mode)", 0xC3, 38400, N81, 3, 0},
    {"ENSUMD", "Ensemble UMD", 0x02, 38400, E81, 1, 0},
    {"M2100CP", "GVG M2100 CP", 0x02, 9600, N81, 2, 0},
    {"SMS7000", "GVG SMS-7000", 0x14, 38400, N81, 2, 12345},
    {"LEITCH32", "Leitch VIA32", 0x42, 38400, N81, 2, 0},
    {"MADDOX", "Maddox", 0x42, 9600, N81, 2, 0},
    {"DORNET", "Network -> H", 0x42, 19200, N81, 1, 0},
    {"NEXUS", "Nexus Stagetec", 0x42, 38400, N81, 2, 0},
    {"NEXUS", "Nexus Stagetec V5", 0x42, 38400, N81, 2, 0},
    {"NVISION", "NVision", 0x42, 38400, N81, 2, 0},
    {"PESA", "Pesa", 0x42, 9600, PackSerialFormat('N', 8, 2), 2, 0},
    {"BTS", "Philips BTS <- H", 0x42, 38400, N81, 2, 0},
    {"BTSRM", "Philips BTS -> H", 0x02, 38400, N81, 2, 0},
    {"PROBEL-P02RM", "Probel 02->H", 0x42, 38400, E81, 2, 0},
    {"PROBEL-P02", "Probel 02<-H", 0x42, 38400, E81, 2, 0},
    {"PROBEL-P04", "Probel 04", 0x02, 38400, E81, 2, 0},
    {"PROBEL-P08RM", "Probel 08->H", 0x42, 19200, N81, 2, 0},
    {"PROBEL-P08", "Probel 08<-H", 0x42, 19200, N81, 2, 0},
    {"PROBELSIMPLE", "Probel Simple", 0x42, 38400, E81, 2, 0},
    {"MIRROW", "Mirrow UMD", 0x42, 19200, E81, 2, 0},
    {"HELMORPHYS", "Helmor Physical", 0x42, 38400, N81, 1, 0},
    {"SANDAR", "Sandar Prosan", 0x02, 9600, PackSerialFormat('O', 7, 1), 2, 0},
    {"SONYDVS", "Sony DVS <- H", 0x42, 38400, E81, 2, 0},
    {"SONYAUDMIX", "Sony Audio Mix", 0x42, 38400, E81, 2, 0},
    {"TALIA", "Talia <- H", 0x42, 38400, N81, 2, 0},
    {"TSLUMD", "TSL UMD", 0x02, 38400, E81, 2, 0},
    {"UTAHSC3", "Utah RP1 <- H", 0x42, 38400, N81, 2, 0},
    {"UTAHSC3RM", "Utah RP1 -> H", 0x42, 38400, N81, 2, 0},
    {"GORSE", "Gorse", 0xC2, 38400, N81, 2, 0},
    {"SMS7000Rm", "GVG SMS-7000Rm", 0x64, 38400, N81, 2, 12345},
    {"SMS7000RmSer", "GVG SMS-7000RmSer", 0x42, 38400, N81, 2, 12345},
}};

namespace {
// The prefix is removed once and only from the start, so "TCPIP:PESA" matches the PESA row.
// Returns null when no row matches.
const ScPortProtocol* FindByTag(const std::string& tag)
{
    std::string bare = tag;
    if (bare.rfind("TCPIP:", 0) == 0) bare.erase(0, 6);
    for (const ScPortProtocol& row : ScPortProtocolTable)
        if (bare == row.tag) return &row;
    return nullptr;
}
} // namespace

std::string GetPortProtocolLabel(const std::string& tag)
{
    const ScPortProtocol* row = FindByTag(tag);
    return row ? row->label : std::string();
}

uint32_t GetPortProtocolFlags(const std::string& tag)
{
    const ScPortProtocol* row = FindByTag(tag);
    return row ? row->flags : 0;
}

// An exact, case-sensitive label match; an unknown label gives an empty tag.
std::string GetPortProtocolTag(const std::string& label)
{
    for (const ScPortProtocol& row : ScPortProtocolTable)
        if (label == row.label) return row.tag;
    return {};
}

// Returns the row index and fills the four outputs from that row; for example, "PESA" gives 14
// with baud 9600. With no match it returns -1 and leaves the outputs unchanged.
int GetPortProtocolDefaults(const std::string& tag, int& baud, uint32_t& format, int& line, int& tcpPort)
{
    for (size_t i = 0; i < ScPortProtocolTable.size(); ++i) {
        const ScPortProtocol& row = ScPortProtocolTable[i];
        if (tag != row.tag) continue;
        baud = row.baud;
        format = row.format;
        line = row.line;
        tcpPort = row.tcpPort;
        return static_cast<int>(i);
    }
    return -1;
}

} // namespace model

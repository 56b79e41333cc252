#pragma once
// The system controller's port protocols: the tag written in a port's definition line, the label shown for it,
// its capability bits and the serial defaults a new port of that protocol starts with. The document names its
// protocol users with the labels; the frame, interface and controller pages offer ports by the capability bits.

#include <array>
#include <cstdint>
#include <string>

namespace model {

// Capability bits of a protocol.
enum : uint32_t
{
    kProtocolDeviceLink = 0x01,    // offered on the device-link ports
    kProtocolSerial = 0x02,        // offered on serial ports (and on ports that may serve an expander)
    kProtocolTcp = 0x04,           // offered on TCP/IP connections
    kProtocolServer = 0x10,        // a TCP/IP connection is always a server
    kProtocolClient = 0x20,        // a TCP/IP connection is always a client
    kProtocolRouterControl = 0x40, // may be the controlling port of a router frame
    kProtocolNoSettings = 0x80,    // no settings pages
};

struct ScPortProtocol
{
    const char* tag;
    const char* label;
    uint32_t flags;
    int32_t baud;
    uint32_t format; // bits 0-7 parity letter, 8-15 data bits, 16-23 stop bits
    int32_t line;    // 1 RS-232; anything else proposes RS-422
    int32_t tcpPort;
};

inline constexpr int kPortProtocolCount = 35;
extern const std::array<ScPortProtocol, kPortProtocolCount> ScPortProtocolTable;

constexpr uint32_t PackSerialFormat(char parity, int dataBits, int stopBits)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(parity)) | (static_cast<uint32_t>(dataBits) << 8) |
           (static_cast<uint32_t>(stopBits) << 16);
}
inline char FormatParity(uint32_t format)
{
    return static_cast<char>(format & 0xFF);
}
inline int FormatDataBits(uint32_t format)
{
    return static_cast<int>((format >> 8) & 0xFF);
}
inline int FormatStopBits(uint32_t format)
{
    return static_cast<int>((format >> 16) & 0xFF);
}

// Lookups by tag take an optional "TCPIP:" prefix (exact case). A tag or label that no row has gives empty text,
// 0 flags or -1; a tag shared by two rows finds the first.
std::string GetPortProtocolLabel(const std::string& tag);
uint32_t GetPortProtocolFlags(const std::string& tag);
std::string GetPortProtocolTag(const std::string& label);
// The row index with its defaults copied out; -1 with the outputs untouched when the tag has no row.
int GetPortProtocolDefaults(const std::string& tag, int& baud, uint32_t& format, int& line, int& tcpPort);

} // namespace model

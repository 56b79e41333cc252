#pragma once
// The controller's port protocols and the working model of its ports and TCP/IP connections.
//
// The document keeps each configured port or connection as one definition line plus the settings lines that the
// protocol pages own:
//   serial port       "name,TAG,index,line,pinout,baud,P,data,stop,tenth"   e.g. Serial
//   1,HELMOR,5,232,Helmor,38400,N,8,1,0 device-link port  "name,TAG,index" TCP/IP connection
//   "name,TCPIP:TAG,SERVER|CLIENT,address,port"

#include "model/ControllerRecords.h"
#include "model/DocumentHost.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CDaventorDoc;

namespace controller {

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

// Line standard codes: 0 Normal, 1 RS-232, 2 RS-422, 3 device link, 4 FTBus.
std::string GetPortLineName(int line, bool fastSlew);     // as written in port lines
std::string GetPortLineListName(int line, bool fastSlew); // as shown in lists
// Pinout codes: 0 Helmor cable, 1 ribbon, 2 PC null cable, 3 Cat5.
std::string GetPortPinoutName(int pinout);

// The table's labels for the document (CDaventorDoc::SetProtocolLabels).
class ScProtocolLabels : public ProtocolLabels
{
public:
    std::string GetPortProtocolLabel(const std::string& tag) const override;
};
const ScProtocolLabels& GetProtocolLabels();

} // namespace controller

struct ScTcpConnection
{
    std::string address = "192.168.0.1";
    int tcpPort = 0;
    int server = 1;
    int used = 0;
    std::string name = "TcpPort";
    std::string protocolTag;
    std::string protocolLabel;
    std::vector<std::string> extraLines; // at most CScPort::kMaxLines
};

struct ScPortRecord
{
    enum Kind
    {
        kDeviceLink = 1,
        kSerial = 2
    };

    int index = 0;
    int defined = 0;
    int present = 0;
    uint16_t uartAddress = 0;
    std::vector<std::string> extraLines;
    std::string name = "Standard";
    std::string protocolTag = "HELMOR";
    std::string protocolLabel = "Helmor";
    std::string parity = "None"; // "None", "Odd", "Even", "Mark", "Space"
    int baud = 38400;
    uint8_t dataBits = 8;
    uint8_t stopBits = 1;
    uint8_t tenthField = 0;
    std::string hardwareName;
    std::string shortName;
    std::string location;
    int configured = 0;
    int fastSlew = 0;
    int kind = 0;
    int line = 0;
    int pinout = 0;
    int fastLink = 0;
};

class CScPortTable
{
public:
    static constexpr int kPortSlots = 70; // index 0 unused
    static constexpr int kTcpSlots = 40;
    static constexpr int kTcpFlag = 0x1000; // marks a TCP slot number where a port index could stand
    static constexpr int kFixedPorts = 34;
    static constexpr size_t kNameChars = 40;

    CScPortTable();

    void DefinePort(int index, uint16_t uartAddress, int kind, int line, int pinout, const std::string& hardwareName,
                    const std::string& shortName, const std::string& location);
    // The controller's 34 fixed ports.
    void DefineControllerPorts();

    int IsPortDefined(int index) const;
    int IsPortConfigured(int index) const;
    int IsPortPresent(int index) const;
    // A UART number the controller reported: the port index below generation 9; from 9 on, 1 to 8 stand for
    // Serial 1 to 4 and Hemlin 1 to 4.
    void MarkPortPresent(int uart, float generation);
    int CountUnavailablePorts() const;

    int GetLowestIndex() const { return m_lowest; }
    int GetHighestIndex() const { return m_highest; }

    // Null for an index outside 1 to 69 or a slot outside 0 to 39.
    ScPortRecord* Port(int index);
    const ScPortRecord* Port(int index) const;
    ScTcpConnection* Tcp(int slot);
    const ScTcpConnection* Tcp(int slot) const;
    // First TCP slot not in use, -1 when all are.
    int FirstFreeTcpSlot() const;

    int GetPortKind(int index) const;
    int GetPortLine(int index) const;
    int GetPortPinout(int index) const;
    std::string GetPortHardwareName(int index) const;
    std::string GetPortShortName(int index) const;
    void SetPortLine(int index, int line);
    void SetPortPinout(int index, int pinout);
    void SetPortFastSlew(int index, int fastSlew);

    void ReadDocumentPorts(const CDaventorDoc& doc);
    void WriteDocumentPorts(CDaventorDoc& doc) const;

    // Definition lines this table cannot hold (indexes that are not fixed ports, connections beyond 40): they are
    // written back unchanged so that an edit here never loses ports that other editors configured.
    size_t KeptLineCount() const { return m_keptPorts.size() + m_keptTcp.size(); }

private:
    void ReadPortLine(const CScPort& record, int index, const char*& cursor, const std::string& name,
                      const std::string& tag);
    bool ReadTcpLine(const CScPort& record, const char*& cursor, const std::string& name, const std::string& tag);

    int m_lowest = 100;
    int m_highest = 0;
    std::array<ScTcpConnection, kTcpSlots> m_tcp;
    std::array<ScPortRecord, kPortSlots> m_ports;
    std::vector<std::pair<int, CScPort>> m_keptPorts; // by port index, in document order
    std::vector<CScPort> m_keptTcp;
};

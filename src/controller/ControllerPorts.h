#pragma once
// The controller's port protocols and the working model of its ports and TCP/IP connections.
//
// The document keeps each configured port or connection as one definition line plus the settings lines that the
// protocol pages own:
//   serial port       "name,TAG,index,line,pinout,baud,P,data,stop,tenth"   e.g. Serial
//   1,HELMOR,5,232,Helmor,38400,N,8,1,0 device-link port  "name,TAG,index" TCP/IP connection
//   "name,TCPIP:TAG,SERVER|CLIENT,address,port"

#include "model/ControllerRecords.h"
#include "model/PortProtocols.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace controller {

// The protocol table belongs to the document (it names the ports' users); the controller reads it as its own.
using model::FormatDataBits;
using model::FormatParity;
using model::FormatStopBits;
using model::GetPortProtocolDefaults;
using model::GetPortProtocolFlags;
using model::GetPortProtocolLabel;
using model::GetPortProtocolTag;
using model::kPortProtocolCount;
using model::PackSerialFormat;
using model::ScPortProtocol;
using model::ScPortProtocolTable;

// Line standard codes: 0 Normal, 1 RS-232, 2 RS-422, 3 device link, 4 FTBus.
std::string GetPortLineName(int line, bool fastSlew);     // as written in port lines
std::string GetPortLineListName(int line, bool fastSlew); // as shown in lists
// Pinout codes: 0 Helmor cable, 1 ribbon, 2 PC null cable, 3 Cat5.
std::string GetPortPinoutName(int pinout);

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

    void ReadDocumentPorts(const model::CDaventorDoc& doc);
    void WriteDocumentPorts(model::CDaventorDoc& doc) const;

    // Definition lines this table cannot hold (indexes that are not fixed ports, connections beyond 40): they are
    // written back unchanged so that an edit here never loses ports that other editors configured.
    size_t KeptLineCount() const { return m_keptPorts.size() + m_keptTcp.size(); }

private:
    void ReadPortLine(const model::CScPort& record, int index, const char*& cursor, const std::string& name,
                      const std::string& tag);
    bool ReadTcpLine(const model::CScPort& record, const char*& cursor, const std::string& name,
                     const std::string& tag);

    int m_lowest = 100;
    int m_highest = 0;
    std::array<ScTcpConnection, kTcpSlots> m_tcp;
    std::array<ScPortRecord, kPortSlots> m_ports;
    std::vector<std::pair<int, model::CScPort>> m_keptPorts; // by port index, in document order
    std::vector<model::CScPort> m_keptTcp;
};

} // namespace controller

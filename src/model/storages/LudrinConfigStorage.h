#pragma once
// The port and device tables of the external controller system on a frame controller, with the code tables of
// its interfaces and protocols.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Archive.h"

namespace model {

struct LudrinPort
{
    int m_interface = 0;
    int m_protocol = 0;
    int m_baudRate = 38400;
    int m_parity = 'N';
    int m_dataBits = 8;
    int m_stopBits = 1;
    int m_rs422 = 0;
    int m_ipPort = -1;
    int m_isClient = 1;
    std::array<uint8_t, 4> m_serverIp{0, 0, 0, 0};
    int m_sourceOffset = 0;
    int m_destinationOffset = 0;
    int m_controllingProtocol = 0;
    int m_controllingLevels = 0x00FF;
    int m_validDestinationStart = 1;
    int m_validDestinationEnd = 2048;
    int m_validLevels = 0x00FF;
    int m_updatesAsTakes = 0;
    int m_periodicPoll = 0;
    int m_pollPeriod = 1000;
    int m_refreshOnConnection = 0;
    int m_periodicRefresh = 0;
    int m_refreshPeriod = 1000;

    bool operator==(const LudrinPort&) const = default;
};

struct LudrinDevice
{
    int m_deviceAddress = -1;
    int m_boundInterface = 0;
    int m_interfaceId = -1;
    std::array<uint8_t, 4> m_deviceIp{0, 0, 0, 0};
    int m_boundProtocol = 0;

    bool operator==(const LudrinDevice&) const = default;
};

class CLudrinConfigStorage : public fw::Serializable
{
public:
    static constexpr int kPortCount = 80;
    static constexpr int kDeviceCount = 255;
    static constexpr uint16_t kSchema = 8;

    CLudrinConfigStorage() { ResetAll(); }
    const char* ClassName() const override { return "CLudrinConfigStorage"; }

    void ResetPorts();
    void ResetDevices();
    void ResetAll();
    void Copy(const CLudrinConfigStorage& other);
    // Untagged: the stream starts with its own schema word.
    void Serialize(fw::Archive& ar) override;

    std::array<LudrinPort, kPortCount> m_ports;
    std::array<LudrinDevice, kDeviceCount> m_devices;
    int m_platform = -1;
};

bool IsLudrinSerialInterface(int code);
bool IsLudrinHemlinInterface(int code);
bool IsLudrinNetworkInterface(int code);
bool IsLudrinListedProtocol(int code);
std::string FormatLudrinInterfaceName(int code);
std::string GetLudrinProtocolName(int code);
uint16_t ParseLevelLettersToMask(const std::string& text);
std::string FormatLudrinLevelLetters(int mask);
// The protocols an interface offers (at most 16), filtered by the "Additional Protocols" profile entries.
int GetLudrinInterfaceProtocols(int interfaceCode, std::vector<int>& codes);

} // namespace model

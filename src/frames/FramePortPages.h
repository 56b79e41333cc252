#pragma once
// The two "Port Protocol Settings" pages: which protocol each serial, Hemlin or Ethernet port of a frame record
// runs, its serial or network settings and the protocol's extra data bytes. CFrameEthernet edits all twenty port
// records (Brintel interfaces); CFrameVelEthernet edits the two serial records a Velto frame carries (records 1
// and 2, the only serial records its file, image and router file hold) and the ten network records 11 to 20.

#include "frames/FramePage.h"
#include "model/Frame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace frames {

class CFramePortsPage : public CFramePage
{
public:
    static constexpr int kExtraBytes = 16;
    static const char* const kBaudRates[13];

    struct Port
    {
        int protocol = 0; // code: 0 none, else the protocol of key code - 1
        int baud = 7, dataBits = 1, stopBits = 0, parity = 0;
        int mode = 1; // 0 client, 1 server, 2 UDP
        std::array<uint8_t, 4> address1{}, address2{};
        int portNumber = 0;
        int maxConnections = 10;
        std::array<int, kExtraBytes> extras{};
        int controlling = 0;
    };

    struct Protocol
    {
        std::string section;
        int code = 0;
        int baud = 0, parity = 0, dataBits = 0, stopBits = 0, controlling = 0;
    };

    const char* Caption() const override { return "Port Protocol Settings"; }
    bool OnKillActive() override;

    // Handlers; the page's fields are current when they run.
    void OnPortIndexChanged(int index);
    void OnProtocolChanged(int item);
    void OnDefault();
    // Leaving the port number (or address) edit: false (with the message) when refused.
    bool OnPortNumberKillFocus();
    bool OnAddressKillFocus();
    void ApplyByteDefaults();

    int PortCount() const { return static_cast<int>(m_ports.size()); }
    virtual std::vector<std::string> PortIndexItems() const = 0;
    bool IsEthernet(int index) const { return index >= FirstEthernet(); }
    const std::vector<std::string>& ProtocolItems() const { return m_protocolItems; }
    const std::vector<Protocol>& ProtocolTable() const { return m_table; }
    const Port& GetPort(int index) const { return m_ports[static_cast<size_t>(index)]; }

    // What the shown port's controls look like.
    bool IsSerialShown() const { return m_protocolItem > 0 && !IsEthernet(m_portIndex); }
    bool IsEthernetShown() const { return m_protocolItem > 0 && IsEthernet(m_portIndex); }
    bool AreSerialListsEnabled() const { return !IsHemlinPort(m_portIndex); }
    bool IsAddressEnabled() const { return m_mode != 1; }
    bool IsMaxConnectionsShown() const { return m_mode == 1; }
    const std::string& GroupTitle() const { return m_groupTitle; }
    bool IsExtraRowShown(int row) const { return m_extraShown[static_cast<size_t>(row)]; }
    const std::string& ExtraLabel(int row) const { return m_extraLabels[static_cast<size_t>(row)]; }

    // The dialog fields of the shown port.
    int m_portIndex = 0;
    int m_protocolItem = 1;
    int m_mode = 1;
    int m_dataBits = 1;
    int m_parity = 0;
    int m_stopBits = 0;
    int m_baud = 7;
    int m_portNumber = 3999;
    int m_maxConnections = 10;
    std::string m_addressText;
    std::array<std::string, kExtraBytes> m_extraText;
    int m_protocolChanged = 0;

protected:
    CFramePortsPage(model::CDaventorDoc* doc, int ports) : CFramePage(doc), m_ports(static_cast<size_t>(ports)) {}

    void OnInitDialog() override;
    void SaveToFrame() override;

    virtual const char* ProtocolGroup() const { return "Group1"; }
    virtual int RecordOf(int index) const = 0; // the frame record (0-based) of a page port
    virtual int FirstEthernet() const = 0;     // page index of the first Ethernet port
    virtual bool IsMandatory(int index) const = 0;
    virtual bool IsHemlinPort(int) const { return false; }
    virtual std::string SerialTitle(int index) const = 0;
    virtual const char* PortNumberMessage() const = 0;

    void ShowPort(int index);
    void StorePort(int index);
    void UpdateExtraDataFields();
    int ItemOfCode(int code) const;
    int CodeOfItem(int item) const;
    std::string SectionOfCode(int code) const;

    std::vector<Port> m_ports;
    // Every port as the page first showed it, and the records as the frame held them: an existing record the user
    // leaves as it was shown keeps its bytes. Records also come from uploaded setups and other programs' files,
    // which may hold what the page would put otherwise (a controlling flag, extra bytes of a protocol without
    // labels, a Hemlin port's protocol) without the user changing it.
    std::vector<Port> m_shownPorts;
    std::vector<model::PortSetting> m_loadedRecords;
    std::vector<std::string> m_protocolItems;
    std::vector<Protocol> m_table;
    std::vector<int> m_itemCode; // list position -> protocol code
    std::vector<int> m_codeItem; // protocol code -> list position (0 none)
    std::string m_groupTitle;
    std::array<bool, kExtraBytes> m_extraShown{};
    std::array<std::string, kExtraBytes> m_extraLabels;
};

class CFrameEthernet : public CFramePortsPage
{
public:
    explicit CFrameEthernet(model::CDaventorDoc* doc) : CFramePortsPage(doc, 20) {}
    std::vector<std::string> PortIndexItems() const override;

protected:
    const char* ProtocolGroup() const override;
    int RecordOf(int index) const override { return index; }
    int FirstEthernet() const override { return 10; }
    bool IsMandatory(int index) const override { return index == 0 || index == 2 || index == 10; }
    bool IsHemlinPort(int index) const override { return index == 1 || index == 3 || index == 7; }
    std::string SerialTitle(int index) const override;
    const char* PortNumberMessage() const override
    {
        return "Valid Velto Ethernet Port Numbers must be between 1000 & 9999, 23 or 25 ";
    }
};

class CFrameVelEthernet : public CFramePortsPage
{
public:
    explicit CFrameVelEthernet(model::CDaventorDoc* doc) : CFramePortsPage(doc, 12) {}
    std::vector<std::string> PortIndexItems() const override;

protected:
    // Serial1 and Serial2 are records 0 and 1, Ethernet1 to Ethernet10 records 10 to 19.
    int RecordOf(int index) const override { return index < 2 ? index : index + 8; }
    int FirstEthernet() const override { return 2; }
    bool IsMandatory(int index) const override { return index <= 2; }
    std::string SerialTitle(int index) const override { return "Serial Port " + std::to_string(index + 1) + " Config"; }
    const char* PortNumberMessage() const override
    {
        return "Valid Velto Ethernet Port Numbers must be between 1000 & 9999, 23 or 25";
    }
};

} // namespace frames

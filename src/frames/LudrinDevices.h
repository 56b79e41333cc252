#pragma once
// The device bindings of the external controller system on a frame: the "Device Binding" page, which edits a
// copy of the 255 binding records, and the dialog that binds one device to a port or a protocol.

#include "frames/FramePage.h"
#include "model/storages/LudrinConfigStorage.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace frames {
class CLudrinPortsDlg;
}

namespace frames {

// The device model name of an E-series panel type ("TamselE" ... "NestraE"); empty for other types.
std::string GetLudrinPanelModelName(int panelType);

class CLudrinDeviceBindDlg
{
public:
    struct Entry
    {
        std::string text;
        int value; // device address, or -1 for a device that cannot be bound
    };
    struct InterfaceChoice
    {
        std::string text;
        int interfaceCode;
        int networkPort;
        std::array<uint8_t, 4> address;
    };

    explicit CLudrinDeviceBindDlg(const model::CDaventorDoc* doc) : m_doc(doc) {}

    // Filled by the caller before the dialog runs.
    std::array<model::LudrinPort, model::CLudrinConfigStorage::kPortCount> m_ports{};
    std::array<int, model::CLudrinConfigStorage::kDeviceCount> m_boundIds{};

    void OnInitDialog();
    void SelectDevice(int index) { m_deviceIndex = index; }
    void SetBindToInterface(bool toInterface) { m_bindToInterface = toInterface; }
    void OnOK();

    const std::vector<Entry>& Devices() const { return m_devices; }
    const std::vector<InterfaceChoice>& Interfaces() const { return m_interfaces; }
    const std::vector<Entry>& Protocols() const { return m_protocols; }
    bool RadiosEnabled() const { return m_deviceIndex >= 0; }
    bool InterfaceComboEnabled() const { return m_deviceIndex >= 0 && m_bindToInterface; }
    bool ProtocolComboEnabled() const { return m_deviceIndex >= 0 && !m_bindToInterface; }

    int m_deviceIndex = -1;
    bool m_bindToInterface = true;
    int m_interfaceIndex = -1;
    int m_protocolIndex = -1;

    // The result after OK.
    model::LudrinDevice m_result;

private:
    const model::CDaventorDoc* m_doc;
    std::vector<Entry> m_devices;
    std::vector<InterfaceChoice> m_interfaces;
    std::vector<Entry> m_protocols;
};

class CLudrinDevicesDlg : public CFramePage
{
public:
    static constexpr int kDevices = model::CLudrinConfigStorage::kDeviceCount;
    using RunBind = std::function<bool(CLudrinDeviceBindDlg&)>; // true for OK

    struct Line
    {
        std::string text; // "%02x\t<description>\t<binding>"
        int deviceId;
    };

    explicit CLudrinDevicesDlg(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Device Binding"; }

    // The port page of the same sheet, whose working copy the binding dialog offers.
    void SetPortsPage(const CLudrinPortsDlg* ports) { m_portsPage = ports; }

    void ResetDevices();
    void StoreDevices() { Commit(); }

    void Refresh();
    void OnAdd(const RunBind& run);
    void OnRemove();
    void Select(int line) { m_selection = line; }

    const std::vector<Line>& Lines() const { return m_lines; }
    int Selection() const { return m_selection; }
    std::string GroupText() const { return "DAX-HARROW Devices"; }
    const std::array<model::LudrinDevice, kDevices>& Devices() const { return m_devices; }

    // "Router    <name>", "<model>    <name>", or empty when the id names no device of the document.
    static std::string DescribeDevice(const model::CDaventorDoc& doc, int id);

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    const CLudrinPortsDlg* m_portsPage = nullptr;
    std::array<model::LudrinDevice, kDevices> m_devices{};
    std::vector<Line> m_lines;
    int m_selection = -1;
};

} // namespace frames

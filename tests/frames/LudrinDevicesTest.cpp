/*
 * Drives the Ludrin device binding page against a document holding a controller frame, a second
 * router frame, an E-series panel and an older panel. The page reads the controller's stored
 * bindings into display lines and keeps its edits there until StoreDevices writes them back. A
 * bind dialog, opened through an OnAdd callback, offers devices not yet bound, the controller's
 * configured ports and the protocols. Linking the ports page with SetPortsPage lets ports added
 * there but not yet stored be offered as well.
 */
#include "frames/LudrinDevices.h"
#include "frames/LudrinPorts.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

struct DevicesTest : ::testing::Test
{
    void SetUp() override
    {
        controller = frames_test::AddFrame(doc, 57, 0x20, "Harrow", "DAX-SV-CTRL");
        other = frames_test::AddFrame(doc, 59, 0x21, "Physical");
        CPanel* panel = doc.AddPanel();
        panel->address = 0x30;
        panel->typeCode = 32;
        panel->name = "Desk";
        CPanel* old = doc.AddPanel();
        old->address = 0x31;
        old->typeCode = 3;
        old->name = "Old";
        LudrinPort& tcp = controller->m_ludrinStorage.m_ports[0];
        tcp.m_interface = 17;
        tcp.m_protocol = 4;
        tcp.m_ipPort = 4000;
        tcp.m_serverIp = {10, 0, 0, 5};
        LudrinPort& serial = controller->m_ludrinStorage.m_ports[1];
        serial.m_interface = 1;
        serial.m_protocol = 7;
        page.SetFrame(controller);
    }
    // Gives direct access to the stored table, which is separate from the page's lines until
    // StoreDevices runs.
    LudrinDevice& Binding(int i) { return controller->m_ludrinStorage.m_devices[static_cast<size_t>(i)]; }

    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* controller = nullptr;
    CFrame* other = nullptr;
    CLudrinDevicesDlg page{&doc};
};

TEST_F(DevicesTest, BindingsAreListedWithTheirTexts)
{
    // Each line shows the hex address, the device kind and name, and the binding. Interface 17
    // shows TCP with its port and IP. A protocol-only binding shows the protocol name, a binding
    // with neither shows nothing, and interface 18 shows as UDP.
    Binding(0) = LudrinDevice{0x20, 17, 4000, {10, 0, 0, 5}, 0};
    Binding(1) = LudrinDevice{0x30, 0, -1, {0, 0, 0, 0}, 7};
    Binding(2) = LudrinDevice{0x21, 0, -1, {0, 0, 0, 0}, 0};
    Binding(3) = LudrinDevice{0x31, 18, 5000, {0, 0, 0, 0}, 0};
    page.Open();
    std::vector<std::string> texts;
    for (const auto& line : page.Lines())
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"20\tRouter    Harrow\tTCP 4000 (10.0.0.5)",
                                               "30\tMorvelE    Desk\tProbel SW-P-02", "21\tRouter    Physical\t",
                                               "31\tUnknown Device    Old\tUDP 5000"}));
    EXPECT_EQ(page.GroupText(), "DAX-HARROW Devices");
}

TEST_F(DevicesTest, BindingOfADeletedDeviceIsDroppedAndStoredOnlyAfterOk)
{
    Binding(0) = LudrinDevice{0x21, 0, -1, {0, 0, 0, 0}, 4};
    Binding(1) = LudrinDevice{0x30, 0, -1, {0, 0, 0, 0}, 4};
    // Once the frame at 0x21 is gone, Open leaves out its binding. The stored entry keeps 0x21
    // until StoreDevices, which then clears both entries to -1 after the last line is removed.
    doc.ReleaseDeviceAddress(0x21);
    doc.RemoveFrame(other);
    page.Open();
    ASSERT_EQ(page.Lines().size(), 1u);
    EXPECT_EQ(page.Lines()[0].deviceId, 0x30);
    EXPECT_EQ(Binding(0).m_deviceAddress, 0x21); // the stored table waits for OK
    page.Select(0);
    page.OnRemove();
    EXPECT_TRUE(page.Lines().empty());
    page.StoreDevices();
    EXPECT_EQ(Binding(0).m_deviceAddress, -1);
    EXPECT_EQ(Binding(1).m_deviceAddress, -1);
}

TEST_F(DevicesTest, DialogOffersUnboundDevicesPortsAndProtocols)
{
    // 0x21 is already bound, so the dialog offers only 0x20, 0x30 and 0x31, with the type-3 panel
    // listed as unsupported. The radios stay disabled until a device is picked. Picking the router
    // enables the interface combo but not the protocol combo.
    Binding(0) = LudrinDevice{0x21, 0, -1, {0, 0, 0, 0}, 4};
    page.Open();
    std::vector<std::string> devices, interfaces, protocols;
    page.OnAdd([&](CLudrinDeviceBindDlg& dlg) {
        dlg.OnInitDialog();
        for (const auto& e : dlg.Devices())
            devices.push_back(e.text);
        for (const auto& e : dlg.Interfaces())
            interfaces.push_back(e.text);
        for (const auto& e : dlg.Protocols())
            protocols.push_back(e.text);
        EXPECT_FALSE(dlg.RadiosEnabled());
        dlg.SelectDevice(0);
        EXPECT_TRUE(dlg.InterfaceComboEnabled());
        EXPECT_FALSE(dlg.ProtocolComboEnabled());
        dlg.OnOK();
        return true;
    });
    EXPECT_EQ(devices, (std::vector<std::string>{"20   Router           Harrow", "30   MorvelE       Desk",
                                                 "31   Unsupported Device       Old"}));
    EXPECT_EQ(interfaces, (std::vector<std::string>{"TCP 4000 : 10.0.0.5 (Helmor)", "Serial 1 (Probel SW-P-02)"}));
    EXPECT_EQ(protocols, (std::vector<std::string>{"Helmor", "Probel SW-P-02"}));
    ASSERT_EQ(page.Lines().size(), 2u);
    EXPECT_EQ(page.Lines()[1].text, "20\tRouter    Harrow\tTCP 4000 (10.0.0.5)");

    // An unsupported panel or a binding to nothing binds nothing.
    for (int pick : {2, -1}) {
        page.OnAdd([&](CLudrinDeviceBindDlg& dlg) {
            dlg.OnInitDialog();
            dlg.SelectDevice(pick);
            dlg.OnOK();
            EXPECT_EQ(dlg.m_result.m_deviceAddress, -1);
            return true;
        });
        EXPECT_EQ(page.Lines().size(), 2u);
    }
    // Bound to a serial port: no network port.
    page.OnAdd([&](CLudrinDeviceBindDlg& dlg) {
        dlg.OnInitDialog();
        // With 0x20 now bound, index 0 is the panel. Interface index 1 is the serial port, so the
        // binding gets interface 1 and no network port id.
        dlg.SelectDevice(0); // the panel: the frame is bound now
        dlg.m_interfaceIndex = 1;
        dlg.OnOK();
        EXPECT_EQ(dlg.m_result.m_interfaceId, -1);
        EXPECT_EQ(dlg.m_result.m_boundInterface, 1);
        return true;
    });
    EXPECT_EQ(page.Lines().size(), 3u);
}

TEST_F(DevicesTest, PortsAddedOnThePortPageAreOfferedBeforeOk)
{
    CLudrinPortsDlg ports(&doc);
    ports.SetFrame(controller);
    page.SetPortsPage(&ports);
    ports.Open();
    ports.OnAdd([](CLudrinPortSetupDlg& dlg) {
        dlg.OnInitDialog();
        for (size_t i = 0; i < dlg.OfferedInterfaces().size(); ++i)
            if (dlg.OfferedInterfaces()[i] == 18) dlg.SelectInterface(static_cast<int>(i));
        dlg.SelectProtocol(1); // Router-Link
        return dlg.OnOK();
    });
    page.Open();
    page.OnAdd([&](CLudrinDeviceBindDlg& dlg) {
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.Interfaces().size(), 3u);
        EXPECT_EQ(dlg.Interfaces().back().text, "UDP 23 (Router-Link)");
        // With nothing bound, all four devices are offered, so index 2 is 0x30. Binding to a
        // protocol rather than an interface leaves the interface id at -1, and protocol index 2
        // stores protocol 5.
        dlg.SelectDevice(2); // the E-series panel
        dlg.SetBindToInterface(false);
        dlg.m_protocolIndex = 2;
        dlg.OnOK();
        EXPECT_EQ(dlg.m_result.m_boundProtocol, 5);
        EXPECT_EQ(dlg.m_result.m_interfaceId, -1);
        return true;
    });
    ASSERT_EQ(page.Lines().size(), 1u);
    EXPECT_EQ(page.Lines()[0].text, "30\tMorvelE    Desk\tRouter-Link");
}

TEST(LudrinPanelModels, EseriesNamesOnly)
{
    // Only type codes 24, 32 and 36 get an E-series name; any other code gives an empty string.
    EXPECT_EQ(GetLudrinPanelModelName(24), "TamselE");
    EXPECT_EQ(GetLudrinPanelModelName(32), "MorvelE");
    EXPECT_EQ(GetLudrinPanelModelName(36), "NestraE");
    EXPECT_EQ(GetLudrinPanelModelName(27), "");
    EXPECT_EQ(GetLudrinPanelModelName(3), "");
}

} // namespace

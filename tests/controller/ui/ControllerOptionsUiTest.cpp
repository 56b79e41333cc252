// The controller options window, the port editor and the port settings sheet, offscreen.

#include "controller/ui/PortSettingsSheet.h"
#include "controller/ui/SCConfig.h"
#include "controller/ui/ScPortEditDlg.h"
#include "controller/ui/TslDefinePage.h"

#include "controller/ControllerPorts.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;

using namespace controller;

namespace {

// Same lookup as in the other window tests: a missing widget records its name as a failure, and
// null is returned anyway.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Collects every entry's text in combo order, so whole lists can be compared in one check.
QStringList Items(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The ASSERT only returns from this helper, so when the text is absent the test is marked failed
// but the caller carries on with the combo unchanged.
void Choose(QComboBox* combo, const QString& text)
{
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
}

// Members are built in declaration order, so the profile sandbox exists before the document and
// table. The document claims router version 8.0, and UARTs 1 to 6 are marked present at that
// version, so these dialogs offer the full set of onboard ports.
class PortUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_doc.SetRouterVersion(8.0f);
        m_table.DefineControllerPorts();
        for (int uart = 1; uart <= 6; ++uart)
            m_table.MarkPortPresent(uart, 8.0f);
    }

    daventor_test::ProfileSandbox m_sandbox;
    CDaventorDoc m_doc;
    CScPortTable m_table;
};

} // namespace

// Port 5 is the first serial port, as the next test shows, so marking it configured removes Serial
// 1 from the add list. Port 2 is the Setup port: it is offered only when that port itself is being
// edited.
TEST_F(PortUiTest, AddListsFreePresentPortsButNeverTheSetupPort)
{
    m_table.Port(5)->configured = 1;
    CScPortEditDlg add(m_doc, m_table, CScPortEditDlg::kAddIndex);
    auto* port = Find<QComboBox>(add, "portCombo");
    EXPECT_EQ(Items(port), (QStringList{"Modem", "Hemlin 1", "Hemlin 2", "Serial 2", "TCP/IP Port"}));
    // The TCP entry carries slot 0 combined with kTcpFlag, the same encoding the TCP test passes
    // to the dialog as its index.
    EXPECT_EQ(port->itemData(4).toInt(), 0 | CScPortTable::kTcpFlag);

    CScPortEditDlg editSetup(m_doc, m_table, 2);
    EXPECT_EQ(Find<QComboBox>(editSetup, "portCombo")->currentText(), "Setup");

    // With ports 1, 3, 4, 5 and 6 configured and every TCP slot used, nothing is left to add. Port
    // 2 is still unconfigured but is never offered.
    for (int i : {1, 3, 4, 6})
        m_table.Port(i)->configured = 1;
    for (int s = 0; s < CScPortTable::kTcpSlots; ++s)
        m_table.Tcp(s)->used = 1;
    CScPortEditDlg full(m_doc, m_table, CScPortEditDlg::kAddIndex);
    EXPECT_EQ(Find<QComboBox>(full, "portCombo")->count(), 0);
}

TEST_F(PortUiTest, SerialPortProposalsAndCables)
{
    CScPortEditDlg dlg(m_doc, m_table, CScPortEditDlg::kAddIndex);
    auto* port = Find<QComboBox>(dlg, "portCombo");
    Choose(port, "Serial 1");
    // The handlers are called directly after each programmatic choice, so the test does not depend
    // on combo signals reaching them.
    dlg.OnPortChanged();
    auto* protocol = Find<QComboBox>(dlg, "protocolCombo");
    EXPECT_EQ(protocol->count(), 32); // the rows offered on serial ports
    Choose(protocol, "Sandar Prosan");
    // Closing the protocol chooser fills the serial defaults that protocol proposes. Its cable
    // list has a single entry and is disabled, and the server option is hidden because it belongs
    // to TCP connections only.
    dlg.OnProtocolClosed();
    EXPECT_EQ(Find<QComboBox>(dlg, "baudCombo")->currentText(), "9600");
    EXPECT_EQ(Find<QComboBox>(dlg, "parityCombo")->currentText(), "Odd");
    EXPECT_EQ(Find<QComboBox>(dlg, "dataBitsCombo")->currentText(), "7");
    EXPECT_EQ(Find<QComboBox>(dlg, "stopBitsCombo")->currentText(), "1");
    EXPECT_EQ(Find<QComboBox>(dlg, "lineCombo")->currentText(), "RS-422");
    auto* pinout = Find<QComboBox>(dlg, "pinoutCombo");
    EXPECT_EQ(Items(pinout), QStringList{"Ribbon Cable"});
    EXPECT_FALSE(pinout->isEnabled());
    EXPECT_TRUE(Find<QCheckBox>(dlg, "serverCheck")->isHidden());

    Find<QLineEdit>(dlg, "nameEdit")->setText(QStringLiteral("Prosan"));
    // Accepting an add for Serial 1 writes the record at port 5. The line standard and pinout are
    // stored as numbers: 2 and 1 for the choices shown above.
    dlg.accept();
    const ScPortRecord* p = m_table.Port(5);
    EXPECT_TRUE(p->configured);
    EXPECT_EQ(p->protocolTag, "SANDAR");
    EXPECT_EQ(p->baud, 9600);
    EXPECT_EQ(p->parity, "Odd");
    EXPECT_EQ(p->dataBits, 7);
    EXPECT_EQ(p->line, 2);
    EXPECT_EQ(p->pinout, 1);

    // The modem port, index 1, offers one cable and a fixed line standard whatever protocol it
    // has.
    CScPortEditDlg modem(m_doc, m_table, 1);
    EXPECT_EQ(Items(Find<QComboBox>(modem, "pinoutCombo")), QStringList{"PC Null Cable"});
    auto* line = Find<QComboBox>(modem, "lineCombo");
    EXPECT_EQ(line->currentText(), "RS-232");
    EXPECT_FALSE(line->isEnabled());
}

TEST_F(PortUiTest, DeviceLinkPortAndTheSecondNexusRow)
{
    // Port 3 is a device-link port: its line, pinout and protocol each have a single entry, and
    // Configure stays disabled because there is nothing to set up.
    CScPortEditDlg dlg(m_doc, m_table, 3);
    EXPECT_EQ(Items(Find<QComboBox>(dlg, "lineCombo")), QStringList{"Hemlin"});
    EXPECT_EQ(Items(Find<QComboBox>(dlg, "pinoutCombo")), QStringList{"BNC"});
    EXPECT_EQ(Find<QComboBox>(dlg, "protocolCombo")->currentText(), "Hemlin");
    EXPECT_FALSE(Find<QPushButton>(dlg, "configureButton")->isEnabled());

    CScPortEditDlg serial(m_doc, m_table, 6);
    // On serial port 6 this protocol enables Configure, and accepting stores its tag even though
    // the sheet was never opened.
    Choose(Find<QComboBox>(serial, "protocolCombo"), "Nexus Stagetec V5");
    serial.OnProtocolClosed();
    EXPECT_TRUE(Find<QPushButton>(serial, "configureButton")->isEnabled());
    serial.accept();
    EXPECT_EQ(m_table.Port(6)->protocolTag, "NEXUS");
}

TEST_F(PortUiTest, TcpConnectionsFollowTheProtocolsServerRule)
{
    // Slot 0 combined with kTcpFlag selects a TCP slot rather than a serial port, which hides the
    // serial controls such as baud.
    const int entry = 0 | CScPortTable::kTcpFlag;
    CScPortEditDlg dlg(m_doc, m_table, entry);
    auto* protocol = Find<QComboBox>(dlg, "protocolCombo");
    auto* server = Find<QCheckBox>(dlg, "serverCheck");
    auto* address = Find<QLineEdit>(dlg, "addressEdit");
    EXPECT_TRUE(Find<QComboBox>(dlg, "baudCombo")->isHidden());

    // A protocol that can only be a server ticks and locks the server box and hides the remote
    // address. The two client-only protocols untick it and show the address. A protocol that
    // allows either leaves the box editable.
    Choose(protocol, "GVG SMS-7000");
    dlg.OnProtocolClosed();
    EXPECT_TRUE(server->isChecked());
    EXPECT_FALSE(server->isEnabled());
    EXPECT_TRUE(address->isHidden());

    for (const char* client : {"LawoMNOPL", "GVG SMS-7000Rm"}) {
        Choose(protocol, client);
        dlg.OnProtocolClosed();
        EXPECT_FALSE(server->isChecked()) << client;
        EXPECT_FALSE(address->isHidden()) << client;
    }

    Choose(protocol, "Helmor");
    dlg.OnProtocolClosed();
    EXPECT_TRUE(server->isEnabled());
    // setChecked emits toggled but not clicked, so OnServerClicked is called by hand. Slot 0
    // already held server 1, and after reject it still does and stays unused, which shows the
    // dialog writes nothing until accept.
    server->setChecked(false);
    dlg.OnServerClicked();
    dlg.reject();
    EXPECT_EQ(m_table.Tcp(0)->server, 1); // a Server click does not outlive Cancel
    EXPECT_FALSE(m_table.Tcp(0)->used);

    // Accept checks its fields in this order: TCP port must be an integer, then the name is
    // limited to ten characters, then names and addresses may not contain a comma. Each failure
    // shows exactly one message and leaves the slot unused.
    CScPortEditDlg again(m_doc, m_table, entry);
    Choose(Find<QComboBox>(again, "protocolCombo"), "LawoMNOPL");
    again.OnProtocolClosed();
    Find<QLineEdit>(again, "addressEdit")->setText(QStringLiteral("10.1.1.1"));
    Find<QLineEdit>(again, "tcpPortEdit")->setText(QStringLiteral("x"));
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Please enter an integer.");
        again.accept();
    }
    EXPECT_FALSE(m_table.Tcp(0)->used);
    Find<QLineEdit>(again, "tcpPortEdit")->setText(QStringLiteral("55555"));
    Find<QLineEdit>(again, "nameEdit")->setText(QStringLiteral("ElevenChars"));
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Enter no more than 10 characters.");
        again.accept();
    }
    Find<QLineEdit>(again, "nameEdit")->setText(QStringLiteral("Desk,2"));
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Port names and addresses cannot contain a comma.");
        again.accept();
    }
    EXPECT_FALSE(m_table.Tcp(0)->used);
    Find<QLineEdit>(again, "nameEdit")->setText(QStringLiteral("Desk"));
    // With valid fields the slot is filled: the protocol's tag, client mode from the chosen
    // protocol, and the typed address and port number.
    again.accept();
    const ScTcpConnection* c = m_table.Tcp(0);
    EXPECT_TRUE(c->used);
    EXPECT_EQ(c->protocolTag, "LAWOMNOPL");
    EXPECT_EQ(c->server, 0);
    EXPECT_EQ(c->address, "10.1.1.1");
    EXPECT_EQ(c->tcpPort, 55555);
}

TEST_F(PortUiTest, ConfigureBuildsTheSheetAndKeepsItsLinesForOk)
{
    // The port already holds one UMD line and one common-settings line. The test checks how they
    // are split between the sheet's pages and how they are written back.
    m_table.Port(5)->extraLines = {"UMD1=1,2", "RefreshRate=9"};
    CScPortEditDlg dlg(m_doc, m_table, 5);
    Choose(Find<QComboBox>(dlg, "protocolCombo"), "TSL UMD");
    dlg.OnProtocolClosed();
    QStringList titles;
    std::vector<std::string> umdClaimed;
    // The runner replaces showing the sheet modally: it records the tab titles and what the UMD
    // page took, moves to the second tab, accepts, and returns true as though the user confirmed.
    dlg.SetSheetRunner([&](CPortSettingsSheet& sheet) {
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            titles << sheet.Tabs()->tabText(i);
        auto* umd = dynamic_cast<CTslDefinePage*>(sheet.Tabs()->widget(0));
        if (umd) umdClaimed = umd->Prop().ClaimedLines();
        sheet.Tabs()->setCurrentIndex(1);
        sheet.accept();
        return true;
    });
    dlg.OnConfigure();
    EXPECT_EQ(titles, (QStringList{"UMD Settings", "Common Settings"}));
    // The UMD page takes only its own line; RefreshRate=9 is left for the common page.
    EXPECT_EQ(umdClaimed, std::vector<std::string>{"UMD1=1,2"});
    EXPECT_EQ(m_table.Port(5)->extraLines.size(), 2u); // nothing changes before OK
    dlg.accept();
    // On OK every common key is written in a fixed order, with defaults for those that were absent
    // and RefreshRate keeping 9. The UMD page's definition comes last, rewritten in its own form
    // even though it was never edited.
    EXPECT_EQ(m_table.Port(5)->extraLines,
              (std::vector<std::string>{"RefreshRate=9", "RefreshStart=0", "RefreshEnd=9999", "RefreshBitmap=VABCDEFG",
                                        "SourceOffset=0", "DestinationOffset=0", "LevelMap=", "ProtocolControl=0",
                                        "UMD1=1,8,[1,0,1,1]"})); // the shown UMD page writes its definition back
}

TEST_F(PortUiTest, StandardPageShowsAndValidatesItsValues)
{
    // Three destinations make four refresh entries: the three names plus a last entry that stores
    // as 9999, as the later check with index 3 shows. RefreshStart=1 shows the second name.
    // RefreshEnd=7, past the three destinations, shows the last name.
    for (const char* name : {"PGM", "PVW", "MON"})
        m_doc.AddDestination()->m_name = name;
    std::vector<std::string> lines{"RefreshStart=1", "RefreshEnd=7", "Free text"};
    CPortSettingsSheet sheet(m_doc, "Helmor", "HELMOR", lines);
    EXPECT_EQ(sheet.windowTitle(), "Helmor Settings");
    CPortStdConPage& page = *sheet.StandardPage();
    auto* end = Find<QComboBox>(page, "refreshEndCombo");
    EXPECT_EQ(end->count(), 4);
    EXPECT_EQ(end->currentText(), "MON");
    EXPECT_EQ(Find<QComboBox>(page, "refreshStartCombo")->currentText(), "PVW");
    EXPECT_TRUE(Find<QCheckBox>(page, "protocolControlCheck")->isEnabled());

    // 1025 is one past the allowed range, so accept shows the range message and the sheet is not
    // accepted.
    Find<QLineEdit>(page, "sourceOffsetEdit")->setText(QStringLiteral("1025"));
    {
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Please enter an integer between -1024 and 1024.");
        sheet.accept();
    }
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    Find<QLineEdit>(page, "sourceOffsetEdit")->setText(QStringLiteral("-3"));
    end->setCurrentIndex(3);
    sheet.accept();
    // StoreLines writes every known key, with defaults where none was chosen, and keeps the
    // unrecognised free text after them.
    sheet.StoreLines(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"RefreshRate=0", "RefreshStart=1", "RefreshEnd=9999",
                                               "RefreshBitmap=VABCDEFG", "SourceOffset=-3", "DestinationOffset=0",
                                               "LevelMap=", "ProtocolControl=0", "Free text"}));
}

TEST_F(PortUiTest, OptionsWindowWithoutAController)
{
    // With no link, Initialise still succeeds and the window works offline. The port counts read
    // zero, and download, edit and scheduler choice are disabled.
    CSCConfig dlg(m_doc);
    ASSERT_TRUE(dlg.Initialise(nullptr));
    EXPECT_EQ(Find<QGroupBox>(dlg, "portsGroup")->title(),
              "Ordel Ports    ( 0 / 5 Serial, 0 / 40 TCP/IP Ports Defined )");
    EXPECT_FALSE(Find<QPushButton>(dlg, "downloadButton")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(dlg, "editButton")->isEnabled());
    EXPECT_EQ(Find<QListWidget>(dlg, "hardwareList")->item(0)->text(),
              "Onboard Serial and Hemlin Ports (4 Serial, 2 Hemlin)");
    EXPECT_FALSE(Find<QComboBox>(dlg, "schedulerCombo")->isEnabled());

    {
        daventor_test::ScriptedPrompter prompts;
        // A Yes to the reset question refills the table, after which the ports tree has five rows.
        prompts.ExpectContaining("reset all ports", fw::Answer::Yes);
        dlg.OnResetPorts();
    }
    auto* ports = Find<QTreeWidget>(dlg, "portsList");
    ASSERT_EQ(ports->topLevelItemCount(), 5);
    EXPECT_EQ(ports->topLevelItem(1)->text(1), "Hemlin 1");

    // Edit cancelled keeps the port; edit accepted on another port moves the configuration there.
    ports->topLevelItem(4)->setSelected(true); // Serial 2
    int editedIndex = 0;
    dlg.SetEditorRunner([&](CScPortTable& table, int index) {
        editedIndex = index;
        EXPECT_FALSE(table.IsPortConfigured(index));
        return false;
    });
    dlg.OnEdit();
    EXPECT_EQ(editedIndex, 6);
    EXPECT_TRUE(dlg.Core().Table().IsPortConfigured(6));

    // After removal four rows remain, and the selection moves to row 3, the new last row.
    dlg.OnRemove();
    EXPECT_FALSE(dlg.Core().Table().IsPortConfigured(6));
    EXPECT_EQ(ports->topLevelItemCount(), 4);
    EXPECT_TRUE(ports->topLevelItem(3)->isSelected());

    // Add passes index -1, and the runner fills TCP slot 0 itself. Returning true keeps that
    // change, and the new connection is listed last with ETH in its first column.
    dlg.SetEditorRunner([](CScPortTable& table, int index) {
        EXPECT_EQ(index, -1);
        ScTcpConnection* c = table.Tcp(0);
        c->used = 1;
        c->protocolTag = "HELMOR";
        c->protocolLabel = "Helmor";
        c->tcpPort = 4000;
        return true;
    });
    dlg.OnAdd();
    EXPECT_EQ(ports->topLevelItem(ports->topLevelItemCount() - 1)->text(0), "ETH");

    Find<QCheckBox>(dlg, "virtualIpCheck")->setChecked(true);
    // OK writes one document port per table entry, five in all, with the TCP connection's line
    // built from the slot the runner filled. It also writes the controller settings word and the
    // timecode mode, OFF here.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(m_doc.ScPorts().size(), 5u);
    EXPECT_EQ(m_doc.ScPorts()[0]->GetLine(), "Modem,HELMOR,1,232,Helmor,38400,N,8,1,0");
    EXPECT_EQ(m_doc.ScPorts()[4]->GetLine(), "TcpPort,TCPIP:HELMOR,SERVER,192.168.0.1,4000");
    EXPECT_EQ(m_doc.m_controllerSettings.word, 1u);
    EXPECT_EQ(m_doc.m_controllerSettings.texts[kTimecodeModeText], "OFF");
}

TEST_F(PortUiTest, OptionsWindowTalksToTheControllerAndDownloads)
{
    // Each simulated reply answers one hardware query: the UART list and whether a timecode module
    // is fitted.
    sim::SimPeer controller(sim::Role::Controller);
    controller.SetReply(".&HARDWARE,UARTS", {".&HARDWARE,UARTS,1,2,3,4,5,6\r"});
    controller.SetReply(".&HARDWARE,TIMECODEMODULE", {".&HARDWARE,TIMECODEMODULE,FITTED\r"});
    ASSERT_TRUE(controller.Listen());
    auto connect = [&] {
        auto link = std::make_unique<CScInterface>();
        EXPECT_TRUE(link->ConnectToTargets(false, "127.0.0.1", "", controller.Port()));
        return link;
    };

    bool succeed = false;
    {
        CSCConfig dlg(m_doc);
        // The setup sender replaces the real download and checks it is given an open link. Its
        // first call fails with an error that the window shows as a message; the second succeeds.
        dlg.SetSetupSender([&](CScInterface& link, CDaventorDoc&, std::string& error) {
            EXPECT_TRUE(link.IsOpen());
            if (!succeed) error = "Failed to Reserve Memory";
            return succeed;
        });
        ASSERT_TRUE(dlg.Initialise(connect()));
        EXPECT_TRUE(Find<QPushButton>(dlg, "downloadButton")->isEnabled());
        auto* scheduler = Find<QComboBox>(dlg, "schedulerCombo");
        // Four scheduler entries are offered once the controller reports a timecode module. Index
        // 2 makes the successful download store VITC as the timecode mode.
        EXPECT_EQ(scheduler->count(), 4);
        scheduler->setCurrentIndex(2);
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Failed to Reserve Memory").Expect("Downloaded Setup");
        dlg.OnDownload();
        EXPECT_FALSE(dlg.WasDownloaded());
        succeed = true;
        dlg.OnDownload();
        EXPECT_TRUE(dlg.WasDownloaded());
        EXPECT_EQ(m_doc.m_controllerSettings.texts[kTimecodeModeText], "VITC");
    }

    // A controller that cannot list its UARTs: the user decides whether to go on.
    controller.RemoveHandler(".&HARDWARE,UARTS");
    // The earlier handler is removed first, and the UART query now gets an error reply. Initialise
    // then asks whether to continue: No makes it fail and Yes lets it succeed.
    controller.SetReply(".&HARDWARE,UARTS", {".E\r"});
    for (const fw::Answer answer : {fw::Answer::No, fw::Answer::Yes}) {
        CSCConfig dlg(m_doc);
        daventor_test::ScriptedPrompter prompts;
        prompts.Expect("Ordel Version does not support configuration dialog\nContinue Anyway?", answer);
        EXPECT_EQ(dlg.Initialise(connect()), answer == fw::Answer::Yes);
    }
}

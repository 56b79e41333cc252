/*
 * Edits one entry of a CScPortTable: a serial or device-link port, or a TCP/IP connection slot.
 * The shown values are written back into that entry only in accept. The port combo carries each
 * entry's key as item data, either a port index or a slot number ORed with CScPortTable::kTcpFlag.
 * OnPortChanged loads the chosen entry into the fields and rebuilds the protocol list;
 * OnProtocolClosed then applies protocol defaults for a new entry, and OnServerClicked settles the
 * server and address rows. Settings-sheet output is held in m_pendingLines until OK.
 */
#include "controller/ui/ScPortEditDlg.h"

#include "controller/ControllerPorts.h"
#include "controller/ui/PortSettingsSheet.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "util/ui/DialogHelpers.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

using namespace controller;

namespace {
// Shown text of the single TCP/IP item in the port combo; the item data, not this text, marks it
// as TCP.
const char* const kTcpEntry = "TCP/IP Port";
// Offered baud rates; OnPortChanged appends a stored rate that is missing here so it can still be
// shown.
const char* const kBauds[] = {"300",   "600",   "1200",  "2400",  "4800",  "9600",
                              "14400", "19200", "38400", "57600", "115200"};

} // namespace

CScPortEditDlg::CScPortEditDlg(CDaventorDoc& doc, CScPortTable& table, int editIndex, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_table(table), m_editIndex(editIndex)
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("Ordel Port Editor"));
    // Default sheet runner is a modal exec; SetSheetRunner swaps it so OnConfigure can run without
    // showing a window.
    m_runSheet = [](CPortSettingsSheet& sheet) { return sheet.exec() == QDialog::Accepted; };

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts a label and widget on the next grid row and returns the label; serial rows are recorded
    // in m_serialRows so OnPortChanged can show or hide all six pairs together.
    auto addRow = [&](const char* label, QWidget* widget, bool serial) {
        auto* text = new QLabel(QString::fromLatin1(label), this);
        grid->addWidget(text, row, 0);
        grid->addWidget(widget, row, 1);
        ++row;
        if (serial) {
            m_serialRows.push_back(text);
            m_serialRows.push_back(widget);
        }
        return text;
    };
    m_port = fw::MakeCombo(this, "portCombo");
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_protocol = fw::MakeCombo(this, "protocolCombo");
    QStringList bauds;
    for (const char* b : kBauds)
        bauds << QString::fromLatin1(b);
    m_baud = fw::MakeCombo(this, "baudCombo", bauds);
    m_parity = fw::MakeCombo(this, "parityCombo", {"None", "Odd", "Even", "Mark"});
    m_dataBits = fw::MakeCombo(this, "dataBitsCombo", {"7", "8"});
    m_stopBits = fw::MakeCombo(this, "stopBitsCombo", {"1", "2"});
    m_line = fw::MakeCombo(this, "lineCombo");
    m_pinout = fw::MakeCombo(this, "pinoutCombo");
    m_serverCheck = new QCheckBox(QStringLiteral("Server"), this);
    m_serverCheck->setObjectName(QStringLiteral("serverCheck"));
    m_tcpPort = new QLineEdit(this);
    m_tcpPort->setObjectName(QStringLiteral("tcpPortEdit"));
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("addressEdit"));

    addRow("Port", m_port, false);
    addRow("Name", m_name, false);
    addRow("Protocol", m_protocol, false);
    addRow("Baud Rate", m_baud, true);
    addRow("Parity", m_parity, true);
    addRow("Data Bits", m_dataBits, true);
    addRow("Stop Bits", m_stopBits, true);
    addRow("Line Standard", m_line, true);
    addRow("Cable", m_pinout, true);
    // The Server check sits alone in column 1 on a row of its own, so row is advanced here by
    // hand.
    grid->addWidget(m_serverCheck, row++, 1);
    // This second Port row holds the TCP port number; OnServerClicked and OnPortChanged hide its
    // label apart from the serial rows.
    m_tcpPortLabel = addRow("Port", m_tcpPort, false);
    m_tcpPortLabel->setObjectName(QStringLiteral("tcpPortLabel"));
    m_addressLabel = addRow("Address", m_address, false);
    m_addressLabel->setObjectName(QStringLiteral("addressLabel"));

    m_configure = new QPushButton(QStringLiteral("Configure"), this);
    m_configure->setObjectName(QStringLiteral("configureButton"));
    m_configure->setAutoDefault(false);
    auto* buttons = fw::OkCancelButtons(this);
    // Enter does nothing here; only the buttons close the editor.
    for (QAbstractButton* b : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(b)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_configure);
    layout->addWidget(buttons);

    // activated fires only on a user choice, not on setCurrentIndex in code, so filling these
    // combos does not re-enter the handlers; the fill paths call OnPortChanged and
    // OnProtocolClosed directly instead.
    connect(m_port, qOverload<int>(&QComboBox::activated), this, &CScPortEditDlg::OnPortChanged);
    connect(m_protocol, qOverload<int>(&QComboBox::activated), this, &CScPortEditDlg::OnProtocolClosed);
    connect(m_line, qOverload<int>(&QComboBox::activated), this, &CScPortEditDlg::OnLineChanged);
    connect(m_serverCheck, &QCheckBox::clicked, this, &CScPortEditDlg::OnServerClicked);
    connect(m_configure, &QPushButton::clicked, this, &CScPortEditDlg::OnConfigure);

    // Filled last, because the handler it calls touches every widget created above.
    FillPortCombo();
}

bool CScPortEditDlg::IsTcpEntry() const
{
    const int entry = EntryData();
    // -1 (nothing selected) has every bit set, so the sign test keeps it from reading as a TCP
    // entry.
    return entry >= 0 && (entry & CScPortTable::kTcpFlag);
}

int CScPortEditDlg::EntryData() const
{
    return GetComboSelData(m_port, -1);
}

void CScPortEditDlg::FillPortCombo()
{
    m_port->clear();
    // Editing a TCP slot offers only that slot. The >= 0 test keeps kAddIndex (-1), whose bits
    // include the flag, out of this branch.
    if (m_editIndex >= 0 && (m_editIndex & CScPortTable::kTcpFlag)) {
        m_port->addItem(QString::fromLatin1(kTcpEntry), m_editIndex);
    } else {
        // The setup port (profile key Setup Port, 2 when absent) is withheld from the list unless
        // it is the port being edited.
        const int setupPort = fw::Profile::Default().GetInt("Ordel", "Setup Port", 2);
        for (int i = m_table.GetLowestIndex(); i <= m_table.GetHighestIndex(); ++i) {
            if (i == setupPort && i != m_editIndex) continue;
            if (!m_table.IsPortDefined(i) || !m_table.IsPortPresent(i)) continue;
            // Configured ports are left out so one port cannot take two configurations, except the
            // edited port itself. Example: ports 1 to 4 present, 2 the setup port, 3 configured,
            // adding a port: the list shows 1 and 4.
            if (m_table.IsPortConfigured(i) && i != m_editIndex) continue;
            m_port->addItem(fw::ToQString(m_table.GetPortHardwareName(i)), i);
        }
        // At most one TCP item is offered, for the first free slot, and none when FirstFreeTcpSlot
        // reports no slot.
        const int slot = m_table.FirstFreeTcpSlot();
        if (slot >= 0) m_port->addItem(QString::fromLatin1(kTcpEntry), slot | CScPortTable::kTcpFlag);
    }
    SelectComboItemByData(m_port, m_editIndex);
    // Loads the fields for whichever entry ended up selected.
    OnPortChanged();
}

void CScPortEditDlg::SelectText(QComboBox* combo, const QString& text)
{
    const int at = combo->findText(text, Qt::MatchFixedString); // without regard to case
    // Matching ignores case. Absent text falls back to the first item, and to no selection only
    // when the combo is empty.
    combo->setCurrentIndex(at >= 0 ? at : (combo->count() > 0 ? 0 : -1));
}

void CScPortEditDlg::FillLineCombo(const QStringList& items, int select, bool enabled)
{
    m_line->clear();
    m_line->addItems(items);
    m_line->setCurrentIndex(select);
    m_line->setEnabled(enabled);
}

void CScPortEditDlg::FillPinoutCombo(const QStringList& items, int select, bool enabled)
{
    m_pinout->clear();
    m_pinout->addItems(items);
    m_pinout->setCurrentIndex(select);
    m_pinout->setEnabled(enabled);
}

void CScPortEditDlg::OnPortChanged()
{
    const int entry = EntryData();
    if (entry < 0) return;
    // The protocol list is rebuilt for each entry kind, so it is cleared before either branch.
    m_protocol->clear();
    if (entry & CScPortTable::kTcpFlag) {
        // The slot number is the entry with the flag masked off; a slot the table does not know
        // leaves the fields as they were.
        const ScTcpConnection* c = m_table.Tcp(entry & ~CScPortTable::kTcpFlag);
        if (!c) return;
        // Only protocols flagged for TCP are listed; each item's data packs the table row above
        // bit 16 and the entry key below it.
        for (size_t r = 0; r < ScPortProtocolTable.size(); ++r)
            if (ScPortProtocolTable[r].flags & kProtocolTcp)
                m_protocol->addItem(QString::fromLatin1(ScPortProtocolTable[r].label),
                                    static_cast<int>(r << 16) | entry);
        m_name->setText(fw::ToQString(c->name));
        SelectText(m_protocol, fw::ToQString(c->protocolLabel));
        m_protocol->setEnabled(true);
        for (QWidget* w : m_serialRows)
            w->hide();
        // m_server is seeded from the stored connection; OnServerClicked, reached through
        // OnProtocolClosed, re-reads the check and may force the value by protocol.
        m_server = c->server;
        m_serverCheck->setChecked(c->server != 0);
        m_tcpPort->setText(QString::number(c->tcpPort));
        m_address->setText(fw::ToQString(c->address));
        OnProtocolClosed();
        return;
    }
    const ScPortRecord* p = m_table.Port(entry);
    if (!p) return;
    for (QWidget* w : m_serialRows)
        w->show();
    // The TCP-only widgets are hidden for serial and device-link ports.
    for (QWidget* w :
         {static_cast<QWidget*>(m_address), static_cast<QWidget*>(m_addressLabel), static_cast<QWidget*>(m_tcpPort),
          static_cast<QWidget*>(m_tcpPortLabel), static_cast<QWidget*>(m_serverCheck)})
        w->hide();
    m_name->setText(fw::ToQString(p->name));
    for (QComboBox* c : {m_baud, m_parity, m_dataBits, m_stopBits})
        c->setEnabled(true);
    const QString baud = QString::number(p->baud);
    // A stored rate not in kBauds, for example 250000, is appended so SelectText finds it instead
    // of falling back to 300.
    if (m_baud->findText(baud) < 0) m_baud->addItem(baud);
    SelectText(m_baud, baud);
    SelectText(m_parity, fw::ToQString(p->parity));
    SelectText(m_dataBits, QString::number(p->dataBits));
    SelectText(m_stopBits, QString::number(p->stopBits));

    // Device-link ports list only device-link protocols; every other port lists serial protocols.
    const uint32_t offered = p->kind == ScPortRecord::kDeviceLink ? kProtocolDeviceLink : kProtocolSerial;
    for (size_t r = 0; r < ScPortProtocolTable.size(); ++r)
        if (ScPortProtocolTable[r].flags & offered)
            m_protocol->addItem(QString::fromLatin1(ScPortProtocolTable[r].label), static_cast<int>(r));
    if (p->kind == ScPortRecord::kDeviceLink) {
        // A device-link port has a fixed BNC cable and Hemlin line, shown disabled.
        FillPinoutCombo({"BNC"}, 0, false);
        FillLineCombo({"Hemlin"}, 0, false);
        SelectText(m_protocol, fw::ToQString(p->protocolLabel));
        OnProtocolClosed();
        return;
    }
    SelectText(m_protocol, fw::ToQString(p->protocolLabel));
    OnProtocolClosed();
    m_protocol->setEnabled(true);
    const QStringList lines{"RS-232", "RS-422", "RS-422 (Fast Slew)"};
    if (p->line == 2) {
        FillLineCombo(lines, p->fastSlew ? 2 : 1, true);
        FillPinoutCombo({"Ribbon Cable"}, 0, false);
    } else if (p->pinout == 2) {
        FillLineCombo(lines, 0, false);
        FillPinoutCombo({"PC Null Cable"}, 0, false);
    } else {
        // Otherwise the port is RS-232 with a cable choice; pinout 1 selects Ribbon Cable, any
        // other value Helmor Cable.
        FillLineCombo(lines, 0, true);
        FillPinoutCombo({"Helmor Cable", "Ribbon Cable"}, p->pinout == 1 ? 1 : 0, true);
    }
}

void CScPortEditDlg::OnLineChanged()
{
    // Only RS-232 allows a cable choice; either RS-422 item forces the ribbon cable. Picking a
    // line resets the cable to its first item.
    if (m_line->currentText() == QLatin1String("RS-232"))
        FillPinoutCombo({"Helmor Cable", "Ribbon Cable"}, 0, true);
    else
        FillPinoutCombo({"Ribbon Cable"}, 0, false);
}

void CScPortEditDlg::OnProtocolClosed()
{
    const std::string tag = GetPortProtocolTag(fw::FromQString(m_protocol->currentText()));
    // Configure is disabled for protocols flagged as having no settings.
    m_configure->setEnabled(!(GetPortProtocolFlags(tag) & kProtocolNoSettings));
    int baud = 0, line = 0, tcpPort = 0;
    uint32_t format = 0;
    // Defaults apply only while adding and only when the protocol has a defaults row (a
    // non-negative result); editing keeps the stored values.
    if (m_editIndex == kAddIndex && GetPortProtocolDefaults(tag, baud, format, line, tcpPort) >= 0) {
        m_tcpPort->setText(QString::number(tcpPort));
        // A device-link port's line and cable are fixed; only a serial port takes the proposed line.
        if (m_line->count() > 1) {
            // A default line of 1 maps to RS-232 (item 0) and any other value to RS-422 (item 1);
            // OnLineChanged is called by hand because setCurrentIndex does not emit activated.
            m_line->setCurrentIndex(line == 1 ? 0 : 1);
            OnLineChanged();
        }
        SelectText(m_baud, QString::number(baud));
        // The packed format value is split into data bits, stop bits and a parity letter for the
        // combos.
        SelectText(m_dataBits, QString::number(FormatDataBits(format)));
        SelectText(m_stopBits, QString::number(FormatStopBits(format)));
        switch (FormatParity(format)) {
        case 'E':
            SelectText(m_parity, QStringLiteral("Even"));
            break;
        case 'M':
            SelectText(m_parity, QStringLiteral("Mark"));
            break;
        case 'O':
            SelectText(m_parity, QStringLiteral("Odd"));
            break;
        case 'S':
            SelectText(m_parity, QStringLiteral("Space"));
            break;
        default:
            SelectText(m_parity, QStringLiteral("None"));
            break;
        }
    }
    // Ends by settling the server and address rows, which depend on the protocol just chosen.
    OnServerClicked();
}

void CScPortEditDlg::OnServerClicked()
{
    const bool tcp = IsTcpEntry();
    // The Server check and TCP port show only for a TCP entry; for other entries the address row
    // is hidden too and m_server is left alone.
    m_serverCheck->setVisible(tcp);
    m_tcpPort->setVisible(tcp);
    m_tcpPortLabel->setVisible(tcp);
    if (!tcp) {
        m_address->hide();
        m_addressLabel->hide();
        return;
    }
    const uint32_t flags = GetPortProtocolFlags(GetPortProtocolTag(fw::FromQString(m_protocol->currentText())));
    m_server = m_serverCheck->isChecked() ? 1 : 0;
    // Protocol flags override the check: client-only forces 0, server-only forces 1 (server wins
    // if both are set), and either flag locks the box. Example: a server-only protocol with the
    // box unticked ends with m_server 1 and the address row hidden.
    if (flags & kProtocolClient) m_server = 0;
    if (flags & kProtocolServer) m_server = 1;
    m_serverCheck->setChecked(m_server != 0);
    m_serverCheck->setEnabled(!(flags & (kProtocolClient | kProtocolServer)));
    // Only a client needs a remote address, so the address row shows only when m_server is 0.
    m_address->setVisible(m_server == 0);
    m_addressLabel->setVisible(m_server == 0);
    m_address->setEnabled(m_server == 0);
}

std::vector<std::string> CScPortEditDlg::EntryLines(int entry) const
{
    // Returns a copy of the entry's stored extra lines, or an empty list when the table does not
    // know the entry.
    if (entry & CScPortTable::kTcpFlag) {
        const ScTcpConnection* c = m_table.Tcp(entry & ~CScPortTable::kTcpFlag);
        return c ? c->extraLines : std::vector<std::string>{};
    }
    const ScPortRecord* p = m_table.Port(entry);
    return p ? p->extraLines : std::vector<std::string>{};
}

void CScPortEditDlg::OnConfigure()
{
    const std::string label = fw::FromQString(m_protocol->currentText());
    const std::string tag = GetPortProtocolTag(label);
    const int entry = EntryData();
    if (entry < 0) return;
    // Lines already accepted in this editor session take precedence over the table's, so a second
    // Configure continues from the first.
    auto pending = m_pendingLines.find(entry);
    std::vector<std::string> lines = pending != m_pendingLines.end() ? pending->second : EntryLines(entry);
    CPortSettingsSheet sheet(m_doc, label, tag, lines, this);
    const bool ok = m_runSheet(sheet);
    sheet.StoreLines(ok);
    // Whatever StoreLines left in lines is kept for this entry; the table receives it only when
    // the editor closes with OK.
    m_pendingLines[entry] = lines;
}

void CScPortEditDlg::accept()
{
    const int entry = EntryData();
    // With no entry to edit (an empty port combo) OK acts as Cancel and leaves the table
    // untouched.
    if (entry < 0) {
        QDialog::reject();
        return;
    }
    const std::string name = fw::FromQString(m_name->text());
    // Length is counted in bytes of the converted string.
    if (name.size() > kNameChars) {
        fw::MessageBox("Enter no more than 10 characters.", fw::Buttons::Ok, fw::Icon::Warning);
        m_name->setFocus();
        return;
    }
    // The port line is comma-separated: a comma in the name or address would shift every later field and the
    // port would be lost when the line is read back.
    const std::string address = fw::FromQString(m_address->text());
    // The address is checked only for TCP entries, the only kind that stores it.
    if (name.find(',') != std::string::npos ||
        ((entry & CScPortTable::kTcpFlag) && address.find(',') != std::string::npos)) {
        fw::MessageBox("Port names and addresses cannot contain a comma.", fw::Buttons::Ok, fw::Icon::Warning);
        (name.find(',') != std::string::npos ? m_name : m_address)->setFocus();
        return;
    }
    const std::string label = fw::FromQString(m_protocol->currentText());
    const std::string tag = GetPortProtocolTag(label);
    const auto pending = m_pendingLines.find(entry);
    if (entry & CScPortTable::kTcpFlag) {
        bool ok = false;
        // Surrounding spaces are allowed; any other text that is not an integer keeps the editor
        // open.
        const int tcpPort = m_tcpPort->text().trimmed().toInt(&ok);
        if (!ok) {
            fw::MessageBox("Please enter an integer.", fw::Buttons::Ok, fw::Icon::Warning);
            m_tcpPort->setFocus();
            return;
        }
        ScTcpConnection* c = m_table.Tcp(entry & ~CScPortTable::kTcpFlag);
        if (!c) return;
        c->used = 1;
        c->name = name;
        c->protocolLabel = label;
        c->protocolTag = tag;
        c->tcpPort = tcpPort;
        c->server = m_server;
        c->address = address;
        // Sheet lines replace the stored ones only when Configure was run for this entry.
        if (pending != m_pendingLines.end()) c->extraLines = pending->second;
    } else {
        ScPortRecord* p = m_table.Port(entry);
        if (!p) return;
        p->configured = 1;
        p->name = name;
        p->protocolLabel = label;
        p->protocolTag = tag;
        p->baud = m_baud->currentText().toInt();
        p->parity = fw::FromQString(m_parity->currentText());
        p->dataBits = static_cast<uint8_t>(m_dataBits->currentText().toInt());
        p->stopBits = static_cast<uint8_t>(m_stopBits->currentText().toInt());
        const QString pinout = m_pinout->currentText();
        // Example: PC Null Cable gives 2, Ribbon Cable 1, and Helmor Cable or BNC 0.
        p->pinout = pinout == QLatin1String("PC Null Cable") ? 2 : pinout == QLatin1String("Ribbon Cable") ? 1 : 0;
        const QString line = m_line->currentText();
        // A device-link port shows Hemlin, which matches none of these texts, so its line and
        // fastSlew stay as stored.
        if (line == QLatin1String("RS-232")) {
            p->line = 1;
            p->fastSlew = 0;
        } else if (line == QLatin1String("RS-422")) {
            p->line = 2;
            p->fastSlew = 0;
        } else if (line == QLatin1String("RS-422 (Fast Slew)")) {
            p->line = 2;
            p->fastSlew = 1;
        }
        if (pending != m_pendingLines.end()) p->extraLines = pending->second;
    }
    QDialog::accept();
}

} // namespace controller

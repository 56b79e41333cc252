/*
 * Implements the communication options dialog. The constructor fills the fixed lists (64 port
 * names with their stored device paths, the serial devices present, and the baud-rate table) and
 * wires the signals. OnInitDialog then loads the profile and ToControls shows it. m_devices
 * follows edits of the device field for the selected port, while m_storedDevices keeps what the
 * profile held, so SaveDevices writes only entries that changed. accept reads the controls back
 * through FromControls and validates both port numbers. It then stores the FTP password, the
 * options and the devices, and only after that checks the master address or test-opens the serial
 * port. Any failure keeps the dialog open.
 */
#include "link/ui/CommsParameters.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"
#include "link/options/CommsProfile.h"
#include "link/ports/SerialDevices.h"
#include "link/ports/SerialPort.h"
#include "link/ui/Password.h"
#include "ui_CommsParameters.h"
#include "util/ui/ScreenFit.h"

#include <QRegularExpressionValidator>

#include <string>

using namespace fw;
using namespace util;

namespace links {

namespace {

// The port list shows "Comm 1" to "Comm 64"; combo index i stands for port number i + 1.
constexpr int kPortCount = 64;

// A stored index outside its list shows no selection.
void SelectIndex(QComboBox* combo, int index)
{
    // For example, a stored baud index of 20 in a list of 10 entries gives -1 and no selection;
    // FromControls then uses that list's default.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

// The selected index, or the dialog's default for a list left without a selection.
int SelectedIndex(const QComboBox* combo, int fallback)
{
    const int index = combo->currentIndex();
    // -1, meaning no selection, maps to the fallback.
    return index >= 0 ? index : fallback;
}

} // namespace

CCommsParameters::CCommsParameters(fw::Profile& profile, QWidget* parent)
    : QDialog(parent), m_profile(profile), m_ui(std::make_unique<Ui::CCommsParametersDlg>())
{
    FitToScreen(this);
    m_ui->setupUi(this);
    // The lists are filled before currentIndexChanged is connected, so the first addItem, which
    // selects row 0, does not call ShowDevice.
    for (int i = 1; i <= kPortCount; ++i) {
        m_ui->portCombo->addItem(QStringLiteral("Comm %1").arg(i));
        // DevicePathForPort takes 1-based port numbers, so entry i - 1 holds port i.
        m_storedDevices.push_back(links::comms::DevicePathForPort(m_profile, i));
    }
    // The working copy starts equal to the stored one, so ports nobody touches are not written
    // back.
    m_devices = m_storedDevices;
    // Each item's text is the shown name and its data is the path; the activated handler below
    // puts the path, not the name, into the field.
    for (const SerialDevice& device : ListSerialDevices())
        m_ui->deviceCombo->addItem(fw::PathToQString(device.shown), fw::PathToQString(device.path));
    // Choosing a device puts its path in the field (the list also names where a link leads).
    connect(m_ui->deviceCombo, &QComboBox::activated, this,
            [this](int index) { m_ui->deviceCombo->setEditText(m_ui->deviceCombo->itemData(index).toString()); });
    // editTextChanged also fires when ShowDevice sets the text; OnDeviceEdited then stores the
    // same path, trimmed, for the port now selected.
    connect(m_ui->deviceCombo, &QComboBox::editTextChanged, this, &CCommsParameters::OnDeviceEdited);
    connect(m_ui->portCombo, &QComboBox::currentIndexChanged, this, &CCommsParameters::ShowDevice);
    for (int rate : BaudRateTable)
        m_ui->baudRateCombo->addItem(QString::number(rate));
    for (QLineEdit* edit : {m_ui->tcpipPortEdit, m_ui->ftpPortEdit}) {
        // The validator admits only digits and leaves the range to accept; an empty field becomes
        // 0 in FromControls.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        fw::BeepOnRefusedInput(edit);
    }

    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &CCommsParameters::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &CCommsParameters::reject);
    // clicked fires only on user action, so ToControls' setChecked does not reach ApplyEnabling;
    // OnInitDialog calls it explicitly for that reason.
    connect(m_ui->serialRadio, &QRadioButton::clicked, this, [this] { ApplyEnabling(); });
    connect(m_ui->ethernetRadio, &QRadioButton::clicked, this, [this] { ApplyEnabling(); });
    connect(m_ui->allowOnlineChangesCheck, &QCheckBox::clicked, this, [](bool checked) {
        if (checked)
            fw::MessageBox("This option is only valid if you have Tolvek VX.19 or\nCossel VX.14 in your master Hemlin "
                           "device",
                           fw::Buttons::Ok, fw::Icon::Information);
    });
    connect(m_ui->extendedAddressCheck, &QCheckBox::clicked, this, [](bool checked) {
        if (checked)
            fw::MessageBox("This option is only valid if you have Tolvek VX.21 or\nCossel VX.15 in your master Hemlin "
                           "device",
                           fw::Buttons::Ok, fw::Icon::Information);
    });
    // Because only clicked is connected, neither ToControls nor the setChecked inside
    // OnProtectionClicked starts another password prompt.
    connect(m_ui->protectConfigurationCheck, &QCheckBox::clicked, this,
            [this](bool checked) { OnProtectionClicked(m_ui->protectConfigurationCheck, checked); });
    connect(m_ui->protectRouteStatusCheck, &QCheckBox::clicked, this,
            [this](bool checked) { OnProtectionClicked(m_ui->protectRouteStatusCheck, checked); });
    connect(m_ui->changePasswordButton, &QPushButton::clicked, this, &CCommsParameters::OnChangePassword);
    OnInitDialog();
}

CCommsParameters::~CCommsParameters() = default;

void CCommsParameters::OnInitDialog()
{
    // The loaded options are kept in m_loaded besides being shown.
    m_loaded = LoadCommsOptions(m_profile);
    m_ui->target1Label->setText(QStringLiteral("Target 1"));
    m_ui->target2Label->setText(QStringLiteral("Target 2"));
    ToControls(m_loaded);
    ApplyEnabling();
}

void CCommsParameters::ToControls(const CommsOptions& o)
{
    (o.useTcpip ? m_ui->ethernetRadio : m_ui->serialRadio)->setChecked(true);
    SelectIndex(m_ui->portCombo, o.port);
    // SelectIndex does not signal when the index is unchanged, for example port 0 already
    // selected, so the device field is filled here explicitly.
    ShowDevice(m_ui->portCombo->currentIndex());
    SelectIndex(m_ui->baudRateCombo, o.baudIndex);
    SelectIndex(m_ui->dataBitsCombo, o.dataBits);
    SelectIndex(m_ui->parityCombo, o.parity);
    SelectIndex(m_ui->stopBitsCombo, o.stopBits);
    m_ui->saveDownloadCheck->setChecked(o.saveDownload != 0);
    m_ui->sendDifferencesCheck->setChecked(o.sendDifferences != 0);
    m_ui->allowOnlineChangesCheck->setChecked(o.allowOnlineChanges != 0);
    m_ui->extendedAddressCheck->setChecked(o.extendedAddress != 0);
    m_ui->masterEdit->setText(fw::ToQString(o.master));
    m_ui->slaveEdit->setText(fw::ToQString(o.slave));
    m_ui->target3Edit->setText(fw::ToQString(o.target3));
    m_ui->target4Edit->setText(fw::ToQString(o.target4));
    m_ui->tcpipPortEdit->setText(QString::number(o.tcpipPort));
    m_ui->ftpUserEdit->setText(fw::ToQString(o.ftpUser));
    m_ui->ftpPortEdit->setText(QString::number(o.ftpPort));
    m_ui->ftpPasswordEdit->clear(); // the stored password is never shown back
    m_ui->protectConfigurationCheck->setChecked(o.protectConfiguration != 0);
    m_ui->protectRouteStatusCheck->setChecked(o.protectRouteStatus != 0);
}

CommsOptions CCommsParameters::FromControls() const
{
    CommsOptions o;
    o.useTcpip = m_ui->ethernetRadio->isChecked() ? 1 : 0;
    // Each list left without a selection takes its comms default.
    o.port = SelectedIndex(m_ui->portCombo, links::comms::kDefaultPort);
    o.baudIndex = SelectedIndex(m_ui->baudRateCombo, links::comms::kDefaultBaudIndexForDialog);
    o.dataBits = SelectedIndex(m_ui->dataBitsCombo, links::comms::kDefaultDataBits);
    o.parity = SelectedIndex(m_ui->parityCombo, links::comms::kDefaultParity);
    o.stopBits = SelectedIndex(m_ui->stopBitsCombo, links::comms::kDefaultStopBits);
    o.saveDownload = m_ui->saveDownloadCheck->isChecked() ? 1 : 0;
    o.sendDifferences = m_ui->sendDifferencesCheck->isChecked() ? 1 : 0;
    o.allowOnlineChanges = m_ui->allowOnlineChangesCheck->isChecked() ? 1 : 0;
    o.extendedAddress = m_ui->extendedAddressCheck->isChecked() ? 1 : 0;
    o.master = fw::FromQString(m_ui->masterEdit->text());
    o.slave = fw::FromQString(m_ui->slaveEdit->text());
    o.target3 = fw::FromQString(m_ui->target3Edit->text());
    o.target4 = fw::FromQString(m_ui->target4Edit->text());
    bool ok = false;
    // toInt fails on empty text, and the port becomes 0, which accept then checks.
    const int port = m_ui->tcpipPortEdit->text().toInt(&ok);
    o.tcpipPort = ok ? port : 0;
    o.ftpUser = fw::FromQString(m_ui->ftpUserEdit->text());
    const int ftpPort = m_ui->ftpPortEdit->text().toInt(&ok);
    o.ftpPort = ok ? ftpPort : 0;
    // Holds only what was typed this time; the field starts empty, so an untouched field gives an
    // empty string.
    o.newFtpPassword = fw::FromQString(m_ui->ftpPasswordEdit->text());
    o.protectConfiguration = m_ui->protectConfigurationCheck->isChecked() ? 1 : 0;
    o.protectRouteStatus = m_ui->protectRouteStatusCheck->isChecked() ? 1 : 0;
    return o;
}

void CCommsParameters::ApplyEnabling()
{
    const bool serial = m_ui->serialRadio->isChecked();
    m_ui->serialGroup->setEnabled(serial);
    m_ui->tcpipGroup->setEnabled(!serial);
}

void CCommsParameters::OnProtectionClicked(QCheckBox* box, bool checked)
{
    // Both checking and unchecking need the password; anything but OK puts the box back.
    const bool before = !checked;
    CPassword password(this);
    // Cancelling or failing the password puts the box back without emitting clicked, so no second
    // prompt follows.
    if (password.exec() != QDialog::Accepted) box->setChecked(before);
}

void CCommsParameters::OnChangePassword()
{
    CPassword password(this);
    if (password.exec() != QDialog::Accepted) return;
    // The first run checks the current password. Only after it is accepted does a second run, in
    // changing mode, take the new one; its result is not looked at here.
    password.SetMode(CPassword::kChanging);
    password.exec();
}

void CCommsParameters::accept()
{
    const CommsOptions o = FromControls();
    // Both port checks come before any write, so invalid ports leave the profile untouched.
    if (!IsValidTcpipPort(o.tcpipPort)) {
        fw::MessageBox("Please enter an integer between 1 and 99999.", fw::Buttons::Ok, fw::Icon::Warning);
        m_ui->tcpipPortEdit->setFocus();
        m_ui->tcpipPortEdit->selectAll();
        return;
    }
    if (!IsValidFtpPort(o.ftpPort)) {
        fw::MessageBox("Please enter an integer between 1 and 65535.", fw::Buttons::Ok, fw::Icon::Warning);
        m_ui->ftpPortEdit->setFocus();
        m_ui->ftpPortEdit->selectAll();
        return;
    }
    // The password is stored before the other options, so a later failure in this method still
    // leaves it stored.
    if (!SaveFtpPassword(m_profile, o)) {
        fw::MessageBox("Unable to store the FTP password.\nCheck that the settings file can be written.",
                       fw::Buttons::Ok, fw::Icon::Error);
        return;
    }
    m_ui->ftpPasswordEdit->clear(); // stored: a second OK must not store it again
    // SaveCommsOptions gives 0 on success; any other value, or a failed device write, keeps the
    // dialog open.
    if (SaveCommsOptions(m_profile, o) != 0 || !SaveDevices()) {
        fw::MessageBox("Unable to write to 'Daventor.ini' file.\nCheck the file isn't write protected.\nTo exit the "
                       "comms options press cancel.",
                       fw::Buttons::Ok, fw::Icon::Error);
        return;
    }
    // The options are already written at this point, so a bad master address or a failed port test
    // keeps the dialog open with the new values saved.
    if (o.useTcpip) {
        if (!IsValidMasterAddress(o.master)) {
            fw::MessageBox("You must provide a valid Master TCP/IP address", fw::Buttons::Ok, fw::Icon::Error);
            return;
        }
        QDialog::accept();
        return;
    }
    if (TestSerialPort(o)) QDialog::accept();
}

bool CCommsParameters::TestSerialPort(const CommsOptions& o)
{
    // Combo index 0 is port number 1.
    const int portNumber = o.port + 1;
    CSerialPort port{PortNotify{}}; // the failure is told below, with the device and the reason
    // Data-bits index 1 gives 8 bits and any other gives 7, and a nonzero stop-bits index gives 2
    // stop bits; for example, indexes 1 and 0 open the port with 8 data bits and 1 stop bit.
    const bool opened =
        port.OpenPort(portNumber, links::comms::BaudRateForIndex(o.baudIndex, links::comms::kDefaultBaudIndexForDialog),
                      links::comms::ParityLetterForIndex(o.parity), o.dataBits == 1 ? 8 : 7, o.stopBits ? 2 : 1, 0,
                      CSerialPort::kEventRxChar, 512);
    // The port is opened only as a test and closed at once, whatever the result.
    port.ClosePort();
    if (!opened)
        fw::MessageBox("Could not initialise Comms. port " + std::to_string(portNumber) + "\n" + port.GetOpenError() +
                           "\nPlease use another port",
                       fw::Buttons::Ok, fw::Icon::Error);
    return opened;
}

void CCommsParameters::ShowDevice(int port)
{
    // With no port selected (-1) the device field is disabled and emptied.
    const bool valid = port >= 0 && port < static_cast<int>(m_devices.size());
    m_ui->deviceCombo->setEnabled(valid);
    m_ui->deviceCombo->setEditText(valid ? fw::PathToQString(m_devices[static_cast<size_t>(port)]) : QString());
}

void CCommsParameters::OnDeviceEdited(const QString& text)
{
    const int port = m_ui->portCombo->currentIndex();
    // Edits made while no port is selected are dropped.
    if (port >= 0 && port < static_cast<int>(m_devices.size()))
        m_devices[static_cast<size_t>(port)] = fw::PathFromQString(text.trimmed());
}

bool CCommsParameters::SaveDevices()
{
    for (size_t i = 0; i < m_devices.size(); ++i) {
        // Unchanged entries are skipped. Empty ones are skipped too, so clearing the field never
        // erases a stored path.
        if (m_devices[i] == m_storedDevices[i] || m_devices[i].empty()) continue;
        // The profile key uses the 1-based port number.
        if (!m_profile.WriteString(links::comms::kSection, links::comms::DeviceKeyForPort(static_cast<int>(i) + 1),
                                   m_devices[i]))
            return false;
        // Each written entry counts as stored from then on, so a later OK does not write it again.
        m_storedDevices[i] = m_devices[i];
    }
    return true;
}

} // namespace links

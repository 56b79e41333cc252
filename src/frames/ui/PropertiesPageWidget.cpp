/*
 * Builds the frame properties page from five group boxes and mirrors a CFrameProperty, which owns
 * the values and the rules for what is enabled, shown and explained in tooltips. Load writes the
 * page values into the controls with m_loading set; Store reads every control back, turning check
 * states into 1 or 0 and lists into their indices. Most control signals pass a page method to
 * Rework, while the diagnostics address edit runs Store and the page's kill-focus check itself.
 * The page also receives a callback that opens the local panel sheet as a modal dialog.
 */
#include "frames/ui/PropertiesPageWidget.h"

#include "frames/FramePropertyPages.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "panels/PanelSheet.h"
#include "panels/ui/PanelWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

using namespace frames::page_controls;

PropertiesPageWidget::PropertiesPageWidget(CFrameProperty& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("propertiesPage");
    auto* layout = new QGridLayout(this);

    auto* general = new QGroupBox("General", this);
    auto* g = new QFormLayout(general);
    m_master = fw::MakeCheck(general, "masterFrameCheck", "Master Frame");
    m_boot = fw::MakeCheck(general, "bootWithSourceCheck", "Boot with specific source");
    m_bootSource = NumberEdit(general, "bootSourceEdit");
    m_sourceLabel = new QLabel("Source number", general);
    m_computer = fw::MakeCheck(general, "computerInterfaceCheck", "Computer Interface In Use");
    m_protocol = fw::MakeCombo(general, "protocolCombo");
    m_protocolLabel = new QLabel("Protocol", general);
    m_override = fw::MakeCheck(general, "overrideCheck", "Override default comms. parameters");
    // The status header is limited to kStatusLength characters and is never shown, but Load and
    // Store still carry its value, so it round-trips unchanged.
    m_statusHeader = fw::MakeEdit(general, "statusHeaderEdit", static_cast<int>(CFrameProperty::kStatusLength));
    m_statusHeader->setVisible(false);
    g->addRow(m_master);
    g->addRow(m_boot);
    g->addRow(m_sourceLabel, m_bootSource);
    g->addRow(m_computer);
    g->addRow(m_protocolLabel, m_protocol);
    g->addRow(m_override);
    layout->addWidget(general, 0, 0);

    m_comms = new QGroupBox("Communications", this);
    auto* c = new QFormLayout(m_comms);
    // The page keeps the baud as an index: 0 is "300" and 7 is "38400".
    m_baud = fw::MakeCombo(m_comms, "baudCombo", {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"});
    m_dataBits = fw::MakeCombo(m_comms, "dataBitsCombo", {"7", "8"});
    m_parity = fw::MakeCombo(m_comms, "parityCombo", {"None", "Odd", "Even", "Space", "Mark"});
    m_stopBits = fw::MakeCombo(m_comms, "stopBitsCombo", {"1", "2"});
    c->addRow("Baud Rate", m_baud);
    c->addRow("Data Bits", m_dataBits);
    c->addRow("Parity", m_parity);
    c->addRow("Stop Bits", m_stopBits);
    layout->addWidget(m_comms, 1, 0);

    auto* panel = new QGroupBox("Local Panel", this);
    auto* p = new QHBoxLayout(panel);
    // The two arrays run in parallel. A button's position i is the value written to m_localPanel,
    // so 3 means "None".
    const char* panelTexts[4] = {"Brenik", "BrenikA", "Ivrel", "None"};
    const char* panelNames[4] = {"brenikRadio", "brenikARadio", "ivrelRadio", "noPanelRadio"};
    for (int i = 0; i < 4; ++i) {
        m_panels[static_cast<size_t>(i)] = fw::MakeRadio(panel, panelNames[i], panelTexts[i]);
        p->addWidget(m_panels[static_cast<size_t>(i)]);
        // i is captured by value, so each button passes its own panel index to OnLocalPanel.
        connect(m_panels[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { Rework([&] { m_page.OnLocalPanel(i); }); });
    }
    m_configure = new QPushButton("Configure", panel);
    m_configure->setObjectName("configureButton");
    p->addWidget(m_configure);
    layout->addWidget(panel, 2, 0);

    auto* ordel = new QGroupBox("Ordel Parameters", this);
    auto* o = new QFormLayout(ordel);
    m_bind = fw::MakeCheck(ordel, "bindToPortCheck", "Bind to Port");
    m_ports = fw::MakeCombo(ordel, "boundPortCombo");
    m_autoOnline = fw::MakeCheck(ordel, "autoOnlineCheck", "Auto-Online");
    m_ref1 = fw::MakeCombo(ordel, "reference1Combo");
    m_ref2 = fw::MakeCombo(ordel, "reference2Combo");
    // Both reference lists are filled from the same kStandardNames, so m_reference1 and
    // m_reference2 index into the same set of names.
    for (const char* name : CFrameProperty::kStandardNames) {
        m_ref1->addItem(name);
        m_ref2->addItem(name);
    }
    m_ref1Label = new QLabel("Ref1 Std", ordel);
    m_ref2Label = new QLabel("Ref2 Std", ordel);
    m_outputs = fw::MakeEdit(ordel, "reference2OutputsEdit");
    m_outputsLabel = new QLabel(ordel);
    m_outputsLabel->setObjectName("outputsLabel");
    m_freeText = new QPlainTextEdit(ordel);
    m_freeText->setObjectName("extraInformationEdit");
    // Tab moves focus to the next control instead of putting a tab character into the text.
    m_freeText->setTabChangesFocus(true);
    o->addRow(m_bind, m_ports);
    o->addRow(m_autoOnline);
    o->addRow(m_ref1Label, m_ref1);
    o->addRow(m_ref2Label, m_ref2);
    o->addRow(m_outputsLabel, m_outputs);
    o->addRow("Extra Information", m_freeText);
    layout->addWidget(ordel, 0, 1, 3, 1);

    m_advanced = new QGroupBox("Advanced Configuration", this);
    auto* a = new QGridLayout(m_advanced);
    m_monitoring = fw::MakeCheck(m_advanced, "monitoringCardCheck", "Monitoring Card");
    m_redPsu = fw::MakeCheck(m_advanced, "redundantPsuCheck", "Redundant PSU");
    m_redControl = fw::MakeCheck(m_advanced, "redundantControlCheck", "Redundant Control");
    m_fieldSwitch = fw::MakeCheck(m_advanced, "fieldSwitchingCheck", "Field Switching");
    m_redRef = fw::MakeCheck(m_advanced, "redundantReferencesCheck", "Redundant References");
    m_frameType = new QGroupBox("Frame Type", m_advanced);
    auto* ft = new QHBoxLayout(m_frameType);
    m_small = fw::MakeRadio(m_frameType, "smallFrameRadio", "8U");
    m_large = fw::MakeRadio(m_frameType, "largeFrameRadio", "16U");
    ft->addWidget(m_small);
    ft->addWidget(m_large);
    a->addWidget(m_monitoring, 0, 0);
    a->addWidget(m_redPsu, 1, 0);
    a->addWidget(m_redControl, 2, 0);
    a->addWidget(m_fieldSwitch, 0, 1);
    a->addWidget(m_redRef, 1, 1);
    a->addWidget(m_frameType, 2, 1);
    m_diagnostics = new QGroupBox("Diagnostics Monitoring Configuration", m_advanced);
    auto* d = new QHBoxLayout(m_diagnostics);
    m_ethernet = fw::MakeRadio(m_diagnostics, "useEthernetRadio", "Use Ethernet");
    m_serial = fw::MakeRadio(m_diagnostics, "useSerialRadio", "Use Serial");
    m_addressLabel = new QLabel(m_diagnostics);
    m_addressLabel->setObjectName("diagnosticsAddressLabel");
    m_address = fw::MakeEdit(m_diagnostics, "diagnosticsAddressEdit");
    m_comPorts = fw::MakeCombo(m_diagnostics, "diagnosticsComCombo", {"COM1", "COM2", "COM3", "COM4"});
    d->addWidget(m_ethernet);
    d->addWidget(m_serial);
    d->addWidget(m_addressLabel);
    d->addWidget(m_address);
    d->addWidget(m_comPorts);
    // The diagnostics box spans both columns of row 3 inside the advanced grid, and the advanced
    // box spans both page columns below the other groups.
    a->addWidget(m_diagnostics, 3, 0, 1, 2);
    layout->addWidget(m_advanced, 3, 0, 1, 2);

    // The boot and bind checks have no page handler of their own; they only call Rework, with no
    // action.
    auto refresh = [this] { Rework(); };
    connect(m_master, &QCheckBox::toggled, this, [this] { Rework([&] { m_page.OnMasterFrame(); }); });
    connect(m_boot, &QCheckBox::toggled, this, refresh);
    connect(m_bind, &QCheckBox::toggled, this, refresh);
    connect(m_computer, &QCheckBox::toggled, this, [this] { Rework([&] { m_page.OnComputerInterface(); }); });
    connect(m_override, &QCheckBox::toggled, this, [this] { Rework([&] { m_page.OnOverride(); }); });
    connect(m_protocol, &QComboBox::currentIndexChanged, this, [this] { Rework([&] { m_page.OnProtocolChanged(); }); });
    // This gives the page a way to run the panel sheet without knowing about widgets. The dialog
    // is modal and local to the call, and the callback returns true only when the user accepts it.
    m_page.SetLocalPanelRunner([this](panels::CPanelSheet& sheet) {
        panels::PanelSheetDialog dialog(sheet, this);
        return dialog.exec() == QDialog::Accepted;
    });
    connect(m_configure, &QPushButton::clicked, this, [this] { Rework([&] { m_page.OnConfigure(); }); });
    connect(m_ethernet, &QRadioButton::clicked, this, [this] { Rework([&] { m_page.OnUseEthernet(); }); });
    connect(m_serial, &QRadioButton::clicked, this, [this] { Rework([&] { m_page.OnUseSerial(); }); });
    connect(m_comPorts, &QComboBox::currentIndexChanged, this,
            [this](int index) { Rework([&] { m_page.OnComPortChanged(index); }); });
    // If the page refuses the diagnostics address, focus returns to the edit. An accepted address
    // does not reload the page.
    connect(m_address, &QLineEdit::editingFinished, this, [this] {
        if (m_loading) return;
        Store();
        if (!m_page.OnAddressKillFocus()) Refocus(m_address);
    });
}

void PropertiesPageWidget::Load()
{
    m_loading = true;
    CFrameProperty& p = m_page;
    // The page keeps its flags as ints, so any nonzero value checks the box.
    m_master->setChecked(p.m_masterFrame != 0);
    m_boot->setChecked(p.m_bootWithSource != 0);
    m_boot->setEnabled(p.IsBootEnabled());
    m_bootSource->setText(QString::number(p.m_bootSource));
    m_bootSource->setEnabled(p.IsBootSourceEnabled());
    m_sourceLabel->setEnabled(p.IsBootSourceEnabled());
    m_computer->setChecked(p.m_computerInterface != 0);
    SetItems(m_protocol, p.ProtocolItems(), p.m_protocol);
    m_protocol->setEnabled(p.IsProtocolEnabled());
    m_protocolLabel->setEnabled(p.IsOverrideEnabled());
    m_override->setChecked(p.m_override != 0);
    m_override->setEnabled(p.IsOverrideEnabled());
    // Disabling the communications group also disables its four lists, whatever their own enabled
    // state is.
    m_comms->setEnabled(p.IsCommsEnabled());
    m_baud->setCurrentIndex(p.m_baud);
    m_dataBits->setCurrentIndex(p.m_dataBits);
    m_parity->setCurrentIndex(p.m_parity);
    m_stopBits->setCurrentIndex(p.m_stopBits);
    // All four panel buttons take their checked state from m_localPanel. Only the first three have
    // an enable rule and a tooltip, so "None" always stays enabled.
    for (int i = 0; i < 4; ++i) {
        m_panels[static_cast<size_t>(i)]->setChecked(p.m_localPanel == i);
        if (i < 3) {
            m_panels[static_cast<size_t>(i)]->setEnabled(p.IsPanelChoiceEnabled(i));
            m_panels[static_cast<size_t>(i)]->setToolTip(fw::ToQString(p.PanelChoiceOffReason(i)));
        }
    }
    m_configure->setEnabled(p.IsConfigureEnabled());
    m_configure->setToolTip(fw::ToQString(p.ConfigureOffReason()));
    m_statusHeader->setText(fw::ToQString(p.m_statusHeader));
    m_bind->setChecked(p.m_bindToPort != 0);
    m_bind->setEnabled(p.IsBindEnabled());
    SetItems(m_ports, p.PortItems(), p.m_portItem);
    m_ports->setEnabled(p.IsPortListEnabled());
    m_autoOnline->setChecked(p.m_autoOnline != 0);
    m_ref1->setCurrentIndex(p.m_reference1);
    m_ref2->setCurrentIndex(p.m_reference2);
    m_ref1->setEnabled(p.AreStandardsEnabled());
    m_ref2->setEnabled(p.AreStandardsEnabled());
    m_ref1Label->setEnabled(p.AreStandardLabelsEnabled());
    m_ref2Label->setEnabled(p.AreStandardLabelsEnabled());
    m_outputs->setText(fw::ToQString(p.m_reference2Outputs));
    m_outputs->setEnabled(p.IsOutputsEnabled());
    m_outputsLabel->setText(p.OutputsLabel());
    m_outputsLabel->setEnabled(p.IsOutputsEnabled());
    // Page text may use "\r\n" while the editor holds "\n". For example, "A\r\nB" differs from the
    // shown "A\nB" at first, but after the replace it matches, so setPlainText is skipped. That
    // keeps the cursor and undo history, which setPlainText would reset.
    if (m_freeText->toPlainText() != fw::ToQString(p.m_freeText)) {
        QString text = fw::ToQString(p.m_freeText);
        text.replace("\r\n", "\n");
        if (text != m_freeText->toPlainText()) m_freeText->setPlainText(text);
    }
    // Disabling the advanced box also disables everything inside it, including the diagnostics
    // box, regardless of the separate enable rules below.
    m_advanced->setEnabled(p.IsFamilyEnabled());
    m_monitoring->setChecked(p.m_monitoringCard != 0);
    m_monitoring->setEnabled(p.IsMonitoringEnabled());
    m_redPsu->setChecked(p.m_redundantPsu != 0);
    m_redControl->setChecked(p.m_redundantControl != 0);
    m_fieldSwitch->setChecked(p.m_fieldSwitching != 0);
    m_fieldSwitch->setEnabled(p.IsVeltoOptionsEnabled());
    m_redRef->setChecked(p.m_redundantReferences != 0);
    m_redRef->setEnabled(p.IsVeltoOptionsEnabled());
    m_small->setText(p.FrameTypeSmall());
    m_large->setText(p.FrameTypeLarge());
    // Exactly one frame type button is checked: small when m_largeFrame is 0, and large otherwise.
    m_small->setChecked(p.m_largeFrame == 0);
    m_large->setChecked(p.m_largeFrame != 0);
    m_ethernet->setChecked(p.m_useEthernet != 0);
    m_serial->setChecked(p.m_useEthernet == 0);
    m_addressLabel->setText(p.AddressLabel());
    m_address->setText(fw::ToQString(p.m_diagAddress));
    // Ethernet shows the address edit and serial shows the COM list. Both values are loaded either
    // way, so switching between them shows what was there before.
    m_address->setVisible(p.m_useEthernet != 0);
    m_comPorts->setVisible(p.m_useEthernet == 0);
    m_comPorts->setCurrentIndex(p.m_comPort);
    m_loading = false;
}

void PropertiesPageWidget::Store()
{
    CFrameProperty& p = m_page;
    p.m_masterFrame = m_master->isChecked() ? 1 : 0;
    p.m_bootWithSource = m_boot->isChecked() ? 1 : 0;
    p.m_bootSource = Number(m_bootSource);
    p.m_computerInterface = m_computer->isChecked() ? 1 : 0;
    p.m_protocol = m_protocol->currentIndex();
    p.m_override = m_override->isChecked() ? 1 : 0;
    p.m_baud = m_baud->currentIndex();
    p.m_dataBits = m_dataBits->currentIndex();
    p.m_parity = m_parity->currentIndex();
    p.m_stopBits = m_stopBits->currentIndex();
    p.m_statusHeader = fw::FromQString(m_statusHeader->text());
    p.m_bindToPort = m_bind->isChecked() ? 1 : 0;
    p.m_portItem = m_ports->currentIndex();
    p.m_autoOnline = m_autoOnline->isChecked() ? 1 : 0;
    p.m_reference1 = m_ref1->currentIndex();
    p.m_reference2 = m_ref2->currentIndex();
    p.m_reference2Outputs = fw::FromQString(m_outputs->text());
    // The text is stored with the "\n" line ends the editor returns, so a page text that had
    // "\r\n" comes back with "\n" after any Store.
    p.m_freeText = fw::FromQString(m_freeText->toPlainText());
    p.m_monitoringCard = m_monitoring->isChecked() ? 1 : 0;
    p.m_redundantPsu = m_redPsu->isChecked() ? 1 : 0;
    p.m_redundantControl = m_redControl->isChecked() ? 1 : 0;
    p.m_fieldSwitching = m_fieldSwitch->isChecked() ? 1 : 0;
    p.m_redundantReferences = m_redRef->isChecked() ? 1 : 0;
    // Only the large button is read; when neither button is checked, the page still gets 0.
    p.m_largeFrame = m_large->isChecked() ? 1 : 0;
    p.m_useEthernet = m_ethernet->isChecked() ? 1 : 0;
    // The address is taken only while Ethernet is chosen, so under serial the page keeps its
    // previous address. The COM index is stored in both cases.
    if (p.m_useEthernet) p.m_diagAddress = fw::FromQString(m_address->text());
    p.m_comPort = m_comPorts->currentIndex();
}

} // namespace frames

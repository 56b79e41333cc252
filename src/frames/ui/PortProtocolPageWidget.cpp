/*
 * Builds the port settings page from four group boxes and keeps it in step with a CFramePortsPage,
 * which holds the values and decides what is shown and enabled. Load copies the page's indices,
 * texts and show/enable rules into the controls with m_loading set, so handlers that check the
 * flag ignore the signals those writes raise. Store copies every control back, whether visible or
 * not. The port index and port number handlers run Store, a page method and then Load themselves;
 * the other handlers pass their page call to Rework.
 */
#include "frames/ui/PortProtocolPageWidget.h"

#include "frames/FramePortPages.h"
#include "frames/ui/PageControls.h"
#include "framework/ui/QtText.h"
#include "framework/ui/RefusedInput.h"
#include "framework/ui/WidgetMakers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace fw;
using namespace model;

namespace frames {

using namespace frames::page_controls;

PortProtocolPageWidget::PortProtocolPageWidget(CFramePortsPage& page, QWidget* parent)
    : FramePageWidget(parent), m_page(page)
{
    setObjectName("portProtocolPage");
    auto* layout = new QGridLayout(this);
    auto* general = new QGroupBox("General Setup", this);
    auto* g = new QFormLayout(general);
    // The port list items come from the page, so a combo index is the same number as
    // m_page.m_portIndex.
    m_portIndex = fw::MakeCombo(general, "portIndexCombo", fw::ToQStringList(page.PortIndexItems()));
    m_protocol = fw::MakeCombo(general, "protocolCombo");
    auto* defaults = new QPushButton("Default", general);
    defaults->setObjectName("defaultButton");
    g->addRow("Port Index", m_portIndex);
    g->addRow("Protocol", m_protocol);
    g->addRow(QString(), defaults);
    layout->addWidget(general, 0, 0);

    m_serialGroup = new QGroupBox(this);
    m_serialGroup->setObjectName("serialGroup");
    auto* s = new QFormLayout(m_serialGroup);
    // The page stores the baud as an index into kBaudRates, not the rate itself.
    QStringList bauds;
    for (const char* b : CFramePortsPage::kBaudRates)
        bauds << b;
    m_baud = fw::MakeCombo(m_serialGroup, "baudCombo", bauds);
    m_dataBits = fw::MakeCombo(m_serialGroup, "dataBitsCombo", {"7", "8"});
    m_stopBits = fw::MakeCombo(m_serialGroup, "stopBitsCombo", {"1", "2"});
    m_parity = fw::MakeCombo(m_serialGroup, "parityCombo", {"None", "Odd", "Even", "Space", "Mark"});
    s->addRow("Baud Rate", m_baud);
    s->addRow("Data Bits", m_dataBits);
    s->addRow("Stop Bits", m_stopBits);
    s->addRow("Parity", m_parity);
    layout->addWidget(m_serialGroup, 1, 0);

    m_ethernetGroup = new QGroupBox(this);
    m_ethernetGroup->setObjectName("ethernetGroup");
    auto* e = new QFormLayout(m_ethernetGroup);
    m_portNumber = NumberEdit(m_ethernetGroup, "portNumberEdit");
    m_address = fw::MakeEdit(m_ethernetGroup, "ipAddressEdit", 15);
    m_mode = fw::MakeCombo(m_ethernetGroup, "modeCombo", {"Client", "Server", "UDP"});
    m_maxConns = fw::MakeCombo(m_ethernetGroup, "maxConnsCombo");
    // Items run from 0 to 10, so an item's index equals the connection count it shows (index 3
    // shows "3"), and Load and Store use m_maxConnections as the index directly.
    for (int i = 0; i <= 10; ++i)
        m_maxConns->addItem(QString::number(i));
    m_maxConnsLabel = new QLabel("Max Conns", m_ethernetGroup);
    e->addRow("Eth Port Num", m_portNumber);
    e->addRow("IP Address 1", m_address);
    e->addRow("Client / Server", m_mode);
    e->addRow(m_maxConnsLabel, m_maxConns);
    layout->addWidget(m_ethernetGroup, 2, 0);

    auto* extra = new QGroupBox("Extra Data", this);
    auto* x = new QFormLayout(extra);
    // Sixteen extra rows are always built; Load decides row by row which ones appear and what
    // their labels say.
    for (int b = 0; b < 16; ++b) {
        m_extraLabels[static_cast<size_t>(b)] = new QLabel(extra);
        m_extraLabels[static_cast<size_t>(b)]->setObjectName("extraLabel" + QString::number(b));
        auto* edit = fw::MakeEdit(extra, "extraEdit" + QString::number(b), 3);
        // Accepts only zero to three digits, so an empty field is allowed; "255" is taken, while
        // "1000" or "-1" is refused and beeps.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edit));
        fw::BeepOnRefusedInput(edit);
        m_extraEdits[static_cast<size_t>(b)] = edit;
        x->addRow(m_extraLabels[static_cast<size_t>(b)], edit);
    }
    // The extra data group sits in column 1 and spans rows 0 to 2, beside the three groups stacked
    // on the left.
    layout->addWidget(extra, 0, 1, 3, 1);

    // The combo already shows the new index when this fires, so Store writes that new index into
    // the page. Putting the old value back keeps the page on the port whose values were just
    // stored while OnPortIndexChanged(index) switches ports; Load then shows the new port.
    connect(m_portIndex, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_loading) return;
        const int shown = m_page.m_portIndex;
        Store();
        m_page.m_portIndex = shown;
        m_page.OnPortIndexChanged(index);
        Load();
    });
    connect(m_protocol, &QComboBox::currentIndexChanged, this,
            [this](int item) { Rework([&] { m_page.OnProtocolChanged(item); }); });
    connect(defaults, &QPushButton::clicked, this, [this] { Rework([&] { m_page.OnDefault(); }); });
    // Mode has no page handler of its own, so Rework is called with no action.
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { Rework(); });
    // The port number is checked when editing ends. If the page refuses it, focus goes back to the
    // edit and nothing is reloaded; if it accepts, Load shows whatever the page has derived from
    // it.
    connect(m_portNumber, &QLineEdit::editingFinished, this, [this] {
        if (m_loading) return;
        Store();
        if (!m_page.OnPortNumberKillFocus())
            Refocus(m_portNumber);
        else
            Load();
    });
    // Same check as the port number, but an accepted address does not trigger a Load, so the other
    // controls stay as they were.
    connect(m_address, &QLineEdit::editingFinished, this, [this] {
        if (m_loading) return;
        Store();
        if (!m_page.OnAddressKillFocus()) Refocus(m_address);
    });
}

void PortProtocolPageWidget::Load()
{
    m_loading = true;
    CFramePortsPage& p = m_page;
    m_portIndex->setCurrentIndex(p.m_portIndex);
    // The protocol list is refilled from the page's items, and the page's m_protocolItem is
    // selected in it.
    SetItems(m_protocol, p.ProtocolItems(), p.m_protocolItem);
    m_serialGroup->setVisible(p.IsSerialShown());
    m_ethernetGroup->setVisible(p.IsEthernetShown());
    // Both groups get the same title, so only the visibility set above decides which title is
    // seen.
    m_serialGroup->setTitle(fw::ToQString(p.GroupTitle()));
    m_ethernetGroup->setTitle(fw::ToQString(p.GroupTitle()));
    m_baud->setCurrentIndex(p.m_baud);
    m_dataBits->setCurrentIndex(p.m_dataBits);
    m_stopBits->setCurrentIndex(p.m_stopBits);
    m_parity->setCurrentIndex(p.m_parity);
    // One page rule enables or disables all four serial lists together.
    for (QComboBox* list : {m_baud, m_dataBits, m_stopBits, m_parity})
        list->setEnabled(p.AreSerialListsEnabled());
    m_portNumber->setText(QString::number(p.m_portNumber));
    m_address->setText(fw::ToQString(p.m_addressText));
    m_mode->setCurrentIndex(p.m_mode);
    m_address->setEnabled(p.IsAddressEnabled());
    m_maxConns->setCurrentIndex(p.m_maxConnections);
    m_maxConns->setVisible(p.IsMaxConnectionsShown());
    m_maxConnsLabel->setVisible(p.IsMaxConnectionsShown());
    for (int b = 0; b < 16; ++b) {
        const bool shown = p.IsExtraRowShown(b);
        QLabel* label = m_extraLabels[static_cast<size_t>(b)];
        const QString text = fw::ToQString(p.ExtraLabel(b));
        // A label's text is rewritten only for a shown row whose text differs, so hidden rows keep
        // their old label. Edit texts are loaded for all sixteen rows, hidden or not.
        if (shown && label->text() != text) label->setText(text);
        label->setVisible(shown);
        m_extraEdits[static_cast<size_t>(b)]->setVisible(shown);
        m_extraEdits[static_cast<size_t>(b)]->setText(fw::ToQString(p.m_extraText[static_cast<size_t>(b)]));
    }
    m_loading = false;
}

// Every field is written back, including hidden extra rows and the hidden serial or ethernet
// group. No checking happens here; the kill-focus handlers validate.
void PortProtocolPageWidget::Store()
{
    CFramePortsPage& p = m_page;
    p.m_portIndex = m_portIndex->currentIndex();
    p.m_protocolItem = m_protocol->currentIndex();
    p.m_baud = m_baud->currentIndex();
    p.m_dataBits = m_dataBits->currentIndex();
    p.m_stopBits = m_stopBits->currentIndex();
    p.m_parity = m_parity->currentIndex();
    p.m_portNumber = Number(m_portNumber);
    p.m_addressText = fw::FromQString(m_address->text());
    p.m_mode = m_mode->currentIndex();
    p.m_maxConnections = m_maxConns->currentIndex();
    for (int b = 0; b < 16; ++b)
        p.m_extraText[static_cast<size_t>(b)] = fw::FromQString(m_extraEdits[static_cast<size_t>(b)]->text());
}

} // namespace frames

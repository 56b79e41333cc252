/*
 * Runs the controller options dialog: hardware details, the port table, the timecode scheduler and
 * the virtual IP flag. RunControllerOptions opens a CScInterface link from the profile, passes it
 * to CSCConfig::Initialise, which queries the controller, and then runs the dialog modally. Port
 * edits go through m_runEditor on the core's port table, and RefreshPorts rebuilds the list from
 * the core after each one. OK and Download both save through the core first. Download then sends
 * the setup over the link with m_sendSetup and records that it did, which the caller reads through
 * WasDownloaded.
 */
#include "controller/ui/SCConfig.h"

#include "controller/DocumentSetup.h"
#include "controller/ui/ControllerUserDialogs.h"
#include "controller/ui/ScPortEditDlg.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace controller {

namespace {
// The destructor restores the cursor even if connecting throws.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

bool RunControllerOptions(CDaventorDoc& doc, QWidget* parent, bool* downloaded)
{
    // Cleared first, so every early return reports no download.
    if (downloaded) *downloaded = false;
    CSCConfig dialog(doc, parent);
    std::unique_ptr<CScInterface> link;
    {
        WaitCursor wait;
        link = std::make_unique<CScInterface>(PortNotify{}, LinkDocumentInfo(doc));
        link->ConnectFromProfile(true);
    }
    if (!dialog.Initialise(std::move(link))) return false;
    // If a download succeeded and the dialog was then cancelled, this returns false while
    // *downloaded is true.
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (downloaded) *downloaded = dialog.WasDownloaded();
    return ok;
}

void RunControllerOptions(CDaventorDoc& doc, QWidget* parent)
{
    RunControllerOptions(doc, parent, nullptr);
}

CSCConfig::CSCConfig(CDaventorDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_core(doc),
      m_sendSetup([](CScInterface& link, CDaventorDoc& document, std::string& error) {
          return DownloadDocumentSetup(link, document, error);
      })
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("Ordel Configuration Options"));
    // Runs the port editor modally on the given table and entry; it returns true only when the
    // editor was accepted.
    m_runEditor = [this](CScPortTable& table, int editIndex) {
        CScPortEditDlg editor(m_doc, table, editIndex, this);
        return editor.exec() == QDialog::Accepted;
    };

    auto* hardwareGroup = new QGroupBox(QStringLiteral("Hardware Details"), this);
    m_hardware = new QListWidget(hardwareGroup);
    m_hardware->setObjectName(QStringLiteral("hardwareList"));
    (new QVBoxLayout(hardwareGroup))->addWidget(m_hardware);

    m_portsGroup = new QGroupBox(this);
    m_portsGroup->setObjectName(QStringLiteral("portsGroup"));
    m_ports = new QTreeWidget(m_portsGroup);
    m_ports->setObjectName(QStringLiteral("portsList"));
    m_ports->setRootIsDecorated(false);
    // There are five columns; RefreshPorts fills at most five tab-separated fields of each row.
    m_ports->setHeaderLabels({"Port", "Name", "Protocol", "Comms Settings", "Standard"});
    m_ports->setSelectionMode(QAbstractItemView::SingleSelection);
    m_add = fw::MakePlainButton(m_portsGroup, "addButton", "Add");
    m_edit = fw::MakePlainButton(m_portsGroup, "editButton", "Edit");
    m_remove = fw::MakePlainButton(m_portsGroup, "removeButton", "Remove");
    m_reset = fw::MakePlainButton(m_portsGroup, "resetPortsButton", "Re&set Ports");
    auto* portButtons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_edit, m_remove, m_reset})
        portButtons->addWidget(b);
    auto* portsLayout = new QVBoxLayout(m_portsGroup);
    portsLayout->addWidget(m_ports);
    portsLayout->addLayout(portButtons);

    auto* schedulerRow = new QHBoxLayout;
    m_scheduler = new QComboBox(this);
    m_scheduler->setObjectName(QStringLiteral("schedulerCombo"));
    schedulerRow->addWidget(new QLabel(QStringLiteral("Timecode Scheduler"), this));
    schedulerRow->addWidget(m_scheduler);
    m_virtualIp = new QCheckBox(QStringLiteral("Enable virtual IP"), this);
    m_virtualIp->setObjectName(QStringLiteral("virtualIpCheck"));
    schedulerRow->addWidget(m_virtualIp);

    m_download = fw::MakePlainButton(this, "downloadButton", "Do&wnload");
    auto* buttons = fw::OkCancelButtons(this);
    // With the action role, Download does not close the dialog.
    buttons->addButton(m_download, QDialogButtonBox::ActionRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hardwareGroup);
    layout->addWidget(m_portsGroup, 1);
    layout->addLayout(schedulerRow);
    layout->addWidget(buttons);
    resize(640, 520);

    connect(m_add, &QPushButton::clicked, this, &CSCConfig::OnAdd);
    connect(m_edit, &QPushButton::clicked, this, &CSCConfig::OnEdit);
    connect(m_remove, &QPushButton::clicked, this, &CSCConfig::OnRemove);
    connect(m_reset, &QPushButton::clicked, this, &CSCConfig::OnResetPorts);
    connect(m_download, &QPushButton::clicked, this, &CSCConfig::OnDownload);
    // Edit and Remove are enabled only while a row with non-negative data is selected.
    connect(m_ports, &QTreeWidget::itemSelectionChanged, this, [this] {
        const bool selected = SelectedData() >= 0;
        m_edit->setEnabled(selected);
        m_remove->setEnabled(selected);
    });
    connect(m_ports, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
}

CSCConfig::~CSCConfig() = default;

bool CSCConfig::Initialise(std::unique_ptr<CScInterface> link)
{
    m_link = std::move(link);
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A link counts as connected only when it is non-null and open. The controller counts as
        // having answered only when a poll over that link succeeds.
        m_connected = m_link && m_link->IsOpen();
        m_answered = m_connected && m_link->PollController();
        bool analysed = true;
        if (m_answered) {
            m_core.QueryVersions(*m_link);
            m_core.QueryUsage(*m_link);
            analysed = m_core.AnalyseHardware(m_link.get());
        } else {
            // Without an answer, hardware is analysed with no link and the result is ignored. The
            // question below appears only when a controller that answered fails the analysis.
            m_core.AnalyseHardware(nullptr);
        }
        // The cursor is restored before the message box, so the question is not shown under a busy
        // cursor.
        QApplication::restoreOverrideCursor();
        if (!analysed && fw::MessageBox("Ordel Version does not support configuration dialog\nContinue Anyway?",
                                        fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes)
            return false;
    }
    // Download is enabled only when the controller answered.
    m_download->setEnabled(m_answered);

    m_hardware->clear();
    for (const std::string& line : m_core.HardwareLines())
        m_hardware->addItem(fw::ToQString(line));
    m_scheduler->clear();
    for (const std::string& choice : m_core.SchedulerChoices())
        m_scheduler->addItem(fw::ToQString(choice));
    m_scheduler->setCurrentIndex(m_core.SchedulerSelection());
    m_scheduler->setEnabled(m_core.SchedulerEnabled());
    RefreshPorts();
    // Any non-zero word in the document's controller settings shows as checked; Save passes the
    // box back to the core.
    m_virtualIp->setChecked(m_doc.m_controllerSettings.word != 0);
    return true;
}

int CSCConfig::SelectedData() const
{
    const QList<QTreeWidgetItem*> selected = m_ports->selectedItems();
    // Returns the first selected row's stored entry code, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

void CSCConfig::RefreshPorts()
{
    // The row position is remembered, not the entry code. For example, if row 3 of four is
    // selected and the list shrinks to three rows, min(3, 2) selects row 2.
    int remembered = -1;
    if (QTreeWidgetItem* current = m_ports->selectedItems().isEmpty() ? nullptr : m_ports->selectedItems().front())
        remembered = m_ports->indexOfTopLevelItem(current);
    m_ports->clear();
    const CScConfigCore::PortList list = m_core.BuildPortList();
    for (const CScConfigCore::PortRow& row : list.rows) {
        auto* item = new QTreeWidgetItem(m_ports);
        // Each row's text is split on tabs into columns; fields beyond the fifth are dropped.
        const QStringList columns = fw::ToQString(row.text).split(QLatin1Char('\t'));
        for (int c = 0; c < columns.size() && c < 5; ++c)
            item->setText(c, columns[c]);
        // The entry code is what OnEdit and OnRemove decode: TCP connections carry kTcpFlag, and
        // other values name a port.
        item->setData(0, Qt::UserRole, row.data);
    }
    if (remembered >= 0 && m_ports->topLevelItemCount() > 0)
        m_ports->topLevelItem(std::min(remembered, m_ports->topLevelItemCount() - 1))->setSelected(true);
    m_add->setEnabled(list.addEnabled);
    const bool selected = SelectedData() >= 0;
    m_edit->setEnabled(selected);
    m_remove->setEnabled(selected);
    m_portsGroup->setTitle(fw::ToQString(list.groupText));
}

void CSCConfig::OnAdd()
{
    m_runEditor(m_core.Table(), CScPortEditDlg::kAddIndex);
    RefreshPorts();
}

void CSCConfig::OnEdit()
{
    const int entry = SelectedData();
    if (entry < 0) return;
    if (entry & CScPortTable::kTcpFlag) {
        // TCP entries go to the editor with the flag still set.
        m_runEditor(m_core.Table(), entry);
    } else if (ScPortRecord* port = m_core.Table().Port(entry)) {
        // Unconfigured while the editor is open, so that it offers the port as free.
        port->configured = 0;
        // A cancelled edit sets the port back to configured.
        if (!m_runEditor(m_core.Table(), entry)) port->configured = 1;
    }
    RefreshPorts();
}

void CSCConfig::OnRemove()
{
    const int entry = SelectedData();
    if (entry < 0) return;
    if (entry & CScPortTable::kTcpFlag) {
        // The flag is masked off to get the connection index. Removing only marks the connection
        // unused or the port unconfigured; neither record is deleted.
        if (ScTcpConnection* c = m_core.Table().Tcp(entry & ~CScPortTable::kTcpFlag)) c->used = 0;
    } else if (ScPortRecord* port = m_core.Table().Port(entry)) {
        port->configured = 0;
    }
    RefreshPorts();
}

void CSCConfig::OnResetPorts()
{
    if (fw::MessageBox("This will reset all ports to the default configuration.\nAll custom settings will be "
                       "lost.\nContinue?",
                       fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes)
        return;
    // The setup port comes from the profile's "Ordel" / "Setup Port" entry, or 2 when that entry
    // is absent.
    m_core.ResetPorts(fw::Profile::Default().GetInt("Ordel", "Setup Port", 2));
    RefreshPorts();
}

bool CSCConfig::Save()
{
    return m_core.Save(m_scheduler->currentIndex(), m_virtualIp->isChecked());
}

void CSCConfig::accept()
{
    // A failed save keeps the dialog open.
    if (Save()) QDialog::accept();
}

void CSCConfig::OnDownload()
{
    // The setup is saved before sending. Without a link, nothing more happens and no message is
    // shown.
    if (!Save()) return;
    if (!m_link) return;
    std::string error;
    if (m_sendSetup(*m_link, m_doc, error)) {
        m_downloaded = true;
        // On success, any text the sender put in error is shown below "Downloaded Setup".
        // m_downloaded stays true for the rest of the dialog.
        fw::MessageBox(error.empty() ? std::string("Downloaded Setup") : "Downloaded Setup\n" + error);
    } else {
        // On failure, the sender's error text is preferred, and the link's own error text is used
        // when that is empty.
        fw::MessageBox(error.empty() ? m_link->GetErrorText() : error, fw::Buttons::Ok, fw::Icon::Error);
    }
}

} // namespace controller

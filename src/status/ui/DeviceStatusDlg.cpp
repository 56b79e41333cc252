/*
 * A window over a DeviceStatus core that holds the device records and commands, while the window
 * draws them in a tree, a details list and an error log. The constructor only builds widgets and
 * hands the core a caption sink, a log sink and a retry question. exec() runs OnInitDialog once,
 * which opens the link, gives the core a transport that sends one command and reads its reply,
 * then builds and scans the tree. A 500 ms timer then polls one device per tick. Each tree item
 * stores its core entry number as item data, and the window finds items again by a depth-first
 * walk. Both done() and the destructor stop the timer and close the port.
 */
#include "status/ui/DeviceStatusDlg.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "status/ui/DiagnosticsCommands.h"
#include "util/ui/ScreenFit.h"
#include "util/ui/TreeCtrls.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <map>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status {

namespace {

constexpr const char* kTitle = "System Hemlin Device Status";
constexpr int kImageCount = 50; // the state images run from 0 (system all right) to 49 (controller ignored)

// The state images: a coloured square per index (green all right, red off-line or errors, amber downgraded,
// grey ignored or not yet known), drawn once.
QIcon StateIcon(int index)
{
    // Cache shared by every window: each index is painted once and reused after that.
    static std::map<int, QIcon> icons;
    auto it = icons.find(index);
    if (it != icons.end()) return it->second;
    // Any index not named in the cases below stays grey.
    QColor colour(Qt::gray);
    switch (index) {
    case 0:
    case 5:
    case 36:
    case 41:
    case 46:
        colour = QColor(0, 160, 0);
        break;
    case 1:
    case 4:
    case 6:
    case 9:
    case 37:
    case 40:
    case 42:
    case 45:
    case 47:
        colour = QColor(200, 0, 0);
        break;
    case 2:
    case 7:
    case 38:
    case 43:
    case 48:
        colour = QColor(230, 160, 0);
        break;
    default:
        break;
    }
    // A 16x16 transparent pixmap holding an 11x11 filled square with a black border.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setBrush(colour);
    painter.setPen(Qt::black);
    painter.drawRect(2, 2, 11, 11);
    painter.end();
    // Stores the new icon in the cache and returns it.
    return icons[index] = QIcon(pixmap);
}

} // namespace

// Only builds widgets and wires callbacks; no port is opened until OnInitDialog. The diagnostics
// opener defaults to RunDiagnosticsForFrame until SetDiagnosticsOpener replaces it.
CDeviceStatus::CDeviceStatus(CDaventorDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_openDiagnostics(&RunDiagnosticsForFrame), m_core(doc)
{
    FitToScreen(this);
    setWindowTitle(kTitle);
    auto* top = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    m_deviceBox = new QGroupBox("Device List", this);
    m_deviceBox->setObjectName("deviceBox");
    auto* deviceLayout = new QVBoxLayout(m_deviceBox);
    m_tree = new CTreeCtrlEx(m_deviceBox);
    m_tree->setObjectName("deviceTree");
    // Images are indexed 0..kImageCount-1, so a value from the core's ItemImage selects its icon
    // directly.
    std::vector<QIcon> images;
    for (int image = 0; image < kImageCount; ++image)
        images.push_back(StateIcon(image));
    m_tree->SetImageList(std::move(images));
    m_tree->setRootIsDecorated(true);
    // A custom menu policy makes right clicks reach OnTreeRightClick with a position in viewport
    // coordinates.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    deviceLayout->addWidget(m_tree);
    upper->addWidget(m_deviceBox, 1);

    m_detailsBox = new QGroupBox("(no unit selected)", this);
    m_detailsBox->setObjectName("detailsBox");
    auto* detailsLayout = new QVBoxLayout(m_detailsBox);
    m_details = new QListWidget(m_detailsBox);
    m_details->setObjectName("detailsList");
    m_details->setSelectionMode(QAbstractItemView::NoSelection);
    detailsLayout->addWidget(m_details);
    upper->addWidget(m_detailsBox, 1);
    top->addLayout(upper, 1);

    auto* logBox = new QGroupBox("Error Log", this);
    auto* logLayout = new QVBoxLayout(logBox);
    m_log = new QListWidget(logBox);
    m_log->setObjectName("errorLog");
    m_log->setSelectionMode(QAbstractItemView::NoSelection);
    logLayout->addWidget(m_log);
    top->addWidget(logBox, 1);

    auto* buttons = new QHBoxLayout;
    m_logToFile = new QCheckBox("Log to File", this);
    m_logToFile->setObjectName("logToFile");
    m_autoScroll = new QCheckBox("Auto Scroll", this);
    m_autoScroll->setObjectName("autoScroll");
    buttons->addWidget(m_logToFile);
    buttons->addWidget(m_autoScroll);
    auto addButton = [&](const char* text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Without auto-default, pressing Enter does not press whichever of these buttons has the
        // focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(addButton("Clear Log", "clearLog"), &QPushButton::clicked, this, &CDeviceStatus::OnClearLog);
    connect(addButton("Clear Selected", "clearSelected"), &QPushButton::clicked, this, &CDeviceStatus::OnClearSelected);
    connect(addButton("Clear All", "clearAll"), &QPushButton::clicked, this, &CDeviceStatus::OnClearAll);
    connect(addButton("Save Report...", "saveReport"), &QPushButton::clicked, this, &CDeviceStatus::OnSaveReport);
    QPushButton* ok = addButton("OK", "okButton");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    top->addLayout(buttons);

    connect(m_autoScroll, &QCheckBox::toggled, this, &CDeviceStatus::OnAutoScroll);
    // The check box's state goes straight to the core; when the log folder cannot be prepared, the
    // box is disabled in OnInitDialog.
    connect(m_logToFile, &QCheckBox::toggled, this, [this](bool on) { m_core.SetLogToFile(on); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CDeviceStatus::OnTreeSelChanged);
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &CDeviceStatus::OnTreeRightClick);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CDeviceStatus::OnTreeDoubleClick);
    connect(&m_timer, &QTimer::timeout, this, &CDeviceStatus::OnTimer);

    // Scans inside OnInitDialog run before exec's event loop. Processing events lets the new title
    // repaint, and leaving out user input keeps clicks from reaching the window mid-scan.
    m_core.SetCaptionSink([this](const std::string& caption) {
        setWindowTitle(fw::ToQString(caption));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_core.SetLogSink([this](const std::string& text) { AddLogLine(text); });
    // m_inQuestion stays set while the modal box runs its own event loop, so OnTimer ticks
    // arriving meanwhile return at once and do not poll again.
    m_core.SetRetryQuestion([this] {
        m_inQuestion = true;
        const bool retry = fw::MessageBox("Unable to communicate with master. Please check master is running and "
                                          "comms link is OK. Retry?",
                                          fw::Buttons::RetryCancel, fw::Icon::Question) == fw::Answer::Retry;
        m_inQuestion = false;
        return retry;
    });
    resize(760, 560);
}

// OnDestroy can run twice (after done() and again here), because stopping the timer twice is
// harmless and the link is null-checked.
CDeviceStatus::~CDeviceStatus()
{
    OnDestroy();
}

bool CDeviceStatus::OnInitDialog()
{
    // Set first, so exec() never runs initialisation a second time, even after a failure.
    m_initialised = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_core.SetOpening(true);
    if (!m_core.PrepareLogFolder()) m_logToFile->setEnabled(false);

    m_link = std::make_unique<CScInterface>();
    // On a failed connection the window just stays empty: no reject is queued and the timer never
    // starts.
    if (!m_link->ConnectFromProfile(true)) {
        m_link.reset();
        QApplication::restoreOverrideCursor();
        return false;
    }
    const int type = m_link->PollRouterType();
    // Any router type other than 1 or 2 counts as no answer. The reject is queued because exec()
    // has not started its event loop yet, so it runs once the dialog is showing.
    if (type != 1 && type != 2) {
        m_link->ClosePort();
        m_link.reset();
        QApplication::restoreOverrideCursor();
        fw::MessageBox("Router did not respond");
        QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
        return false;
    }
    // Set only after the link is up. Flushing input first keeps a stale reply from being read as
    // this command's answer. After OnDestroy resets the link, the transport returns an empty
    // reply.
    m_core.SetTransport([this](const std::string& command, int waitMs) {
        std::string reply;
        if (!m_link) return reply;
        m_link->FlushInput();
        m_link->SendString(command);
        m_link->ReadReply(reply, waitMs);
        return reply;
    });
    m_core.BuildConfigured();
    m_autoScroll->setChecked(true);
    m_autoScrollOn = true;

    // Builds the core's tree first, so the widget tree below copies a complete structure.
    if (!m_core.BuildTree()) {
        QApplication::restoreOverrideCursor();
        fw::MessageBox("No devices found in system configuration. Unable to monitor system");
        QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
        return false;
    }
    BuildTree();
    // The scan changes device states, so the images are refreshed after it rather than taken from
    // BuildTree.
    m_core.ScanAll();
    m_core.SetOpening(false);
    RefreshImages();
    m_timer.start(500);
    if (QTreeWidgetItem* system = Item(DeviceStatus::kSystemItem)) system->setExpanded(true);
    QApplication::restoreOverrideCursor();
    // A close asked for during the scan is acted on once exec's loop runs.
    if (m_core.CloseRequested()) QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
    return true;
}

int CDeviceStatus::exec()
{
    // Initialisation's result is ignored: a failed window is still shown, unless a reject was
    // queued.
    if (!m_initialised) OnInitDialog();
    return QDialog::exec();
}

void CDeviceStatus::done(int result)
{
    // Runs on every accept or reject, so polling and the port stop before the window closes.
    OnDestroy();
    QDialog::done(result);
}

void CDeviceStatus::OnDestroy()
{
    m_timer.stop();
    if (m_link) {
        m_link->ClosePort();
        m_link.reset();
    }
}

void CDeviceStatus::BuildTree()
{
    m_tree->clear();
    // Held in a std::function so the lambda can call itself. Each item gets the core's text and
    // image, and its entry number as data, and its children are added recursively in the order the
    // core lists them.
    std::function<void(const CTreeItemRef&, int)> add = [&](const CTreeItemRef& parent, int entry) {
        const CTreeItemRef item = parent.InsertChild(m_core.ItemText(entry), m_core.ItemImage(entry));
        item.SetData(static_cast<uintptr_t>(entry));
        for (int child : m_core.Children(entry))
            add(item, child);
    };
    // A null parent reference puts the system item at the top level.
    add(CTreeItemRef(nullptr, m_tree), DeviceStatus::kSystemItem);
}

namespace {
// The item after `item` in depth-first order (children before siblings), or none.
CTreeItemRef NextInTree(const CTreeItemRef& item)
{
    // Children come first. Otherwise it climbs toward the root and takes the first next sibling
    // found. For system S with children A (child a1) and B, after a1 it finds no child and no
    // sibling, so it returns A's next sibling, B. After the last item it returns null.
    const CTreeItemRef child = item.GetNextItem(TreeNav::Child);
    if (!child.IsNull()) return child;
    for (CTreeItemRef at = item; !at.IsNull(); at = at.GetNextItem(TreeNav::Parent)) {
        const CTreeItemRef next = at.GetNextItem(TreeNav::Next);
        if (!next.IsNull()) return next;
    }
    return {};
}

int EntryOf(const QTreeWidgetItem* item)
{
    // Only the low 28 bits of the stored data are taken as the entry number.
    return static_cast<int>(CTreeCtrlEx::GetItemData(item) & 0x0FFFFFFF);
}
} // namespace

QTreeWidgetItem* CDeviceStatus::Item(int itemData) const
{
    // A linear depth-first walk that returns the first item whose entry matches, or nullptr when
    // none does.
    for (CTreeItemRef at = m_tree->GetRootItem(); !at.IsNull(); at = NextInTree(at))
        if (EntryOf(at) == itemData) return at;
    return nullptr;
}

void CDeviceStatus::RefreshImages()
{
    for (CTreeItemRef at = m_tree->GetRootItem(); !at.IsNull(); at = NextInTree(at)) {
        const int image = m_core.ItemImage(EntryOf(at));
        // Only items whose image differs are changed, so unchanged items are not repainted each
        // tick.
        if (CTreeCtrlEx::GetItemImage(at) != image) at.SetImage(image, image);
    }
}

int CDeviceStatus::SelectedData() const
{
    const CTreeItemRef selected = m_tree->GetSelectedItem();
    // With nothing selected, the system item stands in for the selection.
    return selected.IsNull() ? DeviceStatus::kSystemItem : EntryOf(selected);
}

void CDeviceStatus::Select(int itemData)
{
    if (QTreeWidgetItem* item = Item(itemData)) m_tree->setCurrentItem(item);
}

void CDeviceStatus::ShowItem(int itemData)
{
    // Configured devices get their own details; groups and unconfigured entries get a summary.
    if (m_core.IsConfigured(itemData))
        m_core.ShowDetails(itemData);
    else
        m_core.ShowSummary(itemData);
    ShowDetailLines();
}

void CDeviceStatus::ShowDetailLines()
{
    const auto& lines = m_core.DetailLines();
    // Adds blank rows until there is one per line, then rewrites only rows whose text changed,
    // which avoids flicker on each tick.
    while (m_details->count() < static_cast<int>(lines.size()))
        m_details->addItem(QString());
    for (int k = 0; k < static_cast<int>(lines.size()); ++k) {
        const QString text = fw::ToQString(lines[static_cast<size_t>(k)]);
        if (m_details->item(k)->text() != text) m_details->item(k)->setText(text);
    }
    m_detailsBox->setTitle(fw::ToQString(m_core.DetailCaption()));
    RefreshImages();
}

void CDeviceStatus::AddLogLine(const std::string& text)
{
    m_log->addItem(fw::ToQString(text));
    // Drops the oldest lines beyond kMaxLogLines; takeItem hands over the item, so it must be
    // deleted here.
    while (m_log->count() > DeviceStatus::kMaxLogLines)
        delete m_log->takeItem(0);
    // Follows the newest line only while auto scroll is on.
    if (m_autoScrollOn && m_log->count() > 0) m_log->scrollToItem(m_log->item(m_log->count() - 1));
}

// --- handlers --------------------------------------------------------------------------------------------------

void CDeviceStatus::OnTimer()
{
    // Skips the tick while there is no link, while the retry question is open, or while the core
    // has communication off.
    if (!m_link || m_inQuestion || !m_core.CommunicationOn()) return;
    // A negative result means no device was polled. Otherwise the caption shows the address as at
    // least two hex digits, for example 10 as "0x0A".
    const int p = m_core.PollNext();
    if (p >= 0) {
        char caption[40];
        std::snprintf(caption, sizeof caption, "Device Status (Checking 0x%02X)", p);
        if (m_deviceBox->title() != caption) m_deviceBox->setTitle(caption);
    }
    // Checked after the poll, so a close asked for while polling ends the window from inside the
    // tick.
    if (m_core.CloseRequested()) {
        reject();
        return;
    }
    // Only with a selection: the polled device's item is updated. If the selected item is that
    // device, its details are rebuilt; if it is a group (above 0xFFF0), its summary is rebuilt.
    // Any other selected device keeps its current lines.
    if (p >= 0 && !m_tree->GetSelectedItem().IsNull()) {
        m_core.UpdateTreeItem(p);
        const int selected = SelectedData();
        if (selected == p)
            m_core.ShowDetails(p);
        else if (selected > 0xFFF0)
            m_core.ShowSummary(selected);
        ShowDetailLines();
    }
    RefreshImages();
}

void CDeviceStatus::OnTreeSelChanged()
{
    ShowItem(SelectedData());
}

void CDeviceStatus::ChooseReportMode(int itemData, int choice)
{
    // Groups are the system item and the category range kInterfacesItem..kRoutersItem. Single
    // devices must be configured, or nothing happens.
    const bool group = itemData == DeviceStatus::kSystemItem ||
                       (itemData >= DeviceStatus::kInterfacesItem && itemData <= DeviceStatus::kRoutersItem);
    if (!group && !m_core.IsConfigured(itemData)) return;
    // -1 means nothing is applied: a choice outside 1..3, or a No answer. Images are refreshed in
    // every case.
    int mode = -1;
    if (choice == 1)
        mode = DeviceStatus::kInclude;
    else if (choice == 2) {
        const char* question = group ? "Are you sure you do NOT want to be notified of errors with these devices?"
                                     : "Are you sure you do NOT want to be notified to errors with this device?";
        if (fw::MessageBox(question, fw::Buttons::YesNo, fw::Icon::Question) == fw::Answer::Yes)
            mode = DeviceStatus::kIgnore;
    } else if (choice == 3) {
        if (fw::MessageBox("Are you sure you do not want errors with this device to be shown as system errors?",
                           fw::Buttons::YesNo, fw::Icon::Question) == fw::Answer::Yes)
            mode = DeviceStatus::kDowngrade;
    }
    if (mode >= 0) m_core.ApplyReportMode(itemData, mode);
    RefreshImages();
}

void CDeviceStatus::OnTreeRightClick(const QPoint& at)
{
    QTreeWidgetItem* item = m_tree->itemAt(at);
    if (!item) return;
    const int entry = EntryOf(item);
    // Here any entry above 0xFFF0 counts as a group, which covers the system item and the
    // categories.
    const bool group = entry > 0xFFF0;
    if (!group && !m_core.IsConfigured(entry)) return;
    const QString target = group ? "these devices" : "this device";
    QMenu menu(this);
    QAction* include = menu.addAction("Include " + target);
    QAction* ignore = menu.addAction("Ignore " + target);
    QAction* downgrade = menu.addAction("Downgrade errors on " + target);
    // Only single devices show a check on their current mode. A mode other than ignore or
    // downgrade shows as include.
    if (!group) {
        const int mode = m_core.Record(entry).reportMode;
        QAction* current = mode == DeviceStatus::kIgnore      ? ignore
                           : mode == DeviceStatus::kDowngrade ? downgrade
                                                              : include;
        current->setCheckable(true);
        current->setChecked(true);
    }
    // Maps the click point from viewport to screen coordinates. A dismissed menu returns null, and
    // nothing changes.
    QAction* chosen = menu.exec(m_tree->viewport()->mapToGlobal(at));
    if (!chosen) return;
    ChooseReportMode(entry, chosen == include ? 1 : chosen == ignore ? 2 : 3);
}

void CDeviceStatus::OnTreeDoubleClick(QTreeWidgetItem* item)
{
    if (!item) return;
    const int entry = EntryOf(item);
    if (!m_core.IsConfigured(entry)) return;
    const std::string& model = m_core.Record(entry).model;
    // Only models whose name contains "Kestrin" or "VEL" open diagnostics; the entry number is
    // passed as the frame address.
    if (model.find("Kestrin") == std::string::npos && model.find("VEL") == std::string::npos) return;
    m_openDiagnostics(m_doc, entry, this);
}

void CDeviceStatus::OnClearSelected()
{
    const int entry = SelectedData();
    // Three cases: a configured device is cleared and logged; the system item clears its
    // configured children and every grandchild; a category clears each child with log lines. Other
    // entries only refresh images.
    if (m_core.IsConfigured(entry)) {
        const std::string label = m_core.DeviceLabel(entry);
        m_core.Log("USER >> Clear Errors for " + label);
        m_core.ClearErrors(entry);
        ShowItem(entry);
        m_core.Log("USER << Cleared Errors for " + label);
    } else if (entry == DeviceStatus::kSystemItem) {
        for (int child : m_core.Children(entry)) {
            if (m_core.IsConfigured(child)) m_core.ClearErrors(child);
            for (int grandchild : m_core.Children(child))
                m_core.ClearErrors(grandchild);
        }
        ShowItem(entry);
    } else if (entry >= DeviceStatus::kInterfacesItem && entry <= DeviceStatus::kRoutersItem) {
        // Picks the log wording from the category entry; any category other than routers or panels
        // is logged as interface.
        const char* what = entry == DeviceStatus::kRoutersItem  ? "all routers"
                           : entry == DeviceStatus::kPanelsItem ? "all panels"
                                                                : "all interface";
        m_core.Log(std::string("USER >> Clear Errors for ") + what);
        for (int child : m_core.Children(entry))
            m_core.ClearErrors(child);
        m_core.Log(std::string("USER << Cleared Errors for ") + what);
        ShowItem(entry);
    }
    RefreshImages();
}

void CDeviceStatus::OnClearAll()
{
    m_core.Log("USER >> Clear All Errors");
    // Clears every address from 0 to kAddresses-1, configured or not.
    for (int a = 0; a < DeviceStatus::kAddresses; ++a)
        m_core.ClearErrors(a);
    ShowItem(SelectedData());
    m_core.Log("USER << Cleared All Errors");
    RefreshImages();
}

void CDeviceStatus::OnClearLog()
{
    // Clears both the widget and the core's own log.
    m_log->clear();
    m_core.ClearLog();
}

void CDeviceStatus::OnAutoScroll()
{
    m_autoScrollOn = m_autoScroll->isChecked();
}

void CDeviceStatus::OnSaveReport()
{
    fw::FileRequest request;
    request.defaultExtension = "log";
    // The start folder comes from the profile's "File Paths"/"Log File" entry together with the
    // document's path.
    request.initialFolder =
        fw::StartFolder(fw::Profile::Default().GetString("File Paths", "Log File", ""), m_doc.GetPathName());
    request.filter = "Log Files (*.log)|*.log||";
    const auto chosen = fw::GetFileChooser().ChooseFile(request);
    if (!chosen) return;
    // If the file cannot be opened, it returns silently with no report.
    std::FILE* file = std::fopen(chosen->c_str(), "w");
    if (!file) return;
    std::vector<std::string> lines;
    m_core.WriteReport(lines, DeviceStatus::kSystemItem);
    for (const std::string& line : lines) {
        // Each line is written after a newline, so the file begins with an empty line and has no
        // trailing newline.
        std::fputs("\n", file);
        std::fputs(line.c_str(), file);
    }
    std::fclose(file);
    // The selection stays on the last item written.
    int last = DeviceStatus::kSystemItem;
    // Follows the last child at each level down to the deepest last descendant, for example S to B
    // to B's last child.
    for (int entry = last; !m_core.Children(entry).empty();)
        last = entry = m_core.Children(entry).back();
    Select(last);
    // Redraws the details from the core's current lines and caption.
    ShowDetailLines();
}

} // namespace status

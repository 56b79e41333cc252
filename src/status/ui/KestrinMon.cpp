/*
 * Runs the diagnostics monitoring window: a tree of diagnostic records built from the document, a
 * list and help text for the selected record, and a worker thread that queries the frames. The
 * worker and the window share the CInfoDoComms block; the records are read and drawn only under
 * its lock. OnInitDialog must run before exec: it builds the tree, opens a serial link when
 * needed, and starts either the worker or a single status update. A 100 ms timer then copies each
 * record's image to its tree item and redraws the selected record. Closing sets the stop flag and
 * ends the window only once the worker has finished, then FreeAndEnd tears everything down in
 * order.
 */
#include "status/ui/KestrinMon.h"

#include "framework/Prompt.h"
#include "link/controller/ScInterface.h"
#include "status/ui/DiagnosticsCommands.h"
#include "util/ui/ScreenFit.h"
#include "util/ui/TreeCtrls.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace status {

namespace {

const char* const kCaption = "Diagnostics Monitoring";
// The tree's image list holds this many images.
constexpr int kImageCount = 50;

// The image list: a family of four per kind, base + 0 OK (green), + 1 errors (red), + 3 unavailable (grey);
// image 35 is the plain signal and reference icon.
QIcon ImageIcon(int image)
{
    // Each image is drawn once and reused.
    static std::map<int, QIcon> cache;
    const auto it = cache.find(image);
    if (it != cache.end()) return it->second;
    // The colour follows image % 5: 0 is green, 1 is red and anything else grey, so image 6 is a
    // red circle. The signal image is a blue square.
    QColor colour = image == status::diag::kImageSignal ? QColor(60, 100, 200)
                    : image % 5 == 0                    ? QColor(0, 160, 0)
                    : image % 5 == 1                    ? QColor(210, 0, 0)
                                                        : QColor(150, 150, 150);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker());
    if (image == status::diag::kImageSignal)
        painter.drawRect(3, 3, 10, 10);
    else
        painter.drawEllipse(2, 2, 12, 12);
    painter.end();
    return cache[image] = QIcon(pixmap);
}

// The window's list as the records see it: columns as wide as their headings unless the item gives a width, and a
// changed row taken out and put in again whole.
class ListAdapter : public status::diag::IDiagList
{
public:
    explicit ListAdapter(CListCtrlEx& list) : m_list(list) {}

    void SetColumns(const std::vector<std::string>& titles, const std::vector<int>& widths) override
    {
        // Removes all rows and columns before adding the new headings; a width of 0 keeps the
        // width taken from the heading.
        m_list.clear();
        m_list.setColumnCount(0);
        for (size_t i = 0; i < titles.size(); ++i) {
            const int column = m_list.AddColumn(titles[i], static_cast<int>(i));
            if (i < widths.size() && widths[i] != 0) m_list.setColumnWidth(column, widths[i]);
        }
    }
    int RowCount() const override { return m_list.GetItemCount(); }
    status::diag::Row GetRow(int row) const override
    {
        status::diag::Row cells;
        // A row past the end gives an empty cell list.
        for (int c = 0; row < m_list.GetItemCount() && c < m_list.columnCount(); ++c)
            cells.push_back(m_list.GetCellText(row, c));
        return cells;
    }
    void SetRow(int row, const status::diag::Row& cells) override
    {
        // An existing row is deleted and built again at the same position; SetCellText returns
        // where the new item sits. Cells beyond the column count are dropped.
        if (row < m_list.GetItemCount()) delete m_list.topLevelItem(row);
        const int columns = m_list.columnCount();
        const int at = m_list.SetCellText(row, 0, cells.empty() ? std::string() : cells.front());
        for (int c = 1; c < columns && static_cast<size_t>(c) < cells.size(); ++c)
            m_list.SetCellText(at, c, cells[static_cast<size_t>(c)]);
    }

private:
    CListCtrlEx& m_list;
};

} // namespace

KestrinMon::KestrinMon(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    // The timer is wired here but started only by OnInitDialog.
    FitToScreen(this);
    setWindowTitle(kCaption);
    m_treeCtrl = new CTreeCtrlEx(this);
    m_treeCtrl->setObjectName("diagTree");
    m_treeCtrl->setMinimumWidth(190);
    std::vector<QIcon> images;
    for (int image = 0; image < kImageCount; ++image)
        images.push_back(ImageIcon(image));
    m_treeCtrl->SetImageList(std::move(images));
    m_listCtrl = new CListCtrlEx(this);
    m_listCtrl->setObjectName("diagList");
    m_listCtrl->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listCtrl->setAllColumnsShowFocus(true);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName("helpText");
    m_edit->setReadOnly(true);
    // Ten tab stops 40 dialog units apart line up the tab-separated log tables.
    m_edit->setTabStopDistance(60);

    auto* right = new QVBoxLayout;
    // Stretch factors set the share of space each pane gets, not pixel sizes.
    right->addWidget(m_listCtrl, 155);
    right->addWidget(m_edit, 188);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_treeCtrl, 113);
    layout->addLayout(right, 408);
    resize(820, 560);

    connect(m_treeCtrl, &QTreeWidget::itemSelectionChanged, this, &KestrinMon::OnSelChanged);
    connect(m_listCtrl, &QTreeWidget::itemDoubleClicked, this, [this] { OnListDblClk(); });
    connect(&m_timer, &QTimer::timeout, this, &KestrinMon::Refresh);
}

KestrinMon::~KestrinMon()
{
    m_timer.stop();
    // The stop flag lets the worker finish so the join below returns.
    if (m_block) m_block->stop = true;
    if (m_worker.joinable()) m_worker.join();
    // The records hold the frames' links; the worker has ended before they go.
    m_tree.root.reset();
}

void KestrinMon::AddTreeItems(status::diag::CInfo& info, QTreeWidgetItem* parent)
{
    // Depth-first: each record's address is stored as its item's data, for SelectedInfo, and in
    // m_items, which Refresh walks.
    QTreeWidgetItem* item = m_treeCtrl->InsertItem(info.m_label, info.m_image, parent);
    CTreeCtrlEx::SetItemData(item, reinterpret_cast<uintptr_t>(&info));
    m_items[&info] = item;
    for (auto& child : info.Children())
        AddTreeItems(*child, item);
}

QTreeWidgetItem* KestrinMon::TreeItemOf(const status::diag::CInfo* info) const
{
    const auto it = m_items.find(info);
    return it == m_items.end() ? nullptr : it->second;
}

status::diag::CInfo* KestrinMon::SelectedInfo() const
{
    const QList<QTreeWidgetItem*> selected = m_treeCtrl->selectedItems();
    if (!selected.isEmpty()) return reinterpret_cast<status::diag::CInfo*>(CTreeCtrlEx::GetItemData(selected.front()));
    // With no selection the root record is shown.
    return m_tree.root.get();
}

bool KestrinMon::OnInitDialog()
{
    m_noComms = false;
    setWindowTitle(kCaption);
    // Each failure ends the window as Accepted through FreeAndEnd and returns false, so
    // RunDiagnosticsForFrame does not enter the modal loop.
    if (!status::diag::BuildTree(m_doc, m_nFrameAddress, m_tree) || !m_tree.root) {
        m_noComms = true;
        FreeAndEnd(QDialog::Accepted);
        return false;
    }
    if (m_tree.mixedMethods) {
        fw::MessageBox("Unable to launch Diagnostics Monitoring - All Kestrin routers must use the same comms method "
                       "(either serial or ethernet).Please alter the configuration in the Frame properties.\nIf using "
                       "serial, please ensure that the same COM port has been specified.\nIf using ethernet, please "
                       "check that unique IP addresses have been assigned to each frame.\n");
        m_noComms = true;
        FreeAndEnd(QDialog::Accepted);
        return false;
    }
    m_noComms = m_tree.noComms;
    // The hook sees the finished record tree before any tree item exists.
    if (m_onTreeBuilt) m_onTreeBuilt(*m_tree.root);
    AddTreeItems(*m_tree.root, nullptr);
    m_treeCtrl->expandToDepth(1);

    if (!m_noComms) {
        // Ethernet creates no link here, so m_link stays empty and the block gets a null link.
        if (m_tree.ethernet) {
            setWindowTitle("Diagnostics Monitoring - Ethernet");
        } else {
            static const char* const kPorts[] = {"COM1", "COM2", "COM3", "COM4"};
            int index = -1;
            // The address must match exactly: "COM3" gives index 2, which ConnectSerial opens.
            for (int i = 0; i < 4; ++i)
                if (m_tree.commsAddress == kPorts[i]) index = i;
            if (index < 0) {
                // The frame pages offer only COM1 to COM4; any other text names no port we can open.
                fw::MessageBox("Unable to launch Diagnostics Monitoring - the frame's diagnostics port must be COM1, "
                               "COM2, COM3 or COM4.");
                m_noComms = true;
                FreeAndEnd(QDialog::Accepted);
                return false;
            }
            setWindowTitle(QString("Diagnostics Monitoring - Serial ") + kPorts[index]);
            m_link = std::make_unique<CScInterface>();
            if (!m_link->ConnectSerial(true, index)) {
                m_noComms = true;
                FreeAndEnd(QDialog::Accepted);
                return false;
            }
        }
    }

    m_block = std::make_unique<status::diag::CInfoDoComms>();
    m_block->noComms = m_noComms;
    m_block->root = m_tree.root.get();
    m_block->link = m_link.get();
    // Starts true so the first Refresh draws the list in full.
    m_block->redisplay = true;
    // Without comms a single status pass runs on this thread and no worker is started.
    if (m_noComms)
        status::diag::UpdateStatusOnce(*m_block);
    else
        m_worker = std::thread([block = m_block.get()] { status::diag::MonitorThreadProc(*block); });
    Refresh();
    m_timer.start(100);
    return true;
}

int KestrinMon::exec()
{
    // A failed init has already ended the window; m_result holds the code FreeAndEnd set.
    if (!m_block && !OnInitDialog()) return m_result;
    return QDialog::exec();
}

void KestrinMon::Refresh()
{
    if (!m_block) return;
    // A pending close completes here once the worker reports it has finished.
    if (m_closing && m_block->finished) {
        FreeAndEnd(m_result);
        return;
    }
    status::diag::CInfo* info = SelectedInfo();
    std::lock_guard guard(m_block->lock);
    for (auto& [record, item] : m_items)
        if (CTreeCtrlEx::GetItemImage(item) != record->m_image)
            m_treeCtrl->SetItemImage(item, record->m_image, record->m_image);
    if (!info) return;
    ListAdapter list(*m_listCtrl);
    // exchange(false) takes the redisplay request, so a full redraw happens once per request.
    info->Display(list, m_block->redisplay.exchange(false));
    const QString text = QString::fromStdString(info->HelpText());
    // Set only on a change, so the text is not reset on every tick.
    if (m_edit->toPlainText() != text) m_edit->setPlainText(text);
}

void KestrinMon::OnSelChanged()
{
    if (!m_block) return;
    // A new selection asks for a full redraw of the list.
    m_block->redisplay = true;
    Refresh();
}

void KestrinMon::OnListDblClk()
{
    if (!m_block || m_treeCtrl->selectedItems().isEmpty()) return;
    std::lock_guard guard(m_block->lock);
    SelectedInfo()->OnListDoubleClick();
}

void KestrinMon::OnOK()
{
    CloseRequest(QDialog::Accepted);
}
void KestrinMon::OnCancel()
{
    CloseRequest(QDialog::Rejected);
}

void KestrinMon::closeEvent(QCloseEvent* event)
{
    CloseRequest(QDialog::Rejected);
    // While the worker still runs, the window stays open; the timer closes it later.
    if (isVisible()) event->ignore();
}

void KestrinMon::CloseRequest(int result)
{
    setWindowTitle("Diagnostics Monitoring - Closing Comms. Please wait... (This may take several seconds)");
    if (m_block) m_block->stop = true;
    m_result = result;
    // Without comms, or with the worker already finished, the window ends at once.
    if (!m_noComms && m_block && !m_block->finished) {
        // The worker ends after its current query; the timer ends the window then.
        m_closing = true;
        return;
    }
    FreeAndEnd(result);
}

void KestrinMon::FreeAndEnd(int result)
{
    m_timer.stop();
    if (m_block) m_block->stop = true;
    // The worker is joined before the items, records and link go, because it uses the records and
    // the link.
    if (m_worker.joinable()) m_worker.join();
    m_items.clear();
    m_treeCtrl->clear();
    m_listCtrl->clear();
    m_tree.root.reset();
    if (m_link) m_link->ClosePort();
    m_link.reset();
    m_block.reset();
    m_result = result;
    m_closing = false;
    QDialog::done(result);
}

void RunDiagnosticsMonitoring(CDaventorDoc& doc, QWidget* parent)
{
    // kAllFrames asks for every frame.
    RunDiagnosticsForFrame(doc, status::diag::kAllFrames, parent);
}

void RunDiagnosticsForFrame(CDaventorDoc& doc, int frameAddress, QWidget* parent)
{
    KestrinMon dlg(doc, parent);
    // Set before OnInitDialog, which passes it to BuildTree.
    dlg.m_nFrameAddress = frameAddress;
    if (dlg.OnInitDialog()) dlg.exec();
}

} // namespace status

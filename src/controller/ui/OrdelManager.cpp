/*
 * Presents a COrdelManagerCore, held in m_core, as a dialog with a setup tree and action buttons.
 * Each button or selection change calls one core method and then repaints: FillTree rebuilds the
 * tree from the core's flat item list, and Refresh copies the core's texts, check state and
 * enabled flags into the widgets. Initialise must run before exec, because it opens the core and
 * fills the tree for the first time. While FillTree is running, m_filling is set, so the selection
 * signals that the rebuild raises never reach the core.
 */
#include "controller/ui/OrdelManager.h"

#include "controller/ui/SCConfig.h"
#include "framework/Text.h"
#include "framework/ui/WaitCursor.h"
#include "framework/ui/WidgetMakers.h"
#include "util/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace controller {

namespace {

// The core's text is passed through fw::Cp1252ToUtf8 first, and the result is then read as UTF-8.
QString FromText(const std::string& text)
{
    return QString::fromStdString(fw::Cp1252ToUtf8(text));
}

// Vertical centring is always added to the horizontal alignment the caller gives.
QLabel* MakeLabel(const char* name, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// The dialog is shown only when Initialise reports that the core opened; otherwise it is destroyed
// unseen.
void RunControllerManager(CDaventorDoc& doc, QWidget* parent)
{
    COrdelManager dialog(doc, parent);
    if (dialog.Initialise()) dialog.exec();
}

COrdelManager::COrdelManager(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_core(doc)
{
    FitToScreen(this);
    setObjectName(QStringLiteral("ordelManager"));
    setWindowTitle(QStringLiteral("Ordel Configuration Manager"));
    // The default configurer runs the controller options dialog. It succeeds only when that dialog
    // was accepted and no setup was downloaded from it. doc is captured by reference, so it must
    // outlive this dialog.
    m_configurePorts = [this, &doc] {
        bool downloaded = false;
        return controller::RunControllerOptions(doc, this, &downloaded) && !downloaded;
    };

    auto* current = new QGroupBox(QStringLiteral("Current Configuration"), this);
    m_setupName = MakeLabel("setupNameText", Qt::AlignLeft, current);
    m_size = MakeLabel("sizeText", Qt::AlignRight, current);
    m_size->setText(QStringLiteral("Size: 0KB"));
    m_version = MakeLabel("versionText", Qt::AlignRight, current);
    m_version->setEnabled(false);
    m_download = fw::MakePlainButton(current, "downloadButton", "Download");
    // As the default button, Download is triggered when Enter is pressed in the dialog.
    m_download->setDefault(true);
    m_activate = new QCheckBox(QStringLiteral("Activate After Download"), current);
    m_activate->setObjectName(QStringLiteral("activateCheck"));
    m_liveUpdate = fw::MakePlainButton(current, "liveUpdateButton", "Live Update");
    m_status = MakeLabel("statusText", Qt::AlignLeft, current);
    m_status->setWordWrap(true);
    m_status->setFrameShape(QFrame::StyledPanel);
    auto* currentLayout = new QGridLayout(current);
    currentLayout->addWidget(new QLabel(QStringLiteral("Setup Name :"), current), 0, 0);
    currentLayout->addWidget(m_setupName, 0, 1);
    currentLayout->addWidget(m_size, 0, 2);
    currentLayout->addWidget(m_version, 0, 3);
    currentLayout->addWidget(m_download, 1, 0);
    currentLayout->addWidget(m_activate, 1, 1, 1, 2);
    currentLayout->addWidget(m_liveUpdate, 1, 3);
    currentLayout->addWidget(m_status, 2, 0, 1, 4);

    auto* stored = new QGroupBox(QStringLiteral("Ordel Stored Configurations"), this);
    m_tree = new QTreeWidget(stored);
    m_tree->setObjectName(QStringLiteral("setupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_treeStatus = MakeLabel("treeStatusText", Qt::AlignRight, stored);
    m_makeActive = fw::MakePlainButton(stored, "makeActiveButton", "Make Active");
    m_delete = fw::MakePlainButton(stored, "deleteButton", "Delete");
    m_upload = fw::MakePlainButton(stored, "uploadButton", "Upload");
    auto* storedButtons = new QHBoxLayout;
    for (QPushButton* button : {m_makeActive, m_delete, m_upload})
        storedButtons->addWidget(button);
    auto* storedLayout = new QVBoxLayout(stored);
    storedLayout->addWidget(m_tree, 1);
    storedLayout->addWidget(m_treeStatus);
    storedLayout->addLayout(storedButtons);

    m_close = fw::MakePlainButton(this, "closeButton", "Close");
    auto* buttons = new QDialogButtonBox(this);
    // Close has the reject role, and its click calls reject, so the dialog ends with Rejected.
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);
    connect(m_close, &QPushButton::clicked, this, &COrdelManager::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(current);
    layout->addWidget(stored, 1);
    layout->addWidget(buttons);
    resize(460, 480);

    connect(m_download, &QPushButton::clicked, this, &COrdelManager::OnDownload);
    connect(m_liveUpdate, &QPushButton::clicked, this, &COrdelManager::OnLiveUpdate);
    connect(m_makeActive, &QPushButton::clicked, this, &COrdelManager::OnMakeActive);
    connect(m_delete, &QPushButton::clicked, this, &COrdelManager::OnDelete);
    connect(m_upload, &QPushButton::clicked, this, &COrdelManager::OnUpload);
    connect(m_activate, &QCheckBox::clicked, this, &COrdelManager::OnActivateToggled);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &COrdelManager::OnSelChanged);
    // Shows the core's state before Initialise; the tree stays empty until Initialise calls
    // FillTree.
    Refresh();
}

COrdelManager::~COrdelManager() = default;

bool COrdelManager::Initialise()
{
    bool opened = false;
    {
        // The wait cursor covers the whole of Open and is restored when this block ends, before
        // the tree is filled.
        const fw::WaitCursor wait;
        opened = m_core.Open([this] {
            // The question about the ports is answered; the options window is not to wait behind a busy cursor.
            QApplication::restoreOverrideCursor();
            // An unset configurer counts as a refusal.
            const bool ok = m_configurePorts && m_configurePorts();
            // Pushing the cursor again keeps the override stack balanced, so the WaitCursor's
            // restore at the end of the block pops the right entry.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return ok;
        });
    }
    // Runs whether or not Open succeeded, so the window always matches the core.
    FillTree();
    Refresh();
    return opened;
}

void COrdelManager::FillTree()
{
    // clear() and the new items can emit itemSelectionChanged; the flag makes OnSelChanged ignore
    // those signals.
    m_filling = true;
    m_tree->clear();
    const auto& items = m_core.Tree();
    // Holds the widget item made for each index, so that later children can find their parent.
    std::vector<QTreeWidgetItem*> made(items.size(), nullptr);
    for (size_t i = 0; i < items.size(); ++i) {
        const SetupTreeItem& item = items[i];
        // A parent is used only if it comes earlier in the list. For example, with item 2 naming
        // parent 5, the test 5 < 2 fails, so item 2 becomes a top-level node.
        QTreeWidgetItem* parent =
            item.parent >= 0 && static_cast<size_t>(item.parent) < i ? made[static_cast<size_t>(item.parent)] : nullptr;
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        node->setText(0, FromText(item.name));
        // The list index is stored so that OnSelChanged can pass it to the core.
        node->setData(0, Qt::UserRole, static_cast<int>(i));
        const bool setup = m_core.IsSetupNode(static_cast<int>(i));
        // Non-setup nodes get a folder icon. Setup nodes get the apply icon when their image is 1,
        // and a file icon otherwise.
        const QStyle::StandardPixmap picture = !setup            ? QStyle::SP_DirIcon
                                               : item.image == 1 ? QStyle::SP_DialogApplyButton
                                                                 : QStyle::SP_FileIcon;
        node->setIcon(0, style()->standardIcon(picture));
        // Bolding depends only on image == 1, so it also applies to a non-setup node with that
        // image.
        if (item.image == 1) {
            QFont font = node->font(0);
            font.setBold(true);
            node->setFont(0, font);
        }
        made[i] = node;
    }
    m_tree->expandAll();
    m_filling = false;
}

void COrdelManager::Refresh()
{
    // Setting the check state here does not emit QCheckBox::clicked, so OnActivateToggled is not
    // triggered again.
    const COrdelManagerCore::Controls& controls = m_core.GetControls();
    m_setupName->setText(FromText(m_core.SetupName()));
    m_version->setText(FromText(m_core.VersionText()));
    m_status->setText(FromText(m_core.StatusText()));
    m_treeStatus->setText(FromText(m_core.TreeStatusText()));
    m_activate->setChecked(m_core.ActivateAfterDownload());
    m_download->setEnabled(controls.download);
    m_activate->setEnabled(controls.activateCheck);
    m_liveUpdate->setEnabled(controls.liveUpdate);
    m_makeActive->setEnabled(controls.makeActive);
    m_delete->setEnabled(controls.remove);
    m_upload->setEnabled(controls.upload);
    m_tree->setEnabled(controls.tree);
}

void COrdelManager::OnDownload()
{
    m_core.Download();
    // Download, MakeActive and Delete rebuild the tree. The rebuilt tree shows no selection, while
    // the core keeps its own, because m_filling blocks OnSelChanged.
    FillTree();
    Refresh();
}

void COrdelManager::OnMakeActive()
{
    m_core.MakeActive();
    FillTree();
    Refresh();
}

void COrdelManager::OnDelete()
{
    m_core.Delete();
    FillTree();
    Refresh();
}

void COrdelManager::OnLiveUpdate()
{
    // LiveUpdate, Upload and ToggleActivate leave the tree as it is and only refresh the texts and
    // controls.
    m_core.LiveUpdate();
    Refresh();
}

void COrdelManager::OnUpload()
{
    m_core.Upload();
    Refresh();
}

void COrdelManager::OnActivateToggled()
{
    // By the time this runs, the box has already flipped itself; Refresh then sets it to whatever
    // the core reports.
    m_core.ToggleActivate();
    Refresh();
}

void COrdelManager::OnSelChanged()
{
    if (m_filling) return;
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // An empty selection is sent as -1; otherwise the list index stored by FillTree is sent.
    m_core.Select(selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt());
    Refresh();
}

} // namespace controller

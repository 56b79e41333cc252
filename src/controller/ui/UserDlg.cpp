/*
 * A dialog that edits the controller's user groups in a working copy, `m_groups`, loaded from the
 * document's refreshed default users. The tree is always redrawn from that copy by `FillTree`. The
 * current tree item is mapped back to a (top, child) position through `Locate` on the `CScUser` it
 * carries. Name, priority and barring edits go to the selected top-level group in the copy, and a
 * user dragged in the tree arrives through `userRefiled` and is moved in the copy. `m_loading`
 * stops handlers from acting on signals raised while the dialog fills controls itself, and only
 * `accept` stores the copy into the document.
 */
#include "controller/ui/UserDlg.h"

#include "controller/ui/ControllerUserDialogs.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "model/DaventorDoc.h"
#include "model/ui/DocumentControls.h"
#include "util/ui/ScreenFit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

CUserDlg::CUserDlg(CDaventorDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc)
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("Users"));
    m_tree = new CDragDropTree(this);
    m_tree->setObjectName(QStringLiteral("usersTree"));
    // Stored users are two levels deep: a group moved into another would lose its members on OK.
    m_tree->SetGroupsDraggable(false);
    // Images by the record's flags: a group, a user, a protocol user, a built-in user.
    m_tree->SetImageList({style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileIcon),
                          style()->standardIcon(QStyle::SP_DriveNetIcon),
                          style()->standardIcon(QStyle::SP_ComputerIcon)});
    m_newGroup = new QPushButton(QStringLiteral("New Group"), this);
    m_newGroup->setObjectName(QStringLiteral("newGroupButton"));
    m_deleteGroup = new QPushButton(QStringLiteral("Delete Group"), this);
    m_deleteGroup->setObjectName(QStringLiteral("deleteGroupButton"));
    m_copyGroup = new QPushButton(QStringLiteral("Copy Group"), this);
    m_copyGroup->setObjectName(QStringLiteral("copyGroupButton"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("nameEdit"));
    m_priority = new QSpinBox(this);
    m_priority->setObjectName(QStringLiteral("priorityEdit"));
    // The spin box limits entry to 0..`kMaxPriority`. `SetPriority` may still keep a different
    // value, which `OnPriorityChanged` then shows.
    m_priority->setRange(0, UserGroups::kMaxPriority);
    m_sourceBar = new QListWidget(this);
    m_sourceBar->setObjectName(QStringLiteral("sourceBarringList"));
    // With multi-selection, a click toggles a row. A selected row marks the source at that index
    // as barred in the group's `m_sourceBar`.
    m_sourceBar->setSelectionMode(QAbstractItemView::MultiSelection);
    m_destinationBar = new QListWidget(this);
    m_destinationBar->setObjectName(QStringLiteral("destinationBarringList"));
    m_destinationBar->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* buttons = fw::OkCancelButtons(this);

    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(m_newGroup);
    groupButtons->addWidget(m_deleteGroup);
    groupButtons->addWidget(m_copyGroup);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Priority"), this), 1, 0);
    fields->addWidget(m_priority, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Source Barring Table"), this), 2, 0, 1, 2);
    fields->addWidget(m_sourceBar, 3, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Destination Barring Table"), this), 4, 0, 1, 2);
    fields->addWidget(m_destinationBar, 5, 0, 1, 2);
    auto* left = new QVBoxLayout;
    left->addWidget(m_tree);
    left->addLayout(groupButtons);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(fields);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    connect(m_newGroup, &QPushButton::clicked, this, &CUserDlg::OnNewGroup);
    connect(m_copyGroup, &QPushButton::clicked, this, &CUserDlg::OnCopyGroup);
    connect(m_deleteGroup, &QPushButton::clicked, this, &CUserDlg::OnDeleteGroup);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { RefreshControls(); });
    connect(m_tree, &CDragDropTree::userRefiled, this, &CUserDlg::OnUserRefiled);
    connect(m_name, &QLineEdit::textEdited, this, &CUserDlg::OnNameEdited);
    connect(m_priority, &QSpinBox::valueChanged, this, &CUserDlg::OnPriorityChanged);
    connect(m_sourceBar, &QListWidget::itemSelectionChanged, this, [this] { OnBarringChanged(true); });
    connect(m_destinationBar, &QListWidget::itemSelectionChanged, this, [this] { OnBarringChanged(false); });

    // Rows are added in document order, so row i matches index i of a group's barring vectors in
    // `showBars` and `OnBarringChanged`.
    for (const auto& source : m_doc.Sources())
        m_sourceBar->addItem(fw::ToQString(source->m_name));
    for (const auto& destination : m_doc.Destinations())
        m_destinationBar->addItem(fw::ToQString(destination->m_name));
    // The window shows the built-in users as they are now; the document takes them only from an OK that
    // changed something.
    m_groups.Load(m_doc.RefreshedDefaultUsers());
    // Starts with the first top-level item selected.
    FillTree(0, -1);
    m_tree->setFocus();
}

QTreeWidgetItem* CUserDlg::AddItem(CScUser* user)
{
    QTreeWidgetItem* item = m_tree->InsertUser(user);
    // A user whose group is missing stays at the top level, still shown and still draggable into a group.
    if (item && !CDragDropTree::UserOf(item)) m_tree->SetUserItem(item, user);
    return item;
}

void CUserDlg::FillTree(int selectTop, int selectChild)
{
    // Clearing the tree changes the current item. With `m_loading` set, the `RefreshControls` that
    // change triggers returns at once, and `RefreshControls` runs a single time at the end
    // instead.
    m_loading = true;
    m_tree->clear();
    // The wanted record is found in the working copy before the tree is rebuilt. The tree items
    // carry the same `CScUser` pointers, so plain pointer comparison finds its new item.
    const CScUser* wanted = m_groups.Item(selectTop, selectChild);
    QTreeWidgetItem* selected = nullptr;
    for (const auto& top : m_groups.TopLevel()) {
        QTreeWidgetItem* item = AddItem(top.user.get());
        if (top.user.get() == wanted) selected = item;
        for (const auto& child : top.children) {
            QTreeWidgetItem* member = AddItem(child.user.get());
            if (child.user.get() == wanted) selected = member;
        }
        item->setExpanded(true);
    }
    m_loading = false;
    // If the wanted record is not found, no item is made current, and the fields show empty.
    if (selected) m_tree->setCurrentItem(selected);
    RefreshControls();
}

// Returns false when there is no current item or its user is not in the working copy. `child` is
// -1 for a top-level item.
bool CUserDlg::Selected(int& top, int& child) const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item && m_groups.Locate(CDragDropTree::UserOf(item), top, child);
}

void CUserDlg::SelectItem(int top, int child)
{
    FillTree(top, child);
}

void CUserDlg::RefreshControls()
{
    // Setting the value, text and selection below raises signals of their own. The guard keeps
    // their handlers from writing those values back into the working copy.
    if (m_loading) return;
    m_loading = true;
    int top = -1, child = -1;
    const bool any = Selected(top, child);
    // The fields show the record `GroupOf(top)` returns, also when a member is selected. They are
    // editable only when the selection is itself an editable top-level group.
    const CScUser* item = any ? m_groups.Item(top, child) : nullptr;
    const CScUser* group = any ? m_groups.GroupOf(top) : nullptr;
    const bool editable = item && child < 0 && UserGroups::IsEditableGroup(*item);
    m_deleteGroup->setEnabled(item && child < 0 && m_groups.CanDelete(top));
    m_copyGroup->setEnabled(item && child < 0 && m_groups.CanCopy(top));
    m_name->setEnabled(editable);
    m_priority->setEnabled(editable);
    m_sourceBar->setEnabled(editable);
    m_destinationBar->setEnabled(editable);
    m_name->setText(group ? fw::ToQString(group->m_name) : QString());
    m_priority->setValue(group ? group->m_priority : 0);
    // A row is shown selected only when the vector reaches that row and holds a non-zero value
    // there. With no group, every row is cleared.
    auto showBars = [](QListWidget* list, const std::vector<uint8_t>* bars) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(bars && static_cast<size_t>(row) < bars->size() &&
                                         (*bars)[static_cast<size_t>(row)] != 0);
    };
    showBars(m_sourceBar, group ? &group->m_sourceBar : nullptr);
    showBars(m_destinationBar, group ? &group->m_destinationBar : nullptr);
    m_loading = false;
}

void CUserDlg::OnNameEdited(const QString& text)
{
    int top = -1, child = -1;
    // Only top-level records are renamed. The label is taken back from the working copy after
    // `Rename`, not from the typed text.
    if (m_loading || !Selected(top, child) || child >= 0) return;
    m_groups.Rename(top, fw::FromQString(text));
    QTreeWidgetItem* item = m_tree->currentItem();
    item->setText(0, fw::ToQString(m_groups.Item(top, -1)->m_name));
}

void CUserDlg::OnPriorityChanged(int value)
{
    int top = -1, child = -1;
    if (m_loading || !Selected(top, child)) return;
    // The value always goes to the top-level record at `top`. If the value kept differs from the
    // one asked for, the spin box is set to it under `m_loading`, so this handler does not run
    // again.
    const int stored = m_groups.SetPriority(top, -1, value);
    if (stored != value) {
        m_loading = true;
        m_priority->setValue(stored);
        m_loading = false;
    }
}

void CUserDlg::OnBarringChanged(bool sources)
{
    int top = -1, child = -1;
    if (m_loading || !Selected(top, child) || child >= 0) return;
    CScUser* group = m_groups.Item(top, -1);
    // Built-in groups keep their barring as stored.
    if (UserGroups::IsBuiltIn(*group)) return;
    QListWidget* list = sources ? m_sourceBar : m_destinationBar;
    auto& bars = sources ? group->m_sourceBar : group->m_destinationBar;
    const int limit = sources ? CScUser::kBarSize : CScUser::kStoredDestinationBars;
    // The vector is cleared and rebuilt from the whole selection. Rows past `limit` or past the
    // vector's end are ignored. For example, with rows 0 and 2 selected the vector becomes 1, 0,
    // 1, 0, and so on.
    std::fill(bars.begin(), bars.end(), 0);
    for (int row = 0; row < list->count() && row < limit && static_cast<size_t>(row) < bars.size(); ++row)
        if (list->item(row)->isSelected()) bars[static_cast<size_t>(row)] = 1;
}

void CUserDlg::OnNewGroup()
{
    // A negative result from `NewGroup` leaves the tree as it is.
    const int at = m_groups.NewGroup();
    if (at >= 0) FillTree(at, -1);
}

void CUserDlg::OnCopyGroup()
{
    int top = -1, child = -1;
    if (!Selected(top, child) || child >= 0) return;
    const int at = m_groups.CopyGroup(top);
    if (at >= 0) FillTree(at, -1);
}

void CUserDlg::OnDeleteGroup()
{
    int top = -1, child = -1;
    if (!Selected(top, child) || child >= 0) return;
    // Selects the same position, or the last top-level item if the deleted one was last. For
    // example, deleting item 4 of 5 leaves 4 items, so min(4, 3) selects item 3.
    if (m_groups.DeleteGroup(top)) FillTree(std::min<int>(top, static_cast<int>(m_groups.TopLevel().size()) - 1), -1);
}

void CUserDlg::OnUserRefiled(CScUser* user, CScUser* group, const std::string& previousGroup)
{
    // The tree has filed the record under the group; the working copy follows, and the tree is drawn again from
    // it so that the user stands in name order and is selected.
    int fromTop = -1, fromChild = -1, toTop = -1, groupChild = -1;
    // The move counts as known only when both records are in the working copy and the target is a
    // top-level record.
    const bool known =
        m_groups.Locate(user, fromTop, fromChild) && m_groups.Locate(group, toTop, groupChild) && groupChild < 0;
    // A successful `DropUser` has already redrawn the tree.
    if (known && DropUser(fromTop, fromChild, toTop)) return;
    // Refused here: the record keeps its group.
    user->m_group = previousGroup;
    // Redrawing from the working copy also takes back the tree's own filing of the user under the
    // new group.
    FillTree(fromTop, fromChild);
}

bool CUserDlg::DropUser(int fromTop, int fromChild, int toTop)
{
    // The target's name is read before the move, and the group is found again by that name
    // afterwards. The code does not rely on `toTop` after `MoveUser`.
    const std::string groupName = m_groups.Item(toTop, -1) ? m_groups.Item(toTop, -1)->m_name : std::string();
    int child = -1;
    // On success, `child` holds the moved user's position within the target group. It is used to
    // select that user in the redrawn tree.
    if (!m_groups.MoveUser(fromTop, fromChild, toTop, &child)) return false;
    for (size_t t = 0; t < m_groups.TopLevel().size(); ++t)
        if (m_groups.TopLevel()[t].user->m_name == groupName) FillTree(static_cast<int>(t), child);
    return true;
}

void CUserDlg::accept()
{
    m_groups.Store(m_doc);
    QDialog::accept();
}

// Escape is swallowed, so the dialog closes only through its buttons.
void CUserDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // Escape does not close this dialog
        return;
    }
    QDialog::keyPressEvent(event);
}

// The result of `exec` is not used. Changes reach the document only through `accept`.
void RunControllerUsers(CDaventorDoc& doc, QWidget* parent)
{
    CUserDlg dialog(doc, parent);
    dialog.exec();
}

} // namespace controller

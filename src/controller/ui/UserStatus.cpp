/*
 * A live view of which users hold routes on the connected controller. `Open` sends ".$USERS\r"
 * over a `CScInterface` and needs an acknowledgement before it goes on. `FullRead` then fills a
 * `UserStatusTable` destination by destination, and `BuildTree` lays the routes out under Sources,
 * Destinations and Users. Tree items carry their route in item data roles. The current item's
 * routes, together with the chosen source or destination combo, give the request lists shown on
 * the right and sent by the two buttons. A 50 ms timer reads reply lines, and each line that names
 * a changed destination triggers a requery and an entry in the updates list.
 */
#include "controller/ui/UserStatus.h"

#include "controller/ui/ControllerUserDialogs.h"
#include "framework/Prompt.h"
#include "framework/ui/QtText.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "model/ui/DocumentControls.h"
#include "util/ui/ScreenFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <map>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace controller {

namespace {

// Item data roles, all kept on column 0. `kKindRole` is 0 for items on the source side, 1 for the
// destination side, and -1 for headings and per-user nodes. `RefreshSelection` uses it to enable
// the actions.
enum Role
{
    kKindRole = Qt::UserRole,
    kHasRouteRole,
    kDestinationRole,
    kSourceRole,
    kMaskRole,
    kUserRole
};

// Every item starts with `kHasRouteRole` false, so `SelectedRoutes` skips it unless `SetRoute`
// marks it later.
QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const std::string& text, int kind)
{
    auto* item = new QTreeWidgetItem(parent, QStringList(fw::ToQString(text)));
    item->setData(0, kKindRole, kind);
    item->setData(0, kHasRouteRole, false);
    return item;
}

void SetRoute(QTreeWidgetItem* item, const CPack& pack)
{
    item->setData(0, kHasRouteRole, true);
    item->setData(0, kDestinationRole, pack.destination);
    item->setData(0, kSourceRole, pack.source);
    item->setData(0, kMaskRole, pack.levelMask);
    item->setData(0, kUserRole, pack.user);
}

// Returns the first child with the same label, or creates one. Repeated calls therefore gather
// routes under one node. `kind` is used only when a child is created.
QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const std::string& text, int kind)
{
    const QString label = fw::ToQString(text);
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == label) return parent->child(i);
    return AddItem(parent, text, kind);
}

// Visits the item itself first, then its descendants in order.
void ForEachBelow(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& action)
{
    action(item);
    for (int i = 0; i < item->childCount(); ++i)
        ForEachBelow(item->child(i), action);
}

} // namespace

CUserStatus::CUserStatus(CDaventorDoc& doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_table(static_cast<int>(doc.Destinations().size()))
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("User Status"));
    m_timer = new QTimer(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("statusTree"));
    m_tree->setHeaderHidden(true);
    m_sourceCombo = new CMultiCombo(&m_doc, this);
    m_sourceCombo->setObjectName(QStringLiteral("sourceCombo"));
    m_destinationCombo = new CMultiCombo(&m_doc, this);
    m_destinationCombo->setObjectName(QStringLiteral("destinationCombo"));
    m_setToSource = new QPushButton(QStringLiteral("Set To Source"), this);
    m_setToSource->setObjectName(QStringLiteral("setToSourceButton"));
    m_copyFromDestination = new QPushButton(QStringLiteral("Copy From Dest."), this);
    m_copyFromDestination->setObjectName(QStringLiteral("copyFromDestButton"));
    m_setRoutes = new QListWidget(this);
    m_setRoutes->setObjectName(QStringLiteral("setRoutesList"));
    m_routeUpdates = new QListWidget(this);
    m_routeUpdates->setObjectName(QStringLiteral("routeUpdatesList"));
    auto* expand = new QPushButton(QStringLiteral("+"), this);
    expand->setObjectName(QStringLiteral("expandButton"));
    auto* collapse = new QPushButton(QStringLiteral("-"), this);
    collapse->setObjectName(QStringLiteral("collapseButton"));
    m_showGroups = new QCheckBox(QStringLiteral("Show as User Groups"), this);
    m_showGroups->setObjectName(QStringLiteral("showGroupsCheck"));
    auto* update = new QPushButton(QStringLiteral("Update"), this);
    update->setObjectName(QStringLiteral("updateButton"));
    // Only OK is offered, since nothing in this dialog edits the document.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);

    auto* side = new QGridLayout;
    side->addWidget(m_sourceCombo, 0, 0);
    side->addWidget(m_setToSource, 0, 1);
    side->addWidget(m_destinationCombo, 1, 0);
    side->addWidget(m_copyFromDestination, 1, 1);
    side->addWidget(m_setRoutes, 2, 0, 1, 2);
    side->addWidget(m_routeUpdates, 3, 0, 1, 2);
    auto* treeButtons = new QHBoxLayout;
    treeButtons->addWidget(expand);
    treeButtons->addWidget(collapse);
    treeButtons->addWidget(m_showGroups);
    treeButtons->addWidget(update);
    auto* left = new QVBoxLayout;
    left->addWidget(m_tree);
    left->addLayout(treeButtons);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &CUserStatus::accept);
    connect(m_timer, &QTimer::timeout, this, &CUserStatus::OnTimer);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CUserStatus::RefreshSelection);
    connect(m_sourceCombo, &QComboBox::activated, this, &CUserStatus::RefreshSelection);
    connect(m_destinationCombo, &QComboBox::activated, this, &CUserStatus::RefreshSelection);
    connect(m_setToSource, &QPushButton::clicked, this, &CUserStatus::OnSetToSource);
    connect(m_copyFromDestination, &QPushButton::clicked, this, &CUserStatus::OnCopyFromDestination);
    connect(update, &QPushButton::clicked, this, &CUserStatus::OnUpdate);
    connect(m_showGroups, &QCheckBox::clicked, this, &CUserStatus::BuildTree);
    connect(expand, &QPushButton::clicked, this, &CUserStatus::OnExpand);
    connect(collapse, &QPushButton::clicked, this, &CUserStatus::OnCollapse);
}

// Stops the timer and closes the port if a link was opened, including one kept after `Open` failed
// on the acknowledgement.
CUserStatus::~CUserStatus()
{
    m_timer->stop();
    if (m_link) m_link->ClosePort();
}

bool CUserStatus::Open()
{
    auto link = std::make_unique<CScInterface>();
    // If the connection fails, `Open` returns false and `RunLiveUserStatus` never shows the
    // dialog.
    if (!link->ConnectFromProfile(true)) return false;
    return Open(std::move(link));
}

bool CUserStatus::Open(std::unique_ptr<CScInterface> link)
{
    // The names shown are those of the users as the controller has them; the document's own stay as they are.
    m_users = m_doc.RefreshedDefaultUsers();
    m_link = std::move(link);
    m_link->FlushInput();
    m_link->SendString(".$USERS\r");
    // Without an acknowledgement, the user is warned and `Open` returns false.
    if (!ReadAcknowledge(*m_link, 100)) {
        fw::MessageBox("The connected hardware does not support users.", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    m_destinationCombo->SetContent(CMultiCombo::kDestinations, false);
    m_sourceCombo->SetContent(CMultiCombo::kSources, false);
    FullRead();
    BuildTree();
    m_timer->start(50);
    return true;
}

void CUserStatus::FullRead()
{
    // The table is cleared even when there is no link or the poll fails. The tree then shows only
    // its headings.
    m_table.Clear();
    if (m_link && m_link->PollController()) {
        const int count = m_table.DestinationCount();
        IScProgress& progress = m_link->GetProgress();
        progress.SetCaptionString("Getting User Status...");
        progress.SetDetailString("Please Wait.");
        progress.SetProgressPos(0);
        progress.EnableAbort(true);
        // The progress window appears only for more than 30 destinations. Destinations are read as
        // 1..count. For example, with 50 destinations the bar stands at 20 after the tenth. The
        // first failed read or an abort ends the loop, keeping what was read so far.
        if (count > 30) progress.Show();
        for (int destination = 1; destination <= count; ++destination) {
            if (!m_table.ReadDestination(*m_link, destination) || progress.IsAborted()) break;
            progress.SetProgressPos(destination * 100 / count);
        }
        progress.EnableAbort(false);
        progress.Hide();
    }
    m_table.RebuildTables();
}

std::string CUserStatus::UserName(int id, bool& found) const
{
    const CScUser* user = FindScUserById(m_users, id, 255);
    // With Show as User Groups checked, a user whose group resolves is shown by the group's name.
    // `ChildNamed` then gathers that group's routes under one node.
    if (user && m_showGroups->isChecked() && !user->m_group.empty())
        if (const CScUser* group = FindScUserByName(m_users, user->m_group)) user = group;
    found = user != nullptr;
    return user ? user->m_name : std::string();
}

void CUserStatus::BuildTree()
{
    m_tree->clear();
    auto* sources = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Sources")));
    auto* destinations = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Destinations")));
    auto* users = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Users")));
    for (auto* heading : {sources, destinations, users}) {
        heading->setData(0, kKindRole, -1);
        heading->setData(0, kHasRouteRole, false);
    }
    // An index outside the list gives an empty name.
    auto name = [](const auto& list, int index) -> std::string {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)]->m_name
                                                                   : std::string();
    };
    // Shows the name of the route's other end followed by `LevelLetters(mask)` in brackets.
    auto routeText = [](const std::string& other, uint32_t mask) { return other + " (" + LevelLetters(mask) + ")"; };
    // Sources are limited to the smaller of the document's count and `kSources`.
    const int sourceCount = std::min<int>(static_cast<int>(m_doc.Sources().size()), UserStatusTable::kSources);
    for (int s = 0; s < sourceCount; ++s) {
        const auto& records = m_table.BySource(s);
        if (records.empty()) continue;
        const std::string sourceName = name(m_doc.Sources(), s);
        QTreeWidgetItem* sourceItem = AddItem(sources, sourceName, 0);
        for (const CPack& pack : records) {
            bool found = false;
            const std::string user = UserName(pack.user, found);
            // The first record whose user is not found ends this source's list, and its later
            // records are not shown.
            if (!found) break;
            const std::string text = routeText(name(m_doc.Destinations(), pack.destination), pack.levelMask);
            // Each route appears twice: under source then user, and under Users then user,
            // Sources, source. Both items carry the route data.
            SetRoute(AddItem(ChildNamed(sourceItem, user, 0), text, 0), pack);
            QTreeWidgetItem* byUser = ChildNamed(ChildNamed(ChildNamed(users, user, -1), "Sources", 0), sourceName, 0);
            SetRoute(AddItem(byUser, text, 0), pack);
        }
    }
    // Destinations are walked from index 0 and named from the document by that index.
    for (int d = 0; d < m_table.DestinationCount(); ++d) {
        const auto& records = m_table.ByDestination(d);
        if (records.empty()) continue;
        const std::string destinationName = name(m_doc.Destinations(), d);
        QTreeWidgetItem* destinationItem = AddItem(destinations, destinationName, 1);
        for (const CPack& pack : records) {
            bool found = false;
            const std::string user = UserName(pack.user, found);
            if (!found) break;
            const std::string text = routeText(name(m_doc.Sources(), pack.source), pack.levelMask);
            SetRoute(AddItem(ChildNamed(destinationItem, user, 1), text, 1), pack);
            QTreeWidgetItem* byUser =
                ChildNamed(ChildNamed(ChildNamed(users, user, -1), "Destinations", 1), destinationName, 1);
            SetRoute(AddItem(byUser, text, 1), pack);
        }
    }
    RefreshSelection();
}

// Collects the routes of the current item and all its descendants. A source, destination or user
// node therefore yields every route below it.
std::vector<CPack> CUserStatus::SelectedRoutes() const
{
    std::vector<CPack> routes;
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return routes;
    ForEachBelow(item, [&](QTreeWidgetItem* i) {
        if (!i->data(0, kHasRouteRole).toBool()) return;
        routes.push_back(CPack{i->data(0, kSourceRole).toInt(), i->data(0, kDestinationRole).toInt(),
                               i->data(0, kUserRole).toInt(), i->data(0, kMaskRole).toUInt(), 0});
    });
    return routes;
}

std::vector<CBitmapRoute> CUserStatus::SetToSourceRequests() const
{
    // The combos carry 1-based numbers; the route tables count from 0.
    if (m_sourceCombo->currentIndex() < 0) return {};
    // For example, combo data 5 stands for source 4.
    return UserStatusTable::SetToSource(SelectedRoutes(), m_sourceCombo->currentData().toInt() - 1);
}

std::vector<CBitmapRoute> CUserStatus::CopyFromDestinationRequests() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    // Copying applies only when the current item is on the destination side (kind 1) and a
    // destination is chosen.
    if (!item || item->data(0, kKindRole).toInt() != 1 || m_destinationCombo->currentIndex() < 0) return {};
    return m_table.CopyFromDestination(SelectedRoutes(), m_destinationCombo->currentData().toInt() - 1);
}

void CUserStatus::RefreshSelection()
{
    m_setRoutes->clear();
    const QTreeWidgetItem* item = m_tree->currentItem();
    // No item, a heading or a per-user node gives kind -1. That disables both actions and leaves
    // the request list empty.
    const int kind = item ? item->data(0, kKindRole).toInt() : -1;
    m_sourceCombo->setEnabled(kind >= 0);
    m_setToSource->setEnabled(kind >= 0);
    m_destinationCombo->setEnabled(kind == 1);
    m_copyFromDestination->setEnabled(kind == 1);
    if (kind < 0) return;
    // Items on the source side are labelled "Reassign Source", and items on the destination side
    // "Assign Source".
    m_setRoutes->addItem(kind == 0 ? QStringLiteral("Reassign Source >") : QStringLiteral("Assign Source >"));
    for (const auto& request : SetToSourceRequests())
        m_setRoutes->addItem(fw::ToQString(FormatRequest(request)));
    if (kind == 1) {
        m_setRoutes->addItem(QString());
        m_setRoutes->addItem(QStringLiteral("Copy Destination >"));
        for (const auto& request : CopyFromDestinationRequests())
            m_setRoutes->addItem(fw::ToQString(FormatRequest(request)));
    }
}

void CUserStatus::OnSetToSource()
{
    // The requests are worked out again at the click, from the same selection and combo that gave
    // the preview.
    if (m_link) UserStatusTable::SendRequests(*m_link, SetToSourceRequests());
}

void CUserStatus::OnCopyFromDestination()
{
    if (m_link) UserStatusTable::SendRequests(*m_link, CopyFromDestinationRequests());
}

void CUserStatus::OnUpdate()
{
    m_routeUpdates->clear();
    // A full read replaces everything, so earlier update notices are cleared first.
    FullRead();
    BuildTree();
}

void CUserStatus::HandleLine(const std::string& line)
{
    // `changedDestination` counts from 1. A notice is listed only when it also falls within the
    // document's destinations, which are named by index minus one.
    const auto result = m_table.ParseReply(line);
    // A notice for a destination the table has no room for asks for nothing.
    if (result.changedDestination <= 0 || result.changedDestination > m_table.DestinationCount() || !m_link) return;
    UserStatusTable::Requery(*m_link, result.changedDestination);
    if (result.changedDestination <= static_cast<int>(m_doc.Destinations().size()))
        m_routeUpdates->addItem(
            QStringLiteral("Update: ") +
            fw::ToQString(m_doc.Destinations()[static_cast<size_t>(result.changedDestination - 1)]->m_name));
}

void CUserStatus::OnTimer()
{
    if (!m_link) return;
    // The loop stops at 200 lines or when `ReadReply` returns 0 or less.
    std::string line;
    // Everything already waiting is handled now; at most a bounded number per tick keeps the window responsive.
    for (int handled = 0; handled < 200 && m_link->ReadReply(line, 1) > 0; ++handled)
        HandleLine(line);
}

void CUserStatus::OnExpand()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) {
        m_tree->expandAll();
        return;
    }
    // Opens the whole subtree of the current item and scrolls it to the top of the view.
    ForEachBelow(item, [](QTreeWidgetItem* i) { i->setExpanded(true); });
    m_tree->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void CUserStatus::OnCollapse()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) {
        m_tree->collapseAll();
        return;
    }
    // If the current item is already collapsed, its parent's subtree is collapsed instead. For
    // example, with a route leaf selected, the node above the leaf closes.
    if (!item->isExpanded() && item->parent()) item = item->parent();
    ForEachBelow(item, [](QTreeWidgetItem* i) { i->setExpanded(false); });
}

void RunLiveUserStatus(CDaventorDoc& doc, QWidget* parent)
{
    CUserStatus dialog(doc, parent);
    // The dialog is shown only if `Open` connected and the controller acknowledged.
    if (dialog.Open()) dialog.exec();
}

} // namespace controller

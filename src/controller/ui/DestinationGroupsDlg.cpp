/*
 * Edits destination groups over a list of destinations given by the caller. The edits go to a
 * DestinationGroups model that is read from each destination's m_controllerDefinition and written
 * back only on OK, so Cancel discards everything. Destinations are identified by their index in
 * that list: ungrouped items carry the index in their UserRole, while group rows and member rows
 * match m_groups.Groups() and m_shownMembers by position. FillLists rebuilds the ungrouped and
 * group lists and then calls ShowMembers and Refresh. Refresh only updates the status text, the
 * idle-source combo and which buttons are enabled.
 */
#include "controller/ui/DestinationGroupsDlg.h"

#include "controller/ui/ControllerUserDialogs.h"
#include "framework/ui/DialogButtons.h"
#include "framework/ui/QtText.h"
#include "framework/ui/WidgetMakers.h"
#include "model/DaventorDoc.h"
#include "util/ui/ScreenFit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace controller {

CDestinationGroups::CDestinationGroups(CDaventorDoc& doc, const std::vector<CDestination*>& destinations,
                                       QWidget* parent)
    : QDialog(parent), m_destinations(destinations)
{
    FitToScreen(this);
    setWindowTitle(QStringLiteral("Destination Groups"));
    m_ungrouped = fw::MakeList(this, "destinationsList");
    m_groupList = fw::MakeList(this, "groupsList");
    m_members = fw::MakeList(this, "membersList");
    m_make = fw::MakeButton(this, "makeGroupButton", ">>");
    m_dissolve = fw::MakeButton(this, "dissolveGroupButton", "<<");
    m_add = fw::MakeButton(this, "addMemberButton", ">>");
    m_remove = fw::MakeButton(this, "removeMemberButton", "<<");
    m_up = fw::MakeButton(this, "upButton", "Up");
    m_down = fw::MakeButton(this, "downButton", "Down");
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusText"));
    m_idleSource = new QComboBox(this);
    m_idleSource->setObjectName(QStringLiteral("idleSourceCombo"));
    // Each combo item carries its source's index in doc.Sources(). SetIdleSource receives that
    // index, and Refresh finds it again with findData.
    for (size_t i = 0; i < doc.Sources().size(); ++i)
        m_idleSource->addItem(fw::ToQString(doc.Sources()[i]->m_name), static_cast<int>(i));
    auto* buttons = fw::OkCancelButtons(this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Destinations"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Groups"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Grouped under:"), this), 0, 4);
    grid->addWidget(m_ungrouped, 1, 0, 4, 1);
    grid->addWidget(m_make, 1, 1);
    grid->addWidget(m_dissolve, 2, 1);
    grid->addWidget(m_groupList, 1, 2, 4, 1);
    grid->addWidget(m_add, 1, 3);
    grid->addWidget(m_remove, 2, 3);
    grid->addWidget(m_members, 1, 4, 4, 1);
    grid->addWidget(m_up, 1, 5);
    grid->addWidget(m_down, 2, 5);
    grid->addWidget(new QLabel(QStringLiteral("Idle Source"), this), 5, 2);
    grid->addWidget(m_idleSource, 5, 3, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    connect(m_make, &QPushButton::clicked, this, &CDestinationGroups::OnMakeGroup);
    connect(m_dissolve, &QPushButton::clicked, this, &CDestinationGroups::OnDissolveGroup);
    connect(m_add, &QPushButton::clicked, this, &CDestinationGroups::OnAddMember);
    connect(m_remove, &QPushButton::clicked, this, &CDestinationGroups::OnRemoveMember);
    connect(m_up, &QPushButton::clicked, this, &CDestinationGroups::OnUp);
    connect(m_down, &QPushButton::clicked, this, &CDestinationGroups::OnDown);
    connect(m_ungrouped, &QListWidget::currentRowChanged, this, &CDestinationGroups::Refresh);
    connect(m_members, &QListWidget::currentRowChanged, this, &CDestinationGroups::Refresh);
    // A group change rebuilds the member list before Refresh, so the buttons reflect the new
    // group's members.
    connect(m_groupList, &QListWidget::currentRowChanged, this, [this] {
        ShowMembers();
        Refresh();
    });
    // activated fires only on a user's choice, not on the setCurrentIndex calls in Refresh, so
    // showing a group never writes its idle source back.
    connect(m_idleSource, &QComboBox::activated, this, [this](int index) {
        m_groups.SetIdleSource(m_groupList->currentRow(), m_idleSource->itemData(index).toInt());
    });

    // The links are collected in m_destinations order, so destination index i in the model means
    // m_destinations[i].
    std::vector<std::string> links;
    for (const CDestination* destination : m_destinations)
        links.push_back(destination->m_controllerDefinition);
    m_groups.Read(links, static_cast<int>(doc.Sources().size()));
    // Starts on the first group, or on none when there are no groups.
    FillLists(m_groups.Groups().empty() ? -1 : 0);
    m_ungrouped->setCurrentRow(m_ungrouped->count() > 0 ? 0 : -1);
}

// An index outside the list gives an empty name, so the lists show a blank line instead of reading
// past the end.
std::string CDestinationGroups::Name(int destination) const
{
    if (destination >= 0 && destination < static_cast<int>(m_destinations.size()))
        return m_destinations[static_cast<size_t>(destination)]->m_name;
    return {};
}

void CDestinationGroups::FillLists(int group)
{
    // Signals are blocked while the lists are cleared and refilled, so currentRowChanged cannot
    // run Refresh or ShowMembers on a half-built list. Both run once at the end, and ShowMembers
    // blocks m_members itself.
    const QSignalBlocker blockA(m_ungrouped), blockB(m_groupList);
    const int ungroupedRow = m_ungrouped->currentRow();
    m_ungrouped->clear();
    for (int destination : m_groups.Ungrouped()) {
        auto* item = new QListWidgetItem(fw::ToQString(Name(destination)), m_ungrouped);
        item->setData(Qt::UserRole, destination);
    }
    // Keeps the earlier ungrouped row where possible. For example, row 3 with three items left
    // becomes row 2, and with no items left count - 1 gives -1, so nothing is selected.
    m_ungrouped->setCurrentRow(std::min(ungroupedRow, m_ungrouped->count() - 1));
    m_groupList->clear();
    for (const auto& g : m_groups.Groups())
        m_groupList->addItem(fw::ToQString(Name(g.head)));
    m_groupList->setCurrentRow(group);
    ShowMembers();
    Refresh();
}

void CDestinationGroups::ShowMembers()
{
    const QSignalBlocker block(m_members);
    m_members->clear();
    const int group = m_groupList->currentRow();
    m_shownMembers.clear();
    if (group >= 0 && group < static_cast<int>(m_groups.Groups().size()))
        m_shownMembers = m_groups.Groups()[static_cast<size_t>(group)].members;
    for (int member : m_shownMembers)
        m_members->addItem(fw::ToQString(Name(member)));
    m_members->setCurrentRow(m_members->count() > 0 ? 0 : -1);
}

void CDestinationGroups::Refresh()
{
    const int group = m_groupList->currentRow();
    const int member = m_members->currentRow();
    const bool hasGroup = group >= 0 && group < static_cast<int>(m_groups.Groups().size());
    if (!hasGroup) {
        m_status->setText(QStringLiteral("No Group Selected"));
    } else {
        const auto& g = m_groups.Groups()[static_cast<size_t>(group)];
        const int count = static_cast<int>(g.members.size());
        QString text = QStringLiteral("Group ") + fw::ToQString(Name(g.head)) + QStringLiteral("  :  ");
        if (count == 0)
            text += QStringLiteral("empty");
        else
            text += QString::number(count) + QStringLiteral(" member") + (count > 1 ? QStringLiteral("s") : QString()) +
                    (count >= DestinationGroups::kMaxMembers ? QStringLiteral(" (max)") : QString());
        m_status->setText(text);
        // findData gives -1 when no combo item carries the group's idle source, which leaves the
        // combo showing nothing.
        const int at = m_idleSource->findData(g.idleSource);
        m_idleSource->setCurrentIndex(at);
    }
    const bool hasDestination = m_ungrouped->currentRow() >= 0;
    m_make->setEnabled(hasDestination);
    m_add->setEnabled(hasDestination && hasGroup);
    m_dissolve->setEnabled(hasGroup);
    m_remove->setEnabled(member >= 0);
    m_up->setEnabled(member > 0);
    // Down needs a row below the selected one: with three members, rows 0 and 1 enable it and row
    // 2 does not.
    m_down->setEnabled(member >= 0 && m_members->count() >= 2 && member < m_members->count() - 1);
    m_idleSource->setEnabled(hasGroup);
    if (!hasGroup) m_idleSource->setCurrentIndex(-1);
}

void CDestinationGroups::OnMakeGroup()
{
    QListWidgetItem* item = m_ungrouped->currentItem();
    // MakeGroup receives the destination index stored in the item, not its row. On success the
    // last group in the rebuilt list is selected.
    if (item && m_groups.MakeGroup(item->data(Qt::UserRole).toInt()))
        FillLists(static_cast<int>(m_groups.Groups().size()) - 1);
}

void CDestinationGroups::OnDissolveGroup()
{
    const int group = m_groupList->currentRow();
    // After a dissolve the selection stays on the same row, or moves to the new last group. With
    // no groups left it becomes -1.
    if (m_groups.Dissolve(group)) FillLists(std::min(group, static_cast<int>(m_groups.Groups().size()) - 1));
}

void CDestinationGroups::OnAddMember()
{
    QListWidgetItem* item = m_ungrouped->currentItem();
    const int group = m_groupList->currentRow();
    if (!item) return;
    const int destination = item->data(Qt::UserRole).toInt();
    // When AddMember refuses, the lists are left exactly as they were.
    if (!m_groups.AddMember(group, destination)) return;
    // Stored last, shown below the selected member until the group is shown again.
    const int below = m_members->currentRow() + 1;
    const int ungroupedRow = m_ungrouped->currentRow();
    // The item is removed directly, not through FillLists, so the member list keeps its shown
    // order.
    delete m_ungrouped->takeItem(ungroupedRow);
    m_ungrouped->setCurrentRow(std::min(ungroupedRow, m_ungrouped->count() - 1));
    // With no member selected, below is 0 and the new member goes to the end. For example, with
    // row 1 of 3 selected it is inserted at row 2.
    const int at = below > 0 ? below : m_members->count();
    m_shownMembers.insert(m_shownMembers.begin() + at, destination);
    // The block stops currentRowChanged from running Refresh during the insert; Refresh runs once
    // at the end.
    const QSignalBlocker block(m_members);
    m_members->insertItem(at, fw::ToQString(Name(destination)));
    m_members->setCurrentRow(at);
    Refresh();
}

void CDestinationGroups::OnRemoveMember()
{
    const int group = m_groupList->currentRow();
    const int row = m_members->currentRow();
    if (group < 0 || row < 0 || row >= static_cast<int>(m_shownMembers.size())) return;
    const auto& members = m_groups.Groups()[static_cast<size_t>(group)].members;
    // The shown row may differ from the stored position, so the member is found by its destination
    // index, and RemoveMember gets its stored position.
    const auto it = std::find(members.begin(), members.end(), m_shownMembers[static_cast<size_t>(row)]);
    if (it == members.end() || !m_groups.RemoveMember(group, static_cast<int>(it - members.begin()))) return;
    // FillLists rebuilds from the model, which also resets the shown order to the stored order.
    // The selection then stays on the same row, or on the last row.
    FillLists(group);
    m_members->setCurrentRow(std::min(row, m_members->count() - 1));
}

void CDestinationGroups::Move(int step)
{
    const int group = m_groupList->currentRow();
    const int row = m_members->currentRow();
    const int other = row + step;
    if (group < 0 || row < 0 || other < 0 || other >= static_cast<int>(m_shownMembers.size())) return;
    const auto& members = m_groups.Groups()[static_cast<size_t>(group)].members;
    // Only where the shown order and the stored order agree.
    if (static_cast<size_t>(std::max(row, other)) >= members.size() ||
        members[static_cast<size_t>(row)] != m_shownMembers[static_cast<size_t>(row)] ||
        members[static_cast<size_t>(other)] != m_shownMembers[static_cast<size_t>(other)])
        return;
    // The model and m_shownMembers are swapped together, so they still agree for the next move.
    m_groups.SwapMembers(group, row, other);
    std::swap(m_shownMembers[static_cast<size_t>(row)], m_shownMembers[static_cast<size_t>(other)]);
    const QSignalBlocker block(m_members);
    // takeItem followed by insertItem moves the same item, so its text is not rebuilt.
    QListWidgetItem* item = m_members->takeItem(row);
    m_members->insertItem(other, item);
    m_members->setCurrentRow(other);
    Refresh();
}

void CDestinationGroups::OnUp()
{
    Move(-1);
}
void CDestinationGroups::OnDown()
{
    Move(1);
}

void CDestinationGroups::accept()
{
    // Each destination i receives links[i], so Write's result is indexed like m_destinations.
    const auto links = m_groups.Write(static_cast<int>(m_destinations.size()));
    for (size_t i = 0; i < m_destinations.size(); ++i)
        m_destinations[i]->m_controllerDefinition = links[i];
    QDialog::accept();
}

bool RunDestinationGroups(CDaventorDoc& doc, const std::vector<CDestination*>& destinations, QWidget* parent)
{
    // The destinations' definitions change only when the dialog ends with OK.
    CDestinationGroups dialog(doc, destinations, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace controller

#pragma once
// "Destination Groups": groups of destinations, each headed by one destination, with members and an idle source.

#include "controller/DestinationGroups.h"

#include <QDialog>

#include <vector>

namespace model {
class CDaventorDoc;
class CDestination;
} // namespace model
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace controller {

class CDestinationGroups : public QDialog
{
    Q_OBJECT
public:
    CDestinationGroups(model::CDaventorDoc& doc, const std::vector<model::CDestination*>& destinations,
                       QWidget* parent = nullptr);

    void accept() override;
    const DestinationGroups& Groups() const { return m_groups; }

public slots:
    void OnMakeGroup();
    void OnDissolveGroup();
    void OnAddMember();
    void OnRemoveMember();
    void OnUp();
    void OnDown();

private:
    void FillLists(int group);
    void ShowMembers();
    void Refresh();
    void Move(int step);
    std::string Name(int destination) const;

    std::vector<model::CDestination*> m_destinations;
    DestinationGroups m_groups;
    std::vector<int> m_shownMembers; // the member list as shown; a member added lands below the selected one
    QListWidget* m_ungrouped;
    QListWidget* m_groupList;
    QListWidget* m_members;
    QPushButton* m_make;
    QPushButton* m_dissolve;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_up;
    QPushButton* m_down;
    QLabel* m_status;
    QComboBox* m_idleSource;
};

} // namespace controller

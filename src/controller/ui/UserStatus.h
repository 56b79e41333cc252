#pragma once
// "User Status": which user made each route on the running controller, by source, by destination and by user,
// kept up to date from the controller's route change notices, with re-routing of a selection of routes.

#include "controller/UserStatusTable.h"
#include "model/ControllerRecords.h"

#include <QDialog>

#include <memory>

namespace model {
class CDaventorDoc;
class CMultiCombo;
} // namespace model
namespace links {
class CScInterface;
}
class QCheckBox;
class QListWidget;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace controller {

class CUserStatus : public QDialog
{
    Q_OBJECT
public:
    CUserStatus(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ~CUserStatus() override;

    // Connects from the profile and checks that the controller knows users, then reads and shows the routes;
    // false when the window is not to be shown.
    bool Open();
    // Same, over a link that is already open (the window takes it over).
    bool Open(std::unique_ptr<links::CScInterface> link);

    UserStatusTable& Table() { return m_table; }
    void FullRead();
    void BuildTree();
    void OnTimer();
    // The requests of the selected item and everything below it.
    std::vector<CBitmapRoute> SetToSourceRequests() const;
    std::vector<CBitmapRoute> CopyFromDestinationRequests() const;

public slots:
    void OnSetToSource();
    void OnCopyFromDestination();
    void OnUpdate();
    void OnExpand();
    void OnCollapse();
    void RefreshSelection();

private:
    void HandleLine(const std::string& line);
    std::vector<CPack> SelectedRoutes() const;
    std::string UserName(int id, bool& found) const;

    model::CDaventorDoc& m_doc;
    model::ScUserList m_users; // the document's users with the built-in ones up to date
    std::unique_ptr<links::CScInterface> m_link;
    UserStatusTable m_table;
    QTimer* m_timer;
    QTreeWidget* m_tree;
    model::CMultiCombo* m_sourceCombo;
    model::CMultiCombo* m_destinationCombo;
    QPushButton* m_setToSource;
    QPushButton* m_copyFromDestination;
    QListWidget* m_setRoutes;
    QListWidget* m_routeUpdates;
    QCheckBox* m_showGroups;
};

} // namespace controller

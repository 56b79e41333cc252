#pragma once
// "Users": the controller's user groups, with their priority and barred sources and destinations. Users are
// moved between groups by dragging them in the tree.

#include "controller/UserGroups.h"

#include <QDialog>

namespace model {
class CDaventorDoc;
class CDragDropTree;
} // namespace model
class QListWidget;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidgetItem;

namespace controller {

class CUserDlg : public QDialog
{
    Q_OBJECT
public:
    CUserDlg(model::CDaventorDoc& doc, QWidget* parent = nullptr);

    void accept() override;
    UserGroups& Groups() { return m_groups; }
    // Selects the item (top, child); child -1 for a top-level item.
    void SelectItem(int top, int child);
    // What a drop of the item (top, child) onto the top-level item does to the working copy; the tree is
    // drawn again from it.
    bool DropUser(int fromTop, int fromChild, int toTop);

public slots:
    void OnNewGroup();
    void OnCopyGroup();
    void OnDeleteGroup();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillTree(int top, int child);
    QTreeWidgetItem* AddItem(model::CScUser* user);
    void OnUserRefiled(model::CScUser* user, model::CScUser* group, const std::string& previousGroup);
    void RefreshControls();
    void OnNameEdited(const QString& text);
    void OnPriorityChanged(int value);
    void OnBarringChanged(bool sources);
    bool Selected(int& top, int& child) const;

    model::CDaventorDoc& m_doc;
    UserGroups m_groups;
    bool m_loading = false;
    model::CDragDropTree* m_tree;
    QPushButton* m_newGroup;
    QPushButton* m_deleteGroup;
    QPushButton* m_copyGroup;
    QLineEdit* m_name;
    QSpinBox* m_priority;
    QListWidget* m_sourceBar;
    QListWidget* m_destinationBar;
};

} // namespace controller

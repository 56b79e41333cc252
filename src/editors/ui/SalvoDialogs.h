/*
 * Declares three modal dialogs. Each is a thin Qt view over an editor object from the core that
 * holds all the state. CSalvoDlg lists the salvos and opens a CSalvoEdit on one of them, while
 * CRouteBar edits the route bar table. Each handler reads widgets into its editor, calls one
 * editor operation and redraws from the editor. The Editor() accessors give direct access to those
 * editor objects.
 */
#pragma once
// "System Salvos", "Edit System Salvo" (with the live read from and test on the router) and "Route Bar Table".
// Each works on copies and writes back on OK; the windows only mirror the editors of the core.

#include "editors/RouteBarEditor.h"
#include "editors/Salvos.h"

#include <QDialog>
#include <array>
#include <memory>

namespace model {
class CDaventorDoc;
}
namespace util {
class CParsedEdit;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace editors {

class CSalvoEdit : public QDialog
{
    Q_OBJECT
public:
    // Edits `salvo` in place on OK; read Changed() afterwards.
    CSalvoEdit(model::CDaventorDoc& doc, model::CSalvo& salvo, QWidget* parent = nullptr);
    // CSalvoDlg::OnEdit reads this after an accepted exec and passes it to EditAccepted.
    bool Changed() const { return m_editor.Changed(); }
    SalvoEditor& Editor() { return m_editor; }

public slots:
    void OnSelectRow();
    void OnAdd();
    void OnInsert();
    void OnApply();
    void OnDelete();
    void OnReadStatus();
    void OnTestSalvo();
    void accept() override;

private:
    // Copies the source, destination, level and increment controls into the editor's choice
    // fields.
    void ReadControls();
    // Writes the editor's choice fields and Insert/Delete enable states to the controls.
    void ShowControls();
    // Brings the crosspoint rows, current row and count label in line with the editor.
    void RefreshList();

    SalvoEditor m_editor;
    // Set while the dialog writes its own list and controls; OnSelectRow returns early while it is
    // true.
    bool m_updating = false;
    QListWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    QComboBox* m_sources = nullptr;
    QComboBox* m_destinations = nullptr;
    // Multi-selection list of the levels in use, each item holding its level number as data.
    QListWidget* m_levels = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_delete = nullptr;
    QCheckBox* m_incrementSource = nullptr;
    QCheckBox* m_incrementDestination = nullptr;
    QCheckBox* m_trigger = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
};

class CSalvoDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CSalvoDlg(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    SalvoListEditor& Editor() { return m_editor; }

public slots:
    void OnNew();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnFireCheck();
    void OnFireEditDone();
    void accept() override;

private:
    // Rewrites rows from `from` to the end and drops or appends items to match the editor's row
    // count.
    void RefreshRows(int from);
    void ShowFire();
    void ReadFire();

    // Kept to build the CSalvoEdit dialogs for new and edited salvos.
    model::CDaventorDoc& m_doc;
    SalvoListEditor m_editor;
    // Guards OnFireEditDone against running again while it is already running.
    bool m_checking = false;
    QListWidget* m_list = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox* m_fireCheck = nullptr;
    // Digit-only edit for the salvo to fire; an empty field reads as -1.
    util::CParsedEdit* m_fireEdit = nullptr;
};

class CRouteBar : public QDialog
{
    Q_OBJECT
public:
    explicit CRouteBar(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    RouteBarEditor& Editor() { return m_editor; }

public slots:
    void OnSelectRow();
    void OnLevelChoice(int level, int entry);
    void OnFollowChoice(int entry);
    void OnFollowCheck(bool on);
    void OnPrevious();
    void OnNext();
    void OnAdd();
    void OnRemove();
    void OnActionChange();
    void OnSetTable();
    void accept() override;

private:
    void ShowControls();
    void RefreshList();

    RouteBarEditor m_editor;
    // Set during RefreshList and ShowControls; OnSelectRow returns early while it is true.
    bool m_updating = false;
    QListWidget* m_list = nullptr;
    QComboBox* m_follow = nullptr;
    QCheckBox* m_followCheck = nullptr;
    // Indexed by level 0 to 7. The constructor fills both arrays for every level, and only levels
    // in use are shown.
    std::array<QComboBox*, 8> m_levelCombos{};
    std::array<QLabel*, 8> m_levelLabels{};
    QLineEdit* m_destination = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_setTable = nullptr;
    QComboBox* m_action = nullptr;
    // Shown in place of the list while a table action runs.
    QLabel* m_calculating = nullptr;
};

} // namespace editors

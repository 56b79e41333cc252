#pragma once
// "Tie-Line Configuration": one list row per output/input pair with the selected row's settings below it. The
// rows live in the dialog; OK rebuilds the document's tie-lines from them.

#include "editors/TieLineEditor.h"

#include <QDialog>

namespace model {
class CDaventorDoc;
}
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace editors {

class CTieLineDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CTieLineDlg(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ~CTieLineDlg() override;

    // Opening: false (after saying why) when the dialog cannot be used. exec() runs it first; public so a test
    // can drive the dialog without a modal loop.
    bool Prepare();
    int exec() override;

    TieLineEditor& Editor() { return m_editor; }
    int SelectedRow() const { return m_selected; }

public slots:
    void SelectRow(int row);
    void OnAdd();
    void OnCopy();
    void OnDelete();
    void accept() override;

private slots:
    void OnControlChanged();
    void OnSourceLevelChanged();
    void OnListSelectionChanged();

private:
    void FillLevelCombo(QComboBox* combo);
    void ShowRow(int row);
    void DisplayRow(int row);
    void DisplayAllRows();
    void StoreSelected();
    TieLineControls ReadControls() const;

    TieLineEditor m_editor;
    int m_selected = -1;
    bool m_filling = false;

    QTreeWidget* m_list = nullptr;
    QGroupBox* m_settings = nullptr;
    QComboBox* m_sourceLevel = nullptr;
    QComboBox* m_destinationLevel = nullptr;
    QComboBox* m_idleSource = nullptr;
    QLineEdit* m_output = nullptr;
    QLineEdit* m_input = nullptr;
    QLineEdit* m_idleTime = nullptr;
    QCheckBox* m_autoIdle = nullptr;
    QCheckBox* m_checkRoute = nullptr;
    QPushButton* m_copy = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace editors

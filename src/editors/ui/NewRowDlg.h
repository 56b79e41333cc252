#pragma once
// "New Destination" and "New Source": how many rows, the first name, their levels and how their numbers are
// chosen. The editor creates the rows from Request() after OK.

#include "editors/RoutingTableEditor.h"

#include <QDialog>
#include <array>

namespace util {
class CParsedEdit;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace editors {

class CNewRowDlg : public QDialog
{
    Q_OBJECT
public:
    // insert: opened by Insert (only destinations show the caution text).
    CNewRowDlg(model::CDaventorDoc& doc, const TableEditorBase& editor, bool insert, QWidget* parent = nullptr);

    NewRowRequest Request() const { return m_request; }
    int Capacity() const { return m_capacity; }
    // Pre-sets the number to create (the editor's re-prompt after a refused name).
    void SetCount(int count);

public slots:
    void accept() override;

private:
    bool ReadControls();

    NewRowRequest m_request;
    int m_capacity = 0;
    bool m_source = false;
    QLineEdit* m_count = nullptr;
    util::CParsedEdit* m_name = nullptr;
    std::array<QCheckBox*, kLevels> m_levels{};
    std::array<QRadioButton*, 3> m_numbering{};
    QLabel* m_caution = nullptr;
    // Per-level audio choices that no row takes yet: kept on the form but never shown, never read.
    QLabel* m_audioCaption = nullptr;
    std::array<QCheckBox*, kLevels> m_audio{};
};

class CNewDest : public CNewRowDlg
{
    Q_OBJECT
public:
    CNewDest(model::CDaventorDoc& doc, const TableEditorBase& editor, bool insert, QWidget* parent = nullptr)
        : CNewRowDlg(doc, editor, insert, parent)
    {
    }
};

class CNewSrce : public CNewRowDlg
{
    Q_OBJECT
public:
    CNewSrce(model::CDaventorDoc& doc, const TableEditorBase& editor, QWidget* parent = nullptr)
        : CNewRowDlg(doc, editor, false, parent)
    {
    }
};

} // namespace editors

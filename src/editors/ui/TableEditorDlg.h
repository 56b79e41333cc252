#pragma once
// The "Destination Definition" and "Source Definition" dialogs: one window over a TableEditorBase, built in code
// because its eight level rows of five number edits repeat one design. The working copy lives in the editor;
// the document changes only when OK passes its checks.

#include "editors/RoutingTableEditor.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

namespace util {
class CParsedEdit;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace editors {

class CTableEditorDlg : public QDialog
{
    Q_OBJECT
public:
    CTableEditorDlg(model::CDaventorDoc& doc, std::unique_ptr<TableEditorBase> editor, int templateId, QWidget* parent);
    ~CTableEditorDlg() override;

    TableEditorBase& Editor() const { return *m_editor; }
    int CurrentRow() const;
    void SelectRow(int row);

public slots:
    void OnSelChange();
    void OnNameChange();
    void OnNameKillFocus();
    void OnOutputChange();
    void CheckOutputOnKillFocus(int level, int division);
    void OnDescriptionChange();
    void OnLegendChange();
    void OnLevelCheck(int level);
    void OnAdd();
    void OnInsert();
    void OnDelete();
    void OnDeleteAll();
    void OnUp();
    void OnDown();
    void OnNext();
    void OnPrevious();
    void OnExtraButton();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(int templateId);
    void FillList(int select);
    void ShowRow(int row);
    void ReadShown();
    void ShowNumbers();
    void ShowDivisionEdits();
    void SaveCurrent();
    void UpdateEnables();
    void ClearShown();
    void AddOrInsert(bool insert);
    void ShowMoved(int from, int to);

    model::CDaventorDoc& m_doc;
    std::unique_ptr<TableEditorBase> m_editor;
    bool m_loading = false;
    bool m_groupsRefused = false;

    std::array<int, kLevels> m_ticks{};
    ShownNumbers m_numbers{};

    QListWidget* m_list = nullptr;
    util::CParsedEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QPlainTextEdit* m_printed = nullptr;
    QPlainTextEdit* m_lcd = nullptr;
    QCheckBox* m_autoAssign = nullptr;
    std::array<QCheckBox*, kLevels> m_levelChecks{};
    std::array<QLabel*, kLevels> m_levelNames{};
    std::array<QLabel*, kLevels> m_headers{};
    std::array<std::array<util::CParsedEdit*, kShownDivisions>, kLevels> m_numberEdits{};
    std::array<std::array<QLabel*, kShownDivisions>, kLevels> m_divisionLabels{};
    QLabel* m_count = nullptr;
    QLineEdit* m_rowNumber = nullptr;
    QPushButton *m_add = nullptr, *m_insert = nullptr, *m_delete = nullptr, *m_deleteAll = nullptr;
    QPushButton *m_up = nullptr, *m_down = nullptr, *m_next = nullptr, *m_previous = nullptr;
    QPushButton *m_extra = nullptr, *m_ok = nullptr, *m_cancel = nullptr;
};

class CDestinationDlg : public CTableEditorDlg
{
    Q_OBJECT
public:
    // templateId 152, or 194 on a small screen (no Cancel, Groups... or Delete All).
    CDestinationDlg(model::CDaventorDoc& doc, int templateId = 152, QWidget* parent = nullptr);
};

class CSourceDlg : public CTableEditorDlg
{
    Q_OBJECT
public:
    // templateId 108, or 193 on a small screen (no Cancel or Delete All).
    CSourceDlg(model::CDaventorDoc& doc, int templateId = 108, QWidget* parent = nullptr);
};

// Texts of the document (CR LF lines) in a multi-line edit (LF lines) and back.
QString LegendToEdit(const std::string& text);
std::string LegendFromEdit(const QString& text);

} // namespace editors

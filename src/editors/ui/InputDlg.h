#pragma once
// "Physical Input / Panel Display Names": the 1024 inputs with their names on every level, each following the
// source that uses it or overriding it. Every change goes into the document at once.

#include "editors/InputNamesEditor.h"
#include "util/ui/ResizingDialogs.h"

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QLabel;

namespace editors {

class CInputDlg : public util::CResizingDialog
{
    Q_OBJECT
public:
    explicit CInputDlg(model::CDaventorDoc& doc, QWidget* parent = nullptr);

    InputNamesEditor& Editor() { return m_editor; }
    int CurrentInput() const { return m_current; }
    bool Changed() const { return m_editor.Changed(); }

public slots:
    void LoadCurrentInput();
    void OnNameChange(int level);
    void OnFollowOverride();
    void OnAllFollow();
    void OnAllOverride();
    void OnNext();
    void OnPrevious();

private:
    void ShowRow(int input);
    void EnableNames(bool overridden);

    model::CDaventorDoc& m_doc;
    InputNamesEditor m_editor;
    int m_current = 1;
    bool m_loading = false;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_inputNumber = nullptr;
    QRadioButton* m_follow = nullptr;
    QRadioButton* m_override = nullptr;
    QPushButton* m_allFollow = nullptr;
    QPushButton* m_allOverride = nullptr;
    std::array<QLabel*, 8> m_captions{};
    std::array<QLineEdit*, 8> m_names{};
};

} // namespace editors

#pragma once
// The smaller routing editors: "System Levels" (writes through to the document), "External-SC Level Map"
// (a working copy written on OK), "System Parameters" and "System Version Configuration " (filled and read back
// by their caller).

#include "editors/ExtLevelMapEditor.h"
#include "editors/LevelEditor.h"
#include "editors/SystemVersionState.h"

#include <QDialog>
#include <array>
#include <string>

namespace util {
class CParsedEdit;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace editors {

class CLevelDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CLevelDlg(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    LevelEditor& Editor() { return m_editor; }

public slots:
    void OnSelectLevel();
    void StoreCurrentLevel();
    void OnNameChange();
    void OnLegendChange();
    void OnAdd();
    void OnDelete();

private:
    // Greys the controls the level cannot take now.
    void ShowAccess(int level);
    void ShowValues(const LevelValues& v);
    LevelValues ReadValues() const;
    void RefreshRow(int level);

    LevelEditor m_editor;
    bool m_loading = false;
    QListWidget* m_list = nullptr;
    QCheckBox* m_enabled = nullptr;
    QCheckBox* m_complex = nullptr;
    QCheckBox* m_autoAssign = nullptr;
    util::CParsedEdit* m_name = nullptr;
    QPlainTextEdit* m_printed = nullptr;
    QPlainTextEdit* m_lcd = nullptr;
    QPushButton* m_delete = nullptr;
};

class CExtSCLevMap : public QDialog
{
    Q_OBJECT
public:
    explicit CExtSCLevMap(model::CDaventorDoc& doc, QWidget* parent = nullptr);
    ExtLevelMapEditor& Editor() { return m_editor; }

public slots:
    void OnTriggeredChange();
    void OnAdd();
    void OnDelete();
    void accept() override;

private:
    void RefillActioned();

    ExtLevelMapEditor m_editor;
    QComboBox* m_triggered = nullptr;
    QListWidget* m_levels = nullptr;
    QListWidget* m_actioned = nullptr;
};

class CSysEdit : public QDialog
{
    Q_OBJECT
public:
    explicit CSysEdit(QWidget* parent = nullptr);
    // The caller's values before exec(); read them back after OK.
    std::string m_name, m_version, m_author, m_job, m_notes;
    int exec() override;

private:
    void TakeTexts();

    QLineEdit *m_nameEdit, *m_versionEdit, *m_authorEdit, *m_jobEdit;
    QPlainTextEdit* m_notesEdit;
    // What each edit showed when the dialog opened: a text left as shown goes back exactly as the caller gave it.
    std::array<QString, 5> m_shown;
};

class CSysVersionDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CSysVersionDlg(QWidget* parent = nullptr);
    // The caller presets generation, slave and advancedFrame; after OK they hold the choice.
    SystemVersionState m_state;
    int exec() override;
    // Shows the state's controls; public so a test can drive it without a modal loop.
    void Prepare();

public slots:
    void OnUpdateControls();
    void OnChangeDefault();

private:
    std::array<QRadioButton*, 4> m_choices{};
    QCheckBox* m_slave = nullptr;
    QCheckBox* m_advanced = nullptr;
    QLabel* m_limits = nullptr;
    QComboBox* m_routerVersion = nullptr;
    QLabel* m_routerLabel = nullptr;
};

} // namespace editors

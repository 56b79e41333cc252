#pragma once
// "Helmor Engineering Panel": works like a one-destination router control panel on the running system (see
// status/EngineeringPanel.h). The option boxes keep their state as the user sets them.

#include "status/EngineeringPanel.h"

#include <QDialog>
#include <QTimer>

#include <array>

namespace util {
class CColEdit;
}
namespace model {
class CDaventorDoc;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace status {

class CEngPanel : public QDialog
{
    Q_OBJECT
public:
    // compact: the layout for a desktop less than 500 pixels high (the same functions, closer together).
    CEngPanel(const model::CDaventorDoc& doc, bool compact, QWidget* parent = nullptr);
    ~CEngPanel() override;

    // Connects, polls and fills the choosers; false when connecting failed (the panel then shows the document's
    // names and its router controls are disabled).
    // exec() runs it first.
    bool OnInitDialog();
    int exec() override;

    EngineeringPanel& Core() { return m_core; }
    void SetWaits(const EngineeringPanel::Waits& waits) { m_core.SetWaits(waits); }

public slots:
    void OnTimer();
    void ShowDestination();
    void OnTake();
    void OnPresetChanged();
    void OnFire();
    void OnSalvoChanged(int index);
    void OnPrevious();
    void OnNext();
    void OnShowIoNumbers();
    void OnSaveDefaults();
    void OnTest();

protected:
    void done(int result) override;

private:
    void ShowFields();
    // Enables what can talk to the router (TAKE, auto-take, Test) and gives every control that cannot its reason.
    void ShowRouterControls();
    void OnDestroy();
    int CheckedLevels() const;

    const model::CDaventorDoc& m_doc;
    EngineeringPanel m_core;
    bool m_initialised = false;
    int m_takeLockTicks = 0;
    QTimer m_timer;
    std::array<QCheckBox*, kLevelCount> m_levelBoxes{};
    std::array<util::CColEdit*, kLevelCount> m_fields{};
    std::array<QLabel*, kLevelCount> m_ioLabels{};
    QComboBox* m_destinations = nullptr;
    QComboBox* m_sources = nullptr;
    QComboBox* m_monitorPresets = nullptr;
    QComboBox* m_salvos = nullptr;
    QCheckBox* m_destAutoIncrement = nullptr;
    QCheckBox* m_sourceAutoIncrement = nullptr;
    QCheckBox* m_autoTake = nullptr;
    QCheckBox* m_fireAsTakes = nullptr;
    QCheckBox* m_takeToAll = nullptr;
    QCheckBox* m_showIo = nullptr;
    QPushButton* m_take = nullptr;
    QPushButton* m_fire = nullptr;
    QPushButton* m_test = nullptr;
};

} // namespace status

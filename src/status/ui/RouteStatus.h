#pragma once
// "Helmor Router Status": the live destination status grid. Each cell is a button with a destination's name
// and a field with the source routed to it, kept current from the router's route change notices. The display
// layout has 256 cells; the take layout has 140 cells, a take section (current destination, preset source,
// auto-increment, auto-take) and a salvo section. The window scrolls when it is larger than the screen.

#include "status/DestinationGrid.h"
#include "util/ui/ResizingDialogs.h"

#include <QTimer>

#include <vector>

namespace util {
class CColEdit;
}
namespace model {
class CDaventorDoc;
}
class QCheckBox;
class QComboBox;
class QPushButton;

namespace status {

class CRouteStatus : public util::CScrollDialog
{
    Q_OBJECT
public:
    static constexpr int kDisplayTemplate = 284;
    static constexpr int kTakeTemplate = 283;

    CRouteStatus(const model::CDaventorDoc& doc, int templateId, QWidget* parent = nullptr);
    ~CRouteStatus() override;

    // Opens the link, names and fills the cells; false when connecting failed (the cells then show the names
    // only). exec() runs it first.
    bool OnInitDialog();
    int exec() override;

    DestinationGrid& Core() { return m_core; }
    void SetWaits(const StatusWaits& waits) { m_core.SetWaits(waits); }
    bool IsTakeLayout() const { return m_templateId == kTakeTemplate; }

public slots:
    void OnTimer();
    void OnTake();
    void OnSourceChanged(int index);
    void OnFire();
    void OnSalvoChanged(int index);
    void OnPrevious();
    void OnNext();
    void OnFirstCellClicked();
    void OnOK();

protected:
    void done(int result) override;

private:
    void BuildCells(int columns, int rows);
    void BuildTakeSection(int top);
    void ShowCell(int i);
    void DestinationAutoIncrement();
    // Why takes and salvos cannot be sent (not connected, protected); empty when they can.
    QString TakesOffReason() const;
    // Enables TAKE and auto-take when takes can be sent, and gives the take controls the reason when not.
    void ShowTakeControls();
    void OnDestroy();

    const model::CDaventorDoc& m_doc;
    int m_templateId;
    DestinationGrid m_core;
    bool m_initialised = false;
    QTimer m_timer;
    std::vector<QPushButton*> m_buttons;
    std::vector<util::CColEdit*> m_fields;
    QComboBox* m_destinations = nullptr;
    QComboBox* m_sources = nullptr;
    QComboBox* m_salvos = nullptr;
    QCheckBox* m_destAutoIncrement = nullptr;
    QCheckBox* m_sourceAutoIncrement = nullptr;
    QCheckBox* m_autoTake = nullptr;
    QPushButton* m_take = nullptr;
    QPushButton* m_fire = nullptr;
};

} // namespace status

#pragma once
// The modal window of an Omb timing-plane grid: 16 x 32 ports, edited in place or filled by range. OK stores
// the grid in the frame; Cancel leaves the frame as it was.

#include "frames/OmbTpGrid.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace frames {

class OmbTimingPlaneGridDlg : public QDialog
{
    Q_OBJECT
public:
    OmbTimingPlaneGridDlg(model::CFrame& frame, bool inputs, QWidget* parent = nullptr);

    COmbTpGrid& Grid() { return m_grid; }
    QTableWidget* Table() const { return m_table; }

public slots:
    void OnSet();
    void accept() override;

private:
    void Fill();
    void OnItemChanged(QTableWidgetItem* item);

    COmbTpGrid m_grid;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QComboBox* m_plane = nullptr;
    bool m_filling = false;
};

} // namespace frames

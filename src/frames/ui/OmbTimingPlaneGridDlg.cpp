/*
 * Shows a COmbTpGrid in a table and lets the user edit it. The grid's cells are numbered from 1,
 * with row 0 and column 0 holding header texts, so table cell (r-1, k-1) shows grid cell (r, k). A
 * typed edit goes to EditCell, and the cell then shows whatever the grid holds. The Set button
 * fills a range and refreshes the whole table. m_filling stops the dialog's own setText calls from
 * being treated as user edits. Only accept calls Store, so changes reach the frame only on OK.
 */
#include "frames/ui/OmbTimingPlaneGridDlg.h"

#include "framework/ui/DialogButtons.h"
#include "util/ui/ScreenFit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

OmbTimingPlaneGridDlg::OmbTimingPlaneGridDlg(CFrame& frame, bool inputs, QWidget* parent)
    : QDialog(parent), m_grid(frame, inputs)
{
    FitToScreen(this);
    setObjectName(inputs ? "ombInputTpDialog" : "ombOutputTpDialog");
    setWindowTitle(QString::fromStdString(m_grid.Caption()));
    auto* layout = new QVBoxLayout(this);

    // Row 0 and column 0 of the grid are its headers.
    m_table = new QTableWidget(COmbTpGrid::kRows, COmbTpGrid::kColumns, this);
    m_table->setObjectName("timingPlaneGrid");
    QStringList columns, rows;
    // Header texts come from grid row 0 and column 0; for example, the first table column is
    // labelled with CellText(0, 1).
    for (int k = 1; k <= COmbTpGrid::kColumns; ++k)
        columns << QString::fromStdString(m_grid.CellText(0, k));
    for (int r = 1; r <= COmbTpGrid::kRows; ++r)
        rows << QString::fromStdString(m_grid.CellText(r, 0));
    m_table->setHorizontalHeaderLabels(columns);
    m_table->setVerticalHeaderLabels(rows);
    m_table->horizontalHeader()->setDefaultSectionSize(40);
    m_table->verticalHeader()->setDefaultSectionSize(22);
    m_table->setMinimumSize(760, 400);
    layout->addWidget(m_table, 1);

    auto* fill = new QHBoxLayout;
    fill->addWidget(new QLabel("Start", this));
    m_start = new QLineEdit(this);
    m_start->setObjectName("startEdit");
    fill->addWidget(m_start);
    fill->addWidget(new QLabel("End", this));
    m_end = new QLineEdit(this);
    m_end->setObjectName("endEdit");
    fill->addWidget(m_end);
    fill->addWidget(new QLabel("Timing Plane", this));
    m_plane = new QComboBox(this);
    m_plane->setObjectName("planeBox");
    for (const std::string& choice : m_grid.PlaneChoices())
        m_plane->addItem(QString::fromStdString(choice));
    m_plane->setCurrentIndex(0);
    fill->addWidget(m_plane);
    auto* set = new QPushButton("Set", this);
    set->setObjectName("setButton");
    fill->addWidget(set);
    fill->addStretch();
    layout->addLayout(fill);

    auto* buttons = fw::OkCancelButtons(this);
    layout->addWidget(buttons);
    connect(set, &QPushButton::clicked, this, &OmbTimingPlaneGridDlg::OnSet);
    connect(m_table, &QTableWidget::itemChanged, this, &OmbTimingPlaneGridDlg::OnItemChanged);
    // Fill runs after itemChanged is connected, and it relies on m_filling to keep its writes out
    // of OnItemChanged.
    Fill();
    resize(820, 560);
}

void OmbTimingPlaneGridDlg::Fill()
{
    // Without this flag, each setText below would emit itemChanged and send the grid's own text
    // back through EditCell.
    m_filling = true;
    for (int r = 1; r <= COmbTpGrid::kRows; ++r)
        for (int k = 1; k <= COmbTpGrid::kColumns; ++k) {
            QTableWidgetItem* item = m_table->item(r - 1, k - 1);
            // Items are created on the first Fill; later calls reuse them.
            if (!item) m_table->setItem(r - 1, k - 1, item = new QTableWidgetItem);
            item->setText(QString::fromStdString(m_grid.CellText(r, k)));
        }
    m_filling = false;
}

void OmbTimingPlaneGridDlg::OnItemChanged(QTableWidgetItem* item)
{
    if (m_filling || !item) return;
    // A refused edit shows the cell's old value again.
    m_grid.EditCell(item->row() + 1, item->column() + 1, item->text().trimmed().toStdString());
    // The grid's text is written back under the guard so that this setText does not start a second
    // edit.
    m_filling = true;
    item->setText(QString::fromStdString(m_grid.CellText(item->row() + 1, item->column() + 1)));
    m_filling = false;
}

void OmbTimingPlaneGridDlg::OnSet()
{
    // The start and end texts are passed untrimmed, and the plane is the combo index, with 0 for
    // the first choice. The table is refreshed only when Set reports success.
    if (m_grid.Set(m_start->text().toStdString(), m_end->text().toStdString(), m_plane->currentIndex())) Fill();
}

void OmbTimingPlaneGridDlg::accept()
{
    // The grid is stored before the dialog closes; closing by any other route leaves the frame
    // unchanged.
    m_grid.Store();
    QDialog::accept();
}

} // namespace frames

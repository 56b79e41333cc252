/*
 * Builds a show-only crosspoint dialog from a KryRouteMapGrid: every column and row label is
 * inserted first, then each routed cell is marked with kRoutedSymbol. ShowKryRouteMap builds that
 * grid from the frame and its loaded hardware data, and either reports the build's problem or runs
 * the dialog modally.
 */
#include "families/ui/KryRouteMapDlg.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "families/KryData.h"
#include "families/ui/DualGridCtrl.h"
#include "framework/Prompt.h"
#include "util/ui/ScreenFit.h"

using namespace fw;
using namespace model;
using namespace util;

namespace families {

CKryRouteMapDlg::CKryRouteMapDlg(const KryRouteMapGrid& grid, QWidget* parent)
    : QDialog(parent), m_view(new CDualGridView(this))
{
    setObjectName("kryRouteMapDialog");
    setWindowTitle(QStringLiteral("KRY Router Map - Mode %1").arg(grid.mode));
    CDualGridCtrl& ctrl = m_view->Grid();
    for (const std::string& label : grid.columnLabels)
        ctrl.InsertColumn(label, -1, false);
    for (const std::string& label : grid.rowLabels)
        ctrl.InsertRow(label, -1, false);
    for (const DualGridCellPos& cell : grid.routed)
        ctrl.SetCellSymbol(cell.column, cell.row, kRoutedSymbol);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, so closing goes through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    FitToScreen(this);
}

void ShowKryRouteMap(const CFrame& frame, QWidget* parent)
{
    KryRouteMapGrid grid;
    std::string problem;
    // On failure, problem holds the text shown and no dialog opens.
    if (!BuildKryRouteMapGrid(frame, LoadKryHardwareData(KryHardwareDataPath()), grid, problem)) {
        fw::MessageBox(problem, fw::Buttons::Ok, fw::Icon::Error);
        return;
    }
    // A temporary dialog: exec blocks until it is closed, then it is destroyed.
    CKryRouteMapDlg(grid, parent).exec();
}

} // namespace families

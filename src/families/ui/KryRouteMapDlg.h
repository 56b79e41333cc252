#pragma once
// "KRY Router Map": the route map of a Kry frame's router mode as a crosspoint matrix in a dual grid view (source
// blocks across, destination blocks and levels down, a mark where the map routes). It only shows; nothing in the
// frame changes.

#include <QDialog>

#include "families/KryRouteMapGrid.h"

namespace families {
class CDualGridView;
}
namespace model {
class CFrame;
}

namespace families {

class CKryRouteMapDlg : public QDialog
{
    Q_OBJECT
public:
    // The mark of a routed cell.
    static constexpr char kRoutedSymbol = 'X';

    explicit CKryRouteMapDlg(const KryRouteMapGrid& grid, QWidget* parent = nullptr);
    CDualGridView& View() const { return *m_view; }

private:
    CDualGridView* m_view;
};

// Shows the route map of the frame's mode as the frame record holds it now; when Daventor lacks the mode's
// hardware data, says which (the message the Tosk writer gives) instead.
void ShowKryRouteMap(const model::CFrame& frame, QWidget* parent);

} // namespace families

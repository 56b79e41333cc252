/*
 * Shows a router's crosspoint grid as read from the controller. The dialog fetches status over a
 * fresh link on each Refresh and fills the router combo from XptStatus. A child XptGridView paints
 * each cell by its state. Pointer movement over the grid asks the dialog for hover text, which
 * XptStatus works out from the same layout used for painting.
 */
#include "controller/ui/ScXptDlg.h"

#include "framework/ui/QtText.h"
#include "link/controller/ScInterface.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace fw;
using namespace links;

namespace controller {

// The drawing area: the grid of the current router, following the pointer.
class XptGridView : public QWidget
{
public:
    XptGridView(CScXptDlg& owner, XptStatus& status) : QWidget(&owner), m_owner(owner), m_status(status)
    {
        // Tracking delivers move events with no button pressed, so the hover text follows the
        // pointer.
        setMouseTracking(true);
        setMinimumSize(300, 200);
        setObjectName(QStringLiteral("gridArea"));
    }

    // The layout is recomputed from the widget's current size on each call, so painting and hover
    // hit-testing agree after a resize.
    XptStatus::Geometry Geometry() const { return m_status.Layout(width(), height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(204, 204, 204));
        const XptStatus::Geometry g = Geometry();
        // An invalid layout leaves only the grey background.
        if (!g.valid) return;
        const QColor unreported(80, 80, 80), clear(255, 255, 255), routed(0, 170, 0);
        for (int row = 0; row < g.rows; ++row)
            for (int column = 0; column < g.columns; ++column) {
                // A negative state means not reported, 0 means no route, and anything else means
                // routed.
                const int state = m_status.CellState(column, row);
                painter.fillRect(g.left + column * g.cell, g.top + row * g.cell, g.cell, g.cell,
                                 state < 0 ? unreported : (state == 0 ? clear : routed));
            }
        // Grid lines are drawn only when the layout asks for them, one more line than cells in
        // each direction.
        if (!g.lines) return;
        painter.setPen(QPen(Qt::black, 1));
        for (int column = 0; column <= g.columns; ++column)
            painter.drawLine(g.left + column * g.cell, g.top, g.left + column * g.cell, g.top + g.rows * g.cell);
        for (int row = 0; row <= g.rows; ++row)
            painter.drawLine(g.left, g.top + row * g.cell, g.left + g.columns * g.cell, g.top + row * g.cell);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        m_owner.ShowPointer(at.x(), at.y());
    }

private:
    CScXptDlg& m_owner;
    XptStatus& m_status;
};

CScXptDlg::CScXptDlg(QWidget* parent, Connector connector) : QDialog(parent), m_connect(std::move(connector))
{
    setWindowTitle(QStringLiteral("Ordel Crosspoint Status"));
    // An empty connector falls back to the profile connection.
    if (!m_connect) m_connect = &CScXptDlg::ConnectFromProfile;
    m_routers = new QComboBox(this);
    m_routers->setObjectName(QStringLiteral("routerCombo"));
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
    refresh->setObjectName(QStringLiteral("refreshButton"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("statusText"));
    m_grid = new XptGridView(*this, m_status);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);

    auto* top = new QHBoxLayout;
    top->addWidget(m_routers, 1);
    top->addWidget(refresh);
    top->addWidget(m_text, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    resize(640, 520);

    connect(refresh, &QPushButton::clicked, this, &CScXptDlg::Refresh);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_routers, &QComboBox::activated, this, [this](int index) {
        m_status.Select(index);
        m_grid->update();
    });
    // The first read happens during construction, so the grid is filled before the dialog shows.
    Refresh();
}

std::unique_ptr<CScInterface> CScXptDlg::ConnectFromProfile()
{
    auto link = std::make_unique<CScInterface>();
    if (!link->ConnectFromProfile(true)) return nullptr;
    return link;
}

QWidget* CScXptDlg::GridArea() const
{
    return m_grid;
}

void CScXptDlg::Refresh()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each refresh opens its own link and closes it afterwards; a failed connection changes
    // nothing, and the router list is refilled only when the read succeeded.
    if (auto link = m_connect()) {
        if (m_status.Refresh(*link)) FillRouters();
        link->ClosePort();
    }
    QApplication::restoreOverrideCursor();
    // The grid is redrawn even when nothing was read.
    m_grid->update();
}

void CScXptDlg::FillRouters()
{
    m_routers->clear();
    for (const std::string& name : m_status.RouterNames())
        m_routers->addItem(fw::ToQString(name));
    m_routers->setCurrentIndex(m_status.Current());
}

void CScXptDlg::ShowPointer(int x, int y)
{
    m_text->setText(fw::ToQString(m_status.HoverText(m_grid->Geometry(), x, y)));
    // repaint paints at once instead of queuing, so the label keeps up with fast pointer movement.
    m_text->repaint();
}

} // namespace controller

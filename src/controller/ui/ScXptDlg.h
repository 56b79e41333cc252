#pragma once
// "Ordel Crosspoint Status": the crosspoint grid of each router the system controller drives, inputs across and
// outputs down, naming the input routed to the output under the pointer.

#include "controller/XptStatus.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace links {
class CScInterface;
}
class QComboBox;
class QLabel;

namespace controller {

class XptGridView;

class CScXptDlg : public QDialog
{
    Q_OBJECT
public:
    // Gives a connected link for one refresh, or null when the connection failed (it reported why).
    using Connector = std::function<std::unique_ptr<links::CScInterface>()>;

    // A link connected with the communication profile's settings (failures reported), or null.
    static std::unique_ptr<links::CScInterface> ConnectFromProfile();
    // Without a connector the link is connected from the communication profile.
    explicit CScXptDlg(QWidget* parent = nullptr, Connector connector = {});

    XptStatus& Status() { return m_status; }
    // Reads the tables again over a new link and redraws.
    void Refresh();
    // Shows the hover text for a point of the grid area.
    void ShowPointer(int x, int y);
    QWidget* GridArea() const;

private:
    void FillRouters();

    Connector m_connect;
    XptStatus m_status;
    QComboBox* m_routers;
    QLabel* m_text;
    XptGridView* m_grid;
};

} // namespace controller

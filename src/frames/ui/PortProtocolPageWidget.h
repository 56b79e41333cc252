/*
 * Declares the page widget for a CFramePortsPage. Load fills the controls from the page and Store
 * writes them back. The page is held by reference, so it must outlive the widget.
 */
#pragma once
// The protocol, serial and ethernet settings of each port of a frame.

#include "frames/ui/FramePageWidgets.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace frames {
class CFramePortsPage;
}

namespace frames {

class PortProtocolPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    PortProtocolPageWidget(CFramePortsPage& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CFramePortsPage& m_page;
    QComboBox *m_portIndex, *m_protocol, *m_baud, *m_dataBits, *m_stopBits, *m_parity, *m_mode, *m_maxConns;
    QGroupBox *m_serialGroup, *m_ethernetGroup;
    QLineEdit *m_portNumber, *m_address;
    QLabel* m_maxConnsLabel;
    std::array<QLabel*, 16> m_extraLabels;
    std::array<QLineEdit*, 16> m_extraEdits;
};

} // namespace frames

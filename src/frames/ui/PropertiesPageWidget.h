/*
 * Declares a FramePageWidget that edits a CFrameProperty, keeping raw pointers to its checkboxes,
 * edits, labels, combos, radio buttons and group boxes so that the Load and Store overrides can
 * move values between those controls and the page object.
 */
#pragma once
// The frame properties page: control options, comms, references, local panel and the frame's free text.

#include "frames/ui/FramePageWidgets.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace frames {
class CFrameProperty;
}

namespace frames {

class PropertiesPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    PropertiesPageWidget(CFrameProperty& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    // Held by reference, so the CFrameProperty given to the constructor must outlive this widget.
    CFrameProperty& m_page;
    QCheckBox *m_master, *m_boot, *m_computer, *m_override, *m_bind, *m_monitoring, *m_redPsu, *m_redControl,
        *m_fieldSwitch, *m_redRef, *m_autoOnline;
    QLineEdit *m_bootSource, *m_statusHeader, *m_address, *m_outputs;
    QLabel *m_addressLabel, *m_outputsLabel, *m_ref1Label, *m_ref2Label, *m_sourceLabel, *m_protocolLabel;
    QComboBox *m_protocol, *m_baud, *m_dataBits, *m_parity, *m_stopBits, *m_ports, *m_comPorts, *m_ref1, *m_ref2;
    // A fixed array of four, so any index into it must stay within 0 to 3.
    std::array<QRadioButton*, 4> m_panels;
    QPushButton* m_configure;
    QRadioButton *m_ethernet, *m_serial, *m_small, *m_large;
    QGroupBox *m_comms, *m_advanced, *m_diagnostics, *m_frameType;
    QPlainTextEdit* m_freeText;
};

} // namespace frames

#pragma once
// The windows of the main, properties, system data and port protocol pages of the frame families that the
// router pages do not edit. Each shows one page object: Load() writes its values into the controls, Store()
// reads them back. Special interfaces stored as frame records use the same windows.

#include "frames/ui/FramePageWidgets.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class CAFramDlg;
class CNewFrame;
class CFrameProperty;
class CFrameData;
class CFramePortsPage;
class CVelDADialog;
class CAddaPro;
class AudioExceptionArea;

// The window of a main, properties, data, port protocol or audio configuration page; null for any other page.
FramePageWidget* CreateFramePageWindow(CFramePage& page, QWidget* parent);

class LegacyMainPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    LegacyMainPageWidget(CNewFrame& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    struct Row
    {
        QComboBox* level;
        QLineEdit* letter;
        QLineEdit *outFrom, *outTo, *inFrom, *inTo;
    };
    CNewFrame& m_page;
    QLineEdit *m_name, *m_description, *m_partNumber, *m_typeCode, *m_address, *m_secondAddress;
    QLabel* m_secondHex;
    QComboBox *m_splitCount, *m_levelCount;
    std::vector<Row> m_rows;
    bool m_loading = false;
};

class AdvancedMainPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    AdvancedMainPageWidget(CAFramDlg& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    struct Row
    {
        QComboBox* kind;
        QLineEdit* letter;
        std::array<QLineEdit*, 12> numbers;
        QComboBox* level;
        QCheckBox* downstream;
    };
    CAFramDlg& m_page;
    QLineEdit *m_name, *m_description, *m_partNumber, *m_typeCode, *m_address, *m_secondAddress, *m_nullSource;
    QComboBox* m_splitCount;
    QCheckBox *m_automatic, *m_cascade, *m_nullSourceBox;
    QLabel *m_downstreamLabel, *m_upstreamLabel;
    std::vector<Row> m_rows;
    bool m_loading = false;
};

class PropertiesPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    PropertiesPageWidget(CFrameProperty& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CFrameProperty& m_page;
    QCheckBox *m_master, *m_boot, *m_computer, *m_override, *m_bind, *m_monitoring, *m_redPsu, *m_redControl,
        *m_fieldSwitch, *m_redRef, *m_autoOnline;
    QLineEdit *m_bootSource, *m_statusHeader, *m_address, *m_outputs;
    QLabel *m_addressLabel, *m_outputsLabel, *m_ref1Label, *m_ref2Label, *m_sourceLabel, *m_protocolLabel;
    QComboBox *m_protocol, *m_baud, *m_dataBits, *m_parity, *m_stopBits, *m_ports, *m_comPorts, *m_ref1, *m_ref2;
    std::array<QRadioButton*, 4> m_panels;
    QPushButton* m_configure;
    QRadioButton *m_ethernet, *m_serial, *m_small, *m_large;
    QGroupBox *m_comms, *m_advanced, *m_diagnostics, *m_frameType;
    QPlainTextEdit* m_freeText;
    bool m_loading = false;
};

class DataPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    DataPageWidget(CFrameData& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    void Push();
    CFrameData& m_page;
    std::array<QLabel*, 16> m_labels;
    std::array<QLineEdit*, 16> m_bytes;
    QGroupBox* m_group;
    QLabel *m_portLabel, *m_typeLabel;
    QListWidget* m_portList;
    QComboBox* m_portType;
    bool m_loading = false;
};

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
    bool m_loading = false;
};

class VeltoAudioPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    VeltoAudioPageWidget(CVelDADialog& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CVelDADialog& m_page;
    QComboBox *m_primaryMode, *m_secondaryMode, *m_softSwitch, *m_clockRate, *m_type, *m_valueCombo;
    QCheckBox *m_primarySwap, *m_primaryGain, *m_secondarySwap, *m_secondaryGain, *m_autoMute, *m_madiIn, *m_madiOut,
        *m_doubleDensity, *m_advanced;
    std::array<QLineEdit*, 4> m_gains;
    std::array<QComboBox*, 8> m_slots;
    QLineEdit *m_delay1, *m_delay2, *m_valueEdit;
    QWidget* m_secondary;
    AudioExceptionArea* m_area;
    bool m_loading = false;
};

class AddaPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    AddaPageWidget(CAddaPro& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    CAddaPro& m_page;
    std::array<QComboBox*, 6> m_settings;
    std::array<QComboBox*, 5> m_monitors;
    QCheckBox *m_clickFree, *m_resetShuffle, *m_advanced;
    AudioExceptionArea* m_area;
    QComboBox *m_type, *m_value;
    bool m_loading = false;
};

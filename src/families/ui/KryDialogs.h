#pragma once
// The Kry router's windows: the card address and SNMP device grids, the output priority grid, and the widgets of
// the configuration, route settings and Crolt-Lumo pages. Each shows a model of families/ and hands the user's
// input back to it; the frame record is written only through the models.

#include <QDialog>
#include <QWidget>

#include <array>
#include <vector>

#include "families/KryAddresses.h"
#include "families/KryRouteSettings.h"
#include "families/KrySettings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
namespace util {
class CTreeCtrlMultiSel;
}
namespace model {
class CFrame;
}

namespace families {

// "Set IP Address": the address of every card position, in the layout of the frame's type.
class CKRYIpAddrSetting : public QDialog
{
    Q_OBJECT
public:
    CKRYIpAddrSetting(model::CFrame& frame, QWidget* parent = nullptr);
    CKryCardAddressModel& Model() { return m_model; }
    QTableWidget* Grid() const { return m_grid; }

public slots:
    void OnSet();
    void OnFrameType(int index);
    void accept() override;

private:
    void Fill();
    void OnCellChanged(QTableWidgetItem* item);

    model::CFrame& m_frame;
    CKryCardAddressModel m_model;
    QTableWidget* m_grid = nullptr;
    QComboBox* m_frameType = nullptr;
    QLineEdit* m_frameNumber = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_base = nullptr;
    bool m_filling = false;
};

// "Addition Devices": up to 32 SNMP devices with an address on each of two networks.
class CKRYSnmpDevice : public QDialog
{
    Q_OBJECT
public:
    CKRYSnmpDevice(model::CFrame& frame, QWidget* parent = nullptr);
    QTableWidget* Grid() const { return m_grid; }

public slots:
    void OnSet();
    void accept() override;

private:
    void Fill();
    void ReadGrid();

    model::CFrame& m_frame;
    CKrySnmpDeviceModel m_model;
    QTableWidget* m_grid = nullptr;
    QComboBox* m_network = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_base = nullptr;
};

// "KRY Output priority": a priority per router output, 96 rows of 18.
class CKryOpPriSetting : public QDialog
{
    Q_OBJECT
public:
    CKryOpPriSetting(model::CFrame& frame, QWidget* parent = nullptr);
    QTableWidget* Grid() const { return m_grid; }

public slots:
    void OnSet();
    void accept() override;

private:
    void Fill();
    void OnCellChanged(QTableWidgetItem* item);

    model::CFrame& m_frame;
    CKryPriorityModel m_model;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QComboBox* m_priority = nullptr;
    bool m_filling = false;
};

// The "KRY Router Configuration" page's controls over its model: Load shows the model, Store reads the controls
// back into it; the page writes the model into the frame.
class KryConfigWidget : public QWidget
{
    Q_OBJECT
public:
    KryConfigWidget(CKryPageModel& model, model::CFrame& frame, QWidget* parent = nullptr);
    void Load();
    void Store();

private:
    void ShowModel();
    void ReadControls();
    void ShowAdvanced();
    void ShowEditor();
    void FillValues();
    void RefreshList();
    void OnPlane(int index);
    void OnOffsetChoice(int index);
    void OnMonitor();
    void OnType(int index);
    void OnRow();
    void OnNew();
    void OnCommit();
    void OnDelete();
    void OnCancelEdit();
    void OnAdvanced(bool on);
    void CheckAddress(QLineEdit* edit);

    CKryPageModel& m_model;
    model::CFrame& m_frame;
    QComboBox *m_redundantControl, *m_redundantXpts, *m_psuBricks, *m_monitorCard, *m_monitorType, *m_plane,
        *m_reference, *m_switchPoint, *m_offsetChoice, *m_defaultPlane, *m_inputEq, *m_reclocking, *m_bypass,
        *m_disable177, *m_forceStd, *m_slewRate, *m_type, *m_value;
    QLineEdit *m_realOutputs, *m_monitorOutputs, *m_manualOffset, *m_baseIp, *m_subnet, *m_broadcast, *m_gateway,
        *m_inFrom, *m_inTo, *m_outFrom, *m_outTo;
    QCheckBox *m_advanced, *m_gorse, *m_forceIp, *m_inEnable, *m_outEnable;
    QGroupBox* m_advancedGroup;
    QTableWidget* m_list;
    QPushButton *m_new, *m_delete, *m_ok, *m_cancel;
    bool m_editing = false;
    int m_editRow = -1;
    bool m_loading = false;
};

// The "Route Settings" page's controls over its model.
class KryRouteSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    KryRouteSettingsWidget(CKryRouteSettingsModel& model, model::CFrame& frame, QWidget* parent = nullptr);
    void Load();
    void Store();
    util::CTreeCtrlMultiSel* Tree() const { return m_tree; }

private:
    void BuildTree();
    void ShowAddresses();
    void OnSelection();
    void OnMode(int index);
    void OnField(QComboBox* box, CKryRouteSettingsModel::Field field);
    std::vector<int> Selected() const;

    CKryRouteSettingsModel& m_model;
    model::CFrame& m_frame;
    QComboBox *m_mode, *m_outputs, *m_redundancy, *m_finType;
    QLabel* m_finLabel;
    std::array<QLineEdit*, 4> m_addresses{};
    std::array<QLabel*, 4> m_addressLabels{};
    QGroupBox* m_outputGroup;
    util::CTreeCtrlMultiSel* m_tree;
    bool m_filling = false;
};

// The "KRY Crolt LUMO Mapping" page's controls over its model.
class KryCroltLumoWidget : public QWidget
{
    Q_OBJECT
public:
    KryCroltLumoWidget(CKryCroltLumoModel& model, QWidget* parent = nullptr);
    void Load();
    void Store();

private:
    CKryCroltLumoModel& m_model;
    std::array<std::array<QComboBox*, 9>, 3> m_boxes{};
    std::array<std::array<QLabel*, 9>, 3> m_labels{};
};

} // namespace families

/*
 * Declares the Qt widgets for an Omb router frame's general page and slot page. Each derives from
 * FramePageWidget and overrides Load and Store. Each holds a reference to its page object, so that
 * object must outlive the widget. The general page keeps sixteen address edits in an array that
 * starts as nulls. The slot page has a table that the private FillGrid fills and OnCellChanged
 * updates when the user edits a cell.
 */
#pragma once
// The windows of an Omb router frame's "OMB General" and "OMB Slots" pages.

#include "frames/ui/FramePageWidgets.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
namespace frames {
class COmbFcGeneralSetupDlg;
class COmbFcFrameSetupDlg;
} // namespace frames

namespace frames {

class OmbFcGeneralPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    OmbFcGeneralPageWidget(COmbFcGeneralSetupDlg& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    // Bound at construction and never reseated, so every Load and Store works on the same page
    // object.
    COmbFcGeneralSetupDlg& m_page;
    QLineEdit *m_chassis, *m_controllers, *m_manualOffset;
    QComboBox *m_redundancy, *m_equalisation, *m_reclocking, *m_bypass, *m_slewRate;
    QComboBox *m_plane, *m_reference, *m_switchPoint, *m_offset, *m_defaultPlane;
    QCheckBox* m_multicast;
    QLabel* m_bottomLabel;
    std::array<QLineEdit*, 16> m_addresses{};
};

class OmbFcSlotsPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    OmbFcSlotsPageWidget(COmbFcFrameSetupDlg& page, QWidget* parent);
    void Load() override;
    void Store() override;
    // Exposes the slot table so code outside the widget can reach its cells.
    QTableWidget* Grid() const { return m_grid; }

private:
    void FillGrid();
    void OnCellChanged(QTableWidgetItem* item);

    COmbFcFrameSetupDlg& m_page;
    QComboBox *m_subFrame, *m_card;
    QLabel *m_caption, *m_multicastLabel, *m_mainLabel, *m_redundantLabel;
    QLineEdit *m_inputs, *m_outputs, *m_addressM, *m_addressR, *m_from, *m_to, *m_main, *m_redundant;
    QCheckBox *m_useCard, *m_useInputs, *m_useOutputs, *m_useAddressM, *m_useAddressR;
    QTableWidget* m_grid;
};

} // namespace frames

/*
 * Declares the widget for a CVelFcReferenceDlg page, holding the page by reference and raw
 * pointers to the controls that the constructor creates, Load fills and Store reads.
 */
#pragma once
// The window of a Velto frame controller's "Router Configuration" page.

#include "frames/ui/FramePageWidgets.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
namespace frames {
class CVelFcReferenceDlg;
}

namespace frames {

class VelFcReferencePageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    VelFcReferencePageWidget(CVelFcReferenceDlg& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    // The referenced page must outlive this widget.
    CVelFcReferenceDlg& m_page;
    QComboBox *m_plane, *m_switchPoint, *m_reference, *m_offset, *m_defaultPlane, *m_exceptionType, *m_value;
    QLineEdit *m_manualOffset, *m_outFirst, *m_outLast, *m_inFirst, *m_inLast;
    QCheckBox* m_advanced;
    QGroupBox *m_advancedArea, *m_editor;
    QTreeWidget* m_list;
    QPushButton* m_delete;
};

} // namespace frames

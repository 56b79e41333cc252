/*
 * Holds its CAddaPro by reference, so the page must outlive the widget. The boxes in m_settings
 * and m_monitors sit at the same indices as the page's own arrays, and m_type and m_value are
 * borrowed from m_area.
 */
#pragma once
// The advanced audio properties page: converter settings, monitors and the exception list.

#include "frames/ui/FramePageWidgets.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
namespace frames {
class AudioExceptionArea;
}

namespace frames {
class CAddaPro;
}

namespace frames {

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
};

} // namespace frames

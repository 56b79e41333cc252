#pragma once
// The window of a Velto frame controller's "Frame Setup" page.

#include "frames/ui/FramePageWidgets.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
namespace frames {
class CVelFcFrameSetupDlg;
}

namespace frames {

class VelFcSetupPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    VelFcSetupPageWidget(CVelFcFrameSetupDlg& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    void ShowRules();

    CVelFcFrameSetupDlg& m_page;
    QComboBox* m_chassis = nullptr;
    std::array<QComboBox*, 8> m_cards{}; // inputs 1 to 4, then outputs 1 to 4
    std::array<QLabel*, 8> m_cardLabels{};
    std::array<QLineEdit*, 6> m_monitors{};
    std::array<QLabel*, 6> m_monitorLabels{};
};

} // namespace frames

/*
 * Declares the audio page widget, which keeps a reference to its CVelDADialog and raw pointers to
 * the controls that the constructor creates and that Load and Store use.
 */
#pragma once
// The audio configuration page: modes, gains, slots and the exception list (both audio frame variants).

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
class CVelDADialog;
}

namespace frames {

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
    // Filled by the constructor in index order, matching the page's m_gainText entries; m_slots
    // likewise matches the page's m_slots.
    std::array<QLineEdit*, 4> m_gains;
    std::array<QComboBox*, 8> m_slots;
    QLineEdit *m_delay1, *m_delay2, *m_valueEdit;
    // Typed as QWidget because only its visibility is changed after construction.
    QWidget* m_secondary;
    AudioExceptionArea* m_area;
};

} // namespace frames

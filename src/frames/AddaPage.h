#pragma once
// The "Advanced Audio Properties" page of an audio converter frame: the converter and monitor settings at fixed
// places of the frame's audio list, then the exceptions for ranges of inputs or outputs. The list is rewritten
// every time the page is left; nothing is left to do after OK.

#include "frames/FramePage.h"
#include "model/AddaConfig.h"

#include <array>
#include <string>
#include <vector>

class CAddaPro : public CFramePage
{
public:
    static constexpr int kSettings = 6; // reference, output rate, phase, soft switch, ADC, DAC alignment
    static constexpr int kMonitors = 5; // front and rear jack, analogue output, front and rear gain
    static constexpr int kTypes = 7;
    static constexpr int kMuteGain = 128; // the gain list's "Mute" after "0dB" to "-127dB"

    struct Line
    {
        std::string type, value, inputs, outputs;
    };

    explicit CAddaPro(CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Advanced Audio Properties"; }
    bool OnKillActive() override;

    bool OnAdvancedToggled(bool on);
    void OnExceptionTypeChanged(int type);
    void OnSelectException(int line);
    void OnNewException();
    void OnDeleteException();
    bool OnEditorOk();
    void OnEditorCancel() { m_editorEnabled = 0; }

    static std::vector<std::string> SettingItems(int setting);
    static std::vector<std::string> MonitorItems(int monitor);
    static std::vector<std::string> ValuesOf(int type);
    static const char* const kTypeNames[kTypes];
    std::vector<Line> Lines() const;
    const std::vector<CAddaConfig>& Exceptions() const { return m_exceptions; }
    bool IsInputRangeShown() const { return m_inputRange; }
    bool IsOutputRangeShown() const { return m_outputRange; }
    // Headphone gain list position and stored value.
    static int GainValueOf(int position) { return position >= kMuteGain ? 0 : 255 - 2 * position; }
    static int GainPositionOf(int value) { return value == 0 ? kMuteGain : (255 - value) / 2; }

    std::array<int, kSettings> m_settings{};
    std::array<int, kMonitors> m_monitors{};
    int m_clickFree = 0;
    int m_resetShuffle = 0;
    int m_advanced = 0;
    int m_editorEnabled = 0;
    int m_editing = 0;
    int m_selected = -1;
    int m_type = 0;
    int m_valueItem = 0;
    int m_inFirst = 1, m_inLast = 1, m_outFirst = 1, m_outLast = 1;

protected:
    void OnInitDialog() override;
    // The list was written when the page was left.
    void SaveToFrame() override {}

private:
    std::vector<CAddaConfig> m_exceptions;
    bool m_inputRange = true;
    bool m_outputRange = true;
};

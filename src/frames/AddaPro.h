#pragma once
// The "Advanced Audio Properties" page of an audio converter frame: the converter and monitor settings at fixed
// places of the frame's audio list, then the exceptions for ranges of inputs or outputs. The list is rewritten
// every time the page is left; nothing is left to do after OK.

#include "frames/AudioExceptionPage.h"

#include <array>
#include <string>
#include <vector>

namespace frames {

class CAddaPro : public CAudioExceptionPage
{
public:
    static constexpr int kSettings = 6; // reference, output rate, phase, soft switch, ADC, DAC alignment
    static constexpr int kMonitors = 5; // front and rear jack, analogue output, front and rear gain
    static constexpr int kTypes = 7;
    static constexpr int kMuteGain = 128; // the gain list's "Mute" after "0dB" to "-127dB"

    explicit CAddaPro(model::CDaventorDoc* doc) : CAudioExceptionPage(doc) {}
    const char* Caption() const override { return "Advanced Audio Properties"; }
    bool OnKillActive() override;

    void OnExceptionTypeChanged(int type);
    bool OnEditorOk() override;

    static std::vector<std::string> SettingItems(int setting);
    static std::vector<std::string> MonitorItems(int monitor);
    static std::vector<std::string> ValuesOf(int type);
    static const char* const kTypeNames[kTypes];
    const std::vector<model::CAddaConfig>& Exceptions() const { return m_list; }
    bool IsInputRangeShown() const override { return m_inputRange; }
    bool IsOutputRangeShown() const override { return m_outputRange; }
    // Headphone gain list position and stored value.
    static int GainValueOf(int position) { return position >= kMuteGain ? 0 : 255 - 2 * position; }
    static int GainPositionOf(int value) { return value == 0 ? kMuteGain : (255 - value) / 2; }

    std::array<int, kSettings> m_settings{};
    std::array<int, kMonitors> m_monitors{};
    int m_clickFree = 0;
    int m_resetShuffle = 0;
    int m_type = 0;

protected:
    void OnInitDialog() override;
    // The list was written when the page was left.
    void SaveToFrame() override {}
    // The page keeps only the exceptions in its list; the settings have members of their own.
    int FirstException() const override { return 0; }
    void EditException(const model::CAddaConfig& entry) override;
    void OnFirstType() override { OnExceptionTypeChanged(0); }
    std::string TypeName(const model::CAddaConfig& entry) const override;
    std::string ValueName(const model::CAddaConfig& entry) const override;

private:
    bool m_inputRange = true;
    bool m_outputRange = true;
};

} // namespace frames

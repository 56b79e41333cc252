#pragma once
// The "Audio Configuration" page of a Velto frame: the frame-wide audio defaults (one "Defaults" entry per
// setting, types 0 to 22) and the exceptions that give a range of inputs or outputs another value, with the
// gain conversion from dB to the cards' codes and the reference card swap. The same editor serves the Velto
// frame controller's storage (CVelFcAudioDlg): 15 defaults of types 0 to 14, no take delays, MADI or slots.

#include "frames/AudioExceptionPage.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace frames {

// A gain text as a number of dB: digits, '+', '-' and '.' only; anything else reads as far out of range.
double ReadGainText(const std::string& text);
bool IsGainInRange(double db);
// The card's gain code of a gain in dB (1024 is 0 dB).
int GainCodeOf(double db);

class CVelDADialog : public CAudioExceptionPage
{
public:
    static constexpr int kDefaults = 23;
    static constexpr int kPositions = 14;
    static const char* const kRateNames[19];
    static const char* const kClockRates[6];

    // Sends the reference swap command to the system controller; installed by the windows (the default opens
    // the controller link from the profile).
    using SendSwap = std::function<void()>;

    explicit CVelDADialog(model::CDaventorDoc* doc);
    const char* Caption() const override { return "Audio Configuration"; }
    // The frame controller's variant edits CVelFcConfigStorage::m_audioExceptions.
    bool IsFrameController() const { return m_frameController; }
    int DefaultCount() const { return m_frameController ? kControllerDefaults : kDefaults; }
    int PositionCount() const { return m_frameController ? kControllerDefaults : kPositions; }
    static constexpr int kControllerDefaults = 15;
    // The exception type box, one item per position.
    std::vector<std::string> TypeItems() const;
    // Takes the shown defaults into the page's list; the frame is written on OK only.
    bool OnKillActive() override;

    // Handlers.
    bool OnGainKillFocus(int gain); // 0 left input, 1 right input, 2 left output, 3 right output
    bool OnValueGainKillFocus();
    void OnExceptionTypeChanged(int position);
    bool OnEditorOk() override;
    void OnSwapReferenceCards();

    const std::vector<model::CAddaConfig>& PageList() const { return m_list; }
    int TypeOfPosition(int position) const
    {
        if (m_frameController) return position;
        return position == 12 ? 23 : position == 13 ? 24 : position;
    }
    int PositionOfType(int type) const
    {
        if (m_frameController) return type;
        return type == 23 ? 12 : type == 24 ? 13 : type;
    }
    static bool IsGainType(int type) { return model::CAddaConfig::IsGainType(type); }
    static bool UsesOutputRange(int type) { return type == 9 || type == 10 || type == 11; }
    std::vector<std::string> ValueItems() const;
    bool IsValueEdit() const { return IsGainType(TypeOfPosition(m_typePosition)); }
    bool IsInputRangeShown() const override { return !UsesOutputRange(RangeType()); }
    bool IsOutputRangeShown() const override { return UsesOutputRange(RangeType()); }
    // The frame controller's clock-rate exception has no ranges of its own: it keeps those of the type before.
    int RangeType() const
    {
        const int type = TypeOfPosition(m_typePosition);
        return m_frameController && type == 12 ? m_rangeType : type;
    }
    bool IsSecondaryShown() const { return m_frameController || m_madiInputs == 0; }

    // Defaults.
    int m_primaryMode = 0, m_primaryAutoSwap = 0, m_primaryUseGain = 0;
    int m_secondaryMode = 0, m_secondaryAutoSwap = 0, m_secondaryUseGain = 0;
    int m_autoMute = 1;
    std::array<std::string, 4> m_gainText{"0.0", "0.0", "0.0", "0.0"};
    std::array<int, 4> m_gainCode{1024, 1024, 1024, 1024};
    int m_softSwitchRate = 10;
    int m_takeDelay1 = 350, m_takeDelay2 = 350;
    int m_clockRate = 0, m_madiInputs = 0, m_madiOutputs = 0, m_doubleDensity = 0;
    std::array<int, 8> m_slots{};
    std::array<int, 2> m_phaseReverse{0, 0}; // the frame controller's types 13 and 14

    // The exception editor's type and gain.
    int m_typePosition = 0;
    std::string m_valueText = "0.0";
    int m_valueCode = 1024;

    SendSwap m_sendSwap;

protected:
    CVelDADialog(model::CDaventorDoc* doc, bool frameController);
    void OnInitDialog() override;
    void SaveToFrame() override;
    // The defaults come first, one per type.
    int FirstException() const override { return DefaultCount(); }
    void EditException(const model::CAddaConfig& entry) override;
    void OnFirstType() override { OnExceptionTypeChanged(0); }
    std::string TypeName(const model::CAddaConfig& entry) const override;
    std::string ValueName(const model::CAddaConfig& entry) const override;

private:
    void BuildDefaults();
    void LoadDefault(const model::CAddaConfig& entry);
    std::vector<std::string> ValuesOf(int type) const;
    std::vector<model::CAddaConfig>& StoredList();

    // The list of an existing frame is written only where the user changed something.
    bool KeepsStoredList() const { return m_newFrame == 0; }
    void WriteList();

    bool m_frameController = false;
    // The working copy as the page opened, to tell the user's changes from what the storage held.
    std::vector<model::CAddaConfig> m_loadedList;
    // The type whose ranges an exception of a type without its own (the clock rate) uses.
    int m_rangeType = 0;
};

// "Audio Configuration" of a Velto frame controller (frame type 58).
class CVelFcAudioDlg : public CVelDADialog
{
public:
    explicit CVelFcAudioDlg(model::CDaventorDoc* doc) : CVelDADialog(doc, true) {}
};

} // namespace frames

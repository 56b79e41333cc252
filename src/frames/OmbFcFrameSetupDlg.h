#pragma once
// The "OMB Slots" page of an Omb router frame: the card in each of the 17 slots of each chassis, edited in a grid
// or filled over a range of slots. It works with the "OMB General" page, from which it takes the chassis count and
// the controllers' addresses; it writes its working copy of the slots back only after OK.

#include "frames/FramePage.h"
#include "model/storages/OmbFcConfigStorage.h"

#include <array>
#include <string>

namespace frames {
class COmbFcGeneralSetupDlg;
}

namespace frames {

struct OmbCardChoice
{
    const char* name;
    int code;
    int inputs, outputs; // the largest counts the card takes
};
const std::array<OmbCardChoice, 7>& OmbCardChoices();

class COmbFcFrameSetupDlg : public CFramePage
{
public:
    static constexpr int kSlots = model::COmbFcConfigStorage::kSlotsPerSubFrame;
    static constexpr int kTarvik = 6;

    explicit COmbFcFrameSetupDlg(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "OMB Slots"; }
    void SetGeneralPage(COmbFcGeneralSetupDlg* general) { m_general = general; }
    bool OnKillActive() override;

    // Becoming active: the chassis count from the general page (or the storage); true when it changed.
    bool OnSetActive();
    int ChassisCount() const { return m_chassis; }
    void OnSubFrameChanged(int subFrame);
    int ShownSubFrame() const { return m_subFrame; }
    std::string CaptionText() const { return "Frame " + std::to_string(m_subFrame + 1); }

    // The grid: row 0 and column 0 are headers; row s (1 to 17) is slot s of the shown sub-frame.
    static constexpr int kColumns = 7;
    std::string CellText(int row, int column) const;
    // An in-place edit; false refuses it (the cell keeps its text). Column 5 and 6 addresses are checked.
    bool EditCell(int row, int column, const std::string& text);

    // The range fill.
    void OnCardChosen(int code);
    bool AreCountsEnabled() const { return m_fillCard != kTarvik; }
    bool OnSet();
    bool m_useCard = false, m_useInputs = false, m_useOutputs = false, m_useAddressM = false, m_useAddressR = false;
    int m_fillCard = 0;
    std::string m_inputsText, m_outputsText, m_addressMText, m_addressRText, m_fromText, m_toText;

    // The multicast addresses shown under the grid (empty texts: hidden).
    std::string MulticastMain() const;
    std::string MulticastRedundant() const;

    const model::OmbSlot& Slot(int subFrame, int slot) const
    {
        return m_slots[static_cast<size_t>(subFrame * kSlots + slot)];
    }

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    model::OmbSlot& Shown(int slot) { return m_slots[static_cast<size_t>(m_subFrame * kSlots + slot - 1)]; }
    const model::OmbSlot& Shown(int slot) const { return m_slots[static_cast<size_t>(m_subFrame * kSlots + slot - 1)]; }
    int ReadChassisCount() const;
    std::string TopAddress(int index) const;

    COmbFcGeneralSetupDlg* m_general = nullptr;
    std::array<model::OmbSlot, model::COmbFcConfigStorage::kSubFrames * kSlots> m_slots{};
    int m_chassis = 5;
    int m_subFrame = 0;
};

// Four dotted numeric parts, each 0 to 255.
bool ReadIpv4(const std::string& text, std::array<int, 4>& parts);

} // namespace frames

#pragma once
// The "Frame Setup" page of a Velto frame controller: the chassis size, the card in each of the four input and
// four output slots, and the monitoring destinations that follow from the cards.

#include "frames/FramePage.h"

#include <array>
#include <string>
#include <vector>

namespace frames {

struct VelFcCardChoice
{
    const char* label;
    int code;
    int channels;
};

// The cards a slot can take: codes 0 to 6 for input slots, 8 to 14 for output slots.
const std::vector<VelFcCardChoice>& VelFcCardChoices(bool outputs);
int VelFcCardChannels(int code); // 0 for a code not in the table

class CVelFcFrameSetupDlg : public CFramePage
{
public:
    struct Monitoring
    {
        bool video = false; // the two video fields are shown
        bool audio = false; // the four audio fields are shown
        std::string videoOutput, videoInput, audioOutput, audioInput, muteSources, toneSources;
    };

    explicit CVelFcFrameSetupDlg(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Frame Setup"; }

    void SetFrameSize(int code) { m_frameSize = code; }
    int FrameSize() const { return m_frameSize; }
    // With the 4U chassis the third and fourth slots of each side are hidden; their cards stay.
    bool ShowsUpperSlots() const { return m_frameSize == 1; }
    void SetCard(bool output, int slot, int code);
    int Card(bool output, int slot) const;
    Monitoring GetMonitoring() const;

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    int m_frameSize = 0;
    std::array<int, 4> m_inputCards{0, 0, 0, 0};
    std::array<int, 4> m_outputCards{8, 8, 8, 8};
    // What the storage held when the page opened: an existing frame's slots are written only where they changed.
    int m_loadedFrameSize = 0;
    std::array<int, 4> m_loadedInputCards{0, 0, 0, 0};
    std::array<int, 4> m_loadedOutputCards{8, 8, 8, 8};
};

} // namespace frames

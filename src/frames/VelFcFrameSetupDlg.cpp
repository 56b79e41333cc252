/*
 * Edits the frame type and the card in each of four input and four output slots of a frame's
 * configuration storage, and reports where monitoring channels fall. OnInitDialog loads the values
 * and keeps a snapshot of them; SaveToFrame writes back every value for a new frame, or only the
 * changed ones otherwise, setting each written slot's channel count from its card. GetMonitoring
 * numbers the channels of the cards as chosen and builds the labels from the highest numbers.
 */
#include "frames/VelFcFrameSetupDlg.h"

#include "model/Frame.h"
#include "model/storages/VelFcChannelNumbers.h"

#include <algorithm>
#include <cstdio>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

// Each choice is a label, the card code stored in the slot and that card's channel count; output
// codes start at 8 so they never clash with input codes.
const std::vector<VelFcCardChoice> kInputCards = {
    {"None", 0, 0},
    {"SV (32 inputs)", 1, 32},
    {"DA (32 stereo/64 mono)", 3, 64},
    {"DA + MADI (64 stereo/128 mono)", 4, 128},
    {"AA (32 stereo/64 mono)", 5, 64},
    {"AA + MADI (64 stereo/128 mono)", 6, 128},
};
const std::vector<VelFcCardChoice> kOutputCards = {
    {"None", 8, 0},
    {"SV (32 outputs)", 9, 32},
    {"SV + CROLT (32 + 96 outputs)", 10, 128},
    {"DA (32 stereo/64 mono)", 11, 64},
    {"DA + MADI (64 stereo/128 mono)", 12, 128},
    {"AA (32 stereo/64 mono)", 13, 64},
    {"AA + MADI (64 stereo/128 mono)", 14, 128},
};

std::string Single(int n)
{
    char text[32];
    std::snprintf(text, sizeof text, " %d    ", n);
    return text;
}

std::string Pair(int a, int b)
{
    return std::to_string(a) + " - " + std::to_string(b);
}

int Highest(const std::array<int, 128>& numbers)
{
    return *std::max_element(numbers.begin(), numbers.end());
}

} // namespace

const std::vector<VelFcCardChoice>& VelFcCardChoices(bool outputs)
{
    return outputs ? kOutputCards : kInputCards;
}

int VelFcCardChannels(int code)
{
    // Both tables are searched, so one function serves input and output codes; an unknown code has
    // 0 channels.
    for (const auto* table : {&kInputCards, &kOutputCards})
        for (const VelFcCardChoice& c : *table)
            if (c.code == code) return c.channels;
    return 0;
}

void CVelFcFrameSetupDlg::SetCard(bool output, int slot, int code)
{
    if (slot < 0 || slot >= 4) return;
    (output ? m_outputCards : m_inputCards)[static_cast<size_t>(slot)] = code;
}

int CVelFcFrameSetupDlg::Card(bool output, int slot) const
{
    // An invalid slot reads as the None card of its side.
    if (slot < 0 || slot >= 4) return output ? 8 : 0;
    return (output ? m_outputCards : m_inputCards)[static_cast<size_t>(slot)];
}

void CVelFcFrameSetupDlg::OnInitDialog()
{
    if (!m_frame) return;
    const CVelFcConfigStorage& s = m_frame->m_veltoStorage;
    m_frameSize = s.m_frameType;
    for (size_t i = 0; i < 4; ++i) {
        m_inputCards[i] = s.m_inputSlots[i].m_cardType;
        m_outputCards[i] = s.m_outputSlots[i].m_cardType;
    }
    m_loadedFrameSize = m_frameSize;
    m_loadedInputCards = m_inputCards;
    m_loadedOutputCards = m_outputCards;
}

void CVelFcFrameSetupDlg::SaveToFrame()
{
    if (!m_frame) return;
    CVelFcConfigStorage& s = m_frame->m_veltoStorage;
    // A new frame takes every value shown; an existing one keeps what it holds where the user changed nothing.
    const bool all = m_newFrame != 0;
    if (all || m_frameSize != m_loadedFrameSize) s.m_frameType = m_frameSize;
    for (size_t i = 0; i < 4; ++i) {
        if (all || m_inputCards[i] != m_loadedInputCards[i]) {
            s.m_inputSlots[i].m_cardType = m_inputCards[i];
            s.m_inputSlots[i].m_count = VelFcCardChannels(m_inputCards[i]);
        }
        if (all || m_outputCards[i] != m_loadedOutputCards[i]) {
            s.m_outputSlots[i].m_cardType = m_outputCards[i];
            s.m_outputSlots[i].m_count = VelFcCardChannels(m_outputCards[i]);
        }
    }
}

CVelFcFrameSetupDlg::Monitoring CVelFcFrameSetupDlg::GetMonitoring() const
{
    // The numbers of the cards as chosen on the page, whether or not they are stored yet.
    CVelFcConfigStorage chosen;
    for (size_t i = 0; i < 4; ++i) {
        chosen.m_inputSlots[i].m_cardType = m_inputCards[i];
        chosen.m_inputSlots[i].m_count = VelFcCardChannels(m_inputCards[i]);
        chosen.m_outputSlots[i].m_cardType = m_outputCards[i];
        chosen.m_outputSlots[i].m_count = VelFcCardChannels(m_outputCards[i]);
    }
    const VelFcChannelNumbers numbers = AssignVelFcChannelNumbers(chosen);
    const int offset = numbers.m_audioOffset;

    Monitoring m;
    int video = -1, audio = -1, audioIn = -1;
    for (size_t i = 0; i < 4; ++i) {
        const int code = m_outputCards[i];
        // Output codes 9 and 10 are the SV cards, which carry video; every other card but None (8)
        // carries audio.
        if (code == 9 || code == 10) {
            m.video = true;
            video = std::max(video, Highest(numbers.m_outputs[i]));
        } else if (code != 8) {
            m.audio = true;
            audio = std::max(audio, Highest(numbers.m_outputs[i]));
        }
        // Input codes above 2 are the DA and AA cards, the audio inputs.
        if (m_inputCards[i] > 2) audioIn = std::max(audioIn, Highest(numbers.m_inputs[i]));
    }
    // Video monitoring takes the two channels after the second above the highest video output;
    // highest 40 gives output " 42" and input " 43", padded with spaces.
    if (m.video && video > 0) {
        m.videoOutput = Single(video + 2);
        m.videoInput = Single(video + 3);
    }
    if (m.audio) {
        // Audio labels count from the audio offset. With a highest audio output of 70 and offset
        // 64, output is "8 - 9" and input "10 - 11".
        if (audio - offset > 0) {
            m.audioOutput = Pair(audio - offset + 2, audio - offset + 3);
            m.audioInput = Pair(audio - offset + 4, audio - offset + 5);
        }
        // Mute and tone sources follow the highest audio input and are built only when an audio
        // output card is present.
        if (audioIn - offset > 0) {
            m.muteSources = Pair(audioIn - offset + 2, audioIn - offset + 3);
            m.toneSources = Pair(audioIn - offset + 4, audioIn - offset + 5);
        }
    }
    return m;
}

} // namespace frames

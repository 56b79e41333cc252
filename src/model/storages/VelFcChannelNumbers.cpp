/*
 * Derives channel numbers for the four input and four output card slots of a Velto frame from
 * their card types and channel counts. AssignVelFcChannelNumbers first looks at both sides to
 * choose the audio offset, then numbers each side on its own with NumberSide. The result is a
 * fresh value, so the storage is only read.
 */
#include "model/storages/VelFcChannelNumbers.h"

#include "model/storages/VelFcConfigStorage.h"

#include <algorithm>

using namespace fw;

namespace model {

namespace {

constexpr int kMaxChannels = 128;

bool IsSv(int type, int sv)
{
    return type == sv;
}
bool IsAudio(int type, int first)
{
    // Audio types are the four codes from first on, e.g. 3 to 6 on inputs and 11 to 14 on outputs.
    return type >= first && type <= first + 3;
}

// One side's numbering; video and audio counters restart for each side. Types are given for the input side
// (the output side passes its codes less 8); the SV + Crolt card exists on the output side only.
void NumberSide(const std::array<VelFcSlot, 4>& slots, int offset, bool outputs,
                std::array<std::array<int, 128>, 4>& numbers)
{
    int v = 0;
    int a = offset;
    // x is the base for audio channels past the first 64 of a card; it starts at 192 and rises by
    // 64 for each audio card.
    int x = 192;
    for (size_t i = 0; i < slots.size(); ++i) {
        auto& list = numbers[i];
        list.fill(-1);
        const int type = slots[i].m_cardType - (outputs ? 8 : 0);
        // Counts are clamped to 0..128, and types other than 1 to 6 leave the whole list at -1.
        const int count = std::clamp(slots[i].m_count, 0, kMaxChannels);
        if (type == 1) {
            for (int k = 0; k < count; ++k)
                list[static_cast<size_t>(k)] = v++;
        } else if (outputs && type == 2) {
            // The first 32 always get video numbers, even when count is below 32; channel k from
            // 32 on in slot i gets 96 * (i + 1) + k, e.g. 129 for k = 33 in slot 0.
            for (int k = 0; k < 32; ++k)
                list[static_cast<size_t>(k)] = v++;
            for (int k = 32; k < count; ++k)
                list[static_cast<size_t>(k)] = 96 * (static_cast<int>(i) + 1) + k;
        } else if (type == 3 || type == 5) {
            for (int k = 0; k < count; ++k)
                list[static_cast<size_t>(k)] = a++;
            x += 64;
        } else if (type == 4 || type == 6) {
            for (int k = 0; k < 64; ++k)
                list[static_cast<size_t>(k)] = a++;
            // For a first card of type 4 with 80 channels and offset 0, channels 0 to 63 get 0 to
            // 63 and channel 64 gets 192 + 64 = 256.
            for (int k = 64; k < count; ++k)
                list[static_cast<size_t>(k)] = x + k + offset;
            x += 64;
        }
    }
}

} // namespace

VelFcChannelNumbers AssignVelFcChannelNumbers(const CVelFcConfigStorage& storage)
{
    bool svIn = false, audioIn = false, svOut = false, audioOut = false;
    for (const VelFcSlot& s : storage.m_inputSlots) {
        svIn = svIn || IsSv(s.m_cardType, 1);
        audioIn = audioIn || IsAudio(s.m_cardType, 3);
    }
    for (const VelFcSlot& s : storage.m_outputSlots) {
        // On outputs both 9 and 10 count as SV.
        svOut = svOut || s.m_cardType == 9 || s.m_cardType == 10;
        audioOut = audioOut || IsAudio(s.m_cardType, 11);
    }
    VelFcChannelNumbers result;
    // With the offset at 512 the audio counter on both sides starts at 512 instead of 0.
    result.m_audioOffset = (svIn && audioIn && svOut && audioOut) ? 512 : 0;
    NumberSide(storage.m_inputSlots, result.m_audioOffset, false, result.m_inputs);
    NumberSide(storage.m_outputSlots, result.m_audioOffset, true, result.m_outputs);
    return result;
}

} // namespace model

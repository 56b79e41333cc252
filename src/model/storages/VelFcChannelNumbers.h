#pragma once
// The channel numbers of a Velto frame controller's card slots, derived from the card types.

#include <array>

namespace model {
class CVelFcConfigStorage;
}

namespace model {

// The channel numbers derived from the card types (-1 = no channel). They are computed for each use and never
// written back into the frame, so exporting leaves the document as it was.
struct VelFcChannelNumbers
{
    int m_audioOffset = 0; // 512 when SV and DA/AA cards meet on both sides, else 0
    std::array<std::array<int, 128>, 4> m_inputs{};
    std::array<std::array<int, 128>, 4> m_outputs{};
};

VelFcChannelNumbers AssignVelFcChannelNumbers(const CVelFcConfigStorage& storage);

} // namespace model

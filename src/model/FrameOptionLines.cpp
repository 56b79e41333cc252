/*
 * Finds the first in-use frame option line that contains a key.
 */
#include "model/FrameOptionLines.h"

namespace model {

int FrameOptionLines::Find(std::string_view key) const
{
    // A count outside 0..300 is clamped to that range.
    const int n = count < 0 ? 0 : (count > kMaxFrameOptionLines ? kMaxFrameOptionLines : count);
    for (int i = 0; i < n; ++i)
        if (lines[static_cast<size_t>(i)].find(key) != std::string::npos) return i;
    return -1;
}

} // namespace model

#pragma once
// The open-ended key=value settings of a frame: up to 300 lines, the first `count` in use.

#include <array>
#include <string>
#include <string_view>

namespace model {

inline constexpr int kMaxFrameOptionLines = 300;

struct FrameOptionLines
{
    int count = 0;
    std::array<std::string, kMaxFrameOptionLines> lines;

    // Index of the first line in use that contains the key (a substring test, as every reader does), or -1.
    int Find(std::string_view key) const;

    bool operator==(const FrameOptionLines&) const = default;
};

} // namespace model

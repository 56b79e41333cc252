#pragma once
// What a port tells its owner from its own thread. The numbers are the ones the owners have always handled;
// a window owner turns each call into a queued signal so the handling runs on the user-interface thread.

#include <functional>

namespace links {

inline constexpr unsigned kPortLineEnd = 1032;      // a terminator arrived (wParam the byte), when enabled
inline constexpr unsigned kPortRingFull = 1035;     // a byte arrived while the ring was full and was not stored
inline constexpr unsigned kPortWriteTimeout = 1036; // a write could not start in time

// message, wParam, lParam (the port number). Called on the port's own thread; must not block.
using PortNotify = std::function<void(unsigned message, unsigned wParam, int lParam)>;

// A progress bar that a waiting read moves (0..100).
class IProgressBar
{
public:
    virtual ~IProgressBar() = default;
    virtual void SetPos(int position) = 0;
};

} // namespace links

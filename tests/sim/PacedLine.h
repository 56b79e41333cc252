#pragma once
// A serial line at a real speed between a port under test and a simulated peer: a pseudo-terminal whose device
// the port opens, and a relay thread that passes the bytes each way no faster than the line's character rate,
// as a UART does. The peer serves the relay's other end:
//
//     sim::PacedLine line(9600);
//     peer.ServeFd(line.PeerFd());
//     profile.Write("Device COM1", line.DevicePath());
//
// HangUp() closes the line's far end, as when a controller is unplugged: the port sees the line hang up.
// Stall() makes the line stop taking data, as a transmitter held by its line: the port's driver buffer is full and
// stays full, so the port's next write cannot go out; the peer's replies still come through. Resume() lets it
// take data again, as when the far end's flow control releases it: what the port writes from then on reaches the
// peer (the bytes that filled the buffer never do). StallFor(ms) is a stall that the line itself ends after ms.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace sim {

class PacedLine
{
public:
    // `bitsPerChar`: start, data, parity and stop bits (10 for 8N1).
    explicit PacedLine(int baud, int bitsPerChar = 10);
    ~PacedLine();
    PacedLine(const PacedLine&) = delete;
    PacedLine& operator=(const PacedLine&) = delete;

    bool Ok() const { return m_master >= 0 && m_peerEnd >= 0; }
    const std::string& DevicePath() const { return m_devicePath; }
    // The descriptor a peer serves (SimPeer::ServeFd); it stays open until the line is destroyed.
    int PeerFd() const { return m_peerEnd; }
    std::chrono::microseconds CharTime() const { return m_charTime; }
    void HangUp();
    // Returns once the line has stopped taking data (any thread, e.g. a peer's handler).
    void Stall();
    // Returns once the line takes data again.
    void Resume();
    // A stall that ends by itself `ms` after it took hold; returns once it has.
    void StallFor(int ms);

private:
    void Relay();
    void Stop();
    void Wake();

    int m_master = -1;
    int m_slaveHold = -1; // keeps the device usable between the port's close and a reopen
    int m_relayEnd = -1;
    int m_peerEnd = -1;
    int m_wake[2] = {-1, -1};
    std::string m_devicePath;
    std::chrono::microseconds m_charTime;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stallAsked{false};
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_resumeAsked{false};
    std::atomic<int> m_stallMs{0}; // > 0: the stall asked for ends by itself after so long
    size_t m_filled = 0;           // bytes written to stall the line, still to be dropped on the way to the peer
    std::thread m_thread;
};

} // namespace sim

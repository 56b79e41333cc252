#include "sim/PacedLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// One direction of the line: bytes waiting to go, and when the next may go.
struct Direction
{
    int from;
    int to;
    std::string waiting;
    Clock::time_point next{};
};

} // namespace

PacedLine::PacedLine(int baud, int bitsPerChar)
    : m_charTime((bitsPerChar * 1000000LL + baud - 1) / (baud > 0 ? baud : 1))
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0) {
        Stop();
        return;
    }
    m_devicePath = name;
    m_slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0 ||
        ::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        Stop();
        return;
    }
    m_relayEnd = pair[0];
    m_peerEnd = pair[1];
    for (int fd : {m_master, m_relayEnd})
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_thread = std::thread([this] { Relay(); });
}

PacedLine::~PacedLine()
{
    Stop();
    for (int* fd : {&m_slaveHold, &m_peerEnd, &m_wake[0], &m_wake[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void PacedLine::Wake()
{
    if (m_wake[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(m_wake[1], &b, 1);
    }
}

void PacedLine::Stop()
{
    m_stop = true;
    Wake();
    if (m_thread.joinable()) m_thread.join();
    for (int* fd : {&m_master, &m_relayEnd})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void PacedLine::HangUp()
{
    Stop();
    // The device keeps no other holder of its far end, so the port's next poll sees the hang-up.
    if (m_slaveHold >= 0) {
        ::close(m_slaveHold);
        m_slaveHold = -1;
    }
}

void PacedLine::Stall()
{
    m_resumeAsked = false;
    m_stallAsked = true;
    Wake();
    for (int i = 0; i < 1000 && !m_stalled && !m_stop; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PacedLine::StallFor(int ms)
{
    m_stallMs = ms;
    Stall();
}

void PacedLine::Resume()
{
    m_resumeAsked = true;
    Wake();
    for (int i = 0; i < 1000 && m_stalled && !m_stop; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void PacedLine::Relay()
{
    Direction directions[2] = {{m_master, m_relayEnd, {}, {}}, {m_relayEnd, m_master, {}, {}}};
    Clock::time_point resumeAt{};
    while (!m_stop) {
        if (m_stallAsked && !m_stalled) {
            // Nothing more is taken from the port's side, and the driver's buffer toward us is filled up (through
            // the device's other holder) so that the port's next write meets a full buffer at once. The driver
            // frees room as it moves what it holds along: the filling goes on until a pause frees no more.
            const std::string filler(256, '\0');
            for (int idle = 0; m_slaveHold >= 0 && idle < 3;) {
                bool took = false;
                for (size_t size : {filler.size(), size_t{1}})
                    for (ssize_t n; (n = ::write(m_slaveHold, filler.data(), size)) > 0;) {
                        m_filled += static_cast<size_t>(n);
                        took = true;
                    }
                idle = took ? 0 : idle + 1;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            m_stalled = true;
            const int ms = m_stallMs.exchange(0);
            resumeAt = ms > 0 ? Clock::now() + std::chrono::milliseconds(ms) : Clock::time_point{};
        }
        if (m_stalled && resumeAt != Clock::time_point{} && Clock::now() >= resumeAt) {
            resumeAt = {};
            m_resumeAsked = true;
        }
        if (m_resumeAsked && m_stalled) {
            m_resumeAsked = false;
            m_stallAsked = false;
            m_stalled = false;
        }
        const auto now = Clock::now();
        int waitMs = 50;
        if (resumeAt != Clock::time_point{}) {
            const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(resumeAt - now).count();
            waitMs = std::min<int>(waitMs, until > 1 ? static_cast<int>(until) : 1);
        }
        for (Direction& d : directions) {
            if (d.waiting.empty()) continue;
            if (now >= d.next) {
                // As many characters as the line has had time for since the next one was due.
                const auto due = static_cast<size_t>(1 + (now - d.next) / m_charTime);
                const ssize_t sent = ::write(d.to, d.waiting.data(), std::min(due, d.waiting.size()));
                if (sent > 0) {
                    d.waiting.erase(0, static_cast<size_t>(sent));
                    d.next += m_charTime * sent;
                }
            }
            if (!d.waiting.empty()) {
                const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(d.next - Clock::now()).count();
                waitMs = std::min<int>(waitMs, until > 1 ? static_cast<int>(until) : 1);
            }
        }
        // A negative descriptor is left out of the poll.
        pollfd fds[3] = {{m_stalled ? -1 : m_master, POLLIN, 0}, {m_relayEnd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 3, waitMs) < 0 && errno != EINTR) return;
        if (fds[2].revents & POLLIN) {
            char drain[64];
            while (::read(m_wake[0], drain, sizeof drain) > 0) {
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            char buffer[4096];
            const ssize_t got = ::read(directions[i].from, buffer, sizeof buffer);
            if (got <= 0) continue;
            // The filling of a stall went into the port's side ahead of anything the port wrote after it.
            const size_t skip = i == 0 ? std::min(m_filled, static_cast<size_t>(got)) : 0;
            m_filled -= skip;
            if (static_cast<size_t>(got) == skip) continue;
            // A character starts when the line is free, not before its byte arrived.
            if (directions[i].waiting.empty()) directions[i].next = std::max(directions[i].next, Clock::now());
            directions[i].waiting.append(buffer + skip, static_cast<size_t>(got) - skip);
        }
    }
}

} // namespace sim

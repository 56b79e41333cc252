/*
 * Implements the link-test helpers. TempProfile points the profile environment variable at an ini
 * file in a new temporary directory, and its destructor puts the earlier value back. Pty opens a
 * nonblocking pseudo-terminal master and keeps its own handle on the slave. NoticeRecorder appends
 * notices under a mutex and wakes any waiter. UnusedPort asks the kernel for a free loopback port.
 * Send and Receive retry with short polls instead of blocking, so a silent or full line gives up
 * after a bounded time instead of hanging the test.
 */
#include "LinkTestSupport.h"

#include "framework/Profile.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace fw;
using namespace links;

namespace linktest {

TempProfile::TempProfile()
{
    // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/daventor-link-XXXXXX";
    m_dir = ::mkdtemp(pattern);
    m_path = m_dir / "Daventor.ini";
    // The earlier value is remembered so the destructor can restore it instead of simply unsetting
    // the variable.
    if (const char* previous = std::getenv("DAVENTOR_PROFILE")) {
        m_hadPrevious = true;
        m_previous = previous;
    }
    ::setenv("DAVENTOR_PROFILE", m_path.c_str(), 1);
}

TempProfile::~TempProfile()
{
    if (m_hadPrevious)
        ::setenv("DAVENTOR_PROFILE", m_previous.c_str(), 1);
    else
        ::unsetenv("DAVENTOR_PROFILE");
    // The error_code overload of remove_all reports failure through the code instead of throwing,
    // which keeps the destructor from throwing.
    std::error_code error;
    std::filesystem::remove_all(m_dir, error);
}

void TempProfile::Write(const std::string& key, const std::string& value, const std::string& section)
{
    fw::Profile(m_path).WriteString(section, key, value);
}

void TempProfile::Write(const std::string& key, int value, const std::string& section)
{
    fw::Profile(m_path).WriteInt(section, key, value);
}

Pty::Pty()
{
    // O_NOCTTY stops the master from becoming the test process's controlling terminal.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) return;
    // Both grantpt and unlockpt must succeed before the slave can be opened. On any failure
    // m_master is left at -1, so Ok() reports false.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = name;
    // Opening the slave nonblocking means this extra handle can never stall the constructor.
    m_slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

Pty::~Pty()
{
    if (m_slaveHold >= 0) ::close(m_slaveHold);
    if (m_master >= 0) ::close(m_master);
}

bool Pty::Send(const std::string& bytes)
{
    size_t done = 0;
    // Each failed write waits at most 5 ms for POLLOUT, so 5000 spins stop a stuck line after
    // roughly 25 s. The caller then gets false with only part of the bytes written.
    for (int spins = 0; done < bytes.size() && spins < 5000; ++spins) {
        ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else {
            pollfd out{m_master, POLLOUT, 0};
            ::poll(&out, 1, 5);
        }
    }
    return done == bytes.size();
}

std::string Pty::Receive(size_t count, int timeoutMs)
{
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (text.size() < count && std::chrono::steady_clock::now() < deadline) {
        char buffer[512];
        // Reads only the bytes still missing. For example, with count 10 and 7 already held, it
        // reads at most 3, so nothing past count is taken from the line.
        ssize_t n = ::read(m_master, buffer, std::min(sizeof buffer, count - text.size()));
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else {
            pollfd in{m_master, POLLIN, 0};
            ::poll(&in, 1, 5);
        }
    }
    return text;
}

PortNotify NoticeRecorder::Callback()
{
    // The notice is stored under the lock, and waiters are woken only after it is released, so a
    // woken WaitFor can take the lock at once.
    return [this](unsigned message, unsigned wParam, int lParam) {
        {
            std::lock_guard lock(m_lock);
            m_notices.emplace_back(message, wParam, lParam);
        }
        m_changed.notify_all();
    };
}

std::vector<std::tuple<unsigned, unsigned, int>> NoticeRecorder::Notices() const
{
    std::lock_guard lock(m_lock);
    return m_notices;
}

int NoticeRecorder::Count(unsigned message) const
{
    std::lock_guard lock(m_lock);
    int count = 0;
    for (const auto& notice : m_notices)
        if (std::get<0>(notice) == message) ++count;
    return count;
}

bool NoticeRecorder::WaitFor(unsigned message, int count, int timeoutMs) const
{
    std::unique_lock lock(m_lock);
    // The predicate recounts matching notices under the lock on every wakeup, so spurious wakeups
    // are harmless. The call returns false when fewer than count notices have arrived by the
    // timeout.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int seen = 0;
        for (const auto& notice : m_notices)
            if (std::get<0>(notice) == message) ++seen;
        return seen >= count;
    });
}

int UnusedPort()
{
    // Binding to port 0 on loopback lets the kernel choose a free port, and getsockname reads back
    // which one it picked. Closing the socket leaves that port with no listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace linktest

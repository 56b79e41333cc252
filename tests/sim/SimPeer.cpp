/*
 * Plays a device at the far end of a line-based link for tests. A background thread polls a
 * loopback listener or one given descriptor, cuts the bytes into CR-ended lines, records each line
 * and answers through the handler whose prefix matches longest. Faults and delays, also keyed by
 * prefix, can silence, refuse, drop or slow the answers. Tests change handlers, state and faults
 * from their own thread; m_lock guards these and the line log, and a wake pipe breaks the poll for
 * Stop, SendRaw and DropConnections. Listen or ServeFd starts the thread, and Stop, which the
 * destructor also runs, joins it.
 */
#include "sim/SimPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The longest key of `table` that begins `line`.
template <typename Map> auto FindLongest(const Map& table, const std::string& line)
{
    // A linear scan lets any prefix match, and the longest one wins, so ".&SETUP,X\r" goes to
    // ".&SETUP," rather than ".&SETUP". Two distinct keys of equal length cannot both begin one
    // line, so there are no ties.
    auto best = table.end();
    for (auto it = table.begin(); it != table.end(); ++it)
        if (StartsWith(line, it->first) && (best == table.end() || it->first.size() > best->first.size())) best = it;
    return best;
}

Replies One(std::string reply)
{
    return Replies{std::move(reply)};
}

} // namespace

SimPeer::SimPeer(Role role) : m_role(role)
{
    InstallDefaults();
}

SimPeer::~SimPeer()
{
    Stop();
}

void SimPeer::InstallDefaults()
{
    // Every role acks the poll; a router card refuses setup queries, and a target answers nothing
    // else.
    auto ack = [](const std::string&, SimState&) { return One(".A\r"); };
    m_handlers[".#01"] = ack;
    if (m_role == Role::RouterCard) {
        m_handlers[".&SETUP"] = [](const std::string&, SimState&) { return One(".E\r"); };
        return;
    }
    if (m_role == Role::Target) return; // a target answers the poll and nothing else unless told to

    m_handlers[".&SETUP"] = [](const std::string&, SimState& s) { return One(".&SETUPIS," + s.activeSetup + "\r"); };
    m_handlers[".&SETUP,"] = [](const std::string& line, SimState& s) {
        // Takes the text between the comma and the last character, so the line must end in its
        // carriage return: ".&SETUP,ABC\r" sets "ABC".
        s.activeSetup = line.substr(8, line.size() - 9);
        return Replies{".&WAIT\r", ".A\r"};
    };
    m_handlers[".&CARDSTATUS"] = [](const std::string&, SimState& s) {
        return One(".&CARDSTATUS," + s.cardStatus + "\r");
    };
    m_handlers[".&SIDE"] = [](const std::string&, SimState& s) { return One(".&SIDE," + s.side + "\r"); };
    m_handlers[".&UPDATES,"] = ack;
    m_handlers[".&COMMIT"] = ack;
    // The scheduler runs or stops as told, so the next ".&SCHEDACTIVE" tells the change.
    m_handlers[".&STOPSCHED"] = [](const std::string&, SimState& s) {
        s.scheduleState = "NO";
        return One(".A\r");
    };
    m_handlers[".&STARTSCHED"] = [](const std::string&, SimState& s) {
        s.scheduleState = "YES";
        return One(".A\r");
    };
    m_handlers[".&SCHEDACTIVE"] = [](const std::string&, SimState& s) {
        return One(".&SCHEDACTIVE," + s.scheduleState + "\r");
    };
    m_handlers[".&SOFTVER"] = [](const std::string&, SimState& s) {
        return One(".&SOFTVER," + s.softwareVersion + "\r");
    };
    m_handlers[".&DELSETUP,"] = ack;
    m_handlers[".&RELOADSCHED"] = ack;
    m_handlers[".&EVENTNOTIFY,"] = [](const std::string& line, SimState& s) {
        s.eventNotify = line.find(",ON") != std::string::npos;
        return One(".&EVENTNOTIFY," + std::string(s.eventNotify ? "ON" : "OFF") + "\r");
    };
    m_handlers[".&EVENTS"] = [](const std::string&, SimState& s) { return One(".&EVENTS," + s.events + "\r"); };
    m_handlers[".&GETTIME"] = [](const std::string&, SimState& s) { return One(".&TIME," + s.time + "\r"); };
    m_handlers[".&GETTREE"] = [](const std::string&, SimState& s) { return One(".&DIRTREE," + s.tree + "\r"); };
    m_handlers[".&HARDWARE,DRIVE,"] = [](const std::string&, SimState& s) {
        return One(".&HARDWARE,DRIVE,C:\\," + s.driveFree + "," + s.driveTotal + "\r");
    };
    m_handlers[".&XPTSET"] = [](const std::string&, SimState& s) {
        Replies replies = s.xptLines;
        replies.push_back(".&XPTSET,DONE\r");
        return replies;
    };
    // These keys include the carriage return, so only the bare query matches. ".&UPDATES\r"
    // returns the value, while ".&UPDATES,..." still reaches the ack above.
    auto setting = [this](const char* name, std::string SimState::*field) {
        const std::string key = name;
        m_handlers[".&" + key + "\r"] = [key, field](const std::string&, SimState& s) {
            return One(".&" + key + "," + s.*field + "\r");
        };
    };
    setting("ROUTERS", &SimState::routers);
    setting("UPDATES", &SimState::updates);
    setting("LOCALTCPIP", &SimState::localAddress);
    setting("REMOTETCPIP", &SimState::remoteAddress);
    setting("TRAPTCPIP", &SimState::trapAddress);
    // The active setup is asked for under one name and answered under another.
    m_handlers[".&SETUPIS"] = [](const std::string&, SimState& s) { return One(".&SETUP," + s.activeSetup + "\r"); };
    m_handlers[".$THREADUSE,"] = [](const std::string&, SimState& s) {
        // Sends a count line, then one line per thread numbered from 1: threads X and Y give
        // COUNT,2, then 1,X,12 and 2,Y,12.
        Replies replies{".&THREADUSE,COUNT," + std::to_string(s.threads.size()) + "\r"};
        for (size_t i = 0; i < s.threads.size(); ++i)
            replies.push_back(".&THREADUSE," + std::to_string(i + 1) + "," + s.threads[i] + ",12\r");
        return replies;
    };
    m_handlers[".F"] = [](const std::string& line, SimState& s) {
        // The salvo number follows ".F" directly, so ".F12\r" records 12.
        s.firedSalvo = std::atoi(line.c_str() + 2);
        return One(".A\r");
    };
}

bool SimPeer::Listen(int port, const std::string& bindAddress)
{
    // The test is on the top byte of the address in host order, so any 127.x.x.x address passes.
    in_addr loopback{};
    if (::inet_pton(AF_INET, bindAddress.c_str(), &loopback) != 1 || (ntohl(loopback.s_addr) >> 24) != 127)
        return false; // the simulator only ever listens on loopback
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) return false;
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr = loopback;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 8) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    // Reading the bound address back gives the real port, so a port of 0 lets the system pick one.
    m_port = ntohs(address.sin_port);
    // The pipe is non-blocking so Run can drain it without stalling.
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

bool SimPeer::ServeFd(int fd)
{
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    // The descriptor is marked not owned, so the peer never closes it; when it ends, Run stops the
    // peer rather than waiting for another client.
    m_clients.push_back(Client{fd, false, {}});
    ++m_connections;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void SimPeer::Stop()
{
    // Setting the flag, waking the poll and joining come before touching the clients, which only
    // the thread uses while it runs. Descriptors are reset to -1 so the destructor's second Stop
    // closes nothing twice.
    m_stop = true;
    if (m_wakePipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(m_wakePipe[1], &b, 1);
    }
    if (m_thread.joinable()) m_thread.join();
    for (auto& client : m_clients)
        if (client.owned) ::close(client.fd);
    m_clients.clear();
    for (int* fd : {&m_listenFd, &m_wakePipe[0], &m_wakePipe[1]})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void SimPeer::WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    // A full buffer waits up to 10 ms for room each try. After 1000 tries, or on any other error,
    // the rest of the bytes is dropped.
    for (int spins = 0; done < bytes.size() && spins < 1000; ++spins) {
        // MSG_NOSIGNAL turns a closed reader into an error instead of SIGPIPE, and a non-socket
        // descriptor from ServeFd falls back to write.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == ENOTSOCK) n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 10);
        }
    }
}

void SimPeer::Run()
{
    while (!m_stop) {
        std::vector<pollfd> fds;
        // The poll list is rebuilt each round: the wake pipe at 0, the listener at 1 when there is
        // one, then the clients in m_clients order from firstClient.
        fds.push_back({m_wakePipe[0], POLLIN, 0});
        if (m_listenFd >= 0) fds.push_back({m_listenFd, POLLIN, 0});
        const size_t firstClient = fds.size();
        for (const auto& client : m_clients)
            fds.push_back({client.fd, POLLIN, 0});
        // The 20 ms timeout lets m_stop be seen even when no wake byte arrives.
        int n = ::poll(fds.data(), fds.size(), 20);
        if (n < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            char drain[16];
            while (::read(m_wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        {
            std::string unasked;
            bool dropAll;
            {
                std::lock_guard lock(m_lock);
                // Bytes queued by SendRaw go to every current client; with no client they are
                // discarded.
                unasked.swap(m_unasked);
                dropAll = m_dropAll;
                m_dropAll = false;
            }
            for (auto& client : m_clients)
                if (!unasked.empty()) WriteAll(client.fd, unasked);
            // Only owned clients are closed, and the round restarts because the pollfd indexes no
            // longer match m_clients.
            if (dropAll) {
                for (auto& client : m_clients)
                    if (client.owned) ::close(client.fd);
                std::erase_if(m_clients, [](const Client& c) { return c.owned; });
                continue;
            }
        }
        if (m_listenFd >= 0 && (fds[1].revents & POLLIN)) {
            int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                // Each reply goes out at once, as a controller's does, not held back to join the next one.
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                ++m_connections;
                std::string greeting;
                {
                    std::lock_guard lock(m_lock);
                    greeting = m_state.greeting;
                }
                // A non-empty greeting goes out before any of the client's lines are read.
                if (!greeting.empty()) WriteAll(fd, greeting);
                // New clients wait in m_newClients until after the read loop, so fds[firstClient +
                // i] keeps matching m_clients[i].
                m_newClients.push_back(Client{fd, true, {}});
            }
        }
        std::vector<size_t> closed;
        for (size_t i = 0; i < m_clients.size(); ++i) {
            const pollfd& p = fds[firstClient + i];
            // Hang-up and error are read too, so the 0 or error that read returns retires the
            // client.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t got = ::read(m_clients[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                if (got == 0 || (errno != EAGAIN && errno != EINTR)) closed.push_back(i);
                continue;
            }
            bool drop = false;
            HandleInput(m_clients[i], buffer, static_cast<size_t>(got), drop);
            if (drop) closed.push_back(i);
        }
        // Removal runs back to front so the earlier indexes stay valid.
        for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
            if (m_clients[*it].owned)
                ::close(m_clients[*it].fd);
            else
                m_stop = true; // a served descriptor that ends ends the peer
            m_clients.erase(m_clients.begin() + static_cast<std::ptrdiff_t>(*it));
        }
        for (auto& client : m_newClients)
            m_clients.push_back(std::move(client));
        m_newClients.clear();
    }
}

void SimPeer::HandleInput(Client& client, const char* data, size_t size, bool& drop)
{
    // Input is taken one byte at a time, so several lines in one read are each answered in order,
    // and a drop discards the rest of the read.
    for (size_t i = 0; i < size && !drop; ++i) {
        Replies replies;
        bool haveLine = false;
        {
            std::lock_guard lock(m_lock);
            if (m_rawExpected > 0) {
                m_raw.push_back(data[i]);
                // Once the count set by ExpectRaw is reached, the collected bytes, carriage
                // returns and newlines included, are logged as one line and passed to the one-shot
                // raw handler, which is cleared before it runs.
                if (--m_rawExpected == 0) {
                    m_lines.push_back(m_raw);
                    Handler handler = std::move(m_rawHandler);
                    m_rawHandler = nullptr;
                    if (handler) replies = handler(m_raw, m_state);
                    m_raw.clear();
                    haveLine = true;
                }
            } else if (data[i] == '\n')
                continue;
            else {
                // Newlines are discarded, and a line is complete at its carriage return, which it
                // keeps.
                client.pending.push_back(data[i]);
                if (data[i] != '\r') continue;
            }
        }
        int delayMs = 0;
        if (!haveLine) {
            std::string line;
            line.swap(client.pending);
            replies = Dispatch(line, drop);
            std::lock_guard lock(m_lock);
            // A delay applies only to answered lines, by the longest matching prefix, and counts
            // down. After SetDelay(".&SETUP", 200, 2), the next two answered ".&SETUP" lines wait
            // 200 ms each, then the entry is erased.
            const auto found = FindLongest(m_delays, line);
            if (found != m_delays.end() && !replies.empty()) {
                const std::string prefix = found->first;
                Delay& delay = m_delays[prefix];
                delayMs = delay.ms;
                if (--delay.times <= 0) m_delays.erase(prefix);
            }
        }
        // Waking after every line lets WaitForLines recheck the log.
        m_lineArrived.notify_all();
        if (drop) return;
        // The sleep runs on the poll thread, so every client and Stop wait with it.
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        for (const auto& reply : replies)
            WriteAll(client.fd, reply);
    }
}

Fault SimPeer::FaultFor(const std::string& line) const
{
    auto it = FindLongest(m_faults, line);
    return it == m_faults.end() ? Fault::None : it->second;
}

Replies SimPeer::Dispatch(const std::string& line, bool& drop)
{
    std::lock_guard lock(m_lock);
    // Lines are logged before faults apply, so silenced, refused and dropped lines still count.
    m_lines.push_back(line);
    const Fault fault = FaultFor(line);
    switch (fault) {
    case Fault::Silent:
        return {};
    case Fault::AnswerError:
        return One(".E\r");
    case Fault::Drop:
        drop = true;
        return {};
    default:
        break;
    }
    Replies replies;
    auto it = FindLongest(m_handlers, line);
    // An unmatched line gets ".E" only from a controller; other roles stay silent.
    if (it != m_handlers.end())
        replies = it->second(line, m_state);
    else if (m_role == Role::Controller)
        replies = One(".E\r");
    // Busy and TakeNotice put their line before a handler's replies only when it gave some.
    // BadSums changes nothing here and is read through BadSums.
    if (fault == Fault::Busy && !replies.empty()) replies.insert(replies.begin(), ".&WAIT\r");
    if (fault == Fault::TakeNotice && !replies.empty()) replies.insert(replies.begin(), kTakeNotice);
    return replies;
}

void SimPeer::SetHandler(const std::string& prefix, Handler handler)
{
    std::lock_guard lock(m_lock);
    m_handlers[prefix] = std::move(handler);
}

void SimPeer::SetReply(const std::string& prefix, Replies replies)
{
    SetHandler(prefix, [replies](const std::string&, SimState&) { return replies; });
}

void SimPeer::RemoveHandler(const std::string& prefix)
{
    std::lock_guard lock(m_lock);
    m_handlers.erase(prefix);
}

void SimPeer::ExpectRaw(int count, Handler handler)
{
    std::lock_guard lock(m_lock);
    // The next count bytes bypass line framing; a new call replaces any pending one along with its
    // partial bytes.
    m_rawExpected = count;
    m_raw.clear();
    m_rawHandler = std::move(handler);
}

void SimPeer::SetDelay(const std::string& prefix, int ms, int times)
{
    std::lock_guard lock(m_lock);
    // Replaces any delay for the same prefix and resets its count.
    m_delays[prefix] = Delay{ms, times};
}

void SimPeer::SetFault(Fault fault, const std::string& prefix)
{
    std::lock_guard lock(m_lock);
    m_faults[prefix] = fault;
    // BadSums also raises the state's flag, which ClearFaults lowers; delays survive ClearFaults.
    if (fault == Fault::BadSums) m_state.badSums = true;
}

void SimPeer::ClearFaults()
{
    std::lock_guard lock(m_lock);
    m_faults.clear();
    m_state.badSums = false;
}

bool SimPeer::BadSums(const std::string& line) const
{
    std::lock_guard lock(m_lock);
    return FaultFor(line) == Fault::BadSums;
}

void SimPeer::Configure(const std::function<void(SimState&)>& change)
{
    std::lock_guard lock(m_lock);
    change(m_state);
}

SimState SimPeer::State() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

std::vector<std::string> SimPeer::Lines() const
{
    std::lock_guard lock(m_lock);
    return m_lines;
}

int SimPeer::CountLines(const std::string& prefix) const
{
    std::lock_guard lock(m_lock);
    int count = 0;
    for (const auto& line : m_lines)
        if (StartsWith(line, prefix)) ++count;
    return count;
}

void SimPeer::ClearLines()
{
    std::lock_guard lock(m_lock);
    m_lines.clear();
}

bool SimPeer::WaitForLines(size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_lock);
    // Counts every line in the log, not only lines new since the call: after ClearLines,
    // WaitForLines(2, 500) waits for two lines and returns false on timeout.
    return m_lineArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_lines.size() >= count; });
}

void SimPeer::SendRaw(const std::string& bytes)
{
    {
        std::lock_guard lock(m_lock);
        m_unasked += bytes;
    }
    // The wake byte gets the bytes out without waiting for the 20 ms poll timeout.
    if (m_wakePipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(m_wakePipe[1], &b, 1);
    }
}

void SimPeer::DropConnections()
{
    {
        std::lock_guard lock(m_lock);
        // Served descriptors are neither closed nor removed.
        m_dropAll = true;
    }
    if (m_wakePipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(m_wakePipe[1], &b, 1);
    }
}

// Inverse of SetupSim's decoder: two letters per byte, high nibble first, then the 8-bit sum.
// {0x12, 0x34} gives "BCDE" plus the sum 0x46 as "EG", and no bytes give "AA".
std::string SimPeer::EncodeLetters(const std::vector<uint8_t>& bytes, bool corrupt)
{
    std::string text;
    uint8_t sum = 0;
    for (uint8_t b : bytes) {
        text.push_back(static_cast<char>('A' + (b >> 4)));
        text.push_back(static_cast<char>('A' + (b & 0x0F)));
        sum = static_cast<uint8_t>(sum + b);
    }
    // XOR with a nonzero constant always changes the sum, so the receiver sees a mismatch.
    if (corrupt) sum = static_cast<uint8_t>(sum ^ 0x5A);
    text.push_back(static_cast<char>('A' + (sum >> 4)));
    text.push_back(static_cast<char>('A' + (sum & 0x0F)));
    return text;
}

} // namespace sim

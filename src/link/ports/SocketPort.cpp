/*
 * Connects to a TCP host, frames the received bytes into units kept in a ring, and maps POSIX
 * errno and address-lookup results to numeric error codes with fixed texts. CSocketThread::Start
 * creates the CSocketPort and a wake pipe, then its thread connects in InitInstance and loops in
 * Run, polling the socket and the pipe and calling OnReceive, which stores bytes under the port's
 * m_lock and signals m_unitArrived. Reader threads take whole units through ReadFrame, waiting on
 * that signal. When complete units wait and the ring has less than a chunk free, the loop stops
 * reading; a ReadFrame that frees room writes the wake pipe so reading resumes. Stop wakes and
 * joins the thread and only then destroys the socket, so what arrived before the peer closed can
 * still be read.
 */
#include "link/ports/SocketPort.h"

#include "framework/Prompt.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace fw;

namespace links {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds until `deadline`, never below 0, so a passed deadline gives poll a zero timeout
// rather than a negative one, which would wait forever.
int RemainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Socket error texts

std::string CSocketErrors::GetText(int code)
{
    // Any code not listed, including the -1 that FromErrno gives for an unmapped errno and a code
    // of 0, reads "Unknown error.".
    switch (code) {
    case 10004:
        return "Interrupted function call.";
    case 10013:
        return "Permission denied.";
    case 10014:
        return "Bad address.";
    case 10022:
        return "Invalid argument.";
    case 10024:
        return "Too many open files.";
    case 10035:
        return "Resource temporarily unavailable.";
    case 10036:
        return "Operation now in progress.";
    case 10037:
        return "Operation already in progress.";
    case 10038:
        return "Socket operation on non-socket.";
    case 10039:
        return "Destination address required.";
    case 10040:
        return "Message too long.";
    case 10041:
        return "Protocol wrong type for socket.";
    case 10042:
        return "Bad protocol option.";
    case 10043:
        return "Protocol not supported.";
    case 10044:
        return "Socket type not supported.";
    case 10045:
        return "Operation not supported.";
    case 10046:
        return "Protocol family not supported.";
    case 10047:
        return "Address family not supported by protocol family.";
    case 10048:
        return "Address already in use.";
    case 10049:
        return "Cannot assign requested address.";
    case 10050:
        return "Network is down.";
    case 10051:
        return "Network is unreachable.";
    case 10052:
        return "Network dropped connection on reset.";
    case 10053:
        return "Software caused connection abort.";
    case 10054:
        return "Connection reset by peer.";
    case 10055:
        return "No buffer space available.";
    case 10056:
        return "Socket is already connected.";
    case 10057:
        return "Socket is not connected.";
    case 10058:
        return "Cannot send after socket shutdown.";
    case 10060:
        return "Connection timed out.";
    case 10061:
        return "Connection refused.";
    case 10064:
        return "Host is down.";
    case 10065:
        return "No route to host.";
    case 10067:
        return "Too many processes.";
    case 10091:
        return "Network subsystem is unavailable.";
    case 10092:
        return "WINSOCK.DLL version out of range.";
    case 10101:
        return "Graceful shutdown in progress.";
    case 11001:
        return "Host not found.";
    case 11002:
        return "Non-authoritative host not found.";
    case 11003:
        return "This is a non-recoverable error.";
    default:
        return "Unknown error.";
    }
}

// With `lookup`, `error` is a getaddrinfo result rather than an errno: EAI_NONAME gives 11001
// ("Host not found."), EAI_AGAIN gives 11002, and every other lookup failure gives 11003.
// Otherwise 0 stays 0 and an errno missing from the table gives -1.
int CSocketErrors::FromErrno(int error, bool lookup)
{
    if (lookup) {
        switch (error) {
        case EAI_NONAME:
            return 11001;
        case EAI_AGAIN:
            return 11002;
        default:
            return 11003;
        }
    }
    switch (error) {
    case 0:
        return 0;
    case EINTR:
        return 10004;
    case EACCES:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
        return 10024;
    case EAGAIN:
        return 10035;
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    case EPIPE:
    case ESHUTDOWN:
        return 10058;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    default:
        return -1;
    }
}

std::string CSocketErrors::GetLastErrorText() const
{
    // A stored code wins; with none, errno is read at this moment, so any system call made between
    // the failure and this call changes the text.
    return GetText(m_errorCode != 0 ? m_errorCode : FromErrno(errno));
}

void CSocketErrors::ReportLastError() const
{
    std::string text = GetLastErrorText();
    // The text is built even when quiet; only the box is skipped.
    if (!m_quiet) fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

// ---------------------------------------------------------------------------------------------------------------
// Socket

CSocketPort::~CSocketPort()
{
    if (m_fd >= 0) {
        if (m_connected) {
            ::shutdown(m_fd, SHUT_RDWR);
            // The drain reads at most 64 times 50 bytes without blocking, then the descriptor is
            // closed whatever is left.
            char sink[50];
            // Bounded: after a shutdown the peer's leftovers end quickly; never wait for more.
            for (int i = 0; i < 64 && ::recv(m_fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
            }
        }
        ::close(m_fd);
        m_fd = -1;
    }
    m_connected = false;
}

void CSocketPort::ReportError(int code)
{
    // The code is stored even when no box is shown; errors of the thread's socket are quiet
    // because Start sets m_quiet.
    m_errorCode = code;
    // Without a code the current errno says what went wrong, on a connection that has an owner.
    if (code != 0 || m_owner) CSocketErrors(code, m_quiet != 0).ReportLastError();
}

// Resolves `host` to an IPv4 address, starts a non-blocking connect, and waits until the socket is
// writable, `timeoutMs` has passed, or `cancelFd` becomes readable. A timeout reports 10060, a
// cancel or a failed poll reports 10004, and a refused or reset connect reports its own code from
// SO_ERROR. The socket is closed on every failure, so m_fd is set only for a connected socket.
bool CSocketPort::Connect(CSocketThread* owner, const std::string& host, int port, int tag, int cancelFd, int timeoutMs)
{
    m_owner = owner;
    m_host = host;
    m_port = port;
    m_connectTag = tag;
    if (host.empty() || port <= 0 || port > 65535) {
        ReportError(10022);
        return false;
    }

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0 || !found) {
        ReportError(CSocketErrors::FromErrno(rc, true));
        return false;
    }
    sockaddr_in address{};
    // Only sockaddr_in is copied, which matches the AF_INET hint that restricts the lookup.
    std::memcpy(&address, found->ai_addr, sizeof address);
    ::freeaddrinfo(found);

    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        ReportError(CSocketErrors::FromErrno(errno));
        return false;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        int error = errno;
        ::close(fd);
        ReportError(CSocketErrors::FromErrno(error));
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
        int left = RemainingMs(deadline);
        // A negative cancelFd is left out by polling only the first entry.
        int n = ::poll(fds, cancelFd >= 0 ? 2 : 1, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || (cancelFd >= 0 && (fds[1].revents & POLLIN))) {
            ::close(fd);
            ReportError(n == 0 ? 10060 : 10004);
            return false;
        }
        // Any event on the socket ends the wait, errors and hang-ups included; SO_ERROR below
        // tells success from failure.
        if (fds[0].revents) break;
    }
    int error = 0;
    socklen_t length = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error != 0) {
        ::close(fd);
        ReportError(CSocketErrors::FromErrno(error));
        return false;
    }
    m_fd = fd;
    m_connected = true;
    return true;
}

void CSocketPort::Disconnected()
{
    m_connected = false;
    m_unitArrived.notify_all();
}

// Sends every byte or fails. A full send buffer is waited out with POLLOUT in slices of at most 50
// ms within a 5000 ms total, so a peer that stops reading yields 10060 without losing the
// connection. A send returning 0 counts as EPIPE (10058). Network-down, reset, not-connected,
// shutdown and timeout codes (10050 to 10054, 10057, 10058, 10060) show a box and mark the socket
// disconnected.
bool CSocketPort::Send(const void* bytes, int length)
{
    if (!m_connected || m_fd < 0) return false;
    if (length <= 0) return true;
    const auto* data = static_cast<const unsigned char*>(bytes);
    size_t done = 0;
    // A peer that stops reading must not hang the caller: the whole send has a bound.
    const auto deadline = Clock::now() + std::chrono::milliseconds(5000);
    while (done < static_cast<size_t>(length)) {
        ssize_t n = ::send(m_fd, data + done, static_cast<size_t>(length) - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        int error = n < 0 ? errno : EPIPE;
        if (error == EAGAIN || error == EINTR) {
            int left = RemainingMs(deadline);
            if (left == 0) {
                m_errorCode = 10060;
                return false;
            }
            pollfd out{m_fd, POLLOUT, 0};
            ::poll(&out, 1, left > 50 ? 50 : left);
            continue;
        }
        int code = CSocketErrors::FromErrno(error);
        m_errorCode = code;
        if ((code >= 10050 && code <= 10054) || code == 10057 || code == 10058 || code == 10060) {
            fw::MessageBox("Connection lost - send failed...", fw::Buttons::Ok, fw::Icon::Warning);
            {
                // Disconnected runs under m_lock because WaitForUnit checks m_connected under that
                // lock; without it a waiter could miss the wake-up.
                std::lock_guard lock(m_lock);
                Disconnected();
            }
        }
        return false;
    }
    return true;
}

// Called with m_lock held, once per byte the framing kept. After an overflow in the middle of a
// unit, m_discarding skips bytes until that unit's end, so its tail never starts a new unit.
void CSocketPort::StoreByte(unsigned char byte, bool endsUnit)
{
    if (m_discarding) {
        if (endsUnit) m_discarding = false;
        return;
    }
    if (m_ring.Put(byte) != 0) {
        // Only a unit longer than the ring gets here (complete units pause the reader instead): drop the whole
        // unit rather than hand a reader a truncated one.
        size_t keep = 0;
        // Rebuilds the ring with the complete units only. Example: units of 3 and 5 bytes followed
        // by 7 bytes of a partial unit fill the ring; the 8 complete bytes are taken out, the ring
        // is cleared, and those 8 are put back, so the 7 and the byte that did not fit are lost.
        for (int length : m_unitLengths)
            keep += static_cast<size_t>(length);
        std::vector<unsigned char> complete;
        complete.reserve(keep);
        for (size_t i = 0; i < keep; ++i)
            complete.push_back(static_cast<unsigned char>(m_ring.Get()));
        m_ring.Clear();
        for (unsigned char held : complete)
            m_ring.Put(held);
        m_partialLength = 0;
        // When the byte that did not fit ends its unit, that unit is already over and nothing more
        // is skipped.
        m_discarding = !endsUnit;
        ++m_overflows;
        if (m_notify) m_notify(kPortRingFull, byte, m_port);
        return;
    }
    ++m_partialLength;
    if (endsUnit) {
        m_unitLengths.push_back(m_partialLength);
        m_partialLength = 0;
    }
}

void CSocketPort::HandleBytes(const unsigned char* data, int count)
{
    for (int i = 0; i < count; ++i) {
        bool endsUnit = false;
        // Bytes the framing rejects are neither stored nor counted in any unit length.
        if (m_framing.Accept(data[i], endsUnit)) StoreByte(data[i], endsUnit);
    }
}

bool CSocketPort::ShouldPauseReading() const
{
    std::lock_guard lock(m_lock);
    // Reading pauses only while a complete unit waits for a reader, so a partial unit alone never
    // stalls the loop: it keeps being read and is dropped if it outgrows the ring.
    return !m_unitLengths.empty() && m_ring.GetCapacity() - 1 - m_ring.GetCount() < kChunk;
}

// Runs on the socket thread. A recv error or an orderly close (0 bytes) marks the socket
// disconnected, which wakes every waiting reader.
void CSocketPort::OnReceive()
{
    if (!m_connected) return;
    unsigned char chunk[kChunk];
    bool unitsBefore;
    {
        std::lock_guard lock(m_lock);
        unitsBefore = !m_unitLengths.empty();
        // Take no more than fits, so a unit is only ever dropped when it alone is longer than the ring.
        const int space = m_ring.GetCapacity() - 1 - m_ring.GetCount();
        // A space of 0 still reads a full chunk; the stored bytes then overflow and the partial
        // unit is dropped by StoreByte.
        const size_t want = space > 0 && space < kChunk ? static_cast<size_t>(space) : sizeof chunk;
        ssize_t n = ::recv(m_fd, chunk, want, MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) return;
            ReportError(CSocketErrors::FromErrno(errno));
            Disconnected();
            return;
        }
        if (n == 0) {
            Disconnected();
            return;
        }
        HandleBytes(chunk, static_cast<int>(n));
        // Waiters are woken only when complete units exist now or existed before this read, and
        // only after the lock is released.
        if (m_unitLengths.empty() && !unitsBefore) return;
    }
    m_unitArrived.notify_all();
}

// Takes the oldest complete unit; with none, it takes the partial unit received so far and
// restarts the partial count, so later bytes of that unit count as a new unit.
int CSocketPort::ReadFrame(std::string& text)
{
    std::unique_lock lock(m_lock);
    text.clear();
    // Whether the receive loop was paused is judged before the unit is removed; the space-freed
    // callback is called only then, and after unlocking, since it writes the wake pipe.
    const bool wasPaused = !m_unitLengths.empty() && m_ring.GetCapacity() - 1 - m_ring.GetCount() < kChunk;
    int length;
    if (!m_unitLengths.empty()) {
        length = m_unitLengths.front();
        m_unitLengths.pop_front();
    } else {
        length = m_partialLength;
        m_partialLength = 0;
    }
    text.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        int value = m_ring.Get();
        if (value < 0) break;
        text.push_back(static_cast<char>(value));
    }
    lock.unlock();
    if (wasPaused && m_spaceFreed) m_spaceFreed();
    return static_cast<int>(text.size());
}

void CSocketPort::FlushInput()
{
    std::lock_guard lock(m_lock);
    m_ring.Clear();
    m_unitLengths.clear();
    m_partialLength = 0;
    // A unit being dropped as too long stays dropped up to its end, which may still be on its way: the flush
    // removes only what has arrived, and the tail must not be read as the next reply.
    if (m_fd < 0 || !m_connected) return;
    // What the system has already received belongs to the past too, but it goes through the framing so that an
    // end of the dropped unit among it ends the dropping.
    unsigned char sink[kChunk];
    for (;;) {
        ssize_t n = ::recv(m_fd, sink, sizeof sink, MSG_DONTWAIT);
        if (n > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                bool endsUnit = false;
                // Bytes drained here are never stored; only a unit end found by the framing ends a
                // drop in progress.
                if (m_framing.Accept(sink[i], endsUnit) && endsUnit) m_discarding = false;
            }
            continue;
        }
        // A would-block or other error simply ends the drain; only an orderly close marks the
        // socket disconnected.
        if (n == 0) Disconnected();
        break;
    }
}

bool CSocketPort::HasCompleteUnit() const
{
    std::lock_guard lock(m_lock);
    return !m_unitLengths.empty();
}

bool CSocketPort::WaitForUnit(int timeoutMs) const
{
    std::unique_lock lock(m_lock);
    // The wait ends early on disconnect, but the result is true only when a complete unit is
    // present.
    return m_unitArrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return !m_unitLengths.empty() || !m_connected;
    }) && !m_unitLengths.empty();
}

int CSocketPort::GetFramingMode() const
{
    std::lock_guard lock(m_lock);
    return m_framing.Mode();
}

int CSocketPort::GetCompleteUnits() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_unitLengths.size());
}

// ---------------------------------------------------------------------------------------------------------------
// Socket thread

CSocketThread::CSocketThread(std::string host, int port, PortNotify notify)
    : m_host(std::move(host)), m_port(port), m_notify(std::move(notify))
{
}

CSocketThread::~CSocketThread()
{
    Stop();
}

bool CSocketThread::Start()
{
    // A second Start while the thread is joinable fails without touching the running one.
    if (m_thread.joinable()) return false;
    // The pipe is non-blocking so the space-freed callback and Stop never block writing it, and
    // Run's drain loop ends once the pipe is empty.
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_wakePipe[0] = m_wakePipe[1] = -1;
        m_failed = true;
        return false;
    }
    {
        std::lock_guard lock(m_lock);
        m_socket = std::make_unique<CSocketPort>();
        m_socket->m_quiet = 1;
        m_socket->SetNotify(m_notify);
        // Called from ReadFrame on a reader's thread after it freed room, to wake the poll so
        // reading resumes at once.
        m_socket->SetSpaceFreed([this] {
            const char b = 1;
            [[maybe_unused]] auto n = ::write(m_wakePipe[1], &b, 1);
        });
    }
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (...) {
        m_failed = true;
        return false;
    }
    return true;
}

// Runs on the socket thread. The pipe's read end is the cancel descriptor, so a Stop during the
// connect aborts it (reported as 10004). The result is always true; a failure is kept in m_failed.
bool CSocketThread::InitInstance()
{
    // Any host is tried, whatever its length; an empty one cannot be.
    bool connected = !m_host.empty() && m_socket->Connect(this, m_host, m_port, 1, m_wakePipe[0]);
    std::lock_guard lock(m_lock);
    m_connected = connected;
    if (!connected) m_failed = true;
    return true;
}

void CSocketThread::Run()
{
    InitInstance();
    CSocketPort* socket = m_socket.get();
    // A failed connect leaves IsConnected false, so the loop is skipped and the thread exits at
    // once.
    while (!m_stopping && socket->IsConnected()) {
        const bool pause = socket->ShouldPauseReading();
        // While paused, the socket is polled for no events and the loop wakes every 5 ms to check
        // whether room was freed; otherwise it waits up to 200 ms.
        pollfd fds[2] = {{socket->GetHandle(), static_cast<short>(pause ? 0 : POLLIN), 0}, {m_wakePipe[0], POLLIN, 0}};
        int n = ::poll(fds, 2, pause ? 5 : 200);
        if (n < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            char drain[16];
            while (::read(m_wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        // Hang-ups and errors also go to OnReceive, whose recv then reports the close or the error
        // and marks the socket disconnected.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) socket->OnReceive();
    }
    ExitInstance();
}

void CSocketThread::ExitInstance()
{
    // The socket stays until Stop, so a reader can still take what arrived before the peer closed.
    m_exited = true;
}

void CSocketThread::Stop()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        if (m_wakePipe[1] >= 0) {
            const char b = 1;
            [[maybe_unused]] auto n = ::write(m_wakePipe[1], &b, 1);
        }
    }
    // The join happens outside m_lock because the thread takes that lock in InitInstance; holding
    // it here could deadlock with a thread still connecting.
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard lock(m_lock);
    // The socket is destroyed before the pipe closes, since its space-freed callback writes the
    // pipe's write end.
    m_socket.reset();
    for (int& fd : m_wakePipe)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

CSocketPort* CSocketThread::GetSocket()
{
    std::lock_guard lock(m_lock);
    // The pointer stays valid only until Stop.
    return m_socket.get();
}

// Returns one complete unit or 0; a partial unit is never returned here. `budget` is in
// milliseconds and on return holds what is left. Example: with budget 1000 and a unit arriving
// after 300 ms, the unit is returned and budget becomes about 700.
int CSocketThread::ReadFrame(std::string& text, int& budget)
{
    text.clear();
    CSocketPort* socket = GetSocket();
    if (!socket || budget <= 0) {
        budget = budget < 0 ? 0 : budget;
        return 0;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(budget);
    for (;;) {
        if (socket->HasCompleteUnit()) {
            int length = socket->ReadFrame(text);
            budget = RemainingMs(deadline);
            return length;
        }
        int left = RemainingMs(deadline);
        if (left == 0) break;
        // A false result while still connected means the wait timed out, and the next pass finds 0
        // left and stops.
        if (!socket->WaitForUnit(left) && !socket->IsConnected()) {
            // Nothing more can arrive; a lost peer costs the wait it has already cost, not the whole budget.
            if (!socket->HasCompleteUnit()) break;
        }
    }
    budget = RemainingMs(deadline);
    return 0;
}

// `polls` is used as a total wait in milliseconds. Example: with polls 2000 and 999 ms spent,
// spent is 1000 and the bar is set to 50; it wraps to 0 at 100. Waits in slices of at most 10 ms
// so the bar keeps moving, and returns 0 on timeout or when the peer is lost with nothing
// complete.
int CSocketThread::ReadFrameWithProgress(std::string& text, int polls, IProgressBar* progress)
{
    text.clear();
    CSocketPort* socket = GetSocket();
    if (!socket || polls <= 0) return 0;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(polls);
    for (;;) {
        if (progress) {
            auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() + 1;
            progress->SetPos(static_cast<int>(static_cast<double>(spent) * (100.0 / polls)) % 100);
        }
        if (socket->HasCompleteUnit()) return socket->ReadFrame(text);
        int left = RemainingMs(deadline);
        if (left == 0 || (!socket->IsConnected() && !socket->HasCompleteUnit())) return 0;
        socket->WaitForUnit(left < 10 ? left : 10);
    }
}

} // namespace links

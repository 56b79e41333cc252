#include "link/ftp/FtpClient.h"

#include "framework/Prompt.h"
#include "link/options/CommsProfile.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace fw;

namespace links {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kConnectTimeoutMs = 5000;
constexpr int kDrainIdleMs = 100;
constexpr int kDataBlock = 1460;
// A reply never needs more lines than this; a server that keeps talking is not waited for.
constexpr int kMaxReplyLines = 200;
constexpr int kLoginReplyTimeoutMs = 10000;
// The data "descriptor" of a transfer with a server in memory.
constexpr int kMemoryData = -2;

int MsSince(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Milliseconds left until the deadline, 0 when it has passed.
int MsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

Clock::time_point After(int ms)
{
    return Clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

// Waits for the descriptor to be ready for `events`, each wait at most `waitMs` and all of them before the
// deadline; false on a time-out.
bool WaitReady(int fd, short events, int waitMs, Clock::time_point deadline)
{
    for (;;) {
        const int left = std::min(waitMs, MsUntil(deadline));
        if (left <= 0) return false;
        pollfd pfd{fd, events, 0};
        const int ready = poll(&pfd, 1, left);
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Sends the whole block; false when the peer stops taking it for `waitMs` or the deadline passes.
bool SendWithin(int fd, const char* bytes, size_t length, int waitMs, Clock::time_point deadline)
{
    while (length > 0) {
        if (!WaitReady(fd, POLLOUT, waitMs, deadline)) return false;
        ssize_t sent = send(fd, bytes, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (sent <= 0) return false;
        bytes += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

// A decimal count of at most 15 digits at the start of the text, or -1.
long long LeadingCount(const char* text, size_t length)
{
    long long value = 0;
    size_t i = 0;
    for (; i < length && i < 15 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return i == 0 || (i < length && text[i] >= '0' && text[i] <= '9') ? -1 : value;
}

// The byte count a 150 reply may carry, as in "150 Opening BINARY mode data connection for x (1234 bytes).";
// -1 when it has none.
long long AnnouncedSize(const std::string& reply)
{
    const size_t open = reply.rfind('(');
    if (open == std::string::npos) return -1;
    const std::string rest = reply.substr(open + 1);
    const long long count = LeadingCount(rest.data(), rest.size());
    if (count < 0) return -1;
    const size_t unit = rest.find_first_not_of("0123456789");
    return unit != std::string::npos && strncasecmp(rest.c_str() + unit, " bytes", 6) == 0 ? count : -1;
}

bool SetBlocking(int fd, bool blocking)
{
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, flags) == 0;
}

void SetIoTimeouts(int fd, int ms)
{
    timeval tv{};
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool WriteAll(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = write(fd, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

// The number at the start of a reply line; 0 when it does not start with a digit.
int LeadingNumber(const char* text, int length)
{
    int value = 0;
    int i = 0;
    for (; i < length && i < 6 && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return i == 0 ? 0 : value;
}

} // namespace

CFtpClient::CFtpClient() = default;

CFtpClient::~CFtpClient()
{
    CloseDataListener();
    CloseControl();
}

void CFtpClient::CloseControl()
{
    if (m_control >= 0) ::close(m_control);
    m_control = -1;
    m_memory = nullptr;
    m_memoryInbox.clear();
    m_memoryClosing = false;
    m_pending.clear();
}

int CFtpClient::Close()
{
    if (m_memory) {
        CloseControl();
        return 0;
    }
    if (m_control < 0) return -1;
    int result = ::close(m_control);
    m_control = -1;
    m_pending.clear();
    return result;
}

std::string CFtpClient::GetLastReply() const
{
    std::string line(m_reply, static_cast<size_t>(m_replyLength));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

std::string CFtpClient::FormatPortCommand(uint32_t addressNetworkOrder, int port)
{
    const auto* a = reinterpret_cast<const unsigned char*>(&addressNetworkOrder);
    char text[64];
    std::snprintf(text, sizeof text, "PORT %d,%d,%d,%d,%d,%d", a[0], a[1], a[2], a[3], (port >> 8) & 0xFF, port & 0xFF);
    return text;
}

int CFtpClient::ReceiveWithWait(char* bytes, int size, int waitMs)
{
    if (m_memory) {
        if (m_memoryInbox.empty() && !m_memoryClosing) {
            std::string says;
            m_memoryClosing = !m_memory->Control(nullptr, says);
            m_memoryInbox += says;
        }
        if (m_memoryInbox.empty()) {
            if (!m_memoryClosing) return kSilent;
            CloseControl();
            return -1;
        }
        const size_t count = std::min(m_memoryInbox.size(), static_cast<size_t>(size));
        std::memcpy(bytes, m_memoryInbox.data(), count);
        m_memoryInbox.erase(0, count);
        return static_cast<int>(count);
    }
    if (m_control < 0) return -1;
    pollfd pfd{m_control, POLLIN, 0};
    int ready = poll(&pfd, 1, waitMs < 0 ? 0 : waitMs);
    if (ready == 0) return kSilent;
    if (ready < 0) return 0;
    ssize_t got = recv(m_control, bytes, static_cast<size_t>(size), 0);
    if (got == 0) {
        CloseControl();
        return -1;
    }
    if (got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
        CloseControl();
        return -1;
    }
    return static_cast<int>(got);
}

int CFtpClient::ReadLine(int idleLimitMs, TimePoint deadline)
{
    m_replyLength = 0;
    const auto start = Clock::now();
    for (;;) {
        size_t end = m_pending.find('\n');
        if (end < static_cast<size_t>(kReplyBufferSize)) // npos (no line end yet) is never below it
        {
            m_replyLength = static_cast<int>(end + 1);
            break;
        }
        if (m_pending.size() >= static_cast<size_t>(kReplyBufferSize)) {
            m_replyLength = kReplyBufferSize;
            break;
        }
        int remaining = std::min(idleLimitMs - MsSince(start), MsUntil(deadline));
        if (remaining <= 0) {
            // What came without its line end is the line.
            m_replyLength = static_cast<int>(m_pending.size());
            break;
        }
        char chunk[512];
        int got = ReceiveWithWait(chunk, sizeof chunk, remaining);
        if (got == kSilent) {
            // The whole wait passed without a byte: what came without its line end is the line.
            m_replyLength = static_cast<int>(m_pending.size());
            break;
        }
        if (got < 0) {
            m_replyLength = 0;
            return -1;
        }
        m_pending.append(chunk, static_cast<size_t>(got));
    }
    std::memcpy(m_reply, m_pending.data(), static_cast<size_t>(m_replyLength));
    m_pending.erase(0, static_cast<size_t>(m_replyLength));
    return m_replyLength;
}

int CFtpClient::ReadReplyCode(int idleLimitMs)
{
    return ReadReplyCode(idleLimitMs, After(std::max(idleLimitMs, m_replyDeadlineMs)));
}

int CFtpClient::ReadReplyCode(int idleLimitMs, TimePoint deadline)
{
    int count = ReadLine(idleLimitMs, deadline);
    if (count <= 0) return count;
    int code = LeadingNumber(m_reply, count);
    // A multi-line reply ("123-" ... "123 text") counts once, with the code of its first line.
    if (code > 0 && count > 3 && m_reply[3] == '-') {
        char closing[5];
        std::snprintf(closing, sizeof closing, "%03d ", code % 1000);
        for (int lines = 0; lines < kMaxReplyLines; ++lines) {
            int more = ReadLine(idleLimitMs, deadline);
            if (more < 0) return -1;
            if (more >= 4 && std::memcmp(m_reply, closing, 4) == 0) break;
            if (more >= 3 && more <= 5 && std::memcmp(m_reply, closing, 3) == 0 &&
                (more == 3 || m_reply[3] == '\r' || m_reply[3] == '\n'))
                break;
            if (MsUntil(deadline) == 0) {
                // A reply that is still going on at its deadline is a server we cannot follow any more.
                CloseControl();
                return -1;
            }
            if (more == 0) break;
        }
    }
    return code;
}

bool CFtpClient::DrainReplies(int idleLimitMs)
{
    const TimePoint deadline = After(m_replyDeadlineMs);
    for (int i = 0; i < kMaxReplyLines; ++i) {
        int code = ReadReplyCode(idleLimitMs, deadline);
        if (code < 0) return false;
        if (code == 0) return true;
        if (MsUntil(deadline) == 0) return false;
    }
    return true;
}

CFtpClient::TimePoint CFtpClient::TransferDeadline() const
{
    return After(m_transferDeadlineMs);
}

long long CFtpClient::RemoteSize(const std::string& remoteName)
{
    if (!SendLine("SIZE " + remoteName) || ReadReplyCode(m_replyTimeoutMs) != 213 || m_replyLength < 4) return -1;
    size_t start = 4;
    while (start < static_cast<size_t>(m_replyLength) && m_reply[start] == ' ')
        ++start;
    size_t end = start;
    while (end < static_cast<size_t>(m_replyLength) && m_reply[end] != '\r' && m_reply[end] != '\n')
        ++end;
    return LeadingCount(m_reply + start, end - start);
}

bool CFtpClient::SendLine(const std::string& line)
{
    if (!IsConnected()) return false;
    // A name with a line end in it would smuggle a second command to the server.
    if (line.find_first_of("\r\n") != std::string::npos || line.size() + 2 > static_cast<size_t>(kReplyBufferSize))
        return false;
    std::string text = line + "\r\n";
    if (m_memory) {
        if (m_memoryClosing) return false;
        std::string says;
        m_memoryClosing = !m_memory->Control(&text, says);
        m_memoryInbox += says;
        return true;
    }
    if (!SendWithin(m_control, text.data(), text.size(), m_replyTimeoutMs, After(m_replyDeadlineMs))) {
        CloseControl();
        return false;
    }
    return true;
}

bool CFtpClient::Connect(const std::string& address, int port, const char* user, const char* password)
{
    m_loginRefusal.clear();
    CloseDataListener();
    CloseControl();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    if (port <= 0 || port > 65535 || inet_pton(AF_INET, address.c_str(), &target.sin_addr) != 1) return false;

    m_control = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_control < 0) return false;
    SetBlocking(m_control, false);
    int rc = ::connect(m_control, reinterpret_cast<sockaddr*>(&target), sizeof target);
    if (rc != 0 && errno != EINPROGRESS) {
        CloseControl();
        return false;
    }
    if (rc != 0) {
        pollfd pfd{m_control, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (poll(&pfd, 1, kConnectTimeoutMs) != 1 ||
            getsockopt(m_control, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            CloseControl();
            return false;
        }
    }
    SetBlocking(m_control, true);
    return Login(user, password);
}

bool CFtpClient::ConnectInMemory(IFtpMemoryServer& server, const char* user, const char* password)
{
    m_loginRefusal.clear();
    CloseDataListener();
    CloseControl();
    m_memory = &server;
    return Login(user, password);
}

bool CFtpClient::Login(const char* user, const char* password)
{
    m_binaryType = false;
    // The greeting, however many lines it has.
    if (!DrainReplies(kDrainIdleMs)) {
        CloseControl();
        return false;
    }

    if (!SendLine(user ? std::string("USER ") + user : std::string("USER"))) {
        CloseControl();
        return false;
    }
    int code = 0;
    const TimePoint loginDeadline = After(std::max(m_replyTimeoutMs, m_replyDeadlineMs));
    for (int i = 0; i < kMaxReplyLines; ++i) {
        code = ReadReplyCode(m_replyTimeoutMs, loginDeadline);
        if (code != 220) // a late greeting
            break;
    }
    bool loggedIn = false;
    if (code == 230)
        loggedIn = true;
    else if (code == 331) {
        // Servers hold back the answer to a wrong password on purpose (often a few seconds): that answer is
        // waited for, or a refused login would look like a server that stopped answering.
        if (SendLine(password ? std::string("PASS ") + password : std::string("PASS")))
            code = ReadReplyCode(m_replyTimeoutMs > kLoginReplyTimeoutMs ? m_replyTimeoutMs : kLoginReplyTimeoutMs);
        loggedIn = code == 230;
    }
    if (!loggedIn) {
        // A permanent or transient negative reply is the server refusing this login.
        if (code >= 400 && code < 600) m_loginRefusal = GetLastReply();
        CloseControl();
        return false;
    }

    if (!DrainReplies(kDrainIdleMs)) {
        CloseControl();
        return false;
    }

    if (m_memory) {
        m_localAddress = m_peerAddress = htonl(INADDR_LOOPBACK);
        return true;
    }
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    if (getsockname(m_control, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        getpeername(m_control, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
        CloseControl();
        return false;
    }
    m_localAddress = local.sin_addr.s_addr;
    m_peerAddress = peer.sin_addr.s_addr;
    return true;
}

bool CFtpClient::SendCommand(const std::string& command, int expected)
{
    if (!SendLine(command)) return false;
    const int code = ReadReplyCode(m_replyTimeoutMs);
    // Only in binary type does a size the server reports count the bytes that were sent.
    if (code == 200 && strncasecmp(command.c_str(), "TYPE ", 5) == 0)
        m_binaryType = strcasecmp(command.c_str() + 5, "I") == 0;
    return code == expected;
}

bool CFtpClient::ChangeDirectory(const std::string& path)
{
    return SendCommand("CWD " + path, 250);
}

bool CFtpClient::OpenDataListener(int& port)
{
    CloseDataListener();
    port = 0;
    if (m_memory) {
        port = 20; // any number: the server in memory is handed the connection directly
        return true;
    }
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) return false;
    // Only the interface that talks to the server listens, not every interface of the machine.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = m_localAddress;
    local.sin_port = 0;
    socklen_t length = sizeof local;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || !SetBlocking(m_listener, false) ||
        listen(m_listener, SOMAXCONN) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        CloseDataListener();
        return false;
    }
    port = ntohs(local.sin_port);
    return port != 0;
}

void CFtpClient::CloseDataListener()
{
    if (m_listener >= 0) ::close(m_listener);
    m_listener = -1;
}

int CFtpClient::AcceptDataConnection()
{
    if (m_memory) {
        m_memoryData.clear();
        return m_memory->OpenData(m_memoryData) ? kMemoryData : -1;
    }
    const auto start = Clock::now();
    for (;;) {
        int remaining = m_acceptTimeoutMs - MsSince(start);
        if (remaining <= 0 || m_listener < 0) return -1;
        pollfd pfd{m_listener, POLLIN, 0};
        if (poll(&pfd, 1, remaining) <= 0) continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        int data = accept4(m_listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (data < 0) continue;
        // Only the server we are logged in to may deliver or take the data.
        if (peer.sin_family != AF_INET || peer.sin_addr.s_addr != m_peerAddress) {
            ::close(data);
            continue;
        }
        SetBlocking(data, true);
        SetIoTimeouts(data, m_transferTimeoutMs);
        return data;
    }
}

bool CFtpClient::StartTransfer(const std::string& command, int& data, long long* announced)
{
    data = -1;
    int port = 0;
    if (!IsConnected() || !OpenDataListener(port)) return false;
    if (!SendCommand(FormatPortCommand(m_localAddress, port), 200) || !SendLine(command)) {
        CloseDataListener();
        return false;
    }
    // 125 (connection already open) starts a transfer as well as 150 does.
    int code = ReadReplyCode(m_replyTimeoutMs);
    if (code != 150 && code != 125) {
        CloseDataListener();
        return false;
    }
    if (announced) *announced = AnnouncedSize(GetLastReply());
    data = AcceptDataConnection();
    if (data == -1) {
        CloseDataListener();
        return false;
    }
    return true;
}

bool CFtpClient::PutBuffer(const void* bytes, long long length, const std::string& remoteName)
{
    if (length <= 0 || bytes == nullptr) return false;
    const TimePoint deadline = TransferDeadline();
    int data = -1;
    if (!StartTransfer("STOR " + remoteName, data)) return false;
    bool sent = true;
    if (data == kMemoryData)
        m_memory->Stored(std::string(static_cast<const char*>(bytes), static_cast<size_t>(length)));
    else {
        sent = SendWithin(data, static_cast<const char*>(bytes), static_cast<size_t>(length), m_transferTimeoutMs,
                          deadline);
        shutdown(data, SHUT_WR);
        ::close(data);
    }
    bool ok = sent && ReadReplyCode(m_transferTimeoutMs) == 226;
    CloseDataListener();
    if (ok && m_binaryType) {
        const long long stored = RemoteSize(remoteName);
        ok = stored < 0 || stored == length;
    }
    return ok;
}

bool CFtpClient::PutFile(const std::string& localPath, const std::string& remoteName)
{
    std::ifstream file(localPath, std::ios::binary);
    if (!file) return false;
    std::vector<char> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (file.bad()) return false;
    return PutBuffer(bytes.data(), static_cast<long long>(bytes.size()), remoteName);
}

bool CFtpClient::GetFile(const std::string& remoteName, const std::string& localPath, bool binary)
{
    // The data goes to a file beside the target first, so a failed transfer leaves the target as it was.
    std::string temporary = localPath + ".partXXXXXX";
    std::vector<char> pathBuffer(temporary.begin(), temporary.end());
    pathBuffer.push_back('\0');
    int file = mkstemp(pathBuffer.data());
    if (file < 0) return false;
    temporary = pathBuffer.data();
    fchmod(file, 0644);

    const TimePoint deadline = TransferDeadline();
    // Sizes count the bytes on the wire only in binary type; in ASCII type a server may convert line ends.
    const long long reported = m_binaryType ? RemoteSize(remoteName) : -1;
    long long announced = -1;
    int data = -1;
    if (!StartTransfer("RETR " + remoteName, data, &announced)) {
        ::close(file);
        ::unlink(temporary.c_str());
        return false;
    }
    const long long expected = !m_binaryType ? -1 : reported >= 0 ? reported : announced;
    long long received = 0;
    bool ok = true;
    char block[kDataBlock];
    std::string converted;
    size_t memoryAt = 0;
    for (;;) {
        ssize_t got;
        if (data == kMemoryData) {
            // The server in memory gave its bytes whole, then closed.
            got = static_cast<ssize_t>(std::min(sizeof block, m_memoryData.size() - memoryAt));
            std::memcpy(block, m_memoryData.data() + memoryAt, static_cast<size_t>(got));
            memoryAt += static_cast<size_t>(got);
        } else if (!WaitReady(data, POLLIN, m_transferTimeoutMs, deadline)) {
            ok = false; // silent for too long, or too slow to finish in time
            break;
        } else
            got = recv(data, block, sizeof block, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) break;
        if (got < 0) {
            ok = false; // reset: the file is incomplete
            break;
        }
        received += got;
        if (binary)
            ok = WriteAll(file, block, static_cast<size_t>(got));
        else {
            converted.clear();
            for (ssize_t i = 0; i < got; ++i) {
                if (block[i] == '\n') converted.push_back('\r');
                converted.push_back(block[i]);
            }
            ok = WriteAll(file, converted.data(), converted.size());
        }
        if (!ok) break;
    }
    if (data >= 0) ::close(data);
    m_memoryData.clear();
    if (::close(file) != 0) ok = false;
    if (ReadReplyCode(ok ? m_replyTimeoutMs : 0) != 226) ok = false;
    // A server that closed the data connection early may still say 226; the size it told us shows it.
    if (expected >= 0 && received != expected) ok = false;
    CloseDataListener();
    if (ok && std::rename(temporary.c_str(), localPath.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool CFtpTransfer::CheckUseTcpip()
{
    if (IsTcpipSelected()) return true;
    fw::MessageBox("Error: Select 'Use Ethernet Communications' in System->Communications", fw::Buttons::Ok,
                   fw::Icon::Error);
    return false;
}

bool CFtpTransfer::SendBuffer(const std::string& address, const std::string& remoteName, const void* bytes,
                              long long length, int port)
{
    if (address.empty()) {
        fw::MessageBox("Error: Invalid IP address", fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }
    if (length <= 0 || bytes == nullptr) {
        fw::MessageBox("Error: Could not copy file to target directory (FTP)", fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }
    CFtpClient client;
    if (!client.Connect(address, port, "", "")) {
        fw::MessageBox("Error: Could not connect to target (FTP)", fw::Buttons::Ok, fw::Icon::Error);
        return false;
    }
    // The block is an image, not text: an ASCII-type store would change its line-end bytes.
    if (!client.SendCommand("TYPE I", 200)) {
        fw::MessageBox("Error: Could not switch to binary mode (FTP)", fw::Buttons::Ok, fw::Icon::Error);
        client.Close();
        return false;
    }
    bool ok = client.PutBuffer(bytes, length, remoteName);
    if (!ok) fw::MessageBox("Error: Could not copy file to target directory (FTP)", fw::Buttons::Ok, fw::Icon::Error);
    client.Close();
    return ok;
}

} // namespace links

/*
 * Simulates a card with one background thread. Run accepts or is handed a connection, reads bytes
 * and passes them to Feed. Under m_lock, Feed either collects raw block bytes or splits
 * CR-terminated lines, records them and asks Answer for replies. Answer keeps the block protocol's
 * state: ".*R" arms raw mode, the raw bytes fill m_block, ".*W" checks and copies m_block into
 * memory, and ".*Z" hashes memory. Run writes the collected replies after Feed has released the
 * lock. Tests configure and inspect the card from other threads through the same mutex.
 */
#include "sim/RouterCardSim.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

namespace {

// Starts at 5381 and computes h*33 + byte modulo 2^32. A single 0x00 byte gives 177573.
uint32_t Djb2(const uint8_t* bytes, uint32_t length)
{
    uint32_t h = 5381;
    for (uint32_t i = 0; i < length; ++i)
        h = h * 33u + bytes[i];
    return h;
}

// rfind from position 0 can only match at the start.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

// Memory starts as kMemorySize (131072) bytes of 0xFF.
RouterCardSim::RouterCardSim() : m_memory(kMemorySize, 0xFF) {}

RouterCardSim::~RouterCardSim()
{
    Stop();
}

// Binds loopback on port 0 and reads back the kernel's choice. A failed setup leaves m_listenFd
// for Stop to close, and no thread starts.
bool RouterCardSim::Listen()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listenFd < 0) return false;
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listenFd, 4) != 0 || ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return false;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The descriptor is not owned, so neither Stop nor end-of-data closes it.
bool RouterCardSim::ServeFd(int fd)
{
    m_clientFd = fd;
    m_ownsClient = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Joins before closing descriptors so Run never uses a closed one. Run's 20 ms poll timeouts let
// it see m_stop.
void RouterCardSim::Stop()
{
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_ownsClient && m_clientFd >= 0) ::close(m_clientFd);
    m_clientFd = -1;
    if (m_listenFd >= 0) ::close(m_listenFd);
    m_listenFd = -1;
}

void RouterCardSim::SetScript(const Script& script)
{
    std::lock_guard lock(m_lock);
    m_script = script;
    // Resetting the count makes refuseBlocks apply afresh to the new script.
    m_refused = 0;
}

void RouterCardSim::SetMemory(const std::vector<uint8_t>& bytes)
{
    std::lock_guard lock(m_lock);
    // Copies from address 0, truncated at kMemorySize, and leaves the rest of memory untouched.
    std::copy(bytes.begin(), bytes.begin() + std::min(bytes.size(), m_memory.size()), m_memory.begin());
}

std::vector<uint8_t> RouterCardSim::Memory(uint32_t length) const
{
    std::lock_guard lock(m_lock);
    return {m_memory.begin(), m_memory.begin() + std::min<uint32_t>(length, kMemorySize)};
}

std::vector<std::string> RouterCardSim::Lines() const
{
    std::lock_guard lock(m_lock);
    return m_lines;
}

int RouterCardSim::CountLines(const std::string& prefix) const
{
    std::lock_guard lock(m_lock);
    int count = 0;
    for (const auto& line : m_lines)
        count += StartsWith(line, prefix.c_str());
    return count;
}

// Polls every 5 ms. The timeout counts sleep steps, not wall time. With timeoutMs 0 and too few
// lines, it returns false at once.
bool RouterCardSim::WaitForLines(const std::string& prefix, int count, int timeoutMs) const
{
    for (int waited = 0; CountLines(prefix) < count; waited += 5) {
        if (waited >= timeoutMs) return false;
        ::usleep(5000);
    }
    return true;
}

void RouterCardSim::ClearLines()
{
    std::lock_guard lock(m_lock);
    m_lines.clear();
}

void RouterCardSim::Run()
{
    char buffer[4096];
    while (!m_stop) {
        if (m_clientFd < 0) {
            // With no client, waits up to 20 ms for a connection, then loops so m_stop is checked.
            pollfd p{m_listenFd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                m_clientFd = ::accept(m_listenFd, nullptr, nullptr);
                m_ownsClient = true;
            }
            continue;
        }
        pollfd p{m_clientFd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        const ssize_t got = ::read(m_clientFd, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            if (!m_ownsClient) { // a pseudo-terminal without a reader: wait for the next one
                ::usleep(5000);
                continue;
            }
            ::close(m_clientFd);
            m_clientFd = -1;
            std::lock_guard lock(m_lock);
            m_pending.clear();
            m_rawExpected = 0;
            continue;
        }
        // Counts every byte received, raw block bytes included.
        m_bytesIn += static_cast<uint64_t>(got);
        std::vector<std::string> out;
        Feed(buffer, static_cast<size_t>(got), out);
        // Each reply goes out on its own, as a busy card sends its keep-waiting lines while it works.
        for (size_t i = 0; i < out.size(); ++i) {
            if (i > 0) ::usleep(3000);
            const std::string& reply = out[i];
            // Loops over partial writes. A failed write drops the rest of that reply.
            for (size_t sent = 0; sent < reply.size();) {
                const ssize_t n = ::write(m_clientFd, reply.data() + sent, reply.size() - sent);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
        }
    }
}

void RouterCardSim::Feed(const char* data, size_t size, std::vector<std::string>& out)
{
    std::lock_guard lock(m_lock);
    for (size_t i = 0; i < size; ++i) {
        // While a block is expected, bytes are taken verbatim, CR and LF included. The full block
        // is recorded as "<raw N>" and, unless silentAfterBlock is set, answered with keepWaiting
        // ".*Y" lines and then ".AD".
        if (m_rawExpected > 0) {
            m_block.push_back(static_cast<uint8_t>(data[i]));
            if (--m_rawExpected == 0) {
                m_lines.push_back("<raw " + std::to_string(m_block.size()) + ">");
                if (!m_script.silentAfterBlock) {
                    out.insert(out.end(), static_cast<size_t>(m_script.keepWaiting), ".*Y\r");
                    out.push_back(".AD\r");
                }
            }
            continue;
        }
        // LF is dropped, and a line is recorded with its CR.
        if (data[i] == '\n') continue;
        m_pending.push_back(data[i]);
        if (data[i] != '\r') continue;
        std::string line;
        line.swap(m_pending);
        m_lines.push_back(line);
        std::string answer = Answer(line);
        if (answer == ".AW\r") out.insert(out.end(), static_cast<size_t>(m_script.keepWaiting), ".*Y\r");
        if (!answer.empty()) out.push_back(std::move(answer));
    }
}

// Exact commands are checked before prefixes, and the ".!"/".?" address width depends on an
// earlier ".#2". Any unmatched line gets ".E".
std::string RouterCardSim::Answer(const std::string& line)
{
    char text[64];
    if (line == ".#01\r") return m_script.answerPoll ? ".A\r" : "";
    if (line == ".&SETUP\r") return ".E\r";
    if (line == ".#56\r") return m_script.silent56 ? "" : ".A\r";
    if (line == ".#67\r" || line == ".#12\r") return ".A\r";
    if (line == ".#00\r") {
        // With version 106, the reply is ".A106,00\r".
        std::snprintf(text, sizeof text, ".A%d,00\r", m_script.version);
        return text;
    }
    if (line == ".#2\r") {
        // Once ".#2" is accepted, addresses in ".!" and ".?" take 5 hex digits instead of 4.
        m_extendedOn = m_script.extended;
        return m_script.extended ? ".A\r" : ".E\r";
    }
    if (StartsWith(line, ".#4")) return m_script.silentNotices ? "" : ".A\r";
    if (line == ".*A\r") return m_script.blockMode ? ".A\r" : ".E\r";
    if (StartsWith(line, ".*C,")) return ".A\r";
    if (line == ".*X\r") return "";
    if (StartsWith(line, ".*R")) {
        // The first refuseBlocks requests since SetScript are refused.
        if (m_refused < m_script.refuseBlocks) {
            ++m_refused;
            return ".ER\r";
        }
        // Reads hex after ".*R", and strtoul stops at the CR. For example, ".*R1F4\r" asks for 500
        // bytes, the largest accepted; 0 is refused.
        const unsigned long length = std::strtoul(line.c_str() + 3, nullptr, 16);
        if (length == 0 || length > 500) return ".ER\r";
        m_block.clear();
        m_rawExpected = static_cast<uint32_t>(length);
        return ".AR\r";
    }
    if (StartsWith(line, ".*W")) {
        char* end = nullptr;
        const unsigned long offset = std::strtoul(line.c_str() + 3, &end, 16);
        // With no ",sum", 0x100 is used, which fails the sum > 0xFF check.
        const unsigned long sum = end && *end == ',' ? std::strtoul(end + 1, nullptr, 16) : 0x100;
        uint8_t total = static_cast<uint8_t>(sum);
        for (uint8_t b : m_block)
            total = static_cast<uint8_t>(total + b);
        // The sum byte plus every block byte must be 0 mod 256. A block {0x10,0x20} needs sum D0,
        // since 0xD0+0x10+0x20 = 0x100. The block must also fit in memory at the offset.
        if (sum > 0xFF || total != 0 || offset + m_block.size() > kMemorySize) return ".EW\r";
        std::copy(m_block.begin(), m_block.end(), m_memory.begin() + static_cast<long>(offset));
        return ".AW\r";
    }
    if (StartsWith(line, ".*Z")) {
        // The length is clamped to memory size. The reply gives it as 5 hex digits and the hash as
        // 8; wrongHash flips the hash's lowest bit.
        const unsigned long length = std::min<unsigned long>(std::strtoul(line.c_str() + 3, nullptr, 16), kMemorySize);
        uint32_t hash = Djb2(m_memory.data(), static_cast<uint32_t>(length));
        if (m_script.wrongHash) hash ^= 1;
        std::snprintf(text, sizeof text, ".*Z,%05x,%08x\r", static_cast<unsigned>(length), hash);
        return text;
    }
    const size_t digits = m_extendedOn ? 5 : 4;
    if (StartsWith(line, ".!") || StartsWith(line, ".?")) {
        const bool write = line[1] == '!';
        // A line needs at least "." + command + address digits + CR.
        if (line.size() < 2 + digits + 1) return ".E\r";
        const unsigned long address = std::strtoul(line.substr(2, digits).c_str(), nullptr, 16);
        // All 8 bytes from the address must lie inside memory.
        if (address + 8 > kMemorySize) return ".E\r";
        if (write) {
            // A write line is the address followed by eight ",xx" groups and CR, which is 31
            // characters with 4 address digits.
            if (line.size() != 2 + digits + 8 * 3 + 1) return ".E\r";
            // Byte i's hex starts after the comma, at 2 + digits + 1 + 3i. With 4 digits, byte 0
            // is at index 7.
            for (size_t i = 0; i < 8; ++i)
                m_memory[address + i] =
                    static_cast<uint8_t>(std::strtoul(line.substr(2 + digits + 1 + 3 * i, 2).c_str(), nullptr, 16));
            std::string echo = line;
            // A write is acknowledged by echoing the line with "!" changed to "A".
            echo[1] = 'A';
            return echo;
        }
        std::string reply = ".A" + line.substr(2, digits);
        for (size_t i = 0; i < 8; ++i) {
            uint8_t b = m_memory[address + i];
            // Only the first byte of a read at corruptReadAt is altered; memory itself stays as
            // stored.
            if (static_cast<long>(address) == m_script.corruptReadAt && i == 0) b ^= 0x5A;
            std::snprintf(text, sizeof text, ",%02x", b);
            reply += text;
        }
        return reply + "\r";
    }
    return ".E\r";
}

} // namespace sim

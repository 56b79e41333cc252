#include "link/ports/SerialPort.h"

#include "framework/Prompt.h"
#include "link/options/CommsProfile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace fw;

namespace links {

namespace {

using Clock = std::chrono::steady_clock;

// How long a reader listens to a line that never stops talking, beyond its silence: the time the longest reply a
// reader takes (and its terminator) needs on the line. A reply that began within the silence has come whole by
// then; a peer that talks on without a reader's unit ending cannot hold the caller longer.
constexpr int kLongestReplyChars = CReplyFraming::kMaxUnit + 1;

bool SpeedFor(int baud, speed_t& speed)
{
    switch (baud) {
    case 300:
        speed = B300;
        return true;
    case 600:
        speed = B600;
        return true;
    case 1200:
        speed = B1200;
        return true;
    case 2400:
        speed = B2400;
        return true;
    case 4800:
        speed = B4800;
        return true;
    case 9600:
        speed = B9600;
        return true;
    case 19200:
        speed = B19200;
        return true;
    case 38400:
        speed = B38400;
        return true;
    case 57600:
        speed = B57600;
        return true;
    case 115200:
        speed = B115200;
        return true;
    default:
        return false; // 56000, 128000 and 256000 have no standard line speed here
    }
}

int RemainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

CSerialPort::CSerialPort() : m_reportOpenFailure(1), m_ring(std::make_unique<CByteRing>(kRingCells)) {}

CSerialPort::CSerialPort(PortNotify owner)
    : m_reportOpenFailure(0), m_owner(std::move(owner)), m_ring(std::make_unique<CByteRing>(kRingCells))
{
}

CSerialPort::~CSerialPort()
{
    ClosePort();
    StopMonitoring();
    for (int& fd : m_wakePipe)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

void CSerialPort::ReportError(const char* label, int error)
{
    char text[1024];
    std::snprintf(text, sizeof text, "WARNING:  %s Failed with the following error: \n%s\nPort: %d\n", label,
                  std::strerror(error), m_portNumber);
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Error);
}

void CSerialPort::QueueReport(const char* label, int error)
{
    char text[1024];
    std::snprintf(text, sizeof text, "WARNING:  %s Failed with the following error: \n%s\nPort: %d\n", label,
                  std::strerror(error), m_portNumber);
    std::lock_guard lock(m_reportLock);
    if (m_queuedReports.size() < 16) // a failing line repeats itself; a few reports say it
        m_queuedReports.emplace_back(text);
}

void CSerialPort::ShowQueuedReports()
{
    std::vector<std::string> reports;
    {
        std::lock_guard lock(m_reportLock);
        reports.swap(m_queuedReports);
    }
    for (const auto& text : reports)
        fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Error);
}

void CSerialPort::Post(unsigned message, unsigned wParam)
{
    if (m_owner) m_owner(message, wParam, m_portNumber);
}

bool CSerialPort::IsOpen() const
{
    std::lock_guard lock(m_portLock);
    return m_fd >= 0 || m_inMemory;
}

bool CSerialPort::OpenInMemory(MemoryPeer peer, int portNumber)
{
    ClosePort();
    {
        std::lock_guard lock(m_writeLock);
        m_writeBuffer.assign(512, 0);
        m_writePending = false;
        m_bytesToWrite = 0;
    }
    m_portNumber = portNumber;
    m_devicePath = "memory";
    m_charTime = std::chrono::microseconds(0);
    m_lineFreeAt = Clock::time_point{};
    m_lineLost = false;
    m_ring->Clear();
    m_memoryPeer = std::move(peer);
    m_inMemory = true;
    return true;
}

void CSerialPort::PutReceivedLocked(const unsigned char* bytes, int count, std::vector<unsigned char>& lineEnds)
{
    for (int i = 0; i < count; ++i) {
        if (m_ring->Put(bytes[i]) != 0) Post(kPortRingFull, bytes[i]);
        if (m_terminator != 0 && bytes[i] == static_cast<unsigned char>(m_terminator) && m_notifyLineEnd)
            lineEnds.push_back(bytes[i]);
    }
}

void CSerialPort::PostLineEnds(const std::vector<unsigned char>& lineEnds)
{
    for (unsigned char byte : lineEnds)
        Post(kPortLineEnd, byte);
}

void CSerialPort::Deliver(const void* bytes, int length)
{
    if (length <= 0) return;
    std::vector<unsigned char> lineEnds;
    {
        std::lock_guard lock(m_portLock);
        PutReceivedLocked(static_cast<const unsigned char*>(bytes), length, lineEnds);
    }
    PostLineEnds(lineEnds);
}

void CSerialPort::HangUp()
{
    m_lineLost = true;
}

bool CSerialPort::OpenPort(int portNumber, int baud, char parity, int dataBits, int stopBits, int flowFlags,
                           uint32_t eventMask, int writeBufferSize)
{
    m_baud = baud;
    m_parity = parity;
    m_dataBits = dataBits;
    m_stopBits = stopBits;
    m_flowFlags = flowFlags;
    StopMonitoring();

    if (m_wakePipe[0] < 0 && ::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) m_wakePipe[0] = m_wakePipe[1] = -1;
    {
        std::lock_guard lock(m_writeLock);
        m_writeBuffer.assign(static_cast<size_t>(writeBufferSize > 0 ? writeBufferSize : 512), 0);
        m_writePending = false;
        m_bytesToWrite = 0;
    }
    m_portNumber = portNumber;
    m_eventMask = eventMask;
    m_inMemory = false;
    m_memoryPeer = nullptr;
    m_lineLost = false;
    m_lineFreeAt = Clock::time_point{};
    return OpenDevice(links::comms::DevicePathForPort(portNumber));
}

bool CSerialPort::OpenDevice(const std::string& path)
{
    std::unique_lock lock(m_portLock);
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_openError.clear();
    m_devicePath = path;
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    // The port is ours alone while it is open, as another program writing to it would garble both streams.
    if (fd >= 0 && ::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) {
        error = errno;
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        lock.unlock();
        m_openError = path + ": " + std::strerror(error);
        if (m_reportOpenFailure) {
            // The port number alone does not tell the user which device file failed, nor why.
            const std::string text =
                "Error : Unable to open serial port COM" + std::to_string(m_portNumber) + "\n" + m_openError + "\n";
            fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Error);
        }
        return false;
    }
    m_fd = fd;
    bool ok = ApplyLineSettings();
    // A failure ApplyLineSettings names itself is told as an open failure; the others it has reported already.
    const bool tellOpenFailure = !ok && !m_openError.empty();
    if (ok)
        ::tcflush(m_fd, TCIOFLUSH);
    else {
        if (m_openError.empty()) m_openError = path + ": its line settings could not be applied";
        ::close(m_fd);
        m_fd = -1;
    }
    lock.unlock();
    if (tellOpenFailure && m_reportOpenFailure)
        fw::MessageBox("Error : Unable to open serial port COM" + std::to_string(m_portNumber) + "\n" + m_openError +
                           "\n",
                       fw::Buttons::Ok, fw::Icon::Error);
    return ok;
}

bool CSerialPort::ApplyLineSettings()
{
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        // Not a terminal (a regular file, a pipe): the device named is not a serial line. This is told like any
        // other device that cannot be opened, with the device and the reason.
        const int error = errno;
        m_openError =
            m_devicePath + ": " + (error == ENOTTY ? std::string("not a serial device") : std::strerror(error));
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);

    speed_t speed{};
    const char lower = static_cast<char>(m_parity >= 'A' && m_parity <= 'Z' ? m_parity - 'A' + 'a' : m_parity);
    if (!SpeedFor(m_baud, speed)) {
        // The table offers rates that only some systems' serial drivers know; this one has no setting for them.
        m_openError = m_devicePath + ": this system cannot set a line speed of " + std::to_string(m_baud) + " baud";
        return false;
    }
    const bool settingsValid = (m_dataBits == 7 || m_dataBits == 8) && (m_stopBits == 1 || m_stopBits == 2) &&
                               (lower == 'n' || lower == 'o' || lower == 'e' || lower == 'm');
    if (!settingsValid) {
        ReportError("BuildCommDCB()", EINVAL);
        return false;
    }
    tio.c_cflag |= m_dataBits == 7 ? CS7 : CS8;
    if (m_stopBits == 2) tio.c_cflag |= CSTOPB;
    if (lower == 'o')
        tio.c_cflag |= PARENB | PARODD;
    else if (lower == 'e')
        tio.c_cflag |= PARENB;
    else if (lower == 'm')
        tio.c_cflag |= PARENB | PARODD | CMSPAR;
    if (m_flowFlags & kFlowCts) tio.c_cflag |= CRTSCTS;
    if (m_flowFlags & kFlowXonXoff) tio.c_iflag |= IXON | IXOFF;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        ReportError("SetCommState()", errno);
        return false;
    }
    // A start bit, the data bits, the parity bit and the stop bits.
    const int bits = 1 + m_dataBits + (lower == 'n' ? 0 : 1) + m_stopBits;
    m_charTime = std::chrono::microseconds((bits * 1000000LL + m_baud - 1) / m_baud);
    return true;
}

bool CSerialPort::StartMonitoring()
{
    if (m_monitorStarted) return false;
    {
        // Purged here rather than in the thread, so nothing that arrives after this call is thrown away.
        std::lock_guard lock(m_portLock);
        if (m_fd < 0) return false;
        ::tcflush(m_fd, TCIOFLUSH);
    }
    m_shutdown = false;
    m_monitorAlive = true;
    try {
        m_monitor = std::thread([this] { MonitorThread(); });
    } catch (...) {
        m_monitorAlive = false;
        return false;
    }
    m_monitorStarted = true;
    return true;
}

void CSerialPort::Wake()
{
    if (m_wakePipe[1] >= 0) {
        const char b = 1;
        [[maybe_unused]] auto n = ::write(m_wakePipe[1], &b, 1);
    }
}

void CSerialPort::StopMonitoring()
{
    if (m_monitor.joinable()) {
        m_shutdown = true;
        Wake();
        m_monitor.join();
    }
    m_monitorAlive = false;
}

bool CSerialPort::DrainOutput()
{
    {
        // A block handed to the monitor is written before the monitor stops.
        std::unique_lock lock(m_writeLock);
        m_writeDone.wait_for(lock, std::chrono::milliseconds(m_writeWait), [this] { return !m_writePending; });
    }
    // Then the driver's queue, for as long as it keeps moving: a line held by flow control must not hold us.
    int last = -1;
    auto lastMove = Clock::now();
    for (;;) {
        int queued = 0;
        {
            std::lock_guard lock(m_portLock);
            if (m_fd < 0 || ::ioctl(m_fd, TIOCOUTQ, &queued) != 0) queued = 0;
        }
        if (queued == 0) return true;
        if (queued != last) {
            last = queued;
            lastMove = Clock::now();
        } else if (Clock::now() - lastMove > std::chrono::milliseconds(m_writeWait)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool CSerialPort::ClosePort()
{
    if (m_inMemory) {
        m_inMemory = false;
        m_memoryPeer = nullptr;
        return true;
    }
    // What was written must reach the far end: purging the transmit side at once would cut off the tail of the
    // last block (a programmer download would lose its final records). Only a stalled line is purged.
    const bool drained = DrainOutput();
    StopMonitoring();
    ShowQueuedReports();
    std::lock_guard lock(m_portLock);
    if (m_fd < 0) return false;
    ::tcflush(m_fd, drained ? TCIFLUSH : TCIOFLUSH);
    ::close(m_fd);
    m_fd = -1;
    return true;
}

void CSerialPort::MonitorThread()
{
    int fd;
    {
        std::lock_guard lock(m_portLock);
        fd = m_fd;
    }
    while (!m_shutdown && fd >= 0) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        bool writeWanted;
        {
            std::lock_guard lock(m_writeLock);
            writeWanted = m_writePending;
        }
        if (writeWanted) {
            WriteStep();
            continue;
        }
        // The timeout only bounds how long a lost wake-up could delay a shutdown.
        int n = ::poll(fds, m_wakePipe[0] >= 0 ? 2 : 1, 100);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(m_wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLNVAL) break; // the handle is gone
        if ((fds[0].revents & POLLIN) && (m_eventMask & kEventRxChar)) ReceiveStep();
        if (m_lineLost) break;
        if (!(fds[0].revents & POLLIN) && (fds[0].revents & (POLLHUP | POLLERR))) {
            // The device went away (unplugged, or the far end of a pseudo-terminal closed): nothing more will
            // arrive, and readers must hear it rather than wait.
            m_lineLost = true;
            break;
        }
    }
    m_monitorAlive = false;
}

void CSerialPort::ReceiveStep()
{
    for (;;) {
        unsigned char chunk[256];
        int got;
        std::vector<unsigned char> lineEnds;
        {
            // Read and stored under one hold of the lock: a reader's flush sees every byte either in the ring or
            // still in the driver, never on its way between them.
            std::unique_lock lock(m_portLock);
            if (m_fd < 0) return;
            got = static_cast<int>(::read(m_fd, chunk, sizeof chunk));
            if (got < 0) {
                const int error = errno;
                lock.unlock(); // the report waits for the user; readers must not wait for it
                if (error == EIO)
                    m_lineLost = true; // what a terminal says once its far end has hung up
                else if (error != EAGAIN && error != EINTR)
                    QueueReport("ReadFile()", error);
                return;
            }
            if (got > 0) PutReceivedLocked(chunk, got, lineEnds);
        }
        if (got == 0) {
            m_lineLost = true;
            return;
        }
        PostLineEnds(lineEnds);
        if (got < static_cast<int>(sizeof chunk)) return;
    }
}

void CSerialPort::WriteStep()
{
    std::vector<unsigned char> block;
    {
        std::lock_guard lock(m_writeLock);
        block.assign(m_writeBuffer.begin(), m_writeBuffer.begin() + m_bytesToWrite);
    }
    const char* failedCall = nullptr;
    int failure = 0;
    size_t done = 0;
    // A line that keeps taking bytes is written to the end, however slow; one that takes none for the write wait
    // has stalled.
    auto deadline = Clock::now() + std::chrono::milliseconds(m_writeWait);
    while (done < block.size()) {
        int fd;
        ssize_t n;
        int error = 0;
        {
            // The lock is held for the write call only, so readers are never kept waiting by a full line.
            std::lock_guard lock(m_portLock);
            fd = m_fd;
            if (fd < 0) break;
            n = ::write(fd, block.data() + done, block.size() - done);
            if (n < 0) error = errno;
        }
        if (n > 0) {
            done += static_cast<size_t>(n);
            deadline = Clock::now() + std::chrono::milliseconds(m_writeWait);
            continue;
        }
        if (n < 0 && error != EAGAIN && error != EINTR) {
            failedCall = "WriteFile():2";
            failure = error;
            break;
        }
        int left = RemainingMs(deadline);
        if (left == 0) {
            ++m_writeFailures;
            failedCall = "WriteFile():1";
            failure = ETIMEDOUT;
            break;
        }
        pollfd out{fd, POLLOUT, 0};
        ::poll(&out, 1, left < 10 ? left : 10);
    }
    if (failedCall && m_writeReports) QueueReport(failedCall, failure);
    {
        std::lock_guard lock(m_writeLock);
        // The writer waiting for this block hears why it did not go out whole.
        if (done < block.size())
            m_writeFault = failure == ETIMEDOUT ? WriteTimeoutText()
                           : failure != 0       ? m_devicePath + ": " + std::strerror(failure)
                                                : m_devicePath + ": the port was closed";
        m_writePending = false;
        m_bytesToWrite = 0;
    }
    m_writeDone.notify_all();
}

std::string CSerialPort::WriteTimeoutText() const
{
    return m_devicePath + ": the line took no data for " + std::to_string(m_writeWait) + " ms";
}

bool CSerialPort::WriteString(const std::string& text)
{
    return WriteBytes(text.data(), static_cast<int>(text.size()));
}

bool CSerialPort::WriteBytes(const void* bytes, int length)
{
    m_writeError.clear();
    int fd;
    {
        std::lock_guard lock(m_portLock);
        fd = m_fd;
    }
    if (length <= 0) return false;
    if (fd < 0 && !m_inMemory) {
        m_writeError = "the port is not open";
        return false;
    }
    if (m_lineLost) {
        // The far end hung up: nothing written can arrive.
        m_writeError = m_devicePath + ": the line hung up";
        return false;
    }
    if (m_inMemory) {
        const std::string block(static_cast<const char*>(bytes), static_cast<size_t>(length));
        if (m_memoryPeer) m_memoryPeer(*this, &block);
        return true;
    }

    // A block longer than the write buffer goes out in as many blocks as it takes, one after the other; the
    // first that cannot go ends the write.
    const auto* data = static_cast<const unsigned char*>(bytes);
    for (int at = 0; at < length;) {
        int size;
        {
            std::lock_guard lock(m_writeLock);
            size = std::min(length - at, static_cast<int>(m_writeBuffer.size()));
        }
        if (size <= 0 || !HandOver(data + at, size, at == 0)) return false;
        at += size;
    }
    // The write has gone to the line only when the last block has: wait for it, so a failure is told here.
    std::unique_lock lock(m_writeLock);
    while (m_writePending) {
        if (!m_monitorAlive) {
            // The monitor ended with the block still pending (the line went away meanwhile): write it here.
            lock.unlock();
            WriteStep();
            lock.lock();
            continue;
        }
        m_writeDone.wait_for(lock, std::chrono::milliseconds(10));
    }
    const bool written = m_writeFault.empty();
    m_writeError.swap(m_writeFault);
    m_writeFault.clear();
    lock.unlock();
    ShowQueuedReports();
    return written;
}

bool CSerialPort::HandOver(const unsigned char* bytes, int length, bool first)
{
    if (first) {
        // Let what the driver still holds drain first; a line that does not drain is reported, the write goes
        // on. The blocks of one write follow each other without that pause.
        int queued = 0;
        bool drained = false;
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard lock(m_portLock);
                if (m_fd < 0 || ::ioctl(m_fd, TIOCOUTQ, &queued) != 0) queued = 0;
            }
            if (queued == 0) {
                drained = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!drained) Post(kPortWriteTimeout, 0);
    }

    std::unique_lock lock(m_writeLock);
    if (!m_writeDone.wait_for(lock, std::chrono::milliseconds(m_writeWait), [this] { return !m_writePending; })) {
        // The previous block is still being written: its buffer must not be overwritten.
        ++m_writeFailures;
        m_writeError = WriteTimeoutText();
        lock.unlock();
        Post(kPortWriteTimeout, 0);
        return false;
    }
    if (!m_writeFault.empty()) {
        // The block before this one of the same write did not go out: the rest must not follow it.
        m_writeError.swap(m_writeFault);
        m_writeFault.clear();
        return false;
    }
    std::fill(m_writeBuffer.begin(), m_writeBuffer.end(), 0);
    std::memcpy(m_writeBuffer.data(), bytes, static_cast<size_t>(length));
    m_bytesToWrite = length;
    m_writePending = true;
    lock.unlock();
    // The block goes out after whatever is still on its way; a reply to it cannot begin before it has left.
    const auto now = Clock::now();
    m_lineFreeAt = (m_lineFreeAt > now ? m_lineFreeAt : now) + m_charTime * length;

    if (m_monitorAlive)
        Wake();
    else
        WriteStep(); // no monitor to hand the block to: write it here
    return true;
}

int CSerialPort::GetByte(unsigned char& byte)
{
    std::lock_guard lock(m_portLock);
    int value = m_ring->Get();
    byte = value < 0 ? 0xFF : static_cast<unsigned char>(value);
    return value;
}

int CSerialPort::ReadReply(std::string& text, int& budget)
{
    return ReadReplyImpl(text, budget, nullptr, nullptr);
}

int CSerialPort::ReadUnit(std::string& text, int& budget, IProgressBar* progress, CReplyFraming& framing)
{
    return ReadReplyImpl(text, budget, progress, &framing);
}

int CSerialPort::ReadReplyImpl(std::string& text, int& budget, IProgressBar* progress, CReplyFraming* framing)
{
    ShowQueuedReports();
    text.clear();
    if (budget <= 0) {
        budget = 0;
        return 0;
    }
    const int total = budget;
    const auto start = Clock::now();
    // The silence is counted from when our own last block has left the line, and from each byte that arrives.
    const auto quietFrom = m_lineFreeAt > start ? m_lineFreeAt : start;
    auto silenceFrom = quietFrom;
    // A line that never stops talking is not listened to for ever.
    const auto giveUp = quietFrom + std::chrono::milliseconds(total) + m_charTime * kLongestReplyChars;
    // The silence spent before the first byte, once one came. A reply costs at least a millisecond of a shared
    // budget, so a peer that talks without a pause cannot keep a caller reading for ever.
    int silenceBefore = -1;
    int count = 0;
    std::string unit;
    auto silenceSpent = [&](Clock::time_point now) {
        return now <= silenceFrom
                   ? 0
                   : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - silenceFrom).count());
    };
    for (;;) {
        unsigned char byte;
        if (GetByte(byte) >= 0) {
            const auto now = Clock::now();
            if (silenceBefore < 0) silenceBefore = silenceSpent(now);
            if (now > silenceFrom) silenceFrom = now;
            if (framing) {
                bool dropped = false;
                if (framing->Take(byte, unit, dropped)) {
                    text.swap(unit);
                    budget = total - (silenceBefore > 0 ? silenceBefore : 1);
                    return static_cast<int>(text.size());
                }
                if (dropped) Post(kPortRingFull, byte);
                continue;
            }
            text.push_back(static_cast<char>(byte));
            ++count;
            if (m_terminator != 0 && byte == static_cast<unsigned char>(m_terminator)) {
                budget = total - (silenceBefore > 0 ? silenceBefore : 1);
                return count;
            }
            continue;
        }
        const auto now = Clock::now();
        const int left = total - silenceSpent(now);
        if (left <= 0 || now >= giveUp || m_lineLost) break;
        if (m_inMemory) {
            // A peer in memory answers at once or not at all: no need to wait the silence out.
            if (m_memoryPeer && m_memoryPeer(*this, nullptr)) continue;
            break;
        }
        const auto untilQuiet = std::chrono::duration_cast<std::chrono::milliseconds>(silenceFrom - now).count();
        const long long wait = (untilQuiet > 0 ? untilQuiet : 0) + left;
        m_ring->WaitForData(std::chrono::milliseconds(wait > 10 ? 10 : (wait < 1 ? 1 : wait)));
        if (progress) progress->SetPos(static_cast<int>(silenceSpent(Clock::now()) * (100.0 / total)) % 100);
    }
    // The silence (or the line's end) ended the read: a framed unit still arriving stays for the next read.
    budget = 0;
    return framing ? 0 : count;
}

int CSerialPort::ReadReplyWithProgress(std::string& text, int polls, IProgressBar* progress)
{
    return ReadReplyImpl(text, polls, progress, nullptr);
}

int CSerialPort::ReadLine(std::string& text)
{
    text.clear();
    std::lock_guard lock(m_portLock);
    int count = 0;
    while (count < kLineCap) {
        int value = m_ring->Get();
        if (value < 0) break;
        text.push_back(static_cast<char>(value));
        if (m_terminator != 0 && value == static_cast<unsigned char>(m_terminator)) break;
        ++count;
    }
    return count;
}

int CSerialPort::ClearInput()
{
    std::lock_guard lock(m_portLock);
    if (m_fd >= 0) ::tcflush(m_fd, TCIFLUSH);
    m_ring->Clear();
    return 1;
}

int CSerialPort::ClearInput(CReplyFraming& framing)
{
    std::lock_guard lock(m_portLock);
    // A reader that gave up on an over-long unit may come back long after its end arrived: the end is in the
    // ring then, or still in the driver, and the unit after it must not be dropped in its place. So what has
    // arrived goes through the framing, the ring's bytes first and then what the driver holds (the monitor has
    // not moved it yet); what arrives after this moment is left alone.
    std::string unit;
    bool dropped = false;
    for (int value = m_ring->Get(); value >= 0; value = m_ring->Get())
        framing.Take(static_cast<unsigned char>(value), unit, dropped);
    int held = 0;
    if (m_fd >= 0 && ::ioctl(m_fd, FIONREAD, &held) != 0) held = 0;
    while (held > 0) {
        unsigned char chunk[256];
        const ssize_t got = ::read(m_fd, chunk, std::min(sizeof chunk, static_cast<size_t>(held)));
        if (got <= 0) break; // a line that went away is the monitor's to find
        for (ssize_t i = 0; i < got; ++i)
            framing.Take(chunk[i], unit, dropped);
        held -= static_cast<int>(got);
    }
    framing.ClearPending();
    return 1;
}

} // namespace links

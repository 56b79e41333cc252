#pragma once
// A TCP connection to a controller, router card or target: a reader thread per connection receives into a
// ring and recognises the peer's framing, so that readers on the user-interface thread can wait for whole
// replies. Framing is decided on the byte stream alone, never on how TCP happened to split it.
//
// Framing (link/ports/ReplyFraming.h) is learned from the received bytes and then kept for the connection.
//
// A unit that cannot fit the ring is discarded whole and counted as an overflow (reported to the owner as
// kPortRingFull); while complete units wait to be read the reader thread stops reading instead, and TCP holds
// the peer back, so nothing is lost.

#include "link/ports/ByteRing.h"
#include "link/ports/PortNotify.h"
#include "link/ports/ReplyFraming.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace links {
class CSocketThread;
}

namespace links {

class CSocketErrors
{
public:
    // `code` 0: the error of the current errno.
    CSocketErrors(int code, bool quiet) : m_quiet(quiet), m_errorCode(code) {}

    // The text of a socket error code.
    static std::string GetText(int code);
    // The socket error code of a system error number (errno), or of a name-lookup failure (EAI_*) when
    // `lookup` is set.
    static int FromErrno(int error, bool lookup = false);
    // The text of the error this object was built for (its code, else the current errno).
    std::string GetLastErrorText() const;
    // Shows that text unless quiet.
    void ReportLastError() const;

private:
    bool m_quiet;
    int m_errorCode = 0;
};

class CSocketPort
{
public:
    static constexpr int kRingCells = 4096;
    static constexpr int kChunk = 256;

    CSocketPort() = default;
    ~CSocketPort();
    CSocketPort(const CSocketPort&) = delete;
    CSocketPort& operator=(const CSocketPort&) = delete;

    // Connects (blocking the calling thread, but never longer than `timeoutMs` and never past a byte on
    // `cancelFd`). A host name that is not a dotted address is looked up.
    bool Connect(CSocketThread* owner, const std::string& host, int port, int tag, int cancelFd = -1,
                 int timeoutMs = 10000);
    // Sends all bytes; false when not connected or the send fails. A lost connection is reported and marks
    // the socket disconnected.
    bool Send(const void* bytes, int length);
    // Receives one chunk from the socket into the ring (reader thread).
    void OnReceive();
    // Takes the next complete unit (or, when none is complete, whatever is held) into `text`.
    int ReadFrame(std::string& text);
    // Discards everything received so far, also what the system still holds for us.
    void FlushInput();

    bool HasCompleteUnit() const;
    bool WaitForUnit(int timeoutMs) const;
    // The reader thread stops reading while the ring is full of complete units.
    bool ShouldPauseReading() const;
    bool IsConnected() const { return m_connected.load(); }
    int GetFramingMode() const;
    int GetCompleteUnits() const;
    int GetOverflowCount() const { return m_overflows.load(); }
    int GetErrorCode() const { return m_errorCode.load(); }
    int GetHandle() const { return m_fd; }
    void SetNotify(PortNotify notify) { m_notify = std::move(notify); }
    // Called when a reader made room in a ring that had made the reader thread pause.
    void SetSpaceFreed(std::function<void()> wake) { m_spaceFreed = std::move(wake); }

    int m_quiet = 1;

private:
    void Disconnected();
    void ReportError(int code);
    void StoreByte(unsigned char byte, bool endsUnit);
    void HandleBytes(const unsigned char* data, int count);

    CByteRing m_ring{kRingCells};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_unitArrived;
    std::atomic<bool> m_connected{false};
    int m_connectTag = 0;
    std::atomic<int> m_errorCode{0};
    CSocketThread* m_owner = nullptr;
    int m_port = 0;
    std::string m_host;
    int m_fd = -1;
    PortNotify m_notify;
    std::function<void()> m_spaceFreed;

    // Framing state (under m_lock).
    CReplyFraming m_framing;
    std::deque<int> m_unitLengths; // lengths of the complete units held, oldest first
    int m_partialLength = 0;       // bytes of the unit still arriving
    bool m_discarding = false;     // skipping the rest of a unit that overflowed the ring
    std::atomic<int> m_overflows{0};
};

class CSocketThread
{
public:
    CSocketThread(std::string host, int port, PortNotify notify = {});
    ~CSocketThread();
    CSocketThread(const CSocketThread&) = delete;
    CSocketThread& operator=(const CSocketThread&) = delete;

    // Starts the thread: it connects, then receives until stopped or the peer closes.
    bool Start();
    // Cancels a connect in progress, ends the thread and waits for it; the socket is closed.
    void Stop();

    // Waits up to `budget` ms (decreased by the time spent) for a complete unit and reads it.
    int ReadFrame(std::string& text, int& budget);
    int ReadFrameWithProgress(std::string& text, int polls, IProgressBar* progress);

    CSocketPort* GetSocket();
    bool IsConnected() const { return m_connected.load(); }
    bool HasFailed() const { return m_failed.load(); }
    bool HasExited() const { return m_exited.load(); }
    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }

private:
    void Run();
    bool InitInstance();
    void ExitInstance();

    std::unique_ptr<CSocketPort> m_socket;
    std::atomic<bool> m_exited{false};
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_failed{false};
    std::string m_host;
    int m_port;
    PortNotify m_notify;
    std::thread m_thread;
    int m_wakePipe[2] = {-1, -1};
};

} // namespace links

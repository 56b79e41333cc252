#pragma once
// One serial port with a monitor thread that moves every received byte into the port's ring, performs the
// queued writes and tells the owner about line ends, a full ring and writes that could not start.
//
// "COMn" is the program's name for a port; the device file behind it comes from the profile
// (see link/options/CommsProfile.h: "Communications"/"Device COM<n>", default /dev/ttyS<n-1>).
//
// A reader's budget is the silence it waits through, in milliseconds: it is counted from when the last block
// written has left the line (its transmit time at the line's speed is ours, not the peer's), and bytes that keep
// arriving restart it, so a long reply at a slow speed is never cut off. A budget passed by reference is
// decreased by the silence spent before the reply began, so one budget can be shared across several replies. A
// peer that talks on without pausing holds a reader no longer than its budget and the time the longest reply a
// reader takes needs on the line.

#include "link/ports/ByteRing.h"
#include "link/ports/PortNotify.h"
#include "link/ports/ReplyFraming.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace links {

class CSerialPort
{
public:
    static constexpr int kRingCells = 10240;
    static constexpr int kLineCap = 258;
    // Flow flags.
    static constexpr int kFlowDsr = 0x01;
    static constexpr int kFlowCts = 0x02;
    static constexpr int kFlowXonXoff = 0x10;
    static constexpr uint32_t kEventRxChar = 1;

    // The far end of a line kept in memory (tests and fuzzing): called with each block the port writes, and
    // with null when a reader finds nothing to read; it answers through Deliver or HangUp and returns whether it
    // did. When it has nothing more, the reader's silence is over at once, as if its whole time had passed.
    using MemoryPeer = std::function<bool(CSerialPort& port, const std::string* written)>;

    // Reports a port that cannot be opened in a message box.
    CSerialPort();
    // For an owner that reports open failures in its own words; notices go to `owner`.
    explicit CSerialPort(PortNotify owner);
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    virtual bool OpenPort(int portNumber, int baud, char parity, int dataBits, int stopBits, int flowFlags = 0,
                          uint32_t eventMask = kEventRxChar, int writeBufferSize = 512);
    // A line in memory instead of a device, with no transmit time; the reads and writes are the same.
    bool OpenInMemory(MemoryPeer peer, int portNumber = 1);
    // Bytes arriving from the line: into the ring, with the ring-full and line-end notices.
    void Deliver(const void* bytes, int length);
    // The far end hung up: nothing more will arrive.
    void HangUp();
    // False when a monitor thread was already started once on this object, or cannot be created.
    bool StartMonitoring();
    // False when no port was open.
    bool ClosePort();

    // Hands the bytes to the monitor thread, in blocks of the write buffer's size one after the other, and waits
    // until the last has gone to the line. False for an empty block, a closed port or a line that hung up, when
    // the previous block is still being written after the write wait (a pending block is never overwritten), or
    // when a block could not be written; GetWriteError() then says why. A failed block ends the write.
    bool WriteString(const std::string& text);
    bool WriteBytes(const void* bytes, int length);
    // Why the last write failed, with the device ("/dev/ttyS0: Input/output error"); empty after a write that
    // went out.
    const std::string& GetWriteError() const { return m_writeError; }
    // Whether a write that fails is also reported in a message box (the default). An owner that has already told
    // the user that the line takes no data turns the boxes off while it ends its exchange.
    void SetWriteFailureReports(bool shown) { m_writeReports = shown; }

    // Reads into `text` up to and including the terminator, until `budget` ms of silence; the budget is
    // decreased by the silence before the reply (to 0 when the silence ended the read). Returns the number of
    // bytes taken; a reply cut off by silence is returned as far as it came.
    int ReadReply(std::string& text, int& budget);
    // The same, cutting replies with `framing` (line feeds dropped, units ended by the framing, over-long units
    // dropped whole): only a complete unit is returned; one still arriving when the silence ends stays pending.
    int ReadUnit(std::string& text, int& budget, IProgressBar* progress, CReplyFraming& framing);
    // The same with a budget for this reply alone.
    int ReadReplyWithin(std::string& text, int budget) { return ReadReplyImpl(text, budget, nullptr, nullptr); }
    int ReadReplyWithProgress(std::string& text, int polls, IProgressBar* progress);
    // Whatever the ring holds up to and including the first terminator, without waiting; at most 258 counted
    // bytes (the terminator is appended but not counted).
    int ReadLine(std::string& text);
    int ClearInput();
    // The same for a reader that cuts units with `framing`: what has arrived (in the ring, or still in the driver)
    // passes through the framing as it is thrown away, so a unit being dropped stays dropped up to an end still to
    // come, and no further.
    int ClearInput(CReplyFraming& framing);
    // The next received byte or -1 (byte then 0xFF).
    int GetByte(unsigned char& byte);

    bool IsOpen() const;
    bool IsMonitorAlive() const { return m_monitorAlive.load(); }
    int GetPortNumber() const { return m_portNumber; }
    int GetWriteFailureCount() const { return m_writeFailures.load(); }
    // True once the far end hung up (a serial device gone, a pseudo-terminal closed).
    bool IsLineLost() const { return m_lineLost.load(); }
    bool IsInMemory() const { return m_inMemory; }
    const std::string& GetDevicePath() const { return m_devicePath; }
    // Why the last OpenPort failed: the device file and the system's reason ("/dev/ttyS1: Permission denied"), or
    // the speed this system cannot set.
    const std::string& GetOpenError() const { return m_openError; }
    CByteRing& GetRing() { return *m_ring; }

    // Public settings used by owners.
    char m_terminator = 0;
    std::atomic<int> m_notifyLineEnd{0};
    int m_reportOpenFailure = 0;

private:
    using Clock = std::chrono::steady_clock;
    int ReadReplyImpl(std::string& text, int& budget, IProgressBar* progress, CReplyFraming* framing);
    // Into the ring, with the port lock held; the line ends to tell are collected, to be posted without it.
    void PutReceivedLocked(const unsigned char* bytes, int count, std::vector<unsigned char>& lineEnds);
    void PostLineEnds(const std::vector<unsigned char>& lineEnds);
    bool OpenDevice(const std::string& path);
    bool ApplyLineSettings();
    void MonitorThread();
    void ReceiveStep();
    void WriteStep();
    void StopMonitoring();
    // Hands one block of at most the buffer's size to the monitor; `first` for the first block of a write.
    bool HandOver(const unsigned char* bytes, int length, bool first);
    std::string WriteTimeoutText() const;
    // Waits, within bounds, until what was written has left the driver; false when the line stalled.
    bool DrainOutput();
    void Wake();
    void Post(unsigned message, unsigned wParam);
    void ReportError(const char* label, int error);
    // Failures met on the monitor thread wait here and are shown by the next call from the owner's thread: a
    // message box that waited on the monitor thread could deadlock with an owner that is closing the port.
    void QueueReport(const char* label, int error);
    void ShowQueuedReports();

    PortNotify m_owner;
    std::string m_openError;
    std::thread m_monitor;
    bool m_monitorStarted = false;
    std::atomic<bool> m_monitorAlive{false};
    mutable std::mutex m_portLock;
    int m_fd = -1;
    int m_wakePipe[2] = {-1, -1};
    std::atomic<bool> m_shutdown{false};

    // The write hand-over: a writer owns the buffer only while no block is pending.
    std::mutex m_writeLock;
    std::condition_variable m_writeDone;
    bool m_writePending = false;
    std::vector<unsigned char> m_writeBuffer;
    int m_bytesToWrite = 0;
    std::string m_writeFault; // why the last block written did not go out whole; empty when it did
    std::atomic<int> m_writeFailures{0};
    std::atomic<bool> m_writeReports{true};
    std::string m_writeError; // the writer's own: why its last write failed

    std::mutex m_reportLock;
    std::vector<std::string> m_queuedReports;

    std::unique_ptr<CByteRing> m_ring;
    uint32_t m_eventMask = kEventRxChar;
    int m_portNumber = 0;
    int m_baud = 0;
    char m_parity = 'n';
    int m_dataBits = 8;
    int m_stopBits = 1;
    int m_flowFlags = 0;
    int m_writeWait = 1000;

    std::string m_devicePath;
    std::atomic<bool> m_lineLost{false};
    // One character's time on the line at its settings, and when the last block written will have left it
    // (caller's thread only).
    std::chrono::microseconds m_charTime{0};
    Clock::time_point m_lineFreeAt{};
    MemoryPeer m_memoryPeer;
    bool m_inMemory = false;
};

} // namespace links

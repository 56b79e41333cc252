#pragma once
// One byte-stream port for the controller link: a serial port or a TCP connection, with the same reads and
// writes. Replies are cut the same way on both (link/ports/ReplyFraming.h): a reader gets complete units only.
// On a serial line a reply wait counts silence (see link/ports/SerialPort.h); on TCP it counts time.

#include "link/ports/PortNotify.h"
#include "link/ports/SerialPort.h"
#include "link/ports/SocketPort.h"

#include <memory>
#include <string>

namespace links {

class CGenericPort
{
public:
    enum Mode
    {
        kSerial = 0,
        kTcp = 1
    };
    enum State
    {
        kIdle = 0,
        kConnecting = 1,
        kOpen = 2,
        kFailed = 3
    };

    explicit CGenericPort(PortNotify owner = {});
    ~CGenericPort();
    CGenericPort(const CGenericPort&) = delete;
    CGenericPort& operator=(const CGenericPort&) = delete;

    // TCP (mode 1) to host:port, or serial (mode 0) with the settings of the profile section "Communications".
    bool Open(int mode, const std::string& host, int port);
    // Serial port COM(index + 1) at 38400 baud, no parity, 8 data bits, 1 stop bit.
    bool OpenSerialFixed(int portIndex);
    // A serial line kept in memory, its far end `peer` (tests and fuzzing; see CSerialPort::MemoryPeer).
    bool OpenInMemory(CSerialPort::MemoryPeer peer);
    // In TCP mode a connecting port turns open or failed when the socket thread has decided.
    int GetState();

    // The whole text goes out, or the write fails and GetWriteError() says why.
    bool WriteString(const std::string& text);
    bool WriteBytes(const void* bytes, int length);
    std::string GetWriteError() const;
    // Whether a write that fails is also reported in a message box (serial lines box it; a TCP connection reports
    // only its loss, once).
    void SetWriteFailureReports(bool shown);
    // How many replies have been dropped as longer than a reader takes since the port opened; a reader compares
    // the count before and after a wait to tell why no reply came.
    int GetDroppedReplyCount();
    // One reply within `budget` ms (decreased by the time, or on a serial line the silence, spent before it).
    int ReadReply(std::string& text, int& budget);
    int ReadReplyWithin(std::string& text, int budget) { return ReadReply(text, budget); }
    int ReadReplyWithProgress(std::string& text, int polls, IProgressBar* progress);
    // For a terminal that shows every byte: on a serial line whatever came up to a carriage return, line feeds and
    // a part without its carriage return included, uncut by framing; on TCP a reply as ReadReply gives it.
    int ReadReceived(std::string& text, int budget);
    // Serial only: what has arrived up to the first carriage return, without waiting.
    int ReadLine(std::string& text);
    // A pause between exchanges; none on a line in memory, whose peer answers at once.
    void Pause(int ms);
    // Discards whatever has been received and not read. On a serial line a reply being dropped as over-long
    // stays dropped up to its end when that has not arrived yet (see CReplyFraming::ClearPending).
    int FlushInput();
    // Serial only: line-end notices on or off.
    void SetLineNotify(bool on);

    const std::string& GetDescription() const { return m_description; }
    const std::string& GetErrorText() const { return m_errorText; }
    // When the far end went away after the port had opened (a serial line hung up, a TCP connection closed or
    // reset), what happened, for the user; empty while the line is there.
    std::string GetLostText();
    std::string GetAddressText() const;
    std::string GetPortText() const;
    int GetMode() const { return m_mode; }
    CSerialPort* GetSerialPort() { return m_serial.get(); }
    CSocketThread* GetSocketThread() { return m_thread.get(); }

private:
    bool OpenSerial(int comNumber, int baud, char parity, int dataBits, int stopBits, bool fixed);
    void Close();

    int m_mode = kSerial;
    std::unique_ptr<CSerialPort> m_serial;
    std::unique_ptr<CSocketThread> m_thread;
    std::string m_errorText;
    std::string m_description;
    PortNotify m_owner;
    int m_state = kIdle;
    CReplyFraming m_framing; // the serial road's; a TCP socket keeps its own
};

} // namespace links

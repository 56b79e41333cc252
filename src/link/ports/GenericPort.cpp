/*
 * CGenericPort gives links one port over either a serial line or a TCP connection. Open picks the
 * mode, and each read, write and status call then dispatches on m_mode to the CSerialPort or to
 * the CSocketThread's socket. Every Open variant calls Close first, so one object can be reopened.
 * A serial port is open when Open returns, while a TCP port starts in kConnecting and moves to
 * kOpen or kFailed only when GetState polls the thread. Serial reads share m_framing, which each
 * serial open resets.
 */
#include "link/ports/GenericPort.h"
#include "util/NumberText.h"

#include "framework/Profile.h"
#include "link/options/CommsProfile.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace fw;
using namespace util;

namespace links {

CGenericPort::CGenericPort(PortNotify owner) : m_owner(std::move(owner)) {}

CGenericPort::~CGenericPort()
{
    Close();
}

void CGenericPort::Close()
{
    // Both pointers are reset, so the mode checks elsewhere find no port.
    if (m_serial) {
        m_serial->ClosePort();
        m_serial.reset();
    }
    if (m_thread) {
        m_thread->Stop();
        m_thread.reset();
    }
}

bool CGenericPort::Open(int mode, const std::string& host, int port)
{
    Close();
    // Any mode other than kTcp is taken as serial.
    m_mode = mode == kTcp ? kTcp : kSerial;
    m_state = kConnecting;
    if (m_mode == kTcp) {
        m_thread = std::make_unique<CSocketThread>(host, port, m_owner);
        m_description = FormatToString("ethernet %s - %d", host.c_str(), port);
        if (!m_thread->Start()) {
            m_errorText = "Unable to start the connection thread";
            m_state = kFailed;
            return false;
        }
        // True here only means the thread started. The connection result comes later, through
        // GetState.
        return true;
    }

    fw::Profile& profile = fw::Profile::Default();
    // The profile holds the COM number minus 1, so the default of 1 opens COM2.
    const int comNumber = profile.GetInt(links::comms::kSection, links::comms::kPort, links::comms::kDefaultPort) + 1;
    const int baud = links::comms::BaudRateForIndex(
        profile.GetInt(links::comms::kSection, links::comms::kBaudRate, links::comms::kDefaultBaudIndexForPorts));
    const char parity =
        links::comms::ParityLetterForIndex(profile.GetInt(links::comms::kSection, links::comms::kParity, 0));
    // Only a stored 1 gives 8 data bits, and every other value gives 7. Likewise, only a stored
    // stop-bits value of 0 gives one stop bit.
    const int dataBits =
        profile.GetInt(links::comms::kSection, links::comms::kDataBits, links::comms::kDefaultDataBits) == 1 ? 8 : 7;
    const int stopBits =
        profile.GetInt(links::comms::kSection, links::comms::kStopBits, links::comms::kDefaultStopBits) == 0 ? 1 : 2;
    return OpenSerial(comNumber, baud, parity, dataBits, stopBits, false);
}

bool CGenericPort::OpenSerialFixed(int portIndex)
{
    Close();
    m_mode = kSerial;
    m_state = kConnecting;
    // Ignores the profile and opens at 38400 with no parity, 8 data bits and 1 stop bit.
    return OpenSerial(portIndex + 1, 38400, 'n', 8, 1, true);
}

bool CGenericPort::OpenSerial(int comNumber, int baud, char parity, int dataBits, int stopBits, bool fixed)
{
    m_serial = std::make_unique<CSerialPort>(m_owner);
    m_serial->m_terminator = '\r';
    // A fresh framing drops any partial replies and the dropped count of an earlier connection.
    m_framing = CReplyFraming();
    if (!m_serial->OpenPort(comNumber, baud, parity, dataBits, stopBits, 0, CSerialPort::kEventRxChar, 512)) {
        m_description = FormatToString("can't open COM%d", comNumber);
        // The port number alone does not say which device failed, nor why.
        m_errorText = FormatToString("Unable to open comm port %d", comNumber);
        if (!m_serial->GetOpenError().empty()) m_errorText += "\n" + m_serial->GetOpenError();
        m_state = kFailed;
        return false;
    }
    if (!m_serial->StartMonitoring()) {
        m_description = FormatToString("failed for COM%d", comNumber);
        m_errorText = FormatToString("Unable to start monitoring comm port %d", comNumber);
        m_state = kFailed;
        return false;
    }
    m_state = kOpen;
    if (fixed)
        m_description = FormatToString("COM%d (38400,N,8,1)", comNumber);
    else
        m_description = FormatToString("COM%d (%d,%c,%d,%d)", comNumber, baud,
                                       std::toupper(static_cast<unsigned char>(parity)), dataBits, stopBits);
    return true;
}

bool CGenericPort::OpenInMemory(CSerialPort::MemoryPeer peer)
{
    Close();
    m_mode = kSerial;
    m_framing = CReplyFraming();
    m_serial = std::make_unique<CSerialPort>(m_owner);
    m_serial->m_terminator = '\r';
    m_serial->OpenInMemory(std::move(peer));
    m_description = "memory";
    // An in-memory port is open at once, and Pause does not sleep for it, so exchanges run without
    // real delays.
    m_state = kOpen;
    return true;
}

std::string CGenericPort::GetLostText()
{
    // Empty while connecting or after a failed open, so only an open connection that was lost is
    // reported.
    if (m_state != kOpen) return {};
    if (m_mode == kSerial) {
        if (!m_serial || !m_serial->IsLineLost()) return {};
        return "The connection was lost: the serial line " + m_serial->GetDevicePath() + " hung up.";
    }
    CSocketPort* socket = m_thread ? m_thread->GetSocket() : nullptr;
    if (!socket || socket->IsConnected()) return {};
    const int code = socket->GetErrorCode();
    // A code of 0 or less means no socket error was recorded, which is taken as the controller
    // closing the connection.
    return "The connection was lost: " +
           (code > 0 ? CSocketErrors::GetText(code) : std::string("the controller closed the connection."));
}

int CGenericPort::GetState()
{
    // Only a TCP port that is still connecting changes state here. Serial state is set by the open
    // calls.
    if (m_mode == kTcp && m_state == kConnecting && m_thread) {
        if (m_thread->IsConnected())
            m_state = kOpen;
        else if (m_thread->HasFailed())
            m_state = kFailed;
    }
    return m_state;
}

bool CGenericPort::WriteString(const std::string& text)
{
    return WriteBytes(text.data(), static_cast<int>(text.size()));
}

bool CGenericPort::WriteBytes(const void* bytes, int length)
{
    if (m_mode == kSerial) return m_serial && m_serial->WriteBytes(bytes, length);
    CSocketPort* socket = m_thread ? m_thread->GetSocket() : nullptr;
    return socket && socket->Send(bytes, length);
}

std::string CGenericPort::GetWriteError() const
{
    if (m_mode == kSerial) return m_serial ? m_serial->GetWriteError() : std::string("the port is not open");
    CSocketPort* socket = m_thread ? m_thread->GetSocket() : nullptr;
    if (!socket) return "the connection is not open";
    const int code = socket->GetErrorCode();
    // An open socket with no recorded error gives an empty text.
    return code > 0 ? CSocketErrors::GetText(code) : std::string();
}

void CGenericPort::SetWriteFailureReports(bool shown)
{
    // Has no effect in TCP mode.
    if (m_mode == kSerial && m_serial) m_serial->SetWriteFailureReports(shown);
}

int CGenericPort::GetDroppedReplyCount()
{
    if (m_mode == kSerial) return m_framing.DroppedUnits();
    CSocketPort* socket = m_thread ? m_thread->GetSocket() : nullptr;
    // In serial mode this counts the units the framing dropped; in TCP mode it counts the socket's
    // overflows.
    return socket ? socket->GetOverflowCount() : 0;
}

int CGenericPort::ReadReply(std::string& text, int& budget)
{
    if (m_mode == kSerial) {
        if (!m_serial) {
            text.clear();
            return 0;
        }
        return m_serial->ReadUnit(text, budget, nullptr, m_framing);
    }
    if (!m_thread) {
        text.clear();
        return 0;
    }
    return m_thread->ReadFrame(text, budget);
}

int CGenericPort::ReadReceived(std::string& text, int budget)
{
    if (m_mode == kSerial) {
        text.clear();
        // Serial reads go to ReadReplyWithin here, not through m_framing.
        return m_serial ? m_serial->ReadReplyWithin(text, budget) : 0;
    }
    // Passes a copy of budget, so in TCP mode the caller's value is left unchanged.
    return ReadReply(text, budget);
}

int CGenericPort::ReadReplyWithProgress(std::string& text, int polls, IProgressBar* progress)
{
    text.clear();
    if (m_mode == kSerial) return m_serial ? m_serial->ReadUnit(text, polls, progress, m_framing) : 0;
    return m_thread ? m_thread->ReadFrameWithProgress(text, polls, progress) : 0;
}

int CGenericPort::ReadLine(std::string& text)
{
    text.clear();
    if (m_mode != kSerial || !m_serial) return 0;
    return m_serial->ReadLine(text);
}

void CGenericPort::Pause(int ms)
{
    // In-memory ports skip the sleep. Every other case sleeps for ms milliseconds, TCP included.
    if (m_mode == kSerial && m_serial && m_serial->IsInMemory()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int CGenericPort::FlushInput()
{
    if (m_mode == kSerial) {
        // Without a serial port, pending framing data is still cleared, so the next read starts
        // fresh.
        if (m_serial)
            m_serial->ClearInput(m_framing);
        else
            m_framing.ClearPending();
    } else if (CSocketPort* socket = m_thread ? m_thread->GetSocket() : nullptr)
        socket->FlushInput();
    // Always returns 1, whatever the mode or port.
    return 1;
}

void CGenericPort::SetLineNotify(bool on)
{
    // Stored on the serial port as 1 or 0. TCP ports ignore it.
    if (m_mode == kSerial && m_serial) m_serial->m_notifyLineEnd = on ? 1 : 0;
}

std::string CGenericPort::GetAddressText() const
{
    // Placeholder texts, not addresses, are returned for serial mode, a missing thread, an empty
    // host or port 0.
    if (m_mode == kSerial) return "<NO ETHERNET: SERIAL MODE>";
    if (!m_thread) return "xxx.xxx.xxx.xxx";
    return m_thread->GetHost().empty() ? "<NO ADDRESS SUPPLIED>" : m_thread->GetHost();
}

std::string CGenericPort::GetPortText() const
{
    if (m_mode == kSerial) return "<NO ETHERNET: SERIAL MODE>";
    if (!m_thread) return "xxxx";
    return m_thread->GetPort() == 0 ? "<NO PORT SUPPLIED>" : std::to_string(m_thread->GetPort());
}

} // namespace links

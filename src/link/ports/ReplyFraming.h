#pragma once
// How replies are cut from a controller link's byte stream, the same on a TCP connection and on a serial line.
//
// Framing modes, learned from the received bytes and then kept while the connection or port is open:
//   0 undetermined  a carriage return ends a unit and selects mode 3; line feeds are dropped
//   1 DLE framing   entered by STX, ACK or NAK after DLE; a unit ends at ETX, ACK or NAK after DLE
//   2 SOH/EOT       entered by SOH as the stream's first byte or after a 0xFF byte; a unit ends at EOT
//   3 lines         a unit ends at a carriage return; line feeds are dropped
//   4 prompt        entered by ":" after "S" (from modes 0 and 3); a unit ends at a carriage return (a ">"
//                   does not end one: it also stands inside replies)

#include <string>

namespace links {

class CReplyFraming
{
public:
    // The longest unit a reader takes; a longer one is dropped whole (a TCP connection's ring holds no more).
    static constexpr int kMaxUnit = 4095;

    // Decides what one received byte means. False when the byte is dropped (a line feed of the line modes);
    // `endsUnit` when it completes a unit.
    bool Accept(unsigned char byte, bool& endsUnit);
    int Mode() const { return m_mode; }

    // Assembly of units on the reader's side (serial lines). Takes one byte; true when `unit` now holds a
    // complete unit (moved out of the pending part). A unit that grows beyond kMaxUnit is dropped up to its end;
    // `dropped` tells when that began.
    bool Take(unsigned char byte, std::string& unit, bool& dropped);
    // The reader's input flush: forgets what has come of a unit still arriving (the mode stays, as it does for
    // the connection). A unit being dropped stays dropped up to its end: the flushed bytes have been through Take,
    // so that end is still to come, and its tail must not be read as a unit of its own.
    void ClearPending();
    const std::string& Pending() const { return m_pending; }
    // How many units have been dropped as over-long so far.
    int DroppedUnits() const { return m_droppedUnits; }

private:
    int m_mode = 0;
    int m_previous = -1;
    std::string m_pending;
    bool m_discarding = false;
    int m_droppedUnits = 0;
};

} // namespace links

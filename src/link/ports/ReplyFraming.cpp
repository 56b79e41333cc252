#include "link/ports/ReplyFraming.h"

namespace links {

namespace {

constexpr unsigned char kSoh = 1, kStx = 2, kEtx = 3, kEot = 4, kAck = 6, kLf = 10, kCr = 13, kDle = 16, kNak = 21;

} // namespace

bool CReplyFraming::Accept(unsigned char byte, bool& endsUnit)
{
    endsUnit = false;
    if (m_mode == 0) {
        if (m_previous == kDle && (byte == kStx || byte == kAck || byte == kNak))
            m_mode = 1;
        else if (byte == kSoh && m_previous == -1)
            m_mode = 2;
    }
    switch (m_mode) {
    case 1:
        endsUnit = m_previous == kDle && (byte == kEtx || byte == kAck || byte == kNak);
        break;
    case 2:
        endsUnit = byte == kEot;
        break;
    case 4:
        // A ">" is prompt text, and it also turns up inside replies (the nesting of a setup tree): ending a unit
        // there would cut such a reply in two, so units end at the carriage return as in line mode.
        if (byte == kLf) return false;
        endsUnit = byte == kCr;
        break;
    default: // 0 and 3
        if (byte == kLf) return false;
        if (byte == kCr) {
            endsUnit = true;
            m_mode = 3;
        } else if (byte == ':' && m_previous == 'S')
            m_mode = 4;
        break;
    }
    // The stored byte's signed value: a 0xFF reads as -1, like the start of the stream.
    m_previous = static_cast<signed char>(byte);
    return true;
}

bool CReplyFraming::Take(unsigned char byte, std::string& unit, bool& dropped)
{
    dropped = false;
    bool endsUnit = false;
    if (!Accept(byte, endsUnit)) return false;
    if (m_discarding) {
        if (endsUnit) m_discarding = false;
        return false;
    }
    if (static_cast<int>(m_pending.size()) >= kMaxUnit) {
        // Handing a reader the front of a unit would make its tail the next reply: the whole unit goes.
        m_pending.clear();
        m_discarding = !endsUnit;
        dropped = true;
        ++m_droppedUnits;
        return false;
    }
    m_pending.push_back(static_cast<char>(byte));
    if (!endsUnit) return false;
    unit.swap(m_pending);
    m_pending.clear();
    return true;
}

void CReplyFraming::ClearPending()
{
    m_pending.clear();
}

} // namespace links

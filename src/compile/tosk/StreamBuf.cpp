/*
 * Byte streams with put and get areas, each a base, next and end pointer; the put, write, get and
 * read calls use the areas directly and call Overflow or Underflow only when an area is full or
 * empty. ECompBuf is a codec stage over a next stream: writing, it encodes the plain bytes
 * gathered in its put area and passes the result on; reading, it gathers coded bytes in the put
 * area and decodes them into the get area. Open comes before use and Close flushes. EMemBuf is one
 * memory block whose written bytes can be read back.
 */
#include "compile/tosk/StreamBuf.h"

#include <cstring>

namespace compile {

int EStreamBuf::PutChar(int byte)
{
    // Returns the byte as 0 to 255 so 0xFF is not taken for the -1 of a failure.
    if (m_putNext != nullptr && m_putNext < m_putEnd) {
        *m_putNext++ = static_cast<uint8_t>(byte);
        return byte & 0xFF;
    }
    return Overflow(byte & 0xFF);
}

int EStreamBuf::ReadChar()
{
    // Underflow refills the get area and shows the next byte without taking it; it is taken here.
    if (Underflow() < 0) return -1;
    return *m_getNext++;
}

int EStreamBuf::WriteBlock(const uint8_t* data, int count)
{
    int taken = 0;
    while (taken < count) {
        if (m_putNext != nullptr && m_putNext < m_putEnd) {
            const int room = static_cast<int>(m_putEnd - m_putNext);
            const int n = count - taken < room ? count - taken : room;
            std::memcpy(m_putNext, data + taken, static_cast<std::size_t>(n));
            m_putNext += n;
            taken += n;
        } else {
            // With the put area full, Overflow empties it and takes this one byte; when it fails
            // the count returned falls short.
            if (Overflow(data[taken]) < 0) break;
            ++taken;
        }
    }
    return taken;
}

EStreamBuf* EStreamBuf::SetMode(char mode)
{
    if (mode == 'r') {
        // Reading closes the put area so any write goes to Overflow.
        m_putNext = m_putEnd;
        return this;
    }
    return mode == 'w' ? this : nullptr;
}

int EStreamBuf::GetChar()
{
    if (m_getNext != nullptr && m_getNext < m_getEnd) return *m_getNext++;
    return ReadChar();
}

int EStreamBuf::ReadBlock(uint8_t* destination, int count)
{
    int copied = 0;
    while (copied < count) {
        if (m_getNext != nullptr && m_getNext < m_getEnd) {
            const int have = static_cast<int>(m_getEnd - m_getNext);
            const int n = count - copied < have ? count - copied : have;
            std::memcpy(destination + copied, m_getNext, static_cast<std::size_t>(n));
            m_getNext += n;
            copied += n;
        } else {
            const int byte = GetChar();
            if (byte < 0) break;
            destination[copied++] = static_cast<uint8_t>(byte);
        }
    }
    return copied;
}

ECompBuf::ECompBuf(uint8_t* putArea, int putSize, uint8_t* getArea, int getSize)
    : m_getStorage(getArea), m_putSize(putSize), m_getSize(getSize)
{
    m_putBase = putArea;
    m_getBase = getArea;
}

int ECompBuf::Available() const
{
    if (m_end) return 0;
    const int unread = static_cast<int>(m_getEnd - m_getNext);
    // At least 1 until the end is seen, since more may still be decoded.
    return unread > 1 ? unread : 1;
}

int ECompBuf::Open(EStreamBuf* next, char mode)
{
    m_writing = mode != 'r';
    m_next = next;
    if (m_writing)
        InitEncode();
    else
        InitDecode();
    m_putNext = m_putBase;
    m_putEnd = m_putBase + m_putSize;
    m_getBase = m_getStorage;
    // The get area starts empty so the first read calls Underflow.
    m_getNext = m_getEnd = m_getStorage + m_getSize;
    m_open = true;
    m_end = false;
    m_error = false;
    m_decodeFinished = false;
    m_inputEnded = false;
    return 0;
}

int ECompBuf::Close()
{
    if (!m_open) return -1;
    Sync();
    m_open = false;
    m_error = false;
    m_end = true;
    return 0;
}

bool ECompBuf::PassOn(const uint8_t* data, int count)
{
    // A short write to the next stream, or data with no next stream, fails the stage.
    if (count > 0 && (m_next == nullptr || m_next->WriteBlock(data, count) != count)) {
        m_error = true;
        return false;
    }
    return true;
}

int ECompBuf::Overflow(int byte)
{
    if (!m_open || !m_writing || m_error) return -1;
    // Code everything gathered before taking the new byte; one pass fills at most the get area.
    const uint8_t* data = m_putBase;
    int left = static_cast<int>(m_putNext - m_putBase);
    while (left > 0) {
        int consumed = left;
        int produced = m_getSize;
        // A pass that consumes and produces nothing would loop forever, so it counts as a fault.
        if (EncodeBlock(data, consumed, m_getStorage, produced) < 0 || (consumed == 0 && produced == 0)) {
            m_error = true;
            return -1;
        }
        if (!PassOn(m_getStorage, produced)) return -1;
        data += consumed;
        left -= consumed;
    }
    m_putNext = m_putBase;
    // -1 is the flush from Sync: nothing is stored.
    if (byte < 0) return 0;
    *m_putNext++ = static_cast<uint8_t>(byte);
    return byte & 0xFF;
}

int ECompBuf::Sync()
{
    if (!m_open || !m_writing) return 0;
    return Overflow(-1) < 0 ? -1 : 0;
}

int ECompBuf::Underflow()
{
    // Shows the next byte without taking it.
    if (m_getNext < m_getEnd) return *m_getNext;
    if (!m_open || m_writing || m_error || m_end) return -1;
    for (;;) {
        if (m_decodeFinished) {
            m_end = true;
            return -1;
        }
        // Fills the put area from the next stream until it is full or the stream ends.
        while (!m_inputEnded && m_putNext < m_putEnd) {
            const int byte = m_next != nullptr ? m_next->GetChar() : -1;
            if (byte < 0)
                m_inputEnded = true;
            else
                *m_putNext++ = static_cast<uint8_t>(byte);
        }
        const int offered = static_cast<int>(m_putNext - m_putBase);
        int consumed = offered;
        int produced = m_getSize;
        const int result = DecodeBlock(m_putBase, consumed, m_getStorage, produced);
        if (result < 0) {
            m_error = true;
            return -1;
        }
        if (result == 1) m_decodeFinished = true;
        if (consumed > 0) {
            // Unconsumed input, such as a partial token header, moves to the front for the next
            // pass.
            std::memmove(m_putBase, m_putBase + consumed, static_cast<std::size_t>(offered - consumed));
            m_putNext -= consumed;
        }
        m_getNext = m_getStorage;
        m_getEnd = m_getStorage + produced;
        if (produced > 0) return *m_getNext;
        // Input consumed without output loops again; a pass with neither ends the stream, and two
        // leftover bytes of a match header make it an error.
        if (consumed == 0 && !m_decodeFinished) {
            // The input ran out: a clean end only between tokens with nothing left over. A full put area that
            // the decoder cannot use is a fault too.
            if (!m_inputEnded || offered > 0 || DecodePending())
                m_error = true;
            else
                m_end = true;
            return -1;
        }
    }
}

int EMemBuf::Underflow()
{
    if (m_block == nullptr) return -1;
    // The readable end follows what has been written, so bytes put into the block can be read back
    // at once.
    m_getEnd = m_putNext;
    if (m_getNext < m_getEnd) return *m_getNext;
    return -1;
}

EStreamBuf* EMemBuf::SetBuffer(uint8_t* block, int size)
{
    // A block can be set only once.
    if (m_block != nullptr || block == nullptr || size <= 0) return nullptr;
    m_block = block;
    m_size = size;
    m_putBase = m_putNext = block;
    m_putEnd = block + size;
    m_getBase = m_getNext = m_getEnd = block;
    return this;
}

} // namespace compile

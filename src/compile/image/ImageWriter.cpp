/*
 * Appends values to a caller-owned buffer of fixed capacity at a running position. Each append
 * first asks Reserve for room. Overflow is sticky: once a reserve fails, every later append fails
 * without writing. After a successful append, the optional sink is told the bytes before the
 * position moves. Byte and BigEndian16 also report the value and its width.
 */
#include "compile/image/ImageWriter.h"

#include <algorithm>
#include <cstring>

namespace compile {

// A negative count, a null buffer or a count beyond the room left fails. For example, with
// capacity 100, position 98 and count 4, there are 2 bytes left, so it fails and sets overflow.
bool ImageWriter::Reserve(int count)
{
    if (m_overflow || count < 0 || !m_buffer || count > m_capacity - m_position) {
        m_overflow = true;
        return false;
    }
    return true;
}

void ImageWriter::Notify(int start, int count)
{
    // Zero-length Fill or Bytes calls report nothing.
    if (m_sink && count > 0) m_sink->OnBytes(start, m_buffer + start, count);
}

bool ImageWriter::Byte(int value)
{
    if (!Reserve(1)) return false;
    m_buffer[m_position] = static_cast<uint8_t>(value);
    if (m_sink) m_sink->OnValue(m_position, value, 1);
    // Notify gets the old position; the post-increment then moves past the byte.
    Notify(m_position++, 1);
    return true;
}

bool ImageWriter::Wide(int value, bool twoBytes)
{
    return twoBytes ? BigEndian16(value) : Byte(value);
}

bool ImageWriter::BigEndian16(int value)
{
    if (!Reserve(2)) return false;
    m_buffer[m_position] = static_cast<uint8_t>(value >> 8);
    m_buffer[m_position + 1] = static_cast<uint8_t>(value);
    if (m_sink) m_sink->OnValue(m_position, value, 2);
    Notify(m_position, 2);
    m_position += 2;
    return true;
}

// Low byte first: 0x11223344 is stored as 44 33 22 11. No OnValue is sent for this width.
bool ImageWriter::LittleEndian32(uint32_t value)
{
    if (!Reserve(4)) return false;
    for (int i = 0; i < 4; ++i)
        m_buffer[m_position + i] = static_cast<uint8_t>(value >> (8 * i));
    Notify(m_position, 4);
    m_position += 4;
    return true;
}

bool ImageWriter::Fill(uint8_t value, int count)
{
    if (!Reserve(count)) return false;
    std::memset(m_buffer + m_position, value, static_cast<size_t>(count));
    Notify(m_position, count);
    m_position += count;
    return true;
}

bool ImageWriter::Bytes(const uint8_t* data, int count)
{
    if (!Reserve(count)) return false;
    if (count > 0) std::memcpy(m_buffer + m_position, data, static_cast<size_t>(count));
    Notify(m_position, count);
    m_position += count;
    return true;
}

bool ImageWriter::Chars(std::string_view text)
{
    return Bytes(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
}

// Longer text is cut to the width and shorter text is padded with spaces, with no terminator. For
// example, "AB" at width 4 gives 'A', 'B', ' ', ' '.
bool ImageWriter::TextField(std::string_view text, int width)
{
    if (!Reserve(width)) return false;
    const int n = std::min<int>(width, static_cast<int>(text.size()));
    if (n > 0) std::memcpy(m_buffer + m_position, text.data(), static_cast<size_t>(n));
    std::memset(m_buffer + m_position + n, ' ', static_cast<size_t>(width - n));
    Notify(m_position, width);
    m_position += width;
    return true;
}

// Writes at an absolute offset without moving the position or checking overflow, and does so low
// byte first, unlike BigEndian16: 0x1234 becomes 34 12. An offset that does not fit is ignored
// silently.
void ImageWriter::PutHeaderWord(int offset, int value, std::string_view label)
{
    if (!m_buffer || offset < 0 || offset + 2 > m_capacity) return;
    m_buffer[offset] = static_cast<uint8_t>(value);
    m_buffer[offset + 1] = static_cast<uint8_t>(value >> 8);
    if (m_sink) m_sink->OnHeaderWord(offset, label, value & 0xFFFF);
}

} // namespace compile

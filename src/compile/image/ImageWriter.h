#pragma once
// The byte writer every part of the controller image goes through. It keeps the image inside its buffer: a write
// that would pass the end writes nothing and marks the writer overflowed, and every later write is refused too,
// so a block can never run past the buffer however long its texts or lists are. The compiler turns an overflow
// into its "too big" result.
//
// A second consumer of the same computation (a listing of the image) attaches an ImageSink: it is told where each
// labelled table and each named field starts, which header word was set, and every byte written, so the listing
// never recomputes a value.

#include <cstdint>
#include <string>
#include <string_view>

namespace compile {

class ImageSink
{
public:
    virtual ~ImageSink() = default;
    // A labelled table or device block starts at position ("NTAB", "SRM", "FRM05", ...).
    virtual void OnTable(int /*position*/, std::string_view /*label*/) {}
    // A named field of the current table starts at position ("level header", "key types 1-22", ...).
    virtual void OnField(int /*position*/, std::string_view /*name*/) {}
    // The header word at offset (a pointer to a table, or the check word) was given its value.
    virtual void OnHeaderWord(int /*offset*/, std::string_view /*label*/, int /*value*/) {}
    // Bytes that were written at position.
    virtual void OnBytes(int /*position*/, const uint8_t* /*data*/, int /*count*/) {}
    // A number was written at position in size bytes (1, or 2 high byte first); value is the number before it was
    // cut to the bytes, for a listing that shows numbers in full.
    virtual void OnValue(int /*position*/, int /*value*/, int /*size*/) {}
};

class ImageWriter
{
public:
    ImageWriter(uint8_t* buffer, int capacity, ImageSink* sink = nullptr)
        : m_buffer(buffer), m_capacity(capacity < 0 ? 0 : capacity), m_sink(sink)
    {
    }

    int Position() const { return m_position; }
    int Capacity() const { return m_capacity; }
    int Room() const { return m_overflow ? 0 : m_capacity - m_position; }
    bool Overflowed() const { return m_overflow; }
    // Marks the image as not fitting without writing anything (a block that measured itself first).
    void SetOverflowed() { m_overflow = true; }
    const uint8_t* Data() const { return m_buffer; }
    ImageSink* Sink() const { return m_sink; }

    bool Byte(int value);
    // One byte below generation 7, else two bytes, high byte first.
    bool Wide(int value, bool twoBytes);
    bool BigEndian16(int value);
    bool LittleEndian32(uint32_t value);
    bool Fill(uint8_t value, int count);
    bool Bytes(const uint8_t* data, int count);
    // The characters as stored, no terminator.
    bool Chars(std::string_view text);
    // The first width characters of text, padded with spaces; no terminator.
    bool TextField(std::string_view text, int width);

    // Little-endian 16-bit word at a fixed offset below the position (header pointers); the value is stored
    // modulo 65536.
    void PutHeaderWord(int offset, int value, std::string_view label);

    void Table(std::string_view label)
    {
        if (m_sink) m_sink->OnTable(m_position, label);
    }
    void Field(std::string_view name)
    {
        if (m_sink) m_sink->OnField(m_position, name);
    }

private:
    bool Reserve(int count);
    void Notify(int start, int count);

    uint8_t* m_buffer;
    int m_capacity;
    int m_position = 0;
    bool m_overflow = false;
    ImageSink* m_sink;
};

} // namespace compile

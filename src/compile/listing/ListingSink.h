#pragma once
// Records where the image compiler's tables and fields start, so a listing can cut the written bytes into the
// pieces the compiler named.

#include "compile/image/ImageWriter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

namespace compile::listing {

struct Mark
{
    int position = 0;
    bool table = false;
    std::string name;
};

// One number of a piece: as the writer was given it, as the image stores it, and how many bytes it took.
struct Value
{
    int full = 0;
    int stored = 0;
    int size = 1;
};

// One named piece: its name, the bytes written for it and the same bytes as the numbers they were written as
// (a byte written as text or filler counts as a number of its own).
struct Piece
{
    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<Value> values;
};

class RecordingSink : public ImageSink
{
public:
    void OnTable(int position, std::string_view label) override
    {
        m_marks.push_back({position, true, std::string(label)});
    }
    void OnField(int position, std::string_view name) override
    {
        m_marks.push_back({position, false, std::string(name)});
    }

    void OnBytes(int position, const uint8_t*, int count) override { m_end = std::max(m_end, position + count); }
    void OnValue(int position, int value, int size) override { m_values.push_back({position, value, size}); }

    const std::vector<Mark>& Marks() const { return m_marks; }
    // Where the last byte written ends.
    int End() const { return m_end; }

    // The fields of the table labelled label (the first one so named), each with its bytes, in order; bytes
    // written in the table before its first field come as a piece named "".
    std::vector<Piece> Fields(const uint8_t* image, int end, const std::string& label) const;
    // Every field of everything recorded (a single block compiled on its own).
    std::vector<Piece> AllFields(const uint8_t* image, int end) const;

private:
    struct Number
    {
        int position;
        int value;
        int size;
    };

    std::vector<Piece> Cut(const uint8_t* image, int end, size_t first, size_t last) const;

    std::vector<Mark> m_marks;
    std::vector<Number> m_values;
    int m_end = 0;
};

// printf into a string.
void Append(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace compile::listing

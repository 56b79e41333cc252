/*
 * Cuts a compiled image into the pieces a RecordingSink named: Fields and AllFields pick a run of
 * marks, and Cut turns each mark into the bytes up to the next mark, split into the numbers
 * OnValue recorded. Append formats printf-style text onto a string.
 */
#include "compile/listing/ListingSink.h"

#include <cstdio>
#include <map>

namespace compile::listing {

std::vector<Piece> RecordingSink::Cut(const uint8_t* image, int end, size_t first, size_t last) const
{
    const std::vector<Mark>& marks = m_marks;
    // The last number written at each position (a block compiled twice into one buffer keeps the later one).
    std::map<int, const Number*> numbers;
    // Only numbers from the run's first mark up to end can be looked up, so only those are
    // indexed; an empty run indexes none.
    const int low = first < last ? marks[first].position : end;
    for (const Number& n : m_values)
        if (n.position >= low && n.position < end) numbers[n.position] = &n;
    std::vector<Piece> pieces;
    for (size_t i = first; i < last; ++i) {
        const int from = marks[i].position;
        // A piece runs to the next mark even when that mark lies outside the run; the last mark
        // runs to end.
        const int to = i + 1 < marks.size() ? marks[i + 1].position : end;
        Piece piece;
        piece.name = marks[i].table ? std::string() : marks[i].name;
        if (to > from && from >= 0 && to <= end) piece.bytes.assign(image + from, image + to);
        // A table mark that covers bytes becomes the unnamed piece before its first field. An
        // empty one is dropped, while an empty field is kept.
        if (marks[i].table && piece.bytes.empty()) continue;
        for (int at = from; at < from + static_cast<int>(piece.bytes.size());) {
            const auto it = numbers.find(at);
            const int size = it != numbers.end() ? it->second->size : 1;
            // A number that would cross the piece's end is not used. Example: a 2-byte number at
            // the piece's last byte gives that byte as its own one-byte value.
            if (it != numbers.end() && at + size <= from + static_cast<int>(piece.bytes.size())) {
                // Two bytes are read high byte first: 0x12, 0x34 give stored 0x1234.
                const int stored = size == 2 ? (image[at] << 8) | image[at + 1] : image[at];
                piece.values.push_back({it->second->value, stored, size});
                at += size;
            } else {
                piece.values.push_back({image[at], image[at], 1});
                ++at;
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<Piece> RecordingSink::Fields(const uint8_t* image, int end, const std::string& label) const
{
    for (size_t i = 0; i < m_marks.size(); ++i) {
        if (!m_marks[i].table || m_marks[i].name != label) continue;
        size_t last = i + 1;
        while (last < m_marks.size() && !m_marks[last].table)
            ++last;
        return Cut(image, end, i, last);
    }
    return {};
}

std::vector<Piece> RecordingSink::AllFields(const uint8_t* image, int end) const
{
    return Cut(image, end, 0, m_marks.size());
}

void Append(std::string& text, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the whole output needs, so 1024 or more means the buffer cut it
    // short. The text is then formatted again at full size, with args restarted because the first
    // call used them up.
    if (static_cast<size_t>(n) < sizeof buffer) {
        text.append(buffer, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.resize(static_cast<size_t>(n));
    text += big;
}

} // namespace compile::listing

/*
 * Holds the editing logic of one data mapping table. The constructor copies the table's bytes into
 * a working vector, the edit calls change only that copy and set the changed flag, and Commit
 * writes the description and bytes back to the table and marks the document modified when anything
 * changed. The free helpers build a run of new byte values and check the typed count and byte
 * value; each check returns the message that refuses the text, or nothing, and both parse through
 * ParseInteger.
 */
#include "editors/DataMapEditor.h"

#include "model/DaventorDoc.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

using namespace fw;
using namespace model;

namespace editors {

namespace {

// A whole decimal integer with optional sign and surrounding blanks, within int range.
std::optional<int> ParseInteger(const std::string& text)
{
    // Blanks are trimmed at both ends first, so " 42 " parses as 42; an all-blank text leaves
    // first equal to last and is refused.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    // A leading '+' is skipped by hand because from_chars accepts only '-' as a sign.
    if (begin < end && text[begin] == '+') ++begin;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    if (first == last) return std::nullopt;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // from_chars refuses a value outside int range, and the ptr check refuses trailing text such
    // as "12a".
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

} // namespace

std::vector<uint8_t> MakeByteRun(const NewByteValues& values)
{
    std::vector<uint8_t> run;
    if (values.count < 1) return run;
    run.reserve(static_cast<size_t>(values.count));
    // The value wraps modulo 256 through the uint8_t arithmetic: value 254 with step 1 and count 4
    // gives 254, 255, 0, 1.
    uint8_t value = static_cast<uint8_t>(values.value);
    for (int i = 0; i < values.count; ++i) {
        run.push_back(value);
        if (values.increment) value = static_cast<uint8_t>(value + values.step);
    }
    return run;
}

std::optional<std::string> CheckNewByteCount(const std::string& text, int& count)
{
    const auto value = ParseInteger(text);
    if (!value) return std::string("Please enter an integer.");
    // A mistyped huge count would try to make that many bytes at once; no mapping table comes near the bound.
    if (*value < 0 || *value > kMaxNewBytes)
        return "Please enter an integer between 0 and " + std::to_string(kMaxNewBytes) + ".";
    // The count is written only when the text passes; on a refusal the caller's variable keeps its
    // old value.
    count = *value;
    return std::nullopt;
}

std::optional<std::string> CheckByteValue(const std::string& text, int& value)
{
    const auto parsed = ParseInteger(text);
    if (!parsed || *parsed < 0 || *parsed > 255) return std::string("Please enter an integer between 0 and 255.");
    value = *parsed;
    return std::nullopt;
}

DataMapEditor::DataMapEditor(CDaventorDoc& doc, CDataTable& table, int position)
    : m_doc(doc), m_table(table), m_position(position), m_description(table.m_description)
{
    for (uint8_t b : table.m_bytes)
        InsertByte(b, -1);
}

std::string DataMapEditor::Title() const
{
    return DataTableTitle(m_position);
}

std::string DataMapEditor::RowText(int row) const
{
    if (row < 0 || row >= RowCount()) return {};
    char part[24];
    // Byte numbers on screen are 1-based: row 1 is labelled " 11- 20" even when the last row holds
    // fewer than ten bytes.
    std::snprintf(part, sizeof part, "%3d-%3d\t", row * kRowBytes + 1, row * kRowBytes + kRowBytes);
    std::string text = part;
    // The last row stops at the byte count, so its text has fewer byte columns than the others.
    const int end = std::min(ByteCount(), (row + 1) * kRowBytes);
    for (int i = row * kRowBytes; i < end; ++i) {
        std::snprintf(part, sizeof part, "%-2d\t", m_bytes[static_cast<size_t>(i)]);
        text += part;
    }
    return text;
}

int DataMapEditor::InsertByte(uint8_t value, int position)
{
    // A position equal to the count also appends, so the upper value ClampPosition gives inserts
    // at the end.
    if (position < 0 || position >= ByteCount()) {
        m_bytes.push_back(value);
        return ByteCount() - 1;
    }
    m_bytes.insert(m_bytes.begin() + position, value);
    return position;
}

bool DataMapEditor::RemoveByte(int position)
{
    if (position < 0 || position >= ByteCount()) return false;
    m_bytes.erase(m_bytes.begin() + position);
    return true;
}

int DataMapEditor::ClampPosition(int byteNumber) const
{
    // Byte number 1 maps to position 0; 0 or less clamps to 0 and anything past the count to the
    // count, which InsertByte treats as an append.
    return std::clamp(byteNumber - 1, 0, ByteCount());
}

std::optional<uint8_t> DataMapEditor::ByteAt(int byteNumber) const
{
    if (byteNumber < 1 || byteNumber > ByteCount()) return std::nullopt;
    return m_bytes[static_cast<size_t>(byteNumber - 1)];
}

bool DataMapEditor::SetValue(int byteNumber, int value)
{
    m_changed = true;
    if (byteNumber < 1 || byteNumber > ByteCount()) return false;
    m_bytes[static_cast<size_t>(byteNumber - 1)] = static_cast<uint8_t>(value & 0xFF);
    return true;
}

int DataMapEditor::AddRun(const std::vector<uint8_t>& run)
{
    m_changed = true;
    int shown = -1;
    for (uint8_t b : run)
        shown = InsertByte(b, -1);
    return shown;
}

int DataMapEditor::InsertRun(int position, const std::vector<uint8_t>& run)
{
    m_changed = true;
    int shown = -1;
    // Advancing the position keeps the run in order: inserting 7, 8 at position 2 leaves 7 at 2
    // and 8 at 3, and 3 is returned as the position to show.
    for (uint8_t b : run)
        shown = InsertByte(b, position++);
    return shown;
}

void DataMapEditor::DeleteRun(int position, int count)
{
    m_changed = true;
    // Each removal shifts the later bytes down, so the same position is removed again; the loop
    // ends early once that position reaches the end.
    for (int i = 0; i < count && RemoveByte(position); ++i) {
    }
}

bool DataMapEditor::Commit(const std::string& description)
{
    // A new description alone counts as a change, even when no byte was touched.
    if (description != m_table.m_description) m_changed = true;
    m_table.m_description = description;
    m_table.m_bytes = m_bytes;
    if (m_changed) m_doc.SetModifiedFlag();
    return m_changed;
}

} // namespace editors

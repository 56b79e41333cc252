#pragma once
// The data mapping table editor without its window: a working copy of one table's bytes, its list rows of ten
// bytes each, the add, insert and delete runs, and the write-back on OK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
class CDataTable;
} // namespace model

namespace editors {

// What the "New Bytes" window asks; the defaults are those it opens with.
struct NewByteValues
{
    int count = 1;
    int value = 0;
    bool increment = true;
    int step = 1;
};

// The values of a new run: the first is the byte value, each next one the previous plus the step (modulo 256)
// with increment, else the byte value again. Empty for a count below 1.
std::vector<uint8_t> MakeByteRun(const NewByteValues& values);

// The most bytes one "New Bytes" run may add.
inline constexpr int kMaxNewBytes = 1000000;

// The window's checks of its three numbers: the message that refuses them, or nothing when they pass.
std::optional<std::string> CheckNewByteCount(const std::string& text, int& count);
std::optional<std::string> CheckByteValue(const std::string& text, int& value);

class DataMapEditor
{
public:
    static constexpr int kRowBytes = 10;
    static constexpr int kMaxDescription = 64;

    DataMapEditor(model::CDaventorDoc& doc, model::CDataTable& table, int position);

    // The table's title by its position in the document.
    std::string Title() const;
    const std::string& Description() const { return m_description; }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    int ByteCount() const { return static_cast<int>(m_bytes.size()); }
    bool Changed() const { return m_changed; }
    void SetChanged() { m_changed = true; }

    // Rows of ten bytes: "%3d-%3d\t" then "%-2d\t" for each byte the row holds.
    int RowCount() const { return (ByteCount() + kRowBytes - 1) / kRowBytes; }
    std::string RowText(int row) const;
    static int RowOf(int position) { return position / kRowBytes; }

    // Appends at a position that is not below the count (or negative), else inserts there. The position used.
    int InsertByte(uint8_t value, int position);
    // Removes the byte at the position when there is one. True when it did.
    bool RemoveByte(int position);

    // A "Byte" number (1-based) brought into 0..count as a position.
    int ClampPosition(int byteNumber) const;
    // The byte a "Byte" number names, or nothing when it names none.
    std::optional<uint8_t> ByteAt(int byteNumber) const;
    // The user typed a value: the named byte takes its low 8 bits. True when a byte was named.
    bool SetValue(int byteNumber, int value);

    // The buttons' runs; each returns the position to show (-1: nothing added).
    int AddRun(const std::vector<uint8_t>& run);
    int InsertRun(int position, const std::vector<uint8_t>& run);
    // Removes count bytes at the position (stops once none is left there).
    void DeleteRun(int position, int count);

    // OK: the table takes the description and the bytes; the document is marked modified when anything changed.
    // True when it was.
    bool Commit(const std::string& description);

private:
    model::CDaventorDoc& m_doc;
    model::CDataTable& m_table;
    int m_position;
    std::string m_description;
    std::vector<uint8_t> m_bytes;
    bool m_changed = false;
};

} // namespace editors

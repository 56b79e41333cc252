#pragma once
// One audio (or timing-plane) exception entry of a frame or a frame-controller storage, with its range lists,
// its archive form and the comma-separated byte form that the option lines and controller files carry.

#include <string>
#include <vector>

namespace fw {
class Archive;
}

namespace model {

struct CRange
{
    int m_first = 0; // 12 bits survive the byte form
    int m_second = 0;
    std::string m_label;

    bool operator==(const CRange&) const = default;
};

// The ranges as the exception lists show them: "3-7, 9", or "N/A" for none.
std::string RangesText(const std::vector<CRange>& ranges);

class CAddaConfig
{
public:
    int m_type = 0;  // 16-bit; kinds 7, 8, 10 and 11 are gains
    int m_value = 0; // 16-bit; for gains 1024 = 0 dB
    std::string m_name;
    std::string m_levelText;
    std::vector<CRange> m_inputRanges;
    std::vector<CRange> m_outputRanges;

    bool operator==(const CAddaConfig&) const = default;

    // The byte form in hexadecimal ("%x" bytes, comma-separated) or the decimal form; returns the length of the
    // byte form (8 + 3 per range).
    int FormatLine(std::string& text, bool hexadecimal) const;

    // The entry's stream as frames and frame-controller storages store it.
    void Serialize(fw::Archive& ar);

    static bool IsGainType(int type) { return type == 7 || type == 8 || type == 10 || type == 11; }
    // "%1.1f" of 20 log10(value / 1024).
    static std::string GainText(int value);
};

// The most entries and ranges a stored list may bring; the surplus is read and dropped.
inline constexpr size_t kMaxAddaEntries = 1024;
inline constexpr size_t kMaxAddaRanges = 4096;

// An exception list's stream: a 32-bit count, then the entries. Loading sets entry i of the list to the i-th entry
// read (the list grows as needed; entries beyond the stored count keep their content).
void SerializeAddaList(fw::Archive& ar, std::vector<CAddaConfig>& list);

} // namespace model

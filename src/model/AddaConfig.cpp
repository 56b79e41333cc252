/*
 * Turns an audio exception entry into its comma-separated byte line or its decimal line, and moves
 * entries and their range lists through an archive. FormatLine packs each range into three bytes
 * with PackRange. Serialize runs the entry's fields in one fixed order, and loading must follow
 * that same order. SerializeAddaList and SerializeRanges read every stored item but keep no more
 * than the kMax limits.
 */
#include "model/AddaConfig.h"

#include <cmath>
#include <cstdio>

#include "framework/Archive.h"
#include "model/RecordHelpers.h"

using namespace fw;

namespace model {

namespace {

// Formats up to three ints into a 64-byte buffer and appends the result; arguments a shorter
// format does not use are passed as 0 and ignored.
void AppendF(std::string& out, const char* format, int a, int b = 0, int c = 0)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    out += buf;
}

// The low 8 bits of each end go to b1 and b2. Bits 8-11 of the first end fill b3's low nibble and
// bits 8-11 of the second end fill its high nibble, so 0x123-0x456 gives 0x23, 0x56, 0x41.
void PackRange(const CRange& r, int& b1, int& b2, int& b3)
{
    b1 = r.m_first & 0xFF;
    b2 = r.m_second & 0xFF;
    b3 = ((r.m_first >> 8) & 0x0F) | (((r.m_second >> 8) & 0x0F) << 4);
}

// Loading clears the list first, then reads every stored range so the stream stays aligned,
// keeping at most kMaxAddaRanges of them.
void SerializeRanges(fw::Archive& ar, std::vector<CRange>& ranges)
{
    if (ar.IsStoring()) {
        ar.WriteLong(static_cast<int32_t>(ranges.size()));
        for (CRange& r : ranges) {
            ar.WriteString(r.m_label);
            ar.WriteWord(static_cast<uint16_t>(r.m_first));
            ar.WriteWord(static_cast<uint16_t>(r.m_second));
        }
        return;
    }
    ranges.clear();
    const uint32_t count = ar.ReadDword();
    for (uint32_t i = 0; i < count; ++i) {
        CRange r;
        r.m_label = ar.ReadString();
        r.m_first = ar.ReadWord();
        r.m_second = ar.ReadWord();
        if (ranges.size() < kMaxAddaRanges) ranges.push_back(std::move(r));
    }
}

} // namespace

int CAddaConfig::FormatLine(std::string& text, bool hexadecimal) const
{
    // Three bytes per range, so one input range and two output ranges give inBytes 3, outBytes 6
    // and a returned length of 17.
    const int inBytes = 3 * static_cast<int>(m_inputRanges.size());
    const int outBytes = 3 * static_cast<int>(m_outputRanges.size());
    text.clear();
    if (hexadecimal) {
        // The hex header holds the type and value as high and low bytes, then the input byte
        // count. Type 7, value 1024, one input range 3-7 and no outputs give
        // "0,7,4,0,0,3,3,7,0,0,0" and return 11.
        AppendF(text, "%x,%x,%x", (m_type >> 8) & 0xFF, m_type & 0xFF, (m_value >> 8) & 0xFF);
        AppendF(text, ",%x,%x,%x", m_value & 0xFF, (inBytes >> 8) & 0xFF, inBytes & 0xFF);
        int b1, b2, b3;
        for (const CRange& r : m_inputRanges) {
            PackRange(r, b1, b2, b3);
            AppendF(text, ",%x,%x,%x", b1, b2, b3);
        }
        AppendF(text, ",%x,%x", (outBytes >> 8) & 0xFF, outBytes & 0xFF);
        for (const CRange& r : m_outputRanges) {
            PackRange(r, b1, b2, b3);
            AppendF(text, ",%x,%x,%x", b1, b2, b3);
        }
    } else {
        // The decimal form counts two numbers per range instead of three bytes, so the same entry
        // gives "7,1024,2,3,7,0".
        AppendF(text, "%d,%d,%d", m_type, m_value, 2 * static_cast<int>(m_inputRanges.size()));
        for (const CRange& r : m_inputRanges)
            AppendF(text, ",%d,%d", r.m_first, r.m_second);
        AppendF(text, ",%d", 2 * static_cast<int>(m_outputRanges.size()));
        for (const CRange& r : m_outputRanges)
            AppendF(text, ",%d,%d", r.m_first, r.m_second);
    }
    return 8 + inBytes + outBytes;
}

void CAddaConfig::Serialize(fw::Archive& ar)
{
    model::records::Word(ar, m_type);
    model::records::Word(ar, m_value);
    model::records::Text(ar, m_name);
    model::records::Text(ar, m_levelText);
    SerializeRanges(ar, m_inputRanges);
    SerializeRanges(ar, m_outputRanges);
}

std::string RangesText(const std::vector<CRange>& ranges)
{
    if (ranges.empty()) return "N/A";
    std::string text;
    for (const CRange& r : ranges) {
        if (!text.empty()) text += ", ";
        text += r.m_first == r.m_second ? std::to_string(r.m_first)
                                        : std::to_string(r.m_first) + "-" + std::to_string(r.m_second);
    }
    return text;
}

std::string CAddaConfig::GainText(int value)
{
    char buf[64];
    // Value 2048 gives 20 log10(2), about 6.02, printed "6.0"; value 512 gives "-6.0".
    std::snprintf(buf, sizeof buf, "%1.1f", 20.0 * std::log10(static_cast<double>(value) / 1024.0));
    return buf;
}

void SerializeAddaList(fw::Archive& ar, std::vector<CAddaConfig>& list)
{
    if (ar.IsStoring()) {
        ar.WriteLong(static_cast<int32_t>(list.size()));
        for (CAddaConfig& entry : list)
            entry.Serialize(ar);
        return;
    }
    const uint32_t count = ar.ReadDword();
    for (uint32_t i = 0; i < count; ++i) {
        CAddaConfig entry;
        entry.Serialize(ar);
        if (i < list.size())
            list[i] = std::move(entry);
        else if (list.size() < kMaxAddaEntries)
            list.push_back(std::move(entry));
    }
}

} // namespace model

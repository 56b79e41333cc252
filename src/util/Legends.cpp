#include "util/Legends.h"

#include "util/FieldReader.h"

#include <algorithm>

namespace util {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

std::string UpperHex3(int value)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out(3, '0');
    for (int i = 2; i >= 0; --i) {
        out[static_cast<size_t>(i)] = digits[static_cast<size_t>(value & 0xF)];
        value >>= 4;
    }
    return out;
}

} // namespace

void CentreNameOnTwoLines(std::string& name)
{
    const size_t b = name.find_first_of("-_");
    // No separator at all (npos) is also "at or past 6".
    if (b >= 6 || name.size() - b - 1 >= 6) {
        if (name.size() > 5) name = name.substr(0, 5) + std::string(kLineBreak) + name.substr(5);
        return;
    }
    const std::string before = name.substr(0, b);
    const std::string after = name.substr(b + 1);
    std::string out(static_cast<size_t>((5 - static_cast<int>(b)) / 2), ' ');
    out += before;
    out += kLineBreak;
    if (!after.empty()) {
        out.append(static_cast<size_t>((5 - static_cast<int>(after.size())) / 2), ' ');
        out += after;
    }
    name = std::move(out);
}

void WrapNameToWidth(std::string& name, std::uint8_t width)
{
    const int w = width;
    const int len = static_cast<int>(name.size());
    const size_t at = name.find_first_of("-_\r\n");
    // A line break already typed into the name is one break, not a CR followed by a stray LF.
    const size_t breakLength =
        (at != std::string::npos && name[at] == '\r' && at + 1 < name.size() && name[at + 1] == '\n') ? 2 : 1;
    const int b = at == std::string::npos ? -1 : static_cast<int>(at);
    const int afterLength = b < 0 ? 0 : len - b - static_cast<int>(breakLength);

    if (b < 0 || b > w || afterLength > w) {
        if (len <= w) return;
        // A name longer than two lines keeps its start and its end.
        const int tail = std::min(w, len - w);
        name = name.substr(0, static_cast<size_t>(w)) + std::string(kLineBreak) +
               name.substr(static_cast<size_t>(len - tail));
        return;
    }
    std::string out = b < w - 1 ? " " : "";
    out += name.substr(0, at);
    out += kLineBreak;
    if (afterLength > 0) {
        if (afterLength < w - 1) out += ' ';
        out += name.substr(at + breakLength);
    }
    name = std::move(out);
}

void SplitNameAtBreak(std::string& name)
{
    const size_t b = name.find_first_of("-_ ");
    if (b != std::string::npos) {
        name = name.substr(0, b) + std::string(kLineBreak) + name.substr(b + 1);
        return;
    }
    if (name.size() > 6) name = name.substr(0, 4) + std::string(kLineBreak) + name.substr(4);
}

void BreakAfterFiveChars(std::string& text)
{
    if (text.size() <= 5) return;
    if (text.substr(0, 6).find_first_of("\r\n") != std::string::npos) return;
    text.insert(5, kLineBreak);
}

void FlattenButtonText(std::string& legend)
{
    std::string out;
    out.reserve(legend.size());
    for (const char ch : legend) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            if (out.size() < 5) out.append(5 - out.size(), ' ');
        } else if (c < 0x20 || c >= 0x80) {
            continue;
        } else if (c == '"') {
            out.push_back('\'');
        } else {
            out.push_back(ch);
        }
    }
    legend = ReplaceCommasWithDots(out);
}

std::string ReplaceCommasWithDots(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

bool ReadHexTriplets(std::string_view text, std::span<std::uint8_t> bytes, int& index)
{
    for (size_t p = 0; p + 3 <= text.size(); p += 3) {
        if (index < 0 || static_cast<size_t>(index) >= bytes.size()) return false;
        bytes[static_cast<size_t>(index)] = static_cast<std::uint8_t>(HexTextToInt(text.substr(p, 3)) & 0xFF);
        ++index;
    }
    return true;
}

void RemapHexTriplets(std::string& list, std::span<const int> map, int limit, bool dropUnmapped, int defaultValue)
{
    // Entry e names row e - 1 of the old table, so it maps through map[e - 1].
    std::string kept;
    size_t p = 0;
    const size_t end = limit > 0 ? static_cast<size_t>(limit) : 0;
    while (p < end && p + 3 <= list.size()) {
        const std::string_view group = std::string_view(list).substr(p, 3);
        const int entry = HexTextToInt(group);
        p += 3;
        // A group that names no row of the old table (the filler, "000", a number past the table) stays as it is.
        if (entry < 1 || entry > kMaxHexTripletEntry || static_cast<size_t>(entry - 1) >= map.size()) {
            kept += group;
            continue;
        }
        int mapped = map[static_cast<size_t>(entry - 1)];
        if (mapped < 0) {
            if (dropUnmapped) continue;
            mapped = defaultValue;
        }
        // An entry the list cannot hold (past its largest, such as a number that named no row moved past the new end)
        // leaves it, as no entry.
        const int number = mapped + 1;
        if (number < 1 || number > kMaxHexTripletEntry) continue;
        kept += number == entry ? std::string(group) : UpperHex3(number);
    }
    // A list cut short would change its meaning: six characters read as the older one-number-per-character
    // form, and the panel block takes one byte per group.
    while (kept.size() < p)
        kept += "FFF";
    list = std::move(kept);
}

} // namespace util

/*
 * Reads fields from a moving cursor. CopyNextField takes a value up to a separator, a '*' or a
 * length limit, then skips to just past the separator. The int, hex, float and comma readers build
 * on it with their own length bounds. The number converters parse by hand and hold out-of-range
 * values at limits instead of overflowing.
 */
#include "util/FieldReader.h"

#include "util/StringEx.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace util {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void CopyNextField(std::string& out, const char*& cursor, std::size_t maxChars, char sep)
{
    out.clear();
    if (!cursor) return;
    const char* p = cursor;
    // For "12*ab,34" with sep ',' the value is "12", and the skip below leaves the cursor on "34".
    while (*p != '\0' && *p != sep && *p != '*' && out.size() < maxChars)
        out.push_back(*p++);
    // Anything left of the field (a value cut at maxChars, or the tail after a '*') is passed over.
    for (std::size_t examined = 0; examined < kFieldSkipLimit; ++examined) {
        if (*p == '\0') break;
        if (*p == sep) {
            ++p;
            break;
        }
        ++p;
    }
    cursor = p;
}

std::string CopyNextField(const char*& cursor, std::size_t maxChars, char sep)
{
    std::string out;
    CopyNextField(out, cursor, maxChars, sep);
    return out;
}

void SkipNextField(const char*& cursor, char sep)
{
    if (!cursor) return;
    while (*cursor != '\0' && *cursor != sep && *cursor != '*')
        ++cursor;
    // A stop on '*' leaves the cursor on the star, unlike CopyNextField, which skips on to the
    // separator.
    if (*cursor == sep && sep != '\0') ++cursor;
}

bool SkipToNextNumber(const char*& cursor, int count)
{
    if (!cursor) return false;
    int remaining = count;
    // With "ab12", a count of 5 stops on '1' and gives true. A count of 2 is used up exactly and
    // gives false. A count of 1 runs out on 'b' and gives true. A negative count never reaches 0,
    // so skipping has no limit.
    while (*cursor != '\0' && *cursor != '*' && !IsDigit(*cursor)) {
        if (remaining == 0) {
            remaining = -1;
            break;
        }
        --remaining;
        ++cursor;
    }
    return *cursor != '\0' && remaining != 0;
}

int GetNextIntField(const char*& cursor, int def, char sep)
{
    const std::string field = CopyNextField(cursor, kNumberFieldChars, sep);
    return field.empty() ? def : DecimalTextToInt(field);
}

int GetNextHexField(const char*& cursor, int def, char sep)
{
    const std::string field = CopyNextField(cursor, kNumberFieldChars, sep);
    return field.empty() ? def : HexTextToInt(field);
}

float GetNextFloatField(const char*& cursor, float def, char sep)
{
    const std::string field = CopyNextField(cursor, kNumberFieldChars, sep);
    if (field.empty()) return def;
    // Read independently of the process locale (the user interface sets it from the environment), which
    // would otherwise change the meaning of the decimal point in setup files.
    size_t i = 0;
    while (i < field.size() && IsTextSpace(field[i]))
        ++i;
    bool negative = false;
    // Blanks and one sign are taken by hand because from_chars accepts neither white space nor a
    // leading '+'. A second sign is refused, so the value reads as 0.
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    double value = 0.0;
    const char* first = field.data() + i;
    const char* last = field.data() + field.size();
    if (first < last && *first != '+' && *first != '-') {
        // Characters after the number are ignored, and text that is not a number reads as 0.
        const auto result = std::from_chars(first, last, value, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            // Too large or too small for a double: the exponent's sign tells which.
            const std::string_view text(first, static_cast<size_t>(result.ptr - first));
            const size_t e = text.find_first_of("eE");
            // "1e999" gives HUGE_VAL and so infinity, while "1e-999" gives 0.
            value = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-' ? 0.0 : HUGE_VAL;
        } else if (result.ec != std::errc()) {
            value = 0.0;
        }
    }
    if (negative) value = -value;
    // Values beyond float range become infinities instead of being converted out of range: 1e39
    // gives INFINITY.
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return static_cast<float>(value);
}

std::string GetNextCommaField(const char*& cursor)
{
    return CopyNextField(cursor, kCommaFieldChars, ',');
}

int HexTextToInt(std::string_view text)
{
    std::uint32_t value = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        // Reading stops at the first non-hex character: "0x1F" gives 0, and "1FG" gives 31.
        if (digit < 0) break;
        // Shifting an unsigned value drops the high digits without overflow: "123456789" gives
        // 0x23456789.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return static_cast<int>(value);
}

int HexTextToInt(const char* text)
{
    return text ? HexTextToInt(std::string_view(text)) : 0;
}

int DecimalTextToInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsTextSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at INT_MAX + 1 keeps long runs of digits from overflowing long long,
        // and still lets "-2147483648" reach INT_MIN exactly; the positive side is cut to INT_MAX
        // below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace util

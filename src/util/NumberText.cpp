/*
 * Converts between text and numbers. ParseNumber, ParseDecimal and the ...Or variants all route
 * through ParseNumberLiteral. It trims the text, picks a base from a prefix and passes the
 * remaining digits to ConvertDigits, which accepts any 32-bit pattern. FormatInBase builds digits
 * from a 64-bit magnitude, and FormatInBasePadded pads that result. The other functions stand
 * alone: printf into std::string, level-letter and bit-mask helpers, substring helpers, IPv4 text
 * conversion through inet_addr and a "name,,,,a,b" splitter.
 */
#include "util/NumberText.h"

#include "util/FieldReader.h"
#include "util/StringEx.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace util {

namespace {

constexpr std::string_view kDigitAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The upper limit for a parsed literal: anything that fits 32 bits unsigned.
constexpr std::uint64_t kMaxLiteral = 0xFFFFFFFFu;

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsTextSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTextSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Value of a lower-case digit in base (2 to 36), -1 when it is no digit of that base.
int DigitIn(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'z')
        value = c - 'a' + 10;
    // Example: 'f' is 15 and valid in base 16, but 'g' is 16 and gives -1 there. Upper-case
    // letters always give -1, so callers lower the text first.
    return value < base ? value : -1;
}

// Digits (lower case) in base 1 to 36 into a 32-bit pattern; false for an empty text in base 2 and up, for any
// other character and for a value past 32 bits.
bool ConvertDigits(std::string_view digits, int base, int& out)
{
    if (base < 1 || base > 36) return false;
    if (base == 1) {
        // In base 1 the characters are counted without being checked, so "%uabc" gives 3 and an
        // empty text gives 0.
        if (digits.size() > kMaxLiteral) return false;
        out = static_cast<int>(static_cast<std::uint32_t>(digits.size()));
        return true;
    }
    if (digits.empty()) return false;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = DigitIn(c, base);
        if (digit < 0) return false;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Checked after each digit. The largest intermediate value, 0xFFFFFFFF * 36 + 35, still
        // fits in 64 bits, so no wrap can slip past this test.
        if (value > kMaxLiteral) return false;
    }
    // Values above 0x7FFFFFFF come out negative: "ffffffff" in base 16 gives -1.
    out = static_cast<int>(static_cast<std::uint32_t>(value));
    return true;
}

std::string DropLeadingD(std::string_view text)
{
    // A "%d" is dropped only when something follows it; "%d" alone is kept and then fails to
    // parse.
    if (text.size() > 2 && text.starts_with("%d")) text.remove_prefix(2);
    return std::string(text);
}

} // namespace

bool ParseNumberLiteral(std::string text, int& out, int defaultBase)
{
    out = 0;
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) return false;

    // "%BASE" is matched in this case only, before lowering. The length check requires at least
    // two characters after it.
    if (trimmed.size() >= 7 && trimmed.starts_with("%BASE")) {
        const std::string_view rest = trimmed.substr(5);
        // The last colon is the separator, so the base text can carry its own prefix:
        // "%BASE0x10:ff" reads base 16 and gives 255. Without a colon the text falls through to
        // the prefix rules below, where "%b" selects base 2 and then fails on the letters after
        // it.
        const size_t colon = rest.rfind(':');
        if (colon != std::string_view::npos) {
            int base = 0;
            if (!ParseNumber(rest.substr(0, colon), base, 10)) return false;
            int value = 0;
            // ConvertDigits rejects a base outside 1 to 36, such as in "%BASE40:1".
            if (!ConvertDigits(Lowered(rest.substr(colon + 1)), base, value)) return false;
            out = value;
            return true;
        }
    }

    const std::string lower = Lowered(trimmed);
    std::string_view digits = lower;
    int base = defaultBase;
    // A prefix is recognised only when at least one character follows it; "0x" or "%u" on their
    // own are parsed whole in the default base.
    if (digits.size() > 2) {
        // Only "0x" is a prefix here; "0b" or "0o" are read as digits of the default base.
        if (digits[0] == '0' && digits[1] == 'x') {
            base = 16;
            digits.remove_prefix(2);
        } else if (digits[0] == '%') {
            switch (digits[1]) {
            case 'x':
            case 'h':
                base = 16;
                break;
            case 'b':
                base = 2;
                break;
            case 'o':
                base = 8;
                break;
            case 'd':
                base = 10;
                break;
            case 'u':
                base = 1;
                break;
            // Any other character after '%' rejects the text.
            default:
                return false;
            }
            digits.remove_prefix(2);
        }
    }
    int value = 0;
    // No sign is handled: "-5" fails at '-'.
    if (!ConvertDigits(digits, base, value)) return false;
    out = value;
    return true;
}

bool ParseNumber(std::string_view text, int& out, int defaultBase)
{
    return ParseNumberLiteral(std::string(text), out, defaultBase);
}

bool ParseDecimal(std::string_view text, int& out)
{
    return ParseNumber(DropLeadingD(text), out, 10);
}

int ParseNumberOr(std::string_view text, int def, int defaultBase)
{
    int value = 0;
    return ParseNumber(text, value, defaultBase) ? value : def;
}

int ParseDecimalOr(std::string_view text, int def)
{
    return ParseNumberOr(DropLeadingD(text), def, 10);
}

int ParseUnsignedText(std::string_view text, bool hexadecimal)
{
    const std::string lower = Lowered(Trimmed(text));
    if (lower.empty()) return -1;
    const int base = hexadecimal ? 16 : 10;
    // The long long and the check after each digit keep the value from wrapping. In hexadecimal,
    // "80000000" passes 0x7FFFFFFF and gives -1, while "7FFFFFFF" gives 2147483647 because the
    // text was lowered.
    long long value = 0;
    for (char c : lower) {
        const int digit = DigitIn(c, base);
        if (digit < 0) return -1;
        value = value * base + digit;
        if (value > 0x7FFFFFFF) return -1;
    }
    return static_cast<int>(value);
}

std::string FormatInBase(int value, int base)
{
    if (base < 1 || base > 36) return "Error";
    // The magnitude in 64 bits, so that the most negative int has one too.
    std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value)) : static_cast<std::uint64_t>(value);
    // Base 1 returns before any sign is added, so -3 gives "111", the same as 3.
    if (base == 1) return std::string(static_cast<size_t>(magnitude), '1');
    std::string digits;
    while (magnitude != 0) {
        // Digits come out lowest first and are inserted at the front. Example: 255 in base 16
        // gives 'F' with 15 left, which gives 'F' again, so the result is "FF".
        digits.insert(digits.begin(), kDigitAlphabet[magnitude % static_cast<std::uint64_t>(base)]);
        magnitude /= static_cast<std::uint64_t>(base);
    }
    // The loop produces no digit for zero.
    if (digits.empty()) digits = "0";
    return value < 0 ? "-" + digits : digits;
}

std::string FormatInBasePadded(int value, int base, int minDigits)
{
    std::string text = FormatInBase(value, base);
    // "Error" is returned unpadded.
    if (base < 1 || base > 36) return text;
    const size_t signLength = (!text.empty() && text[0] == '-') ? 1 : 0;
    const size_t digits = text.size() - signLength;
    // Zeros go between the sign and the digits: -5 in base 10 with minDigits 3 gives "-005". Base
    // 1 text is padded too, so 2 with minDigits 4 gives "0011".
    if (minDigits > 0 && digits < static_cast<size_t>(minDigits))
        text.insert(signLength, static_cast<size_t>(minDigits) - digits, '0');
    return text;
}

std::string FormatInDefaultBase(int value)
{
    return FormatInBase(value, kDefaultNumberBase);
}

std::string FormatTodayDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the corrections.
    return FormatToString("%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

std::string FormatToString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatToStringV(format, args);
    va_end(args);
    return out;
}

std::string FormatToStringV(const char* format, va_list args)
{
    if (!format) return {};
    char local[512];
    va_list again;
    // The first vsnprintf uses up args, so a copy is kept for a second pass when the result does
    // not fit the local buffer.
    va_copy(again, args);
    // vsnprintf returns the full length needed, without the NUL, even when it truncated the
    // output. A negative result is a formatting error and gives an empty string.
    const int length = std::vsnprintf(local, sizeof local, format, args);
    std::string out;
    if (length < 0) {
        va_end(again);
        return out;
    }
    if (static_cast<size_t>(length) < sizeof local) {
        out.assign(local, static_cast<size_t>(length));
    } else {
        // One extra byte holds the NUL that vsnprintf writes; it is trimmed off afterwards.
        out.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<size_t>(length));
    }
    va_end(again);
    return out;
}

std::string FormatLevelLetters(std::uint32_t mask)
{
    std::string out;
    // kLevelLetters holds 17 letters, so bits 0 to 16 are examined: mask 0b101 gives "VB".
    for (size_t bit = 0; bit < kLevelLetters.size(); ++bit)
        if (mask & (1u << bit)) out.push_back(kLevelLetters[bit]);
    return out;
}

int LevelMaskToLetters(std::string& out, std::uint32_t mask)
{
    // The sixteen letters V, A to O.
    out.clear();
    int scanned = 0;
    // The loop stops once no set bit is left, so the returned count is the position of the highest
    // set bit plus one, capped at 16. Mask 0b100 gives "B" and 3, and mask 0 gives 0.
    while (mask != 0 && scanned < 16) {
        if (mask & 1u) out.push_back(kLevelLetters[static_cast<size_t>(scanned)]);
        mask >>= 1;
        ++scanned;
    }
    return scanned;
}

int CountSetBits(std::uint32_t value)
{
    int count = 0;
    // Bit 31 is never counted: 0x80000001 gives 1.
    for (int bit = 0; bit < 31; ++bit)
        if (value & (1u << bit)) ++count;
    return count;
}

int NthSetBitIndex(std::uint32_t mask, int n)
{
    // n is cut to a signed byte, so 258 becomes 2 and 255 becomes -1. Zero and negative values
    // never match, so the set-bit count is returned.
    const int wanted = static_cast<std::int8_t>(static_cast<std::uint8_t>(n));
    int count = 0;
    for (int bit = 0; bit < 31; ++bit) {
        if (mask & (1u << bit)) {
            ++count;
            // Example: mask 0b1010 with n 2 gives bit 3; with n 3 it gives 2, the count of set
            // bits.
            if (count == wanted) return bit;
        }
    }
    return count;
}

int ClampInt(int& value, int low, int high)
{
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

bool TextStartsWith(std::string_view text, std::string_view prefix)
{
    // Unlike starts_with, an empty prefix gives false.
    return !text.empty() && !prefix.empty() && text.starts_with(prefix);
}

std::string LeftOfAny(std::string_view text, std::string_view set)
{
    // An empty set is treated as no match rather than searched.
    const size_t at = set.empty() ? std::string_view::npos : text.find_first_of(set);
    return at == std::string_view::npos ? std::string() : std::string(text.substr(0, at));
}

std::string RightOfAny(std::string_view text, std::string_view set)
{
    const size_t at = set.empty() ? std::string_view::npos : text.find_first_of(set);
    return at == std::string_view::npos ? std::string(text) : std::string(text.substr(at + 1));
}

bool TextToIpBytes(std::string_view text, std::span<std::uint8_t, 4> out)
{
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    // A text with a NUL inside would be read only up to it; such a text is no address.
    if (text.empty() || text.find('\0') != std::string_view::npos) return false;
    // inet_addr needs a NUL-terminated string, which a string_view does not guarantee.
    const std::string copy(text);
    const in_addr_t address = ::inet_addr(copy.c_str());
    if (address == INADDR_NONE) return false;
    // inet_addr gives network byte order: the first byte in memory is the first number of the text.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address);
    std::copy(bytes, bytes + 4, out.begin());
    return true;
}

bool TextToIpBytes(std::string_view text, std::uint8_t* out)
{
    // A null pointer gives false without writing anything.
    if (!out) return false;
    return TextToIpBytes(text, std::span<std::uint8_t, 4>(out, 4));
}

void ParseNameWithNumberPair(std::string_view text, std::string& name, int& first, int& second)
{
    name.clear();
    first = -1;
    second = -1;
    const size_t marker = text.find(",,,,");
    if (marker == std::string_view::npos) return;
    name = std::string(text.substr(0, marker));
    const std::string_view rest = text.substr(marker + 4);
    const size_t comma = rest.find(',');
    // Both numbers need text after the comma, so "a,,,,3," leaves them at -1.
    if (comma == std::string_view::npos || comma + 1 >= rest.size()) return;
    // The first number is read from the text that starts with it, with the comma and second number
    // still following.
    first = DecimalTextToInt(rest);
    second = DecimalTextToInt(rest.substr(comma + 1));
}

std::string MakeEmptyText(std::string_view)
{
    // The argument is ignored.
    return {};
}

} // namespace util

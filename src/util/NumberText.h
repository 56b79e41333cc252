#pragma once
// Number literals, number formatting in any base, level letters, bit counting and the small text helpers that
// records, writers and dialogs share. None of them shows a message.

#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace util {

inline constexpr int kDefaultNumberBase = 10;

// Level letters: bit 0 is level V, then A, B, ...
inline constexpr std::string_view kLevelLetters = "VABCDEFGHIJKLMNOP";

// Parses a number literal: blanks around it are ignored; "0x", "%x" and "%h" select base 16, "%b" base 2, "%o"
// base 8, "%d" base 10, "%u" counts the characters after it; "%BASEn:digits" gives the base n itself (n may
// carry a prefix); otherwise the default base. Base 1 counts characters. No sign is taken. A value that does
// not fit 32 bits fails (values up to 0xFFFFFFFF are kept as their bit pattern). On failure false and out = 0.
bool ParseNumberLiteral(std::string text, int& out, int defaultBase);
bool ParseNumber(std::string_view text, int& out, int defaultBase);
// Base 10 after dropping a leading "%d".
bool ParseDecimal(std::string_view text, int& out);
int ParseNumberOr(std::string_view text, int def, int defaultBase);
int ParseDecimalOr(std::string_view text, int def);
// Plain unsigned digits of base 16 (hexadecimal set) or 10 after trimming; -1 when empty, when any other
// character occurs, or when the value passes the int range.
int ParseUnsignedText(std::string_view text, bool hexadecimal);

// The value in a base from 1 to 36 with upper-case digits, a leading "-" when negative; base 1 gives one "1"
// per unit and no sign; "Error" for any other base.
std::string FormatInBase(int value, int base);
// As FormatInBase, with zeros after the sign up to minDigits digits.
std::string FormatInBasePadded(int value, int base, int minDigits);
std::string FormatInDefaultBase(int value);
// Today's local date as dd/mm/yyyy.
std::string FormatTodayDate();
// printf formatting into a string of whatever length the result needs.
std::string FormatToString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same over an argument list the caller started.
std::string FormatToStringV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// The letter of each set bit from bit 0 upwards (bits 0 to 16; higher bits have no letter).
std::string FormatLevelLetters(std::uint32_t mask);
// Writes the letters of set bits 0 to 15 into out; stops when no set bit remains or 16 bits were scanned, and
// returns the number of bit positions scanned.
int LevelMaskToLetters(std::string& out, std::uint32_t mask);
// Set bits among bits 0 to 30.
int CountSetBits(std::uint32_t value);
// Scanning bits 0 to 30, the position of the n-th set bit (n taken as a signed byte); the number of set bits when
// there are fewer than n (so 0 for an empty mask).
int NthSetBitIndex(std::uint32_t mask, int n);
// Raises value to low, then lowers it to high (high wins when low > high); returns it.
int ClampInt(int& value, int low, int high);
bool TextStartsWith(std::string_view text, std::string_view prefix);
// The part before / after the first character that belongs to set; LeftOfAny is empty and RightOfAny the whole
// text when none does.
std::string LeftOfAny(std::string_view text, std::string_view set);
std::string RightOfAny(std::string_view text, std::string_view set);
// A dotted IPv4 address as four bytes in text order, by the socket library's conversion (which also accepts
// the shortened, octal and hexadecimal forms). An empty or invalid text, and 255.255.255.255, which that
// conversion cannot tell from an error, give four zeros and false.
bool TextToIpBytes(std::string_view text, std::span<std::uint8_t, 4> out);
bool TextToIpBytes(std::string_view text, std::uint8_t* out);
// Splits "name,,,,first,second": both numbers are -1 unless a comma with something after it follows the first;
// without the ",,,," marker the name is empty and both numbers are -1.
void ParseNameWithNumberPair(std::string_view text, std::string& name, int& first, int& second);
// Optional name fields that are written empty.
std::string MakeEmptyText(std::string_view text);

} // namespace util

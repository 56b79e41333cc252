#pragma once
// Readers that take separator-delimited fields one by one from a text (setup-file lines, controller replies,
// profile lists). The cursor points into a NUL-terminated text and moves on with each read; a null cursor reads
// as an empty text and stays null. A field's value ends at the separator, at the end of the text or at a '*';
// whatever follows the star up to the separator is skipped.

#include <cstddef>
#include <string>
#include <string_view>

namespace util {

// The bounds the readers keep, in characters.
inline constexpr std::size_t kNumberFieldChars = 15;
inline constexpr std::size_t kCommaFieldChars = 1024;
// How far the reader looks for the separator after a value before giving up.
inline constexpr std::size_t kFieldSkipLimit = 4095;

// Copies at most maxChars characters of the next field's value into out (replacing what it held), then moves
// the cursor just past the next separator, or onto the end of the text.
void CopyNextField(std::string& out, const char*& cursor, std::size_t maxChars, char sep);
std::string CopyNextField(const char*& cursor, std::size_t maxChars, char sep);

// Moves over characters other than sep, NUL and '*', then past one sep if the cursor stands on it.
void SkipNextField(const char*& cursor, char sep);

// Moves over at most count characters that are not digits, NUL or '*'. False for a null cursor; otherwise true
// when the cursor stands on a character other than NUL and the count was not used up exactly (a count that ran
// out while still skipping counts as not used up exactly).
bool SkipToNextNumber(const char*& cursor, int count);

// The next field's value (at most 15 characters kept), or def when the field is empty.
int GetNextIntField(const char*& cursor, int def, char sep); // decimal: leading blanks and a sign allowed
int GetNextHexField(const char*& cursor, int def, char sep); // by HexTextToInt
float GetNextFloatField(const char*& cursor, float def, char sep);
// The next comma-separated field (at most 1024 characters).
std::string GetNextCommaField(const char*& cursor);

// Value of the leading hexadecimal digits (either case, no prefix); 0 when there are none. Digits beyond 32
// bits shift the high ones out.
int HexTextToInt(std::string_view text);
int HexTextToInt(const char* text);

// The decimal value at the start of a text as the run-time library reads it: leading white space, an optional
// sign, digits up to the first other character; 0 when there are none. A value past the int range is held at
// the nearest end of the range.
int DecimalTextToInt(std::string_view text);

} // namespace util

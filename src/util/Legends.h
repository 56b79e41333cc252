#pragma once
// Names and key legends for the small displays and key caps of control panels (five to eight characters a
// line, two lines joined by CR LF), and the hex-triplet lists that scroll keys carry: one 1-based source or
// destination number per group of three upper-case hexadecimal digits, "FFF" for an empty entry.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace util {

// Two lines of 5 columns, each part centred, broken at the first '-' or '_' (dropped).
void CentreNameOnTwoLines(std::string& name);
// Two lines of the given width, broken at the first '-', '_', CR or LF (dropped; CR LF counts as one break).
void WrapNameToWidth(std::string& name, std::uint8_t width);
// Two lines at the first '-', '_' or blank (dropped); without one, a name longer than 6 characters is split
// after its 4th.
void SplitNameAtBreak(std::string& name);
// A line break before the sixth character of a text longer than 5 that holds no CR or LF in its first six.
void BreakAfterFiveChars(std::string& text);
// One display line from a legend typed over several: a CR pads to 5 columns, other control characters and
// bytes above 127 are dropped, '"' becomes '\'' and ',' becomes '.', so that the result is safe inside
// comma-separated and quoted output.
void FlattenButtonText(std::string& legend);
std::string ReplaceCommasWithDots(std::string_view text);

// Entries that name a table row (1-based numbers); other values, such as the "FFF" filler, name none.
inline constexpr int kMaxHexTripletEntry = 1728;

// Stores each whole group's value (its low 8 bits) at bytes[index] and advances index. Stops at the end of
// bytes and returns false when a group did not fit.
bool ReadHexTriplets(std::string_view text, std::span<std::uint8_t> bytes, int& index);

// Renumbers a scroll list after its table was reordered: the groups within the first limit characters are
// read; an entry e names row e - 1 and becomes map[e - 1] + 1. A row that maps to -1 is dropped when dropUnmapped
// is set and becomes defaultValue + 1 otherwise. A group that names no row the map has (the "FFF" filler, "000", a
// number past the map's entries) stays as it is, in its place; the map may hold entries past the old table, which say
// where a number that named no row goes. An entry the list cannot hold (above kMaxHexTripletEntry) leaves the list. The
// entries close up over the dropped ones, and "FFF" fills the list to the length it was read over so that every reader
// still finds as many entries as before.
void RemapHexTriplets(std::string& list, std::span<const int> map, int limit, bool dropUnmapped, int defaultValue);

} // namespace util

#pragma once
// The string type of document and protocol text: 8-bit Windows-1252 bytes held in a std::string, with the
// bounds-safe helpers the editors and writers share.

#include <string>
#include <string_view>
#include <vector>

namespace util {

class CStringEx : public std::string
{
public:
    CStringEx() = default;
    // A null text is an empty string, as every caller of the old text pointers expects.
    CStringEx(const char* text) : std::string(text ? text : "") {}
    CStringEx(std::string text) : std::string(std::move(text)) {}
    CStringEx(std::string_view text) : std::string(text) {}

    // Characters from start to the end; empty when start is at or past the end (a negative start counts as 0).
    CStringEx MidFrom(int start) const;
    // At most count characters from start, cut at the end of the text.
    CStringEx MidRange(int start, int count) const;
    // Position of the last occurrence (overlapping ones count); -1 when either text is empty or none occurs.
    int FindLast(std::string_view what) const;
    // True when both texts are non-empty and the text begins with the prefix.
    bool StartsWith(std::string_view prefix) const;
    // Removes leading, then trailing white space (blank, tab, CR, LF, vertical tab, form feed) in place.
    void TrimSpaces();
    // Appends the non-empty parts between occurrences of the delimiter to target, which is not cleared.
    void Split(std::string_view delimiter, std::vector<std::string>& target) const;
    // A copy with every occurrence of search replaced, searching again after each replacement so that
    // occurrences formed by a removal are replaced too.
    CStringEx ReplaceAll(std::string_view search, std::string_view replacement) const;
};

// The white-space class of the text code page.
bool IsTextSpace(char c);

// The text followed by blanks up to width characters (list columns); a longer text is left whole.
std::string PadRight(const std::string& text, size_t width);

} // namespace util

#include "util/StringEx.h"

#include <algorithm>

namespace util {

bool IsTextSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string PadRight(const std::string& text, size_t width)
{
    std::string out = text;
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

CStringEx CStringEx::MidFrom(int start) const
{
    if (start < 0) start = 0;
    if (static_cast<size_t>(start) >= size()) return {};
    return CStringEx(substr(static_cast<size_t>(start)));
}

CStringEx CStringEx::MidRange(int start, int count) const
{
    if (start < 0) start = 0;
    if (count <= 0 || static_cast<size_t>(start) >= size()) return {};
    return CStringEx(substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

int CStringEx::FindLast(std::string_view what) const
{
    if (empty() || what.empty()) return -1;
    const size_t pos = rfind(what);
    return pos == npos ? -1 : static_cast<int>(pos);
}

bool CStringEx::StartsWith(std::string_view prefix) const
{
    return !empty() && !prefix.empty() && std::string_view(*this).starts_with(prefix);
}

void CStringEx::TrimSpaces()
{
    const auto first = std::find_if_not(begin(), end(), IsTextSpace);
    erase(begin(), first);
    const auto last = std::find_if_not(rbegin(), rend(), IsTextSpace);
    erase(last.base(), end());
}

void CStringEx::Split(std::string_view delimiter, std::vector<std::string>& target) const
{
    if (delimiter.empty() || empty()) return;
    const std::string_view text(*this);
    size_t from = 0;
    while (from <= text.size()) {
        size_t hit = text.find(delimiter, from);
        if (hit == std::string_view::npos) hit = text.size();
        if (hit > from) target.emplace_back(text.substr(from, hit - from));
        from = hit + delimiter.size();
    }
}

CStringEx CStringEx::ReplaceAll(std::string_view search, std::string_view replacement) const
{
    CStringEx out(*this);
    if (search.empty() || search == replacement) return out;

    if (replacement.size() < search.size()) {
        // Each pass shortens the text, so searching again until nothing is left always ends. Everything before
        // the last hit held no occurrence, so a new one can start at most search-1 characters before it.
        size_t from = 0;
        size_t hit;
        while ((hit = out.find(search, from)) != npos) {
            out.replace(hit, search.size(), replacement);
            from = hit >= search.size() - 1 ? hit - (search.size() - 1) : 0;
        }
        return out;
    }

    // A replacement as long as the search text could rebuild an occurrence for ever (it may even contain
    // it), so longer replacements go in one pass from left to right.
    std::string result;
    size_t from = 0;
    size_t hit;
    while ((hit = out.find(search, from)) != npos) {
        result.append(out, from, hit - from);
        result.append(replacement);
        from = hit + search.size();
    }
    result.append(out, from, npos);
    return CStringEx(std::move(result));
}

} // namespace util

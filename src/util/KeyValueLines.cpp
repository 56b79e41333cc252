/*
 * Parses, normalises and merges "key=value" option lines. A CKeyValueLines takes stored lines
 * through CopyFrom. GetValue and GetBool move matching lines out of the pending list and record
 * each requested key as handled. SetValue, SetBool and AddLines collect normalised lines for
 * output, and TakeText drains whatever pending lines remain. AppendTo removes only keys already
 * recorded, so reads made after it do not change the list it merged into.
 */
#include "util/KeyValueLines.h"

#include <algorithm>
#include <string_view>

namespace util {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(std::string_view text)
{
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsSpace(text[b]))
        ++b;
    while (e > b && IsSpace(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameKey(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace

// When an '=' is present but a part is empty, key and value still hold the trimmed parts; a line
// without '=' clears both.
bool SplitKeyValue(std::string& line, std::string& key, std::string& value)
{
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
        key.clear();
        value.clear();
        return false;
    }
    key = Trim(std::string_view(line).substr(0, eq));
    value = Trim(std::string_view(line).substr(eq + 1));
    // Example: " a = 1 " becomes "a=1", while "a=" and "=1" fail and keep their original spacing.
    if (key.empty() || value.empty()) return false;
    line = key + "=" + value;
    return true;
}

bool FindKeyValue(std::vector<std::string>& lines, bool remove, const std::string& key, std::string& value,
                  const std::string& def)
{
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        // Works on a copy so that SplitKeyValue does not rewrite the stored line to normal form.
        std::string line = *it;
        std::string k;
        std::string v;
        if (SplitKeyValue(line, k, v) && SameKey(k, key)) {
            value = v;
            // Returning right after erase means the invalidated iterator is never used again. Only
            // the first match is removed, so a duplicate key stays for a later call.
            if (remove) lines.erase(it);
            return true;
        }
    }
    value = def;
    return false;
}

void CKeyValueLines::AddLines(const std::string& text)
{
    size_t start = 0;
    while (true) {
        const size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string k;
        std::string v;
        // The text after the last CR LF, which is empty when the text ends with one, is checked
        // too. A lone LF stays inside its line and becomes part of the value.
        if (SplitKeyValue(line, k, v)) m_output.push_back(line);
        if (end == std::string::npos) break;
        start = end + 2;
    }
}

bool CKeyValueLines::GetValue(const std::string& key, std::string& value, const std::string& def)
{
    // The key counts as handled even when it is absent, so AppendTo drops stored lines with that
    // key whether or not a new value is set.
    MarkHandled(key);
    return FindKeyValue(m_pending, true, key, value, def);
}

bool CKeyValueLines::GetBool(const std::string& key, bool& flag, bool def)
{
    flag = def;
    std::string value;
    // Example: "Yes" or "on" give true, and "2" or "no" give false. On a missing key, flag keeps
    // def.
    if (!GetValue(key, value, {})) return false;
    flag = SameKey(value, "1") || SameKey(value, "TRUE") || SameKey(value, "YES") || SameKey(value, "ON");
    return true;
}

void CKeyValueLines::SetValue(const std::string& key, const std::string& value)
{
    const std::string k = Trim(key);
    const std::string v = Trim(value);
    // An empty key or value is dropped silently. A repeated key is added again rather than
    // replaced.
    if (!k.empty() && !v.empty()) m_output.push_back(k + "=" + v);
}

std::string CKeyValueLines::TakeText()
{
    std::string text;
    // The loop variable is a copy, so normalising it leaves m_pending untouched until it is
    // cleared.
    for (std::string line : m_pending) {
        std::string k;
        std::string v;
        if (!SplitKeyValue(line, k, v)) continue;
        MarkHandled(k);
        text += line;
        text += "\r\n";
    }
    m_pending.clear();
    return text;
}

void CKeyValueLines::AppendTo(std::vector<std::string>& target) const
{
    // Removal comes before the insert so that the new output lines, whose keys are often handled,
    // are not removed themselves.
    std::erase_if(target, [this](const std::string& stored) {
        std::string line = stored;
        std::string k;
        std::string v;
        return SplitKeyValue(line, k, v) && IsHandled(k);
    });
    target.insert(target.end(), m_output.begin(), m_output.end());
}

bool CKeyValueLines::IsHandled(const std::string& key) const
{
    return std::any_of(m_handled.begin(), m_handled.end(), [&](const std::string& h) { return SameKey(h, key); });
}

void CKeyValueLines::MarkHandled(const std::string& key)
{
    const std::string k = Trim(key);
    // Keys are trimmed and stored once, and the first spelling is kept, so "Mode" and "MODE" count
    // as one key.
    if (!IsHandled(k)) m_handled.push_back(k);
}

} // namespace util

#pragma once
// "key=value" option lines: a line is split at its first '=', both parts are trimmed of white space, and it is
// valid only when both parts are non-empty. Keys compare without regard to case.

#include <string>
#include <vector>

namespace util {

// True for a valid line, which is then rewritten in normal form "key=value" of the trimmed parts. For an invalid
// line the line is left as it was.
bool SplitKeyValue(std::string& line, std::string& key, std::string& value);

// The value of the first valid line whose key equals key (def when there is none); with remove, that line is
// taken out of lines. True when found.
bool FindKeyValue(std::vector<std::string>& lines, bool remove, const std::string& key, std::string& value,
                  const std::string& def);

// A working set of option lines: a dialog takes the options it knows out of a stored list (the pending lines),
// writes its own (the output lines), and AppendTo puts them back into the list in place of every key it handled,
// keeping the options it does not know.
class CKeyValueLines
{
public:
    void CopyFrom(const std::vector<std::string>& lines) { m_pending = lines; }
    // Adds every valid line of text (lines separated by CR LF) to the output lines.
    void AddLines(const std::string& text);

    bool GetValue(const std::string& key, std::string& value, const std::string& def);
    // flag becomes true for "1", "TRUE", "YES" or "ON" (any case) and false for any other value; it is def when the
    // key is not there.
    bool GetBool(const std::string& key, bool& flag, bool def);
    void SetValue(const std::string& key, const std::string& value);
    void SetBool(const std::string& key, bool flag) { SetValue(key, flag ? "1" : "0"); }

    // The remaining valid pending lines, each followed by CR LF; their keys count as handled and the pending
    // lines are emptied.
    std::string TakeText();
    // Removes from target every line whose key was handled, then appends the output lines.
    void AppendTo(std::vector<std::string>& target) const;

    const std::vector<std::string>& Pending() const { return m_pending; }
    const std::vector<std::string>& Output() const { return m_output; }
    const std::vector<std::string>& Handled() const { return m_handled; }

private:
    bool IsHandled(const std::string& key) const;
    void MarkHandled(const std::string& key);

    std::vector<std::string> m_pending;
    std::vector<std::string> m_output;
    std::vector<std::string> m_handled;
};

} // namespace util

#pragma once
// The in-memory text of a Tosk export. Every Tosk text the program produces starts with the marker line; the tree
// writer appends one line at a time and the exporter writes the whole text to its file in one call.

#include <string>
#include <string_view>

namespace fw {
class TextFileWriter;
}

namespace util {

class CToskTextBuffer
{
public:
    static constexpr const char* kMarkerLine = "################# DUMMY ###################\n";
    // Room for an ordinary export, so the text rarely has to move while it grows.
    static constexpr std::size_t kInitialRoom = 512000;

    CToskTextBuffer();

    // Appends the line and a single line feed.
    void WriteLine(std::string_view line);

    // Writes the whole text to an open text file (line feeds become CR LF there). False without a file, and when
    // the file did not take the text.
    bool WriteToFile(fw::TextFileWriter* file) const;

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};

// printf-style formatting into the caller's buffer of (at least) kShortStringSize characters. Text that does not
// fit is cut to kShortStringSize - 1 characters; returns the number of characters in the buffer.
inline constexpr int kShortStringSize = 50;
int FormatShortString(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace util

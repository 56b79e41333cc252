/*
 * Writes the pieces of a setup file through a text file writer: formatted text, indented lines,
 * comma-separated key lines and the closing time stamp block. It then confirms the stamp by
 * reading the file back as a profile, and tells the user when the stamp never matches.
 */
#include "util/SetupFileLines.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "util/NumberText.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace fw;

namespace util {

void FilePrintf(fw::TextFileWriter& file, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatToStringV(format, args);
    va_end(args);
    file.WriteString(text);
}

void FilePrintfIndented(fw::TextFileWriter& file, int tabs, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatToStringV(format, args);
    va_end(args);
    // The line end comes first, so tabs 2 with "x" gives "\n\t\tx", and whatever is written next
    // continues on that same line.
    std::string line = "\n";
    if (tabs > 0) line.append(static_cast<size_t>(tabs), '\t');
    file.WriteString(line + text);
}

void WriteKeyValueLine(fw::TextFileWriter& file, const std::string& key, const int32_t* values, int count, bool plusOne,
                       int base)
{
    std::string line = key + "=";
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic: plus one on the largest value wraps as the 32-bit value does.
        const uint32_t v = static_cast<uint32_t>(values[i]) + (plusOne ? 1u : 0u);
        // 16 characters hold the longest entry plus the terminator: a comma and -2147483648, or a
        // comma and eight hex digits.
        char buf[16];
        if (base == 10)
            std::snprintf(buf, sizeof buf, "%s%d", i ? "," : "", static_cast<int32_t>(v));
        else
            std::snprintf(buf, sizeof buf, "%s%02X", i ? "," : "", v);
        line += buf;
    }
    line += "\n";
    file.WriteString(line);
}

void WriteVersionControlStamp(fw::TextFileWriter& file, const std::string& stamp)
{
    file.WriteString("\n[VersionControl]\nTimeStamp=" + stamp + "\n\n");
}

bool VerifyVersionControlStamp(const std::filesystem::path& path, const std::string& stamp)
{
    const fw::Profile file(path);
    // Each mismatch waits at least 1 ms, so a stamp that never appears costs at least 100 ms
    // before the message.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (file.GetString("VersionControl", "TimeStamp", "") == stamp) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string shown = fw::PathText(path);
    const char* format = "While preparing to download a setup, an error occured while writing the file;\n\n'%s'\n\n"
                         "Please contact Helmor about this message. (Error Id: %d)";
    // Room for the format, the path and the error number; the two conversions in the format
    // already count toward it.
    std::vector<char> text(std::char_traits<char>::length(format) + shown.size() + 16);
    std::snprintf(text.data(), text.size(), format, shown.c_str(), 0);
    fw::MessageBox(text.data(), fw::Buttons::Ok);
    return false;
}

bool FileExists(const std::filesystem::path& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace util

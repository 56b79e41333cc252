/*
 * Helpers that write the controller's setup text files. A run takes one stamp from MakeStamp,
 * opens each file with OpenSetupFile and ends it with FinishSetupFile, which writes the version
 * block, closes the file and checks the stamp on disk. AddOptionLines then reopens a written file
 * through the profile writer to add frame options under "General". Port records are written as
 * text by WritePortConfigLines, and Format builds most of the text.
 */
#include "controller/SetupFileWriter.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "util/SetupFileLines.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

using namespace fw;
using namespace model;
using namespace util;

namespace controller::setupfiles {

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf only measures and uses up its list, so it works on a copy and `args`
    // stays fresh for the real write.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A failed or empty format gives an empty string.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

std::string MakeStamp(const StampSource& source)
{
    if (source) return source();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    // strftime gives 0 when the text would not fit in 128 bytes, and the stamp is then empty.
    const size_t n = std::strftime(text, sizeof text, "%H:%M:%S - %A, %B %d, %Y", &local);
    return std::string(text, n);
}

bool OpenSetupFile(fw::TextFileWriter& file, const std::filesystem::path& path)
{
    if (file.Open(path)) return true;
    fw::MessageBox(Format("Failed to open ini file %s", fw::PathText(path).c_str()), fw::Buttons::Ok);
    return false;
}

bool FinishSetupFile(fw::TextFileWriter& file, const std::string& stamp)
{
    WriteVersionControlStamp(file, stamp);
    const std::filesystem::path path = file.Path();
    // A file that failed to reach the disk cannot show its stamp; the read-back tells the user.
    file.Close();
    return VerifyVersionControlStamp(path, stamp);
}

void AddOptionLines(const std::filesystem::path& path, const FrameOptionLines& lines, bool renameKeys,
                    bool keepExisting)
{
    static const std::pair<const char*, const char*> kRenamed[] = {
        {"Kestrin:RED_PSU", "RedPSU"}, {"Kestrin:RED_CTRL", "RedCtrl"},
        {"Kestrin:16U", "LargeFrame"}, {"Kestrin:FIELD_SWITCH", "FieldSwitch"},
        {"Kestrin:RED_REF", "RedRef"}, {"Kestrin:Ethernet Diagnostics", "Ethernet Diagnostics"},
    };
    fw::Profile profile(path);
    // Clamping keeps a bad count from indexing past the fixed array of lines.
    const int count = std::clamp(lines.count, 0, kMaxFrameOptionLines);
    for (int i = 0; i < count; ++i) {
        const std::string& line = lines.lines[static_cast<size_t>(i)];
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // At most the first 100 characters before '=' are trimmed into the key.
        std::string key = fw::Profile::TrimName(std::string_view(line).substr(0, std::min<size_t>(equals, 100)));
        if (key.empty() || key[0] == '_') continue;
        // The whole rest of the line is the value: a value holding '=' (an address list, a formula) must reach
        // the controller as typed.
        std::string value = line.substr(equals + 1);
        // The value stops at its first newline, loses a trailing CR and is cut to 100 characters.
        value = value.substr(0, value.find('\n'));
        if (!value.empty() && value.back() == '\r') value.pop_back();
        value = value.substr(0, 100);
        if (renameKeys) {
            for (const auto& [from, to] : kRenamed)
                if (key == from) key = to;
        }
        // Renaming happens first, so keepExisting tests the renamed key. For example,
        // "Kestrin:16U=1" with renameKeys is skipped when "LargeFrame" already exists.
        if (keepExisting && profile.HasKey("General", key)) continue;
        profile.WriteString("General", key, value);
    }
}

void WritePortConfigLines(fw::TextFileWriter& file, const PortSetting& r, bool network)
{
    std::string text;
    if (network) {
        // The port number is two little-endian bytes: r[2]=0x10 and r[3]=0x27 give 10000.
        text = Format("Protocol=%d\nPortNumber=%d\nPortMode=%d\nIPAddress1=%d.%d.%d.%d\nIPAddress2=%d.%d.%d.%d\n"
                      "NumInstances=%d\n",
                      r[0], r[2] | (r[3] << 8), r[4], r[8], r[9], r[10], r[11], r[12], r[13], r[14], r[15], r[16]);
    } else {
        text = Format("Protocol=%d\nBaudRate=%d\nDataBits=%d\nStopBits=%d\nParity=%d\n", r[0], r[1], r[2], r[3], r[4]);
    }
    text += "Extras=";
    // Record bytes 20 to 35 each end with a comma, so the Extras list ends in one.
    for (int i = 20; i < 36; ++i)
        text += Format("%d,", r[static_cast<size_t>(i)]);
    text += Format("\nInControl=%d\n", r[36]);
    file.WriteString(text);
}

} // namespace controller::setupfiles

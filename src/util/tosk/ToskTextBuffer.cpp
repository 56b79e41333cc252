/*
 * Builds the export text in one string that starts with the marker line and grows a line at a
 * time; also formats short texts into fixed caller buffers.
 */
#include "util/tosk/ToskTextBuffer.h"

#include "framework/Text.h"

#include <cstdarg>
#include <cstdio>

using namespace fw;

namespace util {

CToskTextBuffer::CToskTextBuffer()
{
    m_text.reserve(kInitialRoom);
    // Assigned after the reserve, so the text begins with the marker line alone.
    m_text = kMarkerLine;
}

void CToskTextBuffer::WriteLine(std::string_view line)
{
    m_text.append(line);
    m_text.push_back('\n');
}

bool CToskTextBuffer::WriteToFile(fw::TextFileWriter* file) const
{
    if (file == nullptr) return false;
    return file->WriteString(m_text);
}

int FormatShortString(char* buffer, const char* format, ...)
{
    if (buffer == nullptr) return 0;
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(buffer, kShortStringSize, format, args);
    va_end(args);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length it wanted: a 60-character result leaves 49 characters in the
    // buffer and returns 49.
    return wanted < kShortStringSize ? wanted : kShortStringSize - 1;
}

} // namespace util

#pragma once
// Lines of the controller setup files, which are text files (a line feed is stored as CR LF), and the
// "[VersionControl]" stamp that closes each of them and is read back to prove the file reached the disk.

#include "framework/Text.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace util {

// Writes the formatted text. A text of any length is written whole.
void FilePrintf(fw::TextFileWriter& file, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Writes a line end, tabs tab characters, then the formatted text (no line end after it).
void FilePrintfIndented(fw::TextFileWriter& file, int tabs, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// "key=v1,v2,...\n": base 10 writes each value as %d, any other base as %02X; with plusOne each value is written
// plus one. With no values the line is "key=".
void WriteKeyValueLine(fw::TextFileWriter& file, const std::string& key, const int32_t* values, int count, bool plusOne,
                       int base);

// The closing block: an empty line, "[VersionControl]", "TimeStamp=<stamp>", an empty line.
void WriteVersionControlStamp(fw::TextFileWriter& file, const std::string& stamp);
// True when the file's "TimeStamp" key of section "VersionControl" equals the stamp exactly. The file is read
// again up to 100 times with a 1 ms pause after each mismatch; after the last, tells the user (one OK button)
// and gives false.
bool VerifyVersionControlStamp(const std::filesystem::path& path, const std::string& stamp);

// True when the file's status can be read (a folder counts too).
bool FileExists(const std::filesystem::path& path);

} // namespace util

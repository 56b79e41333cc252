#pragma once
// The shared rules of every text file of the controller's setup folder: the time stamp of a run, opening a file
// (telling the user when it cannot be created), closing it with the version block and reading the stamp back,
// the frame option lines added through the profile writer, and the port configuration blocks.

#include "framework/Text.h"
#include "model/Frame.h"

#include <filesystem>
#include <functional>
#include <string>

namespace controller::setupfiles {

// Where a run's time stamp comes from. Empty: the local clock. Tests hand in a fixed clock so that written files
// can be compared byte for byte.
using StampSource = std::function<std::string()>;

// The source's stamp, or "%H:%M:%S - %A, %B %d, %Y" of the local time now when it is empty.
std::string MakeStamp(const StampSource& source);

// Creates (truncates) the file for writing in text mode; shows "Failed to open ini file %s" when it cannot.
bool OpenSetupFile(fw::TextFileWriter& file, const std::filesystem::path& path);
// Writes the version block, closes the file and reads the stamp back; false (the user has been told) when the
// file did not reach the disk whole.
bool FinishSetupFile(fw::TextFileWriter& file, const std::string& stamp);

// Adds the frame's option lines to section "General" of a written file. Lines with an empty key or a key that
// starts with '_' are skipped. With renameKeys the six frame-option keys take the names the controller reads; with
// keepExisting a key the section already holds is left as written.
void AddOptionLines(const std::filesystem::path& path, const model::FrameOptionLines& lines, bool renameKeys,
                    bool keepExisting = false);

// The lines of a "[PortConfig%d]" block (the caller writes the section line) for a 40-byte port record, in its
// serial or its network form.
void WritePortConfigLines(fw::TextFileWriter& file, const model::PortSetting& record, bool network);

// printf into a std::string (any length).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace controller::setupfiles

#pragma once
// Reading and writing a frame's option lines ("key=value" texts) within the fixed number of slots.

#include <string>
#include <vector>

#include "model/FrameOptionLines.h"

namespace frames {

// The standard name of a standard code ("625", "1080i_50", ... "Auto Detect"); empty for codes naming none.
std::string GetFrameStandardName(int code);

// Appends one line; false (the list unchanged) when every slot is in use.
bool AppendFrameOptionLine(model::FrameOptionLines& lines, const std::string& text);

// Replaces the whole list. More lines than the slots hold are refused with a message and the list stays as it
// was, so nothing is written past the table.
bool RewriteFrameOptionLines(model::FrameOptionLines& lines, const std::vector<std::string>& texts);

// The number after "key=" on the first line holding the key (substring match, as every reader matches).
bool FindFrameOptionInt(const model::FrameOptionLines& lines, const std::string& key, int& value);

} // namespace frames

#pragma once
// Reading and writing a frame's option lines ("key=value" texts) within the fixed number of slots.

#include <string>
#include <vector>

#include "model/AddaConfig.h"
#include "model/FrameOptionLines.h"

namespace model {
class CFrame;
} // namespace model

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

// What the frame's audio exception reader makes of every "ErCount" block of its option lines, worked out on a
// copy so that the frame keeps both as they are: the list the frame would hold, and the lines (of those counted)
// the blocks take up.
struct AddaExceptionBlocks
{
    std::vector<model::CAddaConfig> list;
    std::vector<int> lineIndexes;
};
AddaExceptionBlocks ReadAddaExceptionBlocks(const model::CFrame& frame);

// Reads every "ErCount" block of the frame's option lines into its audio exception list, emptying those lines.
void TakeAddaExceptionBlocks(model::CFrame& frame);
// The same for a frame whose lines were kept until the user changed its audio settings: the lines of the blocks
// leave the option lines, the others close up.
void MoveAddaExceptionBlocksToList(model::CFrame& frame);

} // namespace frames

/*
 * Formats standard codes and keeps a frame's fixed table of option lines: appending, whole-list
 * rewrites that refuse overflow, integer lookup by key, and moving "ErCount" audio exception
 * blocks out of the lines into the frame's exception list. ReadAddaExceptionBlocks runs the
 * frame's own reader on a copy and compares slot by slot to find the lines the blocks took up.
 * MoveAddaExceptionBlocksToList then installs that list and rewrites the option lines without
 * those slots, so the remaining lines close up in their old order.
 */
#include "frames/FrameOptions.h"

#include "framework/Prompt.h"
#include "model/Frame.h"

#include <algorithm>
#include <cstdlib>

using namespace fw;
using namespace model;

namespace frames {

std::string GetFrameStandardName(int code)
{
    // Codes 0 to 12 index this table directly, so code 2 gives "1080i_50"; codes 13 and 14 fall
    // through to the empty result, as does any negative code.
    static const char* const kNames[] = {"625",      "525",        "1080i_50",   "1080p_25", "1080i_60",
                                         "1080p_30", "1080i_5994", "1080p_2997", "720p",     "525+1080",
                                         "525+720",  "625+1080",   "625+720"};
    if (code >= 0 && code <= 12) return kNames[code];
    if (code == 15) return "Variable";
    if (code == 16) return "Auto Detect";
    return {};
}

bool AppendFrameOptionLine(FrameOptionLines& lines, const std::string& text)
{
    // A negative count is treated as an empty list, so the first append writes slot 0.
    if (lines.count < 0) lines.count = 0;
    if (lines.count >= kMaxFrameOptionLines) return false;
    lines.lines[static_cast<size_t>(lines.count)] = text;
    ++lines.count;
    return true;
}

bool RewriteFrameOptionLines(FrameOptionLines& lines, const std::vector<std::string>& texts)
{
    // Checked before anything is cleared, so a refused rewrite leaves the old lines and count in
    // place.
    if (texts.size() > static_cast<size_t>(kMaxFrameOptionLines)) {
        fw::MessageBox("A frame can hold at most " + std::to_string(kMaxFrameOptionLines) +
                           " option lines.\nThe option lines were not changed.",
                       fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    // Every slot is cleared, not only the counted ones, so no old text is left beyond the new
    // count.
    for (auto& line : lines.lines)
        line.clear();
    lines.count = 0;
    // Each append succeeds here, since the number of texts was already checked against the slot
    // count.
    for (const auto& text : texts)
        AppendFrameOptionLine(lines, text);
    return true;
}

bool FindFrameOptionInt(const FrameOptionLines& lines, const std::string& key, int& value)
{
    const int index = lines.Find(key);
    if (index < 0) return false;
    const std::string& line = lines.lines[static_cast<size_t>(index)];
    // The key's first occurrence in the found line must be followed directly by '=': with key
    // "Rate", "Rate=25" gives 25 while "Rate 25" fails.
    const size_t at = line.find(key) + key.size();
    if (at >= line.size() || line[at] != '=') return false;
    char* end = nullptr;
    const long parsed = std::strtol(line.c_str() + at + 1, &end, 10);
    // No digits after '=' (for example "Rate=" or "Rate=x") fails and leaves value untouched.
    if (end == line.c_str() + at + 1) return false;
    value = static_cast<int>(parsed);
    return true;
}

void TakeAddaExceptionBlocks(CFrame& frame)
{
    FrameOptionLines& lines = frame.m_optionLines;
    // The bound is clamped so a bad count cannot index past the table; ReadAddaExceptions takes
    // the start index by reference and may move it forward.
    for (int i = 0; i < std::clamp(lines.count, 0, kMaxFrameOptionLines); ++i)
        if (lines.lines[static_cast<size_t>(i)].find("ErCount") != std::string::npos) {
            int at = i;
            frame.ReadAddaExceptions(at);
            // Skips the lines the reader moved past; the loop's ++i then lands on the first line
            // after the block, and if the reader did not move the index, scanning goes on at the
            // next line.
            if (at > i) i = at - 1;
        }
}

AddaExceptionBlocks ReadAddaExceptionBlocks(const CFrame& frame)
{
    // Only the option lines and the exception list are copied into a fresh frame, so the reader's
    // changes never reach the caller's frame.
    CFrame copy;
    copy.m_optionLines = frame.m_optionLines;
    copy.m_audioExceptions = frame.m_audioExceptions;
    TakeAddaExceptionBlocks(copy);
    AddaExceptionBlocks blocks;
    blocks.list = std::move(copy.m_audioExceptions);
    // A slot whose text the reader changed belongs to a block; these indexes are the lines
    // MoveAddaExceptionBlocksToList drops.
    for (int i = 0; i < std::clamp(frame.m_optionLines.count, 0, kMaxFrameOptionLines); ++i)
        if (copy.m_optionLines.lines[static_cast<size_t>(i)] != frame.m_optionLines.lines[static_cast<size_t>(i)])
            blocks.lineIndexes.push_back(i);
    return blocks;
}

void MoveAddaExceptionBlocksToList(CFrame& frame)
{
    AddaExceptionBlocks blocks = ReadAddaExceptionBlocks(frame);
    // No changed slot means no block was found, and the frame keeps both its list and its lines.
    if (blocks.lineIndexes.empty()) return;
    frame.m_audioExceptions = std::move(blocks.list);
    std::vector<std::string> kept;
    const FrameOptionLines& lines = frame.m_optionLines;
    for (int i = 0; i < std::clamp(lines.count, 0, kMaxFrameOptionLines); ++i)
        if (std::find(blocks.lineIndexes.begin(), blocks.lineIndexes.end(), i) == blocks.lineIndexes.end())
            kept.push_back(lines.lines[static_cast<size_t>(i)]);
    // At least one line was dropped, so kept is shorter than the old count and this rewrite is
    // never refused.
    RewriteFrameOptionLines(frame.m_optionLines, kept);
}

} // namespace frames

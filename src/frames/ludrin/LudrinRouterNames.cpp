// The router files (sources and destinations on a frame's inputs and outputs) and the names files.

#include "frames/ludrin/LudrinTransfer.h"

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RecordHelpers.h"
#include "model/RoutingRecords.h"
#include "util/NumberText.h"
#include "util/tosk/ToskObject.h"

#include <algorithm>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {

// Clamps the stored division count to 0..CFrame::kDivisions, so the loops over m_divisions never
// index past the array, even when the count is negative or too large.
int SplitCount(const CFrame& frame)
{
    return std::clamp(frame.m_divisionCount, 0, CFrame::kDivisions);
}

// The level-set letters of the names files stop at "O": they only ever cover the document's 8 levels.
constexpr const char* kNameLevelLetters = "VABCDEFGHIJKLMNO";

// A level's letter is added only when the record enables that level and the level's first number
// is nonzero. Example: levels 0 and 2 enabled with numbers, and level 1 enabled but numbered 0,
// give "VB".
template <typename Record, typename Numbers>
std::string RecordLevels(const Record& record, const Numbers& numbers, int levelCount)
{
    std::string letters;
    for (int i = 0; i < levelCount && i < 16 && i < 8; ++i)
        if (record.m_levelEnable[static_cast<size_t>(i)] != 0 && numbers[static_cast<size_t>(i)][0] != 0)
            letters += kNameLevelLetters[i];
    return letters;
}

// With display names off, the primary name is used as it is; with them on, the flattened LCD
// legend is used, falling back to the primary name when flattening leaves nothing.
std::string ChooseName(const std::string& first, const std::string& display, bool displayNames)
{
    if (!displayNames) return first;
    std::string flat = model::records::FlattenButtonText(display);
    return flat.empty() ? first : flat;
}

} // namespace

// --- router file ------------------------------------------------------------------------------------------------

std::string CToskRouterIoWriter::LevelLetter(int frameLevel)
{
    // Level 0 is "V" and levels 1 to 16 are "A" to "P": 17 letters, matching the range check
    // below.
    static const char* const kLetters = "VABCDEFGHIJKLMNOP";
    if (frameLevel < 0 || frameLevel > 16) return {};
    return std::string(1, kLetters[frameLevel]);
}

// Gives the frame output of a destination on one document level and the kind of the division
// holding it. It returns false when the record is missing, the level is outside 0..7 or disabled,
// its number is 0, or no division covers it.
bool CToskRouterIoWriter::FindDestOutput(const CFrame& frame, int destination, int level, int& output,
                                         int& frameLevel) const
{
    const auto& list = m_doc.Destinations();
    if (destination < 0 || destination >= static_cast<int>(list.size()) || !list[static_cast<size_t>(destination)])
        return false;
    const CDestination& record = *list[static_cast<size_t>(destination)];
    if (level < 0 || level >= 8 || record.m_levelEnable[static_cast<size_t>(level)] == 0) return false;
    const int n = record.m_divisionOutputs[static_cast<size_t>(level)][0];
    if (n == 0) return false;
    for (int i = 0; i < SplitCount(frame); ++i) {
        const FrameDivision& split = frame.m_divisions[static_cast<size_t>(i)];
        // The first division on the same level whose destination range includes n wins; later
        // overlapping divisions are not consulted.
        if (split.m_level == level && split.m_firstDestination <= n && n <= split.m_lastDestination) {
            // Moves the number from the division's destination range into its output range.
            // Example: a division of destinations 10 to 20 starting at output 100 turns number 12
            // into output 102.
            output = split.m_firstOutput - split.m_firstDestination + n;
            frameLevel = split.m_kind;
            return true;
        }
    }
    return false;
}

// Mirrors FindDestOutput for sources. Example: a division of sources 1 to 8 starting at input 33
// turns the level's number 3 into input 35.
bool CToskRouterIoWriter::FindSourceInput(const CFrame& frame, int source, int level, int& input, int& frameLevel) const
{
    const auto& list = m_doc.Sources();
    if (source < 0 || source >= static_cast<int>(list.size()) || !list[static_cast<size_t>(source)]) return false;
    const CSource& record = *list[static_cast<size_t>(source)];
    if (level < 0 || level >= 8 || record.m_levelEnable[static_cast<size_t>(level)] == 0) return false;
    const int n = record.m_divisionInputs[static_cast<size_t>(level)][0];
    if (n == 0) return false;
    for (int i = 0; i < SplitCount(frame); ++i) {
        const FrameDivision& split = frame.m_divisions[static_cast<size_t>(i)];
        if (split.m_level == level && split.m_firstSource <= n && n <= split.m_lastSource) {
            input = split.m_firstInput - split.m_firstSource + n;
            frameLevel = split.m_kind;
            return true;
        }
    }
    return false;
}

bool CToskRouterIoWriter::WriteDestOutputs(CToskObject* root, const CFrame& frame) const
{
    const int count = static_cast<int>(m_doc.Destinations().size());
    // Bit l is set when any destination on level l lands in a division of kind 1; this mask alone
    // decides whether the audio offsets block is written.
    uint32_t audio = 0;
    int output = 0;
    int frameLevel = 0;
    for (int d = 0; d < count; ++d)
        for (int l = 0; l < 8; ++l)
            if (FindDestOutput(frame, d, l, output, frameLevel) && frameLevel == 1) audio |= 1u << l;
    if (audio != 0) {
        CToskObject* offsets = root->AddObject("KnownAudioOffsets");
        offsets->AddIntAttribute("AudioOutputOffset", 0);
        offsets->AddIntAttribute("AudioInputOffset", 0);
        offsets->AddTextAttribute("AudioOffsetLevels", FormatLevelLetters(audio));
    }
    CToskObject* known = root->AddObject("KnownDestOutputs");
    // Each pair is looked up again here. The Dst node is made lazily, so a destination with no
    // output on any level gets no node; indices are one-based.
    for (int d = 0; d < count; ++d) {
        CToskObject* dst = nullptr;
        for (int l = 0; l < 8; ++l) {
            if (!FindDestOutput(frame, d, l, output, frameLevel)) continue;
            if (!dst) dst = known->AddIndexedObject("Dst", d + 1);
            CToskObject* node = dst->AddIndexedObject("LevelOutput", l + 1);
            node->AddIntAttribute("OutputNumber", output);
            // The letter names the division's kind from FindDestOutput; the document level is
            // given by the node's index.
            node->AddTextAttribute("OutputLevel", LevelLetter(frameLevel));
        }
    }
    return true;
}

bool CToskRouterIoWriter::WriteSourceInputs(CToskObject* root, const CFrame& frame) const
{
    const int count = static_cast<int>(m_doc.Sources().size());
    int input = 0;
    int frameLevel = 0;
    CToskObject* known = root->AddObject("KnownSourceInputs");
    for (int s = 0; s < count; ++s) {
        CToskObject* src = nullptr;
        for (int l = 0; l < 8; ++l) {
            // As for destinations, a Src node appears only once a level resolves.
            if (!FindSourceInput(frame, s, l, input, frameLevel)) continue;
            if (!src) src = known->AddIndexedObject("Src", s + 1);
            CToskObject* node = src->AddIndexedObject("LevelInput", l + 1);
            node->AddIntAttribute("InputNumber", input);
            node->AddTextAttribute("InputLevel", LevelLetter(frameLevel));
        }
    }
    const int nullSource = frame.m_nullSource;
    // A null source of 0 or less writes nothing. Otherwise each division adds a KnownNullSource
    // naming that source on the division's level, with the source number as its input and the
    // letter of the division's kind.
    if (nullSource > 0) {
        for (int i = 0; i < SplitCount(frame); ++i) {
            const FrameDivision& split = frame.m_divisions[static_cast<size_t>(i)];
            CToskObject* node = root->AddObject("KnownNullSource");
            CToskObject* src = node->AddIndexedObject("Src", nullSource);
            CToskObject* level = src->AddIndexedObject("LevelInput", split.m_level + 1);
            level->AddIntAttribute("InputNumber", nullSource);
            level->AddTextAttribute("InputLevel", LevelLetter(split.m_kind));
        }
    }
    return true;
}

// --- names files ------------------------------------------------------------------------------------------------

bool CLudrinNameWriter::WriteCounts(CToskObject* root) const
{
    // Only this writer checks root; the other name writers use it directly.
    if (!root) return false;
    root->AddIntAttribute("numDestinations", static_cast<int>(m_doc.Destinations().size()));
    root->AddIntAttribute("numSources", static_cast<int>(m_doc.Sources().size()));
    root->AddIntAttribute("numLevels", static_cast<int>(m_doc.Levels().size()));
    return true;
}

bool CLudrinNameWriter::WriteLevels(CToskObject* root, bool displayNames) const
{
    CToskObject* known = root->AddObject("KnownLevels");
    const int count = static_cast<int>(m_doc.Levels().size());
    for (int i = 0; i < count; ++i) {
        // The node is added before the level is fetched, so a level that GetLevel does not return
        // still keeps its one-based slot, without a name.
        CToskObject* node = known->AddIndexedObject("Level", i + 1);
        if (const CLevel* level = m_doc.GetLevel(i))
            node->AddTextAttribute("lN", ChooseName(level->m_name, level->m_lcdLegend, displayNames));
    }
    return true;
}

bool CLudrinNameWriter::WriteDestinations(CToskObject* root, bool displayNames) const
{
    CToskObject* known = root->AddObject("KnownDestinations");
    const int levels = static_cast<int>(m_doc.Levels().size());
    const auto& list = m_doc.Destinations();
    for (size_t i = 0; i < list.size(); ++i) {
        // Created before the null check, so Dst indices stay equal to document positions plus one
        // across empty records.
        CToskObject* node = known->AddIndexedObject("Dst", static_cast<int>(i) + 1);
        if (!list[i]) continue;
        node->AddTextAttribute("dN", ChooseName(list[i]->m_name, list[i]->m_lcdLegend, displayNames));
        // Level letters come from the division outputs: a level counts only where the destination
        // has a nonzero output number.
        node->AddTextAttribute("dLevels", RecordLevels(*list[i], list[i]->m_divisionOutputs, levels));
    }
    return true;
}

bool CLudrinNameWriter::WriteSources(CToskObject* root, bool displayNames) const
{
    CToskObject* known = root->AddObject("KnownSources");
    const int levels = static_cast<int>(m_doc.Levels().size());
    const auto& list = m_doc.Sources();
    for (size_t i = 0; i < list.size(); ++i) {
        CToskObject* node = known->AddIndexedObject("Src", static_cast<int>(i) + 1);
        if (!list[i]) continue;
        node->AddTextAttribute("sN", ChooseName(list[i]->m_name, list[i]->m_lcdLegend, displayNames));
        // Sources test their division inputs the same way.
        node->AddTextAttribute("sLevels", RecordLevels(*list[i], list[i]->m_divisionInputs, levels));
    }
    return true;
}

} // namespace frames

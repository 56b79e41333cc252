/*
 * Implements the router property pages. On OnInitDialog, CLudrinRouter copies a frame's identity
 * and all kRows divisions into local rows, which the window edits or AutoDivide fills.
 * OnKillActive checks the rows and writes the identity, and SaveToFrame writes every row back into
 * the frame's divisions. CHelmorRouter handles identity only, and a new frame spans its whole size
 * in every division. Both take new-frame defaults from the part number's catalogue entry and check
 * the address through CheckRouterPageAddress; two further classes only name their levels.
 */
#include "frames/RouterPages.h"

#include "frames/DeviceCatalogue.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"

#include <algorithm>

using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
void Warn(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

std::string Cut(const std::string& text, size_t length)
{
    // Text at or under the length is returned whole.
    return text.substr(0, std::min(text.size(), length));
}
} // namespace

bool CheckRouterPageAddress(CDaventorDoc* doc, int usesAddress, int& address)
{
    // The check passes when the page uses no address, there is no document, or the address is
    // free. Otherwise it warns, puts the first free address found from 0 into address, and returns
    // false so the page stays open.
    if (!usesAddress || !doc || doc->IsDeviceAddressFree(address)) return true;
    Warn("Hemlin Address already in use please choose another");
    address = doc->FindFreeDeviceAddress(0);
    return false;
}

CLudrinRouter::CLudrinRouter(CDaventorDoc* doc) : CFramePage(doc)
{
    // Row 0 starts as a one-port split, with every range 1 to 1; the other rows are reset with
    // sizes 0.
    RouterSplitRow& first = m_rows[0];
    first.inStart = first.inEnd = first.outStart = first.outEnd = 1;
    first.srcStart = first.srcEnd = first.dstStart = first.dstEnd = 1;
    for (int k = 1; k < kRows; ++k) {
        m_rows[static_cast<size_t>(k)] = RouterSplitRow{};
        m_rows[static_cast<size_t>(k)].inSize = 0;
        m_rows[static_cast<size_t>(k)].outSize = 0;
    }
}

int CLudrinRouter::GetLevelCount() const
{
    return frames::catalogue::ReadInt(m_partNumber, "Levels", 1);
}

std::string CLudrinRouter::GetLevelName(int index) const
{
    static const char kLetters[] = "VABCDEFGHIJKLMNO";
    if (index < 0 || index >= 16) return {};
    // Index 0 is V, then A to O follow, so index 2 gives "B (Lvl-3)".
    return std::string(1, kLetters[index]) + " (Lvl-" + std::to_string(index + 1) + ")";
}

std::string CHelmorPhysicalRouter::GetLevelName(int index) const
{
    static const char* const kNames[] = {"Level V", "Level A", "Level B", "Level C",
                                         "Level D", "Level E", "Level F", "Level G"};
    return index >= 0 && index < 8 ? kNames[index] : std::string();
}

std::string CDaxHarrowRouter::GetLevelName(int index) const
{
    static const char* const kNames[] = {"Video", "Video2", "Video3", "Video4"};
    return index >= 0 && index < 4 ? kNames[index] : std::string();
}

std::vector<std::string> CLudrinRouter::FrameLevelNames() const
{
    std::vector<std::string> names;
    // m_levelCount is set in OnInitDialog from the catalogue.
    for (int i = 0; i < m_levelCount; ++i)
        names.push_back(GetLevelName(i));
    return names;
}

void CLudrinRouter::LoadTypeDefaults()
{
    // A typed name survives, because m_nameEntered blocks the catalogue name; the description and
    // type are always replaced. Missing catalogue counts read as -1.
    if (!m_nameEntered) m_name = Cut(frames::catalogue::ReadText(m_partNumber, "Name", ""), kNameLength);
    m_description = Cut(frames::catalogue::ReadText(m_partNumber, "Description", ""), kDescriptionLength);
    m_typeCode = frames::catalogue::ReadInt(m_partNumber, "Type", -1);
    CFrame& frame = *m_frame;
    frame.m_inputCount = frames::catalogue::ReadInt(m_partNumber, "Inputs", -1);
    frame.m_outputCount = frames::catalogue::ReadInt(m_partNumber, "Outputs", -1);
    // Every division is zeroed first, so none past the first keeps old ranges.
    for (FrameDivision& d : frame.m_divisions) {
        d.m_firstSource = d.m_lastSource = d.m_firstDestination = d.m_lastDestination = 0;
        d.m_level = 0;
        d.m_firstInput = d.m_lastInput = d.m_firstOutput = d.m_lastOutput = 0;
    }
    frame.m_divisionCount = 1;
    FrameDivision& whole = frame.m_divisions[0];
    whole.m_firstSource = 1;
    whole.m_lastSource = frame.m_inputCount;
    whole.m_firstDestination = 1;
    whole.m_lastDestination = frame.m_outputCount;
    whole.m_firstInput = 1;
    whole.m_lastInput = frame.m_inputCount;
    whole.m_firstOutput = 1;
    whole.m_lastOutput = frame.m_outputCount;
}

void CLudrinRouter::OnInitDialog()
{
    if (!m_frame) return;
    // A page without an address uses 0; a frame holding -1 is offered the first free address.
    if (m_usesAddress) {
        m_address = m_frame->m_linkAddress;
        if (m_address == -1 && m_doc) m_address = m_doc->FindFreeDeviceAddress(0);
    } else {
        m_address = 0;
    }
    m_partNumber = m_frame->m_partNumber;
    if (m_newFrame) {
        LoadTypeDefaults();
    } else {
        m_name = Cut(m_frame->m_name, kNameLength);
        m_typeCode = m_frame->m_typeCode;
        m_description = Cut(m_frame->m_description, kDescriptionLength);
        // An existing frame's name counts as entered, so a later type default cannot overwrite it.
        m_nameEntered = 1;
    }
    m_controlLevelNames.clear();
    if (m_doc)
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
            if (const CLevel* level = m_doc->GetLevel(i); level && level->m_enabled)
                m_controlLevelNames.push_back(level->m_name);

    // m_splitIndex is the split count minus one, and a division count of 0 or over kRows is
    // clamped to 1..kRows first.
    m_splitIndex = std::clamp(m_frame->m_divisionCount, 1, kRows) - 1;
    // Every split is loaded, those past the split count too, as every one is written: an unchanged OK gives
    // them back as they were.
    for (int k = 0; k < kRows; ++k) {
        const FrameDivision& d = m_frame->m_divisions[static_cast<size_t>(k)];
        RouterSplitRow& row = m_rows[static_cast<size_t>(k)];
        row.inStart = d.m_firstInput;
        row.inEnd = d.m_lastInput;
        row.outStart = d.m_firstOutput;
        row.outEnd = d.m_lastOutput;
        row.srcStart = d.m_firstSource;
        row.srcEnd = d.m_lastSource;
        row.dstStart = d.m_firstDestination;
        row.dstEnd = d.m_lastDestination;
        row.controlLevel = d.m_level;
        row.frameLevel = d.m_kind;
        // m_label holds one character; a label of 0 or outside 1 to 255 gives an empty name.
        row.name = d.m_label > 0 && d.m_label < 256 ? std::string(1, static_cast<char>(d.m_label)) : std::string();
        // Sizes come from the source and destination ranges, not the input and output ones:
        // sources 5 to 12 give inSize 8.
        row.inSize = row.srcEnd - row.srcStart + 1;
        row.outSize = row.dstEnd - row.dstStart + 1;
    }
    // The counts come from the catalogue, not the frame, and OnKillActive writes them into the
    // frame.
    m_inputs = frames::catalogue::ReadInt(m_partNumber, "Inputs", -1);
    m_outputs = frames::catalogue::ReadInt(m_partNumber, "Outputs", -1);
    m_levelCount = GetLevelCount();
}

void CLudrinRouter::OnNameChanged(const std::string& name)
{
    m_nameEntered = 1;
    m_name = Cut(name, kNameLength);
}

void CLudrinRouter::OnSplitCountChanged(int index)
{
    m_splitIndex = std::clamp(index, 0, kRows - 1);
    // A new count redistributes the rows only in automatic mode; otherwise the rows keep their
    // values.
    if (m_automatic) AutoDivide();
}

void CLudrinRouter::AutoDivide()
{
    // Inputs and outputs are split evenly over n rows, with the last row taking the remainder.
    // With 10 inputs and 3 splits, q is 3 and the rows are 1-3, 4-6 and 7-10. Rows past n get 0 to
    // 0, a size of 1, and every row's numbering restarts at 1.
    const int n = m_splitIndex + 1;
    const int q = m_inputs / n;
    const int r = m_outputs / n;
    for (int k = 0; k < kRows; ++k) {
        RouterSplitRow& row = m_rows[static_cast<size_t>(k)];
        if (k < n) {
            row.inStart = k * q + 1;
            row.inEnd = k == n - 1 ? m_inputs : (k + 1) * q;
            row.outStart = k * r + 1;
            row.outEnd = k == n - 1 ? m_outputs : (k + 1) * r;
        } else {
            row.inStart = row.inEnd = row.outStart = row.outEnd = 0;
        }
        row.inSize = row.inEnd - row.inStart + 1;
        row.outSize = row.outEnd - row.outStart + 1;
        row.srcStart = 1;
        row.dstStart = 1;
        row.srcEnd = row.inSize;
        row.dstEnd = row.outSize;
    }
}

namespace {
void Adjust(int limit, int& start, int& size, int& end, int& ctrlStart, int& ctrlEnd)
{
    // A start and size are clamped into 1..limit, and the start moves back when the range would
    // run past the limit. With limit 32, start 30 and size 8, end 37 becomes 32 and start becomes
    // 25. The control range then gets the same size.
    if (start < 1 || start > limit) start = 1;
    if (size < 1) size = 1;
    if (size > limit) size = limit;
    end = start + size - 1;
    if (end > limit) {
        end = limit;
        start = limit - size + 1;
    }
    if (ctrlStart < 1) ctrlStart = 1;
    ctrlEnd = ctrlStart + size - 1;
}
} // namespace

void CLudrinRouter::AdjustInputSide(int row)
{
    if (row < 0 || row >= kRows) return;
    RouterSplitRow& r = m_rows[static_cast<size_t>(row)];
    Adjust(m_inputs, r.inStart, r.inSize, r.inEnd, r.srcStart, r.srcEnd);
}

void CLudrinRouter::AdjustOutputSide(int row)
{
    if (row < 0 || row >= kRows) return;
    RouterSplitRow& r = m_rows[static_cast<size_t>(row)];
    Adjust(m_outputs, r.outStart, r.outSize, r.outEnd, r.dstStart, r.dstEnd);
}

bool CLudrinRouter::OnKillActive()
{
    if (!m_frame) return true;
    m_name = Cut(m_name, kNameLength);
    m_description = Cut(m_description, kDescriptionLength);
    if (!CheckRouterPageAddress(m_doc, m_usesAddress, m_address)) return false;
    // The identity is written before the split checks, so it is in the frame even when a check
    // below keeps the page open.
    WriteFrameIdentity(*this, *m_frame);

    const int splits = m_splitIndex + 1;
    // Row 0 gets its own message; later rows name their split one-based.
    if (m_rows[0].controlLevel < 0) {
        Warn("Frame needs to be allocated a level\n that controls it");
        return false;
    }
    for (int k = 1; k < splits; ++k)
        if (m_rows[static_cast<size_t>(k)].controlLevel < 0) {
            Warn("Frame split " + std::to_string(k + 1) + " needs to be allocated\n a level that controls it");
            return false;
        }
    for (int k = 0; k < splits; ++k) {
        const RouterSplitRow& r = m_rows[static_cast<size_t>(k)];
        // A span that reaches the count is rejected. With 32 outputs, 1 to 32 passes, but 1 to 33
        // gives 32 >= 32 and fails.
        if (r.outStart < 1 || r.outEnd < 1 || r.outEnd - r.outStart >= m_outputs || r.inEnd - r.inStart >= m_inputs) {
            Warn("The input/output numbers for the frame were invalid,\nplease rectify");
            return false;
        }
    }
    // The catalogue counts replace the frame's counts only once every check has passed.
    m_frame->m_inputCount = m_inputs;
    m_frame->m_outputCount = m_outputs;
    return true;
}

void CLudrinRouter::SaveToFrame()
{
    // Nothing is written without a part number or a frame.
    if (m_partNumber.empty() || !m_frame) return;
    if (m_doc) m_doc->ClaimDeviceAddress(m_address);
    CFrame& f = *m_frame;
    f.m_name = m_name;
    f.m_description = m_description;
    f.m_partNumber = m_partNumber;
    f.m_typeCode = m_typeCode;
    f.m_linkAddress = m_address;
    f.m_secondLinkAddress = -1;
    f.m_inputCount = m_inputs;
    f.m_outputCount = m_outputs;
    f.m_divisionCount = m_splitIndex + 1;
    // All kRows divisions are written, including rows past the split count.
    for (int k = 0; k < kRows; ++k) {
        const RouterSplitRow& r = m_rows[static_cast<size_t>(k)];
        FrameDivision& d = f.m_divisions[static_cast<size_t>(k)];
        d.m_firstSource = r.srcStart;
        d.m_lastSource = r.srcEnd;
        d.m_firstDestination = r.dstStart;
        d.m_lastDestination = r.dstEnd;
        d.m_level = r.controlLevel;
        // The label keeps only the first character of the row name, and 0 when the name is empty.
        d.m_label = r.name.empty() ? 0 : static_cast<signed char>(r.name[0]);
        d.m_firstInput = r.inStart;
        d.m_lastInput = r.inEnd;
        d.m_firstOutput = r.outStart;
        d.m_lastOutput = r.outEnd;
        d.m_kind = r.frameLevel;
    }
}

// --- identity page ------------------------------------------------------------------------------------------

void CHelmorRouter::LoadTypeDefaults()
{
    if (!m_nameEntered) m_name = Cut(frames::catalogue::ReadText(m_partNumber, "Name", ""), CLudrinRouter::kNameLength);
    m_description =
        Cut(frames::catalogue::ReadText(m_partNumber, "Description", ""), CLudrinRouter::kDescriptionLength);
    m_typeCode = frames::catalogue::ReadInt(m_partNumber, "Type", -1);
    CFrame& f = *m_frame;
    f.m_inputCount = frames::catalogue::ReadInt(m_partNumber, "Inputs", -1);
    f.m_outputCount = frames::catalogue::ReadInt(m_partNumber, "Outputs", -1);
    // A missing or non-positive catalogue count becomes 2048.
    if (f.m_inputCount <= 0) f.m_inputCount = 2048;
    if (f.m_outputCount <= 0) f.m_outputCount = 2048;
    // Every division is used; each spans all inputs and outputs and takes control level k.
    f.m_divisionCount = CFrame::kDivisions;
    for (int k = 0; k < CFrame::kDivisions; ++k) {
        FrameDivision& d = f.m_divisions[static_cast<size_t>(k)];
        d.m_firstSource = d.m_firstInput = 1;
        d.m_lastSource = d.m_lastInput = f.m_inputCount;
        d.m_firstDestination = d.m_firstOutput = 1;
        d.m_lastDestination = d.m_lastOutput = f.m_outputCount;
        d.m_level = k;
    }
}

void CHelmorRouter::OnInitDialog()
{
    if (!m_frame) return;
    // Unlike CLudrinRouter, a page without an address leaves m_address as it was.
    if (m_usesAddress) {
        m_address = m_frame->m_linkAddress;
        if (m_address == -1 && m_doc) m_address = m_doc->FindFreeDeviceAddress(0);
    }
    m_partNumber = m_frame->m_partNumber;
    if (m_newFrame) {
        LoadTypeDefaults();
    } else {
        m_name = Cut(m_frame->m_name, CLudrinRouter::kNameLength);
        m_typeCode = m_frame->m_typeCode;
        m_description = Cut(m_frame->m_description, CLudrinRouter::kDescriptionLength);
        m_nameEntered = 1;
    }
}

void CHelmorRouter::OnNameChanged(const std::string& name)
{
    m_nameEntered = 1;
    m_name = Cut(name, CLudrinRouter::kNameLength);
}

bool CHelmorRouter::OnKillActive()
{
    if (!m_frame) return true;
    if (!CheckRouterPageAddress(m_doc, m_usesAddress, m_address)) return false;
    WriteFrameIdentity(*this, *m_frame);
    return true;
}

void CHelmorRouter::SaveToFrame()
{
    if (m_partNumber.empty() || !m_frame) return;
    if (m_doc) m_doc->ClaimDeviceAddress(m_address);
    // The identity is written again here with the address, so SaveToFrame stores it whether or not
    // OnKillActive ran.
    WriteFrameIdentity(*this, *m_frame);
    m_frame->m_linkAddress = m_address;
    m_frame->m_secondLinkAddress = -1;
}

} // namespace frames

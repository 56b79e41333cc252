/*
 * Two main property pages for editing a frame, the legacy CNewFrame and the advanced CAFramDlg,
 * built on the shared CFrameMainPage steps. OnInitDialog loads addresses and level names through
 * OpenCommon. A new frame then takes type defaults from the catalogue (identity, frame words, ADDA
 * list, part ranges), and an existing one copies its divisions into m_parts. The edit handlers
 * keep m_parts, m_splitIndex (the part count minus one) and m_inputs/m_outputs in step.
 * OnKillActive refuses to leave the page while addresses, part levels or ranges are bad.
 * SaveToFrame claims the addresses and writes every part back into the frame's divisions.
 */
#include "frames/FrameMainPages.h"

#include "frames/DeviceCatalogue.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/FrameTypes.h"
#include "model/RoutingRecords.h"

#include <algorithm>
#include <cstdio>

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
    // Returns at most length characters; shorter text comes back unchanged.
    return text.substr(0, std::min(text.size(), length));
}

// Part k of n (0-based) of the numbers 1 to total, the last part taking the remainder.
void DefaultRange(int k, int n, int total, int& from, int& to)
{
    // Worked example: total 10 in n 3 parts gives step 3, so part 0 is 1–3, part 1 is 4–6 and part
    // 2 (the last) is 7–10. An n of 0 uses the whole total as the step.
    const int step = n > 0 ? total / n : total;
    from = k * step + 1;
    to = k == n - 1 ? total : (k + 1) * step;
}

std::string LetterOf(int label)
{
    // Labels 1 to 255 become a one-character string; 0, negatives and larger values give an empty
    // letter.
    return label > 0 && label < 256 ? std::string(1, static_cast<char>(label)) : std::string();
}

int LabelOf(const std::string& letter)
{
    // An empty letter stores label 0, the value LetterOf turns back into an empty string.
    return letter.empty() ? 0 : static_cast<signed char>(letter[0]);
}

// Entry i is the text for i+1 levels. LevelCountEntries offers the first min(split index, 4) + 1
// of them.
const char* const kLevelCountTexts[5] = {"One level", "Two levels", "Three levels", "Four levels", "Five levels"};
} // namespace

// --- shared -------------------------------------------------------------------------------------------------

void CFrameMainPage::OnNameChanged(const std::string& name)
{
    // Locking the name keeps a typed name when a later type change rereads the catalogue identity.
    m_nameLocked = 1;
    m_name = Cut(name, kNameLength);
}

bool CFrameMainPage::OnChangeFrame()
{
    // With no chooser or a cancelled choice, the part number and everything read from it stay as
    // they were.
    if (!m_runChooser) return false;
    CFrameList chooser;
    chooser.m_selectedPartNumber = m_partNumber;
    if (!m_runChooser(chooser)) return false;
    m_partNumber = chooser.m_selectedPartNumber;
    // A new type reloads all type defaults, so sizes, ranges and kinds edited on the page are
    // replaced.
    LoadTypeDefaults();
    return true;
}

int CFrameMainPage::FindFreeBeside(int held) const
{
    // Claiming the held address for the search makes the free address returned differ from it;
    // without a document no address is offered (-1).
    if (!m_doc) return -1;
    // Only an address this page claimed for the moment is released again; another device's claim stays.
    const bool claimed = m_doc->ClaimDeviceAddress(held) != 0;
    const int free = m_doc->FindFreeDeviceAddress(0);
    if (claimed) m_doc->ReleaseDeviceAddress(held);
    return free;
}

void CFrameMainPage::OpenCommon()
{
    // Only enabled levels are listed, in level order, so the list is shorter than kLevelCount when
    // some are off.
    m_levelNames.clear();
    if (m_doc)
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
            if (const CLevel* level = m_doc->GetLevel(i); level && level->m_enabled)
                m_levelNames.push_back(level->m_name);
    m_address = m_frame->m_linkAddress;
    // A frame without an address (-1) is offered the first free one.
    if (m_address == -1 && m_doc) m_address = m_doc->FindFreeDeviceAddress(0);
    // A single-address frame still gets a proposed second address beside the first, without
    // changing the address count. A stored second address makes the page a two-address one.
    if (m_frame->m_secondLinkAddress == -1) {
        m_secondAddress = FindFreeBeside(m_address);
    } else {
        m_secondAddress = m_frame->m_secondLinkAddress;
        m_addressCount = 2;
    }
    m_partNumber = m_frame->m_partNumber;
}

void CFrameMainPage::ReadCatalogueIdentity()
{
    // A locked name is kept. Description, address count, sizes and type are always replaced, with
    // -1 (or 1 for the address count) when the catalogue lacks the key.
    if (!m_nameLocked) m_name = Cut(frames::catalogue::ReadText(m_partNumber, "Name", ""), kNameLength);
    m_description = frames::catalogue::ReadText(m_partNumber, "Description", "");
    m_addressCount = frames::catalogue::ReadInt(m_partNumber, "Address", 1);
    m_inputs = frames::catalogue::ReadInt(m_partNumber, "Inputs", -1);
    m_outputs = frames::catalogue::ReadInt(m_partNumber, "Outputs", -1);
    m_typeCode = frames::catalogue::ReadInt(m_partNumber, "Type", -1);
}

void CFrameMainPage::ApplyFrameWordDefaults()
{
    if (!m_frame) return;
    // The frame settings hold two option words (entries 2 and 3) and the eight level words (entries 4 to 11).
    auto& words = m_frame->m_frameSettings;
    // These types clear all eight level words. An advanced DA type then sets both option words to
    // 255 and every level word to 85. The indexing needs at least four words.
    if (m_typeCode == frame_type::kVideoTwoBoard || m_typeCode == frame_type::kLocalPanelFirst ||
        frame_type::HasPortTypes(m_typeCode))
        for (size_t i = 4; i < words.size(); ++i)
            words[i] = 0;
    if (frame_type::IsAdvancedDa(m_typeCode)) {
        words[2] = words[3] = 255;
        for (size_t i = 4; i < words.size(); ++i)
            words[i] = 85;
    }
}

void CFrameMainPage::ApplyAddaDefaults()
{
    if (!m_frame) return;
    auto& list = m_frame->m_audioExceptions;
    // A Kestrin converter gets a fixed list of twelve type/value pairs, replacing what was there.
    // Velto gets kinds 0 to 22 named "Defaults", with the values set below and the default value
    // for the rest. Other types keep their list.
    if (frame_type::IsKestrinConverter(m_typeCode)) {
        static const int kPairs[12][2] = {{0, 0},  {1, 0},  {2, 0},  {3, 2},  {4, 2},  {5, 2},
                                          {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}};
        list.clear();
        for (const auto& p : kPairs) {
            CAddaConfig entry;
            entry.m_type = p[0];
            entry.m_value = p[1];
            list.push_back(entry);
        }
    } else if (m_typeCode == frame_type::kVelto) {
        list.clear();
        for (int kind = 0; kind <= 22; ++kind) {
            CAddaConfig entry;
            entry.m_type = kind;
            entry.m_name = "Defaults";
            if (kind == 6) entry.m_value = 1;
            if (kind == 7 || kind == 8 || kind == 10 || kind == 11) entry.m_value = 1024;
            if (kind == 9) entry.m_value = 10;
            if (kind == 12 || kind == 13) entry.m_value = 350;
            list.push_back(entry);
        }
    }
}

bool CFrameMainPage::CheckAddress()
{
    if (!m_doc) return true;
    // The duplicate check comes first for a two-address frame. On any clash a fresh address is
    // proposed and false keeps the user on the page.
    if (m_addressCount == 2 && m_address == m_secondAddress) {
        Warn("Hemlin Address is same as second Hemlin Address\nPlease change to different values");
        m_address = FindFreeBeside(m_secondAddress);
        return false;
    }
    if (!m_doc->IsDeviceAddressFree(m_address)) {
        Warn("Hemlin Address already in use please choose another");
        m_address = m_doc->FindFreeDeviceAddress(0);
        return false;
    }
    return true;
}

bool CFrameMainPage::CheckSecondAddress()
{
    // Single-address frames skip this check entirely. On a clash a new second address is proposed
    // beside the first.
    if (!m_doc || m_addressCount != 2) return true;
    if (m_address == m_secondAddress)
        Warn("Hemlin Address 2 is same as first Hemlin Address\nPlease change to different values");
    else if (!m_doc->IsDeviceAddressFree(m_secondAddress))
        Warn("Hemlin Address 2 already in use please choose another");
    else
        return true;
    m_secondAddress = FindFreeBeside(m_address);
    return false;
}

bool CFrameMainPage::CheckPartLevels(const std::function<int(int)>& levelOf, int last, bool rangesValid)
{
    // levelOf(k) gives part k's level, with -1 meaning none. Part 1 always needs one; the others
    // only up to index last. For example, last 2 checks parts 1 to 3 (splits 2 and 3).
    if (levelOf(0) == -1) {
        Warn("Frame needs to be allocated a level\n that controls it");
        return false;
    }
    for (int k = 2; k <= kParts; ++k)
        if (last >= k - 1 && levelOf(k - 1) == -1) {
            Warn("Frame split " + std::to_string(k) + " needs to be allocated\n a level that controls it");
            return false;
        }
    // The range result is computed by the caller before this call, but it is reported only after
    // the level checks pass.
    if (!rangesValid) {
        Warn("The input/output numbers for the frame were invalid,\nplease rectify");
        return false;
    }
    return true;
}

void CFrameMainPage::CommitIdentity()
{
    if (m_doc) {
        // The addresses are claimed only here, at save time; the checks above only test them.
        m_doc->ClaimDeviceAddress(m_address);
        if (m_addressCount == 2) m_doc->ClaimDeviceAddress(m_secondAddress);
    }
    CFrame& f = *m_frame;
    WriteFrameIdentity(*this, f);
    f.m_inputCount = m_inputs;
    f.m_outputCount = m_outputs;
    f.m_linkAddress = m_address;
    // A single-address frame stores -1 as its second address. The division count is the part
    // count, split index plus one.
    f.m_secondLinkAddress = m_addressCount == 2 ? m_secondAddress : -1;
    f.m_divisionCount = m_splitIndex + 1;
}

// --- legacy page --------------------------------------------------------------------------------------------

CNewFrame::CNewFrame(CDaventorDoc* doc) : CFrameMainPage(doc)
{
    Part& first = m_parts[0];
    // Part 1 starts as input 1 to 1 and output 1 to 1 until the type defaults or a frame replace
    // it.
    first.inFrom = first.inTo = first.outFrom = first.outTo = 1;
}

std::vector<std::string> CNewFrame::LevelCountEntries() const
{
    // A split index of 0 offers only "One level"; from 4 upwards all five texts are offered.
    const int entries = std::min(m_splitIndex, 4) + 1;
    return std::vector<std::string>(kLevelCountTexts, kLevelCountTexts + entries);
}

void CNewFrame::OnInitDialog()
{
    if (!m_frame) return;
    OpenCommon();
    if (m_newFrame) {
        LoadTypeDefaults();
        return;
    }
    m_name = Cut(m_frame->m_name, kNameLength);
    m_description = m_frame->m_description;
    m_nameLocked = 1;
    m_typeCode = m_frame->m_typeCode;
    // The stored division count is clamped to 1..kParts, so the split index is 0..kParts-1.
    m_splitIndex = std::clamp(m_frame->m_divisionCount, 1, kParts) - 1;

    const auto& d = m_frame->m_divisions;
    int last = m_splitIndex;
    // Trailing parts that share part 1's level are not counted. Levels {3,3,5,3} with four
    // divisions give last 3, then 2 (part 3 has 5, not 3), so the level count is 2.
    while (last > 0 && d[static_cast<size_t>(last)].m_level == d[0].m_level)
        --last;
    m_levelCount = std::min(last, 4);

    // Every part is loaded, those past the part count too, so that an unchanged OK gives them back as they were.
    for (int k = 0; k < kParts; ++k) {
        const FrameDivision& div = d[static_cast<size_t>(k)];
        Part& p = m_parts[static_cast<size_t>(k)];
        p.inFrom = div.m_firstSource;
        p.inTo = div.m_lastSource;
        p.outFrom = div.m_firstDestination;
        p.outTo = div.m_lastDestination;
        p.level = div.m_level;
        p.letter = LetterOf(div.m_label);
    }
    // The sizes come from the catalogue, not from the counts stored in the frame.
    m_inputs = frames::catalogue::ReadInt(m_partNumber, "Inputs", -1);
    m_outputs = frames::catalogue::ReadInt(m_partNumber, "Outputs", -1);
    UpdateSplitRows();
}

void CNewFrame::LoadTypeDefaults()
{
    ReadCatalogueIdentity();
    ApplyFrameWordDefaults();
    ApplyAddaDefaults();
    RecomputeSplits();
}

void CNewFrame::UpdateSplitRows()
{
    // Keeps the level count no larger than the split index and within 0..4.
    if (m_levelCount > m_splitIndex) m_levelCount = m_splitIndex;
    m_levelCount = std::clamp(m_levelCount, 0, 4);
}

void CNewFrame::OnSplitCountChanged(int index)
{
    m_splitIndex = std::clamp(index, 0, kParts - 1);
    RecomputeSplits();
    UpdateSplitRows();
}

void CNewFrame::OnLevelCountChanged(int index)
{
    // The level count can never exceed the split index or 4.
    m_levelCount = std::clamp(index, 0, std::min(m_splitIndex, 4));
}

void CNewFrame::RecomputeSplits()
{
    const int n = m_splitIndex + 1;
    auto divide = [&](int first, int count, int inputs, int outputs, int inOffset, int outOffset) {
        for (int k = 0; k < count; ++k) {
            Part& p = m_parts[static_cast<size_t>(first + k)];
            DefaultRange(k, count, inputs, p.inFrom, p.inTo);
            DefaultRange(k, count, outputs, p.outFrom, p.outTo);
            p.inFrom += inOffset;
            p.inTo += inOffset;
            p.outFrom += outOffset;
            p.outTo += outOffset;
        }
    };
    // Ordinary types share the frame's numbers evenly over the parts in use.
    if (!frame_type::IsOffsetTwoBank(m_typeCode)) {
        divide(0, n, m_inputs, m_outputs, 0, 0);
        return;
    }
    // Two banks on the same frame: the second bank's numbers are offset.
    m_inputs = frames::catalogue::ReadInt(m_partNumber, "Inputs", -1);
    m_outputs = frames::catalogue::ReadInt(m_partNumber, "Outputs", -1);
    const int d = m_typeCode == frame_type::kAudioTwoBank ? 16 : 64;
    const int inOffset = m_typeCode == frame_type::kAudioTwoBank ? d : 0;
    if (n == 1) {
        divide(0, 1, m_inputs, m_outputs, 0, 0);
        return;
    }
    // With up to three parts, the last part takes the whole second bank. With four or five parts,
    // the last two halve it.
    const int firstBank = n <= 3 ? n - 1 : n - 2;
    divide(0, firstBank, m_inputs, m_outputs, 0, 0);
    if (n <= 3) {
        divide(firstBank, 1, m_inputs, m_outputs, inOffset, d);
        return;
    }
    // Worked example: an audio two-bank type with 16 inputs and outputs and four parts. Parts 1
    // and 2 get 1–8 and 9–16, part 3 gets 17–24 for both inputs and outputs, and part 4 gets
    // 25–32.
    const int g = m_inputs / 2;
    const int h = m_outputs / 2;
    Part& a = m_parts[static_cast<size_t>(firstBank)];
    Part& b = m_parts[static_cast<size_t>(firstBank + 1)];
    a.inFrom = inOffset + 1;
    a.inTo = inOffset + g;
    a.outFrom = d + 1;
    a.outTo = d + h;
    b.inFrom = inOffset + g + 1;
    b.inTo = inOffset + m_inputs;
    b.outFrom = d + h + 1;
    b.outTo = d + m_outputs;
}

bool CNewFrame::ValidateRanges() const
{
    // Only the parts in use are checked; the rest keep whatever they hold.
    for (int k = 0; k <= m_splitIndex; ++k) {
        const Part& p = m_parts[static_cast<size_t>(k)];
        if (!PartFits(p.outFrom, p.outTo, p.inFrom, p.inTo)) return false;
    }
    return true;
}

bool CNewFrame::OnKillActive()
{
    if (!m_frame) return true;
    m_name = Cut(m_name, kNameLength);
    // The address checks stop at the first failure, so only one warning shows. The legacy page
    // asks for levels up to its level count, not its split index.
    if (!CheckAddress() || !CheckSecondAddress()) return false;
    return CheckPartLevels([this](int k) { return m_parts[static_cast<size_t>(k)].level; }, m_levelCount,
                           ValidateRanges());
}

void CNewFrame::SaveToFrame()
{
    // Without a part number nothing is claimed or written.
    if (m_partNumber.empty() || !m_frame) return;
    CommitIdentity();
    CFrame& f = *m_frame;
    // Every part is written, not just those in use. The input and output numbers start out equal
    // to the source and destination numbers.
    for (int k = 0; k < kParts; ++k) {
        const Part& p = m_parts[static_cast<size_t>(k)];
        FrameDivision& d = f.m_divisions[static_cast<size_t>(k)];
        d.m_firstSource = d.m_firstInput = p.inFrom;
        d.m_lastSource = d.m_lastInput = p.inTo;
        d.m_firstDestination = d.m_firstOutput = p.outFrom;
        d.m_lastDestination = d.m_lastOutput = p.outTo;
        d.m_label = LabelOf(p.letter);
        // Parts without a level list of their own follow part 1's level.
        d.m_level = k == 0 || m_levelCount < k ? m_parts[0].level : p.level;
    }
    // Input or output numbers past the frame's size are renumbered from 1 with the same width.
    // With 16 inputs, sources 17–24 become inputs 1–8. CommitIdentity has already stored the
    // current sizes.
    for (FrameDivision& d : f.m_divisions) {
        if (d.m_lastInput > f.m_inputCount) {
            d.m_firstInput = 1;
            d.m_lastInput = d.m_lastSource - d.m_firstSource + 1;
        }
        if (d.m_lastOutput > f.m_outputCount) {
            d.m_firstOutput = 1;
            d.m_lastOutput = d.m_lastDestination - d.m_firstDestination + 1;
        }
    }
}

// --- advanced page ------------------------------------------------------------------------------------------

CAFramDlg::CAFramDlg(CDaventorDoc* doc) : CFrameMainPage(doc)
{
    Part& first = m_parts[0];
    // Part 1 starts with every range at 1 to 1 and width 1.
    first.inMin = first.inMax = first.outMin = first.outMax = 1;
    first.srcMin = first.srcMax = first.dstMin = first.dstMax = 1;
    first.inSize = first.outSize = 1;
    // Every part gets the generic kind names until the catalogue's level-kind count replaces them.
    for (auto& names : m_kindNames)
        names = {"VIDEO", "AUDIO1", "AUDIO2", "X-OVER", "ALL"};
}

void CAFramDlg::OnInitDialog()
{
    if (!m_frame) return;
    OpenCommon();
    if (m_newFrame) {
        LoadTypeDefaults();
        return;
    }
    m_name = Cut(m_frame->m_name, kNameLength);
    m_description = Cut(m_frame->m_description, kDescriptionLength);
    m_nameLocked = 1;
    m_typeCode = m_frame->m_typeCode;
    m_splitIndex = std::clamp(m_frame->m_divisionCount, 1, kParts) - 1;
    m_nullSource = m_frame->m_nullSource;
    // The box is ticked only for a physical router with a positive NULL source number.
    m_nullSourceBox = m_typeCode == frame_type::kPhysicalRouter && m_nullSource > 0 ? 1 : 0;
    // Every part is loaded, those past the part count too: the page shows only the parts in use, and an unchanged
    // OK must give the others back as they were.
    for (int k = 0; k < kParts; ++k) {
        const FrameDivision& d = m_frame->m_divisions[static_cast<size_t>(k)];
        Part& p = m_parts[static_cast<size_t>(k)];
        p.inMin = d.m_firstInput;
        p.inMax = d.m_lastInput;
        p.outMin = d.m_firstOutput;
        p.outMax = d.m_lastOutput;
        p.srcMin = d.m_firstSource;
        p.srcMax = d.m_lastSource;
        p.dstMin = d.m_firstDestination;
        p.dstMax = d.m_lastDestination;
        // The widths come from the source and destination spans, not from the input and output
        // spans.
        p.inSize = p.srcMax - p.srcMin + 1;
        p.outSize = p.dstMax - p.dstMin + 1;
        p.upIn = d.m_upstreamInputs;
        // Upstream inputs on a part in use mark it downstream and switch cascading on. Unused
        // parts keep their counts but not the flag.
        if (p.upIn != 0 && k <= m_splitIndex) {
            p.downstream = 1;
            m_cascade = 1;
        }
        p.upOut = d.m_upstreamOutputs;
        p.kind = d.m_kind;
        p.level = d.m_level;
        p.letter = LetterOf(d.m_label);
    }
    // The frame's own size: the catalogue's is the whole frame, which the type defaults halve for the types that
    // split it into two banks. A frame that holds no size takes the catalogue's.
    m_inputs =
        m_frame->m_inputCount > 0 ? m_frame->m_inputCount : frames::catalogue::ReadInt(m_partNumber, "Inputs", -1);
    m_outputs =
        m_frame->m_outputCount > 0 ? m_frame->m_outputCount : frames::catalogue::ReadInt(m_partNumber, "Outputs", -1);
    // The number of level kinds comes from the catalogue even for an existing frame.
    m_levelKinds = frames::catalogue::ReadInt(m_partNumber, "Levels", 0);
    FillLevelKindCombos();
    // Clears the downstream flags when no part in use turned cascading on.
    OnCascadeFrame();
}

void CAFramDlg::FillLevelKindCombos()
{
    // With no level kinds, the generic names set at construction stay.
    if (m_levelKinds == 0) return;
    for (auto& names : m_kindNames)
        names.clear();
    auto fill = [&](int parts, const std::vector<std::string>& names) {
        for (int k = 0; k < parts; ++k)
            m_kindNames[static_cast<size_t>(k)] = names;
    };
    const int t = m_typeCode;
    // Sixteen kinds give every part the letters V, A to O, numbered levels 1 to 16. The other
    // branches fill only the first five or six parts and leave the rest with empty lists.
    if (m_levelKinds == 16) {
        static const char kLetters[] = "VABCDEFGHIJKLMNO";
        std::vector<std::string> names;
        for (int i = 0; i < 16; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%c (Lvl-%d)", kLetters[i], i + 1);
            names.emplace_back(text);
        }
        fill(kParts, names);
    } else if (frame_type::HasAudioBankLevels(t)) {
        std::vector<std::string> names = {"ALL", "AUDIO1", "AUDIO2"};
        // X-OVER is offered only to types with a crossover level and more than two kinds.
        if (frame_type::HasCrossoverLevel(t) && m_levelKinds > 2) names.emplace_back("X-OVER");
        fill(5, names);
    } else if (frame_type::IsVideoAudioBanks(t)) {
        fill(5, {"ALL", "VIDEO", "AUDIO1", "AUDIO2"});
    } else if (t == frame_type::kKestrinAdda || t == frame_type::kAdvancedDa) {
        fill(5, {"AUDIO", "SHUFFLE"});
    } else if (t == frame_type::kKestrinMono) {
        fill(5, {"AUDIO"});
    } else if (t == frame_type::kVelto) {
        fill(6, {"ALL", "VIDEO", "AUD-ST", "AUD-L", "AUD-R", "SHUFFLE", "MONO"});
    } else if (t == frame_type::kKry || t == frame_type::kOmbController) {
        fill(kParts, {"VIDEO", "REDUNDANT"});
    }
}

void CAFramDlg::LoadTypeDefaults()
{
    ReadCatalogueIdentity();
    m_description = Cut(m_description, kDescriptionLength);
    m_levelKinds = frames::catalogue::ReadInt(m_partNumber, "Levels", 0);
    ApplyFrameWordDefaults();
    if (m_levelKinds != 0) {
        FillLevelKindCombos();
        // Velto and Kry start every part on kind 0 and other typed frames on kind 1. Types without
        // level kinds use 0.
        const int kind = m_typeCode == frame_type::kVelto || m_typeCode == frame_type::kKry ? 0 : 1;
        for (Part& p : m_parts)
            p.kind = kind;
    } else {
        for (Part& p : m_parts)
            p.kind = 0;
    }
    // Halved types use half the catalogue's size, for example 64 becomes 32.
    if (frame_type::IsAudioHalved(m_typeCode)) {
        m_inputs /= 2;
        m_outputs /= 2;
    }
    // In automatic mode these types take two parts, the second controlled by the level after part
    // 1's.
    if (frame_type::HasSecondControlLevel(m_typeCode) && m_automatic) {
        m_parts[1].level = m_parts[0].level + 1;
        m_splitIndex = 1;
    }
    ApplyAddaDefaults();
    RecomputeSplits();
    const CLevel* second = m_doc ? m_doc->GetLevel(1) : nullptr;
    // This runs after RecomputeSplits, so its layout wins. Part 1 covers the whole frame on level
    // 0, kind 0. Part 2 takes six inputs and all outputs on level 1, kind 1.
    if (m_typeCode == frame_type::kKry && second && second->m_enabled) {
        m_splitIndex = 1;
        Part& a = m_parts[0];
        a.inMin = 1, a.inMax = m_inputs, a.outMin = 1, a.outMax = m_outputs;
        a.inSize = m_inputs, a.outSize = m_outputs;
        a.srcMin = 1, a.srcMax = m_inputs, a.dstMin = 1, a.dstMax = m_outputs;
        a.level = 0, a.kind = 0;
        Part& b = m_parts[1];
        b.inMin = 1, b.inMax = 6, b.outMin = 1, b.outMax = m_outputs;
        b.inSize = 6, b.outSize = m_outputs;
        b.srcMin = 1, b.srcMax = 6, b.dstMin = 1, b.dstMax = m_outputs;
        b.level = 1, b.kind = 1;
    }
}

void CAFramDlg::OnSplitCountChanged(int index)
{
    // The index is clamped to 0..kParts-1 before the ranges are redone.
    m_splitIndex = std::clamp(index, 0, kParts - 1);
    RecomputeSplits();
}

void CAFramDlg::RecomputeSplits()
{
    // Outside automatic mode, changing the split count keeps the typed ranges.
    if (!m_automatic) return;
    const int n = m_splitIndex + 1;
    auto set = [&](int part, int k, int count, int kind) {
        Part& p = m_parts[static_cast<size_t>(part)];
        DefaultRange(k, count, m_inputs, p.inMin, p.inMax);
        DefaultRange(k, count, m_outputs, p.outMin, p.outMax);
        p.kind = kind;
    };
    // Both banks reuse the numbers 1..inputs, split by kind. With 12 inputs and five parts, parts
    // 1–3 (kind 1) get 1–4, 5–8 and 9–12, and parts 4–5 (kind 2) get 1–6 and 7–12.
    if (frame_type::IsSameNumberTwoBank(m_typeCode)) {
        if (n == 1) {
            set(0, 0, 1, 0);
        } else if (n == 2) {
            set(0, 0, 1, 1);
            set(1, 0, 1, 2);
        } else if (n == 3) {
            set(0, 0, 2, 1);
            set(1, 1, 2, 1);
            set(2, 0, 1, 2);
        } else if (n == 4) {
            set(0, 0, 2, 1);
            set(1, 1, 2, 1);
            set(2, 0, 2, 2);
            set(3, 1, 2, 2);
        } else {
            set(0, 0, 3, 1);
            set(1, 1, 3, 1);
            set(2, 2, 3, 1);
            set(3, 0, 2, 2);
            set(4, 1, 2, 2);
        }
    } else if (frame_type::IsVideoAudioBanks(m_typeCode)) {
        set(0, 0, 1, m_splitIndex > 0 ? 1 : 0);
        set(1, 0, 1, 2);
        set(2, 0, 1, 3);
    } else {
        for (int k = 0; k < kParts; ++k) {
            Part& p = m_parts[static_cast<size_t>(k)];
            if (k < n) {
                DefaultRange(k, n, m_inputs, p.inMin, p.inMax);
                DefaultRange(k, n, m_outputs, p.outMin, p.outMax);
            } else {
                // Unused parts are zeroed, which the loop below turns into width 1 and sources and
                // destinations of 1 to 1.
                p.inMin = p.inMax = p.outMin = p.outMax = 0;
            }
        }
    }
    // Every part's sources and destinations are renumbered from 1, matching its range width.
    for (Part& p : m_parts) {
        p.inSize = p.inMax - p.inMin + 1;
        p.outSize = p.outMax - p.outMin + 1;
        p.srcMin = 1;
        p.srcMax = p.inSize;
        p.dstMin = 1;
        p.dstMax = p.outSize;
    }
}

void CAFramDlg::OnInputKillFocus(int part)
{
    if (part < 0 || part >= kParts) return;
    Part& p = m_parts[static_cast<size_t>(part)];
    const int inputs = m_inputs;
    // Worked example: 32 inputs, start 30, width 8, not downstream. The end becomes 37, over 32,
    // so the end is set to 32 and the start to 25. The source end is then the source start plus 7.
    if (p.inMin <= 0 || p.inMin > inputs) p.inMin = 1;
    if (p.inSize <= 0) p.inSize = 1;
    if (p.downstream) {
        if (p.upIn == 0) {
            p.inMax = inputs;
        } else {
            // A downstream part scales its width by upstream outputs over inputs, dividing first.
            // Width 16, upIn 4 and upOut 2 give 8, so the end is start + 7; a result of 0 runs to
            // the frame's last input.
            const int m = p.inSize / p.upIn * p.upOut;
            p.inMax = m > 0 ? m + p.inMin - 1 : inputs;
        }
    } else {
        p.inSize = std::min(p.inSize, inputs);
        p.inMax = p.inSize + p.inMin - 1;
    }
    if (p.inMax > inputs) {
        p.inMax = inputs;
        p.inMin = inputs < p.inSize ? 1 : inputs - p.inSize + 1;
    }
    if (p.srcMin <= 0) p.srcMin = 1;
    p.srcMax = p.srcMin + p.inSize - 1;
}

void CAFramDlg::OnOutputKillFocus(int part)
{
    if (part < 0 || part >= kParts) return;
    Part& p = m_parts[static_cast<size_t>(part)];
    const int outputs = m_outputs;
    if (p.outMin <= 0 || p.outMin > outputs) p.outMin = 1;
    if (p.outSize <= 0) p.outSize = 1;
    // The width is capped at the frame's outputs, so the start moved back below stays at 1 or
    // more.
    p.outSize = std::min(p.outSize, outputs);
    p.outMax = p.outSize + p.outMin - 1;
    if (p.outMax > outputs) {
        p.outMax = outputs;
        p.outMin = outputs - p.outSize + 1;
    }
    if (p.dstMin <= 0) p.dstMin = 1;
    // A downstream part's upstream output count follows its output width.
    if (p.downstream) p.upOut = p.outSize;
    p.dstMax = p.dstMin + p.outSize - 1;
}

void CAFramDlg::OnDownstream(int part)
{
    if (part < 0 || part >= kParts) return;
    Part& p = m_parts[static_cast<size_t>(part)];
    if (!p.downstream) {
        // Clearing the flag zeroes both upstream counts.
        p.upIn = p.upOut = 0;
        return;
    }
    p.upOut = p.outSize;
    if (m_automatic && m_inputs < p.inSize) {
        // A divisor of 0 (a part wider than the frame's inputs per output, or no outputs) proposes nothing.
        const int divisor = part == 0 ? (p.outSize != 0 ? m_inputs / p.outSize : 0) : p.outSize;
        if (divisor != 0) p.upIn = p.inSize / divisor;
    }
}

void CAFramDlg::OnCascadeFrame()
{
    // Turning cascading off clears every part's flag; turning it on sets none.
    if (!m_cascade)
        for (Part& p : m_parts)
            p.downstream = 0;
}

void CAFramDlg::OnNullSource()
{
    // The number is kept whatever the box says; a value of 0 or less means no NULL source.
}

bool CAFramDlg::ValidateRanges() const
{
    // Only the parts in use are checked.
    for (int k = 0; k <= m_splitIndex; ++k) {
        const Part& p = m_parts[static_cast<size_t>(k)];
        if (!PartFits(p.outMin, p.outMax, p.inMin, p.inMax)) return false;
    }
    return true;
}

bool CAFramDlg::OnKillActive()
{
    if (!m_frame) return true;
    m_name = Cut(m_name, kNameLength);
    m_description = Cut(m_description, kDescriptionLength);
    if (!CheckAddress() || !CheckSecondAddress()) return false;
    // This page asks for levels on every part up to the split index.
    if (!CheckPartLevels([this](int k) { return m_parts[static_cast<size_t>(k)].level; }, m_splitIndex,
                         ValidateRanges()))
        return false;
    // The name, description and sizes reach the frame as soon as the page is left. The addresses
    // and parts wait for SaveToFrame.
    WriteFrameIdentity(*this, *m_frame);
    m_frame->m_inputCount = m_inputs;
    m_frame->m_outputCount = m_outputs;
    return true;
}

void CAFramDlg::SaveToFrame()
{
    if (m_partNumber.empty() || !m_frame) return;
    CommitIdentity();
    // Kestrin mono frames store kind 0 on every part, whatever the page shows.
    if (m_typeCode == frame_type::kKestrinMono)
        for (Part& p : m_parts)
            p.kind = 0;
    CFrame& f = *m_frame;
    // The NULL source number is stored whether or not its box is ticked.
    f.m_nullSource = m_nullSource;
    for (int k = 0; k < kParts; ++k) {
        const Part& p = m_parts[static_cast<size_t>(k)];
        FrameDivision& d = f.m_divisions[static_cast<size_t>(k)];
        d.m_firstInput = p.inMin;
        d.m_lastInput = p.inMax;
        d.m_firstOutput = p.outMin;
        d.m_lastOutput = p.outMax;
        d.m_firstSource = p.srcMin;
        d.m_lastSource = p.srcMax;
        d.m_firstDestination = p.dstMin;
        d.m_lastDestination = p.dstMax;
        d.m_upstreamInputs = p.upIn;
        d.m_upstreamOutputs = p.upOut;
        d.m_kind = p.kind;
        d.m_level = p.level;
        d.m_label = LabelOf(p.letter);
    }
}

} // namespace frames

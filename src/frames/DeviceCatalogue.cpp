#include "frames/DeviceCatalogue.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/FrameTypes.h"

#include <set>

using namespace fw;
using namespace model;

namespace frames {

namespace catalogue {
namespace {
// Profile names compare without regard to case.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsListSection(const std::string& name)
{
    const std::string lower = Lower(name);
    return lower == "routers" || lower == "panels" || lower == "special interfaces" || lower == "protocols";
}
} // namespace

bool Seed(fw::Profile& profile, std::string_view shipped)
{
    const std::vector<fw::ProfileSection> sections = fw::Profile::ParseSections(shipped);
    std::set<std::string> present;
    for (const std::string& name : profile.GetSectionNames())
        present.insert(Lower(name));

    // Which list names each shipped section, and whether that list is taken from the profile instead.
    std::set<std::string> named, namedByKeptList;
    for (const fw::ProfileSection& section : sections) {
        if (!IsListSection(section.name)) continue;
        const bool kept = present.count(Lower(section.name)) != 0;
        for (const auto& [key, value] : section.keys) {
            named.insert(Lower(value));
            if (kept) namedByKeptList.insert(Lower(value));
        }
    }

    std::vector<const fw::ProfileSection*> missing;
    for (const fw::ProfileSection& section : sections) {
        const std::string name = Lower(section.name);
        if (present.count(name) || namedByKeptList.count(name)) continue;
        missing.push_back(&section);
    }
    return profile.AddMissingSections(missing);
}

std::string ReadText(const std::string& section, const std::string& key, const std::string& def)
{
    return fw::Profile::Default().GetString(section, key, def);
}

int ReadInt(const std::string& section, const std::string& key, int def)
{
    return fw::Profile::Default().GetInt(section, key, def);
}

std::vector<std::string> ReadList(const std::string& listSection, int maxKeys)
{
    std::vector<std::string> values;
    for (int i = 0; i < maxKeys; ++i) {
        std::string value = ReadText(listSection, std::to_string(i), "EMPTY");
        if (value == "EMPTY") break;
        values.push_back(std::move(value));
    }
    return values;
}
} // namespace catalogue

bool IsValidFrameTypeCode(int typeCode)
{
    return frame_type::IsValid(typeCode);
}

namespace {
const char* const kFilterTags[6] = {"-AV-", "-SV-", "-AA-", "-DA-", "-XV-", "-RS-"};

bool Contains(const std::string& text, const char* tag)
{
    return text.find(tag) != std::string::npos;
}

// Every tag of a range counts on the first fill as on a refill, so a type is offered under its range whichever
// way the chooser was reached.
bool PassesFilter(const std::string& part, int filter)
{
    if (filter < 0 || filter >= 6) return true;
    if (Contains(part, kFilterTags[filter])) return true;
    if (filter == 5) return Contains(part, "-RR-") || Contains(part, "-PR-");
    if (filter == 1) return Contains(part, "-SD-");
    if (filter == 2 || filter == 3) return Contains(part, "-ADDA-");
    return false;
}
} // namespace

const char* const CFrameList::kFilterLabels[7] = {
    "Analogue Video", "Serial Video", "Analogue Audio", "Digital Audio", "Extended Video", "RS422 / Relay", "All"};

int ChooserFilterFromPartNumber(const std::string& partNumber)
{
    if (partNumber.empty()) return CFrameList::kFilterAll;
    for (int i = 0; i < 6; ++i)
        if (PassesFilter(partNumber, i)) return i;
    return CFrameList::kFilterAll;
}

void CFrameList::Fill(int maxKeys)
{
    m_lines.clear();
    for (const std::string& part : frames::catalogue::ReadList("Routers", maxKeys)) {
        if (!PassesFilter(part, m_filter)) continue;
        if (m_onlyCurrentRange && frames::catalogue::ReadInt(part, "Legacy", 0) == 1) continue;
        // Every router type a new frame can be made of is offered (the first fill once offered only the two
        // controller types, and a refill only one of them).
        if (!IsValidFrameTypeCode(frames::catalogue::ReadInt(part, "Type", 0))) continue;
        const std::string description = frames::catalogue::ReadText(part, "Description", "EMPTY");
        Line line{part, part};
        if (description != "EMPTY") line.text += "\t" + description;
        m_lines.push_back(std::move(line));
    }
}

void CFrameList::OnInitDialog()
{
    m_filter = ChooserFilterFromPartNumber(m_selectedPartNumber);
    Fill(250);
    m_selection = m_lines.empty() ? -1 : 0;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].partNumber == m_selectedPartNumber) {
            m_selection = static_cast<int>(i);
            break;
        }
    OnSelChange(m_selection);
}

void CFrameList::OnFilterChanged()
{
    Fill(200);
    m_selection = -1;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].partNumber == m_selectedPartNumber) {
            m_selection = static_cast<int>(i);
            break;
        }
    // The selected part number is kept, so that the type is selected again when a later filter lists it; while
    // the list does not show it, it is neither shown as current nor taken by OK.
    m_shownPartNumber = m_selection >= 0 ? m_selectedPartNumber : std::string();
}

void CFrameList::OnSelChange(int line)
{
    if (line < 0 || line >= static_cast<int>(m_lines.size())) return;
    m_selection = line;
    const std::string& text = m_lines[static_cast<size_t>(line)].text;
    m_selectedPartNumber = text.substr(0, text.find('\t'));
    m_shownPartNumber = m_selectedPartNumber;
}

bool CFrameList::OnOK() const
{
    if (m_selection >= 0 && !m_selectedPartNumber.empty()) return true;
    if (frames::catalogue::ReadList("Routers", 1).empty())
        fw::MessageBox("The device catalogue lists no router types.\n" +
                           fw::Profile::Default().MissingSectionText("Routers"),
                       fw::Buttons::Ok, fw::Icon::Warning);
    else if (m_lines.empty())
        fw::MessageBox("No router type is listed under this filter.\nChoose another filter, or clear \"Only Show "
                       "Current Product Range\".",
                       fw::Buttons::Ok, fw::Icon::Warning);
    else
        fw::MessageBox("Choose a router type from the list.", fw::Buttons::Ok, fw::Icon::Warning);
    return false;
}

} // namespace frames

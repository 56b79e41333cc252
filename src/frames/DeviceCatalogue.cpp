#include "frames/DeviceCatalogue.h"

#include "framework/Profile.h"

namespace catalogue {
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
    return typeCode >= 1 && typeCode <= 60;
}

namespace {
const char* const kFilterTags[6] = {"-AV-", "-SV-", "-AA-", "-DA-", "-XV-", "-RS-"};

bool Contains(const std::string& text, const char* tag)
{
    return text.find(tag) != std::string::npos;
}

bool PassesFilter(const std::string& part, int filter, bool refill)
{
    if (filter < 0 || filter >= 6) return true;
    if (Contains(part, kFilterTags[filter])) return true;
    if (filter == 5) return Contains(part, "-RR-") || Contains(part, "-PR-");
    if (refill && filter == 1) return Contains(part, "-SD-");
    if (refill && (filter == 2 || filter == 3)) return Contains(part, "-ADDA-");
    return false;
}
} // namespace

const char* const CFrameList::kFilterLabels[7] = {
    "Analogue Video", "Serial Video", "Analogue Audio", "Digital Audio", "Extended Video", "RS422 / Relay", "All"};

int ChooserFilterFromPartNumber(const std::string& partNumber)
{
    if (partNumber.empty()) return CFrameList::kFilterAll;
    for (int i = 0; i < 6; ++i)
        if (PassesFilter(partNumber, i, false)) return i;
    return CFrameList::kFilterAll;
}

void CFrameList::Fill(int maxKeys, bool refill)
{
    m_lines.clear();
    for (const std::string& part : catalogue::ReadList("Routers", maxKeys)) {
        if (!PassesFilter(part, m_filter, refill)) continue;
        if (m_onlyCurrentRange && catalogue::ReadInt(part, "Legacy", 0) == 1) continue;
        const int type = catalogue::ReadInt(part, "Type", 0);
        if (!(type == 57 || (!refill && type == 59))) continue;
        const std::string description = catalogue::ReadText(part, "Description", "EMPTY");
        Line line{part, part};
        if (description != "EMPTY") line.text += "\t" + description;
        m_lines.push_back(std::move(line));
    }
}

void CFrameList::OnInitDialog()
{
    m_filter = ChooserFilterFromPartNumber(m_selectedPartNumber);
    Fill(250, false);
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
    Fill(200, true);
    m_selection = -1;
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].partNumber == m_selectedPartNumber) {
            m_selection = static_cast<int>(i);
            break;
        }
}

void CFrameList::OnSelChange(int line)
{
    if (line < 0 || line >= static_cast<int>(m_lines.size())) return;
    m_selection = line;
    const std::string& text = m_lines[static_cast<size_t>(line)].text;
    m_selectedPartNumber = text.substr(0, text.find('\t'));
    m_shownPartNumber = m_selectedPartNumber;
}

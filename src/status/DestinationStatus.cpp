/*
 * Implements the destination status list. FillRow builds each row from a destination value query
 * plus one interrogation per level. HandleLine keeps rows current by passing tie-line replies to
 * the feed and value and route notices to UpdateRow. Takes build a line from the take level mask,
 * which stays 0 until ReadSettings runs, so earlier takes carry no levels.
 */
#include "status/DestinationStatus.h"

#include "framework/Profile.h"
#include "model/DaventorDoc.h"

#include <algorithm>

using namespace fw;
using namespace links;
using namespace model;

namespace status {

namespace {

void Cut(std::string& text)
{
    // Rows are truncated to kMaxRowText characters, markers included.
    if (text.size() > kMaxRowText) text.resize(kMaxRowText);
}

// Splits at tabs, so a trailing tab adds no empty field: "A\tB\t" gives {"A","B"}, "\tB" gives
// {"","B"}, and empty text gives none.
std::vector<std::string> SplitTabs(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < text.size()) {
        const size_t tab = text.find('\t', start);
        if (tab == std::string::npos) {
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

} // namespace

std::string NameField(const std::string& name, bool marked)
{
    std::string field;
    if (marked) field += kRedMarker;
    field += name;
    // Pads to 8 characters, not counting the marker: "VTR1" becomes "VTR1" plus four spaces and a
    // tab.
    if (name.size() < 8) field.append(8 - name.size(), ' ');
    field += '\t';
    return field;
}

DestinationStatusList::DestinationStatusList(const CDaventorDoc& doc) : RouterStatusSession(doc, StatusWaits{})
{
    for (int k = 0; k < kLevelCount; ++k)
        m_headings[static_cast<size_t>(k)] = "Level " + std::to_string(k + 1);
}

void DestinationStatusList::ReadSettings()
{
    int defaultMask = 0;
    for (int k = 0; k < kLevelCount; ++k) {
        const CLevel* level = m_doc.GetLevel(k);
        if (!level) continue;
        m_headings[static_cast<size_t>(k)] = level->m_name;
        if (level->m_enabled != 0) defaultMask |= 1 << k;
    }
    // A profile entry replaces the enabled-levels default; with levels 1 and 2 enabled the default
    // is 3. Only the low 8 bits are kept.
    m_takeLevelMask = fw::Profile::Default().GetInt("Default", "Engineering Level", defaultMask) & 0xFF;
    ReadProtectFlag();
}

int DestinationStatusList::Value(int destination) const
{
    // Outside 1..kMaxValueDestination the value reads as 0; slot 0 of m_values is never used.
    if (destination < 1 || destination > kMaxValueDestination) return 0;
    return m_values[static_cast<size_t>(destination)];
}

std::string DestinationStatusList::LevelField(int level, int n, bool& endRow)
{
    const std::string answer = Interrogate(level, n);
    // A short answer shows "---" and the row goes on. An unreadable answer shows "---" and ends
    // the row. An out-of-range source gives an empty field.
    if (answer.size() < 11) return "---";
    char letter = 0;
    int destination = 0, value = 0;
    if (ReadInterrogateAnswer(answer, letter, destination, value) != 3) {
        endRow = true;
        return "---";
    }
    const SourceValue split = SplitSourceValue(value);
    const int sources = static_cast<int>(m_doc.Sources().size());
    if (split.source < 1 || split.source > sources) return {};
    std::string field;
    if (split.flag != 0) field += kGreenMarker;
    return field + SourceName(split.source);
}

void DestinationStatusList::FillRow(int destination, int row)
{
    const auto& list = m_doc.Destinations();
    if (destination < 0 || static_cast<size_t>(destination) >= list.size()) return;
    const std::string& name = list[static_cast<size_t>(destination)]->m_name;
    // Clamping keeps the insert in range: FillRow(5, 5) with 3 rows inserts at the end.
    row = std::clamp(row, 0, static_cast<int>(m_rows.size()));
    const int n = destination + 1;
    std::string text;
    if (!m_link) {
        // With no link the row is only the unmarked name field.
        text = NameField(name, false);
    } else {
        // Cleared first, so a missing or unparsed answer leaves the destination unmarked. The
        // answer's own destination number picks the slot it writes.
        if (n <= kMaxValueDestination) m_values[static_cast<size_t>(n)] = 0;
        const std::string answer = QueryDestinationValue(n);
        if (answer.size() > 3 && answer.compare(0, 2, ".B") == 0 && answer[2] == 'A') {
            int d = 0, v = 0;
            ReadTwoFields(answer, 3, d, v);
            if (d >= 1 && d <= kMaxValueDestination) m_values[static_cast<size_t>(d)] = v;
        }
        text = NameField(name, Value(n) != 0);
        for (int k = 0; k < kLevelCount; ++k) {
            // Unused levels keep their column as a bare tab.
            if (!DestinationUses(destination, k)) {
                text += '\t';
                continue;
            }
            bool endRow = false;
            text += LevelField(k, n, endRow);
            // Breaking here leaves the row without tabs for the later levels.
            if (endRow) break;
            text += '\t';
        }
    }
    Cut(text);
    // Inserts rather than replaces, so each fill adds a row.
    m_rows.insert(m_rows.begin() + row, std::move(text));
}

int DestinationStatusList::HandleLine(const std::string& line)
{
    size_t pos = 0;
    const char kind = LineKind(line, pos);
    if (kind == '$' || kind == '&') {
        // Tie-line replies go to the feed only while one is set, and never change a row.
        if (m_tieLines) m_tieLines->ParseStatusReply(line.substr(pos));
        return -1;
    }
    if (kind == 'B') {
        if (pos >= line.size() || line[pos] != 'A') return -1;
        int d = 0, v = 0;
        ReadTwoFields(line, pos + 1, d, v);
        if (d < 1 || d > kMaxValueDestination) return -1;
        m_values[static_cast<size_t>(d)] = v;
        // -5 tells UpdateRow to apply the stored value to the red marker instead of a route.
        return UpdateRow(d, -5, 0);
    }
    if (kind == 'U') {
        size_t at = pos;
        const int mask = ReadNoticeLetters(line, at);
        int d = 0, v = 0;
        ReadTwoFields(line, at, d, v);
        return UpdateRow(d, v, mask);
    }
    return -1;
}

int DestinationStatusList::UpdateRow(int d, int value, int mask)
{
    const int destinations = static_cast<int>(m_doc.Destinations().size());
    if (value == -5) {
        if (d < 1 || static_cast<size_t>(d) > m_rows.size()) return -1;
        std::string& row = m_rows[static_cast<size_t>(d - 1)];
        const bool marked = !row.empty() && row[0] == kRedMarker;
        const bool wanted = Value(d) != 0;
        // The marker follows the value table. When it already matches, nothing changes and -1 is
        // returned.
        if (marked && !wanted)
            row.erase(0, 1);
        else if (!marked && wanted) {
            row.insert(row.begin(), kRedMarker);
            Cut(row);
        } else
            return -1;
        return d - 1;
    }
    if (d < 1 || d > destinations) return -1;
    const SourceValue split = SplitSourceValue(value);
    // The feed hears every change within the destination range, before the source check below.
    if (m_tieLines) m_tieLines->RequeryTieLinesOnLevels(split.flag - 1, split.source, mask, d);
    const int sources = static_cast<int>(m_doc.Sources().size());
    if (split.source < 1 || split.source > sources) return -1;
    if (static_cast<size_t>(d) > m_rows.size()) return -1;

    std::string& row = m_rows[static_cast<size_t>(d - 1)];
    // The row is rebuilt from its old fields. The name field, with any red marker, is kept. Masked
    // levels get the new source, other used levels keep their old field, and unused levels go
    // blank.
    const std::vector<std::string> old = SplitTabs(row);
    const std::string nameField = (old.empty() ? std::string() : old[0]) + '\t';
    std::string routed;
    if (split.flag != 0) routed += kGreenMarker;
    routed += SourceName(split.source);

    std::string text = nameField;
    // The last-change line holds the name and only the changed levels' sources.
    std::string change = nameField;
    for (int k = 0; k < kLevelCount; ++k) {
        std::string field;
        if (mask & (1 << k)) {
            field = routed;
            change += routed;
        } else if (DestinationUses(d - 1, k) && static_cast<size_t>(k + 1) < old.size())
            field = old[static_cast<size_t>(k + 1)];
        text += field + '\t';
        // Every level keeps its column in the last-change line, so a change lines up under its level.
        change += '\t';
    }
    Cut(text);
    row = std::move(text);
    m_lastChange = std::move(change);
    return d - 1;
}

std::vector<int> DestinationStatusList::ChooserSources(int row) const
{
    std::vector<int> out;
    const auto& sources = m_doc.Sources();
    // The row index is taken as the destination index. The break lists each source once, even when
    // it shares several levels.
    for (size_t s = 0; s < sources.size(); ++s)
        for (int k = 0; k < kLevelCount; ++k)
            if (DestinationUses(row, k) && sources[s]->m_levelEnable[static_cast<size_t>(k)] != 0) {
                out.push_back(static_cast<int>(s));
                break;
            }
    return out;
}

std::string DestinationStatusList::TakeLineFor(int row, int source) const
{
    if (!MaySend()) return {};
    const auto& sources = m_doc.Sources();
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size() || static_cast<size_t>(row) >= m_doc.Destinations().size())
        return {};
    if (source < 0 || static_cast<size_t>(source) >= sources.size()) return {};
    int mask = 0;
    // Levels must be in the take mask, used by the destination and enabled on the source. With
    // take mask 0xFF, destination levels 1–2 and source level 2 only, the mask is 2.
    for (int k = 0; k < kLevelCount; ++k)
        if ((m_takeLevelMask & (1 << k)) && DestinationUses(row, k) &&
            sources[static_cast<size_t>(source)]->m_levelEnable[static_cast<size_t>(k)] != 0)
            mask |= 1 << k;
    return TakeLine(mask, row + 1, source + 1);
}

bool DestinationStatusList::Take(int row, int source)
{
    return Send(TakeLineFor(row, source));
}

} // namespace status

/*
 * Edits every destination's route bars on working copies, then writes them back on Commit. The
 * constructor copies the destinations and BuildRows flattens them into one row per bar. Select
 * loads the combo state of a row. ChooseLevel and ChooseFollow change that state, and Store writes
 * it into the bar and selects the row again. Add, Remove and PerformAction change bar counts and
 * must rebuild the rows before selecting. The generation flag (router version 8 or later) is what
 * allows more than one bar per destination.
 */
#include "editors/RouteBarEditor.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "util/StringEx.h"

#include <algorithm>

using namespace fw;
using namespace model;

namespace editors {

namespace {

uint16_t ValueAt(const std::vector<uint16_t>& list, int bar)
{
    // A bar past the list's end, or a negative one, reads as 0 (no source).
    return bar >= 0 && static_cast<size_t>(bar) < list.size() ? list[static_cast<size_t>(bar)] : 0;
}

bool Has(const std::array<int32_t, 8>& flags, int level)
{
    return flags[static_cast<size_t>(level)] != 0;
}

} // namespace

RouteBarEditor::RouteBarEditor(CDaventorDoc& doc) : m_doc(doc)
{
    for (int level = 0; level < 8; ++level) {
        const CLevel* l = doc.GetLevel(level);
        m_levelNames[static_cast<size_t>(level)] = l ? l->m_name : std::string();
        m_levelInUse[static_cast<size_t>(level)] = l && l->m_enabled;
    }
    // Only from router version 8.0 on can a destination hold several bars.
    m_generationFlag = doc.GetRouterVersion() >= 8.0f;
    for (const auto& destination : doc.Destinations()) {
        CDestination copy;
        copy.CopyFrom(*destination);
        // Level 0's length sets the bar count: resize pads shorter lists with 0 and cuts longer
        // ones, so all eight lists match.
        for (size_t level = 1; level < 8; ++level)
            copy.m_routeBars[level].resize(copy.m_routeBars[0].size(), 0);
        m_working.push_back(std::move(copy));
    }
    BuildRows();
    // Selecting row 0 gives the combo state a valid row from the start.
    if (!m_rows.empty()) Select(0);
}

std::string RouteBarEditor::LevelName(int level) const
{
    return m_levelNames.at(static_cast<size_t>(level));
}

bool RouteBarEditor::LevelInUse(int level) const
{
    return m_levelInUse.at(static_cast<size_t>(level));
}

std::vector<std::string> RouteBarEditor::ComboEntries() const
{
    std::vector<std::string> entries{"None"};
    for (const auto& source : m_doc.Sources())
        entries.push_back(source->m_name);
    return entries;
}

int RouteBarEditor::BarCount(int destination) const
{
    return static_cast<int>(m_working.at(static_cast<size_t>(destination)).m_routeBars[0].size());
}

void RouteBarEditor::BuildRows()
{
    m_rows.clear();
    for (int d = 0; d < static_cast<int>(m_working.size()); ++d) {
        // A destination with no bars still gets one row for bar 0, so it can be shown and given a
        // bar.
        const int bars = std::max(BarCount(d), 1);
        for (int k = 0; k < bars; ++k)
            m_rows.push_back({k, d});
    }
}

int RouteBarEditor::LastRowOf(int destination) const
{
    // Searching from the end finds the destination's highest bar.
    for (int row = RowCount() - 1; row >= 0; --row)
        if (m_rows[static_cast<size_t>(row)].destination == destination) return row;
    return -1;
}

uint32_t RouteBarEditor::RowData(int row) const
{
    const Row& r = m_rows.at(static_cast<size_t>(row));
    // For example, bar 2 of destination 5 gives 0x00020005; the destination keeps only its low 16
    // bits.
    return (static_cast<uint32_t>(r.bar) << 16) | (static_cast<uint32_t>(r.destination) & 0xFFFF);
}

std::string RouteBarEditor::RowText(int row) const
{
    const Row& r = m_rows.at(static_cast<size_t>(row));
    const CDestination& d = m_working[static_cast<size_t>(r.destination)];
    const auto& sources = m_doc.Sources();
    // Only bar 0 shows the destination name; later bars show " + " and a blank name column.
    std::string text = r.bar == 0 ? util::PadRight(d.m_name, 8) + "\t" : std::string(" + ") + "        \t";
    for (int level = 0; level < 8; ++level) {
        const uint16_t v = ValueAt(d.m_routeBars[static_cast<size_t>(level)], r.bar);
        // A level's column stays empty unless the level is enabled on the destination and the
        // value is a source number within the table.
        if (Has(d.m_levelEnable, level) && v != 0 && static_cast<size_t>(v - 1) < sources.size())
            text += util::PadRight(sources[static_cast<size_t>(v - 1)]->m_name, 8);
        text += "\t";
    }
    return text;
}

bool RouteBarEditor::BarHasSource(const CDestination& d, int bar) const
{
    for (const auto& list : d.m_routeBars)
        if (ValueAt(list, bar) != 0) return true;
    return false;
}

void RouteBarEditor::Select(int row)
{
    if (row < 0 || row >= RowCount()) return;
    m_selected = row;
    const Row& r = m_rows[static_cast<size_t>(row)];
    const CDestination& d = m_working[static_cast<size_t>(r.destination)];
    const int bars = BarCount(r.destination);
    // Adding needs a source on the last bar, and removing needs one on bar 0; below generation 8
    // both buttons stay disabled.
    const bool addPossible = bars > 0 && BarHasSource(d, bars - 1);
    const bool removePossible = bars > 0 && BarHasSource(d, 0);
    m_addEnabled = m_generationFlag && addPossible;
    m_removeEnabled = m_generationFlag && removePossible;
    m_destinationName = d.m_name;

    const int sourceCount = static_cast<int>(m_doc.Sources().size());
    bool first = true;
    bool same = true;
    int common = 0;
    for (int level = 0; level < 8; ++level) {
        const auto l = static_cast<size_t>(level);
        m_levelShown[l] = Has(d.m_levelEnable, level);
        const int value = ValueAt(d.m_routeBars[l], r.bar);
        m_levelEntry[l] = value <= sourceCount ? value : -1; // a number past the sources selects nothing
        // Follow is on when every shown level holds the same entry. Shown levels holding 3 and 3
        // give follow with entry 3, while 3 and 0 give no follow and -1. With no level shown,
        // follow stays on with entry 0.
        if (!m_levelShown[l]) continue;
        if (first)
            common = m_levelEntry[l];
        else if (m_levelEntry[l] != common)
            same = false;
        first = false;
    }
    m_follow = same;
    m_followEntry = same ? common : -1;
}

void RouteBarEditor::Previous()
{
    if (m_selected > 0) Select(m_selected - 1);
}

void RouteBarEditor::Next()
{
    if (m_selected >= 0 && m_selected + 1 < RowCount()) Select(m_selected + 1);
}

void RouteBarEditor::Store()
{
    if (m_selected < 0) return;
    // While following, the follow combo's entry overrides every level.
    if (m_follow) m_levelEntry.fill(m_followEntry);
    const Row r = m_rows[static_cast<size_t>(m_selected)];
    CDestination& d = m_working[static_cast<size_t>(r.destination)];
    const int sourceCount = static_cast<int>(m_doc.Sources().size());
    for (int level = 0; level < 8; ++level) {
        auto& list = d.m_routeBars[static_cast<size_t>(level)];
        // Grows each list so the bar index exists.
        if (list.size() < static_cast<size_t>(r.bar) + 1) list.resize(static_cast<size_t>(r.bar) + 1, 0);
        const int n = m_levelEntry[static_cast<size_t>(level)];
        // Only a real source number on an enabled level is stored; "None", -1 and disabled levels
        // all store 0.
        list[static_cast<size_t>(r.bar)] =
            (n >= 1 && n <= sourceCount && Has(d.m_levelEnable, level)) ? static_cast<uint16_t>(n) : 0;
    }
    // Selecting the row again reloads the state from what was just stored.
    Select(m_selected);
}

void RouteBarEditor::ChooseLevel(int level, int entry)
{
    if (level < 0 || level >= 8) return;
    m_levelEntry[static_cast<size_t>(level)] = entry;
    Store();
}

void RouteBarEditor::ChooseFollow(int entry)
{
    m_followEntry = entry;
    Store();
}

void RouteBarEditor::SetFollow(bool on)
{
    m_follow = on;
    // Turning follow on or off stores nothing until a combo choice is made.
    m_followEntry = -1;
}

int RouteBarEditor::AddBar(int destination, bool reuseEmpty)
{
    CDestination& d = m_working[static_cast<size_t>(destination)];
    const int bars = BarCount(destination);
    // From generation 8, a last bar holding a source gets an empty bar appended after it, and its
    // index is returned. An empty last bar is reused when reuseEmpty is set. In every other case,
    // the lists are reset to a single empty bar and 0 is returned. For example, below generation 8
    // a destination with two bars ends up with one empty bar.
    if (bars > 0 && m_generationFlag) {
        if (BarHasSource(d, bars - 1)) {
            for (auto& list : d.m_routeBars)
                list.push_back(0);
            return bars;
        }
        if (reuseEmpty) return bars - 1;
    }
    for (auto& list : d.m_routeBars)
        list.assign(1, 0);
    return 0;
}

void RouteBarEditor::FillBar(int destination, int source)
{
    // FillBar writes only the destination's enabled levels: source + 1 where the source also has
    // the level, otherwise 0.
    const int bar = AddBar(destination, true);
    CDestination& d = m_working[static_cast<size_t>(destination)];
    const CSource& s = *m_doc.Sources()[static_cast<size_t>(source)];
    for (int level = 0; level < 8; ++level)
        if (Has(d.m_levelEnable, level))
            d.m_routeBars[static_cast<size_t>(level)][static_cast<size_t>(bar)] =
                Has(s.m_levelEnable, level) ? static_cast<uint16_t>(source + 1) : 0;
}

void RouteBarEditor::Add()
{
    if (m_selected < 0) return;
    const int destination = m_rows[static_cast<size_t>(m_selected)].destination;
    AddBar(destination, false);
    BuildRows();
    // The destination's last row is its newest bar.
    Select(LastRowOf(destination));
}

void RouteBarEditor::RemoveBar(int destination, int bar)
{
    CDestination& d = m_working[static_cast<size_t>(destination)];
    // A destination's only bar is zeroed rather than erased, so it always keeps at least one.
    if (BarCount(destination) > 1) {
        for (auto& list : d.m_routeBars)
            list.erase(list.begin() + bar);
    } else {
        for (auto& list : d.m_routeBars)
            std::fill(list.begin(), list.end(), 0);
    }
}

void RouteBarEditor::Remove()
{
    if (m_selected < 0) return;
    const int row = m_selected;
    const Row r = m_rows[static_cast<size_t>(row)];
    RemoveBar(r.destination, r.bar);
    BuildRows();
    Select(std::min(row, RowCount() - 1));
    // Store writes the newly selected row's loaded values straight back. Values shown as nothing
    // (past the sources) and disabled levels therefore become 0.
    Store();
}

void RouteBarEditor::CleanUp()
{
    // Walking backwards keeps RemoveBar's erase from shifting bars that are still to be checked.
    // Bar k goes if it is empty or equal on all eight levels to an earlier bar; with level-0
    // values 3, 5, 3, bar 2 is dropped.
    for (int d = static_cast<int>(m_working.size()) - 1; d >= 0; --d) {
        const CDestination& dest = m_working[static_cast<size_t>(d)];
        for (int k = BarCount(d) - 1; k >= 0; --k) {
            bool drop = !BarHasSource(dest, k);
            for (int j = 0; j < k && !drop; ++j) {
                bool equal = true;
                for (const auto& list : dest.m_routeBars)
                    equal = equal && ValueAt(list, j) == ValueAt(list, k);
                drop = equal;
            }
            if (drop) RemoveBar(d, k);
        }
    }
}

bool RouteBarEditor::ConfirmAction(int action) const
{
    // kSelectAction and unknown values are refused without a question.
    if (action != kByNumber && action != kByName && action != kClearTable) return false;
    return m_generationFlag || fw::MessageBox("This action will delete any route bars that already exist.\nContinue ?",
                                              fw::Buttons::YesNo, fw::Icon::Question) == fw::Answer::Yes;
}

bool RouteBarEditor::RunAction(int action)
{
    if (!ConfirmAction(action)) return false;
    PerformAction(action);
    return true;
}

void RouteBarEditor::PerformAction(int action)
{
    if (action != kByNumber && action != kByName && action != kClearTable) return;
    const auto& sources = m_doc.Sources();
    // Both fills need at least one source; clearing does not.
    if (action != kClearTable && sources.empty()) return;
    const int count = static_cast<int>(m_working.size());
    for (int d = 0; d < count; ++d) {
        if (action == kByNumber) {
            // Destination d takes source d, or the last source if there are fewer sources: with 3
            // sources, destination 5 takes source 2.
            FillBar(d, std::min(d, static_cast<int>(sources.size()) - 1));
        } else if (action == kByName) {
            // Every source of the same name bars its destination, the first source of the table included.
            const std::string& name = m_working[static_cast<size_t>(d)].m_name;
            // find_if takes the first source whose name matches exactly; a destination with no
            // match keeps its bars.
            const auto it =
                std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return s->m_name == name; });
            if (it != sources.end()) FillBar(d, static_cast<int>(it - sources.begin()));
        } else {
            // Empty lists still give the destination one row through BuildRows.
            for (auto& list : m_working[static_cast<size_t>(d)].m_routeBars)
                list.clear();
        }
    }
    BuildRows();
    // Clean-up may drop bars, so the rows are built again afterwards.
    CleanUp();
    BuildRows();
    // Resetting the selection leaves nothing selected when no rows remain.
    m_selected = -1;
    if (!m_rows.empty()) Select(0);
}

void RouteBarEditor::Commit()
{
    // Empty and duplicate bars are dropped before the copies reach the document.
    CleanUp();
    auto& destinations = m_doc.Destinations();
    // Working destination d is copied over document destination d, up to the shorter of the two
    // counts.
    for (size_t d = 0; d < destinations.size() && d < m_working.size(); ++d)
        destinations[d]->CopyFrom(m_working[d]);
    m_doc.SetModifiedFlag();
}

} // namespace editors

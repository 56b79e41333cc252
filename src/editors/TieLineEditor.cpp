/*
 * Edits the document's tie-lines as a flat list of rows, each holding one output/input pair in
 * m_pairs[0]. Open splits every stored record into one row per pair. The dialog reads and writes
 * rows through ControlsFor and Store, and Add, Copy and Delete reshape the list. Nothing reaches
 * the document until Commit, which drops every stored tie-line and regroups the rows with equal
 * settings into records of at most CTieLine::kMaxPairs pairs.
 */
#include "editors/TieLineEditor.h"

#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "util/FieldReader.h"

#include <algorithm>
#include <climits>

using namespace fw;
using namespace model;
using namespace util;

namespace editors {

namespace {

// The row that Add appends: source level 0 to level 1, pair 1/1, idle source 0, with auto idle and
// the route check on. In these rows m_name holds the idle-time text, as ControlsFor and RowTexts
// show it.
CTieLine DefaultRow()
{
    CTieLine row;
    row.m_sourceLevel = 0;
    row.m_destinationLevel = 1;
    row.m_autoIdle = 1;
    row.m_idleSource = 0;
    row.m_checkSourceLevelRoute = 1;
    row.m_name = "12:00";
    row.m_pairCount = 1;
    row.m_pairs[0] = {1, 1};
    row.m_spare = 1; // marks a row made in this dialog until its settings are stored
    return row;
}

// Copy's step of one, which stops at INT_MAX instead of overflowing.
int NextNumber(int value)
{
    return value < INT_MAX ? value + 1 : value;
}

} // namespace

TieLineEditor::TieLineEditor(CDaventorDoc& doc) : m_doc(doc) {}

std::vector<int> TieLineEditor::LevelsInUse() const
{
    std::vector<int> levels;
    for (int i = 0; i < CDaventorDoc::kLevelCount; ++i)
        if (const CLevel* level = m_doc.GetLevel(i); level && level->m_enabled) levels.push_back(i);
    return levels;
}

std::string TieLineEditor::LevelName(int level) const
{
    const CLevel* l = m_doc.GetLevel(level);
    return l ? l->m_name : std::string("N/A");
}

std::vector<std::string> TieLineEditor::SourceNames() const
{
    std::vector<std::string> names;
    names.reserve(m_doc.Sources().size());
    for (const auto& source : m_doc.Sources())
        names.push_back(source->m_name);
    return names;
}

bool TieLineEditor::Open()
{
    if (LevelsInUse().size() < 2) {
        fw::MessageBox("Tie-Lines can only be edited when the current setup\nhas 2 or more levels defined.");
        return false;
    }
    if (m_doc.Sources().empty()) {
        fw::MessageBox("Tie-Lines can only be edited when there is\nat least 1 source defined.");
        return false;
    }
    m_rows.clear();
    const int sources = static_cast<int>(m_doc.Sources().size());
    bool asked = false;
    for (const auto& tieLine : m_doc.TieLines()) {
        // The count is clamped so that a stored count cannot index past m_pairs; a negative count
        // yields no rows.
        const int pairs = std::clamp(tieLine->m_pairCount, 0, static_cast<int32_t>(CTieLine::kMaxPairs));
        for (int p = 0; p < pairs; ++p) {
            CTieLine row;
            // Each row copies the record's settings and keeps only pair p, in slot 0, so Store and
            // Commit only ever look at m_pairs[0].
            row.CopyFrom(*tieLine);
            row.m_pairs = {};
            row.m_pairs[0] = tieLine->m_pairs[static_cast<size_t>(p)];
            row.m_pairCount = 1;
            // The check sits inside the pair loop, so a record with three pairs can ask up to
            // three times. Yes drops only this row; any other answer abandons the opening.
            // Example: with 4 sources and idle source 4 (0-based), the text names source 5.
            if (tieLine->m_idleSource >= sources) {
                const std::string text = std::string(asked ? "Another" : "A") + " Tie-Line is defined to use source " +
                                         std::to_string(tieLine->m_idleSource + 1) +
                                         " but this\nhas been removed from the source definitions\nDelete and "
                                         "Continue?";
                asked = true;
                if (fw::MessageBox(text, fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes) return false;
                continue;
            }
            m_rows.push_back(row);
        }
    }
    return true;
}

std::array<std::string, 6> TieLineEditor::RowTexts(int row) const
{
    const CTieLine& t = Row(row);
    std::string idleName;
    // An idle source outside the list shows an empty cell instead of failing.
    if (t.m_idleSource >= 0 && static_cast<size_t>(t.m_idleSource) < m_doc.Sources().size())
        idleName = m_doc.Sources()[static_cast<size_t>(t.m_idleSource)]->m_name;
    return {LevelName(t.m_sourceLevel),
            std::to_string(t.m_pairs[0].output),
            LevelName(t.m_destinationLevel),
            std::to_string(t.m_pairs[0].input),
            idleName,
            t.m_name};
}

TieLineControls TieLineEditor::ControlsFor(int row) const
{
    const CTieLine& t = Row(row);
    TieLineControls c;
    c.sourceLevel = t.m_sourceLevel;
    c.destinationLevel = t.m_destinationLevel;
    c.idleSource = t.m_idleSource;
    c.autoIdle = t.m_autoIdle;
    c.checkRoute = t.m_checkSourceLevelRoute;
    c.idleTime = t.m_name;
    c.output = std::to_string(t.m_pairs[0].output);
    c.input = std::to_string(t.m_pairs[0].input);
    return c;
}

void TieLineEditor::Store(int row, const TieLineControls& c)
{
    CTieLine& t = m_rows.at(static_cast<size_t>(row));
    // A control with no selection (-1) keeps what the row held.
    if (c.sourceLevel >= 0) t.m_sourceLevel = c.sourceLevel;
    if (c.destinationLevel >= 0) t.m_destinationLevel = c.destinationLevel;
    if (c.idleSource >= 0) t.m_idleSource = c.idleSource;
    t.m_autoIdle = c.autoIdle ? 1 : 0;
    t.m_checkSourceLevelRoute = c.checkRoute ? 1 : 0;
    // The idle time is cut to kIdleTimeChars (8) characters: "12:00:00:00" is stored as
    // "12:00:00".
    t.m_name = c.idleTime.substr(0, kIdleTimeChars);
    t.m_pairCount = 1;
    t.m_pairs[0].output = DecimalTextToInt(c.output);
    t.m_pairs[0].input = DecimalTextToInt(c.input);
    // Clears the mark that DefaultRow set on new rows.
    t.m_spare = 0;
}

int TieLineEditor::Add()
{
    m_rows.push_back(DefaultRow());
    return RowCount() - 1;
}

int TieLineEditor::Copy(int row)
{
    // An invalid row is returned as it is and nothing is inserted.
    if (row < 0 || row >= RowCount()) return row;
    CTieLine copy = Row(row);
    // The copy moves both numbers on by one so that it does not share the output or the input:
    // pair 3/7 becomes 4/8, placed right after the original.
    copy.m_pairs[0].output = NextNumber(copy.m_pairs[0].output);
    copy.m_pairs[0].input = NextNumber(copy.m_pairs[0].input);
    m_rows.insert(m_rows.begin() + row + 1, copy);
    return row + 1;
}

int TieLineEditor::Delete(int row)
{
    if (row < 0 || row >= RowCount()) return row;
    m_rows.erase(m_rows.begin() + row);
    // The row that now holds the same position, or the new last row. Example: deleting row 2 of 3
    // returns 1, and deleting the only row returns -1.
    return std::min(row, RowCount() - 1);
}

bool TieLineEditor::SameSettings(const CTieLine& a, const CTieLine& b)
{
    // The idle time is not part of a tie-line's identity: rows that differ only there share one record.
    return a.m_sourceLevel == b.m_sourceLevel && a.m_destinationLevel == b.m_destinationLevel &&
           a.m_idleSource == b.m_idleSource && a.m_autoIdle == b.m_autoIdle &&
           a.m_checkSourceLevelRoute == b.m_checkSourceLevelRoute;
}

std::vector<std::pair<int, int>> TieLineEditor::FindDuplicates() const
{
    std::vector<std::pair<int, int>> found;
    // Each pair of rows is checked once with i > j, so a row that clashes with two earlier rows
    // gives two entries.
    for (int i = 0; i < RowCount(); ++i)
        for (int j = 0; j < i; ++j) {
            const CTieLine& a = Row(i);
            const CTieLine& b = Row(j);
            if (SameSettings(a, b) &&
                (a.m_pairs[0].output == b.m_pairs[0].output || a.m_pairs[0].input == b.m_pairs[0].input))
                found.emplace_back(i, j);
        }
    return found;
}

bool TieLineEditor::ConfirmDuplicates() const
{
    // One question for each pair found; the first answer other than Yes stops and returns false.
    for (const auto& [i, j] : FindDuplicates()) {
        const std::string text = "Duplicate Tie-Line Definitions were found\nItem " + std::to_string(i + 1) +
                                 " is the same as Item " + std::to_string(j + 1) + "\nWould you like to delete them?";
        if (fw::MessageBox(text, fw::Buttons::YesNo, fw::Icon::Question) != fw::Answer::Yes) return false;
    }
    return true;
}

void TieLineEditor::Commit()
{
    // The document's tie-lines are rebuilt from nothing in row order, so when two rows clash the
    // earlier row is the one stored.
    m_doc.RemoveAllTieLines();
    for (const CTieLine& row : m_rows) {
        const CTieLine::Pair pair = row.m_pairs[0];
        // A record holds at most kMaxPairs pairs, so one set of settings may need several records: a pair that
        // clashes with any of them is a duplicate, and a new pair goes to the first with room.
        CTieLine* target = nullptr;
        int groupPairs = 0;
        bool duplicate = false;
        bool grouped = false;
        // Settings may span several records once one fills up, so every record with equal settings
        // is searched.
        for (const auto& stored : m_doc.TieLines()) {
            if (!SameSettings(*stored, row)) continue;
            grouped = true;
            const int n = std::clamp(stored->m_pairCount, 0, static_cast<int32_t>(CTieLine::kMaxPairs));
            for (int p = 0; p < n; ++p) {
                const CTieLine::Pair& held = stored->m_pairs[static_cast<size_t>(p)];
                // A shared output or a shared input alone makes a duplicate, the same test that
                // FindDuplicates uses.
                if (held.output == pair.output || held.input == pair.input) duplicate = true;
            }
            groupPairs += n;
            // The first record with equal settings that still has room receives the new pair.
            if (!target && n < CTieLine::kMaxPairs) target = stored.get();
        }
        if (duplicate) continue;
        if (grouped && groupPairs >= CTieLine::kMaxPairs - 1)
            fw::MessageBox("Too many tie-lines sharing the same level.\nMaximum is " +
                           std::to_string(CTieLine::kMaxPairs));
        // A record with room takes the pair in its next slot; otherwise a new record is made as a
        // copy of the row, carrying its one pair.
        if (target) {
            target->m_pairs[static_cast<size_t>(target->m_pairCount)] = pair;
            ++target->m_pairCount;
        } else {
            m_doc.AddTieLine()->CopyFrom(row);
        }
    }
}

} // namespace editors

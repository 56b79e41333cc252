/*
 * Keeps a working copy of the document's source or destination rows for the table editors: it
 * checks names and numbers, proposes numbers for new rows, carries out row operations, and writes
 * the copy back. Open copies the rows and records each row's opening position in m_order, and
 * Delete, MoveUp, MoveDown and AddRows keep m_order in step with m_rows. RemapAfterReorder turns
 * m_order into a TableChange (old row to new position) and renumbers the references held in
 * salvos, panels, interfaces and controller data, asking the user only about panels. Commit then
 * replaces the document's rows. Both tables share this template; TableTraits supplies each table's
 * number arrays, range fields and texts.
 */
#include "editors/RoutingTableEditor.h"
#include "util/NumberText.h"

#include "controller/ControllerReferences.h"
#include "controller/DestinationGroups.h"
#include "frames/InterfaceReferences.h"
#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/RowReferences.h"
#include "panels/PanelReferences.h"
#include "util/Legends.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

using namespace controller;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace editors {

namespace {

// Every profile setting the editor reads comes from the "Default" section of the default profile,
// with def passed as the fallback.
int ProfileInt(const char* key, int def)
{
    return fw::Profile::Default().GetInt("Default", key, def);
}

void Warn(const std::string& text)
{
    fw::MessageBox(text, fw::Buttons::Ok, fw::Icon::Warning);
}

} // namespace

// Increments the number as a string. "DST-09" has the digits "09" and becomes "DST-10". "A99"
// becomes "A100". A name without trailing digits, such as "CAM", becomes "CAM1". The prefix is
// then cut to fit maxLength: "ABCDEFG9" gives "10", so the 9-character "ABCDEFG10" is cut to
// "ABCDEF10".
std::string IncrementName(const std::string& name, int maxLength)
{
    // digitsAt ends at the start of the trailing digit run, and stays at name.size() when the last
    // character is not a digit.
    size_t digitsAt = name.size();
    while (digitsAt > 0 && name[digitsAt - 1] >= '0' && name[digitsAt - 1] <= '9')
        --digitsAt;
    std::string prefix = name.substr(0, digitsAt);
    std::string number = "1";
    if (digitsAt < name.size()) {
        const std::string digits = name.substr(digitsAt);
        // Carry through the digit string itself so that a long run of digits never overflows an integer.
        number = digits;
        // Carries from the rightmost digit: each '9' becomes '0' and the carry moves left, so
        // "199" stops at the '1' and becomes "200".
        int i = static_cast<int>(number.size()) - 1;
        while (i >= 0 && number[static_cast<size_t>(i)] == '9')
            number[static_cast<size_t>(i--)] = '0';
        // The string was all nines, so all are now zeros and a leading '1' widens it. For example,
        // "99" becomes "100".
        if (i < 0)
            number.insert(number.begin(), '1');
        else
            ++number[static_cast<size_t>(i)];
    }
    const int room = maxLength - static_cast<int>(number.size());
    // room can be negative when the number alone is longer than maxLength; std::max then empties
    // the prefix, and the number is returned by itself.
    if (static_cast<int>(prefix.size() + number.size()) > maxLength)
        prefix.resize(static_cast<size_t>(std::max(room, 0)));
    return prefix + number;
}

// Only the last character is tested, so "A1B2" counts as ending in digits.
bool EndsWithDigits(const std::string& name)
{
    return !name.empty() && name.back() >= '0' && name.back() <= '9';
}

template <class Record> RoutingTableEditor<Record>::RoutingTableEditor(CDaventorDoc& doc) : m_doc(doc) {}

// Rows get opening numbers 0..n-1 in m_order, and m_rowCounter continues from n, so rows added
// later get numbers at or above m_initialRows. BuildRemapTable and IsReordered use that boundary
// to tell original rows from added ones. Both warning flags are reset, so each opening asks its
// route-status questions once.
template <class Record> void RoutingTableEditor<Record>::Open()
{
    m_rows.clear();
    m_order.clear();
    for (const auto& record : Traits::DocRows(m_doc)) {
        // A deep copy through CopyFrom, so edits touch only the working copy until Commit.
        auto copy = std::make_unique<Record>();
        copy->CopyFrom(*record);
        m_rows.push_back(std::move(copy));
    }
    m_rowCounter = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_order.push_back(m_rowCounter++);
    m_initialRows = m_rowCounter;
    m_deleteWarned = m_moveWarned = false;

    // "Lock Name Changes" defaults to 1 and "Allow Panel Remap" defaults to 0. For sources, any
    // nonzero lock value locks all four operations; for destinations, only the value 1 does.
    const int lockNames = ProfileInt("Lock Name Changes", 1);
    m_allowPanelRemap = ProfileInt("Allow Panel Remap", 0);
    m_locks = {};
    // With no panels in the document, all four locks stay false whatever the profile says.
    if (!m_doc.Panels().empty()) {
        // Delete All takes every row at once; under the lock it is as closed to the sources as to the
        // destinations, or it would empty the salvos and re-label every panel key.
        if (kIsSource && lockNames != 0)
            m_locks = {true, true, true, true};
        else if (!kIsSource && lockNames == 1)
            m_locks = {true, true, true, true};
    }
}

// Empties the document's table and appends a copy of each working row in the editor's order.
// References outside the table are not touched here; RemapAfterReorder renumbers them.
template <class Record> void RoutingTableEditor<Record>::Commit()
{
    Traits::DocRemoveAll(m_doc);
    for (const auto& row : m_rows)
        Traits::DocAdd(m_doc)->CopyFrom(*row);
}

// True for router versions from 8.0 upward except exactly 10.0; for example, 9.0 and 11.0 give
// true, while 7.5 and 10.0 give false.
template <class Record> bool RoutingTableEditor<Record>::ShowsExtraButton() const
{
    const float g = m_doc.GetRouterVersion();
    return g >= 8.0f && g != 10.0f;
}

// A missing level or one with no division refs gives 0, a non-Complex level gives 1, and a Complex
// level gives its ref count capped at 5 (7 refs give 5).
template <class Record> int RoutingTableEditor<Record>::ShownDivisionCount(int level) const
{
    const CLevel* l = Level(level);
    if (!l || l->m_refCount < 1) return 0;
    return l->m_complex ? std::min<int>(l->m_refCount, kShownDivisions) : 1;
}

// TableTraits picks the destination or source bound of the division ref. A missing level, or a
// division outside 0..kMaxRefs-1, gives 0, which makes the range 0 to 0.
template <class Record> int RoutingTableEditor<Record>::DivisionFirst(int level, int division) const
{
    const CLevel* l = Level(level);
    return l && division >= 0 && division < CLevel::kMaxRefs ? Traits::First(l->m_refs[static_cast<size_t>(division)])
                                                             : 0;
}

template <class Record> int RoutingTableEditor<Record>::DivisionLast(int level, int division) const
{
    const CLevel* l = Level(level);
    return l && division >= 0 && division < CLevel::kMaxRefs ? Traits::Last(l->m_refs[static_cast<size_t>(division)])
                                                             : 0;
}

// The ref stores the label as an integer, which is narrowed to char; a missing level or an
// out-of-range division gives 0.
template <class Record> char RoutingTableEditor<Record>::DivisionLabel(int level, int division) const
{
    const CLevel* l = Level(level);
    if (!l || division < 0 || division >= CLevel::kMaxRefs) return 0;
    return static_cast<char>(l->m_refs[static_cast<size_t>(division)].label);
}

// An enabled level shows division 1's number and, when Complex, divisions 2 to min(refCount, 5)
// after commas. Negative numbers show as 0. Every level ends with a tab even when disabled, so the
// columns line up. For example, "CAM1" with an enabled Complex level 1 with 3 refs holding 5, 6
// and 7 starts "CAM1    \t5,6,7\t".
template <class Record> std::string RoutingTableEditor<Record>::ListLine(const Record& record) const
{
    // Grown as needed: a Complex level with five divisions alone takes some thirty characters.
    std::string line = record.m_name;
    // Names of 8 characters or more are not cut; only shorter ones are padded.
    if (line.size() < 8) line.append(8 - line.size(), ' ');
    line += '\t';
    const auto& numbers = Traits::Numbers(record);
    for (int l = 0; l < kLevels; ++l) {
        if (record.m_levelEnable[static_cast<size_t>(l)]) {
            const auto& n = numbers[static_cast<size_t>(l)];
            line += std::to_string(std::max(n[0], 0));
            const CLevel* level = Level(l);
            if (level && level->m_complex)
                for (int d = 1; d < std::min<int>(level->m_refCount, kShownDivisions); ++d)
                    line += ',' + std::to_string(std::max(n[static_cast<size_t>(d)], 0));
        }
        line += '\t';
    }
    return line;
}

// For each of the 8 divisions, starts at first-1 and takes the highest number of any row with the
// level enabled, then proposes one more, wrapping to first once last is reached. With range 1..16:
// no rows gives 1, a highest of 4 gives 5, and a highest of 16 gives 1. Numbers below first never
// win, because the scan starts at first-1.
template <class Record> std::array<int, 8> RoutingTableEditor<Record>::ProposeForTick(int level, int /*row*/) const
{
    // The shown row's stored flag still holds its state from before the tick, so the plain scan counts it
    // exactly when it already had the level.
    std::array<int, 8> proposal{};
    const size_t l = static_cast<size_t>(level);
    for (int d = 0; d < 8; ++d) {
        int candidate = DivisionFirst(level, d) - 1;
        for (const auto& row : m_rows)
            if (row->m_levelEnable[l])
                candidate = std::max<int>(candidate, Traits::Numbers(*row)[l][static_cast<size_t>(d)]);
        proposal[static_cast<size_t>(d)] = candidate < DivisionLast(level, d) ? candidate + 1 : DivisionFirst(level, d);
    }
    return proposal;
}

// Only the first 5 divisions reach the controls, and an unticked level shows zeros whatever the
// record stores.
template <class Record>
void RoutingTableEditor<Record>::LoadShown(const Record& record, std::array<int, kLevels>& ticks,
                                           ShownNumbers& numbers) const
{
    const auto& stored = Traits::Numbers(record);
    for (size_t l = 0; l < kLevels; ++l) {
        ticks[l] = record.m_levelEnable[l] != 0;
        for (size_t d = 0; d < kShownDivisions; ++d)
            numbers[l][d] = ticks[l] ? stored[l][d] : 0;
    }
}

// An unticked level only clears its flag; its stored numbers stay as they were. Divisions 5 to 7
// are never written here.
template <class Record>
void RoutingTableEditor<Record>::SaveShown(Record& record, const std::array<int, kLevels>& ticks,
                                           const ShownNumbers& numbers) const
{
    auto& stored = Traits::Numbers(record);
    for (size_t l = 0; l < kLevels; ++l) {
        record.m_levelEnable[l] = ticks[l] ? 1 : 0;
        if (!ticks[l]) continue;
        // An emptied edit means "no number": stored as 0, the record format's none, never as -1.
        auto shown = [&](size_t d) { return std::max(numbers[l][d], 0); };
        const CLevel* level = Level(static_cast<int>(l));
        const bool complex = level && level->m_complex;
        stored[l][0] = shown(0);
        // A non-Complex level copies division 1's number into divisions 2 to 5; for example, a
        // shown 12 stores 12 in all five.
        for (size_t d = 1; d < kShownDivisions; ++d)
            stored[l][d] = complex ? shown(d) : shown(0);
    }
}

// Tests run in order and only the first failure is reported. The forbidden characters are space,
// '%', backslash and double quote. Returns 1 when refused and 0 otherwise.
template <class Record>
int RoutingTableEditor<Record>::ValidateName(const std::string& name, const Record* self, bool showMessage) const
{
    const char* message = nullptr;
    if (name.empty())
        message = "Name is empty, this is an invalid name";
    else if (name.size() > 8)
        message = "Name is more than 8 characters,\nplease truncate the name";
    else if (std::any_of(m_rows.begin(), m_rows.end(),
                         [&](const auto& r) { return r.get() != self && r->m_name == name; }))
        message = Traits::kDuplicateName;
    else if (name.find_first_of(" %\\\"") != std::string::npos)
        message = "Name contains unpermitted character";
    if (!message) return 0;
    if (showMessage) Warn(message);
    return 1;
}

// Stays silent for 0 and negative (empty) numbers and for numbers at or above the name table size.
// Level and division are shown 1-based.
template <class Record> void RoutingTableEditor<Record>::CheckNumberOnLeave(int level, int division, int number) const
{
    const int first = DivisionFirst(level, division), last = DivisionLast(level, division);
    if (number > 0 && (number < first || number > last) && number < m_doc.GetNameTableSize())
        Warn(FormatToString(Traits::kLeaveRange, level + 1, division + 1, first, last));
}

// Only the shown divisions of ticked levels are checked. Offending numbers are zeroed in the
// caller's array, and one warning covers all of them.
template <class Record>
bool RoutingTableEditor<Record>::CheckShownRanges(const std::array<int, kLevels>& ticks, ShownNumbers& numbers) const
{
    bool cleared = false;
    for (int l = 0; l < kLevels; ++l) {
        if (!ticks[static_cast<size_t>(l)]) continue;
        for (int d = 0; d < ShownDivisionCount(l); ++d) {
            int& n = numbers[static_cast<size_t>(l)][static_cast<size_t>(d)];
            if (n > 0 && n < m_doc.GetNameTableSize() && (n < DivisionFirst(l, d) || n > DivisionLast(l, d))) {
                n = 0;
                cleared = true;
            }
        }
    }
    if (cleared) Warn(Traits::kOkRange);
    return !cleared;
}

// Below version 8, the bound is the name table size; from version 8 on, the bound is 4000. Zero
// and negative numbers never count.
template <class Record> bool RoutingTableEditor<Record>::IsCountedNumber(int number) const
{
    if (number <= 0) return false;
    return m_doc.GetRouterVersion() < 8.0f ? number < m_doc.GetNameTableSize() : number < 4000;
}

// For each level and each of its divisions, up to 8, gathers (number, row) for rows with the level
// enabled and a counted number. Sorting then groups equal numbers, and every pair inside a group
// is a hit. For example, rows 2, 5 and 9 sharing output 12 give (2,5), (2,9) and (5,9). Hits are
// then sorted by first row, second row, level and division, so the questions come row by row.
template <class Record>
void RoutingTableEditor<Record>::CheckDuplicateOutputs(const std::function<void(int)>& selectRow) const
{
    // Buckets per level and division instead of comparing every pair of rows: the same questions in the same
    // order, without a quadratic scan over a full table.
    struct Hit
    {
        int a, b, level, division;
        bool operator<(const Hit& o) const
        {
            return std::tie(a, b, level, division) < std::tie(o.a, o.b, o.level, o.division);
        }
    };
    std::vector<Hit> hits;
    for (int l = 0; l < kLevels; ++l) {
        const CLevel* level = Level(l);
        // Clamped to 8 because each record holds 8 division numbers per level.
        const int divisions = level ? std::clamp<int>(level->m_refCount, 0, 8) : 0;
        for (int d = 0; d < divisions; ++d) {
            std::vector<std::pair<int, int>> used; // number, row
            for (int r = 0; r < RowCount(); ++r) {
                const Record& row = *m_rows[static_cast<size_t>(r)];
                const int n = Traits::Numbers(row)[static_cast<size_t>(l)][static_cast<size_t>(d)];
                if (row.m_levelEnable[static_cast<size_t>(l)] && IsCountedNumber(n)) used.emplace_back(n, r);
            }
            // Pairs sort by number and then by row, so rows ascend inside a run and each hit has a
            // < b.
            std::sort(used.begin(), used.end());
            for (size_t i = 0; i < used.size();) {
                size_t j = i;
                while (j < used.size() && used[j].first == used[i].first)
                    ++j;
                for (size_t x = i; x < j; ++x)
                    for (size_t y = x + 1; y < j; ++y)
                        hits.push_back({used[x].second, used[y].second, l, d});
                i = j;
            }
        }
    }
    std::sort(hits.begin(), hits.end());
    for (const Hit& h : hits) {
        const Record& a = *m_rows[static_cast<size_t>(h.a)];
        const Record& b = *m_rows[static_cast<size_t>(h.b)];
        if (selectRow) selectRow(h.a);
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "%s level %d division %d o/p %d has the same o/p as '%s'\n",
                      a.m_name.c_str(), h.level + 1, h.division + 1,
                      Traits::Numbers(a)[static_cast<size_t>(h.level)][static_cast<size_t>(h.division)],
                      b.m_name.c_str());
        // No ends the whole check; Yes moves on to the next hit.
        if (fw::MessageBox(std::string(buffer) + "Continue output check?", fw::Buttons::YesNo, fw::Icon::Question) ==
            fw::Answer::No)
            return;
    }
}

// Sources, and documents without panels, are never asked. After a Yes, later deletes in this
// opening pass without asking. A No leaves the flag unset, so the next delete asks again.
template <class Record> bool RoutingTableEditor<Record>::ConfirmDelete()
{
    if (kIsSource || m_doc.Panels().empty() || m_deleteWarned) return true;
    if (fw::MessageBox("Deleting destinations will cause the route status\nto be shifted. Continue Anyway?",
                       fw::Buttons::YesNo, fw::Icon::Warning) != fw::Answer::Yes)
        return false;
    m_deleteWarned = true;
    return true;
}

// Same rule as ConfirmDelete, with its own flag, so answering one question does not silence the
// other.
template <class Record> bool RoutingTableEditor<Record>::ConfirmMove()
{
    if (kIsSource || m_doc.Panels().empty() || m_moveWarned) return true;
    if (fw::MessageBox("Moving destinations will cause the route status\nto be shifted. Continue Anyway?",
                       fw::Buttons::YesNo, fw::Icon::Warning) != fw::Answer::Yes)
        return false;
    m_moveWarned = true;
    return true;
}

// m_order loses the same entry, so each remaining row keeps its opening number. The deleted row's
// number disappears, and BuildRemapTable maps it to -1.
template <class Record> bool RoutingTableEditor<Record>::Delete(int row)
{
    if (row < 0 || row >= RowCount() || !ConfirmDelete()) return false;
    m_rows.erase(m_rows.begin() + row);
    m_order.erase(m_order.begin() + row);
    return true;
}

template <class Record> void RoutingTableEditor<Record>::DeleteAll()
{
    // The row counter keeps its value for both tables: rows added afterwards must never take the numbers of the
    // deleted rows, or the renumbering would send their references to unrelated new rows.
    m_rows.clear();
    m_order.clear();
}

// Both vectors are swapped together so each row carries its opening number. Row 0 cannot move up.
template <class Record> bool RoutingTableEditor<Record>::MoveUp(int row)
{
    if (row <= 0 || row >= RowCount() || !ConfirmMove()) return false;
    std::swap(m_rows[static_cast<size_t>(row)], m_rows[static_cast<size_t>(row - 1)]);
    std::swap(m_order[static_cast<size_t>(row)], m_order[static_cast<size_t>(row - 1)]);
    return true;
}

// The last row cannot move down, because row + 1 would leave the table.
template <class Record> bool RoutingTableEditor<Record>::MoveDown(int row)
{
    if (row < 0 || row + 1 >= RowCount() || !ConfirmMove()) return false;
    std::swap(m_rows[static_cast<size_t>(row)], m_rows[static_cast<size_t>(row + 1)]);
    std::swap(m_order[static_cast<size_t>(row)], m_order[static_cast<size_t>(row + 1)]);
    return true;
}

// Matches by pointer identity; gives -1 for a record that is not in the working copy.
template <class Record> int RoutingTableEditor<Record>::FindRow(const Record* record) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].get() == record) return static_cast<int>(i);
    return -1;
}

// Starts at 0, so rows without the level and negative numbers never raise the result. The record
// being numbered holds zeros from FillRecord while it is scanned.
template <class Record>
int RoutingTableEditor<Record>::MaxUsed(int level, int division, const Record* /*exclude*/) const
{
    int best = 0;
    for (const auto& row : m_rows)
        if (row->m_levelEnable[static_cast<size_t>(level)])
            best =
                std::max<int>(best, Traits::Numbers(*row)[static_cast<size_t>(level)][static_cast<size_t>(division)]);
    return best;
}

// Unlike ProposeForTick, this does not wrap. A highest used number of 0 gives the division's first
// number, 20 gives 21, and 21 beyond a last of 20 gives 0, meaning no number.
template <class Record> void RoutingTableEditor<Record>::NumberFromMaximum(Record& record) const
{
    auto& numbers = Traits::Numbers(record);
    for (int l = 0; l < kLevels; ++l) {
        const CLevel* level = Level(l);
        if (!record.m_levelEnable[static_cast<size_t>(l)] || !level) continue;
        for (int d = 0; d < std::clamp<int>(level->m_refCount, 0, 8); ++d) {
            const int most = MaxUsed(l, d, &record);
            int n = most == 0 ? DivisionFirst(l, d) : most + 1;
            if (n > DivisionLast(l, d)) n = 0;
            numbers[static_cast<size_t>(l)][static_cast<size_t>(d)] = n;
        }
    }
}

// Marks held numbers of rows with the level inside first..last and takes the lowest unmarked one.
// With range 1..4 and 1, 2 and 4 held, the result is 3. A full or empty range gives 0.
template <class Record> void RoutingTableEditor<Record>::NumberFromFirstFree(Record& record) const
{
    auto& numbers = Traits::Numbers(record);
    for (int l = 0; l < kLevels; ++l) {
        const CLevel* level = Level(l);
        if (!record.m_levelEnable[static_cast<size_t>(l)] || !level) continue;
        for (int d = 0; d < std::clamp<int>(level->m_refCount, 0, 8); ++d) {
            const int first = DivisionFirst(l, d), last = DivisionLast(l, d);
            int found = 0;
            if (last >= first) {
                // The last >= first test above keeps the size from going negative.
                std::vector<bool> held(static_cast<size_t>(last - first + 1));
                for (const auto& row : m_rows) {
                    const int n = Traits::Numbers(*row)[static_cast<size_t>(l)][static_cast<size_t>(d)];
                    if (row->m_levelEnable[static_cast<size_t>(l)] && n >= first && n <= last)
                        held[static_cast<size_t>(n - first)] = true;
                }
                for (int n = first; n <= last && !found; ++n)
                    if (!held[static_cast<size_t>(n - first)]) found = n;
            }
            numbers[static_cast<size_t>(l)][static_cast<size_t>(d)] = found;
        }
    }
}

// The first row, and a record not yet in the table, fall back to NumberFromMaximum.
template <class Record> void RoutingTableEditor<Record>::NumberFromPrevious(Record& record) const
{
    const int at = FindRow(&record);
    if (at <= 0) {
        NumberFromMaximum(record);
        return;
    }
    auto& numbers = Traits::Numbers(record);
    for (int l = 0; l < kLevels; ++l) {
        const CLevel* level = Level(l);
        if (!level) continue;
        const int divisions = std::clamp<int>(level->m_refCount, 0, 8);
        const size_t li = static_cast<size_t>(l);
        // A level left unticked on the new record still gets each division's first number.
        if (!record.m_levelEnable[li]) {
            for (int d = 0; d < divisions; ++d)
                numbers[li][static_cast<size_t>(d)] = DivisionFirst(l, d);
            continue;
        }
        // Uses the nearest row above that has the level enabled. Each division takes that row's
        // number plus one, or 0 when that row's number is 0 or less or the result passes last. For
        // example, 7 with last 8 gives 8, and 8 gives 0. With no such row, the level keeps
        // FillRecord's zeros.
        for (int r = at - 1; r >= 0; --r) {
            const Record& above = *m_rows[static_cast<size_t>(r)];
            if (!above.m_levelEnable[li]) continue;
            for (int d = 0; d < divisions; ++d) {
                const int prev = Traits::Numbers(above)[li][static_cast<size_t>(d)];
                int n = prev <= 0 ? 0 : prev + 1;
                if (n > DivisionLast(l, d)) n = 0;
                numbers[li][static_cast<size_t>(d)] = n;
            }
            break;
        }
    }
}

template <class Record> void RoutingTableEditor<Record>::FillRecord(Record& record, const NewRowRequest& request) const
{
    record.m_name = request.name;
    for (size_t l = 0; l < kLevels; ++l)
        record.m_levelEnable[l] = request.levels[l] ? 1 : 0;
    // All 8x8 numbers are zeroed first, because the numbering rules write only enabled levels and
    // divisions within refCount.
    for (auto& level : Traits::Numbers(record))
        level.fill(0);
    switch (request.numbering) {
    case Numbering::FromMaximum:
        NumberFromMaximum(record);
        break;
    case Numbering::FirstFree:
        NumberFromFirstFree(record);
        break;
    case Numbering::FromPrevious:
        NumberFromPrevious(record);
        break;
    }
}

// The count is raised from the frames only for an empty table. It takes the largest, over all
// frames, of the frame's inputs or outputs (single-division frames) or of the size of its first
// division's range; otherwise it stays 1. The name follows the row count, so 3 rows give "DST-4"
// or "SRC-4".
template <class Record> NewRowRequest RoutingTableEditor<Record>::DefaultRequest() const
{
    NewRowRequest request;
    if (m_rows.empty()) {
        for (const auto& frame : m_doc.Frames()) {
            int n;
            const FrameDivision& first = frame->m_divisions[0];
            if (frame->m_divisionCount == 1)
                n = kIsSource ? frame->m_inputCount : frame->m_outputCount;
            else
                n = kIsSource ? first.m_lastSource - first.m_firstSource + 1
                              : first.m_lastDestination - first.m_firstDestination + 1;
            request.count = std::max(request.count, n);
        }
    }
    request.name = Traits::kNamePrefix + std::to_string(RowCount() + 1);
    for (int l = 0; l < kLevels; ++l) {
        const CLevel* level = Level(l);
        request.levels[static_cast<size_t>(l)] = level && level->m_enabled ? 1 : 0;
    }
    return request;
}

template <class Record>
int RoutingTableEditor<Record>::AddRows(NewRowRequest request, int insertAt,
                                        const std::function<bool(NewRowRequest&)>& reprompt)
{
    int last = -1;
    // insertAt is clamped to the row count; -1 means append at the end.
    int at = insertAt < 0 ? -1 : std::min(insertAt, RowCount());
    std::string previous;
    // Stops early, without a message, once the table reaches the name table size.
    for (int k = 0; k < request.count && RowCount() < Capacity(); ++k) {
        const size_t pos = at < 0 ? m_rows.size() : static_cast<size_t>(at);
        // The row is inserted before it is filled, so FindRow can place it for FromPrevious and
        // ValidateName can exclude it as self.
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(pos), std::make_unique<Record>());
        Record& record = *m_rows[pos];
        FillRecord(record, request);
        // Rows after the first continue from the previous row's accepted name.
        if (k > 0) record.m_name = previous;
        if (request.count > 1)
            record.m_name = (k == 0 && EndsWithDigits(record.m_name)) ? record.m_name : IncrementName(record.m_name, 8);
        while (ValidateName(record.m_name, &record, true)) {
            // A fresh request for what is left: the re-shown dialog starts a new run from this row.
            request.count = std::max(request.count - k, 1);
            // A refusal removes the unfinished row, and the function returns the index of the last
            // row that was made.
            if (!reprompt || !reprompt(request) || request.count < 1) {
                m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(pos));
                return last;
            }
            // k restarts at 0, so the rest of the loop treats this row as the first of the new
            // request.
            k = 0;
            FillRecord(record, request);
            if (request.count > 1 && !EndsWithDigits(record.m_name)) record.m_name = IncrementName(record.m_name, 8);
        }
        previous = record.m_name;
        record.m_printedLegend = record.m_name;
        SplitNameAtBreak(record.m_printedLegend);
        record.m_lcdLegend = record.m_name;
        CentreNameOnTwoLines(record.m_lcdLegend);
        // A fresh counter value marks the row as added, so BuildRemapTable ignores it.
        m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(pos), m_rowCounter++);
        last = static_cast<int>(pos);
        // at advances so that the next row goes below this one and the request order is kept.
        if (at >= 0) ++at;
    }
    return last;
}

// True when any original position i no longer holds opening row i, which happens after a move, a
// delete, or an insert above an original row. With 3 rows, inserting at 1 gives order 0,3,1,2, and
// position 1 holds 3, so the result is true. Appending after the last row leaves the prefix
// intact, so the result stays false.
template <class Record> bool RoutingTableEditor<Record>::IsReordered() const
{
    for (int i = 0; i < m_initialRows; ++i)
        if (static_cast<size_t>(i) >= m_order.size() || m_order[static_cast<size_t>(i)] != i) return true;
    return false;
}

// Example: with 3 opening rows and order [2,0,5], map[2]=0, map[0]=1 and map[1]=-1 for the deleted
// row; 5 is an added row and is skipped.
template <class Record> std::vector<int> RoutingTableEditor<Record>::BuildRemapTable() const
{
    std::vector<int> map(static_cast<size_t>(m_initialRows), -1);
    for (size_t j = 0; j < m_order.size(); ++j) {
        const int e = m_order[j];
        if (e >= 0 && e < m_initialRows) map[static_cast<size_t>(e)] = static_cast<int>(j);
    }
    return map;
}

template <class Record> model::TableChange RoutingTableEditor<Record>::Change() const
{
    model::TableChange change;
    change.sources = kIsSource;
    change.to = BuildRemapTable();
    change.newCount = RowCount();
    change.ReadDropSettings();
    return change;
}

// With apply false, the holders are only counted; with apply true, they are changed. Route bars
// join only for sources. Panels and interfaces follow remapPanels, while the other groups always
// pass true.
template <class Record>
model::ReferenceHolders RoutingTableEditor<Record>::References(const model::TableChange& change, bool remapPanels,
                                                               bool apply) const
{
    // The document's own references always follow their rows: left alone they would silently route other rows.
    model::ReferenceHolders holders = SalvoReferences(m_doc, change, true, apply);
    if (kIsSource) {
        model::ReferenceHolders bars = RouteBarReferences(m_doc, change, true, apply);
        holders.insert(holders.end(), bars.begin(), bars.end());
    }
    model::ReferenceHolders mappings = RouteMappingReferences(m_doc, change, true, apply);
    holders.insert(holders.end(), mappings.begin(), mappings.end());
    model::ReferenceHolders keys = panels::PanelReferences(m_doc, change, remapPanels, apply);
    holders.insert(holders.end(), keys.begin(), keys.end());
    // Parallel interfaces and tally routers follow their rows with the panels.
    model::ReferenceHolders interfaces = frames::InterfaceReferences(m_doc, change, remapPanels, apply);
    holders.insert(holders.end(), interfaces.begin(), interfaces.end());
    model::ReferenceHolders controller = ControllerSideReferences(change, apply);
    holders.insert(holders.end(), controller.begin(), controller.end());
    return holders;
}

template <class Record>
model::ReferenceHolders RoutingTableEditor<Record>::ControllerSideReferences(const model::TableChange& change,
                                                                             bool apply) const
{
    // What the document keeps for the controller follows its records whatever the answer about the panels: the
    // tie-lines, the crosspoint mappings, the users' bars, the scheduler's events, the ports' settings lines and
    // the destination groups (whose links OK rewrites after the change).
    model::ReferenceHolders holders = TieLineReferences(m_doc, change, true, apply);
    // GroupLinkFollowReferences takes no apply flag, unlike the other three.
    for (model::ReferenceHolders more :
         {CrosspointMappingReferences(m_doc, change, true, apply), ControllerRowReferences(m_doc, change, true, apply),
          GroupLinkFollowReferences(m_doc, change)})
        holders.insert(holders.end(), more.begin(), more.end());
    return holders;
}

template <class Record> model::ReferenceHolders RoutingTableEditor<Record>::LostOnAccept(bool remapPanels) const
{
    // When nothing moved or went, nothing can be lost, and the change is not built.
    if (!IsReordered()) return {};
    return References(Change(), remapPanels, false);
}

template <class Record> int RoutingTableEditor<Record>::RemapAfterReorder()
{
    const model::TableChange change = Change();
    // When model::LeavesEveryRow holds for the change, nothing is asked or renumbered and OK goes
    // on.
    if (model::LeavesEveryRow(change)) return 1;
    // Runs only after the references have followed, and only from version 8. Destinations pass
    // their working rows and -1; sources pass no rows and the new row count.
    const auto refreshGroups = [&] {
        if (m_doc.GetRouterVersion() < 8.0f) return;
        std::vector<CDestination*> working;
        if constexpr (!kIsSource)
            for (auto& row : m_rows)
                working.push_back(row.get());
        RefreshGroupLinks(m_doc, Traits::kKind, change.to, working, kIsSource ? change.newCount : -1);
    };
    // Panel keys, local panels, parallel ports and tally routers follow their rows only when "Allow Panel Remap" is
    // set and the user answers Yes; otherwise they keep their numbers, as the engineer chose. Both tables ask whenever
    // a row moved or went and the document holds one of them, and only then (rows only added after the last one move
    // no row): everything else follows its rows whatever the answer.
    const bool outside = panels::HoldsPanels(m_doc) || !m_doc.SpecialInterfaceList().empty();
    bool remapPanels = false;
    // Without the profile setting, or without panels or special interfaces, remapPanels stays
    // false and no question is asked. Cancel returns 0 before anything is changed.
    if (m_allowPanelRemap != 0 && outside && IsReordered()) {
        const fw::Answer a = fw::MessageBox(Traits::kReorderQuestion, fw::Buttons::YesNoCancel, fw::Icon::Question);
        if (a == fw::Answer::Cancel) return 0;
        remapPanels = a == fw::Answer::Yes;
    }
    // What that choice takes from or changes in salvos, route bars and panels is told before anything changes.
    if (!model::FollowListChange(
            change, [&](bool apply) { return References(change, remapPanels, apply); },
            "goes back to the editor with nothing changed"))
        return 0;
    refreshGroups();
    return 1;
}

// Explicit instantiations for both tables, which match the extern declarations in the header, so
// the member definitions are compiled only in this file.
template class RoutingTableEditor<CDestination>;
template class RoutingTableEditor<CSource>;

} // namespace editors

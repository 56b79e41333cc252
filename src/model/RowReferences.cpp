#include "model/RowReferences.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "util/NumberText.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string_view>

using namespace fw;
using namespace util;

namespace model {

int CrosspointLargest(const CDaventorDoc& doc)
{
    return doc.GetRouterVersion() > 6.0f ? 0x7FF : 0xFF;
}

namespace {

// Counts one reference into a holder.
void Tally(ReferenceHolder& h, const RowOutcome& outcome)
{
    if (outcome.fate == RowFate::NoRow) return;
    ++h.held;
    if (outcome.fate == RowFate::Lost) ++h.lost;
    if (outcome.fate == RowFate::Changed) ++h.changed;
}

// "2 keys, 8 joysticks, 1 default destination": the kinds of which `of` counts any, those of one unit together, those
// `picked` picks only.
std::string CountOfKinds(const std::vector<ReferenceKind>& kinds, int ReferenceKind::*of,
                         const std::function<bool(const ReferenceKind&)>& picked = nullptr)
{
    std::vector<std::pair<std::string, int>> units;
    for (const ReferenceKind& kind : kinds) {
        if (kind.*of == 0 || (picked && !picked(kind))) continue;
        auto same = std::find_if(units.begin(), units.end(), [&](const auto& u) { return u.first == kind.unit; });
        if (same == units.end())
            units.emplace_back(kind.unit, kind.*of);
        else
            same->second += kind.*of;
    }
    std::string text;
    for (const auto& [unit, n] : units) {
        // "preview bus" and "input tally" have their own plurals.
        std::string plural = unit + "s";
        if (!unit.empty() && unit.back() == 's') plural = unit + "es";
        if (unit.size() > 1 && unit.back() == 'y' &&
            std::string_view("aeiou").find(unit[unit.size() - 2]) == std::string_view::npos)
            plural = unit.substr(0, unit.size() - 1) + "ies";
        text += FormatToString("%s%d %s", text.empty() ? "" : ", ", n, (n == 1 ? unit : plural).c_str());
    }
    return text;
}

// The number of references `kinds` count with `of`, those `picked` picks only.
int SumOfKinds(const std::vector<ReferenceKind>& kinds, int ReferenceKind::*of,
               const std::function<bool(const ReferenceKind&)>& picked)
{
    int n = 0;
    for (const ReferenceKind& kind : kinds)
        if (picked(kind)) n += kind.*of;
    return n;
}

// The route bars of a destination that bar some source on one of its levels. Every list of every level counts, as
// the controller's files carry them all.
int CountRouteBars(const CDestination& destination)
{
    size_t length = 0;
    for (const auto& bars : destination.m_routeBars)
        length = std::max(length, bars.size());
    int count = 0;
    for (size_t p = 0; p < length; ++p) {
        bool bars = false;
        for (const auto& list : destination.m_routeBars)
            bars = bars || (p < list.size() && list[p] != 0);
        if (bars) ++count;
    }
    return count;
}

} // namespace

FollowedRange FollowRange(const TableChange& change, int first, int last)
{
    FollowedRange range;
    // What each row of the changed table holds: a record of the range (its row before the change), a record of no
    // row before (inserted) or another record.
    constexpr int kInserted = -1, kOther = -2;
    const int rows = std::max(change.newCount, 0);
    std::vector<int> held(static_cast<size_t>(rows), kInserted);
    for (int r = 0; r < change.OldCount(); ++r) {
        const int to = change.to[static_cast<size_t>(r)];
        if (to >= 0 && to < rows) held[static_cast<size_t>(to)] = r >= first && r <= last ? r : kOther;
        if (r >= first && r <= last) range.moved = range.moved || to != r;
    }
    int records = 0, earliest = 0;
    for (int row = 0; row < rows;) {
        if (held[static_cast<size_t>(row)] < 0) {
            ++row;
            continue;
        }
        // A run goes from a record of the range to its last record before another record.
        int runEnd = row, runRecords = 0, runEarliest = held[static_cast<size_t>(row)];
        for (int k = row; k < rows && held[static_cast<size_t>(k)] != kOther; ++k) {
            const int record = held[static_cast<size_t>(k)];
            if (record < 0) continue;
            runEnd = k;
            ++runRecords;
            runEarliest = std::min(runEarliest, record);
        }
        if (runRecords > records || (runRecords == records && runEarliest < earliest)) {
            records = runRecords;
            earliest = runEarliest;
            range.start = row;
            range.end = runEnd;
        }
        row = runEnd + 1;
    }
    if (records == 0) {
        range.gone = true;
        return range;
    }
    range.firstRecord = held[static_cast<size_t>(range.start)];
    range.lastRecord = held[static_cast<size_t>(range.end)];
    range.inserted = static_cast<int>(std::count(held.begin() + range.start, held.begin() + range.end + 1, kInserted));
    for (int r = first; r <= last; ++r) {
        const int to = change.to[static_cast<size_t>(r)];
        if (to < range.start || to > range.end) range.left.push_back(r);
    }
    return range;
}

std::string FollowedRangeChange(const FollowedRange& range, int first, int last, bool sources, bool cut,
                                const std::function<std::string(int)>& nameOf)
{
    auto rangeText = [&](int from, int to) { return nameOf(from) + (to != from ? " to " + nameOf(to) : ""); };
    std::string what;
    if (cut || range.firstRecord != first || range.lastRecord != last) {
        what = range.left.empty() && !cut
                   ? FormatToString("keeps all its %s, now ", sources ? "sources" : "destinations")
                   : std::string("becomes ");
        what += rangeText(range.firstRecord, range.lastRecord);
    } else if (!range.left.empty()) {
        // The ends stay: what it no longer covers lies between them.
        constexpr size_t kMostNames = 3;
        what = "no longer covers ";
        for (size_t k = 0; k < range.left.size() && k < kMostNames; ++k)
            what += (k > 0 ? ", " : "") + nameOf(range.left[k]);
        if (range.left.size() > kMostNames)
            what += FormatToString(" and %d more", static_cast<int>(range.left.size() - kMostNames));
    }
    // A row inserted between its records is one more row it covers.
    if (range.inserted > 0) {
        const std::string rows =
            range.inserted == 1 ? std::string("the inserted row") : FormatToString("%d inserted rows", range.inserted);
        what += what.empty() ? "now also covers " + rows : ", and also covers " + rows;
    }
    return what;
}

bool RecordAfter(const TableChange& change, int row)
{
    return std::any_of(change.to.begin(), change.to.end(), [&](int to) { return to > row; });
}

void ReferenceHolder::Count(size_t kind, RowFate fate)
{
    if (fate == RowFate::NoRow) return;
    ReferenceKind& k = kinds.at(kind);
    ++k.held;
    ++held;
    if (fate == RowFate::Lost) {
        ++k.lost;
        ++lost;
    }
    if (fate == RowFate::Changed) {
        ++k.changed;
        ++changed;
    }
}

void ReferenceHolder::AddUpKinds()
{
    held = lost = changed = 0;
    for (const ReferenceKind& k : kinds) {
        held += k.held;
        lost += k.lost;
        changed += k.changed;
    }
}

bool CountByRows(ReferenceHolder& h, const TableChange& change, bool follows, const RowProbe& probe)
{
    probe(&ReferenceKind::held, [&](int n) { return NamedRow(change, n); });
    if (std::all_of(h.kinds.begin(), h.kinds.end(), [](const ReferenceKind& k) { return k.held == 0; })) return false;
    if (follows) {
        probe(&ReferenceKind::lost,
              [&](int n) { return NamedRow(change, n) && change.to[static_cast<size_t>(n)] < 0; });
    } else {
        probe(&ReferenceKind::lost, [&](int n) { return KeepRow(change, n).fate == RowFate::Lost; });
        probe(&ReferenceKind::changed, [&](int n) { return KeepRow(change, n).fate == RowFate::Changed; });
    }
    h.AddUpKinds();
    return true;
}

void TableChange::ReadDropSettings()
{
    Profile& profile = Profile::Default();
    clearDropped = profile.GetInt("Default", "Remap Keys Remove", 1) != 0;
    defaultNumber = profile.GetInt("Default", "Remap Keys Default", 0);
    if (defaultNumber == -1) defaultNumber = newCount - 1;
}

int NoRowNumber(int n, int oldCount, int newCount)
{
    const int gained = newCount - oldCount;
    if (n < oldCount || gained <= 0 || n >= newCount) return n;
    return n + gained;
}

int NoRowNumber(const TableChange& change, int n)
{
    return NoRowNumber(n, change.OldCount(), change.newCount);
}

int NoRowStored(int n, int oldCount, int newCount, int largest)
{
    const int moved = NoRowNumber(n, oldCount, newCount);
    if (moved <= largest) return moved;
    return largest >= newCount ? largest : -1;
}

int NoRowStored(const TableChange& change, int n, int largest)
{
    return NoRowStored(n, change.OldCount(), change.newCount, largest);
}

int NoRowRangeEnd(int start, int newStart, int end, int alone)
{
    return end >= start ? std::max(alone, end + (newStart - start)) : alone;
}

RowOutcome FollowRow(const TableChange& change, int n, int largest)
{
    if (!NamedRow(change, n)) return {RowFate::NoRow, NoRowNumber(change, n)};
    const int to = change.to[static_cast<size_t>(n)];
    if (to < 0 || to > largest) return {RowFate::Lost, n};
    return {RowFate::Kept, to};
}

RowOutcome KeepRow(const TableChange& change, int n)
{
    if (!NamedRow(change, n)) return {RowFate::NoRow, NoRowNumber(change, n)};
    if (n >= change.newCount) return {RowFate::Lost, n};
    if (change.to[static_cast<size_t>(n)] != n) return {RowFate::Changed, n};
    return {RowFate::Kept, n};
}

std::string RowTaken(const TableChange& change, int row)
{
    const char* kind = change.sources ? "source" : "destination";
    if (row <= 0) return FormatToString("the first remaining %s", kind);
    if (row == change.newCount - 1) return FormatToString("the last %s", kind);
    if (static_cast<size_t>(row) < change.names.size()) return change.names[static_cast<size_t>(row)];
    return FormatToString("the %s in row %d", kind, row + 1);
}

ReferenceHolders SalvoReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    const float generation = doc.GetRouterVersion();
    const int largest = CrosspointLargest(doc);
    ReferenceHolders holders;
    for (size_t i = 0; i < doc.Salvos().size(); ++i) {
        CSalvo& salvo = *doc.Salvos()[i];
        // A salvo without a name is known by its number in the salvo list.
        ReferenceHolder h{salvo.m_name.empty() ? FormatToString("Salvo %d", static_cast<int>(i + 1))
                                               : "Salvo " + salvo.m_name,
                          change.sources, "crosspoint"};
        std::vector<uint32_t> kept;
        for (const uint32_t word : salvo.m_crosspoints) {
            CCrosspoint x(word);
            const int n = change.sources ? x.GetSource(generation) : x.GetDestination(generation);
            RowOutcome outcome = follow ? FollowRow(change, n, largest) : KeepRow(change, n);
            Tally(h, outcome);
            // A crosspoint whose row is gone is dropped rather than left to route some other row.
            if (outcome.fate == RowFate::Lost) continue;
            // One that named no row keeps naming none; a word too narrow for that has no crosspoint to keep.
            if (outcome.fate == RowFate::NoRow && (outcome.number = NoRowStored(change, n, largest)) < 0) continue;
            if (change.sources)
                x.SetSource(outcome.number, generation);
            else
                x.SetDestination(outcome.number, generation);
            kept.push_back(x.GetValue());
        }
        if (apply) salvo.m_crosspoints = std::move(kept);
        if (h.Affected()) holders.push_back(std::move(h));
    }
    return holders;
}

ReferenceHolders RouteBarReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    if (!change.sources) {
        // The route bars hang on the destination record; one that follows its row takes them along.
        if (follow) return holders;
        for (size_t d = 0; d < doc.Destinations().size(); ++d) {
            const CDestination& destination = *doc.Destinations()[d];
            ReferenceHolder h{"Destination " + destination.m_name, false, "route bar"};
            h.held = CountRouteBars(destination);
            if (h.held == 0) continue;
            const RowFate fate = KeepRow(change, static_cast<int>(d)).fate;
            if (fate == RowFate::Lost) h.lost = h.held;
            if (fate == RowFate::Changed) {
                h.changed = h.held;
                // They stay on the row: the record that takes it takes them.
                if (d < change.names.size()) {
                    h.subject = "Route bars of " + destination.m_name;
                    h.pluralSubject = true;
                    h.outcome = "pass to " + change.names[d];
                }
            }
            if (h.Affected()) holders.push_back(std::move(h));
        }
        return holders;
    }
    for (auto& destination : doc.Destinations()) {
        // A source barred on several levels (or in several route bars) is one barred source.
        std::set<int> held, lost, changed;
        // Every entry of every level: the controller's files carry them all, enabled on the destination or not.
        for (size_t l = 0; l < destination->m_routeBars.size(); ++l) {
            auto& bars = destination->m_routeBars[l];
            for (size_t p = 0; p < bars.size(); ++p) {
                if (bars[p] == 0) continue;
                const int n = bars[p] - 1;
                const RowOutcome outcome = follow ? FollowRow(change, n, 0xFFFE) : KeepRow(change, n);
                if (outcome.fate != RowFate::NoRow) held.insert(n);
                if (outcome.fate == RowFate::Lost) lost.insert(n);
                if (outcome.fate == RowFate::Changed) changed.insert(n);
                // A bar on no row that the word cannot keep past the table is lifted: it barred nothing.
                int number = outcome.number;
                if (outcome.fate == RowFate::NoRow) number = NoRowStored(change, n, 0xFFFE);
                if (apply)
                    bars[p] = static_cast<uint16_t>(outcome.fate == RowFate::Lost || number < 0 ? 0 : number + 1);
            }
        }
        ReferenceHolder h{"Route bars of " + destination->m_name, true, "barred source", true};
        h.held = static_cast<int>(held.size());
        h.lost = static_cast<int>(lost.size());
        h.changed = static_cast<int>(changed.size());
        if (h.Affected()) holders.push_back(std::move(h));
    }
    return holders;
}

ReferenceHolders RouteMappingReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    const float generation = doc.GetRouterVersion();
    const int largest = CrosspointLargest(doc);
    // Only the low 16 bits of a trigger's first destination and first source name a row.
    constexpr int kTriggerRows = 0xFFFF;
    auto fateOf = [&](int n, int most) { return follow ? FollowRow(change, n, most) : KeepRow(change, n); };
    // The records are named as the table has them before the change.
    auto nameOf = [&](int row) {
        const size_t r = static_cast<size_t>(row);
        if (change.sources && row >= 0 && r < doc.Sources().size()) return doc.Sources()[r]->m_name;
        if (!change.sources && row >= 0 && r < doc.Destinations().size()) return doc.Destinations()[r]->m_name;
        return FormatToString("#%d", row + 1);
    };
    // Names may hold "-": a range is written "MON-2 to MON-3".
    auto rangeText = [&](int first, int last) { return nameOf(first) + (last != first ? " to " + nameOf(last) : ""); };
    ReferenceHolders holders;
    auto& mappings = doc.RouteMappings();
    std::vector<bool> dropped(mappings.size(), false);
    for (size_t i = 0; i < mappings.size(); ++i) {
        CXpt& mapping = *mappings[i];
        std::string name;
        int sourceEnd = -1, destinationEnd = -1;
        ParseNameWithNumberPair(mapping.m_description, name, sourceEnd, destinationEnd);
        // A description without the marker is all name, as the mapping's list shows it.
        const std::string& shown =
            mapping.m_description.find(",,,,") == std::string::npos ? mapping.m_description : name;
        ReferenceHolder h{shown.empty() ? FormatToString("Special route mapping %d", static_cast<int>(i + 1))
                                        : "Special route mapping " + shown,
                          change.sources, "reference"};
        h.kinds = {{"trigger row"}, {"crosspoint"}};
        constexpr size_t kTrigger = 0, kCrosspoint = 1;
        int32_t& startWord = change.sources ? mapping.m_source : mapping.m_destination;
        const int start = static_cast<int>(static_cast<uint32_t>(startWord) & kTriggerRows);
        // A mapping whose description holds no trigger end has none to move.
        int& end = change.sources ? sourceEnd : destinationEnd;
        int newStart = start, newEnd = end;
        bool gone = false;
        // A number that named no row names none after the change either.
        auto noRow = [&](int n) { return std::max(NoRowStored(change, n, kTriggerRows), 0); };
        if (follow && start < change.OldCount()) {
            // The trigger is a range of records, and stays one of its own records only. An end past the table runs
            // to the table's end while no other record comes after the range's last one.
            const bool open = end >= change.OldCount();
            const int last = std::min(std::max(end, start), change.OldCount() - 1);
            const FollowedRange range = FollowRange(change, start, last);
            gone = range.gone;
            // Another record after its last record ends an open range there.
            const bool cut = !gone && open && RecordAfter(change, range.end);
            if (gone) {
                for (int r = start; r <= last; ++r)
                    h.Count(kTrigger, RowFate::Lost);
            } else if (range.moved || cut) {
                newStart = range.start;
                newEnd = open && !cut ? noRow(end) : end >= 0 ? range.end : end;
                const std::string before =
                    open ? nameOf(start) + FormatToString(" to the last %s", change.sources ? "source" : "destination")
                         : rangeText(start, last);
                const std::string what = FollowedRangeChange(range, start, last, change.sources, cut, nameOf);
                if (!what.empty()) h.remark = "trigger " + before + " " + what;
            } else if (open) {
                newEnd = noRow(end);
            }
        } else if (follow) {
            // A start past the table names no row, nor does its end.
            newStart = noRow(start);
            if (end >= 0) newEnd = noRow(end);
        } else {
            const RowOutcome startOutcome = KeepRow(change, start);
            h.Count(kTrigger, startOutcome.fate);
            gone = startOutcome.fate == RowFate::Lost;
            if (startOutcome.fate == RowFate::NoRow) newStart = noRow(start);
            if (end >= 0) {
                const RowOutcome endOutcome = KeepRow(change, end);
                h.Count(kTrigger, endOutcome.fate);
                // A range that reaches past the table ends on its last row.
                if (endOutcome.fate == RowFate::Lost) newEnd = change.newCount - 1;
                if (endOutcome.fate == RowFate::NoRow) newEnd = noRow(end);
            }
        }
        // A range past the table moves as a whole: an end the grown table does not reach moves with a start it does.
        if (start >= change.OldCount())
            newEnd = std::min(NoRowRangeEnd(start, newStart, end, newEnd), std::max(newEnd, kTriggerRows));
        std::vector<uint32_t> kept;
        for (const uint32_t word : mapping.m_crosspoints) {
            CCrosspoint x(word);
            const int n = change.sources ? x.GetSource(generation) : x.GetDestination(generation);
            RowOutcome outcome = fateOf(n, largest);
            h.Count(kCrosspoint, outcome.fate);
            if (outcome.fate == RowFate::Lost) continue;
            if (outcome.fate == RowFate::NoRow && (outcome.number = NoRowStored(change, n, largest)) < 0) continue;
            // A crosspoint that stays on its row keeps its word as stored.
            if (outcome.number != n) {
                if (change.sources)
                    x.SetSource(outcome.number, generation);
                else
                    x.SetDestination(outcome.number, generation);
            }
            kept.push_back(x.GetValue());
        }
        // Without its trigger a mapping has nothing left to do: it goes, whatever else it held.
        if (gone) {
            h.lost = h.held;
            h.changed = 0;
            const bool one = end < 0 || end <= start;
            h.outcome =
                FormatToString("goes with its trigger %s%s", change.sources ? "source" : "destination", one ? "" : "s");
        }
        if (apply) {
            dropped[i] = gone;
            if (!dropped[i]) {
                startWord =
                    static_cast<int32_t>((static_cast<uint32_t>(startWord) & ~static_cast<uint32_t>(kTriggerRows)) |
                                         static_cast<uint32_t>(newStart));
                mapping.m_crosspoints = std::move(kept);
                if (newEnd != end) {
                    end = newEnd;
                    mapping.m_description = FormatToString("%s,,,,%d,%d", name.c_str(), sourceEnd, destinationEnd);
                }
            }
        }
        if (h.Affected()) holders.push_back(std::move(h));
    }
    if (apply) {
        std::vector<std::unique_ptr<CXpt>> kept;
        for (size_t i = 0; i < mappings.size(); ++i)
            if (!dropped[i]) kept.push_back(std::move(mappings[i]));
        mappings = std::move(kept);
    }
    return holders;
}

RowOutcome ControllerRow(const TableChange& change, int n, int largest, bool follow)
{
    return follow ? FollowRow(change, n, largest) : KeepRow(change, n);
}

ReferenceHolders TieLineReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    if (!change.sources) return holders;
    auto& tieLines = doc.TieLines();
    std::vector<std::unique_ptr<CTieLine>> kept;
    for (size_t i = 0; i < tieLines.size(); ++i) {
        CTieLine& tieLine = *tieLines[i];
        ReferenceHolder h{FormatToString("Tie-line %d", static_cast<int>(i + 1)), true, "idle source"};
        const RowOutcome outcome = ControllerRow(change, tieLine.m_idleSource, 0xFFFF, follow);
        Tally(h, outcome);
        // A tie-line cannot idle to nothing: without its idle source it goes.
        if (outcome.fate == RowFate::Lost) h.outcome = "goes with its idle source";
        if (apply && outcome.fate != RowFate::Lost) {
            tieLine.m_idleSource = outcome.number;
            kept.push_back(std::move(tieLines[i]));
        }
        if (h.Affected()) holders.push_back(std::move(h));
    }
    if (apply) tieLines = std::move(kept);
    return holders;
}

ReferenceHolders CrosspointMappingReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    auto& mappings = doc.CrosspointMappings();
    std::vector<std::unique_ptr<CXpt>> kept;
    for (size_t i = 0; i < mappings.size(); ++i) {
        CXpt& mapping = *mappings[i];
        int32_t& trigger = change.sources ? mapping.m_source : mapping.m_destination;
        ReferenceHolder h{FormatToString("Crosspoint mapping %d", static_cast<int>(i + 1)), change.sources,
                          change.sources ? "trigger source" : "trigger destination"};
        const RowOutcome outcome = ControllerRow(change, trigger, 0xFFFF, follow);
        Tally(h, outcome);
        // Its crosspoints belong to the route it was made for; on another route they would switch the wrong ones.
        if (outcome.fate == RowFate::Lost)
            h.outcome = change.sources ? "goes with its trigger source" : "goes with its trigger destination";
        if (apply && outcome.fate != RowFate::Lost) {
            trigger = outcome.number;
            kept.push_back(std::move(mappings[i]));
        }
        if (h.Affected()) holders.push_back(std::move(h));
    }
    if (apply) mappings = std::move(kept);
    return holders;
}

namespace {

// What the lines of a question say, beside the lines themselves.
struct QuestionLines
{
    std::vector<std::string> lines;
    bool anyRemoved = false; // some lost reference goes
    bool anyTaken = false;   // some lost reference is moved where its kind says
    bool anyChanged = false; // some reference keeps a number that names another record
};

// One holder's line: what it loses, what OK moves and where, what comes to name another `kind` ("source",
// "destination", "salvo") and what it holds in all.
void AddHolderLine(const ReferenceHolder& h, const std::string& subject, const char* kind, QuestionLines& q)
{
    q.anyChanged = q.anyChanged || h.changed > 0;
    const auto removed = [](const ReferenceKind& k) { return k.takes.empty(); };
    if (!h.outcome.empty()) {
        // The line says what OK does; what the closing sentence says of it depends on whether that removes or moves.
        const int moved = h.kinds.empty() ? 0 : SumOfKinds(h.kinds, &ReferenceKind::lost, std::not_fn(removed));
        q.anyRemoved = q.anyRemoved || h.lost > moved;
        q.anyTaken = q.anyTaken || moved > 0;
        q.lines.push_back("  " + subject + " " + h.outcome);
        return;
    }
    const std::vector<ReferenceKind> kinds =
        !h.kinds.empty() ? h.kinds : std::vector<ReferenceKind>{{h.unit, h.lost, h.changed, h.held}};
    std::string line = "  " + subject;
    const size_t subjectEnd = line.size();
    if (!h.remark.empty()) line += ": " + h.remark;
    if (SumOfKinds(kinds, &ReferenceKind::lost, removed) > 0) {
        q.anyRemoved = true;
        line += (!h.remark.empty() ? "; loses "
                 : h.pluralSubject ? " lose "
                                   : " loses ") +
                CountOfKinds(kinds, &ReferenceKind::lost, removed);
    }
    // A lost reference that OK moves to another row says where, those moved to one row together.
    std::vector<std::string> parts;
    std::vector<std::string> takes;
    for (const ReferenceKind& k : kinds)
        if (k.lost > 0 && !k.takes.empty() && std::find(takes.begin(), takes.end(), k.takes) == takes.end())
            takes.push_back(k.takes);
    for (const std::string& where : takes) {
        q.anyTaken = true;
        const auto to = [&](const ReferenceKind& k) { return k.takes == where; };
        const int n = SumOfKinds(kinds, &ReferenceKind::lost, to);
        parts.push_back(CountOfKinds(kinds, &ReferenceKind::lost, to) + (n == 1 ? " takes " : " take ") + where);
    }
    if (h.changed > 0)
        parts.push_back(CountOfKinds(kinds, &ReferenceKind::changed) +
                        (h.changed == 1 ? FormatToString(" now names another %s", kind)
                                        : FormatToString(" now name other %ss", kind)));
    for (const std::string& part : parts)
        line += (line.size() > subjectEnd ? "; " : ": ") + part;
    if (h.lost == 0 && h.changed == 0) {
        q.lines.push_back(line);
        return;
    }
    // What the holder has in all is named by kind when it has more than one.
    std::vector<std::string> units;
    for (const ReferenceKind& k : kinds)
        if (k.held > 0 && std::find(units.begin(), units.end(), k.unit) == units.end()) units.push_back(k.unit);
    q.lines.push_back(line + (units.size() <= 1 ? FormatToString(" (of %d)", h.held)
                                                : " (of " + CountOfKinds(kinds, &ReferenceKind::held) + ")"));
}

// The heading, the lines (never so many that the box outgrows the screen) and what OK does to `what` ("rows",
// "salvos") and `others` ("the sources their rows will hold").
std::string QuestionText(const std::string& heading, const QuestionLines& q, const std::string& what,
                         const std::string& others)
{
    std::string text = heading;
    constexpr size_t kMostLines = 12;
    for (size_t i = 0; i < q.lines.size() && i < kMostLines; ++i)
        text += q.lines[i] + "\n";
    if (q.lines.size() > kMostLines)
        text += FormatToString("  and %d more\n", static_cast<int>(q.lines.size() - kMostLines));
    const std::string gone =
        !q.anyTaken    ? "removes the references to " + what + " that are gone"
        : q.anyRemoved ? "removes the references to " + what + " that are gone or moves them as each line says,"
                       : "moves the references to " + what + " that are gone as each line says";
    if (!q.anyChanged && !q.anyRemoved && !q.anyTaken) return text + "\nOK makes those changes; ";
    if (!q.anyChanged)
        return text + (!q.anyTaken    ? "\nOK removes those references; "
                       : q.anyRemoved ? "\nOK removes those references or moves them as each line says; "
                                      : "\nOK moves those references as each line says; ");
    if (!q.anyRemoved && !q.anyTaken) return text + "\nOK leaves them naming " + others + "; ";
    return text + "\nOK " + gone + " and leaves the others naming " + others + "; ";
}

// The part of the question about references to salvos by their number in the salvo list, after the part about rows
// when the holders hold both.
std::string QuestionWithSalvos(const ReferenceHolders& holders, const std::string& cancelMeans)
{
    ReferenceHolders rowHolders;
    QuestionLines q;
    for (const ReferenceHolder& h : holders) {
        if (!h.Affected()) continue;
        if (!h.salvos)
            rowHolders.push_back(h);
        else
            AddHolderLine(h, h.subject, "salvo", q);
    }
    std::string text;
    if (!rowHolders.empty()) {
        // One question: the rows' part says what OK does to them, and Cancel is said once, at the end.
        text = ReferenceQuestion(rowHolders, cancelMeans);
        const std::string cancel = "; Cancel " + cancelMeans + ".";
        if (text.size() >= cancel.size() && text.compare(text.size() - cancel.size(), cancel.size(), cancel) == 0)
            text.replace(text.size() - cancel.size(), cancel.size(), ".");
        text += "\n\n";
    }
    const std::string heading =
        q.anyChanged
            ? "These refer to salvos by their number in the salvo list, and those numbers will name other salvos or "
              "none:\n"
            : "These refer to salvos that are no longer in the salvo list:\n";
    return text + QuestionText(heading, q, "salvos", "the salvos their numbers will name") + "Cancel " + cancelMeans +
           ".";
}

} // namespace

std::string ReferenceQuestion(const ReferenceHolders& holders, const std::string& cancelMeans)
{
    if (std::any_of(holders.begin(), holders.end(), [](const ReferenceHolder& h) { return h.salvos && h.Affected(); }))
        return QuestionWithSalvos(holders, cancelMeans);
    bool anySources = false, anyDestinations = false;
    std::vector<const ReferenceHolder*> affected;
    for (const ReferenceHolder& h : holders) {
        if (!h.Affected()) continue;
        affected.push_back(&h);
        (h.sources ? anySources : anyDestinations) = true;
    }
    const bool bothTables = anySources && anyDestinations;
    // Over both tables a holder may have a line for each: its lines stand together, each saying its table.
    std::set<std::string> inSources, inDestinations;
    if (bothTables) {
        for (const ReferenceHolder* h : affected)
            (h->sources ? inSources : inDestinations).insert(h->subject);
        std::vector<const ReferenceHolder*> grouped;
        for (size_t i = 0; i < affected.size(); ++i) {
            if (!affected[i]) continue;
            const std::string subject = affected[i]->subject;
            for (size_t k = i; k < affected.size(); ++k)
                if (affected[k] && affected[k]->subject == subject) {
                    grouped.push_back(affected[k]);
                    affected[k] = nullptr;
                }
        }
        affected = std::move(grouped);
    }
    QuestionLines q;
    for (const ReferenceHolder* h : affected) {
        std::string subject = h->subject;
        if (inSources.count(h->subject) > 0 && inDestinations.count(h->subject) > 0)
            subject += h->sources ? " (sources)" : " (destinations)";
        AddHolderLine(*h, subject, h->sources ? "source" : "destination", q);
    }
    const std::string kinds = bothTables ? "sources and destinations" : anySources ? "sources" : "destinations";
    std::string heading;
    if (q.anyChanged)
        heading = "These refer to " + kinds + " by their row, and those rows will hold other " + kinds + " or none:\n";
    else if (q.anyRemoved || q.anyTaken)
        heading =
            "These refer to " + kinds + " that are no longer in " + (bothTables ? "their tables" : "the table") + ":\n";
    else
        heading = std::string("These change with the ") +
                  (bothTables   ? "source and destination tables"
                   : anySources ? "source table"
                                : "destination table") +
                  ":\n";
    return QuestionText(heading, q, "rows", "the " + kinds + " their rows will hold") + "Cancel " + cancelMeans + ".";
}

bool ConfirmReferenceChanges(const ReferenceHolders& holders, const std::string& cancelMeans)
{
    if (std::none_of(holders.begin(), holders.end(), [](const ReferenceHolder& h) { return h.Affected(); }))
        return true;
    return MessageBox(ReferenceQuestion(holders, cancelMeans), Buttons::OkCancel, Icon::Warning) == Answer::Ok;
}

bool LeavesEveryRow(const TableChange& change)
{
    if (change.newCount != change.OldCount()) return false;
    for (size_t n = 0; n < change.to.size(); ++n)
        if (change.to[n] != static_cast<int>(n)) return false;
    return true;
}

bool FollowListChange(const TableChange& change, const std::function<ReferenceHolders(bool apply)>& references,
                      const std::string& cancelMeans)
{
    // Rows added after the last one change no row a record names and ask nothing, but a number past the list that the
    // grown list reaches must move past its new end all the same.
    if (LeavesEveryRow(change)) return true;
    if (!ConfirmReferenceChanges(references(false), cancelMeans)) return false;
    references(true);
    return true;
}

} // namespace model

#include "controller/ControllerReferences.h"

#include "controller/PortSettings.h"
#include "controller/UmdDefinitions.h"
#include "controller/UsersFile.h"
#include "model/DaventorDoc.h"
#include "util/NumberText.h"
#include "util/StringEx.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

using namespace model;
using namespace util;

namespace controller {

namespace {

// Row numbers the holders below can store are far beyond any table; only the users' bars are narrower.
constexpr int kAnyRow = 0xFFFF;

// The decimal number of a field as the controller's lines are read (spaces, a sign, digits): where its sign and
// digits lie, and its value. No digits, no number: a default is not a reference.
struct NumberSpan
{
    size_t at = 0;
    size_t length = 0;
    int value = 0;
    bool found = false;
};

NumberSpan FindNumber(std::string_view text, size_t from, size_t to)
{
    NumberSpan span;
    size_t i = from;
    while (i < to && IsTextSpace(text[i]))
        ++i;
    span.at = i;
    bool negative = false;
    if (i < to && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    const size_t digits = i;
    for (; i < to && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 10000000LL);
    if (i == digits) return span;
    span.length = i - span.at;
    span.value = static_cast<int>(negative ? -value : value);
    span.found = true;
    return span;
}

// One replacement in a line; several are made from the end of the line backwards.
struct Edit
{
    size_t at;
    size_t length;
    std::string text;
};

std::string Edited(std::string line, std::vector<Edit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
    for (const Edit& e : edits)
        line.replace(e.at, e.length, e.text);
    return line;
}

// "1 UMD display, 2 tallies": the kinds of which `of` counts any.
std::string Counted(const std::vector<ReferenceKind>& kinds, int ReferenceKind::*of)
{
    std::string text;
    for (const ReferenceKind& kind : kinds) {
        const int n = kind.*of;
        if (n == 0) continue;
        std::string unit = kind.unit;
        // "tally" has its own plural; "display" has not.
        const bool ies = unit.size() > 1 && unit.back() == 'y' &&
                         std::string_view("aeiou").find(unit[unit.size() - 2]) == std::string_view::npos;
        if (n != 1) unit = ies ? unit.substr(0, unit.size() - 1) + "ies" : unit + "s";
        text += FormatToString("%s%d %s", text.empty() ? "" : ", ", n, unit.c_str());
    }
    return text;
}

// The destination a row holds after the change, by name.
std::string DestinationAfter(const CDaventorDoc& doc, const TableChange& change, int row)
{
    if (row >= 0 && static_cast<size_t>(row) < change.names.size()) return change.names[static_cast<size_t>(row)];
    const auto& rows = doc.Destinations();
    for (size_t r = 0; r < change.to.size() && r < rows.size(); ++r)
        if (change.to[r] == row) return rows[r]->m_name;
    return FormatToString("destination %d", row + 1);
}

std::string DestinationBefore(const CDaventorDoc& doc, int row)
{
    const auto& rows = doc.Destinations();
    if (row >= 0 && static_cast<size_t>(row) < rows.size()) return rows[static_cast<size_t>(row)]->m_name;
    return FormatToString("destination %d", row + 1);
}

// A user's or group's barring table of the changed table: one byte a row.
ReferenceHolders BarReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    for (auto& user : doc.ScUsers()) {
        std::vector<uint8_t>& bars = change.sources ? user->m_sourceBar : user->m_destinationBar;
        // What the document stores of each table; a bar moved beyond it could not be kept.
        const size_t scanned = std::min(
            bars.size(), static_cast<size_t>(change.sources ? CScUser::kBarSize : CScUser::kStoredDestinationBars));
        // The bytes of the rows the table had before the change follow their records (or keep their rows); the
        // bytes past it named no row, and those a grown table reaches move past its new end with it, so that a bar
        // beyond the table never comes to bar a row the table gains (a new row is barred by nobody).
        const int oldRows = std::max(change.OldCount(), 0);
        const size_t rows = std::min(scanned, static_cast<size_t>(oldRows));
        const size_t cleared = std::min(scanned, static_cast<size_t>(std::max({oldRows, change.newCount, 0})));
        ReferenceHolder h{((user->m_flags & CScUser::kFlagGroup) ? "User group " : "User ") + user->m_name,
                          change.sources, change.sources ? "barred source" : "barred destination"};
        std::vector<uint8_t> moved = bars;
        std::fill(moved.begin(), moved.begin() + static_cast<std::ptrdiff_t>(cleared), uint8_t{0});
        for (size_t r = 0; r < rows; ++r) {
            if (bars[r] == 0) continue;
            const RowOutcome outcome =
                ControllerRow(change, static_cast<int>(r), static_cast<int>(scanned) - 1, follow);
            ++h.held;
            if (outcome.fate == RowFate::Lost) {
                ++h.lost;
                continue; // the bar is lifted with its row
            }
            if (outcome.fate == RowFate::Changed) ++h.changed;
            moved[static_cast<size_t>(outcome.number)] = bars[r];
        }
        // Moved past the new end, a byte joins the one that stays there; one the table cannot keep bars nothing.
        for (size_t r = rows; r < cleared; ++r) {
            const int to = NoRowNumber(change, static_cast<int>(r));
            if (bars[r] != 0 && static_cast<size_t>(to) < scanned)
                moved[static_cast<size_t>(to)] = static_cast<uint8_t>(moved[static_cast<size_t>(to)] | bars[r]);
        }
        if (apply) bars = std::move(moved);
        if (h.Affected()) holders.push_back(std::move(h));
    }
    return holders;
}

// The scheduler's route events; a salvo event names no row.
ReferenceHolders ScheduleReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    auto& events = doc.ScheduleEvents();
    std::vector<std::unique_ptr<CScheduleEvent>> kept;
    for (size_t i = 0; i < events.size(); ++i) {
        CScheduleEvent& event = *events[i];
        RowOutcome outcome{RowFate::Kept, 0};
        if (event.m_eventType != 0) {
            int32_t& row = change.sources ? event.m_source : event.m_destination;
            ReferenceHolder h{FormatToString("Schedule event %d (%s Route Take)", static_cast<int>(i + 1),
                                             GetTimeText(event).c_str()),
                              change.sources, change.sources ? "source" : "destination"};
            outcome = ControllerRow(change, row, kAnyRow, follow);
            if (outcome.fate != RowFate::NoRow) ++h.held;
            if (outcome.fate == RowFate::Lost) {
                h.lost = 1;
                // Taken to another row it would route something nobody scheduled.
                h.outcome = change.sources ? "goes with its source" : "goes with its destination";
            }
            if (outcome.fate == RowFate::Changed) h.changed = 1;
            if (apply && outcome.fate != RowFate::Lost) row = outcome.number;
            if (h.Affected()) holders.push_back(std::move(h));
        }
        if (apply && outcome.fate != RowFate::Lost) kept.push_back(std::move(events[i]));
    }
    if (apply) events = std::move(kept);
    return holders;
}

// Where the n-th comma-separated field of text[from, to) lies; the last field runs to the end.
std::pair<size_t, size_t> FieldAt(std::string_view text, size_t from, size_t to, int n, bool last = false)
{
    size_t start = from;
    for (int i = 0; i < n; ++i) {
        const size_t comma = text.substr(0, to).find(',', start);
        if (comma == std::string_view::npos) return {std::string_view::npos, std::string_view::npos};
        start = comma + 1;
    }
    if (last) return {start, to};
    const size_t comma = text.substr(0, to).find(',', start);
    return {start, comma == std::string_view::npos ? to : comma};
}

constexpr size_t kDisplay = 0, kTally = 1, kCheck = 2;

// The rows one UMD definition line names, read as the UMD page reads it, and the edits that make them follow.
void UmdLineEdits(const std::string& line, size_t consumed, const TableChange& change, bool follow, ReferenceHolder& h,
                  std::vector<Edit>& edits)
{
    const std::string_view text = line;
    const size_t end = text.size();
    auto fate = [&](int row) { return ControllerRow(change, row, kAnyRow, follow); };
    // The hardware code is the second field of the head: Dual 8 has a right display.
    const auto [hardwareAt, hardwareEnd] = FieldAt(text, consumed, end, 1);
    const NumberSpan hardware =
        hardwareAt == std::string_view::npos ? NumberSpan{} : FindNumber(text, hardwareAt, hardwareEnd);
    const bool dual = hardware.found && hardware.value == 88;
    size_t pos = consumed;
    for (int display = 0; display < (dual ? 2 : 1); ++display) {
        const size_t open = text.find('[', pos);
        if (open == std::string_view::npos) break;
        size_t close = text.find(']', open + 1);
        if (close == std::string_view::npos) close = end;
        pos = std::min(close + 1, end);
        const auto [typeAt, typeEnd] = FieldAt(text, open + 1, close, 0);
        const NumberSpan type = FindNumber(text, typeAt, typeEnd);
        const int kind = type.found ? type.value : UmdDisplay::DestStatus;
        const bool names = change.sources ? kind == UmdDisplay::SourceName
                                          : kind == UmdDisplay::DestStatus || kind == UmdDisplay::DestName;
        if (!names) continue;
        const auto [indexAt, indexEnd] = FieldAt(text, open + 1, close, 2);
        if (indexAt == std::string_view::npos) continue;
        const NumberSpan index = FindNumber(text, indexAt, indexEnd);
        if (!index.found || index.value < 1) continue;
        const RowOutcome outcome = fate(index.value - 1);
        h.Count(kDisplay, outcome.fate);
        if (outcome.fate == RowFate::Lost) {
            // Shown as "None", on the first row rather than one that is gone.
            edits.push_back({type.found ? type.at : typeAt, type.length, "0"});
            edits.push_back({index.at, index.length, "1"});
        } else if (outcome.number != index.value - 1) {
            edits.push_back({index.at, index.length, std::to_string(outcome.number + 1)});
        }
    }
    if (change.sources) return;
    for (;;) {
        const size_t open = text.find('<', pos);
        if (open == std::string_view::npos) break;
        size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) close = end;
        pos = std::min(close + 1, end);
        const auto [mainAt, mainEnd] = FieldAt(text, open + 1, close, 1);
        const NumberSpan main = mainAt == std::string_view::npos ? NumberSpan{} : FindNumber(text, mainAt, mainEnd);
        if (main.found && main.value >= 1) {
            const RowOutcome outcome = fate(main.value - 1);
            h.Count(kTally, outcome.fate);
            if (outcome.fate == RowFate::Lost) {
                // Without its main destination the tally has nothing to compare: it goes, with the comma before it.
                const size_t from = open > 0 && text[open - 1] == ',' ? open - 1 : open;
                edits.push_back({from, std::min(close + 1, end) - from, ""});
                continue;
            }
            if (outcome.number != main.value - 1)
                edits.push_back({main.at, main.length, std::to_string(outcome.number + 1)});
        }
        const auto [listAt, listEnd] = FieldAt(text, open + 1, close, 3, true);
        if (listAt == std::string_view::npos) continue;
        // The check list is rebuilt from its entries: those that stay keep their bytes, renumbered.
        std::string list;
        bool rewritten = false;
        int kept = 0;
        for (size_t start = listAt; start <= listEnd;) {
            size_t comma = text.substr(0, listEnd).find(',', start);
            if (comma == std::string_view::npos) comma = listEnd;
            std::string entry(text.substr(start, comma - start));
            const NumberSpan number = FindNumber(entry, 0, entry.size());
            bool keep = true;
            if (number.found && number.value >= 1) {
                const RowOutcome outcome = fate(number.value - 1);
                h.Count(kCheck, outcome.fate);
                keep = outcome.fate != RowFate::Lost;
                if (keep && outcome.number != number.value - 1)
                    entry.replace(number.at, number.length, std::to_string(outcome.number + 1));
                rewritten = rewritten || !keep || outcome.number != number.value - 1;
            }
            if (keep) list += (kept++ == 0 ? "" : ",") + entry;
            start = comma + 1;
        }
        if (rewritten) edits.push_back({listAt, listEnd - listAt, list});
    }
}

// The refresh range, read as the common settings page reads it (the last line of each key counts, a missing start is
// the first destination and a missing end "Last Destination"), and the edits that keep it on its records.
void RefreshRangeEdits(const std::vector<std::string>& lines, const std::string& port, const CDaventorDoc& doc,
                       const TableChange& change, bool follow, ReferenceHolders& holders,
                       std::vector<std::string>& after, std::vector<std::vector<Edit>>& edits)
{
    constexpr int kLast = CPortStdCon::kLastDestination;
    struct Field
    {
        size_t line;
        NumberSpan number;
    };
    std::vector<Field> starts, ends;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string_view key = std::string_view(line).substr(0, eq);
        if (key != "RefreshStart" && key != "RefreshEnd") continue;
        const NumberSpan number = FindNumber(line, eq + 1, line.size());
        if (number.found) (key == "RefreshStart" ? starts : ends).push_back({i, number});
    }
    const int start = starts.empty() ? 0 : starts.back().number.value;
    const int end = ends.empty() ? kLast : ends.back().number.value;
    const bool toLast = end == kLast;
    // Without a start or an end of its own the range is the whole table, whatever the table holds.
    const int oldCount = change.OldCount();
    if ((starts.empty() && toLast) || start < 0 || end < 0) return;
    // An end past the table runs to the table's last destination, as the page shows it.
    const bool openEnd = toLast || end >= oldCount;
    // What named no destination names none after the change either: a number past the table moves past its new end.
    auto past = [&](int n) { return n == kLast ? n : NoRowNumber(change, n); };
    int newStart = start, newEnd = end;
    if (start >= oldCount) {
        // It moves as a whole: an end the grown table does not reach moves with a start it does.
        newStart = past(start);
        newEnd = end == kLast ? past(end) : NoRowRangeEnd(start, newStart, end, past(end));
    }

    ReferenceHolder h{"Refresh range of port " + port, false, "reference"};
    // An end whose record or row goes is moved, as the line says, never removed.
    h.kinds = {{"start"}, {"end"}};
    for (ReferenceKind& kind : h.kinds)
        kind.takes = "the rows its line names";
    bool whole = false, rowsChange = false, recordGone = false, noneStays = false;
    std::vector<int> leftOut; // records of the range that stay, outside it
    int inserted = 0;
    // The rows of its records before the change.
    const int last = openEnd ? oldCount - 1 : std::min(std::max(start, end), oldCount - 1);
    if (start >= oldCount) {
        // Counted nowhere: it refreshed no destination of the table.
    } else if (follow) {
        // The longest run of its records that stays together, with the rows inserted between them; an end past the
        // table stays there while no other record comes after the range's last one.
        const FollowedRange range = FollowRange(change, start, last);
        const bool cut = !range.gone && openEnd && RecordAfter(change, range.end);
        for (int r = start; r <= last; ++r)
            recordGone = recordGone || change.to[static_cast<size_t>(r)] < 0;
        if (range.gone) {
            whole = true;
        } else if (range.moved || cut) {
            newStart = range.start;
            newEnd = openEnd && !cut ? past(end) : range.end;
            leftOut = range.left;
            inserted = range.inserted;
            rowsChange = cut || !range.left.empty() || range.inserted > 0 || range.firstRecord != start ||
                         range.lastRecord != last;
        } else if (openEnd) {
            newEnd = past(end);
        }
    } else if (start >= change.newCount) {
        whole = true;
    } else if (!openEnd && end >= change.newCount) {
        newEnd = change.newCount - 1; // as the page shows an end beyond the last destination
    } else if (openEnd) {
        newEnd = past(end);
    }
    if (!follow && !whole && start < oldCount) {
        // Keeping numbers, the rows it covers may come to hold none of its records.
        const int until = openEnd ? change.newCount - 1 : std::max(start, newEnd);
        noneStays = true;
        for (int r = start; r <= last && noneStays; ++r) {
            const int row = change.to[static_cast<size_t>(r)];
            noneStays = row < start || row > until;
        }
    }
    if (whole) {
        newStart = 0; // nothing of it stays: the whole table, as a new port has it
        newEnd = kLast;
    }
    if (start < oldCount) {
        auto fate = [&](int row, int now) {
            if (follow)
                return row < oldCount && change.to[static_cast<size_t>(row)] == now ? RowFate::Kept : RowFate::Lost;
            return row != now ? RowFate::Lost : KeepRow(change, row).fate;
        };
        // A range whose records change is told by what it will cover; its ends count as lost where a record of it
        // left the table (or, keeping numbers, its row did), and a plain move loses nothing.
        const RowFate moved = recordGone ? RowFate::Lost : RowFate::Kept;
        h.Count(0, whole ? RowFate::Lost : rowsChange ? moved : fate(start, newStart));
        if (!openEnd) h.Count(1, whole ? RowFate::Lost : rowsChange ? moved : fate(end, newEnd));
    }
    if (h.lost > 0 || rowsChange || noneStays) {
        auto range = [&](int first, int final, bool before) {
            const std::string name = before ? DestinationBefore(doc, first) : DestinationAfter(doc, change, first);
            if (final == kLast || final >= (before ? oldCount : change.newCount))
                return name + " to the last destination";
            if (final <= first) return name;
            return name + " to " + (before ? DestinationBefore(doc, final) : DestinationAfter(doc, change, final));
        };
        const std::string now = whole ? std::string("the whole table") : range(newStart, newEnd, false);
        const std::string was = range(start, end, true);
        if (now != was) {
            h.outcome = "will cover " + now + " in place of " + was;
        } else if (!leftOut.empty()) {
            // The same ends, without what moved out from between them.
            h.outcome = "will no longer cover ";
            for (size_t i = 0; i < leftOut.size(); ++i)
                h.outcome += (i == 0 ? "" : ", ") + DestinationBefore(doc, leftOut[i]);
        } else {
            h.outcome = "will cover " + now;
        }
        // A row inserted between its records is one more destination it refreshes.
        if (inserted > 0)
            h.outcome += inserted == 1 ? std::string(", and also the inserted row")
                                       : FormatToString(", and also %d inserted rows", inserted);
    }
    if (newStart != start) {
        if (starts.empty()) after.push_back("RefreshStart=" + std::to_string(newStart));
        for (const Field& f : starts)
            edits[f.line].push_back({f.number.at, f.number.length, std::to_string(newStart)});
    }
    if (newEnd != end) {
        if (ends.empty()) after.push_back("RefreshEnd=" + std::to_string(newEnd));
        for (const Field& f : ends)
            edits[f.line].push_back({f.number.at, f.number.length, std::to_string(newEnd)});
    }
    if (h.Affected()) holders.push_back(std::move(h));
}

} // namespace

std::vector<std::string> PortLinesAfter(const std::vector<std::string>& lines, const std::string& tag,
                                        const std::string& port, const CDaventorDoc& doc, const TableChange& change,
                                        bool follow, ReferenceHolders& holders)
{
    std::vector<std::string> after = lines;
    std::vector<std::vector<Edit>> edits(lines.size());

    if (IsUmdProtocol(tag)) {
        ReferenceHolder h{"Port " + port, change.sources, "reference"};
        h.kinds = {{"UMD display"}, {"tally"}, {"tally check destination"}};
        int definitions = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            int number = 0, frame = 0, slot = 0, channel = 0, consumed = -1;
            const bool fsc =
                std::sscanf(line.c_str(), "UMD%d:%d:%d=%n", &frame, &slot, &channel, &consumed) == 3 && consumed > 0;
            if (!fsc) {
                consumed = -1;
                if (std::sscanf(line.c_str(), "UMD%d=%n", &number, &consumed) != 1 || consumed <= 0) continue;
            }
            // The page takes as many definitions as its list holds; the rest are other lines.
            if (++definitions > UmdDefinitionList::kMaxDefinitions) break;
            UmdLineEdits(line, static_cast<size_t>(consumed), change, follow, h, edits[i]);
        }
        h.AddUpKinds();
        if (h.lost > 0) {
            std::string what = "loses " + Counted(h.kinds, &ReferenceKind::lost);
            if (h.changed > 0)
                what += "; " + Counted(h.kinds, &ReferenceKind::changed) +
                        (h.changed == 1 ? " now names another " : " now name other ") +
                        (change.sources ? "source" : "destination") + (h.changed == 1 ? "" : "s");
            what += " (of " + Counted(h.kinds, &ReferenceKind::held) + ")";
            std::vector<std::string> fates;
            if (h.kinds[kDisplay].lost > 0)
                fates.push_back(h.kinds[kDisplay].lost == 1 ? "the display shows nothing"
                                                            : "the displays show nothing");
            if (h.kinds[kTally].lost > 0)
                fates.push_back(h.kinds[kTally].lost == 1 ? "the tally goes" : "the tallies go");
            if (h.kinds[kCheck].lost > 0) fates.push_back("check lists leave out the rows that go");
            for (size_t f = 0; f < fates.size(); ++f)
                what += (f == 0 ? ": " : ", ") + fates[f];
            h.outcome = what;
        }
        if (h.Affected()) holders.push_back(std::move(h));
    }

    if (!change.sources) RefreshRangeEdits(lines, port, doc, change, follow, holders, after, edits);

    for (size_t i = 0; i < lines.size(); ++i)
        if (!edits[i].empty()) after[i] = Edited(lines[i], edits[i]);
    return after;
}

ReferenceHolders ControllerRowReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders = BarReferences(doc, change, follow, apply);
    const ReferenceHolders events = ScheduleReferences(doc, change, follow, apply);
    holders.insert(holders.end(), events.begin(), events.end());
    for (size_t p = 0; p < doc.ScPorts().size(); ++p) {
        CScPort& port = *doc.ScPorts()[p];
        const std::string name = port.m_name.empty() ? std::to_string(p + 1) : port.m_name;
        std::vector<std::string> after =
            PortLinesAfter(port.m_settingsLines, port.GetProtocol(), name, doc, change, follow, holders);
        if (apply) port.m_settingsLines = std::move(after);
    }
    return holders;
}

} // namespace controller

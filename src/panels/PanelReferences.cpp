#include "panels/PanelReferences.h"

#include "epanels/EKeyPage.h"
#include "epanels/KeyFunctions.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/PanelTypes.h"
#include "panels/ClassicKeyPage.h"
#include "panels/IvrelPanel.h"
#include "util/NumberText.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

using namespace model;
using namespace util;

namespace panels {

namespace {

// An E-series preview bus of this type holds a destination row.
constexpr int kPreviewPredefined = 2;

// Every row number a panel can hold: a scroll list's three hex digits name rows up to 0xFFE.
constexpr int kProbeRows = 0x1000;
// The last row an E-series scroll list entry can name: the entry holds the row plus one, and "FFF" is no entry.
constexpr int kLastScrollRow = 0xFFD;

// The kinds of reference a panel holds, in the order the question names them. A classic panel's joystick has one
// destination and eight sources; an E-series panel has eight joysticks, each on one source and one destination. A
// lost step limit is moved rather than removed: keeping numbers, to the table's last row, or its first when the
// whole range is past the new end; following, to the table's first row when none of the range's rows stays. It is
// counted apart under the one unit.
enum Kind : size_t
{
    kKey,
    kScrollEntry,
    kStepLimit,
    kStepLimitToFirst,
    kStepLimitToLast,
    kDefaultDestination,
    kJoystickSource,
    kJoystickDestination,
    kJoystick,
    kDisplayWindow,
    kPreviewBus,
    kPreviewDestination,
    kKindCount
};
using KindCounts = std::array<int, kKindCount>;

constexpr std::array<const char*, kKindCount> kKindUnits = {
    "key",        "scroll list entry",   "step limit",      "step limit",
    "step limit", "default destination", "joystick source", "joystick destination",
    "joystick",   "display window",      "preview bus",     "preview destination"};

// What OK does to a lost reference of each kind, as the renumbering below does it: the kinds that are moved say
// where. The drop settings decide for an E-series panel's keys, scroll list entries, joysticks and preview bus; a
// classic panel's keys are removed (or, by the settings, take the default row on most models: their line says
// they are lost either way).
std::vector<ReferenceKind> PanelKinds(const CPanel& panel, const TableChange& change)
{
    std::vector<ReferenceKind> kinds;
    for (const char* unit : kKindUnits)
        kinds.push_back({unit});
    const std::string toDefault = RowTaken(change, change.defaultNumber);
    kinds[kStepLimitToFirst].takes = RowTaken(change, 0);
    kinds[kStepLimitToLast].takes = RowTaken(change, change.newCount - 1);
    for (const Kind kind :
         {kDefaultDestination, kJoystickSource, kJoystickDestination, kDisplayWindow, kPreviewDestination})
        kinds[kind].takes = toDefault;
    const bool eSeries = panel_type::IsESeries(panel.typeCode);
    if (!eSeries) kinds[kPreviewBus].takes = toDefault;
    if (eSeries && !change.clearDropped)
        for (const Kind kind : {kKey, kScrollEntry, kJoystick, kPreviewBus})
            kinds[kind].takes = toDefault;
    return kinds;
}

// What a panel's pages show of the rows its renumbering keeps. A Tremmet's show its display windows (its first key
// slots) but none of the default destinations, step range and preview word of the block it goes into the image
// with; an Ivrel's show the default destinations of the sub-panels its keys use. What they do not show follows
// with the others and is never left past a table, but the question does not count it.
struct Shown
{
    size_t defaultDestinations = 8;
    size_t windowSlots = 0;
    bool stepLimits = true;
    bool previewBus = true;
};

Shown ShownOf(const CPanel& panel)
{
    if (panel.model == "Tremmet") return {0, static_cast<size_t>(panel_type::kTremmetWindows), false, false};
    if (panel.model == "Ivrel")
        return {static_cast<size_t>(CIvrelPanel::ShownDefaultDestinations(panel)), 0, true, true};
    return {};
}

using StepEnd = int CPanel::*;
std::array<StepEnd, 2> StepEnds(bool sources)
{
    if (sources) return {&CPanel::sourceScrollMin, &CPanel::sourceScrollMax};
    return {&CPanel::destinationScrollMin, &CPanel::destinationScrollMax};
}

// The keys, sub-panel default destinations, preview bus and preview destinations in which two copies of a panel
// differ, and the joystick's rows when it routes (joystickRows), kind by kind, as far as its pages show them. The step
// range is counted apart, as it follows its rows as a range.
KindCounts KeyDifferences(const CPanel& a, const CPanel& b, bool joystickRows, const Shown& shown)
{
    KindCounts count{};
    const size_t slots = std::min({a.keyType.size(), a.keyValue.size(), a.keyValue2.size(), a.keyText.size()});
    for (size_t k = 0; k < slots; ++k)
        if (a.keyType[k] != b.keyType[k] || a.keyValue[k] != b.keyValue[k] || a.keyValue2[k] != b.keyValue2[k] ||
            a.keyText[k] != b.keyText[k])
            ++count[k < shown.windowSlots ? kDisplayWindow : kKey];
    if (shown.previewBus && a.previewBus != b.previewBus) ++count[kPreviewBus];
    for (size_t s = 0; s < a.previewDestination.size(); ++s)
        if (a.previewDestination[s] != b.previewDestination[s]) ++count[kPreviewDestination];
    for (size_t s = 0; s < std::min(shown.defaultDestinations, a.subpanelDestination.size()); ++s)
        if (a.subpanelDestination[s] != b.subpanelDestination[s]) ++count[kDefaultDestination];
    if (joystickRows) {
        if (a.joystickDestination != b.joystickDestination) ++count[kJoystickDestination];
        for (size_t s = 0; s < a.joystickSources.size(); ++s)
            if (a.joystickSources[s] != b.joystickSources[s]) ++count[kJoystickSource];
    }
    return count;
}

// The panel renumbered through `map` on a copy, with no room for the table's end to cut a step range.
CPanel Renumbered(const CPanel& panel, bool isSource, const std::vector<int>& map)
{
    CPanel copy = panel;
    RemapPanelKeys(copy, isSource, map, kProbeRows, kProbeRows + 1, false, 0);
    return copy;
}

// How many of the references counted above name a row that `picked` picks. The panel's own renumbering knows where each
// model keeps its row numbers: run with only the picked rows moved one down, it changes exactly those, against
// the same renumbering with every row in place (which also tidies what it tidies, such as empty scroll entries).
KindCounts CountReferences(const CPanel& panel, const CPanel& inPlace, bool isSource, bool joystickRows,
                           const Shown& shown, const std::function<bool(int)>& picked)
{
    std::vector<int> probe(kProbeRows);
    for (int n = 0; n < kProbeRows; ++n)
        probe[static_cast<size_t>(n)] = picked(n) ? n + 1 : n;
    return KeyDifferences(inPlace, Renumbered(panel, isSource, probe), joystickRows, shown);
}

// The map a change renumbers a panel through: following, each row to the row of its record; keeping numbers, each row
// to itself, -1 for a row the change takes away. Past the old table (noRowMoves) it says where a number that named no
// row goes, so that a table that grows never comes to reach it.
std::vector<int> ChangeMap(const TableChange& change, bool follows, bool noRowMoves = true)
{
    std::vector<int> map(static_cast<size_t>(change.OldCount()));
    for (int n = 0; n < change.OldCount(); ++n)
        map[static_cast<size_t>(n)] = follows                                    ? change.to[static_cast<size_t>(n)]
                                      : KeepRow(change, n).fate == RowFate::Lost ? -1
                                                                                 : n;
    if (noRowMoves)
        for (int n = change.OldCount(); n < change.newCount; ++n)
            map.push_back(NoRowNumber(change, n));
    return map;
}

// The panel made sound for the change: renumbered with it (follows), or keeping its numbers with only those whose row
// the change takes away dropped. Either way a number that named no row before the change names none after it.
void Apply(CPanel& panel, const TableChange& change, bool follows)
{
    RemapPanelKeys(panel, change.sources, ChangeMap(change, follows), change.OldCount(), change.newCount,
                   change.clearDropped, change.defaultNumber);
}

// Whether two copies of a panel differ in a word its renumbering may change.
bool RenumberedWordsDiffer(const CPanel& a, const CPanel& b)
{
    return a.keyType != b.keyType || a.keyValue != b.keyValue || a.keyValue2 != b.keyValue2 || a.keyText != b.keyText ||
           a.destinationScrollMin != b.destinationScrollMin || a.destinationScrollMax != b.destinationScrollMax ||
           a.sourceScrollMin != b.sourceScrollMin || a.sourceScrollMax != b.sourceScrollMax ||
           a.previewBus != b.previewBus || a.previewDestination != b.previewDestination ||
           a.subpanelDestination != b.subpanelDestination || a.joystickDestination != b.joystickDestination ||
           a.joystickSources != b.joystickSources;
}

// Whether the panel, keeping its numbers, holds a number that named no row and that the grown table would reach.
bool ReachesNoRow(const CPanel& panel, const TableChange& change)
{
    if (change.newCount <= change.OldCount()) return false;
    CPanel kept = panel, moved = panel;
    RemapPanelKeys(kept, change.sources, ChangeMap(change, false, false), change.OldCount(), change.newCount, false, 0);
    RemapPanelKeys(moved, change.sources, ChangeMap(change, false), change.OldCount(), change.newCount, false, 0);
    return RenumberedWordsDiffer(kept, moved);
}

// How the question names a row of the table before the change.
using RowNamer = std::function<std::string(int)>;

// What a followed step range says it will cover when its records change, as a trigger range does: "destination step
// MON-2 to MON-4 becomes MON-3 to MON-4", "... keeps all its destinations, now MON-3 to MON-4", "... no longer covers
// MON-3", "... now also covers the inserted row", and of a range running to the table's end whose end the change cuts
// to its last record, "destination step MON-2 to the last destination becomes MON-2 to MON-4". Empty when it covers
// the same records and no inserted row.
std::string StepRangeRemark(const StepRange& step, int first, int last, bool open, bool sources, const RowNamer& nameOf)
{
    const std::string what = FollowedRangeChange(step.range, first, last, sources, step.cut, nameOf);
    if (what.empty()) return what;
    const std::string before = open ? nameOf(first) + (sources ? " to the last source" : " to the last destination")
                                    : nameOf(first) + (last != first ? " to " + nameOf(last) : "");
    return std::string(sources ? "source step " : "destination step ") + before + " " + what;
}

// Whether a step range that keeps its numbers, first..last (last past the table: to the table's end), comes to cover
// other records while its ends keep theirs: a record of it leaves its rows (moved out or gone), another record comes
// in, or a row inserted before some record of the changed table comes to lie within it. Rows added after every record
// of the table, which a range running to its end takes in, are none of these.
bool KeptRangeCoversOthers(const TableChange& change, int first, int last)
{
    const int before = std::min(last, change.OldCount() - 1);
    const int after = last < change.OldCount() ? last : change.newCount - 1;
    std::vector<bool> held(static_cast<size_t>(std::max(change.newCount, 0)), false);
    for (int r = 0; r < change.OldCount(); ++r) {
        const int to = change.to[static_cast<size_t>(r)];
        const bool inBefore = r >= first && r <= before, inAfter = to >= first && to <= after;
        if (inBefore != inAfter) return true;
        if (to >= 0 && to < change.newCount) held[static_cast<size_t>(to)] = true;
    }
    for (int row = first; row <= after; ++row)
        if (!held[static_cast<size_t>(row)] && RecordAfter(change, row)) return true;
    return false;
}

// Counts the step range of the changed table into h, when the panel's model renumbers one and its pages show it.
// Following, it is a range of records (FollowStepRange): the question says what it will cover when that changes (an end
// past the table cut to its last record included), and its ends are counted as taking the table's first row when none
// of its rows stays. Keeping numbers, an end on a row the change takes away takes the table's last row (its first when
// the whole range goes), and an end that stays is counted when its row will hold another record, or once when the rows
// it covers will (those of a range running to the table's end too). An end past the table takes the first row with the
// rest of a range that goes, and is counted with it.
void CountStepRange(ReferenceHolder& h, const CPanel& panel, const CPanel& inPlace, const TableChange& change,
                    bool follows, const Shown& shown, const RowNamer& nameOf)
{
    if (!shown.stepLimits) return;
    const std::array<StepEnd, 2> ends = StepEnds(change.sources);
    // The model renumbers the range when moving every row moves it.
    std::vector<int> everyRow(kProbeRows);
    for (int n = 0; n < kProbeRows; ++n)
        everyRow[static_cast<size_t>(n)] = n + 1;
    const CPanel moved = Renumbered(panel, change.sources, everyRow);
    if (moved.*ends[0] == inPlace.*ends[0] && moved.*ends[1] == inPlace.*ends[1]) return;
    const int first = panel.*ends[0], last = panel.*ends[1];
    for (const int end : {first, last})
        if (NamedRow(change, end)) ++h.kinds[kStepLimit].held;
    // A range from a row of the table to past its end runs to the table's end.
    const bool open = NamedRow(change, first) && last >= change.OldCount();
    auto openEndGoes = [&] {
        ++h.kinds[kStepLimitToFirst].held;
        ++h.kinds[kStepLimitToFirst].lost;
    };
    if (!follows) {
        const bool firstLost = KeepRow(change, first).fate == RowFate::Lost;
        for (size_t e = 0; e < ends.size(); ++e) {
            const RowFate fate = KeepRow(change, panel.*ends[e]).fate;
            if (fate == RowFate::Changed) ++h.kinds[kStepLimit].changed;
            if (fate != RowFate::Lost) continue;
            const bool toFirst = e == 0 || firstLost || change.newCount <= 1;
            ++h.kinds[toFirst ? kStepLimitToFirst : kStepLimitToLast].lost;
        }
        if (open && firstLost) openEndGoes();
        // Ends that keep their records can still come to hold other records between them, or lose one of theirs to a
        // row outside: the range then names other rows all the same.
        if (h.kinds[kStepLimit].changed == 0 && NamedRow(change, first) && first <= last && !firstLost &&
            (last >= change.OldCount() || KeepRow(change, last).fate != RowFate::Lost) &&
            KeptRangeCoversOthers(change, first, last))
            ++h.kinds[kStepLimit].changed;
        return;
    }
    const StepRange step = FollowStepRange(first, last, ChangeMap(change, true), change.OldCount(), change.newCount);
    if (!step.followed || (!step.range.moved && !step.cut)) return;
    if (step.range.gone) {
        for (const int end : {first, last})
            if (NamedRow(change, end)) ++h.kinds[kStepLimitToFirst].lost;
        if (open) openEndGoes();
        return;
    }
    const int from = std::max(first, 0);
    h.remark = StepRangeRemark(step, from, std::min(std::max(last, from), change.OldCount() - 1), open, change.sources,
                               nameOf);
}

ReferenceHolder Count(const CPanel& panel, std::string subject, const TableChange& change, bool follows,
                      bool joystickRows, const Shown& shown, const RowNamer& nameOf)
{
    ReferenceHolder h{std::move(subject), change.sources, "reference"};
    h.kinds = PanelKinds(panel, change);
    std::vector<int> identity(kProbeRows);
    for (int n = 0; n < kProbeRows; ++n)
        identity[static_cast<size_t>(n)] = n;
    const CPanel inPlace = Renumbered(panel, change.sources, identity);
    auto count = [&](int ReferenceKind::*into, const std::function<bool(int)>& picked) {
        const KindCounts counts = CountReferences(panel, inPlace, change.sources, joystickRows, shown, picked);
        for (size_t k = 0; k < kKindCount; ++k)
            h.kinds[k].*into = counts[k];
    };
    CountByRows(h, change, follows, count);
    CountStepRange(h, panel, inPlace, change, follows, shown, nameOf);
    h.AddUpKinds();
    return h;
}

// Whether, keeping its numbers, the panel holds a row the change takes away that its pages do not show: OK drops it all
// the same, so that nothing that named a row is left past a table.
bool HiddenRowLost(const CPanel& panel, const Shown& shown, const TableChange& change)
{
    auto lost = [&](int row) { return KeepRow(change, row).fate == RowFate::Lost; };
    if (!shown.stepLimits)
        for (const StepEnd end : StepEnds(change.sources))
            if (lost(panel.*end)) return true;
    if (change.sources) return false;
    for (size_t s = shown.defaultDestinations; s < panel.subpanelDestination.size(); ++s)
        if (lost(panel.subpanelDestination[s])) return true;
    // A preview word of 0 previews nothing, 255 the current destination; n names row n - 1.
    return !shown.previewBus && panel.previewBus > 0 && panel.previewBus < 255 && lost(panel.previewBus - 1);
}

// Whether three characters are a scroll list entry, and which: three hex digits that are neither "000" nor "FFF".
std::optional<int> ScrollEntry(const std::string& text)
{
    int number = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        number = number * 16 + digit;
    }
    if (number < 1 || number > kLastScrollRow + 1) return std::nullopt;
    return number;
}

// An E-series panel's keys pack the row with other fields in their value words, which the classic key pages would
// read as rows, its scroll keys keep a list of rows in their text, and its joysticks, take-key display windows and
// preview bus are stored as plain rows beside them: they are counted into h and renumbered here, the key's row within
// its word. With follows they follow their records; otherwise they keep their numbers. With apply a row whose record
// is gone (or, kept, whose row the change takes away) is dropped as the change says: a key keeps its word's other
// fields, a scroll list entry leaves its list (which keeps its length) or names the default row, a joystick is left on
// no row (or the default one), a display takes the default row, the preview bus previews nothing (or the default row).
// A number that named no row is moved past the new end of a table that grows (NoRowNumber); where the holder cannot
// store the moved number it takes its none value: the key is cleared, the entry leaves its list, the joystick is on no
// row, the preview bus previews nothing.
void ESeriesReferences(CPanel& panel, const TableChange& change, ReferenceHolder& h, bool follows, bool apply)
{
    if (!panel_type::IsESeries(panel.typeCode)) return;
    // Counts one row of a kind; the row it holds after the change, or nothing when OK is to drop it. Only a number
    // that named no row can come out above `largest`.
    auto renumber = [&](size_t kind, int row, int largest) -> std::optional<int> {
        const RowOutcome outcome = follows ? FollowRow(change, row, largest) : KeepRow(change, row);
        h.Count(kind, outcome.fate);
        if (outcome.fate == RowFate::Lost) return std::nullopt;
        return apply ? outcome.number : row;
    };
    const size_t slots = std::min(panel.keyType.size(), panel.keyValue.size());
    for (size_t k = 0; k < slots; ++k) {
        const std::optional<epanels::KeyRowField> field = epanels::FindKeyRowField(panel.keyType[k]);
        if (!field || field->sources != change.sources) continue;
        const int stored = (panel.keyValue[k] >> field->shift) & field->mask;
        if (stored < field->offset) continue;
        const std::optional<int> row = renumber(kKey, stored - field->offset, field->mask - field->offset);
        if (!apply) continue;
        if (row && *row > field->mask - field->offset) {
            panel.keyType[k] = 0;
            continue;
        }
        const int value = row ? *row + field->offset : std::clamp(change.defaultNumber + field->offset, 0, field->mask);
        panel.keyValue[k] = (panel.keyValue[k] & ~(field->mask << field->shift)) | (value << field->shift);
        if (!row && change.clearDropped) panel.keyType[k] = 0;
    }
    // A scroll list is read as the panel's Tosk file sends it: every group of three characters that is an entry names
    // the row one below it; the others (the "FFF" that fills the list) stay in their places. A dropped entry leaves
    // the list, and one "FFF" more at its end keeps the list's length.
    const int scrollCode = change.sources ? epanels::keyfn::kSourceScroll : epanels::keyfn::kDestinationScroll;
    const bool defaultEntry =
        !change.clearDropped && change.defaultNumber >= 0 && change.defaultNumber <= kLastScrollRow;
    for (size_t k = 0; k < std::min(panel.keyType.size(), panel.keyText.size()); ++k) {
        if (panel.keyType[k] != scrollCode) continue;
        std::string& list = panel.keyText[k];
        std::string kept, dropped;
        size_t p = 0;
        for (; p + 3 <= list.size(); p += 3) {
            const std::string group = list.substr(p, 3);
            const std::optional<int> entry = ScrollEntry(group);
            if (!entry) {
                kept += group;
                continue;
            }
            const std::optional<int> row = renumber(kScrollEntry, *entry - 1, kLastScrollRow);
            if (row && *row > kLastScrollRow)
                dropped += "FFF";
            else if (row && *row == *entry - 1)
                kept += group;
            else if (row || defaultEntry)
                kept += FormatToString("%03X", (row ? *row : change.defaultNumber) + 1);
            else
                dropped += "FFF";
        }
        if (apply) list = kept + dropped + list.substr(p);
    }
    // A disabled joystick routes nothing, and -1 is no row.
    for (size_t j = 0; j < panel.jsMode.size(); ++j) {
        int& row = change.sources ? panel.jsSrc[j] : panel.jsDest[j];
        if (panel.jsMode[j] == 0 || row < 0) continue;
        const std::optional<int> after = renumber(kJoystick, row, 0xFFFF);
        if (apply && after && *after > 0xFFFF)
            row = -1;
        else if (apply)
            row = after ? *after : change.clearDropped ? -1 : std::max(change.defaultNumber, -1);
    }
    if (change.sources) return;
    for (int d = 0; d < CPanel::kMaxDisplays; ++d) {
        if (!epanels::DisplayNamesDestinationRow(panel, d)) continue;
        int& row = panel.displays[static_cast<size_t>(d)].destination;
        const std::optional<int> after = renumber(kDisplayWindow, row, 0xFFFF);
        if (apply) row = after ? *after : std::clamp(change.defaultNumber, 0, 0xFFFF);
    }
    // Only a "Pre-defined Destination" preview bus names a row; a dropped one previews nothing, or the default row.
    if (panel.previewBusType == kPreviewPredefined && panel.previewBus >= 0) {
        const std::optional<int> after = renumber(kPreviewBus, panel.previewBus, 0xFFFF);
        if (!apply) return;
        if (after && *after <= 0xFFFF)
            panel.previewBus = *after;
        else if (after || change.clearDropped)
            panel.previewBusType = panel.previewBus = 0;
        else
            panel.previewBus = std::clamp(change.defaultNumber, 0, 0xFFFF);
    }
}

// Counts one panel record and, with apply, makes it sound. A local panel's joystick is never sent.
ReferenceHolder Visit(const CDaventorDoc& doc, CPanel& panel, std::string subject, const TableChange& change,
                      bool follows, bool apply, bool local)
{
    // A classic panel's joystick routes in "Momentary" and "Permanent" mode; an E-series panel keeps its joysticks
    // apart.
    const bool joystickRows =
        !local && !panel_type::IsESeries(panel.typeCode) && (panel.joystickMode == 1 || panel.joystickMode == 2);
    const Shown shown = ShownOf(panel);
    // The records are named as the table has them before the change.
    const RowNamer nameOf = [&](int row) {
        const size_t r = static_cast<size_t>(row);
        if (change.sources && row >= 0 && r < doc.Sources().size()) return doc.Sources()[r]->m_name;
        if (!change.sources && row >= 0 && r < doc.Destinations().size()) return doc.Destinations()[r]->m_name;
        return FormatToString("#%d", row + 1);
    };
    ReferenceHolder h = Count(panel, std::move(subject), change, follows, joystickRows, shown, nameOf);
    // A panel that keeps its numbers and loses none is left exactly as it is, and one that loses some keeps a
    // joystick that routes nothing as it was: it was not counted. So does a local panel, whose joystick is never
    // sent. A number that named no row and that a grown table would reach is moved past its new end all the same.
    if (apply && (follows || h.lost > 0 || HiddenRowLost(panel, shown, change) || ReachesNoRow(panel, change))) {
        const int joystickDestination = panel.joystickDestination;
        const std::array<int, 8> joystickSources = panel.joystickSources;
        Apply(panel, change, follows);
        if ((!follows || local) && !joystickRows) {
            panel.joystickDestination = joystickDestination;
            panel.joystickSources = joystickSources;
        }
    }
    ESeriesReferences(panel, change, h, follows, apply);
    return h;
}

} // namespace

ReferenceHolder PanelRecordReferences(const CDaventorDoc& doc, CPanel& panel, std::string subject,
                                      const TableChange& change, bool follows, bool apply)
{
    return Visit(doc, panel, std::move(subject), change, follows, apply, false);
}

std::string PanelSubject(const CPanel& panel, size_t place)
{
    // A panel without a name is known by its address, or by its place in the list while it has none.
    if (!panel.name.empty()) return "Panel " + panel.name;
    if (panel.address >= 0) return FormatToString("Panel at address %02X", static_cast<unsigned>(panel.address));
    return FormatToString("Panel %d", static_cast<int>(place + 1));
}

ReferenceHolders PanelReferences(CDaventorDoc& doc, const TableChange& change, bool panelsFollow, bool apply)
{
    ReferenceHolders holders;
    auto keep = [&](ReferenceHolder h) {
        if (h.Affected()) holders.push_back(std::move(h));
    };
    for (size_t i = 0; i < doc.Panels().size(); ++i) {
        CPanel& panel = *doc.Panels()[i];
        std::string subject = PanelSubject(panel, i);
        keep(Visit(doc, panel, std::move(subject), change, panelsFollow, apply, false));
    }
    for (auto& frame : doc.Frames())
        if (HasKeyedLocalPanel(*frame))
            keep(Visit(doc, frame->m_localPanel, "Local panel of " + frame->m_name, change, panelsFollow, apply, true));
    return holders;
}

bool HasKeyedLocalPanel(const CFrame& frame)
{
    return frame.m_localPanelType == panel_type::kBrenikA || frame.m_localPanelType == panel_type::kIvrel;
}

bool HoldsPanels(const CDaventorDoc& doc)
{
    return !doc.Panels().empty() || std::any_of(doc.Frames().begin(), doc.Frames().end(),
                                                [](const auto& frame) { return HasKeyedLocalPanel(*frame); });
}

} // namespace panels

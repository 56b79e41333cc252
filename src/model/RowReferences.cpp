#include "model/RowReferences.h"

#include "framework/Profile.h"
#include "framework/Prompt.h"
#include "model/DaventorDoc.h"
#include "util/NumberText.h"

#include <algorithm>
#include <set>
#include <string_view>

using namespace fw;
using namespace util;

namespace model {

namespace {

// The largest row number a crosspoint word can hold at the document's generation.
int CrosspointLargest(const CDaventorDoc& doc)
{
    return doc.GetRouterVersion() > 6.0f ? 0x7FF : 0xFF;
}

// Counts one reference into a holder.
void Tally(ReferenceHolder& h, const RowOutcome& outcome)
{
    ++h.held;
    if (outcome.fate == RowFate::Lost) ++h.lost;
    if (outcome.fate == RowFate::Changed) ++h.changed;
}

// "2 keys, 8 joysticks, 1 default destination": the kinds of which `of` counts any.
std::string CountOfKinds(const std::vector<ReferenceKind>& kinds, int ReferenceKind::*of)
{
    std::string text;
    for (const ReferenceKind& kind : kinds) {
        const int n = kind.*of;
        if (n == 0) continue;
        const std::string unit = kind.unit;
        // "preview bus" and "input tally" have their own plurals.
        std::string units = unit + "s";
        if (!unit.empty() && unit.back() == 's') units = unit + "es";
        if (unit.size() > 1 && unit.back() == 'y' &&
            std::string_view("aeiou").find(unit[unit.size() - 2]) == std::string_view::npos)
            units = unit.substr(0, unit.size() - 1) + "ies";
        text += FormatToString("%s%d %s", text.empty() ? "" : ", ", n, (n == 1 ? unit : units).c_str());
    }
    return text;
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

void ReferenceHolder::Count(size_t kind, RowFate fate)
{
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
    probe(&ReferenceKind::held, [](int) { return true; });
    if (std::all_of(h.kinds.begin(), h.kinds.end(), [](const ReferenceKind& k) { return k.held == 0; })) return false;
    if (follows) {
        probe(&ReferenceKind::lost,
              [&](int n) { return n < change.OldCount() && change.to[static_cast<size_t>(n)] < 0; });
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

RowOutcome FollowRow(const TableChange& change, int n, int largest)
{
    if (n < 0 || n >= change.OldCount()) return {RowFate::Kept, n};
    const int to = change.to[static_cast<size_t>(n)];
    if (to < 0 || to > largest) return {RowFate::Lost, n};
    return {RowFate::Kept, to};
}

RowOutcome KeepRow(const TableChange& change, int n)
{
    if (n < 0) return {RowFate::Kept, n};
    if (n >= change.newCount) return {RowFate::Lost, n};
    if (n < change.OldCount() && change.to[static_cast<size_t>(n)] != n) return {RowFate::Changed, n};
    return {RowFate::Kept, n};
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
            const RowOutcome outcome = follow ? FollowRow(change, n, largest) : KeepRow(change, n);
            Tally(h, outcome);
            // A crosspoint whose row is gone is dropped rather than left to route some other row.
            if (outcome.fate == RowFate::Lost) continue;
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
                held.insert(n);
                if (outcome.fate == RowFate::Lost) lost.insert(n);
                if (outcome.fate == RowFate::Changed) changed.insert(n);
                if (apply) bars[p] = static_cast<uint16_t>(outcome.fate == RowFate::Lost ? 0 : outcome.number + 1);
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
    ReferenceHolders holders;
    auto& mappings = doc.RouteMappings();
    std::vector<bool> dropped(mappings.size(), false);
    for (size_t i = 0; i < mappings.size(); ++i) {
        CXpt& mapping = *mappings[i];
        std::string name;
        int sourceEnd = -1, destinationEnd = -1;
        ParseNameWithNumberPair(mapping.m_description, name, sourceEnd, destinationEnd);
        ReferenceHolder h{name.empty() ? FormatToString("Special route mapping %d", static_cast<int>(i + 1))
                                       : "Special route mapping " + name,
                          change.sources, "reference"};
        h.kinds = {{"trigger row"}, {"crosspoint"}};
        constexpr size_t kTrigger = 0, kCrosspoint = 1;
        int32_t& startWord = change.sources ? mapping.m_source : mapping.m_destination;
        const int start = static_cast<int>(static_cast<uint32_t>(startWord) & kTriggerRows);
        const RowOutcome startOutcome = fateOf(start, kTriggerRows);
        h.Count(kTrigger, startOutcome.fate);
        // A mapping whose description holds no trigger end has none to lose.
        int& end = change.sources ? sourceEnd : destinationEnd;
        int newEnd = end;
        if (end >= 0) {
            const RowOutcome endOutcome = fateOf(end, kTriggerRows);
            h.Count(kTrigger, endOutcome.fate);
            newEnd = endOutcome.number;
            if (endOutcome.fate == RowFate::Lost) {
                // Following, the range ends on its last record that stays; else on the table's last row.
                newEnd = change.newCount - 1;
                if (follow) {
                    newEnd = startOutcome.number;
                    for (int r = end - 1; r > start; --r) {
                        const RowOutcome kept = FollowRow(change, r, kTriggerRows);
                        if (kept.fate == RowFate::Kept) {
                            newEnd = kept.number;
                            break;
                        }
                    }
                }
            }
        }
        std::vector<uint32_t> kept;
        for (const uint32_t word : mapping.m_crosspoints) {
            CCrosspoint x(word);
            const int n = change.sources ? x.GetSource(generation) : x.GetDestination(generation);
            const RowOutcome outcome = fateOf(n, largest);
            h.Count(kCrosspoint, outcome.fate);
            if (outcome.fate == RowFate::Lost) continue;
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
        if (startOutcome.fate == RowFate::Lost) {
            h.lost = h.held;
            h.changed = 0;
            h.outcome =
                change.sources ? "goes with its trigger's first source" : "goes with its trigger's first destination";
        }
        if (apply) {
            dropped[i] = startOutcome.fate == RowFate::Lost;
            if (!dropped[i]) {
                startWord =
                    static_cast<int32_t>((static_cast<uint32_t>(startWord) & ~static_cast<uint32_t>(kTriggerRows)) |
                                         static_cast<uint32_t>(startOutcome.number));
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
    if (!follow) return KeepRow(change, n);
    if (n >= change.OldCount()) return {RowFate::Lost, n};
    return FollowRow(change, n, largest);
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

// The part of the question about references to salvos by their number in the salvo list, after the part about rows
// when the holders hold both.
std::string QuestionWithSalvos(const ReferenceHolders& holders, const std::string& cancelMeans)
{
    ReferenceHolders rowHolders;
    std::vector<std::string> lines;
    bool anyLost = false, anyChanged = false;
    for (const ReferenceHolder& h : holders) {
        if (!h.Affected()) continue;
        if (!h.salvos) {
            rowHolders.push_back(h);
            continue;
        }
        anyLost = anyLost || h.lost > 0;
        anyChanged = anyChanged || h.changed > 0;
        if (!h.outcome.empty()) {
            lines.push_back("  " + h.subject + " " + h.outcome);
            continue;
        }
        const std::vector<ReferenceKind> kinds =
            !h.kinds.empty() ? h.kinds : std::vector<ReferenceKind>{{h.unit, h.lost, h.changed, h.held}};
        std::string line = "  " + h.subject;
        if (h.lost > 0) line += (h.pluralSubject ? " lose " : " loses ") + CountOfKinds(kinds, &ReferenceKind::lost);
        if (h.changed > 0)
            line += (h.lost > 0 ? "; " : ": ") + CountOfKinds(kinds, &ReferenceKind::changed) +
                    (h.changed == 1 ? " now names another salvo" : " now name other salvos");
        const bool oneKind =
            std::count_if(kinds.begin(), kinds.end(), [](const ReferenceKind& k) { return k.held > 0; }) <= 1;
        lines.push_back(line + (oneKind ? FormatToString(" (of %d)", h.held)
                                        : " (of " + CountOfKinds(kinds, &ReferenceKind::held) + ")"));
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
    text += anyChanged ? "These refer to salvos by their number in the salvo list, and those numbers will name other "
                         "salvos or none:\n"
                       : "These refer to salvos that are no longer in the salvo list:\n";
    constexpr size_t kMostLines = 12;
    for (size_t i = 0; i < lines.size() && i < kMostLines; ++i)
        text += lines[i] + "\n";
    if (lines.size() > kMostLines)
        text += FormatToString("  and %d more\n", static_cast<int>(lines.size() - kMostLines));
    if (!anyChanged)
        text += "\nOK removes those references; ";
    else if (!anyLost)
        text += "\nOK leaves them naming the salvos their numbers will name; ";
    else
        text += "\nOK removes the references to salvos that are gone and leaves the others naming the salvos their "
                "numbers will name; ";
    return text + "Cancel " + cancelMeans + ".";
}

} // namespace

std::string ReferenceQuestion(const ReferenceHolders& holders, const std::string& cancelMeans)
{
    if (std::any_of(holders.begin(), holders.end(), [](const ReferenceHolder& h) { return h.salvos && h.Affected(); }))
        return QuestionWithSalvos(holders, cancelMeans);
    bool anyLost = false, anyChanged = false, anySources = false, anyDestinations = false;
    std::vector<std::string> lines;
    for (const ReferenceHolder& h : holders) {
        if (!h.Affected()) continue;
        anyLost = anyLost || h.lost > 0;
        anyChanged = anyChanged || h.changed > 0;
        (h.sources ? anySources : anyDestinations) = true;
        if (!h.outcome.empty()) {
            lines.push_back("  " + h.subject + " " + h.outcome);
            continue;
        }
        const char* kind = h.sources ? "source" : "destination";
        const std::vector<ReferenceKind> kinds =
            !h.kinds.empty() ? h.kinds : std::vector<ReferenceKind>{{h.unit, h.lost, h.changed, h.held}};
        std::string line = "  " + h.subject;
        if (h.lost > 0) line += (h.pluralSubject ? " lose " : " loses ") + CountOfKinds(kinds, &ReferenceKind::lost);
        if (h.changed > 0)
            line += (h.lost > 0 ? "; " : ": ") + CountOfKinds(kinds, &ReferenceKind::changed) +
                    (h.changed == 1 ? FormatToString(" now names another %s", kind)
                                    : FormatToString(" now name other %ss", kind));
        // What the holder has in all is named by kind when it has more than one.
        const bool oneKind =
            std::count_if(kinds.begin(), kinds.end(), [](const ReferenceKind& k) { return k.held > 0; }) <= 1;
        lines.push_back(line + (oneKind ? FormatToString(" (of %d)", h.held)
                                        : " (of " + CountOfKinds(kinds, &ReferenceKind::held) + ")"));
    }
    const std::string kinds = anySources && anyDestinations ? "sources and destinations"
                              : anySources                  ? "sources"
                                                            : "destinations";
    std::string text = anyChanged ? "These refer to " + kinds + " by their row, and those rows will hold other " +
                                        kinds + " or none:\n"
                                  : "These refer to " + kinds + " that are no longer in " +
                                        (anySources && anyDestinations ? "their tables" : "the table") + ":\n";
    // One line each, but never so many that the box outgrows the screen.
    constexpr size_t kMostLines = 12;
    for (size_t i = 0; i < lines.size() && i < kMostLines; ++i)
        text += lines[i] + "\n";
    if (lines.size() > kMostLines)
        text += FormatToString("  and %d more\n", static_cast<int>(lines.size() - kMostLines));
    if (!anyChanged)
        text += "\nOK removes those references; ";
    else if (!anyLost)
        text += "\nOK leaves them naming the " + kinds + " their rows will hold; ";
    else
        text += "\nOK removes the references to rows that are gone and leaves the others naming the " + kinds +
                " their rows will hold; ";
    return text + "Cancel " + cancelMeans + ".";
}

bool ConfirmReferenceChanges(const ReferenceHolders& holders, const std::string& cancelMeans)
{
    if (std::none_of(holders.begin(), holders.end(), [](const ReferenceHolder& h) { return h.Affected(); }))
        return true;
    return MessageBox(ReferenceQuestion(holders, cancelMeans), Buttons::OkCancel, Icon::Warning) == Answer::Ok;
}

} // namespace model

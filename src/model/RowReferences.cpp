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

// The route bars of a destination that bar some source on one of its levels.
int CountRouteBars(const CDestination& destination)
{
    int count = 0;
    for (size_t p = 0; p < destination.m_routeBars[0].size(); ++p) {
        bool bars = false;
        for (size_t l = 0; l < destination.m_routeBars.size(); ++l)
            bars = bars || (destination.m_levelEnable[l] && p < destination.m_routeBars[l].size() &&
                            destination.m_routeBars[l][p] != 0);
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
        const size_t length = destination->m_routeBars[0].size();
        for (size_t l = 0; l < destination->m_routeBars.size(); ++l) {
            auto& bars = destination->m_routeBars[l];
            if (!destination->m_levelEnable[l] || bars.empty()) continue;
            for (size_t p = 0; p < std::min(length, bars.size()); ++p) {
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

std::string ReferenceQuestion(const ReferenceHolders& holders, const std::string& cancelMeans)
{
    bool anyRemoved = false, anyTaken = false, anyChanged = false, anySources = false, anyDestinations = false;
    std::vector<std::string> lines;
    for (const ReferenceHolder& h : holders) {
        if (!h.Affected()) continue;
        anyChanged = anyChanged || h.changed > 0;
        (h.sources ? anySources : anyDestinations) = true;
        if (!h.outcome.empty()) {
            anyRemoved = anyRemoved || h.lost > 0;
            lines.push_back("  " + h.subject + " " + h.outcome);
            continue;
        }
        const char* kind = h.sources ? "source" : "destination";
        const std::vector<ReferenceKind> kinds =
            !h.kinds.empty() ? h.kinds : std::vector<ReferenceKind>{{h.unit, h.lost, h.changed, h.held}};
        std::string line = "  " + h.subject;
        const size_t subjectEnd = line.size();
        const auto removed = [](const ReferenceKind& k) { return k.takes.empty(); };
        if (SumOfKinds(kinds, &ReferenceKind::lost, removed) > 0) {
            anyRemoved = true;
            line += (h.pluralSubject ? " lose " : " loses ") + CountOfKinds(kinds, &ReferenceKind::lost, removed);
        }
        // A lost reference that OK moves to another row says where, those moved to one row together.
        std::vector<std::string> parts;
        std::vector<std::string> takes;
        for (const ReferenceKind& k : kinds)
            if (k.lost > 0 && !k.takes.empty() && std::find(takes.begin(), takes.end(), k.takes) == takes.end())
                takes.push_back(k.takes);
        for (const std::string& where : takes) {
            anyTaken = true;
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
        // What the holder has in all is named by kind when it has more than one.
        std::vector<std::string> units;
        for (const ReferenceKind& k : kinds)
            if (k.held > 0 && std::find(units.begin(), units.end(), k.unit) == units.end()) units.push_back(k.unit);
        lines.push_back(line + (units.size() <= 1 ? FormatToString(" (of %d)", h.held)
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
    const std::string gone = !anyTaken    ? "removes the references to rows that are gone"
                             : anyRemoved ? "removes the references to rows that are gone or moves them as each line "
                                            "says,"
                                          : "moves the references to rows that are gone as each line says";
    if (!anyChanged)
        text += !anyTaken    ? "\nOK removes those references; "
                : anyRemoved ? "\nOK removes those references or moves them as each line says; "
                             : "\nOK moves those references as each line says; ";
    else if (!anyRemoved && !anyTaken)
        text += "\nOK leaves them naming the " + kinds + " their rows will hold; ";
    else
        text += "\nOK " + gone + " and leaves the others naming the " + kinds + " their rows will hold; ";
    return text + "Cancel " + cancelMeans + ".";
}

bool ConfirmReferenceChanges(const ReferenceHolders& holders, const std::string& cancelMeans)
{
    if (std::none_of(holders.begin(), holders.end(), [](const ReferenceHolder& h) { return h.Affected(); }))
        return true;
    return MessageBox(ReferenceQuestion(holders, cancelMeans), Buttons::OkCancel, Icon::Warning) == Answer::Ok;
}

} // namespace model

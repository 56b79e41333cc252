#include "frames/InterfaceReferences.h"

#include "frames/InterfacePages.h"
#include "frames/ParallelInterface.h"
#include "frames/TallyRouter.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "panels/PanelReferences.h"
#include "util/NumberText.h"

#include <algorithm>
#include <functional>
#include <optional>

using namespace model;
using namespace util;

namespace frames {

namespace {

// No table has more rows.
constexpr int kMostRows = 0x10000;
// What a reference dropped by a probe becomes: a value no stored reference holds, so that every dropped one shows.
constexpr int kProbeDefault = -1000;

bool IsTallyRouter(const CFrame& frame)
{
    return frame.m_partNumber == "Galdren" || frame.m_partNumber == "GaldrenA";
}

// The words the interfaces' own renumbering may rewrite, and that renumbering (map[old row] = new row, -1 for a row
// that is gone, over map.size() old rows; a gone row gives defaultNumber).
// What each of those words is, in the order the question names them.
std::vector<ReferenceKind> Kinds(const CParallelPort&)
{
    return {{"panel group destination"}, {"key"}};
}

size_t KindOfWord(const CParallelPort& port, size_t word)
{
    return word < port.m_defaultDestination.size() ? 0 : 1;
}

std::vector<int> Words(const CParallelPort& port)
{
    std::vector<int> words(port.m_defaultDestination.begin(), port.m_defaultDestination.end());
    for (const auto& pins : port.m_pinMap)
        words.insert(words.end(), pins.begin(), pins.end());
    return words;
}

void Renumber(CParallelPort& port, const TableChange& change, const std::vector<int>& map, int defaultNumber)
{
    port.RemapIndices(change.sources ? 1 : 0, map.data(), static_cast<int>(map.size()), change.newCount,
                      change.clearDropped ? 1 : 0, defaultNumber, &GetPortUseClassifier());
}

// A tally table row holds 16 input tallies, then 8 output tallies.
constexpr size_t kTallyRowWords = 24;
constexpr size_t kInputTallies = 16;

std::vector<ReferenceKind> Kinds(const CFrame&)
{
    return {{"input tally"}, {"output tally"}};
}

size_t KindOfWord(const CFrame&, size_t word)
{
    return word % kTallyRowWords < kInputTallies ? 0 : 1;
}

std::vector<int> Words(const CFrame& frame)
{
    return frame.m_localPanel.keyValue;
}

void Renumber(CFrame& frame, const TableChange& change, const std::vector<int>& map, int defaultNumber)
{
    RemapTallies(frame, change.sources ? 1 : 0, map, static_cast<int>(map.size()), change.newCount,
                 change.clearDropped ? 1 : 0, defaultNumber);
}

// Counts one interface into the holders and, with apply, makes it sound. The interface's renumbering knows which of
// its words name rows of which table: run on a copy with only the picked rows gone, it changes exactly the words
// that name them. Its counting maps cover the rows of the table before the change only, so that a word naming none of
// them (its none value, a number already past the table) is never counted. The maps that make it sound go on past the
// old table, over the rows a grown table gains, so that a number past the old table that the changed one would reach
// moves past its new end (NoRowNumber) and names no row afterwards either; a none value, negative or past them, stays.
template <class Record>
void Visit(Record& record, std::string subject, const TableChange& change, bool follow, bool apply,
           ReferenceHolders& holders)
{
    const std::vector<int> stored = Words(record);
    const int rows = change.OldCount();
    ReferenceHolder h{std::move(subject), change.sources, "reference"};
    h.kinds = Kinds(record);
    // Whatever the drop settings, an entry whose row is lost takes the default row.
    for (ReferenceKind& kind : h.kinds)
        kind.takes = RowTaken(change, change.defaultNumber);
    auto count = [&](int ReferenceKind::*into, const std::function<bool(int)>& picked) {
        std::vector<int> map(static_cast<size_t>(rows));
        for (int n = 0; n < rows; ++n)
            map[static_cast<size_t>(n)] = picked(n) ? -1 : n;
        Record probe = record;
        Renumber(probe, change, map, kProbeDefault);
        const std::vector<int> after = Words(probe);
        for (size_t k = 0; k < std::min(stored.size(), after.size()); ++k)
            if (stored[k] != after[k]) ++(h.kinds[KindOfWord(record, k)].*into);
    };
    const bool holds = CountByRows(h, change, follow, count);
    const bool grows = change.newCount > rows;
    if (apply && (follow || h.lost > 0 || grows)) {
        // Following, each row goes to its record's; keeping numbers, only those whose row the change takes away are
        // dropped.
        std::vector<int> map(static_cast<size_t>(rows));
        for (int n = 0; n < rows; ++n)
            map[static_cast<size_t>(n)] = follow                                     ? change.to[static_cast<size_t>(n)]
                                          : KeepRow(change, n).fate == RowFate::Lost ? -1
                                                                                     : n;
        for (int n = rows; n < change.newCount; ++n)
            map.push_back(NoRowNumber(change, n));
        Renumber(record, change, map, change.defaultNumber);
    }
    if (holds && h.Affected()) holders.push_back(std::move(h));
}

// A Cossel expander keeps, in its embedded panel record, each of its panels' keys as a source plus one (0 "Not
// Used") and each panel's destination: counted into the holders and, with apply, renumbered (follow) or, keeping
// their numbers, those whose row the change takes away dropped. A dropped key is "Not Used" (or the default source, as
// the drop settings say); a panel always has a destination, so a dropped one takes the default row.
void VisitExpander(CFrame& frame, std::string subject, const TableChange& change, bool follow, bool apply,
                   ReferenceHolders& holders)
{
    CPanel& panel = frame.m_localPanel;
    ReferenceHolder h{std::move(subject), change.sources, "reference"};
    h.kinds = {{"key"}, {"panel destination"}};
    const std::string toDefault = RowTaken(change, change.defaultNumber);
    if (!change.clearDropped) h.kinds[0].takes = toDefault;
    h.kinds[1].takes = toDefault;
    // The row a reference holds after the change, or nothing when it is lost.
    auto renumber = [&](size_t kind, int row) -> std::optional<int> {
        const RowOutcome outcome = follow ? FollowRow(change, row, kMostRows - 1) : KeepRow(change, row);
        h.Count(kind, outcome.fate);
        if (outcome.fate == RowFate::Lost) return std::nullopt;
        return outcome.number;
    };
    if (change.sources) {
        const size_t keys = std::min(panel.keyValue.size(), static_cast<size_t>(CSIData::kPanels * CSIData::kKeys));
        for (size_t k = 0; k < keys; ++k) {
            int& key = panel.keyValue[k];
            if (key <= 0) continue;
            const std::optional<int> row = renumber(0, key - 1);
            if (apply) key = row ? *row + 1 : change.clearDropped ? 0 : std::max(change.defaultNumber, 0) + 1;
        }
    } else {
        for (size_t p = 0; p < static_cast<size_t>(CSIData::kPanels); ++p) {
            int& destination = panel.subpanelDestination[p];
            if (destination < 0) continue;
            const std::optional<int> row = renumber(1, destination);
            if (apply) destination = row ? *row : std::max(change.defaultNumber, 0);
        }
    }
    if (h.Affected()) holders.push_back(std::move(h));
}

// An interface without a name is known by its address, or by its place in the list while it has none.
std::string Subject(const char* kind, const std::string& name, int address, size_t place)
{
    if (!name.empty()) return std::string(kind) + " " + name;
    if (address >= 0) return FormatToString("%s at address %02X", kind, static_cast<unsigned>(address));
    return FormatToString("Special interface %d", static_cast<int>(place + 1));
}

} // namespace

ReferenceHolders InterfaceReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    auto& interfaces = doc.SpecialInterfaceList();
    for (size_t i = 0; i < interfaces.size(); ++i) {
        if (auto* port = dynamic_cast<CParallelPort*>(interfaces[i].get())) {
            Visit(*port, Subject("Parallel interface", port->m_name, port->m_linkAddress, i), change, follow, apply,
                  holders);
        } else if (auto* frame = dynamic_cast<CFrame*>(interfaces[i].get())) {
            if (IsTallyRouter(*frame))
                Visit(*frame, Subject("Tally router", frame->m_name, frame->m_linkAddress, i), change, follow, apply,
                      holders);
            else if (frame->m_partNumber == "Cossel")
                VisitExpander(*frame, Subject("Expander", frame->m_name, frame->m_linkAddress, i), change, follow,
                              apply, holders);
        } else if (auto* panel = dynamic_cast<CPanel*>(interfaces[i].get())) {
            // The Tremmet display and the serial panel interfaces are panel records, under the panels' one rule.
            const char* kind = panel->model == "Tremmet" ? "Status display" : "Serial panel interface";
            ReferenceHolder h = panels::PanelRecordReferences(
                doc, *panel, Subject(kind, panel->name, panel->address, i), change, follow, apply);
            if (h.Affected()) holders.push_back(std::move(h));
        }
    }
    return holders;
}

} // namespace frames

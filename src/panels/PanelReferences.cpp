#include "panels/PanelReferences.h"

#include "epanels/EKeyPage.h"
#include "epanels/KeyFunctions.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/PanelTypes.h"
#include "panels/ClassicKeyPage.h"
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

// The kinds of reference a panel holds, in the order the question names them. A classic panel's joystick has one
// destination and eight sources; an E-series panel has eight joysticks, each on one source and one destination.
enum Kind : size_t
{
    kKey,
    kStepLimit,
    kDefaultDestination,
    kJoystickSource,
    kJoystickDestination,
    kJoystick,
    kDisplayWindow,
    kPreviewBus,
    kKindCount
};
using KindCounts = std::array<int, kKindCount>;

constexpr std::array<const char*, kKindCount> kKindUnits = {
    "key",      "step limit",     "default destination", "joystick source", "joystick destination",
    "joystick", "display window", "preview bus"};

std::vector<ReferenceKind> PanelKinds()
{
    std::vector<ReferenceKind> kinds;
    for (const char* unit : kKindUnits)
        kinds.push_back({unit});
    return kinds;
}

// The keys, step range ends, sub-panel default destinations and preview bus in which two copies of a panel differ,
// and the joystick's rows when it routes (joystickRows), kind by kind.
KindCounts KeyAndStepDifferences(const CPanel& a, const CPanel& b, bool joystickRows)
{
    KindCounts count{};
    const size_t slots = std::min({a.keyType.size(), a.keyValue.size(), a.keyValue2.size(), a.keyText.size()});
    for (size_t k = 0; k < slots; ++k)
        if (a.keyType[k] != b.keyType[k] || a.keyValue[k] != b.keyValue[k] || a.keyValue2[k] != b.keyValue2[k] ||
            a.keyText[k] != b.keyText[k])
            ++count[kKey];
    for (const auto end : {&CPanel::destinationScrollMin, &CPanel::destinationScrollMax, &CPanel::sourceScrollMin,
                           &CPanel::sourceScrollMax})
        if (a.*end != b.*end) ++count[kStepLimit];
    if (a.previewBus != b.previewBus) ++count[kPreviewBus];
    for (size_t s = 0; s < a.subpanelDestination.size(); ++s)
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
                           const std::function<bool(int)>& picked)
{
    std::vector<int> probe(kProbeRows);
    for (int n = 0; n < kProbeRows; ++n)
        probe[static_cast<size_t>(n)] = picked(n) ? n + 1 : n;
    return KeyAndStepDifferences(inPlace, Renumbered(panel, isSource, probe), joystickRows);
}

ReferenceHolder Count(const CPanel& panel, std::string subject, const TableChange& change, bool follows,
                      bool joystickRows)
{
    ReferenceHolder h{std::move(subject), change.sources, "reference"};
    h.kinds = PanelKinds();
    std::vector<int> identity(kProbeRows);
    for (int n = 0; n < kProbeRows; ++n)
        identity[static_cast<size_t>(n)] = n;
    const CPanel inPlace = Renumbered(panel, change.sources, identity);
    auto count = [&](int ReferenceKind::*into, const std::function<bool(int)>& picked) {
        const KindCounts counts = CountReferences(panel, inPlace, change.sources, joystickRows, picked);
        for (size_t k = 0; k < kKindCount; ++k)
            h.kinds[k].*into = counts[k];
    };
    CountByRows(h, change, follows, count);
    return h;
}

// An E-series panel's keys pack the row with other fields in their value words, which the classic key pages would
// read as rows, and its joysticks, take-key display windows and preview bus are stored as plain rows beside them:
// they are counted into h and renumbered here, the key's row within its word. With follows they follow their
// records; otherwise they keep their numbers. With apply a row whose record is gone (or, kept, past the changed
// table) is dropped as the change says: a key keeps its word's other fields, a joystick is left on no row (or the
// default one), a display takes the default row, the preview bus previews nothing (or the default row).
void ESeriesReferences(CPanel& panel, const TableChange& change, ReferenceHolder& h, bool follows, bool apply)
{
    if (!panel_type::IsESeries(panel.typeCode)) return;
    // Counts one row of a kind; the row it holds after the change, or nothing when OK is to drop it.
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
        const int value = row ? *row + field->offset : std::clamp(change.defaultNumber + field->offset, 0, field->mask);
        panel.keyValue[k] = (panel.keyValue[k] & ~(field->mask << field->shift)) | (value << field->shift);
        if (!row && change.clearDropped) panel.keyType[k] = 0;
    }
    // A disabled joystick routes nothing, and -1 is no row.
    for (size_t j = 0; j < panel.jsMode.size(); ++j) {
        int& row = change.sources ? panel.jsSrc[j] : panel.jsDest[j];
        if (panel.jsMode[j] == 0 || row < 0) continue;
        const std::optional<int> after = renumber(kJoystick, row, 0xFFFF);
        if (apply) row = after ? *after : change.clearDropped ? -1 : std::max(change.defaultNumber, -1);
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
        if (after)
            panel.previewBus = *after;
        else if (change.clearDropped)
            panel.previewBusType = panel.previewBus = 0;
        else
            panel.previewBus = std::clamp(change.defaultNumber, 0, 0xFFFF);
    }
}

void Apply(CPanel& panel, const TableChange& change, bool follows)
{
    if (follows) {
        RemapPanelKeys(panel, change.sources, change.to, change.OldCount(), change.newCount, change.clearDropped,
                       change.defaultNumber);
        return;
    }
    // Numbers stay; only those past the changed table's end are dropped.
    std::vector<int> drop(kProbeRows);
    for (int n = 0; n < kProbeRows; ++n)
        drop[static_cast<size_t>(n)] = KeepRow(change, n).fate == RowFate::Lost ? -1 : n;
    RemapPanelKeys(panel, change.sources, drop, kProbeRows, change.newCount, change.clearDropped, change.defaultNumber);
}

} // namespace

ReferenceHolders PanelReferences(CDaventorDoc& doc, const TableChange& change, bool panelsFollow, bool apply)
{
    ReferenceHolders holders;
    auto visit = [&](CPanel& panel, std::string subject, bool follows, bool local) {
        // A classic panel's joystick routes in "Momentary" and "Permanent" mode; a local panel's is never sent, and an
        // E-series panel keeps its joysticks apart.
        const bool joystickRows =
            !local && !panel_type::IsESeries(panel.typeCode) && (panel.joystickMode == 1 || panel.joystickMode == 2);
        ReferenceHolder h = Count(panel, std::move(subject), change, follows, joystickRows);
        // A panel that keeps its numbers and loses none is left exactly as it is, and one that loses some keeps a
        // joystick that routes nothing as it was: it was not counted. So does a local panel, whose joystick is
        // never sent.
        if (apply && (follows || h.lost > 0)) {
            const int joystickDestination = panel.joystickDestination;
            const std::array<int, 8> joystickSources = panel.joystickSources;
            Apply(panel, change, follows);
            if ((!follows || local) && !joystickRows) {
                panel.joystickDestination = joystickDestination;
                panel.joystickSources = joystickSources;
            }
        }
        ESeriesReferences(panel, change, h, follows, apply);
        if (h.Affected()) holders.push_back(std::move(h));
    };
    for (size_t i = 0; i < doc.Panels().size(); ++i) {
        CPanel& panel = *doc.Panels()[i];
        // A panel without a name is known by its address, or by its place in the list while it has none.
        std::string subject = !panel.name.empty() ? "Panel " + panel.name
                              : panel.address >= 0
                                  ? FormatToString("Panel at address %02X", static_cast<unsigned>(panel.address))
                                  : FormatToString("Panel %d", static_cast<int>(i + 1));
        visit(panel, std::move(subject), panelsFollow, false);
    }
    for (auto& frame : doc.Frames())
        if (frame->m_localPanelType == panel_type::kBrenikA || frame->m_localPanelType == panel_type::kIvrel)
            visit(frame->m_localPanel, "Local panel of " + frame->m_name, panelsFollow, true);
    return holders;
}

} // namespace panels

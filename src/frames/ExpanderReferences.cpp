/*
 * Counts, and optionally rewrites, the references that panel expanders among the special
 * interfaces hold to source or destination rows when a table changes. Each expander is visited
 * once, and an expander with any affected reference gives one holder of counts. With apply false,
 * the panels are only counted. Each row's fate comes from FollowRow when the expanders follow the
 * table's renumbering, and from KeepRow otherwise.
 */
#include "frames/ExpanderReferences.h"

#include "frames/InterfacePages.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "util/NumberText.h"

#include <algorithm>

using namespace model;
using namespace util;

namespace frames {

namespace {

// A key and a destination go to the controller as one byte each, one-based.
constexpr int kLargestRow = 254;

std::string Subject(const CFrame& frame, size_t place)
{
    // An expander is named by its name, else by its link address in two hex digits, else by its
    // one-based place in the interface list.
    if (!frame.m_name.empty()) return "Expander " + frame.m_name;
    if (frame.m_linkAddress >= 0)
        return FormatToString("Expander at address %02X", static_cast<unsigned>(frame.m_linkAddress));
    return FormatToString("Special interface %d", static_cast<int>(place + 1));
}

void Visit(CFrame& frame, std::string subject, const TableChange& change, bool follow, bool apply,
           ReferenceHolders& holders)
{
    ReferenceHolder h{std::move(subject), change.sources, "reference"};
    h.kinds = {{change.sources ? "source key" : "default destination"}};
    auto outcome = [&](int row) {
        const RowOutcome o = follow ? FollowRow(change, row, kLargestRow) : KeepRow(change, row);
        h.Count(0, o.fate);
        return o;
    };
    CPanel& panel = frame.m_localPanel;
    if (change.sources) {
        // A key holds its source one-based; 0 is "Not Used".
        const size_t keys = std::min(panel.keyValue.size(), static_cast<size_t>(CSIData::kPanels * CSIData::kKeys));
        // Keys are bounded both by the stored vector and by the number of keys the panels can
        // hold.
        for (size_t k = 0; k < keys; ++k) {
            int& key = panel.keyValue[k];
            if (key <= 0) continue;
            // Keys store rows plus one: key 5 is row 4, and if that row becomes 6 the key becomes
            // 7.
            const RowOutcome o = outcome(key - 1);
            if (!apply) continue;
            // A lost key becomes 0 ("Not Used") when the change clears dropped references;
            // otherwise it becomes the default row plus one, clamped to 0-255.
            if (o.fate != RowFate::Lost)
                key = o.number + 1;
            else
                key = change.clearDropped ? 0 : std::clamp(change.defaultNumber + 1, 0, kLargestRow + 1);
        }
    } else {
        // A panel always has a destination: the page offers no "none".
        for (size_t p = 0; p < static_cast<size_t>(CSIData::kPanels); ++p) {
            int& row = panel.subpanelDestination[p];
            // Destinations are zero-based: a negative one is skipped, and a lost one takes the
            // default row, clamped to -1..254.
            if (row < 0) continue;
            const RowOutcome o = outcome(row);
            if (apply) row = o.fate != RowFate::Lost ? o.number : std::clamp(change.defaultNumber, -1, kLargestRow);
        }
    }
    if (h.Affected()) holders.push_back(std::move(h));
}

} // namespace

ReferenceHolders ExpanderReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    auto& interfaces = doc.SpecialInterfaceList();
    for (size_t i = 0; i < interfaces.size(); ++i)
        if (auto* frame = dynamic_cast<CFrame*>(interfaces[i].get()); frame && frame->m_partNumber == "Cossel")
            Visit(*frame, Subject(*frame, i), change, follow, apply, holders);
    return holders;
}

} // namespace frames

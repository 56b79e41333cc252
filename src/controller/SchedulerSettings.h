#pragma once
// The command timings of the external controller's scheduler, as the "Scheduler Settings" dialog changes them.

#include <array>

namespace model {
class CDaventorDoc;
struct CSchedulerSettings;
} // namespace model

namespace controller {

// Early time, late time, processing delay and time change window, in the record's field order.
using SchedulerValues = std::array<int, 4>;

SchedulerValues GetSchedulerValues(const model::CSchedulerSettings& settings);
// Stores the values that differ from the document's and marks the document modified when any did; negative
// values are stored as entered. True when something changed.
bool ApplySchedulerValues(model::CDaventorDoc& doc, const SchedulerValues& values);

} // namespace controller

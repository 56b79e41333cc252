/*
 * Copies the scheduler's four timing fields between the document's scheduler record and a
 * four-value array. Values are written back only where they differ, and the document is marked
 * modified only if at least one field changed.
 */
#include "controller/SchedulerSettings.h"

#include "model/ControllerRecords.h"
#include "model/DaventorDoc.h"

using namespace fw;
using namespace model;

namespace controller {

SchedulerValues GetSchedulerValues(const CSchedulerSettings& s)
{
    return {s.EarlyTime, s.LateTime, s.ProcessDelay, s.TimeChangeWindow};
}

bool ApplySchedulerValues(CDaventorDoc& doc, const SchedulerValues& values)
{
    CSchedulerSettings& s = doc.m_schedulerSettings;
    // Kept in the same order as the array returned by GetSchedulerValues, so value i goes into
    // field i.
    int32_t* fields[] = {&s.EarlyTime, &s.LateTime, &s.ProcessDelay, &s.TimeChangeWindow};
    bool changed = false;
    for (size_t i = 0; i < values.size(); ++i) {
        if (*fields[i] != values[i]) {
            *fields[i] = values[i];
            changed = true;
        }
    }
    if (changed) doc.SetModifiedFlag(true);
    return changed;
}

} // namespace controller

#pragma once
// The rules of the controller scheduler's event list: the texts of a row, whether an event still fits the
// document, the sort orders, the window caption for the controller's state, the last and next event lines, the
// event notice and the dates the event editor accepts.

#include "model/ControllerRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}

namespace controller {

// The texts of one row, and whether its event still names things the document has.
struct ScheduleRow
{
    std::string time;      // "hh:mm:ss:ff"
    std::string startDate; // "dd/mm/yyyy"
    std::string endDate;
    std::string dayMask; // "SMTWTFS" with "x" for days not in the mask
    std::string type;    // "VA5,1", "Salvo 3" or "(Invalid)"
    bool valid = false;
};

// What the scheduler window knows of the controller.
enum class ControllerState
{
    PortNotOpen,
    NotDetected,
    DifferentSetup,
    Online // the edited setup is active; the scheduler state decides the rest
};

struct SchedulerStatus
{
    std::string caption;
    bool start = false;
    bool stop = false;
    bool download = false;
};

enum class ScheduleColumn
{
    Item,
    Time,
    StartDate,
    EndDate,
    DayMask,
    Type
};

namespace schedule {

std::string TimeText(const model::CScheduleEvent& event);
// "%d/%m/%Y" of a local time, two-digit day and month.
std::string DateText(int64_t time);
std::string DayMaskText(int mask);
bool IsValid(const model::CScheduleEvent& event, const model::CDaventorDoc& doc);
ScheduleRow Row(const model::CScheduleEvent& event, const model::CDaventorDoc& doc);
// The question asked before editing an invalid event.
std::string InvalidQuestion(const model::CScheduleEvent& event, const model::CDaventorDoc& doc);

SchedulerStatus Status(ControllerState state, const std::string& scheduleState);

// Sorts the events by a column (Item leaves them); descending lists the highest first.
void Sort(std::vector<model::CScheduleEvent>& events, ScheduleColumn column, bool descending);

// "Last Event @ <time> (Item: 1,3)" or "(Event Not Listed)"; empty without a last event time.
std::string LastEventLine(const std::string& time, const std::vector<model::CScheduleEvent>& rows);
// "No Events Pending.  " ... and "Next Event(s) @ <time> (Item(s): ...)"; count -1: nothing reported.
std::string NextEventsLine(int count, const std::string& time, const std::vector<model::CScheduleEvent>& rows);
// The time of an event notice ("...EVENT,<time>\r"), without the line's carriage return; nothing when the text
// holds no "EVENT".
std::optional<std::string> NoticeTime(const std::string& text);

// Local midnight of a "%d/%d/%d" day/month/year text (a year below 100 is in this century); nothing for a text
// that is not a real date, such as 31/2/2009.
std::optional<int64_t> ParseDate(const std::string& text);
// The local time of that hour of a calendar day (years 1900 to 3000); nothing for a day that does not exist.
std::optional<int64_t> LocalTime(int day, int month, int year, int hour);

} // namespace schedule

} // namespace controller

/*
 * Formats one scheduler event as the texts of its list row and checks it against the document's
 * salvos, sources, destinations and defined levels. It also builds the question asked before
 * editing an invalid event, the window caption and button states for each controller state, and
 * the column sorts. The last and next event lines find their item numbers by matching the
 * controller's time text against each row's time text. The editor's dates are parsed into local
 * midnights, and dates that mktime would roll into the next month are refused.
 */
#include "controller/ScheduleList.h"

#include "model/DaventorDoc.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace fw;
using namespace model;

namespace controller::schedule {

namespace {

// Bit 0 is V and bits 1 to 7 are A to G.
constexpr char kLevelLetters[] = "VABCDEFG";

// Collects the letter of each set bit, lowest bit first; for example mask 0x05 gives "VB".
std::string Letters(int mask)
{
    std::string letters;
    for (int level = 0; level < 8; ++level)
        if (mask & (1 << level)) letters += kLevelLetters[level];
    return letters;
}

// The number of days set in the low seven bits, which is the key used when sorting by the day mask
// column.
int DayCount(int mask)
{
    int count = 0;
    for (int day = 0; day < 7; ++day)
        count += (mask >> day) & 1;
    return count;
}

// The 1-based item numbers of the rows whose time text is `time`.
std::vector<int> Matching(const std::string& time, const std::vector<CScheduleEvent>& rows)
{
    // Item numbers follow the rows' current order, so they change after a sort.
    std::vector<int> items;
    for (size_t i = 0; i < rows.size(); ++i)
        if (TimeText(rows[i]) == time) items.push_back(static_cast<int>(i) + 1);
    return items;
}

// For example {1,3} gives "1,3", and an empty list gives "".
std::string Joined(const std::vector<int>& items)
{
    std::string text;
    for (int item : items)
        text += (text.empty() ? "" : ",") + std::to_string(item);
    return text;
}

} // namespace

// For example 9 hours, 5 minutes, 0 seconds and 12 frames gives "09:05:00:12"; the 40-byte buffer
// also holds fields wider than two digits.
std::string TimeText(const CScheduleEvent& e)
{
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", e.m_hours, e.m_minutes, e.m_seconds, e.m_frames);
    return text;
}

std::string DateText(int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm local{};
    // A time that localtime_r cannot convert gives an empty date text.
    if (!localtime_r(&t, &local)) return {};
    char text[32];
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

std::string DayMaskText(int mask)
{
    // Bit 0 is Sunday; for example mask 0x41 gives "SxxxxxS".
    static const char kDays[] = "SMTWTFS";
    std::string text;
    for (int day = 0; day < 7; ++day)
        text += (mask & (1 << day)) ? kDays[day] : 'x';
    return text;
}

bool IsValid(const CScheduleEvent& e, const CDaventorDoc& doc)
{
    // Event type 0 is a salvo, and only its salvo index is checked; any other type is a route
    // take.
    if (e.m_eventType == 0) return e.m_salvo >= 0 && e.m_salvo < static_cast<int>(doc.Salvos().size());
    // A route take is valid when its source and destination are in range and it uses no level
    // outside the document's defined level mask.
    return e.m_source >= 0 && e.m_source < static_cast<int>(doc.Sources().size()) && e.m_destination >= 0 &&
           e.m_destination < static_cast<int>(doc.Destinations().size()) &&
           (e.m_levels & ~doc.GetDefinedLevelMask()) == 0;
}

ScheduleRow Row(const CScheduleEvent& e, const CDaventorDoc& doc)
{
    ScheduleRow row;
    row.time = TimeText(e);
    row.valid = IsValid(e, doc);
    row.startDate = DateText(e.m_startDate);
    row.endDate = DateText(e.m_endDate);
    row.dayMask = DayMaskText(e.m_dayMask);
    // For example a route take on levels 0x03 to destination index 4 from source index 0 shows
    // "VA5,1"; the shown numbers are 1-based.
    if (!row.valid)
        row.type = "(Invalid)";
    else if (e.m_eventType == 0)
        row.type = "Salvo " + std::to_string(e.m_salvo + 1);
    else
        row.type = Letters(e.m_levels) + std::to_string(e.m_destination + 1) + "," + std::to_string(e.m_source + 1);
    return row;
}

std::string InvalidQuestion(const CScheduleEvent& e, const CDaventorDoc& doc)
{
    std::string reasons;
    // Only indexes beyond the end of a list are named. A salvo event, or an event with a negative
    // index, gets the general reason.
    if (e.m_eventType != 0) {
        if (e.m_source >= static_cast<int>(doc.Sources().size()))
            reasons += "Source " + std::to_string(e.m_source + 1) + " does not exist\n";
        if (e.m_destination >= static_cast<int>(doc.Destinations().size()))
            reasons += "Destination " + std::to_string(e.m_destination + 1) + " does not exist\n";
        const int undefined = e.m_levels & ~doc.GetDefinedLevelMask();
        if (undefined) reasons += "Level '" + Letters(undefined) + "' does not exist\n";
    }
    if (reasons.empty()) reasons = "Event contains parameters not in configuration\n";
    return "This event is no longer valid as;\n\n" + reasons + "\nWould you like to edit it anyway?";
}

// Only the two known scheduler states enable buttons. "YES" allows Stop and Download, "NO" allows
// Start and Download, and every other state enables nothing.
SchedulerStatus Status(ControllerState state, const std::string& scheduleState)
{
    switch (state) {
    case ControllerState::PortNotOpen:
        return {"Scheduler : Ordel OFFLINE, Port Not Open"};
    case ControllerState::NotDetected:
        return {"Scheduler : Ordel OFFLINE, Unit Not Detected"};
    case ControllerState::DifferentSetup:
        return {"Scheduler : Ordel ONLINE, Using Different Setup"};
    case ControllerState::Online:
        break;
    }
    if (scheduleState == "YES") return {"Scheduler : Ordel Online, Scheduler Active", false, true, true};
    if (scheduleState == "NO") return {"Scheduler : Ordel Online, Scheduler Not Running", true, false, true};
    if (scheduleState == "OFF") return {"Scheduler : Ordel Online (Timecode mode is off)"};
    return {"Scheduler : Ordel Online*"};
}

void Sort(std::vector<CScheduleEvent>& events, ScheduleColumn column, bool descending)
{
    // Gives the numeric key of every column except Time and Item. Type puts salvos (0) before
    // route takes (1) in ascending order.
    auto key = [column](const CScheduleEvent& e) -> int64_t {
        switch (column) {
        case ScheduleColumn::Time:
            return ((static_cast<int64_t>(e.m_hours) * 100 + e.m_minutes) * 100 + e.m_seconds) * 100 + e.m_frames;
        case ScheduleColumn::StartDate:
            return e.m_startDate;
        case ScheduleColumn::EndDate:
            return e.m_endDate;
        case ScheduleColumn::DayMask:
            return DayCount(e.m_dayMask);
        case ScheduleColumn::Type:
            return e.m_eventType == 0 ? 0 : 1;
        case ScheduleColumn::Item:
            break;
        }
        return 0;
    };
    if (column == ScheduleColumn::Item) return;
    if (column == ScheduleColumn::Time) {
        // By the time text, as shown.
        std::stable_sort(events.begin(), events.end(), [descending](const auto& a, const auto& b) {
            return descending ? TimeText(b) < TimeText(a) : TimeText(a) < TimeText(b);
        });
        return;
    }
    std::stable_sort(events.begin(), events.end(),
                     [&](const auto& a, const auto& b) { return descending ? key(b) < key(a) : key(a) < key(b); });
}

std::string LastEventLine(const std::string& time, const std::vector<CScheduleEvent>& rows)
{
    if (time.empty()) return {};
    const auto items = Matching(time, rows);
    // A notice time that matches no row still gives a line.
    if (items.empty()) return "Last Event @ " + time + " (Event Not Listed)";
    return "Last Event @ " + time + " (Item: " + Joined(items) + ")";
}

std::string NextEventsLine(int count, const std::string& time, const std::vector<CScheduleEvent>& rows)
{
    std::string text;
    // A negative count gives no count text, so nothing is reported until the controller has
    // answered.
    if (count == 0)
        text = "No Events Pending.  ";
    else if (count == 1)
        text = "1 Event Pending.  ";
    else if (count > 1)
        text = std::to_string(count) + " Events Pending.  ";
    if (time.empty()) return text;
    const auto items = Matching(time, rows);
    // When no row has the next event's time, only the count text is returned.
    if (items.size() == 1)
        text += "Next Event @ " + time + " (Item: " + Joined(items) + ")";
    else if (items.size() > 1)
        text += "Next Events @ " + time + " (Items: " + Joined(items) + ")";
    return text;
}

std::optional<std::string> NoticeTime(const std::string& text)
{
    // The time starts six characters after "EVENT", skipping the word and the comma after it. If
    // nothing follows, the result is an empty time rather than no value.
    const size_t at = text.find("EVENT");
    if (at == std::string::npos) return std::nullopt;
    std::string time = at + 6 <= text.size() ? text.substr(at + 6) : std::string();
    // Only the line end goes, so a notice without one keeps its last character.
    while (!time.empty() && (time.back() == '\r' || time.back() == '\n'))
        time.pop_back();
    return time;
}

std::optional<int64_t> LocalTime(int day, int month, int year, int hour)
{
    if (year < 1900 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    std::tm local{};
    local.tm_mday = day;
    local.tm_mon = month - 1;
    local.tm_year = year - 1900;
    local.tm_hour = hour;
    // With tm_isdst set to -1, mktime decides whether summer time applies on that day.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // mktime rolls 31 February over into March; such a date is refused instead.
    if (t == static_cast<std::time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1) return std::nullopt;
    return static_cast<int64_t>(t);
}

std::optional<int64_t> ParseDate(const std::string& text)
{
    int day = 0, month = 0, year = 0;
    char end = 0;
    // The trailing %c makes sscanf return 4 when anything follows the year, so "1/2/09x" or a
    // trailing space is refused.
    if (std::sscanf(text.c_str(), "%d/%d/%d%c", &day, &month, &year, &end) != 3) return std::nullopt;
    // For example "5/3/09" becomes 2009. Years 100 to 1969, and negative years, are refused by the
    // next check.
    if (year >= 0 && year < 100) year += 2000;
    if (year < 1970) return std::nullopt;
    return LocalTime(day, month, year, 0);
}

} // namespace controller::schedule

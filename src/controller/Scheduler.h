#pragma once
// The scheduler window's working copy of the document's timed events and what it knows of the running
// controller: its clock, its scheduler's state, the last and next events, Start and Stop, and the download of the
// schedule. The document's events change only on Commit (OK) and Download; Restore (Cancel) gives the document
// back what it had when the window opened.

#include "controller/ScheduleList.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace model {
class CDaventorDoc;
}
namespace links {
class CScInterface;
}

namespace controller {

// The event editor's fields as the user left them.
struct EventForm
{
    bool salvo = false;
    int first = -1;  // the selected salvo, or destination of a route take; -1 none
    int second = -1; // the selected source of a route take; -1 none
    int levels = 0;  // level mask of a route take (bit 0 = V)
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
    std::string startDate, endDate; // "d/m/y"
    int days = 0;                   // bit 0 Sunday
};

namespace schedule {
// Fills `event` from the form; on refusal returns the message and leaves `event` as it was.
std::string ApplyForm(const EventForm& form, model::CScheduleEvent& event);
// "%d/%m/%Y,  %H:%M" of a local time.
std::string ClockText(std::time_t time);
} // namespace schedule

class ScheduleSession
{
public:
    explicit ScheduleSession(model::CDaventorDoc& doc);

    model::CDaventorDoc& Document() { return m_doc; }

    // --- the event list ----------------------------------------------------------------------------------------
    const std::vector<model::CScheduleEvent>& Events() const { return m_events; }
    int Count() const { return static_cast<int>(m_events.size()); }
    // The texts of a row; the row's event records whether it is still valid.
    ScheduleRow ShowRow(int index);
    // Returns the index of the new row.
    int Append(const model::CScheduleEvent& event);
    void Replace(int index, const model::CScheduleEvent& event);
    // Returns the row to select afterwards: the one now at the same position, or the last; -1 when none is left.
    int Delete(int index);
    // A column header click: the column's direction flips and the rows are sorted by it.
    void SortBy(ScheduleColumn column);

    // --- the document ------------------------------------------------------------------------------------------
    // OK: the rows, sorted by time, replace the document's events and the document is marked modified.
    void Commit();
    // Cancel: should a download have replaced the document's events, they and the modified mark are put back.
    void Restore();

    // --- the controller ----------------------------------------------------------------------------------------
    // Takes the window's link (connected or not) and finds out whether the controller answers and runs the
    // setup being edited.
    void Attach(links::CScInterface* link);
    ControllerState State() const;
    bool Answered() const { return m_answered; }
    // The caption and buttons; asks the scheduler's state while the edited setup is active.
    SchedulerStatus Status();
    // Asks for the pending events while the controller answers.
    void RefreshEvents();
    // The controller's time while it answers, else this computer's.
    std::string Clock();
    // A line the controller sent unasked: the last event becomes the one it names, and the pending events are
    // asked for again. True when the line was an event notice.
    bool Notice(const std::string& text);
    std::string LastEventLine() const { return controller::schedule::LastEventLine(m_lastEvent, m_events); }
    std::string NextEventsLine() const
    {
        return controller::schedule::NextEventsLine(m_pending, m_nextEvent, m_events);
    }
    bool Start();
    bool Stop();
    // Sorts by time, gives the document the rows' events (marking it modified) and sends the schedule alone;
    // `message` is what to tell the user.
    bool Download(std::string& message);

private:
    model::CDaventorDoc& m_doc;
    std::vector<model::CScheduleEvent> m_events;
    std::array<bool, 6> m_descending{};
    // What the document had when the window opened.
    std::vector<model::CScheduleEvent> m_original;
    bool m_originalModified = false;
    bool m_documentChanged = false;

    links::CScInterface* m_link = nullptr;
    bool m_portOpen = false;
    bool m_answered = false;
    bool m_setupActive = false;
    std::string m_lastEvent;
    std::string m_nextEvent;
    int m_pending = -1;
};

} // namespace controller

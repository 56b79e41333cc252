/*
 * Holds the scheduler window's working copy of the document's events. Rows are shown, added,
 * replaced, deleted and sorted in this copy, and it is written to the document only by Commit or
 * Download. Attach asks the controller step by step whether the port is open, whether the
 * controller answers and whether the edited setup is active. State, Status, RefreshEvents and
 * Clock then consult the controller only as far as those answers allow. Download records that it
 * changed the document, so Restore can put back the events and modified flag saved when the
 * session was built.
 */
#include "controller/Scheduler.h"

#include "controller/DocumentSetup.h"
#include "controller/SetupTransfer.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

namespace controller {

namespace schedule {

// Works on a copy and assigns it to `event` only after every check passes, so an early return
// leaves the caller's event untouched.
std::string ApplyForm(const EventForm& form, CScheduleEvent& event)
{
    CScheduleEvent result = event;
    if (form.salvo) {
        if (form.first < 0) return "You must select a salvo";
        result.m_eventType = 0;
        result.m_salvo = form.first;
        // A salvo event keeps no route fields, so IsValid and the row text read only its salvo
        // number.
        result.m_destination = result.m_source = result.m_levels = 0;
    } else {
        // An empty destination or source list leaves nothing to route.
        if (form.first < 0) return "You must select a destination";
        if (form.second < 0) return "You must select a source";
        // Only the low eight bits, V to G, count as levels.
        if ((form.levels & 0xFF) == 0) return "At least one level must be selected for a route take";
        result.m_eventType = 1;
        result.m_destination = form.first;
        result.m_source = form.second;
        result.m_salvo = 0;
        result.m_levels = form.levels & 0xFF;
    }
    result.m_hours = form.hours;
    result.m_minutes = form.minutes;
    result.m_seconds = form.seconds;
    result.m_frames = form.frames;
    // The start date is parsed first, so when both dates are bad only the start date is reported.
    for (auto [text, into] : {std::pair{&form.startDate, &result.m_startDate}, {&form.endDate, &result.m_endDate}}) {
        const auto date = ParseDate(*text);
        if (!date) return "Date " + *text + " is not valid";
        *into = *date;
    }
    // Only bits 0 to 6, Sunday to Saturday, count as days.
    if ((form.days & 0x7F) == 0) return "At least one day must be selected for the day mask";
    result.m_dayMask = form.days & 0x7F;
    event = result;
    return {};
}

std::string ClockText(std::time_t time)
{
    std::tm local{};
    // An unconvertible time gives an empty clock text.
    if (!localtime_r(&time, &local)) return {};
    char text[48];
    std::strftime(text, sizeof text, "%d/%m/%Y,  %H:%M", &local);
    return text;
}

} // namespace schedule

// Copies each of the document's events, and records the document's modified flag, for Restore to
// put back later.
ScheduleSession::ScheduleSession(CDaventorDoc& doc) : m_doc(doc), m_originalModified(doc.IsModified())
{
    for (const auto& event : doc.ScheduleEvents())
        m_original.push_back(*event);
    m_events = m_original;
}

ScheduleRow ScheduleSession::ShowRow(int index)
{
    // at() throws for an index outside the list.
    CScheduleEvent& event = m_events.at(static_cast<size_t>(index));
    ScheduleRow row = controller::schedule::Row(event, m_doc);
    // Records the validity only in the working copy; the document's event is not touched here.
    event.m_spare = row.valid ? 1 : 0; // the event's valid word
    return row;
}

int ScheduleSession::Append(const CScheduleEvent& event)
{
    m_events.push_back(event);
    return Count() - 1;
}

void ScheduleSession::Replace(int index, const CScheduleEvent& event)
{
    m_events.at(static_cast<size_t>(index)) = event;
}

int ScheduleSession::Delete(int index)
{
    if (index < 0 || index >= Count()) return -1;
    m_events.erase(m_events.begin() + index);
    if (m_events.empty()) return -1;
    // For example, deleting index 2 of three rows returns 1, and deleting index 0 returns 0.
    return index < Count() ? index : Count() - 1;
}

void ScheduleSession::SortBy(ScheduleColumn column)
{
    // Each column has its own direction, starting false, so the first click on a column sorts it
    // descending. The Item column's flag also flips, but its order does not change.
    bool& descending = m_descending[static_cast<size_t>(column)];
    descending = !descending;
    controller::schedule::Sort(m_events, column, descending);
}

namespace {

void ReplaceDocumentEvents(CDaventorDoc& doc, const std::vector<CScheduleEvent>& events)
{
    // The document ends up with copies of the given events in their given order.
    doc.RemoveAllScheduleEvents();
    for (const CScheduleEvent& event : events)
        doc.AddScheduleEvent()->CopyFrom(event);
}

} // namespace

void ScheduleSession::Commit()
{
    // Commit does not set m_documentChanged, so a later Restore does not undo an OK.
    controller::schedule::Sort(m_events, ScheduleColumn::Time, false);
    ReplaceDocumentEvents(m_doc, m_events);
    m_doc.SetModifiedFlag();
}

void ScheduleSession::Restore()
{
    // Without a download the document still holds what it had when the window opened, and its
    // modified flag is left as it is now.
    if (!m_documentChanged) return;
    ReplaceDocumentEvents(m_doc, m_original);
    m_doc.SetModifiedFlag(m_originalModified);
    m_documentChanged = false;
}

void ScheduleSession::Attach(CScInterface* link)
{
    m_link = link;
    // Each answer is asked only when the one before it was yes, so a null or closed link leaves
    // all three false.
    m_portOpen = link && link->IsOpen();
    m_answered = m_portOpen && link->PollController();
    m_setupActive = m_answered && link->CheckActiveSetup();
}

ControllerState ScheduleSession::State() const
{
    if (!m_portOpen) return ControllerState::PortNotOpen;
    if (!m_answered) return ControllerState::NotDetected;
    if (!m_setupActive) return ControllerState::DifferentSetup;
    return ControllerState::Online;
}

SchedulerStatus ScheduleSession::Status()
{
    const ControllerState state = State();
    // State is Online only when the port was found open, which requires a link, so m_link is not
    // null here.
    return controller::schedule::Status(state,
                                        state == ControllerState::Online ? m_link->GetScheduleState() : std::string());
}

void ScheduleSession::RefreshEvents()
{
    // m_pending keeps -1 until the controller first answers, and NextEventsLine reports nothing
    // for -1.
    if (!m_answered) return;
    std::string next;
    m_link->GetEvents(m_pending, next);
    // The next event time is kept only while events are pending.
    m_nextEvent = m_pending > 0 ? next : std::string();
}

std::string ScheduleSession::Clock()
{
    // A controller time of 0, or a controller that does not answer, falls back to this computer's
    // clock.
    std::time_t time = m_answered ? m_link->GetControllerTime(true) : 0;
    if (time == 0) time = std::time(nullptr);
    return controller::schedule::ClockText(time);
}

bool ScheduleSession::Notice(const std::string& text)
{
    // The last event is cleared even when the line turns out not to be an event notice.
    m_lastEvent.clear();
    const auto time = controller::schedule::NoticeTime(text);
    if (!time) return false;
    m_lastEvent = *time;
    RefreshEvents();
    return true;
}

bool ScheduleSession::Start()
{
    // Without a link, Start and Stop fail without asking anything.
    return m_link && m_link->StartSchedule();
}

bool ScheduleSession::Stop()
{
    return m_link && m_link->StopSchedule();
}

bool ScheduleSession::Download(std::string& message)
{
    controller::schedule::Sort(m_events, ScheduleColumn::Time, false);
    // The document now holds what the controller is sent, so it must be saved; Cancel takes it back.
    ReplaceDocumentEvents(m_doc, m_events);
    m_doc.SetModifiedFlag();
    // Set before the transfer, so Cancel restores the document even when the download fails.
    m_documentChanged = true;
    bool ok = false;
    if (m_link) {
        // The document stays marked as busy with a transfer until the guard goes out of scope at
        // the end of this block.
        CDaventorDoc::TransferGuard busy(m_doc);
        CDocumentSetup setup(m_doc);
        CSetupTransfer transfer(*m_link, setup);
        ok = transfer.DownloadSchedule();
        message =
            ok ? "Downloaded and Activated Schedule" : "Error Downloading Schedule File.\n" + transfer.GetErrorText();
    } else
        message = "Error Downloading Schedule File.\nOrdel is not ready.";
    // Pending events are asked for again after the transfer, whether or not it succeeded.
    RefreshEvents();
    return ok;
}

} // namespace controller

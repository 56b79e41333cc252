// The scheduler's working copy against the simulated controller: captions as the controller's state changes,
// Start and Stop, event notices, the clock, the schedule download and what OK and Cancel leave in the document.
#include "controller/Scheduler.h"
#include "controller/DocumentSetup.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "sim/SetupSim.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"

#include "framework/Profile.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace controller;

namespace {

// Builds a route take (event type 1) on every day of 2024, so events differ only in levels,
// destination, source and hour; the hour alone sets the time of day, as "09:00:00:00" in
// schedule.ini shows for 9.
CScheduleEvent Route(int levels, int destination, int source, int hours)
{
    CScheduleEvent e;
    e.m_eventType = 1;
    e.m_levels = levels;
    e.m_destination = destination;
    e.m_source = source;
    e.m_hours = hours;
    // 0x7F sets the low seven bits, one per day, which schedule.ini writes out as 127.
    e.m_dayMask = 0x7F;
    // ParseDate reads day/month/year, as 31/12/2024 shows.
    e.m_startDate = *controller::schedule::ParseDate("1/1/2024");
    e.m_endDate = *controller::schedule::ParseDate("31/12/2024");
    return e;
}

class SchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Points the profile's Ordel File path into the sandboxed profile, where the download test
        // later finds SITE/schedule.ini.
        fw::Profile::Default().WriteString("File Paths", "Ordel File", (m_profile.Dir().Path() / "Ordel").string());

        m_doc.SetTitle("Site.klw");
        // Four destinations and sources, one enabled level and a salvo, so routes with indices
        // below four refer to existing entries while destination 9 in the last scheduler test does
        // not.
        for (int i = 0; i < 4; ++i) {
            m_doc.AddDestination();
            m_doc.AddSource();
        }
        m_doc.AddLevel()->m_enabled = 1;
        m_doc.AddSalvo();
        // Two stored events in this order: 09:00 as item 1 and 07:00 as item 2; clearing the flag
        // afterwards lets each test see only what the scheduler marks.
        m_doc.AddScheduleEvent()->CopyFrom(Route(1, 1, 0, 9));
        m_doc.AddScheduleEvent()->CopyFrom(Route(1, 2, 0, 7));
        m_doc.SetModifiedFlag(false);

        // The controller reports SITE as its active setup and "2,07:00:00:00" as its pending list,
        // which NextEventsLine shows as two events with the next at 07:00:00:00.
        m_sim.Configure([](sim::SimState& s) {
            s.activeSetup = "SITE";
            s.events = "2,07:00:00:00";
        });
        // ASSERT ends SetUp here if the simulator cannot listen, so no test runs against a dead
        // port.
        ASSERT_TRUE(m_sim.Listen());
    }
    CScInterface* Connect()
    {
        // Every call adds a new link owned by m_links for the fixture's lifetime, so a session
        // attached earlier keeps a valid pointer.
        auto& link = m_links.emplace_back(std::make_unique<CScInterface>(PortNotify{}, LinkDocumentInfo(m_doc)));
        // EXPECT instead of ASSERT because gtest's ASSERT cannot be used in a function returning a
        // pointer; the link is returned either way.
        EXPECT_TRUE(link->ConnectToTargets(false, "127.0.0.1", "", m_sim.Port()));
        return link.get();
    }

    daventor_test::ProfileSandbox m_profile;
    CDaventorDoc m_doc;
    sim::SimPeer m_sim{sim::Role::Controller};
    sim::SetupSim m_setups{m_sim};
    std::vector<std::unique_ptr<CScInterface>> m_links; // one per session, as each window has its own
};

} // namespace

TEST_F(SchedulerTest, CaptionFollowsTheControllerAndStartStop)
{
    // Attaching nullptr stands for no link: the caption reports the port as not open and Start
    // refuses.
    ScheduleSession offline(m_doc);
    offline.Attach(nullptr);
    EXPECT_EQ(offline.Status().caption, "Scheduler : Ordel OFFLINE, Port Not Open");
    EXPECT_FALSE(offline.Start());

    // Each session is attached after the simulator setting it is meant to see.
    m_sim.Configure([](sim::SimState& s) { s.activeSetup = "OTHER"; });
    ScheduleSession other(m_doc);
    other.Attach(Connect());
    // A controller running another setup is DifferentSetup, where downloading is not offered.
    EXPECT_EQ(other.State(), ControllerState::DifferentSetup);
    EXPECT_FALSE(other.Status().download);

    m_sim.Configure([](sim::SimState& s) { s.activeSetup = "SITE"; });
    ScheduleSession session(m_doc);
    session.Attach(Connect());
    // Status bundles the caption with the start, stop and download enables.
    SchedulerStatus status = session.Status();
    EXPECT_EQ(status.caption, "Scheduler : Ordel Online, Scheduler Active");
    EXPECT_TRUE(status.stop);
    ASSERT_TRUE(session.Stop());
    status = session.Status();
    EXPECT_EQ(status.caption, "Scheduler : Ordel Online, Scheduler Not Running");
    EXPECT_TRUE(status.start);
    EXPECT_FALSE(status.stop);
    ASSERT_TRUE(session.Start());
    EXPECT_EQ(session.Status().caption, "Scheduler : Ordel Online, Scheduler Active");
    // Each command went out exactly once, framed with a trailing carriage return.
    EXPECT_EQ(m_sim.CountLines(".&STOPSCHED\r"), 1);
    EXPECT_EQ(m_sim.CountLines(".&STARTSCHED\r"), 1);

    // A controller that stops answering the poll.
    m_sim.SetFault(sim::Fault::Silent, ".#01");
    // With the .#01 poll unanswered, a fresh attach reports the unit as not detected rather than
    // the port as not open.
    ScheduleSession silent(m_doc);
    silent.Attach(Connect());
    EXPECT_EQ(silent.Status().caption, "Scheduler : Ordel OFFLINE, Unit Not Detected");
}

TEST_F(SchedulerTest, EventsNoticesAndClock)
{
    ScheduleSession session(m_doc);
    session.Attach(Connect());
    // RefreshEvents reads the pending list from SetUp; item 2 is the document row whose time is
    // 07:00.
    session.RefreshEvents();
    // Rows: 09:00 (item 1) and 07:00 (item 2).
    EXPECT_EQ(session.NextEventsLine(), "2 Events Pending.  Next Event @ 07:00:00:00 (Item: 2)");
    EXPECT_EQ(session.LastEventLine(), "");

    // The list is emptied before the notice, so the refresh the notice brings finds nothing
    // pending.
    m_sim.Configure([](sim::SimState& s) { s.events = "NONE"; });
    // An .&EVENT line is a notice: Notice returns true and records its time with the matching
    // item.
    EXPECT_TRUE(session.Notice(".&EVENT,07:00:00:00\r"));
    EXPECT_EQ(session.LastEventLine(), "Last Event @ 07:00:00:00 (Item: 2)");
    EXPECT_EQ(session.NextEventsLine(), "No Events Pending.  ");
    // Any other line is not a notice: it returns false and clears the last event text.
    EXPECT_FALSE(session.Notice(".A\r"));
    EXPECT_EQ(session.LastEventLine(), "");

    // Linked, Clock shows the controller's date and time day first; offline it formats the local
    // time.
    EXPECT_EQ(session.Clock(), "07/03/2024,  13:45");
    ScheduleSession offline(m_doc);
    offline.Attach(nullptr);
    EXPECT_EQ(offline.Clock(), controller::schedule::ClockText(std::time(nullptr)));
}

TEST_F(SchedulerTest, DownloadSendsTheScheduleAloneAndCancelTakesItBack)
{
    ScheduleSession session(m_doc);
    session.Attach(Connect());
    // Append changes only the session's working copy; the document takes it during Download.
    session.Append(Route(1, 3, 2, 8));
    std::string message;
    ASSERT_TRUE(session.Download(message)) << message;
    EXPECT_EQ(message, "Downloaded and Activated Schedule");

    // The controller got schedule.ini alone, with the events sorted by time.
    const sim::SetupStore store = m_setups.Store();
    ASSERT_EQ(store.setups.at("SITE").size(), 1u);
    const std::string file = store.setups.at("SITE").at("schedule.ini");
    // Lines are numbered in time order, so 07:00 is 1, the appended 08:00 is 2 and 09:00 is 3; 127
    // is the 0x7F day mask.
    const size_t first = file.find("1=01/01/2024,31/12/2024,127,07:00:00:00,[V3,1]");
    const size_t third = file.find("3=01/01/2024,31/12/2024,127,09:00:00:00,[V2,1]");
    EXPECT_NE(first, std::string::npos) << file;
    EXPECT_NE(third, std::string::npos) << file;
    EXPECT_TRUE(store.lastKeptFiles);
    EXPECT_TRUE(std::filesystem::exists(m_profile.Dir().Path() / "Ordel" / "SITE" / "schedule.ini"))
        << "the schedule is written in the setup folder of the profile";
    // The controller is told once to reload its schedule.
    EXPECT_EQ(m_sim.CountLines(".&RELOADSCHED\r"), 1);

    // The document holds what the controller was sent, and must be saved.
    ASSERT_EQ(m_doc.ScheduleEvents().size(), 3u);
    // Index 1 is the appended 08:00 event, so the document holds the sorted list 07:00, 08:00,
    // 09:00.
    EXPECT_EQ(m_doc.ScheduleEvents()[1]->m_hours, 8);
    EXPECT_TRUE(m_doc.IsModified());

    // Cancel gives the document back its two events and its unmodified state.
    session.Restore();
    ASSERT_EQ(m_doc.ScheduleEvents().size(), 2u);
    // Index 0 is 09:00 again: the document's own order comes back, not the sorted one.
    EXPECT_EQ(m_doc.ScheduleEvents()[0]->m_hours, 9);
    EXPECT_FALSE(m_doc.IsModified());

    // A failure says why.
    m_sim.Configure([](sim::SimState& s) { s.scheduleState = "NO"; });
    m_sim.SetFault(sim::Fault::AnswerError, ".&MEMRES");
    EXPECT_FALSE(session.Download(message));
    EXPECT_EQ(message, "Error Downloading Schedule File.\nDownload failed");
}

TEST_F(SchedulerTest, OkSortsByTimeAndMarksTheDocument)
{
    ScheduleSession session(m_doc);
    session.Attach(nullptr);
    // Sorting the view by day mask does not change Commit, which still orders the document by
    // time.
    session.SortBy(ScheduleColumn::DayMask);
    const int row = session.Append(Route(1, 0, 0, 8));
    session.Replace(row, Route(1, 0, 3, 8));
    // All day masks are equal, so the rows keep the order 09:00, 07:00, 08:00 and deleting row 0
    // removes 09:00, leaving row 0 selected.
    EXPECT_EQ(session.Delete(0), 0);
    // Deleting row 1 of the two left removes 08:00 and selects row 0, the only row left.
    EXPECT_EQ(session.Delete(1), 0) << "the last row is selected when the deleted row was the last";
    session.Append(Route(1, 0, 1, 6));
    // Commit writes the working rows into the document in time order, 06:00 then 07:00, and sets
    // the modified flag.
    session.Commit();
    ASSERT_EQ(m_doc.ScheduleEvents().size(), 2u);
    EXPECT_EQ(m_doc.ScheduleEvents()[0]->m_hours, 6);
    EXPECT_EQ(m_doc.ScheduleEvents()[1]->m_hours, 7);
    EXPECT_TRUE(m_doc.IsModified());
    // Nothing was downloaded, so Cancel has nothing to take back.
    session.Restore();
    EXPECT_EQ(m_doc.ScheduleEvents().size(), 2u);

    // The valid word follows the document each time a row is shown.
    EXPECT_TRUE(session.ShowRow(0).valid);
    // ShowRow writes the validity into m_spare: 1 while the row's indices exist in the document.
    EXPECT_EQ(session.Events()[0].m_spare, 1);
    session.Replace(0, Route(1, 9, 0, 6));
    // Destination 9 is past the four destinations, so the row turns invalid and m_spare drops to
    // 0.
    EXPECT_EQ(session.ShowRow(0).type, "(Invalid)");
    EXPECT_EQ(session.Events()[0].m_spare, 0);
}

TEST(EventFormTest, RefusalsKeepTheEventAndAGoodFormFillsIt)
{
    // A form that passes every check: a route take with destination index 2, source 1, levels 0x3,
    // 23 hours and 24 frames, and dates with one-digit days and a two-digit year.
    EventForm good;
    good.first = 2;
    good.second = 1;
    good.levels = 0x3;
    good.hours = 23;
    good.frames = 24;
    good.startDate = "28/2/2009";
    good.endDate = "1/3/09";
    good.days = 0x3E;

    struct Case
    {
        const char* name;
        void (*spoil)(EventForm&);
        const char* message;
    };
    // Each case spoils one field of the good form; the salvo case shows that with salvo set an
    // empty first is reported as a missing salvo.
    const Case cases[] = {
        {"no salvo", [](EventForm& f) { f.salvo = true, f.first = -1; }, "You must select a salvo"},
        {"no destination", [](EventForm& f) { f.first = -1; }, "You must select a destination"},
        {"no source", [](EventForm& f) { f.second = -1; }, "You must select a source"},
        {"no level", [](EventForm& f) { f.levels = 0; }, "At least one level must be selected for a route take"},
        {"31 February", [](EventForm& f) { f.startDate = "31/2/2009"; }, "Date 31/2/2009 is not valid"},
        {"bad end date", [](EventForm& f) { f.endDate = "1/13/2009"; }, "Date 1/13/2009 is not valid"},
        {"no day", [](EventForm& f) { f.days = 0; }, "At least one day must be selected for the day mask"},
    };
    // Every refusal must return its message and leave m_salvo at 5, so a refused form does not
    // touch the event.
    for (const Case& c : cases) {
        EventForm form = good;
        c.spoil(form);
        CScheduleEvent event;
        event.m_salvo = 5;
        EXPECT_EQ(controller::schedule::ApplyForm(form, event), c.message) << c.name;
        EXPECT_EQ(event.m_salvo, 5) << c.name;
    }

    CScheduleEvent event;
    ASSERT_EQ(controller::schedule::ApplyForm(good, event), "");
    EXPECT_EQ(event.m_eventType, 1);
    EXPECT_EQ(event.m_destination, 2);
    EXPECT_EQ(event.m_source, 1);
    EXPECT_EQ(event.m_levels, 0x3);
    // TimeText writes hours:minutes:seconds:frames, here 23 hours and 24 frames.
    EXPECT_EQ(controller::schedule::TimeText(event), "23:00:00:24");
    EXPECT_EQ(controller::schedule::DateText(event.m_startDate), "28/02/2009");
    // The two-digit year 09 is read as 2009.
    EXPECT_EQ(controller::schedule::DateText(event.m_endDate), "01/03/2009");
    EXPECT_EQ(event.m_dayMask, 0x3E);

    // The same event is reused: a salvo form puts first into m_salvo, sets type 0 and resets
    // destination and levels to 0, and no level is needed because that check is for route takes
    // only.
    EventForm salvo = good;
    salvo.salvo = true;
    salvo.levels = 0;
    ASSERT_EQ(controller::schedule::ApplyForm(salvo, event), "");
    EXPECT_EQ(event.m_eventType, 0);
    EXPECT_EQ(event.m_salvo, 2);
    EXPECT_EQ(event.m_destination, 0);
    EXPECT_EQ(event.m_levels, 0);
}

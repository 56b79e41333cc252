/*
 * Tests the schedule list helpers. They cover row texts and validity of events against a shared
 * document, scheduler captions and button states for each controller state, sorting and the last
 * and next event lines, and date parsing and formatting. Every test that needs a document reads
 * the one built by Document() and never changes it.
 */
#include "controller/ScheduleList.h"
#include "model/DaventorDoc.h"

#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace model;

using namespace controller;

namespace {

// Eight destinations, four sources, three salvos, levels V and A.
CDaventorDoc& Document()
{
    static CDaventorDoc doc;
    // The lambda runs only on the first call, so the document is filled exactly once however many
    // tests ask for it; later calls return it as it is.
    static const bool filled = [] {
        for (int i = 0; i < 8; ++i)
            doc.AddDestination();
        for (int i = 0; i < 4; ++i)
            doc.AddSource();
        for (int i = 0; i < 3; ++i)
            doc.AddSalvo();
        for (int i = 0; i < 2; ++i)
            doc.AddLevel()->m_enabled = 1;
        return true;
    }();
    (void)filled;
    return doc;
}

// Builds an event of type 1 from a level bit mask, destination, source and hour; minutes, frames,
// days and dates keep their defaults.
CScheduleEvent Route(int levels, int destination, int source, int hours = 0)
{
    CScheduleEvent e;
    e.m_eventType = 1;
    e.m_levels = levels;
    e.m_destination = destination;
    e.m_source = source;
    e.m_hours = hours;
    return e;
}

} // namespace

TEST(ScheduleListTest, RowTexts)
{
    // Level mask 0x3 sets the first two level bits, shown as "VA". Destination 4 and source 0 come
    // out as "5,1", counted from one.
    CScheduleEvent route = Route(0x3, 4, 0);
    route.m_hours = 7;
    route.m_minutes = 5;
    route.m_frames = 24;
    // 0x3E sets bits 1 to 5, which the expected "xMTWTFx" shows as Monday to Friday; clear bits 0
    // and 6 print as x.
    route.m_dayMask = 0x3E;
    route.m_startDate = *controller::schedule::ParseDate("1/3/2009");
    // A two-digit year "09" is read as 2009.
    route.m_endDate = *controller::schedule::ParseDate("31/12/09");
    const ScheduleRow row = controller::schedule::Row(route, Document());
    EXPECT_EQ(row.time, "07:05:00:24");
    EXPECT_EQ(row.type, "VA5,1");
    EXPECT_EQ(row.dayMask, "xMTWTFx");
    EXPECT_EQ(row.startDate, "01/03/2009");
    EXPECT_EQ(row.endDate, "31/12/2009");
    EXPECT_TRUE(row.valid);

    CScheduleEvent salvo;
    // Salvo index 2 is the third of the three salvos, so it shows as "Salvo 3"; index 3 is past
    // the end.
    salvo.m_salvo = 2;
    EXPECT_EQ(controller::schedule::Row(salvo, Document()).type, "Salvo 3");
    salvo.m_salvo = 3;
    EXPECT_EQ(controller::schedule::Row(salvo, Document()).type, "(Invalid)");

    // Destination 10 of eight, and a level that is not defined.
    const CScheduleEvent gone = Route(0x5, 10, 0);
    // Mask 0x5 asks for level bit 2, but only two levels exist. Destination index 10 is shown
    // one-based as 11.
    EXPECT_FALSE(controller::schedule::IsValid(gone, Document()));
    EXPECT_EQ(controller::schedule::InvalidQuestion(gone, Document()),
              "This event is no longer valid as;\n\nDestination 11 does not exist\nLevel 'B' does not exist\n"
              "\nWould you like to edit it anyway?");
}

TEST(ScheduleListTest, StatusCaptionsAndButtons)
{
    struct Case
    {
        ControllerState state;
        const char* schedule;
        const char* caption;
        bool start, stop, download;
    };
    // Start is offered only while online with the schedule at "NO", and stop only with "YES".
    // Download needs online with either one; every other state disables all three.
    const Case cases[] = {
        {ControllerState::PortNotOpen, "YES", "Scheduler : Ordel OFFLINE, Port Not Open", false, false, false},
        {ControllerState::NotDetected, "YES", "Scheduler : Ordel OFFLINE, Unit Not Detected", false, false, false},
        {ControllerState::DifferentSetup, "NO", "Scheduler : Ordel ONLINE, Using Different Setup", false, false, false},
        {ControllerState::Online, "YES", "Scheduler : Ordel Online, Scheduler Active", false, true, true},
        {ControllerState::Online, "NO", "Scheduler : Ordel Online, Scheduler Not Running", true, false, true},
        {ControllerState::Online, "OFF", "Scheduler : Ordel Online (Timecode mode is off)", false, false, false},
        {ControllerState::Online, "", "Scheduler : Ordel Online*", false, false, false},
    };
    for (const Case& c : cases) {
        const SchedulerStatus s = controller::schedule::Status(c.state, c.schedule);
        EXPECT_EQ(s.caption, c.caption);
        EXPECT_EQ(s.start, c.start) << c.caption;
        EXPECT_EQ(s.stop, c.stop) << c.caption;
        EXPECT_EQ(s.download, c.download) << c.caption;
    }
}

TEST(ScheduleListTest, SortingAndEventLines)
{
    // Hours 9, 7 and 9 for destinations 0, 1 and 2.
    std::vector<CScheduleEvent> rows{Route(1, 0, 0, 9), Route(1, 1, 0, 7), Route(1, 2, 0, 9)};
    rows[0].m_startDate = *controller::schedule::ParseDate("2/1/2020");
    rows[1].m_startDate = *controller::schedule::ParseDate("3/1/2020");
    rows[2].m_startDate = *controller::schedule::ParseDate("1/1/2020");
    // Descending by start date gives 3/1 (destination 1), 2/1 (destination 0), then 1/1
    // (destination 2).
    controller::schedule::Sort(rows, ScheduleColumn::StartDate, true); // latest first
    EXPECT_EQ(rows[0].m_destination, 1);
    EXPECT_EQ(rows[2].m_destination, 2);
    controller::schedule::Sort(rows, ScheduleColumn::StartDate, false);
    EXPECT_EQ(rows[0].m_destination, 2);
    // Hour 7 sorts first. The two 09:00 rows then hold positions 2 and 3, which the event lines
    // below report as item numbers.
    controller::schedule::Sort(rows, ScheduleColumn::Time, false);
    EXPECT_EQ(rows[0].m_destination, 1);

    EXPECT_EQ(controller::schedule::LastEventLine("09:00:00:00", rows), "Last Event @ 09:00:00:00 (Item: 2,3)");
    // A time that no listed row has is reported without item numbers.
    EXPECT_EQ(controller::schedule::LastEventLine("10:00:00:00", rows), "Last Event @ 10:00:00:00 (Event Not Listed)");
    EXPECT_EQ(controller::schedule::LastEventLine("", rows), "");
    EXPECT_EQ(controller::schedule::NextEventsLine(2, "09:00:00:00", rows),
              "2 Events Pending.  Next Events @ 09:00:00:00 (Items: 2,3)");
    EXPECT_EQ(controller::schedule::NextEventsLine(1, "07:00:00:00", rows),
              "1 Event Pending.  Next Event @ 07:00:00:00 (Item: 1)");
    EXPECT_EQ(controller::schedule::NextEventsLine(0, "", rows), "No Events Pending.  ");
    // A negative pending count gives an empty line, while zero still gives the "No Events Pending"
    // text.
    EXPECT_EQ(controller::schedule::NextEventsLine(-1, "", rows), "");

    // The notice keeps its last character when no line end follows.
    EXPECT_EQ(controller::schedule::NoticeTime(".&EVENT,10:00:00:00\r"), "10:00:00:00");
    EXPECT_EQ(controller::schedule::NoticeTime("EVENT,10:00:00:01"), "10:00:00:01");
    // Text with no EVENT field yields no time.
    EXPECT_FALSE(controller::schedule::NoticeTime(".A\r"));
}

TEST(ScheduleListTest, ImpossibleDatesAreRefused)
{
    EXPECT_TRUE(controller::schedule::ParseDate("28/2/2009"));
    // 2008 is a leap year, so 29 February is accepted; the same day in 2009 is refused below.
    EXPECT_TRUE(controller::schedule::ParseDate("29/2/2008"));
    for (const char* bad : {"31/2/2009", "29/2/2009", "0/1/2009", "1/13/2009", "31/4/2009", "1/1", "x", "1/1/2009x"})
        EXPECT_FALSE(controller::schedule::ParseDate(bad)) << bad;
    // A one-digit year becomes 2007, and day and month are padded to two digits.
    EXPECT_EQ(controller::schedule::DateText(*controller::schedule::ParseDate("5/6/7")), "05/06/2007");
}

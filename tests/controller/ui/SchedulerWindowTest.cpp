// The scheduler window and its event editor, offscreen, against the simulated controller.

#include "controller/ui/SchedulerDlg.h"

#include "framework/Profile.h"
#include "link/controller/ScInterface.h"
#include "model/DaventorDoc.h"
#include "sim/SetupSim.h"
#include "sim/SimPeer.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace controller;
using namespace fw;
using namespace links;
using namespace model;

using namespace controller;

namespace {

// Looks up a child widget by object name. A failure names the missing widget, and null is still
// returned.
template <class W> W* Find(QWidget& parent, const char* name)
{
    W* w = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Builds one schedule event. The destination argument is also stored as the salvo index, so a type
// 0 event with destination 2 shows as "Salvo 3". Day mask 0x3E sets bits 1 to 5, which the list
// shows as "xMTWTFx".
CScheduleEvent Event(int type, int levels, int destination, int source, int hours, const char* start)
{
    CScheduleEvent e;
    e.m_eventType = type;
    e.m_levels = levels;
    e.m_destination = destination;
    e.m_source = source;
    e.m_salvo = destination;
    e.m_hours = hours;
    e.m_dayMask = 0x3E;
    // ParseDate's result is dereferenced directly, so the date strings passed in must parse.
    e.m_startDate = *controller::schedule::ParseDate(start);
    e.m_endDate = *controller::schedule::ParseDate("31/12/2030");
    return e;
}

class SchedulerWindowTest : public ::testing::Test
{
protected:
    // Builds 8 destinations, 4 sources, 3 salvos and two enabled levels. With these tables, the
    // three events below give one valid route take, one valid salvo and one route to a destination
    // that does not exist.
    void SetUp() override
    {
        fw::Profile::Default().WriteString("File Paths", "Ordel File", (m_profile.Dir().Path() / "Ordel").string());
        m_doc.SetTitle("Site.klw");
        for (int i = 0; i < 8; ++i)
            m_doc.AddDestination()->m_name = "DEST" + std::to_string(i + 1);
        for (int i = 0; i < 4; ++i)
            m_doc.AddSource()->m_name = "SRC" + std::to_string(i + 1);
        for (int i = 0; i < 3; ++i)
            m_doc.AddSalvo()->m_name = "SALVO" + std::to_string(i + 1);
        for (const char* name : {"VIDEO", "AUDIO"}) {
            CLevel* level = m_doc.AddLevel();
            level->m_enabled = 1;
            level->m_name = name;
        }
        // Levels V and A, destination 5, source 1; the third salvo; destination 11 of eight.
        m_doc.AddScheduleEvent()->CopyFrom(Event(1, 0x3, 4, 0, 9, "2/1/2024"));
        m_doc.AddScheduleEvent()->CopyFrom(Event(0, 0, 2, 0, 7, "3/1/2024"));
        m_doc.AddScheduleEvent()->CopyFrom(Event(1, 0x1, 10, 0, 8, "1/1/2024"));
        // Cleared so that the tests can tell a cancelled window, which leaves the document
        // unmodified, from OK or download, which mark it.
        m_doc.SetModifiedFlag(false);
        // The active setup name matches the name derived from the document title. The download
        // test reads its result from the "SITE" store.
        m_sim.Configure([](sim::SimState& s) { s.activeSetup = "SITE"; });
        ASSERT_TRUE(m_sim.Listen());
    }
    CSchedulerDlg::Connector Connector()
    {
        // The dialog is given a connector callable rather than a fixed connection. This one
        // connects over loopback to the simulator's port, and the offline test passes one that
        // just returns false.
        return [this](CScInterface& link) { return link.ConnectToTargets(false, "127.0.0.1", "", m_sim.Port()); };
    }
    static QStringList Column(const QTreeWidget* list, int column)
    {
        // Collects one column's text from the top-level items in their current display order, so
        // it reflects sorting.
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }

    daventor_test::ProfileSandbox m_profile;
    daventor_test::ScriptedPrompter m_prompter;
    CDaventorDoc m_doc;
    // Declared before m_setups, which takes a reference to it, so the simulator exists when the
    // setup store is built.
    sim::SimPeer m_sim{sim::Role::Controller};
    sim::SetupSim m_setups{m_sim};
};

} // namespace

TEST_F(SchedulerWindowTest, RowsSortingAndStartStop)
{
    CSchedulerDlg window(m_doc, nullptr, Connector());
    // Showing the window is what makes it ask the controller for event notices.
    window.show();
    QTreeWidget* list = window.List();
    EXPECT_EQ(Column(list, 0), (QStringList{"1", "2", "3"}));
    // Event hours appear in the time column as "HH:00:00:00", so 9 becomes "09:00:00:00".
    EXPECT_EQ(Column(list, 1), (QStringList{"09:00:00:00", "07:00:00:00", "08:00:00:00"}));
    EXPECT_EQ(Column(list, 4), (QStringList{"xMTWTFx", "xMTWTFx", "xMTWTFx"}));
    // The event naming destination 11 of eight is shown as "(Invalid)" instead of a route.
    EXPECT_EQ(Column(list, 5), (QStringList{"VA5,1", "Salvo 3", "(Invalid)"}));
    EXPECT_EQ(window.windowTitle(), "Scheduler : Ordel Online, Scheduler Active");
    EXPECT_EQ(Find<QLabel>(window, "clockText")->text(), "07/03/2024,  13:45");
    EXPECT_EQ(Find<QLabel>(window, "nextEventsText")->text(), "No Events Pending.  ");
    EXPECT_TRUE(m_sim.State().eventNotify) << "notices are asked for while the window is shown";

    // Start Date: the latest first, then the earliest; the item numbers stay in place.
    list->header()->sectionClicked(2);
    EXPECT_EQ(Column(list, 2), (QStringList{"03/01/2024", "02/01/2024", "01/01/2024"}));
    list->header()->sectionClicked(2);
    EXPECT_EQ(Column(list, 2), (QStringList{"01/01/2024", "02/01/2024", "03/01/2024"}));
    EXPECT_EQ(Column(list, 0), (QStringList{"1", "2", "3"}));
    list->header()->sectionClicked(5); // Type, first click: route takes first
    EXPECT_EQ(Column(list, 5)[2], "Salvo 3");

    auto* start = Find<QPushButton>(window, "startButton");
    auto* stop = Find<QPushButton>(window, "stopButton");
    // While the scheduler is active only Stop is offered. Edit stays off because no row is
    // selected.
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(window, "editButton")->isEnabled());
    // Stop and Start each change the title and swap which of the two buttons is enabled.
    stop->click();
    EXPECT_EQ(window.windowTitle(), "Scheduler : Ordel Online, Scheduler Not Running");
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());
    start->click();
    EXPECT_EQ(window.windowTitle(), "Scheduler : Ordel Online, Scheduler Active");

    // Cancelling after only sorting and start/stop leaves the document unmodified.
    window.reject();
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(SchedulerWindowTest, AddEditDeleteAndOk)
{
    CSchedulerDlg window(m_doc, nullptr, Connector());
    std::vector<bool> opened; // the new-event flag of each editor run
    bool answer = false;
    // Replaces the event editor dialog. Each run records its new-event flag, sets the hours to 6
    // and returns the current answer as the editor's result.
    window.SetEditorRunner([&](CScheduleEvent& event, bool isNew) {
        opened.push_back(isNew);
        event.m_hours = 6;
        return answer;
    });

    // Add with a row selected: the copy stays even when the editor is cancelled.
    window.Select(0);
    // With row 0 selected, Add copies that row and opens it as not new. The cancelled edit to 6
    // hours is dropped, but the copy with 9 hours is still appended as row 3, and the selection
    // stays on row 0.
    Find<QPushButton>(window, "addButton")->click();
    ASSERT_EQ(window.List()->topLevelItemCount(), 4);
    EXPECT_EQ(window.List()->topLevelItem(3)->text(1), "09:00:00:00");
    EXPECT_EQ(window.List()->topLevelItem(3)->text(5), "VA5,1");
    EXPECT_EQ(window.Selected(), 0);
    // Confirmed, the new row takes the editor's result and is selected.
    answer = true;
    // Row 0 is still selected, so the second Add copies it again. This time it is confirmed: the
    // new row 4 keeps 6 hours and becomes the selection.
    Find<QPushButton>(window, "addButton")->click();
    EXPECT_EQ(window.List()->topLevelItem(4)->text(1), "06:00:00:00");
    EXPECT_EQ(window.Selected(), 4);
    window.Select(-1);
    // With no selection, Add opens a fresh event flagged as new, which is the third entry in the
    // recorded flags.
    Find<QPushButton>(window, "addButton")->click();
    EXPECT_EQ(opened, (std::vector<bool>{false, false, true}));
    ASSERT_EQ(window.List()->topLevelItemCount(), 6);

    // Editing the invalid event asks first; No leaves it.
    window.Select(2);
    m_prompter.Expect("This event is no longer valid as;\n\nDestination 11 does not exist\n"
                      "\nWould you like to edit it anyway?",
                      fw::Answer::No);
    // Answering No to the validity prompt skips the editor entirely, so the run count stays at 3
    // and row 2 keeps its 8 hours.
    Find<QPushButton>(window, "editButton")->click();
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_EQ(window.List()->topLevelItem(2)->text(1), "08:00:00:00");

    // Delete renumbers the items and selects the row now in the same place.
    window.Select(0);
    // Deleting row 0 leaves five rows numbered 1 to 5. The former row 1, the salvo event, is now
    // selected at index 0.
    Find<QPushButton>(window, "deleteButton")->click();
    EXPECT_EQ(Column(window.List(), 0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(window.Selected(), 0);
    EXPECT_EQ(window.List()->topLevelItem(0)->text(5), "Salvo 3");

    // OK writes the rows back sorted by hours. The rows hold 7, 8, 9, 6 and 6 hours, so they are
    // stored as 6, 6, 7, 8, 9.
    window.accept();
    ASSERT_EQ(m_doc.ScheduleEvents().size(), 5u);
    EXPECT_EQ(m_doc.ScheduleEvents()[0]->m_hours, 6) << "OK keeps the events sorted by time";
    EXPECT_EQ(m_doc.ScheduleEvents()[4]->m_hours, 9);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_prompter.PendingCount(), 0u);
}

TEST_F(SchedulerWindowTest, DownloadThenCancelAndOffline)
{
    {
        CSchedulerDlg window(m_doc, nullptr, Connector());
        // The confirmation is queued before the click, and the pending count afterwards shows that
        // it was shown.
        m_prompter.Expect("Downloaded and Activated Schedule");
        Find<QPushButton>(window, "downloadButton")->click();
        EXPECT_EQ(m_prompter.PendingCount(), 0u);
        // The download writes one file, schedule.ini, into the active setup's store. It also
        // reorders the document so that the 7-hour event comes first, and that event is item 1 in
        // the file.
        ASSERT_EQ(m_setups.Store().setups.at("SITE").size(), 1u);
        EXPECT_NE(m_setups.Store().setups.at("SITE").at("schedule.ini").find("1=03/01/2024"), std::string::npos);
        EXPECT_EQ(m_doc.ScheduleEvents()[0]->m_hours, 7) << "the document holds the schedule sent";
        EXPECT_TRUE(m_doc.IsModified());
        window.reject();
    }
    // Cancelling the window undoes the download's reordering, so the 9-hour event is first again
    // and the modified flag is cleared.
    EXPECT_EQ(m_doc.ScheduleEvents()[0]->m_hours, 9);
    EXPECT_FALSE(m_doc.IsModified());

    // Without a controller the list still works and nothing that needs one is offered.
    CSchedulerDlg offline(m_doc, nullptr, [](CScInterface&) { return false; });
    offline.show();
    EXPECT_EQ(offline.windowTitle(), "Scheduler : Ordel OFFLINE, Port Not Open");
    for (const char* name : {"startButton", "stopButton", "downloadButton"})
        EXPECT_FALSE(Find<QPushButton>(offline, name)->isEnabled()) << name;
    EXPECT_FALSE(Find<QLabel>(offline, "clockText")->isEnabled());
    EXPECT_EQ(offline.List()->topLevelItemCount(), 3);
    offline.reject();
}

TEST_F(SchedulerWindowTest, EventEditorFillsAndRefuses)
{
    // A new event: a route take on the first destination and source, all levels and days, today.
    CScheduleEvent event;
    {
        // The editor is built for a new event, so it fills in defaults: the first destination and
        // source, every level and day, and today's date.
        CSCEventEdit editor(m_doc, event, true);
        editor.show();
        EXPECT_EQ(Find<QComboBox>(editor, "firstCombo")->currentText(), "DEST1");
        EXPECT_EQ(Find<QComboBox>(editor, "secondCombo")->currentText(), "SRC1");
        EXPECT_EQ(Find<QListWidget>(editor, "levelList")->selectedItems().size(), 2);
        EXPECT_EQ(Find<QListWidget>(editor, "dayList")->selectedItems().size(), 7);
        // Index 4 picks DEST5.
        Find<QComboBox>(editor, "firstCombo")->setCurrentIndex(4);
        Find<QSpinBox>(editor, "hoursEdit")->setValue(12);
        // The start date is refused because that month has no 31st. The editor stays open and the
        // event keeps its old hours of 0.
        Find<QLineEdit>(editor, "startDateEdit")->setText("31/2/2009");
        m_prompter.Expect("Date 31/2/2009 is not valid");
        editor.accept();
        EXPECT_TRUE(editor.isVisible()) << "a refused date keeps the editor open";
        EXPECT_EQ(event.m_hours, 0);
        Find<QLineEdit>(editor, "startDateEdit")->setText("28/2/2009");
        // Deselecting the second level leaves only VIDEO, so the saved route reads "V5,1". All
        // seven days stay selected, giving mask 0x7F.
        Find<QListWidget>(editor, "levelList")->item(1)->setSelected(false);
        editor.accept();
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    EXPECT_EQ(controller::schedule::Row(event, m_doc).type, "V5,1");
    EXPECT_EQ(event.m_hours, 12);
    EXPECT_EQ(event.m_dayMask, 0x7F);

    // A salvo event beyond the salvos opens on the last one; turning it into a route take shows the tables.
    CScheduleEvent salvo = Event(0, 0, 7, 0, 5, "1/1/2024");
    CSCEventEdit editor(m_doc, salvo, false);
    auto* first = Find<QComboBox>(editor, "firstCombo");
    EXPECT_EQ(first->currentText(), "SALVO3");
    EXPECT_EQ(Find<QListWidget>(editor, "dayList")->selectedItems().size(), 5);
    EXPECT_EQ(Find<QSpinBox>(editor, "hoursEdit")->value(), 5);
    // Switching to a route take fills the combos from the destination and source tables, 8 and 4
    // entries.
    editor.SetType(false);
    EXPECT_EQ(first->count(), 8);
    EXPECT_EQ(Find<QComboBox>(editor, "secondCombo")->count(), 4);
    // Switching back to salvo rebuilds the lists. The saved event ends with salvo 0 and every day
    // set.
    editor.SetType(true);
    editor.accept();
    EXPECT_EQ(salvo.m_eventType, 0);
    EXPECT_EQ(salvo.m_salvo, 0);
    EXPECT_EQ(salvo.m_dayMask, 0x7F) << "a rebuilt list selects every day";
}

// The controller link's commands against the simulated controller, router card and target, with well-formed,
// malformed, busy and missing replies.
#include "LinkTestSupport.h"
#include "link/controller/ScCommandText.h"
#include "link/controller/ScInterface.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace fw;
using namespace links;

using namespace linktest;

// Tests CScInterface's controller commands against a SimPeer playing the controller, and in one
// test a router card, over a local TCP link. Connect builds a link carrying a document info (by
// default "Site.klw") and clears the recorded lines. CommandLines then drops the ".#01" polls and
// ".&SETUP" queries, leaving only the command lines themselves. Each test shapes the peer per
// command prefix, with fixed replies, handlers, delays and faults (silent, error answer, busy). It
// then checks return values, GetErrorText, the lines the peer received, and prompts scripted in
// m_prompts.
class ScCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Listen());
        Connect();
    }

    // Tests may call Connect again to replace the link with other document info, as the salvo test
    // does.
    void Connect(CScDocumentInfo document = {"Site.klw"})
    {
        m_link = std::make_unique<CScInterface>(PortNotify{}, document);
        ASSERT_TRUE(m_link->ConnectToTargets(false, "127.0.0.1", "", m_sim.Port()));
        m_sim.ClearLines();
    }

    // The lines the controller received, without the polls and setup queries that open most commands.
    std::vector<std::string> CommandLines() const
    {
        std::vector<std::string> lines;
        for (const auto& line : m_sim.Lines())
            if (line != ".#01\r" && line != ".&SETUP\r") lines.push_back(line);
        return lines;
    }

    daventor_test::ScriptedPrompter m_prompts;
    TempProfile m_profile;
    sim::SimPeer m_sim{sim::Role::Controller};
    std::unique_ptr<CScInterface> m_link;
};

TEST_F(ScCommandsTest, ServerCommandsFindTheirKeyThroughBusyAndOtherLines)
{
    std::string result;
    // The reply's value after the key and comma is returned, for example "MAINCARD".
    EXPECT_TRUE(m_link->SendServerCommand("CARDSTATUS", &result, "", 500));
    EXPECT_EQ(result, "MAINCARD");

    // ".&WAIT" and ".&OTHER,1" are passed over until the line keyed ".&SOFTVER" arrives.
    m_sim.SetReply(".&SOFTVER", {".&WAIT\r", ".&OTHER,1\r", ".&SOFTVER,V3.01\r"});
    EXPECT_EQ(m_link->GetSoftwareVersion(), "V3.01");
    // The stored version follows the last read: it is "V3.01" here and becomes empty after the
    // failed reads below.
    EXPECT_EQ(m_link->GetStoredSoftwareVersion(), "V3.01");

    m_sim.SetReply(".&SOFTVER", {".&SOFTVER,V3.01"}); // no carriage return: never a whole answer
    EXPECT_EQ(m_link->GetSoftwareVersion(), "");
    m_sim.SetReply(".&SOFTVER", {".E\r"});
    EXPECT_EQ(m_link->GetSoftwareVersion(), "");
    EXPECT_EQ(m_link->GetStoredSoftwareVersion(), "");
}

TEST_F(ScCommandsTest, DeviceCommandsAcceptEitherEchoForm)
{
    struct Case
    {
        int address;
        const char* echo;
        std::string reply;
        bool ok;
        const char* result;
    };
    // Each case shows a result: an addressed echo leaves what follows it ("12,7"), and the bare
    // ".REG" echo is accepted too. With echo "STAT" the text after it is "=4". A reply for address
    // 006 fails and clears the "stale" result, and without an address only the bare form is
    // accepted.
    const Case cases[] = {
        {5, "NULL", ".@005,REG,12,7\r", true, "12,7"},
        {5, "NULL", ".REG,99\r", true, "99"},
        {5, "STAT", ".@005,STAT=4\r", true, "=4"},
        {5, "NULL", ".@006,REG,1\r", false, ""},
        {CScInterface::kNoAddress, "NULL", ".REG,3\r", true, "3"},
        {CScInterface::kNoAddress, "NULL", ".@005,REG,3\r", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        m_sim.ClearLines();
        // Replies are keyed by the prefix actually sent: ".@" for addressed commands and ".REG"
        // otherwise.
        m_sim.SetReply(c.address == CScInterface::kNoAddress ? ".REG" : ".@", {c.reply});
        std::string result = "stale";
        EXPECT_EQ(m_link->SendDeviceCommand(c.address, "REG", &result, c.echo, 100), c.ok);
        EXPECT_EQ(result, c.result);
        // The command is the first line sent, with no poll ahead of it, and the address is written
        // as three digits.
        EXPECT_EQ(m_sim.Lines().front(), c.address == CScInterface::kNoAddress ? ".REG\r" : ".@005,REG\r");
    }
}

TEST_F(ScCommandsTest, PollsTellControllerRouterCardAndSilence)
{
    EXPECT_TRUE(m_link->PollController());
    // The controller answers the type poll with 2; the router card below gives 1 and is not taken
    // for a controller.
    EXPECT_EQ(m_link->PollRouterType(), 2);

    sim::SimPeer card(sim::Role::RouterCard);
    ASSERT_TRUE(card.Listen());
    CScInterface cardLink;
    ASSERT_TRUE(cardLink.ConnectToTargets(false, "127.0.0.1", "", card.Port()));
    EXPECT_EQ(cardLink.PollRouterType(), 1);
    EXPECT_FALSE(cardLink.PollController());
    EXPECT_EQ(cardLink.GetErrorText(), "Not connected to Ordel.");

    card.SetFault(sim::Fault::Silent);
    EXPECT_EQ(cardLink.PollRouterType(), 0);
    EXPECT_EQ(cardLink.GetErrorText(), "Router did not acknowledge Poll");
    EXPECT_FALSE(cardLink.PollController());
    EXPECT_EQ(cardLink.GetErrorText(), "No response to poll.");
    // One each for the type and controller polls that got answers, then three and two unanswered.
    EXPECT_EQ(card.CountLines(".#01"), 1 + 1 + 3 + 2);

    card.ClearFaults();
    card.SetFault(sim::Fault::Silent, ".&SETUP");
    // With only ".&SETUP" silent, the poll is answered but the type request is not, which gives a
    // different error text.
    EXPECT_EQ(cardLink.PollRouterType(), 0);
    EXPECT_EQ(cardLink.GetErrorText(), "No response to router type request");
}

TEST_F(ScCommandsTest, AcknowledgedCommandsAndTheirFailures)
{
    struct Case
    {
        const char* name;
        std::function<bool(CScInterface&)> run;
        const char* line;
        const char* failure; // status after a ".E" answer
        bool pastOtherLines; // the acknowledgement is found past other lines, ".&WAIT" among them
    };
    const std::vector<Case> cases = {
        {"route updates on", [](CScInterface& l) { return l.SetRouteUpdates(true); }, ".&UPDATES,ON\r", "", true},
        {"route updates off", [](CScInterface& l) { return l.SetRouteUpdates(false); }, ".&UPDATES,OFF\r", "", true},
        {"commit", [](CScInterface& l) { return l.CommitServer(); }, ".&COMMIT\r", "Failed to Commit Server File",
         false},
        {"stop schedule", [](CScInterface& l) { return l.StopSchedule(); }, ".&STOPSCHED\r", "Unexpected response.",
         false},
        {"start schedule", [](CScInterface& l) { return l.StartSchedule(); }, ".&STARTSCHED\r", "Unexpected response.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        m_sim.ClearLines();
        EXPECT_TRUE(c.run(*m_link));
        EXPECT_EQ(CommandLines(), std::vector<std::string>{c.line});

        // The fault prefix ends at the first ',' or '\r', for example ".&UPDATES" from
        // ".&UPDATES,ON\r" and ".&COMMIT" from ".&COMMIT\r".
        const std::string prefix = std::string(c.line).substr(0, std::string(c.line).find_first_of(",\r"));
        m_sim.SetFault(sim::Fault::AnswerError, prefix);
        EXPECT_FALSE(c.run(*m_link));
        // Route updates report no text on ".E", while the other commands each set their own.
        EXPECT_EQ(m_link->GetErrorText(), c.failure);
        m_sim.SetFault(sim::Fault::Busy, prefix); // ".&WAIT" is not the acknowledgement; some find the one after it
        EXPECT_EQ(c.run(*m_link), c.pastOtherLines);
        std::this_thread::sleep_for(std::chrono::milliseconds(60)); // the late ".A" is discarded by the next flush
    }
}

TEST_F(ScCommandsTest, RouteUpdatesAreAnsweredPastOtherLinesWithinTheirWait)
{
    // A take notice from a panel, or the tail of an earlier reply, may come before the answer; a refusal ends the
    // wait, and nothing after it counts.
    struct Case
    {
        const char* name;
        sim::Replies replies;
        bool answered;
    };
    const Case cases[] = {
        {"a take notice first", {sim::kTakeNotice, ".A\r"}, true},
        {"several lines first", {sim::kTakeNotice, ".&SOFTVER,V2.10\r", ".UB7,1\r", ".A\r"}, true},
        {"a take notice alone", {sim::kTakeNotice}, false},
        // Last: the ".A" that follows the refusal is not left for a case that must not find one.
        {"a refusal after a take notice", {sim::kTakeNotice, ".E\r", ".A\r"}, false},
    };
    for (const bool on : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(on ? "on, " : "off, ") + c.name);
            m_sim.SetReply(on ? ".&UPDATES,ON" : ".&UPDATES,OFF", c.replies);
            // Each case, refused or unanswered, must come back well within the 1500 ms wait bound.
            const long long spent = ElapsedMs([&] { EXPECT_EQ(m_link->SetRouteUpdates(on), c.answered); });
            EXPECT_LT(spent, 2500); // a wait of 1500 ms at most
        }
}

TEST_F(ScCommandsTest, AnAnswerThatComesAfterItsWaitIsNotTakenForALaterLine)
{
    // The controller answers 100 ms after the link has stopped waiting (1500 ms for route updates, 1000 ms for a
    // deletion and for an activation's ".&WAIT", 9000 ms for the activation itself), in order, as a busy controller
    // does; or it never answers.
    struct Case
    {
        const char* name;
        std::function<void(sim::SimPeer&)> controller;
        std::function<bool(CScInterface&)> run;
        bool result;
        std::string status;
    };
    // 1600 ms is 100 ms past the 1500 ms route-update wait, so the ".A" for OFF arrives during the
    // command that follows.
    const auto offLate = [](sim::SimPeer& s) { s.SetDelay(".&UPDATES,OFF", 1600); };
    const auto offNever = [](sim::SimPeer& s) { s.SetFault(sim::Fault::Silent, ".&UPDATES,OFF"); };
    const auto remove = [](const char* name) { return [name](CScInterface& l) { return l.DeleteSetup(name); }; };
    const auto activate = [](const char* name) { return [name](CScInterface& l) { return l.ActivateSetup(name); }; };
    const Case cases[] = {
        {"a refused deletion after a late OFF", offLate, remove("GONE"), false, "Failed to delete setup"},
        {"an activation after a late OFF", offLate, activate("SITE2"), true, ""},
        {"a deletion after an OFF never answered", offNever, remove("OLD"), true, ""},
        {"an activation after an OFF never answered", offNever, activate("SITE3"), true, ""},
        {"a late deletion answer before an ON never answered",
         [](sim::SimPeer& s) {
             // The deletion answer comes 100 ms past its 1000 ms wait, and the final ON is never
             // answered, so both failures are joined in the status.
             s.SetDelay(".&DELSETUP,", 1100);
             s.SetFault(sim::Fault::Silent, ".&UPDATES,ON");
         },
         remove("OLD"), false, std::string("Failed to delete setup\n") + CScInterface::kRouteUpdatesLeftOffText},
        {"an activation whose .&WAIT comes after its wait", [](sim::SimPeer& s) { s.SetDelay(".&SETUP,", 1100); },
         activate("SITE4"), true, ""},
        {"an activation answered after its whole wait, before an ON never answered",
         [](sim::SimPeer& s) {
             s.SetDelay(".&SETUP,", 9100);
             s.SetFault(sim::Fault::Silent, ".&UPDATES,ON");
         },
         activate("SITE5"), false,
         std::string("Activate Setup Failed on Acknowledge\n") + CScInterface::kRouteUpdatesLeftOffText},
    };
    // GONE is always refused, so the first case fails only if the late OFF ".A" is not taken as
    // the deletion's answer.
    m_sim.SetReply(".&DELSETUP,GONE", {".E\r"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sim.ClearFaults();
        c.controller(m_sim);
        EXPECT_EQ(c.run(*m_link), c.result);
        EXPECT_EQ(m_link->GetErrorText(), c.status);
    }
    // SITE4 was the last activation to succeed; SITE5 failed and left the name unchanged.
    EXPECT_EQ(m_link->GetActiveSetupName(), "SITE4");
}

TEST_F(ScCommandsTest, ScheduleStateOnlyKnowsThreeAnswers)
{
    const std::pair<const char*, const char*> cases[] = {
        {"YES", "YES"}, {"NO", "NO"}, {"OFF", "OFF"}, {"yes", "UNKNOWN"}, {"MAYBE", "UNKNOWN"}};
    for (const auto& [answer, state] : cases) {
        m_sim.Configure([&](sim::SimState& s) { s.scheduleState = answer; });
        EXPECT_EQ(m_link->GetScheduleState(), state) << answer;
    }
    m_sim.ClearLines();
    m_sim.SetFault(sim::Fault::Silent, ".#01");
    EXPECT_EQ(m_link->GetScheduleState(), "UNKNOWN");
    // When the opening poll goes unanswered, the schedule query is never sent.
    EXPECT_EQ(m_sim.CountLines(".&SCHEDACTIVE"), 0);
}

TEST_F(ScCommandsTest, ActivatingASetup)
{
    EXPECT_TRUE(m_link->ActivateSetup("site2"));
    // The name is sent as given ("site2") and stored in uppercase. Route updates are turned off
    // before the activation and back on after it.
    EXPECT_EQ(m_link->GetActiveSetupName(), "SITE2");
    EXPECT_EQ(CommandLines(), (std::vector<std::string>{".&UPDATES,OFF\r", ".&SETUP,site2\r", ".&UPDATES,ON\r"}));
    EXPECT_FALSE(m_link->GetProgress().IsShown());

    // ".&SETUPERRORS" after ".&WAIT" counts as a successful activation.
    m_sim.SetReply(".&SETUP,", {".&WAIT\r", ".&SETUPERRORS\r"});
    EXPECT_TRUE(m_link->ActivateSetup("OTHER"));

    m_sim.SetReply(".&SETUP,", {".&BUSY\r", ".A\r"}); // not ".&WAIT": noted, and the acknowledgement still counts
    EXPECT_TRUE(m_link->ActivateSetup("THIRD"));
    EXPECT_EQ(m_link->GetErrorText(), "Activate Setup Failed on Wait");

    m_sim.SetReply(".&SETUP,", {".&WAIT\r", ".E\r"});
    EXPECT_FALSE(m_link->ActivateSetup("FOURTH"));
    EXPECT_EQ(m_link->GetErrorText(), "Activate Setup Failed on Acknowledge");
    // The failed activation leaves the name from THIRD.
    EXPECT_EQ(m_link->GetActiveSetupName(), "THIRD");

    m_sim.ClearLines();
    EXPECT_FALSE(m_link->ActivateSetup(""));
    // An empty name sends no ".&SETUP", but route updates are still turned off and back on.
    EXPECT_EQ(CommandLines(), (std::vector<std::string>{".&UPDATES,OFF\r", ".&UPDATES,ON\r"}));

    m_sim.ClearLines();
    EXPECT_FALSE(m_link->ActivateSetup("X\r.&DELSETUP,SITE")); // one name, one line
    // The name containing "\r" is refused before anything is sent, route updates included.
    EXPECT_TRUE(CommandLines().empty());
}

TEST_F(ScCommandsTest, ReadingAndCheckingTheActiveSetup)
{
    m_sim.Configure([](sim::SimState& s) { s.activeSetup = "site  "; });
    EXPECT_TRUE(m_link->GetActiveSetup());
    // Trailing spaces are trimmed and the name is uppercased. CheckActiveSetup compares it with
    // SITE, taken from Site.klw.
    EXPECT_EQ(m_link->GetActiveSetupName(), "SITE");
    EXPECT_TRUE(m_link->CheckActiveSetup()); // the document is Site.klw

    m_sim.Configure([](sim::SimState& s) { s.activeSetup = "OTHER"; });
    EXPECT_FALSE(m_link->CheckActiveSetup());
    EXPECT_EQ(m_link->GetErrorText(), "Active Setup is OTHER, while setup SITE is being edited");

    // A peer's text is data, never a format.
    m_sim.Configure([](sim::SimState& s) { s.activeSetup = "%s%n%s"; });
    EXPECT_FALSE(m_link->CheckActiveSetup());
    // The peer's text is uppercased but its '%' sequences appear as written.
    EXPECT_EQ(m_link->GetErrorText(), "Active Setup is %S%N%S, while setup SITE is being edited");

    // Each case is a malformed answer: a key with no value, a wrong key, or a refusal. Each one
    // fails the read and clears the stored name.
    for (const char* reply : {".&SETUPIS\r", ".&SETUPXX,A\r", ".E\r"}) {
        // The poll inside takes the first ".&SETUP" answer; the second one is the query's.
        m_sim.SetHandler(".&SETUP", [reply, first = true](const std::string&, sim::SimState&) mutable {
            std::string answer = first ? ".&SETUPIS,A\r" : reply;
            first = false;
            return sim::Replies{answer};
        });
        EXPECT_FALSE(m_link->GetActiveSetup()) << reply;
        EXPECT_EQ(m_link->GetErrorText(), "Could not get active setup.");
        EXPECT_EQ(m_link->GetActiveSetupName(), "");
    }
}

TEST_F(ScCommandsTest, DeletingSetupsAndReloadingTheSchedule)
{
    EXPECT_TRUE(m_link->DeleteSetup("OLD"));
    EXPECT_EQ(CommandLines(), (std::vector<std::string>{".&UPDATES,OFF\r", ".&DELSETUP,OLD\r", ".&UPDATES,ON\r"}));
    m_sim.SetFault(sim::Fault::AnswerError, ".&DELSETUP");
    EXPECT_FALSE(m_link->DeleteSetup("OLD"));
    EXPECT_EQ(m_link->GetErrorText(), "Failed to delete setup");
    m_sim.ClearLines();
    EXPECT_FALSE(m_link->DeleteSetup(""));
    // An empty name is refused before route updates are touched.
    EXPECT_TRUE(CommandLines().empty());

    EXPECT_TRUE(m_link->ReloadSchedule());
    m_sim.SetReply(".&RELOADSCHED", {".E\r"});
    // ".E" still counts as an answer to the reload; only another reply, or none at all, fails.
    EXPECT_TRUE(m_link->ReloadSchedule());
    m_sim.SetReply(".&RELOADSCHED", {".X\r"});
    EXPECT_FALSE(m_link->ReloadSchedule());
    m_sim.SetFault(sim::Fault::Silent, ".&RELOADSCHED");
    EXPECT_FALSE(m_link->ReloadSchedule());
}

TEST_F(ScCommandsTest, EventsAndNotification)
{
    EXPECT_TRUE(m_link->SetEventNotify(true));
    EXPECT_TRUE(m_sim.State().eventNotify);
    EXPECT_EQ(m_sim.CountLines(".&EVENTNOTIFY,ON\r"), 1);
    EXPECT_TRUE(m_link->SetEventNotify(false));
    EXPECT_FALSE(m_sim.State().eventNotify);

    struct Case
    {
        std::string answer;
        bool ok;
        int count;
        std::string text;
    };
    // Each case shows how the answer is parsed. "NONE" fails with count 0. The count is the number
    // before the first comma, and the text runs up to the next comma. A missing or non-numeric
    // count gives 0, a count past int range is held at 2147483647, and the text is cut to 99
    // characters.
    const Case cases[] = {
        {"NONE", false, 0, ""},
        {"3,12:00:05:00,more", true, 3, "12:00:05:00"},
        {",T", true, 0, "T"},
        {"abc", true, 0, ""},
        {"99999999999999,x", true, 2147483647, "x"},
        {"2," + std::string(150, 'e'), true, 2, std::string(99, 'e')},
    };
    for (const auto& c : cases) {
        m_sim.Configure([&](sim::SimState& s) { s.events = c.answer; });
        int count = 7;
        std::string text;
        EXPECT_EQ(m_link->GetEvents(count, text), c.ok) << c.answer;
        EXPECT_EQ(count, c.count) << c.answer;
        EXPECT_EQ(text, c.text) << c.answer;
    }
    m_sim.SetFault(sim::Fault::Silent, ".&EVENTS");
    int count = 7;
    std::string text;
    EXPECT_FALSE(m_link->GetEvents(count, text));
    // With no answer at all, the count is set to -1.
    EXPECT_EQ(count, -1);
}

TEST_F(ScCommandsTest, ControllerTime)
{
    // Passing false returns 0 without sending, as the single ".&GETTIME" counted below shows.
    EXPECT_EQ(m_link->GetControllerTime(false), 0);
    const std::time_t first = m_link->GetControllerTime(true);
    std::tm parts{};
    localtime_r(&first, &parts);
    EXPECT_EQ(parts.tm_hour, 13);
    EXPECT_EQ(parts.tm_min, 45);
    EXPECT_EQ(parts.tm_sec, 0);
    EXPECT_EQ(parts.tm_mday, 7);
    // tm_mon 2 and tm_year 124 are March 2024, because std::tm counts months from 0 and years from
    // 1900.
    EXPECT_EQ(parts.tm_mon, 2);
    EXPECT_EQ(parts.tm_year, 124);
    EXPECT_EQ(m_sim.CountLines(".&GETTIME\r"), 1);

    // Answers that name no real time leave the time read before.
    for (const char* answer : {"13,45,07,XYZ,2024", "13,45,07,AUG", "25,00,01,JAN,2024", "1,2,3,EBM,2024", ""}) {
        m_sim.Configure([&](sim::SimState& s) { s.time = answer; });
        EXPECT_EQ(m_link->GetControllerTime(true), first) << answer;
    }
    m_sim.Configure([](sim::SimState& s) { s.time = "00,00,31,DEC,2023"; });
    std::time_t later = m_link->GetControllerTime(true);
    localtime_r(&later, &parts);
    EXPECT_EQ(parts.tm_mon, 11);
}

TEST_F(ScCommandsTest, SetupTreeLeavesOutTheEngineeringSetupAndMarksTheActiveOne)
{
    m_sim.Configure([](sim::SimState& s) {
        s.activeSetup = "site";
        // '>' opens a child and '<' closes it. ENGSETUP is left out with PANEL1 and PANEL2, so
        // FILES gets parent 2, the index of SITE in the output, and BACKUP goes back to the top
        // (-1).
        s.tree = ">SETUPS>DEFSETUP<>ENGSETUP>PANEL1<>PANEL2<<>SITE>FILES<<<>BACKUP<";
    });
    ASSERT_TRUE(m_link->GetActiveSetup());
    std::vector<SetupTreeItem> tree;
    ASSERT_TRUE(m_link->GetSetupTree(&tree, true));
    ASSERT_EQ(tree.size(), 5u);
    const std::pair<const char*, int> expected[] = {
        {"SETUPS", -1}, {"DEFSETUP", 0}, {"SITE", 0}, {"FILES", 2}, {"BACKUP", -1}};
    for (size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(tree[i].name, expected[i].first);
        EXPECT_EQ(tree[i].parent, expected[i].second) << tree[i].name;
        // Image 1 marks the active setup, SITE, which GetActiveSetup read as "site".
        EXPECT_EQ(tree[i].image, tree[i].name == "SITE" ? 1 : 0);
    }
    EXPECT_EQ(m_link->GetStorageWarning(), "50% disk free");
    EXPECT_FALSE(m_link->IsStorageLow());
    EXPECT_FALSE(m_link->GetProgress().IsShown());
}

TEST_F(ScCommandsTest, SetupTreeAfterAnSColonPairComesWhole)
{
    // "S:" anywhere in the stream puts the reader in prompt mode; the ">" of the tree's nesting must not end
    // the reply there.
    m_sim.SendRaw("LOGIN S:\r");
    std::string line;
    // Reading this line first consumes the "S:" text before the tree is asked for.
    ASSERT_GT(m_link->ReadReply(line, 2000), 0);
    ASSERT_EQ(line, "LOGIN S:\r");
    std::vector<SetupTreeItem> tree;
    ASSERT_TRUE(m_link->GetSetupTree(&tree, false));
    std::vector<std::string> names;
    for (const auto& item : tree)
        names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"SETUPS", "DEFSETUP", "SITE"}));
    EXPECT_EQ(m_link->GetStorageWarning(), "50% disk free");
}

TEST_F(ScCommandsTest, SetupTreeStorageWarnings)
{
    struct Case
    {
        size_t replyLength; // of the whole ".&DIRTREE,...\r" reply
        const char* free;
        const char* total;
        const char* warning;
        bool low;
    };
    // Each case sets reply length against disk free space: a longer reply leaves less buffer free,
    // and disk space is free / total. The worse of disk and buffer is shown, so a 1% disk beats a
    // 9% buffer. The 1% and 3% cases are errors and low, while 9% and 12% are warnings and not
    // low.
    const Case cases[] = {
        {100, "10", "1000", "ERROR: Only 1% disk free. Delete some setups!", true},
        {470, "500", "1000", "WARNING: Only 9% buffer free. Delete some setups!", false},
        {470, "10", "1000", "ERROR: Only 1% disk free. Delete some setups!", true},
        {500, "500", "1000", "ERROR: Only 3% buffer free. Delete some setups!", true},
        {100, "120", "1000", "WARNING: Only 12% disk free. Delete some setups!", false},
        {100, "5", "0", "100% disk free", false},       // no total: nothing known about the disk
        {100, "2000", "1000", "100% disk free", false}, // more free than total
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        const std::string prefix = ".&DIRTREE,>A<";
        // The filler '<' characters close nothing and make the whole reply exactly replyLength:
        // for 100, 10 + 3 + 86 + 1 characters.
        std::string tree = ">A<" + std::string(c.replyLength - prefix.size() - 1, '<');
        m_sim.Configure([&](sim::SimState& s) {
            s.tree = tree;
            s.driveFree = c.free;
            s.driveTotal = c.total;
        });
        std::vector<SetupTreeItem> items;
        ASSERT_TRUE(m_link->GetSetupTree(&items, false));
        EXPECT_EQ(m_link->GetStorageWarning(), c.warning);
        EXPECT_EQ(m_link->IsStorageLow(), c.low);
    }
}

TEST_F(ScCommandsTest, SetupTreeGivesUpAfterThreeRefusalsOrStrayAnswers)
{
    std::vector<SetupTreeItem> tree;
    for (const char* reply : {".E\r", ".&NOTATREE\r"}) {
        m_sim.ClearLines();
        m_sim.SetReply(".&GETTREE", {reply});
        EXPECT_FALSE(m_link->GetSetupTree(&tree, true)) << reply;
        EXPECT_EQ(m_link->GetErrorText(), "Failed to get setup tree");
        // Each refusal or stray answer leads to three requests in all before giving up.
        EXPECT_EQ(m_sim.CountLines(".&GETTREE"), 3);
    }
    m_sim.SetFault(sim::Fault::Silent, ".&GETTREE");
    EXPECT_FALSE(m_link->GetSetupTree(&tree, false));
    // A silent controller is reported in the progress detail rather than the error text.
    EXPECT_EQ(dynamic_cast<CScProgressModel&>(m_link->GetProgress()).GetDetail(), "Unable to upload setup tree.");

    // Nesting the tree cannot hold is skipped, not followed.
    m_sim.ClearFaults();
    m_sim.SetReply(".&GETTREE",
                   {".&DIRTREE,<<NEG>>" + std::string(250, '>') + "DEEP" + std::string(250, '<') + ">TOP\r"});
    ASSERT_TRUE(m_link->GetSetupTree(&tree, false));
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0].name, "TOP");
}

TEST_F(ScCommandsTest, CrosspointSets)
{
    m_sim.Configure([](sim::SimState& s) {
        s.xptLines = {
            ".&XPTSET,0,1,4,2,5,0,3,0,1,4\r",         // rows 1..4, columns 0..3: row1->2, row2 none, row3->0, row4->3
            ".&XPTSET,0,3,9,1,1,0,9\r",               // widens the set; row 0 column 8
            ".&XPTSET,64,1,1,1,1,0,1\r",              // set 64 does not exist
            ".&XPTSET,,1,1,1,1,0,1\r",                // no set index
            ".&XPTSET,2,1,5000,2040,9999,5,3000,1\r", // outside the grid: only what lies inside is kept
            ".&OTHER,1\r",
        };
    });
    std::vector<std::unique_ptr<CCrosspointSet>> sets;
    // Two sets come back: set 0, widened by its second line, and set 2. Set 64, the line without
    // an index and ".&OTHER" are dropped.
    ASSERT_EQ(m_link->SetCrosspoints(sets), 2);
    ASSERT_EQ(sets.size(), 2u);
    const CCrosspointSet& a = *sets[0];
    EXPECT_EQ(a.setIndex, 0);
    EXPECT_EQ(a.firstColumn, 0);
    EXPECT_EQ(a.lastColumn, 8);
    EXPECT_EQ(a.firstRow, 0);
    EXPECT_EQ(a.lastRow, 4);
    EXPECT_EQ(a.Cell(1, 2), 1);
    EXPECT_EQ(a.Cell(1, 0), 0);
    EXPECT_EQ(a.Cell(2, 1), 0);
    EXPECT_EQ(a.Cell(3, 0), 1);
    EXPECT_EQ(a.Cell(4, 3), 1);
    EXPECT_EQ(a.Cell(0, 8), 1);
    EXPECT_EQ(a.Cell(0, 2), 0);
    // A cell outside the set's rows and columns reads as -1.
    EXPECT_EQ(a.Cell(5, 0), -1);

    const CCrosspointSet& b = *sets[1];
    EXPECT_EQ(b.setIndex, 2);
    EXPECT_EQ(b.firstRow, 2039);
    EXPECT_EQ(b.lastRow, 0); // 9999 is off the grid
    EXPECT_EQ(b.lastColumn, 0);
    EXPECT_EQ(b.Cell(2044, 2047), 0);
    EXPECT_EQ(b.Cell(2045, 0), 1);
    EXPECT_EQ(b.Cell(2043, 0), -1);

    m_sim.SetFault(sim::Fault::Silent, ".&XPTSET");
    sets.clear();
    EXPECT_EQ(m_link->SetCrosspoints(sets), 0);
}

TEST_F(ScCommandsTest, CrosspointReplyFloodIsBoundedInMemoryAndTime)
{
    // One short line for each of the 64 sets: each set holds the cells its line describes, not the whole grid.
    m_sim.Configure([](sim::SimState& s) {
        for (int set = 0; set < 64; ++set)
            s.xptLines.push_back(".&XPTSET," + std::to_string(set) + ",1,1,1,1,0,1\r");
        s.xptLines.push_back(".&XPTSET,0,1,4,2,3,0\r");
    });
    std::vector<std::unique_ptr<CCrosspointSet>> sets;
    ASSERT_EQ(m_link->SetCrosspoints(sets), 64);
    size_t stored = 0;
    for (const auto& set : sets)
        stored += set->StoredCells();
    // The bound allows one cell for each of 63 single-cell sets, plus at most 12 for set 0.
    EXPECT_LE(stored, 63u + 3 * 4);
    EXPECT_EQ(sets[0]->Cell(0, 0), 1);
    EXPECT_EQ(sets[0]->Cell(2, 3), 0);
    EXPECT_EQ(sets[0]->Cell(3, 0), -1);
    EXPECT_EQ(sets[63]->Cell(0, 0), 1);

    // A controller that never says DONE but keeps each line within the per-line wait.
    m_sim.SetReply(".&XPTSET", {});
    std::atomic<bool> done{false};
    std::thread flood([&] {
        const auto start = std::chrono::steady_clock::now();
        while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(6)) {
            // The same line goes every 20 ms, so the per-line wait never runs out.
            m_sim.SendRaw(".&XPTSET,5,1,2048,1,2048,0,7\r");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    sets.clear();
    int count = 0;
    const auto elapsed = ElapsedMs([&] { count = m_link->SetCrosspoints(sets, 800); });
    done = true;
    flood.join();
    // The read still stops in well under the flood's 6 seconds.
    EXPECT_LT(elapsed, 2500);
    // Every flooding line names set 5, so only one set is built.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(sets[0]->Cell(0, 6), 1);
    EXPECT_EQ(sets[0]->Cell(0, 5), 0);
    EXPECT_EQ(sets[0]->Cell(2047, 2047), 0);
}

TEST_F(ScCommandsTest, FiringTheSalvoAfterADownload)
{
    Connect({"Site.klw", 10, 4, 3}); // salvo 4 of 3: nothing asked, nothing sent
    EXPECT_FALSE(m_link->FireSalvoAfterDownload());
    EXPECT_TRUE(m_sim.Lines().empty());

    const std::string question = "Salvo 3 has been requested to be fired following download. Fire Salvo now?";
    Connect({"Site.klw", 10, 3, 3});
    m_prompts.Expect(question, fw::Answer::No);
    EXPECT_FALSE(m_link->FireSalvoAfterDownload());
    EXPECT_TRUE(m_sim.Lines().empty());

    m_prompts.Expect(question, fw::Answer::Yes);
    EXPECT_TRUE(m_link->FireSalvoAfterDownload());
    // A Yes answer sends a poll and then ".F" with the salvo number.
    EXPECT_EQ(m_sim.Lines(), (std::vector<std::string>{".#01\r", ".F3\r"}));
    EXPECT_EQ(m_sim.State().firedSalvo, 3);

    m_sim.SetFault(sim::Fault::AnswerError, ".F");
    m_prompts.Expect(question, fw::Answer::Yes).Expect("Router did not respond. Salvos will not be fired");
    m_sim.ClearLines();
    EXPECT_FALSE(m_link->FireSalvoAfterDownload());
    // A refused fire is sent three times before the user is told.
    EXPECT_EQ(m_sim.CountLines(".F3"), 3);

    m_sim.SetFault(sim::Fault::Silent, ".#01");
    m_prompts.Expect(question, fw::Answer::Yes).Expect("Router did not respond. Salvos will not be fired");
    m_sim.ClearLines();
    EXPECT_FALSE(m_link->FireSalvoAfterDownload());
    // An unanswered poll is repeated ten times, and no fire command follows.
    EXPECT_EQ(m_sim.CountLines(".#01"), 10);
    EXPECT_EQ(m_sim.CountLines(".F"), 0);

    // A line that has gone away is not offered the salvo, and the user is told it was not fired.
    m_sim.ClearFaults();
    m_sim.DropConnections();
    // The pause lets the link notice the dropped connection before it is used.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_prompts.Expect("Salvo 3 was not fired: The connection was lost: the controller closed the connection.");
    m_sim.ClearLines();
    EXPECT_FALSE(m_link->FireSalvoAfterDownload());
    EXPECT_TRUE(m_sim.Lines().empty());
}

TEST_F(ScCommandsTest, ALostConnectionFailsCommandsQuickly)
{
    m_sim.DropConnections();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    long long spent = ElapsedMs([&] {
        EXPECT_FALSE(m_link->PollController());
        EXPECT_EQ(m_link->GetScheduleState(), "UNKNOWN");
        EXPECT_EQ(m_link->GetSoftwareVersion(), "");
    });
    // All three commands together must fail in under a second once the connection is gone.
    EXPECT_LT(spent, 1000);
}

TEST_F(ScCommandsTest, CommandsNeedAnOpenLink)
{
    m_link->ClosePort();
    std::string result;
    EXPECT_FALSE(m_link->SendServerCommand("SOFTVER", &result, "", 10));
    EXPECT_EQ(m_link->GetErrorText(), "Could not open connection");
    EXPECT_FALSE(m_link->SendDeviceCommand(1, "X", &result, "NULL", 10));
    EXPECT_EQ(m_link->GetErrorText(), "Could not open connection");
    EXPECT_EQ(m_link->ReadReply(result, 10), 0);
    // Commands that open the connection report "Could not open connection", while reads and the
    // type poll report that the port is not open.
    EXPECT_EQ(m_link->GetErrorText(), "Comm port is not open.");
    EXPECT_EQ(m_link->FlushInput(), 0);
    EXPECT_EQ(m_link->ReadAvailableText(), "");
    EXPECT_FALSE(m_link->CommitServer());
    EXPECT_EQ(m_link->GetErrorText(), "Could not open connection");
    EXPECT_EQ(m_link->PollRouterType(), 0);
    EXPECT_EQ(m_link->GetErrorText(), "Comm port is not open.");
}

TEST(ScCommandText, Families)
{
    // Each family adds its own prefix: ".#" poll, ".&" server, ".$" engineering, and ".@" with a
    // three-digit decimal address for devices. Every command ends with a carriage return.
    EXPECT_EQ(PollCommand("01"), ".#01\r");
    EXPECT_EQ(ServerCommand("HARDWARE,DRIVE,C:\\"), ".&HARDWARE,DRIVE,C:\\\r");
    EXPECT_EQ(EngineeringCommand("DIR2MEM,SITE"), ".$DIR2MEM,SITE\r");
    EXPECT_EQ(DeviceCommand(5, "REG"), ".@005,REG\r");
    EXPECT_EQ(DeviceCommand(240, "X"), ".@240,X\r");
}

/*
 * Checks the engineering helpers that build controller command texts, returning nothing for bad
 * input such as an empty thread name or a malformed address. Log port commands come out one per
 * listed record type, in type order, and also report whether any type is selected. Thread-use
 * replies are parsed into names. Settings are read over a link from a simulated controller, and a
 * terminal buffer drops old lines past a limit.
 */
#include "controller/EngineeringSettings.h"
#include "link/controller/ScInterface.h"
#include "sim/SimPeer.h"

#include <gtest/gtest.h>

using namespace controller;
using namespace links;

using namespace controller;

TEST(EngineeringSettingsTest, CommandTexts)
{
    EXPECT_EQ(controller::eng::Switch("ROUTERS", true), ".$ROUTERS,ON");
    EXPECT_EQ(controller::eng::Switch("UPDATES", false), ".$UPDATES,OFF");
    EXPECT_EQ(controller::eng::Switch("LOGHERE", true), ".$LOGHERE,ON");
    EXPECT_EQ(controller::eng::Dos(true), ".$DOS");
    // Turning DOS off sends "X" rather than a dot command.
    EXPECT_EQ(controller::eng::Dos(false), "X");
    EXPECT_EQ(controller::eng::ThreadLogging("PANELS"), ".$LOGOR,PANELS");
    EXPECT_EQ(controller::eng::ThreadInfo("PANELS"), ".$DUMP,PANELS,99");
    // No thread chosen: nothing is sent rather than a command with an empty name.
    EXPECT_FALSE(controller::eng::ThreadLogging(""));
    EXPECT_FALSE(controller::eng::ThreadInfo(""));
}

TEST(EngineeringSettingsTest, AddressValidation)
{
    EXPECT_EQ(controller::eng::Address("LOCALTCPIP", "10.0.0.3"), ".$LOCALTCPIP,10.0.0.3");
    EXPECT_EQ(controller::eng::Address("TRAPTCPIP", "192.0.2.100"), ".$TRAPTCPIP,192.0.2.100");
    // Rejects an octet over 255, too few or too many parts, an empty part, letters, a sign and
    // trailing space.
    for (const char* bad : {"10.0.0.300", "", "10.0.0", "10.0..3", "10.0.0.3.4", "a.b.c.d", "-1.0.0.0", "10.0.0.3 "})
        EXPECT_FALSE(controller::eng::Address("LOCALTCPIP", bad)) << bad;
}

TEST(EngineeringSettingsTest, LogPortCommandsFollowTypeOrder)
{
    // The mask holds one bit for each record type that LogRecordTypes lists.
    uint32_t listed = 0;
    for (const auto& type : LogRecordTypes())
        listed |= 1u << type.type;
    bool logHere = false;
    // Selected bits 9 and 30 give ",1" and every other listed type ",0", one command each in
    // ascending order: 8 to 16, then 30.
    const auto commands = controller::eng::LogPort(listed, (1u << 9) | (1u << 30), logHere);
    EXPECT_EQ(commands, (std::vector<std::string>{".$LOGPORT,8,0", ".$LOGPORT,9,1", ".$LOGPORT,10,0", ".$LOGPORT,11,0",
                                                  ".$LOGPORT,12,0", ".$LOGPORT,13,0", ".$LOGPORT,14,0",
                                                  ".$LOGPORT,15,0", ".$LOGPORT,16,0", ".$LOGPORT,30,1"}));
    EXPECT_TRUE(logHere);
    controller::eng::LogPort(listed, 0, logHere);
    // An empty selection turns logHere back off.
    EXPECT_FALSE(logHere);
}

TEST(EngineeringSettingsTest, ThreadReplies)
{
    EXPECT_EQ(controller::eng::ThreadName(".&THREADUSE,3,PANELS,12\r"), "PANELS");
    // Only THREADUSE replies with a numbered entry and a non-empty name yield a name; "COUNT"
    // entries yield none.
    EXPECT_FALSE(controller::eng::ThreadName(".&THREADUSE,COUNT,4\r"));
    EXPECT_FALSE(controller::eng::ThreadName(".&OTHER,3,PANELS\r"));
    EXPECT_FALSE(controller::eng::ThreadName(".&THREADUSE,3,,12\r"));
    // An 80-character name is cut to 50.
    EXPECT_EQ(controller::eng::ThreadName(".&THREADUSE,1," + std::string(80, 'N') + "\r")->size(), 50u);
}

TEST(EngineeringSettingsTest, ReadsSettingsFromController)
{
    sim::SimPeer peer(sim::Role::Controller);
    peer.Configure([](sim::SimState& s) { s.activeSetup = "SITE"; });
    ASSERT_TRUE(peer.Listen());
    CScInterface link;
    ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", peer.Port()));
    // Clearing the connect traffic leaves only what ReadSettings sends in peer.Lines.
    peer.ClearLines();

    const EngineeringValues values = controller::eng::ReadSettings(link);
    EXPECT_TRUE(values.read);
    EXPECT_TRUE(values.routers);
    EXPECT_FALSE(values.updates);
    EXPECT_EQ(values.localAddress, "192.0.2.10");
    EXPECT_EQ(values.remoteAddress, "192.0.2.11");
    EXPECT_EQ(values.trapAddress, "192.0.2.12");
    EXPECT_EQ(values.setupName, "SITE");
    EXPECT_EQ(values.threads, (std::vector<std::string>{"MAIN", "PANELS"}));
    // The poll is sent twice, then one query per setting, then the thread-use request.
    EXPECT_EQ(peer.Lines(),
              (std::vector<std::string>{".#01\r", ".#01\r", ".&ROUTERS\r", ".&UPDATES\r", ".&LOCALTCPIP\r",
                                        ".&REMOTETCPIP\r", ".&TRAPTCPIP\r", ".&SETUPIS\r", ".$THREADUSE,NOSYS\r"}));

    // A reply under another key leaves the setting as it was; no answer to the poll reads nothing.
    peer.SetReply(".&LOCALTCPIP\r", {".&REMOTETCPIP,1.2.3.4\r"});
    EXPECT_EQ(controller::eng::ReadSettings(link).localAddress, "");
    // With no answer to the poll, read stays false.
    peer.SetFault(sim::Fault::Silent, ".#01");
    EXPECT_FALSE(controller::eng::ReadSettings(link).read);
}

TEST(EngineeringSettingsTest, TerminalDropsItsFirstTenLinesPastTheLimit)
{
    EngineeringTerminal terminal;
    // Each line is "line N" followed by 90 dots and a carriage return, so the buffer grows
    // steadily until the limit is reached.
    for (int line = 0; line < 240; ++line) {
        const std::string text = "line " + std::to_string(line) + std::string(90, '.');
        for (char c : text)
            terminal.Append(c);
        const bool cut = terminal.Append('\r');
        if (cut) {
            EXPECT_GT(line, 200);
            EXPECT_EQ(terminal.Text().rfind("line 10.", 0), 0u);
            return;
        }
    }
    FAIL() << "never cut";
}

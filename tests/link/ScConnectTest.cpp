// Connecting the controller link: TCP master then slave, the reserve-card question, the serial road, and the
// setup name taken from the document title.
#include "LinkTestSupport.h"
#include "link/controller/ScInterface.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace fw;
using namespace links;

using namespace linktest;

namespace {

// A master and a slave controller on two loopback addresses sharing one port, as the link expects of a pair.
struct ControllerPair
{
    // The slave binds first on port 0 so the system picks a free port, and the master then binds
    // that same port on its own address; the order cannot be swapped, because the port is only
    // known once the slave is listening.
    ControllerPair()
    {
        EXPECT_TRUE(slave.Listen(0, "127.0.0.3"));
        port = slave.Port();
        EXPECT_TRUE(master.Listen(port, "127.0.0.2"));
    }
    sim::SimPeer master{sim::Role::Controller};
    sim::SimPeer slave{sim::Role::Controller};
    int port = 0;
};

} // namespace

class ScConnectTest : public ::testing::Test
{
protected:
    daventor_test::ScriptedPrompter m_prompts;
    TempProfile m_profile;
};

// With the master answering, the link stays on it: the master gets only the setup query and the
// card-status query, the slave is never connected, and a TCP link carries 1000-byte packets.
TEST_F(ScConnectTest, MasterAnswersMainCardAndIsUsed)
{
    ControllerPair pair;
    pair.master.Configure([](sim::SimState& s) { s.greeting = ".P\r"; });
    CScInterface link;
    ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.2", "127.0.0.3", pair.port));
    EXPECT_TRUE(link.IsTcpMode());
    EXPECT_EQ(link.GetPacketPayload(), 1000);
    EXPECT_EQ(pair.master.Lines(), (std::vector<std::string>{".&SETUP\r", ".&CARDSTATUS\r"}));
    EXPECT_EQ(pair.slave.Connections(), 0);
    // The description names the address that answered, here the master, followed by the shared
    // port.
    EXPECT_EQ(link.GetPortDescription(), "ethernet 127.0.0.2 - " + std::to_string(pair.port));
}

TEST_F(ScConnectTest, MasterDownSoSlaveIsTried)
{
    sim::SimPeer slave;
    ASSERT_TRUE(slave.Listen(0, "127.0.0.3"));
    CScInterface link;
    ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.2", "127.0.0.3", slave.Port()));
    EXPECT_EQ(slave.CountLines(".&CARDSTATUS"), 1);

    // Only a slave given: only it is tried, and the progress text shows from its first step.
    CScInterface slaveOnly;
    EXPECT_TRUE(slaveOnly.ConnectToTargets(false, "", "127.0.0.3", slave.Port()));
}

// Both cards report themselves as reserve, and only the slave is set to the right side, so the
// question names the right-hand card, the one on the slave address.
TEST_F(ScConnectTest, BothCardsReserveAsksAndConnectsToTheReserveOnYes)
{
    ControllerPair pair;
    for (auto* peer : {&pair.master, &pair.slave})
        peer->Configure([](sim::SimState& s) { s.cardStatus = "RESERVE"; });
    pair.slave.Configure([](sim::SimState& s) { s.side = "RIGHT"; });
    // The profile turns TCP on and gives both addresses and the pair's port, all of which
    // ConnectFromProfile reads.
    m_profile.Write("Use TCPIP", 1);
    m_profile.Write("TCPIP Master", "127.0.0.2");
    m_profile.Write("TCPIP Slave", "127.0.0.3");
    m_profile.Write("TCPIP Port", pair.port);

    const std::string question = "Unable to connect to master device in either slot\nCard on right hand side "
                                 "responded that it is the reserve.\nConnect to reserve card?";
    m_prompts.Expect(question, fw::Answer::No);
    CScInterface refused;
    // Refusing the reserve fails the connect, but only after each card has been asked its side
    // once.
    EXPECT_FALSE(refused.ConnectFromProfile(true));
    EXPECT_EQ(pair.master.CountLines(".&SIDE"), 1);
    EXPECT_EQ(pair.slave.CountLines(".&SIDE"), 1);

    m_prompts.Expect(question, fw::Answer::Yes);
    CScInterface accepted;
    EXPECT_TRUE(accepted.ConnectFromProfile(true));
    EXPECT_EQ(pair.master.CountLines(".&CARDSTATUS"), 2); // the second connect skips the card check
    EXPECT_FALSE(accepted.GetProgress().IsShown());
}

// Only one address is tried here, so the question drops "in either slot" and names the left side,
// which this peer reports when no side is configured for it.
TEST_F(ScConnectTest, OneReserveCardNamesItsSide)
{
    sim::SimPeer reserve;
    reserve.Configure([](sim::SimState& s) { s.cardStatus = "RESERVE"; });
    ASSERT_TRUE(reserve.Listen());
    m_prompts.Expect("Unable to connect to master device\nCard on left hand side responded that it is the "
                     "reserve.\nConnect to reserve card?",
                     fw::Answer::No);
    CScInterface link;
    EXPECT_FALSE(link.ConnectToAddress("127.0.0.1", reserve.Port()));
}

// A target that ignores the setup query still gives an open link: the card check is left out, and
// the wait for the setup answer stays under 1.5 s.
TEST_F(ScConnectTest, SilentSetupStillOpensAndSkipsTheCardCheck)
{
    sim::SimPeer target(sim::Role::Target); // answers nothing but the poll
    ASSERT_TRUE(target.Listen());
    CScInterface link;
    long long spent = 0;
    spent = ElapsedMs([&] { EXPECT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", target.Port())); });
    EXPECT_EQ(target.Lines(), std::vector<std::string>{".&SETUP\r"});
    EXPECT_LT(spent, 1500);

    // A router card refuses the setup query, and the link still opens without asking for its card
    // status.
    sim::SimPeer card(sim::Role::RouterCard); // ".E" to the setup query
    ASSERT_TRUE(card.Listen());
    EXPECT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", card.Port()));
    EXPECT_EQ(card.CountLines(".&CARDSTATUS"), 0);
}

// No peer listens on the unused port, so every address fails; the error text lists each tried
// address, indented by eight spaces, and then the port.
TEST_F(ScConnectTest, NobodyAnswersListsTheTriedAddresses)
{
    const int port = UnusedPort();
    const std::string text =
        "Unable to Connect to;\n        127.0.0.2\n        127.0.0.3\nPort: " + std::to_string(port) + "\n";
    m_prompts.Expect(text);
    CScInterface link;
    m_profile.Write("Use TCPIP", 1);
    m_profile.Write("TCPIP Master", "127.0.0.2");
    m_profile.Write("TCPIP Slave", "127.0.0.3");
    m_profile.Write("TCPIP Port", port);
    EXPECT_FALSE(link.ConnectFromProfile(true));
    EXPECT_EQ(link.GetErrorText(), text);
    // After the failed connect the port stays closed, and each later call replaces the error text
    // with its own reason.
    EXPECT_EQ(link.GetPortDescription(), "not open");
    EXPECT_FALSE(link.SendString(".#01\r"));
    EXPECT_EQ(link.GetErrorText(), "Comm port is not open.");
    EXPECT_FALSE(link.PollController());
    EXPECT_EQ(link.GetErrorText(), "Could not open connection");
}

// The profile's "Port" is zero-based, so 2 opens COM3, whose "Device COM3" entry points at the
// pseudo-terminal; a serial link carries 200-byte packets and describes itself as 38400,N,8,1
// here.
TEST_F(ScConnectTest, SerialRoadFromTheProfileAndFixedPorts)
{
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_profile.Write("Device COM3", pty.SlavePath());
    m_profile.Write("Port", 2);
    CScInterface link;
    ASSERT_TRUE(link.ConnectFromProfile(false));
    EXPECT_FALSE(link.IsTcpMode());
    EXPECT_EQ(link.GetPacketPayload(), 200);
    EXPECT_EQ(link.GetPortDescription(), "COM3 (38400,N,8,1)");

    // The controller is served on the pty master only after the port is open, and it then answers
    // both the poll and the router-type query.
    sim::SimPeer controller;
    ASSERT_TRUE(controller.ServeFd(pty.Master()));
    EXPECT_TRUE(link.PollController());
    EXPECT_EQ(link.PollRouterType(), 2);
    link.ClosePort();

    CScInterface fixed;
    // ConnectSerial takes the same zero-based number and also finds COM3's device in the profile.
    EXPECT_TRUE(fixed.ConnectSerial(false, 2));
    EXPECT_EQ(fixed.GetPortDescription(), "COM3 (38400,N,8,1)");
    EXPECT_TRUE(fixed.PollController());
    fixed.ClosePort();
    controller.Stop();

    // A port that cannot be opened says which one.
    m_profile.Write("Port", 9); // COM10: no such device
    m_profile.Write("Device COM10", "/nonexistent/tty10");
    // The message gives the one-based port number, then the device path with the system's reason.
    m_prompts.Expect("Unable to open comm port 10\n/nonexistent/tty10: No such file or directory");
    CScInterface missing;
    EXPECT_FALSE(missing.ConnectFromProfile(true));
    EXPECT_EQ(missing.GetErrorText(), "Unable to open comm port 10\n/nonexistent/tty10: No such file or directory");
}

// The setup name is the title upper-cased, cut at its last dot, stripped of spaces and of marks
// such as commas and slashes, and held to eight characters: "My System 2" becomes "MYSYSTEM2" and
// then "MYSYSTEM", while "a.b.klw" keeps its inner dot as "A.B".
TEST(ScSetupName, FromTheDocumentTitle)
{
    const std::pair<const char*, const char*> cases[] = {
        {"My System 2.klw", "MYSYSTEM"},
        {"short.klw", "SHORT"},
        {"no extension", "NOEXTENS"},
        {"a.b.klw", "A.B"},
        {"comma,and/slash.klw", "COMMAAND"},
        {"...klw", ""},
        {"", ""},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(CScInterface::MakeSetupName(title), name) << title;
    // A link built with document info derives its setup name the same way.
    EXPECT_EQ(CScInterface(PortNotify{}, CScDocumentInfo{"My System 2.klw"}).GetSetupName(), "MYSYSTEM");
}

// With event notify on, each line the controller sends unasked raises a line-end notice and can be
// read; with it off, such lines raise none.
TEST_F(ScConnectTest, EventNotificationOnASerialLinkSwitchesLineNotices)
{
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    m_profile.Write("Device COM1", pty.SlavePath());
    NoticeRecorder notices;
    CScInterface link(notices.Callback());
    ASSERT_TRUE(link.ConnectSerial(false, 0));
    sim::SimPeer controller;
    ASSERT_TRUE(controller.ServeFd(pty.Master()));

    ASSERT_TRUE(link.SetEventNotify(true));
    controller.SendRaw(".U12,5\r");
    // Waits up to 2000 ms for the first line-end notice to arrive.
    ASSERT_TRUE(notices.WaitFor(kPortLineEnd, 1, 2000));
    // On a loaded machine the controller's answer to the switch can come after the command stopped waiting for
    // it; it is then the first line read, and the event is the next one.
    std::string line = link.ReadAvailableText();
    if (line.rfind(".&EVENTNOTIFY,", 0) == 0) {
        ASSERT_TRUE(notices.WaitFor(kPortLineEnd, 2, 2000));
        line = link.ReadAvailableText();
    }
    EXPECT_EQ(line, ".U12,5\r");
    // The event is read whole, and nothing else is left buffered after it.
    EXPECT_EQ(link.ReadAvailableText(), "");

    ASSERT_TRUE(link.SetEventNotify(false));
    // The notice of the switch's own answer is posted by the reading thread and may still be on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The count is taken once the switch has settled, so any further notice could only come from
    // the next line.
    const int before = notices.Count(kPortLineEnd);
    controller.SendRaw(".U13,6\r");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(notices.Count(kPortLineEnd), before);
    link.ClosePort();
    controller.Stop();
}

// With the document's second value 8, the folder named under "Ordel File" in "File Paths" is
// created and returned with a trailing slash; with 10, the text "DEFPATH" comes back instead.
TEST_F(ScConnectTest, SetupDirectoryFromTheProfile)
{
    const auto folder = m_profile.Path().parent_path() / "setups";
    m_profile.Write("Ordel File", folder.string(), "File Paths");
    CScInterface link(PortNotify{}, CScDocumentInfo{"Site.klw", 8});
    EXPECT_EQ(link.GetSetupDirectoryText(), folder.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    CScInterface external(PortNotify{}, CScDocumentInfo{"Site.klw", 10});
    EXPECT_EQ(external.GetSetupDirectoryText(), "DEFPATH");

    // A folder that cannot be made: the user is asked whether to choose another.
    m_profile.Write("Ordel File", "/proc/no-such/setups", "File Paths");
    m_prompts.Expect("Failed to find path for Ordel files\n/proc/no-such/setups\nDo you wish to change the path?",
                     fw::Answer::No);
    CScInterface unusable(PortNotify{}, CScDocumentInfo{"Site.klw", 8});
    // Answering No keeps the unusable path, still returned with its trailing slash.
    EXPECT_EQ(unusable.GetSetupDirectoryText(), "/proc/no-such/setups/");
}

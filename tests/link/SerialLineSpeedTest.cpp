// The controller link over serial lines at real speeds: a pseudo-terminal paced like a UART between the port and
// the simulated controller. Setups are kept small so that the slow lines finish quickly.
#include "LinkTestSupport.h"
#include "link/controller/ScInterface.h"
#include "link/options/CommsProfile.h"
#include "link/transfer/SetupLink.h"
#include "sim/PacedLine.h"
#include "sim/SetupSim.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

using namespace fw;
using namespace links;

using namespace linktest;

namespace {

int BaudIndex(int baud)
{
    const auto& table = links::BaudRateTable;
    return static_cast<int>(std::find(table.begin(), table.end(), baud) - table.begin());
}

// Bytes that do not compress, so the package is about as long on the line as `size`.
std::string Noise(size_t size, unsigned seed)
{
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        text.push_back(static_cast<char>(seed >> 24));
    }
    return text;
}

// A controller on COM1 at `baud`, reached over a paced line, and the link opened from the profile.
class PacedController
{
public:
    explicit PacedController(int baud) : line(baud), setups(peer)
    {
        EXPECT_TRUE(line.Ok());
        profile.Write(links::comms::DeviceKeyForPort(1), line.DevicePath());
        profile.Write(links::comms::kPort, 0);
        profile.Write(links::comms::kBaudRate, BaudIndex(baud));
        EXPECT_TRUE(peer.ServeFd(line.PeerFd()));
        EXPECT_TRUE(link.ConnectFromProfile(false)) << link.GetErrorText();
    }
    ~PacedController()
    {
        link.ClosePort();
        peer.Stop();
    }

    TempProfile profile;
    sim::PacedLine line;
    sim::SimPeer peer;
    sim::SetupSim setups;
    CScInterface link;
};

} // namespace

class SerialLineSpeedTest : public ::testing::TestWithParam<int>
{
protected:
    daventor_test::ScriptedPrompter m_prompts;
};

TEST_P(SerialLineSpeedTest, SetupsGoDownAndComeBackAtTheLineSpeed)
{
    const int baud = GetParam();
    // 9600 carries a few lines and blocks only; the faster lines a few more.
    const size_t size = baud < 38400 ? 450 : 1100;
    PacedController c(baud);
    EXPECT_EQ(c.link.GetPortDescription(), "COM1 (" + std::to_string(baud) + ",N,8,1)");

    const sim::SetupFolder files = {{"Settings.ini", "[General]\n"}, {"Noise.bin", Noise(size, 7)}};
    const std::vector<uint8_t> package = sim::SetupSim::Deflate(sim::SetupSim::PackFolder("PACED", files));
    CSetupLink transfer(c.link);
    // Every line of 200 bytes is 414 characters: 431 ms at 9600, most of the acknowledgement's 500.
    ASSERT_TRUE(transfer.MemoryDownload(package.data(), static_cast<int>(package.size()), 4000, true))
        << transfer.GetErrorText();
    EXPECT_EQ(c.setups.Store().setups.at("PACED"), files);
    EXPECT_EQ(c.setups.Store().badSumLines, 0);

    // Each block of 200 bytes comes back as 409 characters: 426 ms at 9600, far beyond the block's 100.
    c.setups.Change([&](sim::SetupStore& s) {
        s.setups["SITE"] = {{"Big.ini", Noise(size, 11)}};
        s.readBlock = 200;
    });
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(transfer.UploadBuffer("SITE", bytes)) << transfer.GetErrorText();
    EXPECT_EQ(bytes, c.setups.Store().uploadImage);
    EXPECT_GE(c.setups.Store().readRequests, 2);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SerialLineSpeedTest, ::testing::Values(9600, 38400, 115200));

TEST(SerialLineDownload, TheAcknowledgementIsAwaitedFromWhenTheLineHasLeft)
{
    daventor_test::ScriptedPrompter prompts;
    // One line of some 180 bytes: 370 characters, 770 ms at 4800 baud, longer than the acknowledgement's 500.
    PacedController c(4800);
    const sim::SetupFolder files = {{"Slow.bin", Noise(150, 3)}};
    const std::vector<uint8_t> package = sim::SetupSim::Deflate(sim::SetupSim::PackFolder("SLOW", files));
    ASSERT_LT(package.size(), 200u);
    CSetupLink transfer(c.link);
    ASSERT_TRUE(transfer.MemoryDownload(package.data(), static_cast<int>(package.size()), 1000, true))
        << transfer.GetErrorText();
    EXPECT_EQ(c.setups.Store().setups.at("SLOW"), files);
}

TEST(SerialLineReplies, LineFeedsAndOverLongRepliesAreReadAsOverTcp)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(115200);
    c.peer.SetReply(".#01", {".A\r\n"});
    c.peer.SetReply(".&SETUP", {".&SETUPIS,SITE\r\n"});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(c.link.PollController()) << i << ": " << c.link.GetErrorText();

    // A reply longer than any reader takes is dropped whole; the answer after it is the one read.
    c.peer.SetReply(".#01", {std::string(5000, 'L') + "\r", ".A\r"});
    EXPECT_TRUE(c.link.PollController()) << c.link.GetErrorText();
    c.peer.SetReply(".#01", {".A\r"});
    EXPECT_TRUE(c.link.PollController()) << c.link.GetErrorText();
}

TEST(SerialLineReplies, AnOverLongReplyGivenUpOnStaysDroppedAcrossTheNextPollsFlush)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(9600);
    // The first poll is answered by a line longer than any reader takes (5.2 s at 9600) and then its
    // acknowledgement: the first attempt gives up while that line still arrives, and the second attempt's flush
    // must not make the rest of it a reply.
    std::atomic<int> polls{0};
    c.peer.SetHandler(".#01", [&](const std::string&, sim::SimState&) {
        return ++polls == 1 ? sim::Replies{std::string(5000, 'L') + "\r", ".A\r"} : sim::Replies{".A\r"};
    });
    EXPECT_TRUE(c.link.PollController()) << c.link.GetErrorText();
    EXPECT_EQ(polls, 2);
    // Nothing of it is left to answer the next poll.
    EXPECT_TRUE(c.link.PollController()) << c.link.GetErrorText();
    EXPECT_EQ(polls, 3);
}

TEST(SerialLineDownload, AnOverLongReplyBeforeTheAcknowledgementIsDroppedWithinTheLinesOwnWait)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(9600);
    // The memory line (414 characters, 431 ms at 9600) is answered by 4,100 characters (4.27 s), just longer than
    // a reader takes, and then its acknowledgement. The line's wait, its own 500 ms and the time of the longest
    // reply counted from when the line has left, outlasts that by nearly 500 ms, all of it left for the peer to
    // start answering in: the long reply is dropped whole and the acknowledgement is read.
    std::atomic<int> lines{0};
    c.peer.SetHandler(".&MEMWRITE,", [&](const std::string&, sim::SimState&) {
        ++lines;
        return sim::Replies{std::string(4100, 'L') + "\r", ".A\r"};
    });
    c.peer.SetReply(".&MEM2DIR", {".&WAIT\r", ".&MEMDELED\r"});
    const std::vector<uint8_t> bytes(200, 0x5A);
    CSetupLink transfer(c.link);
    EXPECT_TRUE(transfer.MemoryDownload(bytes.data(), 200, 200, true)) << transfer.GetErrorText();
    EXPECT_EQ(lines, 1);
}

TEST(MemoryLine, AMemoryLineLeftWithoutItsAcknowledgementSaysWhy)
{
    // The peer answers each line before the wait begins, so what the wait meets does not depend on how fast the
    // peer is: a reply longer than a reader takes, whole or still coming when the wait ends, or nothing.
    const std::string tooLong =
        "ERROR : Packet 0 Failed\nThe controller's reply was longer than a line may be (4095 characters).";
    struct Case
    {
        const char* name;
        std::string reply;
        std::string message;
    };
    const Case cases[] = {
        {"over-long reply", std::string(5000, 'L') + "\r", tooLong},
        {"over-long reply still coming", std::string(4200, 'L'), tooLong},
        {"no reply", "", "ERROR : Packet 0 Failed\nNo acknowledgement came within 500 ms."},
    };
    daventor_test::ScriptedPrompter prompts;
    for (const Case& c : cases) {
        CScInterface link;
        ASSERT_TRUE(link.ConnectInMemory([&](CSerialPort& port, const std::string* block) {
            if (!block) return false; // nothing more to say
            const std::string reply = block->rfind(".&MEMWRITE,", 0) == 0 ? c.reply : ".A\r";
            port.Deliver(reply.data(), static_cast<int>(reply.size()));
            return true;
        }));
        const std::vector<uint8_t> bytes(200, 0x5A);
        CSetupLink transfer(link);
        EXPECT_FALSE(transfer.MemoryDownload(bytes.data(), 200, 200, true)) << c.name;
        EXPECT_EQ(transfer.GetErrorText(), c.message) << c.name;
    }
}

TEST(MemoryLine, AFlushRemovesOnlyWhatHasArrivedOfADroppedReply)
{
    // Bytes come in three steps: before a read that gives up, after it (unread when the input is flushed), and
    // after the flush; the read after the flush must get the acknowledgement.
    struct Case
    {
        const char* name;
        std::string beforeRead;
        std::string beforeFlush;
        std::string afterFlush;
    };
    const Case cases[] = {
        // The tail of a reply dropped as over-long is still to come after the flush.
        {"tail after the flush", std::string(4200, 'L'), "", std::string(800, 'L') + "\r.A\r"},
        // Its end and another reply came before the flush: they go, and the next reply is not dropped.
        {"end before the flush", std::string(4200, 'L'), std::string(800, 'L') + "\r.E\r", ".A\r"},
        // A prompt without a line end is forgotten, not taken as the start of a reply to drop.
        {"prompt before the flush", "S:>", "", ".A\r"},
    };
    for (const Case& c : cases) {
        CGenericPort port;
        ASSERT_TRUE(port.OpenInMemory([](CSerialPort&, const std::string*) { return false; }));
        CSerialPort& line = *port.GetSerialPort();
        std::string reply;
        line.Deliver(c.beforeRead.data(), static_cast<int>(c.beforeRead.size()));
        EXPECT_EQ(port.ReadReplyWithin(reply, 100), 0) << c.name;
        line.Deliver(c.beforeFlush.data(), static_cast<int>(c.beforeFlush.size()));
        port.FlushInput();
        line.Deliver(c.afterFlush.data(), static_cast<int>(c.afterFlush.size()));
        EXPECT_GT(port.ReadReplyWithin(reply, 100), 0) << c.name;
        EXPECT_EQ(reply, ".A\r") << c.name;
    }
}

TEST(SerialLineReplies, AReplyThatKeepsComingIsNotCutButSilenceEndsTheWait)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(9600);
    const std::string reply = ".&SOFTVER," + std::string(300, 'v') + "\r"; // 325 ms on the line
    c.peer.SetReply(".&SOFTVER", {reply});
    std::string answer;
    ASSERT_TRUE(c.link.SendServerCommand("SOFTVER", &answer, "", 100));
    EXPECT_EQ(answer, std::string(300, 'v'));

    c.peer.SetFault(sim::Fault::Silent, ".&SOFTVER");
    const long long spent = ElapsedMs([&] { EXPECT_FALSE(c.link.SendServerCommand("SOFTVER", &answer, "", 100)); });
    // The command's own 10 characters (10 ms) and the 100 ms of silence.
    EXPECT_GE(spent, 100);
    EXPECT_LT(spent, 1000);
}

TEST(SerialLineReplies, ALineThatGoesAwayIsNamedBelowTheFailure)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(38400);
    int lines = 0;
    c.peer.SetHandler(".&MEMWRITE,", [&](const std::string&, sim::SimState&) {
        if (++lines == 3) c.line.HangUp(); // unplugged while the third line arrives
        return sim::Replies{".A\r"};
    });
    const std::vector<uint8_t> bytes(1000, 0x55);
    CSetupLink transfer(c.link);
    const long long spent = ElapsedMs([&] { EXPECT_FALSE(transfer.MemoryDownload(bytes.data(), 1000, 1000, true)); });
    EXPECT_EQ(transfer.GetErrorText(),
              "ERROR : Packet 2 Failed\nThe connection was lost: the serial line " + c.line.DevicePath() + " hung up.");
    EXPECT_LT(spent, 2000);

    // Over TCP the same, when the controller closes the connection.
    sim::SimPeer tcp;
    tcp.SetReply(".&MEMRES,", {".A\r"});
    ASSERT_TRUE(tcp.Listen());
    CScInterface link;
    ASSERT_TRUE(link.ConnectToTargets(false, "127.0.0.1", "", tcp.Port()));
    tcp.SetFault(sim::Fault::Drop, ".&MEMWRITE");
    CSetupLink overTcp(link);
    EXPECT_FALSE(overTcp.MemoryDownload(bytes.data(), 1000, 1000, true));
    EXPECT_EQ(overTcp.GetErrorText(),
              "ERROR : Packet 0 Failed\nThe connection was lost: the controller closed the connection.");
}

TEST(SerialLineOpen, FailuresNameTheDeviceAndTheReason)
{
    daventor_test::ScriptedPrompter prompts;
    TempProfile profile;
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    struct Case
    {
        std::string device;
        int baud;
        std::string reason;
    };
    const auto directory = profile.Path().parent_path().string();
    const auto regularFile = profile.Path().parent_path() / "not-a-port";
    std::ofstream(regularFile) << "text\n";
    const Case cases[] = {
        {"/nonexistent/ttyS2", 38400, "/nonexistent/ttyS2: No such file or directory"},
        {"/dev/serial/by-id/usb-no-such-adapter", 38400,
         "/dev/serial/by-id/usb-no-such-adapter: No such file or directory"},
        {directory, 38400, directory + ": Is a directory"},
        {pty.SlavePath(), 56000, pty.SlavePath() + ": this system cannot set a line speed of 56000 baud"},
        {pty.SlavePath(), 256000, pty.SlavePath() + ": this system cannot set a line speed of 256000 baud"},
        {regularFile.string(), 38400, regularFile.string() + ": not a serial device"},
    };
    profile.Write(links::comms::kPort, 2);
    for (const Case& c : cases) {
        profile.Write(links::comms::DeviceKeyForPort(3), c.device);
        profile.Write(links::comms::kBaudRate, BaudIndex(c.baud));
        CGenericPort port;
        EXPECT_FALSE(port.Open(CGenericPort::kSerial, {}, 0));
        EXPECT_EQ(port.GetErrorText(), "Unable to open comm port 3\n" + c.reason);
    }
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();

    // A port that reports its own failures says the same in its box, and nothing before it.
    profile.Write(links::comms::DeviceKeyForPort(3), regularFile.string());
    prompts.Expect("Error : Unable to open serial port COM3\n" + regularFile.string() + ": not a serial device\n");
    CSerialPort reporting;
    EXPECT_FALSE(reporting.OpenPort(3, 38400, 'n', 8, 1));
}

TEST(MemoryLine, TheLinkTalksToAPeerInMemory)
{
    daventor_test::ScriptedPrompter prompts;
    std::vector<std::string> written;
    CScInterface link;
    ASSERT_TRUE(link.ConnectInMemory([&](CSerialPort& port, const std::string* block) {
        if (!block) return false; // nothing more to say
        written.push_back(*block);
        const std::string reply = *block == ".#01\r" ? ".A\r\n" : ".&SETUPIS,MEM\r";
        port.Deliver(reply.data(), static_cast<int>(reply.size()));
        return true;
    }));
    const long long spent = ElapsedMs([&] {
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(link.PollController()) << link.GetErrorText();
    });
    EXPECT_LT(spent, 1000); // no wait is sat out
    EXPECT_EQ(written.size(), 40u);
}

TEST(SerialLineReplies, ATerminalStillSeesEveryByte)
{
    daventor_test::ScriptedPrompter prompts;
    TempProfile profile;
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    profile.Write(links::comms::DeviceKeyForPort(1), pty.SlavePath());
    CGenericPort port;
    ASSERT_TRUE(port.OpenSerialFixed(0));
    ASSERT_TRUE(pty.Send("line\r\nS:>"));
    std::string text, all;
    for (int i = 0; i < 20 && all.size() < 10; ++i)
        if (port.ReadReceived(text, 20) > 0) all += text;
    EXPECT_EQ(all, "line\r\nS:>"); // the line feed and the prompt without its line end too
}

TEST(SerialLineWrites, ALineLongerThanTheWriteBufferGoesOutWholeAndAFailedWriteSaysWhy)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(115200);
    std::vector<std::string> received;
    c.peer.SetHandler(".&KEY,", [&](const std::string& line, sim::SimState&) {
        received.push_back(line);
        return sim::Replies{".A\r"};
    });
    const std::string longLine = ".&KEY,server,Salvos,1=Long" + std::string(1500, 'x');
    daventor_test::TempDir dir;
    const auto file = dir.Write("Differences.kdf", ".&KEY,short\r\n" + longLine + "\r\n");
    CSetupLink transfer(c.link);
    ASSERT_TRUE(transfer.SendDifferences(file.string())) << transfer.GetErrorText();
    EXPECT_EQ(received, (std::vector<std::string>{".&KEY,short\r", longLine + "\r"}));

    // Once the line has gone, nothing is written: the exchange ends at once and says why, without waiting for
    // an acknowledgement that cannot come.
    c.line.HangUp();
    for (int i = 0; i < 100 && c.link.GetPort()->GetLostText().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const long long spent = ElapsedMs([&] { EXPECT_FALSE(transfer.SendDifferences(file.string())); });
    EXPECT_EQ(transfer.GetErrorText(),
              "ERROR: Failed to send difference line\nThe connection was lost: the serial line " + c.line.DevicePath() +
                  " hung up.");
    EXPECT_LT(spent, 500);
}

TEST(SerialLineReplies, APeerThatNeverPausesHoldsAReadOnlyForTheLongestReply)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(38400);
    // The longest reply a reader takes still comes whole: 4011 characters, about 1050 ms at 38400.
    const std::string longest = ".&SOFTVER," + std::string(4000, 'v') + "\r";
    c.peer.SetReply(".&SOFTVER", {longest});
    std::string answer;
    ASSERT_TRUE(c.link.SendServerCommand("SOFTVER", &answer, "", 100)) << c.link.GetErrorText();
    EXPECT_EQ(answer, std::string(4000, 'v'));

    // A peer that talks on and never ends a reply: the read gives up once the longest reply would have come
    // (100 ms and 4096 characters, some 1170 ms), not after the time of the whole ring (twice 10240 characters).
    std::atomic<bool> done{false};
    std::thread chatter([&] {
        while (!done) {
            c.peer.SendRaw(std::string(64, 'z'));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::string reply;
    int got = -1;
    const long long spent = ElapsedMs([&] { got = c.link.ReadReply(reply, 100); });
    done = true;
    chatter.join();
    EXPECT_EQ(got, 0);
    EXPECT_GE(spent, 1000);
    EXPECT_LT(spent, 2000);
}

TEST(SerialLineReplies, RouteUpdatesAreAnsweredPastTakeNoticesWithinTheirOwnWait)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(9600);
    c.peer.SetFault(sim::Fault::TakeNotice, ".&UPDATES,ON");
    EXPECT_TRUE(c.link.SetRouteUpdates(true));

    // A controller that reports takes without a pause for longer than the wait (500 notices, some 3.6 s at 9600)
    // before it answers: the notices are passed over for the wait's own 1500 ms, not until the answer comes.
    sim::Replies replies(500, sim::kTakeNotice);
    replies.push_back(".A\r");
    c.peer.SetReply(".&UPDATES,ON", replies);
    const long long spent = ElapsedMs([&] { EXPECT_FALSE(c.link.SetRouteUpdates(true)); });
    EXPECT_GE(spent, 1400);
    EXPECT_LT(spent, 2500);
}

TEST(SerialLineReplies, ARouteUpdateAnsweredLateIsNotTakenForTheDeletionsAnswer)
{
    daventor_test::ScriptedPrompter prompts;
    PacedController c(9600);
    // OFF is answered 100 ms after its wait, and the deletion that follows it is refused: read one step late,
    // the refusal would be taken for ON's answer as well.
    c.peer.SetDelay(".&UPDATES,OFF", 1600);
    c.peer.SetReply(".&DELSETUP,", {".E\r"});
    EXPECT_FALSE(c.link.DeleteSetup("GONE"));
    EXPECT_EQ(c.link.GetErrorText(), "Failed to delete setup");
    EXPECT_FALSE(c.link.RouteUpdatesLeftOff());
}

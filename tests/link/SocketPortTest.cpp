// TCP ports against the loopback simulator: framing recognised from the byte stream whatever the split, the
// ring's limits, flushing, lost connections, and the generic port's texts.
#include "link/ports/SocketPort.h"
#include "LinkTestSupport.h"
#include "link/ports/GenericPort.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <thread>

using namespace fw;
using namespace links;

using namespace linktest;

namespace {

// A connected socket thread to a silent peer whose bytes the test sends itself.
struct Connection
{
    // Readiness is waited out in two steps, each polling every 5 ms for at most 400 rounds (about
    // 2 s): first the socket thread's own connected flag, then the peer's connection count, so
    // that bytes sent by SendRaw are not sent before the peer has taken the connection.
    Connection()
    {
        peer.SetFault(sim::Fault::Silent);
        EXPECT_TRUE(peer.Listen());
        thread = std::make_unique<CSocketThread>("127.0.0.1", peer.Port(), notices.Callback());
        EXPECT_TRUE(thread->Start());
        // HasFailed ends the wait early, so a failed connect is reported at once instead of after
        // the full two seconds.
        for (int i = 0; i < 400 && !thread->IsConnected() && !thread->HasFailed(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(thread->IsConnected());
        for (int i = 0; i < 400 && peer.Connections() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Sends the pieces with a pause between them, so each arrives as its own chunk.
    void Send(const std::vector<std::string>& pieces, int pauseMs = 15)
    {
        for (const auto& piece : pieces) {
            peer.SendRaw(piece);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
    }
    // Reads units until a read yields none. The budget is reset before every read because
    // ReadFrame takes it by reference and may spend it, so each unit gets the whole budgetMs. The
    // call therefore returns only after one full budget passes with nothing framed.
    std::vector<std::string> ReadAll(int budgetMs = 100)
    {
        std::vector<std::string> units;
        std::string text;
        for (int budget = budgetMs; thread->ReadFrame(text, budget) > 0; budget = budgetMs)
            units.push_back(text);
        return units;
    }

    // Members are destroyed in reverse order, so the socket thread, which holds the recorder's
    // callback, goes before the peer and the recorder.
    NoticeRecorder notices;
    sim::SimPeer peer;
    std::unique_ptr<CSocketThread> thread;
};

// Builds bytes from ints so control bytes and 0xFF can be written inline; each value is narrowed
// to char and keeps its low eight bits.
std::string Bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int v : values)
        text.push_back(static_cast<char>(v));
    return text;
}

} // namespace

TEST(SocketFraming, ModesAndUnitsDoNotDependOnHowTcpSplitsTheStream)
{
    struct Case
    {
        const char* name;
        std::string stream;
        int mode;
        std::vector<std::string> units;
    };
    // The carriage return inside the block shows that DLE framing, once chosen, does not end a
    // unit at it.
    const std::string dleBlock = Bytes({16, 2, 'a', '\r', 'b', 16, 3});
    const std::string sohBlock = Bytes({1, 'x', '\n', 'y', 4});
    const std::vector<Case> cases = {
        {"DLE framing: a carriage return inside does not end the unit",
         dleBlock + Bytes({16, 6}),
         1,
         {dleBlock, Bytes({16, 6})}},
        {"SOH/EOT blocks keep their line feeds", sohBlock + sohBlock, 2, {sohBlock, sohBlock}},
        {"lines drop line feeds", ".A\r\n.&SOFTVER,2\r\n", 3, {".A\r", ".&SOFTVER,2\r"}},
        {"prompt mode still ends units at carriage returns only",
         "login S:\r.&DIRTREE,>A>B<<\r",
         4,
         {"login S:\r", ".&DIRTREE,>A>B<<\r"}},
        {"0xFF before SOH counts as a stream start", Bytes({0xFF, 1, 'z', 4}), 2, {Bytes({0xFF, 1, 'z', 4})}},
    };
    // Each case and each split gets a fresh connection, so the framing mode chosen from one
    // stream's first bytes cannot carry into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole, then byte by byte: the same units either way.
        for (bool split : {false, true}) {
            Connection link;
            std::vector<std::string> pieces;
            if (split)
                for (char b : c.stream)
                    pieces.emplace_back(1, b);
            else
                pieces.push_back(c.stream);
            // With a 3 ms pause per piece, the byte-by-byte pass makes each byte arrive as its own
            // chunk, so recognition must work from a single byte at a time.
            link.Send(pieces, 3);
            EXPECT_EQ(link.ReadAll(), c.units) << (split ? "byte by byte" : "whole");
            EXPECT_EQ(link.thread->GetSocket()->GetFramingMode(), c.mode);
            // Zero complete units left means ReadAll consumed every unit the framing produced,
            // with none framed twice or left behind.
            EXPECT_EQ(link.thread->GetSocket()->GetCompleteUnits(), 0);
        }
    }
}

TEST(SocketFraming, UnreadRepliesBeyondTheRingAreHeldBackNotLost)
{
    Connection link;
    std::string stream;
    std::vector<std::string> expected;
    for (int i = 0; i < 150; ++i) // about 9000 bytes, twice the ring
    {
        std::string line = ".&LINE," + std::to_string(i) + "," + std::string(40, 'p') + "\r";
        expected.push_back(line);
        stream += line;
    }
    link.Send({stream});
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the ring fills before anyone reads
    EXPECT_EQ(link.ReadAll(), expected);
    EXPECT_EQ(link.thread->GetSocket()->GetOverflowCount(), 0);

    // Two long units that fit the ring only one at a time.
    const std::vector<std::string> large = {std::string(3900, 'x') + "\r", std::string(3000, 'y') + "\r"};
    link.Send({large[0] + large[1]});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(link.ReadAll(), large);
    EXPECT_EQ(link.thread->GetSocket()->GetOverflowCount(), 0);
}

// The 5001-byte unit is discarded up to its carriage return; the short reply after it is still
// framed, and exactly one overflow is counted.
TEST(SocketFraming, AUnitLongerThanTheRingIsDroppedWholeAndReported)
{
    Connection link;
    link.Send({std::string(5000, 'L') + "\r", ".A\r"});
    EXPECT_EQ(link.ReadAll(), std::vector<std::string>{".A\r"});
    EXPECT_EQ(link.thread->GetSocket()->GetOverflowCount(), 1);
    EXPECT_GE(link.notices.Count(kPortRingFull), 1);
}

TEST(SocketPort, FlushDiscardsWhatHasArrived)
{
    Connection link;
    link.Send({".OLD,1\r.OLD,2\r"});
    // The pause lets both old replies arrive before the flush; without it the flush could run
    // first and the old replies would be read afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    link.thread->GetSocket()->FlushInput();
    link.Send({".NEW\r"});
    EXPECT_EQ(link.ReadAll(), std::vector<std::string>{".NEW\r"});
}

TEST(SocketPort, AUnitDroppedAsTooLongStaysDroppedAcrossAFlushUpToItsEnd)
{
    // The end still to come after the flush, or already arrived before it.
    for (bool endBeforeFlush : {false, true}) {
        Connection link;
        // The 50 ms pause lets the 5000 bytes arrive, so the overflow has begun before the flush
        // either way.
        link.Send({std::string(5000, 'L') + (endBeforeFlush ? "LL\r" : "")}, 50);
        link.thread->GetSocket()->FlushInput();
        // When the end comes after the flush, its "LL\r" must still be recognised as the tail of
        // the dropped unit and not surface as a reply.
        link.Send({endBeforeFlush ? ".NEW\r" : "LL\r.NEW\r"});
        EXPECT_EQ(link.ReadAll(), std::vector<std::string>{".NEW\r"}) << "end before the flush: " << endBeforeFlush;
        EXPECT_EQ(link.thread->GetSocket()->GetOverflowCount(), 1);
    }
}

TEST(SocketPort, ALostConnectionEndsWaitsAndSendsFail)
{
    daventor_test::ScriptedPrompter prompts;
    Connection link;
    link.Send({".A\r"});
    link.peer.DropConnections();
    // Polls until either the thread or its socket notices the drop.
    for (int i = 0; i < 400 && link.thread->IsConnected() && link.thread->GetSocket()->IsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(link.thread->GetSocket()->IsConnected());

    std::string text;
    int budget = 5000;
    EXPECT_EQ(link.thread->ReadFrame(text, budget), 3); // what came before the drop is still read
    EXPECT_EQ(text, ".A\r");
    // The budget left over from the first read is large, so a fast zero here shows that a lost
    // connection ends the wait instead of letting it run out the budget.
    long long spent = ElapsedMs([&] { EXPECT_EQ(link.thread->ReadFrame(text, budget), 0); });
    EXPECT_LT(spent, 1000);
    EXPECT_FALSE(link.thread->GetSocket()->Send(".#01\r", 5));
}

TEST(SocketPort, ShortHostsAreTriedAndRefusedPortsFail)
{
    sim::SimPeer peer;
    ASSERT_TRUE(peer.Listen());
    CGenericPort shortHost;
    // Hosts of five characters are still passed on to address lookup and connect.
    ASSERT_TRUE(shortHost.Open(CGenericPort::kTcp, "127.1", peer.Port())); // five characters, still an address
    for (int i = 0; i < 400 && shortHost.GetState() == CGenericPort::kConnecting; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(shortHost.GetState(), CGenericPort::kOpen);
    EXPECT_EQ(shortHost.GetDescription(), "ethernet 127.1 - " + std::to_string(peer.Port()));

    CGenericPort refused;
    refused.Open(CGenericPort::kTcp, "127.0.0.1", UnusedPort());
    for (int i = 0; i < 400 && refused.GetState() == CGenericPort::kConnecting; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(refused.GetState(), CGenericPort::kFailed);
    // 10061 is the code that TextsByCode maps to "Connection refused.".
    EXPECT_EQ(refused.GetSocketThread()->GetSocket()->GetErrorCode(), 10061);

    // An empty address fails without connecting; the address text shows a placeholder while the
    // port text still shows 23.
    CGenericPort empty;
    empty.Open(CGenericPort::kTcp, "", 23);
    for (int i = 0; i < 400 && empty.GetState() == CGenericPort::kConnecting; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(empty.GetState(), CGenericPort::kFailed);
    EXPECT_EQ(empty.GetAddressText(), "<NO ADDRESS SUPPLIED>");
    EXPECT_EQ(empty.GetPortText(), "23");
}

TEST(GenericPort, SerialTextsAndFailures)
{
    TempProfile profile;
    // The profile's port index is zero-based, so index 8 names COM9; in serial mode the address
    // and port arguments to Open are not used.
    profile.Write("Port", 8); // COM9
    profile.Write("Device COM9", "/nonexistent/tty9");
    CGenericPort port;
    EXPECT_FALSE(port.Open(CGenericPort::kSerial, "ignored", 1));
    EXPECT_EQ(port.GetState(), CGenericPort::kFailed);
    EXPECT_EQ(port.GetDescription(), "can't open COM9");
    EXPECT_EQ(port.GetErrorText(), "Unable to open comm port 9\n/nonexistent/tty9: No such file or directory");
    EXPECT_EQ(port.GetAddressText(), "<NO ETHERNET: SERIAL MODE>");
    EXPECT_EQ(port.GetPortText(), "<NO ETHERNET: SERIAL MODE>");
    std::string line;
    // A port that failed to open reads nothing and returns 0.
    EXPECT_EQ(port.ReadLine(line), 0);

    Pty pty;
    ASSERT_TRUE(pty.Ok());
    profile.Write("Device COM2", pty.SlavePath());
    // The profile indices are turned into settings, as the description below shows: port 1 gives
    // COM2, rate 9 gives 57600, parity 2 gives E, data bits 0 gives 7 and stop bits 1 gives 2.
    profile.Write("Port", 1);
    profile.Write("Baud Rate", 9);
    profile.Write("Parity", 2);
    profile.Write("Data Bits", 0);
    profile.Write("Stop Bits", 1);
    CGenericPort fromProfile;
    ASSERT_TRUE(fromProfile.Open(CGenericPort::kSerial, "", 0));
    EXPECT_EQ(fromProfile.GetState(), CGenericPort::kOpen);
    EXPECT_EQ(fromProfile.GetDescription(), "COM2 (57600,E,7,2)");

    profile.Write("Device COM4", pty.SlavePath());
    // The fixed open takes index 3, so COM4, and uses 38400,N,8,1 instead of the profile's rate,
    // parity and bit settings.
    fromProfile.OpenSerialFixed(3);
    EXPECT_EQ(fromProfile.GetDescription(), "COM4 (38400,N,8,1)");
}

TEST(SocketErrors, TextsByCode)
{
    EXPECT_EQ(CSocketErrors::GetText(10061), "Connection refused.");
    EXPECT_EQ(CSocketErrors::GetText(11001), "Host not found.");
    // A code with no text of its own gives the generic text.
    EXPECT_EQ(CSocketErrors::GetText(10059), "Unknown error.");
    // FromErrno turns a system errno into the same code space that GetText reads.
    EXPECT_EQ(CSocketErrors::GetText(CSocketErrors::FromErrno(ECONNRESET)), "Connection reset by peer.");
    EXPECT_EQ(CSocketErrors(10050, false).GetLastErrorText(), "Network is down.");
}

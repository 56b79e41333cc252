// The serial port over a pseudo-terminal pair: the test holds the master side, the port opens the slave device
// through the profile's device key for its COM number.
#include "link/ports/SerialPort.h"
#include "LinkTestSupport.h"
#include "link/options/CommsProfile.h"
#include "link/ports/ByteRing.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace links;

using namespace linktest;

TEST(ByteRing, HoldsOneLessThanItsCellsAndWraps)
{
    CByteRing ring(4);
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.Get(), -1);
    for (int round = 0; round < 3; ++round) // crosses the end of the storage twice
    {
        EXPECT_EQ(ring.Put('a'), 0);
        EXPECT_EQ(ring.Put('b'), 0);
        EXPECT_EQ(ring.Put(0xFF), 0);
        EXPECT_TRUE(ring.IsFull());
        EXPECT_EQ(ring.Put('x'), -1);
        EXPECT_EQ(ring.GetCount(), 3);
        EXPECT_EQ(ring.Get(), 'a');
        EXPECT_EQ(ring.Get(), 'b');
        EXPECT_EQ(ring.Get(), 0xFF);
        EXPECT_EQ(ring.Get(), -1);
    }
    ring.Put('z');
    ring.Clear();
    EXPECT_TRUE(ring.IsEmpty());
}

class SerialPortTest : public ::testing::Test
{
protected:
    static constexpr int kCom = 5;

    void SetUp() override
    {
        ASSERT_TRUE(m_pty.Ok());
        m_profile.Write(links::comms::DeviceKeyForPort(kCom), m_pty.SlavePath());
    }

    std::unique_ptr<CSerialPort> OpenMonitored()
    {
        auto port = std::make_unique<CSerialPort>(m_notices.Callback());
        port->m_terminator = '\r';
        EXPECT_TRUE(port->OpenPort(kCom, 38400, 'n', 8, 1));
        EXPECT_TRUE(port->StartMonitoring());
        return port;
    }

    // Waits until the port's ring holds `count` bytes.
    static bool WaitForCount(CSerialPort& port, int count)
    {
        for (int i = 0; i < 400 && port.GetRing().GetCount() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return port.GetRing().GetCount() >= count;
    }

    daventor_test::ScriptedPrompter m_prompts;
    TempProfile m_profile;
    Pty m_pty;
    NoticeRecorder m_notices;
};

TEST_F(SerialPortTest, FullRingDropsAndReportsEachByteAndLaterLineEndsStillNotify)
{
    auto port = OpenMonitored();
    port->m_notifyLineEnd = 1;
    ASSERT_TRUE(m_pty.Send(std::string(10239, 'x')));
    ASSERT_TRUE(WaitForCount(*port, 10239));
    EXPECT_TRUE(port->GetRing().IsFull());
    EXPECT_EQ(m_notices.Count(kPortRingFull), 0);

    ASSERT_TRUE(m_pty.Send("y\r"));
    ASSERT_TRUE(m_notices.WaitFor(kPortLineEnd, 1, 2000));
    ASSERT_TRUE(m_notices.WaitFor(kPortRingFull, 2, 2000));
    for (const auto& [message, wParam, lParam] : m_notices.Notices()) {
        EXPECT_EQ(lParam, kCom);
        if (message == kPortLineEnd) {
            EXPECT_EQ(wParam, 13u);
        }
    }
    EXPECT_EQ(port->GetRing().GetCount(), 10239);
}

TEST_F(SerialPortTest, LineEndNoticesOnlyWhileEnabled)
{
    auto port = OpenMonitored();
    ASSERT_TRUE(m_pty.Send("off\r"));
    ASSERT_TRUE(WaitForCount(*port, 4));
    port->m_notifyLineEnd = 1;
    ASSERT_TRUE(m_pty.Send("on\r"));
    ASSERT_TRUE(m_notices.WaitFor(kPortLineEnd, 1, 2000));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(m_notices.Count(kPortLineEnd), 1);
}

TEST_F(SerialPortTest, ReadReplyKeepsItsBudget)
{
    auto port = OpenMonitored();
    std::string text = "stale";

    int budget = 0;
    EXPECT_EQ(port->ReadReply(text, budget), 0);
    EXPECT_TRUE(text.empty());

    budget = 60;
    long long spent = ElapsedMs([&] { EXPECT_EQ(port->ReadReply(text, budget), 0); });
    EXPECT_EQ(budget, 0);
    EXPECT_GE(spent, 55);
    EXPECT_LT(spent, 500);

    // A reply followed by more bytes: the reply ends at the carriage return and the rest stays for the next.
    ASSERT_TRUE(m_pty.Send(".A\r.&SOFTVER,1\rtail"));
    ASSERT_TRUE(WaitForCount(*port, 19));
    budget = 1000;
    EXPECT_EQ(port->ReadReply(text, budget), 3);
    EXPECT_EQ(text, ".A\r");
    EXPECT_GT(budget, 900); // what was not spent stays for the next reply
    EXPECT_EQ(port->ReadReply(text, budget), 12);
    EXPECT_EQ(text, ".&SOFTVER,1\r");
    EXPECT_EQ(port->ReadReplyWithin(text, 30), 4); // no terminator: the budget ends the read
    EXPECT_EQ(text, "tail");
}

TEST_F(SerialPortTest, ReadLineTakesAtMost258BytesWithoutWaiting)
{
    auto port = OpenMonitored();
    ASSERT_TRUE(m_pty.Send(std::string(300, 'q')));
    ASSERT_TRUE(WaitForCount(*port, 300));
    std::string text;
    EXPECT_EQ(port->ReadLine(text), 258);
    EXPECT_EQ(text.size(), 258u);
    EXPECT_EQ(port->GetRing().GetCount(), 42);

    port->ClearInput();
    ASSERT_TRUE(m_pty.Send("ab\rcd"));
    ASSERT_TRUE(WaitForCount(*port, 5));
    EXPECT_EQ(port->ReadLine(text), 2); // the terminator is kept but not counted
    EXPECT_EQ(text, "ab\r");
}

TEST_F(SerialPortTest, AFlushReadsWhatTheDriverStillHoldsThroughTheFraming)
{
    // Without a monitor, what the line brings stays in the driver, as bytes do that the monitor has not moved to
    // the ring yet when a reader flushes.
    CSerialPort port{PortNotify{}};
    port.m_terminator = '\r';
    ASSERT_TRUE(port.OpenPort(kCom, 38400, 'n', 8, 1));
    CReplyFraming framing;
    // A reader gives up on a reply longer than it takes, while it is being dropped.
    const std::string front(4200, 'L');
    port.Deliver(front.data(), static_cast<int>(front.size()));
    std::string reply;
    int budget = 20;
    EXPECT_EQ(port.ReadUnit(reply, budget, nullptr, framing), 0);
    // The dropped reply's end, and a reply that answers nothing asked now, are in the driver at the flush.
    ASSERT_TRUE(m_pty.Send(std::string(800, 'L') + "\r.E\r"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    port.ClearInput(framing);
    // The reply after the flush is read, not dropped as the rest of the long one.
    port.Deliver(".A\r", 3);
    budget = 100;
    EXPECT_EQ(port.ReadUnit(reply, budget, nullptr, framing), 3);
    EXPECT_EQ(reply, ".A\r");
}

TEST_F(SerialPortTest, WritesReachTheLineWholeAndEmptyOnesAreRefused)
{
    auto port = OpenMonitored();
    EXPECT_TRUE(port->WriteString(".#01\r"));
    EXPECT_EQ(m_pty.Receive(5, 2000), ".#01\r");
    EXPECT_FALSE(port->WriteString(""));
    EXPECT_TRUE(port->WriteString(std::string(512, 'b')));
    EXPECT_EQ(m_pty.Receive(512, 2000), std::string(512, 'b'));
    // Longer than the write buffer: in blocks of it, one after the other, in order.
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    EXPECT_TRUE(port->WriteString(text));
    EXPECT_TRUE(port->GetWriteError().empty());
    EXPECT_EQ(m_pty.Receive(1500, 2000), text);
}

TEST_F(SerialPortTest, MonitorStartsOnceAndClosingIsIdempotent)
{
    auto port = OpenMonitored();
    EXPECT_FALSE(port->StartMonitoring());
    EXPECT_TRUE(port->ClosePort());
    EXPECT_FALSE(port->ClosePort());
    EXPECT_FALSE(port->IsMonitorAlive());

    CSerialPort neverOpened;
    EXPECT_FALSE(neverOpened.ClosePort());
    EXPECT_FALSE(neverOpened.WriteString("x"));
}

TEST_F(SerialPortTest, OpenFailuresAreReportedByThePortOnlyWhenAsked)
{
    m_profile.Write(links::comms::DeviceKeyForPort(7), "/nonexistent/ttyS6");
    m_prompts.Expect("Error : Unable to open serial port COM7\n/nonexistent/ttyS6: No such file or directory\n");
    CSerialPort reporting;
    EXPECT_FALSE(reporting.OpenPort(7, 9600, 'n', 8, 1));

    CSerialPort quiet{PortNotify{}}; // its owner reports in its own words
    EXPECT_FALSE(quiet.OpenPort(7, 9600, 'n', 8, 1));
    EXPECT_EQ(quiet.GetOpenError(), "/nonexistent/ttyS6: No such file or directory");

    // A rate this system's lines cannot run at is a failed set-up, not a silently different speed, and it is
    // told as such.
    const std::string speed = m_pty.SlavePath() + ": this system cannot set a line speed of 56000 baud";
    m_prompts.Expect("Error : Unable to open serial port COM5\n" + speed + "\n");
    CSerialPort reportingOdd;
    EXPECT_FALSE(reportingOdd.OpenPort(kCom, 56000, 'n', 8, 1));
    CSerialPort odd{PortNotify{}};
    EXPECT_FALSE(odd.OpenPort(kCom, 56000, 'n', 8, 1));
    EXPECT_EQ(odd.GetOpenError(), speed);
    EXPECT_EQ(m_prompts.PendingCount(), 0u);
}

TEST(CommsProfile, DevicePathsRatesAndTargets)
{
    TempProfile profile;
    EXPECT_EQ(links::comms::DevicePathForPort(1), "/dev/ttyS0");
    profile.Write("Device COM12", "/dev/ttyUSB3");
    EXPECT_EQ(links::comms::DevicePathForPort(12), "/dev/ttyUSB3");

    EXPECT_EQ(links::comms::BaudRateForIndex(0), 300);
    EXPECT_EQ(links::comms::BaudRateForIndex(12), 256000);
    EXPECT_EQ(links::comms::BaudRateForIndex(13), 38400); // out of the table: the default, never past its end
    EXPECT_EQ(links::comms::BaudRateForIndex(-1, links::comms::kDefaultBaudIndexForDialog), 9600);
    EXPECT_EQ(links::comms::ParityLetterForIndex(3), 'm');
    EXPECT_EQ(links::comms::ParityLetterForIndex(4), 'n');

    EXPECT_FALSE(IsTcpipSelected());
    EXPECT_EQ(GetTcpipTargetCount(), 0);
    EXPECT_EQ(GetTcpipTarget(0), "");
    profile.Write("Use TCPIP", 1);
    profile.Write("TCPIP Target 3", "10.0.0.3");
    profile.Write("TCPIP Slave", "");
    EXPECT_TRUE(IsTcpipSelected());
    EXPECT_EQ(GetTcpipTargetCount(), 1);
    EXPECT_EQ(GetTcpipTarget(0), "10.0.0.3");
    profile.Write("TCPIP Master", "10.0.0.1");
    profile.Write("TCPIP Target 4", "10.0.0.4");
    EXPECT_EQ(GetTcpipTargetCount(), 3);
    EXPECT_EQ(GetTcpipTarget(1), "10.0.0.3");
    EXPECT_EQ(GetTcpipTarget(2), "10.0.0.4");
    EXPECT_EQ(GetTcpipTarget(3), "");
    EXPECT_EQ(GetTcpipTarget(-1), "");
}

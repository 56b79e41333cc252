// The terminal's stamps with a fixed clock, log rotation, clear-screen sequence, hexadecimal lines and protocol
// list.
#include "link/terminal/TerminalCore.h"

#include "framework/Profile.h"
#include "support/ProfileSandbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace fw;
using namespace links;

using namespace links::terminal;

namespace {

// A clock the test sets; calendar times are UTC so the test does not depend on the machine's zone.
class FixedClock : public IClock
{
public:
    int64_t nowMs = 0;
    int64_t NowMs() override { return nowMs; }
    std::tm ToLocal(int64_t seconds) override
    {
        std::tm t{};
        const std::time_t value = static_cast<std::time_t>(seconds);
        gmtime_r(&value, &t);
        return t;
    }
    // 2026-12-13 hh:mm:ss.ms UTC
    void Set(int hour, int minute, int second, int ms = 0, int day = 13)
    {
        nowMs = ((1797120000LL + (day - 13) * 86400LL + hour * 3600LL + minute * 60LL + second) * 1000LL) + ms;
    }
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(TerminalStamps, FrameStampsOnEveryChunk)
{
    FixedClock clock;
    clock.Set(14, 3, 7, 999);
    StampSettings s;
    s.delta = 1;
    CTerminalStamper stamper(clock, s);
    EXPECT_EQ(stamper.StampsFor("abc"), "<14:03:07:24>");
    clock.Set(14, 3, 8, 40);
    EXPECT_EQ(stamper.StampsFor("x"), "<14:03:08:01>");

    s.standard = 30; // 33.3 ms frames
    CTerminalStamper ntsc(clock, s);
    clock.Set(14, 3, 8, 500);
    EXPECT_EQ(ntsc.StampsFor("x"), "<14:03:08:15>");
}

TEST(TerminalStamps, SecondStampsByDeltaAndCharacter)
{
    FixedClock clock;
    clock.Set(23, 59, 58);
    StampSettings s;
    s.delta = 0;
    CTerminalStamper everySecond(clock, s);
    EXPECT_EQ(everySecond.StampsFor("ab"), ""); // the last stamp starts at now
    clock.Set(23, 59, 59);
    EXPECT_EQ(everySecond.StampsFor("ab"), "<23:59:59>"); // at most one per second
    clock.Set(0, 0, 1, 0, 14);
    EXPECT_EQ(everySecond.StampsFor("a"), "<14 December 2026><00:00:01>");

    s.delta = 5;
    s.stampChar = 13;
    clock.Set(10, 0, 0);
    CTerminalStamper onReturn(clock, s);
    clock.Set(10, 0, 6);
    EXPECT_EQ(onReturn.StampsFor("no return"), "");
    EXPECT_EQ(onReturn.StampsFor("line\r"), "<10:00:06>");
    clock.Set(10, 0, 10);
    EXPECT_EQ(onReturn.StampsFor("\r"), ""); // not more than 5 seconds since
    clock.Set(10, 0, 12);
    EXPECT_EQ(onReturn.StampsFor("\r"), "<10:00:12>");

    s.delta = -1;
    CTerminalStamper none(clock, s);
    EXPECT_EQ(none.StampsFor("\r\r"), "");
}

TEST(TerminalLog, StampsPrecedeBytesAndLongLogsRotateWithoutOverwriting)
{
    daventor_test::ProfileSandbox sandbox;
    FixedClock clock;
    clock.Set(7, 15, 0);
    EXPECT_EQ(RotationName(clock.ToLocal(clock.nowMs / 1000)), "13Dec26.07");

    StampSettings s;
    s.delta = 1;
    s.limitLogLength = 1;
    CTerminalLog::ResetChunkCounter();
    CTerminalLog log(clock, s);
    const auto first = sandbox.Dir().File("session.txt");
    ASSERT_TRUE(log.Open(first));
    ASSERT_TRUE(log.Write("hello"));
    EXPECT_EQ(ReadFile(first), "<07:15:00:00>hello");

    // The length is checked on the 101st chunk: "hello" and 100 chunks of 13,000 bytes pass 1,300,000 bytes.
    const std::string big(13000, 'x');
    for (int i = 0; i < 99; ++i)
        ASSERT_TRUE(log.Write(big));
    EXPECT_EQ(log.Path(), first);
    ASSERT_TRUE(log.Write(big));
    EXPECT_EQ(log.Path(), sandbox.Dir().File("13Dec26.07"));

    // A second rotation within the same hour keeps the first rotated log.
    for (int i = 0; i < 101; ++i)
        ASSERT_TRUE(log.Write(big));
    EXPECT_EQ(log.Path(), sandbox.Dir().File("13Dec26.07_2"));
    EXPECT_GT(std::filesystem::file_size(sandbox.Dir().File("13Dec26.07")), 1300000u);
}

TEST(TerminalDisplay, ClearScreenSequenceAndHexLines)
{
    CClearScreenDetector clear;
    const std::string input = "a\x1b[2Jb\x1b\x1b[2J\x1b[3J";
    std::vector<size_t> clears;
    for (size_t i = 0; i < input.size(); ++i)
        if (clear.Feed(static_cast<uint8_t>(input[i]))) clears.push_back(i);
    // The second ESC of "ESC ESC" starts nothing: only the first full sequence clears... and the one after it.
    EXPECT_EQ(clears, (std::vector<size_t>{4}));

    CHexLineFormatter hex;
    std::string shown;
    int breaks = 0;
    for (int i = 0; i < 22; ++i) {
        bool ended = false;
        shown += hex.Format(static_cast<uint8_t>(i == 0 ? 0x1B : 0x4A), ended);
        breaks += ended ? 1 : 0;
    }
    EXPECT_EQ(shown.substr(0, 6), "1B 4A ");
    EXPECT_EQ(shown.substr(60, 3), "4A\r");
    EXPECT_EQ(shown.substr(63), "4A ");
    EXPECT_EQ(breaks, 1);
}

TEST(TerminalProtocols, ListStopsAtAGapAndSkipsNamelessSections)
{
    daventor_test::ProfileSandbox sandbox;
    sandbox.WriteProfile("[Protocols]\n0=P1\n1=P2\n2=P3\n3=P4\n5=P6\n[P1]\nName=Helmor standard\n[P2]\n"
                         "[P3]\nName=Probel simple\n[P4]\nName=EBU Geneva\n[P6]\nName=Nvision\n");
    fw::Profile profile(sandbox.ProfilePath());
    EXPECT_EQ(BuildProtocolList(profile), (std::vector<std::string>{"-1  Helmor standard", "-3  Probel simple",
                                                                    "-4  EBU Geneva", "Dataman S4 Prom Programmer"}));
}

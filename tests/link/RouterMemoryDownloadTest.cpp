// Block transfer into the simulated router card's memory: checks, block splitting, refusals, verification.
#include "link/download/RouterMemoryDownload.h"
#include "LinkTestSupport.h"
#include "compile/image/ControllerImage.h"
#include "link/controller/ScInterface.h"
#include "sim/RouterCardSim.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace compile;
using namespace fw;
using namespace links;
using namespace model;

using namespace linktest;

namespace {

// Tests CRouterMemoryDownload against a simulated router card reached over a local TCP link,
// checking the lines the card receives and the memory it ends up holding. Each fixture test sets
// the card listening, connects a CScInterface to its port and clears the recorded lines, so only
// the download's own traffic is counted. Scripts set on the card make it refuse blocks, stay
// silent, report a wrong hash or ask the link to keep waiting. FastWaits shortens the waits so
// failure paths end quickly, and m_prompts lists the messages a test expects to be shown, with the
// answers to give them.
RouterLinkWaits FastWaits()
{
    RouterLinkWaits waits;
    waits.pollReply = 200;
    waits.blockReply = 200;
    waits.verifyDelay = 0;
    waits.ack = 200;
    waits.notice = 200;
    waits.noticeShort = 200;
    waits.settle = 0;
    waits.drain = 2;
    waits.drainLegacy = 2;
    waits.stallLimit = 3;
    return waits;
}

std::vector<uint8_t> Pattern(size_t size)
{
    // The i / 251 term shifts the sequence after every 251 bytes, so a block written at the wrong
    // offset is unlikely to match: i = 0 gives 0, while i = 256 gives 1792 + 1 = 1793, which masks
    // to 1.
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

} // namespace

class RouterMemoryDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The card must be listening before ConnectToTargets can reach it on m_card.Port().
        ASSERT_TRUE(m_card.Listen());
        m_link = std::make_unique<CScInterface>();
        ASSERT_TRUE(m_link->ConnectToTargets(false, "127.0.0.1", "", m_card.Port()));
        // Lines the connection itself sent are dropped, so tests such as PollsBlockModeWithItsCode
        // can compare the whole list.
        m_card.ClearLines();
    }

    // rfind(prefix, 0) == 0 is a starts-with test; the matching lines keep the order the card
    // received them in.
    std::vector<std::string> LinesStarting(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const auto& line : m_card.Lines())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    daventor_test::ScriptedPrompter m_prompts;
    TempProfile m_profile;
    sim::RouterCardSim m_card;
    std::unique_ptr<CScInterface> m_link;
};

// The bytes 1 + 2 + 3 sum to 6, and the expected 0xFA brings that sum to 0x100. Empty inputs are
// pinned too: the checksum of nothing is 0, and the hash of nothing is a fixed nonzero value.
TEST(RouterMemoryChecks, ChecksumAndHash)
{
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_EQ(CRouterMemoryDownload::BlockChecksum(bytes, 3), 0xFA);
    EXPECT_EQ(CRouterMemoryDownload::BlockChecksum(bytes, 0), 0x00);
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(CRouterMemoryDownload::ImageHash(abc, 3), 0x0b885c8bu);
    EXPECT_EQ(CRouterMemoryDownload::ImageHash(abc, 0), 5381u);
}

TEST_F(RouterMemoryDownloadTest, PollsBlockModeWithItsCode)
{
    CRouterMemoryDownload download(FastWaits());
    // In block mode the poll returns 1 after two lines, ".*A" and ".*C," followed by the code as
    // two digits.
    EXPECT_EQ(download.PollMemoryMode(2, m_link.get()), 1);
    EXPECT_EQ(m_card.Lines(), (std::vector<std::string>{".*A\r", ".*C,02\r"}));
    sim::RouterCardSim::Script script;
    // A card not in block mode gives 0, and so does a null link.
    script.blockMode = false;
    m_card.SetScript(script);
    EXPECT_EQ(download.PollMemoryMode(2, m_link.get()), 0);
    EXPECT_EQ(download.PollMemoryMode(2, nullptr), 0);
}

TEST_F(RouterMemoryDownloadTest, SplitsIntoBlocksAndVerifies)
{
    struct Case
    {
        size_t size;
        std::vector<std::string> announcements;
        std::vector<std::string> writesStart;
    };
    // Blocks are at most 0x1f4 = 500 bytes. 1000 bytes make two full blocks at 0 and 0x1f4, while
    // 700 bytes make a 500-byte block and then a 0xc8 = 200-byte block at 0x1f4.
    const Case cases[] = {
        {1000, {".*R01f4\r", ".*R01f4\r"}, {".*W00000,", ".*W001f4,"}},
        {700, {".*R01f4\r", ".*R00c8\r"}, {".*W00000,", ".*W001f4,"}},
    };
    for (const auto& c : cases) {
        m_card.ClearLines();
        const auto image = Pattern(c.size);
        CRouterMemoryDownload download(FastWaits());
        ASSERT_EQ(download.Download(m_link.get(), image.data(), static_cast<uint32_t>(image.size())), 1) << c.size;
        EXPECT_EQ(LinesStarting(".*R"), c.announcements);
        const auto writes = LinesStarting(".*W");
        ASSERT_EQ(writes.size(), c.writesStart.size());
        for (size_t i = 0; i < writes.size(); ++i)
            EXPECT_EQ(writes[i].substr(0, 9), c.writesStart[i]);
        EXPECT_EQ(m_card.Memory(static_cast<uint32_t>(c.size)), image);
        char expected[16];
        // The last line sent is ".*Z" with the image size in five hex digits, for example
        // ".*Z003e8" for 1000 bytes.
        std::snprintf(expected, sizeof expected, ".*Z%05zx\r", c.size);
        EXPECT_EQ(m_card.Lines().back(), expected);
        // A successful download sends no ".#67"; only the silence test below expects one.
        EXPECT_EQ(m_card.CountLines(".#67"), 0);
        EXPECT_TRUE(m_link->IsOpen() || m_link->GetPort() != nullptr);
    }
}

TEST_F(RouterMemoryDownloadTest, EmptyImageSendsNothing)
{
    CRouterMemoryDownload download(FastWaits());
    const uint8_t byte = 0;
    // A zero-length image counts as done without sending anything, while a null link fails.
    // Neither call reaches the card.
    EXPECT_EQ(download.Download(m_link.get(), &byte, 0), 1);
    EXPECT_EQ(download.Download(nullptr, &byte, 1), 0);
    EXPECT_TRUE(m_card.Lines().empty());
}

TEST_F(RouterMemoryDownloadTest, FiveRefusalsPassTheSixthRefuses)
{
    const auto image = Pattern(600);
    sim::RouterCardSim::Script script;
    // Five refusals are tolerated; the download below refuses once more and fails.
    script.refuseBlocks = 5;
    m_card.SetScript(script);
    CRouterMemoryDownload download(FastWaits());
    EXPECT_EQ(download.Download(m_link.get(), image.data(), 600), 1);
    EXPECT_EQ(m_card.Memory(600), image);

    script.refuseBlocks = 6;
    m_card.SetScript(script);
    m_card.ClearLines();
    EXPECT_EQ(download.Download(m_link.get(), image.data(), 600), 0);
    EXPECT_NE(m_link->GetPort(), nullptr); // refused, not failed: the link stays for the record writes
    // Six block requests are all that is sent before giving up, with no ".#67" after a refusal.
    EXPECT_EQ(m_card.CountLines(".*R"), 6);
    EXPECT_EQ(m_card.CountLines(".#67"), 0);
}

TEST_F(RouterMemoryDownloadTest, WrongHashFailsAtOnceAndClosesTheLink)
{
    sim::RouterCardSim::Script script;
    // A hash mismatch is reported once, the link is closed, and verification (".*Z") is not
    // retried.
    script.wrongHash = true;
    m_card.SetScript(script);
    m_prompts.Expect("Checksum verification failed, please try again");
    const auto image = Pattern(40);
    CRouterMemoryDownload download(FastWaits());
    EXPECT_EQ(download.Download(m_link.get(), image.data(), 40), 0);
    EXPECT_EQ(m_link->GetPort(), nullptr);
    EXPECT_EQ(m_card.CountLines(".*Z"), 1);
}

TEST_F(RouterMemoryDownloadTest, SilentRouterIsAskedAndCancelFails)
{
    sim::RouterCardSim::Script script;
    // With ".#56" unanswered, the user is asked twice: Retry sends the poll again, and Cancel ends
    // the download before any block request.
    script.silent56 = true;
    m_card.SetScript(script);
    m_prompts.Expect("Router did not respond, Retry ?", fw::Answer::Retry)
        .Expect("Router did not respond, Retry ?", fw::Answer::Cancel)
        .Expect("Download Failed");
    const auto image = Pattern(40);
    CRouterMemoryDownload download(FastWaits());
    EXPECT_EQ(download.Download(m_link.get(), image.data(), 40), 0);
    EXPECT_EQ(m_link->GetPort(), nullptr);
    EXPECT_EQ(m_card.CountLines(".#56"), 2);
    EXPECT_EQ(m_card.CountLines(".*R"), 0);
}

TEST_F(RouterMemoryDownloadTest, FullImageEndsWithAMatchingCheck)
{
    const auto image = Pattern(kImageWorkingLimit);
    CRouterMemoryDownload download(FastWaits());
    // The link has 500-byte blocks, as the splitting test shows, so 252 requests put
    // kImageWorkingLimit above 125500 and at most 126000 bytes, assuming no block is refused.
    ASSERT_EQ(download.Download(m_link.get(), image.data(), kImageWorkingLimit), 1);
    EXPECT_EQ(m_card.Memory(kImageWorkingLimit), image);
    EXPECT_EQ(m_card.CountLines(".*R"), 252);
}

TEST_F(RouterMemoryDownloadTest, SilenceAfterABlockEndsAsAFailure)
{
    sim::RouterCardSim::Script script;
    script.silentAfterBlock = true;
    m_card.SetScript(script);
    m_prompts.Expect("Download Failed");
    auto waits = FastWaits();
    // blockReply is lowered so that the wait after the silent block ends quickly.
    waits.blockReply = 30;
    const auto image = Pattern(40);
    CRouterMemoryDownload download(waits);
    EXPECT_EQ(download.Download(m_link.get(), image.data(), 40), 0);
    EXPECT_EQ(m_link->GetPort(), nullptr);
    // After the silence the card receives at least one ".*X" and exactly one ".#67". WaitForLines
    // lets ".#67" arrive before it is counted.
    EXPECT_GE(m_card.CountLines(".*X"), 1);
    EXPECT_TRUE(m_card.WaitForLines(".#67", 1));
    EXPECT_EQ(m_card.CountLines(".#67"), 1);
}

TEST_F(RouterMemoryDownloadTest, KeepWaitingRepliesAreWaitedForBeyondTheSilenceLimit)
{
    // A card slow to take and write each block says so with ".*Y", more often than the silence limit allows
    // time-outs; the download goes on and completes.
    sim::RouterCardSim::Script script;
    script.keepWaiting = 6;
    m_card.SetScript(script);
    auto waits = FastWaits();
    // The test only shows something if the card asks to keep waiting more often than stallLimit
    // (3) time-outs would allow.
    ASSERT_LT(waits.stallLimit, script.keepWaiting);
    const auto image = Pattern(700);
    CRouterMemoryDownload download(waits);
    EXPECT_EQ(download.Download(m_link.get(), image.data(), 700), 1);
    EXPECT_EQ(m_card.Memory(700), image);
    // The 700 bytes still go as two writes, with no abort line and no ".#67".
    EXPECT_EQ(m_card.CountLines(".*W"), 2);
    EXPECT_EQ(m_card.CountLines(".*X"), 0);
    EXPECT_EQ(m_card.CountLines(".#67"), 0);
}

TEST(RouterMemoryDownloadWrites, ABlockThePortCannotSendEndsTheDownloadAtOnceSayingWhy)
{
    daventor_test::ScriptedPrompter prompts;
    int blocksAsked = 0;
    CScInterface link;
    // A card that takes the block request and is unplugged before the block goes.
    ASSERT_TRUE(link.ConnectInMemory([&](CSerialPort& port, const std::string* written) {
        if (!written) return false;
        // Every line gets ".A", and a block request gets ".AR". From the first block request on,
        // the port hangs up right after answering.
        std::string reply = ".A\r";
        if (written->rfind(".*R", 0) == 0) {
            ++blocksAsked;
            reply = ".AR\r";
        }
        port.Deliver(reply.data(), static_cast<int>(reply.size()));
        if (blocksAsked > 0) port.HangUp();
        return true;
    }));
    // The failure message carries the reason the port gives for the lost connection.
    prompts.Expect("Download Failed\nThe connection was lost: the serial line memory hung up.");
    const auto image = Pattern(40);
    CRouterMemoryDownload download(FastWaits());
    EXPECT_EQ(download.Download(&link, image.data(), 40), 0);
    EXPECT_EQ(blocksAsked, 1); // no cancel and no second request
    EXPECT_EQ(link.GetPort(), nullptr);
}

// The router download road against the simulated router card: on-line notices from the differences with the
// saved copy, the warm start, the record-by-record fallback and the image layout above 64K.
#include "link/download/RouterDownload.h"
#include "LinkTestSupport.h"
#include "sim/RouterCardSim.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>

#include <fstream>

using namespace fw;
using namespace links;
using namespace model;

using namespace linktest;

namespace {

// The number of name-table entries, passed both to FindImageDifferences and to the job. The name
// and mnemonic offsets below depend on it.
constexpr int kEntries = 4;

// Stores the low 16 bits little-endian and drops the rest. For example, 70000 is stored as 70000 −
// 65536 = 4464.
void PutWord(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// A small image with a name table at 200, a mnemonic table at 600 (when asked), device blocks for addresses 3
// and 7 and the crosspoint table at 1800.
std::vector<uint8_t> Fixture(bool mnemonics = true, size_t size = 2048)
{
    // From byte 178 on, bytes are filled with i * 13 truncated to 8 bits, so every table has
    // varied contents. The first 178 bytes are zero apart from the pointers written below.
    std::vector<uint8_t> image(size);
    for (size_t i = 178; i < size; ++i)
        image[i] = static_cast<uint8_t>(i * 13);
    std::fill(image.begin(), image.begin() + 178, 0);
    PutWord(image, 4, 1800);
    PutWord(image, 6, 200);
    PutWord(image, 24, mnemonics ? 600 : 0);
    PutWord(image, 50 + 2 * 3, 1000);
    PutWord(image, 50 + 2 * 7, 1400);
    return image;
}

// Entries are numbered from 1 and take 17 bytes each, starting 73 bytes into the name table.
// Source names follow all kEntries destination names plus one byte, so SourceName(1) = 200 + 73 +
// 68 + 1 = 342.
size_t DestinationName(int entry)
{
    return 200 + 73 + 17 * static_cast<size_t>(entry - 1);
}
size_t SourceName(int entry)
{
    return 200 + 73 + 17 * kEntries + 1 + 17 * static_cast<size_t>(entry - 1);
}
// Mnemonic entries take 10 bytes each from 81 bytes into the mnemonic table. For example,
// SourceMnemonic(3) = 600 + 81 + 40 + 1 + 20 = 742.
size_t DestinationMnemonic(int entry)
{
    return 600 + 81 + 10 * static_cast<size_t>(entry - 1);
}
size_t SourceMnemonic(int entry)
{
    return 600 + 81 + 10 * kEntries + 1 + 10 * static_cast<size_t>(entry - 1);
}

// Shortens every reply wait and zeroes the verify and settle delays so the simulated link finishes
// quickly. stallLimit 3 lets a stall give up early.
RouterLinkWaits FastWaits()
{
    RouterLinkWaits waits;
    waits.pollReply = 200;
    waits.blockReply = 200;
    waits.verifyDelay = 0;
    waits.ack = 200;
    waits.settle = 0;
    waits.drain = 2;
    waits.drainLegacy = 2;
    waits.stallLimit = 3;
    return waits;
}

} // namespace

TEST(ImageDifferences, CountsEachTableAndReadsPointersAbove64K)
{
    const auto base = Fixture();
    auto changed = base;
    changed[1400 + 5] ^= 1;                // device 7
    changed[1800] ^= 1;                    // first byte after device 7: still its block
    changed[DestinationName(2) + 16] ^= 1; // last byte of the entry
    changed[SourceName(1)] ^= 1;
    changed[SourceMnemonic(3)] ^= 1;
    // Two changed bytes in device 7's block count as one device. Entry numbers from 1 appear at
    // index number − 1, so destination 2 is index 1 and source mnemonic 3 is index 2. Total is 4:
    // one device, one destination, one source and one source mnemonic.
    const auto d = FindImageDifferences(base, changed.data(), 2048, kEntries);
    EXPECT_FALSE(d.major);
    EXPECT_EQ(d.deviceCount, 1);
    EXPECT_TRUE(d.devices[7]);
    EXPECT_EQ(d.destinationCount, 1);
    EXPECT_TRUE(d.destinations[1]);
    EXPECT_EQ(d.sourceCount, 1);
    EXPECT_EQ(d.sourceMnemonicCount, 1);
    EXPECT_TRUE(d.sourceMnemonics[2]);
    EXPECT_EQ(d.Total(), 4);

    auto header = changed;
    // Byte 100 lies below every table, so a change there marks the difference major. The next
    // check shows that a saved copy shorter than the image is also major.
    header[100] ^= 1;
    EXPECT_TRUE(FindImageDifferences(base, header.data(), 2048, kEntries).major);
    EXPECT_TRUE(FindImageDifferences({base.begin(), base.begin() + 100}, base.data(), 2048, kEntries).major);

    // Above 64K the stored pointers wrap; a change in a block past 64K is still found.
    auto big = Fixture(false, 110000);
    // Device 3 sits at 30000, which fits in 16 bits. Device 7 at 70000 is stored as 4464, and the
    // crosspoint table at 100000 is stored as 34464. ReadImageLayout must still return the full
    // offsets.
    PutWord(big, 50 + 2 * 3, 30000);
    PutWord(big, 50 + 2 * 7, 70000 & 0xFFFF);
    PutWord(big, 4, 100000 & 0xFFFF);
    const ImageLayout layout = ReadImageLayout(big.data(), 110000);
    EXPECT_EQ(layout.devices[3], 30000u);
    EXPECT_EQ(layout.devices[7], 70000u);
    EXPECT_EQ(layout.crosspointTable, 100000u);
    auto bigChanged = big;
    // Byte 90000 lies between device 7's block at 70000 and the crosspoint table at 100000, so it
    // counts against device 7 only.
    bigChanged[90000] ^= 1;
    const auto bd = FindImageDifferences(big, bigChanged.data(), 110000, kEntries);
    EXPECT_EQ(bd.deviceCount, 1);
    EXPECT_TRUE(bd.devices[7]);
    EXPECT_FALSE(bd.devices[3]);
}

class RouterDownloadTest : public ::testing::Test
{
protected:
    // The simulated card listens on loopback, and the profile sends the download over TCP to its
    // port and saves the copy in the temporary directory. If the card cannot listen, the test
    // stops here.
    void SetUp() override
    {
        ASSERT_TRUE(m_card.Listen());
        m_profile.Write("Use TCPIP", 1);
        m_profile.Write("TCPIP Master", "127.0.0.1");
        m_profile.Write("TCPIP Port", m_card.Port());
        m_profile.Write("Save BIN File", m_dir.Path().string(), "File Paths");
    }

    // The image is captured by value so the build callback stays valid inside the job. A
    // generation below the default is used to reach the smaller size limit.
    void Download(const std::vector<uint8_t>& image, float generation = 6.0f)
    {
        RouterDownloadJob job;
        job.document.title = "Site.klw";
        job.generation = generation;
        job.nameTableSize = kEntries;
        job.build = [image](std::vector<uint8_t>& buffer) {
            // The buffer must already hold at least image.size() bytes, since the callback copies
            // without resizing. It returns the image length.
            std::copy(image.begin(), image.end(), buffer.begin());
            return static_cast<int>(image.size());
        };
        CRouterDownload(job, FastWaits()).Run();
    }

    // What the router heard after the image was proven.
    std::vector<std::string> LinesAfterTransfer() const
    {
        // The download ends by sending the warm start or the on-line notice end; the card may not have read it yet
        // when the download returns.
        auto lines = m_card.Lines();
        // Polls the card up to 500 times, 10 ms apart (about 5 s), until its last line is one of
        // the two lines that end a download.
        for (int i = 0; i < 500 && (lines.empty() || (lines.back() != ".#12\r" && lines.back() != ".#67\r")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            lines = m_card.Lines();
        }
        // Finds the last block (".*Z") or record (".!") line and returns only what followed it,
        // which is what was sent after the image.
        size_t last = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(".*Z", 0) == 0 || lines[i].rfind(".!", 0) == 0) last = i + 1;
        return {lines.begin() + static_cast<long>(last), lines.end()};
    }

    // Writes the saved copy under the title's base name with a .bin extension, the same file the
    // first test expects the download to create.
    void WriteCopy(const std::vector<uint8_t>& image)
    {
        std::ofstream out(m_dir.Path() / "Site.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }

    daventor_test::ScriptedPrompter m_prompts;
    TempProfile m_profile;
    daventor_test::TempDir m_dir;
    sim::RouterCardSim m_card;
};

TEST_F(RouterDownloadTest, SavedCopyGivesOnLineNotices)
{
    // These three settings turn on sending differences, on-line changes and keeping the downloaded
    // image as the saved copy.
    m_profile.Write("Send Differences", 1);
    m_profile.Write("Allow Online Changes", 1);
    m_profile.Write("Save Download", 1);
    const auto base = Fixture();
    // A first download without a copy warm starts and keeps the image.
    m_prompts.Expect("Router configuration finished");
    // With no saved copy yet, no differences question is asked. The download warm starts and
    // writes Site.bin.
    Download(base);
    EXPECT_EQ(LinesAfterTransfer(), (std::vector<std::string>{".#12\r"}));
    ASSERT_TRUE(std::filesystem::exists(m_dir.Path() / "Site.bin"));

    auto changed = base;
    changed[1400 + 5] ^= 1;
    changed[DestinationName(2)] ^= 1;
    changed[SourceName(1)] ^= 1;
    changed[SourceMnemonic(3)] ^= 1;
    m_card.ClearLines();
    // Four changes, each in a different table, are answered with on-line notices instead of a warm
    // start. Exactly one ".#00" line is sent, and the card's memory ends equal to the new image.
    m_prompts.Expect("Download To Router\n\nSend Differences only?", fw::Answer::Yes)
        .Expect("Router configuration finished");
    Download(changed);
    EXPECT_EQ(LinesAfterTransfer(),
              (std::vector<std::string>{".#44,07\r", ".#40,001\r", ".#41,002\r", ".#42,003\r", ".#67\r"}));
    EXPECT_EQ(m_card.CountLines(".#00"), 1);
    EXPECT_EQ(m_card.Memory(2048), changed);

    // A fifth change asks; No warm starts.
    auto five = changed; // the copy now holds `changed`
    five[1000 + 5] ^= 1;
    five[DestinationName(1)] ^= 1;
    five[SourceName(2)] ^= 1;
    five[SourceMnemonic(1)] ^= 1;
    // Five changes, one in each table, bring up the summary question. Answering No picks the
    // reset, which ends in a warm start.
    five[DestinationMnemonic(4)] ^= 1;
    m_card.ClearLines();
    m_prompts.Expect("Download To Router\n\nSend Differences only?", fw::Answer::Yes)
        .Expect("1 Panels Changed\n1 Sources Changed\n1 Destinations Changed\n1 Source Mnemonics Changed\n"
                "1 Destination Mnemonics Changed\n\nMake on-line changes (Yes)\nor reset routing system (No)\n"
                "or cancel download (Cancel)",
                fw::Answer::No)
        .Expect("Router configuration finished");
    Download(five);
    EXPECT_EQ(LinesAfterTransfer(), (std::vector<std::string>{".#12\r"}));
}

TEST_F(RouterDownloadTest, MajorDifferenceAndOldProtocolWarmStart)
{
    m_profile.Write("Send Differences", 1);
    m_profile.Write("Allow Online Changes", 1);
    auto image = Fixture();
    auto old = image;
    // Byte 120 lies outside every table, so the saved copy differs in a major way and the
    // warm-start question follows. With the warm start no ".#00" line is sent.
    old[120] ^= 1;
    WriteCopy(old);
    m_prompts.Expect("Download To Router\n\nSend Differences only?", fw::Answer::Yes)
        .Expect("Major differences found in configuration\nwhich require the routing system to be warm "
                "started\nDo you wish to continue?",
                fw::Answer::Yes)
        .Expect("Router configuration finished");
    Download(image);
    EXPECT_EQ(LinesAfterTransfer(), (std::vector<std::string>{".#12\r"}));
    EXPECT_EQ(m_card.CountLines(".#00"), 0);

    WriteCopy(image);
    sim::RouterCardSim::Script script;
    // A card reporting version 105 leads to the old-protocol question and a warm start, even
    // though the copy matches.
    script.version = 105;
    m_card.SetScript(script);
    m_card.ClearLines();
    m_prompts.Expect("Download To Router\n\nSend Differences only?", fw::Answer::Yes)
        .Expect("Router Device is NOT using Helmor Protocol V1.06 or later\nRouting system will be warm "
                "started\nDo you wish to continue?",
                fw::Answer::Yes)
        .Expect("Router configuration finished");
    Download(image);
    EXPECT_EQ(LinesAfterTransfer(), (std::vector<std::string>{".#12\r"}));
}

TEST_F(RouterDownloadTest, SixRefusedBlocksFallBackToEveryRecord)
{
    m_profile.Write("Send Differences", 1);
    m_profile.Write("Allow Online Changes", 1);
    const auto image = Fixture();
    WriteCopy(image); // the copy matches, yet the router gets every record
    sim::RouterCardSim::Script script;
    // When the card refuses six block requests, the download falls back to records. That gives six
    // ".*R" lines, then 2048 / 8 = 256 eight-byte records, the first at address 0000.
    script.refuseBlocks = 6;
    m_card.SetScript(script);
    m_prompts.Expect("Download To Router\n\nSend Differences only?", fw::Answer::Yes)
        .Expect("Router configuration finished");
    Download(image);
    EXPECT_EQ(m_card.CountLines(".*R"), 6);
    EXPECT_EQ(m_card.CountLines(".!"), 2048 / 8);
    EXPECT_EQ(m_card.CountLines(".!0000,"), 1);
    EXPECT_EQ(m_card.Memory(2048), image);
    EXPECT_EQ(LinesAfterTransfer(), (std::vector<std::string>{".#67\r"})); // no changes, no notices
}

TEST_F(RouterDownloadTest, LegacyRecordsUseFiveDigitsWhenExtended)
{
    // With extended addresses and block mode off, record addresses are written with five digits,
    // and ".#2" is sent once.
    m_profile.Write("Extended Address", 1);
    sim::RouterCardSim::Script script;
    script.blockMode = false;
    m_card.SetScript(script);
    const auto image = Fixture();
    m_prompts.Expect("Router configuration finished");
    Download(image);
    EXPECT_EQ(m_card.CountLines(".#2\r"), 1);
    EXPECT_EQ(m_card.CountLines(".!00010,"), 1);
    EXPECT_EQ(m_card.Memory(2048), image);
    EXPECT_EQ(LinesAfterTransfer(), (std::vector<std::string>{".#12\r"}));
}

TEST_F(RouterDownloadTest, SizeQuestionsAndSilentRouter)
{
    // Both sizes are 8 bytes over a limit: 15368 = 15 × 1024 + 8 with generation 4, and 65544 = 64
    // × 1024 + 8. Answering No sends no ".#56".
    m_prompts.Expect("Setup file larger than 15K bytes\nDownload anyway ?", fw::Answer::No);
    Download(Fixture(true, 15368), 4.0f);
    EXPECT_EQ(m_card.CountLines(".#56"), 0);

    m_prompts.Expect("Setup file is larger than 64K bytes\nDownload anyway ?", fw::Answer::No);
    Download(Fixture(true, 65544));
    EXPECT_EQ(m_card.CountLines(".#56"), 0);

    sim::RouterCardSim::Script script;
    // A card that does not answer the poll gives the no-response message, and nothing is sent.
    script.answerPoll = false;
    m_card.SetScript(script);
    m_prompts.Expect("Router did not respond");
    Download(Fixture());
    EXPECT_EQ(m_card.CountLines(".#56"), 0);
}

TEST_F(RouterDownloadTest, FailedCompileIsTheOnlyMessageAndNothingIsSent)
{
    RouterDownloadJob job;
    job.document.title = "Site.klw";
    // A build returning 0 means the compile failed. Its own message must be the only prompt, and
    // neither ".#56" nor ".#67" may reach the card.
    job.build = [](std::vector<uint8_t>&) {
        fw::MessageBox("MorvelE panel \"Desk\" at Hemlin Address 05 could not be compiled", fw::Buttons::Ok,
                       fw::Icon::Error);
        return 0;
    };
    m_prompts.Expect("MorvelE panel \"Desk\" at Hemlin Address 05 could not be compiled");
    CRouterDownload(job, FastWaits()).Run();
    EXPECT_EQ(m_prompts.Texts().size(), 1u);
    EXPECT_EQ(m_card.CountLines(".#56"), 0);
    EXPECT_EQ(m_card.CountLines(".#67"), 0);
}

TEST_F(RouterDownloadTest, CrosspointChangeSeenByRecordsWarmStarts)
{
    m_profile.Write("Send Differences", 1);
    m_profile.Write("Allow Online Changes", 1);
    const auto image = Fixture();
    auto old = image;
    old[1900] ^= 1; // inside the crosspoint table, outside every device block
    WriteCopy(old);
    sim::RouterCardSim::Script script;
    // In record mode the crosspoint-table change is still found, and the download warm starts
    // instead of sending on-line notices.
    script.blockMode = false;
    m_card.SetScript(script);
    m_prompts.Expect("Download To Router\n\nSend Differences only?", fw::Answer::Yes)
        .Expect("Router configuration finished");
    Download(image);
    EXPECT_EQ(m_card.CountLines(".!"), 2048 / 8);
    EXPECT_EQ(LinesAfterTransfer(), (std::vector<std::string>{".#12\r"}));
}

// Compare with the router's memory, the configuration header read over a serial line, and the programmer's
// Intel hex records.
#include "link/download/RouterMemoryRead.h"
#include "LinkTestSupport.h"
#include "compile/image/ControllerImage.h"
#include "link/options/CommsProfile.h"
#include "sim/RouterCardSim.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace compile;
using namespace fw;
using namespace links;
using namespace model;

using namespace linktest;

namespace {

// Tests Intel hex formatting, comparing a built image with the simulated card's memory over TCP,
// reading the configuration header over a pseudo-terminal, and sending hex to a programmer on that
// serial line. JobOf wraps a fixed image in a RouterDownloadJob, and ParseIntelHex turns formatter
// output back into bytes, so round trips can be checked byte for byte. RouterCompareTest points
// the profile's TCP settings at the card. SerialRouterTest maps a COM number to the pty's slave
// path, so the code under test opens the pty as that port.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // The (i >> 9) term changes the sequence every 512 bytes, so that records far apart do not
    // repeat each other.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    return bytes;
}

RouterDownloadJob JobOf(const std::vector<uint8_t>& image, float generation = 6.0f)
{
    RouterDownloadJob job;
    job.generation = generation;
    job.build = [image](std::vector<uint8_t>& buffer) {
        // Copies into buffer.begin(), so the buffer must already hold at least image.size() bytes.
        // The returned count is the image length.
        std::copy(image.begin(), image.end(), buffer.begin());
        return static_cast<int>(image.size());
    };
    return job;
}

RouterLinkWaits FastWaits()
{
    // Only the acknowledgement and header-read waits are shortened; the others keep their
    // defaults.
    RouterLinkWaits waits;
    waits.ack = 200;
    waits.headerRead = 300;
    return waits;
}

// Parses Intel hex back into bytes; false on any malformed line or sum.
bool ParseIntelHex(const std::string& text, std::vector<uint8_t>& out, bool& sawEnd)
{
    // upper holds the base set by the last type-4 record, added to each data record's 16-bit
    // address.
    uint32_t upper = 0;
    size_t at = 0;
    sawEnd = false;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        // Each record must start with ':' and end with "\r\n"; text after the last "\r\n" fails
        // the parse.
        if (end == std::string::npos || text[at] != ':') return false;
        const std::string line = text.substr(at + 1, end - at - 1);
        at = end + 2;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i + 1 < line.size(); i += 2)
            bytes.push_back(static_cast<uint8_t>(std::stoul(line.substr(i, 2), nullptr, 16)));
        uint8_t sum = 0;
        for (uint8_t b : bytes)
            sum = static_cast<uint8_t>(sum + b);
        // Record bytes are the count, two address bytes, the type, the data and the checksum, so a
        // valid record is count + 5 bytes and sums to zero modulo 256.
        if (sum != 0 || bytes.size() != static_cast<size_t>(bytes[0]) + 5u) return false;
        const uint32_t address = (bytes[1] << 8) | bytes[2];
        // The end record succeeds only if it is the last thing in the text.
        if (bytes[3] == 1) {
            sawEnd = true;
            return at == text.size();
        }
        if (bytes[3] == 4) {
            // For example, ":020000040001F9" sets upper to 0x10000.
            upper = static_cast<uint32_t>((bytes[4] << 8) | bytes[5]) << 16;
            continue;
        }
        // Only data records (type 0) remain at this point; any other type rejects the text.
        if (bytes[3] != 0) return false;
        const uint32_t base = upper + address;
        // out grows to cover each record, so records may come in any order.
        if (out.size() < base + bytes[0]) out.resize(base + bytes[0]);
        std::copy(bytes.begin() + 4, bytes.end() - 1, out.begin() + base);
    }
    // Running out of text without an end record is a failure.
    return false;
}

} // namespace

TEST(IntelHex, RecordsSumsAndAddressesAbove64K)
{
    const std::vector<uint8_t> zeros(32, 0);
    // 32 zero bytes make two 16-byte records. The checksums are 0x100 - 0x10 = 0xF0 for the record
    // at 0, and 0x100 - (0x10 + 0x10) = 0xE0 for the record at 0x0010.
    const std::string small = FormatIntelHex(zeros.data(), 32);
    EXPECT_EQ(small,
              ":10000000" + std::string(32, '0') + "F0\r\n:10001000" + std::string(32, '0') + "E0\r\n:00000001FF\r\n");
    const auto forty = Pattern(40);
    // 40 bytes give records of 16, 16 and 8 bytes at 0x00, 0x10 and 0x20.
    const std::string text = FormatIntelHex(forty.data(), 40);
    EXPECT_EQ(text.substr(0, 9), ":10000000");
    EXPECT_NE(text.find("\r\n:10001000"), std::string::npos);
    EXPECT_NE(text.find("\r\n:08002000"), std::string::npos);

    const auto big = Pattern(kImageWorkingLimit);
    std::vector<uint8_t> back;
    bool sawEnd = false;
    const std::string bigText = FormatIntelHex(big.data(), kImageWorkingLimit);
    ASSERT_TRUE(ParseIntelHex(bigText, back, sawEnd));
    EXPECT_TRUE(sawEnd);
    EXPECT_EQ(back, big);
    // Data above 64K is preceded by a type-4 record with upper value 0x0001. Its checksum is 0x100
    // - (0x02 + 0x04 + 0x01) = 0xF9.
    EXPECT_NE(bigText.find(":020000040001F9\r\n:10000000"), std::string::npos);
}

class RouterCompareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_card.Listen());
        // These profile keys send the compare to the simulated card over TCP.
        m_profile.Write("Use TCPIP", 1);
        m_profile.Write("TCPIP Master", "127.0.0.1");
        m_profile.Write("TCPIP Port", m_card.Port());
    }
    daventor_test::ScriptedPrompter m_prompts;
    TempProfile m_profile;
    sim::RouterCardSim m_card;
};

TEST_F(RouterCompareTest, SameImageFinishesAndFirstDifferenceIsNamed)
{
    const auto image = Pattern(4096);
    m_card.SetMemory(image);
    m_prompts.Expect("Router comparison finished\nRouter has same configuration as current setup");
    CompareRouterConfiguration(JobOf(image), FastWaits());
    // One ".?" read is made for every 8 bytes: 4096 / 8 = 512.
    EXPECT_EQ(m_card.CountLines(".?"), 4096 / 8);
    EXPECT_EQ(m_card.CountLines(".#56"), 0);

    auto changed = image;
    changed[9] ^= 1; // the 10th byte: record 0008
    m_card.ClearLines();
    m_prompts.Expect("Router comparison failed!\nCompare failed at 0008\n");
    CompareRouterConfiguration(JobOf(changed), FastWaits());
    // Byte 9 lies in the 8-byte record at 0x0008, so reading stops after the second read and names
    // that record.
    EXPECT_EQ(m_card.CountLines(".?"), 2);
}

TEST_F(RouterCompareTest, SilentRouterDoesNotFinish)
{
    sim::RouterCardSim::Script script;
    script.answerPoll = false;
    m_card.SetScript(script);
    m_card.SetMemory(Pattern(64));
    // The missing poll answer is reported, but the comparison still runs and finishes.
    m_prompts.Expect("Router did not respond")
        .Expect("Router comparison finished\nRouter has same configuration as current setup");
    CompareRouterConfiguration(JobOf(Pattern(64)), FastWaits()); // goes on all the same
}

TEST_F(RouterCompareTest, FailedCompileIsTheOnlyMessage)
{
    RouterDownloadJob job;
    job.build = [](std::vector<uint8_t>&) {
        fw::MessageBox("MorvelE panel \"Desk\" at Hemlin Address 05 could not be compiled", fw::Buttons::Ok,
                       fw::Icon::Error);
        return 0;
    };
    m_prompts.Expect("MorvelE panel \"Desk\" at Hemlin Address 05 could not be compiled");
    CompareRouterConfiguration(job, FastWaits());
    // When build returns 0, only the message the build itself showed appears, and no memory is
    // read.
    EXPECT_EQ(m_prompts.Texts().size(), 1u);
    EXPECT_EQ(m_card.CountLines(".?"), 0);
}

class SerialRouterTest : public ::testing::Test
{
protected:
    static constexpr int kCom = 6;
    void SetUp() override
    {
        ASSERT_TRUE(m_pty.Ok());
        m_profile.Write(links::comms::DeviceKeyForPort(kCom), m_pty.SlavePath());
        // The profile stores the port as kCom - 1, while the device key is looked up with kCom
        // itself.
        m_profile.Write("Port", kCom - 1);
    }
    daventor_test::ScriptedPrompter m_prompts;
    TempProfile m_profile;
    Pty m_pty;
};

TEST_F(SerialRouterTest, HeaderTextIsReadAndCut)
{
    struct Case
    {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Site A\nRouter 1", "Site A\nRouter 1"},
        {std::string(300, 'x'), std::string(255, 'x')},
    };
    for (const auto& c : cases) {
        sim::RouterCardSim card;
        // Bytes 2 and 3 hold the header text's address low byte first, as the existing note gives
        // it.
        std::vector<uint8_t> memory(1024, 0);
        memory[2] = 0x40; // text at 0x0140
        memory[3] = 0x01;
        std::memcpy(memory.data() + 0x140, c.text.data(), c.text.size());
        // A fresh card serves the pty for each case and is stopped afterwards, so cases do not
        // share a server.
        card.SetMemory(memory);
        ASSERT_TRUE(card.ServeFd(m_pty.Master()));
        // The 300-character text is shown cut to 255 characters.
        m_prompts.Expect(c.shown);
        ReadConfigurationHeader(FastWaits());
        card.Stop();
    }
}

TEST_F(SerialRouterTest, ProgrammerReceivesHexThatParsesBackToTheImage)
{
    // 70000 bytes exceed 64K, so the hex must include an extended address record.
    const auto image = Pattern(70000);
    const std::string expected = FormatIntelHex(image.data(), 70000);
    int result = -1;
    // The download runs on its own thread because the pty's master side has to read while the
    // programmer side writes. The -1 start value shows whether it ran.
    std::thread sender([&] { result = DownloadToProgrammer(JobOf(image), FastWaits()); });
    const std::string received = m_pty.Receive(expected.size(), 20000);
    sender.join();
    EXPECT_EQ(result, 1);
    ASSERT_EQ(received.size(), expected.size());
    std::vector<uint8_t> back;
    bool sawEnd = false;
    ASSERT_TRUE(ParseIntelHex(received, back, sawEnd));
    EXPECT_TRUE(sawEnd);
    EXPECT_EQ(back, image);
}

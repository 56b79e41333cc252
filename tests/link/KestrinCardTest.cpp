// Kestrin control cards: boot line, racks, the default configuration commands, and the network settings
// exchanged with a simulated card.
#include "link/cards/KestrinCard.h"
#include "LinkTestSupport.h"
#include "link/controller/ScInterface.h"
#include "model/Frame.h"
#include "sim/KestrinCardSim.h"
#include "sim/SimPeer.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace fw;
using namespace links;
using namespace model;
using namespace util;

using namespace links::kestrin;

namespace {

// A frame whose divisions end at the given ports (the other divisions end lower).
CFrame MakeFrame(int type, int lastInput, int lastOutput, bool large = false, bool monitoring = false)
{
    // The two divisions split the ends: division 0 holds half the inputs and all outputs, division
    // 3 all inputs and half the outputs. MakeFrame(38, 256, 512) thus gives 128/512 and 256/256,
    // so the rack mask must take each maximum from a different division.
    CFrame frame;
    frame.m_typeCode = type;
    frame.m_largeFrame = large ? 1 : 0;
    frame.m_monitoringCard = monitoring ? 1 : 0;
    frame.m_divisions[0].m_lastInput = lastInput / 2;
    frame.m_divisions[0].m_lastOutput = lastOutput;
    frame.m_divisions[3].m_lastInput = lastInput;
    frame.m_divisions[3].m_lastOutput = lastOutput / 2;
    return frame;
}

// Turns the mask into ascending rack indices so a failing case prints a readable list.
std::vector<int> Racks(const RackMask& mask)
{
    std::vector<int> racks;
    for (int i = 0; i < kRacks; ++i)
        if (mask[static_cast<size_t>(i)]) racks.push_back(i);
    return racks;
}

} // namespace

TEST(KestrinBootLine, FieldsRoundTripAndUnsafeValuesAreRefused)
{
    // Host, router address, user and password each come from their own marker in the line, and
    // building from the parsed fields must reproduce the text exactly.
    const BootSettings s = ParseBootLine("fei(0,0)10.1.1.5: e=10.1.1.20 u=boot pw=card");
    EXPECT_EQ(s.ftpHost, "10.1.1.5");
    EXPECT_EQ(s.routerAddress, "10.1.1.20");
    EXPECT_EQ(s.user, "boot");
    EXPECT_EQ(s.password, "card");
    EXPECT_EQ(BuildBootLine(s), "fei(0,0)10.1.1.5: e=10.1.1.20 u=boot pw=card");

    // No user: the field reads empty and the line leaves " u=" out; no host: a single blank.
    const BootSettings noUser = ParseBootLine("fei(0,0)10.1.1.5: e=10.1.1.20 pw=card");
    EXPECT_EQ(noUser.user, "");
    EXPECT_EQ(BuildBootLine(noUser), "fei(0,0)10.1.1.5: e=10.1.1.20 pw=card");
    // The brace order is ftpHost, routerAddress, user, password; with no host nothing follows
    // "fei(0,0)" but the blank before "e=", and an empty password also leaves " pw=" out.
    EXPECT_EQ(BuildBootLine(BootSettings{"", "10.0.0.2", "", ""}), "fei(0,0) e=10.0.0.2");

    // A blank, a colon, a "pw=" marker or a carriage return could split or inject fields in the
    // boot line, so each is refused; underscores, dots and the empty string pass.
    for (const char* bad : {"a b", "a:b", "pw=x", "a\rb"})
        EXPECT_FALSE(IsSafeBootField(bad)) << bad;
    EXPECT_TRUE(IsSafeBootField("user_1.x"));
    EXPECT_TRUE(IsSafeBootField(""));
}

TEST(KestrinRacks, MaskFromTheLargestDivisionEnds)
{
    struct Case
    {
        const char* name;
        CFrame frame;
        std::vector<int> racks;
    };
    // Each entry pairs a frame with the racks ComputeRackMask must set; the last checks that
    // counts far beyond any frame still stay within the 16 racks.
    const Case cases[] = {
        {"256 in, 512 out, 128-port blocks", MakeFrame(38, 256, 512), {0, 1, 4, 5, 8, 9, 12, 13}},
        {"large frame blocks of 256", MakeFrame(38, 256, 512, true), {0, 4}},
        {"monitoring card takes two outputs", MakeFrame(38, 128, 130, false, true), {0}},
        {"type 38 keeps every input", MakeFrame(38, 130, 128), {0, 1}},
        {"type 42 takes two inputs", MakeFrame(42, 130, 128), {0}},
        {"type 43 halves both", MakeFrame(43, 514, 512), {0, 1, 4, 5}},
        {"no ports, no racks", MakeFrame(38, 0, 0), {}},
        {"huge counts stay inside 16 racks",
         MakeFrame(38, 100000, 100000),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Racks(ComputeRackMask(c.frame)), c.racks) << c.name;
}

TEST(KestrinDefaults, CommandTexts)
{
    CFrame frame = MakeFrame(38, 256, 130, false, true);
    frame.m_redundantPsu = 1;
    frame.m_optionLines.count = 3;
    frame.m_optionLines.lines[0] = "OutputStandard10=PAL";
    frame.m_optionLines.lines[1] = "OutputStandard1=NTSC extra";
    frame.m_optionLines.lines[2] = "HO:CONSECUTIVE=1";
    // With the monitoring card: 128 and 129 as monitoring outputs for every rack.
    EXPECT_EQ(BuildSetConfigCommand(frame, 0), "$SETCONFIG,38,0,0,256,130,128,129,254,255,1,0,1");
    EXPECT_EQ(BuildSetConfigCommand(frame, 5), "$SETCONFIG,38,5,0,256,130,128,129,254,255,1,0,1");
    EXPECT_EQ(BuildReferenceCommand(frame), "$SET525REFS,NTSC");

    frame.m_monitoringCard = 0;
    // Cutting the count to one hides the NTSC and HO lines, so the last field becomes 0 and there
    // is no reference command.
    frame.m_optionLines.count = 1; // only the OutputStandard10 line: no reference, no pin-out
    EXPECT_EQ(BuildSetConfigCommand(frame, 0), "$SETCONFIG,38,0,0,256,130,131,132,254,255,1,0,0");
    // Without the monitoring card, rack 0 gets 131 and 132 while rack 1 gets 4095 for both
    // monitoring outputs.
    EXPECT_EQ(BuildSetConfigCommand(frame, 1), "$SETCONFIG,38,1,0,256,130,4095,4095,254,255,1,0,0");
    EXPECT_EQ(BuildReferenceCommand(frame), std::nullopt);

    frame.m_typeCode = 42;
    frame.m_optionLines.count = 2;
    EXPECT_EQ(BuildReferenceCommand(frame), "$SETADDAREF,1");

    frame.m_audioExceptions.resize(5);
    // Five audio exceptions are too few for the defaults command. With seven, it carries the first
    // six values, 1000 to 1005, each followed by a comma.
    EXPECT_EQ(BuildAddaDefaultsCommand(frame), std::nullopt);
    frame.m_audioExceptions.resize(7);
    for (int i = 0; i < 7; ++i)
        frame.m_audioExceptions[static_cast<size_t>(i)].m_value = 1000 + i;
    EXPECT_EQ(BuildAddaDefaultsCommand(frame), "$SETADDADEFS,1000,1001,1002,1003,1004,1005,");

    CAddaConfig big;
    big.m_outputRanges.resize(70); // 8 + 210 bytes
    // An exception whose text would be too long yields an empty command rather than a truncated
    // one.
    EXPECT_EQ(BuildAddaExceptionCommand(big), "");
    CAddaConfig small;
    small.m_type = 7;
    std::string text;
    // FormatLine supplies the expected tail, so this checks only that the command is the prefix
    // plus the formatted line.
    small.FormatLine(text, false);
    EXPECT_EQ(BuildAddaExceptionCommand(small), "$SETADDAEX," + text);
}

class KestrinLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The profile points the link at the simulated card's loopback port, so
        // ConnectFromProfile(true) in each test reaches m_peer.
        ASSERT_TRUE(m_peer.Listen());
        m_profile.Write("Use TCPIP", 1);
        m_profile.Write("TCPIP Master", "127.0.0.1");
        m_profile.Write("TCPIP Port", m_peer.Port());
    }
    std::vector<std::string> ConfigCommands() const { return m_card.State().configCommands; }

    daventor_test::ScriptedPrompter m_prompts;
    linktest::TempProfile m_profile;
    // m_peer is declared before m_card because the card simulation is built on the peer, and
    // members start in declaration order.
    sim::SimPeer m_peer{sim::Role::RouterCard};
    sim::KestrinCardSim m_card{m_peer};
};

TEST_F(KestrinLinkTest, ReadsBootSettingsAndVersion)
{
    CScInterface link;
    ASSERT_TRUE(link.ConnectFromProfile(true));
    CardSettings card = ReadCardSettings(link);
    // The default simulated card answers with these boot fields and version 1.42, which allows
    // editing with no message.
    EXPECT_TRUE(card.bootRead);
    EXPECT_EQ(card.boot.routerAddress, "10.1.1.20");
    EXPECT_EQ(card.boot.ftpHost, "10.1.1.5");
    EXPECT_EQ(card.version, "1.42");
    EXPECT_TRUE(card.editable);
    EXPECT_TRUE(card.outcome.message.empty());

    // Version 1.37 takes no changes; a card that does not answer "$IP" asks for the cable.
    m_card.Configure([](sim::KestrinCardState& s) {
        s.version = "1.37";
        s.answerIp = false;
    });
    card = ReadCardSettings(link);
    EXPECT_FALSE(card.bootRead);
    EXPECT_EQ(card.version, "1.37");
    EXPECT_FALSE(card.editable);
    EXPECT_EQ(card.outcome.message,
              "Please ensure the PC's serial port is connected to the Kestrin control cards front port.");
}

TEST_F(KestrinLinkTest, AppliesTheBootLine)
{
    CScInterface link;
    ASSERT_TRUE(link.ConnectFromProfile(true));
    const std::string line = BuildBootLine(BootSettings{"10.2.0.1", "10.2.0.9", "u1", ""});
    Outcome outcome = ApplyBootLine(link, line);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, "Ethernet configuration changed.");
    EXPECT_EQ(m_card.State().bootLine, "fei(0,0)10.2.0.1: e=10.2.0.9 u=u1");
    // The card sees the command framed as "." + command + "\r", and exactly once.
    EXPECT_EQ(m_peer.CountLines(".$SETBOOT,fei(0,0)10.2.0.1: e=10.2.0.9 u=u1\r"), 1);

    // The refused set is the simulation's list of commands it answers as failed.
    m_card.Configure([](sim::KestrinCardState& s) { s.refused.insert("$SETBOOT"); });
    outcome = ApplyBootLine(link, line);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "Ethernet configuration change failed.");
}

TEST_F(KestrinLinkTest, DefaultConfigurationSequenceStopsAtTheFirstRefusal)
{
    CFrame frame = MakeFrame(42, 130, 128);
    frame.m_optionLines.count = 1;
    frame.m_optionLines.lines[0] = "OutputStandard1=625";
    frame.m_audioExceptions.resize(8);
    frame.m_audioExceptions[7].m_outputRanges.resize(70); // too long for a command: skipped
    CScInterface link;
    ASSERT_TRUE(link.ConnectFromProfile(true));

    Outcome outcome = SendDefaultConfiguration(link, frame, 1);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, "Router configuration complete.");
    std::vector<std::string> sent = ConfigCommands();
    // Five commands reach the card for type 42: configuration, reference, defaults, one exception
    // and the activation.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], BuildSetConfigCommand(frame, 1));
    EXPECT_EQ(sent[1], "$SETADDAREF,1");
    EXPECT_EQ(sent[2], "$SETADDADEFS,0,0,0,0,0,0,");
    EXPECT_EQ(sent[3].rfind("$SETADDAEX,", 0), 0u);
    EXPECT_EQ(sent[4], "$ACTIVATEER");

    struct Refusal
    {
        const char* command;
        const char* message;
        size_t sent;
    };
    // sent counts the commands that reached the card, the refused one included, so every later
    // command must be absent.
    const Refusal refusals[] = {
        {"$SETCONFIG", "Default router configuration failed", 1},
        {"$SETADDAREF", "Failed to set ADDA multi-rack reference to video", 2},
        {"$SETADDAEX", "Failed to set ADDA default configuration", 4},
        {"$ACTIVATEER", "Failed activate ADDA configuration changes", 5},
    };
    for (const Refusal& r : refusals) {
        m_card.Configure([&r](sim::KestrinCardState& s) {
            s.configCommands.clear();
            s.refused = {r.command};
        });
        outcome = SendDefaultConfiguration(link, frame, 1);
        EXPECT_FALSE(outcome.ok) << r.command;
        EXPECT_EQ(outcome.message, r.message);
        // A refused $SETADDAEX leaves four sent, so $ACTIVATEER never follows it.
        EXPECT_EQ(ConfigCommands().size(), r.sent) << r.command;
    }

    // Type 38 sends the 525 references and no audio commands.
    m_card.Configure([](sim::KestrinCardState& s) {
        s.configCommands.clear();
        s.refused = {"$SET525REFS"};
    });
    frame.m_typeCode = 38;
    outcome = SendDefaultConfiguration(link, frame, 0);
    EXPECT_EQ(outcome.message, "Failed to set 525 reference outputs");
    // For type 38 the 525 reference value is taken from the OutputStandard1=625 option line.
    EXPECT_EQ(ConfigCommands().back(), "$SET525REFS,625");
}

TEST_F(KestrinLinkTest, NetworkSettingsQueryAndUpdate)
{
    CScInterface link;
    ASSERT_TRUE(link.ConnectFromProfile(true));
    NetworkSettings read;
    Outcome outcome = QueryNetwork(link, read);
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_EQ(read.address, "10.1.1.20");
    EXPECT_EQ(read.mask, "255.255.255.0");
    EXPECT_EQ(read.gateway, "10.1.1.1");

    // Echoes that begin ".&" count as good.
    m_card.Configure([](sim::KestrinCardState& s) { s.ampersandReplies = true; });
    outcome = UpdateNetwork(link, NetworkSettings{"10.9.0.2", "255.255.0.0", "10.9.0.1"});
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, "Update Success\r\nRestart router for new settings to take effect.");
    EXPECT_EQ(m_card.State().gateway, "10.9.0.1");
    read = {};
    EXPECT_TRUE(QueryNetwork(link, read).ok);
    EXPECT_EQ(read.mask, "255.255.0.0");

    // A refused set fails the update, but all three are still sent.
    m_card.Configure([](sim::KestrinCardState& s) { s.refused = {"$TCPNETMASK"}; });
    m_peer.ClearLines();
    outcome = UpdateNetwork(link, NetworkSettings{"10.9.0.3", "255.255.255.0", "10.9.0.4"});
    EXPECT_EQ(outcome.message, "Could not update router network config, check serial port connection...");
    // The gateway is the last of the three sets; its new value shows that sending went on after
    // the refused netmask.
    EXPECT_EQ(m_card.State().gateway, "10.9.0.4");

    // A silent router: three polls, then the message.
    m_card.Configure([](sim::KestrinCardState& s) { s.answerPoll = false; });
    m_peer.ClearLines();
    outcome = QueryNetwork(link, read);
    EXPECT_EQ(outcome.message, kRouterSilent);
    // Exactly three ".#01" polls reach a silent router before QueryNetwork gives up with
    // kRouterSilent.
    EXPECT_EQ(m_peer.CountLines(".#01"), 3);
}

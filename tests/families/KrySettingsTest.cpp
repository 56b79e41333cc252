/*
 * Tests CKryPageModel, the settings page for frames of type 48. It covers new-frame defaults, Load
 * from a frame, Store and StoreChanges back into it, timing plane selection and offset choices,
 * the monitor card step, the exception editor, and the text helpers for rows, ranges and IP
 * addresses. Load copies option lines and audio exception entries into page fields. Store rewrites
 * them in full, while StoreChanges keeps a frame as it was unless a field was edited.
 * FreshKryFrame builds a defaulted frame, and Lines returns its live option lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "KryFixture.h"
#include "families/KrySettings.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

CFrame FreshKryFrame()
{
    CFrame frame;
    frame.m_typeCode = 48;
    // The default entry's input range checked below ends at this same value, 576.
    frame.m_divisions[0].m_lastOutput = 576;
    CKryPageModel::FillFrameDefaults(frame);
    return frame;
}

std::vector<std::string> Lines(const CFrame& frame)
{
    // Only the first count lines are live; entries beyond count are ignored.
    return {frame.m_optionLines.lines.begin(), frame.m_optionLines.lines.begin() + frame.m_optionLines.count};
}

TEST(KryPage, NewFrameDefaultsAndTheFirstStore)
{
    CFrame frame = FreshKryFrame();
    // New frames get 30 entries, one of them of type 35 at index 5.
    ASSERT_EQ(frame.m_audioExceptions.size(), 30u);
    EXPECT_EQ(frame.m_audioExceptions[5].m_type, 35);
    EXPECT_EQ(frame.m_audioExceptions[9].m_value, 352);
    EXPECT_EQ(frame.m_audioExceptions[0].m_inputRanges.front().m_second, 576);
    EXPECT_EQ(frame.m_monitorOutputCount, 2);

    CKryPageModel page;
    page.Load(frame);
    page.Store(frame);
    // The first Store leaves 29 entries: the type 35 entry is gone, and each remaining entry is
    // named "Defaults" and has no input ranges.
    ASSERT_EQ(frame.m_audioExceptions.size(), 29u);
    for (const CAddaConfig& e : frame.m_audioExceptions) {
        EXPECT_EQ(e.m_name, "Defaults");
        EXPECT_NE(e.m_type, 35);
        EXPECT_TRUE(e.m_inputRanges.empty());
    }
    // Store also writes the tally mode and gateway lines.
    EXPECT_EQ(Lines(frame), (std::vector<std::string>{"TallyMode=27\n", "GatewayAddress=192.168.0.255\n"}));
}

TEST(KryPage, StoreAndReloadKeepEverythingAndOtherLines)
{
    CFrame frame;
    kry_test::BuildKryFrame(frame, 0);
    // Lines without a trailing newline, such as "Custom=1", are kept as they are and in their
    // place.
    EXPECT_EQ(Lines(frame),
              (std::vector<std::string>{"Custom=1", "TallyMode=27\n", "ForceIPConfig=1\n", "BaseIPAddress=10.0.0.5\n",
                                        "SubnetMask=255.255.255.0\n", "BroadcastAddress=192.168.0.255\n",
                                        "GatewayAddress=10.0.0.254\n"}));
    // A copy taken before the round trip, to compare against afterwards.
    const CFrame once = frame;
    CKryPageModel page;
    page.Load(frame);
    EXPECT_EQ(page.baseIp, "10.0.0.5");
    EXPECT_TRUE(page.forceIp);
    EXPECT_TRUE(page.useAdvanced);
    ASSERT_EQ(page.exceptions.size(), 2u);
    page.Store(frame);
    // A second pass changes nothing: no value picks up another line end.
    EXPECT_EQ(frame.m_optionLines, once.m_optionLines);
    EXPECT_EQ(frame.m_audioExceptions, once.m_audioExceptions);
}

TEST(KryPage, GorseLine)
{
    // A line set to 0 leaves the box unticked and Store removes the line. A line set to 1 is kept,
    // as the first line.
    for (auto [line, ticked] : {std::pair{"GorseDevice=0\n", false}, std::pair{"GorseDevice=1\n", true}}) {
        CFrame frame = FreshKryFrame();
        frame.m_optionLines.count = 1;
        frame.m_optionLines.lines[0] = line;
        CKryPageModel page;
        page.Load(frame);
        EXPECT_EQ(page.useGorse, ticked) << line;
        page.Store(frame);
        EXPECT_EQ(frame.m_optionLines.Find("GorseDevice") >= 0, ticked) << line;
        if (ticked) {
            EXPECT_EQ(frame.m_optionLines.lines[0], "GorseDevice=1\n");
        }
    }
}

// An existing frame (its settings as New left them, option lines of its own) takes only what the user changed:
// nothing at all when the page is left unchanged, and no tally mode or address line it never had.
TEST(KryPage, AnExistingFrameTakesOnlyTheChanges)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        std::function<void(CKryPageModel&)> edit;
        std::vector<std::string> linesAfter; // empty: as before
        std::function<void(const CFrame& before, const CFrame& after)> check;
    };
    const auto same = [](const CFrame& before, const CFrame& after) {
        EXPECT_TRUE(after.m_audioExceptions == before.m_audioExceptions);
        EXPECT_EQ(after.m_monitorOutput, before.m_monitorOutput);
        EXPECT_EQ(after.m_monitorOutputCount, before.m_monitorOutputCount);
    };
    // Each case starts from a fresh frame with its own option lines, applies one edit, and is
    // stored twice.
    const std::vector<Case> cases = {
        {"unchanged, no lines", {}, [](CKryPageModel&) {}, {}, same},
        {"unchanged, a Gorse line set off and an address with more after it",
         {"GorseDevice=0\n", "GatewayAddress=10.0.0.1 spare\n"},
         [](CKryPageModel&) {},
         {},
         same},
        {"the gateway replaces its line in place",
         {"Custom=1", "GatewayAddress=10.0.0.1\n", "Other=2"},
         [](CKryPageModel& p) { p.gatewayAddress = "10.0.0.2"; },
         {"Custom=1", "GatewayAddress=10.0.0.2\n", "Other=2"},
         same},
        {"forcing the address adds the four lines and no tally mode",
         {"Custom=1"},
         [](CKryPageModel& p) {
             // Forcing the address adds four lines and nothing else: no gateway and no tally mode.
             p.forceIp = true;
             p.baseIp = "10.0.0.5";
         },
         {"Custom=1", "ForceIPConfig=1\n", "BaseIPAddress=10.0.0.5\n", "SubnetMask=255.255.255.0\n",
          "BroadcastAddress=192.168.0.255\n"},
         same},
        {"a setting and a plane go into their own entries, ranges kept",
         {},
         [](CKryPageModel& p) {
             // redundantXpts goes into the type 1 entry. The format set after SelectTimingPlane(2)
             // goes into that plane's type 13 entry.
             p.redundantXpts = 2;
             p.SelectTimingPlane(2);
             p.format = 1;
         },
         {},
         [](const CFrame& before, const CFrame& after) {
             ASSERT_EQ(after.m_audioExceptions.size(), before.m_audioExceptions.size());
             for (size_t i = 0; i < after.m_audioExceptions.size(); ++i) {
                 CAddaConfig expected = before.m_audioExceptions[i];
                 if (expected.m_type == 1) expected.m_value = 2;
                 if (expected.m_type == 13) expected.m_value = 1; // plane 3's format
                 EXPECT_EQ(after.m_audioExceptions[i], expected) << i;
             }
         }},
        {"an exception goes after the stored entries",
         {},
         [](CKryPageModel& p) { EXPECT_EQ(p.CommitException(-1, 17, 1, false, 1, 1, false, 1, 1), ""); },
         {},
         [](const CFrame& before, const CFrame& after) {
             ASSERT_EQ(after.m_audioExceptions.size(), before.m_audioExceptions.size() + 1);
             EXPECT_TRUE(std::equal(before.m_audioExceptions.begin(), before.m_audioExceptions.end(),
                                    after.m_audioExceptions.begin()));
             EXPECT_EQ(after.m_audioExceptions.back().m_type, 37);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFrame frame = FreshKryFrame();
        // Copies the case's lines into the fixed array and sets the live count to match.
        frame.m_optionLines.count = static_cast<int>(c.lines.size());
        std::copy(c.lines.begin(), c.lines.end(), frame.m_optionLines.lines.begin());
        const CFrame before = frame;
        CKryPageModel page;
        page.Load(frame);
        c.edit(page);
        page.StoreChanges(frame);
        page.StoreChanges(frame); // the page is left more than once
        // An empty linesAfter means the lines must come out unchanged.
        EXPECT_EQ(Lines(frame), c.linesAfter.empty() ? c.lines : c.linesAfter);
        c.check(before, frame);
    }
}

TEST(KryPage, TimingPlanesAndOffsetChoices)
{
    CFrame frame = FreshKryFrame();
    CKryPageModel page;
    page.Load(frame);
    // Plane 1 of a new frame: offset 352 is "625".
    EXPECT_EQ(page.offsetChoice, 1);
    page.SelectTimingPlane(1);
    // Plane 1 of a new frame has offset 172 and format 1.
    EXPECT_EQ(page.manualOffset, 172);
    EXPECT_EQ(page.format, 1);
    page.format = 3;
    // Switching planes keeps the format edited on plane 1, and it comes back when plane 1 is
    // selected again.
    page.SelectTimingPlane(0);
    EXPECT_EQ(page.manualOffset, 352);
    page.SelectTimingPlane(1);
    EXPECT_EQ(page.format, 3);
    // 145 is "720p 59.94Hz", which forces the switch point to "Frame".
    page.SelectTimingPlane(3);
    EXPECT_EQ(page.offsetChoice, 6);
    EXPECT_EQ(page.switchPoint, 0);
    // Choice 11 sets the manual offset to 97 and is accepted; choice 9 is refused.
    EXPECT_TRUE(page.ApplyOffsetChoice(11));
    EXPECT_EQ(page.manualOffset, 97);
    EXPECT_FALSE(page.ApplyOffsetChoice(9));
}

TEST(KryPage, MonitorCardStep)
{
    CFrame frame = FreshKryFrame();
    CKryPageModel page;
    page.Load(frame);
    struct Case
    {
        int card, type, half, real;
    };
    // Each case fits real = 576 − 2 × half: a half of 2 gives 572, 8 gives 560, and 1 gives 574.
    for (Case c : {Case{0, 0, 0, 576}, {1, 0, 2, 572}, {1, 1, 8, 560}, {1, 2, 1, 574}}) {
        page.monitorCard = c.card;
        page.monitorCardType = c.type;
        page.ApplyMonitorCard(frame);
        EXPECT_EQ(frame.m_monitorOutputCount, c.half);
        EXPECT_EQ(frame.m_monitorOutput, c.real);
    }
}

TEST(KryPage, ExceptionEditor)
{
    CKryPageModel page;
    // A lower bound above the upper bound (5 over 4) is refused with the message shown, and
    // nothing is added.
    EXPECT_EQ(page.CommitException(-1, 0, 0, true, 5, 4, true, 1, 1),
              "The lower input range value must be less than upper.");
    EXPECT_EQ(page.CommitException(-1, 0, 0, true, 1, 1, true, 9, 2),
              "The lower output range value must be less than upper.");
    EXPECT_TRUE(page.exceptions.empty());
    // Type choice 17 becomes type 37, which takes no ranges, so its input range shows as "N/A".
    EXPECT_EQ(page.CommitException(-1, 17, 1, true, 1, 4, true, 1, 4), "");
    // Type choice 1 becomes type 21, which has no output range. A value choice of -1 is stored as
    // 65535.
    EXPECT_EQ(page.CommitException(-1, 1, -1, true, 2, 8, true, 1, 1), "");
    ASSERT_EQ(page.exceptions.size(), 2u);
    EXPECT_EQ(KryRangeText(page.exceptions[0].m_inputRanges), "N/A"); // type 37 has no ranges
    EXPECT_EQ(KryRangeText(page.exceptions[1].m_inputRanges), "2-8");
    EXPECT_TRUE(page.exceptions[1].m_outputRanges.empty()); // type 21 has no output range
    EXPECT_EQ(page.exceptions[1].m_value, 65535);
    // Editing index 0 changes its type to 25 and keeps only the output range 3 to 3, shown as "3".
    EXPECT_EQ(page.CommitException(0, 5, 2, false, 1, 1, true, 3, 3), "");
    EXPECT_EQ(page.exceptions[0].m_type, 25);
    EXPECT_EQ(KryRangeText(page.exceptions[0].m_outputRanges), "3");
    page.DeleteException(0);
    EXPECT_EQ(page.exceptions.size(), 1u);
}

TEST(KryPage, RowTexts)
{
    struct Case
    {
        int type, value;
        const char* text;
    };
    // An unknown type or value shows UNKNOWN with the type number in hex, so 40 gives 0x28 and 34
    // gives 0x22. Type 25's out-of-table value shows "Unknown" instead.
    for (Case c : {Case{20, 1, "2"},
                   {21, 0, "Off"},
                   {25, 6, "1485"},
                   {25, 7, "Unknown"},
                   {26, 1, "SD"},
                   {27, 1, "On"},
                   {36, 1, "Breakout Panel"},
                   {37, 0, "Last Take Wins"},
                   {38, 1, "True"},
                   {39, 0, "Disable"},
                   {40, 2, "KRY10"},
                   {40, 3, "UNKNOWN(0x28)"},
                   {34, 0, "UNKNOWN(0x22)"}})
        EXPECT_EQ(KrySettingValueText(c.type, c.value), c.text) << c.type << "/" << c.value;
    EXPECT_EQ(KrySettingTypeName(37), "Monitoring Take Options");
    EXPECT_EQ(KrySettingTypeName(41), "Unknown");
    // A 0–0 range gives empty text, and a single-value range shows one number; entries are joined
    // with ", ".
    EXPECT_EQ(KryRangeText({CRange{0, 0, {}}, CRange{4, 4, {}}}), ", 4");
}

TEST(KryPage, AddressCheck)
{
    for (auto [text, valid] : {std::pair{"10.0.0.1", true}, std::pair{"255.255.255.0", true},
                               std::pair{"255.255.255.255", false}, std::pair{"", false}, std::pair{"1.2.3", false},
                               std::pair{"1.2.3.256", false}, std::pair{"1.2.3.4.5", false}})
        EXPECT_EQ(IsValidKryIpAddress(text), valid) << text;
}

} // namespace

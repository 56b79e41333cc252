/*
 * Tests for the two main frame pages: the legacy CNewFrame and the advanced CAFramDlg. Each test
 * runs against a document whose profile is written from a small parts catalogue. A test opens a
 * page on the fixture frame in the order SetFrame, Open, then handlers, then OnKillActive, then
 * Commit. It then checks the part ranges the page laid out, the exact prompts OnKillActive raises
 * through ScriptedPrompter when it refuses to leave, and what reached the frame afterwards.
 */
#include "frames/FrameMainPages.h"
#include "frames/DeviceCatalogue.h"
#include "support/ScriptedPrompter.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Each section is a part number with its type code and input/output counts. BANK-15 and DUAL-15
// share type 15, and only DUAL-15 carries Levels. TWIN is the only part with an Address key, and
// the two-address test uses it.
const char* kParts = "[GEN-96]\nType=10\nName=General\nDescription=General 96x64\nInputs=96\nOutputs=64\n"
                     "[DUAL-15]\nType=15\nInputs=32\nOutputs=32\nLevels=3\n"
                     "[BANK-15]\nType=15\nInputs=64\nOutputs=64\n"
                     "[BANK-4]\nType=4\nInputs=16\nOutputs=16\n"
                     "[TWIN]\nType=10\nName=Twin\nAddress=2\nInputs=32\nOutputs=32\n"
                     "[DA-44]\nType=44\nInputs=32\nOutputs=32\n";

// Every test gets a fresh profile sandbox, a document holding three levels, and one frame added to
// that document.
struct MainPageTest : ::testing::Test
{
    void SetUp() override
    {
        // The catalogue goes into the profile before any page opens, because pages look up the
        // frame's part number there.
        sandbox.WriteProfile(kParts);
        frames_test::AddLevels(doc, 3);
        frame = doc.AddFrame();
    }
    // The page is marked as a new-frame page and the part number is set before Open, so Open lays
    // out parts for that part. splitIndex is the split combo index, giving splitIndex + 1 parts (4
    // gives five). Index 0 leaves the opening layout untouched.
    template <class Page> void OpenNew(Page& page, const std::string& part, int splitIndex = 0)
    {
        frame->m_partNumber = part;
        page.m_newFrame = 1;
        page.SetFrame(frame);
        page.Open();
        if (splitIndex) page.OnSplitCountChanged(splitIndex);
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
};

using Range = std::array<int, 4>; // input from, to, output from, to

// Copies the first parts' input and output bounds into plain arrays, so one EXPECT_EQ compares a
// whole layout.
std::vector<Range> LegacyRanges(const CNewFrame& page, int parts)
{
    std::vector<Range> ranges;
    for (int k = 0; k < parts; ++k) {
        const auto& p = page.m_parts[static_cast<size_t>(k)];
        ranges.push_back({p.inFrom, p.inTo, p.outFrom, p.outTo});
    }
    return ranges;
}

// Same as LegacyRanges, but reads the advanced page's inMin/inMax/outMin/outMax fields.
std::vector<Range> AdvancedRanges(const CAFramDlg& page, int parts)
{
    std::vector<Range> ranges;
    for (int k = 0; k < parts; ++k) {
        const auto& p = page.m_parts[static_cast<size_t>(k)];
        ranges.push_back({p.inMin, p.inMax, p.outMin, p.outMax});
    }
    return ranges;
}

TEST_F(MainPageTest, LegacyAutomaticLayoutsByTypeFamily)
{
    struct Case
    {
        const char* part;
        int splitIndex;
        std::vector<Range> expected;
    };
    // GEN-96 in five parts: 96/5 gives 19 inputs a part and 64/5 gives 12 outputs, so the last
    // part takes the remainder (77-96, 49-64). Type 15 banks repeat inputs 1-64 while outputs run
    // on to 128. BANK-4 keeps numbering to 32, past its 16 inputs.
    const Case cases[] = {
        {"GEN-96", 4, {{1, 19, 1, 12}, {20, 38, 13, 24}, {39, 57, 25, 36}, {58, 76, 37, 48}, {77, 96, 49, 64}}},
        {"BANK-15", 3, {{1, 32, 1, 32}, {33, 64, 33, 64}, {1, 32, 65, 96}, {33, 64, 97, 128}}},
        {"BANK-4", 3, {{1, 8, 1, 8}, {9, 16, 9, 16}, {17, 24, 17, 24}, {25, 32, 25, 32}}},
        {"BANK-15", 1, {{1, 64, 1, 64}, {1, 64, 65, 128}}},
    };
    for (const Case& c : cases) {
        CNewFrame page(&doc);
        OpenNew(page, c.part, c.splitIndex);
        EXPECT_EQ(LegacyRanges(page, c.splitIndex + 1), c.expected) << c.part << " " << c.splitIndex;
    }
}

TEST_F(MainPageTest, LegacyCommitFitsSecondBankToTheFrameAndSharesPartOnesLevel)
{
    CNewFrame page(&doc);
    OpenNew(page, "BANK-15", 3);
    page.OnLevelCountChanged(1); // parts 1 and 2 have levels of their own
    page.m_parts[0].level = 2;
    page.m_parts[1].level = 1;
    page.m_parts[2].level = 0;
    page.m_parts[0].letter = "Q";
    // ASSERT, not EXPECT, so that Commit never runs on a page that refused to leave.
    ASSERT_TRUE(page.OnKillActive());
    page.Commit();
    const auto& d = frame->m_divisions;
    EXPECT_EQ(frame->m_divisionCount, 4);
    // Parts 3 and 4 form the second bank, so their outputs are renumbered from 1 within the frame.
    EXPECT_EQ((std::array<int, 4>{d[2].m_firstOutput, d[2].m_lastOutput, d[3].m_firstOutput, d[3].m_lastOutput}),
              (std::array<int, 4>{1, 32, 1, 32}));
    EXPECT_EQ(d[2].m_firstDestination, 65); // the control numbering keeps the bank
    // Part 3 was given level 0, yet parts 3 and 4 take part 1's level 2, because only parts 1 and
    // 2 have levels of their own.
    EXPECT_EQ((std::array<int, 4>{d[0].m_level, d[1].m_level, d[2].m_level, d[3].m_level}),
              (std::array<int, 4>{2, 1, 2, 2}));
    // The letter string "Q" is stored as the division's single-character label; a part with no
    // letter stores 0.
    EXPECT_EQ(d[0].m_label, 'Q');
    EXPECT_EQ(d[1].m_label, 0);
    // Commit claims the page's device address 0 in the document.
    EXPECT_FALSE(doc.IsDeviceAddressFree(0));
}

TEST_F(MainPageTest, LegacyLevelCountFollowsThePartCount)
{
    // A stored frame, not a new one: three divisions, all on level 1, so Open must derive the
    // level count from them.
    frame->m_partNumber = "GEN-96";
    frame->m_divisionCount = 3;
    for (auto& d : frame->m_divisions)
        d.m_level = 1;
    CNewFrame page(&doc);
    page.SetFrame(frame);
    page.Open();
    EXPECT_EQ(page.m_levelCount, 0); // every part shares part 1's level
    EXPECT_TRUE(page.IsLevelListShown(0));
    EXPECT_FALSE(page.IsLevelListShown(1));
    // With three parts, the level-count list offers at most three entries.
    EXPECT_EQ(page.LevelCountEntries(), (std::vector<std::string>{"One level", "Two levels", "Three levels"}));

    page.OnSplitCountChanged(4);
    // Five parts with level index 4 gives every part its own level. Cutting back to two parts
    // clamps the index to 1 and shrinks the list to two entries.
    page.OnLevelCountChanged(4);
    EXPECT_EQ(page.m_levelCount, 4);
    page.OnSplitCountChanged(1);
    EXPECT_EQ(page.m_levelCount, 1);
    EXPECT_EQ(page.LevelCountEntries().size(), 2u);
}

TEST_F(MainPageTest, LegacyLeavingChecksLevelsAndRanges)
{
    CNewFrame page(&doc);
    OpenNew(page, "GEN-96", 2);
    daventor_test::ScriptedPrompter prompts;

    // A level of -1 means no level has been chosen for the part.
    page.m_parts[0].level = -1;
    prompts.Expect("Frame needs to be allocated a level\n that controls it");
    EXPECT_FALSE(page.OnKillActive());
    page.m_parts[0].level = 0;
    // Index 2 gives part 3 its own level, so part 3's level is now checked too, and the prompt
    // names its split number.
    page.OnLevelCountChanged(2);
    page.m_parts[2].level = -1;
    prompts.Expect("Frame split 3 needs to be allocated\n a level that controls it");
    EXPECT_FALSE(page.OnKillActive());
    page.m_parts[2].level = 1;
    // An output start of 0 is outside the valid numbering and is refused.
    page.m_parts[1].outFrom = 0;
    prompts.Expect("The input/output numbers for the frame were invalid,\nplease rectify");
    EXPECT_FALSE(page.OnKillActive());
    // 22 is part 2's automatic output start in a three-way split of 64 outputs (64/3 = 21 a part).
    page.m_parts[1].outFrom = 22;
    EXPECT_TRUE(page.OnKillActive());
    // Nothing reached the frame while the sheet is open.
    EXPECT_TRUE(frame->m_name.empty());
}

TEST_F(MainPageTest, TwoAddressChecksMoveTheRefusedAddressToAFreeOne)
{
    CNewFrame page(&doc);
    OpenNew(page, "TWIN");
    ASSERT_TRUE(page.IsSecondAddressShown());
    // A new page proposes the first two free addresses, 0 and 1.
    EXPECT_EQ(page.m_address, 0);
    EXPECT_EQ(page.m_secondAddress, 1);
    daventor_test::ScriptedPrompter prompts;

    // Equal addresses are refused, and the first address moves to a free one, 0.
    page.m_address = page.m_secondAddress = 5;
    prompts.Expect("Hemlin Address is same as second Hemlin Address\nPlease change to different values");
    EXPECT_FALSE(page.OnKillActive());
    EXPECT_EQ(page.m_address, 0);

    // Address 7 is claimed as if by another device, so the page must refuse it and look elsewhere.
    doc.ClaimDeviceAddress(7);
    page.m_secondAddress = 7;
    prompts.Expect("Hemlin Address 2 already in use please choose another");
    EXPECT_FALSE(page.OnKillActive());
    EXPECT_EQ(page.m_secondAddress, 1);
    // Looking for a free address beside another device's address leaves that device's claim alone.
    EXPECT_FALSE(doc.IsDeviceAddressFree(7));

    // The first address is refused for the same reason and moves back to 0. After both moves, the
    // next OnKillActive passes.
    page.m_address = 7;
    prompts.Expect("Hemlin Address already in use please choose another");
    EXPECT_FALSE(page.OnKillActive());
    EXPECT_EQ(page.m_address, 0);
    EXPECT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_EQ(frame->m_linkAddress, 0);
    EXPECT_EQ(frame->m_secondLinkAddress, 1);
    // Commit claims the second address as well as the first.
    EXPECT_FALSE(doc.IsDeviceAddressFree(1));
}

TEST_F(MainPageTest, ChangeFrameKeepsATypedNameAndLoadsTheNewType)
{
    CAFramDlg page(&doc);
    OpenNew(page, "GEN-96");
    EXPECT_EQ(page.m_name, "General");
    // The typed name must survive the type change, while the part number and type code follow the
    // chooser.
    page.OnNameChanged("Studio A");
    // The chooser callback sees the current part preselected, picks DA-44 and returns true as its
    // OK.
    page.m_runChooser = [](CFrameList& chooser) {
        EXPECT_EQ(chooser.m_selectedPartNumber, "GEN-96");
        chooser.m_selectedPartNumber = "DA-44";
        return true;
    };
    ASSERT_TRUE(page.OnChangeFrame());
    EXPECT_EQ(page.m_name, "Studio A");
    EXPECT_EQ(page.m_partNumber, "DA-44");
    EXPECT_EQ(page.m_typeCode, 44);
    // Type 44's option and level words.
    EXPECT_EQ(frame->m_frameSettings[2], 255);
    EXPECT_EQ(frame->m_frameSettings[4], 85);
    EXPECT_EQ(frame->m_frameSettings[11], 85);
}

TEST_F(MainPageTest, AdvancedAutomaticLayouts)
{
    CAFramDlg general(&doc);
    // Split index 2 gives three parts: 96/3 = 32 inputs each, and 64/3 = 21 outputs with the last
    // part taking 43-64. The fourth row stays zero.
    OpenNew(general, "GEN-96", 2);
    EXPECT_EQ(AdvancedRanges(general, 4),
              (std::vector<Range>{{1, 32, 1, 21}, {33, 64, 22, 42}, {65, 96, 43, 64}, {0, 0, 0, 0}}));
    for (int k = 0; k < 3; ++k) {
        // Each part's source numbering restarts at 1 within the part. Part 3's destinations end at
        // 22 (64 - 43 + 1).
        EXPECT_EQ(general.m_parts[static_cast<size_t>(k)].srcMin, 1);
        EXPECT_EQ(general.m_parts[static_cast<size_t>(k)].srcMax, 32);
    }
    EXPECT_EQ(general.m_parts[2].dstMax, 22);
    EXPECT_EQ(general.m_parts[7].inSize, 1);

    CAFramDlg banks(&doc);
    // DUAL-15 in five parts: the first 32 inputs split into three (10, 10, 12), the second 32 into
    // two of 16. Parts 3 and 4 have different kinds.
    OpenNew(banks, "DUAL-15", 4);
    EXPECT_EQ(
        AdvancedRanges(banks, 5),
        (std::vector<Range>{{1, 10, 1, 10}, {11, 20, 11, 20}, {21, 32, 21, 32}, {1, 16, 1, 16}, {17, 32, 17, 32}}));
    EXPECT_EQ(banks.m_parts[2].kind, 1);
    EXPECT_EQ(banks.m_parts[3].kind, 2);
    // Part 0 lists four kind names; an index past the table gives none.
    EXPECT_EQ(banks.KindNames(0), (std::vector<std::string>{"ALL", "AUDIO1", "AUDIO2", "X-OVER"}));
    EXPECT_TRUE(banks.KindNames(5).empty());

    // Without automatic settings the part count only shows or hides rows.
    banks.OnAutomaticChanged(0);
    banks.OnSplitCountChanged(1);
    // With automatic settings off, part 2 keeps its 11-20 range and only part 3's row is hidden.
    EXPECT_EQ(banks.m_parts[1].inMax, 20);
    EXPECT_FALSE(banks.IsPartShown(2));
}

TEST_F(MainPageTest, AdvancedFocusRulesClampRanges)
{
    CAFramDlg page(&doc);
    frame->m_partNumber = "GEN-96";
    page.m_newFrame = 1;
    page.SetFrame(frame);
    page.Open();
    // With 64 inputs, start 60 and size 16 would end at 75, so focus loss pulls the start back to
    // 49 to end at 64. The source end follows the size.
    page.m_inputs = 64;
    auto& p = page.m_parts[0];
    p.inMin = 60;
    p.inSize = 16;
    page.OnInputKillFocus(0);
    EXPECT_EQ(p.inMin, 49);
    EXPECT_EQ(p.inMax, 64);
    EXPECT_EQ(p.srcMax, 16);

    p.downstream = 1;
    p.inMin = 3;
    p.upIn = 4;
    p.upOut = 8;
    page.OnInputKillFocus(0);
    EXPECT_EQ(p.inMax, 34); // 16 / 4 * 8 + 3 - 1

    // Output start 70 is beyond the 64 outputs, so it resets to 1 and the range becomes 1-10.
    // upOut takes the output size.
    p.outMin = 70;
    p.outSize = 10;
    page.OnOutputKillFocus(0);
    EXPECT_EQ(p.outMin, 1);
    EXPECT_EQ(p.outMax, 10);
    EXPECT_EQ(p.upOut, 10);
}

TEST_F(MainPageTest, AdvancedCascadeAndDownstream)
{
    CAFramDlg page(&doc);
    OpenNew(page, "GEN-96", 1);
    page.m_cascade = 1;
    page.OnCascadeFrame();
    auto& p = page.m_parts[1];
    p.downstream = 1;
    // 200 inputs over 8 outputs proposes 25 upstream inputs and 8 upstream outputs.
    p.inSize = 200;
    p.outSize = 0;
    page.OnDownstream(1); // a zero divisor proposes nothing
    EXPECT_EQ(p.upIn, 0);
    p.outSize = 8;
    page.OnDownstream(1);
    EXPECT_EQ(p.upIn, 25);
    EXPECT_EQ(p.upOut, 8);
    EXPECT_TRUE(page.IsUpstreamShown(1));

    page.m_cascade = 0;
    page.OnCascadeFrame();
    EXPECT_EQ(p.downstream, 0);
    EXPECT_EQ(p.upIn, 25); // the sizes stay
    page.m_parts[1].level = 1;
    page.m_parts[1].inMax = 96;
    ASSERT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_EQ(frame->m_divisions[1].m_upstreamInputs, 25);

    // A second page opened on the committed frame reads cascade and downstream back from the
    // stored upstream sizes.
    CAFramDlg again(&doc);
    again.SetFrame(frame);
    again.Open();
    EXPECT_EQ(again.m_cascade, 1);
    EXPECT_EQ(again.m_parts[1].downstream, 1);
}

TEST_F(MainPageTest, AdvancedLeavingWritesIdentityAndEveryUsedPartNeedsALevel)
{
    CAFramDlg page(&doc);
    OpenNew(page, "GEN-96", 2);
    page.m_parts[2].level = -1;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Frame split 3 needs to be allocated\n a level that controls it");
    EXPECT_FALSE(page.OnKillActive());
    page.m_parts[2].level = 2;
    page.m_name = "Edited";
    // Unlike the legacy page, the advanced page writes name, type and input count to the frame as
    // soon as it is left.
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(frame->m_name, "Edited");
    EXPECT_EQ(frame->m_typeCode, 10);
    EXPECT_EQ(frame->m_inputCount, 96);
    EXPECT_EQ(frame->m_linkAddress, -1); // the address waits for the commit
}

} // namespace

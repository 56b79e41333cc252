/*
 * Tests router frame pages over a document with three levels and one frame whose part number is
 * looked up in a catalogue written to the sandbox profile. A page gets a frame with SetFrame,
 * fills its fields with Open from the catalogue or the frame, and reshapes split rows through
 * OnSplitCountChanged and the input and output adjusters. OnKillActive validates levels, ranges
 * and address, and Commit writes splits into the frame and claims the address. A page that was
 * never opened writes nothing on Commit.
 */
#include "frames/RouterPages.h"
#include "support/ScriptedPrompter.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

struct RouterPageTest : ::testing::Test
{
    void SetUp() override
    {
        // The catalogue must be in the profile before a page opens, because Open reads the part
        // number's name, description and type from it.
        sandbox.WriteProfile(frames_test::kCatalogue);
        frames_test::AddLevels(doc, 3);
        frame = doc.AddFrame();
        frame->m_partNumber = "HR-SV-64";
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
};

TEST_F(RouterPageTest, NewPhysicalRouterOpensWithOneWholeSplitFromTheCatalogue)
{
    // A new frame takes its name, description and type code from the catalogue, and one split
    // covering all 64 inputs and 32 outputs.
    CHelmorPhysicalRouter page(&doc);
    page.m_newFrame = 1;
    page.SetFrame(frame);
    page.Open();
    EXPECT_EQ(page.m_name, "Router");
    EXPECT_EQ(page.m_description, "Physical 64x32");
    EXPECT_EQ(page.m_typeCode, 59);
    EXPECT_EQ(page.m_address, 0); // first free
    EXPECT_EQ(page.m_splitIndex, 0);
    const RouterSplitRow& row = page.m_rows[0];
    EXPECT_EQ((std::vector<int>{row.inStart, row.inEnd, row.outStart, row.outEnd, row.srcStart, row.srcEnd,
                                row.dstStart, row.dstEnd, row.inSize, row.outSize}),
              (std::vector<int>{1, 64, 1, 32, 1, 64, 1, 32, 64, 32}));
    EXPECT_EQ(page.ControlLevelNames(), (std::vector<std::string>{"L1", "L2", "L3"}));
    EXPECT_EQ(page.FrameLevelNames(), (std::vector<std::string>{"Level V", "Level A", "Level B", "Level C", "Level D",
                                                                "Level E", "Level F", "Level G"}));
    EXPECT_TRUE(page.IsRowShown(0));
    EXPECT_FALSE(page.IsRowShown(1));
}

TEST_F(RouterPageTest, AutomaticDivisionIntoThreeParts)
{
    CHelmorPhysicalRouter page(&doc);
    page.m_newFrame = 1;
    page.SetFrame(frame);
    page.Open();
    // An index of 2 gives three splits: 64 inputs split as 21, 21, 22 and 32 outputs as 10, 10,
    // 12, the last row taking the remainder.
    page.OnSplitCountChanged(2);
    const int expected[3][6] = {{1, 21, 1, 10, 21, 10}, {22, 42, 11, 20, 21, 10}, {43, 64, 21, 32, 22, 12}};
    for (int k = 0; k < 3; ++k) {
        const RouterSplitRow& r = page.m_rows[static_cast<size_t>(k)];
        EXPECT_EQ((std::vector<int>{r.inStart, r.inEnd, r.outStart, r.outEnd, r.inSize, r.outSize}),
                  std::vector<int>(expected[k], expected[k] + 6))
            << "row " << k;
        EXPECT_EQ(r.srcStart, 1);
        EXPECT_EQ(r.srcEnd, r.inSize);
        EXPECT_EQ(r.dstStart, 1);
        EXPECT_EQ(r.dstEnd, r.outSize);
    }
    // Rows past the split count are left at their blank values, start 0 and size 1.
    EXPECT_EQ(page.m_rows[3].inStart, 0);
    EXPECT_EQ(page.m_rows[3].inSize, 1);
    EXPECT_TRUE(page.IsRowShown(2));
    EXPECT_FALSE(page.IsRowShown(3));

    // Without automatic settings a change of the split count only shows rows.
    page.m_automatic = 0;
    page.OnSplitCountChanged(3);
    EXPECT_EQ(page.m_rows[3].inStart, 0);
    EXPECT_EQ(page.m_rows[0].inEnd, 21);
}

TEST_F(RouterPageTest, InputAndOutputClamps)
{
    CHelmorPhysicalRouter page(&doc);
    page.m_newFrame = 1;
    page.SetFrame(frame);
    page.Open();
    struct Case
    {
        int start, size, srcStart;
        int wantStart, wantSize, wantEnd, wantSrcStart, wantSrcEnd;
    };
    // Each case sets start, size and first source, then checks the adjusted input range and source
    // range.
    const Case cases[] = {
        {10, 100, 1, 1, 64, 64, 1, 64}, // too large: the whole frame
        {0, 5, 1, 1, 5, 5, 1, 5},       // start below 1
        {60, 10, 3, 55, 10, 64, 3, 12}, // runs past the end: moved back
        {70, 0, 0, 1, 1, 1, 1, 1},      // start past the frame, empty size, source below 1
    };
    for (const Case& c : cases) {
        RouterSplitRow& r = page.m_rows[0];
        r.inStart = c.start;
        r.inSize = c.size;
        r.srcStart = c.srcStart;
        page.AdjustInputSide(0);
        EXPECT_EQ((std::vector<int>{r.inStart, r.inSize, r.inEnd, r.srcStart, r.srcEnd}),
                  (std::vector<int>{c.wantStart, c.wantSize, c.wantEnd, c.wantSrcStart, c.wantSrcEnd}))
            << c.start << "/" << c.size;
    }
    RouterSplitRow& r = page.m_rows[1];
    r.outStart = 30;
    r.outSize = 8;
    r.dstStart = 5;
    page.AdjustOutputSide(1);
    // Outputs 30 to 37 pass 32, so they move back to 25 to 32, and destinations follow the size, 5
    // to 12.
    EXPECT_EQ((std::vector<int>{r.outStart, r.outEnd, r.dstStart, r.dstEnd}), (std::vector<int>{25, 32, 5, 12}));
}

TEST_F(RouterPageTest, LeavingWarnsForMissingLevelsBadRangesAndTakenAddress)
{
    CHelmorPhysicalRouter page(&doc);
    page.m_newFrame = 1;
    page.SetFrame(frame);
    page.Open();
    page.OnSplitCountChanged(3);
    // Checks run in order: a later split without a level, then the first split, then the ranges,
    // then the address.
    page.m_rows[2].controlLevel = -1;
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Frame split 3 needs to be allocated\n a level that controls it");
    EXPECT_FALSE(page.OnKillActive());
    page.m_rows[2].controlLevel = 1;
    page.m_rows[0].controlLevel = -1;
    prompts.Expect("Frame needs to be allocated a level\n that controls it");
    EXPECT_FALSE(page.OnKillActive());
    page.m_rows[0].controlLevel = 0;
    page.m_rows[1].outStart = 0;
    prompts.Expect("The input/output numbers for the frame were invalid,\nplease rectify");
    EXPECT_FALSE(page.OnKillActive());
    page.m_rows[1].outStart = 9;

    doc.ClaimDeviceAddress(0);
    doc.ClaimDeviceAddress(1);
    prompts.Expect("Hemlin Address already in use please choose another");
    // A taken address is refused but moves m_address to the next free one, 2, so the following
    // call passes.
    EXPECT_FALSE(page.OnKillActive());
    EXPECT_EQ(page.m_address, 2);
    EXPECT_TRUE(page.OnKillActive());
    EXPECT_EQ(frame->m_name, "Router");
    EXPECT_EQ(frame->m_inputCount, 64);
}

TEST_F(RouterPageTest, SaveWritesSplitsClaimsAddressAndStoresLevelPositions)
{
    // Levels 1 and 3 in use: the second list entry is stored as position 1.
    doc.GetLevel(1)->m_enabled = 0;
    CHelmorPhysicalRouter page(&doc);
    page.m_newFrame = 1;
    page.SetFrame(frame);
    page.Open();
    EXPECT_EQ(page.ControlLevelNames(), (std::vector<std::string>{"L1", "L3"}));
    page.OnSplitCountChanged(1);
    // Row 1 uses list entry 1, which with level 2 disabled is "L3".
    page.m_rows[1].controlLevel = 1;
    page.m_rows[1].name = "B";
    page.m_rows[1].frameLevel = 2;
    page.m_address = 0x12;
    ASSERT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_FALSE(doc.IsDeviceAddressFree(0x12));
    EXPECT_EQ(frame->m_linkAddress, 0x12);
    EXPECT_EQ(frame->m_secondLinkAddress, -1);
    EXPECT_EQ(frame->m_divisionCount, 2);
    const FrameDivision& d = frame->m_divisions[1];
    // Split 1 covers the upper halves, 33 to 64 and 17 to 32; its one-letter name is stored as the
    // character 'B'.
    EXPECT_EQ((std::vector<int>{d.m_firstInput, d.m_lastInput, d.m_firstOutput, d.m_lastOutput, d.m_level, d.m_label,
                                d.m_kind}),
              (std::vector<int>{33, 64, 17, 32, 1, 'B', 2}));

    // Reading the frame back gives the same rows.
    CHelmorPhysicalRouter again(&doc);
    again.SetFrame(frame);
    again.Open();
    EXPECT_EQ(again.m_splitIndex, 1);
    EXPECT_EQ(again.m_rows[1].name, "B");
    EXPECT_EQ(again.m_rows[1].inSize, 32);
    EXPECT_EQ(again.m_name, "Router");
}

TEST_F(RouterPageTest, PageNeverShownWritesNothing)
{
    // Commit on a page never opened leaves the frame unchanged and claims no address.
    CDaxHarrowRouter page(&doc);
    page.m_newFrame = 1;
    page.SetFrame(frame);
    const CFrame before = [&] {
        CFrame copy;
        copy.CopyFrom(*frame);
        return copy;
    }();
    page.Commit();
    EXPECT_EQ(frame->m_name, before.m_name);
    EXPECT_EQ(frame->m_divisions, before.m_divisions);
    EXPECT_TRUE(doc.IsDeviceAddressFree(0));
    EXPECT_EQ(page.GetLevelName(3), "Video4");
    EXPECT_EQ(page.GetLevelName(4), "");
}

TEST_F(RouterPageTest, CatalogueLevelNamesForTheBasePage)
{
    // Without a frame, level names come from the catalogue: entries 0 to 15 are named, and 16
    // gives an empty string.
    CLudrinRouter page(&doc);
    EXPECT_EQ(page.GetLevelName(0), "V (Lvl-1)");
    EXPECT_EQ(page.GetLevelName(15), "O (Lvl-16)");
    EXPECT_EQ(page.GetLevelName(16), "");
    EXPECT_EQ(page.GetLevelCount(), 1); // no "Levels" key
}

TEST_F(RouterPageTest, IdentityPageKeepsSplitsAndClaimsAddress)
{
    frame->m_typeCode = 57;
    frame->m_name = "Old";
    frame->m_linkAddress = 5;
    frame->m_divisionCount = 3;
    CHelmorRouter page(&doc);
    page.SetFrame(frame);
    page.Open();
    EXPECT_EQ(page.m_address, 5);
    EXPECT_EQ(page.m_name, "Old");
    // A name change is cut to 16 characters before it is stored.
    page.OnNameChanged("A name longer than sixteen");
    EXPECT_EQ(page.m_name, "A name longer th");
    ASSERT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_EQ(frame->m_name, "A name longer th");
    // The identity page keeps the frame's three splits and claims its address 5.
    EXPECT_EQ(frame->m_divisionCount, 3);
    EXPECT_FALSE(doc.IsDeviceAddressFree(5));
}

} // namespace

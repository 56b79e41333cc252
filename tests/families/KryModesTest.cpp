/*
 * Table-driven tests of router modes 0 to 27. For each mode the shared map from GetKryMapForMode
 * is built, and its frame count, frame 0's source range, the card counts in the last frame, the
 * partner count and the six destination block states are compared with a row. Further tests cover
 * unknown modes falling back to mode 5, frame counts asked through CFrame, four-frame numbering,
 * partner pairs, mode 22's DD inputs, and mode 15's DD card check and per-frame build. Maps are
 * shared per mode, so every test builds before it reads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "families/KryModes.h"
#include "support/ScriptedPrompter.h"

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace {

struct ModeRow
{
    int mode;
    int frames;
    int lastSource; // of frame 0's source range
    // outIn and outOut are slot 0 of the last frame, an output card; inIn and inOut are slot 8 of
    // the same frame.
    int outIn, outOut;
    int inIn, inOut;
    int partnerCount;
    // The state of destination blocks 0 to 5, in order.
    std::array<int, 6> states;
};

// clang-format off
const ModeRow kRows[] = {
    {0, 1, 575, 36, 18, 18, 54, 288, {0, 0, 5, 5, 5, 5}},   {1, 1, 575, 36, 18, 18, 54, 0, {0, 0, 5, 5, 5, 5}},
    {2, 1, 575, 36, 18, 18, 54, 0, {0, 0, 5, 5, 3, 3}},     {3, 1, 575, 36, 18, 18, 54, 288, {0, 0, 5, 5, 3, 3}},
    {4, 1, 287, 18, 18, 18, 54, 0, {0, 3, 5, 3, 3, 5}},     {5, 2, 1151, 72, 36, 18, 54, 0, {0, 0, 0, 0, 2, 2}},
    {6, 1, 287, 36, 18, 18, 54, 0, {0, 3, 5, 3, 3, 5}},     {7, 1, 287, 18, 18, 18, 54, 0, {0, 3, 5, 3, 5, 5}},
    {8, 1, 287, 36, 18, 18, 54, 0, {0, 3, 5, 3, 5, 5}},     {9, 1, 287, 36, 18, 18, 54, 0, {0, 3, 5, 5, 5, 5}},
    {10, 1, 575, 36, 18, 18, 54, 288, {0, 0, 5, 5, 3, 5}},  {11, 1, 575, 36, 18, 18, 54, 0, {0, 0, 5, 5, 3, 5}},
    {12, 1, 287, 36, 18, 18, 54, 0, {0, 3, 5, 5, 5, 5}},    {13, 1, 575, 72, 36, 18, 54, 0, {0, 5, 1, 5, 5, 5}},
    {14, 1, 575, 36, 18, 18, 54, 288, {0, 0, 5, 5, 3, 5}},  {15, 1, 575, 36, 18, 18, 54, 1152, {0, 0, 1, 1, 5, 5}},
    {16, 2, 1151, 72, 36, 18, 54, 288, {0, 0, 0, 0, 1, 2}}, {17, 2, 1151, 72, 36, 18, 54, 288, {0, 0, 0, 0, 1, 1}},
    {18, 1, 575, 18, 18, 18, 54, 0, {0, 0, 5, 5, 5, 5}},    {19, 4, 1151, 72, 36, 18, 54, 0, {0, 0, 0, 0, 2, 2}},
    {20, 1, 575, 72, 36, 18, 54, 576, {0, 0, 1, 1, 5, 5}},  {21, 1, 575, 36, 36, 18, 54, 576, {0, 0, 1, 1, 3, 5}},
    {22, 1, 1151, 54, 18, 36, 54, 0, {0, 0, 5, 5, 5, 5}},   {23, 1, 287, 36, 18, 18, 54, 0, {0, 3, 3, 3, 5, 5}},
    {24, 1, 575, 36, 36, 18, 54, 288, {0, 0, 1, 1, 3, 3}},  {25, 1, 575, 36, 36, 18, 54, 288, {0, 0, 1, 1, 3, 3}},
    {26, 1, 287, 36, 36, 18, 54, 0, {0, 1, 3, 3, 3, 5}},    {27, 1, 575, 36, 18, 18, 54, 0, {0, 5, 5, 5, 3, 3}},
};
// clang-format on

TEST(KryModes, EachModeBuildsItsFramesCardsAndBlocks)
{
    for (const ModeRow& row : kRows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        CKryMap& map = GetKryMapForMode(row.mode);
        map.Build();
        EXPECT_EQ(map.GetFrameCount(), row.frames);
        EXPECT_EQ(GetKryModeFrameCount(row.mode), row.frames);
        EXPECT_EQ(map.GetSourceRange(0), (KryPathPair{0, static_cast<KryPath>(row.lastSource)}));
        // One past the last frame: an empty pair when there are fewer than 4 frames. With 4
        // frames, index 4 is out of range and reads back frame 0's range.
        EXPECT_EQ(map.GetSourceRange(row.frames), (row.frames < 4 ? KryPathPair{} : map.GetSourceRange(0)));
        const KryCardRecord* out = map.GetCardRecord(row.frames - 1, 0);
        EXPECT_EQ(out->GetKind(), KryCardOutput);
        EXPECT_EQ(out->GetInputCount(), row.outIn);
        EXPECT_EQ(out->GetOutputCount(), row.outOut);
        const KryCardRecord* in = map.GetCardRecord(row.frames - 1, 8);
        EXPECT_EQ(in->GetInputCount(), row.inIn);
        EXPECT_EQ(in->GetOutputCount(), row.inOut);
        if (row.frames < 4) {
            // The first slot past the last frame holds no card.
            EXPECT_EQ(map.GetCardRecord(row.frames, 0)->GetKind(), KryCardNone);
        }
        EXPECT_EQ(map.GetPartnerCount(), row.partnerCount);
        for (int b = 0; b < 6; ++b)
            EXPECT_EQ(map.GetDestBlockSetup(b).state, row.states[static_cast<size_t>(b)]) << "block " << b;
        // Only mode 15 offers the DD card option.
        EXPECT_EQ(map.HasDdCardOption(), row.mode == 15);
    }
}

TEST(KryModes, UnknownModesUseModeFive)
{
    // 28 is the first number past the last mode in the table, and -1 and 30 lie outside it as
    // well; all three give the very same object as mode 5.
    for (int mode : {30, -1, 28}) {
        EXPECT_EQ(&GetKryMapForMode(mode), &GetKryMapForMode(5));
        // flag starts at 7 so the check proves the call writes it.
        int count = 0, flag = 7;
        GetKryMapForModeFrameCount(mode, count, flag);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(flag, 0);
    }
}

TEST(KryModes, FrameRecordsAskTheModesForTheirFrameCount)
{
    auto frame = std::make_unique<CFrame>();
    EXPECT_EQ(frame->GetMapModeFrameCount(19), 4);
    EXPECT_EQ(frame->GetMapModeFrameCount(0), 1);
    // An unknown mode gives 2, mode 5's frame count.
    EXPECT_EQ(frame->GetMapModeFrameCount(99), 2);
}

TEST(KryModes, FourFrameModeNumbersSourcesToTheEnd)
{
    CKryMap& map = GetKryMapForMode(19);
    map.Build();
    EXPECT_EQ(map.GetSourceRange(3), (KryPathPair{1152, 2303}));
    // 576 × 3 + 18 × 31 + 17 = 2303, the last source of frame 3's range.
    EXPECT_EQ(map.GetCardRecord(3, 55)->GetInput(17), 576 * 3 + 18 * 31 + 17);
    // Block 2 uses frames 1 and 3.
    EXPECT_EQ(map.GetDestBlockSetup(2).frame, 1);
    EXPECT_EQ(map.GetDestBlockSetup(2).secondFrame, 3);
}

TEST(KryModes, SharedBlockPairs)
{
    CKryMap& m0 = GetKryMapForMode(0);
    m0.Build();
    // Mode 0 pairs destinations 288 apart, in both directions; 600 lies outside the paired range.
    EXPECT_EQ(m0.GetPartnerPath(5), 293);
    EXPECT_EQ(m0.GetPartnerPath(293), 5);
    EXPECT_EQ(m0.GetPartnerPath(600), kKryUnset);

    CKryMap& m20 = GetKryMapForMode(20);
    m20.Build();
    // Mode 20 pairs destinations 576 apart instead.
    EXPECT_EQ(m20.GetPartnerPath(5), 581);
    EXPECT_EQ(m20.GetPartnerPath(288), 864);

    // Mode 26 loads a shared pair but its partner rule writes none.
    CKryMap& m26 = GetKryMapForMode(26);
    m26.Build();
    EXPECT_EQ(m26.GetPartnerCount(), 0);
    // ASSERT stops at the first mismatch instead of reporting up to 1728 failures.
    for (int d = 0; d < 1728; ++d)
        ASSERT_EQ(m26.GetPartnerPath(d), kKryUnset) << d;

    // Base rule: frame 0's normal output paired with its DD output.
    CKryMap& m24 = GetKryMapForMode(24);
    m24.Build();
    EXPECT_EQ(m24.GetDestPathNumber(0, 1, 18), 576 + 18);
    EXPECT_EQ(m24.GetPartnerPath(18), 594);
    // The base pair is symmetric.
    EXPECT_EQ(m24.GetPartnerPath(594), 18);
}

TEST(KryModes, ModeTwentyTwoAddsDdInputs)
{
    CKryMap& map = GetKryMapForMode(22);
    map.Build();
    const KryCardRecord* in = map.GetCardRecord(0, 8); // input card 0
    EXPECT_EQ(in->GetInputCount(), 36);
    EXPECT_EQ(in->GetInput(18), 576);
    // Card 16's DD input 18 is 288 above input card 0's 576.
    EXPECT_EQ(map.GetSourcePathNumber(0, 16, 18), 864);
}

class DdModeTest : public ::testing::Test
{
protected:
    // A selector of 1 in m_third marks a card as DD.
    void SetDd(int card) { m_frame->m_krySlots[0][static_cast<size_t>(card)].m_third = 1; }
    // Held by pointer so a test can drop the frame and show that a later build does not read it.
    std::unique_ptr<CFrame> m_frame = std::make_unique<CFrame>();
    // Mode 15 is the only mode with the DD option, and it checks placement.
    CKryMap& m_map = GetKryMapForMode(15);
};

TEST_F(DdModeTest, DdCardsInBothTopAndBottomSlotsAreRefused)
{
    SetDd(3);
    // Slot 19 is the bottom card of card 3, since slot 20 is the bottom card of card 4.
    SetDd(19);
    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("It is not valid to have DD cards in both top and bottom slots for this system configuration");
    // The prompt is shown and the check fails.
    EXPECT_FALSE(m_map.ValidateDdCards(m_frame->m_krySlots));
    // Another mode accepts any placement.
    EXPECT_TRUE(GetKryMapForMode(0).ValidateDdCards(m_frame->m_krySlots));
}

TEST_F(DdModeTest, DdCardTakesDoubleOutputsAndPartnersItsBottomCard)
{
    SetDd(3);
    m_frame->m_krySlots[0][20].m_third = 2; // a selector other than 1 on the bottom card of card 4
    // The bottom card's selector is 2, not 1, so this placement passes.
    EXPECT_TRUE(m_map.ValidateDdCards(m_frame->m_krySlots));
    m_map.BuildForFrame(*m_frame);
    const KryCardRecord* dd = m_map.GetCardRecord(0, 3);
    EXPECT_EQ(dd->GetOutputCount(), 36);
    // Card 3's first output is 3 × 18 = 54; its DD output 18 is 576 above that.
    EXPECT_EQ(dd->GetOutput(18), 54 + 576);
    EXPECT_EQ(dd->GetDdState(), 1);
    // The neighbouring card keeps its plain 18 outputs.
    EXPECT_EQ(m_map.GetCardRecord(0, 4)->GetOutputCount(), 18);
    // x is card 3's first output, xd is its DD output, and y = 342 is the first output of the
    // bottom card in slot 19.
    const int x = 54, xd = 54 + 576, y = 18 * 19;
    EXPECT_EQ(m_map.GetPartnerPath(x), xd);
    EXPECT_EQ(m_map.GetPartnerPath(xd), y);
    // The links are not symmetric: x points to xd, but xd points to y, and y points back to xd.
    EXPECT_EQ(m_map.GetPartnerPath(y), xd);
    // Plain pair for cards without DD.
    EXPECT_EQ(m_map.GetPartnerPath(0), 288);
    EXPECT_EQ(m_map.GetPartnerPath(288), 0);

    // A later build without a frame record does not read the old one.
    m_frame.reset();
    m_map.Build();
    // The rebuilt card is back to 18 outputs.
    EXPECT_EQ(m_map.GetCardRecord(0, 3)->GetOutputCount(), 18);
}

} // namespace

// The panel and frame type groups: each predicate holds exactly its codes, checked over every code and its
// neighbours so that a range that slips by one (27 among the E-series, 37 among the panels) shows.

#include "model/FrameTypes.h"
#include "model/PanelTypes.h"

#include <gtest/gtest.h>

#include <set>

using namespace model;

namespace {

// Each entry pairs a predicate with the exact set of codes it must accept; name labels the failure
// message so a mismatch names both the predicate and the code.
struct Group
{
    const char* name;
    // A plain function pointer, so the model's free predicates can be listed directly in the
    // initialiser lists below.
    bool (*holds)(int);
    std::set<int> codes;
};

// Sweeps from -1 to last + 1, so both out-of-range neighbours are tried. Every code must give the
// same answer as set membership: a code the predicate accepts that is missing from the set fails,
// and so does the reverse.
void ExpectGroups(const std::vector<Group>& groups, int last)
{
    for (const Group& g : groups)
        for (int code = -1; code <= last + 1; ++code)
            EXPECT_EQ(g.holds(code), g.codes.count(code) == 1) << g.name << " " << code;
}

TEST(TypeCodes, PanelGroups)
{
    std::set<int> classic;
    // 27 is classic even though it sits inside the E-series block. So IsInESeriesBlock covers 24
    // to 36 while IsESeries leaves 27 out.
    for (int c = 1; c <= 23; ++c)
        classic.insert(c);
    classic.insert(27);
    ExpectGroups(
        {{"IsClassic", panel_type::IsClassic, classic},
         {"IsClassicLcd", panel_type::IsClassicLcd, {14, 17, 18, 19}},
         {"IsLcdE", panel_type::IsLcdE, {24, 25, 26, 35}},
         {"IsKeyE", panel_type::IsKeyE, {28, 29, 30, 31, 32, 33, 34, 36}},
         {"IsESeries", panel_type::IsESeries, {24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
         {"IsInESeriesBlock", panel_type::IsInESeriesBlock, {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
         {"IsBrenikFamilyE", panel_type::IsBrenikFamilyE, {29, 30, 31}},
         {"HasSleepWord", panel_type::HasSleepWord, {3, 5, 6, 8, 16}}},
        panel_type::kCount);
}

TEST(TypeCodes, FrameGroups)
{
    std::set<int> valid;
    // Every code from 1 to 60 is valid; 0, -1 and anything past 60 up to kLast + 1 must be
    // rejected.
    for (int c = 1; c <= 60; ++c)
        valid.insert(c);
    ExpectGroups({{"IsValid", frame_type::IsValid, valid},
                  {"IsLocalPanelFrame", frame_type::IsLocalPanelFrame, {51, 52, 53, 54}},
                  {"KeepsPlainByteLabels", frame_type::KeepsPlainByteLabels, {2, 8, 19, 20, 51, 52, 53, 54}},
                  {"IsVeltoFamily", frame_type::IsVeltoFamily, {46, 47}},
                  {"IsTallyRouter", frame_type::IsTallyRouter, {10, 33}},
                  {"HasPortTypes", frame_type::HasPortTypes, {34, 36}},
                  {"IsAdvancedDa", frame_type::IsAdvancedDa, {44, 45}},
                  {"IsVideoAudioBanks", frame_type::IsVideoAudioBanks, {16, 31}},
                  {"IsAudioHalved", frame_type::IsAudioHalved, {23, 27}},
                  {"HasAudioBankLevels", frame_type::HasAudioBankLevels, {4, 13, 15, 19, 20, 23, 27, 53, 54}},
                  {"HasCrossoverLevel", frame_type::HasCrossoverLevel, {15, 20, 23, 27, 53}},
                  {"HasSecondControlLevel", frame_type::HasSecondControlLevel, {20, 23, 27, 53}},
                  {"IsOffsetTwoBank", frame_type::IsOffsetTwoBank, {4, 15, 20, 53}},
                  {"IsSameNumberTwoBank", frame_type::IsSameNumberTwoBank, {4, 15, 20, 23, 27, 42, 44, 45, 53}},
                  {"IsPanelFileInterface", frame_type::IsPanelFileInterface, {5, 10, 18, 33}}},
                 frame_type::kLast);
}

TEST(TypeCodes, DrevisMcsPanelNeedsBothCodes)
{
    // The frame code 35 alone is not enough: the second argument must also be 1, and code 30 with
    // 1 fails too.
    EXPECT_TRUE(frame_type::IsDrevisMcsPanel(35, 1));
    EXPECT_FALSE(frame_type::IsDrevisMcsPanel(35, 0));
    EXPECT_FALSE(frame_type::IsDrevisMcsPanel(30, 1));
}

} // namespace

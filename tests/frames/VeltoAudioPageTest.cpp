/*
 * Tests the Velto audio page, CVelDADialog, on a frame of type code 47 whose audio settings live
 * in the frame's own m_audioExceptions list, along with the free gain helpers. That list holds
 * "Defaults" entries, one per type, and exception entries that carry input or output ranges. Each
 * test opens the page with SetFrame then Open, edits its fields or calls its handlers, and checks
 * the list only after Commit. Handlers that refuse input show a message, which ScriptedPrompter
 * checks.
 */
#include "frames/VeltoAudioPage.h"
#include "model/Frame.h"
#include "support/ScriptedPrompter.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

struct VeltoAudioTest : ::testing::Test
{
    void SetUp() override
    {
        frame = doc.AddFrame();
        frame->m_typeCode = 47;
    }
    void Open()
    {
        page.SetFrame(frame);
        page.Open();
    }
    // An exception entry of a type with one input range.
    static CAddaConfig Exception(int type, int value, int first, int last)
    {
        CAddaConfig e;
        e.m_type = type;
        e.m_value = value;
        e.m_inputRanges.push_back(CRange{first, last, {}});
        return e;
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
    CVelDADialog page{&doc};
};

TEST(VeltoGainTest, DecibelsToCodes)
{
    // The expected codes match 1024 × 10^(dB/20) rounded to nearest. For example, −6 dB gives 1024
    // × 0.501 ≈ 513.2, so 513, while −42.72 and −42.7 give about 7.49 and 7.50, either side of the
    // rounding point.
    const std::pair<double, int> cases[] = {{-6, 513}, {-20, 102}, {-42.72, 7},   {-42.7, 8}, {-50, 3},
                                            {-100, 0}, {0, 1024},  {12.04, 4095}, {-60, 1},   {-44, 6}};
    for (const auto& [db, code] : cases)
        EXPECT_EQ(GainCodeOf(db), code) << db;
    // Text with a unit, empty text and 12.05 are all refused against the range of +12.04 to −120
    // dB, and a leading plus sign is read as positive.
    EXPECT_FALSE(IsGainInRange(ReadGainText("12dB")));
    EXPECT_FALSE(IsGainInRange(ReadGainText("")));
    EXPECT_FALSE(IsGainInRange(ReadGainText("12.05")));
    EXPECT_TRUE(IsGainInRange(ReadGainText("-120")));
    EXPECT_DOUBLE_EQ(ReadGainText("+3.5"), 3.5);
}

TEST_F(VeltoAudioTest, NewFramesShortListIsReplacedByTheDefaults)
{
    // Ten entries fall short of the 23 defaults, so a new frame's list is replaced on Open. Types
    // 12 and 13 get 350, gain types get 1024 with text "0.0", and advanced stays off.
    frame->m_audioExceptions.resize(10);
    page.m_newFrame = 1;
    Open();
    const auto& list = frame->m_audioExceptions;
    ASSERT_EQ(list.size(), 23u);
    for (int t = 0; t < 23; ++t) {
        const CAddaConfig& e = list[static_cast<size_t>(t)];
        EXPECT_EQ(e.m_type, t);
        EXPECT_EQ(e.m_name, "Defaults");
        const int expected = t == 6                       ? 1
                             : t == 9                     ? 10
                             : t == 12 || t == 13         ? 350
                             : CAddaConfig::IsGainType(t) ? 1024
                                                          : 0;
        EXPECT_EQ(e.m_value, expected) << t;
        if (CAddaConfig::IsGainType(t)) {
            EXPECT_EQ(e.m_levelText, "0.0");
        }
    }
    EXPECT_EQ(page.m_advanced, 0);
}

TEST_F(VeltoAudioTest, ExistingFramesShortListIsShownAndKeptUntilChanged)
{
    CAddaConfig mute;
    mute.m_type = 6;
    mute.m_name = "Defaults";
    // The stored mute default has value 0, so auto mute opens off. Type 9 has no stored default,
    // so the page shows its own 10, and the one exception makes one line.
    frame->m_audioExceptions = {mute, Exception(23, 1, 1, 4)};
    const std::vector<CAddaConfig> stored = frame->m_audioExceptions;
    Open();
    EXPECT_EQ(page.m_autoMute, 0);
    EXPECT_EQ(page.m_softSwitchRate, 10); // no stored default: the page's own value
    EXPECT_EQ(page.Lines().size(), 1u);
    EXPECT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_TRUE(frame->m_audioExceptions == stored);

    page.m_softSwitchRate = 4; // a changed default joins the stored ones, the rest stays
    EXPECT_TRUE(page.OnKillActive());
    page.Commit();
    // The new type 9 default goes after the stored default and before the exception, giving three
    // entries.
    ASSERT_EQ(frame->m_audioExceptions.size(), 3u);
    EXPECT_TRUE(frame->m_audioExceptions[0] == stored[0]);
    EXPECT_EQ(frame->m_audioExceptions[1].m_type, 9);
    EXPECT_EQ(frame->m_audioExceptions[1].m_value, 4);
    EXPECT_TRUE(frame->m_audioExceptions[2] == stored[1]);
}

TEST_F(VeltoAudioTest, StoredListLoadsWithDefaultsFirstAndModesItCanShow)
{
    std::vector<CAddaConfig> list;
    list.push_back(Exception(23, 1, 5, 9)); // an exception stored ahead of the defaults
    for (int t = 0; t < 23; ++t) {
        CAddaConfig e;
        e.m_type = t;
        e.m_name = "Defaults";
        // Type 0 holds 3, a mode the defaults list cannot show, so it opens as 0. Type 14 holds 2
        // with bit 3 set, which opens as clock rate 2 with MADI inputs on and hides the secondary
        // bus.
        e.m_value = t == 0 ? 3 : t == 14 ? (2 | 1 << 3) : t == 7 ? 513 : 0;
        if (t == 7) e.m_levelText = "-6";
        list.push_back(e);
    }
    frame->m_audioExceptions = list;
    Open();
    EXPECT_EQ(page.m_primaryMode, 0); // "Dolby E" has no place in the defaults list
    EXPECT_EQ(page.m_clockRate, 2);
    EXPECT_EQ(page.m_madiInputs, 1);
    EXPECT_FALSE(page.IsSecondaryShown());
    EXPECT_EQ(page.m_gainText[0], "-6");
    EXPECT_EQ(page.m_gainCode[0], 513);
    EXPECT_EQ(page.m_advanced, 1);
    ASSERT_EQ(page.Lines().size(), 1u);
    EXPECT_EQ(page.Lines()[0].type, "IP L Phase Rev");
    EXPECT_EQ(page.Lines()[0].value, "Yes");
    EXPECT_EQ(page.Lines()[0].inputs, "5-9");
    EXPECT_EQ(page.Lines()[0].outputs, "N/A");
    EXPECT_EQ(page.PageList()[0].m_type, 0);

    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Advanced settings are currently in use. Please delete these before deselecting advanced.");
    EXPECT_FALSE(page.OnAdvancedToggled(false));
    EXPECT_EQ(page.m_advanced, 1);

    // Type 23 sits at position 12 of the page's type list and uses only an input range. Once it is
    // deleted, advanced can be cleared, and Commit stores the 23 defaults alone.
    page.OnSelectException(0);
    EXPECT_EQ(page.m_typePosition, 12);
    EXPECT_EQ(page.m_inFirst, 5);
    EXPECT_TRUE(page.IsInputRangeShown());
    EXPECT_FALSE(page.IsOutputRangeShown());
    page.OnDeleteException();
    EXPECT_TRUE(page.OnAdvancedToggled(false));
    EXPECT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_EQ(frame->m_audioExceptions.size(), 23u);
}

TEST_F(VeltoAudioTest, ExceptionEditorChecksItsInput)
{
    Open();
    page.m_madiInputs = 1;
    daventor_test::ScriptedPrompter prompts;
    page.OnNewException();
    // With MADI inputs on, choosing type 3, a secondary-bus type, is refused and the type position
    // returns to 0.
    prompts.Expect("Secondary bus not available when MADI is selected");
    page.OnExceptionTypeChanged(3);
    EXPECT_EQ(page.m_typePosition, 0);

    // An input range of 40 to 8 is refused. A range of 8 to 8 is accepted and shown as "8", and
    // value item 3 shows as "Dolby E".
    page.m_inFirst = 40;
    page.m_inLast = 8;
    prompts.Expect("The lower input range value must be less than upper.");
    EXPECT_FALSE(page.OnEditorOk());
    page.m_inFirst = 8;
    page.m_valueItem = 3;
    EXPECT_TRUE(page.OnEditorOk());
    ASSERT_EQ(page.Lines().size(), 1u);
    EXPECT_EQ(page.Lines()[0].inputs, "8");
    EXPECT_EQ(page.Lines()[0].value, "Dolby E");

    page.OnNewException();
    page.OnExceptionTypeChanged(10); // OP Left Gain
    EXPECT_TRUE(page.IsValueEdit());
    EXPECT_TRUE(page.IsOutputRangeShown());
    // A gain outside the range stores nothing. "-20" becomes code 102, and since this type uses
    // only outputs, its inputs show "N/A".
    page.m_valueText = "12dB";
    prompts.ExpectContaining("+12.04dB and -120.0dB");
    EXPECT_FALSE(page.OnEditorOk()); // a refused gain stores nothing
    EXPECT_EQ(page.Lines().size(), 1u);
    page.m_valueText = "-20";
    EXPECT_TRUE(page.OnEditorOk());
    EXPECT_EQ(page.PageList().back().m_value, 102);
    EXPECT_EQ(page.Lines().back().value, "-20");
    EXPECT_EQ(page.Lines().back().inputs, "N/A");

    // Leaving the right input gain box with 20 dB is refused, and the stored code stays at 1024,
    // which is 0 dB.
    page.m_gainText[1] = "20";
    prompts.Expect("Please set the Right Input Gain to between +12.04dB and -120.0dB");
    EXPECT_FALSE(page.OnGainKillFocus(1));
    EXPECT_EQ(page.m_gainCode[1], 1024);

    // The frame's list was empty: its new exceptions follow the 23 defaults the page showed, where the router's
    // files look for them.
    page.Commit();
    // The 23 defaults plus the two accepted exceptions give 25 entries.
    EXPECT_EQ(frame->m_audioExceptions.size(), 25u);
}

TEST_F(VeltoAudioTest, SwapSendsThroughTheInstalledLink)
{
    Open();
    int sent = 0;
    // The test counts calls to the m_sendSwap callback and expects exactly one per swap.
    page.m_sendSwap = [&] { ++sent; };
    page.OnSwapReferenceCards();
    EXPECT_EQ(sent, 1);
}

} // namespace

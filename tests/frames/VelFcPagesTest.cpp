// The Velto frame controller's "Router Configuration" and "Audio Configuration" pages over its storage.
#include "frames/VelFcReferenceDlg.h"
#include "frames/VeltoAudioPage.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// Every test works on a frame of type code 58 added to the document. The profile sandbox and the
// prompter are members, so they last for the whole test.
struct VelFcPages : ::testing::Test
{
    void SetUp() override
    {
        frame = doc.AddFrame();
        frame->m_typeCode = 58;
    }
    // Builds an unnamed entry of any type with one output range, 3–7; the pages list such entries
    // as exceptions.
    static CAddaConfig Exception(int type, int value)
    {
        CAddaConfig e;
        e.m_type = type;
        e.m_value = value;
        e.m_outputRanges.push_back(CRange{3, 7, {}});
        return e;
    }
    daventor_test::ProfileSandbox sandbox;
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
};

TEST_F(VelFcPages, ReferencePageKeepsEachPlaneApartAndStoresOnlyAfterOk)
{
    // Plane 0 is set to the variable offset, and its manual value 1234 is kept while plane 1 is
    // shown and given offset 5. Returning to plane 0 restores both values, so each plane's edits
    // are held apart in the page.
    CVelFcConfigStorage& s = frame->m_veltoStorage;
    s.m_references[0] = VelFcReference{3, 100};
    s.m_defaultRef = 1;
    const auto before = s.m_timingPlanes;
    CVelFcReferenceDlg page(&doc);
    page.SetFrame(frame);
    page.Open();
    EXPECT_EQ(page.m_shownPlane, 0);
    EXPECT_FALSE(page.IsManualOffsetEnabled());
    page.OnOffsetChanged(CVelFcReferenceDlg::kVariableOffset);
    EXPECT_TRUE(page.IsManualOffsetEnabled());
    page.m_manualOffset = 1234;
    page.OnPlaneSelected(1);
    EXPECT_EQ(page.m_offset, before[1].m_switchPointOffset);
    page.OnOffsetChanged(5);
    EXPECT_FALSE(page.IsManualOffsetEnabled());
    page.OnPlaneSelected(0);
    EXPECT_EQ(page.m_offset, CVelFcReferenceDlg::kVariableOffset);
    EXPECT_EQ(page.m_manualOffset, 1234);
    page.m_defaultPlane = 1;
    // OnKillActive only validates, and storage changes wait for Commit.
    ASSERT_TRUE(page.OnKillActive());
    EXPECT_EQ(s.m_timingPlanes, before) << "leaving the page stores nothing before OK";

    page.Commit();
    EXPECT_EQ(s.m_timingPlanes[0].m_switchPointOffset, CVelFcReferenceDlg::kVariableOffset);
    EXPECT_EQ(s.m_timingPlanes[0].m_manualOffset, 1234);
    EXPECT_EQ(s.m_timingPlanes[1].m_switchPointOffset, 5);
    EXPECT_EQ(s.m_timingPlanes[1].m_format, before[1].m_format) << "the format has no control and stays";
    EXPECT_EQ(s.m_defTimingPlane, 1);
    // The default reference and the reference offsets have no control: an existing frame keeps what it holds,
    // a new one gets the page's fixed values.
    EXPECT_EQ(s.m_defaultRef, 1);
    EXPECT_EQ(s.m_references[0], (VelFcReference{3, 100}));

    // A page marked as a new frame writes its fixed values over the same storage: default
    // reference 0 and offset 350 on each reference. The first field of reference 0 stays 3.
    CVelFcReferenceDlg fresh(&doc);
    fresh.m_newFrame = 1;
    fresh.SetFrame(frame);
    fresh.Open();
    fresh.Commit();
    EXPECT_EQ(s.m_defaultRef, 0);
    EXPECT_EQ(s.m_references[0], (VelFcReference{3, 350}));
    EXPECT_EQ(s.m_references[1].m_referenceOffset, 350);
}

TEST_F(VelFcPages, ReferencePageLeavesAnUnchangedStorageAsItWas)
{
    CVelFcConfigStorage& s = frame->m_veltoStorage;
    // With no stored "Defaults" entry and no edits, Commit must not add one. The later checks
    // compare against a full copy of the storage taken before opening.
    s.m_tpExceptions.clear(); // no "Defaults" entry stored
    s.m_defaultRef = 1;
    s.m_references[1] = VelFcReference{2, 100};
    const CVelFcConfigStorage before = s;
    CVelFcReferenceDlg page(&doc);
    page.SetFrame(frame);
    page.Open();
    page.OnPlaneSelected(1);
    ASSERT_TRUE(page.OnKillActive());
    page.Commit();
    EXPECT_TRUE(s.m_tpExceptions.empty());
    EXPECT_EQ(s.m_defaultRef, 1);
    EXPECT_EQ(s.m_references, before.m_references);
    EXPECT_EQ(s.m_timingPlanes, before.m_timingPlanes);
}

TEST_F(VelFcPages, ReferenceExceptionsEditAndGuardTheAdvancedBox)
{
    CVelFcConfigStorage& s = frame->m_veltoStorage;
    // A fresh storage already holds a "Defaults" entry, so with these two the list holds three
    // entries, and Lines leaves the "Defaults" entry out.
    s.m_tpExceptions.push_back(Exception(0, 1));
    s.m_tpExceptions.push_back(Exception(3, 9));
    CVelFcReferenceDlg page(&doc);
    page.SetFrame(frame);
    page.Open();
    EXPECT_TRUE(page.m_advanced);
    const auto lines = page.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Type 0 shows its value one-based, so 1 reads "Timing Plane2". Type 3 has no name here, and
    // its value prints in hex as UNKNOWN(0x9).
    EXPECT_EQ(lines[0].type, "Timing Plane");
    EXPECT_EQ(lines[0].value, "Timing Plane2");
    EXPECT_EQ(lines[0].outputs, "3-7");
    EXPECT_EQ(lines[1].type, "UNKNOWN");
    EXPECT_EQ(lines[1].value, "UNKNOWN(0x9)");

    // While exceptions exist the advanced box cannot be cleared, so the toggle is refused with the
    // queued message and stays on.
    prompts.Expect("Advanced settings are currently in use. Please delete these before deselecting advanced.");
    EXPECT_FALSE(page.OnAdvancedToggled(false));
    EXPECT_TRUE(page.m_advanced);

    // A range with first 9 above last 4 is refused. A range of 9 to 9 is accepted and shown as the
    // single number "9".
    page.OnNewException();
    page.m_outFirst = 9;
    page.m_outLast = 4;
    prompts.Expect("The lower output range value must be less than upper.");
    EXPECT_FALSE(page.OnEditorOk());
    page.m_outLast = 9;
    ASSERT_TRUE(page.OnEditorOk());
    EXPECT_EQ(page.Lines().back().outputs, "9");
    // Deleting one exception and adding one leaves two lines. The storage keeps its original three
    // entries until Commit, which writes "Defaults" first and the new entry last.
    page.OnSelectException(1);
    page.OnDeleteException();
    ASSERT_EQ(page.Lines().size(), 2u);
    EXPECT_EQ(s.m_tpExceptions.size(), 3u) << "nothing is stored before OK";
    page.Commit();
    ASSERT_EQ(s.m_tpExceptions.size(), 3u);
    EXPECT_EQ(s.m_tpExceptions[0].m_name, "Defaults");
    EXPECT_EQ(s.m_tpExceptions[2].m_outputRanges[0].m_first, 9);
}

// A new frame's short list becomes the fifteen defaults as soon as the page opens; an existing frame's list is
// kept as stored until the user changes a default, and then only that default is written.
TEST_F(VelFcPages, AudioPageFillsANewFramesShortListAndKeepsAnExistingOne)
{
    CVelFcConfigStorage& s = frame->m_veltoStorage;
    // A fresh storage holds 13 entries while the page knows 15 defaults, and opening an existing
    // frame must not grow the stored list.
    ASSERT_EQ(s.m_audioExceptions.size(), 13u); // a fresh storage holds 13
    const std::vector<CAddaConfig> stored = s.m_audioExceptions;
    {
        CVelFcAudioDlg existing(&doc);
        existing.SetFrame(frame);
        existing.Open();
        EXPECT_EQ(existing.PageList().size(), 15u) << "the page shows every default";
        ASSERT_TRUE(existing.OnKillActive());
        existing.Commit();
        EXPECT_EQ(s.m_audioExceptions, stored);
        // Changing auto mute rewrites only entry 6: the list keeps 13 entries and that entry
        // becomes 0.
        existing.m_autoMute = 0;
        ASSERT_TRUE(existing.OnKillActive());
        existing.Commit();
        ASSERT_EQ(s.m_audioExceptions.size(), 13u);
        EXPECT_EQ(s.m_audioExceptions[6].m_value, 0);
        // Restores the 13 entries so that the new-frame case below starts from the short list.
        s.m_audioExceptions = stored;
    }
    CVelFcAudioDlg page(&doc);
    // Opening as a new frame replaces the short list at once, before Commit. It holds types 0–14
    // in order, each named "Defaults", with 1 for type 6, 10 for type 9, 1024 for gain types and 0
    // otherwise.
    page.m_newFrame = 1;
    page.SetFrame(frame);
    page.Open();
    ASSERT_EQ(s.m_audioExceptions.size(), 15u);
    for (int t = 0; t < 15; ++t) {
        const CAddaConfig& e = s.m_audioExceptions[static_cast<size_t>(t)];
        EXPECT_EQ(e.m_type, t);
        EXPECT_EQ(e.m_name, "Defaults");
        const int expected = t == 6 ? 1 : t == 9 ? 10 : CAddaConfig::IsGainType(t) ? 1024 : 0;
        EXPECT_EQ(e.m_value, expected) << t;
    }
    EXPECT_TRUE(frame->m_audioExceptions.empty()) << "the frame's own list is not the controller's";
    EXPECT_EQ(page.TypeItems().size(), 15u);
    EXPECT_EQ(page.TypeItems()[12], "clock rate");
    EXPECT_TRUE(page.IsSecondaryShown());
}

TEST_F(VelFcPages, AudioPageLoadsDefaultsAndListsExceptionsByItsOwnTypes)
{
    CVelFcConfigStorage& s = frame->m_veltoStorage;
    // Fifteen defaults are stored by hand: type 12 holds 3 with the 0x20 bit set and type 14 holds
    // 1. Three exceptions follow them.
    s.m_audioExceptions.clear();
    for (int t = 0; t < 15; ++t) {
        CAddaConfig e;
        e.m_name = "Defaults";
        e.m_type = t;
        e.m_value = t == 12 ? (3 | 0x20) : t == 14 ? 1 : 0;
        s.m_audioExceptions.push_back(e);
    }
    CAddaConfig phase;
    phase.m_type = 14;
    phase.m_value = 1;
    phase.m_inputRanges.push_back(CRange{2, 2, {}});
    s.m_audioExceptions.push_back(phase);
    s.m_audioExceptions.push_back(Exception(12, 0x21));
    s.m_audioExceptions.push_back(Exception(17, 0));

    CVelFcAudioDlg page(&doc);
    page.SetFrame(frame);
    page.Open();
    // Type 12's value 3 | 0x20 opens as clock rate 3 with double density on, and the presence of
    // exceptions switches advanced on.
    EXPECT_EQ(page.m_clockRate, 3);
    EXPECT_EQ(page.m_doubleDensity, 1);
    EXPECT_EQ(page.m_advanced, 1);
    const auto lines = page.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // Type 14 with value 1 is listed as "IP R Phase Rev" with "Yes". Type 12 is listed as UNKNOWN
    // with hex value 0x21, and type 17 shows its own number in hex, 0x11.
    EXPECT_EQ(lines[0].type, "IP R Phase Rev");
    EXPECT_EQ(lines[0].value, "Yes");
    EXPECT_EQ(lines[0].inputs, "2");
    EXPECT_EQ(lines[1].type, "UNKNOWN");
    EXPECT_EQ(lines[1].value, "UNKNOWN(0x21)");
    EXPECT_EQ(lines[2].type, "UNKNOWN(0x11)");

    // The clock-rate exception keeps the ranges of the type chosen before it.
    page.OnNewException();
    page.OnExceptionTypeChanged(9);
    EXPECT_TRUE(page.IsOutputRangeShown());
    page.OnExceptionTypeChanged(12);
    EXPECT_TRUE(page.IsOutputRangeShown());
    page.OnExceptionTypeChanged(13);
    EXPECT_TRUE(page.IsInputRangeShown());

    // The stored phase-reverse defaults, which no control shows, survive the rebuild.
    page.m_clockRate = 1;
    ASSERT_TRUE(page.OnKillActive());
    page.Commit();
    // Commit writes clock rate 1 back with the 0x20 bit kept, leaves type 14's 1 and keeps all
    // three exceptions: 15 + 3 = 18.
    EXPECT_EQ(s.m_audioExceptions[12].m_value, 1 | 0x20);
    EXPECT_EQ(s.m_audioExceptions[14].m_value, 1);
    EXPECT_EQ(s.m_audioExceptions.size(), 18u);
}

} // namespace

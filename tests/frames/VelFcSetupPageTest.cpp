/*
 * Checks the Velto frame controller's frame setup page, CVelFcFrameSetupDlg. The first test feeds
 * card codes for four input and four output slots into a page and compares the monitoring flags
 * and text that GetMonitoring derives from them. The second builds the page through a CFrameSheet
 * and edits the frame size and cards. It checks that only CommitPages writes them into
 * m_veltoStorage and that a second sheet reads them back.
 */
#include <gtest/gtest.h>

#include "frames/FrameSheet.h"
#include "frames/VelFcFrameSetupDlg.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

TEST(VelFcSetupPage, MonitoringFollowsTheChosenCards)
{
    struct Case
    {
        std::array<int, 4> inputs, outputs;
        bool video, audio;
        const char *videoOutput, *videoInput, *audioOutput, *audioInput, *mute, *tone;
    };
    // Each row gives input and output card codes, whether video and audio monitoring are expected,
    // and the exact strings, trailing spaces included.
    const Case cases[] = {
        {{0, 0, 0, 0}, {9, 8, 8, 8}, true, false, " 33    ", " 34    ", "", "", "", ""},
        {{0, 0, 0, 0}, {8, 8, 8, 8}, false, false, "", "", "", "", "", ""},
        {{0, 0, 0, 0}, {8, 10, 8, 8}, true, false, " 321    ", " 322    ", "", "", "", ""},
        // Audio numbers are shown without the audio offset.
        {{1, 3, 0, 0}, {9, 11, 8, 8}, true, true, " 33    ", " 34    ", "65 - 66", "67 - 68", "65 - 66", "67 - 68"},
        {{4, 0, 0, 0}, {12, 8, 8, 8}, false, true, "", "", "321 - 322", "323 - 324", "321 - 322", "323 - 324"},
    };
    for (const Case& c : cases) {
        // The page is built with a null document, so each case depends only on the cards set
        // through SetCard.
        CVelFcFrameSetupDlg page(nullptr);
        for (int i = 0; i < 4; ++i) {
            page.SetCard(false, i, c.inputs[static_cast<size_t>(i)]);
            page.SetCard(true, i, c.outputs[static_cast<size_t>(i)]);
        }
        const auto m = page.GetMonitoring();
        // Labels a failing case by its first two output codes; for example, 9 and 11 give 911.
        SCOPED_TRACE(c.outputs[0] * 100 + c.outputs[1]);
        EXPECT_EQ(m.video, c.video);
        EXPECT_EQ(m.audio, c.audio);
        EXPECT_EQ(m.videoOutput, c.videoOutput);
        EXPECT_EQ(m.videoInput, c.videoInput);
        EXPECT_EQ(m.audioOutput, c.audioOutput);
        EXPECT_EQ(m.audioInput, c.audioInput);
        EXPECT_EQ(m.muteSources, c.mute);
        EXPECT_EQ(m.toneSources, c.tone);
    }
}

TEST(VelFcSetupPage, StoresOnCommitAndReloads)
{
    CDaventorDoc doc;
    CFrame* frame = doc.AddFrame();
    frame->m_typeCode = 58;
    CFrameSheet sheet(&doc, "Frame");
    // Building the sheet for this frame must include the setup page among its pages.
    sheet.Build(frame, false);
    CVelFcFrameSetupDlg& page = sheet.m_velFcSetup;
    ASSERT_NE(std::find(sheet.Pages().begin(), sheet.Pages().end(), &page), sheet.Pages().end());
    page.Open();
    EXPECT_FALSE(page.ShowsUpperSlots());
    page.SetFrameSize(1);
    page.SetCard(false, 2, 6);
    page.SetCard(true, 3, 10);
    // CommitPages stores the frame type, each chosen card and a count of 128 for the slots given
    // cards. Output slot 0 was never set and keeps a count of 0.
    EXPECT_EQ(frame->m_veltoStorage.m_frameType, 0); // nothing before OK
    sheet.CommitPages();
    const CVelFcConfigStorage& s = frame->m_veltoStorage;
    EXPECT_EQ(s.m_frameType, 1);
    EXPECT_EQ(s.m_inputSlots[2].m_cardType, 6);
    EXPECT_EQ(s.m_inputSlots[2].m_count, 128);
    EXPECT_EQ(s.m_outputSlots[3].m_cardType, 10);
    EXPECT_EQ(s.m_outputSlots[3].m_count, 128);
    EXPECT_EQ(s.m_outputSlots[0].m_count, 0);

    // A second sheet over the same frame reads the stored values back: frame size 1 shows the
    // upper slots, and the unset output slot 0 opens with code 8.
    CFrameSheet again(&doc, "Frame");
    again.Build(frame, false);
    again.m_velFcSetup.Open();
    EXPECT_TRUE(again.m_velFcSetup.ShowsUpperSlots());
    EXPECT_EQ(again.m_velFcSetup.Card(false, 2), 6);
    EXPECT_EQ(again.m_velFcSetup.Card(true, 3), 10);
    EXPECT_EQ(again.m_velFcSetup.Card(true, 0), 8);
}

} // namespace

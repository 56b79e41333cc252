/*
 * Tests the CAddaPro page against a frame held in a document. The fixture gives the frame a part
 * number and type code, and Open binds the page to that frame and loads it. An exception entry is
 * made in four steps: OnNewException, OnExceptionTypeChanged, edits to the range or value fields,
 * then OnEditorOk. OnEditorOk either stores the entry or refuses it with a prompt that a
 * ScriptedPrompter must expect. OnKillActive writes the fixed settings and then the stored
 * exceptions into the frame's audio exception list, and a second page opened on the same frame
 * reads them back.
 */
#include "frames/AddaPro.h"
#include "model/Frame.h"
#include "support/ScriptedPrompter.h"

#include "FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

// The page is given the address of doc, which is declared before it, so doc is built first and
// destroyed last.
struct AddaPageTest : ::testing::Test
{
    void SetUp() override
    {
        frame = doc.AddFrame();
        frame->m_partNumber = "CONV-ADDA-16";
        frame->m_typeCode = 42;
    }
    // SetFrame has to come before Open. A test that edits the frame's stored list before loading
    // calls Open only after its edits.
    void Open()
    {
        page.SetFrame(frame);
        page.Open();
    }
    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
    CFrame* frame = nullptr;
    CAddaPro page{&doc};
};

TEST_F(AddaPageTest, ExceptionRangesMustCoverWholeBlocks)
{
    Open();
    struct Case
    {
        int type, inFirst, inLast, outFirst, outLast;
        const char* refusal; // null: accepted
    };
    // Type 0 takes inputs in blocks of 16 and outputs in blocks of 32, so 17-48 (two input blocks)
    // and 33-96 (two output blocks) pass, while 2-17 does not start a block. Type 1 takes outputs
    // in blocks of 8.
    const Case cases[] = {
        {0, 17, 48, 33, 96, nullptr},
        {0, 2, 17, 1, 32, "Reference must be specified in blocks of 16 inputs (eg 1-16,17-32...)"},
        {0, 1, 16, 1, 16, "Reference must be specified in blocks of 32 outputs (eg 1-32,33-64...)"},
        {1, 1, 1, 9, 16, nullptr},
        {1, 1, 1, 9, 12, "Reference must be specified in blocks of 8 outputs (eg 1-8,9-16...)"},
        {4, 9, 3, 1, 1, "The lower input range value must be less than upper."},
        {5, 9, 3, 7, 6, "The lower output range value must be less than upper."},
        {6, 5, 5, 9, 3, nullptr}, // the output range is not used by this type
    };
    // The list grows by one for each accepted case and not at all on a refusal, so the three
    // accepted cases leave three entries.
    size_t stored = 0;
    for (const Case& c : cases) {
        page.OnNewException();
        page.OnExceptionTypeChanged(c.type);
        page.m_inFirst = c.inFirst;
        page.m_inLast = c.inLast;
        page.m_outFirst = c.outFirst;
        page.m_outLast = c.outLast;
        // Each case gets a fresh prompter, and a refusal text is expected only for the cases that
        // carry one.
        daventor_test::ScriptedPrompter prompts;
        if (c.refusal) prompts.Expect(c.refusal);
        EXPECT_EQ(page.OnEditorOk(), c.refusal == nullptr) << c.type << " " << c.inFirst;
        if (!c.refusal) ++stored;
        EXPECT_EQ(page.Exceptions().size(), stored);
    }
    // The lines follow the stored order. A range whose ends are equal, such as 5-5, shows as the
    // single number, and a range the type does not use shows as "N/A".
    const auto lines = page.Lines();
    EXPECT_EQ(lines[0].type, "Reference");
    EXPECT_EQ(lines[0].inputs, "17-48");
    EXPECT_EQ(lines[0].outputs, "33-96");
    EXPECT_EQ(lines[1].inputs, "N/A");
    EXPECT_EQ(lines[2].type, "IP Softswitch/Bypass");
    EXPECT_EQ(lines[2].inputs, "5");
    EXPECT_EQ(lines[2].outputs, "N/A");
}

TEST_F(AddaPageTest, LeavingWritesTheSettingsThenTheExceptions)
{
    Open();
    page.m_settings[0] = 2;
    page.m_monitors[3] = 10; // "-10dB"
    page.m_monitors[4] = CAddaPro::kMuteGain;
    page.m_clickFree = 1;
    // The fixed part is twelve entries whose types run 0 to 5 and then 10 to 15. The checked
    // values are the stored forms of the page's fields, not always the page's own numbers.
    EXPECT_TRUE(page.OnKillActive());
    auto& list = frame->m_audioExceptions;
    ASSERT_EQ(list.size(), 12u);
    const int types[12] = {0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(list[i].m_type, types[i]) << i;
    EXPECT_EQ(list[0].m_value, 2);
    EXPECT_EQ(list[9].m_value, 235);
    EXPECT_EQ(list[10].m_value, 0);
    EXPECT_EQ(list[11].m_value, 1);

    // Setting reset shuffle adds a type-9 entry after the twelve, and the user's exception follows
    // it, so the list grows to fourteen.
    page.m_resetShuffle = 1;
    page.OnNewException();
    page.OnExceptionTypeChanged(2);
    page.m_valueItem = 3;
    ASSERT_TRUE(page.OnEditorOk());
    EXPECT_TRUE(page.OnKillActive());
    ASSERT_EQ(list.size(), 14u);
    EXPECT_EQ(list[12].m_type, 9);
    EXPECT_EQ(list[13].m_type, 2);

    // The reopened page comes back with m_advanced set, although no page ever set it. Value item 3
    // of the one exception reads back as "Right".
    CAddaPro again(&doc);
    again.SetFrame(frame);
    again.Open();
    EXPECT_EQ(again.m_settings[0], 2);
    EXPECT_EQ(again.m_monitors[3], 10);
    EXPECT_EQ(again.m_monitors[4], CAddaPro::kMuteGain);
    EXPECT_EQ(again.m_clickFree, 1);
    EXPECT_EQ(again.m_resetShuffle, 1);
    EXPECT_EQ(again.m_advanced, 1);
    ASSERT_EQ(again.Lines().size(), 1u);
    EXPECT_EQ(again.Lines()[0].value, "Right");

    daventor_test::ScriptedPrompter prompts;
    prompts.Expect("Advanced settings are currently in use. Please delete these before deselecting advanced.");
    EXPECT_FALSE(again.OnAdvancedToggled(false));
    again.OnSelectException(0);
    EXPECT_EQ(again.m_type, 2);
    EXPECT_EQ(again.m_valueItem, 3);
    again.OnDeleteException();
    EXPECT_TRUE(again.OnAdvancedToggled(false));
    EXPECT_EQ(again.m_advanced, 0);
}

TEST_F(AddaPageTest, ShortListOpensAtFirstValues)
{
    // The list has five entries, fewer than the twelve the page writes, so it is ignored on open:
    // setting 0 stays 0 even though entry 0 holds 2.
    frame->m_audioExceptions.resize(5);
    frame->m_audioExceptions[0].m_value = 2;
    Open();
    EXPECT_EQ(page.m_settings[0], 0);
    EXPECT_TRUE(page.Exceptions().empty());
    EXPECT_EQ(page.m_advanced, 0);
}

} // namespace

// A frame added or edited in the frame list divides the levels at once: the sources and destinations made next
// get number fields and numbers inside the frame's divisions, without a save and reopen in between.

#include "editors/RoutingTableEditor.h"
#include "frames/FrameDlg.h"
#include "frames/FramesTestSupport.h"

#include <gtest/gtest.h>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

struct FrameThenSource : ::testing::Test
{
    void SetUp() override
    {
        sandbox.WriteProfile(frames_test::kCatalogue);
        frames_test::AddLevels(doc, 1);
        doc.ResetInputs();
    }

    // The frame list with a chooser picking `part` and a sheet whose pages are all shown, then accepted.
    static CFrameDlg List(CDaventorDoc& doc, const std::string& part)
    {
        return CFrameDlg(
            doc,
            [part](CFrameList& list) {
                list.OnInitDialog();
                for (size_t i = 0; i < list.Lines().size(); ++i)
                    if (list.Lines()[i].partNumber == part) list.OnSelChange(static_cast<int>(i));
                return true;
            },
            [](CFrameSheet& sheet) {
                for (CFramePage* page : sheet.Pages())
                    page->Open();
                for (CFramePage* page : sheet.Pages())
                    if (!page->OnKillActive()) return false;
                return true;
            });
    }

    std::vector<int> NewSourceNumbers(int count)
    {
        editors::SourceTableEditor editor(doc);
        editor.Open();
        EXPECT_EQ(editor.ShownDivisionCount(0), 1) << "the level shows its number field";
        editors::NewRowRequest request;
        request.name = "CAM1";
        request.count = count;
        request.levels[0] = 1;
        EXPECT_GE(editor.AddRows(request, -1, {}), 0);
        std::vector<int> numbers;
        for (int row = 0; row < editor.RowCount(); ++row)
            numbers.push_back(editor.Row(row).m_divisionInputs[0][0]);
        return numbers;
    }

    daventor_test::ProfileSandbox sandbox;
    CDaventorDoc doc;
};

TEST_F(FrameThenSource, NewFrameNumbersTheNextSources)
{
    CFrameDlg list = List(doc, "HR-SV-64");
    list.OnInitDialog();
    list.OnNew();
    ASSERT_EQ(doc.Frames().size(), 1u);
    ASSERT_EQ(doc.Levels()[0]->m_refCount, 1);
    EXPECT_EQ(doc.Levels()[0]->m_refs[0].lastSource, 64);
    EXPECT_EQ(NewSourceNumbers(2), (std::vector<int>{1, 2}));
}

TEST_F(FrameThenSource, EditedAndDeletedFramesRedivideTheLevels)
{
    CFrameDlg list = List(doc, "HR-SV-64");
    list.OnInitDialog();
    list.OnNew();
    list.OnNew();
    ASSERT_EQ(doc.Levels()[0]->m_refCount, 2);

    // Editing moves the second frame to its own sources 65 to 128.
    CFrame* second = doc.Frames()[1].get();
    second->m_divisions[0].m_firstSource = 65;
    second->m_divisions[0].m_lastSource = 128;
    list.Select(1);
    list.OnEdit();
    EXPECT_EQ(doc.Levels()[0]->m_refs[1].firstSource, 65);

    list.Select(0);
    list.OnDelete();
    ASSERT_EQ(doc.Levels()[0]->m_refCount, 1);
    EXPECT_EQ(doc.Levels()[0]->m_refs[0].frameIndex, 0);
    EXPECT_EQ(NewSourceNumbers(1), (std::vector<int>{65}));
}

} // namespace

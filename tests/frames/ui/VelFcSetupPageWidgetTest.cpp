/*
 * Exercises the Velto FC frame setup page end to end through the frame sheet dialog. A sandboxed
 * profile and a document holding levels and one frame feed CFrameSheet, which is built and then
 * shown in FrameSheetDialog. Page widgets are found by object name, edited through their combo
 * boxes, and checked for visibility. The frame's stored setup is checked only after the dialog is
 * accepted and CommitPages has run.
 */
#include "frames/FrameSheet.h"
#include "frames/ui/FrameWindows.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace families;
using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

template <typename T> T* Find(QWidget* root, const char* name)
{
    // A null root yields null, and either way a missing child is logged with its name while the
    // test goes on.
    T* widget = root ? root->findChild<T*>(name) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(VelFcSetupPageWidget, FrameControllerSheetShowsTheSetupPage)
{
    daventor_test::ProfileSandbox sandbox;
    // The profile's section and Type match the part number and type code given to the frame below.
    sandbox.WriteProfile("[VFC-58]\nType=58\nName=Velto FC\nInputs=32\nOutputs=32\n");
    daventor_test::ScriptedPrompter prompts;
    CDaventorDoc doc;
    for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
        CLevel* level = doc.AddLevel();
        level->m_name = "L" + std::to_string(i + 1);
        // Only the first two levels are enabled; the rest exist but are switched off.
        level->m_enabled = i < 2;
    }
    CFrame* frame = doc.AddFrame();
    frame->m_partNumber = "VFC-58";
    frame->m_typeCode = 58;
    frame->m_name = "Velto FC";
    CFrameSheet sheet(&doc, "Frame");
    // The advanced frame word is set before Build, so the sheet is built with it already in place.
    doc.SetAdvancedFrameWord(1);
    sheet.Build(frame, true);
    FrameSheetDialog dialog(sheet, nullptr);
    int tab = -1;
    // The tab is searched by its caption; if no tab is captioned "Frame Setup", tab stays -1 and
    // the assert stops the test.
    for (int i = 0; i < dialog.Tabs()->count(); ++i)
        if (dialog.Tabs()->tabText(i) == "Frame Setup") tab = i;
    ASSERT_GE(tab, 0);
    dialog.Tabs()->setCurrentIndex(tab);
    QWidget* page = Find<QWidget>(&dialog, "velFcSetupPage");
    ASSERT_NE(page, nullptr);
    // With the default chassis and outputs, input slot 3 and the first monitor field start hidden.
    EXPECT_TRUE(Find<QComboBox>(page, "inputSlot3Box")->isHidden());
    EXPECT_TRUE(Find<QLineEdit>(page, "monitor0Edit")->isHidden());

    auto* output1 = Find<QComboBox>(page, "outputSlot1Box");
    // findData picks the entry whose item data is card type 9, whatever its position in the list.
    output1->setCurrentIndex(output1->findData(9));
    EXPECT_FALSE(Find<QLineEdit>(page, "monitor0Edit")->isHidden());
    // After card type 9 is chosen for output slot 1, the monitor field appears and holds this
    // padded text.
    EXPECT_EQ(Find<QLineEdit>(page, "monitor0Edit")->text(), " 33    ");
    auto* chassis = Find<QComboBox>(page, "chassisBox");
    // Chassis index 1 becomes frame type 1 after commit and makes the third input slot visible.
    chassis->setCurrentIndex(1);
    EXPECT_FALSE(Find<QComboBox>(page, "inputSlot3Box")->isHidden());
    auto* input3 = Find<QComboBox>(page, "inputSlot3Box");
    input3->setCurrentIndex(input3->findData(4));

    Find<QPushButton>(&dialog, "okButton")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting the dialog does not write to the frame; the stored values change only once
    // CommitPages runs.
    sheet.CommitPages();
    EXPECT_EQ(frame->m_veltoStorage.m_frameType, 1);
    EXPECT_EQ(frame->m_veltoStorage.m_outputSlots[0].m_cardType, 9);
    // A count of 32 is stored for output slot 1 after card type 9 is chosen, although the test
    // never sets a count.
    EXPECT_EQ(frame->m_veltoStorage.m_outputSlots[0].m_count, 32);
    EXPECT_EQ(frame->m_veltoStorage.m_inputSlots[2].m_cardType, 4);
}

} // namespace

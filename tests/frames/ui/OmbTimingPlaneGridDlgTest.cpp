/*
 * Drives the OMB timing plane grid dialog through its named widgets and checks that the frame's
 * storage changes only when the dialog is accepted. The grid shows 512 entries as 16 rows of 32,
 * and each row header gives the row number and the first 1-based entry in that row. Set writes the
 * chosen plane into a 1-based From..To range. Typed cells are checked before they are kept.
 */
#include "frames/ui/OmbTimingPlaneGridDlg.h"
#include "model/Frame.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace frames;
using namespace fw;
using namespace model;
using namespace util;

namespace {

template <typename T> T* Find(QWidget* root, const char* name)
{
    T* widget = root->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(OmbTimingPlaneGridDlg, SetThenCancelLeavesTheFrameAndOkStores)
{
    daventor_test::ScriptedPrompter prompts;
    CFrame frame;
    // Both passes share one frame, so the cancelled pass must leave 5 everywhere for the OK pass
    // to start from the same grid.
    for (bool ok : {false, true}) {
        OmbTimingPlaneGridDlg dialog(frame, false);
        QTableWidget* table = dialog.Table();
        ASSERT_EQ(table->rowCount(), 16);
        ASSERT_EQ(table->columnCount(), 32);
        // Row 15 starts at index 15 × 32 = 480, which the header shows 1-based as 481.
        EXPECT_EQ(table->verticalHeaderItem(15)->text(), "16 (481)");
        EXPECT_EQ(table->item(0, 0)->text(), "5");
        Find<QLineEdit>(&dialog, "startEdit")->setText("30");
        Find<QLineEdit>(&dialog, "endEdit")->setText("40");
        Find<QComboBox>(&dialog, "planeBox")->setCurrentIndex(2);
        Find<QPushButton>(&dialog, "setButton")->click();
        // From 30 and To 40 are 1-based, so Set covers indexes 29..39: row 0 column 29 through row
        // 1 column 7 (32 + 7 = 39).
        EXPECT_EQ(table->item(0, 29)->text(), "3");
        EXPECT_EQ(table->item(1, 7)->text(), "3");
        table->item(2, 0)->setText("5"); // refused: 5 only through Set
        EXPECT_EQ(table->item(2, 0)->text(), "5");
        table->item(2, 1)->setText("2");
        if (ok)
            dialog.accept();
        else
            dialog.reject();
        const auto& stored = frame.m_ombStorage.m_outputTimingPlanes;
        EXPECT_EQ(stored[29], ok ? 3 : 5);
        // Row 2 column 1 is index 2 × 32 + 1 = 65, and index 64 beside it was never touched.
        EXPECT_EQ(stored[65], ok ? 2 : 5);
        EXPECT_EQ(stored[64], 5);
    }
}

TEST(OmbTimingPlaneGridDlg, InputGridRefusesBadRange)
{
    daventor_test::ScriptedPrompter prompts;
    CFrame frame;
    OmbTimingPlaneGridDlg dialog(frame, true);
    EXPECT_EQ(dialog.windowTitle(), "OMB Input Timing Plane");
    EXPECT_EQ(Find<QComboBox>(&dialog, "planeBox")->count(), 4);
    Find<QLineEdit>(&dialog, "startEdit")->setText("0");
    Find<QLineEdit>(&dialog, "endEdit")->setText("3");
    // From 0 lies below the 1-based range, so Set prompts and writes nothing; the input grid's
    // untouched cells show 1.
    prompts.Expect("Enter valid 'From' number");
    Find<QPushButton>(&dialog, "setButton")->click();
    EXPECT_EQ(dialog.Table()->item(0, 0)->text(), "1");
    dialog.accept();
    EXPECT_EQ(frame.m_ombStorage.m_inputTimingPlanes[0], 1);
}

} // namespace

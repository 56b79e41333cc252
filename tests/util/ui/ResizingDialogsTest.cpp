/*
 * Tests for CResizingDialog and CScrollDialog. CResizingDialog moves or stretches anchored
 * children by the change in its size and takes its size at show as the minimum. It stores a size
 * the user changed in the profile, under a section named by the template id in lower-case hex.
 * CScrollDialog turns lost width or height into scroll units and shifts children by the scroll
 * position. ProfileSandbox gives each test its own profile file.
 */
#include "util/ui/ResizingDialogs.h"

#include "framework/Profile.h"
#include "support/ProfileSandbox.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace fw;
using namespace util;

TEST(CResizingDialog, AnchorsFollowTheBorder)
{
    daventor_test::ProfileSandbox sandbox;
    CResizingDialog dlg(0x105);
    dlg.resize(300, 200);
    auto* ok = new QPushButton("OK", &dlg);
    ok->setObjectName("okButton");
    ok->setGeometry(200, 160, 80, 24);
    auto* list = new QWidget(&dlg);
    list->setGeometry(10, 10, 180, 140);
    auto* both = new QWidget(&dlg);
    both->setGeometry(10, 160, 50, 20);
    dlg.SetControlAnchor("okButton", CResizingDialog::kMoveRight | CResizingDialog::kMoveDown);
    dlg.SetControlAnchor(list, CResizingDialog::kStretchWidth | CResizingDialog::kStretchHeight);
    dlg.SetControlAnchor(both, CResizingDialog::kStretchWidth | CResizingDialog::kMoveRight); // stretch wins
    dlg.SetControlAnchor(nullptr, 0);
    dlg.show();
    // The dialog grows by 40 wide and 30 high. OK moves from 200,160 to 240,190, and the list
    // grows from 180x140 to 220x170. The widget with both flags only widens, by 40.
    dlg.resize(340, 230);
    QApplication::processEvents();
    EXPECT_EQ(ok->geometry(), QRect(240, 190, 80, 24));
    EXPECT_EQ(list->geometry(), QRect(10, 10, 220, 170));
    EXPECT_EQ(both->geometry(), QRect(10, 160, 90, 20));
    // The 300x200 size at show time becomes the minimum, not the later 340x230.
    EXPECT_EQ(dlg.minimumSize(), QSize(300, 200));
}

TEST(CResizingDialog, SizeIsRememberedUnderTheTemplateSection)
{
    daventor_test::ProfileSandbox sandbox;
    {
        CResizingDialog dlg(0x105);
        EXPECT_EQ(dlg.GetProfileSection(), "105");
        dlg.resize(300, 200);
        dlg.show();
        // A resize after show counts as a user change. By the time the dialog is hidden and
        // destroyed, CX and CY hold 360 and 250.
        dlg.resize(360, 250);
        QApplication::processEvents();
        dlg.hide();
    }
    fw::Profile profile(sandbox.ProfilePath());
    EXPECT_EQ(profile.GetInt("105", "CX", 0), 360);
    EXPECT_EQ(profile.GetInt("105", "CY", 0), 250);
    {
        CResizingDialog dlg(0x105);
        dlg.resize(300, 200);
        dlg.show();
        QApplication::processEvents();
        // The stored size replaces the designed 300x200 at show.
        EXPECT_EQ(dlg.size(), QSize(360, 250));
    }
    // A saved width of 0 leaves the designed size.
    profile.WriteInt("105", "CX", 0);
    CResizingDialog dlg(0x105);
    dlg.resize(300, 200);
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(dlg.size(), QSize(300, 200));

    // Shown and closed without sizing: nothing written.
    CResizingDialog quiet(0x2AB);
    quiet.resize(300, 200);
    quiet.show();
    QApplication::processEvents();
    quiet.hide();
    // 0x2AB gives the section "2ab", so the hex is written in lower case.
    EXPECT_FALSE(profile.HasKey("2ab", "CX"));
}

TEST(CScrollDialog, ContentsScrollWhenSmallerThanDesigned)
{
    CScrollDialog dlg(300);
    dlg.resize(400, 300);
    auto* field = new QWidget(&dlg);
    field->setGeometry(100, 100, 50, 20);
    dlg.show();
    QApplication::processEvents();

    dlg.resize(360, 300); // 40 pixels narrower: 5 units
    QApplication::processEvents();
    EXPECT_EQ(dlg.HorizontalMaximum(), 5);
    EXPECT_EQ(dlg.VerticalMaximum(), 0);
    EXPECT_TRUE(dlg.HorizontalBar()->isVisibleTo(&dlg));

    dlg.HorizontalBar()->setValue(3);
    EXPECT_EQ(dlg.HorizontalPosition(), 3);
    // Horizontally one unit is 8 pixels here (40 pixels gave 5 units), so position 3 shifts the
    // field 24 pixels left.
    EXPECT_EQ(field->pos(), QPoint(100 - 24, 100));
    dlg.HorizontalBar()->setValue(99); // clamped to the maximum
    EXPECT_EQ(dlg.HorizontalPosition(), 5);
    // 5 units of 8 pixels is 40, and 100 - 40 = 60.
    EXPECT_EQ(field->pos(), QPoint(60, 100));

    dlg.resize(400, 300); // widened again: back at 0
    QApplication::processEvents();
    EXPECT_EQ(dlg.HorizontalMaximum(), 0);
    // Back at the designed width, the maximum falls to 0. The position resets and the children
    // return to their places.
    EXPECT_EQ(dlg.HorizontalPosition(), 0);
    EXPECT_EQ(field->pos(), QPoint(100, 100));

    dlg.resize(400, 280); // 20 pixels lower: 5 vertical units, a page of 5
    QApplication::processEvents();
    EXPECT_EQ(dlg.VerticalMaximum(), 5);
    EXPECT_EQ(dlg.VerticalBar()->pageStep(), 5);
    dlg.VerticalBar()->setValue(2);
    // Vertically a unit is 4 pixels (20 pixels gave 5 units), so position 2 shifts the field up by
    // 8: 100 - 8 = 92.
    EXPECT_EQ(field->pos(), QPoint(100, 92));
}

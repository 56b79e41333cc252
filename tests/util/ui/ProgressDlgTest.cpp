/*
 * Tests for CProgressDlg and CProgressBar. Percentages are clipped at 100, and progress within a
 * range becomes a rounded percentage. Escape cancels without closing, and the bar's text and
 * painting follow its position. The tests drive the objects through their setters, then read the
 * state back, find the labels by object name and check rendered pixels.
 */
#include "util/ui/ProgressDlg.h"

#include "WidgetEvents.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace util;

TEST(CProgressDlg, PercentClipsAndFinishes)
{
    CProgressDlg dlg("Download", "Sending", "Block 1");
    EXPECT_EQ(dlg.windowTitle(), "Download");
    EXPECT_EQ(dlg.findChild<QLabel*>("messageText")->text(), "Sending");
    EXPECT_EQ(dlg.findChild<QLabel*>("statusText")->text(), "Block 1");
    dlg.SetPercent(40);
    EXPECT_EQ(dlg.Bar()->GetPos(), 40u);
    EXPECT_EQ(dlg.GetState(), CProgressDlg::Running);
    dlg.SetPercent(150);
    EXPECT_EQ(dlg.GetPercent(), 100);
    EXPECT_EQ(dlg.Bar()->GetPos(), 100u);
    EXPECT_EQ(dlg.GetState(), CProgressDlg::Done);
    dlg.SetPercent(static_cast<uint32_t>(-5)); // read unsigned: 100, no change
    EXPECT_EQ(dlg.GetPercent(), 100);
}

TEST(CProgressDlg, ProgressAgainstTheRange)
{
    CProgressDlg dlg;
    dlg.SetRange(0, 200);
    EXPECT_TRUE(dlg.SetProgress(101)); // 50.5 rounds half up
    EXPECT_EQ(dlg.GetPercent(), 51);
    // SetProgress returns true only when the percent changes. A second 101 gives 51 again. 250 and
    // -1 fall outside 0..200, so they return false and leave 51.
    EXPECT_FALSE(dlg.SetProgress(101)); // no change
    EXPECT_FALSE(dlg.SetProgress(250));
    EXPECT_FALSE(dlg.SetProgress(-1));
    EXPECT_EQ(dlg.GetPercent(), 51);

    // A range not starting at 0 measures from its lower end.
    dlg.SetRange(100, 300);
    // (150 - 100) / (300 - 100) = 50 / 200, so 25 percent.
    EXPECT_TRUE(dlg.SetProgress(150));
    EXPECT_EQ(dlg.GetPercent(), 25);

    // An empty range neither divides by zero nor stays short of done.
    CProgressDlg empty;
    // When the lower and upper ends are equal, being at the lower end counts as done (100
    // percent). 1 lies outside the range, so it returns false.
    empty.SetRange(0, 0);
    EXPECT_TRUE(empty.SetProgress(0));
    EXPECT_EQ(empty.GetPercent(), 100);
    EXPECT_FALSE(empty.SetProgress(1));
}

TEST(CProgressDlg, CancelKeepsTheWindowOpen)
{
    CProgressDlg dlg;
    dlg.CreateModeless(nullptr);
    dlg.show();
    // A plain QDialog rejects and hides on Escape. Here the key only sets the cancelled flag.
    SendKey(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.IsCancelled());
    EXPECT_TRUE(dlg.isVisible());
}

TEST(CProgressBar, FigureReadsAcrossTheSplit)
{
    CProgressBar bar;
    bar.resize(202, 22);
    // The figure is padded to three characters before the percent sign, so 0, 50 and 100 all give
    // four characters.
    EXPECT_EQ(bar.Text(), "  0%");
    bar.SetPos(50);
    EXPECT_EQ(bar.Text(), " 50%");
    bar.SetPos(500);
    EXPECT_EQ(bar.GetPos(), 100u);
    bar.SetPos(50);
    // Rendering checks the painting of the 202-pixel bar at 50: a black frame corner, blue fill
    // left of the split and white at the far right.
    QImage image(bar.size(), QImage::Format_RGB32);
    bar.render(&image);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)); // frame
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0, 0, 255)); // left of the split
    EXPECT_EQ(image.pixelColor(198, 3), QColor(255, 255, 255));

    // With a maximum of 1, position 50 reads as full.
    bar.SetMaximum(0); // counts as 1
    EXPECT_EQ(bar.Text(), "100%");
}

/*
 * Checks CXTabCtrl through a fixture holding three pages: only the current tab's page is shown, a
 * disabled tab cannot become current through SelectTab or a click and keeps its disabled flag when
 * earlier tabs are deleted, and caption colours follow the selected, normal, disabled and hover
 * states.
 */
#include "util/ui/XTabCtrl.h"

#include "WidgetEvents.h"

#include <gtest/gtest.h>

using namespace util;

namespace {
// Each test builds a fresh host with three tabs, so tab 0 starts current.
struct Tabs
{
    QWidget host;
    CXTabCtrl* tabs;
    QWidget* pages[3];
    Tabs()
    {
        tabs = new CXTabCtrl(&host);
        for (int i = 0; i < 3; ++i) {
            pages[i] = new QWidget(&host);
            tabs->AddTab(pages[i], QString("Page %1").arg(i));
        }
        host.resize(400, 300);
        // Showing the host is needed for isVisible to report true on any page, since Qt only calls
        // a widget visible when its ancestors are shown.
        host.show();
        // Gives the control its preferred size before the tests take tabRect centres as mouse
        // positions.
        tabs->resize(tabs->sizeHint());
    }
};
} // namespace

TEST(CXTabCtrl, PagesFollowTheCurrentTab)
{
    Tabs t;
    EXPECT_TRUE(t.pages[0]->isVisible());
    EXPECT_FALSE(t.pages[1]->isVisible());
    EXPECT_EQ(t.pages[2]->pos(), QPoint(4, 28));
    EXPECT_TRUE(t.tabs->SelectTab(1));
    EXPECT_FALSE(t.pages[0]->isVisible());
    EXPECT_TRUE(t.pages[1]->isVisible());
    EXPECT_TRUE(t.tabs->SelectTab(1)); // already current
    // Index 7 is past the three tabs, so the call returns false.
    EXPECT_FALSE(t.tabs->SelectTab(7));
}

TEST(CXTabCtrl, DisabledTabNeverBecomesCurrent)
{
    Tabs t;
    t.tabs->EnableTab(2, false);
    EXPECT_FALSE(t.tabs->IsTabEnabled(2));
    EXPECT_FALSE(t.tabs->SelectTab(2));
    EXPECT_EQ(t.tabs->currentIndex(), 0);
    // The mouse on the disabled tab leaves the previous one current.
    Click(t.tabs, Qt::LeftButton, t.tabs->tabRect(2).center());
    EXPECT_EQ(t.tabs->currentIndex(), 0);
    EXPECT_TRUE(t.pages[0]->isVisible());
    EXPECT_FALSE(t.pages[2]->isVisible());
    Click(t.tabs, Qt::LeftButton, t.tabs->tabRect(1).center());
    EXPECT_EQ(t.tabs->currentIndex(), 1);
    EXPECT_TRUE(t.pages[1]->isVisible());

    // Removing tab 0 shifts the disabled former tab 2 down to index 1, which the next check relies
    // on.
    t.tabs->DeleteItem(0);
    EXPECT_EQ(t.tabs->count(), 2);
    EXPECT_FALSE(t.tabs->IsTabEnabled(1)); // the flags moved with their tabs
    t.tabs->DeleteAllItems();
    EXPECT_EQ(t.tabs->count(), 0);
}

TEST(CXTabCtrl, CaptionColours)
{
    Tabs t;
    t.tabs->SetSelectedColor(Qt::red);
    t.tabs->SetNormalColor(Qt::blue);
    t.tabs->SetDisabledColor(Qt::gray);
    t.tabs->EnableTab(2, false);
    EXPECT_EQ(t.tabs->TabColour(0), QColor(Qt::red));
    EXPECT_EQ(t.tabs->TabColour(1), QColor(Qt::blue));
    EXPECT_EQ(t.tabs->TabColour(2), QColor(Qt::gray));
    EXPECT_EQ(t.tabs->tabTextColor(1), QColor(Qt::blue));

    // Hovering colours only once a hover colour is set, and never a disabled tab.
    SendMouse(t.tabs, QEvent::MouseMove, Qt::NoButton, t.tabs->tabRect(1).center());
    EXPECT_EQ(t.tabs->HoveredTab(), -1);
    t.tabs->SetMouseOverColor(Qt::green);
    SendMouse(t.tabs, QEvent::MouseMove, Qt::NoButton, t.tabs->tabRect(1).center());
    EXPECT_EQ(t.tabs->HoveredTab(), 1);
    EXPECT_EQ(t.tabs->tabTextColor(1), QColor(Qt::green));
    // Moving onto the disabled tab drops the hover and puts tab 1 back to its normal colour.
    SendMouse(t.tabs, QEvent::MouseMove, Qt::NoButton, t.tabs->tabRect(2).center());
    EXPECT_EQ(t.tabs->HoveredTab(), -1);
    EXPECT_EQ(t.tabs->tabTextColor(1), QColor(Qt::blue));
}

/*
 * Checks CDualGridCtrl and CDualGridView: a grid taking the place of a placeholder found by its
 * control id, and the view keeping the grid at its full client rectangle. They also check scroll
 * bar ranges derived from the grid's layout metrics, default fonts, relayout after a label size
 * change, and the CornerPainted signal raised while painting.
 */
#include "families/ui/DualGridCtrl.h"

#include "util/ui/WidgetControlRules.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace families;
using namespace util;

namespace {

TEST(DualGridCtrl, TakesThePlaceOfAPlaceholderInItsLayout)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* above = new QPushButton("Above", &dialog);
    auto* placeholder = new QLabel(&dialog);
    placeholder->setObjectName("gridFrame");
    placeholder->setProperty(kControlIdProperty, 1300);
    layout->addWidget(above);
    layout->addWidget(placeholder, 1);
    dialog.resize(300, 200);
    dialog.show();

    auto* grid = new CDualGridCtrl;
    // No child carries id 1301, so creation fails and the grid is left without a parent.
    EXPECT_FALSE(grid->CreateFromStatic(1301, &dialog));
    EXPECT_EQ(grid->parent(), nullptr) << "nothing changes without a placeholder";
    // Taken before the swap, since the grid is expected to take exactly the placeholder's
    // rectangle along with its object name, id and layout index.
    const QRect place = placeholder->geometry();
    ASSERT_TRUE(grid->CreateFromStatic(1300, &dialog));
    EXPECT_EQ(dialog.findChild<QLabel*>(), nullptr);
    EXPECT_EQ(grid->parentWidget(), &dialog);
    EXPECT_EQ(grid->geometry(), place);
    EXPECT_EQ(grid->objectName(), "gridFrame");
    EXPECT_EQ(grid->ControlId(), 1300);
    EXPECT_EQ(layout->indexOf(grid), 1);
    EXPECT_TRUE(grid->isVisible());
    dialog.resize(300, 400);
    layout->activate();
    EXPECT_GT(grid->height(), place.height()) << "the layout moves the grid as it moved the placeholder";
}

TEST(DualGridCtrl, ViewFillsItsClientAreaWithTheGrid)
{
    CDualGridView view;
    CDualGridCtrl& grid = view.Grid();
    EXPECT_EQ(grid.objectName(), "Grid");
    EXPECT_EQ(grid.ControlId(), 1125);
    view.resize(200, 150);
    view.show();
    EXPECT_EQ(grid.geometry(), view.rect());

    for (int c = 0; c < 30; ++c)
        ASSERT_TRUE(grid.InsertColumn("Column " + std::to_string(c), -1, false));
    for (int r = 0; r < 30; ++r)
        ASSERT_TRUE(grid.InsertRow("Row " + std::to_string(r), -1, false));
    QApplication::processEvents(); // the scroll bars show on the next layout pass
    const DualGridLayout& layout = grid.Layout();
    EXPECT_GT(layout.columnBand, 0);
    // Each of the 30 columns adds cell - 1 pixels between the two bands; with rowBand 40, cell 16
    // and columnBand 30 the width would be 40 + 450 + 30 = 520.
    EXPECT_EQ(layout.totalWidth, layout.rowBand + 30 * (layout.cell - 1) + layout.columnBand);
    QScrollBar* h = grid.horizontalScrollBar();
    QScrollBar* v = grid.verticalScrollBar();
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->singleStep(), 10);
    EXPECT_EQ(v->singleStep(), 10);
    // Scroll positions are in pixels: the horizontal maximum is the width left over after the
    // viewport, and the vertical page is one viewport height.
    EXPECT_EQ(h->maximum(), layout.totalWidth - grid.viewport()->width());
    EXPECT_EQ(v->pageStep(), grid.viewport()->height());

    // A larger window clips the positions to the smaller ranges; one that holds the grid needs no bars.
    const int wide = h->maximum();
    h->setValue(wide);
    view.resize(layout.totalWidth - 50, 150);
    EXPECT_LT(h->maximum(), wide);
    EXPECT_EQ(h->value(), h->maximum());
    view.resize(layout.totalWidth + 40, layout.totalHeight + 40);
    // The bars hide only after the queued layout pass has run, and the position then returns to 0.
    QApplication::processEvents();
    EXPECT_EQ(h->value(), 0);
    EXPECT_FALSE(h->isVisible());
    EXPECT_FALSE(v->isVisible());
}

TEST(DualGridCtrl, FontChangesRelayoutAndPaintingTheCornerIsTold)
{
    CDualGridCtrl grid;
    grid.resize(300, 300);
    EXPECT_EQ(grid.SymbolFont().family(), "WingDings");
    EXPECT_EQ(grid.TextFont().family(), "Small Fonts");
    EXPECT_DOUBLE_EQ(grid.TextFont().pointSizeF(), 6.0);
    EXPECT_EQ(grid.RowLabelFont().weight(), QFont::Bold);
    grid.InsertColumn("Column", -1, true);
    grid.InsertRow("Row", -1, true);
    const DualGridLayout before = grid.Layout();
    // A larger label size grows the cell and both bands, while 0 is refused.
    EXPECT_TRUE(grid.SetLabelSize(240));
    EXPECT_GT(grid.Layout().cell, before.cell);
    EXPECT_GT(grid.Layout().rowBand, before.rowBand);
    EXPECT_GT(grid.Layout().columnBand, before.columnBand);
    EXPECT_FALSE(grid.SetLabelSize(0));
    grid.SetTextFace("Courier");
    EXPECT_EQ(grid.TextFont().family(), "Courier");

    std::vector<int> codes;
    QObject::connect(&grid, &CDualGridCtrl::CornerPainted, [&codes](int code) { codes.push_back(code); });
    grid.SetCellText(0, 0, "Text");
    (void)grid.grab();
    EXPECT_EQ(codes, std::vector<int>{1124});
}

} // namespace

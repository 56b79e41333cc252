// The Menu Names dialog edits copies of the names, and the LCD key preview paints its dots.

#include "epanels/ui/LcdButtonView.h"
#include "epanels/ui/MenuNamesDlg.h"
#include "model/Panel.h"

#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace epanels;
using namespace fw;
using namespace model;

TEST(MenuNamesDlg, NamesReachThePanelOnlyWhenCopiedBack)
{
    CPanel panel;
    panel.menuNames[1] = "OLD";
    CMenuNamesDlg dialog(34, 5, panel);
    auto* type = dialog.findChild<QComboBox*>("menuType");
    auto* number = dialog.findChild<QComboBox*>("menuNumber");
    auto* name = dialog.findChild<QPlainTextEdit*>("menuName");
    ASSERT_TRUE(type && number && name);
    EXPECT_EQ(number->count(), 34);
    number->setCurrentIndex(1);
    EXPECT_EQ(name->toPlainText(), "OLD");
    name->setPlainText("MAIN\nMENU");
    type->setCurrentIndex(1);
    EXPECT_EQ(number->count(), 5);
    EXPECT_EQ(name->toPlainText(), "");
    name->setPlainText("ALT");

    // Cancel: the caller copies nothing, and the record is as it was.
    dialog.reject();
    EXPECT_EQ(panel.menuNames[1], "OLD");

    dialog.CopyNamesToPanel(panel);
    EXPECT_EQ(panel.menuNames[1], "MAIN\r\nMENU");
    EXPECT_EQ(panel.secondaryMenuNames[0], "ALT");
}

TEST(LcdButtonView, PaintsLitAndUnlitDotsInTheColourSet)
{
    CLcdButtonView view;
    EXPECT_EQ(view.size(), QSize(76, 76));
    view.SetColourSet(1);
    view.SetText("          ");
    view.SetMode(9); // rows 7 to 15 lit
    const QImage image = view.grab().toImage();
    auto at = [&](int x, int y) { return image.pixelColor(x, y).rgb() & 0xFFFFFF; };
    // Row 8 is lit: dot colour black, its top-left pixel 50,50,50.
    EXPECT_EQ(at(4 * 2 + 1, 8 * 3 + 1), 0x000000u);
    EXPECT_EQ(at(4 * 2, 8 * 3), 0x323232u);
    // Row 20 is dark green with a darker corner.
    EXPECT_EQ(at(4 * 2 + 1, 20 * 3 + 1), 0x009600u);
    EXPECT_EQ(at(4 * 2, 20 * 3), 0x008000u);
}

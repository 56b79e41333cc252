// The Tosk trees of the E-series panels: which lists a model gets, the buddy list, the menu counts of the LCD
// panels, and the colour that the export corrects in the record.

#include "epanels/EPanelTosk.h"
#include "model/Panel.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace {

std::string Text(const CToskObject& root)
{
    CToskTextBuffer buffer;
    root.Write(buffer, 0);
    return buffer.GetText();
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(EPanelTosk, KeyPanelListsByModel)
{
    CPanel brenik;
    brenik.typeCode = 29;
    brenik.displayCount = 2;
    brenik.buddyPanelAddress = {5, -1, 0, 7, -1, -1, -1, -1, -1};
    brenik.subpanelDestination[0] = 0;
    CToskObject root;
    root.SetName("Configsettings()");
    ASSERT_TRUE(WriteKeyPanelToskConfig(brenik, root, 0));
    const std::string text = Text(root);
    EXPECT_FALSE(Has(text, "KnownDisplays"));
    EXPECT_TRUE(Has(text, "\tobj KnownMenus() {\n\t } \n")); // no used keys: the list stays, empty
    EXPECT_TRUE(Has(text, "obj KnownBuddyPanels() {\n\t\themlinAddress = 5\n\t\themlinAddress = 7\n\t } \n"));
    EXPECT_TRUE(Has(text, "obj Subpanel(1) {\n\t\t\tdefDest = 1\n"));
    EXPECT_TRUE(Has(text, "showBreakaway = 1\n"));

    CPanel jastel;
    jastel.typeCode = 34;
    CToskObject other;
    WriteKeyPanelToskConfig(jastel, other, 1);
    EXPECT_TRUE(Has(Text(other), "\tobj KnownDisplays() {\n\t } \n"));
}

TEST(EPanelTosk, JoystickNumbersCountFromOneWithoutOverflow)
{
    // A document may hold any 32-bit number here (an older file, a hand-made one): the largest does not wrap.
    CPanel panel;
    panel.typeCode = 29;
    panel.jsSrc[0] = 2147483647;
    panel.jsDest[0] = 4;
    panel.jsSrc[1] = -1;
    CToskObject root;
    ASSERT_TRUE(WriteKeyPanelToskConfig(panel, root, 0));
    const std::string text = Text(root);
    EXPECT_TRUE(Has(text, "obj jsMapping(1) {\n\t\t\tjsDest = 5\n\t\t\tjsSrc = 2147483647\n")) << text;
    EXPECT_TRUE(Has(text, "obj jsMapping(2) {\n\t\t\tjsDest = 1\n\t\t\tjsSrc = 0\n")) << text;
}

TEST(EPanelTosk, LcdMenusFollowTheKeyModes)
{
    CPanel lcd;
    lcd.typeCode = 24;
    lcd.keyCount = 50;
    for (int k = 0; k < 50; ++k) {
        lcd.keyValue2[static_cast<size_t>(k)] = 1;
    }
    // Source keys in every slot, so each menu's copy of a key is a used key.
    std::fill(lcd.keyType.begin(), lcd.keyType.end(), 10);
    lcd.lcdColours[11] = 3;
    lcd.menuNames[33] = "LAST";
    CToskObject root;
    ASSERT_TRUE(CEPanelLcd::WriteToskConfig(lcd, root));
    const std::string text = Text(root);
    // 1584 / 50 + 1 = 32 primary menus: keys in menus 2 to 32 only; menu 34 keeps just its name.
    EXPECT_TRUE(Has(text, "obj Menu(32) {"));
    EXPECT_FALSE(Has(text, "obj Menu(33) {"));
    EXPECT_TRUE(Has(text, "obj Menu(34) {\n\t\t\tmenuName = \"LAST\"\n\t\t } \n"));
    EXPECT_EQ(lcd.lcdColours[11], 204);
    EXPECT_FALSE(Has(text, "KnownBuddyPanels"));
    EXPECT_TRUE(Has(text, "KnownPreviewBus"));
}

} // namespace

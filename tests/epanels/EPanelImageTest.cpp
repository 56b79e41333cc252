// The binary image of an E-series panel: lengths by layout, the header, the key limit, the LCD legend list and
// the blocks that are written whatever the record's counts say.

#include "epanels/EPanelImage.h"
#include "model/Panel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace epanels;
using namespace fw;
using namespace model;

namespace {

std::vector<uint8_t> Image(CPanel& panel)
{
    std::vector<uint8_t> buffer(0x20000);
    int position = 0;
    const int length = BuildBinaryImage(panel, buffer.data(), static_cast<int>(buffer.size()), position);
    EXPECT_EQ(length, position);
    buffer.resize(static_cast<size_t>(position));
    return buffer;
}

TEST(EPanelImage, LengthsAndHeaderByLayout)
{
    struct Case
    {
        int type;
        size_t length;
    } cases[] = {{29, 7154}, {32, 7154}, {34, 8118}, {28, 8118}, {24, 7158}, {35, 7158}};
    for (const Case& c : cases) {
        CPanel panel;
        panel.typeCode = c.type;
        EXPECT_EQ(Image(panel).size(), c.length) << c.type;
    }

    CPanel brenik;
    brenik.typeCode = 29;
    brenik.keyCount = 20;
    std::fill(brenik.keyType.begin(), brenik.keyType.end(), 10);
    brenik.ipAddress = "10.0.0.5";
    brenik.useEthernet = 1;
    const auto bytes = Image(brenik);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 11),
              (std::vector<uint8_t>{0x00, 0x00, 0x1B, 0xF2, 10, 0, 0, 5, 1}));
    // Block 'd' data starts at 15; key functions at 15 + 128: slots 0-19 only.
    EXPECT_EQ(bytes[12], 'd');
    EXPECT_EQ(bytes[15 + 128 + 19], 10);
    EXPECT_EQ(bytes[15 + 128 + 20], 0);
}

TEST(EPanelImage, IvrelKeyLimitAndSubpanelDestinations)
{
    CPanel ivrel;
    ivrel.typeCode = 28;
    ivrel.keyCount = 5;
    std::fill(ivrel.keyType.begin(), ivrel.keyType.end(), 11);
    const auto bytes = Image(ivrel);
    EXPECT_EQ(bytes[15 + 128 + 28], 11);
    EXPECT_EQ(bytes[15 + 128 + 29], 0);
    // Block 'e' follows 'd' (3 + 7996 bytes after the header): destination bytes start after 16 level bytes.
    const size_t e = 12 + 3 + 7996;
    EXPECT_EQ(bytes[e], 'e');
    EXPECT_EQ(bytes[e + 3 + 16 + 1], 1); // destination 0 is written as 1
}

TEST(EPanelImage, LcdLegendsAndColour)
{
    CPanel lcd;
    lcd.typeCode = 24;
    lcd.keyCount = 16;
    lcd.menuNames[0] = "MAIN";
    lcd.keyLegendCustom[0] = 1;
    lcd.keyLegend[0] = "CAM";
    lcd.lcdColours[11] = 3;
    const auto bytes = Image(lcd);
    const size_t data = 15;
    EXPECT_EQ(std::string(bytes.begin() + data + 6272, bytes.begin() + data + 6292), "MAIN      CAM       ");
    // References, low byte first: menu 1, then key slot 0 as 1.
    EXPECT_EQ(bytes[data + 6872], 1);
    EXPECT_EQ(bytes[data + 6874], 1);
    EXPECT_EQ(bytes[data + 6875], 0);
    EXPECT_EQ(bytes[data + 6993], 1); // primary menu legends
    EXPECT_EQ(bytes[data + 6995], 1); // all menu legends
    EXPECT_EQ(lcd.lcdColours[11], 204);
}

TEST(EPanelImage, NoRoomWritesNothing)
{
    CPanel panel;
    panel.typeCode = 29;
    std::vector<uint8_t> buffer(100, 0xAA);
    int position = 0;
    EXPECT_EQ(BuildBinaryImage(panel, buffer.data(), 100, position), -1);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(buffer[0], 0xAA);
}

} // namespace

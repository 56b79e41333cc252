// The key sections of LCD panel files: run compression of the packed tables, page names and legend numbers,
// the bounds of the page arithmetic, and golden sections of both forms.

#include "controller/LcdKeySections.h"
#include "model/Panel.h"

#include "framework/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace controller;
using namespace fw;
using namespace model;

namespace fs = std::filesystem;

namespace {

// A Tamsel panel (16 menu keys) with the given key uses and numbers from slot 0.
CPanel Tamsel(const std::vector<std::pair<int, int>>& keys)
{
    CPanel panel;
    panel.typeCode = 14;
    panel.keyCount = 16;
    for (size_t k = 0; k < keys.size(); ++k) {
        panel.keyType[k] = keys[k].first;
        panel.keyValue[k] = keys[k].second;
    }
    return panel;
}

// The text of the numbered lines of one key ("key use", "key number", ...), lines joined.
std::string Lines(const std::string& sections, const std::string& key)
{
    std::string values;
    for (size_t at = sections.find("\n" + key); at != std::string::npos; at = sections.find("\n" + key, at + 1)) {
        const size_t equals = sections.find('=', at);
        const size_t end = sections.find('\n', equals);
        if (!values.empty()) values += '|';
        values += sections.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
    }
    return values;
}

TEST(LcdKeySections, RunCompression)
{
    struct Case
    {
        std::vector<std::pair<int, int>> keys;
        const char* uses;
        const char* numbers;
    } const cases[] = {
        // Five sources 10 to 14: one constant run of uses, one stepped run of numbers (first number + 1).
        {{{10, 10}, {10, 11}, {10, 12}, {10, 13}, {10, 14}}, "+10+5,,", "+11+5+1,,"},
        // Uses 20 to 23: the stepped run counts one less and its last slot starts the next item.
        {{{20, 0}, {21, 0}, {22, 0}, {23, 0}}, "+20+3+1,23,,", "+1+4,,"},
        {{{7, 2}, {7, 2}, {7, 2}}, "+7+3,,", "+3+3,,"},
        {{{7, 2}, {7, 2}}, "7,7,,", "3,3,,"},
        // An unused slot between keys is written empty, and its stray number does not show.
        {{{5, 1}, {0, 9}, {6, 3}}, "5,,6,,", "2,,4,,"},
    };
    for (const Case& c : cases) {
        const std::string text = PackedLcdKeySections(Tamsel(c.keys));
        EXPECT_EQ(Lines(text, "key use"), c.uses) << text;
        EXPECT_EQ(Lines(text, "key number"), c.numbers) << text;
    }
}

TEST(LcdKeySections, LongLinesBreakAfter160Characters)
{
    // Seven menu pages of 16 keys: 128 packed slots with no runs.
    std::vector<std::pair<int, int>> keys{{14, 7}};
    for (int k = 1; k < 128; ++k)
        keys.emplace_back(k % 2 == 0 ? 10 : 11, k * 7 % 13);
    CPanel panel = Tamsel(keys);
    for (size_t k = 0; k < 16; ++k)
        panel.keyValue2[k] = 1;
    const std::string text = PackedLcdKeySections(panel);
    const std::string uses = Lines(text, "key use");
    // 3 counted per value: a line takes 54 values before the count passes 160.
    EXPECT_EQ(uses.substr(0, uses.find('|')).size(), 54u * 3);
    EXPECT_NE(text.find("\nkey use3="), std::string::npos);
}

TEST(LcdKeySections, EmptyPanel)
{
    const CPanel panel = Tamsel({});
    const std::string packed = PackedLcdKeySections(panel);
    EXPECT_NE(packed.find("\nvirtual buttons=1\nvirtual max=16"), std::string::npos);
    EXPECT_EQ(Lines(packed, "key use"), ",");
    EXPECT_EQ(packed.find("key legend"), std::string::npos);
    const std::string plain = PlainLcdKeySections(panel);
    EXPECT_NE(plain.find("\nvirtual buttons=0\nvirtual max=2400"), std::string::npos);
    EXPECT_EQ(plain.find("key use"), std::string::npos);
}

TEST(LcdKeySections, PageNamesAndSharedLegends)
{
    CPanel panel = Tamsel({{14, 0}, {14, 1}, {10, 0}, {10, 1}, {9, 0}});
    panel.keyValue2[0] = panel.keyValue2[1] = 1;
    panel.keyValue2[4] = 2;
    panel.keyLegend[1] = "NEWS";
    panel.keyLegend[2] = panel.keyLegend[3] = "CAM\r\n1";
    const std::string text = PackedLcdKeySections(panel);
    // Pages 0 and 1 (the unnamed one filled in), sub-menu page 0 (highest 0: left empty), two places kept for
    // sub-menu names; both cameras share legend number 5.
    EXPECT_EQ(Lines(text, "key legend"), "&MENU& 01,NEWS,,,CAM  1,");
    EXPECT_EQ(Lines(text, "legmap"), "5,2,3,x,");
    EXPECT_EQ(Lines(text, "menu keys"), "1,1,0,0,2,");
    EXPECT_NE(text.find("\nvirtual max=" + std::to_string(16 + 2 * 2)), std::string::npos);
}

TEST(LcdKeySections, KeyColoursLeaveTheRecordAlone)
{
    CPanel panel = Tamsel({});
    panel.keyValue2[200] = 3;
    panel.keyValue2[211] = 204;
    panel.keyValue2[219] = 99;
    const CPanel before = panel;
    const std::string text = PackedLcdKeySections(panel);
    EXPECT_EQ(Lines(text, "key colours"), "1,0,0,0,0,0,0,0,0,0,0,6,6,0,0,0,0,0,0,0,");
    EXPECT_EQ(panel.keyValue2, before.keyValue2);
}

TEST(LcdKeySections, SubMenuPagesWithoutPrimaryMenuKeysEnd)
{
    // Sub-menu pages need primary pages to grow to; with no kind-1 menu key there is nothing to grow.
    CPanel panel = Tamsel({{9, 3}, {9, 2}});
    panel.keyValue2[0] = 2;
    const std::string text = PackedLcdKeySections(panel);
    EXPECT_NE(text.find("\nvirtual max=16"), std::string::npos);
    EXPECT_NE(text.find("&MENU S04"), std::string::npos);

    // Page numbers far beyond the tables stay inside them.
    CPanel wild = Tamsel({{14, 0xFFFF}, {9, 3000}, {6, 5000}});
    wild.keyValue2[0] = 1;
    wild.keyValue2[1] = 2;
    const std::string bounded = PackedLcdKeySections(wild);
    EXPECT_NE(bounded.find("\nvirtual max=2400"), std::string::npos);
}

TEST(LcdKeySections, VersionChoosesTheForm)
{
    EXPECT_TRUE(UsesPackedLcdKeySections("1.16"));
    EXPECT_TRUE(UsesPackedLcdKeySections("1.20"));
    EXPECT_TRUE(UsesPackedLcdKeySections("2.0"));
    EXPECT_FALSE(UsesPackedLcdKeySections("1.15c"));
    EXPECT_FALSE(UsesPackedLcdKeySections("1.1"));
    EXPECT_EQ(LcdMenuKeyCount(14), 16);
    EXPECT_EQ(LcdMenuKeyCount(19), 48);
    EXPECT_EQ(LcdMenuKeyCount(17), 32);
}

// A Hollin panel with two menu groups, three pages and a sub-menu page, sources in runs and named menus.
CPanel GoldenPanel()
{
    CPanel panel;
    panel.typeCode = 19;
    panel.keyCount = 48;
    for (int k = 0; k < 48; ++k)
        panel.keyValue2[static_cast<size_t>(k)] = k < 4 ? 0 : k < 40 ? 1 : 2;
    for (int k = 0; k < 3; ++k) {
        panel.keyType[static_cast<size_t>(k)] = 14;
        panel.keyValue[static_cast<size_t>(k)] = k;
    }
    panel.keyLegend[0] = "MAIN\r\nMENU";
    panel.keyLegend[2] = "SPORT";
    panel.keyType[3] = 9;
    panel.keyValue[3] = 1;
    for (int k = 4; k < 40; ++k) {
        panel.keyType[static_cast<size_t>(k)] = 10;
        panel.keyValue[static_cast<size_t>(k)] = k - 4;
    }
    for (int k = 48; k < 48 + 72; ++k) {
        panel.keyType[static_cast<size_t>(k)] = k % 3 == 0 ? 11 : 10;
        panel.keyValue[static_cast<size_t>(k)] = k % 5;
        if (k % 7 == 0) panel.keyLegend[static_cast<size_t>(k)] = "VT, \"A\"";
    }
    for (int k = 1224; k < 1232; ++k) {
        panel.keyType[static_cast<size_t>(k)] = 12;
        panel.keyValue[static_cast<size_t>(k)] = 2;
    }
    for (int i = 0; i < 20; ++i)
        panel.keyValue2[static_cast<size_t>(200 + i)] = i % 2 == 0 ? 51 : 207;
    return panel;
}

TEST(LcdKeySections, GoldenSectionsOfBothForms)
{
    const CPanel panel = GoldenPanel();
    const fs::path golden = fs::path(DAVENTOR_TEST_DATA) / "controller" / "lcd_sections";
    const bool update = std::getenv("DAVENTOR_UPDATE_GOLDEN") != nullptr;
    const std::pair<const char*, std::string> forms[] = {{"packed.txt", LcdKeySections(panel, "1.16")},
                                                         {"plain.txt", LcdKeySections(panel, "1.15")}};
    for (const auto& [name, text] : forms) {
        if (update) {
            fs::create_directories(golden);
            fw::WriteBinaryFile(golden / name, text);
        }
        std::string expected;
        ASSERT_TRUE(fw::ReadBinaryFile(golden / name, expected)) << name;
        EXPECT_EQ(text, expected) << name;
    }
}

} // namespace

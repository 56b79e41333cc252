// The dot grid of an LCD key preview: label centring, where each layout puts its lines, and inversion.

#include "epanels/LcdButtonGrid.h"

#include <gtest/gtest.h>

#include <string>

using namespace epanels;

using epanels::CLcdButtonGrid;

namespace {

// The rows of the grid that hold a lit dot, as a 24-character mask.
std::string LitRows(const CLcdButtonGrid& grid)
{
    std::string rows;
    for (int r = 0; r < CLcdButtonGrid::kRows; ++r) {
        bool lit = false;
        for (int c = 0; c < CLcdButtonGrid::kColumns; ++c)
            lit = lit || grid.Dot(c, r);
        rows += lit ? '#' : '.';
    }
    return rows;
}

// The columns lit anywhere in rows first to last.
std::string LitColumns(const CLcdButtonGrid& grid, int first, int last)
{
    std::string columns;
    for (int c = 0; c < CLcdButtonGrid::kColumns; ++c) {
        bool lit = false;
        for (int r = first; r <= last; ++r)
            lit = lit || grid.Dot(c, r);
        columns += lit ? '#' : '.';
    }
    return columns;
}

TEST(LcdButtonGrid, CentresShortLabels)
{
    const std::pair<const char*, const char*> cases[] = {{"x", "  X  "},    {"abc", " ABC "},   {"ab", "& AB "},
                                                         {"abcd", "&ABCD"}, {"abcde", "abcde"}, {"&ab", "&ab  "},
                                                         {"", "&    "}};
    for (auto [label, drawn] : cases)
        EXPECT_EQ(CLcdButtonGrid::LabelAsDrawn(label, true), drawn) << label;
    EXPECT_EQ(CLcdButtonGrid::LabelAsDrawn("ab", false), "ab   ");
}

TEST(LcdButtonGrid, CentredTwoLetterLabelUsesTheMiddleCellsOfFour)
{
    CLcdButtonGrid grid;
    grid.SetLabel("AB");
    grid.SetMode(65);
    EXPECT_EQ(grid.DrawnLabel(), "& AB ");
    EXPECT_EQ(LitColumns(grid, 0, 6), "............#####..#####............");
    EXPECT_EQ(LitRows(grid), ".#####..................");
}

TEST(LcdButtonGrid, SingleFourCharacterLineUnderALabel)
{
    CLcdButtonGrid grid;
    grid.SetText("&~&ENAB   ");
    grid.SetMode(1);
    EXPECT_EQ(LitRows(grid), "............#######.....");
    EXPECT_EQ(LitColumns(grid, 12, 19), ".....#####..#####..#####..#####.....");
}

TEST(LcdButtonGrid, LayoutsPlaceTheLines)
{
    struct Case
    {
        const char* label;
        const char* text;
        int mode;
        const char* rows;
    } const cases[] = {
        // Text only: the tall font, label ignored.
        {"LBL", "HELLOWORLD", 0, ".##########..##########."},
        {"LBL", "&~HI      ", 0, ".......##########......."},
        // Label at the top, large font below the separator.
        {"LBL", "HELLOWORLD", 1, ".#####..#######.#######."},
        // Label at the bottom.
        {"LBL", "HELLOWORLD", 2, "#######.#######...#####."},
        {"LBL", "&~HI      ", 2, "....#######.......#####."},
        // A blank text with the first line inverted lights the separator and the first line's rows.
        {"", "          ", 9, ".......#########........"},
        {"", "          ", 18, "........#########......."},
    };
    for (const Case& c : cases) {
        CLcdButtonGrid grid;
        grid.SetLabel(c.label);
        grid.SetText(c.text);
        grid.SetMode(c.mode);
        EXPECT_EQ(LitRows(grid), c.rows) << c.text << " mode " << c.mode;
    }

    CLcdButtonGrid blank;
    blank.SetText("          ");
    blank.SetMode(9);
    for (int r = 7; r <= 15; ++r)
        EXPECT_EQ(LitColumns(blank, r, r), std::string(36, '#')) << r;
}

TEST(LcdButtonGrid, InvertedBandsMeetWithADarkSeparatorEnd)
{
    CLcdButtonGrid top;
    top.SetText("          ");
    top.SetMode(1 | 4 | 8);
    EXPECT_EQ(LitColumns(top, 7, 7), std::string(32, '#') + "....");
    CLcdButtonGrid bottom;
    bottom.SetText("          ");
    bottom.SetMode(2 | 4 | 16);
    EXPECT_EQ(LitColumns(bottom, 16, 16), "...." + std::string(32, '#'));
    // Only one of the two inverted: the separator row is whole.
    bottom.SetMode(2 | 16);
    EXPECT_EQ(LitColumns(bottom, 16, 16), std::string(36, '#'));
}

TEST(LcdButtonGrid, TextIsNotUpperCasedButLabelsAre)
{
    CLcdButtonGrid lower, upper;
    lower.SetText("abcde     ");
    upper.SetText("ABCDE     ");
    lower.SetMode(0);
    upper.SetMode(0);
    EXPECT_NE(lower.ToText(), upper.ToText());
    lower.SetLabel("abc");
    upper.SetLabel("ABC");
    lower.SetMode(1);
    upper.SetMode(1);
    EXPECT_EQ(LitColumns(lower, 0, 6), LitColumns(upper, 0, 6));
    EXPECT_EQ(lower.ToText().substr(0, 7 * 37), upper.ToText().substr(0, 7 * 37));
}

TEST(LcdButtonGrid, EveryPrintableCharacterHasAGlyphInEachFont)
{
    for (int c = 33; c < 127; ++c) {
        if (c == '&') continue; // at the start of a line it marks the four-character form
        const std::string ch(1, static_cast<char>(c));
        for (int mode : {0, 1}) {
            CLcdButtonGrid grid;
            grid.SetLabel(ch);
            grid.SetText(ch + "         ");
            grid.SetMode(mode);
            EXPECT_NE(LitColumns(grid, mode == 0 ? 0 : 8, 23).find('#'), std::string::npos) << ch << " " << mode;
            if (mode == 1) {
                EXPECT_NE(LitColumns(grid, 0, 6).find('#'), std::string::npos) << ch;
            }
        }
    }
}

} // namespace

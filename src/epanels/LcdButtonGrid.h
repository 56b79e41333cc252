#pragma once
// What one LCD key of a control panel shows: a monochrome display of 36 by 24 dots with up to two text lines of
// five characters and an optional label line, in one of four colour sets. The preview window paints this grid;
// the grid itself is plain data so its rendering can be checked dot by dot.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace epanels {

class CLcdButtonGrid
{
public:
    static constexpr int kColumns = 36;
    static constexpr int kRows = 24;

    // Mode word bits.
    enum : int
    {
        kLabelTop = 1,
        kLabelBottom = 2, // with kLabelTop clear
        kInvertLabel = 4,
        kInvertFirstLine = 8,
        kInvertSecondLine = 16,
        kCentreLabel = 64,
    };

    // The four colours of a set as 0xRRGGBB: a lit dot, its corner, an unlit dot's corner, an unlit dot.
    using ColourSet = std::array<uint32_t, 4>;
    static const ColourSet& Colours(int set);

    void SetColourSet(int set) { m_colourSet = set >= 0 && set <= 3 ? set : 0; }
    int GetColourSet() const { return m_colourSet; }
    // The label, five characters wide; centred (and upper-cased) when the mode asks.
    void SetLabel(const std::string& label);
    // Two lines of five characters; a line starting with '&' holds four characters, and a text starting with
    // "&~" is a single line.
    void SetText(const std::string& text);
    void SetMode(int mode);

    int GetMode() const { return m_mode; }
    const std::string& DrawnLabel() const { return m_drawnLabel; }
    const std::string& Text() const { return m_text; }
    bool Dot(int column, int row) const;
    // The grid as 24 lines of 36 characters, '#' for a lit dot and '.' for an unlit one.
    std::string ToText() const;

    // The label as drawn from a given label: centred when `centre`, else padded to five characters.
    static std::string LabelAsDrawn(const std::string& label, bool centre);

private:
    void Render();
    void DrawLine(const std::string& line, int font, int top);
    void Invert(int firstRow, int lastRow);

    int m_colourSet = 0;
    std::string m_label;
    std::string m_drawnLabel = "     ";
    std::string m_text = "          ";
    int m_mode = 0;
    std::bitset<kColumns * kRows> m_dots;
};

} // namespace epanels

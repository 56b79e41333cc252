#pragma once
// What the printouts draw on: a small device of our own, so that page composition stays free of any toolkit.
// The Qt side paints on a printer or a preview; tests record the calls.

#include <cstdint>
#include <string>

namespace compile::print {

enum class Font
{
    Printing,
    PanelPrinting
};

// Colours as 0x00BBGGRR, the profile's R, G, B values packed as the original device contexts took them.
inline constexpr uint32_t MakeRgb(int r, int g, int b)
{
    return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           (static_cast<uint32_t>(b & 0xFF) << 16);
}

class PrintDevice
{
public:
    virtual ~PrintDevice() = default;
    virtual int DpiX() const = 0;
    virtual int DpiY() const = 0;
    virtual void SelectFont(Font font) = 0;
    // The selected font's character height plus external leading, in device units.
    virtual int LineHeight() const = 0;
    virtual int TextWidth(const std::string& text) const = 0;
    // Text (Windows-1252) with its top-left corner at (x, y).
    virtual void DrawText(int x, int y, const std::string& text) = 0;
    virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void SetTextColor(uint32_t rgb) = 0;
};

struct Rect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The page being printed and the drawing rectangle; a counting pass asks with kCountingPage and gets the number
// of pages composed in lastPage.
struct PrintInfo
{
    static constexpr int kCountingPage = 0xFFFF;
    int currentPage = 1;
    Rect drawRect;
    int lastPage = 0;
};

} // namespace compile::print

/*
 * Paints the dot grid of a CLcdButtonGrid. Each setter forwards to the grid and then calls
 * update(), and paintEvent redraws every dot from the grid's current state and colour set.
 */
#include "epanels/ui/LcdButtonView.h"

#include <QPainter>

namespace epanels {

namespace {
constexpr int kDotWidth = 2;
constexpr int kDotHeight = 3;
constexpr int kMargin = 4; // the last pixel columns and rows stay unpainted
} // namespace

CLcdButtonView::CLcdButtonView(QWidget* parent) : QWidget(parent)
{
    setObjectName("lcdButtonView");
    // Fixed at the size hint so that layouts can neither stretch nor squeeze the dot display.
    setFixedSize(sizeHint());
}

QSize CLcdButtonView::sizeHint() const
{
    return {epanels::CLcdButtonGrid::kColumns * kDotWidth + kMargin,
            epanels::CLcdButtonGrid::kRows * kDotHeight + kMargin};
}

void CLcdButtonView::SetColourSet(int set)
{
    m_grid.SetColourSet(set);
    update();
}

void CLcdButtonView::SetLabel(const std::string& label)
{
    m_grid.SetLabel(label);
    update();
}

void CLcdButtonView::SetText(const std::string& text)
{
    m_grid.SetText(text);
    update();
}

void CLcdButtonView::SetMode(int mode)
{
    m_grid.SetMode(mode);
    update();
}

void CLcdButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const auto& colours = epanels::CLcdButtonGrid::Colours(m_grid.GetColourSet());
    const QColor lit = QColor::fromRgb(colours[0]), litCorner = QColor::fromRgb(colours[1]),
                 darkCorner = QColor::fromRgb(colours[2]), dark = QColor::fromRgb(colours[3]);
    for (int row = 0; row < epanels::CLcdButtonGrid::kRows; ++row)
        for (int column = 0; column < epanels::CLcdButtonGrid::kColumns; ++column) {
            const bool on = m_grid.Dot(column, row);
            const int x = column * kDotWidth, y = row * kDotHeight;
            painter.fillRect(x, y, kDotWidth, kDotHeight, on ? lit : dark);
            // Each dot is a 2 by 3 block in the lit or dark colour, with its top-left pixel
            // redrawn in the matching corner colour; dot (5, 2) fills x 10 to 11 and y 6 to 8, and
            // its corner is pixel (10, 6).
            painter.fillRect(x, y, 1, 1, on ? litCorner : darkCorner);
        }
}

} // namespace epanels

#pragma once
// The preview of one LCD key: the 36 by 24 dot display of CLcdButtonGrid painted at two by three pixels a dot,
// 76 by 76 pixels in all. The page that shows it sets the label, the text, the mode word and the colour set.

#include "epanels/LcdButtonGrid.h"

#include <QWidget>

#include <string>

namespace epanels {

class CLcdButtonView : public QWidget
{
public:
    explicit CLcdButtonView(QWidget* parent = nullptr);

    void SetColourSet(int set);
    void SetLabel(const std::string& label);
    void SetText(const std::string& text);
    void SetMode(int mode);

    const epanels::CLcdButtonGrid& Grid() const { return m_grid; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    epanels::CLcdButtonGrid m_grid;
};

} // namespace epanels

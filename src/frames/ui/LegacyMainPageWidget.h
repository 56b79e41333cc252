#pragma once
// The main page of the frame families with fixed level rows: name, addresses, split and the levels' ranges.

#include "frames/ui/MainPageWidget.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace frames {
class CNewFrame;
}

namespace frames {

class LegacyMainPageWidget : public MainPageWidget
{
    Q_OBJECT
public:
    LegacyMainPageWidget(CNewFrame& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    struct Row
    {
        QComboBox* level;
        QLineEdit* letter;
        QLineEdit *outFrom, *outTo, *inFrom, *inTo;
    };
    CNewFrame& m_page;
    QLabel* m_secondHex;
    QComboBox* m_levelCount;
    std::vector<Row> m_rows;
};

} // namespace frames

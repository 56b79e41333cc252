#pragma once
// The main page of the frame families with free level rows: each part's sizes, ranges and cascade links.

#include "frames/ui/MainPageWidget.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace frames {
class CAFramDlg;
}

namespace frames {

class AdvancedMainPageWidget : public MainPageWidget
{
    Q_OBJECT
public:
    AdvancedMainPageWidget(CAFramDlg& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    struct Row
    {
        QComboBox* kind;
        QLineEdit* letter;
        std::array<QLineEdit*, 12> numbers;
        QComboBox* level;
        QCheckBox* downstream;
    };
    CAFramDlg& m_page;
    QLineEdit* m_nullSource;
    QCheckBox *m_automatic, *m_cascade, *m_nullSourceBox;
    QLabel *m_downstreamLabel, *m_upstreamLabel;
    std::vector<Row> m_rows;
};

} // namespace frames

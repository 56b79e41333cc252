#pragma once
// The main page of the frame families with free level rows: each part's sizes, ranges and cascade links.

#include "frames/ui/FramePageWidgets.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CAFramDlg;

class AdvancedMainPageWidget : public FramePageWidget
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
    QLineEdit *m_name, *m_description, *m_partNumber, *m_typeCode, *m_address, *m_secondAddress, *m_nullSource;
    QComboBox* m_splitCount;
    QCheckBox *m_automatic, *m_cascade, *m_nullSourceBox;
    QLabel *m_downstreamLabel, *m_upstreamLabel;
    std::vector<Row> m_rows;
};

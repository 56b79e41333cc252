#pragma once
// The main page of the frame families with fixed level rows: name, addresses, split and the levels' ranges.

#include "frames/ui/FramePageWidgets.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

class CNewFrame;

class LegacyMainPageWidget : public FramePageWidget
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
    QLineEdit *m_name, *m_description, *m_partNumber, *m_typeCode, *m_address, *m_secondAddress;
    QLabel* m_secondHex;
    QComboBox *m_splitCount, *m_levelCount;
    std::vector<Row> m_rows;
};

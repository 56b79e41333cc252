#pragma once
// The frame's system data bytes and the type of each of its ports.

#include "frames/ui/FramePageWidgets.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace frames {
class CFrameData;
}

namespace frames {

class DataPageWidget : public FramePageWidget
{
    Q_OBJECT
public:
    DataPageWidget(CFrameData& page, QWidget* parent);
    void Load() override;
    void Store() override;

private:
    void Push();
    CFrameData& m_page;
    std::array<QLabel*, 16> m_labels;
    std::array<QLineEdit*, 16> m_bytes;
    QGroupBox* m_group;
    QLabel *m_portLabel, *m_typeLabel;
    QListWidget* m_portList;
    QComboBox* m_portType;
};

} // namespace frames
